/*
 * Checks an EEPROM image's byte text, turns it into digits, and builds and reads the programmer's
 * command and reply text. The template problemOf scans either text kind where it stands, a typed
 * QStringView or a file's Latin-1 bytes, using the imagetext accessors. characterAt names an
 * offending character, first trying to read single-byte text as UTF-8. imageDigits validates the
 * text and then keeps only its digits, which imageProblem, pageCommand and compareReport work on.
 * statusByte and sixteenBytes pick fields out of replies at fixed character positions.
 */
#include "programmertext.h"

#include "common/hextext.h"
#include "common/numbers.h"
#include "imagetextview.h"

#include <QList>
#include <algorithm>

namespace krv::programmer {

using imagetext::codeAt;
using imagetext::textOf;

namespace {
// The ASCII test comes before narrowing to char: without it U+0141 would narrow to 0x41, 'A', and
// count as a digit.
bool isProgrammerHexDigit(char16_t c) {
    return c < 0x80 && hexDigit(char(c)) >= 0;
}

// The blanks of every reader, and the line ends between lines of bytes.
bool isProgrammerBlank(char16_t c) {
    return isBlank(QChar(c)) || c == u'\r' || c == u'\n';
}

// C0 controls below 0x20, DEL and the C1 range up to 0x9F; these do not print, so they are named
// by code.
bool isProgrammerControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

QString codePoint(char32_t c) {
    return QStringLiteral("U+") + hexText(c, 4);
}

// The character a UTF-8 sequence starting at `at` of single-byte text stands for, or nothing
// when the bytes there are no whole UTF-8 character of more than one byte.
std::optional<QString> utf8Character(QStringView text, qsizetype at) {
    // A lead byte sets the length: 0xC2..0xDF two bytes, 0xE0..0xEF three, 0xF0..0xF4 four; ASCII,
    // continuation bytes, 0xC0, 0xC1 and 0xF5 and above give 0.
    const char16_t lead = text[at].unicode();
    const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (length == 0 || at + length > text.size())
        return std::nullopt;
    QByteArray bytes;
    for (qsizetype i = at; i < at + length; ++i) {
        const char16_t c = text[i].unicode();
        // Each unit must be a byte value, as it is in Latin-1 text, and every byte after the lead
        // must be a continuation byte, 0x80..0xBF.
        if (c > 0xFF || (i > at && (c < 0x80 || c > 0xBF)))
            return std::nullopt;
        bytes.append(char(c));
    }
    const QString decoded = QString::fromUtf8(bytes);
    // Decoding turns forms the lead check lets through, such as overlong or surrogate encodings,
    // into U+FFFD or into other bytes; either test refuses them.
    if (decoded.contains(QChar::ReplacementCharacter) || decoded.toUtf8() != bytes)
        return std::nullopt;
    return decoded;
}

QString lineProblem(qsizetype line, const QString& what) {
    return QStringLiteral("Line %1 holds %2: an image's lines hold bytes of two hexadecimal "
                          "digits each, separated by blanks.")
        .arg(line)
        .arg(what);
}
} // namespace

QString characterAt(QStringView text, qsizetype at) {
    if (const std::optional<QString> written = utf8Character(text, at))
        return QStringLiteral("\"%1\" (%2, written in UTF-8)")
            .arg(*written, codePoint(written->toUcs4().value(0)));
    // A high surrogate followed by another unit is read as one code point; any other unit stands
    // alone.
    const char32_t code = text[at].isHighSurrogate() && at + 1 < text.size()
                              ? QChar::surrogateToUcs4(text[at], text[at + 1])
                              : char32_t(text[at].unicode());
    if (isProgrammerControl(code))
        return QStringLiteral("the control character 0x%1").arg(hexText(code, 2));
    return QStringLiteral("\"%1\" (%2)").arg(QString::fromUcs4(&code, 1), codePoint(code));
}

namespace {

// Read where the text stands, whichever its kind: an image can be as large as its file, and a
// copy of it would cost the reader several times the file.
template <typename View> std::optional<QString> problemOf(View text, qsizetype firstLine) {
    qsizetype line = firstLine;
    qsizetype group = 0; // where the group of digits being read starts
    // The loop runs one step past the end with a blank in place of a character, so the last group
    // gets its parity check too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? codeAt(text, i) : u' ';
        if (isProgrammerHexDigit(c))
            continue;
        if (!isProgrammerBlank(c))
            return lineProblem(line, characterAt(text, i));
        // Since group is reset after every blank, i - group is the digit count of the group just
        // ended. For "0A 1" the end blank comes at 4 with group at 3, giving 1 digit, and "1" is
        // reported.
        if ((i - group) % 2 != 0)
            return QStringLiteral("Line %1 holds \"%2\", whose hexadecimal digits make no whole "
                                  "bytes: a byte is two digits, with no blank inside it.")
                .arg(line)
                .arg(textOf(text, group, i - group));
        group = i + 1;
        // A line ends at CR LF, at a lone CR or at a lone LF.
        if (c == u'\n' || (c == u'\r' && (i + 1 >= text.size() || codeAt(text, i + 1) != u'\n')))
            ++line;
    }
    return std::nullopt;
}

} // namespace

