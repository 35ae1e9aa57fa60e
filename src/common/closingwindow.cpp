#include "closingwindow.h"

#include <QEvent>
#include <QList>
#include <QWidget>

namespace krv {

namespace {

// A window may be closed again while it closes (its unload step closing itself): each closing
// counts.
QList<const QWidget*>& closingWindows() {
    static QList<const QWidget*> windows;
    return windows;
}

} // namespace

ClosingWindow::ClosingWindow(const QWidget* window) : window_(window) {
    closingWindows().append(window_);
}

ClosingWindow::~ClosingWindow() {
    closingWindows().removeOne(window_);
}

bool ClosingWindow::holds(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (closingWindows().contains(widget))
            return true;
    return false;
}

bool leavesBox(const QWidget* box, const QEvent* event) {
    return event->type() == QEvent::FocusOut && !ClosingWindow::holds(box);
}

} // namespace krv
