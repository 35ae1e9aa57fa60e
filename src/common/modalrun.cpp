#include "modalrun.h"

#include "closingwindow.h"

#include <QApplication>
#include <QDeferredDeleteEvent>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace krv {

namespace modalrun {

// Says when a dialog waits for an answer, for a run nobody watches (a script's, or a test's that
// drives the program from outside): QT_LOGGING_RULES="krv.dialogs.info=true".
Q_LOGGING_CATEGORY(dialogsLog, "krv.dialogs", QtWarningMsg)

// Said from the dialog's own loop, once it runs.
void sayWaiting(QDialog* dialog) {
    if (!dialogsLog().isInfoEnabled())
        return;
    QMetaObject::invokeMethod(
        dialog,
        [dialog] {
            qCInfo(dialogsLog).noquote() << "waiting for an answer:" << dialog->windowTitle();
        },
        Qt::QueuedConnection);
}

// Whether `object` is `ancestor` or lies inside it, child windows included.
bool within(const QObject* object, const QObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor)
            return true;
    return false;
}

// The part of a window a dialog is asked for. The main window as a whole, or no window, stands
// for the child window the user works in: its focus is there.
QWidget* partAsking(QWidget* asker) {
    QWidget* focus = QApplication::focusWidget();
    if (!asker || (asker->isWindow() && focus && within(focus, asker)))
        return focus;
    return asker;
}

// While a dialog runs: ends it, unanswered, when the part of the window it was asked for, or
// anything holding that part, is hidden, destroyed or deleted later; and keeps the widgets
// deleted later meanwhile (a window unloaded under the dialog) until the dialog has returned, so
// that they go once the handler that asked for it is done.
class DialogGuard : public QObject {
public:
    DialogGuard(QDialog* dialog, QWidget* part) : dialog_(dialog), part_(part) {
        for (QWidget* holder = part; holder; holder = holder->parentWidget())
            connect(holder, &QObject::destroyed, this, &DialogGuard::end);
        QCoreApplication::instance()->installEventFilter(this);
        running().append(this);
    }
    ~DialogGuard() override {
        running().removeOne(this);
        QCoreApplication::instance()->removeEventFilter(this);
        for (const QPointer<QObject>& object : std::as_const(held_))
            if (object)
                QCoreApplication::postEvent(object, new QDeferredDeleteEvent);
    }
    bool ended() const { return ended_; }

    void end() {
        if (ended_)
            return;
        ended_ = true;
        // Queued: the window may go while the dialog is being shown, before its loop runs, and
        // a dialog ended then would wait in that loop for ever.
        if (dialog_)
            QMetaObject::invokeMethod(dialog_, &QDialog::reject, Qt::QueuedConnection);
    }

    // The guards of the dialogs running now, the innermost last.
    static QList<DialogGuard*>& running() {
        static QList<DialogGuard*> guards;
        return guards;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Hide:
            // A window the desktop minimises is not a window closed.
            if (!event->spontaneous() && holdsPart(watched))
                end();
            break;
        case QEvent::DeferredDelete:
            if (watched->isWidgetType() && !within(watched, dialog_)) {
                if (holdsPart(watched))
                    end();
                held_.append(watched);
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool holdsPart(const QObject* widget) const { return part_ && within(part_, widget); }

    QPointer<QDialog> dialog_;
    QPointer<QWidget> part_;
    QList<QPointer<QObject>> held_;
    bool ended_ = false;
};

// Lives from the end of a dialog that its window's closing ended until control is back in the
// event loop that ran the handler which asked for it: it is deleted later from that handler.
QPointer<QObject>& closedWindowsHandler() {
    static QPointer<QObject> mark;
    return mark;
}

// Set once the program ends with its dialogs ended: none is shown after them.
bool& programEnding() {
    static bool ending = false;
    return ending;
}

void markHandlerOfAClosedWindow() {
    if (closedWindowsHandler())
        return;
    closedWindowsHandler() = new QObject;
    closedWindowsHandler()->deleteLater();
}

} // namespace modalrun

bool handlerOfAClosedWindow() {
    return !modalrun::closedWindowsHandler().isNull();
}

void endAllDialogs() {
    modalrun::programEnding() = true;
    for (modalrun::DialogGuard* guard : std::as_const(modalrun::DialogGuard::running()))
        guard->end();
}

std::optional<int> runModal(QDialog* dialog, QWidget* asker) {
    const QPointer<QDialog> guard(dialog);
    QWidget* part = modalrun::partAsking(asker);
    if (inClosingWindow(part) || handlerOfAClosedWindow() || modalrun::programEnding())
        return std::nullopt;
    const modalrun::DialogGuard watch(dialog, part);
    modalrun::sayWaiting(dialog);
    const int result = dialog->exec();
    if (watch.ended()) {
        modalrun::markHandlerOfAClosedWindow();
        return std::nullopt;
    }
    if (!guard)
        return std::nullopt;
    return result;
}

} // namespace krv
