/*
 * Tests for the mode selector CB_Mode and the hold that link windows take on it through
 * DisableDataSelector and EnableDataSelector. Each test starts a Rig with a simulated board and
 * sets the selector or takes or releases holds. It then checks whether the board port is open,
 * which lines the board received, how the toolbar controls stand, and that no dialog was shown.
 * Index 2 of the selector is raw data mode, and it closes the board port.
 */
#include "app/ismmain.h"
#include "link/linkwindow.h"
#include "panels/common/chippanel.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace krv;
using krv::test::Rig;
using krv::test::waitUntil;

class TestDataSelector : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rawDataModeClosesThePortAndALaterChoiceBringsTheBoardBack() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        rig.board().clearReceived();

        // The switch into raw data mode sends X2 before the port closes, so X2 is the first of the
        // three lines checked after the later choice.
        main.CB_Mode->setCurrentIndex(2);
        QVERIFY(!main.boardPortOpen());
        QCOMPARE(main.CommStatus->text(), QStringLiteral("Data mode"));
        QCOMPARE(main.LoadboardList->currentIndex(), -1);
        QVERIFY(!main.ConnectButton->isEnabled());
        QVERIFY(!main.DisconnectButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(rig.board().rawDataMode(), krv::test::waitLimitMs());

        // Choosing another mode reopens the port. The board then receives an empty line and X0
        // after the earlier X2, and it leaves raw data mode.
        main.CB_Mode->setCurrentIndex(1);
        QVERIFY(main.boardPortOpen());
        QCOMPARE(rig.board().receivedLines(), (QStringList{"X2", "", "X0"}));
        QVERIFY(!rig.board().rawDataMode());
        QCOMPARE(main.loadboardListText(), QStringLiteral("LoadBoard 2.x: Com1"));
        QVERIFY(main.DisconnectButton->isEnabled());
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    // The switch takes the link's own close: the read waiting for its reply ends quietly, and
    // the reply timer does not close and reopen the port behind the user.
    void rawDataModeWhileAStatusReadWaits() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        auto* panel = qobject_cast<ChipPanel*>(main.form(QStringLiteral("DruskV1")));
        main.showForm(panel);
        rig.board().clearReceived();
        // L0 silences the board's next reply, so the status read that follows waits. The switch is
        // queued on RS so that it runs from the event loop while that read waits, not inside the
        // simulator's signal.
        connect(&rig.board(), &sim::BoardSimulator::lineReceived, panel, [&](const QString& line) {
            if (line == QStringLiteral("L0"))
                rig.board().setFault(sim::Fault::NoReply, 1);
            // Switched while the read waits for the reply that never comes.
            if (line == QStringLiteral("RS"))
                QMetaObject::invokeMethod(
                    panel, [&] { main.CB_Mode->setCurrentIndex(2); }, Qt::QueuedConnection);
        });
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !main.boardPortOpen(); }));
        QVERIFY(waitUntil([&] { return main.CommState == 0 && !panel->StatusReadActive; }));
        // The board takes the switch's line from its terminal in its own time.
        QTRY_VERIFY_WITH_TIMEOUT(rig.board().rawDataMode(), krv::test::waitLimitMs());
        // A reply timer still running would yet finish the read behind the switch.
        QVERIFY(!main.link()->Timer1->isActive());

        QVERIFY(!main.boardPortOpen());
        QVERIFY(!main.link()->isBusy());
        // RS followed by X2 as the last two lines shows that nothing reached the board after the
        // switch closed the port.
        QCOMPARE(rig.board().receivedLines().mid(rig.board().receivedLines().size() - 2),
                 (QStringList{"RS", "X2"}));
        QCOMPARE(main.CommStatus->text(), QStringLiteral("Data mode"));
        QVERIFY(panel->Statusline->text() != StatusLine::communicationFault());
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void rawDataModeWithThePortClosedDoesNothing() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.DisconnectButton->trigger();
        rig.board().clearReceived();
        main.CB_Mode->setCurrentIndex(2);
        QVERIFY(rig.board().receivedLines().isEmpty());
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void aFailedBreakKeepsRawDataMode() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.CB_Mode->setCurrentIndex(2);
        // With UsbLocation cleared, reopening the port fails with error 1225, and the selector
        // stays on raw data mode.
        main.UsbLocation.clear();
        main.CB_Mode->setCurrentIndex(0);
        QCOMPARE(rig.messageTexts(),
                 QStringList{"Error occured:1225,Commport is not available\r\nPlease try again!"});
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("Comm. port openerror"));
        QCOMPARE(main.CB_Mode->currentIndex(), 2);
        QVERIFY(!main.boardPortOpen());
    }

    void theLockForcesTheFirstEntryAndTheReleaseRestoresTheSaved() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.CB_Mode->setCurrentIndex(1);
        rig.board().clearReceived();
        QObject panel;

        // Taking a hold sends X1 once, disables the selector, and gives both the selector and
        // Text1 the hold's tooltip.
        main.link()->DisableDataSelector(&panel);
        QCOMPARE(rig.board().receivedLines(), QStringList{"X1"});
        QVERIFY(!main.CB_Mode->isEnabled());
        QCOMPARE(main.CB_Mode->toolTip(),
                 QStringLiteral("Please disable the FIFO mode or the CW Link Setup!"));
        QCOMPARE(main.Text1->toolTip(), main.CB_Mode->toolTip());

        // One holder counts once, however often it takes its hold.
        main.link()->DisableDataSelector(&panel);
        // The second hold by the same object did not count, so this one release frees the selector
        // and sends X0.
        main.link()->EnableDataSelector(&panel);
        QCOMPARE(rig.board().receivedLines(), (QStringList{"X1", "X0"}));
        QVERIFY(main.CB_Mode->isEnabled());
        QCOMPARE(main.CB_Mode->toolTip(), QStringLiteral("Please Select the FSK raw data mode!"));
        // A release by an object that holds nothing sends no line, so two lines were received in
        // all.
        main.link()->EnableDataSelector(&panel);
        QCOMPARE(rig.board().receivedLines().size(), 2);
    }

    void theSelectorStaysLockedUntilTheLastHolderLetsGo() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.CB_Mode->setCurrentIndex(1);
        rig.board().clearReceived();
        QObject panel;
        auto* window = new QObject;

        // Only the first hold sends X1, although there are two holders.
        main.link()->DisableDataSelector(&panel);
        main.link()->DisableDataSelector(window);
        main.link()->EnableDataSelector(&panel);
        QVERIFY(!main.CB_Mode->isEnabled());
        // While the selector is locked it is forced to its first entry, even though index 1 had
        // been chosen before.
        QCOMPARE(main.CB_Mode->currentIndex(), 0);
        // A holder that is gone holds nothing.
        delete window;
        // Deleting window dropped its hold, so the panel's release is the last one and sends the
        // single X0.
        main.link()->EnableDataSelector(&panel);
        QVERIFY(main.CB_Mode->isEnabled());
        QCOMPARE(rig.board().receivedLines(), (QStringList{"X1", "X0"}));
    }

    void theLastReleaseWithThePortClosedFreesTheSelectorQuietly() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        QObject panel;
        main.link()->DisableDataSelector(&panel);
        main.DisconnectButton->trigger();
        rig.board().clearReceived();
        // The last release with the port closed re-enables the selector and restores its tooltip
        // without sending anything or showing a dialog.
        main.link()->EnableDataSelector(&panel);
        QVERIFY(main.CB_Mode->isEnabled());
        QCOMPARE(main.CB_Mode->toolTip(), QStringLiteral("Please Select the FSK raw data mode!"));
        QVERIFY(rig.board().receivedLines().isEmpty());
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void theLockIsIgnoredOnABoard1() {
        Rig rig(sim::Personality::Board1);
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        rig.board().clearReceived();
        QObject panel;
        // On a Board1, taking a hold changes nothing: the selector stays enabled and no line is
        // sent.
        main.link()->DisableDataSelector(&panel);
        QVERIFY(main.CB_Mode->isEnabled());
        QVERIFY(rig.board().receivedLines().isEmpty());
    }
};

QTEST_MAIN(TestDataSelector)
#include "test_data_selector.moc"
