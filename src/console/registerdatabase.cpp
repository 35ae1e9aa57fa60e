#include "registerdatabase.h"

#include "common/numbers.h"
#include "registerbits.h"
#include "seed/sqlscript.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <limits>
#include <optional>

namespace krv::console {

namespace {

const QStringList chipColumns{"ChipID",     "Name",          "ProjectNr",     "TxFifoSize",
                              "RxFifoSize", "TxFifoAddress", "RxFifoAddress", "nFFS_control"};
const QStringList flagColumns{"TestReg", "RFReg", "DigitalReg", "MiscReg", "StatusReg", "R", "W"};

QStringList bitColumns(int count) {
    QStringList columns;
    for (int i = count - 1; i >= 0; --i)
        columns.append(QStringLiteral("bit%1").arg(i));
    return columns;
}

QStringList registerColumns() {
    return QStringList{"ChipID", "Address", "Name", "Description", "Databits"} + flagColumns +
           bitColumns(16) + QStringList{"DefaultValue"};
}

// The work row's columns: Address, HexValue and BinaryValue first, as other windows read them.
const QString workColumns = QStringLiteral(
    "Address, HexValue, BinaryValue, Name, bit7, bit6, bit5, bit4, bit3, bit2, bit1, bit0, R, W, "
    "Description, TestReg, RFReg, DigitalReg, MiscReg, StatusReg, DefaultValue");

QSqlDatabase connection() {
    return QSqlDatabase::database(RegisterDatabase::connectionName(), false);
}

QSqlQuery prepared(const QString& statement) {
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw DatabaseError{query.lastError().text()};
    return query;
}

// Runs a statement prepared once with the values of one row.
void runPrepared(QSqlQuery& query, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw DatabaseError{query.lastError().text()};
}

QSqlQuery run(const QString& statement, const QVariantList& values = {}) {
    QSqlQuery query = prepared(statement);
    runPrepared(query, values);
    return query;
}

// A Yes/No value is a whole number, Yes when it is not zero (Jet stored Yes as -1); a text such
// as "True" is none, so that a register is never taken as unreadable or unwritable unsaid.
std::optional<bool> yesNo(const QVariant& value) {
    const std::optional<long long> number = integerValue(value.toString());
    if (!number)
        return std::nullopt;
    return *number != 0;
}

QString noYesNo(const QString& what, const QVariant& value, const QString& column) {
    return QStringLiteral("%1 has %2 in column %3, no Yes/No value (0 for No, another whole "
                          "number for Yes).")
        .arg(what, value.toString(), column);
}

// The Yes/No value at that place of the query's row, which holds that column.
bool flag(const QSqlQuery& query, int index, const QString& column, const QString& what) {
    const QVariant value = query.value(index);
    if (value.isNull())
        throw DatabaseError{QStringLiteral("%1 has no value in column %2.").arg(what, column)};
    const std::optional<bool> yes = yesNo(value);
    if (!yes)
        throw DatabaseError{noYesNo(what, value, column)};
    return *yes;
}

// A value of the work tables, which only this program writes.
bool storedFlag(const QVariant& value) {
    return yesNo(value).value_or(false);
}

int storedNumber(const QVariant& value) {
    return int(integerValue(value.toString()).value_or(0));
}

// The number a COUNT query gives, or 0.
qsizetype countOf(QSqlQuery& count) {
    return count.next() ? qsizetype(integerValue(count.value(0).toString()).value_or(0)) : 0;
}

QString text(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

// A FIFO size as a whole number of bytes within what any chip holds, or nothing.
std::optional<int> fifoSize(const QVariant& value) {
    const std::optional<double> size = numberValue(value.toString());
    if (!size || !(*size >= 0 && *size <= RegisterDatabase::MaxFifoSize))
        return std::nullopt;
    return int(roundHalfEven(*size));
}

QString fifoTable(Fifo fifo) {
    return fifo == Fifo::Tx ? QStringLiteral("TXFIFO") : QStringLiteral("RXFIFO");
}

// The work row of a query that selects workColumns, the texts many rows share held once in
// `shared`.
WorkRow workRow(const QSqlQuery& query, QSet<QString>& shared) {
    const auto once = [&shared](const QVariant& value) { return *shared.insert(text(value)); };
    WorkRow row;
    row.address = text(query.value(0));
    row.hexValue = once(query.value(1));
    row.binaryValue = once(query.value(2));
    row.name = text(query.value(3));
    for (int i = 0; i < 8; ++i)
        row.bits[i] = once(query.value(11 - i));
    row.r = storedFlag(query.value(12));
    row.w = storedFlag(query.value(13));
    row.description = text(query.value(14));
    row.testReg = storedFlag(query.value(15));
    row.rfReg = storedFlag(query.value(16));
    row.digitalReg = storedFlag(query.value(17));
    row.miscReg = storedFlag(query.value(18));
    row.statusReg = storedFlag(query.value(19));
    row.defaultValue = once(query.value(20));
    return row;
}

} // namespace

RegisterDatabase::RegisterDatabase(QString path) : path_(std::move(path)) {}

RegisterDatabase::~RegisterDatabase() {
    {
        QSqlDatabase db = connection();
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName());
}

void RegisterDatabase::open() {
    if (open_)
        return;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw DatabaseError{QStringLiteral(
            "Qt's SQLite driver is not installed (Debian package libqt6sql6-sqlite).")};
    const bool fresh = !QFileInfo::exists(path_);
    {
        QSqlDatabase db =
            QSqlDatabase::contains(connectionName())
                ? connection()
                : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName());
        db.setDatabaseName(path_);
        // Another program holding the file locked is waited for briefly, never so long that
        // the window freezes: the console tries again later instead.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=100"));
        if (!db.open())
            throw DatabaseError{db.lastError().text()};
    }
    try {
        prepare(fresh);
    } catch (const DatabaseError&) {
        // Closed, so that a later try starts afresh.
        connection().close();
        throw;
    }
    open_ = true;
}

void RegisterDatabase::prepare(bool fresh) {
    if (fresh)
        seed();
    checkColumns(QStringLiteral("Chip"), chipColumns);
    checkColumns(QStringLiteral("Register"), registerColumns());
    indexRegisters();
    // The work tables in memory: in a file, a large chip's rows go to the disk as they are
    // copied, and a disk busy with other writes holds the window up to a third of a second at a
    // write.
    exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
    exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS Setting (Address TEXT COLLATE NOCASE, "
                        "HexValue TEXT, BinaryValue TEXT, Name TEXT, bit7 TEXT, bit6 TEXT, "
                        "bit5 TEXT, bit4 TEXT, bit3 TEXT, bit2 TEXT, bit1 TEXT, bit0 TEXT, "
                        "R INTEGER, W INTEGER, Description TEXT, TestReg INTEGER, RFReg INTEGER, "
                        "DigitalReg INTEGER, MiscReg INTEGER, StatusReg INTEGER, "
                        "DefaultValue TEXT, Stored INTEGER)"));
    // Values are stored by address, one at a time as registers are read: without the index each
    // would pass every row of the chip.
    exec(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS temp.SettingAddress ON Setting (Address COLLATE NOCASE)"));
    // A view by name is read a slice at a time through this, equal names in the order the
    // register table keeps them (Stored), as the chip's own registers come by name.
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.SettingName ON Setting (Name COLLATE "
                        "NOCASE, Stored)"));
    exec(QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS TXFIFO (Item INTEGER, Hex TEXT, ASCII TEXT)"));
    exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RXFIFO (Item INTEGER, Hex TEXT, "
                        "ASCII TEXT, Expected TEXT, Error INTEGER)"));
}

