/*
 * Simulates a board's radio on top of the board's command table. It adds the radio's console
 * commands and watches each line the board receives for chip words, which set the FIFO word and
 * the carrier. An "F.." command arms reception. receiveFrame then cuts one frame after its
 * synchron pattern or its leading preamble bytes, disarms, and passes the result to deliver.
 * deliver sends it unsolicited once the board's line has been quiet long enough. "T14," records
 * each frame it sends and hands it to the air, when one is set.
 */
#include "radio.h"

#include "air.h"
#include "boardsimulator.h"
#include "common/numbers.h"
#include "replies.h"
#include "simclock.h"

#include <QRegularExpression>

namespace krv::sim {

namespace {

// Unsolicited output waits this long after the last reply went out.
constexpr int quietMs = 20;
// How soon deliver tries again while the board's line is not yet quiet enough for unsolicited
// output.
constexpr int retryMs = 5;
// The report's length field has two decimal digits.
constexpr int reportLimit = 99;
// Largest number of bytes a "T14," frame may hold, and the received-data limit on boards other
// than Board2.
constexpr int maxFrameBytes = 255;

// Bytes equal to this one are skipped at a frame's start when no synchron pattern is awaited.
const QByteArray preamble("\xAA", 1);
// When the FIFO word asks for it, data starts right after the first place this pattern occurs in
// the frame.
const QByteArray synchronPattern("\x2D\xD4", 2);

// Accepts one to three decimal digits with a value of at most 255: "013" gives 13, "256" gives
// nullopt. The pattern rejects signs, blanks and empty text before integerValue sees them.
std::optional<int> decimalByte(const QString& text) {
    static const QRegularExpression digits("^[0-9]{1,3}$");
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const long long value = integerValue(text).value_or(0);
    return value <= 255 ? std::optional<int>(int(value)) : std::nullopt;
}

// Board2's report holds the data's length zero-padded to two digits (5 bytes gives "05"), then the
// raw data, then the success ending. receiveFrame caps Board2 data at reportLimit, so the length
// never needs a third digit.
QByteArray report(const QByteArray& data) {
    return QByteArray("\n\rReceived packet: ") +
           QByteArray::number(data.size()).rightJustified(2, '0') + " bytes: " + data +
           replies::ok();
}

} // namespace

// The radio is a child of the board's QObject. Its single-shot delivery timer is restarted only by
// deliver, while a report waits.
BoardRadio::BoardRadio(BoardSimulator& board) : QObject(&board), board_(board) {
    deliveryTimer_.setSingleShot(true);
    connect(&deliveryTimer_, &QTimer::timeout, this, &BoardRadio::deliver);
    connect(&board, &BoardSimulator::lineReceived, this, &BoardRadio::lineSeen);
    addCommands();
}

BoardRadio::~BoardRadio() {
    setAir(nullptr);
}

// The old air is always left before the new one is joined, so setting the same air again leaves it
// and then rejoins it.
void BoardRadio::setAir(Air* air) {
    if (air_)
        air_->leave(this);
    air_ = air;
    if (air_)
        air_->join(this);
}

void BoardRadio::addCommands() {
    addReceiveCommand("F1", 1, 1);
    addReceiveCommand("F2", 1, 2);
    addReceiveCommand("F3", 1, 3);
    addReceiveCommand("F11", 2, 1);
    addReceiveCommand("F12", 2, 2);
    addReceiveCommand("F13", 2, 3);
    // Disarms reception and drops any report not yet delivered, together with its pending retry.
    board_.addCommand("F0", [this](const QString& argument) -> Reply {
        if (!argument.isEmpty())
            return replies::error();
        armed_ = false;
        pending_.clear();
        deliveryTimer_.stop();
        return replies::ok();
    });
    // Takes comma-separated hex bytes of one or two digits, and one trailing comma is allowed:
    // "0A,FF," gives two bytes. An empty argument yields one empty token, which fails the pattern.
    // The frame is recorded and transmitted only once every token has passed.
    board_.addCommand("T14,", [this](const QString& argument) -> Reply {
        static const QRegularExpression token("^[0-9A-Fa-f]{1,2}$");
        QStringList tokens = argument.split(u',');
        if (tokens.size() > 1 && tokens.last().isEmpty())
            tokens.removeLast();
        if (tokens.size() > maxFrameBytes)
            return replies::error();
        QByteArray frame;
        for (const QString& t : std::as_const(tokens)) {
            if (!token.match(t).hasMatch())
                return replies::error();
            frame.append(char(hexValue(t).value_or(0)));
        }
        sent_.append(frame);
        if (air_)
            air_->transmit(frame, this);
        return replies::ok();
    });
    board_.addCommand("T0", [](const QString& argument) -> Reply {
        return argument.isEmpty() ? replies::ok() : replies::error();
    });
    // y0 and y1 set the data level. y2 starts PN15 and y3 stops it, and both restart its clock.
    // The argument must be "0" or "1" and is otherwise unused.
    for (const char digit : {'0', '1', '2', '3'}) {
        board_.addCommand(QStringLiteral("y") + QChar(digit), [this, digit](const QString& id) {
            if (id != u"0" && id != u"1")
                return replies::error();
            if (digit == '0' || digit == '1') {
                dataLevel_ = digit - '0';
            } else {
                pn15_ = digit == '2';
                pn15StartNs_ = simclock::now();
            }
            return replies::ok();
        });
    }
    for (const char digit : {'0', '2'}) {
        board_.addCommand(QStringLiteral("d") + QChar(digit), [this, digit](const QString& a) {
            if (!a.isEmpty())
                return replies::error();
            monitor_ = digit == '2';
            return replies::ok();
        });
    }
    board_.addCommand("RO", [this](const QString& argument) -> Reply {
        if (!argument.isEmpty())
            return replies::error();
        // With the monitor off or no air, the reply is "DO0". Otherwise only a carrier level of
        // exactly 1 from the air gives "DO1".
        const int level = monitor_ && air_ ? air_->carrierLevel(this) : -1;
        return QByteArray("\n\rDO") + (level == 1 ? '1' : '0') + "   " + replies::ok();
    });
}

void BoardRadio::addReceiveCommand(const QString& prefix, int generation, int mode) {
    board_.addCommand(prefix, [this, generation, mode](const QString& argument) -> Reply {
        // Board1 is generation 1, Board2 is 2 and any other personality is 0, so there every
        // receive command answers with an error.
        const int boardGeneration = board_.personality() == Personality::Board1   ? 1
                                    : board_.personality() == Personality::Board2 ? 2
                                                                                  : 0;
        const QStringList fields = argument.split(u',');
        // ",EOP,PL" or ",EOP,PL,1"
        if (generation != boardGeneration || fields.size() < 3 || fields.size() > 4 ||
            !fields[0].isEmpty() || (fields.size() == 4 && fields[3] != u"1"))
            return replies::error();
        // For ",13,20" the fields are "", "13" and "20", which arms with end byte 13 and length
        // 20. A fourth field must be "1" and is otherwise ignored.
        const std::optional<int> endByte = decimalByte(fields[1]);
        const std::optional<int> length = decimalByte(fields[2]);
        if (!endByte || !length)
            return replies::error();
        // The settings change only after every field is valid, so a rejected command keeps the
        // previous ones.
        mode_ = mode;
        endByte_ = *endByte;
        length_ = *length;
        armed_ = true;
        return replies::ok();
    });
}

void BoardRadio::lineSeen(const QString& line) {
    static const QRegularExpression word("^S2([0-9A-Fa-f]{4})$");
    const QRegularExpressionMatch match = word.match(line);
    if (!match.hasMatch())
        return;
    const quint16 value = quint16(hexValue(match.captured(1)).value_or(0));
    // Only words whose high byte is in one of these two families replace the FIFO word.
    if ((value >> 8) == 0xCE || (value >> 8) == 0xCA)
        fifoWord_ = value;
    // Two pairs of exact words switch the carrier on and off; any other word leaves it as it was.
    if (value == 0xC039 || value == 0x8221)
        carrier_ = true;
    else if (value == 0xC000 || value == 0x8200)
        carrier_ = false;
}

bool BoardRadio::fillsFifo() const {
    const int family = fifoWord_ >> 8;
    // Bit 1 must be set as well. With fifoWord_ still 0, no frame is received.
    return (family == 0xCE || family == 0xCA) && (fifoWord_ & 0x02) != 0;
}

// In the 0xCA family, a clear bit 2 means the pattern is awaited. Otherwise bits 2-3 hold a start
// mode, and modes 1 and 2 await it. For 0xCE86, bits 2-3 give 1, so the pattern is awaited.
bool BoardRadio::waitsForSynchronPattern() const {
    if ((fifoWord_ >> 8) == 0xCA)
        return (fifoWord_ & 0x04) == 0;
    const int start = (fifoWord_ >> 2) & 0x03;
    return start == 1 || start == 2;
}

void BoardRadio::receiveFrame(const QByteArray& frame) {
    if (!armed_ || !fillsFifo())
        return;
    qsizetype start = 0;
    if (waitsForSynchronPattern()) {
        const qsizetype at = frame.indexOf(synchronPattern);
        // A frame without the awaited pattern is dropped, and the radio stays armed for the next
        // one.
        if (at < 0)
            return;
        start = at + synchronPattern.size();
    } else {
        while (start < frame.size() && frame.at(start) == preamble.at(0))
            ++start;
    }
    const bool board2 = board_.personality() == Personality::Board2;
    int limit = board2 ? reportLimit : maxFrameBytes;
    // In modes other than 2, a nonzero length_ also caps the data. With mode 1, length 20 and end
    // byte 13, data stops after 20 bytes or just before the first 13, whichever comes first. The
    // end byte itself is never kept, and mode 3 ignores it.
    if (mode_ != 2 && length_ > 0)
        limit = std::min(limit, length_);
    QByteArray data;
    for (qsizetype i = start; i < frame.size() && data.size() < limit; ++i) {
        if (mode_ != 3 && quint8(frame.at(i)) == endByte_)
            break;
        data.append(frame.at(i));
    }
    // Each arming takes one frame, and its result replaces any report still pending.
    armed_ = false;
    pending_ = board2 ? report(data) : data;
    deliver();
}

void BoardRadio::deliver() {
    if (pending_.isEmpty())
        return;
    // Until the board's line has been quiet for quietMs, the timer retries every retryMs. Board1's
    // reports then go out paced at the line's rate; the others go out at once.
    if (!board_.readyForUnsolicited(quietMs)) {
        deliveryTimer_.start(retryMs);
        return;
    }
    const Pacing pacing =
        board_.personality() == Personality::Board1 ? Pacing::Paced : Pacing::Immediate;
    board_.sendUnsolicited(pending_, pacing);
    pending_.clear();
}

int BoardRadio::carrierLevel() const {
    // The PN15 bit index is the simulator-clock time since y2 multiplied by the rate. At 20 bits
    // per second, 250 ms gives bit 5.
    if (pn15_)
        return Pn15::bit((simclock::now() - pn15StartNs_) * pn15Rate_ / 1'000'000'000);
    return carrier_ ? dataLevel_ : -1;
}

} // namespace krv::sim
