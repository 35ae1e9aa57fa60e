/*
 * Tests the EEPROM programmer window against a simulated load board. Each test builds a Bench: a
 * rig with the board connected, the programmer form shown and the board's log of received lines
 * emptied. It then presses the window's buttons, waits until the transaction they started has
 * ended, and checks what came of it: the command lines the board received, the simulated EEPROM's
 * bytes, the dialogs the rig recorded and the comm lock `CommState` back at 0. Worksheet text is
 * built from bytes with `eventimage::formatEEPROMText`. File tests write `.asc` images into the
 * rig's folder and queue their paths and answers in the rig's dialogs before the button that asks
 * for them is pressed.
 */
#include "readable.h"
#include "testsupport.h"
#include "tools/eeprom/ecet.h"
#include "tools/eeprom/eeprom.h"
#include "tools/eeprom/eventimage.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace krv;
using namespace krv::test;

namespace {

// The fixture shared by most tests; it is not copyable in use, since `watchProgress` captures
// `this` in a connection.
struct Bench {
    Rig rig;
    eeprom* prog = nullptr;
    QList<int> progress;        // each value the progress bar took
    bool progressShown = false; // whether the bar was visible when it took the last one

    Bench() {
        // `qFatal` ends the whole test run, not only this test, when the simulated board cannot be
        // connected.
        if (!rig.connectBoard())
            qFatal("no simulated board");
        prog = rig.main().form<eeprom>(QStringLiteral("eeprom"));
        rig.main().showForm(prog);
        // Clearing here keeps the connection's own traffic out of `lines()`, so exact lists such
        // as the one in programPartialPage see only the commands the test caused.
        rig.board().clearReceived();
    }
    // Presses the button and waits until the transaction it started has ended.
    bool run(QPushButton* button, int ms = 15000) {
        button->click();
        // Returns false when the transaction is still running after `ms` milliseconds (15 s unless
        // given), which the caller's QVERIFY turns into a failure.
        return waitUntil([this] { return !prog->transactionRunning(); }, ms);
    }
    // The worksheet as the editor hands it over: the buttons that use it enabled.
    void sheet(const QByteArray& text) {
        prog->setWorkSheet(text);
        // Enabling matters because `QAbstractButton::click` does nothing on a disabled button:
        // without it, pressing Prog or Verify after `setWorkSheet` alone would start nothing.
        prog->Prog->setEnabled(true);
        prog->Verify->setEnabled(true);
    }
    void watchProgress() {
        // The connection has `prog` as its context, so it goes away with the window;
        // `progressShown` is overwritten on each value and so tells only about the last one.
        QObject::connect(prog->ProgressBar1, &QProgressBar::valueChanged, prog, [this](int value) {
            progress.append(value);
            progressShown = prog->ProgressBar1->isVisibleTo(prog);
        });
    }
    // Each call asks the board again, so a value taken before a wait is stale after it.
    QStringList lines() { return rig.board().receivedLines(); }
    // For example, `count("SX02")` is the number of received lines carrying page data in the tests
    // below.
    int count(const QString& prefix) { return linesStartingWith(lines(), prefix); }
    QString lastMessage() {
        // An empty string when no dialog has been shown, so a comparison against a message fails
        // instead of reading past an empty list.
        return rig.dialogs().messages.isEmpty() ? QString() : rig.dialogs().messages.last().text;
    }
};

// Consecutive byte values wrapped through `char`: `bytesFrom(0xA0, 20)` is A0 to B3, and
// `bytesFrom(0, 256)` covers every value once.
QByteArray bytesFrom(int first, int count) {
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(first + i));
    return bytes;
}

QByteArray worksheetOf(const QByteArray& bytes) {
    // The upper-case hex text of the bytes, laid out by `formatEEPROMText` as the worksheet holds
    // it.
    return eventimage::formatEEPROMText(bytes.toHex().toUpper(), 32);
}

// first, first + step, ... up to last.
QList<int> steps(int first, int last, int step) {
    QList<int> values;
    // Inclusive of `last` when a step lands on it: `steps(0, 1008, 16)` gives the 64 values 0, 16,
    // …, 1008. It is empty when `first > last`.
    for (int value = first; value <= last; value += step)
        values.append(value);
    return values;
}

} // namespace

