/*
 * Releases queued reply bytes to a sink at a pace chosen for each segment. Immediate segments go
 * out whole, Split ones in small bursts a fixed gap apart, and Paced ones one character per
 * character time at the baud rate. releaseDue writes what is due from the front segment. It then
 * either arms the alarm for the next byte or moves on to the next segment, and the alarm's timeout
 * calls it again. All timing uses the simulator's clock.
 */
#include "replyscheduler.h"

#include "simclock.h"

#include <algorithm>
#include <utility>

namespace krv::sim {

namespace {

constexpr qint64 splitGapNs = 3'000'000;
constexpr int defaultBaud = 19200;
constexpr int replyBitsPerCharacter = 10;

} // namespace

ReplyScheduler::ReplyScheduler(Sink sink, QObject* parent)
    : QObject(parent), sink_(std::move(sink)) {
    setBaudRate(defaultBaud);
    connect(&timer_, &PreciseAlarm::timeout, this, &ReplyScheduler::releaseDue);
}

void ReplyScheduler::setBaudRate(int baud) {
    // Ten bits per character: at 19200 baud one character lasts 520833 ns.
    characterTimeNs_ = 1'000'000'000LL * replyBitsPerCharacter / baud;
}

void ReplyScheduler::send(const QByteArray& bytes, Pacing pacing, qint64 lateNs) {
    if (queue_.empty()) {
        // A segment queued behind others starts when they finish. On an empty queue it starts now,
        // moved back by lateNs.
        frontStartNs_ = simclock::now() - lateNs;
    }
    queue_.push_back({bytes, pacing});
    // While the alarm runs, the pending releaseDue call will reach the new segment by itself.
    if (!timer_.isActive()) {
        releaseDue();
    }
}

void ReplyScheduler::clear() {
    timer_.stop();
    queue_.clear();
    // This also drops a partly sent front segment, and the next segment starts at its first byte.
    sent_ = 0;
}

void ReplyScheduler::releaseDue() {
    while (!queue_.empty()) {
        const Segment& front = queue_.front();
        const qsizetype due = dueCount(front);
        if (due > sent_) {
            sink_(front.bytes.mid(sent_, due - sent_));
            lastWriteNs_ = simclock::now();
            sent_ = due;
        }
        if (sent_ < front.bytes.size()) {
            // A paced character leaves when its last bit has gone out.
            timer_.start(front.pacing == Pacing::Split
                             ? splitGapNs
                             : (sent_ + 1) * characterTimeNs_ - frontElapsedNs());
            return;
        }
        // A paced reply queued behind another follows it on the line without a gap.
        frontStartNs_ = front.pacing == Pacing::Paced
                            ? frontStartNs_ + front.bytes.size() * characterTimeNs_
                            : simclock::now();
        queue_.pop_front();
        sent_ = 0;
    }
}

qint64 ReplyScheduler::msSinceLastWrite() const {
    // Before any write it reports 2^30 ms, so every quiet check passes.
    return lastWriteNs_ < 0 ? 1 << 30 : (simclock::now() - lastWriteNs_) / 1'000'000;
}

qint64 ReplyScheduler::frontElapsedNs() const {
    return simclock::now() - frontStartNs_;
}

qsizetype ReplyScheduler::dueCount(const Segment& segment) const {
    const qsizetype size = segment.bytes.size();
    switch (segment.pacing) {
    case Pacing::Immediate:
        return size;
    case Pacing::Split:
        // Bursts alternate between 1 and 2 bytes: sent_ goes 0 → 1, 1 → 3, 3 → 4, 4 → 6.
        return std::min(size, sent_ + 1 + sent_ % 3);
    case Pacing::Paced:
        // Counts the characters whose last bit has gone out: 1.2 ms at 520833 ns per character
        // gives 2.
        return std::min(size, frontElapsedNs() / characterTimeNs_);
    }
    Q_UNREACHABLE();
}

} // namespace krv::sim
