#include "common/layoutrow.h"
#include "common/scrollbody.h"
#include "ismmain.h"
#include "krvform.h"
#include "wholetitle.h"

#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <limits>

namespace krv {

namespace {

FramePlacement* placementOf(QMdiSubWindow* frame) {
    auto* placed = dynamic_cast<PlacedFrame*>(frame);
    return placed ? &placed->placement : nullptr;
}

const FramePlacement* placementOf(const QMdiSubWindow* frame) {
    const auto* placed = dynamic_cast<const PlacedFrame*>(frame);
    return placed ? &placed->placement : nullptr;
}

bool isChipPanel(const QMdiSubWindow* frame) {
    return dynamic_cast<ChipPanelForm*>(frame->widget()) != nullptr;
}

qint64 openingOf(const QMdiSubWindow* frame) {
    const FramePlacement* placement = placementOf(frame);
    return placement && placement->openedAs ? *placement->openedAs
                                            : std::numeric_limits<qint64>::max();
}

bool passing(const QMdiSubWindow* frame) {
    const FramePlacement* placement = placementOf(frame);
    return placement && placement->passing();
}

// The least a frame can be with its window's controls laid out.
QSize minimumFrameSize(const QMdiSubWindow* frame) {
    return frame->minimumSizeHint().expandedTo(frame->minimumSize());
}

// A tool window the program keeps placing: the user has not taken hold of it.
bool placedTool(const QMdiSubWindow* frame) {
    const FramePlacement* placement = placementOf(frame);
    return placement && placement->placedTool();
}

// The rule a tool window of `form` is placed by: a window of its own opens in front.
PlaceRule toolRule(const QWidget* form) {
    const auto* krvForm = dynamic_cast<const KrvForm*>(form);
    return krvForm && krvForm->opensInFront() ? PlaceRule::InFront : PlaceRule::ClearOfOthers;
}

} // namespace

void ISMmain::placeForm(QWidget* form, double topTwips, double leftTwips, PlaceRule rule) {
    QMdiSubWindow* frame = frameOf(form);
    if (FramePlacement* placement = frame ? placementOf(frame) : nullptr) {
        const QPoint place(twipsToPixels(leftTwips), twipsToPixels(topTwips));
        // A window placed again as it stands keeps the size it was placed at, whatever a smaller
        // room leaves it for now; a tool window opens anew.
        const QSize placedSize = frame->isVisible() ? placement->standing.size() : QSize();
        if (rule == PlaceRule::ClearOfOthers)
            rule = toolRule(form);
        placement->wanted = place;
        placement->rule = rule;
        placement->unplaced();
        if (!placedSize.isEmpty() && !placement->placedTool())
            placement->standing = QRect(place, placedSize);
        frame->move(place);
        keepInView(frame);
    }
}

void ISMmain::placeRestored(QWidget* form, double topTwips, double leftTwips, QSizeF sizeTwips) {
    QMdiSubWindow* frame = frameOf(form);
    FramePlacement* placement = frame ? placementOf(frame) : nullptr;
    if (!placement)
        return;
    placement->restoredSize.reset();
    if (sizeTwips.isValid()) {
        const QSize size(twipsToPixels(sizeTwips.width()), twipsToPixels(sizeTwips.height()));
        // Bounded by the screen for now, by the client area when the window shows.
        frame->resize(restoredFrame(QRect(QPoint(), screen()->availableSize()),
                                    minimumFrameSize(frame), QRect(QPoint(), size))
                          .size());
        placement->restoredSize = size;
    }
    placeForm(form, topTwips, leftTwips, PlaceRule::InView);
}

void ISMmain::placeBeside(QWidget* form, QWidget* partner) {
    QMdiSubWindow* frame = frameOf(form);
    const QMdiSubWindow* other = frameOf(partner);
    FramePlacement* placement = frame ? placementOf(frame) : nullptr;
    if (!placement || !other)
        return;
    placement->partner = other;
    placeForm(form, 0, pixelsToTwips(other->geometry().right() + 1));
}

void ISMmain::placeCentred(QWidget* form) {
    if (const QMdiSubWindow* frame = frameOf(form)) {
        // The main window less the menu and toolbar rows above the client area, as the
        // windows' own design has it.
        const QRect area(0, 0, width(), height() - twipsToPixels(2000));
        // Centred as it was placed, not as a smaller room left it for now.
        const FramePlacement* placement = placementOf(frame);
        const bool placed = placement && !placement->standing.isEmpty();
        const QPoint corner =
            krv::placeCentred(area, placed ? placement->standing.size() : frame->size());
        placeForm(form, pixelsToTwips(corner.y()), pixelsToTwips(corner.x()), PlaceRule::Passing);
    }
}

void ISMmain::sizeForm(QWidget* form, double widthTwips, double heightTwips) {
    if (QMdiSubWindow* frame = frameOf(form)) {
        settleBodies(form);
        // As large as its content, as far as the workspace has room: beyond that the window's
        // body scrolls. Only a list, a text or a table shows more given more room, so only in
        // its directions is the window as large as designed where that is larger.
        const QSize designed(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
        const QSize content = frame->sizeHint();
        const Qt::Orientations grows = growsIn(form);
        const QSize wanted(grows & Qt::Horizontal ? std::max(designed.width(), content.width())
                                                  : content.width(),
                           grows & Qt::Vertical ? std::max(designed.height(), content.height())
                                                : content.height());
        frame->resize(sizeInRoom(frame, wanted, room()));
        // A title is part of what a window shows: a font with wider letters widens the frame.
        showWholeTitle(frame);
        keepInView(frame);
    }
}

void ISMmain::sizeDialog(QWidget* form, double widthTwips, double heightTwips) {
    QMdiSubWindow* frame = frameOf(form);
    if (!frame)
        return;
    frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint);
    sizeForm(form, widthTwips, heightTwips);
    if (FramePlacement* placement = placementOf(frame)) {
        placement->fixedSize = frame->size();
        boundToRoom(static_cast<PlacedFrame*>(frame));
    } else {
        frame->setFixedSize(sizeInRoom(frame, frame->size(), room()));
    }
}

QSize ISMmain::room() const {
    // Before the main window is shown its client area has no size to go by.
    return mdi_->isVisible() ? mdi_->viewport()->size() : QSize();
}

void ISMmain::boundToRoom(PlacedFrame* frame) {
    FramePlacement& placement = frame->placement;
    // Before the main window is shown its client area has no size to go by.
    if (!mdi_->isVisible()) {
        if (placement.fixedSize.isValid())
            frame->setFixedSize(placement.fixedSize);
        return;
    }
    const QSize room = mdi_->viewport()->size();
    if (placement.fixedSize.isValid()) {
        QSize size = sizeInRoom(frame, placement.fixedSize, room);
        // Made shorter to keep clear of the rows beside it, its body scrolls, its bar taking
        // its width from the room.
        const int bound = placement.heightBound();
        if (bound > 0 && bound < size.height())
            size = withRoomForScrollBars(frame, QSize(size.width(), bound), room);
        frame->setFixedSize(size);
        return;
    }
    frame->setMinimumSize(frame->minimumSize().boundedTo(room));
    frame->setMaximumSize(room);
}

void ISMmain::keepInView(QMdiSubWindow* frame) {
    // Before the main window is shown its client area has no size to go by.
    if (!mdi_->isVisible() || frame->isMinimized() || frame->isMaximized())
        return;
    auto* placed = dynamic_cast<PlacedFrame*>(frame);
    if (!placed)
        return;
    boundToRoom(placed);
    FramePlacement& placement = placed->placement;
    const QRect area = mdi_->viewport()->rect();
    if (!placement.placedTool()) {
        keepPlaced(placed);
        return;
    }
    const QRect standing = placement.standing;
    if (standing.isEmpty() && frame->isVisible()) {
        // Opening with its size settled: made shorter where that keeps the rows beside it clear,
        // a dialog of a fixed size too (its body scrolls, as any window's does).
        const QSize least =
            placement.fixedSize.isValid() ? frame->minimumSizeHint() : minimumFrameSize(frame);
        const PlacementScene scene = sceneFor(frame);
        const QRect fitted =
            placement.ownSize()
                ? QRect(placeTool(scene, frame->size(), *placement.wanted), frame->size())
                : fitTool(scene, frame->size(), least, *placement.wanted);
        if (fitted.height() < frame->height()) {
            placement.heightLimit = fitted.height();
            boundToRoom(placed);
        }
        // Its body scrolling down, the bar takes its width from the room, not from the content.
        const QSize size = placement.fixedSize.isValid()
                               ? frame->size()
                               : withRoomForScrollBars(frame, fitted.size(), room());
        frame->setGeometry(QRect(fitted.topLeft(), size));
        placement.standing = frame->geometry();
        placement.size = frame->size();
        placement.room = room();
        return;
    }
    if (!frame->isVisible()) {
        frame->move(placeTool(sceneFor(frame), frame->size(), *placement.wanted, standing));
        return;
    }
    // In the room it was kept in, a new size is its own (its content grew, its title widened):
    // it asks for that from now on, and the windows opened after it make room for it. A size the
    // room left it is never its own: the room growing back gives it back what it asks for.
    const QSize room = this->room();
    const bool roomShort = placement.roomHeight > 0 || placement.size.width() > room.width();
    // Only a window that did grow asks the others for room: one that merely stands where it was
    // placed, as the room grew back, leaves the windows opened after it their placed frames.
    const bool byItself = room == placement.room && !roomShort && placement.size != frame->size();
    if (byItself)
        placement.size = frame->size();
    placement.room = room;
    // Always from its placed frame and the room as it is: a room grown short makes it shorter
    // rather than move it over the rows beside it, and a room grown back returns it to where and
    // as it was placed.
    const QSize asked = placement.size;
    const PlacementScene scene = sceneFor(frame);
    const QSize inRoom = asked.boundedTo(room);
    const QRect kept =
        placement.ownSize()
            ? QRect(placeTool(scene, inRoom, *placement.wanted, standing), inRoom)
            : keepTool(scene, inRoom, minimumFrameSize(frame), *placement.wanted, standing);
    placement.roomHeight = kept.height() < asked.height() ? kept.height() : 0;
    if (placement.fixedSize.isValid())
        boundToRoom(placed);
    // Its body scrolling down, the bar takes its width from the room, not from the content; a
    // dialog keeps the size the room leaves it. Either stays in view.
    const QSize size = placement.fixedSize.isValid()
                           ? frame->size()
                           : withRoomForScrollBars(frame, kept.size(), room);
    frame->setGeometry(QRect(placeInView(area, size, kept.topLeft()), size));
    if (byItself)
        makeRoomFor(placed);
}

namespace {

// A window that keeps to its place only: a chip panel sizes itself to its room.
bool keepsPlaceOnly(const PlacedFrame* frame) {
    return isChipPanel(frame);
}

} // namespace

void ISMmain::notePlaced(PlacedFrame* frame) {
    FramePlacement& placement = frame->placement;
    const QRect now = frame->geometry();
    QRect& placed = placement.standing;
    if (placed.isEmpty()) {
        placed = QRect(placement.wanted.value_or(now.topLeft()), now.size());
    } else if (placement.given.isValid() && room() == placement.room) {
        // In the room it was last kept in, what changed since is its own: its placed frame changes
        // by as much, whatever the room keeps of it for now.
        placed.setSize(placed.size() + now.size() - placement.given.size());
        if (!placement.wanted)
            placed.translate(now.topLeft() - placement.given.topLeft());
    }
    placement.given = now;
}

void ISMmain::keepPlaced(PlacedFrame* frame) {
    FramePlacement& placement = frame->placement;
    const QRect area = mdi_->viewport()->rect();
    if (keepsPlaceOnly(frame)) {
        frame->move(placeInView(area, frame->size(), placement.wanted.value_or(frame->pos())));
        return;
    }
    notePlaced(frame);
    // Bounded first: the frame it then takes is the room's doing, not its own.
    boundToRoom(frame);
    placement.room = room();
    // Always from its placed frame and the room as it is: a smaller room makes it smaller and
    // moves it into view, a room grown back gives it back where and as it was placed. Its body
    // scrolling down, the bar takes its width from the room, not from its content; a dialog
    // keeps the size the room leaves it.
    const QRect kept = frameInView(area, placement.standing);
    const QSize size = placement.fixedSize.isValid()
                           ? frame->size()
                           : withRoomForScrollBars(frame, kept.size(), area.size());
    placement.given = QRect(placeInView(area, size, kept.topLeft()), size);
    frame->setGeometry(placement.given);
    placement.given = frame->geometry();
}

void ISMmain::makeRoomFor(const PlacedFrame* grown) {
    QList<QMdiSubWindow*> frames = mdi_->subWindowList();
    std::ranges::stable_sort(frames, {}, openingOf);
    QList<QRect> taken{grown->geometry()};
    for (QMdiSubWindow* frame : std::as_const(frames)) {
        if (openingOf(frame) <= openingOf(grown) || !frame->isVisible() || !placedTool(frame))
            continue;
        const bool covered = std::ranges::any_of(
            taken, [frame](const QRect& r) { return overlapsNoticeably(r, frame->geometry()); });
        if (!covered)
            continue;
        // It opens again, among the windows as they stand now.
        placementOf(frame)->unplaced();
        keepInView(frame);
        taken.append(frame->geometry());
    }
}

void ISMmain::keepAllInView() {
    // Each window settles after those opened before it, which it keeps clear of.
    QList<QMdiSubWindow*> frames = mdi_->subWindowList();
    std::ranges::stable_sort(frames, {}, openingOf);
    for (QMdiSubWindow* frame : std::as_const(frames)) {
        if (frame->isVisible())
            keepInView(frame);
    }
}

QSize ISMmain::roomToGrow(QWidget* form) const {
    const QMdiSubWindow* frame = frameOf(form);
    if (!frame || !mdi_->isVisible())
        return {};
    QList<QRect> others;
    for (const QMdiSubWindow* other : mdi_->subWindowList()) {
        if (other != frame && other->isVisible() && !passing(other))
            others.append(other->geometry());
    }
    return krv::roomToGrow(mdi_->viewport()->rect(), frame->geometry(), others);
}

QList<QRect> ISMmain::partsInSight(const QMdiSubWindow* frame, bool kept) const {
    QList<QRect> parts;
    const auto* form = dynamic_cast<const KrvForm*>(frame->widget());
    if (!form)
        return parts;
    for (const QWidget* part : kept ? form->keptInSight() : form->commandsInSight()) {
        if (part && part->isVisible())
            parts.append(QRect(part->mapTo(mdi_->viewport(), QPoint(0, 0)), part->size()));
    }
    return parts;
}

QList<QRect> ISMmain::workingRows(const QMdiSubWindow* frame) const {
    QWidget* viewport = mdi_->viewport();
    const auto inViewport = [viewport](const QWidget* parent, const QRect& r) {
        return r.translated(parent->mapTo(viewport, QPoint(0, 0)));
    };
    QList<QRect> rows;
    QRect commandRow;
    for (const ScrollBody* body : frame->widget()->findChildren<ScrollBody*>()) {
        for (const QWidget* control : body->commandRow()) {
            if (control->isVisible())
                commandRow |= inViewport(control, control->rect());
        }
    }
    if (!commandRow.isEmpty())
        rows.append(commandRow);
    const QWidget* focus = frame->widget()->focusWidget();
    if (!focus || !focus->isVisible() || !focus->parentWidget())
        return rows;
    QRect row = inViewport(focus->parentWidget(), layoutRowOf(focus));
    // Of a row in a scrolling body, only what shows of it counts.
    if (const ScrollBody* body = scrollBodyOf(focus))
        row &= inViewport(body->viewport(), body->viewport()->rect());
    if (!row.isEmpty() && !commandRow.contains(row))
        rows.append(row);
    return rows;
}

PlacementScene ISMmain::sceneFor(const QMdiSubWindow* frame) const {
    PlacementScene scene;
    scene.area = mdi_->viewport()->rect();
    const QMdiSubWindow* panelFrame = frameOf(shownPanel());
    if (panelFrame && panelFrame != frame && panelFrame->isVisible()) {
        // As wide as its content asks for, as far as the room has the width: a panel squeezed
        // for now grows to that, its rows with it, and a tool beside it would then cover their
        // ends.
        scene.panel = panelFrame->geometry();
        const int right = scene.area.right() + 1;
        const int wide = std::min(panelFrame->sizeHint().width(), right - scene.panel.left());
        // Showing its status may make the panel's body scroll down: the bar takes its width
        // from the room beside it, as far as the room leaves this window its width too.
        const int bar =
            panelFrame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelFrame);
        scene.panel.setWidth(std::max(scene.panel.width(), wide));
        const int withBar = std::min(wide + bar, right - scene.panel.left() - frame->width());
        if (withBar > scene.panel.width())
            scene.panelBar = QRect(scene.panel.right() + 1, scene.panel.top(),
                                   withBar - scene.panel.width(), scene.panel.height());
        scene.kept = partsInSight(panelFrame, true);
        scene.rows = workingRows(panelFrame);
        if (!scene.rows.isEmpty())
            scene.rows.first().setRight(std::max(scene.rows.first().right(), scene.panel.right()));
        scene.commands = partsInSight(panelFrame, false);
    }
    // The windows the panel was opened over are behind it: a tool of the panel keeps off the
    // panel first.
    const qint64 panelOpened = scene.panel.isEmpty() ? -1 : openingOf(panelFrame);
    const bool panelsTool = panelOpened >= 0 && openingOf(frame) > panelOpened;
    for (const QMdiSubWindow* other : mdi_->subWindowList()) {
        if (other == frame || other == panelFrame || !other->isVisible() || isChipPanel(other) ||
            passing(other))
            continue;
        if (panelsTool && openingOf(other) < panelOpened) {
            scene.behind.append(other->geometry());
            continue;
        }
        // A window opened later makes room for this one, rather than this one for what it keeps
        // in sight: a room grown back gives each window back its placed frame.
        if (openingOf(other) > openingOf(frame)) {
            scene.later.append(other->geometry());
            continue;
        }
        scene.tools.append(other->geometry());
        scene.kept += partsInSight(other, true);
        scene.commands += partsInSight(other, false);
    }
    const FramePlacement* placement = placementOf(frame);
    if (placement && placement->partner && placement->partner->isVisible())
        scene.partner = placement->partner->geometry();
    return scene;
}