// Each private slot is one test run by QTest; a slot ending in `_data` supplies the rows of the
// slot of the same name.
class ProgrammerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void updateReportsThePresence_data();
    void updateReportsThePresence();
    void programPartialPage();
    void programWaitsWhileBusy();
    void programStopsWhenNoEepromAnswers();
    void programRefusals_data();
    void programRefusals();
    void startersRefuseAClosedPortOrABusyLock();
    void errorEndingEndsTheTransaction();
    void closingMidTransactionFreesTheBoard();
    void vanishedBoardEndsTheTransactionQuietly();
    void programFullImage();
    void verifyIgnoresCase();
    void verifyReportsDifferences();
    void readBack();
    void stopDuringReadBackKeepsWhatWasRead();
    void saveAsksBeforeReplacing();
    void typedWorksheetComesBackFromItsFile_data();
    void typedWorksheetComesBackFromItsFile();
    void toolWrittenImageIsWrittenExactly();
    void addressRecordsAreRefusedBeforeAnythingIsSent();
    void byteTextWithOtherCharactersIsRefusedBeforeAnythingIsSent_data();
    void byteTextWithOtherCharactersIsRefusedBeforeAnythingIsSent();
    void shownAndUnloadedByTheMainWindow();
    void looksWhole();
};

void ProgrammerTest::updateReportsThePresence_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("writing");
    QTest::addColumn<QString>("status");
    // The status text is compared whole, number included, exactly as the window shows it.
    QTest::newRow("present") << true << false << "ready 0x2";
    QTest::newRow("absent") << false << false << "Not present 0x0";
    QTest::newRow("still writing") << true << true << "busy 0x3";
}

void ProgrammerTest::updateReportsThePresence() {
    QFETCH(bool, present);
    QFETCH(bool, writing);
    QFETCH(QString, status);
    Bench b;
    sim::SpiEeprom& memory = b.rig.board().eeprom();
    memory.setPresent(present);
    // The chip is left mid-write: write-enabled, one page written and one busy poll still to come,
    // so the status read finds it busy.
    if (writing) {
        memory.setBusyPolls(1);
        memory.setWriteEnable(true);
        memory.writePage(0, "\x01");
    }
    // Whatever the chip's state, Command1 sends the same two lines, frees the lock and shows no
    // dialog.
    QVERIFY(b.run(b.prog->Command1));
    QCOMPARE(b.lines(), QStringList({"S106", "S20500"}));
    QCOMPARE(b.prog->StatusMsg->text(), status);
    QCOMPARE(b.rig.main().CommState, 0);
    // Prog stays disabled because Bench never called `sheet`: this check run does not enable it by
    // itself.
    QVERIFY(!b.prog->Prog->isEnabled());
    QVERIFY(b.rig.dialogs().messages.isEmpty());
}

void ProgrammerTest::programPartialPage() {
    Bench b;
    // 20 bytes are one full page of 16 (A0 to AF at address 00,00) and a partial one of 4 (B0 to
    // B3 at 00,10), as the expected lines show.
    const QByteArray data = bytesFrom(0xA0, 20);
    b.sheet(worksheetOf(data));
    b.watchProgress();
    QVERIFY(b.run(b.prog->Prog));
    QCOMPARE(b.lines(), QStringList({"H2", "S106", "S20500", "S106",
                                     "SX02,00,00,A0,A1,A2,A3,A4,A5,A6,A7,A8,A9,AA,AB,AC,AD,AE,AF",
                                     "S20500", "S106", "SX02,00,10,B0,B1,B2,B3", "S104"}));
    // The 21st byte is still erased (FF), so the partial page wrote nothing past the data.
    QCOMPARE(b.rig.board().eeprom().bytes(0, 21), data + "\xFF");
    QCOMPARE(b.lastMessage(), "Buffer content successfully programmed into the EEPROM.");
    QCOMPARE(b.rig.dialogs().messages.last().title, "End of Programming");
    QCOMPARE(b.prog->StatusMsg->text(), "Program end0x0");
    // One page of 16 and a partial one: the bar counts whole pages.
    QCOMPARE(b.progress, QList<int>{1});
    // Only whole pages count: 20 bytes give 20 / 16 = 1, so the maximum is 1 and the bar took the
    // single value 1.
    QCOMPARE(b.prog->ProgressBar1->maximum(), 1);
    QVERIFY(b.prog->StopButton->isHidden() && b.prog->ProgressBar1->isHidden());
    QVERIFY(b.prog->Prog->isEnabled() && b.prog->Read->isEnabled());
}

void ProgrammerTest::programWaitsWhileBusy() {
    Bench b;
    // Each write then leaves the chip busy for two status polls before it reports ready.
    b.rig.board().eeprom().setBusyPolls(2);
    b.sheet(worksheetOf(bytesFrom(1, 12)));
    QVERIFY(b.run(b.prog->Prog));
    QCOMPARE(b.count("SX02"), 1);
    QCOMPARE(b.count("S20500"), 1);
    QCOMPARE(b.rig.board().eeprom().bytes(0, 12), bytesFrom(1, 12));
    // Emptied between the runs, so the counts below cover the 32-byte run alone: two full pages.
    b.rig.board().clearReceived();
    b.sheet(worksheetOf(bytesFrom(1, 32)));
    QVERIFY(b.run(b.prog->Prog));
    // Each page waits for a status without the write in progress (the first poll still sees the
    // earlier write's two busy polls).
    QCOMPARE(b.count("S20500"), 9);
    QCOMPARE(b.count("SX02"), 2);
}

