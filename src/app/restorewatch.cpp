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

} // namespace

void RestoreWatch::restored() {
    watching_ = true;
    askedOnce_ = false;
    asked_.reset();
    instead_.reset();
}

std::optional<QRect> RestoreWatch::given(const QRect& area, const QRect& frame,
                                         const QRect& client) {
    if (!watching_)
        return {};
    // The borders a restored frame has may be told after the frame itself: a frame standing
    // no further off the area than their width counts as inside it.
    const QMargins margins = marginsOf(frame, client);
    const int border = std::max({margins.left(), margins.right(), margins.bottom(), 0});
    const bool inside = area.marginsAdded(QMargins(border, border, border, border)).contains(frame);
    if (asked_) {
        if (givenAsAsked(client, *asked_, frame)) {
            // The request has landed: a frame the window manager gave meanwhile is its own
            // choice, which the request undid.
            asked_ = std::exchange(instead_, std::nullopt);
            watching_ = asked_.has_value();
            return asked_;
        }
        if (inside && frame != area)
            instead_ = client;
        return {};
    }
    // The maximised frame still: the restored one is yet to come.
    if (frame == area)
        return {};
    if (inside) {
        watching_ = false;
        return {};
    }
    // Asked for once a restore: a frame the window manager gives outside the area after that
    // comes of its own moves.
    if (askedOnce_)
        return {};
    askedOnce_ = true;
    asked_ = restoredInside(area, frame).marginsRemoved(margins);
    return asked_;
}

QRect restoredInside(const QRect& area, const QRect& frame) {
    const QMargins slack(area.width() / 20, area.height() / 20, area.width() / 20,
                         area.height() / 20);
    return frameInView(area.marginsRemoved(slack), frame);
}

} // namespace krv
