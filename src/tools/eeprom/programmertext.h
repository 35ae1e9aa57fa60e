#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace krv::programmer {

inline constexpr int EepromBytes = 1024;
inline constexpr int PageBytes = 16;
inline constexpr int ReportedDifferences = 16;

// Why a text is no image's byte text, or nothing when it is: groups of hexadecimal digits, each
// a whole number of bytes, separated by blanks, tabs and line ends. Any other character, and a
// group of an odd digit count (a blank inside a byte), is refused, for a digit skipped or joined
// to its neighbour shifts every byte after it: the problem names the line, counting the text's
// first line as `firstLine`, and what it holds there. Text read from a file is single-byte
// (Latin-1): a character written in UTF-8 is named as the character it is.
std::optional<QString> byteTextProblem(QStringView text, qsizetype firstLine);
std::optional<QString> byteTextProblem(QByteArrayView latin1, qsizetype firstLine);

// An image's byte text read as its bytes: the digits in order, case kept, or why the text is no
// byte text (byteTextProblem, its first line 1).
struct ImageDigits {
    QByteArray digits;
    std::optional<QString> problem;
};
ImageDigits imageDigits(QStringView text);

// The character at `at` as a message names it: "the control character 0x07", "\"x\" (U+0078)"; in
// single-byte text a character written in UTF-8 is named whole, as "\"４\" (U+FF14, written in
// UTF-8)", not by the bytes it is written in.
QString characterAt(QStringView text, qsizetype at);
QString characterAt(QByteArrayView latin1, qsizetype at);

// Why an image's digits cannot be programmed, or nothing when they can.
std::optional<QString> imageProblem(const QByteArray& digits);

// "SX02,hh,ll" and `count` byte fields of the image starting at `address`.
QString pageCommand(const QByteArray& digits, int address, int count);

// The status byte of a status reply: characters 6 and 7 of the last 15, 0 when unreadable.
int statusByte(const QString& last15);
// "0x" and the status byte in upper-case hexadecimal without leading zeros.
QString statusText(int status);

// The 16 bytes of an "RS16" reply: the 48 characters before the 7-character ending, byte k at
// characters 3k-2 and 3k-1 of the last 55.
QByteArray sixteenBytes(const QString& last100);

// The read-back as byte text: 32 bytes to a line, no line break after the last line.
QByteArray formatReadBack(const QByteArray& buffer);

// The verify report, empty when every byte of the image matches the read-back; case does not
// count. It names the first ReportedDifferences differing bytes, then how many differ in all.
QString compareReport(const QByteArray& imageDigits, const QByteArray& readBack);

} // namespace krv::programmer