void ProgrammerTest::programStopsWhenNoEepromAnswers() {
    Bench b;
    // 40 bytes would make three page writes (16, 16 and 8) if the chip answered.
    b.rig.board().eeprom().setPresent(false);
    b.sheet(worksheetOf(bytesFrom(1, 40)));
    QVERIFY(b.run(b.prog->Prog));
    // The presence check of Update, then nothing more: no page is written.
    QCOMPARE(b.lines(), QStringList({"H2", "S106", "S20500"}));
    QCOMPARE(b.prog->StatusMsg->text(), "Not present 0x0");
    QCOMPARE(b.rig.dialogs().messages.size(), 1);
    QCOMPARE(b.lastMessage(), "No EEPROM answers on the load board (status 0x0).\r\n"
                              "Nothing was programmed.");
    QCOMPARE(b.rig.dialogs().messages.last().title, "End of Programming");
    QCOMPARE(b.rig.main().CommState, 0);
    QVERIFY(!b.prog->EEprog_timer->isActive());
    QVERIFY(b.prog->StopButton->isHidden() && b.prog->ProgressBar1->isHidden());
    // A failed presence check still hides Stop and the bar and enables the starters again, as a
    // finished run does.
    QVERIFY(b.prog->Prog->isEnabled() && b.prog->Command1->isEnabled());
}

void ProgrammerTest::programRefusals_data() {
    QTest::addColumn<QByteArray>("worksheet");
    QTest::addColumn<QString>("names");
    // Only blanks and a line break: nothing to program.
    QTest::newRow("empty") << QByteArray(" \r\n") << "no data";
    // A lone digit at the end leaves a byte half written; the message quotes it with its line.
    QTest::newRow("odd") << QByteArray("01 02 0") << "Line 1 holds \"0\", whose hexadecimal digits";
    // One byte more than the 1024 that Read and Verify walk through.
    QTest::newRow("too big") << worksheetOf(QByteArray(1025, 'x')) << "1025 bytes";
}

void ProgrammerTest::programRefusals() {
    QFETCH(QByteArray, worksheet);
    QFETCH(QString, names);
    Bench b;
    b.sheet(worksheet);
    b.prog->Prog->click();
    // Each row checks only a piece of the message, the part that names the problem.
    QVERIFY(b.lastMessage().contains(names));
    QVERIFY(!b.prog->transactionRunning());
    // The refusal comes before any transaction starts: no timer keeps running and the board
    // receives nothing.
    QVERIFY(test::timersStop(b.rig.main()));
    QVERIFY(b.lines().isEmpty());
}

void ProgrammerTest::startersRefuseAClosedPortOrABusyLock() {
    Bench b;
    // Another transaction's lock, under the id 3, makes Read refuse with the busy message.
    TransactionHold other = b.rig.main().CommState.take(3);
    b.prog->Read->click();
    QCOMPARE(b.lastMessage(), "Commport is busy. Please try again later!");
    QCOMPARE(b.rig.dialogs().messages.last().icon, Dialogs::Icon::Exclamation);
    // Released before disconnecting, so the second refusal is for the closed port and not for the
    // lock.
    other.release();
    b.rig.main().Toolbar2_ButtonClick(QStringLiteral("Disconnect"));
    b.prog->Command1->click();
    QCOMPARE(b.lastMessage(), "Commport not available, Loadboard not connected!");
    QCOMPARE(b.rig.dialogs().messages.size(), 2);
    QVERIFY(b.lines().isEmpty());
}

void ProgrammerTest::errorEndingEndsTheTransaction() {
    Bench b;
    b.sheet(worksheetOf(bytesFrom(0, 40)));
    // The fault is set after the worksheet and before the press, so it hits the transaction Prog
    // starts.
    b.rig.board().setFault(sim::Fault::ErrorEnding, 3);
    QVERIFY(b.run(b.prog->Prog));
    QCOMPARE(b.lastMessage(), "Operation not completed! Please try again!");
    QCOMPARE(b.rig.dialogs().messages.last().title, "Communication Error");
    QCOMPARE(b.prog->StatusMsg->text(), "LB comm. error");
    QCOMPARE(b.rig.main().CommState, 0);
    QVERIFY(b.prog->Prog->isEnabled() && b.prog->StopButton->isHidden());
    // At most the first page got out, and the second page's 16 bytes (addresses 16 to 31) stay
    // erased.
    QVERIFY(b.count("SX02") <= 1);
    QCOMPARE(b.rig.board().eeprom().bytes(16, 16), QByteArray(16, '\xFF'));
}

