#include "app/powersupply.h"
#include "link/linkwindow.h"
#include "panels/common/chippanel.h"
#include "testsupport.h"
#include "tools/eeprom/eeprom.h"
#include "tools/rflink/transceiverrflink.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

using namespace krv;
using krv::test::linesStartingWith;
using krv::test::pressDisconnect;
using krv::test::Rig;
using krv::test::waitUntil;

namespace {

// Whatever ran has ended for good: no timer of the program is left to start anything, and the
// board got nothing since `sent` lines.
bool boardStaysSilent(ISMmain& main, sim::BoardSimulator& board, qsizetype sent) {
    if (!krv::test::timersStop(main))
        return false;
    if (board.receivedLines().size() != sent) {
        qWarning() << "sent after the end:" << board.receivedLines().mid(sent);
        return false;
    }
    return true;
}

} // namespace

// The user's Disconnect ends what runs as a lost board does, but without a message: the user
// knows why the board is gone. The next action meets the closed port as usual.
class TestDisconnect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void duringAnEepromRead() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        auto* prog = main.form<eeprom>(QStringLiteral("eeprom"));
        main.showForm(prog);
        rig.board().clearReceived();
        prog->Read->click();
        QVERIFY(
            waitUntil([&] { return linesStartingWith(rig.board().receivedLines(), "RS16") >= 3; }));
        pressDisconnect(main);
        QVERIFY(waitUntil([&] { return !prog->transactionRunning() && !main.boardPortOpen(); }));
        QVERIFY(boardStaysSilent(main, rig.board(), rig.board().receivedLines().size()));
        QCOMPARE(rig.messageTexts(), QStringList());
        QCOMPARE(main.CommState, 0);
        QVERIFY(prog->StopButton->isHidden() && prog->ProgressBar1->isHidden());
        QVERIFY(prog->Read->isEnabled());
        prog->Read->click();
        QCOMPARE(rig.messageTexts(),
                 QStringList{QStringLiteral("Commport not available, Loadboard not connected!")});
    }

    // Repeated status reads, continuous current readings and a receiving link test at once (the
    // link test is armed last: it stops receiving when the user turns to another window).
    void withEverythingArmed() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.show();
        main.YambleV3_show();
        auto* panel = qobject_cast<ChipPanel*>(main.form(QStringLiteral("YambleV3")));
        panel->RepStatusReadTimer->setInterval(300);
        panel->ReadStatus_Click();
        panel->ReadStatus_DblClick();
        auto* supply = main.form<frm_PowerSupply>(QStringLiteral("frm_PowerSupply"));
        main.showForm(supply);
        supply->ContRead->click();
        main.mnuToolsYambleRFlink->trigger();
        auto* link = main.loadedForm<rflink::Frm_YambleRfLinkTest>("Frm_YambleRfLinkTest");
        QVERIFY(link);
        link->TabStrip1->setCurrentIndex(1);
        link->PB_Enable->click();
        const auto armed = [&] {
            QStringList missing;
            if (!panel->repeating())
                missing.append(QStringLiteral("the panel's repeated status read"));
            if (!link->receiving() || !main.TRxLinkOn)
                missing.append(QStringLiteral("the link test's reception"));
            if (linesStartingWith(rig.board().receivedLines(), "AD") < 2)
                missing.append(QStringLiteral("two current readings"));
            return missing;
        };
        // The repeated status reads and the supply window's continuous readings take turns at
        // the board: a repeat tick that finds it busy ends the repetition with the panel's busy
        // message, as it should, and how often that happens depends on how busy the machine is.
        // Such a repetition is armed again until all run at once; what the disconnect shows is
        // counted from there.
        QVERIFY2(waitUntil([&] {
                     if (!panel->repeating())
                         panel->ReadStatus_DblClick();
                     return armed().isEmpty();
                 }),
                 qPrintable(QStringLiteral("not running: ") + armed().join(QStringLiteral(", "))));
        rig.dialogs().messages.clear();

        pressDisconnect(main);
        QVERIFY(waitUntil([&] { return !main.boardPortOpen() && main.CommState == 0; }));
        QVERIFY(boardStaysSilent(main, rig.board(), rig.board().receivedLines().size()));
        // A repeat tick that met the supply window's reading before the disconnect took effect
        // still ends its repetition as busy: that is the two repetitions' turn-taking above, not
        // the disconnect's. A tick after it would find no port, never a busy board.
        QStringList shown = rig.messageTexts();
        shown.removeAll(QStringLiteral("Commport is busy. Please retry later!"));
        QCOMPARE(shown, QStringList());
        QVERIFY(!panel->repeating());
        QVERIFY(!main.TRxLinkOn);
        QCOMPARE(supply->ContRead->text(), QStringLiteral("Cont"));
    }
};

QTEST_MAIN(TestDisconnect)
#include "tst_disconnect.moc"
