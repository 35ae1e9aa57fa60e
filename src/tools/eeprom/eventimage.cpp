/*
 * Builds and takes apart the EEPROM event image: seven routines, each padded with "0" digits to
 * its 256-digit slot. generate checks and pads every routine and writes a coloured log, while
 * split cuts an image back into its slot routines. The other functions lay out digits as byte
 * text, edit a routine's data transmit command and make payloads. None of them share state.
 */
#include "eventimage.h"

#include "common/numbers.h"

#include <QtGlobal>

namespace krv::eventimage {

namespace {

bool isEventHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

QString eventImageFramed(const QString& message, const QString& caption) {
    return message + QStringLiteral("( ") + caption + QStringLiteral(" )");
}

} // namespace

// Empty text counts as hexadecimal, so an empty routine passes generate's check and fills its slot
// with zeros.
bool isHexText(const QByteArray& text) {
    for (const char c : text) {
        if (!isEventHexDigit(c))
            return false;
    }
    return true;
}

QByteArray hexOnlyUpper(const QByteArray& text) {
    QByteArray digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (isEventHexDigit(c))
            digits.append(c);
    }
    return digits.toUpper();
}

// routines is taken by value because empty routines get their sleep command and are returned. A
// refused routine is logged and skipped while the loop goes on, so every bad routine is reported
// before the image is dropped.
Generated generate(Routines routines, const std::array<bool, EventCount>& appendSleepIfEmpty,
                   const std::array<QString, EventCount>& captions) {
    Generated result;
    auto log = [&result](const QString& text, LogColour colour) {
        result.log.append({text, colour});
    };
    log(QStringLiteral("EEPROM Code Generation started."), LogColour::Blue);
    log(QString(), LogColour::Black);
    int warnings = 0;
    QByteArray image;
    for (int i = 0; i < EventCount; ++i) {
        QByteArray& routine = routines[i];
        const QString& caption = captions[i];
        if (routine.isEmpty() && appendSleepIfEmpty[i]) {
            routine = "C400";
            log(eventImageFramed(QStringLiteral("Sleep Command appended to Event code. "), caption),
                LogColour::Black);
        }
        // This is set before the checks, so a refused routine or an appended sleep command counts
        // too.
        result.noFunction[i] = routine.startsWith("C4");
        if (routine.size() > SlotDigits || !isHexText(routine)) {
            log(eventImageFramed(QStringLiteral("ERROR: Event code too long or not hexadecimal. "),
                                 caption),
                LogColour::Red);
            result.refused = true;
            ++warnings;
            continue;
        }
        if (!routine.contains("C400")) {
            log(eventImageFramed(QStringLiteral("WARNING: Missing Sleep Command. "), caption),
                LogColour::Red);
            ++warnings;
        } else {
            log(eventImageFramed(QStringLiteral("Event code was found correct. "), caption),
                LogColour::Green);
        }
        // For example, "C400" becomes "C400" followed by 252 zeros.
        image += routine + QByteArray(SlotDigits - routine.size(), '0');
    }
    int flagged = 0;
    for (const bool flag : result.noFunction)
        flagged += flag ? 1 : 0;
    if (flagged > 0) {
        log(QStringLiteral("The following Event Routines ( %1 ) have no function:").arg(flagged),
            LogColour::Black);
        for (int i = 0; i < EventCount; ++i) {
            if (result.noFunction[i])
                log(QStringLiteral("    ") + captions[i], LogColour::Black);
        }
    }
    log(QStringLiteral("EEPROM Code Generation finished."), LogColour::Blue);
    log(QStringLiteral("Total warnings: %1").arg(warnings), LogColour::Black);
    if (warnings > 0)
        log(QStringLiteral("THE EEPROM CODE MIGHT BE INCORRECT."), LogColour::Red);
    if (!result.refused)
        result.image = image;
    result.routines = std::move(routines);
    return result;
}

QByteArray formatEEPROMText(const QByteArray& text, int perLine) {
    QByteArray out;
    out.reserve(text.size() * 3 / 2 + 2);
    // With perLine 16, the pair at i = 30 gets CR LF. An odd-length text ends with a one-digit
    // pair.
    for (qsizetype i = 0; i < text.size(); i += 2) {
        out += text.mid(i, 2);
        // i is the 0-based start of the pair: its 1-based position plus one is i + 2.
        out += (i + 2) % (2 * perLine) == 0 ? QByteArray("\r\n") : QByteArray(" ");
    }
    return out;
}

Split split(const QByteArray& digits) {
    Split result;
    result.image = digits;
    // The slot count is rounded up and capped at seven. For example, 600 digits give routines of
    // 256, 256 and 88 digits, and digits past 1792 stay only in image.
    const qsizetype slots =
        qMin<qsizetype>(EventCount, (result.image.size() + SlotDigits - 1) / SlotDigits);
    for (qsizetype j = 0; j < slots; ++j)
        result.routines.append(result.image.mid(j * SlotDigits, SlotDigits));
    return result;
}

QByteArray cutAfterLastTransmit(const QByteArray& routine) {
    const qsizetype at = routine.lastIndexOf("C6");
    if (at < 0)
        return routine;
    const QByteArray count = routine.mid(at + 2, 2);
    if (count.size() < 2 || !isHexText(count))
        return routine;
    const qsizetype bytes = hexValue(QString::fromLatin1(count)).value_or(0);
    // For example, "C602AABBC400" has C6 at 0 and count 02, so 4 + 4 digits are kept, giving
    // "C602AABB". A shorter payload keeps the whole routine, since left() stops at its end.
    return routine.left(at + 4 + 2 * bytes);
}

int fillCount(qsizetype routineLength) {
    // Length 248 gives 2, length 247 gives 2.5 before rounding, and a routine longer than 252
    // digits gives a negative count.
    return int(roundHalfEven(double(252 - routineLength) / 2.0));
}

Transmit dataTransmitCommand(const QByteArray& hexPayload) {
    // An empty payload passes these checks and yields "C600".
    if (hexPayload.size() % 2 != 0 || !isHexText(hexPayload))
        return {{}, TransmitError::OddOrNotHex};
    const qsizetype bytes = hexPayload.size() / 2;
    if (bytes > 255)
        return {{}, TransmitError::TooLong};
    return {"C6" + hexText(bytes, 2).toLatin1() + hexPayload, TransmitError::None};
}

QByteArray pn9Digits() {
    // Nine 1 bits seed bit[n] = bit[n-5] xor bit[n-9] up to 511 bits. The closing 0 completes 64
    // bytes, packed with the first bit most significant, so the first byte is ff.
    std::array<int, 512> bits{};
    for (int n = 0; n < 9; ++n)
        bits[n] = 1;
    for (int n = 9; n < 511; ++n)
        bits[n] = bits[n - 5] ^ bits[n - 9];
    bits[511] = 0;
    QByteArray bytes;
    for (int b = 0; b < 64; ++b) {
        int value = 0;
        for (int k = 0; k < 8; ++k)
            value = value << 1 | bits[b * 8 + k];
        bytes.append(char(value));
    }
    return bytes.toHex();
}

QString halfText(int digits) {
    return digits % 2 == 0 ? QString::number(digits / 2) : plainNumberText(digits / 2.0);
}

} // namespace krv::eventimage
