/*
 * Drives a chip panel against a simulated board through a test rig, checking the lines the board
 * receives, the dialog messages, the status line and how the indicators look. Each test calls
 * open() for a fresh rig with a connected board and a shown form, then clicks buttons or calls the
 * panel's handlers directly. Status reads run on the panel's timers, so tests wait with readDone()
 * until the main window's CommState is back to 0 and both timers have stopped before comparing.
 * cleanup() drops the panel pointer and the rig after every test, so no state carries from one
 * test to the next.
 */
#include "link/linkwindow.h"
#include "testpanel.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace krv;
using krv::test::TestPanel;
using krv::test::waitUntil;

namespace {

// Status line text after a refused or failed transaction, taken from StatusLine so these
// comparisons follow its wording.
const QString Fault = StatusLine::communicationFault();
// Exact dialog texts for a held transaction and a closed port, compared whole against the recorded
// messages.
const QString Busy = QStringLiteral("Commport is busy. Please retry later!");
const QString NotConnected = QStringLiteral("Commport not available, Loadboard not connected!");

// An indicator counts as lit only when it is enabled and its base colour is pure yellow; a
// disabled yellow box reads as not lit.
bool lit(const QLineEdit* box) {
    return box->isEnabled() && box->palette().color(QPalette::Base) == QColor(255, 255, 0);
}

// How an indicator looks: lit, dark (read as 0) or not read yet.
char looks(const QLineEdit* box) {
    // Each look needs both its colour and its enabled state, so a box in a mixed state gives '?'
    // and fails any pattern compare.
    const QColor colour = box->palette().color(QPalette::Base);
    if (colour == QColor(255, 255, 0) && box->isEnabled())
        return 'L';
    if (colour == QPalette().color(QPalette::Button) && !box->isEnabled())
        return 'D';
    if (colour == QPalette().color(QPalette::Dark) && box->isEnabled())
        return 'U';
    return '?';
}

// status is indexed from 1. By the data rows below, status[i] shows bit 16 - i: word 0x001F lights
// positions 12 to 16, and 0x400F lights position 2 plus the last four.
QString litPattern(const TestPanel& panel) {
    QString pattern;
    for (int i = 1; i <= 16; ++i)
        pattern += lit(panel.status[i]) ? u'1' : u'0';
    return pattern;
}

} // namespace

class ChipPanelTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Rig> rig;
    // Points into the rig's main window, so it is nulled in cleanup before the rig goes.
    TestPanel* panel = nullptr;

    // Both form names are registered before the board connects. The received lines and messages
    // are cleared last, so the checks see only what the test itself causes.
    void open(const QString& name = QStringLiteral("YambleV3")) {
        rig = std::make_unique<test::Rig>();
        TestPanel::registerAs({QStringLiteral("YambleV3"), QStringLiteral("DruskV1")});
        QVERIFY(rig->connectBoard());
        panel = rig->main().form<TestPanel>(name);
        QVERIFY(panel);
        rig->main().showForm(panel);
        rig->board().clearReceived();
        rig->dialogs().messages.clear();
    }
    // Closes the serial port under the link window, so the next transaction finds no port.
    void closePort() { rig->main().link()->MSComm2->setPortOpen(false); }
    // A read has ended only when the transaction is released and both Timer3 and Timer1 are idle.
    bool readDone() {
        return waitUntil([this] {
            return rig->main().CommState == 0 && !panel->Timer3->isActive() &&
                   !panel->Timer1->isActive();
        });
    }
    QStringList lines() { return rig->board().receivedLines(); }

