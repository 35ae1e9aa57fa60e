#pragma once

#include <QtGlobal>

namespace krv::sim::simclock {

// The simulator's time: the machine's steady clock, or, held by a test, one that stands still
// until the test moves it on. A paced line is then checked by its steps (what has left the
// board after so many character times) rather than by a wall clock that a busy machine
// stretches. Boards, pacers and alarms of one process share it.

// Nanoseconds since an arbitrary start; never goes back.
qint64 now();
// From now on the time moves only by advance(); alarms wait for it too.
void hold();
bool held();
// Moves held time on by `nsecs`, ringing each alarm that comes due on the way at its own moment,
// in order; an alarm that starts another within that span rings it too.
void advance(qint64 nsecs);
// Back to the steady clock, going on from the held time; waiting alarms keep what they had left.
void release();

} // namespace krv::sim::simclock
