/*
 * Runs the HT531 (MivraV2) and HT537 (PelkoV1) panels against the simulated board and checks what
 * remains after a bad exchange. The cases are the supply box's single V line and its clamping, an
 * ERROR reply or silence partway through an update, an unanswered or vanishing status read, and a
 * panel closed in the middle of a read. Each test connects a fresh Rig and checks some of the
 * lines the board received, the status line, the update mark and the CommState lock.
 */
#include "txtesthelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

using namespace krv;
using test::enter;

// The panels against a board that answers, fails, falls silent or disappears.
class TransmitterBoardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row gives the text typed, what the box then shows, the one line the board must get and
    // the status line expected. Values round to tenths with ties to even, so 2.45 becomes 2.4.
    // Values outside 2.0 to 5.4 V are clamped with a message, and text without a number counts as
    // below the minimum.
    void supplyBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("status");
        QTest::newRow("2.5") << "2.5"
                             << "2.5"
                             << "V83"
                             << "";
        QTest::newRow("3.3") << "3.3"
                             << "3.3"
                             << "VA1"
                             << "";
        QTest::newRow("3") << "3"
                           << "3"
                           << "V98"
                           << "";
        QTest::newRow("1.95 rounds to 2") << "1.95"
                                          << "2"
                                          << "V64"
                                          << "";
        QTest::newRow("2.45 to even") << "2.45"
                                      << "2.4"
                                      << "V7E"
                                      << "";
        QTest::newRow("minimum") << "1.9"
                                 << "2"
                                 << "V64"
                                 << "Minimum supply voltage is 2.0 V!";
        QTest::newRow("maximum") << "6"
                                 << "5.4"
                                 << "VC6"
                                 << "Maximum supply voltage is 5.4 V!";
        // "3.30" is sent as 3.3, but the status line still reports it, quoting the typed text.
        QTest::newRow("format") << "3.30"
                                << "3.3"
                                << "VA1"
                                << "Incorrect Power Supply voltage format!  (3.30 V)";
        QTest::newRow("no number") << "abc"
                                   << "2"
                                   << "V64"
                                   << "Minimum supply voltage is 2.0 V!";
    }
    // The status line is blanked and the board's record cleared first, so any text or line seen
    // afterwards comes from this one entry. Pref_Voltage staying at 2.5 shows that the box sends
    // to the board without changing the stored preference.
    void supplyBox() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, line);
        QFETCH(QString, status);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        panel->Statusline->setText("");
        rig.board().clearReceived();
        enter(panel->PowerSupply, typed);
        QCOMPARE(panel->PowerSupply->text(), shown);
        QCOMPARE(rig.board().receivedLines(), QStringList{line});
        QCOMPARE(panel->Statusline->text(), status);
        QCOMPARE(rig.main().Pref_Voltage, QStringLiteral("2.5"));
    }

    void errorEndingKeepsTheMarks() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        // S1 is answered with an error ending, yet the update still sends six lines, leaves
        // LabelUpdate shown and reports a communication fault.
        rig.board().addCommand(
            "S1", [](const QString&) -> sim::Reply { return QByteArray("ERROR\n\r>"); });
        rig.board().clearReceived();
        panel->Update_Click();
        QCOMPARE(rig.board().receivedLines().size(), 6);
        QVERIFY(!panel->LabelUpdate->isHidden());
        QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());

        // An unanswered "RS" leaves the indicators as they were and frees the lock.
        sim::TransmitterChip& chip = test::transmitterChip(rig);
        // The first read, with status byte 0xFF, sets the indicators. The second clears the byte
        // but leaves RS unanswered, and status[1] must stay as the first read left it.
        chip.setStatusByte(0xFF);
        panel->ReadStatus_Click();
        QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0; }));
        QVERIFY(panel->status[1]->isEnabled());
        panel->Statusline->setText(" ");
        chip.setStatusByte(0x00);
        rig.board().addCommand("RS", [](const QString&) -> sim::Reply { return std::nullopt; });
        panel->ReadStatus_Click();
        QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0; }));
        QVERIFY(panel->status[1]->isEnabled());
        QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());
    }

    void silentLineStillSendsTheRest() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<PelkoV1>("PelkoV1");
        // On the HT537 panel a silent S1 does not stop the update: eight lines still go out, and
        // CommState is 0 once it ends.
        rig.board().addCommand("S1", [](const QString&) -> sim::Reply { return std::nullopt; });
        rig.board().clearReceived();
        panel->Update_Click();
        QCOMPARE(rig.board().receivedLines().size(), 8);
        QVERIFY(!panel->LabelUpdate->isHidden());
        QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());
        QCOMPARE(rig.main().CommState, 0L);
    }

    void boardVanishingMidReadFreesTheLock() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        // The board disappears as soon as WS arrives, so the status read loses its port partway
        // through. The wait needs both the lock freed and Timer3 stopped, and a later update must
        // then fail with LabelUpdate still shown.
        rig.board().addCommand("WS", [&rig](const QString&) -> sim::Reply {
            rig.board().vanish();
            return std::nullopt;
        });
        panel->ReadStatus_Click();
        QVERIFY(test::waitUntil(
            [&] { return rig.main().CommState == 0 && !panel->Timer3->isActive(); }));
        panel->Update_Click();
        QVERIFY(!panel->LabelUpdate->isHidden());
    }

    void closingDuringAReadFreesTheLock() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        // The read is still in progress (CommState 1) when the panel is unloaded, and unloading
        // alone must release the lock.
        rig.main().form<PelkoV1>("PelkoV1")->ReadStatus_Click();
        QCOMPARE(rig.main().CommState, 1L);
        rig.board().clearReceived();
        rig.main().unloadForm("PelkoV1");
        QCOMPARE(rig.main().CommState, 0L);
        // Nothing of the read is left to reach the board later.
        QVERIFY(test::timersStop(rig.main()));
        QVERIFY(rig.board().receivedLines().isEmpty());
    }
};

QTEST_MAIN(TransmitterBoardTest)
#include "tst_txboard.moc"
