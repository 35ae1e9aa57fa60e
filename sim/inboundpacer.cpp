/*
 * Holds the bytes written to the board until the last bit of each would have arrived at the set
 * rate, then hands them to the sink together with how late they were taken in. push queues a due
 * time per byte, and releaseDue passes on every byte already due, then arms the alarm for the next
 * pending CR, or for the last byte when no CR is pending. clear drops everything still queued.
 */
#include "inboundpacer.h"

#include "simclock.h"

#include <algorithm>
#include <utility>

namespace krv::sim {

namespace {
constexpr int bitsPerCharacter = 10;
}

InboundPacer::InboundPacer(Sink sink, QObject* parent) : QObject(parent), sink_(std::move(sink)) {
    connect(&alarm_, &PreciseAlarm::timeout, this, &InboundPacer::releaseDue);
}

void InboundPacer::setBaudRate(int baud) {
    // For example, at 19200 baud a 10-bit character lasts 10'000'000'000 / 19200 = 520833 ns; the
    // product is formed in 64 bits before the division.
    characterTimeNs_ = baud > 0 ? 1'000'000'000LL * bitsPerCharacter / baud : 0;
}

void InboundPacer::push(const QByteArray& bytes) {
    // Bytes skip the queue only when nothing is still pending, so unpaced bytes never overtake
    // paced ones.
    if (characterTimeNs_ == 0 && pending_.isEmpty()) {
        sink_(bytes, 0);
        return;
    }
    // Characters written together follow each other on the line without a gap.
    qint64 arrival = std::max(simclock::now(), due_.empty() ? 0 : due_.back());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        arrival += characterTimeNs_;
        due_.push_back(arrival);
    }
    pending_ += bytes;
    releaseDue();
}

void InboundPacer::clear() {
    alarm_.stop();
    pending_.clear();
    due_.clear();
}

void InboundPacer::releaseDue() {
    const qint64 now = simclock::now();
    qsizetype arrived = 0;
    while (arrived < qsizetype(due_.size()) && due_[size_t(arrived)] <= now)
        ++arrived;
    // Measured from the due time of the last byte released, the one whose arrival completes the
    // batch.
    const qint64 lateNs = arrived > 0 ? now - due_[size_t(arrived - 1)] : 0;
    due_.erase(due_.begin(), due_.begin() + arrived);
    const QByteArray bytes = pending_.left(arrived);
    pending_.remove(0, arrived);
    if (!pending_.isEmpty()) {
        const qsizetype cr = pending_.indexOf('\r');
        // A CR is the next point the board acts on; without one, waking at the last byte delivers
        // the rest of the batch.
        const size_t wake = cr >= 0 ? size_t(cr) : due_.size() - 1;
        alarm_.start(due_[wake] - now);
    }
    if (!bytes.isEmpty())
        sink_(bytes, lateNs);
}

} // namespace krv::sim
