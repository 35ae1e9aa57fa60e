/*
 * Drives the HT539 transmitter panel against a simulated board and checks the lines the board
 * receives, the panel's marks and its communication state. Each test builds its own `test::Rig`,
 * connects the board, takes the HT539 form from the main window and clears the board's record
 * before the action it checks. Fault tests hook the simulator's `lineReceived` signal to switch on
 * a fault after a chosen number of lines, so the failure lands partway through a sequence. Waits
 * poll until the expected number of lines has arrived or a condition holds, because sending runs
 * asynchronously after the click.
 */
#include "ht539test.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace krv;
using test::ht539Words;
using test::transmitterChip;
using test::waitForLines;

class HT539BoardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Update sends each of the panel's nine words prefixed with "S2", in the order `ht539Words`
    // gives them, then hides the update mark.
    void updateSendsNineWordsAndTheBitSynchronMode() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* p = rig.main().form<HT539>("HT539");
        rig.board().clearReceived();
        QTest::mouseClick(p->Update, Qt::LeftButton);
        QVERIFY(waitForLines(rig, 9));
        QStringList expected;
        for (const QString& word : ht539Words(p))
            expected << QStringLiteral("S2") + word;
        QCOMPARE(rig.board().receivedLines(), expected);
        QVERIFY(p->LabelUpdate->isHidden());
        QCOMPARE(p->TXBitSinchOn, 1);
        QCOMPARE(rig.main().CommStatus->text(), QStringLiteral("Comm. OK"));

        // Unchecking the box changes the shown word at once, but the bit-synchronous flag only
        // follows at the next Update, so it is still 1 here and 0 after the send.
        p->CB_ebs->setCheckState(Qt::Unchecked);
        QCOMPARE(p->LBDw->text(), QStringLiteral("C203"));
        QCOMPARE(p->TXBitSinchOn, 1);
        rig.board().clearReceived();
        QTest::mouseClick(p->Update, Qt::LeftButton);
        QVERIFY(waitForLines(rig, 9));
        QCOMPARE(p->TXBitSinchOn, 0);
        // Index 5 is the sixth of the nine words sent, the one that carries the changed "C203"
        // value.
        QCOMPARE(rig.board().receivedLines().at(5), QStringLiteral("S2C203"));
    }

    // Each row casts a simulator fault to int so it can be a test column; the test casts it back
    // with `sim::Fault(fault)`.
    void aBoardThatFailsMidUpdateLeavesTheMark_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("error ending") << int(sim::Fault::ErrorEnding);
        QTest::newRow("silent") << int(sim::Fault::NoReply);
        QTest::newRow("vanishing") << int(sim::Fault::Vanish);
    }
    void aBoardThatFailsMidUpdateLeavesTheMark() {
        QFETCH(int, fault);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* p = rig.main().form<HT539>("HT539");
        rig.board().clearReceived();
        int seen = 0;
        // The counter is captured by reference and the board is the context object, so the hook
        // lives as long as the simulator; the fault starts when the third line has arrived.
        connect(&rig.board(), &sim::BoardSimulator::lineReceived, &rig.board(), [&] {
            if (++seen == 3)
                rig.board().setFault(sim::Fault(fault));
        });
        QTest::mouseClick(p->Update, Qt::LeftButton);
        QVERIFY(test::waitUntil(
            [&] { return p->Statusline->text() == StatusLine::communicationFault(); }));
        // A board that answers badly still gets every word; a vanished one none after it.
        QCOMPARE(rig.board().receivedLines().size(), fault == int(sim::Fault::Vanish) ? 4 : 9);
        QVERIFY(!p->LabelUpdate->isHidden());
        // After the failure the communication state is back to 0 and the update mark is still
        // shown.
        QCOMPARE(rig.main().CommState, 0L);
    }

    // With `pm4` checked, calibration sends two words; unchecked, it sends a third that repeats
    // the first.
    void calibrationGoesThroughTheSynthesizerBox_data() {
        QTest::addColumn<bool>("synthesizerOn");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("pm4 on") << true << QStringList{"S2C002", "S2C012"};
        QTest::newRow("pm4 off") << false << QStringList{"S2C002", "S2C012", "S2C002"};
    }
    void calibrationGoesThroughTheSynthesizerBox() {
        QFETCH(bool, synthesizerOn);
        QFETCH(QStringList, lines);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* p = rig.main().form<HT539>("HT539");
        p->pm4->setCheckState(synthesizerOn ? Qt::Checked : Qt::Unchecked);
        p->Band915->setChecked(true);
        QVERIFY(!p->LabelCalibration->isHidden());

        // With an update pending the calibration mark stays, and so does the update mark.
        rig.board().clearReceived();
        QTest::mouseClick(p->CalibratePLL, Qt::LeftButton);
        QVERIFY(waitForLines(rig, lines.size()));
        QCOMPARE(rig.board().receivedLines(), lines);
        QVERIFY(!p->LabelUpdate->isHidden());
        QVERIFY(!p->LabelCalibration->isHidden());
        // `PowerMw` ends showing the last word sent without its two-character "S2" prefix, e.g.
        // "S2C012" gives "C012".
        QCOMPARE(p->PowerMw->text(), lines.constLast().mid(2));
        // `es` reads 16 with the synthesizer box on and 0 with it off, and the box keeps its
        // setting after calibration.
        QCOMPARE(p->es, synthesizerOn ? 16L : 0L);
        QCOMPARE(p->pm4->isChecked(), synthesizerOn);

        // After an Update the calibration clears its mark and leaves the update mark hidden.
        p->Update_Click();
        // The record is not cleared before this Update, so the wait counts the calibration lines
        // plus nine, e.g. 2 + 9 = 11 with `pm4` on.
        QVERIFY(waitForLines(rig, lines.size() + 9));
        rig.board().clearReceived();
        QTest::mouseClick(p->CalibratePLL, Qt::LeftButton);
        QVERIFY(waitForLines(rig, lines.size()));
        QVERIFY(p->LabelUpdate->isHidden());
        QVERIFY(p->LabelCalibration->isHidden());
    }

    // `sent` is how many of the three calibration words reach the board before the fault ends the
    // sequence.
    void aBoardThatFailsMidCalibrationKeepsTheMark_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("sent");
        QTest::newRow("error ending") << int(sim::Fault::ErrorEnding) << 3;
        QTest::newRow("silent") << int(sim::Fault::NoReply) << 3;
        QTest::newRow("vanishing") << int(sim::Fault::Vanish) << 2;
    }
    void aBoardThatFailsMidCalibrationKeepsTheMark() {
        QFETCH(int, fault);
        QFETCH(int, sent);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* p = rig.main().form<HT539>("HT539");
        p->pm4->setCheckState(Qt::Unchecked);
        p->Band915->setChecked(true);
        p->Update_Click();
        QVERIFY(waitForLines(rig, 9));
        rig.board().clearReceived();
        int seen = 0;
        connect(&rig.board(), &sim::BoardSimulator::lineReceived, &rig.board(), [&] {
            // Here the fault starts as soon as the first calibration word arrives, so the second
            // word is the one that fails.
            if (++seen == 1)
                rig.board().setFault(sim::Fault(fault));
        });
        QTest::mouseClick(p->CalibratePLL, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] {
            // Both conditions are awaited because the status text can appear before the
            // communication state returns to 0.
            return p->Statusline->text() == StatusLine::communicationFault() &&
                   rig.main().CommState == 0;
        }));
        // The second word failed: a board that answers badly still gets the last one.
        QCOMPARE(rig.board().receivedLines(),
                 (QStringList{"S2C002", "S2C012", "S2C002"}.first(sent)));
        QVERIFY(!p->LabelCalibration->isHidden());
        QVERIFY(p->LabelUpdate->isHidden());
        // The synthesizer ends as it was set, and the box, the bit and the word agree.
        QVERIFY(!p->pm4->isChecked());
        QCOMPARE(p->es, 0L);
        QCOMPARE(p->PowerMw->text(), QStringLiteral("C002"));
    }

    void statusReadLightsSixIndicators() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        sim::TransmitterChip& chip = transmitterChip(rig);
        auto* p = rig.main().form<HT539>("HT539");
        // 0xA5 has bits 0, 2, 5 and 7 set, and the expected enabled indicators 1, 3, 6 and 8 are
        // those bit positions plus one.
        chip.setStatusByte(0xA5);
        rig.board().clearReceived();
        QTest::mouseClick(p->ReadStatus, Qt::LeftButton);
        QVERIFY(waitForLines(rig, 5));
        // Reading status sends exactly these five lines in this order.
        QCOMPARE(rig.board().receivedLines(), (QStringList{"H2", "L2", "L0", "RS", "H2"}));
        QList<int> lit;
        for (int i = 1; i <= 8; ++i)
            if (p->status[i]->isEnabled())
                lit << i;
        QCOMPARE(lit, (QList<int>{1, 3, 6, 8}));
        // Indicator 8 is expected to be enabled and also hidden.
        QVERIFY(p->status[8]->isHidden());

        // The IRQ indicator follows the chip's pending interrupt at each poll; the wait also needs
        // the communication state back at 0 before the next poll.
        chip.setInterruptPending(true);
        QTest::mouseClick(p->IRQpoll, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return p->IRQ->isEnabled() && rig.main().CommState == 0; }));
        chip.setInterruptPending(false);
        QTest::mouseClick(p->IRQpoll, Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return !p->IRQ->isEnabled() && rig.main().CommState == 0; }));
    }
};

QTEST_MAIN(HT539BoardTest)
#include "tst_ht539board.moc"
