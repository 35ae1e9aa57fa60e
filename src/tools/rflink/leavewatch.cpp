/*
 * Ties a handler to a line edit. A LeaveWatch, made a child of the box, runs the handler on Return
 * and on every event that leavesBox reports as leaving the box. Being the box's child, the watch
 * is deleted together with it.
 */
#include "leavewatch.h"

#include "common/closingwindow.h"

#include <QEvent>
#include <QLineEdit>

namespace krv::rflink {

namespace {

class LeaveWatch : public QObject {
public:
    LeaveWatch(QLineEdit* box, std::function<void()> handler)
        : QObject(box), box_(box), handler_(std::move(handler)) {
        box->installEventFilter(this);
        QObject::connect(box, &QLineEdit::returnPressed, this, [this] { handler_(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (leavesBox(box_, event))
            handler_();
        return QObject::eventFilter(watched, event);
    }

private:
    const QLineEdit* box_;
    std::function<void()> handler_;
};

} // namespace

void onLeaving(QLineEdit* box, std::function<void()> handler) {
    new LeaveWatch(box, std::move(handler));
}

} // namespace krv::rflink
