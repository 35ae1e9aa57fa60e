/*
 * Tests the console's register database, kept as KRV.db in the program folder. It covers the SQL
 * script splitter, seeding a missing file with the demo chips, and reporting each kind of bad
 * table, row and value. It also covers unusable and locked files, FIFO size bounds, the cost of
 * large chips, and unloading the console form. Each test builds a ConsoleRig, prepares the file
 * with makeDatabase or by hand where it needs one, and only then calls open(), so the console
 * reads the file as prepared. Checks look at the chip list, the work table and the messages the
 * rig's dialogs collected.
 */
#include "common/programfolder.h"
#include "console/registerdatabase.h"
#include "console/seed/sqlscript.h"
#include "console/worktablemodel.h"
#include "consolerig.h"
#include "waitlimit.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <optional>
#include <time.h>

using namespace krv;
using krv::test::ConsoleRig;
using krv::test::makeDatabase;
using krv::test::sizedChips;

namespace {

// Passed through the test data as an int and cast back in the switch of unusableFilesAreReported.
enum class Trouble { NotADatabase, CannotBeCreated, Locked };

// Another program holding the database file so that it can be neither read nor written.
class Lock : public test::HeldDatabase {
public:
    // The exclusive transaction lasts as long as the object, so tests keep it in a std::optional
    // and end the lock by resetting it.
    explicit Lock(const QString& path) : HeldDatabase(path, QStringLiteral("BEGIN EXCLUSIVE")) {}
};

// CLOCK_PROCESS_CPUTIME_ID counts the processor time of the whole process, so time spent waiting
// is left out; tv_sec 2 and tv_nsec 500000000 give 2.5 seconds.
double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

class DatabaseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The semicolon in the comment and the one inside quotes split nothing, the comment and the
    // blank line are dropped, and a last statement without a semicolon still counts.
    void statementsSplitOutsideQuotesAndComments() {
        QCOMPARE(console::sqlStatements("-- a; comment\nSELECT 'a;b';\n\nSELECT 2"),
                 QStringList({"SELECT 'a;b'", "SELECT 2"}));
    }

