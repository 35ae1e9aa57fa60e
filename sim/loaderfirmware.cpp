/*
 * Lets the loader claim its own lines: speed commands and the start command "C" get an empty
 * answer, and while downloading each line is kept as a record and answered through answerRecord. A
 * download ends at the end record, or once downloading() finds more than idleEndNs since the last
 * line; the timeout is checked only when downloading() is called.
 */
#include "loaderfirmware.h"

#include "simclock.h"

namespace krv::sim {

namespace {

constexpr qint64 idleEndNs = 1'000'000'000;
const QString endRecord = QStringLiteral(":00000001FF");

} // namespace

bool LoaderFirmware::downloading() {
    // An idle gap ends the download only when this check runs, so the first line after a pause of
    // over a second is no longer taken as a record.
    if (downloading_ && simclock::now() - lastLineNs_ > idleEndNs)
        downloading_ = false;
    return downloading_;
}

std::optional<LoaderFirmware::Answer> LoaderFirmware::take(const QString& line) {
    if (downloading()) {
        lastLineNs_ = simclock::now();
        records_.append(line);
        // The end record is still kept and answered; only later lines fall back to the speed and
        // start checks.
        if (line.endsWith(endRecord))
            downloading_ = false;
        return answerRecord();
    }
    if (line == QStringLiteral("C192") || line == QStringLiteral("C384") ||
        line == QStringLiteral("C576")) {
        speeds_.append(line);
        return Answer{};
    }
    if (line == QStringLiteral("C")) {
        downloading_ = true;
        answered_ = 0;
        lastLineNs_ = simclock::now();
        return Answer{};
    }
    return std::nullopt;
}

LoaderFirmware::Answer LoaderFirmware::answerRecord() {
    // answered_ is reset by each "C", so the limit counts per download: with stopAfter 3, records
    // 1 to 3 get XOFF/XON and later ones an empty answer, although they are still kept in
    // records_.
    if (options_.stopAfter > 0 && answered_ >= options_.stopAfter)
        return {};
    ++answered_;
    const QByteArray xoff(1, Xoff);
    const QByteArray xon(1, Xon);
    if (options_.xonOnly)
        return {{xon}};
    if (options_.oneWrite)
        return {{xoff + xon}};
    return {{xoff, xon}};
}

} // namespace krv::sim
