/*
 * Each test runs the program against a simulated board, makes the board vanish at a chosen command
 * line, starts an operation of several lines and checks the state that follows. The checks are:
 * the lines the board got, exactly one lost-board message, stopped timers, and the main window
 * back at "No comm." with Connect enabled. vanishOn arms the board and verifyLostState checks the
 * main window's part. A test waits until the link is no longer busy and the timers have stopped
 * before it compares, so nothing still queued can add lines or messages afterwards.
 */
#include "app/powersupply.h"
#include "app/terminal.h"
#include "link/linkwindow.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using namespace krv;
using krv::test::Rig;

namespace {

// Tests compare the message list against a list holding this text once, so a second report of the
// same loss fails them.
const QString lostMessage =
    QStringLiteral("Loadboard disconnected!\r\nPlease press connect again!");

// The board disappears when it receives the `nth` line starting with `prefix`.
void vanishOn(sim::BoardSimulator& board, const QString& prefix, int nth = 1) {
    // The lambda is not mutable, so it cannot increment a plain int it holds by value; the shared
    // int keeps the count from one matching line to the next.
    auto seen = std::make_shared<int>(0);
    board.addCommand(prefix, [&board, seen, nth](const QString&) -> sim::Reply {
        // With nth 3 and prefix "AD", the first two AD lines are answered normally and the third
        // makes the board vanish. The test is ==, so vanish is called once only.
        if (++*seen == nth)
            board.vanish();
        // Every matching line gets the same OK-and-prompt reply, including the one on which the
        // board vanishes.
        return QByteArray("\n\rOK\n\r>");
    });
}

// The state the lost-board path leaves, whatever was running.
void verifyLostState(ISMmain& main) {
    // After a loss, Connect is enabled again, Disconnect is not, and the board list is emptied
    // down to its "Press connect" text.
    QCOMPARE(main.CommStatus->text(), QStringLiteral("No comm."));
    QVERIFY(main.ConnectButton->isEnabled());
    QVERIFY(!main.DisconnectButton->isEnabled());
    QCOMPARE(main.LoadboardList->count(), 0);
    QCOMPARE(main.loadboardListText(), QStringLiteral("Press connect"));
}

} // namespace