// Up to four bytes are widened to characters and read from 0, so a UTF-8 sequence starting at `at`
// is still recognised; near the end fewer bytes are taken.
QString characterAt(QByteArrayView latin1, qsizetype at) {
    // A character written in UTF-8 takes four bytes at most.
    return characterAt(textOf(latin1, at, std::min<qsizetype>(4, latin1.size() - at)), 0);
}

std::optional<QString> byteTextProblem(QStringView text, qsizetype firstLine) {
    return problemOf(text, firstLine);
}

std::optional<QString> byteTextProblem(QByteArrayView latin1, qsizetype firstLine) {
    return problemOf(latin1, firstLine);
}

ImageDigits imageDigits(QStringView text) {
    ImageDigits image;
    // When the text is refused, digits stays empty and the caller only gets the problem.
    image.problem = byteTextProblem(text, 1);
    if (image.problem)
        return image;
    for (const QChar c : text) {
        if (isProgrammerHexDigit(c.unicode()))
            image.digits.append(char(c.unicode()));
    }
    return image;
}

std::optional<QString> imageProblem(const QByteArray& digits) {
    if (digits.isEmpty())
        return QStringLiteral("The buffer holds no data to program.");
    // Validated text holds whole bytes, so the byte count is half the digits: 2050 digits are 1025
    // bytes, one more than the EEPROM takes.
    if (digits.size() / 2 > EepromBytes)
        return QStringLiteral("The buffer holds %1 bytes: the EEPROM holds at most %2.")
            .arg(digits.size() / 2)
            .arg(EepromBytes);
    return std::nullopt;
}

QString pageCommand(const QByteArray& digits, int address, int count) {
    // The address is split into high and low bytes: 300 gives "SX02,01,2C". Field k holds the two
    // digits at (address + k) * 2.
    QString line =
        QStringLiteral("SX02,") + hexText(address / 256, 2) + u',' + hexText(address % 256, 2);
    for (int k = 0; k < count; ++k)
        line += u',' + QString::fromLatin1(digits.mid((address + k) * 2, 2));
    return line;
}

int statusByte(const QString& last15) {
    // Characters 6 and 7 counted from 1. A reply that is too short, or that is not hexadecimal
    // there, gives 0.
    const QString pair = last15.mid(5, 2);
    return pair.size() == 2 ? int(hexValue(pair).value_or(0)) : 0;
}

QString statusText(int status) {
    return QStringLiteral("0x") + hexText(status);
}

QByteArray sixteenBytes(const QString& last100) {
    const QString tail = last100.right(55);
    QByteArray bytes;
    // Each byte takes three characters, two digits and a separator: byte 1 is at 0..1, byte 16 at
    // 45..46 of the tail.
    for (int k = 1; k <= PageBytes; ++k)
        bytes += tail.mid(3 * k - 3, 2).toLatin1();
    return bytes;
}

QByteArray formatReadBack(const QByteArray& buffer) {
    QByteArray text;
    int count = 0;
    for (qsizetype i = 0; i < buffer.size(); i += 2) {
        text += buffer.mid(i, 2);
        ++count;
        // Each byte is followed by a blank, and every 32nd byte by CR LF instead. Only a final CR
        // LF is chopped, so a last line that is not full keeps its trailing blank.
        text += count % 32 == 0 ? QByteArray("\r\n") : QByteArray(" ");
    }
    if (text.endsWith("\r\n"))
        text.chop(2);
    return text;
}

QString compareReport(const QByteArray& imageDigits, const QByteArray& readBack) {
    QString report;
    int differing = 0;
    for (qsizetype i = 0; i < imageDigits.size(); i += 2) {
        const QByteArray image = imageDigits.mid(i, 2);
        const QByteArray device = readBack.mid(i, 2);
        // A read-back shorter than the image gives empty device fields, which count as differing.
        if (image.toLower() == device.toLower())
            continue;
        // The message must fit the screen: the first few name the bytes, the count says the rest.
        if (++differing > ReportedDifferences)
            continue;
        report += QStringLiteral("difference in pos.: %1\r\nbuffer: 0x%2\r\ndevice: 0x%3\r\n")
                      .arg(i / 2 + 1)
                      .arg(QString::fromLatin1(image.toLower()), QString::fromLatin1(device));
    }
    if (differing == 0)
        return report;
    return report + QStringLiteral("Bytes that differ: %1 of %2.")
                        .arg(differing)
                        .arg((imageDigits.size() + 1) / 2);
}

} // namespace krv::programmer
