#include "closingwindow.h"

#include <QList>
#include <QWidget>

namespace krv {

namespace {

QList<const QObject*>& closingWindows() {
    static QList<const QObject*> windows;
    return windows;
}

} // namespace

void markClosing(QWidget* window) {
    // A window may be closed again while it closes (its unload step closing itself).
    if (closingWindows().contains(window))
        return;
    closingWindows().append(window);
    QObject::connect(window, &QObject::destroyed, [window] { closingWindows().removeAll(window); });
}

bool inClosingWindow(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (closingWindows().contains(widget))
            return true;
    return false;
}

} // namespace krv
