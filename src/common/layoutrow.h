#pragma once

#include <QRect>
#include <QWidget>

namespace krv {

// The row of its parent's layout a control stands in, in the parent's coordinates: the whole
// width of a grid's row or of a row of controls side by side, the control alone in a column.
// A control outside any layout is a row of its own.
QRect layoutRowOf(const QWidget* control);

} // namespace krv
