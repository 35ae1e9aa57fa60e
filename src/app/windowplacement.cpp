#include "windowplacement.h"

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

namespace krv {

namespace {

qint64 areaOf(const QRect& r) {
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// The part of `other` that a window at `place` covers, in percent of `other`; under 1% counts as
// none, as a frame's edge or a pixel of rounding would.
int coveredPercent(const QRect& place, const QRect& other) {
    const qint64 whole = areaOf(other);
    if (whole == 0)
        return 0;
    return int(100 * areaOf(place.intersected(other)) / whole);
}

} // namespace

bool overlapsNoticeably(const QRect& place, const QRect& other) {
    return coveredPercent(place, other) > 0;
}

namespace {

// What a place does wrong, most weighty first; the place with the least wins.
using Cost = std::tuple<int, int, int, int, qint64, int, int, int>;

int coveredCount(const QList<QRect>& parts, const QRect& place) {
    return int(
        std::ranges::count_if(parts, [&place](const QRect& p) { return p.intersects(place); }));
}

Cost costOf(const PlacementScene& scene, const QRect& place) {
    const int keptCovered = coveredCount(scene.kept, place);
    const int rowsCovered = coveredCount(scene.rows, place);
    const int commandsCovered = coveredCount(scene.commands, place);
    // One of a pair stands beside the other, never over it, not by a pixel.
    int hidden = place.intersects(scene.partner) ? 1 : 0;
    int earlierOverlap = 0;
    for (const QRect& tool : scene.tools) {
        const int percent = coveredPercent(place, tool);
        if (percent > 50)
            ++hidden;
        earlierOverlap += percent;
    }
    // The windows the panel stands over come after the panel: they never push a tool over it,
    // nor away from beside it, as long as it hides none of them.
    const int behindHidden = int(std::ranges::count_if(scene.behind, [&place](const QRect& window) {
        return coveredPercent(place, window) > 50;
    }));
    int laterOverlap = 0;
    for (const QRect& tool : scene.later)
        laterOverlap += coveredPercent(place, tool);
    // Where no place keeps clear of the panel, the tool covers as little of it as it can, counted
    // in pixels: whole percents would tie places that differ by a column of the panel's controls.
    const qint64 panelCovered =
        (overlapsNoticeably(place, scene.panel) ? areaOf(place.intersected(scene.panel)) : 0) +
        areaOf(place.intersected(scene.panelBar));
    return {keptCovered,  rowsCovered,  commandsCovered, hidden,
            panelCovered, behindHidden, earlierOverlap,  laterOverlap};
}

// The places a window opening beside its partner weighs: right of it, left of it, below and
// above it, lined up with either of its edges.
QList<QPoint> besidePartner(const QRect& partner, const QSize& size) {
    const int left = partner.left() - size.width();
    const int above = partner.top() - size.height();
    const int alignRight = partner.right() + 1 - size.width();
    const int alignBottom = partner.bottom() + 1 - size.height();
    return {{partner.right() + 1, partner.top()},   {left, partner.top()},
            {partner.left(), partner.bottom() + 1}, {partner.left(), above},
            {partner.right() + 1, alignBottom},     {left, alignBottom},
            {alignRight, partner.bottom() + 1},     {alignRight, above}};
}

// The places a window weighs when it opens: asked for, beside the panel, beside or below a
// window already open (`preferred` of them), then every place lined up with an edge of what
// stands there, the workspace's and the kept parts' included, across and down.
QList<QPoint> openingPlaces(const PlacementScene& scene, const QSize& size, const QPoint& wanted,
                            qsizetype& preferred) {
    if (!scene.partner.isEmpty()) {
        const QList<QPoint> places = besidePartner(scene.partner, size);
        preferred = places.size();
        return places;
    }
    QList<QPoint> places{wanted};
    if (!scene.panel.isEmpty())
        places.append({(scene.panel | scene.panelBar).right() + 1, scene.panel.top()});
    for (const QRect& tool : scene.tools) {
        places.append({tool.right() + 1, tool.top()});
        places.append({tool.left(), tool.bottom() + 1});
    }
    preferred = places.size();
    QList<int> across{wanted.x(), scene.area.left(), scene.area.right()};
    QList<int> down{wanted.y(), scene.area.top(), scene.area.bottom()};
    if (!scene.panel.isEmpty()) {
        across.append({scene.panel.right() + 1, (scene.panel | scene.panelBar).right() + 1});
        down.append(scene.panel.bottom() + 1);
    }
    for (const QList<QRect>* edges :
         {&scene.kept, &scene.rows, &scene.commands, &scene.tools, &scene.behind}) {
        for (const QRect& r : *edges) {
            across.append({r.right() + 1, r.left() - size.width()});
            down.append({r.bottom() + 1, r.top() - size.height()});
        }
    }
    for (const int y : std::as_const(down)) {
        for (const int x : std::as_const(across))
            places.append({x, y});
    }
    return places;
}

// The places a window standing at `standing` weighs as its size changes: grown from each of its
// corners, the top left first, then upwards, leftwards, and both.
QList<QPoint> grownPlaces(const QRect& standing, const QSize& size) {
    const int left = standing.right() + 1 - size.width();
    const int top = standing.bottom() + 1 - size.height();
    return {standing.topLeft(), {standing.left(), top}, {left, standing.top()}, {left, top}};
}

} // namespace

QPoint placeInView(const QRect& area, const QSize& size, const QPoint& wanted) {
    const int x = std::min(wanted.x(), area.right() + 1 - size.width());
    const int y = std::min(wanted.y(), area.bottom() + 1 - size.height());
    return {std::max(area.left(), x), std::max(area.top(), y)};
}

namespace {

// What of the rows the user works with a place covers: kept parts, working rows, commands; and
// the windows it hides.
using Covered = std::tuple<int, int, int, int>;
Covered coveredOf(const Cost& cost) {
    return {std::get<0>(cost), std::get<1>(cost), std::get<2>(cost), std::get<3>(cost)};
}

constexpr Covered nothingCovered{0, 0, 0, 0};

// What a shorter frame is weighed by: what it covers of the rows and windows, then of the panel,
// then of the windows opened before it.
using Fit = std::tuple<Covered, qint64, int, int>;
Fit fitOf(const Cost& cost) {
    return {coveredOf(cost), std::get<4>(cost), std::get<5>(cost), std::get<6>(cost)};
}

constexpr Fit clearFit{nothingCovered, 0, 0, 0};

// The least wrong of `places` for a window of `size`: of equals, the first of the `preferred`
// first ones, else the one nearest to the asked-for place.
std::pair<QPoint, Cost> leastWrong(const PlacementScene& scene, const QSize& size,
                                   const QPoint& wanted, const QList<QPoint>& places,
                                   qsizetype preferred) {
    const QPoint asked = placeInView(scene.area, size, wanted);
    QPoint best;
    std::tuple<Cost, int, qsizetype> bestScore;
    for (qsizetype i = 0; i < places.size(); ++i) {
        const QPoint place = placeInView(scene.area, size, places.at(i));
        const bool isPreferred = i < preferred;
        const std::tuple<Cost, int, qsizetype> score{
            costOf(scene, QRect(place, size)), isPreferred ? 0 : 1,
            isPreferred ? i : (place - asked).manhattanLength()};
        if (i == 0 || score < bestScore) {
            best = place;
            bestScore = score;
        }
    }
    return {best, std::get<0>(bestScore)};
}

} // namespace

QPoint placeTool(const PlacementScene& scene, const QSize& size, const QPoint& wanted,
                 const QRect& standing) {
    if (!standing.isEmpty()) {
        const QList<QPoint> grown = grownPlaces(standing, size);
        const auto [place, cost] = leastWrong(scene, size, wanted, grown, grown.size());
        // It keeps to where it stands unless a kept part, a working row, a command or a window
        // has come under it (the window it stands beside settled or grew) that another place
        // keeps clear: then it opens anew, where it stands if it can.
        if (coveredOf(cost) == nothingCovered)
            return place;
        const QPoint anew = placeTool(scene, size, standing.topLeft());
        const Cost anewCost = costOf(scene, QRect(anew, size));
        return coveredOf(anewCost) < coveredOf(cost) ? anew : place;
    }
    qsizetype preferred = 0;
    const QList<QPoint> places = openingPlaces(scene, size, wanted, preferred);
    return leastWrong(scene, size, wanted, places, preferred).first;
}

QRect fitTool(const PlacementScene& scene, const QSize& size, const QSize& minimum,
              const QPoint& wanted) {
    const QRect placed(placeTool(scene, size, wanted), size);
    const Covered placedCovered = coveredOf(costOf(scene, placed));
    if (placedCovered == nothingCovered)
        return placed;
    // The heights that fit between the parts in sight, the windows and the panel, or between one
    // of them and the area's edge: from just below one to just above another.
    QList<int> tops{scene.area.bottom() + 1};
    QList<int> bottoms{scene.area.top() - 1};
    const QList<QRect> panelAndPartner{scene.panel | scene.panelBar, scene.partner};
    for (const QList<QRect>* parts :
         {&scene.kept, &scene.rows, &scene.commands, &scene.tools, &panelAndPartner}) {
        for (const QRect& part : *parts) {
            if (part.isEmpty())
                continue;
            tops.append(part.top());
            bottoms.append(part.bottom());
        }
    }
    QList<int> heights;
    for (const int bottom : std::as_const(bottoms)) {
        for (const int top : std::as_const(tops)) {
            if (top - bottom - 1 >= minimum.height())
                heights.append(top - bottom - 1);
        }
    }
    std::ranges::sort(heights, std::greater<>());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    // It is made shorter only where that spares a row or a window; once it is, as in placeTool,
    // a frame clear of the panel, then of the windows opened before it, beats a taller one over
    // them.
    QRect best = placed;
    auto bestFit = fitOf(costOf(scene, placed));
    for (const int height : std::as_const(heights)) {
        if (bestFit == clearFit)
            break;
        if (height >= size.height())
            continue;
        const QSize shorter(size.width(), height);
        const QRect place(placeTool(scene, shorter, wanted), shorter);
        const auto fit = fitOf(costOf(scene, place));
        if (std::get<0>(fit) < placedCovered && fit < bestFit) {
            best = place;
            bestFit = fit;
        }
    }
    return best;
}

QRect keepTool(const PlacementScene& scene, const QSize& size, const QSize& minimum,
               const QPoint& wanted, const QRect& standing) {
    const QRect placed(placeTool(scene, size, wanted, standing), size);
    const auto covered = coveredOf(costOf(scene, placed));
    if (covered == nothingCovered)
        return placed;
    const QRect shorter = fitTool(scene, size, minimum, standing.topLeft());
    return coveredOf(costOf(scene, shorter)) < covered ? shorter : placed;
}

QSize roomToGrow(const QRect& area, const QRect& frame, const QList<QRect>& others) {
    QSize room = area.size();
    for (const QRect& other : others) {
        if (other.isEmpty() || other.intersects(frame))
            continue;
        const bool acrossFromIt = other.top() <= frame.bottom() && other.bottom() >= frame.top();
        const bool aboveOrBelowIt = other.left() <= frame.right() && other.right() >= frame.left();
        if (acrossFromIt && other.left() > frame.right())
            room.setWidth(std::min(room.width(), other.left() - frame.left()));
        if (aboveOrBelowIt && other.top() > frame.bottom())
            room.setHeight(std::min(room.height(), other.top() - frame.top()));
    }
    return room;
}

QPoint placeCentred(const QRect& area, const QSize& size) {
    const QPoint corner(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2);
    return placeInView(area, size, corner);
}

QRect frameInView(const QRect& area, const QRect& frame) {
    const QSize size = frame.size().boundedTo(area.size());
    return {placeInView(area, size, frame.topLeft()), size};
}

QRect restoredFrame(const QRect& area, const QSize& minimum, const QRect& stored) {
    // The workspace is the bound even where the window's minimum is larger: its body scrolls.
    return frameInView(area, QRect(stored.topLeft(), stored.size().expandedTo(minimum)));
}

} // namespace krv
