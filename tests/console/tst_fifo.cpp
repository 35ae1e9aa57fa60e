/*
 * Drives the SPI form's FIFO test against ConsoleRig's simulated board. It covers bit error and
 * rate formatting and loading FIFO content files. It also covers writing the TX FIFO and reading
 * the RX FIFO on the register path (S2 commands) and on the nFFS stream path (L3, WS, RS, H3).
 * Further tests report faults, closed ports, missing FIFOs and bad FIFO addresses. The helpers
 * build #FIFO files and load them through the form's Open buttons once answerFile has given the
 * next file dialog its answer. Results come from the commands the board received, the FIFO models'
 * rows, the rate fields and the messages the rig collected.
 */
#include "console/consolewidgets.h"
#include "console/fifocheck.h"
#include "console/worktablemodel.h"
#include "consolerig.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace krv;
using krv::test::ConsoleRig;

namespace {

// The header, one line per entry and a closing CR LF, in Latin-1; {"A5", "5"} gives #FIFO, A5 and
// 5, each followed by CR LF.
QByteArray fifoFile(const QStringList& bytes) {
    return ("#FIFO\r\n" + bytes.join("\r\n") + "\r\n").toLatin1();
}

QStringList repeated(const QString& line, int times) {
    QStringList lines;
    for (int i = 0; i < times; ++i)
        lines.append(line);
    return lines;
}

// Uppercase hexadecimal from 10 upward: counting(3) gives 10, 11 and 12. Entries stay two digits
// while count is at most 240.
QStringList counting(int count) {
    QStringList bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(QString::number(0x10 + i, 16).toUpper());
    return bytes;
}

// One entry per RX row, in row order, empty where the row holds no error count.
QStringList errorColumn(SPI* spi) {
    QStringList errors;
    for (const console::FifoRow& row : spi->fifoModel(console::Fifo::Rx)->rows())
        errors.append(row.error);
    return errors;
}

// Loads the same bytes as TX content and as expected RX content.
void loadBoth(ConsoleRig& c, const QStringList& bytes) {
    c.write("bytes.txt", fifoFile(bytes));
    c.answerFile(c.file("bytes.txt"));
    // Each answerFile must come before the click whose file dialog it answers.
    c.spi->OpenTXff->click();
    c.answerFile(c.file("bytes.txt"));
    c.spi->OpenRXff->click();
}

} // namespace

class FifoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bitErrors_data() {
        QTest::addColumn<QString>("received");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("errors");
        QTest::newRow("same") << "A5"
                              << "a5" << 0;
        // A5 is 1010 0101 and A6 is 1010 0110; they differ in the lowest two bits, hence 2. Case
        // does not matter, as the first row shows.
        QTest::newRow("two bits") << "A5"
                                  << "A6" << 2;
        // A byte missing on either side counts all eight bits as errors.
        QTest::newRow("no expected byte") << "A5"
                                          << "" << 8;
        QTest::newRow("no reply") << ""
                                  << "A5" << 8;
        // G is no hexadecimal digit, so its four bits count as errors, while 5 against 5 adds
        // none.
        QTest::newRow("digit not hex") << "G5"
                                       << "05" << 4;
    }
    void bitErrors() {
        QFETCH(QString, received);
        QFETCH(QString, expected);
        QFETCH(int, errors);
        QCOMPARE(console::bitErrors(received, expected), errors);
    }

    void rates() {
        // 1/64 is 0.015625, shown with two decimals and a signed two-digit exponent as 1.56E-02.
        QCOMPARE(console::rateText(1.0 / 64), QStringLiteral("1.56E-02"));
        QCOMPARE(console::rateText(0), QStringLiteral("0.00E+00"));
    }

    void registerPathLoopsBackAndCounts() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        loadBoth(c, counting(16));
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        c.spi->WriteTXff->click();
        // One write command per byte, the first carrying the first counting byte, 10.
        QCOMPARE(c.sent().size(), 16);
        QCOMPARE(c.sent().first(), QStringLiteral("S2 9F10"));
        // Clearing the log leaves only the read's commands to compare.
        c.rig.board().clearReceived();
        c.spi->ReadRXff->click();
        // Sixteen reads, one per RX byte, then H3.
        QCOMPARE(c.sent(), repeated("S2 1F00", 16) + QStringList{"H3"});
        QCOMPARE(errorColumn(c.spi), repeated("", 16));
        QCOMPARE(c.spi->Packets->text(), QStringLiteral("1"));
        QCOMPARE(c.spi->PER->text(), QStringLiteral("0.00E+00"));
        // Databits counts 16 bytes of 8 bits each.
        QCOMPARE(c.spi->Databits->text(), QStringLiteral("128"));

        c.chip->flipBits({0x00, 0x03});
        c.spi->WriteTXff->click();
        c.spi->ReadRXff->click();
        // The second row differs from its expected byte in two bits.
        QCOMPARE(errorColumn(c.spi)[1], QStringLiteral("2"));
        // One packet with errors out of two gives a PER of 0.5. Two bit errors in 2 × 128 = 256
        // bits give 0.0078125, shown as 7.81E-03.
        QCOMPARE(c.spi->PacketLost->text(), QStringLiteral("1"));
        QCOMPARE(c.spi->PER->text(), QStringLiteral("5.00E-01"));
        QCOMPARE(c.spi->Errors->text(), QStringLiteral("2"));
        QCOMPARE(c.spi->BER->text(), QStringLiteral("7.81E-03"));
        c.spi->ResetBER->click();
        QCOMPARE(c.spi->Packets->text(), QStringLiteral("0"));
    }

    void nffsPathUsesStreamCommands() {
        ConsoleRig c;
        QVERIFY(c.open(QStringLiteral("DEMO-NFFS")));
        c.choose(QStringLiteral("DEMO-NFFS"));
        loadBoth(c, counting(8));
        c.spi->WriteTXff->click();
        // The stream path brackets the bytes with L3 and H3, so 8 WS commands plus these two make
        // 10.
        QCOMPARE(c.sent().first(), QStringLiteral("L3"));
        QCOMPARE(c.sent()[1], QStringLiteral("WS 10"));
        QCOMPARE(c.sent().last(), QStringLiteral("H3"));
        QCOMPARE(c.sent().size(), 10);
        c.rig.board().clearReceived();
        c.spi->ReadRXff->click();
        // Each byte is read with RS followed by a blank.
        QCOMPARE(c.sent(), QStringList{"L3"} + repeated("RS ", 8) + QStringList{"H3"});
        QCOMPARE(errorColumn(c.spi), repeated("", 8));
    }

    void aByteWithoutAnOkReplyCountsEightErrors_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("error ending") << int(sim::Fault::ErrorEnding);
        QTest::newRow("no reply") << int(sim::Fault::NoReply);
    }
    void aByteWithoutAnOkReplyCountsEightErrors() {
        QFETCH(int, fault);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        loadBoth(c, repeated("00", 16));
        // As the one error row shows, the fault set here hits only the first read. That row gets 8
        // errors and no hex, while the other fifteen match.
        c.rig.board().setFault(sim::Fault(fault));
        c.spi->ReadRXff->click();
        QCOMPARE(errorColumn(c.spi), QStringList{"8"} + repeated("", 15));
        QCOMPARE(c.spi->fifoModel(console::Fifo::Rx)->rows()[0].hex, QString());
        QCOMPARE(c.spi->Errors->text(), QStringLiteral("8"));
        QCOMPARE(c.spi->Packets->text(), QStringLiteral("1"));
    }

    void aClosedPortStopsTheFifoTest_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("write") << "WriteTXff";
        QTest::newRow("read") << "ReadRXff";
    }
    void aClosedPortStopsTheFifoTest() {
        QFETCH(QString, button);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        loadBoth(c, counting(16));
        // With the port closed, either button gives one USB communication error, sends nothing,
        // leaves the counters blank and is enabled again.
        c.rig.main().link()->MSComm2->setPortOpen(false);
        auto* start = c.spi->findChild<QPushButton*>(button);
        start->click();
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("USB communication error"));
        QVERIFY(c.sent().isEmpty());
        QVERIFY(c.spi->Packets->text().isEmpty());
        QVERIFY(start->isEnabled());
    }

    void closingTheConsoleEndsAFifoOperation_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("write") << "WriteTXff";
        QTest::newRow("read") << "ReadRXff";
    }
    void closingTheConsoleEndsAFifoOperation() {
        QFETCH(QString, button);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        loadBoth(c, counting(16));
        // The check is left to the rig's closeDuring, given the button's object name.
        c.closeDuring(button);
    }

    void aChipWithoutFifosOffersNoFifoTest() {
        ConsoleRig c;
        // A third chip with both FIFO sizes 0 and one register, added to the demo chips.
        test::makeDatabase(
            console::demoChipScript() +
            "INSERT INTO Chip VALUES (3, 'DEMO-BARE', 'DM-0003', 0, 0, NULL, NULL, 0);"
            "INSERT INTO Register (ChipID, Address, Name, Databits, TestReg, RFReg, DigitalReg, "
            "MiscReg, StatusReg, R, W, DefaultValue) VALUES (3, '00', 'ID', 8, "
            "0,0,0,1,0,1,1,'00');");
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-BARE"));
        QCOMPARE(c.spi->TXFIFO->title(), QStringLiteral("No TX FIFO"));
        QCOMPARE(c.spi->RXFIFO->title(), QStringLiteral("No RX FIFO"));
        // Both FIFO boxes are titled as missing and disabled, and both tables have no rows.
        QVERIFY(!c.spi->TXFIFO->isEnabled() && !c.spi->RXFIFO->isEnabled());
        QCOMPARE(c.spi->fifoModel(console::Fifo::Tx)->rowCount(), 0);
        QCOMPARE(c.spi->fifoModel(console::Fifo::Rx)->rowCount(), 0);
        // A file picked for a FIFO the chip lacks is read and dropped without a word.
        loadBoth(c, counting(4));
        QVERIFY(c.rig.dialogs().files.isEmpty());
        // Neither button sends anything or reports anything for the chip without FIFOs.
        c.spi->WriteTXff->click();
        c.spi->ReadRXff->click();
        QVERIFY(c.sent().isEmpty());
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QVERIFY(c.spi->Packets->text().isEmpty());
    }

    void aFifoRegisterAddressThatCannotBeUsedIsNamed_data() {
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // 9F lies above 7F, the last address the messages allow; an empty or NULL address counts
        // as none.
        QTest::newRow("RX address above 7F")
            << "RxFifoAddress = '9F'"
            << "ReadRXff"
            << "FIFO read"
            << "The chip's RX FIFO address \"9F\" has no read command: only the addresses 00 to "
               "7F can be read. Nothing was read.";
        QTest::newRow("no RX address")
            << "RxFifoAddress = NULL"
            << "ReadRXff"
            << "FIFO read"
            << "The chip DEMO-REG has no RX FIFO address in the register database (column "
               "RxFifoAddress): its RX FIFO cannot be read. Nothing was read.";
        QTest::newRow("TX address above 7F")
            << "TxFifoAddress = '9F'"
            << "WriteTXff"
            << "FIFO write"
            << "The chip's TX FIFO address \"9F\" has no write command: only the addresses 00 "
               "to 7F can be written. Nothing was written.";
        QTest::newRow("no TX address")
            << "TxFifoAddress = ''"
            << "WriteTXff"
            << "FIFO write"
            << "The chip DEMO-REG has no TX FIFO address in the register database (column "
               "TxFifoAddress): its TX FIFO cannot be written. Nothing was written.";
    }
    void aFifoRegisterAddressThatCannotBeUsedIsNamed() {
        QFETCH(QString, update);
        QFETCH(QString, button);
        QFETCH(QString, title);
        QFETCH(QString, message);
        ConsoleRig c;
        test::makeDatabase(console::demoChipScript() + "UPDATE Chip SET " + update +
                           " WHERE Name = 'DEMO-REG';");
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        loadBoth(c, counting(16));
        auto* start = c.spi->findChild<QPushButton*>(button);
        start->click();
        // The address is checked before any command: nothing reaches the board, one message
        // appears under the operation's title, and the button is enabled again.
        QVERIFY(c.sent().isEmpty());
        QCOMPARE(c.rig.messageTexts(), QStringList{message});
        QCOMPARE(c.rig.dialogs().messages[0].title, title);
        QVERIFY(c.spi->Packets->text().isEmpty());
        QVERIFY(start->isEnabled());
    }

    // From the fifth FIFO byte on the board answers with the error ending (it stays in step and
    // every byte is tried), or with nothing or noise without an ending (the write stops there).
    void aFifoWriteNamesTheBytesTheBoardDidNotTake_data() {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("fault"); // -1: noise without a reply ending
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("message");
        // Used where the board stops answering: byte 5 got no valid reply and the later ones were
        // never sent, with %1 taking the list of unsent bytes.
        const QString silent =
            "The board gave no valid reply when TX FIFO byte(s) 5 were written. The FIFO may not "
            "hold them.\r\nThe board stopped answering, so TX FIFO byte(s) %1 were not sent.";
        // With the error ending the write goes on, so bytes 5 to 16 fail, twelve in all, named as
        // ten and 2 more.
        QTest::newRow("error ending")
            << "DEMO-REG" << int(sim::Fault::ErrorEnding) << counting(16)
            << "The board gave no valid reply when TX FIFO byte(s) 5, 6, 7, 8, 9, 10, 11, 12, 13, "
               "14 and 2 more were written. The FIFO may not hold them.";
        // Here byte 5 is the last one sent, five commands in all, and the eleven bytes 6 to 16 are
        // named as unsent, as ten and 1 more.
        QTest::newRow("no reply") << "DEMO-REG" << int(sim::Fault::NoReply) << counting(5)
                                  << silent.arg("6, 7, 8, 9, 10, 11, 12, 13, 14, 15 and 1 more");
        QTest::newRow("noise") << "DEMO-REG" << -1 << counting(5)
                               << silent.arg("6, 7, 8, 9, 10, 11, 12, 13, 14, 15 and 1 more");
        // nFFS is raised again all the same.
        QTest::newRow("stream path, no reply")
            << "DEMO-NFFS" << int(sim::Fault::NoReply)
            << QStringList{"L3"} + counting(5) + QStringList{"H3"} << silent.arg("6, 7, 8");
    }
    void aFifoWriteNamesTheBytesTheBoardDidNotTake() {
        QFETCH(QString, chip);
        QFETCH(int, fault);
        QFETCH(QStringList, sent);
        QFETCH(QString, message);
        ConsoleRig c;
        QVERIFY(c.open(chip));
        c.choose(chip);
        loadBoth(c, counting(16));
        // Loading may have left messages of its own; only the write's message is compared.
        c.rig.dialogs().messages.clear();
        int bytes = 0;
        // The S2 handler is kept so that it can be put back after the noise row replaces it.
        const sim::CommandHandler s2 = c.rig.board().command(QStringLiteral("S2"));
        const auto watch = QObject::connect(
            &c.rig.board(), &sim::BoardSimulator::lineReceived, &c.rig.board(),
            [&](const QString& line) {
                if (!line.startsWith(QStringLiteral("S2 9F")) &&
                    !line.startsWith(QStringLiteral("WS ")))
                    return;
                // The fault is armed on the fourth byte, so the fifth byte is the first to meet
                // it.
                if (++bytes != 4)
                    return;
                if (fault >= 0)
                    c.rig.board().setFault(sim::Fault(fault), -1);
                else
                    c.rig.board().addCommand(QStringLiteral("S2"), [](const QString&) {
                        return sim::Reply(QByteArray("\x13#?zq"));
                    });
            });
        c.spi->WriteTXff->click();
        // Disconnected right after the write, so the watch counts no later line.
        QObject::disconnect(watch);
        c.rig.board().addCommand(QStringLiteral("S2"), s2);
        QStringList lines;
        for (const QString& line : sent) {
            bool byte = false;
            // L3 and H3 do not parse as hexadecimal and pass unchanged, while each counting byte
            // gets its path's prefix. For example, 10 becomes S2 9F10 on DEMO-REG and WS 10 on
            // DEMO-NFFS.
            line.toInt(&byte, 16);
            lines.append(byte ? (chip == "DEMO-REG" ? "S2 9F" : "WS ") + line : line);
        }
        QCOMPARE(c.sent(), lines);
        QCOMPARE(c.rig.messageTexts(), QStringList{message});
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("FIFO write"));
        // The button is enabled again after the failure.
        QVERIFY(c.spi->WriteTXff->isEnabled());
    }

    void rowsWithoutAValidByteAreNotSent() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Four lines for a FIFO of sixteen: a byte, an empty line, Null and one digit.
        c.write("short.txt", fifoFile({"A5", "", "Null", "5"}));
        c.answerFile(c.file("short.txt"));
        c.spi->OpenTXff->click();
        QCOMPARE(c.rig.messageTexts(), QStringList{"Not enough data in the file!"});
        c.spi->WriteTXff->click();
        // Only the rows holding a byte are sent, the single digit padded to 05.
        QCOMPARE(c.sent(), QStringList({"S2 9FA5", "S2 9F05"}));
        QCOMPARE(c.rig.dialogs().messages.size(), 2);
        // The second message names the rows without a byte: 2 and 3 from the file, and 5 onward
        // from padding.
        QVERIFY(c.rig.messageTexts()[1].contains("2, 3, 5, "));

        c.answerFile(c.file("out.txt"));
        c.spi->SaveTXff->click();
        // Saving writes each row as it is held, so 5 stays one digit. Null and blank rows become
        // empty lines, as do the twelve padded rows, sixteen lines in all.
        QCOMPARE(c.bytes("out.txt"), fifoFile(QStringList{"A5", "", "", "5"} + repeated("", 12)));
    }

    // What the FIFO tables hold, they save and load back: each table's rows after a load of its
    // own file are the rows it saved.
    void whatTheFifoTablesSaveTheyLoadBack() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Lines with notes, lower case, Null, an empty line and one digit, loaded into both
        // tables.
        loadBoth(c, {"A5 preamble", "5", "ab", "Null", "", "7E;sync", "0F", "C3 and more"});
        const QList<console::FifoRow> tx = c.spi->fifoModel(console::Fifo::Tx)->rows();
        const QList<console::FifoRow> rx = c.spi->fifoModel(console::Fifo::Rx)->rows();
        c.answerFile(c.file("tx.txt"));
        c.spi->SaveTXff->click();
        c.answerFile(c.file("rx.txt"));
        c.spi->SaveRXff->click();
        // A new rig, so nothing of the first load remains.
        ConsoleRig fresh;
        QVERIFY(fresh.open());
        fresh.choose(QStringLiteral("DEMO-REG"));
        fresh.answerFile(c.file("tx.txt"));
        fresh.spi->OpenTXff->click();
        fresh.answerFile(c.file("rx.txt"));
        fresh.spi->OpenRXff->click();
        // The saved files hold a full sixteen lines each, so loading them reports nothing.
        QCOMPARE(fresh.rig.messageTexts(), QStringList());
        QStringList saved, loaded;
        for (qsizetype i = 0; i < tx.size(); ++i) {
            saved << tx[i].hex + u'/' + rx[i].expected;
            loaded << fresh.spi->fifoModel(console::Fifo::Tx)->rows()[i].hex + u'/' +
                          fresh.spi->fifoModel(console::Fifo::Rx)->rows()[i].expected;
        }
        QCOMPARE(loaded, saved);
        // Notes are gone and Null reads as empty, but the single digit and the lower case survive
        // as written.
        QCOMPARE(saved.first(8),
                 QStringList({"A5/A5", "5/5", "ab/ab", "/", "/", "7E/7E", "0F/0F", "C3/C3"}));
    }

    // A line counts by its first two characters when they are a byte that no further digit runs
    // on from: what follows is a note. Anything else would fill the FIFO with other bytes than
    // the file meant (Write would skip "0x" and send every later byte one place early, "123"
    // would lose a digit), so it refuses the file by line, and Write sends what the table held.
    void aFifoLineCountsByItsFirstTwoCharacters_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value"); // "!" for a refused line
        const struct {
            const char* name;
            QByteArray line;
            const char* value;
        } rows[] = {
            {"a byte", "A5", "A5"},
            {"lower case", "c3", "c3"},
            {"letters after", "A5xyz", "A5"},
            {"a semicolon and a note", "A5;sync", "A5"},
            {"a comma", "A5,", "A5"},
            {"a dash and a note", "A5-sync", "A5"},
            {"a word after a blank", "A5 preamble", "A5"},
            {"a note of hexadecimal letters", "A5 BE", "A5"},
            {"one digit", "5", "5"},
            {"one digit and blanks", "5  ", "5"},
            {"Null", "Null", ""},
            {"empty", "", ""},
            {"blanks only", " \t", ""},
            {"C prefix alone", "0x", "!"},
            {"C prefix of a byte", "0xAB", "!"},
            {"no hexadecimal digits", "ZZ", "!"},
            {"a digit and a letter", "5G", "!"},
            {"one digit and a word", "5 low", "!"},
            {"a blank inside the byte", "1 2", "!"},
            {"full-width letters", QStringLiteral("\uFF21\uFF22").toUtf8(), "!"},
            {"Arabic-Indic digits", QStringLiteral("\u0660\u0661").toUtf8(), "!"},
            {"one Arabic-Indic digit", QStringLiteral("\u0665").toUtf8(), "!"},
            {"three digits", "123", "!"},
            {"two bytes run together", "A5B6", "!"},
            {"a word starting with the byte's letters", "ABC", "!"},
            {"Null and more", "Nullity", "!"},
        };
        for (const auto& row : rows)
            QTest::newRow(row.name) << row.line << QString::fromLatin1(row.value);
    }
    void aFifoLineCountsByItsFirstTwoCharacters() {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // The table first holds sixteen 01 bytes, so a refused file leaves a known content to
        // compare.
        c.write("before.txt", fifoFile(repeated("01", 16)));
        c.answerFile(c.file("before.txt"));
        c.spi->OpenTXff->click();
        // The tested line becomes the first byte line, followed by 11 to 1F: sixteen lines in all,
        // filling the FIFO so that no size message appears.
        const QStringList after = counting(16).mid(1);
        c.write("line.txt", "#FIFO\r\n" + line + "\r\n" + after.join("\r\n").toLatin1() + "\r\n");
        c.answerFile(c.file("line.txt"));
        c.spi->OpenTXff->click();
        c.spi->WriteTXff->click();
        QStringList sent;
        QStringList messages;
        // A refused line leaves the sixteen 01 bytes in place and names the line. It is the file's
        // second line because the header is the first.
        if (value == u'!') {
            sent = repeated("01", 16);
            messages.append("Error occured:321,A FIFO content file holds one byte a line: two "
                            "hexadecimal digits at the start of the line that no third one "
                            "follows, or one digit alone. Line 2 holds no such byte. Nothing was "
                            "loaded.\r\nPlease try again!");
        } else {
            // An accepted value is padded to two digits, 5 to 05. An empty one leaves row 1
            // unsent, with its own message.
            sent = (value.isEmpty() ? QStringList() : QStringList{value.rightJustified(2, u'0')}) +
                   after;
            if (value.isEmpty())
                messages.append("TX FIFO row(s) 1 hold no valid byte and were not sent.");
        }
        // Every byte goes out with the register path's write command.
        for (QString& byte : sent)
            byte.prepend("S2 9F");
        QCOMPARE(c.rig.messageTexts(), messages);
        QCOMPARE(c.sent(), sent);
    }

    // A line that is not one byte as the program writes it refuses the file by line before any
    // row changes, so that Write sends what the table held, each byte in its place.
    void aFifoLineThatIsNoByteRefusesTheFileBeforeAnythingIsSent() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        c.write("good.txt", fifoFile({"01", "02"}));
        c.answerFile(c.file("good.txt"));
        c.spi->OpenTXff->click();
        // The header is the first line, so 0xAB is the third and the two Arabic-Indic digits the
        // fifth, while 12 and 34 are bytes.
        c.write("bad.txt",
                "#FIFO\r\n12\r\n0xAB\r\n34\r\n" + QStringLiteral("\u0665\u0666\r\n").toUtf8());
        c.rig.dialogs().messages.clear();
        c.answerFile(c.file("bad.txt"));
        c.spi->OpenTXff->click();
        QCOMPARE(c.rig.messageTexts().size(), 1);
        QVERIFY2(c.rig.messageTexts()[0].contains(" Lines 3, 5 hold no such byte."),
                 qPrintable(c.rig.messageTexts()[0]));
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("File open error"));
        c.rig.board().clearReceived();
        c.rig.dialogs().messages.clear();
        c.spi->WriteTXff->click();
        // The table still holds 01 and 02 from the good file.
        QCOMPARE(c.sent().first(2), QStringList({"S2 9F01", "S2 9F02"}));
    }

    void expectedFileMessages() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Ten lines with notes for a sixteen-byte RX FIFO.
        c.write("ten.txt", fifoFile(repeated("A5 and more", 10)));
        c.answerFile(c.file("ten.txt"));
        c.spi->OpenRXff->click();
        // Too few lines: the message adds how many bytes were loaded.
        QCOMPARE(c.rig.messageTexts(),
                 QStringList{"Not enough data in the file!\r\n   10 databyte(s) loaded."});
        QCOMPARE(c.spi->fifoModel(console::Fifo::Rx)->rows()[9].expected, QStringLiteral("A5"));
        // Given without an extension, the name is saved as expected.txt.
        c.answerFile(c.file("expected"));
        c.spi->SaveRXff->click();
        // Ten A5 values and six empty padded rows.
        QCOMPARE(c.bytes("expected.txt"), fifoFile(repeated("A5", 10) + repeated("", 6)));
        QCOMPARE(c.rig.dialogs().fileRequests.last().title,
                 QStringLiteral("Save Expected FIFO Content to File"));
        // Seventeen lines, one more than the FIFO holds.
        c.write("many.txt", fifoFile(repeated("01", 17)));
        c.answerFile(c.file("many.txt"));
        c.spi->OpenRXff->click();
        QCOMPARE(c.rig.messageTexts().last(),
                 QStringLiteral("There is too much data in the file!"));
    }
};

QTEST_MAIN(FifoTest)
#include "tst_fifo.moc"
