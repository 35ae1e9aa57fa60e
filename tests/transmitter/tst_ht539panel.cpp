/*
 * Drives the HT539 transmitter panel through a test::Rig and checks how its entry boxes, lists,
 * check boxes, sliders and arrow buttons become the hexadecimal control words shown in Ctrlw,
 * PowerMw, LBDw, Wkupw, EWkupw, TB_FIFOcmd, TB_DataRateCmd and EFCmd. Each slot builds its own
 * rig, starts it and fetches the panel by name from the main window, so no state carries between
 * slots. The data-driven slots pair a _data table with a body that types into one box, then
 * compares the clamped text, the rebuilt word and the value derived from it. The remaining slots
 * cover loading and unloading through the View menu, the window size limit and the rescaling that
 * follows a nonstandard crystal.
 */
#include "app/updown.h"
#include "common/numbers.h"
#include "ht539test.h"
#include "testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

using namespace krv;
using test::enter;
using test::ht539Words;

class HT539PanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Pins every default the later slots start from; they compare against these words and texts,
    // so a changed default shows up here first.
    void startValues() {
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        QVERIFY(p);
        QCOMPARE(ht539Words(p), (QStringList{"9082", "AD57", "C002", "CE00", "C813", "C213", "E196",
                                             "C300", "B0CA"}));
        QCOMPARE(p->FreqCenter->text(), QStringLiteral("868.3"));
        QCOMPARE(p->FreqStep->text(), QStringLiteral("20"));
        QCOMPARE(p->Cxtal->currentText(), QStringLiteral("12.5 pF"));
        QCOMPARE(p->CLKout->currentText(), QStringLiteral("1"));
        QCOMPARE(p->ModFreq->currentText(), QStringLiteral("60"));
        QCOMPARE(p->ModPol->currentText(), QStringLiteral("fo + df"));
        QCOMPARE(p->OutputPower->currentText(), QStringLiteral("Pmax"));
        QCOMPARE(p->C_PLLBW->currentText(), QStringLiteral("60 kHz"));
        QCOMPARE(p->Revision->currentText(), QStringLiteral("'A' or above"));
        QCOMPARE(p->LBD->text(), QStringLiteral("3"));
        QCOMPARE(p->LBDV->text(), QStringLiteral("2.3"));
        QCOMPARE(p->WKUPTIME->text(), QStringLiteral("300"));
        QCOMPARE(p->Label8->text(), QStringLiteral("ms"));
        QCOMPARE(p->TB_DataRateValue->text(), QStringLiteral("17.241"));
        QCOMPARE(p->Label27->text(), QStringLiteral("kbps"));
        // The displayed wake-up time follows from M and R: 150 × 2^1 = 300 ms, matching WKUPTIME
        // and Label8 above.
        QCOMPARE(p->SL_WakeUpM->value(), 150);
        QCOMPARE(p->SL_WakeUpR->value(), 1);
        QCOMPARE(p->SL_FIFOITLevel->value(), 0);
        QCOMPARE(p->SL_DataRateLevel->value(), 19);
        QVERIFY(p->WKUPM->isEnabled() && p->SL_WakeUpR->isEnabled() && p->EWkupw->isEnabled());
        QVERIFY(p->Label39->isHidden());
        // The battery threshold group starts disabled; slots that type into LBD check pm2 first to
        // enable it.
        QVERIFY(!p->LBD->isEnabled() && !p->UD_LBD->isEnabled() && !p->LBDw->isEnabled());
        QVERIFY(!p->Label38->isHidden());
        QVERIFY(p->CLKout->isEnabled());
        QVERIFY(!p->LabelUpdate->isHidden());
        QVERIFY(p->LabelCalibration->isHidden());
        QVERIFY(p->Band433->isHidden() && !p->Band433->isEnabled());
        QVERIFY(p->Band868->isChecked());
        QVERIFY(p->Frame1->isHidden());
        QVERIFY(p->StdCrystal->isChecked() && !p->Crystalfreq->isEnabled());
        QCOMPARE(p->windowTitle(), QStringLiteral("HT539 transmitter control panel"));
        QCOMPARE(p->Statusline->text(),
                 QStringLiteral("Update chip control words, and power management settings!"));
        QCOMPARE(p->status[1]->text(), QStringLiteral("FFIT"));
        QCOMPARE(p->status[6]->text(), QStringLiteral("POR"));
        QVERIFY(p->status[7]->isHidden() && p->status[8]->isHidden());
        // With StdCrystal checked, the panel reports 10 MHz and ignores the greyed Crystalfreq
        // box.
        QCOMPARE(p->GetXtalFrequency(), 10000000);
    }

    // Needs a connected board so that any line the panel sends on loading, power switching or
    // unloading would appear in the received list checked at the end.
    void theViewItemShowsAndClosingHidesIt() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        rig.main().show();
        rig.board().clearReceived();
        rig.main().mnuViewTx2->trigger();
        auto* p = rig.main().loadedForm<HT539>("HT539");
        QVERIFY(p && p->isVisible());
        QVERIFY(rig.main().TX2on && rig.main().mnuViewTx2->isChecked());
        p->PB_PowerSupply_Click();
        QVERIFY(rig.main().PowerSupplyOn);
        // Unloading through the main window clears the Tx2 flag, the menu check and the power
        // supply flag together.
        rig.main().unloadForm("HT539");
        QVERIFY(!rig.main().TX2on && !rig.main().mnuViewTx2->isChecked());
        QVERIFY(!rig.main().PowerSupplyOn);
        // The list was cleared before the menu item was used and is still empty, so none of these
        // steps wrote to the board.
        QVERIFY(rig.board().receivedLines().isEmpty());
    }

    void looksLikeATool() {
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        rig.main().resize(1800, 1060);
        rig.main().show();
        rig.main().showForm(p);
        p->ShowStatus_Click();
        QMdiSubWindow* frame = rig.main().frameOf(p);
        // Sizing the frame to its size hint measures the layout's own demand, which must fit
        // within 1600 × 1050 on the enlarged main window.
        frame->resize(frame->sizeHint());
        // When KRV_SCREENSHOTS names a folder, a picture of the panel is saved there; otherwise
        // nothing is written.
        const QString out = qEnvironmentVariable("KRV_SCREENSHOTS");
        if (!out.isEmpty())
            p->grab().save(out + QStringLiteral("/HT539.png"));
        QVERIFY2(frame->width() <= 1600 && frame->height() <= 1050,
                 qPrintable(QStringLiteral("%1 x %2").arg(frame->width()).arg(frame->height())));
    }

    // A typed entry: the box as written back, the word it gives and what the panel shows for it.
    void typedEntries_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("wordBox");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("displayed");
        // The threshold is clamped to 0–15 and becomes the last hex digit of LBDw, and LBDV shows
        // 2 + 0.1 × threshold: 15 gives C21F and 3.5.
        QTest::newRow("threshold above 15") << "LBD"
                                            << "16"
                                            << "15"
                                            << "LBDw"
                                            << "C21F"
                                            << "LBDV"
                                            << "3.5";
        QTest::newRow("threshold below 0") << "LBD"
                                           << "-1"
                                           << "0"
                                           << "LBDw"
                                           << "C210"
                                           << "LBDV"
                                           << "2";
        // 2.5 becomes 2, not 3, so typed thresholds round half to even.
        QTest::newRow("threshold half to even") << "LBD"
                                                << "2.5"
                                                << "2"
                                                << "LBDw"
                                                << "C212"
                                                << "LBDV"
                                                << "2.2";
        // Volts work backwards: (3.0 − 2) / 0.1 = 10, the threshold written into LBD and into the
        // word as A.
        QTest::newRow("volts 3.0") << "LBDV"
                                   << "3.0"
                                   << "3"
                                   << "LBDw"
                                   << "C21A"
                                   << "LBD"
                                   << "10";
        // Volts outside 2–3.5 are clamped before conversion: 1 becomes 2 (threshold 0), 4.2
        // becomes 3.5 (threshold 15).
        QTest::newRow("volts 1") << "LBDV"
                                 << "1"
                                 << "2"
                                 << "LBDw"
                                 << "C210"
                                 << "LBD"
                                 << "0";
        QTest::newRow("volts 4.2") << "LBDV"
                                   << "4.2"
                                   << "3.5"
                                   << "LBDw"
                                   << "C21F"
                                   << "LBD"
                                   << "15";
        QTest::newRow("volts -3") << "LBDV"
                                  << "-3"
                                  << "2"
                                  << "LBDw"
                                  << "C210"
                                  << "LBD"
                                  << "0";
        // M is clamped to 16383, and 16383 × 2^1 = 32 766 ms is shown as 32.766.
        QTest::newRow("wake-up M clamped, days") << "WKUPM"
                                                 << "20000"
                                                 << "16383"
                                                 << "Wkupw"
                                                 << "E1FF"
                                                 << "WKUPTIME"
                                                 << "32.766";
        // R = 15 with the default M: 150 × 2^15 = 4 915 200 ms, about 1.365 hours.
        QTest::newRow("wake-up R 15") << "WKUPR"
                                      << "15"
                                      << "15"
                                      << "Wkupw"
                                      << "EF96"
                                      << "WKUPTIME"
                                      << "1.365";
        // The divider reduces the time: 300 ms / 2^3 = 37.5 ms.
        QTest::newRow("wake-up D 3") << "WKUPD"
                                     << "3"
                                     << "3"
                                     << "EWkupw"
                                     << "C3C0"
                                     << "WKUPTIME"
                                     << "37.5";
        // D is clamped to 3, and the resulting 37.5 stays in milliseconds, so the unit label is
        // checked here instead of the time.
        QTest::newRow("wake-up D above 3") << "WKUPD"
                                           << "7"
                                           << "3"
                                           << "EWkupw"
                                           << "C3C0"
                                           << "Label8"
                                           << "ms";
        // The FIFO level is clamped to 0–63 and is echoed back into its own box as well as the low
        // bits of TB_FIFOcmd.
        QTest::newRow("FIFO level above 63") << "TB_FIFOITLevel"
                                             << "70"
                                             << "63"
                                             << "TB_FIFOcmd"
                                             << "CE3F"
                                             << "TB_FIFOITLevel"
                                             << "63";
        QTest::newRow("FIFO level below 0") << "TB_FIFOITLevel"
                                            << "-5"
                                            << "0"
                                            << "TB_FIFOcmd"
                                            << "CE00"
                                            << "TB_FIFOITLevel"
                                            << "0";
        // The rate shown is 344.828 / (R + 1) kbps: R = 0 gives 344.828, the default R = 19 gives
        // 17.241.
        QTest::newRow("data rate 0") << "TB_DataRate"
                                     << "0"
                                     << "0"
                                     << "TB_DataRateCmd"
                                     << "C800"
                                     << "TB_DataRateValue"
                                     << "344.828";
        // 200 is clamped to 127, the word's low byte becomes 7F and the rate becomes 344.828 / 128
        // = 2.694.
        QTest::newRow("data rate above 127") << "TB_DataRate"
                                             << "200"
                                             << "127"
                                             << "TB_DataRateCmd"
                                             << "C87F"
                                             << "TB_DataRateValue"
                                             << "2.694";
    }
    // Names in the row are looked up with findChild, so each must match an object name on the
    // panel.
    void typedEntries() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, wordBox);
        QFETCH(QString, word);
        QFETCH(QString, display);
        QFETCH(QString, displayed);
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        // pm2 enables the battery threshold boxes, which start disabled; the other rows ignore it.
        p->pm2->setCheckState(Qt::Checked);
        enter(p->findChild<QLineEdit*>(box), typed);
        QCOMPARE(p->findChild<QLineEdit*>(box)->text(), shown);
        QCOMPARE(p->findChild<QLineEdit*>(wordBox)->text(), word);
        // The derived value is shown either in a label or in another entry box, so the widget is
        // cast to whichever it is.
        QWidget* shownBy = p->findChild<QWidget*>(display);
        if (auto* label = qobject_cast<QLabel*>(shownBy))
            QCOMPARE(label->text(), displayed);
        else
            QCOMPARE(qobject_cast<QLineEdit*>(shownBy)->text(), displayed);
    }

    void wakeUpUnits_data() {
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("d");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("unit");
        QTest::newRow("999 ms") << "999"
                                << "0"
                                << "0"
                                << "999"
                                << "ms";
        QTest::newRow("1000 ms") << "1000"
                                 << "0"
                                 << "0"
                                 << "1"
                                 << "sec";
        QTest::newRow("60 s") << "7500"
                              << "3"
                              << "0"
                              << "1"
                              << "min";
        QTest::newRow("largest") << "20000"
                                 << "15"
                                 << "0"
                                 << "6.213"
                                 << "days";
    }
    void wakeUpUnits() {
        QFETCH(QString, m);
        QFETCH(QString, r);
        QFETCH(QString, d);
        QFETCH(QString, time);
        QFETCH(QString, unit);
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        // R and D are filled in first so that the single Return on WKUPM rebuilds the word from
        // all three values.
        p->WKUPR->setText(r);
        p->WKUPD->setText(d);
        // Typing alone rebuilds nothing; Enter does.
        p->WKUPM->setText(m);
        QCOMPARE(p->Wkupw->text(), QStringLiteral("E196"));
        QTest::keyClick(p->WKUPM, Qt::Key_Return);
        // Units step up at 1000 ms, 60 s and larger limits: 1000 ms shows 1 sec, 7500 × 2^3 = 60
        // 000 ms shows 1 min, and 16383 × 2^15 ms shows 6.213 days.
        QCOMPARE(p->WKUPTIME->text(), time);
        QCOMPARE(p->Label8->text(), unit);
        // The sliders must follow the clamped text; value_or(-1) makes a box that holds no number
        // fail the comparison.
        QCOMPARE(p->SL_WakeUpM->value(), int(integerValue(p->WKUPM->text()).value_or(-1)));
        QCOMPARE(p->SL_WakeUpR->value(), int(integerValue(p->WKUPR->text()).value_or(-1)));
    }

    void listsAndBoxesBuildTheirWords() {
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        p->Band433->setChecked(true);
        p->OutputPower->setCurrentIndex(7);
        p->Cxtal->setCurrentText("10.0 pF");
        p->ModPol->setCurrentIndex(1);
        p->ModFreq->setCurrentIndex(7);
        // All five choices feed one word, so they are made before a single comparison against the
        // default 9082.
        QCOMPARE(p->Ctrlw->text(), QStringLiteral("8F3F"));
        // A partial capacitance is no entry: the field stays.
        p->Cxtal->setCurrentText("12");
        QCOMPARE(p->Ctrlw->text(), QStringLiteral("8F3F"));

        for (QCheckBox* box : {p->pm0, p->pm1, p->pm2, p->pm3, p->pm4, p->pm5})
            box->setCheckState(Qt::Checked);
        // Each of the six boxes sets one of the low six bits: all checked gives 3F.
        QCOMPARE(p->PowerMw->text(), QStringLiteral("C03F"));
        for (QCheckBox* box : {p->pm0, p->pm1, p->pm2, p->pm3, p->pm4, p->pm5})
            box->setCheckState(Qt::Unchecked);
        QCOMPARE(p->PowerMw->text(), QStringLiteral("C000"));
        // Unchecking every box disables the wake-up entry and shows Label39, the reverse of the
        // starting state in which both are active.
        QVERIFY(!p->WKUPM->isEnabled() && !p->Label39->isHidden());

        // The divider and CB_ebs are set before the threshold so that LBDw reflects all three when
        // Enter is pressed.
        p->CLKout->setCurrentIndex(7);
        p->CB_ebs->setCheckState(Qt::Unchecked);
        p->pm2->setCheckState(Qt::Checked);
        enter(p->LBD, "15");
        QCOMPARE(p->LBDw->text(), QStringLiteral("C2EF"));
        // The clock box greys the list out; the divider stays in the word.
        QTest::mouseClick(p->Label48, Qt::LeftButton);
        QVERIFY(p->pm0->isChecked());
        QVERIFY(!p->CLKout->isEnabled());
        QCOMPARE(p->PowerMw->text(), QStringLiteral("C005"));
        QCOMPARE(p->LBDw->text(), QStringLiteral("C2EF"));
        // Label47 clears the same box again.
        QTest::mouseClick(p->Label47, Qt::LeftButton);
        QVERIFY(!p->pm0->isChecked());

        p->CB_EnFIFO->setCheckState(Qt::Checked);
        // Unlike the wake-up boxes, setText alone rebuilds this word; 70 is clamped to 63 and
        // CB_EnFIFO adds 80, giving BF.
        p->TB_FIFOITLevel->setText("70");
        QCOMPARE(p->TB_FIFOcmd->text(), QStringLiteral("CEBF"));
        p->CB_Prescaler->setCheckState(Qt::Checked);
        // The prescaler adds 80 to the byte and divides the rate by eight: 344.828 / 128 / 8 ≈
        // 0.337.
        p->TB_DataRate->setText("127");
        QCOMPARE(p->TB_DataRateCmd->text(), QStringLiteral("C8FF"));
        QCOMPARE(p->TB_DataRateValue->text(), QStringLiteral("0.337"));
        for (QCheckBox* box : {p->CB_EnLowPowerXtal, p->CB_512ClockTail, p->CB_DisWUTAutocal,
                               p->CB_DisFIFOAutoSleep, p->CB_EnWUonIT})
            box->setCheckState(Qt::Checked);
        p->C_PLLBW->setCurrentIndex(3);
        QCOMPARE(p->EFCmd->text(), QStringLiteral("B0DF"));
        for (QCheckBox* box : {p->CB_EnLowPowerXtal, p->CB_512ClockTail, p->CB_DisWUTAutocal,
                               p->CB_DisFIFOAutoSleep, p->CB_EnWUonIT})
            box->setCheckState(Qt::Unchecked);
        p->C_PLLBW->setCurrentIndex(0);
        QCOMPARE(p->EFCmd->text(), QStringLiteral("B000"));
        // These lists accept only their own items; Cxtal is left out because it takes typed
        // capacitances.
        QVERIFY(!p->OutputPower->isEditable() && !p->ModFreq->isEditable() &&
                !p->CLKout->isEditable() && !p->C_PLLBW->isEditable() && !p->ModPol->isEditable());
    }

    void slidersAndArrowsMirrorTheirBoxes() {
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        // Moving a slider writes its box and rebuilds the word: 50 is 32 in hex.
        p->SL_DataRateLevel->setValue(50);
        QCOMPARE(p->TB_DataRate->text(), QStringLiteral("50"));
        QCOMPARE(p->TB_DataRateCmd->text(), QStringLiteral("C832"));
        // The arrow moves both the box and the slider, so each mirrors the other.
        QTest::mouseClick(p->UD_DataRate->upArrow(), Qt::LeftButton);
        QCOMPARE(p->TB_DataRate->text(), QStringLiteral("51"));
        QCOMPARE(p->SL_DataRateLevel->value(), 51);
        p->SL_FIFOITLevel->setValue(63);
        QCOMPARE(p->TB_FIFOcmd->text(), QStringLiteral("CE3F"));
        // The arrow cannot take the level past the 63 already reached.
        QTest::mouseClick(p->UD_FIFOITLevel->upArrow(), Qt::LeftButton);
        QCOMPARE(p->TB_FIFOITLevel->text(), QStringLiteral("63"));
        // M = 300 is 12C in hex, and with R = 1 the time is 300 × 2 = 600 ms.
        p->SL_WakeUpM->setValue(300);
        QCOMPARE(p->WKUPM->text(), QStringLiteral("300"));
        QCOMPARE(p->Wkupw->text(), QStringLiteral("E12C"));
        QCOMPARE(p->WKUPTIME->text(), QStringLiteral("600"));
        // R sits in the second hex digit, so R = 0 turns E12C into E02C without changing M.
        p->SL_WakeUpR->setValue(0);
        QCOMPARE(p->WKUPR->text(), QStringLiteral("0"));
        QCOMPARE(p->Wkupw->text(), QStringLiteral("E02C"));
        QTest::mouseClick(p->UD_WakeUpM->downArrow(), Qt::LeftButton);
        QCOMPARE(p->WKUPM->text(), QStringLiteral("299"));
        QCOMPARE(p->SL_WakeUpM->value(), 299);
        // An empty divider counts as 0: the step down writes -1, which the step limits to 0.
        p->WKUPD->clear();
        QTest::mouseClick(p->UD_WakeUpD->downArrow(), Qt::LeftButton);
        QCOMPARE(p->WKUPD->text(), QStringLiteral("0"));
        p->pm2->setCheckState(Qt::Checked);
        // The arrow raises the default threshold 3 to 4 and rebuilds LBDw, which is why pm2 is
        // checked first to enable it.
        QTest::mouseClick(p->UD_LBD->upArrow(), Qt::LeftButton);
        QCOMPARE(p->LBD->text(), QStringLiteral("4"));
        QCOMPARE(p->LBDw->text(), QStringLiteral("C214"));
    }

    void aCrystalChangeRescalesTheLists() {
        test::Rig rig;
        rig.start();
        auto* p = rig.main().form<HT539>("HT539");
        p->NonStdCrystal->setChecked(true);
        // enter commits the 12 MHz value, after which GetXtalFrequency reports it in hertz.
        enter(p->Crystalfreq, "12");
        QCOMPARE(p->GetXtalFrequency(), 12000000);
        QStringList clock;
        for (int i = 0; i < p->CLKout->count(); ++i)
            clock << p->CLKout->itemText(i);
        // The clock output list is recomputed for the new crystal; the last item equals the
        // crystal in MHz.
        QCOMPARE(clock, (QStringList{"1.2", "1.5", "1.992", "2.4", "3", "3.996", "6", "12"}));
        QCOMPARE(p->ModFreq->itemText(0), QStringLiteral("24"));
        QCOMPARE(p->ModFreq->itemText(7), QStringLiteral("192"));
        // Rebuilding the lists changes the selections the control word is built from, so it moves
        // from 9082 to 9080.
        QCOMPARE(p->Ctrlw->text(), QStringLiteral("9080"));
        // Time scales inversely with the crystal: 300 × 10 / 12 = 250 ms.
        QCOMPARE(p->WKUPTIME->text(), QStringLiteral("250"));
        // The step scales directly: 20 × 12 / 10 = 24.
        QCOMPARE(p->FreqStep->text(), QStringLiteral("24"));
        // The rate shown follows the crystal; its word does not change.
        QCOMPARE(p->TB_DataRateValue->text(), QStringLiteral("20.69"));
        QCOMPARE(p->TB_DataRateCmd->text(), QStringLiteral("C813"));
    }
};

QTEST_MAIN(HT539PanelTest)
#include "tst_ht539panel.moc"