// A board that vanishes in the middle of an operation of several lines is reported once: the
// operation's remaining lines end quietly and the operation stops.
class TestBoardLoss : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duringTheBoardSelection() {
        Rig rig;
        vanishOn(rig.board(), QStringLiteral("Z"));
        rig.writeSettings();
        ISMmain& main = rig.start();
        QVERIFY(
            krv::test::waitUntil([&] { return main.CommState == 0 && !main.link()->isBusy(); }));
        QVERIFY(krv::test::timersStop(main));
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
        verifyLostState(main);
    }

    void duringATerminalScript() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.mnutoolsTerminal->trigger();
        auto* terminal = main.loadedForm<Terminal>(QStringLiteral("Terminal"));
        QVERIFY(terminal);
        vanishOn(rig.board(), QStringLiteral("L"));
        rig.board().clearReceived();
        // The board vanishes on L2, so Z3 is never sent: the board's lines are H2 and L2 only.
        terminal->Script->setPlainText(QStringLiteral("H2\nL2\nZ3\n"));
        terminal->SendScript->click();
        QCOMPARE(rig.board().receivedLines(), (QStringList{"H2", "L2"}));
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
        verifyLostState(main);
    }

    // A panel operation stops at the loss; the words it steps through on the way come back to
    // the panel's own values all the same.
    void duringAPanelOperation_data() {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("vanishPrefix");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("wordBox");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("mark");
        // Update: the board gets S28008 and then vanishes on Z3. There is no word to check, and
        // LabelUpdate must stay visible.
        QTest::newRow("Update") << QStringList() << "Update"
                                << "Z" << QStringList{"S28008", "Z3"} << QString() << QString()
                                << "LabelUpdate";
        // With chb_er checked, the board vanishes on the first S2 line, S28208. PowerW must still
        // read 8288 afterwards, which is not the word that was sent.
        QTest::newRow("Calibrate Synthesizer, receiver on")
            << QStringList{"chb_er"} << "CalibratePLL"
            << "S2" << QStringList{"S28208"} << "PowerW"
            << "8288"
            << "LabelCalibration";
        // The synchron latch reset vanishes on S2CA80; FIFOw must read CA82 afterwards.
        QTest::newRow("Reset synchron latch") << QStringList() << "FFreset"
                                              << "S2" << QStringList{"S2CA80"} << "FIFOw"
                                              << "CA82" << QString();
    }
    void duringAPanelOperation() {
        QFETCH(QStringList, checked);
        QFETCH(QString, button);
        QFETCH(QString, vanishPrefix);
        QFETCH(QString, wordBox);
        QFETCH(QString, word);
        QFETCH(QString, mark);
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        auto* panel = main.form<YambleV3>(QStringLiteral("YambleV3"));
        QVERIFY(panel);
        for (const QString& name : std::as_const(checked))
            panel->findChild<QCheckBox*>(name)->setChecked(true);
        // A calibration is due; a calibration cut short leaves it due.
        panel->LabelCalibration->setVisible(true);
        vanishOn(rig.board(), vanishPrefix);
        rig.board().clearReceived();
        QTest::mouseClick(panel->findChild<QPushButton*>(button), Qt::LeftButton);
        // This waits until the link is idle, for at most the test suite's wait limit, before the
        // received lines are compared.
        QTRY_VERIFY_WITH_TIMEOUT(!main.link()->isBusy(), krv::test::waitLimitMs());
        QVERIFY(krv::test::timersStop(main));
        QTEST(rig.board().receivedLines(), "lines");
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
        // The panel reports the loss on its own status line as well as through the single message
        // box.
        QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());
        if (!wordBox.isEmpty())
            QCOMPARE(panel->findChild<QLineEdit*>(wordBox)->text(), word);
        if (!mark.isEmpty())
            QVERIFY(panel->findChild<QWidget*>(mark)->isVisibleTo(panel));
        verifyLostState(main);
    }

    void duringContinuousCurrentReadings() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        auto* supply = main.form<frm_PowerSupply>(QStringLiteral("frm_PowerSupply"));
        QVERIFY(supply);
        // The first two current readings succeed, so the continuous reading is running when the
        // board goes on the third.
        vanishOn(rig.board(), QStringLiteral("AD"), 3);
        supply->ContRead->click();
        QTRY_COMPARE_WITH_TIMEOUT(main.CommStatus->text(), QStringLiteral("No comm."),
                                  krv::test::waitLimitMs());
        // The button's label going back to "Cont" shows that the continuous reading has stopped.
        QTRY_COMPARE_WITH_TIMEOUT(supply->ContRead->text(), QStringLiteral("Cont"),
                                  krv::test::waitLimitMs());
        QVERIFY(krv::test::timersStop(main));
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
        verifyLostState(main);
    }

    // The data selector's entry saved by a lock outlives a lost board: the release after the
    // reconnect brings it back.
    void theSavedDataSelectorEntryComesBackAfterAReconnect() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.mnuViewTRx->trigger();
        // Index 1 is picked so that its return can be told from the 0 that opening frm_Link
        // forces.
        main.CB_Mode->setCurrentIndex(1);
        main.mnutoolsRFSetup_TX->trigger();
        QVERIFY(main.loadedForm(QStringLiteral("frm_Link")));
        QCOMPARE(main.CB_Mode->currentIndex(), 0);
        QVERIFY(!main.CB_Mode->isEnabled());

        rig.board().vanish();
        QTRY_COMPARE_WITH_TIMEOUT(main.CommStatus->text(), QStringLiteral("No comm."),
                                  krv::test::waitLimitMs());
        QTest::mouseClick(main.LoadboardList, Qt::LeftButton);
        QVERIFY(rig.reconnectBoard());
        rig.board().clearReceived();

        main.unloadForm(QStringLiteral("frm_Link"));
        QVERIFY(main.CB_Mode->isEnabled());
        QCOMPARE(main.CB_Mode->currentIndex(), 1);
        // Releasing the lock after the reconnect sends X0 to the board as its last line.
        QCOMPARE(rig.board().receivedLines().last(), QStringLiteral("X0"));
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
    }

    // Once the user acts again, a send that meets the closed port says so as before.
    void aFreshSendAfterTheLossIsReported() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        // Unlike vanishOn, this fault takes the board away on the next line it gets, here H2.
        rig.board().setFault(sim::Fault::Vanish);
        main.Send_To_LoadBoard(QStringLiteral("H2\r"));
        QTRY_COMPARE_WITH_TIMEOUT(main.CommStatus->text(), QStringLiteral("No comm."),
                                  krv::test::waitLimitMs());
        // A send that meets the closed port before the user acts again adds no message: the list
        // still holds only the lost message.
        QCOMPARE(main.Send_To_LoadBoard(QStringLiteral("L2\r")).outcome,
                 SendResult::Outcome::PortClosed);
        QCOMPARE(rig.messageTexts(), QStringList{lostMessage});
        QTest::mouseClick(main.LoadboardList, Qt::LeftButton);
        // After the click on the board list, the same closed-port send is reported with the port
        // error text.
        QCOMPARE(main.Send_To_LoadBoard(QStringLiteral("L2\r")).outcome,
                 SendResult::Outcome::PortClosed);
        QCOMPARE(rig.messageTexts(),
                 (QStringList{lostMessage, "Error occured:8018,Operation valid only when the port "
                                           "is open\r\nPlease try again!"}));
    }
};

QTEST_MAIN(TestBoardLoss)
#include "tst_boardloss.moc"