void ISMmain::framePlacementEvent(PlacedFrame* frame, QEvent* event) {
    FramePlacement& placement = frame->placement;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        placement.takenByUser();
        break;
    case QEvent::Show:
        growToContent(frame, false);
        if (!placement.openedAs) {
            placement.openedAs = ++framesOpened_;
            if (!placement.wanted && !isChipPanel(frame)) {
                // A window without a place of its own opens by the tool windows' rule too.
                const QMdiSubWindow* panel = frameOf(shownPanel());
                const bool besidePanel = panel && panel->isVisible();
                placement.wanted =
                    besidePanel ? QPoint(panel->geometry().right() + 1, 0) : frame->pos();
                placement.rule = toolRule(frame->widget());
                // Its frame so far was no tool's placed frame: it opens now.
                placement.unplaced();
            }
        }
        // A restored size is bounded by the client area as it is when the window shows.
        if (placement.restoredSize && mdi_->isVisible()) {
            const QSize size = *placement.restoredSize;
            placement.restoredSize.reset();
            frame->setGeometry(restoredFrame(mdi_->viewport()->rect(), minimumFrameSize(frame),
                                             QRect(placement.wanted.value_or(QPoint()), size)));
        }
        keepInView(frame);
        break;
    case QEvent::LayoutRequest:
        // Its controls were polished on showing, or a caption or a row grew, or a page was
        // turned.
        if (frame->isVisible())
            growToContent(frame, true);
        break;
    case QEvent::Hide:
        // Hidden by itself (not with the main window), it opens again when it is shown again.
        if (frame->isHidden())
            placement.unplaced();
        break;
    case QEvent::Resize:
        // A placed window keeps to its place as its size settles; every window to its room.
        if (frame->isVisible() && (placement.wanted || !keepsPlaceOnly(frame)))
            keepInView(frame);
        else if (frame->isVisible())
            boundToRoom(frame);
        break;
    case QEvent::Move:
        // Moved by the user or the program, it stands there from now on.
        if (frame->isVisible() && mdi_->isVisible() && !placement.placedTool() &&
            !keepsPlaceOnly(frame))
            notePlaced(frame);
        break;
    default:
        break;
    }
}

