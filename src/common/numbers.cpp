#include "numbers.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>

namespace krv {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView withoutBlanks(QStringView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

long long roundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default.
    const double rounded = std::nearbyint(value);
    // A number typed by the user can be of any size: converting one beyond the range is
    // undefined and in practice gives the most negative value, turning a huge voltage into
    // the minimum. The range's ends stand for whatever lies beyond them.
    constexpr double limit = 0x1p63;
    if (std::isnan(rounded))
        return 0;
    if (rounded >= limit)
        return std::numeric_limits<long long>::max();
    if (rounded < -limit)
        return std::numeric_limits<long long>::min();
    return static_cast<long long>(rounded);
}

namespace {

// Length of the leading number of text starting at `start`, or 0 when there is none.
qsizetype numberLength(QStringView text, qsizetype start) {
    qsizetype i = start;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++fraction;
        }
        if (digits + fraction > 0) {
            i = j;
            digits += fraction;
        }
    }
    if (digits == 0)
        return 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        qsizetype expDigits = 0;
        while (j < n && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++expDigits;
        }
        if (expDigits > 0)
            i = j;
    }
    return i - start;
}

qsizetype skipBlanks(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    return i;
}

// The decimal exponent of the first significant digit of a number text (no sign, no blanks), as
// far as it is needed to tell a value too large for double from one too small.
long long magnitude(std::string_view number) {
    long long exponent = 0;
    const std::size_t e = number.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view digits = number.substr(e + 1);
        const bool negative = digits.starts_with('-');
        if (digits.starts_with('-') || digits.starts_with('+'))
            digits.remove_prefix(1);
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 1LL << 40);
        if (negative)
            exponent = -exponent;
        number = number.substr(0, e);
    }
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::size_t first = number.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    const auto before = static_cast<long long>(point) - static_cast<long long>(first);
    return exponent + (before > 0 ? before - 1 : before);
}

// The value of a text that numberLength accepted whole.
double numberOf(QStringView text) {
    const QByteArray latin = text.toLatin1();
    std::string_view number(latin.constData(), std::size_t(latin.size()));
    const bool negative = number.starts_with('-');
    if (negative || number.starts_with('+'))
        number.remove_prefix(1);
    double value = 0.0;
    const std::from_chars_result read =
        std::from_chars(number.data(), number.data() + number.size(), value);
    if (read.ec == std::errc::result_out_of_range)
        value = magnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

} // namespace

double leadingNumber(const QString& text) {
    const qsizetype start = skipBlanks(text);
    const qsizetype len = numberLength(text, start);
    return len == 0 ? 0.0 : numberOf(text.mid(start, len));
}

bool isWholeNumber(const QString& text) {
    const qsizetype start = skipBlanks(text);
    const qsizetype len = numberLength(text, start);
    return len > 0 && start + len == text.size();
}

bool startsWithNumber(const QString& text) {
    return numberLength(text, skipBlanks(text)) > 0;
}

std::optional<double> wholeNumberValue(QStringView text) {
    // Read where it stands: an item of a file can be a megabyte long.
    const QStringView trimmed = withoutBlanks(text);
    if (trimmed.isEmpty() || numberLength(trimmed, 0) != trimmed.size())
        return std::nullopt;
    return numberOf(trimmed);
}

