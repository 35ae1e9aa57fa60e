#pragma once

#include "simclock.h"

#include <QObject>

class QSocketNotifier;

namespace krv::sim {

// A one-shot timer to the microsecond: a character lasts about half a millisecond at 19200
// baud, finer than QTimer's whole milliseconds, and a board paced at the line's rate must not
// add a rounding to every character. It waits on a timer descriptor: no CPU while waiting;
// while a test holds the simulator's clock, it waits for the test to move the clock on.
class PreciseAlarm : public QObject {
    Q_OBJECT
public:
    explicit PreciseAlarm(QObject* parent = nullptr);
    ~PreciseAlarm() override;

    void start(qint64 nsecs);
    void stop();
    bool isActive() const { return active_; }

Q_SIGNALS:
    void timeout();

private:
    friend void simclock::advance(qint64);
    friend void simclock::release();

    void fire();
    // Held time: the alarm waiting with the earliest moment at or before `end`, or nullptr.
    static PreciseAlarm* firstDueBy(qint64 end);
    qint64 deadline() const { return deadlineNs_; }
    // Rings a waiting alarm now, as the held clock has reached its moment.
    void ring();
    // Back on the steady clock: every waiting alarm on its timer, with the time it had left.
    static void resumeAll();
    void forget();

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    bool active_ = false;
    qint64 deadlineNs_ = 0; // on the simulator's clock, while held
};

} // namespace krv::sim
