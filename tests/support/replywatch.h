#pragma once

#include <QObject>
#include <initializer_list>

namespace krv {
class LinkWindow;
}
namespace krv::sim {
class BoardSimulator;
}

namespace krv::test {

// Whether the link waited a reply out, told by its own reply timer rather than the clock: the
// timer ticks while a line waits for its reply, and a missed reply takes it past its limit of
// ticks before the next line goes out. A busy machine delays ticks but never adds any, so "at
// once" holds however loaded the machine is.
class ReplyWatch : public QObject {
public:
    ReplyWatch(LinkWindow* link, std::initializer_list<sim::BoardSimulator*> boards);
    // The most ticks between two lines the boards heard since the watch began.
    int longestWait() const;
    bool waitedOut() const;

private:
    int ticks_ = 0;
    int longest_ = 0;
};

} // namespace krv::test