void ISMmain::growToContent(PlacedFrame* frame, bool clearOfOthers) {
    // A window stands at least as large as its content, as far as the workspace has room, so
    // that nothing scrolls where there is room; a window the user sized keeps the size given it,
    // a chip panel sizes itself and a dialog keeps its fixed size.
    const FramePlacement& placement = frame->placement;
    const bool userSized = placement.openedAs && !placement.wanted;
    if (userSized || placement.restoredSize || placement.fixedSize.isValid() ||
        isChipPanel(frame) || !mdi_->isVisible())
        return;
    QSize grown = frame->size().expandedTo(frame->sizeHint());
    // A window made shorter to keep clear of the rows beside it grows no taller: its body
    // scrolls, its bar taking its width from the room.
    const auto limited = [&placement](QSize bound) {
        if (const int height = placement.heightBound(); height > 0)
            bound.setHeight(std::min(bound.height(), height));
        return bound;
    };
    if (clearOfOthers) {
        // A window that already stands grows only into room no other standing window holds:
        // the window placed beside it stays clear of it. A body that came to scroll down (a page
        // with more rows shown) takes its scroll bar's width from that room, not from its
        // content.
        const QSize toGrow = roomToGrow(frame->widget());
        const QSize bound = limited(toGrow.isValid() ? toGrow : room());
        grown = withRoomForScrollBars(frame, grown.boundedTo(bound), bound);
    } else {
        grown = frame->size().expandedTo(sizeInRoom(frame, frame->sizeHint(), limited(room())));
    }
    grown = limited(grown.boundedTo(room()));
    if (grown != frame->size())
        frame->resize(grown);
}

void ISMmain::showSplash() {
    QWidget* splash = form(QStringLiteral("frm_Splash"));
    if (!splash)
        return;
    hideForm(splash);
    placeSplash();
    showForm(splash);
    SplashOn = true;
}

void ISMmain::placeSplash() {
    if (QWidget* splash = loadedForm(QStringLiteral("frm_Splash")))
        placeCentred(splash);
}

} // namespace krv
