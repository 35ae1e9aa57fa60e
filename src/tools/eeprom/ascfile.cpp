#include "ascfile.h"

#include "common/boundedfile.h"
#include "common/error.h"
#include "common/hextext.h"
#include "common/numbers.h"
#include "common/textlines.h"
#include "imagetextview.h"
#include "programmertext.h"

#include <QChar>
#include <algorithm>

namespace krv::asc {

using imagetext::codeAt;
using imagetext::textOf;

namespace {
constexpr char stx = '\x02';
constexpr char etx = '\x03';

// C0 and C1 controls and DEL of Latin-1 text, but for the line ends and TAB.
bool isControl(char c) {
    const auto u = quint8(c);
    return (u < 0x20 && c != '\t' && c != '\r' && c != '\n') || (u >= 0x7F && u < 0xA0);
}

// The blanks of every reader, and line ends.
bool isBlankOrLineEnd(char c) {
    return isBlank(QChar(quint8(c))) || c == '\r' || c == '\n';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

qsizetype lineAt(QByteArrayView text, qsizetype at) {
    return std::count(text.cbegin(), text.cbegin() + at, '\n') + 1;
}

// A checksum record after the end mark: "$S", hexadecimal digits and a comma.
struct Checksum {
    QString record;
    long long value = 0;
    qsizetype line = 0;
};

// What may follow the end mark: blanks and line breaks, around one checksum record at most.
// Nothing when anything else follows; an empty record when only blanks do.
std::optional<Checksum> afterEndMark(QByteArrayView text, qsizetype mark) {
    qsizetype i = mark + 1;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlankOrLineEnd(text[i]))
            ++i;
    };
    skipBlanks();
    Checksum checksum;
    if (i + 1 < text.size() && text[i] == '$' && (text[i + 1] == 'S' || text[i + 1] == 's')) {
        const qsizetype start = i;
        i += 2;
        while (i < text.size() && hexDigit(text[i]) >= 0)
            ++i;
        if (i >= text.size() || text[i] != ',')
            return std::nullopt;
        ++i;
        checksum.record = QString::fromLatin1(text.sliced(start, i - start));
        const std::optional<long long> value =
            hexValue(QString::fromLatin1(text.sliced(start + 2, i - start - 3)));
        if (!value)
            return std::nullopt;
        checksum.value = *value;
        checksum.line = lineAt(text, start);
        skipBlanks();
    }
    if (i != text.size())
        return std::nullopt;
    return checksum;
}

// The sum of the bytes of byte text modulo 65536, read where they stand.
long long byteSum(QByteArrayView text) {
    long long sum = 0;
    int high = -1; // the first digit of a byte, while its second is to come
    for (const char c : text) {
        const int digit = hexDigit(c);
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            sum += high * 16 + digit;
            high = -1;
        }
    }
    return sum % 65536;
}

// The first record in a text of either kind, read in place: an image's text can be as large as
// the file, and the reader's memory stays within a few times the file.
template <typename View>
std::optional<QString> firstRecordProblem(View text, qsizetype firstLine, bool leadingZeroAddress) {
    qsizetype line = firstLine;
    bool leading = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = codeAt(text, i);
        if (c == u'\n')
            ++line;
        const bool record = c == u'$' && i + 1 < text.size() && isAsciiLetter(codeAt(text, i + 1));
        if (!record) {
            leading = leading && c < 0x80 && isBlankOrLineEnd(char(c));
            continue;
        }
        qsizetype end = i + 2;
        while (end < text.size() && isHexDigit(QChar(codeAt(text, end))))
            ++end;
        const QString digits = textOf(text, i + 2, end - i - 2);
        if (end < text.size() && codeAt(text, end) == u',')
            ++end;
        const QString shown = textOf(text, i, end - i);
        if (QChar(codeAt(text, i + 1)).toUpper() != u'A')
            return QStringLiteral("Line %1 holds the record \"%2\", which is no image data.")
                .arg(line)
                .arg(shown);
        if (leadingZeroAddress && leading && hexValue(digits) == 0) {
            leading = false;
            i = end - 1;
            continue;
        }
        return QStringLiteral("Line %1 holds the address record \"%2\": an image is written "
                              "byte after byte from address 0, so it can hold no address record "
                              "but a leading one at 0.")
            .arg(line)
            .arg(shown);
    }
    return std::nullopt;
}
} // namespace

QByteArray defaultPreamble() {
    return QByteArray(1, stx) + " $A00000000,\r\n";
}