void ProgrammerTest::closingMidTransactionFreesTheBoard() {
    Bench b;
    // 896 bytes are 56 pages of 16, enough to still be running when the form is unloaded.
    b.sheet(worksheetOf(QByteArray(896, 'z')));
    b.prog->Prog->click();
    QVERIFY(waitUntil([&] { return b.count("SX02") >= 2; }));
    // Unloading frees the lock and clears `EEPROMon` at once, before the window's last lines reach
    // the board.
    b.rig.main().unloadForm(QStringLiteral("eeprom"));
    QCOMPARE(b.rig.main().CommState, 0);
    QVERIFY(!b.rig.main().EEPROMon);
    // The unloaded window still ends its session: the last two lines received are H2 and S104.
    QVERIFY(waitUntil([&] {
        return b.lines().size() >= 2 &&
               b.lines().mid(b.lines().size() - 2) == QStringList({"H2", "S104"});
    }));
    // After every timer has stopped, no further line may arrive, so the count taken here must
    // hold.
    const int sent = int(b.lines().size());
    QVERIFY(test::timersStop(b.rig.main()));
    QCOMPARE(b.lines().size(), sent);
}

void ProgrammerTest::vanishedBoardEndsTheTransactionQuietly() {
    Bench b;
    b.sheet(worksheetOf(QByteArray(896, 'z')));
    b.prog->Prog->click();
    QVERIFY(waitUntil([&] { return b.count("SX02") >= 2; }));
    // Two pages are written first, so the loss comes in the middle of the transaction.
    b.rig.board().vanish();
    QVERIFY(waitUntil([&] { return !b.prog->transactionRunning(); }));
    QVERIFY(test::timersStop(b.rig.main()));
    // The main window reports the lost board; the programmer adds nothing to it.
    QCOMPARE(b.rig.messageTexts(),
             QStringList{"Loadboard disconnected!\r\nPlease press connect again!"});
    QCOMPARE(b.prog->StatusMsg->text(), "LB comm. error");
    QCOMPARE(b.rig.main().CommState, 0);
    QVERIFY(!b.prog->EEprog_timer->isActive());
    QVERIFY(b.prog->StopButton->isHidden() && b.prog->ProgressBar1->isHidden());
    QVERIFY(b.prog->Prog->isEnabled());
}

void ProgrammerTest::programFullImage() {
    Bench b;
    QByteArray image;
    // `i * 7` wraps through `char`, so neighbouring bytes differ and a shifted page would not
    // compare equal.
    for (int i = 0; i < 896; ++i)
        image.append(char(i * 7));
    b.sheet(eventimage::formatEEPROMText(image.toHex().toUpper(), 32));
    b.watchProgress();
    // 56 pages take longer than the default wait, hence 20 s.
    QVERIFY(b.run(b.prog->Prog, 20000));
    QCOMPARE(b.progress, steps(1, 56, 1));
    QCOMPARE(b.prog->ProgressBar1->maximum(), 56);
    QVERIFY(b.progressShown);
    QCOMPARE(b.count("SX02"), 56);
    // One status poll more than page writes: 57 for 56 pages.
    QCOMPARE(b.count("S20500"), 57);
    QCOMPARE(b.lines().last(), "S104");
    QCOMPARE(b.rig.board().eeprom().bytes(0, 896), image);
    // The byte after the image is still erased, so nothing was written past its end.
    QCOMPARE(b.rig.board().eeprom().byte(896), 0xFF);
}

// The worksheet is upper case while the device is read back in lower case (see readBack), so this
// passes only if the comparison ignores case.
void ProgrammerTest::verifyIgnoresCase() {
    Bench b;
    const QByteArray data = bytesFrom(0xC0, 32);
    b.rig.board().eeprom().setBytes(0, data);
    b.sheet(worksheetOf(data));
    b.watchProgress();
    QVERIFY(b.run(b.prog->Verify));
    // Verify reads all 1024 bytes in 64 reads of 16; the bar shows each read's start address, 0 to
    // 1008, with a maximum of 1024.
    QCOMPARE(b.progress, steps(0, 1008, 16));
    QCOMPARE(b.prog->ProgressBar1->maximum(), 1024);
    QVERIFY(b.progressShown);
    QCOMPARE(b.count("RS16"), 64);
    // The first three lines are the same prefix before any read.
    QCOMPARE(b.lines().mid(0, 3), QStringList({"H2", "L2", "WS03,00,00"}));
    QCOMPARE(b.lines().last(), "H2");
    QCOMPARE(b.lastMessage(), "Buffer and EEPROM contents are identical.");
    QCOMPARE(b.rig.dialogs().messages.last().title, "Verify Successful");
    QCOMPARE(b.prog->StatusMsg->text(), "Verify end");
}

