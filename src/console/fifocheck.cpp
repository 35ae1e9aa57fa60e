#include "fifocheck.h"

#include "common/error.h"
#include "common/hextext.h"
#include "common/numbers.h"
#include "common/textlines.h"
#include "registerbits.h"

#include <QList>
#include <algorithm>
#include <optional>

namespace krv::console {

int bitErrors(const QString& received, const QString& expected) {
    if (received.isEmpty() || expected.isEmpty())
        return 8;
    const QString r = hexToBinary(received);
    const QString x = hexToBinary(expected);
    int errors = 0;
    for (int k = 0; k < 8; ++k) {
        if (r[k] != x[k])
            ++errors;
    }
    return errors;
}

QString rateText(double rate) {
    return exponentNumberText(rate, 2);
}

void FifoCounters::count(qint64 packetErrors, qint64 bytes) {
    packets += 1;
    if (packetErrors > 0)
        lost += 1;
    errors += packetErrors;
    databits += 8 * bytes;
}

QString fifoAddressProblem(bool tx, const QString& chip, const QString& address) {
    const QString fifo = tx ? QStringLiteral("TX") : QStringLiteral("RX");
    const QString done = tx ? QStringLiteral("written") : QStringLiteral("read");
    if (address.trimmed().isEmpty())
        return QStringLiteral("The chip %1 has no %2 FIFO address in the register database "
                              "(column %3FifoAddress): its %2 FIFO cannot be %4. Nothing was %4.")
            .arg(chip, fifo, tx ? QStringLiteral("Tx") : QStringLiteral("Rx"), done);
    if (!isRegisterAddress(address))
        return QStringLiteral("The chip's %1 FIFO address \"%2\" has no %3 command: only the "
                              "addresses 00 to 7F can be %4. Nothing was %4.")
            .arg(fifo, address, tx ? QStringLiteral("write") : QStringLiteral("read"), done);
    return {};
}

QStringList fifoFileLines(const QStringList& values) {
    return QStringList{QStringLiteral("#FIFO")} + values;
}

namespace {

bool isHexDigit(char c) {
    return hexDigit(c) >= 0;
}

bool isWordCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isBlankCharacter(char c) {
    return c == ' ' || c == '\t';
}

// The row value a line holds as the program writes it: its first word, at most two characters
// of printable ASCII ("A5 preamble" holds A5), "Null" or nothing for an empty row; none when the
// line holds more than that. The first two characters of a longer word would be another byte than
// the file meant: "0xAB" would give "0x", which Write skips, so that every later byte goes one
// place early; "123" would drop a digit, and another script's digits (several bytes each) would
// give two characters of their encoding. Words of digits after the value ("A5 BE", "1 2") are
// bytes the line cannot hold either; other words after it are left out.
std::optional<QString> fifoLineValue(QByteArrayView line) {
    if (line == "Null")
        return QString();
    const auto wordEnd = std::find_if(line.cbegin(), line.cend(), isBlankCharacter);
    const QByteArrayView value(line.cbegin(), wordEnd);
    if (value.size() > 2 ||
        std::any_of(value.cbegin(), value.cend(), [](char c) { return c < ' ' || c > '~'; }))
        return std::nullopt;
    for (auto at = wordEnd; at != line.cend();) {
        const auto word = std::find_if(at, line.cend(), isWordCharacter);
        at = std::find_if_not(word, line.cend(), isWordCharacter);
        const QByteArrayView text(word, at);
        if (std::any_of(text.cbegin(), text.cend(), [](char c) { return c >= '0' && c <= '9'; }) ||
            (!text.isEmpty() && std::all_of(text.cbegin(), text.cend(), isHexDigit)))
            return std::nullopt;
    }
    return QString::fromLatin1(value);
}

} // namespace

FifoFile readFifoFile(const QByteArray& file, int size) {
    FifoFile fifo;
    qsizetype number = 0;
    QList<qsizetype> refused;
    for (const QByteArrayView line : TextLines(file)) {
        if (++number == 1)
            continue;
        if (fifo.loaded >= size) {
            fifo.surplus = true;
            break;
        }
        const std::optional<QString> value = fifoLineValue(line);
        if (!value)
            refused.append(number);
        fifo.values.append(value.value_or(QString()));
        ++fifo.loaded;
    }
    if (!refused.isEmpty()) {
        QStringList lines;
        for (const qsizetype line : refused.first(std::min<qsizetype>(refused.size(), 10)))
            lines.append(QString::number(line));
        const QString more = refused.size() > lines.size()
                                 ? QStringLiteral(" and %1 more").arg(refused.size() - lines.size())
                                 : QString();
        throw Error(
            errors::InvalidFileFormat,
            QStringLiteral("A FIFO content file holds one byte a line, of one or two "
                           "hexadecimal digits, but %1 %2%3 more than that. Nothing was loaded.")
                .arg(refused.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"),
                     lines.join(QStringLiteral(", ")) + more,
                     refused.size() == 1 ? QStringLiteral(" holds") : QStringLiteral(" hold")));
    }
    while (fifo.values.size() < size)
        fifo.values.append(QString());
    return fifo;
}

} // namespace krv::console
