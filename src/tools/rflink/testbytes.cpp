/*
 * Reads and writes the hexadecimal values behind the test-byte boxes: a tuning source's selector,
 * two-digit text, a box's value, and the tuning value made from typed text.
 */
#include "testbytes.h"

#include "common/numbers.h"

namespace krv::rflink::testbytes {

int sourceSelector(int entry) {
    static const int selectors[] = {0x00, 0x10, 0x20, 0x30, 0x20};
    // Entry 4 reuses the BaseBand selector 0x20. Entry -1 (nothing chosen) and any other
    // out-of-range entry give 0.
    return entry >= 0 && entry < 5 ? selectors[entry] : 0;
}

QString twoDigits(int value) {
    return hexText(value & 0xFF, 2);
}

int hexBoxValue(const QString& text) {
    const long long value = hexValue(text.trimmed()).value_or(0);
    // Unreadable text reads as 0, and so does a value beyond 32 bits.
    return value > 0xFFFFFFFF ? 0 : int(value);
}

int tuningFromText(const QString& text, int chosenEntry) {
    if (text.isEmpty())
        return sourceSelector(chosenEntry);
    // For example, "2A" gives (2 & 3) << 4 = 0x20, OR 0xA = 0x2A. A lone "7" gives (7 & 3) << 4 =
    // 0x30.
    const int selector = (hexBoxValue(text.left(1)) & 3) << 4;
    const int data = text.size() > 1 ? hexBoxValue(text.mid(1, 1)) : 0;
    return selector | data;
}

} // namespace krv::rflink::testbytes
