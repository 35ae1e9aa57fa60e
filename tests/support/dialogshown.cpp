#include "dialogshown.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>

namespace krv::test {

OnDialogShown::OnDialogShown(std::function<void()> act, Acts acts)
    : act_(std::move(act)), acts_(acts) {
    QCoreApplication::instance()->installEventFilter(this);
}

OnDialogShown::~OnDialogShown() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool OnDialogShown::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !dialog)
        return QObject::eventFilter(watched, event);
    shown << dialog->windowTitle();
    const bool acting = acts_ == Acts::OnEach || shown.size() == 1;
    QMetaObject::invokeMethod(
        this,
        [this, acting, guard = QPointer<QDialog>(dialog)] {
            if (acting)
                act_();
            check(guard, 50);
        },
        Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// Answers the dialog if it is still open once the program has handled all that the act brought:
// each look is posted behind what is waiting, and the act brings far fewer rounds of events than
// the looks taken.
void OnDialogShown::check(const QPointer<QDialog>& dialog, int looks) {
    QMetaObject::invokeMethod(
        this,
        [this, dialog, looks] {
            if (!dialog || !dialog->isVisible())
                return;
            if (looks > 0)
                return check(dialog, looks - 1);
            ++leftOpen;
            dialog->reject();
        },
        Qt::QueuedConnection);
}

} // namespace krv::test
