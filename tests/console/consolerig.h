#pragma once

#include "app/ismmain.h"
#include "common/programfolder.h"
#include "console/seed/sqlscript.h"
#include "console/spi.h"
#include "sim/registerchip.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

namespace krv::test {

// A console on a connected simulated board with a demonstration register chip behind it.
struct ConsoleRig {
    Rig rig;
    std::shared_ptr<sim::RegisterChip> chip;
    SPI* spi = nullptr;

    // Connects the board (unless told not to), opens the console and clears what the board
    // received so far.
    bool open(const QString& chipName = QStringLiteral("DEMO-REG"), bool connect = true) {
        chip = std::make_shared<sim::RegisterChip>(*sim::RegisterChip::demo(chipName));
        sim::installRegisterChip(rig.board(), chip);
        if (connect && !rig.connectBoard())
            return false;
        if (!connect)
            rig.start();
        rig.main().mnuSPI_Click();
        spi = rig.main().loadedForm<SPI>(QStringLiteral("SPI"));
        rig.board().clearReceived();
        return spi != nullptr;
    }
    void choose(const QString& name) {
        spi->ChipSelect->setCurrentIndex(spi->ChipSelect->findText(name));
    }
    QStringList sent() { return rig.board().receivedLines(); }
    // Closes the console at the next pass of the event loop once the board has taken a line:
    // inside the wait for its reply.
    void closeOnLine() {
        QObject::connect(
            &rig.board(), &sim::BoardSimulator::lineReceived, &rig.main(),
            [this] {
                QMetaObject::invokeMethod(
                    &rig.main(), [this] { rig.main().unloadForm(QStringLiteral("SPI")); },
                    Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    }
    // Presses the button with the board silent and closes the console while its first line
    // waits: the operation ends there, quietly.
    void closeDuring(const QString& button) {
        rig.board().setFault(sim::Fault::NoReply);
        closeOnLine();
        spi->findChild<QPushButton*>(button)->click();
        QVERIFY(QTest::qWaitFor([this] { return !rig.main().loadedForm("SPI"); },
                                krv::test::waitLimitMs()));
        QCOMPARE(sent().size(), 1);
        QVERIFY(rig.dialogs().messages.isEmpty());
    }
    // A file in the test's folder, and what the next file dialog answers.
    QString file(const QString& name) { return rig.folder() + u'/' + name; }
    void answerFile(const QString& path) { rig.dialogs().files.append(path); }
    QByteArray bytes(const QString& name) {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& bytes) {
        QFile f(file(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Replaces the program folder's database by one made from the script.
inline void makeDatabase(const QString& script) {
    const QString path = ProgramFolder::file(QStringLiteral("KRV.db"));
    QFile::remove(path);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QCOMPARE(console::runSqlScript(db, script), QString());
        db.close();
    }
    QSqlDatabase::removeDatabase("fixture");
}

// A database of chips of the given sizes, as a user adds them with sqlite3: chip n is named "C"
// and its size. Its first `reachable` registers (at most 128) stand at the addresses 00 to 7F,
// readable and writable, the others at addresses of an X and four digits, after them in either
// order, which no register command reaches: neither read nor written.
inline QString sizedChips(const QList<int>& sizes, int reachable = 0) {
    QString script = QStringLiteral(
        "CREATE TABLE Chip (ChipID, Name, ProjectNr, TxFifoSize, RxFifoSize, TxFifoAddress, "
        "RxFifoAddress, nFFS_control);"
        "CREATE TABLE Register (ChipID, Address, Name, Description, Databits, TestReg, RFReg, "
        "DigitalReg, MiscReg, StatusReg, R, W, bit15, bit14, bit13, bit12, bit11, bit10, bit9, "
        "bit8, bit7, bit6, bit5, bit4, bit3, bit2, bit1, bit0, DefaultValue);");
    for (int id = 1; id <= sizes.size(); ++id) {
        // Placed by hand: printf's own per cent signs would read as places for arg().
        script +=
            QStringLiteral("INSERT INTO Chip VALUES (ID, 'CSIZE', 'P', 0, 0, NULL, NULL, 0);"
                           "INSERT INTO Register WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL "
                           "SELECT i + 1 FROM n WHERE i < SIZE - 1) SELECT ID, "
                           "printf(CASE WHEN i < REACH THEN '%02X' ELSE 'X%04X' END, i), "
                           "printf('R%06d', i), 'register ' || i, 8, 0, 1, 0, 0, 0, i < REACH, "
                           "i < REACH, '', '', '', '', '', '', '', '', 'b7', 'b6', 'b5', "
                           "'b4', 'b3', 'b2', 'b1', 'b0', printf('%02X', i % 256) FROM n;")
                .replace(QStringLiteral("SIZE"), QString::number(sizes[id - 1]))
                .replace(QStringLiteral("REACH"), QString::number(std::min(reachable, 128)))
                .replace(QStringLiteral("ID"), QString::number(id));
    }
    return script;
}

// Another program holding the database file in a transaction begun by `begin`: "BEGIN
// EXCLUSIVE" keeps others from reading and writing it, "BEGIN IMMEDIATE" from writing it only.
class HeldDatabase {
public:
    HeldDatabase(const QString& path, const QString& begin) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(begin));
    }
    ~HeldDatabase() {
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;

private:
    static constexpr const char* name = "held";
};

// Types into a box and presses Enter.
inline void enter(QLineEdit* box, const QString& text) {
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace krv::test