void RegisterDatabase::indexRegisters() {
    // A chip's registers are read in the order of their addresses or their names, a slice at a
    // time: through an index in that order each slice reads its own rows only, where without one
    // the first slice waits until the whole chip is sorted. The indexes stay in the user's file,
    // plain ones that any program reading it passes over. A file this program cannot write
    // (read-only, or held by another program) keeps its rows unindexed: the chip is then sorted
    // whole, as it always was.
    try {
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS main.KRV_RegisterByAddress ON Register "
                            "(ChipID, Databits, Address COLLATE NOCASE)"));
        exec(QStringLiteral("CREATE INDEX IF NOT EXISTS main.KRV_RegisterByName ON Register "
                            "(ChipID, Databits, Name COLLATE NOCASE)"));
    } catch (const DatabaseError&) {
        // Unindexed, the console works as before; nothing to tell the user.
    }
}

void RegisterDatabase::seed() {
    QSqlDatabase db = connection();
    const QString failure = runSqlScript(db, demoChipScript());
    if (failure.isEmpty())
        return;
    db.close();
    QFile::remove(path_);
    throw DatabaseError{QStringLiteral("A new database could not be made: ") + failure};
}

void RegisterDatabase::checkColumns(const QString& table, const QStringList& columns) {
    QSet<QString> present;
    QSqlQuery info = run(QStringLiteral("PRAGMA main.table_info(%1)").arg(table));
    while (info.next())
        present.insert(info.value(1).toString().toLower());
    if (present.isEmpty())
        throw DatabaseError{QStringLiteral("The table %1 is missing.").arg(table)};
    QStringList missing;
    for (const QString& column : columns) {
        if (!present.contains(column.toLower()))
            missing.append(column);
    }
    if (!missing.isEmpty())
        throw DatabaseError{QStringLiteral("The table %1 lacks the column(s) %2.")
                                .arg(table, missing.join(QStringLiteral(", ")))};
}

