/*
 * Qt Test suite checking what a chip panel's status line shows after a status read.
 * followsTheLastRead runs each of seven forms with three endings: Disconnect during repeated
 * reads, Disconnect while a read waits for a reply, and the board vanishing. A lambda on the
 * simulator's lineReceived signal injects the ending when a given line arrives; the test then
 * reconnects and reads once more. takesBackOnlyAFault sets the status line by a failed Update, a
 * supply entry or plain text, then checks that a complete status read clears only the failed
 * Update's fault.
 */
#include "link/linkwindow.h"
#include "panels/common/chippanel.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <chrono>

using namespace krv;
using krv::test::linesStartingWith;
using krv::test::pressDisconnect;
using krv::test::waitUntil;

namespace {

// The fault text the panels' status lines are compared against.
const QString CommunicationFault = StatusLine::communicationFault();
// The only dialog text expected when the board is lost during a read.
const QString LostMessage =
    QStringLiteral("Loadboard disconnected!\r\nPlease press connect again!");

// Passed through an int data column and cast back in the test.
enum class Before { UpdateFault, SupplyMessage, WordsAsText };

enum class Ending {
    DisconnectDuringRepeatedReads,
    DisconnectWhileTheReadWaits,
    BoardLostDuringTheRead,
};

} // namespace

