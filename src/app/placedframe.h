#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <optional>

namespace krv {

// How a placed window keeps to the place it asked for.
enum class PlaceRule {
    // As near as the visible client area allows (chip panels, the places the user left windows
    // in).
    InView,
    // The same, for a window that stands over the others for a moment only (the splash, the
    // About box): later windows take no notice of it.
    Passing,
    // A tool window: placed by the one rule of placeTool, clear of the parts of the windows
    // already there that the user needs in sight (keptInSight), of the panel itself wherever
    // both fit side by side, and of the windows opened before it; once it stands, it grows in
    // place. Windows that open at the workspace's top left corner, the panel's own place, take
    // InView (the chip panels, the content editor, the programmer, the firmware loader, the
    // sniffer). A window shown without a place of its own takes this rule, asking for the
    // panel's right edge, or for where the client area put it.
    ClearOfOthers,
    // A window of its own, not a panel's tool (the register console, the terminal, the header
    // generator): placed as a tool is, in front, where it covers the fewest of the parts the
    // user needs in sight, but at its own size as far as the room has it, never made shorter
    // to spare them. The windows it covers keep their frames.
    InFront,
};

// What the main window knows of a frame's place and size between the events that move it.
struct FramePlacement {
    // The place in client-area pixels the window asked for, kept until the user moves it.
    std::optional<QPoint> wanted;
    PlaceRule rule = PlaceRule::InView;
    // The number of the frame's first showing: windows shown earlier stand where they are.
    std::optional<qint64> openedAs;
    // The frame the window was placed in (its placed frame): whatever the room does, the frame
    // it keeps is worked out from this one and the room as it is, so that a room grown back gives
    // it back exactly. A tool window's is its frame as it opened, its size changes growing from
    // it; any other window's follows what the window does by itself (its content grows, the user
    // moves or sizes it), never what a smaller room did to it.
    QRect standing;
    // The frame any window other than a tool was last given from its placed frame: what changed
    // of it since, in the same room, is its own doing.
    QRect given;
    // The size a tool window asks for where it stands: its placed frame's, grown as its content
    // asked for more. A room too small for it leaves it less for a while, never for good.
    QSize size;
    // The height a tool window was made shorter to when it opened, to keep clear of the rows the
    // user works with beside it: it grows no taller by itself (its content asking for more);
    // 0 when it was not.
    int heightLimit = 0;
    // The height the room as it is now leaves a tool window, shorter than it asks for: what it
    // covers of the rows beside it otherwise, or the room's own height; 0 while the room has its
    // height. Worked out anew whenever the room changes.
    int roomHeight = 0;
    // The room it was last kept in: a frame whose size changes in that same room changed by
    // itself (its content, its title), and asks for that size from then on.
    QSize room;
    // The frame of the window a tool window always stands beside; null when none, or once it is
    // gone.
    QPointer<const QMdiSubWindow> partner;
    // The size a window restored from the workspace file takes when it is shown.
    std::optional<QSize> restoredSize;
    // A dialog's fixed size, kept as far as the workspace has room for it; empty for a window
    // the user can size.
    QSize fixedSize;

    // A tool window the program keeps placing: the user has not taken hold of it.
    bool placedTool() const {
        return wanted && (rule == PlaceRule::ClearOfOthers || rule == PlaceRule::InFront);
    }
    // A placed tool window that is never made shorter to spare the rows beside it.
    bool ownSize() const { return rule == PlaceRule::InFront; }
    // A window that stands over the others for a moment, which later windows take no notice of.
    bool passing() const { return wanted && rule == PlaceRule::Passing; }
    // The user took hold of the window: it stays where and as the user leaves it.
    void takenByUser() {
        wanted.reset();
        unplaced();
        restoredSize.reset();
    }
    // It opens anew: no frame it was placed in holds it.
    void unplaced() {
        standing = {};
        given = {};
        size = {};
        heightLimit = 0;
        roomHeight = 0;
        room = {};
    }
    // The height it grows no taller than for now; 0 when none.
    int heightBound() const {
        if (heightLimit > 0 && roomHeight > 0)
            return std::min(heightLimit, roomHeight);
        return std::max(heightLimit, roomHeight);
    }
};

// The frame of every window of the workspace, holding its placement.
class PlacedFrame : public QMdiSubWindow {
public:
    using QMdiSubWindow::QMdiSubWindow;
    FramePlacement placement;
};

// The room a frame stands in: its workspace's visible area; invalid before the workspace is shown
// or for a frame outside one.
inline QSize roomOf(const QMdiSubWindow* frame) {
    const QMdiArea* area = frame->mdiArea();
    return area && area->isVisible() ? area->viewport()->size() : QSize();
}

// The size of a frame in a room: no larger than the room in either direction, whatever its
// content, font or scale would have it.
inline QSize boundedToRoom(const QSize& size, const QSize& room) {
    return room.isValid() ? size.boundedTo(room) : size;
}

} // namespace krv