void RegisterDatabase::exec(const QString& statement, const QVariantList& values) {
    run(statement, values);
}

QList<ChipRow> RegisterDatabase::chips(QStringList& unusable) {
    QList<ChipRow> chips;
    QSqlQuery query = run(QStringLiteral("SELECT ") + chipColumns.join(u',') +
                          QStringLiteral(" FROM main.Chip ORDER BY rowid"));
    while (query.next()) {
        ChipRow chip;
        chip.name = text(query.value(1));
        const std::optional<long long> id = integerValue(query.value(0).toString());
        if (!id || *id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max()) {
            unusable.append(QStringLiteral("The chip %1 has %2 in column ChipID, no whole number.")
                                .arg(chip.name, query.value(0).toString()));
            continue;
        }
        chip.id = int(*id);
        chip.projectNr = text(query.value(2));
        QString missing;
        for (int column : {3, 4, 7}) {
            if (missing.isEmpty() && query.value(column).isNull())
                missing = chipColumns[column];
        }
        if (!missing.isEmpty()) {
            unusable.append(
                QStringLiteral("The chip %1 has no value in column %2.").arg(chip.name, missing));
            continue;
        }
        const std::optional<int> txSize = fifoSize(query.value(3));
        const std::optional<int> rxSize = fifoSize(query.value(4));
        if (!txSize || !rxSize) {
            const int column = txSize ? 4 : 3;
            unusable.append(QStringLiteral("The chip %1 has %2 in column %3, no FIFO size from 0 "
                                           "to %4 bytes.")
                                .arg(chip.name, query.value(column).toString(), chipColumns[column])
                                .arg(MaxFifoSize));
            continue;
        }
        chip.txFifoSize = *txSize;
        chip.rxFifoSize = *rxSize;
        chip.txFifoAddress = text(query.value(5));
        chip.rxFifoAddress = text(query.value(6));
        const std::optional<bool> nffs = yesNo(query.value(7));
        if (!nffs) {
            unusable.append(noYesNo(QStringLiteral("The chip %1").arg(chip.name), query.value(7),
                                    chipColumns[7]));
            continue;
        }
        chip.nFFS_control = *nffs;
        chips.append(chip);
    }
    return chips;
}

void RegisterDatabase::clearWorktables() {
    // Emptied without the work tables' journal: with it, each page of a large chip's rows is
    // copied into the journal before it is freed, a tenth of a second at 100,000 registers.
    // Nothing emptied here is ever rolled back; the journal is back for whatever follows.
    QSqlQuery mode = run(QStringLiteral("PRAGMA temp.journal_mode"));
    const QString journal = mode.next() ? mode.value(0).toString() : QString();
    mode.finish();
    const auto restore = [&] {
        if (!journal.isEmpty())
            exec(QStringLiteral("PRAGMA temp.journal_mode = ") + journal);
    };
    exec(QStringLiteral("PRAGMA temp.journal_mode = OFF"));
    try {
        exec(QStringLiteral("DELETE FROM temp.Setting"));
        exec(QStringLiteral("DELETE FROM temp.RXFIFO"));
        exec(QStringLiteral("DELETE FROM temp.TXFIFO"));
    } catch (const DatabaseError&) {
        restore();
        throw;
    }
    restore();
}