// Every chip panel's status line says how its last status read went, whatever ended it.
class StatusLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Seven forms times three endings give 21 rows, each named by form and ending.
    void followsTheLastRead_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("ending");
        const char* forms[] = {"YambleV3", "FRM_Zenth", "DruskV1", "Ovalt",
                               "MivraV2",  "PelkoV1",   "HT539"};
        for (const char* form : forms) {
            QTest::addRow("%s Disconnect during repeated reads", form)
                << form << int(Ending::DisconnectDuringRepeatedReads);
            QTest::addRow("%s Disconnect while the read waits", form)
                << form << int(Ending::DisconnectWhileTheReadWaits);
            QTest::addRow("%s board lost during the read", form)
                << form << int(Ending::BoardLostDuringTheRead);
        }
    }
    // A read the user ends by Disconnect shows no fault; one a lost board ends does. Either way,
    // a read that reaches the board found again shows no fault.
    void followsTheLastRead() {
        QFETCH(QString, form);
        QFETCH(int, ending);
        // A stack rig is rebuilt for every data row and destroyed at its end.
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        auto* panel = qobject_cast<ChipPanel*>(main.form(form));
        main.showForm(panel);
        panel->activateWindow();
        // Clearing here makes the L2 counts and the message checks start from this read.
        rig.board().clearReceived();
        rig.dialogs().messages.clear();

        // Using the panel as context lets the disconnect below remove this lambda before the
        // reconnect; it captures rig and main by reference, which stay alive until then.
        connect(&rig.board(), &sim::BoardSimulator::lineReceived, panel,
                [&, ending](const QString& line) {
                    switch (Ending(ending)) {
                    case Ending::DisconnectDuringRepeatedReads:
                        // Inside the second read, whatever it waits for.
                        if (line == QStringLiteral("L2") &&
                            linesStartingWith(rig.board().receivedLines(), "L2") == 2)
                            QMetaObject::invokeMethod(
                                panel, [&] { pressDisconnect(main); }, Qt::QueuedConnection);
                        break;
                    case Ending::DisconnectWhileTheReadWaits:
                        // The fault is armed on L0, before the read sends RS.
                        if (line == QStringLiteral("L0"))
                            rig.board().setFault(sim::Fault::NoReply, 1);
                        // While the read waits for the reply that never comes.
                        if (line == QStringLiteral("RS"))
                            QMetaObject::invokeMethod(
                                panel, [&] { pressDisconnect(main); }, Qt::QueuedConnection);
                        break;
                    case Ending::BoardLostDuringTheRead:
                        // The board vanishes during the read, which must produce the lost-board
                        // message and the fault text.
                        if (line == QStringLiteral("L0"))
                            rig.board().setFault(sim::Fault::Vanish, 1);
                        break;
                    }
                });
        if (Ending(ending) == Ending::DisconnectDuringRepeatedReads) {
            // Each tick comes once the read before it has ended, as on an idle machine, however
            // busy this one is: a tick during a read would end the repetition.
            QTimer* repeat = panel->RepStatusReadTimer;
            int ticks = 0;
            // An hour-long interval keeps the timer from firing by itself; the loop sets it to 0
            // once per finished read, and the handler puts the hour back, so each zero interval
            // gives exactly one tick.
            repeat->setInterval(std::chrono::hours(1));
            connect(repeat, &QTimer::timeout, panel, [&] {
                ++ticks;
                repeat->setInterval(std::chrono::hours(1));
            });
            // Together, the click, double click and release start repeated reads, which the next
            // check confirms.
            QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
            QTest::mouseDClick(panel->ReadStatus, Qt::LeftButton);
            QTest::mouseRelease(panel->ReadStatus, Qt::LeftButton);
            QVERIFY(panel->repeating());
            while (main.boardPortOpen() && panel->repeating()) {
                // Waits for the current read to end or for Disconnect to close the port.
                QVERIFY(waitUntil([&] { return !main.boardPortOpen() || main.CommState == 0; }));
                if (!main.boardPortOpen() || !panel->repeating())
                    break;
                const int before = ticks;
                repeat->setInterval(0);
                QVERIFY(waitUntil([&] { return ticks > before; }));
            }
        } else {
            QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        }
        // Whatever ended the read, the port is closed, communication is idle and no status read is
        // active.
        QVERIFY(waitUntil([&] { return !main.boardPortOpen(); }));
        QVERIFY(waitUntil([&] { return main.CommState == 0 && !panel->StatusReadActive; }));
        QVERIFY(!panel->repeating());
        if (Ending(ending) == Ending::BoardLostDuringTheRead) {
            QCOMPARE(rig.messageTexts(), QStringList{LostMessage});
            QCOMPARE(panel->Statusline->text(), CommunicationFault);
        } else {
            QCOMPARE(rig.messageTexts(), QStringList());
            QVERIFY(panel->Statusline->text() != CommunicationFault);
        }

        // Removes the lambda so the reads after the reconnect are not faulted or interrupted.
        disconnect(&rig.board(), nullptr, panel, nullptr);
        QVERIFY(rig.reconnectBoard());
        rig.board().clearReceived();
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return main.CommState == 0 && !panel->StatusReadActive; }));
        // RS among the received lines shows the new read reached the board again.
        QVERIFY(rig.board().receivedLines().contains(QStringLiteral("RS")));
        QVERIFY(panel->Statusline->text() != CommunicationFault);
        // Messages were not cleared after the reconnect, so the count is 1 only for the lost-board
        // message kept from before; it is 0 otherwise.
        QCOMPARE(rig.messageTexts().size(), Ending(ending) == Ending::BoardLostDuringTheRead);
    }

    void takesBackOnlyAFault_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("shownAfter");
        // After a complete status read, a fault left by the Update is replaced by a single space.
        QTest::newRow("a fault of the Update") << int(Before::UpdateFault) << "Communication fault."
                                               << " ";
        QTest::newRow("a supply message")
            << int(Before::SupplyMessage) << "Maximum supply voltage is 5.4 V!"
            << "Maximum supply voltage is 5.4 V!";
        // The same words put there as text are no fault of a transaction.
        QTest::newRow("the words as text") << int(Before::WordsAsText) << "Communication fault."
                                           << "Communication fault.";
    }
    // A status read that returns whole takes back a communication fault an earlier transaction
    // showed, and leaves any other text where it is.
    void takesBackOnlyAFault() {
        QFETCH(int, before);
        QFETCH(QString, shownBefore);
        QFETCH(QString, shownAfter);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        auto* panel = qobject_cast<ChipPanel*>(main.form(QStringLiteral("YambleV3")));
        main.showForm(panel);
        panel->activateWindow();
        switch (Before(before)) {
        case Before::UpdateFault:
            // The error is armed before Update, so the Update transaction itself leaves the fault.
            rig.board().setFault(sim::Fault::ErrorEnding, 1);
            panel->Update_Click();
            QVERIFY(panel->Statusline->showsCommunicationFault());
            break;
        case Before::SupplyMessage:
            panel->PowerSupply->setFocus();
            // Entering 9 and pressing Return puts the supply message from this row's data on the
            // status line.
            panel->PowerSupply->setText(QStringLiteral("9"));
            QTest::keyClick(panel->PowerSupply, Qt::Key_Return);
            QVERIFY(waitUntil([&] { return main.CommState == 0; }));
            break;
        case Before::WordsAsText:
            // The same words set as text leave showsCommunicationFault false, so the line tells a
            // fault apart from its text.
            panel->Statusline->setText(shownBefore);
            QVERIFY(!panel->Statusline->showsCommunicationFault());
            break;
        }
        QCOMPARE(panel->Statusline->text(), shownBefore);
        rig.board().clearReceived();
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            // RS is required too, because idle communication alone is already true before the read
            // starts.
            return rig.board().receivedLines().contains(QStringLiteral("RS")) &&
                   main.CommState == 0 && !panel->StatusReadActive;
        }));
        QCOMPARE(panel->Statusline->text(), shownAfter);
        // None of the three cases may show a fault or a dialog after the read.
        QVERIFY(!panel->Statusline->showsCommunicationFault());
        QVERIFY(rig.messageTexts().isEmpty());
    }
};

QTEST_MAIN(StatusLineTest)
#include "test_statusline.moc"