void ProgrammerTest::verifyReportsDifferences() {
    Bench b;
    // 1030 bytes against an erased EEPROM: the message names the first 16 and counts the rest.
    QByteArray data = QByteArray(1024, '\xFF');
    // Only index 2 matches the worksheet's 0x12; every other device byte is FF.
    data[2] = 0x12;
    b.rig.board().eeprom().setBytes(0, data);
    b.sheet(worksheetOf(QByteArray(1030, '\x12')));
    QVERIFY(b.run(b.prog->Verify));
    QCOMPARE(b.rig.dialogs().messages.size(), 1);
    QCOMPARE(b.rig.dialogs().messages.last().title, "Verify failed");
    const QStringList lines = b.lastMessage().split(QStringLiteral("\r\n"));
    // The 16 listed differences take three lines each, plus the closing count: 16 × 3 + 1 = 49.
    QCOMPARE(lines.size(), 16 * 3 + 1);
    QCOMPARE(lines.mid(0, 6),
             QStringList({"difference in pos.: 1", "buffer: 0x12", "device: 0xff",
                          "difference in pos.: 2", "buffer: 0x12", "device: 0xff"}));
    // Positions count from 1: index 0 is position 1 and index 1 is position 2. Index 2 matches and
    // is skipped, so the third listed difference is position 4.
    QCOMPARE(lines.at(6), "difference in pos.: 4");
    QCOMPARE(lines.at(45), "difference in pos.: 17");
    // Only one of the 1030 bytes matches, so the six worksheet bytes past the 1024 read also count
    // as differences.
    QCOMPARE(lines.last(), "Bytes that differ: 1029 of 1030.");
}

void ProgrammerTest::readBack() {
    Bench b;
    b.rig.board().eeprom().setBytes(0, bytesFrom(0, 256).repeated(4));
    // A read address left elsewhere on the chip; the sheet still starts at 00, so Read starts from
    // address 0 on its own.
    b.rig.board().eeprom().setReadAddress(100);
    b.watchProgress();
    QVERIFY(b.run(b.prog->Read));
    QCOMPARE(b.progress, steps(0, 1008, 16));
    QCOMPARE(b.prog->ProgressBar1->maximum(), 1024);
    QVERIFY(b.progressShown);
    QCOMPARE(b.count("RS16"), 64);
    const QString sheet = b.prog->workSheet();
    QCOMPARE(sheet.size(), 3102);
    QVERIFY(sheet.startsWith("00 01 02"));
    // Read-back text is lower case, ending at the last byte FF of the fourth copy.
    QVERIFY(sheet.endsWith("fe ff"));
    QCOMPARE(b.lastMessage(), "EEPROM content readed into buffer.");
    QCOMPARE(b.rig.dialogs().messages.last().title, "Read end");
}

void ProgrammerTest::stopDuringReadBackKeepsWhatWasRead() {
    Bench b;
    // The editor window is created so its buttons can be tried while the programmer's transaction
    // runs.
    auto* editor = b.rig.main().form<ECET>(QStringLiteral("ECET"));
    b.prog->Read->click();
    QVERIFY(waitUntil([&] { return b.count("RS16") >= 3; }));
    QVERIFY(b.prog->StopButton->isVisibleTo(b.prog));
    // The editor stays off the programmer while it works.
    b.prog->setWorkSheet("kept");
    // Generating in the editor fills the editor's content but must leave the programmer's
    // worksheet alone.
    editor->PB_GenerateRom->click();
    QVERIFY(editor->content().size() > 1);
    QCOMPARE(b.prog->workSheet(), QStringLiteral("kept"));
    // Each of the three buttons is refused with the busy message and never opens a file dialog.
    for (QPushButton* button : {editor->PB_Save, editor->PB_Load, editor->PB_Call}) {
        button->click();
        QCOMPARE(b.lastMessage(), "Commport is busy. Please try again later!");
    }
    QCOMPARE(b.rig.dialogs().messages.size(), 3);
    QVERIFY(b.rig.dialogs().fileRequests.isEmpty());
    QCOMPARE(b.prog->workSheet(), QStringLiteral("kept"));
    // Stopping keeps the reads done so far: the worksheet is replaced by them, and "kept" is gone.
    b.prog->StopButton->click();
    QVERIFY(waitUntil([&] { return !b.prog->transactionRunning(); }));
    QCOMPARE(b.lastMessage(), "Warning!\r\nProgress is not finished!\r\nEEPROM and buffer data "
                              "inconsistent!");
    QCOMPARE(b.prog->StatusMsg->text(), "Stopped");
    QCOMPARE(b.lines().last(), "H2");
    const QString sheet = b.prog->workSheet();
    // The erased chip reads all FF, so the sheet holds 16 "ff" per read answered and no others.
    QCOMPARE(sheet.count("ff"), b.count("RS16") * 16);
    QVERIFY(sheet.endsWith("ff "));
    QCOMPARE(b.rig.main().CommState, 0);
}