std::optional<double> numberValue(const QString& text) {
    const std::optional<double> value = wholeNumberValue(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

namespace {

// The end of the leading number of text (blanks skipped before it), or -1 when there is none.
qsizetype leadingNumberEnd(const QString& text) {
    const qsizetype start = skipBlanks(text);
    const qsizetype len = numberLength(text, start);
    return len == 0 ? -1 : start + len;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Whether the one comma at `comma`, standing where the point would, may as well group thousands:
// one to three digits before it (not a lone or leading zero) and exactly three after it that end
// the number.
bool mayGroupThousands(const QString& text, qsizetype comma, qsizetype numberEnd) {
    qsizetype first = comma;
    while (first > 0 && isAsciiDigit(text[first - 1]))
        --first;
    const qsizetype before = comma - first;
    const QStringView after = QStringView(text).mid(comma + 1, 3);
    return before >= 1 && before <= 3 && text[first] != u'0' && numberEnd == comma + 4 &&
           std::all_of(after.begin(), after.end(), isAsciiDigit);
}

} // namespace

QString typedDigitsText(const QString& text) {
    QString ascii;
    ascii.reserve(text.size());
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (c >= 128 && QChar::isDigit(c))
            ascii.append(QChar(u'0' + QChar::digitValue(c)));
        else if (c == 0x066B || c == 0xFF0E)
            ascii.append(u'.');
        else if (c == 0x060C || c == 0xFF0C)
            ascii.append(u',');
        else if (c == 0xFF0B)
            ascii.append(u'+');
        else if (c == 0xFF0D || c == 0x2212)
            ascii.append(u'-');
        else if (c != u' ' && QChar::isSpace(c))
            ascii.append(u' ');
        else if (QChar::requiresSurrogates(c)) {
            const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
            ascii.append(pair, 2);
        } else
            // Appended as the code unit it is: a conversion from UCS-4 would take U+FEFF for a
            // byte-order mark and drop it, joining the digits around it.
            ascii.append(QChar(char16_t(c)));
    }
    return ascii;
}

namespace {

// Whether the text starts with an x of either case in any width or form that compatibility
// folding makes the letter x: the full-width ones, the subscript, the circled, the mathematical.
bool startsWithX(QStringView text) {
    const qsizetype units = text.size() > 1 && text.front().isHighSurrogate() ? 2 : 1;
    const QString folded = text.left(units).toString().normalized(QString::NormalizationForm_KC);
    return folded == u"x" || folded == u"X";
}

// Whether the leading number, ending at `end`, is the "0" of a hexadecimal prefix ("0x1A", "0X",
// "-0xFF", "０ｘＦＦ"): a decimal reading of it would take the 0 and leave the digits as letters.
bool isHexPrefix(const QString& text, qsizetype end) {
    if (end < 1 || end >= text.size() || !startsWithX(QStringView(text).mid(end)))
        return false;
    const QStringView number = QStringView(text).left(end).trimmed();
    return number == u"0" || number == u"-0" || number == u"+0";
}

// Whether a character after the leading number belongs to a number all the same: a numeral that
// is no decimal digit (a fraction, a circled or superscript digit) or an invisible format
// character (a zero-width space or joiner) between or after digits. Such a text is no number
// followed by a word: it is refused, as nothing may be dropped on the way to the reading.
bool isHiddenNumberPart(char32_t c) {
    switch (QChar::category(c)) {
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Other_Format:
        return true;
    default:
        return false;
    }
}

} // namespace

TypedText readTypedText(const QString& text) {
    QString typed = typedDigitsText(text);
    const qsizetype comma = typed.indexOf(u',');
    if (comma >= 0 && typed.count(u',') == 1 && !typed.contains(u'.')) {
        QString pointed = typed;
        pointed[comma] = u'.';
        const qsizetype end = leadingNumberEnd(pointed);
        if (comma < end) {
            if (mayGroupThousands(pointed, comma, end))
                return {std::nullopt, TypedRefusal::AmbiguousComma};
            typed = pointed;
        }
    }
    if (typed.contains(u',') || typed.contains(QChar(0x066C)))
        return {std::nullopt, TypedRefusal::NotOneNumber};
    // Nothing after the number may be digits: a separator, a blank or any other character
    // between digits is not where a number ends.
    const qsizetype end = leadingNumberEnd(typed);
    const QStringView rest = QStringView(typed).mid(std::max<qsizetype>(end, 0));
    const QList<uint> restCodes = rest.toUcs4();
    if ((end >= 0 && rest.startsWith(u'.')) || isHexPrefix(typed, end) ||
        std::any_of(restCodes.begin(), restCodes.end(),
                    [](uint c) { return isHiddenNumberPart(char32_t(c)); }))
        return {std::nullopt, TypedRefusal::NotOneNumber};
    return {typed, TypedRefusal::None};
}

std::optional<QString> typedNumberText(const QString& text) {
    return readTypedText(text).text;
}

std::optional<QString> writtenNumberText(const QString& text) {
    // A spacing character that is no blank before the number leaves the text without one (a
    // number is read where the text starts); after the number it is text after it, as a unit is.
    if (const QStringView read = withoutBlanks(text); !read.isEmpty() && read.front().isSpace())
        return std::nullopt;
    return typedNumberText(text);
}

std::optional<double> typedNumber(const QString& text) {
    const std::optional<QString> typed = typedNumberText(text);
    return typed ? numberValue(*typed) : std::nullopt;
}

QString hexText(long long value) {
    if (value < 0)
        value &= 0xFFFFFFFFLL;
    return QString::number(value, 16).toUpper();
}

QString hexText(long long value, int digits) {
    return hexText(value).rightJustified(digits, u'0');
}

namespace {

// std::to_chars without a precision gives the shortest text that reads back as the same value of
// T; the fixed form keeps exponents out of the boxes and files.
template <typename T> QString shortestText(T value) {
    if (value == T(0))
        return QStringLiteral("0");
    char buffer[400];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc())
        return QString::number(double(value), 'g', 17);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

QString withSign(QString text) {
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    if (text.startsWith(QStringLiteral("0.")))
        text.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + text;
}

} // namespace

QString plainNumberText(double value) {
    return shortestText(value);
}

QString plainNumberText(float value) {
    return shortestText(value);
}

QString signedNumberText(double value) {
    return withSign(shortestText(value));
}

QString signedNumberText(float value) {
    return withSign(shortestText(value));
}

// QString::number always writes with the point, whatever QLocale's default.
QString fixedNumberText(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString significantNumberText(double value, int digits) {
    return QString::number(value, 'g', digits);
}

QString exponentNumberText(double value, int decimals) {
    return QString::number(value, 'E', decimals);
}

QString shortDateText(const QDate& date) {
    QString text = QLocale::c().toString(date, QLocale().dateFormat(QLocale::ShortFormat));
    // Right-to-left desktops mark the direction between the fields; the marks are invisible
    // and no single-byte text holds them.
    text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    // Some desktops write words of their own script into the date (Bulgarian ends it with a
    // Cyrillic "year"): the date then takes the form every desktop reads.
    if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
        return date.toString(Qt::ISODate);
    return text;
}

} // namespace krv

namespace krv {

namespace {

// The value of `digits`, every one of which `isDigit` accepts, read in `base` and negated when
// `negative`; none for no digits, any other character or a value beyond long long.
template <typename IsDigit>
std::optional<long long> digitsValue(QStringView digits, int base, bool negative, IsDigit isDigit) {
    if (digits.isEmpty())
        return std::nullopt;
    QByteArray latin = negative ? QByteArray("-") : QByteArray();
    for (QChar c : digits) {
        if (c.unicode() >= 128 || !isDigit(char(c.unicode())))
            return std::nullopt;
        latin.append(char(c.unicode()));
    }
    const char* last = latin.constData() + latin.size();
    long long value = 0;
    const std::from_chars_result read = std::from_chars(latin.constData(), last, value, base);
    if (read.ec != std::errc() || read.ptr != last)
        return std::nullopt;
    return value;
}

bool isDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDecimalDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

std::optional<long long> integerValue(const QString& text) {
    const QStringView trimmed = withoutBlanks(text);
    const bool negative = trimmed.startsWith(u'-');
    const bool sign = negative || trimmed.startsWith(u'+');
    return digitsValue(trimmed.mid(sign ? 1 : 0), 10, negative, isDecimalDigit);
}

std::optional<long long> hexValue(const QString& text) {
    return digitsValue(text, 16, false, isHexDigit);
}

} // namespace krv
