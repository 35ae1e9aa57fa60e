#include "closingwindow.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QWidget>

namespace krv {

namespace {

// The objects marked, each until it is destroyed.
QList<const QObject*>& closingWindows() {
    static QList<const QObject*> windows;
    return windows;
}

QList<const QObject*>& closingActions() {
    static QList<const QObject*> actions;
    return actions;
}

void markUntilDestroyed(QList<const QObject*>& marked, QObject* object) {
    if (marked.contains(object))
        return;
    marked.append(object);
    QObject::connect(object, &QObject::destroyed, [&marked, object] { marked.removeAll(object); });
}

} // namespace

void markClosing(QWidget* window) {
    // A window may be closed again while it closes (its unload step closing itself).
    markUntilDestroyed(closingWindows(), window);
}

bool inClosingWindow(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (closingWindows().contains(widget))
            return true;
    return false;
}

void markClosingAction(QAction* action) {
    if (action)
        markUntilDestroyed(closingActions(), action);
}

bool isClosingAction(const QAction* action) {
    return action && closingActions().contains(action);
}

} // namespace krv
