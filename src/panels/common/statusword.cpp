/*
 * Reads numbers out of a status reply: a status byte, and the signed AFC offset held in its low
 * bits.
 */
#include "statusword.h"

#include "common/numbers.h"

namespace krv {

int statusByte(const QString& last15) {
    int value = 0;
    // Indices 5 and 6 are read; a non-hex character stops the read, so "3G" gives 3.
    for (QChar c : last15.mid(5, 2)) {
        const std::optional<long long> digit = hexValue(c);
        if (!digit)
            break;
        value = value * 16 + int(*digit);
    }
    return value;
}

int afcOffsetSteps(int statusByte, int bits) {
    const int field = statusByte & ((1 << bits) - 1);
    // Two's complement: with 4 bits, field 13 is at least 8 and gives 13 - 16 = -3.
    return field >= (1 << (bits - 1)) ? field - (1 << bits) : field;
}

} // namespace krv
