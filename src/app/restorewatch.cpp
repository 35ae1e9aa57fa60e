#include "restorewatch.h"

#include "windowplacement.h"

#include <QMargins>
#include <QSize>
#include <algorithm>
#include <cstdlib>
#include <utility>

namespace krv {

namespace {

// The margins of a frame around its client area.
QMargins marginsOf(const QRect& frame, const QRect& client) {
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Whether the client area given is the one asked for: the window manager may place it by
// margins other than those the request went by (a maximised frame often has no borders).
bool givenAsAsked(const QRect& client, const QRect& asked, const QRect& frame) {
    const QSize margins = frame.size() - client.size();
    const int slack = std::max({margins.width(), margins.height(), 1});
    return std::abs(client.left() - asked.left()) <= slack &&
           std::abs(client.top() - asked.top()) <= slack &&
           std::abs(client.width() - asked.width()) <= slack &&
           std::abs(client.height() - asked.height()) <= slack;
}

// Whether `frame` stands inside `area`: the borders a restored frame has may be told after the
// frame itself, so a frame standing no further off the area than their width counts as inside.
bool insideArea(const QRect& area, const QRect& frame, const QRect& client) {
    const QMargins margins = marginsOf(frame, client);
    const int border = std::max({margins.left(), margins.right(), margins.bottom(), 0});
    return area.marginsAdded(QMargins(border, border, border, border)).contains(frame);
}

} // namespace

void RestoreWatch::restored() {
    watching_ = true;
    askedOnce_ = false;
    asked_.reset();
    landed_ = false;
    instead_.reset();
}

void RestoreWatch::seen(const QRect& area, const QRect& frame, const QRect& client) {
    if (!watching_ || !asked_)
        return;
    if (givenAsAsked(client, *asked_, frame)) {
        landed_ = true;
        return;
    }
    if (!insideArea(area, frame, client) || frame == area)
        return;
    if (landed_) {
        // Given after the request landed: the window manager's own choice, which stands.
        watching_ = false;
        asked_.reset();
        instead_.reset();
        return;
    }
    instead_ = client;
}

std::optional<QRect> RestoreWatch::settled(const QRect& area, const QRect& frame,
                                           const QRect& client) {
    if (!watching_)
        return {};
    seen(area, frame, client);
    if (!watching_)
        return {};
    if (asked_) {
        // Not landed yet, or landed unseen before the window manager's own frame: the frame as
        // it stands is kept.
        if (!givenAsAsked(client, *asked_, frame))
            return {};
        // The request has landed: a frame the window manager gave meanwhile is its own choice,
        // which the request undid.
        asked_ = std::exchange(instead_, std::nullopt);
        landed_ = false;
        watching_ = asked_.has_value();
        return asked_;
    }
    // The maximised frame still: the restored one is yet to come.
    if (frame == area)
        return {};
    if (insideArea(area, frame, client)) {
        watching_ = false;
        return {};
    }
    // Asked for once a restore: a frame the window manager gives outside the area after that
    // comes of its own moves.
    if (askedOnce_)
        return {};
    askedOnce_ = true;
    asked_ = restoredInside(area, frame).marginsRemoved(marginsOf(frame, client));
    return asked_;
}

QRect restoredInside(const QRect& area, const QRect& frame) {
    const QMargins slack(area.width() / 20, area.height() / 20, area.width() / 20,
                         area.height() / 20);
    return frameInView(area.marginsRemoved(slack), frame);
}

} // namespace krv
