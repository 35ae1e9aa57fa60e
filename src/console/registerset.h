#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace krv::console {

// What a register's address is found by, the same for the work table's addresses and a file's:
// hexadecimal digits by their value, so that "1", "01" and "001" name register 01; any other
// address (a register no command reaches) by its text, of either case.
QString registerKey(const QString& address);

// A register set file as read: line 1 names the chip (not compared), line 2 holds the notes, and
// each further line an address and a value, split at the first comma (without a comma the value
// is empty) with every blank (isBlank) removed. A line left empty by that is no register line.
struct RegisterSetFile {
    // Kept as the file's single-byte text, at a byte a character: a set of long lines would
    // otherwise take twice the file.
    struct Value {
        QByteArray address;
        QByteArray value;
        qsizetype line = 0; // in the file, counted from 1
    };
    std::optional<QString> notes;
    QList<Value> values;
};
// Throws krv::Error 1227 for a file of more than fileBounds::ConsoleFileLines lines.
RegisterSetFile readRegisterSet(const QByteArray& file);

} // namespace krv::console
