/*
 * Finds the rectangle of the layout row a control stands in by searching its parent's layout for
 * the layout that holds the control directly. A grid gives the union of all its cells across the
 * control's rows, a horizontal box gives its own geometry joined with the control's, and anything
 * else gives the control alone.
 */
#include "layoutrow.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>

namespace krv {

namespace {

// The layout holding `control` as an item of its own, searched from `layout` down.
QLayout* holderOf(QLayout* layout, const QWidget* control) {
    if (!layout)
        return nullptr;
    if (layout->indexOf(control) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i) {
        // Nested layouts are searched depth first; an item that is a widget or a spacer has no
        // layout, so that search returns null.
        if (QLayout* found = holderOf(layout->itemAt(i)->layout(), control))
            return found;
    }
    return nullptr;
}

QRect gridRowOf(const QGridLayout* grid, const QWidget* control) {
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid->getItemPosition(grid->indexOf(control), &row, &column, &rowSpan, &columnSpan);
    QRect whole = control->geometry();
    // A control spanning rows 1 and 2 takes the cells of both rows, across every column of the
    // grid.
    for (int r = row; r < row + rowSpan; ++r) {
        for (int c = 0; c < grid->columnCount(); ++c)
            whole |= grid->cellRect(r, c);
    }
    return whole;
}

} // namespace

QRect layoutRowOf(const QWidget* control) {
    const QWidget* parent = control->parentWidget();
    QLayout* holder = parent ? holderOf(parent->layout(), control) : nullptr;
    if (const auto* grid = qobject_cast<const QGridLayout*>(holder))
        return gridRowOf(grid, control);
    const auto* box = qobject_cast<const QBoxLayout*>(holder);
    if (box && (box->direction() == QBoxLayout::LeftToRight ||
                box->direction() == QBoxLayout::RightToLeft))
        return holder->geometry() | control->geometry();
    return control->geometry();
}

} // namespace krv
