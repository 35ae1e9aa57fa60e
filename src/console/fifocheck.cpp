#include "fifocheck.h"

#include "common/error.h"
#include "common/hextext.h"
#include "common/numbers.h"
#include "common/textlines.h"
#include "consolefiles.h"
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

bool isHexDigitAt(QByteArrayView text, qsizetype at) {
    return at < text.size() && hexDigit(text[at]) >= 0;
}

// The row value a line holds: the byte of its first two characters when they are two hexadecimal
// digits that no third one follows ("A5 preamble", "A5;sync" and "A5," hold A5: the rest is a
// note), the digit of a line that holds one and nothing but blanks after it (the program writes a
// row of one digit so), and an empty row for "Null" or a line of blanks. None for anything else:
// the first two characters of "0x12" would put "0x", which Write skips, in the row, so that every
// later byte went one place early; those of "123" or "A5B6" would drop digits, and another
// script's digits or full-width letters would give two bytes of their encoding.
std::optional<QString> fifoLineValue(QByteArrayView line) {
    while (!line.isEmpty() && isBlank(line.back()))
        line.chop(1);
    if (line.isEmpty() || line == "Null")
        return QString();
    if (isHexDigitAt(line, 0) &&
        (line.size() == 1 || (isHexDigitAt(line, 1) && !isHexDigitAt(line, 2))))
        return QString::fromLatin1(line.first(std::min<qsizetype>(line.size(), 2)));
    return std::nullopt;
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
            QStringLiteral("A FIFO content file holds one byte a line: two hexadecimal "
                           "digits at the start of the line that no third one follows, or "
                           "one digit alone. %1 %2 %3 no such byte. Nothing was loaded.")
                .arg(refused.size() == 1 ? QStringLiteral("Line") : QStringLiteral("Lines"),
                     lines.join(QStringLiteral(", ")) + more,
                     refused.size() == 1 ? QStringLiteral("holds") : QStringLiteral("hold")));
    }
    while (fifo.values.size() < size)
        fifo.values.append(QString());
    return fifo;
}

} // namespace krv::console
