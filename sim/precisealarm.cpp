#include "precisealarm.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace krv::sim {

namespace {

itimerspec after(qint64 nsecs) {
    itimerspec alarm{};
    // A zero time would disarm the timer: the earliest is one nanosecond from now.
    nsecs = std::max<qint64>(nsecs, 1);
    alarm.it_value.tv_sec = nsecs / 1'000'000'000;
    alarm.it_value.tv_nsec = nsecs % 1'000'000'000;
    return alarm;
}

// The alarms waiting for held time to reach their moment, in the order they were started.
std::vector<PreciseAlarm*>& waitingForHeldTime() {
    static std::vector<PreciseAlarm*> alarms;
    return alarms;
}

} // namespace

PreciseAlarm::PreciseAlarm(QObject* parent)
    : QObject(parent), fd_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
    if (fd_ < 0)
        return;
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PreciseAlarm::fire);
}

PreciseAlarm::~PreciseAlarm() {
    forget();
    if (fd_ >= 0)
        ::close(fd_);
}

void PreciseAlarm::start(qint64 nsecs) {
    if (simclock::held()) {
        stop();
        active_ = true;
        deadlineNs_ = simclock::now() + nsecs;
        waitingForHeldTime().push_back(this);
        return;
    }
    active_ = true;
    const itimerspec alarm = after(nsecs);
    if (fd_ < 0 || timerfd_settime(fd_, 0, &alarm, nullptr) != 0)
        QTimer::singleShot(int((nsecs + 999'999) / 1'000'000), this, &PreciseAlarm::fire);
}

void PreciseAlarm::stop() {
    active_ = false;
    forget();
    if (fd_ >= 0) {
        const itimerspec off{};
        timerfd_settime(fd_, 0, &off, nullptr);
    }
}

void PreciseAlarm::fire() {
    if (fd_ >= 0) {
        quint64 expirations = 0;
        [[maybe_unused]] const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
    }
    // Started again on held time, it rings when the held clock reaches it, not by an expiry it
    // had on the steady clock.
    if (std::ranges::find(waitingForHeldTime(), this) != waitingForHeldTime().end())
        return;
    ring();
}

PreciseAlarm* PreciseAlarm::firstDueBy(qint64 end) {
    const std::vector<PreciseAlarm*>& alarms = waitingForHeldTime();
    const auto first = std::min_element(alarms.begin(), alarms.end(),
                                        [](const PreciseAlarm* a, const PreciseAlarm* b) {
                                            return a->deadlineNs_ < b->deadlineNs_;
                                        });
    return first != alarms.end() && (*first)->deadlineNs_ <= end ? *first : nullptr;
}

void PreciseAlarm::ring() {
    forget();
    if (!active_)
        return;
    active_ = false;
    Q_EMIT timeout();
}

void PreciseAlarm::resumeAll() {
    const std::vector<PreciseAlarm*> alarms = std::exchange(waitingForHeldTime(), {});
    for (PreciseAlarm* alarm : alarms)
        alarm->start(alarm->deadlineNs_ - simclock::now());
}

void PreciseAlarm::forget() {
    std::erase(waitingForHeldTime(), this);
}

} // namespace krv::sim
