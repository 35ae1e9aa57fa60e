#include "leavewatch.h"

#include "closingwindow.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace krv {

namespace {

// Whether `event` to `box` is the user leaving it for another part of the program.
bool leavesBox(const QLineEdit* box, const QEvent* event) {
    if (event->type() != QEvent::FocusOut || inClosingWindow(box))
        return false;
    switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::PopupFocusReason:
        return false;
    case Qt::ActiveWindowFocusReason: {
        // Another window of the program is the user going on with the value typed; a modal one
        // (a message box, a file dialog) or another program is not: the user comes back to the
        // box. The window taking the focus is the active one by the time the box hears of it.
        const QWidget* active = QApplication::activeWindow();
        return active && active != box->window() && !QApplication::activeModalWidget();
    }
    default:
        return true;
    }
}

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

const auto watchName = QStringLiteral("krvLeaveStep");

class LeaveWatch : public QObject {
public:
    LeaveWatch(QLineEdit* box, std::function<void()> handler, EnterKey enter)
        : QObject(box), box_(box), handler_(std::move(handler)), enter_(enter) {
        setObjectName(watchName);
        box->installEventFilter(this);
        if (enter == EnterKey::LeavesAfterDefault)
            QObject::connect(box, &QLineEdit::returnPressed, this, &LeaveWatch::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ &&
            (leavesBox(box_, event) || (enter_ == EnterKey::Leaves && isEnter(event)))) {
            const QPointer<LeaveWatch> self(this);
            run();
            // The box went with its window: the event has no one left to reach.
            if (!self)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A handler may close the box's window, and with it this watch.
    void run() {
        const auto work = handler_;
        work();
    }

    const QLineEdit* box_;
    std::function<void()> handler_;
    EnterKey enter_;
};

} // namespace

void onLeaving(QLineEdit* box, std::function<void()> handler, EnterKey enter) {
    new LeaveWatch(box, std::move(handler), enter);
}

int leaveSteps(const QLineEdit* box) {
    return int(box->findChildren<QObject*>(watchName, Qt::FindDirectChildrenOnly).size());
}

} // namespace krv