Image read(const QByteArray& file) {
    Image image;
    QByteArray& text = image.loaded;
    for (const QByteArrayView line : TextLines(file, fileBounds::EepromImageLines)) {
        text += line;
        text += "\r\n";
    }
    if (text.isEmpty())
        throw Error(errors::EmptyFile, QStringLiteral("This is an empty file!"));
    if (file[0] != stx)
        throw Error(errors::InvalidFileFormat,
                    QStringLiteral("Not an EEPROM image file: it does not begin with STX (0x02)."));
    // The header ends two characters after the first comma, at the LF of its line.
    qsizetype position = 1;
    while (text[position - 1] != ',' && position < text.size())
        ++position;
    if (position < text.size())
        position += 2;
    image.preamble = text.left(position);
    const QByteArrayView rest = QByteArrayView(text).sliced(position);
    // The end mark is the last ETX when nothing but a checksum record follows it; it may stand
    // on a line of its own or close the last line of bytes.
    const qsizetype mark = rest.lastIndexOf(etx);
    const std::optional<Checksum> checksum =
        mark >= 0 ? afterEndMark(QByteArrayView(text), position + mark) : std::nullopt;
    qsizetype length = 0;
    if (checksum)
        length = rest.first(mark).endsWith("\r\n") ? mark - 2 : mark;
    else if (rest.size() >= 2)
        length = rest.size() - 2;
    else
        throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    // The header line is saved back as it was read: it is held to holding text, no control
    // character (another encoding, binary data); only its leading STX is none.
    const QByteArrayView header = QByteArrayView(text).sliced(1, position - 1);
    const qsizetype headerLines = image.preamble.count('\n');
    if (const auto control = std::find_if(header.cbegin(), header.cend(), isControl);
        control != header.cend())
        throw Error(errors::InvalidFileFormat,
                    QStringLiteral("Not an EEPROM image file: line %1 holds %2.")
                        .arg(std::count(header.cbegin(), control, '\n') + 1)
                        .arg(programmer::characterAt(header, control - header.cbegin())));
    const QByteArrayView body = QByteArrayView(text).sliced(position, length);
    const auto lineOf = [&](auto at) {
        return headerLines + std::count(body.cbegin(), at, '\n') + 1;
    };
    // An ETX opening a line is the end mark, followed by what the file may not hold there.
    const auto control = std::find_if(body.cbegin(), body.cend(), isControl);
    if (control != body.cend() && *control == etx &&
        (control == body.cbegin() || control[-1] == '\n')) {
        const auto after = std::find_if(control + 1, body.cend(), isControl);
        if (after == body.cend())
            throw Error(errors::InvalidFileFormat,
                        QStringLiteral("Not an EEPROM image file: more follows the end mark ETX "
                                       "(0x03) in line %1.")
                            .arg(lineOf(control)));
        throw Error(errors::InvalidFileFormat,
                    QStringLiteral("Not an EEPROM image file: line %1 holds the control "
                                   "character 0x%2 after the end mark ETX (0x03).")
                        .arg(lineOf(after))
                        .arg(hexText(quint8(*after), 2)));
    }
    image.worksheet = body.toByteArray();
    std::optional<QString> problem =
        firstRecordProblem(QByteArrayView(image.preamble).sliced(1), 1, true);
    if (!problem)
        problem = firstRecordProblem(body, headerLines + 1, false);
    if (problem)
        throw Error(errors::InvalidFileFormat, *problem);
    // Every character of the text is part of its bytes or stands between them: whatever else
    // it holds would be skipped, and the bytes after it written to other addresses.
    if (const std::optional<QString> bytes = programmer::byteTextProblem(body, headerLines + 1))
        throw Error(errors::InvalidFileFormat, *bytes);
    if (checksum && !checksum->record.isEmpty() && checksum->value != byteSum(body))
        throw Error(errors::InvalidFileFormat,
                    QStringLiteral("The image is damaged: its checksum record \"%1\" in line %2 "
                                   "does not match its bytes, which sum to %3.")
                        .arg(checksum->record)
                        .arg(checksum->line)
                        .arg(hexText(byteSum(body), 4)));
    return image;
}

std::optional<QString> worksheetProblem(QStringView text) {
    if (std::optional<QString> problem = firstRecordProblem(text, 1, false))
        return problem;
    return programmer::byteTextProblem(text, 1);
}

QByteArray write(const QByteArray& preamble, const QByteArray& worksheet) {
    return preamble + worksheet + "\r\n" + QByteArray(1, etx);
}

qsizetype hexDigitCount(QStringView text) {
    qsizetype count = 0;
    for (const QChar c : text)
        count += isHexDigit(c) ? 1 : 0;
    return count;
}

QString sizeText(qsizetype digits) {
    const QString bytes = digits % 2 == 0 ? QString::number(digits / 2)
                                          : QString::number(digits / 2) + QStringLiteral(".5");
    return bytes + QStringLiteral(" byte");
}

} // namespace krv::asc
