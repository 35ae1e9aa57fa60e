/*
 * Splits register set file text into its notes line and address/value pairs, and gives the key
 * that matches an address written either way.
 */
#include "registerset.h"

#include "common/boundedfile.h"
#include "common/numbers.h"
#include "common/textlines.h"
#include "consolefiles.h"

#include <algorithm>

namespace krv::console {

namespace {

// Copies the bytes and drops every blank, so " 1 A " becomes "1A".
QByteArray withoutBlanks(QByteArrayView text) {
    QByteArray kept(text.data(), text.size());
    kept.removeIf(isBlank);
    return kept;
}

bool isAllBlank(QByteArrayView text) {
    return std::all_of(text.begin(), text.end(), isBlank);
}

} // namespace

QString registerKey(const QString& address) {
    if (const std::optional<long long> value = hexValue(address))
        return hexText(*value);
    return address.toUpper();
}

RegisterSetFile readRegisterSet(const QByteArray& file) {
    RegisterSetFile set;
    qsizetype number = 0;
    for (const QByteArrayView line : TextLines(file, fileBounds::ConsoleFileLines)) {
        ++number;
        if (number == 2)
            set.notes = QString::fromLatin1(line.data(), line.size());
        if (number < 3)
            continue;
        const qsizetype comma = line.indexOf(',');
        const QByteArrayView address = comma < 0 ? line : line.first(comma);
        const QByteArrayView value = comma < 0 ? QByteArrayView() : line.sliced(comma + 1);
        // A line of only blanks, or one holding just a comma, is dropped; its number still counts.
        if (!isAllBlank(address) || !isAllBlank(value))
            set.values.append({withoutBlanks(address), withoutBlanks(value), number});
    }
    // Empty input yields no notes and no values.
    return set;
}

} // namespace krv::console
