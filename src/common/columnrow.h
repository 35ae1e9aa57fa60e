#pragma once

#include <QList>

class QBoxLayout;
class QWidget;

namespace krv {

// Keeps a row that stands in sight below a scroll body lined up with the columns side by side
// in the body above it: item i of `row` takes the share of the row's width that column i takes
// of the body's, and the row leaves free the width the body's scroll bar takes while it shows.
// The row's own layout cannot share the columns' layout, which scrolls with the body.
void lineUpWithColumns(QBoxLayout* row, const QList<QWidget*>& columns);

} // namespace krv
