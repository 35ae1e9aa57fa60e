/*
 * Counts the link's reply-timer ticks between lines any board receives, keeping the largest gap,
 * so a test can tell whether one wait passed the link's limit.
 */
#include "replywatch.h"

#include "link/linkwindow.h"
#include "sim/boardsimulator.h"

#include <QTimer>
#include <algorithm>

namespace krv::test {

ReplyWatch::ReplyWatch(LinkWindow* link, std::initializer_list<sim::BoardSimulator*> boards) {
    connect(link->Timer1, &QTimer::timeout, this, [this] { ++ticks_; });
    for (sim::BoardSimulator* board : boards) {
        connect(board, &sim::BoardSimulator::lineReceived, this, [this] {
            longest_ = std::max(longest_, ticks_);
            ticks_ = 0;
        });
    }
}

int ReplyWatch::longestWait() const {
    // Ticks since the last line count too, so a wait still running shows.
    return std::max(longest_, ticks_);
}

bool ReplyWatch::waitedOut() const {
    return longestWait() > LinkWindow::WaitLimit;
}

} // namespace krv::test