bool RowSlices::next() {
    if (source_.next())
        return true;
    if (source_.lastError().isValid())
        throw DatabaseError{source_.lastError().text()};
    sourceDone_ = true;
    source_.finish();
    return false;
}

QString SettingsFill::sourceStatement(bool byAddress) {
    // Equal names (or addresses, which the fill refuses) in the order they were stored, whether
    // an index gives the order or a sort does.
    return QStringLiteral("SELECT Address, Name, Description, DefaultValue, ") +
           flagColumns.join(u',') + u',' + bitColumns(8).join(u',') +
           QStringLiteral(", rowid FROM main.Register WHERE ChipID = ? AND Databits = 8 ORDER BY "
                          "%1 COLLATE NOCASE, rowid")
               .arg(byAddress ? QStringLiteral("Address") : QStringLiteral("Name"));
}

SettingsFill::SettingsFill(RegisterDatabase& db, int chipId, bool byAddress) : db_(db) {
    QSqlQuery count =
        run(QStringLiteral("SELECT COUNT(*) FROM main.Register WHERE ChipID = ? AND Databits = 8"),
            {chipId});
    total_ = countOf(count);
    // Grown as the registers come, the set would be copied whole at each doubling.
    addresses_.reserve(total_);
    source_ = run(sourceStatement(byAddress), {chipId});
    insert_ = prepared(QStringLiteral("INSERT INTO temp.Setting (") + workColumns +
                       QStringLiteral(", Stored) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
                                      "?)"));
}

bool SettingsFill::step(qsizetype count) {
    // The source's columns: four texts, the flags, bit7 to bit0, then the register's row.
    const int storedColumn = 4 + int(flagColumns.size()) + 8;
    QSqlDatabase db = connection();
    db.transaction();
    try {
        for (qsizetype n = 0; n < count && next(); ++n) {
            WorkRow row = nextRow();
            QVariantList values{row.address, row.hexValue, row.binaryValue, row.name};
            for (int i = 7; i >= 0; --i)
                values.append(row.bits[i]);
            values += {int(row.r),       int(row.w),
                       row.description,  int(row.testReg),
                       int(row.rfReg),   int(row.digitalReg),
                       int(row.miscReg), int(row.statusReg),
                       row.defaultValue, source_.value(storedColumn)};
            runPrepared(insert_, values);
            rows_.append(std::move(row));
            ++copied_;
        }
    } catch (const DatabaseError&) {
        db.rollback();
        db_.exec(QStringLiteral("DELETE FROM temp.Setting"));
        throw;
    }
    db.commit();
    return sourceDone_;
}

QString SettingsRead::sourceStatement(const QString& clause) {
    return QStringLiteral("SELECT ") + workColumns + QStringLiteral(" FROM temp.Setting ") + clause;
}

SettingsRead::SettingsRead(const QString& clause) {
    // The count's own ORDER BY orders its one row: nothing is sorted for it.
    QSqlQuery count = run(QStringLiteral("SELECT COUNT(*) FROM temp.Setting ") + clause);
    total_ = countOf(count);
    source_ = run(sourceStatement(clause));
}

bool SettingsRead::step(qsizetype count) {
    for (qsizetype n = 0; n < count && next(); ++n) {
        rows_.append(workRow(source_, shared_));
        ++copied_;
    }
    return sourceDone_;
}

WorkRow SettingsFill::nextRow() {
    const auto shared = [this](const QVariant& value) { return *shared_.insert(text(value)); };
    WorkRow row;
    row.address = text(source_.value(0));
    const QString what = QStringLiteral("Register %1").arg(row.address);
    // Registers are found by their address: a second row for one would be listed beside the
    // first, and every write to either would go to the same register.
    const QString key = row.address.toUpper();
    if (addresses_.contains(key))
        throw DatabaseError{what + QStringLiteral(" has more than one row for the chip.")};
    addresses_.insert(key);
    const QVariant defaultValue = source_.value(3);
    if (defaultValue.isNull())
        throw DatabaseError{what + QStringLiteral(" has no DefaultValue.")};
    row.defaultValue = shared(defaultValue);
    row.hexValue = row.defaultValue;
    row.binaryValue = *shared_.insert(binaryValue(row.defaultValue));
    row.name = text(source_.value(1));
    row.description = text(source_.value(2));
    // The source's columns: four texts, the flags, then bit7 to bit0.
    constexpr int firstFlag = 4;
    const int firstBit = firstFlag + int(flagColumns.size());
    for (int i = 0; i < 8; ++i)
        row.bits[i] = shared(source_.value(firstBit + 7 - i));
    const auto yes = [&](const char* column) {
        const qsizetype index = flagColumns.indexOf(QString::fromLatin1(column));
        return flag(source_, firstFlag + int(index), flagColumns[index], what);
    };
    // The first bad flag is the one named: R and W before the classes.
    row.r = yes("R");
    row.w = yes("W");
    row.testReg = yes("TestReg");
    row.rfReg = yes("RFReg");
    row.digitalReg = yes("DigitalReg");
    row.miscReg = yes("MiscReg");
    row.statusReg = yes("StatusReg");
    return row;
}

