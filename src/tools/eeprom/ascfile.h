#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace krv::asc {

// STX " $A00000000," CR LF: the header line of an image file.
QByteArray defaultPreamble();

struct Image {
    QByteArray preamble;  // the file's header line with its line end
    QByteArray worksheet; // the byte text between header and end mark
    QByteArray loaded;    // the whole file, every line ended by CR LF
};

// Reads an image file. A line ends at CR LF, CR or LF. Only the end mark (ETX, on a line of its
// own or closing the last line of bytes), the line break before it and a checksum record after it
// ("$S" and the 16-bit sum of the bytes in hexadecimal, ended by a comma) are cut from the text,
// else the final line break; so a file without an end mark keeps its last byte. Throws krv::Error
// for an empty file, a file of more lines than the worksheet shows
// (fileBounds::EepromImageLines), a file without text after its header line, and
// (errors::InvalidFileFormat) a file that does not begin with STX, whose header line holds a
// control character other than CR, LF and TAB, that holds a record other than a header's address
// record at 0, whose text is no byte text (programmer::byteTextProblem: a character other than
// hexadecimal digits and blanks, or a byte split by a blank), or whose checksum record does not
// match its bytes.
Image read(const QByteArray& file);

// Why the worksheet text cannot be taken as an image's bytes from address 0, its line counted
// from the text's first: the first record in it ("$A0020," sets an address, "$S" gives a
// checksum), whose digits would otherwise be written as data, or a character that is no part of
// byte text (programmer::byteTextProblem). An image file holding such a text is refused by read,
// so the text is neither written to the EEPROM nor saved.
std::optional<QString> worksheetProblem(QStringView text);

// The file: the header line, the worksheet text, CR LF and ETX.
QByteArray write(const QByteArray& preamble, const QByteArray& worksheet);

// How many hexadecimal digits the text holds.
qsizetype hexDigitCount(QStringView text);
// The size label: half the digit count and " byte" ("896 byte", "1.5 byte").
QString sizeText(qsizetype digits);

} // namespace krv::asc
