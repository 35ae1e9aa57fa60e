#pragma once

#include <QSize>
#include <optional>

class QWidget;

namespace krv {
class ISMmain;
}

namespace krv::test {

// The size a top-level window settles at once what a change of its size brings is handled: the
// platform window's answer, its layouts' requests, a least size or toolbars that wrap and hold it
// larger than asked. It ends on those events, not on a time: the window has settled when no event
// is left to handle and its platform window has the widget's size. Nothing, after saying what the
// widget and its platform window stood at, when the window still changes at the wait limit.
std::optional<QSize> settledSize(QWidget& window);

// The window shown unmaximised: the size it settled at.
std::optional<QSize> normalSettled(QWidget& window);

// The window shown unmaximised and asked for `size`: the size it settled at, which may be other
// than asked.
std::optional<QSize> resizeSettled(QWidget& window, const QSize& size);

// The main window shown unmaximised and its workspace given the size `room`, as far as the main
// window takes it (its least size, its menus and toolbars may hold it wider or taller): the size
// the workspace settled at.
std::optional<QSize> resizeWorkspace(ISMmain& main, const QSize& room);

} // namespace krv::test