void RegisterDatabase::fillFifo(Fifo fifo, int size) {
    QSqlDatabase db = connection();
    db.transaction();
    for (int item = 1; item <= size; ++item)
        exec(QStringLiteral("INSERT INTO temp.%1 (Item) VALUES (?)").arg(fifoTable(fifo)), {item});
    db.commit();
}

QList<StatusRegister> RegisterDatabase::statusRegisters(int chipId) {
    QList<StatusRegister> registers;
    QSqlQuery query = run(QStringLiteral("SELECT Address, Name, ") + bitColumns(16).join(u',') +
                              QStringLiteral(" FROM main.Register WHERE ChipID = ? AND "
                                             "StatusReg <> 0 ORDER BY rowid"),
                          {chipId});
    while (query.next()) {
        StatusRegister status;
        status.address = text(query.value(0));
        status.name = text(query.value(1));
        for (int k = 0; k < 16; ++k)
            status.bits[k] = text(query.value(QStringLiteral("bit%1").arg(k)));
        registers.append(status);
    }
    return registers;
}

QList<WorkRow> RegisterDatabase::workRows(const QString& clause) {
    SettingsRead read(clause);
    read.step(std::numeric_limits<qsizetype>::max());
    return read.takeRows();
}

void RegisterDatabase::storeValue(const QString& address, const QString& hex) {
    storeValues({{address, hex}});
}

void RegisterDatabase::storeValues(const QList<std::pair<QString, QString>>& values) {
    QSqlDatabase db = connection();
    db.transaction();
    try {
        QSqlQuery update = prepared(QStringLiteral(
            "UPDATE temp.Setting SET HexValue = ?, BinaryValue = ? WHERE Address = ? "
            "COLLATE NOCASE"));
        for (const auto& [address, hex] : values)
            runPrepared(update, {hex, binaryValue(hex), address});
    } catch (const DatabaseError&) {
        db.rollback();
        throw;
    }
    db.commit();
}

QList<FifoRow> RegisterDatabase::fifoRows(Fifo fifo) {
    QList<FifoRow> rows;
    const bool rx = fifo == Fifo::Rx;
    QSqlQuery query =
        run(QStringLiteral("SELECT Item, Hex%1 FROM temp.%2 ORDER BY rowid")
                .arg(rx ? QStringLiteral(", Expected, Error") : QString(), fifoTable(fifo)));
    while (query.next()) {
        FifoRow row;
        row.item = storedNumber(query.value(0));
        row.hex = text(query.value(1));
        if (rx) {
            row.expected = text(query.value(2));
            row.error = text(query.value(3));
        }
        rows.append(row);
    }
    return rows;
}

void RegisterDatabase::setFifoHex(Fifo fifo, int item, const QString& hex) {
    exec(QStringLiteral("UPDATE temp.%1 SET Hex = ? WHERE Item = ?").arg(fifoTable(fifo)),
         {hex, item});
}

void RegisterDatabase::setExpected(int item, const QString& expected) {
    exec(QStringLiteral("UPDATE temp.RXFIFO SET Expected = ? WHERE Item = ?"), {expected, item});
}

void RegisterDatabase::setError(int item, const QString& error) {
    const std::optional<long long> count = integerValue(error);
    exec(QStringLiteral("UPDATE temp.RXFIFO SET Error = ? WHERE Item = ?"),
         {count ? QVariant(*count) : QVariant(), item});
}

} // namespace krv::console