    // The demo script gives two chips, none of them chosen, and seeding a missing file raises no
    // message.
    void aMissingDatabaseIsCreatedFromTheDemoChips() {
        ConsoleRig c;
        QVERIFY(c.open());
        QVERIFY(QFile::exists(ProgramFolder::file(QStringLiteral("KRV.db"))));
        QCOMPARE(c.spi->ChipSelect->count(), 2);
        QCOMPARE(c.spi->ChipSelect->currentIndex(), -1);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    void troubleIsReportedAndTheWindowStaysUsable_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("chipsLeft");
        // Both tables exist with their columns and no rows; each row below appends inserts to
        // them. An empty chip column means the trouble shows when the chip list loads, a chip name
        // that it shows once that chip is chosen.
        const QString chip = "CREATE TABLE Chip (ChipID, Name, ProjectNr, TxFifoSize, RxFifoSize, "
                             "TxFifoAddress, RxFifoAddress, nFFS_control);";
        const QString reg =
            "CREATE TABLE Register (ChipID, Address, Name, Description, Databits, TestReg, "
            "RFReg, DigitalReg, MiscReg, StatusReg, R, W, bit15, bit14, bit13, bit12, bit11, "
            "bit10, bit9, bit8, bit7, bit6, bit5, bit4, bit3, bit2, bit1, bit0, DefaultValue);";
        // A missing or incomplete table leaves no chip in the list at all.
        QTest::newRow("missing table") << chip << ""
                                       << "The table Register is missing." << 0;
        QTest::newRow("missing column") << QString(chip).replace(", nFFS_control", "") + reg << ""
                                        << "The table Chip lacks the column(s) nFFS_control." << 0;
        // One bad chip row leaves out that chip only.
        QTest::newRow("null size")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', NULL, 0, NULL, NULL, 0);" +
                   "INSERT INTO Chip VALUES (2, 'Y', 'P', 0, 0, NULL, NULL, 0);"
            << ""
            << "The chip X has no value in column TxFifoSize." << 1;
        // A size far beyond any chip's FIFO would fill the work tables without end.
        QTest::newRow("huge size")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 1e9, 16, NULL, NULL, 0);" +
                   "INSERT INTO Chip VALUES (2, 'Y', 'P', 16, 16, NULL, NULL, 0);"
            << ""
            << "The chip X has 1e+09 in column TxFifoSize, no FIFO size from 0 to 256 bytes." << 1;
        // Both ends of the range are checked: -1 fails below as 1e9 fails above, and 1e9 is named
        // in the form 1e+09.
        QTest::newRow("negative size")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 16, -1, NULL, NULL, 0);" +
                   "INSERT INTO Chip VALUES (2, 'Y', 'P', 16, 16, NULL, NULL, 0);"
            << ""
            << "The chip X has -1 in column RxFifoSize, no FIFO size from 0 to 256 bytes." << 1;
        // Two bad chips are both named in one message, a CR LF between them, and only Z stays in
        // the list.
        QTest::newRow("size as text")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 16, 'many', NULL, NULL, 0);" +
                   "INSERT INTO Chip VALUES (2, 'Y', 'P', 257, 16, NULL, NULL, 0);" +
                   "INSERT INTO Chip VALUES (3, 'Z', 'P', 16, 16, NULL, NULL, 0);"
            << ""
            << "The chip X has many in column RxFifoSize, no FIFO size from 0 to 256 bytes.\r\n"
               "The chip Y has 257 in column TxFifoSize, no FIFO size from 0 to 256 bytes."
            << 1;
        // Register trouble needs the chip chosen: X loads into the list, and the message comes
        // when its registers are read.
        QTest::newRow("null default")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 0, 0, NULL, NULL, 0);" +
                   "INSERT INTO Register (ChipID, Address, Databits, TestReg, RFReg, "
                   "DigitalReg, MiscReg, StatusReg, R, W) VALUES (1, '01', 8, 0,0,0,0,0,1,1);"
            << "X"
            << "Register 01 has no DefaultValue." << 1;
        QTest::newRow("null flag")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 0, 0, NULL, NULL, 0);" +
                   "INSERT INTO Register (ChipID, Address, Databits, TestReg, RFReg, "
                   "DigitalReg, MiscReg, StatusReg, R, W, DefaultValue) VALUES "
                   "(1, '01', 8, 0,0,0,0,0,NULL,1,'00');"
            << "X"
            << "Register 01 has no value in column R." << 1;
        // A flag written as a word would read as No: the register would be taken as one that
        // cannot be read.
        QTest::newRow("flag as a word")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 0, 0, NULL, NULL, 0);" +
                   "INSERT INTO Register (ChipID, Address, Databits, TestReg, RFReg, "
                   "DigitalReg, MiscReg, StatusReg, R, W, DefaultValue) VALUES "
                   "(1, '01', 8, 0,0,0,0,0,'True',1,'00');"
            << "X"
            << "Register 01 has True in column R, no Yes/No value (0 for No, another whole "
               "number for Yes)."
            << 1;
        // -1 is a whole number other than 0, so chip Y counts as Yes and stays.
        QTest::newRow("chip flag as a word")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 0, 0, NULL, NULL, 'Yes');" +
                   "INSERT INTO Chip VALUES (2, 'Y', 'P', 0, 0, NULL, NULL, -1);"
            << ""
            << "The chip X has Yes in column nFFS_control, no Yes/No value (0 for No, another "
               "whole number for Yes)."
            << 1;
        // A chip whose ChipID is no whole number is named by its Name, X.
        QTest::newRow("chip number as a word")
            << chip + reg + "INSERT INTO Chip VALUES ('one', 'X', 'P', 0, 0, NULL, NULL, 0);" +
                   "INSERT INTO Chip VALUES (2, 'Y', 'P', 0, 0, NULL, NULL, 0);"
            << ""
            << "The chip X has one in column ChipID, no whole number." << 1;
        // Load Defaults would write the second row's default twice.
        QTest::newRow("one address twice")
            << chip + reg + "INSERT INTO Chip VALUES (1, 'X', 'P', 0, 0, NULL, NULL, 0);" +
                   "INSERT INTO Register (ChipID, Address, Databits, TestReg, RFReg, "
                   "DigitalReg, MiscReg, StatusReg, R, W, DefaultValue) VALUES "
                   "(1, '0A', 8, 0,0,0,0,0,1,1,'00'), (1, '0a', 8, 0,0,0,0,0,1,1,'11');"
            << "X"
            << "has more than one row for the chip." << 1;
    }
    void troubleIsReportedAndTheWindowStaysUsable() {
        QFETCH(QString, script);
        QFETCH(QString, chip);
        QFETCH(QString, reason);
        QFETCH(int, chipsLeft);
        ConsoleRig c;
        makeDatabase(script);
        QVERIFY(c.open());
        QCOMPARE(c.spi->ChipSelect->count(), chipsLeft);
        if (!chip.isEmpty())
            c.choose(chip);
        // Exactly one message, whichever step met the trouble.
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        QVERIFY2(c.rig.dialogs().messages[0].text.contains(reason),
                 qPrintable(c.rig.dialogs().messages[0].text));
        // The work table stays empty even when a chip was chosen, so no half-read register set is
        // shown.
        QCOMPARE(c.spi->settingsModel()->rowCount(), 0);
        // Entering a voltage still sends its command to the board, so the trouble did not leave
        // the window stuck.
        test::enter(c.spi->Voltage, QStringLiteral("3"));
        QCOMPARE(c.sent(), QStringList{"V98"});
    }

    void unusableFilesAreReported_data() {
        QTest::addColumn<int>("trouble");
        QTest::newRow("not a database") << int(Trouble::NotADatabase);
        QTest::newRow("cannot be created") << int(Trouble::CannotBeCreated);
        QTest::newRow("locked") << int(Trouble::Locked);
    }
    void unusableFilesAreReported() {
        QFETCH(int, trouble);
        ConsoleRig c;
        const QString path = ProgramFolder::file(QStringLiteral("KRV.db"));
        // Declared outside the switch so that the lock, once emplaced, outlives its case and holds
        // until the test ends.
        std::optional<Lock> lock;
        switch (Trouble(trouble)) {
        case Trouble::NotADatabase: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 4096 bytes of x make a file that SQLite cannot open as a database.
            file.write(QByteArray(4096, 'x'));
            break;
        }
        case Trouble::CannotBeCreated:
            // The file's place lies in a folder that does not exist.
            QVERIFY(QFile::link(c.rig.folder() + QStringLiteral("/missing/KRV.db"), path));
            break;
        case Trouble::Locked:
            makeDatabase(console::demoChipScript());
            lock.emplace(path);
            break;
        }
        // Each trouble ends the same way: open() still succeeds, with one message titled Register
        // database, an empty chip list and a working window.
        QVERIFY(c.open());
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("Register database"));
        QCOMPARE(c.spi->ChipSelect->count(), 0);
        test::enter(c.spi->Voltage, QStringLiteral("3"));
        QCOMPARE(c.sent(), QStringList{"V98"});
    }

    void aLockedDatabaseIsTriedAgainWhenTheChipListOpens() {
        ConsoleRig c;
        const QString path = ProgramFolder::file(QStringLiteral("KRV.db"));
        makeDatabase(console::demoChipScript());
        auto lock = std::make_optional<Lock>(path);
        QVERIFY(c.open());
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        // The SQLite error text is passed on, followed by the note that a later opening of the
        // list retries.
        QVERIFY(c.rig.messageTexts()[0].contains(QStringLiteral("database is locked")));
        QVERIFY(c.rig.messageTexts()[0].endsWith(
            QStringLiteral("The chip list tries again when it is opened.")));
        QCOMPARE(c.spi->ChipSelect->count(), 0);
        // Still locked: the next opening says so again.
        c.spi->ChipSelect->showPopup();
        c.spi->ChipSelect->hidePopup();
        QCOMPARE(c.rig.dialogs().messages.size(), 2);
        QCOMPARE(c.spi->ChipSelect->count(), 0);

        // With the lock released, the next opening loads both chips and adds no message.
        lock.reset();
        c.spi->ChipSelect->showPopup();
        c.spi->ChipSelect->hidePopup();
        QCOMPARE(c.spi->ChipSelect->count(), 2);
        QCOMPARE(c.rig.dialogs().messages.size(), 2);
        c.choose(QStringLiteral("DEMO-REG"));
        // DEMO-REG fills the work table with 12 rows.
        QCOMPARE(c.spi->settingsModel()->rowCount(), 12);
        // Once the list stands, opening it again reads nothing anew.
        c.spi->ChipSelect->showPopup();
        c.spi->ChipSelect->hidePopup();
        QCOMPARE(c.spi->ChipSelect->currentText(), QStringLiteral("DEMO-REG"));
        QCOMPARE(c.spi->settingsModel()->rowCount(), 12);
    }

    // The largest FIFO a chip may have is shown whole, and sizes stored as text or with a
    // fraction (as older databases hold them) are taken as numbers.
    void fifoSizesUpToTheBoundAreTaken() {
        // 256 is the upper bound itself, and the text '31.5' must be taken as a number; it gives
        // 32 rows.
        ConsoleRig c;
        makeDatabase(console::demoChipScript() +
                     ";UPDATE Chip SET TxFifoSize = 256, RxFifoSize = '31.5' WHERE ChipID = 1;");
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QCOMPARE(c.spi->fifoModel(console::Fifo::Tx)->rowCount(), 256);
        QCOMPARE(c.spi->fifoModel(console::Fifo::Rx)->rowCount(), 32);
    }

    // A chip of any size costs what its registers cost: selecting it and loading its defaults
    // take ten times the processor time for ten times the registers, not a hundred times as a
    // look-up or a statement per value that passes every row would. Processor time, and a
    // factor far from either, so that a busy machine does not decide.
    void aLargeChipCostsInProportionToItsSize() {
        ConsoleRig c;
        // Two chips, C1000 and C10000, with those numbers of registers.
        makeDatabase(sizedChips({1000, 10000}));
        QVERIFY(c.open());
        SPI* spi = c.spi;
        QHash<int, double> cost;
        // Each size runs twice and the later time overwrites the first, so the first pass, which
        // may pay one-off costs, does not count.
        for (const int size : {1000, 10000, 1000, 10000}) {
            const double start = cpuSeconds();
            c.choose(QStringLiteral("C%1").arg(size));
            // Loading a chip goes on after choose() returns, so the test waits for it to end
            // before loading defaults.
            QVERIFY(test::waitUntil([spi] { return !spi->chipLoading(); }));
            spi->Defaults->click();
            cost[size] = cpuSeconds() - start;
            QCOMPARE(spi->settingsModel()->rowCount(), size);
        }
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        // Neither choosing a chip nor loading its defaults sends anything to the board.
        QVERIFY(c.sent().isEmpty());
        const QModelIndex last = spi->settingsModel()->index(9999, console::WorkTableModel::Hex);
        // The ten-thousandth row's Hex cell shows that the defaults reached the end of the table.
        QCOMPARE(last.data().toString(), QStringLiteral("0F"));
        // Linear cost gives about 10 times and a per-row search about 100, so 20 stands far from
        // both. For example, with 0.1 s for 1,000 registers, 10,000 must take under 2 s.
        QVERIFY2(cost[10000] < 20 * cost[1000],
                 qPrintable(QStringLiteral("%1 s for 1,000 registers, %2 s for 10,000")
                                .arg(cost[1000])
                                .arg(cost[10000])));
    }

    void closingUnloadsAndReopeningStartsEmpty() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        QVERIFY(c.rig.main().mnuSPI->isChecked());
        // Unloading unchecks the menu entry at once, but the form goes away only later in the
        // event loop, hence the wait.
        c.rig.main().unloadForm(QStringLiteral("SPI"));
        QVERIFY(!c.rig.main().mnuSPI->isChecked());
        QVERIFY(QTest::qWaitFor([&] { return c.rig.main().loadedForm("SPI") == nullptr; },
                                krv::test::waitLimitMs()));
        // The menu then loads a new SPI form that holds no rows and finds no work rows left in its
        // database.
        c.rig.main().mnuSPI_Click();
        auto* again = c.rig.main().loadedForm<SPI>(QStringLiteral("SPI"));
        QVERIFY(again);
        QCOMPARE(again->settingsModel()->rowCount(), 0);
        QCOMPARE(again->database()->workRows("").size(), 0);
    }
};

QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
