/*
 * Tests the program's number texts: rounding half to even, reading the leading number of a text
 * and whether it is one number as a whole, turning what a user typed into the program's point
 * form, reading whole decimal and hexadecimal numbers, and writing numbers, floats and dates. Each
 * data-driven slot has a `_data` twin whose columns its `QFETCH` lines take in the same names and
 * types, so one row runs the slot once. The slots that change Qt's default locale save it first
 * and set it back before any comparison, so a failed `QCOMPARE`, which returns from the slot,
 * never leaves another locale behind for later slots.
 */
#include "common/error.h"
#include "common/numbers.h"
#include "common/supply.h"

#include <QDate>
#include <QLocale>
#include <QTest>
#include <QVariant>
#include <cmath>
#include <limits>

using namespace krv;

class TestNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Ties go to the even neighbour, so 0.5 gives 0 and 1.5 gives 2. Values past the range of long
    // long clamp to its ends, and NaN gives 0.
    void roundsHalfToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<long long>("rounded");
        QTest::newRow("half down to even") << 0.5 << 0LL;
        QTest::newRow("half up to even") << 1.5 << 2LL;
        QTest::newRow("other half") << 2.5 << 2LL;
        QTest::newRow("negative half") << -2.5 << -2LL;
        QTest::newRow("not a tie") << 2.51 << 3LL;
        // 177.5 lies halfway between 177 and 178 and goes to 178, the even one. The supply row at
        // the end of the file expects B2, which is 178 in hexadecimal.
        QTest::newRow("supply 4.0 V k=310") << 177.5 << 178LL;
        // 1e19 is above the largest long long, about 9.22e18, so it clamps to the maximum.
        QTest::newRow("beyond the range") << 1e19 << std::numeric_limits<long long>::max();
        QTest::newRow("beyond the range, negative")
            << -1e300 << std::numeric_limits<long long>::min();
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                                  << std::numeric_limits<long long>::max();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0LL;
    }
    // Compares exact long long values, so any off-by-one in the clamping or the tie rule fails
    // here.
    void roundsHalfToEven() {
        QFETCH(double, value);
        QFETCH(long long, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    // Run under C and again under the comma locales: the values must not change with them.
    void readsTheLeadingNumber_data() {
        // Overflowing rows expect an infinity, yet they still count as whole.
        constexpr double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // "whole" is true only when the number takes the entire text. A leading tab is allowed; a
        // trailing blank or any text behind the number is not.
        QTest::addColumn<bool>("whole");
        QTest::newRow("plain") << "868.3" << 868.3 << true;
        QTest::newRow("supply") << "3.3" << 3.3 << true;
        // Only the prefix is read: "12abc" gives 12 but is not whole.
        QTest::newRow("unit behind") << "12abc" << 12.0 << false;
        QTest::newRow("letters only") << "Pmax" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        // Leading spaces are skipped before the sign, and " dB" behind the number makes the text
        // not whole.
        QTest::newRow("leading blanks") << "  -3 dB" << -3.0 << false;
        QTest::newRow("leading tab") << "\t7.5" << 7.5 << true;
        // This text is not whole, yet `numberValue` still takes it (see the `one` check in the
        // slot).
        QTest::newRow("trailing blank") << "7.5 " << 7.5 << false;
        // The comma is never a decimal separator here, so reading stops at it and "2,5" gives 2.
        QTest::newRow("comma is no separator") << "2,5" << 2.0 << false;
        QTest::newRow("German thousands") << "1.234,5" << 1.234 << false;
        QTest::newRow("English thousands") << "1,234.5" << 1.0 << false;
        QTest::newRow("plus sign") << "+2.5" << 2.5 << true;
        QTest::newRow("negative fraction") << "-0.25" << -0.25 << true;
        QTest::newRow("leading zeros") << "00012.50" << 12.5 << true;
        QTest::newRow("point first") << ".5" << 0.5 << true;
        QTest::newRow("point last") << "5." << 5.0 << true;
        QTest::newRow("exponent") << "1e3" << 1000.0 << true;
        QTest::newRow("signed exponent") << "2.5E-3" << 0.0025 << true;
        // An "e" with no digits after it is not part of the number: 7 is read and the "e" is left
        // over.
        QTest::newRow("dangling exponent") << "7e" << 7.0 << false;
        QTest::newRow("lone point") << "." << 0.0 << false;
        // Extra digits round to the nearest double, which is the same one that 0.1 gives.
        QTest::newRow("more digits than a double holds")
            << "0.1000000000000000055511151231257827" << 0.1 << true;
        QTest::newRow("largest double")
            << "1.7976931348623157e308" << std::numeric_limits<double>::max() << true;
        QTest::newRow("smallest subnormal")
            << "4.9406564584124654e-324" << std::numeric_limits<double>::denorm_min() << true;
        // Overflow gives an infinity and still counts as whole. `numberValue` refuses it because
        // it is not finite.
        QTest::newRow("too large") << "1e999" << inf << true;
        QTest::newRow("too large, negative") << "-1e999" << -inf << true;
        QTest::newRow("too large without exponent") << QString(400, u'9') << inf << true;
        QTest::newRow("too small") << "1e-999" << 0.0 << true;
        // The underflow keeps its sign and gives -0.0. The slot checks the sign on its own,
        // because -0.0 == 0.0 is true.
        QTest::newRow("too small, negative") << "-0.001e-999" << -0.0 << true;
        QTest::newRow("zero with a huge exponent") << "0.0e99999" << 0.0 << true;
        // An exponent beyond any integer type still gives an infinity and is not refused.
        QTest::newRow("huge exponent") << "1e99999999999999999999" << inf << true;
        // Words and prefixes that other parsers accept give 0 and are not whole.
        QTest::newRow("infinity is no number") << "inf" << 0.0 << false;
        QTest::newRow("nan is no number") << "nan" << 0.0 << false;
        QTest::newRow("hexadecimal is no number") << "0x10" << 0.0 << false;
        // Only ASCII digits count, so digits of other scripts and full-width digits read as no
        // number.
        QTest::newRow("other digits are no digits") << QStringLiteral("\u0663.5") << 0.0 << false;
        QTest::newRow("full-width digit") << QStringLiteral("\uFF13") << 0.0 << false;
    }
    void readsTheLeadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(bool, whole);
        // Runs `leadingNumber` twice: once for the value and once for its sign.
        QCOMPARE(leadingNumber(text), value);
        // Tells -0.0 from 0.0, which the equality above cannot do.
        QCOMPARE(std::signbit(leadingNumber(text)), std::signbit(value));
        QCOMPARE(isWholeNumber(text), whole);
        // `numberValue` accepts what is whole, and of this table's other rows only "7.5 ", where a
        // trailing blank follows the number. "  -3 dB" and "12abc" stay refused.
        const bool one = whole || text == QStringLiteral("7.5 ");
        // Of the whole texts, the infinite ones (the "too large" rows and the huge exponent) give
        // no value.
        QCOMPARE(numberValue(text).has_value(), one && std::isfinite(value));
        if (numberValue(text))
            QCOMPARE(*numberValue(text), value);
    }

    // What the user typed, in the program's form (none: refused), and the value when it is one
    // number as a whole.
    void readsTypedNumbers_data() {
        // A program of "(refused)" means `typedNumberText` returns nothing. A NaN value means
        // `typedNumber` returns nothing.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("program");
        QTest::addColumn<double>("value");
        const QString refused = QStringLiteral("(refused)");
        const double none = std::nan("");
        QTest::newRow("point") << "434.5"
                               << "434.5" << 434.5;
        // A decimal comma between digits, or next to them, becomes a point in the program's form.
        QTest::newRow("decimal comma") << "434,5"
                                       << "434.5" << 434.5;
        QTest::newRow("comma before the decimals") << ",5"
                                                   << ".5" << 0.5;
        QTest::newRow("comma at the end") << "3,"
                                          << "3." << 3.0;
        QTest::newRow("negative with comma") << "-3,3"
                                             << "-3.3" << -3.3;
        // Surrounding spaces stay in the program's form, and the value is still read as one
        // number.
        QTest::newRow("blanks kept") << " 10,25 "
                                     << " 10.25 " << 10.25;
        // The unit keeps the text from being one number: it is converted to "3.3 V" but gives no
        // value.
        QTest::newRow("unit after it") << "3,3 V"
                                       << "3.3 V" << none;
        // Digits of other scripts and their decimal separators become ASCII digits and a point.
        QTest::newRow("Arabic-Indic with U+066B") << QString::fromUtf8("٤٣٤٫٥") << "434.5" << 434.5;
        QTest::newRow("Arabic-Indic with comma") << QString::fromUtf8("٣,٣") << "3.3" << 3.3;
        QTest::newRow("Arabic-Indic with Arabic comma") << QString::fromUtf8("٣،٣") << "3.3" << 3.3;
        QTest::newRow("Persian with point") << QString::fromUtf8("۳.۳") << "3.3" << 3.3;
        QTest::newRow("Persian with U+066B") << QString::fromUtf8("۱۰٫۲۵") << "10.25" << 10.25;
        QTest::newRow("Devanagari") << QString::fromUtf8("४८००.५") << "4800.5" << 4800.5;
        QTest::newRow("fullwidth") << QString::fromUtf8("１２") << "12" << 12.0;
        // Digits outside the BMP arrive as surrogate pairs and still become one ASCII digit each.
        QTest::newRow("outside the BMP")
            << QString::fromUtf8("\U0001D7D0\U0001D7CF") << "21" << 21.0;
        QTest::newRow("exponent") << "1,5e3"
                                  << "1.5e3" << 1500.0;
        QTest::newRow("not a number at all") << "abc"
                                             << "abc" << none;
        QTest::newRow("empty") << ""
                               << "" << none;
        // A text whose separators could be read as thousands groups or decimals, in either order,
        // is refused rather than read one way.
        QTest::newRow("thousands not guessed") << "1,234,5" << refused << none;
        QTest::newRow("grouped thousands") << "1,234,567" << refused << none;
        QTest::newRow("point and comma") << "1.234,5" << refused << none;
        QTest::newRow("comma and point") << "1,234.5" << refused << none;
        QTest::newRow("Arabic thousands separator")
            << QString::fromUtf8("١٬٢٣٤") << refused << none;
        QTest::newRow("two points") << "4.1.2" << refused << none;
        QTest::newRow("two Arabic decimal separators")
            << QString::fromUtf8("٤٫١٫٢") << refused << none;
        // A comma not next to a number's digits is refused, not turned into a point.
        QTest::newRow("comma away from the number") << "abc,5" << refused << none;
        // The comma may stand only in the mantissa, never after the exponent.
        QTest::newRow("comma after an exponent") << "1e5,3" << refused << none;
        QTest::newRow("full-width point") << QString::fromUtf8("４３４．５") << "434.5" << 434.5;
        QTest::newRow("full-width comma") << QString::fromUtf8("４３４，５") << "434.5" << 434.5;
        QTest::newRow("full-width point after ASCII digits")
            << QString::fromUtf8("12．5") << "12.5" << 12.5;
        // No-break spaces around the number become plain spaces. In a file's reading, further
        // down, a leading no-break space makes the text no number.
        QTest::newRow("no-break space around")
            << QStringLiteral("\u00A03.3\u00A0") << " 3.3 " << 3.3;
        QTest::newRow("exponent whole") << "1e2"
                                        << "1e2" << 100.0;
        QTest::newRow("letters after it") << "12abc"
                                          << "12abc" << none;
        // These three rows accept the comma; the "thousands comma" rows below refuse it. Taken
        // together, a comma is refused when exactly three digits follow it and one to three digits
        // other than a lone 0 come before it.
        QTest::newRow("comma with four decimals") << "9,6000"
                                                  << "9.6000" << 9.6;
        QTest::newRow("comma after a zero") << "0,500"
                                            << "0.500" << 0.5;
        QTest::newRow("comma after four digits") << "1234,567"
                                                 << "1234.567" << 1234.567;
        QTest::newRow("slash between digits") << QString::fromUtf8("۴۳۴/۵") << refused << none;
        QTest::newRow("middle dot between digits") << QString::fromUtf8("434·5") << refused << none;
        // Any spacing character between digits is refused, as it could group thousands.
        QTest::newRow("space between digits") << "1 234.5" << refused << none;
        QTest::newRow("no-break space between digits")
            << QStringLiteral("1\u00A0234.5") << refused << none;
        QTest::newRow("three points") << "434.5.1" << refused << none;
        // A hexadecimal prefix is refused outright, with a sign and even with no digits after it.
        QTest::newRow("hexadecimal prefix") << "0x10" << refused << none;
        QTest::newRow("hexadecimal prefix, letters only") << "0xFF" << refused << none;
        QTest::newRow("hexadecimal prefix, one letter") << "0XD" << refused << none;
        QTest::newRow("hexadecimal prefix alone") << "0x" << refused << none;
        QTest::newRow("hexadecimal prefix, signed") << "-0x1A" << refused << none;
        // Once other digits come first, an "x" is plain trailing text: the text is kept but gives
        // no value.
        QTest::newRow("x after another number") << "10x"
                                                << "10x" << none;
        // Invisible characters beside digits are refused, so text that looks like one number
        // cannot pass as another.
        QTest::newRow("zero-width no-break space between digits")
            << QStringLiteral("43\uFEFF4.5") << refused << none;
        QTest::newRow("zero-width no-break space after digits")
            << QStringLiteral("41\uFEFF") << refused << none;
        QTest::newRow("zero-width space between digits")
            << QStringLiteral("4\u200B1") << refused << none;
        QTest::newRow("word joiner after digits") << QStringLiteral("41\u2060") << refused << none;
        // Characters that stand for numbers without being decimal digits are refused, even after a
        // unit.
        QTest::newRow("vulgar fraction") << QStringLiteral("434½") << refused << none;
        QTest::newRow("circled digit") << QStringLiteral("43①") << refused << none;
        QTest::newRow("superscript digit") << QStringLiteral("4²") << refused << none;
        QTest::newRow("Roman numeral after a unit") << QStringLiteral("4 V Ⅻ") << refused << none;
        QTest::newRow("fraction alone") << QStringLiteral("½") << refused << none;
        QTest::newRow("narrow no-break space between digits")
            << QStringLiteral("1\u202F234,5") << refused << none;
        // Digits after letters, or a second number after a unit, are refused rather than read.
        QTest::newRow("digits after letters") << "abc5" << refused << none;
        QTest::newRow("digits after a unit") << "434.5 MHz 2" << refused << none;
        QTest::newRow("thousands comma") << "9,600" << refused << none;
        QTest::newRow("thousands comma, two digits before") << "19,200" << refused << none;
        QTest::newRow("thousands comma, three digits before") << "434,500" << refused << none;
        QTest::newRow("thousands comma before a unit") << "1,200 bps" << refused << none;
        // The Arabic comma follows the same three-digit rule as the ASCII comma.
        QTest::newRow("Arabic comma before three digits")
            << QString::fromUtf8("٩،٦٠٠") << refused << none;
    }

    // A comma that may as well group thousands is refused for that, and said so; other texts for
    // not being one number.
    void saysWhyATypedTextIsRefused() {
        // A sign before the digits does not change the ambiguous-comma verdict.
        QCOMPARE(readTypedText(QStringLiteral("9,600")).refusal, TypedRefusal::AmbiguousComma);
        QCOMPARE(readTypedText(QStringLiteral("-434,500")).refusal, TypedRefusal::AmbiguousComma);
        // Two commas, or a slash, are refused as not one number rather than as ambiguous.
        QCOMPARE(readTypedText(QStringLiteral("1,234,567")).refusal, TypedRefusal::NotOneNumber);
        QCOMPARE(readTypedText(QStringLiteral("434/5")).refusal, TypedRefusal::NotOneNumber);
        // An accepted text carries `None` as its refusal.
        QCOMPARE(readTypedText(QStringLiteral("434,5")).refusal, TypedRefusal::None);
    }
    // The digits of other scripts become ASCII ones; no other character is lost on the way, not
    // even an invisible one that a conversion from UCS-4 takes for a byte-order mark.
    void typedDigitsKeepEveryOtherCharacter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("program");
        // The character must be kept, even though a UCS-4 conversion could take it for a
        // byte-order mark and drop it.
        QTest::newRow("zero-width no-break space")
            << QStringLiteral("4\uFEFF1") << QStringLiteral("4\uFEFF1");
        QTest::newRow("outside the BMP, no digit")
            << QStringLiteral("4\U0001F600") << QStringLiteral("4\U0001F600");
        // Digits are converted while the fraction sign beside them is kept unchanged.
        QTest::newRow("Arabic-Indic digits with a fraction")
            << QStringLiteral("٤٣½") << QStringLiteral("43½");
    }
    void typedDigitsKeepEveryOtherCharacter() {
        QFETCH(QString, typed);
        QFETCH(QString, program);
        QCOMPARE(typedDigitsText(typed), program);
    }

    void readsTypedNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, program);
        QFETCH(double, value);
        const std::optional<QString> read = typedNumberText(typed);
        // The text is refused exactly when the row's program column holds the "(refused)" marker.
        QCOMPARE(read.has_value(), program != QStringLiteral("(refused)"));
        if (read)
            QCOMPARE(*read, program);
        // `typedNumber` gives a value exactly where the row's value is not NaN. `typedNumberText`
        // can keep a text, such as "3.3 V", that `typedNumber` still gives no value for.
        QCOMPARE(typedNumber(typed).has_value(), !std::isnan(value));
        if (typedNumber(typed))
            QCOMPARE(*typedNumber(typed), value);
    }

    // Uppercase hexadecimal digits with no prefix. The second argument pads with zeros to that
    // width.
    void writesHexadecimal() {
        QCOMPARE(hexText(0), QStringLiteral("0"));
        QCOMPARE(hexText(0xA640), QStringLiteral("A640"));
        QCOMPARE(hexText(0x0A, 2), QStringLiteral("0A"));
        // -1 is written as its 32-bit two's complement.
        QCOMPARE(hexText(-1), QStringLiteral("FFFFFFFF"));
    }

    // A whole number read from the board, a file or the database is refused whole where it is
    // not one: never a part of it, another script's digits or a value beyond the range.
    void readsWholeNumbersOrNone_data() {
        // Whole numbers are refused wholly: no partial read, no rounding and no clamping.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hex");
        QTest::addColumn<std::optional<long long>>("value");
        const std::optional<long long> none;
        QTest::newRow("decimal") << "1234" << false << std::optional(1234LL);
        // Spaces around the number and a sign before it are taken for decimal text.
        QTest::newRow("signs and blanks") << " -12 " << false << std::optional(-12LL);
        QTest::newRow("plus") << "+7" << false << std::optional(7LL);
        QTest::newRow("lowest") << "-9223372036854775808" << false
                                << std::optional(std::numeric_limits<long long>::min());
        // One above the largest long long is refused, not clamped as `roundHalfEven` clamps.
        QTest::newRow("beyond") << "9223372036854775808" << false << none;
        QTest::newRow("point") << "3.0" << false << none;
        QTest::newRow("exponent") << "1e3" << false << none;
        QTest::newRow("trailing text") << "12abc" << false << none;
        QTest::newRow("sign alone") << "-" << false << none;
        QTest::newRow("empty") << "" << false << none;
        QTest::newRow("true") << "True" << false << none;
        // Digits of other scripts are refused here, unlike the typed-text readers above.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf8("١٢") << false << none;
        QTest::newRow("hex either case") << "a5F0" << true << std::optional(0xA5F0LL);
        QTest::newRow("hex leading zeros") << "000F" << true << std::optional(15LL);
        // Hexadecimal text takes bare digits only: no sign, no blank and no prefix.
        QTest::newRow("hex minus") << "-1" << true << none;
        QTest::newRow("hex plus") << "+F" << true << none;
        QTest::newRow("hex blank") << " F" << true << none;
        QTest::newRow("hex prefix") << "0x1F" << true << none;
        // Seventeen digits are 2^64, one past what 64 bits hold, so the text is refused.
        QTest::newRow("hex beyond") << "10000000000000000" << true << none;
        QTest::newRow("hex empty") << "" << true << none;
    }
    void readsWholeNumbersOrNone() {
        QFETCH(QString, text);
        QFETCH(bool, hex);
        QFETCH(std::optional<long long>, value);
        // The row's `hex` flag picks which reader is tested against the same expected value.
        QCOMPARE(hex ? hexValue(text) : integerValue(text), value);
    }

    // The plain form is the shortest text that reads back as the same double, with no exponent.
    // The signed form puts a space before a number that is not negative and drops a 0 before the
    // point.
    void writesTheShortestNumber_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("signedText");
        QTest::newRow("frequency") << 868.3 << "868.3"
                                   << " 868.3";
        QTest::newRow("fraction") << 2.5 << "2.5"
                                  << " 2.5";
        QTest::newRow("whole") << 3.0 << "3"
                               << " 3";
        QTest::newRow("negative whole") << -3.0 << "-3"
                                        << "-3";
        // 0.5 gives ".5" in the signed form, behind the space that marks a number that is not
        // negative.
        QTest::newRow("below one") << 0.5 << "0.5"
                                   << " .5";
        QTest::newRow("negative below one") << -0.25 << "-0.25"
                                            << "-.25";
        QTest::newRow("zero") << 0.0 << "0"
                              << " 0";
        // 0.1 + 0.2 is not the double of 0.3, so seventeen significant digits are needed to read
        // it back exactly.
        QTest::newRow("sum that is no tenth") << 0.1 + 0.2 << "0.30000000000000004"
                                              << " .30000000000000004";
        // 1e20 and 1e-7 are written out in full, never with an exponent.
        QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000"
                                            << " 100000000000000000000";
        QTest::newRow("small, no exponent") << 1e-7 << "0.0000001"
                                            << " .0000001";
    }
    void writesTheShortestNumber() {
        QFETCH(double, value);
        QFETCH(QString, plain);
        QFETCH(QString, signedText);
        QCOMPARE(plainNumberText(value), plain);
        QCOMPARE(signedNumberText(value), signedText);
        // Both forms must read back to the identical double. The leading space of the signed form
        // is skipped as a blank.
        QCOMPARE(leadingNumber(plain), value);
        QCOMPARE(leadingNumber(signedText), value);
    }

    // A single-precision value is written as the float it is, not as the double it widens to.
    void writesTheShortestFloat_data() {
        // 3.3f widened to a double is about 3.2999999523, so writing it as a double would show
        // many digits. The float overload writes "3.3".
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("plain");
        QTest::newRow("supply") << 3.3f << "3.3";
        QTest::newRow("frequency") << 868.3f << "868.3";
        QTest::newRow("crystal") << 11.0592f << "11.0592";
        QTest::newRow("negative") << -2.4f << "-2.4";
    }
    void writesTheShortestFloat() {
        QFETCH(float, value);
        QFETCH(QString, plain);
        QCOMPARE(plainNumberText(value), plain);
        // The signed form of a float follows the double's rule: a space before a number that is
        // not negative.
        QCOMPARE(signedNumberText(value), plain.startsWith(u'-') ? plain : u' ' + plain);
        // Compared as a float, because the text reads back to the float's value, not to the
        // widened double's.
        QCOMPARE(float(leadingNumber(plain)), value);
    }

    // The texts are made in the data function; the slot only compares them.
    void writesFixedSignificantAndExponentForms_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        // Fixed form keeps the given number of decimals, even zeros: 12.0 stays "12.0".
        QTest::newRow("fixed, one decimal") << fixedNumberText(8.5, 1) << "8.5";
        QTest::newRow("fixed, zeros kept") << fixedNumberText(12.0, 1) << "12.0";
        QTest::newRow("fixed, negative") << fixedNumberText(-0.05, 2) << "-0.05";
        QTest::newRow("significant") << significantNumberText(2.44, 15) << "2.44";
        QTest::newRow("significant, sum") << significantNumberText(0.1 * 3, 15) << "0.3";
        // Significant form switches to a lowercase exponent when the digits do not fit: 1234567
        // with 3 digits gives "1.23e+06".
        QTest::newRow("significant, exponent") << significantNumberText(1234567.0, 3) << "1.23e+06";
        // Exponent form uses an uppercase E and at least two exponent digits, even for zero.
        QTest::newRow("exponent") << exponentNumberText(0.000125, 2) << "1.25E-04";
        QTest::newRow("exponent, zero") << exponentNumberText(0.0, 2) << "0.00E+00";
        QTest::newRow("exponent, large") << exponentNumberText(12345.0, 2) << "1.23E+04";
    }
    void writesFixedSignificantAndExponentForms() {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QCOMPARE(written, expected);
    }

    // Qt's default locale set to a comma one changes nothing either.
    void aCommaDefaultLocaleChangesNothing() {
        // Keeps the locale in force so it can be set back before the comparisons.
        const QLocale before;
        // German writes and reads a comma for the decimal point, so any locale-bound conversion
        // would show here.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const QString plain = plainNumberText(868.3);
        const QString fixed = fixedNumberText(8.5, 1);
        const double read = leadingNumber(QStringLiteral("868.3"));
        // Restored before comparing, because a failing `QCOMPARE` returns from the slot.
        QLocale::setDefault(before);
        QCOMPARE(plain, QStringLiteral("868.3"));
        QCOMPARE(fixed, QStringLiteral("8.5"));
        QCOMPARE(read, 868.3);
    }

    // The date of a note takes the desktop's order, but its digits must be ones a file holds.
    void writesTheDateWithDigitsEveryFileHolds_data() {
        QTest::addColumn<QLocale>("desktop");
        // A row with an empty date is only checked for the day and for ASCII characters.
        QTest::addColumn<QString>("date"); // empty: the desktop's own order
        QTest::newRow("C") << QLocale::c() << QString();
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "31.12.26";
        QTest::newRow("Arabic") << QLocale(QLocale::Arabic, QLocale::Egypt) << QString();
        QTest::newRow("Persian") << QLocale(QLocale::Persian, QLocale::Iran) << QString();
        // The desktop's form ends with a Cyrillic word: ISO, as a Latin-1 file cannot hold it.
        QTest::newRow("Bulgarian")
            << QLocale(QLocale::Bulgarian, QLocale::Bulgaria) << "2026-12-31";
    }
    void writesTheDateWithDigitsEveryFileHolds() {
        QFETCH(QLocale, desktop);
        const QLocale before;
        // `shortDateText` is called under each desktop locale in turn, then the saved one is
        // restored before any check.
        QLocale::setDefault(desktop);
        const QString text = shortDateText(QDate(2026, 12, 31));
        QLocale::setDefault(before);
        QFETCH(QString, date);
        // The day must appear in ASCII digits whatever script the locale uses.
        QVERIFY2(text.contains(QStringLiteral("31")), qPrintable(text));
        if (!date.isEmpty())
            QCOMPARE(text, date);
        // Every character must be 7-bit, so any file encoding can hold the date.
        for (QChar c : text)
            QVERIFY2(c.unicode() < 128, qPrintable(text));
    }

    void computesTheSupplyCode_data() {
        QTest::addColumn<double>("volts");
        QTest::addColumn<int>("k");
        QTest::addColumn<QString>("line");
        // The board's k changes, but both values give the same code at 2.5 V.
        QTest::newRow("2.5 V board 1.x") << 2.5 << 311 << "V83\r";
        QTest::newRow("2.5 V board 2.x") << 2.5 << 309 << "V83\r";
        QTest::newRow("3.3 V") << 3.3 << 309 << "VA1\r";
        QTest::newRow("5.0 V") << 5.0 << 309 << "VC1\r";
        QTest::newRow("4.0 V console ties to even") << 4.0 << 310 << "VB2\r";
    }
    void computesTheSupplyCode() {
        QFETCH(double, volts);
        QFETCH(int, k);
        QFETCH(QString, line);
        // The expected line is "V", two hexadecimal digits and a carriage return.
        QCOMPARE(supplyLine(volts, k), line);
    }

    void refusesVoltagesThatGiveNoCode() {
        // Zero, a negative voltage and 0.5 V each make `supplyLine` throw `Error` instead of
        // returning a line.
        for (double volts : {0.0, -2.5, 0.5})
            QVERIFY_THROWS_EXCEPTION(Error, supplyLine(volts, 309));
    }

    // One set of blanks for every reading of a file's number: the space and the tab are taken
    // away, any other spacing character before the number makes the text no number, whichever
    // reading meets it (a check that skipped a no-break space while the use stopped at it sent
    // 2.0 V for 3.3). After the number, it is no number where nothing may follow one, and text
    // after it, as "3.3 V" is, where a box's reading takes such text.
    void blanksAreTheSpaceAndTheTabAlone_data() {
        // "taken" is true when the character is skipped as a blank around a number. The others
        // make a leading occurrence fatal.
        QTest::addColumn<QString>("blank");
        QTest::addColumn<bool>("taken");
        QTest::newRow("space") << " " << true;
        QTest::newRow("tab") << "\t" << true;
        QTest::newRow("no-break space") << QStringLiteral("\u00A0") << false;
        QTest::newRow("form feed") << "\f" << false;
        QTest::newRow("vertical tab") << "\v" << false;
        QTest::newRow("next line") << QStringLiteral("\u0085") << false;
    }
    void blanksAreTheSpaceAndTheTabAlone() {
        QFETCH(QString, blank);
        QFETCH(bool, taken);
        // Each blank is tried before the number, after it, and on both sides.
        for (const QString& text : {blank + "3.3", "3.3" + blank, blank + "3.3" + blank}) {
            // The blank is shown as "_" in failure messages, because most of these characters are
            // invisible.
            const QString shown = QString(text).replace(blank, QStringLiteral("_"));
            QCOMPARE(numberValue(text), taken ? std::optional<double>(3.3) : std::nullopt);
            // True when the blank stands only after the number.
            const bool after = !text.startsWith(blank);
            // `writtenNumberText` gives a value for a taken blank anywhere, and for any blank that
            // only trails the number.
            QVERIFY2(writtenNumberText(text).has_value() == (taken || after), qPrintable(shown));
            if (writtenNumberText(text)) {
                // Whatever it returns must still begin with 3.3.
                QCOMPARE(leadingNumber(*writtenNumberText(text)), 3.3);
                // For a taken blank, the result must be 3.3 as a whole too.
                QVERIFY2(!taken || numberValue(*writtenNumberText(text)) == 3.3, qPrintable(shown));
            }
        }
        // Integers obey the same blanks: a taken blank round "-12" is stripped, any other makes
        // the text no integer.
        const QString whole = blank + "-12" + blank;
        QCOMPARE(integerValue(whole), taken ? std::optional<long long>(-12) : std::nullopt);
        QCOMPARE(withoutBlanks(whole) == QStringLiteral("-12"), taken);
        // Where a check and a use both read the leading number, they agree.
        QCOMPARE(leadingNumber(blank + "3.3"), taken ? 3.3 : 0.0);
        QCOMPARE(isWholeNumber(blank + "3.3"), taken);
        // With only a trailing blank, the text `writtenNumberText` gives back still starts with a
        // number.
        QCOMPARE(startsWithNumber(*writtenNumberText("3.3" + blank)), true);
    }
};

QTEST_GUILESS_MAIN(TestNumbers)
#include "test_numbers.moc"
