/*
 * Simulates a register chip behind the board's "S2", "WS" and "RS" commands. A chip's registers
 * and FIFO addresses come from the demo seed script, run into a throwaway in-memory SQLite
 * database. installRegisterChip wraps the board's existing handlers for those commands. Each
 * wrapper still runs the original checks and reply, while the chip also sees register writes,
 * register reads and FIFO bytes. Bytes pushed through the transmit FIFO address or stream writes
 * land in the same queue that receive-address reads and stream reads pop, so sent bytes come back.
 */
#include "registerchip.h"

#include "boardsimulator.h"
#include "common/numbers.h"
#include "console/seed/sqlscript.h"
#include "replies.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace krv::sim {

namespace {

// "1F" gives 31. Text that does not parse, or gives a value above 0xFF, gives -1, which matches no
// real address.
int hexAddress(const QVariant& value) {
    const std::optional<long long> address = hexValue(value.toString());
    return address && *address <= 0xFF ? int(*address) : -1;
}

// Runs `work` on a private in-memory database made from the seed script.
template <typename Work> void withSeed(Work work) {
    // A fresh UUID names each connection, so no two calls share a connection name.
    const QString connection = QStringLiteral("krv-sim-seed-") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // work runs only if the database opened and the script's result is empty; otherwise the
        // caller's result stays unset.
        if (db.open() && console::runSqlScript(db, console::demoChipScript()).isEmpty())
            work(db);
        db.close();
    }
    // This is called after the inner block has ended, so no QSqlDatabase handle for the connection
    // still exists when it is removed.
    QSqlDatabase::removeDatabase(connection);
}

// The argument of a console command: the blank after the command letters is optional.
QString argumentOf(const QString& argument) {
    // " 1234" and "1234" both give "1234"; only one leading blank is dropped.
    return argument.startsWith(u' ') ? argument.mid(1) : argument;
}

bool isHexOfLength(const QString& text, int length) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]*$"));
    return text.size() == length && hex.match(text).hasMatch();
}

} // namespace

// Matches the name case-insensitively. It returns nullopt when no chip has that name or the seed
// fails. Registers with invalid addresses are skipped, and an unparsable width or default value
// becomes 0.
std::optional<RegisterChip> RegisterChip::demo(const QString& name) {
    std::optional<RegisterChip> chip;
    withSeed([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral("SELECT ChipID, Name, TxFifoAddress, RxFifoAddress FROM "
                                     "Chip WHERE Name = ? COLLATE NOCASE"));
        query.addBindValue(name);
        if (!query.exec() || !query.next())
            return;
        RegisterChip found;
        found.name = query.value(1).toString();
        found.txFifoAddress = hexAddress(query.value(2));
        found.rxFifoAddress = hexAddress(query.value(3));
        QSqlQuery registers(db);
        registers.prepare(QStringLiteral(
            "SELECT Address, Databits, DefaultValue FROM Register WHERE ChipID = ?"));
        registers.addBindValue(query.value(0));
        registers.exec();
        while (registers.next()) {
            const int address = hexAddress(registers.value(0));
            if (address < 0)
                continue;
            found.registers[address] = {
                int(integerValue(registers.value(1).toString()).value_or(0)),
                quint16(hexValue(registers.value(2).toString()).value_or(0))};
        }
        chip = found;
    });
    return chip;
}

// Names come in ChipID order; the list is empty if the seed fails.
QStringList RegisterChip::demoNames() {
    QStringList names;
    withSeed([&](QSqlDatabase& db) {
        QSqlQuery query(QStringLiteral("SELECT Name FROM Chip ORDER BY ChipID"), db);
        while (query.next())
            names.append(query.value(0).toString());
    });
    return names;
}

// Reading the receive FIFO address consumes a byte. An unknown address reads 0 without adding an
// entry.
quint16 RegisterChip::read(int address) {
    if (address == rxFifoAddress)
        return pop();
    const auto found = registers.find(address);
    return found == registers.end() ? 0 : found->second.value;
}

void RegisterChip::write(int address, quint8 value) {
    if (address == txFifoAddress) {
        push(value);
        return;
    }
    // Any other address stores the byte, and creates an entry if the address was unknown.
    registers[address].value = value;
}

void RegisterChip::push(quint8 byte) {
    // Each byte is XORed with the next queued flip, which is then used up; with no flips queued,
    // it goes in unchanged.
    fifo_.append(quint8(byte ^ (flips_.isEmpty() ? 0 : flips_.takeFirst())));
}

quint8 RegisterChip::pop() {
    // An empty FIFO reads 0.
    return fifo_.isEmpty() ? 0 : fifo_.takeFirst();
}

// The handlers already registered are captured here, so the commands must exist before
// installation. fifoSelected holds the board by reference, so the board must outlive these
// handlers.
void installRegisterChip(BoardSimulator& board, std::shared_ptr<RegisterChip> chip) {
    const CommandHandler wordWrite = board.command(QStringLiteral("S2"));
    const CommandHandler streamWrite = board.command(QStringLiteral("WS"));
    const CommandHandler streamRead = board.command(QStringLiteral("RS"));
    const auto fifoSelected = [&board] { return board.lineState(3) == QStringLiteral("L"); };

    // The original handler runs first and its reply is discarded. In "8512", address 0x85 is at
    // least 0x80, so 0x12 is written to register 0x05. Below 0x80 the word is a read, and the
    // reply shows a high byte only for registers wider than 8 bits.
    board.addCommand(QStringLiteral("S2"), [wordWrite, chip](const QString& argument) -> Reply {
        const QString word = argumentOf(argument);
        if (!isHexOfLength(word, 4))
            return replies::error();
        wordWrite(word);
        const int address = int(hexValue(word.left(2)).value_or(0));
        const int value = int(hexValue(word.mid(2)).value_or(0));
        if (address >= 0x80) {
            chip->write(address - 0x80, quint8(value));
            return replies::ok();
        }
        const auto found = chip->registers.find(address);
        const bool wide = found != chip->registers.end() && found->second.width > 8;
        const quint16 read = chip->read(address);
        return replies::registerWord(wide ? quint8(read >> 8) : 0, quint8(read));
    });
    board.addCommand(QStringLiteral("WS"),
                     [streamWrite, chip, fifoSelected](const QString& argument) -> Reply {
                         const QString bytes = argumentOf(argument);
                         Reply reply = streamWrite(bytes);
                         if (fifoSelected() && reply == replies::ok()) {
                             for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
                                 chip->push(quint8(hexValue(bytes.mid(i, 2)).value_or(0)));
                         }
                         return reply;
                     });
    board.addCommand(
        QStringLiteral("RS"), [streamRead, chip, fifoSelected](const QString& argument) -> Reply {
            const QString rest = argumentOf(argument);
            if (!rest.isEmpty())
                return replies::error();
            // With the FIFO selected, the popped byte replaces the original handler's reply
            // entirely.
            return fifoSelected() ? replies::statusByte(chip->pop()) : streamRead(rest);
        });
}

} // namespace krv::sim
