#pragma once

#include <QRect>
#include <optional>

namespace krv {

// Watches the frames a window manager gives the main window once it restores it from maximised.
// Only a restore that leaves the frame outside the work area is brought inside it; a frame the
// window manager sets inside the work area (a tile, a move, a resize), before or after it tells
// of the restored state, is kept as given. A window manager may tile the window while the
// program's own request is on its way: the frame it gave is asked for again once that request
// has landed, so that the stale request never undoes it.
class RestoreWatch {
public:
    // The window manager restored the window: the frames it gives from now on are watched.
    void restored();
    // The window manager gave the window `frame`, title bar included, and `client` for its
    // client area, in the work area `area`. Every frame it gives is seen, however soon the next
    // one follows, so that a tile landing just before the program's request is never missed.
    void seen(const QRect& area, const QRect& frame, const QRect& client);
    // The frame seen last has stood still: the client area the window asks for, if any.
    std::optional<QRect> settled(const QRect& area, const QRect& frame, const QRect& client);
    // Whether frames are still watched.
    bool watching() const { return watching_; }

private:
    bool watching_ = false;
    bool askedOnce_ = false;
    // The client area asked for that the window manager has not given yet.
    std::optional<QRect> asked_;
    // The window manager gave the client area asked for.
    bool landed_ = false;
    // The client area the window manager gave inside the work area while that request was on
    // its way.
    std::optional<QRect> instead_;
};

// The frame, title bar included, a restored window is brought to when its frame leaves `area`:
// a little off the area's edges, so that it stands inside whatever borders it comes to have and
// is seen to be a restored window.
QRect restoredInside(const QRect& area, const QRect& frame);

} // namespace krv