void ProgrammerTest::saveAsksBeforeReplacing() {
    Bench b;
    b.sheet("01 02");
    b.prog->SaveEEFile->setEnabled(true);
    const QString path = b.rig.folder() + QStringLiteral("/image.asc");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    // "No" shows the dialog again; cancelling it there keeps the old file.
    b.rig.dialogs().files = {b.rig.folder() + QStringLiteral("/image"), QString()};
    // The first entry has no extension: the window adds ".asc", and the message names image.asc.
    b.rig.dialogs().answers = {Dialogs::Answer::No};
    b.prog->SaveEEFile->click();
    // "No" leads to a second file request; its empty entry cancels it, so the old file keeps
    // "old".
    QCOMPARE(b.rig.dialogs().fileRequests.size(), 2);
    QVERIFY(b.lastMessage().startsWith("image.asc already exists."));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), "old");
    old.close();
    // "Yes" replaces it.
    b.rig.dialogs().files = {path};
    b.prog->SaveEEFile->click();
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The saved file wraps the worksheet's text between a header line and an end mark.
    QCOMPARE(old.readAll(), QByteArray("\x02 $A00000000,\r\n01 02\r\n\x03"));
}

void ProgrammerTest::typedWorksheetComesBackFromItsFile_data() {
    QTest::addColumn<QString>("typed");
    // When not empty, only the start of the message is compared.
    QTest::addColumn<QString>("refusal"); // how the message starts; empty: saved
    QTest::newRow("bytes") << "C4 00 11"
                           << "";
    QTest::newRow("bytes in lower case, unspaced") << "c40011"
                                                   << "";
    QTest::newRow("bytes on two lines") << "C4 00\n11 22"
                                        << "";
    QTest::newRow("bytes between commas")
        << "C4,00"
        << "The buffer cannot be saved as it is. Line 1 holds \",\" (U+002C)";
    QTest::newRow("a blank inside a byte")
        << "C4 0 0"
        << "The buffer cannot be saved as it is. Line 1 holds \"0\", whose";
    QTest::newRow("an address record")
        << "C4 $A0010, 00"
        << "The buffer cannot be saved as it is. Line 1 holds the address record";
    QTest::newRow("full-width digits")
        << QStringLiteral("\uFF23\uFF14")
        << QStringLiteral("Error occured:1229,The worksheet: the text \"\uFF23\uFF14\" holds");
}

// What the worksheet takes typed key by key is saved so that a fresh programmer loads it back as
// it was, or is refused with the reason the load would give (a character no file holds as every
// window refuses it), and nothing is written.
void ProgrammerTest::typedWorksheetComesBackFromItsFile() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    Bench b;
    // The worksheet editor is shown so that key clicks reach `WorkSheet`.
    b.prog->EditorWindow->click();
    b.prog->WorkSheet->setFocus();
    // Typed line by line with Return between them, as a user would; `\n` in a row stands for that
    // key.
    const QStringList lines = typed.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(b.prog->WorkSheet, Qt::Key_Return);
        typeText(b.prog->WorkSheet, lines[i]);
    }
    b.prog->SaveEEFile->setEnabled(true);
    const QString path = b.rig.folder() + QStringLiteral("/typed.asc");
    b.rig.dialogs().files = {path};
    b.prog->SaveEEFile->click();
    // A refused save writes no file, shows one "File save error" dialog and leaves the typed text
    // as it was.
    if (!refusal.isEmpty()) {
        QCOMPARE(b.rig.dialogs().messages.size(), 1);
        QVERIFY2(b.lastMessage().startsWith(refusal), qPrintable(b.lastMessage()));
        QCOMPARE(b.rig.dialogs().messages[0].title, "File save error");
        QVERIFY(!QFile::exists(path));
        QCOMPARE(b.prog->WorkSheet->toPlainText(), typed);
        return;
    }
    QVERIFY(b.rig.dialogs().messages.isEmpty());
    const QString sheet = b.prog->workSheet();
    const QString size = b.prog->Label3->text();

    b.rig.main().unloadForm(QStringLiteral("eeprom"));
    // Deferred deletes are sent so that the unloaded form is deleted before `form()` is asked for
    // the window again, and the load below runs in a fresh one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    b.prog = b.rig.main().form<eeprom>(QStringLiteral("eeprom"));
    b.rig.main().showForm(b.prog);
    b.rig.dialogs().files = {path};
    b.prog->loadeefile->click();
    QVERIFY2(b.rig.dialogs().messages.isEmpty(), qPrintable(b.lastMessage()));
    QCOMPARE(b.prog->workSheet(), sheet);
    QCOMPARE(b.prog->WorkSheet->toPlainText(), typed);
    QCOMPARE(b.prog->Label3->text(), size);
    // Saving the loaded sheet again must give the same bytes as the first file: the round trip
    // changes nothing.
    const QString again = b.rig.folder() + QStringLiteral("/again.asc");
    b.rig.dialogs().files = {again};
    b.prog->SaveEEFile->click();
    QFile first(path);
    QFile second(again);
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    QCOMPARE(second.readAll(), first.readAll());
}

