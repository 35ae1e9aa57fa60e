#pragma once

#include <QString>
#include <optional>

class QDate;

// Every number the program reads or writes (typed into a box, in a file, in the register database,
// sent to or received from the board) goes through these functions. They neither follow nor touch
// the process's locale: a desktop set to a comma locale reads and writes the same values and bytes
// as one set to the point, and there is no other conversion to drift.

namespace krv {

// The blanks of every text the program reads, around a number or an item: the space and the tab,
// which is all that any writer of the program puts there. Other spacing characters (a no-break
// space, a form feed, a vertical tab, a line separator) are no blanks: a number after one is no
// number, nor is a number before one where nothing may follow it, so that what a reader checks
// and what it then uses can never differ by such a character.
bool isBlank(QChar c);
// The text without the blanks at its ends.
QStringView withoutBlanks(QStringView text);

// Rounding to a whole number everywhere in the program is half to even, so that values derived
// from the same text agree with what the chips' documentation tables give. A value beyond the
// range of long long gives the range's nearer end; NaN gives 0.
long long roundHalfEven(double value);

// The value of the number a text starts with: blanks skipped, an optional sign, digits, an
// optional point and fraction, an optional exponent. Parsing stops at the first character that
// cannot continue the number; a text without a number gives 0. The point is the only decimal
// separator, whatever the desktop's locale.
double leadingNumber(const QString& text);

// Whether the whole text (after leading blanks) is one number in the sense of leadingNumber.
bool isWholeNumber(const QString& text);

// Whether the text (after leading blanks) starts with a number in the sense of leadingNumber, so
// that its 0 is a value read rather than the stand-in for a text without one.
bool startsWithNumber(const QString& text);

// The value of a text that is one number in the sense of leadingNumber and nothing else, blanks
// around it allowed, a value beyond the range of double as the infinity of its sign; none for
// anything else.
std::optional<double> wholeNumberValue(QStringView text);

// The same, and none for a value beyond the range of double.
std::optional<double> numberValue(const QString& text);

// A typed text with the decimal digits of every script as the ASCII digits of their values, the
// decimal marks of every script (the full-width point, the Arabic decimal separator U+066B) as the
// point, the full-width and Arabic commas as the comma, the full-width and Unicode signs as the
// ASCII ones and every blank (no-break spaces too) as the space; everything else as typed, none
// of it dropped (an invisible U+FEFF stays, to be refused where it stands).
QString typedDigitsText(const QString& text);

// Why a typed text is not read as a number.
enum class TypedRefusal {
    None,
    NotOneNumber,   // digits after the number, a second point, a grouping mark
    AmbiguousComma, // "9,600": a decimal comma or a thousands mark, never guessed
};

struct TypedText {
    std::optional<QString> text; // in the program's form; none when refused
    TypedRefusal refusal = TypedRefusal::None;
};

// A number as the user typed it into a box, in the program's own form (typedDigitsText), with a
// comma (or the full-width or Arabic comma) standing where the point would stand - the only one
// in a text without a point, inside or at the end of the leading number: "434,5", ",5", "3," -
// as the point. The leading number keeps what follows it only where no digit does ("434.5 MHz",
// "12abc"), so that a box that reads the leading number of its text reads all the digits typed.
// Refused: a comma that may as well group thousands (one to three digits before it, not
// starting with 0, and exactly three after it that end the number: "9,600", "434,500"); a comma
// or an Arabic thousands separator left over ("1,234,5", "1.234,5"); a point right after the
// leading number ("4.1.2"); a hexadecimal prefix, whatever follows it ("0x10", "0xFF", "0x");
// and any digit after the leading number, or in a text without one ("434/5", "434·5", "1 234.5",
// "abc5"), counting as digits also the numerals that are none (a fraction "434½", a circled or
// superscript digit "43①") and the invisible format characters (U+FEFF, U+200B, U+2060).
TypedText readTypedText(const QString& text);

// The program's form of readTypedText, or none when it refuses the text.
std::optional<QString> typedNumberText(const QString& text);

// A box's number as a file holds it: what the box showed, read as the same text typed into it
// (typedNumberText). A spacing character other than the blanks before the number (a no-break
// space, a form feed) leaves the text without a number: it is refused. After the number it is
// text after the number, as a unit is ("315 MHz"), and stands in the program's form as a space.
std::optional<QString> writtenNumberText(const QString& text);

// The value of a typed text that is one number in the program's form once read as above, blanks
// around it allowed; none for anything else.
std::optional<double> typedNumber(const QString& text);

// Upper-case hexadecimal without leading zeros ("0" for zero); negative values are shown as
// their 32-bit two's complement, as the word boxes of the panels have always done.
QString hexText(long long value);

// Upper-case hexadecimal padded with zeros to at least `digits` characters.
QString hexText(long long value, int digits);

// The shortest decimal form of a number with a leading blank when it is not negative and a
// minus sign otherwise, without a leading zero before the point (" 2.5", "-3", " .5").
QString signedNumberText(double value);
// The same for a single-precision value: the shortest text that reads back as that float.
QString signedNumberText(float value);

// The shortest decimal form without a leading blank ("2.5", "3", "-0.25"); point separator.
QString plainNumberText(double value);
QString plainNumberText(float value);

// Fixed point with exactly `decimals` digits after the point ("8.5" for 1 decimal).
QString fixedNumberText(double value, int decimals);

// At most `digits` significant digits, trailing zeros dropped; an exponent ("1e+20") only where
// the fixed form would be longer.
QString significantNumberText(double value, int digits);

// One digit, the point, `decimals` digits and a signed exponent of at least two digits, with a
// capital E ("1.25E-04").
QString exponentNumberText(double value, int decimals);

// A date in the desktop's short form, but written with the digits and marks every file can hold:
// it goes into texts that are saved, which a desktop's own digits must not make unsavable. Where
// the desktop's form holds more than ASCII digits and marks (a word of its own script), the date
// is written as ISO 8601 ("2026-12-31").
QString shortDateText(const QDate& date);

} // namespace krv

namespace krv {

// The value of a text that is one whole decimal number and nothing else: an optional sign and
// the digits 0 to 9, blanks around it allowed. None for anything else (a point, an exponent,
// another script's digits, an empty text) and for a value beyond the range of long long, so that
// a caller refuses what it cannot read instead of taking a part of it.
std::optional<long long> integerValue(const QString& text);

// The value of a text that is hexadecimal digits of either case and nothing else: no sign, no
// blank, no "0x". None for anything else, for an empty text and for a value beyond the range of
// long long. A reply or file field of a fixed width is read by passing exactly that field.
std::optional<long long> hexValue(const QString& text);

} // namespace krv
