/*
 * Drives the SPI console window through ConsoleRig to check how it reads and writes its files:
 * register sets, window setups, batches and the TX and RX FIFO tables. Each test builds its own
 * rig, opens the console, chooses a demo chip, then clicks the window's buttons. It checks the
 * dialog messages, the register table in the database, the lines the board received, the simulated
 * chip's registers and the bytes of saved files. The helpers consoleState and fileState reduce the
 * window to string lists, so a load can be compared with the state before it or with a
 * save-and-reload round trip. Within a test, each answerFile comes before the click whose file
 * dialog it answers, and clearReceived comes before any step whose sent lines are compared.
 */
#include "console/consolefiles.h"
#include "console/consoletext.h"
#include "console/consolewidgets.h"
#include "console/registerdatabase.h"
#include "console/windowsetup.h"
#include "console/worktablemodel.h"
#include "consolerig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableView>

using namespace krv;
using krv::test::ConsoleRig;

namespace {

// Looks up one table row by its stored address text, so the caller must match the stored case.
// value(0) yields a default row when nothing matches, which makes the result an empty string for
// an unknown address.
QString hexOf(SPI* spi, const QString& address) {
    return spi->database()->workRows("WHERE Address = '" + address + "'").value(0).hexValue;
}

// Selects the box's text, types the text key by key and leaves the box, as a user does.
void typeAndLeave(QLineEdit* box, const QString& text) {
    // Focus goes to the box first so the simulated keys reach it; selecting all makes the typed
    // text replace the old value instead of joining it.
    box->setFocus();
    box->selectAll();
    test::typeText(box, text);
    // A focus-out event is sent straight to the box, so it reacts as when the user leaves it,
    // without another widget having to take focus.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// What the two files stand for: every stored value and every register row of the window, a
// row by the value in force (a refused text stays in its box, unsent, until the user changes it).
QStringList consoleState(SPI* spi) {
    // The first two entries are the two notes; tests that compare only the table and rows drop
    // them with mid(2).
    QStringList state{spi->Notes->text(), spi->GuiNotes->text()};
    // Ordering by rowid keeps the list in a stable order, so two states compare entry by entry.
    for (const console::WorkRow& row : spi->database()->workRows("ORDER BY rowid"))
        state.append(row.address + u'=' + row.hexValue);
    // Each window row gives address|name|value. With an address, the value is read from the table
    // rather than the row's box, so a refused text left in the box does not count. The address is
    // upper-cased because a row can show "7f" while the table stores "7F".
    for (int r = 0; r < console::WindowSetupRows; ++r) {
        const QString address = spi->M_Address[r]->text();
        state.append(
            address + u'|' + spi->M_Name[r]->currentText() + u'|' +
            (address.isEmpty() ? spi->M_Hexvalue[r]->text() : hexOf(spi, address.toUpper())));
    }
    return state;
}

// What every console file stands for: the register set and window setup (consoleState), the
// batches and both FIFO tables.
QStringList fileState(SPI* spi) {
    // Extends consoleState, so a refused file of any kind is caught if it changed the register set
    // or window setup as well as its own part.
    QStringList state = consoleState(spi);
    // Four batches are compared, each as its name and its text.
    for (int b = 0; b < 4; ++b)
        state.append(spi->BatchName[b]->text() + u'|' + spi->batchText(b));
    // The TX table is compared by its byte column and the RX table by its expected column, the one
    // its file fills.
    for (const console::FifoRow& row : spi->fifoModel(console::Fifo::Tx)->rows())
        state.append(row.hex);
    for (const console::FifoRow& row : spi->fifoModel(console::Fifo::Rx)->rows())
        state.append(row.expected);
    return state;
}

// Builds a FIFO content file of sixteen byte lines: fifoLines("A5", "3C") gives "#FIFO", then
// "A5", then fifteen lines of "3C", each ending in CRLF.
QByteArray fifoLines(const QByteArray& first, const QByteArray& rest) {
    return "#FIFO\r\n" + first + "\r\n" + (rest + "\r\n").repeated(15);
}

} // namespace

// Qt Test suite whose private slots run in declaration order. A slot with a _data twin runs once
// for each row that twin adds.
class FilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Saves a DEMO-NFFS register set and checks its exact bytes, loads a hand-written set with
    // loose spacing and unknown addresses, then reloads the saved set and saves it again to get
    // the same bytes.
    void registerSetRoundTrip() {
        ConsoleRig c;
        QVERIFY(c.open(QStringLiteral("DEMO-NFFS")));
        c.choose(QStringLiteral("DEMO-NFFS"));
        c.spi->Notes->setText("bench 3");
        // The name has no extension; the save writes set.txt, as the next line reads it.
        c.answerFile(c.file("set"));
        c.spi->SaveSettings->click();
        QCOMPARE(c.bytes("set.txt"), QByteArray("#CHIP DEMO-NFFS\r\nbench 3\r\n00,3C\r\n01,00\r\n"
                                                "02,10\r\n03,08\r\n0C,00\r\n"));
        c.write("load.txt", "#CHIP other\rnew notes\n 01 , 3 F \r\n02,7\r\n7F,11\r\n05,01\r\n");
        // Unticked before the load, so the check that ENRF[1] is ticked afterwards shows the
        // load's doing.
        c.spi->ENRF[0]->setChecked(false);
        c.answerFile(c.file("load.txt"));
        c.spi->LoadSettings->click();
        QCOMPARE(c.spi->Notes->text(), QStringLiteral("new notes"));
        // The blanks are dropped, so " 3 F " is stored as 3F.
        QCOMPARE(hexOf(c.spi, "01"), QStringLiteral("3F"));
        // A single digit is the value the chip is written with.
        QCOMPARE(hexOf(c.spi, "02"), QStringLiteral("07"));
        QCOMPARE(c.spi->database()->workRows("WHERE Address = '02'").value(0).binaryValue,
                 QStringLiteral("0000 0111"));
        QVERIFY(c.spi->ENRF[1]->isChecked());
        // One message for the two unknown addresses; the table write goes through.
        QCOMPARE(c.rig.messageTexts(),
                 QStringList{"Register addresses 7Fh, 05h do not exist! (lines 5, 6)"});
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("Register Address Error."));
        // The board gets the whole table after the load, not only the file's lines: 03 and 0C keep
        // their saved 08 and 00. A write of register 01 with 3F reads "S2 813F".
        QCOMPARE(c.sent(), QStringList({"S2 813F", "S2 8207", "S2 8308", "S2 8C00"}));
        QCOMPARE(c.chip->registers[0x01].value, quint16(0x3F));

