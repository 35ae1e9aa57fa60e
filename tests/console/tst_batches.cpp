/*
 * Drives the register console's batch boxes through the test rig and checks what the simulated
 * board receives, what the window shows and what dialogs it raises. Each test opens a fresh
 * ConsoleRig, fills or loads a batch, presses a button and compares the lines sent, the counters
 * and the messages. The first test checks the text helpers that split a batch into lines and
 * recognise directives. The others cover running, looping and stopping batches, appending from the
 * palette and row buttons, and saving and loading batch files, including very long lines and too
 * many lines.
 */
#include "common/boundedfile.h"
#include "common/numbers.h"
#include "console/batchtext.h"
#include "console/consolewidgets.h"
#include "console/registerbits.h"
#include "console/spisub2.h"
#include "consolerig.h"
#include "waitlimit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace krv;
using krv::test::ConsoleRig;

class BatchesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesEndAtTheirCarriageReturn() {
        // Each line keeps its CR and loses its LF, and trailing text without a CR is not a line,
        // so "Z2" is dropped.
        QCOMPARE(console::batchLines("H0\r\nL1\r\n\rZ2"), QStringList({"H0\r", "L1\r", "\r"}));
        // A directive is recognised from an upper-case prefix and the rest of the line is ignored;
        // the lower-case form is no directive.
        QCOMPARE(console::directiveOf("#REFRESH and more"), console::Directive::Refresh);
        QCOMPARE(console::directiveOf("#refresh"), console::Directive::None);
    }

    void runSendsCommandsAndRunsDirectives() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Gives register 0x07 a value that the #STATUSREAD line reads back, shown as "00 21" in
        // Hexadec.
        c.chip->registers[0x07].value = 0x21;
        // Holds a comment line starting with "/", a lower-case "#refresh", a directive with
        // trailing words, an empty line, and a final line without a line end.
        c.spi->setBatchText(0, "S2 0900\r\n/S2 8100\r\n#refresh\r\n#STATUSREAD now\r\n\r\nZ3");
        c.spi->BatchRun[0]->click();
        // The last line got its line end; the empty line is a lone CR.
        QCOMPARE(c.sent(), QStringList({"S2 0900", "S2 0700", "", "Z3"}));
        QCOMPARE(c.spi->Hexadec->text(), QStringLiteral("00 21"));
        QCOMPARE(c.spi->LoopCount->text(), QStringLiteral("1"));
        QVERIFY(c.spi->batchText(0).endsWith("Z3\r\n"));
        // The run ends with its button free again, so a second batch can start at once.
        QVERIFY(c.spi->BatchRun[0]->isEnabled());

        c.rig.board().clearReceived();
        c.spi->setBatchText(1, "Z");
        c.spi->BatchRun[1]->click();
        // A one-character batch in another slot is sent on its own after the board's record is
        // cleared.
        QCOMPARE(c.sent(), QStringList{"Z"});
    }

    void aLineTheBoardCannotTakeStopsTheRunBeforeItSends() {
        ConsoleRig c;
        QVERIFY(c.open());
        // Looping is on, yet the failure still stops the run before its first pass is counted.
        c.spi->EnLoop[0]->setChecked(true);
        // Comments are not sent, so they may hold anything.
        c.spi->setBatchText(0, QStringLiteral("H1\r\n/ \u20AC\r\nS2 09\u00E9\u20AC0\r\nL1\r\n"));
        c.spi->BatchRun[0]->click();
        QCOMPARE(
            c.rig.messageTexts(),
            QStringList{"Error occured:1229,Line 3 of Batch#1: the text \"S2 09\u00E9\u20AC0\" "
                        "holds \"\u20AC\" (U+20AC) at character 7 (single-byte Latin-1 text "
                        "only), which the board's line cannot carry. Nothing was sent.\r\n"
                        "Please try again!"});
        QCOMPARE(c.rig.dialogs().messages[0].title, QStringLiteral("Batch"));
        QVERIFY(c.sent().isEmpty());
        // No pass counted, so the counter stays at zero and the name box goes back to its idle
        // colour.
        QCOMPARE(c.spi->LoopCount->text(), QStringLiteral("0"));
        QVERIFY(c.spi->BatchRun[0]->isEnabled());
        QCOMPARE(console::background(c.spi->BatchName[0]), console::colours::LightGray);
    }

    void directivesRunTheirOperationsWithinTheBatch() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Sixteen "C3" lines under a #FIFO header, loaded as both the transmit and the receive
        // FIFO file.
        c.write("bytes.txt", "#FIFO\r\n" + QByteArray("C3\r\n").repeated(16));
        c.answerFile(c.file("bytes.txt"));
        c.spi->OpenTXff->click();
        c.answerFile(c.file("bytes.txt"));
        c.spi->OpenRXff->click();
        // A directive's own end of its operation does not free the batch controls.
        bool runFreeDuringBatch = true;
        // The board reports H1 only after the three directives, so this checks the run button of
        // another slot while the batch still runs.
        connect(&c.rig.board(), &sim::BoardSimulator::lineReceived, &c.rig.board(),
                [&](const QString& line) {
                    if (line == QStringLiteral("H1"))
                        runFreeDuringBatch = c.spi->BatchRun[1]->isEnabled();
                });
        c.spi->setBatchText(0, "#REFRESH\r\n#FIFO_WRITE\r\n#FIFO_READ\r\nH1\r\n");
        c.spi->BatchRun[0]->click();
        const QStringList sent = c.sent();
        // 11 lines from #REFRESH, 16 FIFO writes, 17 from the FIFO read (its last is "H3"), then
        // the batch's own H1: 45 in all.
        QCOMPARE(sent.size(), 11 + 16 + 17 + 1);
        QCOMPARE(sent.first(), QStringLiteral("S2 0000"));
        // The write of the first FIFO byte C3 goes out as "S2 9FC3".
        QCOMPARE(sent[11], QStringLiteral("S2 9FC3"));
        QCOMPARE(sent[27], QStringLiteral("S2 1F00"));
        QCOMPARE(sent.mid(43), QStringList({"H3", "H1"}));
        QCOMPARE(c.spi->Packets->text(), QStringLiteral("1"));
        QCOMPARE(c.spi->Errors->text(), QStringLiteral("0"));
        QVERIFY(!runFreeDuringBatch);
        QVERIFY(c.spi->BatchRun[1]->isEnabled());
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    void aSilentBoardDoesNotStopTheBatchAVanishedOneDoes_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("messages");
        // With no reply both lines go out on both of the 2 limited passes, 4 in all, and no
        // message appears.
        QTest::newRow("no reply") << int(sim::Fault::NoReply) << 4 << 0;
        // A board that vanishes stops the run after its first line, with one message.
        QTest::newRow("board vanishes") << int(sim::Fault::Vanish) << 1 << 1;
    }
    void aSilentBoardDoesNotStopTheBatchAVanishedOneDoes() {
        QFETCH(int, fault);
        QFETCH(int, lines);
        QFETCH(int, messages);
        ConsoleRig c;
        QVERIFY(c.open());
        c.spi->setBatchText(0, "H1\r\nH2\r\n");
        c.spi->EnLoop[0]->setChecked(true);
        c.spi->ENLimit->setChecked(true);
        c.spi->LoopLimit->setText("2");
        c.rig.board().setFault(sim::Fault(fault));
        c.spi->BatchRun[0]->click();
        QCOMPARE(c.sent().size(), lines);
        QCOMPARE(c.rig.dialogs().messages.size(), messages);
        QVERIFY(c.spi->BatchRun[0]->isEnabled());
    }

    void loopsUntilTheLimit() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.spi->setBatchText(2, "H1\r\n");
        c.spi->EnLoop[2]->setChecked(true);
        c.spi->ENLimit->setChecked(true);
        QVERIFY(c.spi->LoopLimit->isEnabled());
        // The limit field is enabled once the limit box is ticked, and three passes of one line
        // send H1 three times.
        c.spi->LoopLimit->setText("3");
        c.spi->BatchRun[2]->click();
        QCOMPARE(c.sent(), QStringList({"H1", "H1", "H1"}));
        QCOMPARE(c.spi->LoopCount->text(), QStringLiteral("3"));
        // A counter at the limit already runs one pass.
        c.spi->BatchRun[2]->click();
        QCOMPARE(c.sent().size(), 4);
    }

    void clearingLoopStopsAPassThatSendsNothing() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.spi->setBatchText(0, "/ nothing\r\n");
        c.spi->EnLoop[0]->setChecked(true);
        // Cleared by the user between passes, once the third has been counted: the loop lets
        // events in between passes even when they send nothing.
        connect(c.spi->LoopCount, &QLineEdit::textChanged, c.spi, [&](const QString& count) {
            if (count == QStringLiteral("3"))
                QMetaObject::invokeMethod(
                    c.spi, [&] { c.spi->EnLoop[0]->setChecked(false); }, Qt::QueuedConnection);
        });
        c.spi->BatchRun[0]->click();
        // The count may pass 3 before the queued clearing takes effect, so only a lower bound is
        // checked.
        QVERIFY(integerValue(c.spi->LoopCount->text()).value_or(0) >= 3);
        QVERIFY(c.sent().isEmpty());
    }

    void aClosedPortStopsTheBatch() {
        ConsoleRig c;
        QVERIFY(c.open());
        // Closing the port before the run makes the batch fail with one message even though
        // looping is on.
        c.rig.main().link()->MSComm2->setPortOpen(false);
        c.spi->setBatchText(0, "H1\r\nH2\r\n");
        c.spi->EnLoop[0]->setChecked(true);
        c.spi->BatchRun[0]->click();
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        QVERIFY(c.sent().isEmpty());
    }

    void closingTheConsoleEndsARunningBatch() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.spi->setBatchText(0, "H1\r\n");
        c.spi->EnLoop[0]->setChecked(true);
        // The console closes when a line reaches the board, which must end the looping batch so
        // that the form unloads.
        c.closeOnLine();
        c.spi->BatchRun[0]->click();
        QVERIFY(QTest::qWaitFor([&] { return !c.rig.main().loadedForm("SPI"); },
                                krv::test::waitLimitMs()));
        QVERIFY(!c.sent().isEmpty());
    }

    void paletteAndRowButtonsAppend() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.choose(QStringLiteral("DEMO-REG"));
        // Selects slot 3 as the target that the palette buttons append to.
        c.spi->BatchSel[3]->setChecked(true);
        auto* palette = c.rig.main().form<SPIsub2>(QStringLiteral("SPIsub2"));
        palette->SetHigh[3]->click();
        palette->SetZ[0]->click();
        palette->MacroCmd[0]->click();
        QCOMPARE(c.spi->batchText(3), QStringLiteral("H3\r\nZ0\r\n#REFRESH\r\n"));
        // The stored batch uses CR LF line ends while the box shows plain LF.
        QCOMPARE(c.spi->BatchCommands[3]->toPlainText(), QStringLiteral("H3\nZ0\n#REFRESH\n"));

        c.spi->M_Address[1]->setText("3A");
        c.spi->M_Hexvalue[1]->setText("F");
        c.spi->M_Batch[1][1]->click();
        // Address 3A with bit 0x80 set gives BA, and the value "F" is padded to "0F".
        QCOMPARE(c.spi->batchText(1), QStringLiteral("S2 BA0F\r\n"));
        c.spi->M_Batch[1][2]->click();
        // The row's other button leaves the batch unchanged, shows one message and sends nothing.
        QCOMPARE(c.spi->batchText(1), QStringLiteral("S2 BA0F\r\n"));
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        QVERIFY(c.sent().isEmpty());

        c.rig.main().unloadForm(QStringLiteral("SPI"));
        // Unloading the console also unloads the palette form.
        QVERIFY(!c.rig.main().loadedForm(QStringLiteral("SPIsub2")));
    }

    void batchFilesRoundTrip() {
        ConsoleRig c;
        QVERIFY(c.open());
        c.answerFile(c.file("empty"));
        c.spi->SaveBatch->click();
        // Saving under "empty" adds ".txt" and writes a #BATCHNAME header before the empty batch's
        // lone line end.
        QCOMPARE(c.bytes("empty.txt"), QByteArray("#BATCHNAME Batch#1\r\n\r\n"));
        c.spi->BatchSel[1]->setChecked(true);
        c.answerFile(c.file("empty.txt"));
        c.spi->LoadBach->click();
        // Loading takes the batch name from the header line, not from the file name.
        QCOMPARE(c.spi->BatchName[1]->text(), QStringLiteral("Batch#1"));
        QCOMPARE(c.spi->batchText(1), QStringLiteral("\r\n"));

        c.write("plain.txt", "H1\rL1\nZ1");
        c.answerFile(c.file("plain.txt"));
        c.spi->LoadBach->click();
        QCOMPARE(c.spi->BatchName[1]->text(), QStringLiteral("Batch#1"));
        // Mixed CR and LF endings become CR LF, and the last line gains one; a file without a
        // header keeps the slot's name.
        QCOMPARE(c.spi->batchText(1), QStringLiteral("H1\r\nL1\r\nZ1\r\n"));
        c.spi->BatchName[1]->setText("Setup");
        c.answerFile(c.file("setup.txt"));
        c.spi->SaveBatch->click();
        QCOMPARE(c.bytes("setup.txt"), QByteArray("#BATCHNAME Setup\r\nH1\r\nL1\r\nZ1\r\n"));
        QCOMPARE(c.rig.dialogs().fileRequests.last().title,
                 QStringLiteral("Save Setup Script File"));

        c.answerFile(c.file("setup.cfg"));
        c.spi->SaveBatch->click();
        // Only .txt is accepted for saving, and the refused file is never created.
        QCOMPARE(c.rig.messageTexts(), QStringList{"File type not supported! Please try again!"});
        QVERIFY(!QFile::exists(c.file("setup.cfg")));
    }

    // Laying out a line of a megabyte froze the batch box as it did the script pane: the box
    // shows such a line in pieces and is read-only meanwhile; the batch is kept, run and saved
    // as it was loaded. A file of more lines than the box shows is refused, the batch kept.
    void theBatchBoxShowsALongLineInPiecesAndRefusesTooManyLines() {
        ConsoleRig c;
        QVERIFY(c.open(QStringLiteral("DEMO-REG"), false));
        // A comment line just short of the file's bound, shown in pieces of 1000 characters.
        const qsizetype length = (1 << 20) - 100;
        // 1,048,476 slashes make one comment line, between a 17-byte header and an H1 line.
        const QByteArray file = "#BATCHNAME Long\r\n" + QByteArray(length, '/') + "\r\nH1\r\n";
        c.write("long.txt", file);
        c.answerFile(c.file("long.txt"));
        c.spi->LoadBach->click();
        QCOMPARE(c.rig.messageTexts(), QStringList());
        QPlainTextEdit* box = c.spi->BatchCommands[0];
        // The long line shows in ceil(1048476 / 1000) = 1049 pieces, plus one block for H1 and one
        // after the final line end: 1051.
        QCOMPARE(box->blockCount(), (length + 999) / 1000 + 1 + 1);
        QVERIFY(box->isReadOnly());
        // The batch is the file without its 17-byte "#BATCHNAME Long\r\n" header, with nothing
        // split.
        QCOMPARE(c.spi->batchText(0).size(), file.size() - 17);
        c.answerFile(c.file("saved.txt"));
        c.spi->SaveBatch->click();
        QCOMPARE(c.bytes("saved.txt"), file);

        // One line more than the bound fails the load.
        c.write("many.txt", QByteArray("H1\n").repeated(fileBounds::ConsoleFileLines + 1));
        c.answerFile(c.file("many.txt"));
        c.spi->LoadBach->click();
        QCOMPARE(c.rig.messageTexts(),
                 QStringList{"Error occured:1227,File longer than 10000 lines\r\nPlease try "
                             "again!"});
        // The refused load leaves the slot's name and long batch as they were.
        QCOMPARE(c.spi->BatchName[0]->text(), QStringLiteral("Long"));
        QCOMPARE(c.spi->batchText(0).size(), file.size() - 17);

        // A batch without such a line can be edited again.
        c.spi->setBatchText(0, QStringLiteral("H2\r\n"));
        // Setting a batch without an over-long line makes the box editable again and shows the
        // text whole.
        QVERIFY(!box->isReadOnly());
        QCOMPARE(box->toPlainText(), QStringLiteral("H2\n"));
    }
};

QTEST_MAIN(BatchesTest)
#include "tst_batches.moc"
