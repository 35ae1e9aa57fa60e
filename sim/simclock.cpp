#include "simclock.h"

#include "precisealarm.h"

#include <QElapsedTimer>
#include <algorithm>

namespace krv::sim::simclock {

namespace {

struct Clock {
    QElapsedTimer steady;
    // Added to the steady clock, so time goes on from where it was held.
    qint64 offset = 0;
    bool held = false;
    qint64 heldNow = 0;
};

Clock& clock() {
    static Clock c = [] {
        Clock made;
        made.steady.start();
        return made;
    }();
    return c;
}

} // namespace

qint64 now() {
    const Clock& c = clock();
    return c.held ? c.heldNow : c.steady.nsecsElapsed() + c.offset;
}

void hold() {
    Clock& c = clock();
    c.heldNow = now();
    c.held = true;
}

bool held() {
    return clock().held;
}

void advance(qint64 nsecs) {
    Clock& c = clock();
    const qint64 end = c.heldNow + std::max<qint64>(nsecs, 0);
    while (PreciseAlarm* next = PreciseAlarm::firstDueBy(end)) {
        c.heldNow = std::max(c.heldNow, next->deadline());
        next->ring();
    }
    c.heldNow = end;
}

void release() {
    Clock& c = clock();
    if (!c.held)
        return;
    c.offset = c.heldNow - c.steady.nsecsElapsed();
    c.held = false;
    PreciseAlarm::resumeAll();
}

} // namespace krv::sim::simclock