        // The saved set brings back the notes and every value, and saves the same bytes.
        c.rig.board().clearReceived();
        c.answerFile(c.file("set.txt"));
        c.spi->LoadSettings->click();
        // 01 and 02 go back to the 00 and 10 saved in set.txt.
        QCOMPARE(c.sent(), QStringList({"S2 8100", "S2 8210", "S2 8308", "S2 8C00"}));
        c.answerFile(c.file("again.txt"));
        c.spi->SaveSettings->click();
        QCOMPARE(c.bytes("again.txt"), c.bytes("set.txt"));
        // Still only the message from the earlier load; the round trip adds none.
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
    }

    // The file holds an address as hexadecimal digits: it names the register of that value,
    // with or without leading zeros. An address the chip lacks is named with its line, and the
    // rest of the set is still loaded and written.
    void aRegisterAddressIsReadAsANumber_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QString>("message");
        for (const char* address : {"1", "01", "001", "0001"})
            QTest::newRow(address) << QByteArray(address) << QString();
        // The message repeats the address as the file wrote it, so "0080" stays "0080h".
        QTest::newRow("no such register")
            << QByteArray("80") << QStringLiteral("Register address 80h does not exist! (line 3)");
        QTest::newRow("no such register, leading zeros")
            << QByteArray("0080")
            << QStringLiteral("Register address 0080h does not exist! (line 3)");
        // The address 7 is read as a number and still refused, as an unknown one is.
        QTest::newRow("a status register")
            << QByteArray("7") << QStringLiteral("Register address 7h does not exist! (line 3)");
    }
    void aRegisterAddressIsReadAsANumber() {
        QFETCH(QByteArray, address);
        QFETCH(QString, message);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.write("set.txt", "#CHIP DEMO-REG\r\nbench\r\n" + address + ",55\r\n09,12\r\n");
        c.answerFile(c.file("set.txt"));
        c.spi->LoadSettings->click();
        QCOMPARE(c.rig.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        const bool known = message.isEmpty();
        // When the address is refused, register 01 keeps its value from before the load, 01.
        QCOMPARE(hexOf(c.spi, "01"), known ? QStringLiteral("55") : QStringLiteral("01"));
        QCOMPARE(c.chip->registers[0x01].value, quint16(known ? 0x55 : 0x01));
        QVERIFY(c.sent().contains(known ? QStringLiteral("S2 8155") : QStringLiteral("S2 8101")));
        // Register 09 is written either way, so a refused address does not stop the rest of the
        // set.
        QVERIFY(c.sent().contains(QStringLiteral("S2 8912")));
        c.answerFile(c.file("saved.txt"));
        c.spi->SaveSettings->click();
        // The save writes the address as two digits, "01", however the file wrote it.
        QVERIFY(c.bytes("saved.txt").contains(known ? "\r\n01,55\r\n" : "\r\n01,01\r\n"));
    }

    // Every file the console reads takes a blank before or after a value the same way, whatever
    // kind of blank it is: a reader that takes it writes back what reads back to the same
    // window, table and board lines; one that does not refuses the file by line and keeps the
    // window as it was.
    void everyConsoleFileTakesEveryBlankAlike_data() {
        // load and save name the buttons that read and write this kind of file; file holds the
        // bytes to load.
        QTest::addColumn<QString>("load");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("other"); // another file of the kind, to load in between
        QTest::addColumn<QString>("press");    // after the last load, empty for none
        QTest::addColumn<QString>("sentLine"); // which the board then received, empty for none
        QTest::addColumn<QString>("refusal");  // empty when the file is taken
        // Five kinds of blank, each placed before and after a value, across five readers: 5 × 2 ×
        // 5 = 50 rows.
        const std::pair<const char*, QByteArray> blanks[] = {{"space", " "},
                                                             {"tab", "\t"},
                                                             {"no-break space", "\xA0"},
                                                             {"form feed", "\f"},
                                                             {"vertical tab", "\v"}};
        const QString fifoRefusal = QStringLiteral(
            "Error occured:321,A FIFO content file holds one byte a line: two hexadecimal digits "
            "at the start of the line that no third one follows, or one digit alone. Line 2 holds "
            "no such byte. Nothing was loaded.\r\nPlease try again!");
        for (const auto& [blank, b] : blanks) {
            for (const bool before : {true, false}) {
                // Adds a row named after the reader, the blank and its side, such as "batch, tab
                // after".
                const auto row = [&](const char* reader) -> QTestData& {
                    return QTest::newRow(
                        qPrintable(QStringLiteral("%1, %2 %3")
                                       .arg(reader, blank, before ? "before" : "after")));
                };
                // Puts the blank before or after the given value text, as this row places it.
                const auto around = [&](const QByteArray& value) {
                    return before ? b + value : value + b;
                };
                // A character of other spacing is part of the address, which no register has.
                const bool isBlank = b == " " || b == "\t";
                // When taken, the reloaded set sends register 09 with 3C as "S2 893C"; no button
                // is pressed afterwards.
                row("register set")
                    << "LoadSettings"
                    << "SaveSettings"
                    << "#CHIP DEMO-REG\r\nbench\r\n" + around("09") + ',' + around("3C") + "\r\n"
                    << QByteArray("#CHIP DEMO-REG\r\nother\r\n09,11\r\n") << ""
                    << "S2 893C"
                    << (isBlank
                            ? QString()
                            : QStringLiteral(
                                  "No line of \"blank.txt\" sets a register of DEMO-REG (a "
                                  "line \"address,value\" from the third line on). Nothing "
                                  "was loaded or written to the chip. The file names register "
                                  "addresses that do not exist: line 3 (%1h).")
                                  .arg(krv::console::printable(QString::fromLatin1(around("09")))));
                // The window setup and batch readers take every blank, and loading them sends
                // nothing to the board.
                row("window setup") << "LoadGUI"
                                    << "SaveGUI"
                                    << "#CHIP DEMO-REG\r\nbench\r\n" + around("09") + "\r\n"
                                    << QByteArray("#CHIP DEMO-REG\r\nother\r\n01\r\n") << ""
                                    << ""
                                    << "";
                row("batch") << "LoadBach"
                             << "SaveBatch"
                             << "#BATCHNAME Setup\r\n" + around("S2 8955") + "\r\n"
                             << QByteArray("#BATCHNAME Other\r\nH1\r\n") << ""
                             << ""
                             << "";
                // A blank before the byte is refused; one after is taken. Pressing WriteTXff after
                // the reload sends the first byte, A5, as "S2 9FA5".
                row("TX FIFO") << "OpenTXff"
                               << "SaveTXff" << fifoLines(around("A5"), "3C")
                               << fifoLines("77", "77") << "WriteTXff"
                               << "S2 9FA5" << (before ? fifoRefusal : QString());
                // The RX reader refuses and takes the same byte lines as TX, and no button is
                // pressed after it.
                row("RX FIFO expected")
                    << "OpenRXff"
                    << "SaveRXff" << fifoLines(around("A5"), "3C") << fifoLines("77", "77") << ""
                    << "" << (before ? fifoRefusal : QString());
            }
        }
    }
    // Loads the row's file. When it is refused, checks that nothing changed or was sent; otherwise
    // saves it, loads another file of the kind, reloads the save, and checks that the state and
    // the saved bytes come back the same.
    void everyConsoleFileTakesEveryBlankAlike() {
        QFETCH(QString, load);
        QFETCH(QString, save);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, other);
        QFETCH(QString, press);
        QFETCH(QString, sentLine);
        QFETCH(QString, refusal);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        const auto click = [&](const QString& button) {
            c.spi->findChild<QPushButton*>(button)->click();
        };
        // Taken before the load, so a refusal can be shown to leave every part of every file state
        // as it was.
        const QStringList before = fileState(c.spi);
        c.write("blank.txt", file);
        c.answerFile(c.file("blank.txt"));
        click(load);
        if (!refusal.isEmpty()) {
            QCOMPARE(c.rig.messageTexts(), QStringList{refusal});
            QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File open error"));
            // fileState covers every reader, so any partial change the refused file made would
            // show here.
            QCOMPARE(fileState(c.spi), before);
            QVERIFY(c.sent().isEmpty());
            return;
        }
        QCOMPARE(c.rig.messageTexts(), QStringList());
        const QStringList loaded = fileState(c.spi);
        QVERIFY(loaded != before);
        c.answerFile(c.file("saved.txt"));
        click(save);
        // Loading another file in between changes the state, so the match after reloading
        // saved.txt shows the reload restored it rather than nothing having moved.
        c.write("other.txt", other);
        c.answerFile(c.file("other.txt"));
        click(load);
        QVERIFY(fileState(c.spi) != loaded);
        // Cleared so the sentLine check sees only lines from the reload and the later press.
        c.rig.board().clearReceived();
        c.answerFile(c.file("saved.txt"));
        click(load);
        QCOMPARE(fileState(c.spi), loaded);
        if (!press.isEmpty())
            click(press);
        if (!sentLine.isEmpty())
            QVERIFY2(c.sent().contains(sentLine), qPrintable(c.sent().join(u'|')));
        c.answerFile(c.file("again.txt"));
        click(save);
        // The second save must reproduce the first byte for byte, so what a reader takes, its
        // writer writes back unchanged.
        QCOMPARE(c.bytes("again.txt"), c.bytes("saved.txt"));
        QCOMPARE(c.rig.messageTexts(), QStringList());
    }

    void aRegisterSetWithABadValueIsRefusedWhole_data() {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("message");
        QTest::newRow("values not hexadecimal, too long, missing")
            << QByteArray("01,02\r\n02,ZZ\r\n03,1FF\r\n04,05\r\n05,\r\n06\r\n")
            << QStringLiteral("\"set.txt\" holds values that are not one or two hexadecimal "
                              "digits: line 4 (02,ZZ), line 5 (03,1FF), line 7 (05,), line 8 "
                              "(06,). Nothing was loaded or written to the chip.");
        // The control byte in the value is shown escaped, and the bad value leads the message,
        // with the unknown address 20 added after it.
        QTest::newRow("beside an unknown address")
            << QByteArray("20,11\r\n09,\x01\r\n")
            << QStringLiteral("\"set.txt\" holds values that are not one or two hexadecimal "
                              "digits: line 4 (09,\\x01). Nothing was loaded or written to the "
                              "chip. The file also names register addresses that do not exist: "
                              "line 3 (20h).");
    }
    // Nothing of the file reaches the table, the chip or the window, so a clean set loaded next
    // writes without a word.
    void aRegisterSetWithABadValueIsRefusedWhole() {
        // Sets notes and unticks ENRF[0] before loading, so their being unchanged afterwards shows
        // nothing of the refused file was applied.
        QFETCH(QByteArray, lines);
        QFETCH(QString, message);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.spi->Notes->setText(QStringLiteral("kept"));
        c.spi->ENRF[0]->setChecked(false);
        c.write("set.txt", "#CHIP DEMO-REG\r\nbench\r\n" + lines);
        c.answerFile(c.file("set.txt"));
        c.spi->LoadSettings->click();
        QCOMPARE(c.rig.messageTexts(), QStringList{message});
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        QVERIFY(c.sent().isEmpty());
        QCOMPARE(c.spi->Notes->text(), QStringLiteral("kept"));
        QVERIFY(!c.spi->ENRF[1]->isChecked());
        // These are the values DEMO-REG's table holds before any load, as other tests here rely
        // on.
        for (const auto& [address, value] :
             {std::pair{"01", "01"}, {"02", "21"}, {"03", "60"}, {"09", "A5"}})
            QCOMPARE(hexOf(c.spi, address), QString::fromLatin1(value));

        // Cleared so the check that follows sees only the messages from the clean load.
        c.rig.dialogs().messages.clear();
        c.write("clean.txt", "#CHIP DEMO-REG\r\nclean\r\n04,05\r\n");
        c.answerFile(c.file("clean.txt"));
        c.spi->LoadSettings->click();
        QVERIFY(c.rig.messageTexts().isEmpty());
        // The clean file sets 04 to 05, and the write also sends 02 with its untouched 21, so the
        // refused 02,ZZ left no trace in the table.
        QVERIFY(c.sent().contains(QStringLiteral("S2 8405")));
        QVERIFY(c.sent().contains(QStringLiteral("S2 8221")));
    }

    // A file of its header lines alone, as a save with no class ticked writes it, sets no
    // register: it brings its notes, and the table goes to the chip as it stands.
    void aRegisterSetOfHeaderLinesAloneSendsTheTableAsItStands_data() {
        // extra is appended after the saved header lines.
        QTest::addColumn<QByteArray>("extra"); // after the header lines
        QTest::newRow("as saved") << QByteArray();
        QTest::newRow("an empty line after them") << QByteArray("\r\n");
    }
    // Saves a file of header lines only, loads it after changing the notes, and checks that the
    // board receives what UpdateChip sends for the unchanged table.
    void aRegisterSetOfHeaderLinesAloneSendsTheTableAsItStands() {
        QFETCH(QByteArray, extra);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.spi->Notes->setText(QStringLiteral("header only"));
        // Unticking the first box of all four classes makes Command4 write only the header lines.
        for (const auto& classes : {c.spi->ENRF, c.spi->ENTest, c.spi->ENDigital, c.spi->ENMisc})
            classes[0]->setChecked(false);
        c.answerFile(c.file("header"));
        c.spi->Command4->click();
        QCOMPARE(c.bytes("header.txt"), QByteArray("#CHIP DEMO-REG\r\nheader only\r\n"));
        c.write("header.txt", c.bytes("header.txt") + extra);
        // mid(2) drops the two notes, so the table and rows can be compared on their own after the
        // load.
        const QStringList table = consoleState(c.spi).mid(2);
        // Notes are changed before loading, so the file's "header only" coming back shows the load
        // applied them.
        c.spi->Notes->setText(QStringLiteral("bench"));
        c.rig.board().clearReceived();
        c.answerFile(c.file("header.txt"));
        c.spi->LoadSettings->click();
        QCOMPARE(c.rig.messageTexts(), QStringList());
        QCOMPARE(c.spi->Notes->text(), QStringLiteral("header only"));
        QVERIFY(c.spi->ENRF[1]->isChecked());
        const QStringList sent = c.sent();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(consoleState(c.spi).mid(2), table);
        c.rig.board().clearReceived();
        // Compares the load's lines with those of a plain table update, showing the load sent the
        // table as it stood.
        c.spi->UpdateChip->click();
        QCOMPARE(sent, c.sent());
    }

    void aRegisterSetThatSetsNoRegisterIsRefused_data() {
        QTest::addColumn<QByteArray>("file");
        // 4096 random bytes from a fixed seed, so every run loads the same noise.
        QByteArray noise(4096, 0);
        QRandomGenerator random(17);
        for (char& byte : noise)
            byte = char(random.bounded(256));
        QTest::newRow("random bytes") << noise;
        const QString set = QStringLiteral("#CHIP DEMO-REG\r\nbench\r\n09,11\r\n0A,22\r\n");
        // A UTF-16 copy of a good set, with the FF FE byte-order mark and its characters in host
        // byte order. Read as plain text, none of its lines sets a register.
        QTest::newRow("UTF-16 copy")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char*>(set.utf16()), set.size() * 2);
        // The header has no chip name, and both addresses are ones DEMO-REG lacks.
        QTest::newRow("unknown registers only")
            << QByteArray("#CHIP\r\nbench\r\n80,11\r\n07,1\r\n");
    }
    // What every refusal of such a file says first; the lines it names follow.
    static QString noRegisterSet() {
        return QStringLiteral("No line of \"set.txt\" sets a register of DEMO-REG (a line "
                              "\"address,value\" from the third line on). Nothing was loaded or "
                              "written to the chip.");
    }
    // Every row must give one refusal that starts with noRegisterSet(), and leave the notes,
    // ENRF[1], the table and the board as they were.
    void aRegisterSetThatSetsNoRegisterIsRefused() {
        QFETCH(QByteArray, file);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.spi->Notes->setText(QStringLiteral("kept"));
        c.spi->ENRF[0]->setChecked(false);
        c.write("set.txt", file);
        c.answerFile(c.file("set.txt"));
        c.spi->LoadSettings->click();
        const QStringList messages = c.rig.messageTexts();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(noRegisterSet()), qPrintable(messages[0]));
        // Only this row has a fixed full text; for the noise and UTF-16 rows, what follows the
        // shared start depends on their bytes.
        if (QByteArray(QTest::currentDataTag()) == "unknown registers only")
            QCOMPARE(messages[0], noRegisterSet() + " The file names register addresses that do "
                                                    "not exist: line 3 (80h), line 4 (07h).");
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        QVERIFY(c.sent().isEmpty());
        QCOMPARE(c.spi->Notes->text(), QStringLiteral("kept"));
        QVERIFY(!c.spi->ENRF[1]->isChecked());
        QCOMPARE(hexOf(c.spi, "09"), QStringLiteral("A5"));
    }

    // Builds a set of 26 unknown-address lines, then checks that the message lists only the first
    // ten of them and that a register named twice takes its last value.
    void unknownAddressesGiveOneShortMessage() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        QByteArray file("#CHIP DEMO-REG\r\nbench\r\n\x07\x01,00\r\n");
        // 0x80 to 0x97 adds 24 lines, numbers 4 to 27, written in upper case, so 0x8A becomes
        // "8A".
        for (int address = 0x80; address < 0x98; ++address)
            file += QByteArray::number(address, 16).toUpper() + ",00\r\n";
        file += "09,11\r\n" + QByteArray(40, 'x') + "\r\n09,12\r\n";
        c.write("set.txt", file);
        c.answerFile(c.file("set.txt"));
        c.spi->LoadSettings->click();
        QCOMPARE(c.rig.messageTexts(),
                 QStringList{"Register addresses \\x07\\x01h, 80h, 81h, 82h, 83h, 84h, 85h, 86h, "
                             "87h, 88h and 16 more do not exist! (lines 3, 4, 5, 6, 7, 8, 9, 10, "
                             "11, 12 and 16 more)"});
        // The last value of a register named twice is the one written.
        QCOMPARE(hexOf(c.spi, "09"), QStringLiteral("12"));
        QVERIFY(c.sent().contains(QStringLiteral("S2 8912")));
        QVERIFY(!c.sent().contains(QStringLiteral("S2 8911")));
    }

    // One row for each button that reads a file.
    void aFileOverTheBoundIsRefusedUnread_data() {
        QTest::addColumn<QString>("button");
        for (const char* button : {"LoadSettings", "LoadGUI", "LoadBach", "OpenTXff", "OpenRXff"})
            QTest::newRow(button) << button;
    }
    // A file one byte over textFileBound is refused by each reader before it reads anything; a
    // file of exactly the bound gets past the size check.
    void aFileOverTheBoundIsRefusedUnread() {
        QFETCH(QString, button);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.spi->Notes->setText(QStringLiteral("kept"));
        c.spi->GuiNotes->setText(QStringLiteral("kept"));
        {
            // Sparse: the file takes no room on the disk.
            QFile large(c.file("large.txt"));
            QVERIFY(large.open(QIODevice::WriteOnly));
            QVERIFY(large.write("#CHIP DEMO-REG\r\nnew notes\r\n09,11\r\n") > 0);
            // Growing the file past its written text leaves the rest as zero bytes.
            QVERIFY(large.resize(console::textFileBound + 1));
        }
        c.answerFile(c.file("large.txt"));
        c.spi->findChild<QPushButton*>(button)->click();
        QCOMPARE(c.rig.messageTexts(),
                 QStringList{"Error occured:1227,File larger than 1 MB\r\nPlease try again!"});
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        QVERIFY(c.sent().isEmpty());
        QCOMPARE(c.spi->Notes->text(), QStringLiteral("kept"));
        QCOMPARE(c.spi->GuiNotes->text(), QStringLiteral("kept"));
        QVERIFY(c.spi->batchText(0).isEmpty());
        // The first TX row has no byte, so the TX reader took nothing from the refused file.
        QCOMPARE(c.spi->fifoModel(console::Fifo::Tx)->rows()[0].hex, QString());

        // A file of the bound itself is read.
        QVERIFY(QFile::resize(c.file("large.txt"), console::textFileBound));
        c.answerFile(c.file("large.txt"));
        c.spi->findChild<QPushButton*>(button)->click();
        // mid(1) skips the first refusal; later messages can arise from the file's content, but
        // none may carry the size error 1227.
        QVERIFY(!c.rig.messageTexts().mid(1).join(u' ').contains(QStringLiteral("1227")));
    }

    void textOutsideLatin1IsNeverSaved_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("message");
        // Builds the expected refusal from what holds the text, the line as it would be written
        // and where the first character outside Latin-1 sits.
        const auto refusal = [](const QString& holder, const QString& line, const QString& at) {
            return QStringLiteral("Error occured:1229,") + holder +
                   QStringLiteral(": the text \"") + line + QStringLiteral("\" holds ") + at +
                   QStringLiteral(" (single-byte Latin-1 text only), which the file cannot hold. "
                                  "Nothing was saved.\r\nPlease try again");
        };
        // "bench" has five characters, so the euro sign is character 6.
        const QString typed = QStringLiteral("bench\u20AC 3");
        const QString euro = QStringLiteral("\"\u20AC\" (U+20AC) at character 6");
        const QString notes = refusal(QStringLiteral("Line 2 (the notes)"), typed, euro);
        QTest::newRow("register set notes") << "SaveSettings"
                                            << "Notes" << notes;
        QTest::newRow("ticked classes notes") << "Command4"
                                              << "Notes" << notes;
        QTest::newRow("window setup notes") << "SaveGUI"
                                            << "GuiNotes" << notes;
        QTest::newRow("register row address")
            << "SaveGUI"
            << "M_Address_2"
            << refusal(QStringLiteral("Line 5 (the address of register row 3)"), typed, euro);
        // "#BATCHNAME " is 11 characters, so the euro sign at character 6 of the name is character
        // 17 of the line.
        QTest::newRow("batch name")
            << "SaveBatch"
            << "BatchName_0"
            << refusal(QStringLiteral("Line 1 (\"#BATCHNAME \" and the batch name)"),
                       QStringLiteral("#BATCHNAME ") + typed,
                       QStringLiteral("\"\u20AC\" (U+20AC) at character 17"));
        // "#CHIP DEMO-" is 11 characters, so the omega in the chip name is character 12 of the
        // line.
        QTest::newRow("chip name")
            << "SaveSettings"
            << ""
            << refusal(QStringLiteral("Line 1 (\"#CHIP \" and the chip name)"),
                       QStringLiteral("#CHIP DEMO-\u03A9"),
                       QStringLiteral("\"\u03A9\" (U+03A9) at character 12"));
    }
    // Adds a chip whose name holds an omega to the demo database, then puts text with a euro sign
    // in a box, or chooses that chip when box is empty. Each save must be refused without creating
    // the file.
    void textOutsideLatin1IsNeverSaved() {
        QFETCH(QString, button);
        QFETCH(QString, box);
        QFETCH(QString, message);
        ConsoleRig c;
        test::makeDatabase(
            console::demoChipScript() +
            "INSERT INTO Chip VALUES (3, 'DEMO-\u03A9', 'DM-0003', 0, 0, NULL, NULL, "
            "0);");
        QVERIFY(c.open());
        if (box.isEmpty()) {
            c.choose(QStringLiteral("DEMO-\u03A9"));
        } else {
            c.choose(QStringLiteral("DEMO-REG"));
            c.spi->findChild<QLineEdit*>(box)->setText(QStringLiteral("bench\u20AC 3"));
        }
        c.answerFile(c.file("new.txt"));
        c.spi->findChild<QPushButton*>(button)->click();
        QCOMPARE(c.rig.messageTexts(), QStringList{message});
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File save error"));
        // The refusal leaves no file behind.
        QVERIFY(!QFile::exists(c.file("new.txt")));
    }

    // With only ENTest ticked, the file ends with the 0C line. With no class ticked, only the two
    // header lines remain, so the file holds two CRLFs.
    void command4WritesTheTickedClassesOnly() {
        ConsoleRig c;
        QVERIFY(c.open(QStringLiteral("DEMO-NFFS")));
        c.choose(QStringLiteral("DEMO-NFFS"));
        for (QCheckBox* box : {c.spi->ENRF[0], c.spi->ENDigital[0], c.spi->ENMisc[0]})
            box->setChecked(false);
        c.answerFile(c.file("test.txt"));
        c.spi->Command4->click();
        QVERIFY(c.bytes("test.txt").endsWith("\r\n0C,00\r\n"));
        c.spi->ENTest[0]->setChecked(false);
        c.answerFile(c.file("none.txt"));
        c.spi->Command4->click();
        QCOMPARE(c.bytes("none.txt").count("\r\n"), 2);
    }

    // Sets up two window rows, saves them, loads a hand-written setup and then the saved one
    // again, and saves once more to compare the bytes.
    void windowSetupRoundTrip() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // A one-digit address is shown padded to "09", and the row's name follows it.
        test::enter(c.spi->M_Address[0], "9");
        QCOMPARE(c.spi->M_Address[0]->text(), QStringLiteral("09"));
        QCOMPARE(c.spi->M_Name[0]->currentText(), QStringLiteral("SCRATCH"));
        // The lower-case address stays as typed, both in the box and in the saved file.
        test::enter(c.spi->M_Address[2], "7f");
        QCOMPARE(c.spi->M_Name[2]->currentText(), QStringLiteral("TRIM"));
        c.answerFile(c.file("gui.txt"));
        c.spi->SaveGUI->click();
        // After the header and notes, the file has one line per row, holding the row's address or
        // empty for a row with none.
        QCOMPARE(c.bytes("gui.txt"),
                 QByteArray("#CHIP DEMO-REG\r\n Test Setup #\r\n09\r\n\r\n7f\r\n\r\n\r\n\r\n"));

        // Row 1 gets 01 and row 2 gets 5. The file has no line for row 3, and the check below
        // shows it keeps TRIM.
        c.write("rows.txt", "#CHIP x\r\nnotes\r\n01\r\n5\r\n");
        c.answerFile(c.file("rows.txt"));
        c.spi->LoadGUI->click();
        QCOMPARE(c.spi->GuiNotes->text(), QStringLiteral("notes"));
        QCOMPARE(c.spi->M_Name[0]->currentText(), QStringLiteral("MODE"));
        QCOMPARE(c.spi->M_Hexvalue[0]->text(), QStringLiteral("01"));
        // Bit boxes go eight to a row, and index 8·row + 0 is the 0x01 bit, so value 01 sets
        // M_bit[0].
        QCOMPARE(c.spi->M_bit[0]->state(), console::BitBox::State::One);
        // An address the view lacks keeps its text and nothing else.
        QCOMPARE(c.spi->M_Address[1]->text(), QStringLiteral("5"));
        QVERIFY(c.spi->M_Hexvalue[1]->text().isEmpty());
        QVERIFY(!c.spi->M_Read[1]->isEnabled());
        QCOMPARE(c.spi->M_Name[2]->currentText(), QStringLiteral("TRIM"));
        QVERIFY(c.rig.dialogs().messages.isEmpty());

        // Reloading the saved setup clears row 2's "5", since the saved line for that row is
        // empty.
        c.answerFile(c.file("gui.txt"));
        c.spi->LoadGUI->click();
        QCOMPARE(c.spi->M_Name[0]->currentText(), QStringLiteral("SCRATCH"));
        QVERIFY(c.spi->M_Address[1]->text().isEmpty());
        c.answerFile(c.file("again.txt"));
        c.spi->SaveGUI->click();
        QCOMPARE(c.bytes("again.txt"), c.bytes("gui.txt"));
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    void typedValuesComeBackFromTheirFiles_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        // The message quotes the refused value as typed.
        const QString notHex = QStringLiteral("The value \"%1\" for register 09 is not one or two "
                                              "hexadecimal digits.\r\nNothing was sent for this.");
        const QString noAddress = QStringLiteral("Invalid register address! Please try again!");
        // Each case gives the box edited, the text typed, what the box shows afterwards and the
        // message expected, empty when the text is taken.
        const struct {
            const char* name;
            const char* box;
            QString typed;
            const char* shown;
            QString message;
        } cases[] = {
            {"row value", "M_Hexvalue_0", QStringLiteral("3C"), "3C", {}},
            {"row value of one digit", "M_Hexvalue_0", QStringLiteral("7"), "07", {}},
            {"row value in lower case", "M_Hexvalue_0", QStringLiteral("c3"), "c3", {}},
            {"row value in full-width digits", "M_Hexvalue_0", QStringLiteral("\uFF14\uFF12"),
             "\uFF14\uFF12", notHex.arg(QStringLiteral("\uFF14\uFF12"))},
            {"row value of three digits", "M_Hexvalue_0", QStringLiteral("1FF"), "1FF",
             notHex.arg(QStringLiteral("1FF"))},
            {"editor value", "HexValue", QStringLiteral("e1"), "e1", {}},
            {"editor value not hexadecimal", "HexValue", QStringLiteral("G1"), "G1",
             notHex.arg(QStringLiteral("G1"))},
            {"row address", "M_Address_2", QStringLiteral("1"), "01", {}},
            {"row address in lower case", "M_Address_2", QStringLiteral("7f"), "7f", {}},
            {"row address of three digits", "M_Address_2", QStringLiteral("10A"), "0A", {}},
            {"row address in full-width digits", "M_Address_2", QStringLiteral("\uFF10\uFF19"), "",
             noAddress},
            {"row address unknown", "M_Address_2", QStringLiteral("ZZ"), "", noAddress},
        };
        for (const auto& c : cases)
            QTest::newRow(c.name) << c.box << c.typed << c.shown << c.message;
    }
    // Whatever a value or address box takes, the register set and window setup files saved
    // after it bring back every value and row into a fresh console, and write the same values to
    // the chip; a refused text leaves the files as they were.
    void typedValuesComeBackFromTheirFiles() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Row 1 is set to register 09, and the table's current row is moved to 09, so both the
        // row's value box and the HexValue editor edit register 09.
        test::enter(c.spi->M_Address[0], "09");
        const int scratch = c.spi->settingsModel()->find("09");
        c.spi->SettingsDataGrid->setCurrentIndex(c.spi->settingsModel()->index(scratch, 0));
        auto* edited = c.spi->findChild<QLineEdit*>(box);
        typeAndLeave(edited, typed);
        // A value box reaches the table only through its send button; an address box acts on
        // leaving it, which typeAndLeave already did.
        if (box == QStringLiteral("HexValue"))
            c.spi->Send->click();
        else if (box.startsWith(QStringLiteral("M_Hexvalue")))
            c.spi->M_Send[0]->click();
        QCOMPARE(edited->text(), shown);
        QCOMPARE(c.rig.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        const QString value = hexOf(c.spi, "09");
        // The table holds the shown text only after an accepted value. After a refused value, or
        // when only an address was typed, 09 keeps its default A5.
        QCOMPARE(value, message.isEmpty() && !box.startsWith(QStringLiteral("M_Address"))
                            ? shown
                            : QStringLiteral("A5"));
        const QStringList typedState = consoleState(c.spi);
        c.answerFile(c.file("set.txt"));
        c.spi->SaveSettings->click();
        c.answerFile(c.file("gui.txt"));
        c.spi->SaveGUI->click();
        QVERIFY(c.bytes("set.txt").contains("\r\n09," + value.toLatin1() + "\r\n"));

        // The window is unloaded and its deferred deletion run at once, so mnuSPI_Click opens a
        // new window rather than finding the old one.
        c.rig.main().unloadForm(QStringLiteral("SPI"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.rig.dialogs().messages.clear();
        c.rig.main().mnuSPI_Click();
        c.spi = c.rig.main().loadedForm<SPI>(QStringLiteral("SPI"));
        QVERIFY(c.spi);
        c.choose(QStringLiteral("DEMO-REG"));
        // Zeroing the chip's 09 first means its value after the loads shows the load wrote it.
        c.chip->registers[0x09].value = 0;
        c.rig.board().clearReceived();
        c.answerFile(c.file("set.txt"));
        c.spi->LoadSettings->click();
        c.answerFile(c.file("gui.txt"));
        c.spi->LoadGUI->click();
        QVERIFY(c.rig.messageTexts().isEmpty());
        QCOMPARE(consoleState(c.spi), typedState);
        QCOMPARE(c.spi->M_Hexvalue[0]->text(), value);
        QVERIFY(c.sent().contains(QStringLiteral("S2 89") + value));
        QCOMPARE(c.chip->registers[0x09].value, quint16(value.toUInt(nullptr, 16)));
        c.answerFile(c.file("set again.txt"));
        c.spi->SaveSettings->click();
        c.answerFile(c.file("gui again.txt"));
        c.spi->SaveGUI->click();
        QCOMPARE(c.bytes("set again.txt"), c.bytes("set.txt"));
        QCOMPARE(c.bytes("gui again.txt"), c.bytes("gui.txt"));
    }

    void rowsReadAndWriteTheirRegister() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Choosing SCRATCH by name fills row 5's address with 09.
        c.spi->M_Name[4]->setCurrentIndex(c.spi->M_Name[4]->findText("SCRATCH"));
        QCOMPARE(c.spi->M_Address[4]->text(), QStringLiteral("09"));
        c.chip->registers[0x09].value = 0xC3;
        // Reading fills the row, its bit boxes and the table from the chip.
        c.spi->M_Read[4]->click();
        QCOMPARE(c.spi->M_Hexvalue[4]->text(), QStringLiteral("C3"));
        // Index 8·4 + 7 is row 5's 0x80 bit, set in C3.
        QCOMPARE(c.spi->M_bit[8 * 4 + 7]->state(), console::BitBox::State::One);
        QCOMPARE(hexOf(c.spi, "09"), QStringLiteral("C3"));
        const int row = c.spi->settingsModel()->find("09");
        c.spi->SettingsDataGrid->setCurrentIndex(c.spi->settingsModel()->index(row, 0));
        // Clicking that bit flips 0x80, so C3 becomes 43.
        Q_EMIT c.spi->M_bit[8 * 4 + 7]->clicked();
        QCOMPARE(c.spi->M_Hexvalue[4]->text(), QStringLiteral("43"));
        c.spi->M_Send[4]->click();
        // The board got the read of 09, "S2 0900", then the write "S2 8943".
        QCOMPARE(c.sent(), QStringList({"S2 0900", "S2 8943"}));
        // The HexValue editor follows the row, since the table's current row is register 09.
        QCOMPARE(c.spi->HexValue->text(), QStringLiteral("43"));
        QCOMPARE(hexOf(c.spi, "09"), QStringLiteral("43"));
    }

    void unknownRowAddressIsRefused() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // An address no register has gives one message and empties the box.
        test::enter(c.spi->M_Address[3], "ZZ");
        QCOMPARE(c.rig.messageTexts(), QStringList{"Invalid register address! Please try again!"});
        QVERIFY(c.spi->M_Address[3]->text().isEmpty());
    }

    void cancelledOrDeclinedDialogsDoNothing_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("saving");
        // Each button that opens a file dialog, flagged when it saves.
        const std::pair<const char*, bool> buttons[] = {
            {"LoadSettings", false}, {"SaveSettings", true}, {"Command4", true},
            {"LoadGUI", false},      {"SaveGUI", true},      {"LoadBach", false},
            {"SaveBatch", true},     {"OpenTXff", false},    {"OpenRXff", false},
            {"SaveTXff", true},      {"SaveRXff", true}};
        for (const auto& [button, saving] : buttons)
            QTest::newRow(button) << button << saving;
    }
    // A click with no answered dialog acts as a cancel: one file request, no message, nothing
    // sent, the table unchanged.
    void cancelledOrDeclinedDialogsDoNothing() {
        QFETCH(QString, button);
        QFETCH(bool, saving);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        auto* start = c.spi->findChild<QPushButton*>(button);
        start->click();
        QCOMPARE(c.rig.dialogs().fileRequests.size(), 1);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        if (saving) {
            // "No" to replacing a file asks for another name; cancelling that keeps the file.
            c.write("kept.txt", "old");
            c.answerFile(c.file("kept.txt"));
            // Answers No to replacing kept.txt. The save then asks for another name, the third
            // file request, and with no answer queued it is cancelled.
            c.rig.dialogs().answers.append(Dialogs::Answer::No);
            start->click();
            QCOMPARE(c.rig.dialogs().fileRequests.size(), 3);
            QCOMPARE(c.rig.dialogs().messages.size(), 1);
            QVERIFY(c.rig.messageTexts()[0].startsWith("kept.txt already exists."));
            QCOMPARE(c.bytes("kept.txt"), QByteArray("old"));
        }
        QVERIFY(c.sent().isEmpty());
        QCOMPARE(hexOf(c.spi, "09"), QStringLiteral("A5"));
    }

    // Two cancelled dialogs give no message. A missing file gives an open error, and a .cfg name
    // is refused as an unsupported type. Nothing reaches the board or the table.
    void cancelAndBadFilesChangeNothing() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.spi->LoadSettings->click();
        c.spi->SaveGUI->click();
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        c.answerFile(c.file("missing.txt"));
        c.spi->LoadSettings->click();
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        QVERIFY(c.rig.messageTexts()[0].startsWith("Error occured:"));
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        c.answerFile(c.file("set.cfg"));
        c.spi->SaveSettings->click();
        QCOMPARE(c.rig.messageTexts().last(),
                 QStringLiteral("File type not supported! Please try again!"));
        QVERIFY(c.sent().isEmpty());
        QCOMPARE(hexOf(c.spi, "09"), QStringLiteral("A5"));
    }
};

// Creates the application the widgets need and runs every test slot. The moc output is included
// because FilesTest is declared in this .cpp.
QTEST_MAIN(FilesTest)
#include "tst_files.moc"
