/*
 * Qt Test suite that drives the main window's View menu items, toolbar family buttons and their
 * dropdowns, and checks which chip panels become visible, which on-flags and check marks follow,
 * and which Tools items are enabled. Before each test function, init builds a new rig, registers
 * four panel names as TestPanel, connects the simulated board and shows the main window. After
 * each test, cleanup destroys the rig. Most steps call actions or slots directly; the only mouse
 * click is used where the click position on a button matters.
 */
#include "testpanel.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace krv;
using krv::test::TestPanel;

class PanelSwitchingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Rig> rig;

    ISMmain& main() { return rig->main(); }
    // A form that was never loaded and a loaded form with a hidden frame both count as not shown,
    // so tests call loadedForm separately to tell these apart.
    bool shown(const QString& name) {
        QWidget* form = main().loadedForm(name);
        return form && main().frameOf(form)->isVisible();
    }
    // Triggers each menu action whose object name equals key; if no name matches, nothing happens
    // here and the test's later checks fail instead.
    void chooseFromDropdown(QToolButton* button, const QString& key) {
        for (QAction* action : button->menu()->actions())
            if (action->objectName() == key)
                action->trigger();
    }

private Q_SLOTS:
    void init() {
        rig = std::make_unique<test::Rig>();
        // The tests read frameModeCalls only from forms loaded under these four names.
        TestPanel::registerAs({QStringLiteral("YambleV3"), QStringLiteral("FRM_Zenth"),
                               QStringLiteral("DruskV1"), QStringLiteral("Ovalt")});
        // A failed connection fails init, and Qt Test then reports the test function as failed.
        QVERIFY(rig->connectBoard());
        main().show();
    }
    // Destroying the rig keeps panels, flags and board state from carrying into the next test
    // function.
    void cleanup() { rig.reset(); }

    void viewItemShowsAndHidesItsPanel() {
        main().mnuViewTRx->trigger();
        QVERIFY(shown(QStringLiteral("YambleV3")));
        QVERIFY(main().TRXon);
        QVERIFY(main().mnuViewTRx->isChecked());
        QVERIFY(main().TRXButton->isChecked());
        QCOMPARE(main().TRXButton->text(), QStringLiteral("HC913"));
        QCOMPARE(main().CurrentTrxChip, QStringLiteral("YambleV3"));
        auto* panel = main().loadedForm<TestPanel>(QStringLiteral("YambleV3"));
        // One call shows the frame mode was set exactly once when the panel was shown.
        QCOMPARE(panel->frameModeCalls, 1);
        for (QAction* item : {main().mnuToolsYambleTestmode, main().mnuToolsYambleRFlink,
                              main().mnutoolsRFSetup_TX, main().mnutoolsRFSetup_RX})
            QVERIFY(item->isEnabled());

        // A second trigger of the same item hides the panel; the form stays loaded, so only
        // shown() turns false.
        main().mnuViewTRx->trigger();
        QVERIFY(!shown(QStringLiteral("YambleV3")));
        QVERIFY(main().loadedForm(QStringLiteral("YambleV3")));
        QVERIFY(!main().TRXon);
        QVERIFY(!main().mnuViewTRx->isChecked());
        QVERIFY(!main().TRXButton->isChecked());
        for (QAction* item : {main().mnuToolsYambleTestmode, main().mnuToolsYambleRFlink,
                              main().mnutoolsRFSetup_TX, main().mnutoolsRFSetup_RX})
            QVERIFY(!item->isEnabled());
    }

    void showingAnotherFamilyHidesTheShownPanel() {
        main().mnuViewZenthTRx->trigger();
        QVERIFY(shown(QStringLiteral("FRM_Zenth")));
        // Showing a receiver hides the shown transceiver panel and moves the checked state from
        // the TRX button to the RX button.
        main().mnuViewOvaltRx->trigger();
        QVERIFY(shown(QStringLiteral("Ovalt")));
        QVERIFY(!shown(QStringLiteral("FRM_Zenth")));
        QVERIFY(!main().TRX1on);
        QVERIFY(main().RX1on);
        QVERIFY(main().RXButton->isChecked());
        QVERIFY(!main().TRXButton->isChecked());
        QVERIFY(main().mnuToolsRFlink->isEnabled());
        QVERIFY(main().mnutoolsRFSetup_RX->isEnabled());
        QVERIFY(!main().mnuToolsYambleRFlink->isEnabled());
        // The receiver View items leave the dropdown choice alone.
        QVERIFY(main().CurrentRxChip.isEmpty());
        // With no dropdown choice made, the RX button keeps its family text.
        QCOMPARE(main().RXButton->text(), QStringLiteral("HR65x"));
    }

    void bVariantItemReshowsInBLayout() {
        main().mnuViewTRx->trigger();
        // Choosing the B item while the plain panel is shown keeps it shown and switches it to B
        // mode.
        main().mnuViewTRxBijaku->trigger();
        QVERIFY(main().IsBijakuModeSet());
        QVERIFY(shown(QStringLiteral("YambleV3")));
        QVERIFY(main().mnuViewTRxBijaku->isChecked());
        QVERIFY(!main().mnuViewTRx->isChecked());
        QCOMPARE(main().TRXButton->text(), QStringLiteral("HC913B"));
        // Unlike the plain item, a second trigger of the B item leaves the panel shown.
        main().mnuViewTRxBijaku->trigger();
        QVERIFY(shown(QStringLiteral("YambleV3")));
        // The plain item now hides the panel and clears B mode.
        main().mnuViewTRx->trigger();
        QVERIFY(!main().IsBijakuModeSet());
        QVERIFY(!shown(QStringLiteral("YambleV3")));
        QVERIFY(!main().mnuViewTRxBijaku->isChecked());
    }

    // key is the toolbar button's object name; message is the one dialog text the click must
    // produce.
    void familyButtonWithoutChoiceAsks_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("TX")
            << "TX"
            << "Please select HT531, HT531B, HT537 or HT539 from the dropdown list!";
        QTest::newRow("RX") << "RX"
                            << "Please select HR651 or HR658 from the dropdown list!";
        QTest::newRow("TRX") << "TRX"
                             << "Please select HC913, HC913B or HC916 from the dropdown list!";
    }
    void familyButtonWithoutChoiceAsks() {
        QFETCH(QString, key);
        QFETCH(QString, message);
        // The Ovalt panel is shown first, so the test can check that the click leaves it shown.
        main().mnuViewOvaltRx->trigger();
        // Earlier messages are cleared so the comparison sees only this click's dialog.
        rig->dialogs().messages.clear();
        auto* button = main().Toolbar1->findChild<QToolButton*>(key);
        // The click lands 4 pixels from the left edge at mid height, on the button face rather
        // than its menu arrow.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        QCOMPARE(rig->messageTexts(), QStringList{message});
        QVERIFY(shown(QStringLiteral("Ovalt")));
        // Only RX stays checked, because the shown Ovalt panel belongs to that family.
        QCOMPARE(button->isChecked(), key == QStringLiteral("RX"));
    }

    void dropdownChoiceRemembersAndButtonToggles() {
        chooseFromDropdown(main().RXButton, QStringLiteral("Drusk"));
        QCOMPARE(main().RXButton->text(), QStringLiteral("HR651"));
        QVERIFY(shown(QStringLiteral("DruskV1")));
        // With a chip remembered from the dropdown, each button click toggles that chip's panel.
        main().Toolbar1_ButtonClick(QStringLiteral("RX"));
        QVERIFY(!shown(QStringLiteral("DruskV1")));
        main().Toolbar1_ButtonClick(QStringLiteral("RX"));
        QVERIFY(shown(QStringLiteral("DruskV1")));
        QVERIFY(main().RXButton->isChecked());
    }

    void zenthButtonHidesHc913PanelFirst() {
        chooseFromDropdown(main().TRXButton, QStringLiteral("Zenth"));
        QVERIFY(shown(QStringLiteral("FRM_Zenth")));
        // The dropdown choice does not load the YambleV3 form; the check after the click depends
        // on that.
        QVERIFY(!main().loadedForm(QStringLiteral("YambleV3")));
        main().Toolbar1_ButtonClick(QStringLiteral("TRX"));
        // The HC913 panel's hide procedure ran first and loaded that panel, hidden.
        QVERIFY(main().loadedForm(QStringLiteral("YambleV3")));
        QVERIFY(!shown(QStringLiteral("YambleV3")));
        QVERIFY(!shown(QStringLiteral("FRM_Zenth")));
        QVERIFY(!main().TRX1on);
        // A second click shows the Zenth panel again.
        main().Toolbar1_ButtonClick(QStringLiteral("TRX"));
        QVERIFY(shown(QStringLiteral("FRM_Zenth")));
    }

    void unregisteredTransmitterDoesNothingVisible() {
        main().mnuViewTRx->trigger();
        main().mnuViewTx2_Click();
        // Choosing the transmitter hides the transceiver panel, although no transmitter panel
        // appears.
        QVERIFY(!shown(QStringLiteral("YambleV3")));
        QVERIFY(main().TX2on);
        QVERIFY(main().TXButton->isChecked());
        QCOMPARE(main().TXButton->text(), QStringLiteral("HT539"));
        // The Mivra test mode item stays disabled with the transmitter selected.
        QVERIFY(!main().mnuToolsMivraTestmode->isEnabled());
        main().mnuViewTx2_Click();
        QVERIFY(!main().TX2on);
    }

    void toolbarItemHidesOnlyTheChipToolbar() {
        main().mnuViewToolbar_Click();
        QVERIFY(!main().Toolbar1->isVisible());
        // Only the chip toolbar is hidden; Toolbar2 stays visible.
        QVERIFY(main().Toolbar2->isVisible());
        QVERIFY(!main().mnuViewToolbar->isChecked());
        main().mnuViewToolbar_Click();
        QVERIFY(main().Toolbar1->isVisible());
    }

    void toolItemsFollowTheShownFamilyAndBoard() {
        struct Case {
            const char* viewItem;
            int board;
            QStringList enabled;
        };
        // Four tool items enabled for either transceiver panel on board 2; board 1 enables only
        // the test mode item.
        const QStringList transceiver2 = {"mnuToolsYambleTestmode", "mnuToolsYambleRFlink",
                                          "mnutoolsRFSetup_TX", "mnutoolsRFSetup_RX"};
        // One board connection serves every case: each ends with its panel hidden again.
        const Case cases[] = {
            {"mnuViewTRx", 2, transceiver2},
            {"mnuViewZenthTRx", 2, transceiver2},
            {"mnuViewTRx", 1, {"mnuToolsYambleTestmode"}},
            {"mnuViewRx", 2, {"mnuToolsRFlink", "mnutoolsRFSetup_RX", "mnuToolsDruskTestmode"}},
            {"mnuViewOvaltRx", 0, {"mnuToolsRFlink", "mnuToolsDruskTestmode"}},
            {"mnuViewTx2", 2, {}},
        };
        // Every case checks all of these items, so an item enabled by mistake fails as well as one
        // left disabled.
        const QStringList tools = {"mnutoolsECET",          "mnutoolsRFSetup_RX",
                                   "mnutoolsRFSetup_TX",    "mnuToolsRFlink",
                                   "mnuToolsYambleRFlink",  "mnuToolsMivraTestmode",
                                   "mnuToolsDruskTestmode", "mnuToolsYambleTestmode"};
        for (const Case& c : cases) {
            // Prefix for failure messages, for example "mnuViewTRx with board 1: mnuToolsRFlink".
            const QString what = QStringLiteral("%1 with board %2: ").arg(c.viewItem).arg(c.board);
            // The board revision is set before the trigger so the show sees this case's board.
            main().LoadBoardRev = c.board;
            // Looks the action up by object name, so the table's names must match object names
            // exactly.
            auto* item = main().findChild<QAction*>(QString::fromLatin1(c.viewItem));
            item->trigger();
            QVERIFY2(item->isChecked(), qPrintable(what));
            for (const QString& tool : tools)
                QVERIFY2(main().findChild<QAction*>(tool)->isEnabled() == c.enabled.contains(tool),
                         qPrintable(what + tool));
            // Hiding the panel disables the family's items again.
            item->trigger();
            QVERIFY2(!item->isChecked(), qPrintable(what));
            for (const QString& tool : tools)
                QVERIFY2(!main().findChild<QAction*>(tool)->isEnabled(), qPrintable(what + tool));
        }
    }

    void workspaceShowsTransceiverPanelsThroughTheirShowProcedures() {
        main().mnuViewZenthTRx->trigger();
        // The moved position must come back after the restart.
        main().frameOf(main().loadedForm(QStringLiteral("FRM_Zenth")))->move(30, 20);
        main().mnuSaveWorkspace->trigger();
        rig->writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
        // Later checks use the restarted window, not the one the rig started first.
        ISMmain& restarted = rig->start();
        QWidget* panel = restarted.loadedForm(QStringLiteral("FRM_Zenth"));
        QVERIFY(panel);
        // isVisibleTo checks the frame's visibility relative to the main window, whether or not
        // that window itself is visible.
        QVERIFY(restarted.frameOf(panel)->isVisibleTo(&restarted));
        QCOMPARE(restarted.frameOf(panel)->pos(), QPoint(30, 20));
        QVERIFY(restarted.TRX1on);
        QVERIFY(restarted.TRXButton->isChecked());
        QVERIFY(restarted.mnuViewZenthTRx->isChecked());
        QVERIFY(restarted.mnuToolsYambleTestmode->isEnabled());
        // One frame mode call shows the restore went through the panel's show procedure.
        QCOMPARE(restarted.loadedForm<TestPanel>(QStringLiteral("FRM_Zenth"))->frameModeCalls, 1);
    }

    void closingAPanelRunsItsHideProcedure() {
        main().mnuViewTRx->trigger();
        // Clearing first leaves only the lines sent by the hide in the received list.
        rig->board().clearReceived();
        main().frameOf(main().loadedForm(QStringLiteral("YambleV3")))->close();
        QVERIFY(!main().TRXon);
        QVERIFY(!main().mnuViewTRx->isChecked());
        QCOMPARE(rig->board().receivedLines(), QStringList{QStringLiteral("Z3")});
        // Polled up to the wait limit, because the form is unloaded only some time after the
        // close.
        QTRY_VERIFY_WITH_TIMEOUT(!main().loadedForm(QStringLiteral("YambleV3")),
                                 krv::test::waitLimitMs());
    }
};

QTEST_MAIN(PanelSwitchingTest)
#include "test_panelswitching.moc"
