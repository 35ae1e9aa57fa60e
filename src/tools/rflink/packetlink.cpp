/*
 * Builds the lines that arm the load board to receive, and cuts what the board sends back into
 * packets. The number, command and FIFO-word helpers are free functions with no state.
 * ReportReader keeps only the data of its last packet, and dropAcknowledgements edits the caller's
 * receive buffer in place, so each call consumes what it has recognised.
 */
#include "packetlink.h"

#include "common/numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace krv::rflink {

namespace {
// The header starts with LF CR, so the report's "R" lies two bytes after the match.
const QByteArray reportHeader("\n\rReceived packet: ");
// "Received packet: NN bytes: " puts the data 27 characters after the header's "R".
constexpr int lengthOffset = 17;
constexpr int dataOffset = 27;
} // namespace

QByteArray okEnding() {
    return QByteArray("\n\rOK\n\r>");
}

QString clampedNumberText(const QString& text, int minimum, int maximum) {
    static const QRegularExpression plain(QStringLiteral("^[0-9]+$"));
    if (plain.match(text).hasMatch()) {
        const std::optional<long long> value = integerValue(text);
        if (value && *value >= minimum && *value <= maximum)
            return text;
    }
    const double value = leadingNumber(text);
    // std::nearbyint rounds in the current floating-point mode, which is to even by default: "2.5"
    // gives 2 and "3.5" gives 4.
    const double clamped = std::clamp(std::nearbyint(value), double(minimum), double(maximum));
    return QString::number(qint64(clamped));
}

long long digitBoxValue(const QString& text) {
    return integerValue(text).value_or(0);
}

QString receiveCommand(int loadBoardRev, EndCondition condition, const QString& eop,
                       const QString& pl, bool suffix) {
    static const char* const board1[] = {"F1,", "F2,", "F3,"};
    static const char* const board2[] = {"F11,", "F12,", "F13,"};
    // The enumerator order picks the column: EopOrLength, EopOnly and LengthOnly give F1/F2/F3 on
    // board 1 and F11/F12/F13 on board 2. For example, revision 2, EopOnly, "13", "100" with the
    // suffix gives "F12,13,100,1".
    const int index = int(condition);
    QString prefix;
    if (loadBoardRev == 2)
        prefix = QString::fromLatin1(board2[index]);
    else if (loadBoardRev == 1)
        prefix = QString::fromLatin1(board1[index]);
    return prefix + eop + u',' + pl + (suffix ? QStringLiteral(",1") : QString());
}

bool receiverSuffix(int loadBoardRev, long rev) {
    return loadBoardRev == 2 || (loadBoardRev == 1 && rev == 0);
}

FifoWords receiverFifoWords(long panelWord, long rev) {
    FifoWords words;
    // Clears the low two bits and every bit above 15, then sets bit 0 for revision 1 only. Panel
    // word 0x1237 with revision 1 gives off 0x1235 and on 0x1237.
    words.off = (panelWord & 0xFFFC) | (rev == 1 ? 1 : 0);
    words.on = words.off | 3;
    return words;
}

QString hexWord(long word) {
    return hexText(word);
}

QStringList statusReadSequence() {
    return {QStringLiteral("H2"), QStringLiteral("L2"), QStringLiteral("L0"),
            QStringLiteral("RS"), QStringLiteral("RS"), QStringLiteral("H2")};
}

ReportReader::Result ReportReader::take(QByteArray& buffer) {
    const QByteArray ending = okEnding();
    if (!buffer.endsWith(ending))
        return Result::Waiting;
    // Only the last header counts: earlier reports in the same buffer are cleared with it.
    const qsizetype header = buffer.lastIndexOf(reportHeader);
    if (header < 0) {
        buffer.clear();
        return Result::Dropped;
    }
    const qsizetype start = header + 2; // the "R"
    const QByteArray field = buffer.mid(start + lengthOffset, 2);
    // The length must be exactly two decimal digits, so it runs from 0 to 99. A field such as "3 "
    // drops the buffer.
    const bool decimal =
        field.size() == 2 && std::isdigit(uchar(field[0])) && std::isdigit(uchar(field[1]));
    if (!decimal) {
        buffer.clear();
        return Result::Dropped;
    }
    const int length = int(integerValue(QString::fromLatin1(field)).value_or(0));
    // For "\n\rReceived packet: 03 bytes: abc" followed by the ending, start is 2 and end is 2 +
    // 27 + 3 = 32, so the ending must fill bytes 32 to 38.
    const qsizetype end = start + dataOffset + length;
    // An OK ending inside the data: the report goes on.
    if (buffer.size() < end + ending.size())
        return Result::Waiting;
    if (buffer.mid(end, ending.size()) != ending) {
        buffer.clear();
        return Result::Dropped;
    }
    data_ = buffer.mid(start + dataOffset, length);
    buffer.clear();
    return Result::Packet;
}

bool dropAcknowledgements(QByteArray& buffer) {
    // Everything up to and including the last OK ending goes: "x\n\rOK\n\r>ab" leaves "ab".
    const qsizetype at = buffer.lastIndexOf(okEnding());
    if (at < 0)
        return false;
    buffer.remove(0, at + okEnding().size());
    return true;
}

} // namespace krv::rflink
