/*
 * Converts the transceiver test's payload between hexadecimal text, a one-character-per-byte text
 * view and raw bytes, builds the packet send command, and applies the length and digit rules to
 * typed text. Every function is stateless. shownText and textBytes map in opposite directions, and
 * limitedEdit works only from a box's text before and after one edit.
 */
#include "packetsend.h"

#include "common/hextext.h"
#include "common/numbers.h"

#include <algorithm>
#include <cmath>

namespace krv::rflink {

namespace {
// These are Unicode Control Pictures: a byte b below 0x20 shows as U+2400 + b, so CR (0x0D)
// becomes U+240D. U+2421 stands for DEL.
constexpr char16_t controlPictures = 0x2400;
constexpr char16_t deletePicture = 0x2421;

QString packetByteDigits(int byte) {
    return hexText(byte & 0xFF, 2);
}

// Typed text may hold any character: only the plain ASCII digits count, never another script's.
bool isAsciiHexDigit(QChar c) {
    // The range check comes before the narrowing to char; without it U+0141 would become 0x41, an
    // "A".
    return c.unicode() < 128 && hexDigit(char(c.unicode())) >= 0;
}
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

QByteArray payloadBytes(const QString& hexText) {
    // A text the conversion refuses yields an empty payload.
    return hex2Ascii2Hex(hexText.toLatin1(), false).value_or(QByteArray());
}

QString packetSendCommand(const QByteArray& payload, bool withEndByte, const QString& endByte) {
    QString command = QStringLiteral("T14,");
    for (const char byte : payload)
        command += packetByteDigits(uchar(byte)) + u',';
    if (withEndByte)
        command += packetByteDigits(int(std::clamp(integerValue(endByte).value_or(0), 0LL, 255LL)));
    return command;
}

int freeBytes(int limit, int characters, bool hexView) {
    const int free = limit - characters;
    if (!hexView)
        return free;
    // A free count of 5 digits shows 3 bytes; -3 shows -2.
    return int(std::round(free / 2.0));
}

QString hexDigitsOnly(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (isAsciiHexDigit(c))
            digits += c.toUpper();
    }
    return digits;
}

QString shownText(const QByteArray& bytes) {
    QString shown;
    shown.reserve(bytes.size());
    for (const char byte : bytes) {
        const uchar code = uchar(byte);
        if (code < 0x20)
            shown += QChar(char16_t(controlPictures + code));
        else if (code == 0x7F)
            shown += QChar(deletePicture);
        else
            shown += QChar(code);
    }
    return shown;
}

QByteArray textBytes(const QString& shown) {
    QByteArray bytes;
    bytes.reserve(shown.size());
    for (const QChar c : shown) {
        // Control pictures are tested first, so they turn back into their bytes. Characters from
        // U+0100 upward other than the two separators are dropped.
        const char16_t code = c.unicode();
        if (code >= controlPictures && code < controlPictures + 0x20)
            bytes += char(code - controlPictures);
        else if (code == deletePicture)
            bytes += char(0x7F);
        else if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            bytes += '\n';
        else if (code < 0x100)
            bytes += char(code);
    }
    return bytes;
}

PayloadEdit limitedEdit(const QString& before, const QString& after, int limit) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype prefix = 0;
    while (prefix < shorter && before.at(prefix) == after.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           before.at(before.size() - 1 - suffix) == after.at(after.size() - 1 - suffix))
        ++suffix;
    // The suffix may not overlap the prefix, so this count is never negative. For example, "ABCD"
    // to "ABXYZCD" with limit 5 gives prefix 2, suffix 2, inserted 3 and room 5 - 4 = 1, so the
    // result is "ABXCD" with the caret at 3.
    const qsizetype inserted = after.size() - prefix - suffix;
    const qsizetype room = std::max<qsizetype>(0, limit - (after.size() - inserted));
    const qsizetype kept = std::min(inserted, room);
    return {after.left(prefix + kept) + after.right(suffix), int(prefix + kept)};
}

QString digitBoxText(const QString& text, int maximum, int digits) {
    qsizetype end = text.size();
    // With maximum 999 and 4 digits, "12345.6kb" loses "kb", and its whole part is cut to "1234"
    // and then capped, giving "999.6". "1.2.3" fails the fraction check and comes back unchanged.
    while (end > 0 && text[end - 1].isLetter())
        --end;
    const QString number = text.left(end);
    const qsizetype point = number.indexOf(u'.');
    QString whole = point < 0 ? number : number.left(point);
    const QString fraction = number.mid(whole.size());
    if (!std::all_of(whole.cbegin(), whole.cend(), isAsciiDigit) ||
        !std::all_of(fraction.cbegin() + (point < 0 ? 0 : 1), fraction.cend(), isAsciiDigit))
        return text;
    whole.truncate(digits);
    const std::optional<long long> value = integerValue(whole);
    // Only digits remain, so a failed reading is a number too long for any maximum.
    if (maximum >= 0 && !whole.isEmpty() && (!value || *value > maximum))
        whole = QString::number(maximum);
    return whole + fraction;
}

} // namespace krv::rflink
