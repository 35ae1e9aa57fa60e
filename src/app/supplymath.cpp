/*
 * Checks a typed supply voltage against the load board's limits and converts converter readings,
 * taken from fixed places in the board's last reply, into current values and their text.
 */
#include "supplymath.h"

#include "common/numbers.h"

namespace krv {

SupplyVoltageCheck checkSupplyVoltage(const QString& typed, int loadBoardRev) {
    SupplyVoltageCheck check;
    const double value = leadingNumber(typed);
    // A format line is added when the typed text differs from how signedNumberText writes the
    // number after a space; the leading number is still used.
    if (signedNumberText(value) != u' ' + typed)
        check.statusLine.append(QStringLiteral("Incorrect Power Supply voltage format!") +
                                QStringLiteral("  (") + typed + QStringLiteral(" V)"));
    // Rounded to tenths, half to even: 3.25 gives 32.5, then 32, then 3.2.
    double volts = double(roundHalfEven(value * 10)) / 10;
    check.voltage = plainNumberText(volts);
    if (volts < 2.2) {
        check.voltage = QStringLiteral("2.2");
        check.statusLine.append(QStringLiteral("Minimum supply voltage is 2.2 V!"));
    }
    // Only revisions 1 and 2 have a maximum.
    if (loadBoardRev == 1 && volts > 5.4) {
        check.voltage = QStringLiteral("5.4");
        check.statusLine.append(QStringLiteral("Maximum supply voltage is 5.4 V!"));
    }
    if (loadBoardRev == 2 && volts > 5) {
        check.voltage = QStringLiteral("5");
        check.statusLine.append(QStringLiteral("Maximum supply voltage is 5 V!"));
    }
    return check;
}

std::optional<int> converterReading(const QString& last100) {
    // A reply too short for both digit pairs yields fewer than four characters.
    const QString digits = last100.mid(67, 2) + last100.mid(83, 2);
    if (digits.size() != 4)
        return std::nullopt;
    const std::optional<long long> raw = hexValue(digits);
    if (!raw)
        return std::nullopt;
    // The reading is inverted: 0x0000 gives 1023, and 0x0400 gives -1, which is refused.
    const long long reading = 1023 - *raw;
    if (reading < 0 || reading > 1023)
        return std::nullopt;
    return int(reading);
}

double milliamps(int reading) {
    // A reading of 100 gives 2.44, then 24.4, then 24 after rounding, so 2.4.
    return double(roundHalfEven(reading * 24.4 / 1000 * 10)) / 10;
}

double microamps(int reading) {
    return reading * 48.8;
}

QString currentText(double value) {
    return significantNumberText(value, 15);
}

} // namespace krv
