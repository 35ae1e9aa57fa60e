#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace krv {

// What stands in the workspace when a tool window is placed, in client-area pixels.
struct PlacementScene {
    // The visible client area.
    QRect area;
    // The open chip panel's frame; empty when no panel is open.
    QRect panel;
    // The strip right of the panel its scroll bar takes when showing its status makes its body
    // scroll down: a tool keeps off it as off the panel, by every pixel. Empty where the room
    // leaves no width for it.
    QRect panelBar;
    // The parts of the windows standing there that the user needs in sight (a panel's
    // Update button, the console's FIFO block, the rows a tool is worked with): a tool never
    // covers them.
    QList<QRect> kept;
    // The rows of the panel the user works with: its declared command row, and the row holding
    // its focus. A tool covers none of them wherever a place spares them, as few where none does.
    QList<QRect> rows;
    // The rest of their command rows (a panel's status buttons): a tool covers as few as it can.
    QList<QRect> commands;
    // The windows opened before this one, which it must not hide.
    QList<QRect> tools;
    // The windows the panel was opened over (opened before it, as the register console may be):
    // they never push a tool over the panel, nor away from beside it; a tool keeps off the panel
    // first, then hides none of them, and otherwise takes no notice of them.
    QList<QRect> behind;
    // The windows opened after this one: a window that grows keeps off them where it can; they
    // make room for it otherwise.
    QList<QRect> later;
    // The window this one always stands beside (one of the CW link pair for the other); empty
    // when none. It is one of `tools` too.
    QRect partner;
};

// The place nearest to `wanted` that keeps a window of `size` inside the area: moved left and up
// just enough, to the area's top left corner when it is larger.
QPoint placeInView(const QRect& area, const QSize& size, const QPoint& wanted);

// The one rule every tool window's place comes from, when it opens and whenever its size
// changes. Opening (`standing` empty), it weighs the asked-for place, the places beside the
// panel, beside and below each window already open, and those lined up with the edges of what
// stands there; a window with a partner weighs only the places touching its partner. Standing
// (`standing` its frame as it was placed), it weighs only `standing` grown from each of its
// corners, so that it grows in place (upwards or leftwards where it must) and never jumps, unless
// each of those covers a kept part or a command, or hides a window (the window beside it settled
// or grew under it), that a place found anew, asking for where it stands, keeps clear. Each place
// is kept in view; the one chosen best keeps to these, in this order of weight: it covers no kept
// part; it covers as few of the panel's working rows as it can; it covers as few of the other
// commands as it can; it hides no window opened before it (covers no more than half of one); it
// covers as little of the panel as it can (none wherever a place clear of it exists); it hides none
// of the windows behind the panel; it overlaps as little of the earlier windows as it can, then of
// the later ones. An overlap under 1% of a window counts as none. Of equally good places, the first
// of the preferred ones (asked for, beside, then the corners in the order top left, bottom left,
// top right, bottom right), else the one nearest to the asked-for place.
QPoint placeTool(const PlacementScene& scene, const QSize& size, const QPoint& wanted,
                 const QRect& standing = {});

// The frame a tool window of `size` opens in, no smaller than `minimum`: at placeTool's place,
// unless that covers a kept part, a working row or a command, or hides a window, that the window,
// made shorter (its body scrolls), would keep clear of; then, of the shorter frames that cover the
// fewest, the one over the least of the panel, then of the windows opened before it, the tallest
// of equals.
QRect fitTool(const PlacementScene& scene, const QSize& size, const QSize& minimum,
              const QPoint& wanted);

// The frame a standing tool window of `size` keeps as the room around it changes (the workspace
// grew or shrank, the window beside it settled): at placeTool's place for it, unless that covers a
// kept part, a working row or a command, or hides a window, that fitTool's shorter frame keeps
// clear of; then that.
// `standing` is the frame it was placed in and `size` the size it asks for, as far as the room has
// it, never what a short room left it: so the frame depends on the room as it is alone, and a
// room grown back gives the window back its placed frame.
QRect keepTool(const PlacementScene& scene, const QSize& size, const QSize& minimum,
               const QPoint& wanted, const QRect& standing);

// Whether the window at `place` covers a part of `other` that counts (1% of it or more).
bool overlapsNoticeably(const QRect& place, const QRect& other);

// The largest size a window standing at `frame` can grow to from its top left corner, as its
// content asks for more (a panel's status area shown): no larger than the area (a window that
// grows past the area's edge moves back into view), and no further right than the nearest window
// standing to its right, nor further down than the nearest one below it. The room beside a window
// that stands clear of it is that window's, not this one's; a window it already overlaps bounds
// nothing.
QSize roomToGrow(const QRect& area, const QRect& frame, const QList<QRect>& others);

// The top left corner of a window of `size` centred on `area`, kept in view.
QPoint placeCentred(const QRect& area, const QSize& size);

// `frame` no larger than the area in either direction, moved left and up just enough to lie
// inside it.
QRect frameInView(const QRect& area, const QRect& frame);

// The frame of a window restored from the workspace file, `stored` being the place and size
// stored there: no smaller than `minimum` as far as the area has room, never larger than the
// area, and in view.
QRect restoredFrame(const QRect& area, const QSize& minimum, const QRect& stored);

} // namespace krv