// An image as an ASCII-hex tool writes it: its own header, the end mark closing a last line of
// three bytes and a checksum after it.
void ProgrammerTest::toolWrittenImageIsWrittenExactly() {
    // The image holds 19 bytes (00 to 12) over two lines, with the end mark on the same line as
    // the last three.
    Bench b;
    const QString path = b.rig.folder() + QStringLiteral("/tool.asc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x02$A0000,\r\n00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
               "10 11 12\x03$S00AB,\r\n");
    file.close();
    b.rig.dialogs().files = {path};
    b.prog->loadeefile->click();
    QVERIFY2(b.rig.dialogs().messages.isEmpty(), qPrintable(b.lastMessage()));
    QVERIFY(b.run(b.prog->Prog));
    // All 19 bytes land at their addresses and byte 19 stays erased.
    QCOMPARE(b.rig.board().eeprom().bytes(0, 20), bytesFrom(0, 19) + '\xFF');
    QVERIFY(b.run(b.prog->Verify));
    QCOMPARE(b.lastMessage(), "Buffer and EEPROM contents are identical.");
}

void ProgrammerTest::addressRecordsAreRefusedBeforeAnythingIsSent() {
    Bench b;
    const QString path = b.rig.folder() + QStringLiteral("/records.asc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x02$A0000,\r\n0D 0E\r\n$A0020,\r\n0F 10\r\n\x03\r\n");
    file.close();
    b.sheet("01 02");
    b.rig.dialogs().files = {path};
    b.prog->loadeefile->click();
    // The refusal names the record with its line; the worksheet keeps its earlier "01 02".
    QVERIFY(b.lastMessage().contains("Line 3 holds the address record \"$A0020,\""));
    QCOMPARE(b.prog->workSheet(), "01 02");
    // Typed into the buffer, the record is refused by Program and Verify alike.
    b.sheet("01 02\r\n$A0100, 03");
    // Both buttons refuse the typed record, each with one dialog and without starting a
    // transaction.
    for (QPushButton* button : {b.prog->Prog, b.prog->Verify}) {
        b.rig.dialogs().messages.clear();
        button->click();
        QCOMPARE(b.rig.dialogs().messages.size(), 1);
        QVERIFY2(b.lastMessage().contains("Line 2 holds the address record \"$A0100,\""),
                 qPrintable(b.lastMessage()));
        QVERIFY(!b.prog->transactionRunning());
    }
    QVERIFY(b.lines().isEmpty());
}

void ProgrammerTest::byteTextWithOtherCharactersIsRefusedBeforeAnythingIsSent_data() {
    QTest::addColumn<QByteArray>("line"); // the image's second line, as the file holds it
    QTest::addColumn<QString>("fromFile");
    QTest::addColumn<QString>("typed");
    QTest::newRow("C prefixes") << QByteArray("0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07")
                                << "Line 3 holds \"x\" (U+0078)"
                                << "Line 2 holds \"x\" (U+0078)";
    QTest::newRow("full-width digits written in UTF-8")
        << QByteArray("\xEF\xBC\x90\xEF\xBC\x91 \xEF\xBC\x90\xEF\xBC\x92")
        << QStringLiteral("Line 3 holds \"\uFF10\" (U+FF10, written in UTF-8)")
        << QStringLiteral("Line 2 holds \"\uFF10\" (U+FF10)");
    QTest::newRow("a blank inside a byte") << QByteArray("00 0 1 02") << "Line 3 holds \"0\", whose"
                                           << "Line 2 holds \"0\", whose";
}