private Q_SLOTS:
    // panel is cleared first because the rig owns the widget it points to.
    void cleanup() {
        panel = nullptr;
        rig.reset();
    }

    void updateSendsWordsInOrderAndClearsMark() {
        open();
        QVERIFY(panel->LabelUpdate->isVisibleTo(panel));
        QTest::mouseClick(panel->Update, Qt::LeftButton);
        // Update sends its five words in this fixed order, then hides the pending-update mark and
        // sets the status line to a single space.
        QCOMPARE(lines(), (QStringList{"S280D7", "Z3", "S28208", "S2C4F6", "S2CA81"}));
        QVERIFY(!panel->LabelUpdate->isVisibleTo(panel));
        QCOMPARE(panel->Statusline->text(), QStringLiteral(" "));
        QCOMPARE(rig->main().CommStatus->text().isEmpty(), false);
    }

    void updateWithFifoInUseLocksTheSelector() {
        open();
        panel->EnRxFIFO->setChecked(true);
        QTest::mouseClick(panel->Update, Qt::LeftButton);
        // With the receive FIFO in use, the second word is "H3" instead of "Z3", and the main
        // window's mode selector stays locked until an update is made with the FIFO off.
        QCOMPARE(lines().value(1), QStringLiteral("H3"));
        QVERIFY(!rig->main().CB_Mode->isEnabled());
        panel->EnRxFIFO->setChecked(false);
        QTest::mouseClick(panel->Update, Qt::LeftButton);
        QVERIFY(rig->main().CB_Mode->isEnabled());
    }

    void updateWithClosedPortRefuses() {
        open();
        closePort();
        QTest::mouseClick(panel->Update, Qt::LeftButton);
        // A closed port refuses at once with one exclamation dialog. The mark stays up and nothing
        // reaches the board.
        QCOMPARE(rig->messageTexts(),
                 QStringList{QStringLiteral("Commport not available, please open commport. "
                                            "Control commands were not updated.")});
        QCOMPARE(rig->dialogs().messages.first().icon, Dialogs::Icon::Exclamation);
        QCOMPARE(panel->Statusline->text(), Fault);
        QVERIFY(panel->LabelUpdate->isVisibleTo(panel));
        QVERIFY(lines().isEmpty());
    }

    void updateWithErrorEndingSendsAllAndKeepsMark() {
        open();
        // One reply ends with the error ending, yet all five words are still sent; the mark stays
        // and the status line shows the fault.
        rig->board().setFault(sim::Fault::ErrorEnding, 1);
        QTest::mouseClick(panel->Update, Qt::LeftButton);
        QCOMPARE(lines().size(), 5);
        QVERIFY(panel->LabelUpdate->isVisibleTo(panel));
        QCOMPARE(panel->Statusline->text(), Fault);
    }

    void updateWaitsForRunningStatusRead() {
        open();
        // Update is asked for while the read runs: when the board has taken its first "RS".
        connect(&rig->board(), &sim::BoardSimulator::lineReceived, panel,
                [this](const QString& line) {
                    // The queued connection lets Update_Click run after the board's handler
                    // returns. The count check fires only on the first "RS".
                    if (line == QStringLiteral("RS") && test::linesStartingWith(lines(), "RS") == 1)
                        QMetaObject::invokeMethod(
                            panel, [this] { panel->Update_Click(); }, Qt::QueuedConnection);
                });
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(readDone());
        // 11 lines is the read's six plus the update's five. The update's first word at index 6
        // shows that it waited for the read to end.
        QVERIFY(waitUntil([this] { return lines().size() == 11; }));
        QCOMPARE(lines().mid(0, 6), (QStringList{"H2", "L2", "L0", "RS", "RS", "H2"}));
        QCOMPARE(lines().value(6), QStringLiteral("S280D7"));
    }

    void closedPortRefusesAtOnceWhileBusy() {
        open();
        closePort();
        // Holds CommState at 7 as another transaction would. With the port closed, Update still
        // refuses at once with one message instead of waiting for the hold.
        const TransactionHold other = rig->main().CommState.take(7);
        panel->Update_Click();
        QCOMPARE(rig->messageTexts().size(), 1);
        QCOMPARE(panel->Statusline->text(), Fault);
    }

    void calibrationKeepsItsMarkWhileUpdateIsPending_data() {
        QTest::addColumn<bool>("updateFirst");
        QTest::addColumn<bool>("calibrationMarkAfter");
        // The calibration mark survives calibration only while an update is still pending.
        QTest::newRow("update pending") << false << true;
        QTest::newRow("updated") << true << false;
    }
    void calibrationKeepsItsMarkWhileUpdateIsPending() {
        QFETCH(bool, updateFirst);
        QFETCH(bool, calibrationMarkAfter);
        open();
        panel->LabelCalibration->setVisible(true);
        if (updateFirst)
            panel->Update_Click();
        rig->board().clearReceived();
        QTest::mouseClick(panel->CalibratePLL, Qt::LeftButton);
        // Calibration sends the power word, the same word with a changed digit, and the power word
        // again; PowerW then shows 8208.
        QCOMPARE(lines(), (QStringList{"S28208", "S28218", "S28208"}));
        QCOMPARE(panel->PowerW->text(), QStringLiteral("8208"));
        QCOMPARE(panel->LabelCalibration->isVisibleTo(panel), calibrationMarkAfter);
    }

    void calibrationWithClosedPortRefuses() {
        open();
        closePort();
        panel->CalibratePLL_Click();
        QCOMPARE(rig->messageTexts(),
                 QStringList{QStringLiteral("Commport not available, please open commport. "
                                            "Synthesizer was not calibrated!")});
        QCOMPARE(panel->Statusline->text(), Fault);
    }

    void synchronLatchResetSendsFifoWordTwiceWithoutMark() {
        open();
        panel->Update_Click();
        rig->board().clearReceived();
        QTest::mouseClick(panel->FFreset, Qt::LeftButton);
        // The synchronous latch reset sends the FIFO word, then its variant ending in 3. A second
        // reset sends the same pair, and neither raises the update mark.
        QCOMPARE(lines(), (QStringList{"S2CA81", "S2CA83"}));
        QVERIFY(panel->ffillen->isChecked());
        QVERIFY(!panel->LabelUpdate->isVisibleTo(panel));
        rig->board().clearReceived();
        panel->FFreset_Click();
        QCOMPARE(lines(), (QStringList{"S2CA81", "S2CA83"}));
        QVERIFY(!panel->LabelUpdate->isVisibleTo(panel));
    }

    void supplyBoxSendsClampedCode() {
        open();
        panel->PowerSupply->setFocus();
        panel->PowerSupply->setText(QStringLiteral("1.9"));
        QTest::keyClick(panel->PowerSupply, Qt::Key_Return);
        // 1.9 V is clamped to the 2.0 V minimum and sends "V64". A later "3.30" shows the format
        // message yet still sends "VA1".
        QCOMPARE(panel->PowerSupply->text(), QStringLiteral("2"));
        QCOMPARE(panel->Statusline->text(), QStringLiteral("Minimum supply voltage is 2.0 V!"));
        QCOMPARE(lines(), QStringList{QStringLiteral("V64")});
        rig->board().clearReceived();
        panel->PowerSupply->setText(QStringLiteral("3.30"));
        panel->PowerSupply_LostFocus();
        QCOMPARE(panel->Statusline->text(),
                 QStringLiteral("Incorrect Power Supply voltage format!  (3.30 V)"));
        QCOMPARE(lines(), QStringList{QStringLiteral("VA1")});
    }

    void supplyBoxWithClosedPortWarnsOnce() {
        open();
        closePort();
        panel->PowerSupply->setText(QStringLiteral("3"));
        panel->PowerSupply_LostFocus();
        panel->PowerSupply_LostFocus();
        // Two lost-focus events with the port closed give only one dialog.
        QCOMPARE(
            rig->messageTexts(),
            QStringList{QStringLiteral(
                "Commport not available, please open commport. PSU setting was not updated.")});
        QCOMPARE(panel->Statusline->text(), Fault);
    }

    void statusReadSendsItsLinesAndLightsIndicators_data() {
        QTest::addColumn<int>("word");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("offset");
        // The offsets fit the low five bits as a signed step of 2.5: 0x8001 has 00001, so 1 step
        // and " 2.5"; 0x001F has 11111, so -1 step; 0x400F has 01111, so 15 steps and " 37.5".
        // Non-negative values start with a space.
        QTest::newRow("top and bottom bit") << 0x8001 << "1000000000000001"
                                            << " 2.5";
        QTest::newRow("offset -1 step") << 0x001F << "0000000000011111"
                                        << "-2.5";
        QTest::newRow("offset 15 steps") << 0x400F << "0100000000001111"
                                         << " 37.5";
        QTest::newRow("all clear") << 0x0000 << "0000000000000000"
                                   << " 0";
    }
    void statusReadSendsItsLinesAndLightsIndicators() {
        QFETCH(int, word);
        QFETCH(QString, pattern);
        QFETCH(QString, offset);
        open();
        rig->board().setStatusWord(quint16(word));
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        // The read runs on timers, so it is still active right after the click returns.
        QVERIFY(panel->StatusReadActive);
        QVERIFY(readDone());
        // Every status read sends these six lines in this order.
        QCOMPARE(lines(), (QStringList{"H2", "L2", "L0", "RS", "RS", "H2"}));
        QCOMPARE(litPattern(*panel), pattern);
        QCOMPARE(panel->Foffset->text(), offset);
        QVERIFY(!panel->StatusReadActive);
        // A read leaves the update mark shown.
        QVERIFY(panel->LabelUpdate->isVisibleTo(panel));
    }

    void indicatorsLookUnreadUntilTheirFirstRead() {
        open();
        // 'U' and 'D' differ only by colour and enabled state, so the style's Dark and Button
        // colours must differ.
        QVERIFY(QPalette().color(QPalette::Dark) != QPalette().color(QPalette::Button));
        auto pattern = [this] {
            QString shown;
            for (int i = 1; i <= 16; ++i)
                shown += QChar::fromLatin1(looks(panel->status[i]));
            return shown + u' ' + QChar::fromLatin1(looks(panel->IRQ));
        };
        QCOMPARE(pattern(), QStringLiteral("UUUUUUUUUUUUUUUU U"));
        rig->board().setStatusWord(0x8001);
        panel->ReadStatus_Click();
        QVERIFY(readDone());
        // Status indicators take lit or dark looks after the read, while the IRQ box stays unread
        // until its own poll.
        QCOMPARE(pattern(), QStringLiteral("LDDDDDDDDDDDDDDL U"));
        panel->IRQpoll_Click();
        QVERIFY(readDone());
        QCOMPARE(pattern(), QStringLiteral("LDDDDDDDDDDDDDDL D"));
    }

    void statusReadOnReceiverUsesSixOffsetBits() {
        open(QStringLiteral("DruskV1"));
        rig->board().setStatusWord(0x003F);
        panel->ReadStatus_Click();
        QVERIFY(readDone());
        // Six offset bits: 0x003F holds 111111, which is -1 step, so -2.5.
        QCOMPARE(panel->Foffset->text(), QStringLiteral("-2.5"));
    }

    void statusReadWithAfcSwitchesItOffAndBack_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("transceiver")
            << "YambleV3"
            << QStringList{"S2C4F6", "S2C4F6", "H2", "L2", "L0", "RS", "RS", "H2", "S2C4F7"};
        QTest::newRow("receiver") << "DruskV1" << QStringList{"S2C4F6", "H2", "L2", "L0",
                                                              "RS",     "RS", "H2", "S2C4F7"};
    }
    void statusReadWithAfcSwitchesItOffAndBack() {
        QFETCH(QString, name);
        QFETCH(QStringList, expected);
        open(name);
        panel->afcen->setChecked(true);
        panel->Update_Click();
        rig->board().clearReceived();
        panel->ReadStatus_Click();
        QVERIFY(readDone());
        QCOMPARE(lines(), expected);
        QVERIFY(panel->afcen->isChecked());
        QCOMPARE(panel->AFCw->text(), QStringLiteral("C4F7"));
        QVERIFY(!panel->LabelUpdate->isVisibleTo(panel));
    }

    // A read whose reply did not come, or came with the error ending, is no reading.
    void unansweredReadsKeepWhatTheyShow_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("no reply") << int(sim::Fault::NoReply);
        QTest::newRow("error ending") << int(sim::Fault::ErrorEnding);
    }
    void unansweredReadsKeepWhatTheyShow() {
        QFETCH(int, fault);
        open();
        // A first good read and IRQ poll set known lit values, which the failing reads below must
        // leave as they are.
        rig->board().setStatusWord(0x8001);
        rig->board().setInterruptPending(true);
        panel->ReadStatus_Click();
        QVERIFY(readDone());
        panel->IRQpoll_Click();
        QVERIFY(readDone());
        QVERIFY(lit(panel->IRQ));
        rig->board().setStatusWord(0x0000);
        rig->board().setInterruptPending(false);
        rig->board().clearReceived();
        // Only the two "RS" lines, then the "RI" line, go wrong.
        connect(&rig->board(), &sim::BoardSimulator::lineReceived, panel,
                [this, fault](const QString& line) {
                    if (line == QStringLiteral("L0"))
                        rig->board().setFault(sim::Fault(fault), 2);
                });
        panel->ReadStatus_Click();
        QVERIFY(readDone());
        QCOMPARE(lines(), (QStringList{"H2", "L2", "L0", "RS", "RS", "H2"}));
        QCOMPARE(litPattern(*panel), QStringLiteral("1000000000000001"));
        QCOMPARE(panel->Foffset->text(), QStringLiteral(" 2.5"));
        QCOMPARE(panel->Statusline->text(), Fault);
        // A failed read still releases the transaction.
        QCOMPARE(rig->main().CommState, 0L);

        panel->Statusline->clear();
        rig->board().setFault(sim::Fault(fault), 1);
        panel->IRQpoll_Click();
        QVERIFY(readDone());
        // A failed IRQ poll keeps the IRQ box lit from the earlier poll.
        QVERIFY(lit(panel->IRQ));
        QCOMPARE(panel->Statusline->text(), Fault);
    }

    void transactionRefusals_data() {
        QTest::addColumn<bool>("portClosed");
        QTest::addColumn<QString>("message");
        QTest::newRow("closed") << true << NotConnected;
        QTest::newRow("busy") << false << Busy;
    }
    void transactionRefusals() {
        QFETCH(bool, portClosed);
        QFETCH(QString, message);
        open();
        // Default-constructed, it holds nothing, so in the closed-port row CommState stays 0.
        TransactionHold other;
        if (portClosed)
            closePort();
        else
            other = rig->main().CommState.take(7);
        panel->ReadStatus_Click();
        panel->IRQpoll_Click();
        // Each handler shows its own message. No timer starts and nothing is sent, and a held
        // transaction stays at 7.
        QCOMPARE(rig->messageTexts(), (QStringList{message, message}));
        QCOMPARE(rig->main().CommState, portClosed ? 0L : 7L);
        QVERIFY(!panel->Timer3->isActive());
        QVERIFY(!panel->Timer1->isActive());
        QVERIFY(lines().isEmpty());
    }

    void clickDuringReadIsBusyAndReadCompletes() {
        open();
        panel->ReadStatus_Click();
        panel->ReadStatus_Click();
        // The second click during a read gets one busy message, and the first read still sends all
        // six lines.
        QCOMPARE(rig->messageTexts(), QStringList{Busy});
        QVERIFY(readDone());
        QCOMPARE(lines().size(), 6);
    }

    void interruptPoll_data() {
        QTest::addColumn<bool>("pending");
        QTest::newRow("pending") << true;
        QTest::newRow("none") << false;
    }
    void interruptPoll() {
        QFETCH(bool, pending);
        open();
        rig->board().setInterruptPending(pending);
        QTest::mouseClick(panel->IRQpoll, Qt::LeftButton);
        QVERIFY(
            waitUntil([this] { return rig->main().CommState == 0 && !panel->Timer1->isActive(); }));
        QCOMPARE(lines(), QStringList{QStringLiteral("RI")});
        // The IRQ box is lit exactly when the board reports an interrupt pending.
        QCOMPARE(lit(panel->IRQ), pending);
    }

    void doubleClickRepeatsUntilFocusLeaves() {
        open();
        // The repetition's ticks are given by hand, each once the read before has ended: a
        // tick finding the board busy would end the repetition with a message.
        panel->RepStatusReadTimer->setInterval(std::chrono::hours(1));
        panel->activateWindow();
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QTest::mouseDClick(panel->ReadStatus, Qt::LeftButton);
        QTest::mouseRelease(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(panel->repeating());
        // Two manual ticks after reads 1 and 2 make three reads in all, which the wait for a third
        // "L2" checks.
        for (int read = 1; read < 3; ++read) {
            QVERIFY(waitUntil([this, read] {
                return lines().count(QStringLiteral("L2")) >= read && rig->main().CommState == 0;
            }));
            QMetaObject::invokeMethod(panel->RepStatusReadTimer, "timeout");
        }
        // Each tick lights the button for a moment.
        QVERIFY(panel->ReadStatus->marked());
        QVERIFY(waitUntil([this] { return lines().count(QStringLiteral("L2")) >= 3; }));
        QVERIFY(waitUntil([this] { return !panel->ReadStatus->marked(); }));
        QFocusEvent leave(QEvent::FocusOut);
        // Losing focus ends the repetition quietly, with no message.
        QApplication::sendEvent(panel->ReadStatus, &leave);
        QVERIFY(!panel->repeating());
        QVERIFY(rig->messageTexts().isEmpty());
    }

    // A repeated status read keeps the heap where it was: the read mark, painted while it is on,
    // and the sixteen indicators, each turned every read and painted after it, bring the style
    // no new pictures to keep.
    void repeatedStatusReadKeepsTheHeapFlat() {
        if (!test::heapCounted())
            QSKIP("the sanitizer's allocator keeps a count of its own");
        open();
        panel->ShowStatus_Click();
        QTimer* repeat = panel->RepStatusReadTimer;
        // Zero intervals run each repetition tick and its visual timer at once.
        repeat->setInterval(0);
        panel->SRVisualTimer->setInterval(0);
        int marksShown = 0;
        // Runs after the reader's own tick: one tick a start, its read at full speed.
        connect(repeat, &QTimer::timeout, panel, [&] {
            repeat->stop();
            panel->Timer3->setInterval(0);
            // Samples the button face at x = 4, half its height; a yellowish pixel (red and green
            // above 200, blue below 150) counts as the mark actually painted.
            const QImage button = panel->ReadStatus->grab().toImage();
            const QColor face = button.pixelColor(4, button.height() / 2);
            if (panel->ReadStatus->marked() && face.red() > 200 && face.green() > 200 &&
                face.blue() < 150)
                ++marksShown;
        });
        int reads = 0;
        const auto readAgain = [&] {
            // 0xAAAA and 0x5555 are bit complements, so every indicator changes on each read, as
            // checked at the end of the loop below.
            rig->board().setStatusWord(reads++ % 2 ? 0x5555 : 0xAAAA);
            repeat->start();
            const bool done = waitUntil([&] {
                return !repeat->isActive() && rig->main().CommState == 0 &&
                       !panel->Timer3->isActive() && !panel->SRVisualTimer->isActive();
            });
            // Painting the panel after each read puts the paint cost inside the measure.
            panel->grab();
            // The board's record of what it received is the simulator's memory, not the panel's.
            rig->board().clearReceived();
            return done;
        };
        // The first 20 reads are left out of the baseline measured below.
        for (int i = 0; i < 20; ++i)
            QVERIFY(readAgain());
        const QString shown = litPattern(*panel);
        QVERIFY(readAgain());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY(litPattern(*panel).at(i) != shown.at(i));
        constexpr int count = 200;
        const double before = double(test::heapInUse());
        for (int i = 0; i < count; ++i)
            QVERIFY(readAgain());
        // Average heap growth over 200 reads must stay under 1000 bytes per read. marksShown
        // equals reads only if every one of the 221 ticks showed the mark.
        const double perRead = (double(test::heapInUse()) - before) / count;
        QCOMPARE(marksShown, reads);
        QVERIFY(!panel->ReadStatus->marked());
        QVERIFY2(perRead < 1000, qPrintable(QStringLiteral("%1 bytes a read").arg(perRead)));
    }

    void singleClickEndsRepetition() {
        open();
        panel->ReadStatus_DblClick();
        QVERIFY(panel->repeating());
        // A single click during a repetition stops it without starting another read.
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(!panel->repeating());
        QVERIFY(readDone());
        // Only the double-click's own read reached the board.
        QCOMPARE(lines().count(QStringLiteral("L2")), 1);
    }

    void refusedRepetitionTickStopsRepeating() {
        open();
        // 50 ms ticks make the repetition run on its own until the closed port refuses one.
        panel->RepStatusReadTimer->setInterval(50);
        panel->ReadStatus_DblClick();
        closePort();
        QVERIFY(waitUntil([this] { return !panel->repeating(); }));
        // No tick is left to refuse again.
        QVERIFY(test::timersStop(*panel));
        // The refused tick gives one not-connected message, and the repetition stops.
        QCOMPARE(rig->messageTexts(), QStringList{NotConnected});
    }

    void showStatusTogglesTheStatusArea() {
        open();
        QMdiSubWindow* frame = rig->main().frameOf(panel);
        // At its content's height, with the status area and without: nothing above the command
        // row but what the panel shows.
        const int compact = frame->height();
        // The frame fits its size hint both with and without the status area, and returns to the
        // compact height when the area is hidden again.
        QCOMPARE(compact, frame->sizeHint().height());
        panel->ShowStatus_Click();
        QVERIFY(frame->height() > compact);
        QCOMPARE(frame->height(), frame->sizeHint().height());
        QCOMPARE(panel->ShowStatus->text(), QStringLiteral("Hide Status"));
        panel->ShowStatus_Click();
        QCOMPARE(frame->height(), compact);
        QCOMPARE(panel->ShowStatus->text(), QStringLiteral("Show Status"));
    }

    void pagesShowOneFrame() {
        open();
        // CurrentTab counts from 1 while the tab bar counts from 0, and Frame is indexed by
        // CurrentTab.
        QCOMPARE(panel->CurrentTab, 1L);
        panel->TabStrip1->setCurrentIndex(1);
        QCOMPARE(panel->CurrentTab, 2L);
        QVERIFY(panel->Frame[2]->isVisibleTo(panel));
        QVERIFY(!panel->Frame[1]->isVisibleTo(panel));
    }

    void unloadSendsReleaseAndFreesTransaction() {
        open();
        rig->main().YambleV3_show();
        panel->EnRxFIFO->setChecked(true);
        panel->Update_Click();
        panel->ReadStatus_Click();
        rig->board().clearReceived();
        // The unload comes with the FIFO enabled and a read running. It sends only "Z3", frees the
        // transaction, unlocks the mode selector, clears TRXon and removes the form.
        rig->main().unloadForm(QStringLiteral("YambleV3"));
        QCOMPARE(lines(), QStringList{QStringLiteral("Z3")});
        QCOMPARE(rig->main().CommState, 0L);
        QVERIFY(rig->main().CB_Mode->isEnabled());
        QVERIFY(!rig->main().TRXon);
        QVERIFY(!rig->main().loadedForm(QStringLiteral("YambleV3")));
    }

    void unloadWithClosedPortSendsNothing() {
        open();
        closePort();
        // With the port closed, unloading sends nothing and shows no message.
        rig->main().unloadForm(QStringLiteral("YambleV3"));
        QVERIFY(lines().isEmpty());
        QVERIFY(rig->messageTexts().isEmpty());
    }
};

// QTEST_MAIN supplies main(), which runs every private slot, each data row separately, with
// cleanup after each.
QTEST_MAIN(ChipPanelTest)
#include "test_chippanel.moc"