// Neither the file nor the same text typed into the buffer reaches the EEPROM: the bytes after
// a skipped character would be written to other addresses and then verified as identical.
void ProgrammerTest::byteTextWithOtherCharactersIsRefusedBeforeAnythingIsSent() {
    QFETCH(QByteArray, line);
    QFETCH(QString, fromFile);
    QFETCH(QString, typed);
    Bench b;
    const QString path = b.rig.folder() + QStringLiteral("/shifted.asc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The header line, a good line "10 11", then the row's line under test, then the end mark.
    file.write("\x02 $A00000000,\r\n10 11\r\n" + line + "\r\n\x03");
    file.close();
    b.sheet("01 02");
    b.rig.dialogs().files = {path};
    b.prog->loadeefile->click();
    QCOMPARE(b.rig.dialogs().messages.size(), 1);
    QVERIFY2(b.lastMessage().contains(fromFile), qPrintable(b.lastMessage()));
    QCOMPARE(b.prog->workSheet(), "01 02");
    // The same text typed: Program and Verify refuse it alike, before a command is sent.
    b.prog->WorkSheet->setPlainText(QString::fromUtf8("10 11\n" + line));
    // Both buttons refuse the typed text before any command is sent.
    for (QPushButton* button : {b.prog->Prog, b.prog->Verify}) {
        b.rig.dialogs().messages.clear();
        button->click();
        QCOMPARE(b.rig.dialogs().messages.size(), 1);
        QVERIFY2(b.lastMessage().contains(typed), qPrintable(b.lastMessage()));
        QVERIFY(!b.prog->transactionRunning());
    }
    QVERIFY(b.lines().isEmpty());
    // The first two addresses stay erased: not even the good line "10 11" was written.
    QCOMPARE(b.rig.board().eeprom().bytes(0, 2), QByteArray(2, '\xFF'));
}

void ProgrammerTest::shownAndUnloadedByTheMainWindow() {
    Rig rig;
    // Started without connecting a board: showing and unloading need no link.
    rig.start();
    rig.main().EEPROM_show();
    auto* prog = rig.main().loadedForm<eeprom>(QStringLiteral("eeprom"));
    QVERIFY(prog && rig.main().EEPROMon);
    QVERIFY(rig.main().frameOf(prog) && !rig.main().frameOf(prog)->isHidden());
    rig.main().EEPROM_hide();
    // The unload completes only once pending events are processed, so the form is looked up again
    // after that.
    QCoreApplication::processEvents();
    QVERIFY(!rig.main().loadedForm<eeprom>(QStringLiteral("eeprom")));
    QVERIFY(!rig.main().EEPROMon);
}

// Whole as it opens, at its content's size, with an image file's name and size shown, while it
// reads (Stop and the progress bar shown) and with its worksheet; near its design size with the
// platform's font, and back at its opening width and its content's height when the worksheet is
// hidden again.
void ProgrammerTest::looksWhole() {
    Rig rig;
    QVERIFY(rig.connectBoard());
    rig.main().show();
    rig.main().EEPROM_show();
    auto* prog = rig.main().loadedForm<eeprom>(QStringLiteral("eeprom"));
    QVERIFY(prog);
    QMdiSubWindow* frame = rig.main().frameOf(prog);
    checkReadable(prog, QStringLiteral("eeprom"));
    // Both numbers are only compared with the window's size by `checkNearDesignSize`.
    checkNearDesignSize(prog, 3100, 7250);
    QCOMPARE(frame->pos(), QPoint(0, 0));
    QCOMPARE(frame->height(), frame->sizeHint().height());
    const QSize opening = frame->size();

    const QString path = rig.folder() + QStringLiteral("/image.asc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\x02 $A00000000,\r\n01 02\r\n\x03") > 0);
    file.close();
    rig.dialogs().files = {path};
    prog->loadeefile->click();
    QVERIFY(prog->Label7->isVisibleTo(prog) && prog->Label3->isVisibleTo(prog));
    prog->Read->click();
    // A value of 32 is the third read's start, so the bar is on screen in the middle of the read.
    QVERIFY(waitUntil([&] { return prog->ProgressBar1->value() >= 32; }));
    QVERIFY(prog->StopButton->isVisibleTo(prog));
    checkReadable(prog, QStringLiteral("eeprom_reading"));
    // The window grew by the progress bar, no wider, and keeps that height once it has gone, so
    // that the next transaction moves nothing.
    const QSize working = frame->size();
    QCOMPARE(working.width(), opening.width());
    // More than half the bar's height taller than at opening, so the bar was added to the window
    // rather than squeezed into the layout.
    QVERIFY(working.height() > opening.height() + prog->ProgressBar1->height() / 2);
    prog->StopButton->click();
    QVERIFY(waitUntil([&] { return !prog->transactionRunning(); }));
    // The grown size survives the end of the transaction.
    QCOMPARE(frame->size(), working);

    prog->EditorWindow->setChecked(true);
    QVERIFY(prog->WorkSheet->isVisibleTo(prog));
    QVERIFY2(frame->width() >= opening.width() + 11750 / 15,
             qPrintable(QString::number(frame->width())));
    QVERIFY(prog->WorkSheet->x() > prog->loadeefile->geometry().right());
    checkReadable(prog, QStringLiteral("eeprom_worksheet"));
    prog->EditorWindow->setChecked(false);
    QVERIFY(!prog->WorkSheet->isVisibleTo(prog));
    // Hiding the worksheet gives back the opening width and a height fitting the content.
    QCOMPARE(frame->width(), opening.width());
    QCOMPARE(frame->height(), frame->sizeHint().height());
}

// QTEST_MAIN creates the application and runs each test slot; the moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(ProgrammerTest)
#include "tst_programmer.moc"
