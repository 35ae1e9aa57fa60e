/*
 * Checks, without a board, how the transmitter panels turn typed values and control choices into
 * the hex words they display, and how they redisplay the values those words stand for. Each test
 * opens a panel, either through openPanel or directly after rig.start. It then types into a field
 * with enter or sets a control, and compares word fields such as Freqw, Ctrlw, PowerMw, LBDw,
 * Wkupw, Dataratew and OutPowerw with the rounded values shown beside them. The rows and traced
 * numbers record the rules: ties round to even, out-of-range entries are clamped with a status
 * message, and a new crystal frequency rescales every derived value.
 */
#include "txtesthelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using namespace krv;
using test::enter;

namespace {

// Starts the rig without connecting a board and opens the named form, cast to T.
template <typename T> T* openPanel(test::Rig& rig, const char* form) {
    rig.start();
    return rig.main().form<T>(QString::fromLatin1(form));
}

} // namespace

class TransmitterConversionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Traced from these rows, on the 433 band the word is A000 plus a step count n, and the centre
    // for the standard crystal is 430 + 0.0025·n MHz. 435.00125 gives n = 2000.5, rounded to the
    // even 2000 = 0x7D0, and 435.00375 gives 2001.5, rounded to 2002. Clamping keeps n between 96
    // (430.24) and 3903 = 0xF3F (439.7575).
    void centreFrequencyRoundsAndClamps_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        QTest::newRow("2000.5 to even") << "435.00125"
                                        << "A7D0"
                                        << "435"
                                        << "earlier";
        QTest::newRow("2001.5 to even") << "435.00375"
                                        << "A7D2"
                                        << "435.005"
                                        << "earlier";
        QTest::newRow("above the band") << "500"
                                        << "AF3F"
                                        << "439.7575"
                                        << "Maximum frequency reached!";
        // Text without a number is treated as below the band and clamped to the lowest word.
        QTest::newRow("no number") << "abc"
                                   << "A060"
                                   << "430.24"
                                   << "Minimum frequency reached!";
    }
    void centreFrequencyRoundsAndClamps() {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        test::Rig rig;
        auto* panel = openPanel<MivraV2>(rig, "MivraV2");
        // The 433 band is chosen so that the rows' frequencies are read against it.
        panel->Band433->setChecked(true);
        // The HT531 panel leaves an earlier message standing when the frequency is in range.
        panel->Statusline->setText("earlier");
        enter(panel->FreqCenter, typed);
        QCOMPARE(panel->Freqw->text(), word);
        QCOMPARE(panel->FreqCenter->text(), shown);
        QCOMPARE(panel->Statusline->text(), status);
    }

    void htx537ClearsTheStatusLineOnEveryFrequency() {
        test::Rig rig;
        auto* panel = openPanel<PelkoV1>(rig, "PelkoV1");
        panel->Statusline->setText("earlier");
        enter(panel->FreqCenter, "435.00375");
        QCOMPARE(panel->Statusline->text(), QStringLiteral(" "));
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A7D2"));
    }

    // Runs from 915 down to 315. The step count 2000 (A7D0) is kept while the centre is recomputed
    // from it, for example 900 + 2000 × 0.0075 = 915 on the 915 band with its 7.5 step. Ctrlw
    // grows by 0x800 per band index, from 8080 for 315 to 9880 for 915.
    void bandChangeKeepsTheFieldAndMovesTheFrequency() {
        test::Rig rig;
        auto* panel = openPanel<MivraV2>(rig, "MivraV2");
        const QStringList shown{"315", "435", "870", "915"};
        const QStringList steps{"2.5", "2.5", "5", "7.5"};
        const QList<QRadioButton*> bands{panel->Band315, panel->Band433, panel->Band868,
                                         panel->Band915};
        for (int i = 3; i >= 0; --i) {
            bands[i]->setChecked(true);
            QCOMPARE(panel->Freqw->text(), QStringLiteral("A7D0"));
            QCOMPARE(panel->FreqCenter->text(), shown[i]);
            QCOMPARE(panel->FreqStep->text(), steps[i]);
            QCOMPARE(panel->Ctrlw->text(), QString::number(0x8080 + 0x800 * i, 16).toUpper());
            QVERIFY(!panel->LabelCalibration->isHidden());
        }
        // Entering the displayed centre again must give back the same word, so the shown text
        // keeps enough precision for the round trip.
        enter(panel->FreqCenter, panel->FreqCenter->text());
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A7D0"));
    }

    void crystalChangeRederivesEverything() {
        test::Rig rig;
        auto* panel = openPanel<MivraV2>(rig, "MivraV2");
        // The clock choice and wake-up values are set under the standard crystal so that the
        // crystal change can be seen to rederive them.
        panel->CLKout->setCurrentIndex(3);
        panel->WKUPM->setText("150");
        panel->WKUPR->setText("1");
        panel->WKUPM_LostFocus();
        panel->NonStdCrystal->setChecked(true);
        enter(panel->Crystalfreq, "11.0592");
        // Other windows ask through the panel's interface.
        const auto* asked =
            dynamic_cast<const TransmitterPanelForm*>(rig.main().loadedForm("MivraV2"));
        QVERIFY(asked);
        QCOMPARE(asked->GetXtalFrequency(), 11059200);
        // 315 MHz lies below the band of this crystal.
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A060"));
        // At 11.0592 MHz every frequency scales by 1.10592. The step becomes 2.5 × 1.10592 =
        // 2.7648, and the 315 band's lowest centre is 310 × 1.10592 + 96 × 0.0027648 = 343.1006,
        // so the word is clamped to A060.
        QCOMPARE(panel->FreqCenter->text(), QStringLiteral("343.1006"));
        QCOMPARE(panel->Statusline->text(), QStringLiteral("Minimum frequency reached!"));
        QCOMPARE(panel->FreqStep->text(), QStringLiteral("2.7648"));
        // The clock output falls back to index 0 while its item texts are recomputed, item 1 being
        // 11.0592 / 8 = 1.3824.
        QCOMPARE(panel->CLKout->currentIndex(), 0);
        QCOMPARE(panel->CLKout->itemText(1), QStringLiteral("1.3824"));
        QCOMPARE(panel->ModFreq->itemText(0), QStringLiteral("33.1776"));
        // The wake-up time scales inversely with the crystal: 150 × 2^1 = 300 ms at 10 MHz becomes
        // 300 × 10 / 11.0592 ≈ 271 ms, shown as 0.271.
        QCOMPARE(panel->WKUPTIME->text(), QStringLiteral("0.271"));
        QCOMPARE(panel->Ctrlw->text(), QStringLiteral("8080"));

        // Centre frequencies inside the band of each crystal, so that only the crystal reports.
        panel->FreqCenter->setText("250");
        // 7 MHz is raised to the 8 MHz minimum. At 8 MHz the 315 band spans 248.192 to 255.806, so
        // the centre 250 lies inside it and only the crystal message appears.
        enter(panel->Crystalfreq, "7");
        QCOMPARE(panel->Crystalfreq->text(), QStringLiteral("8"));
        QCOMPARE(panel->Statusline->text(), QStringLiteral("Minimum crystal frequency reached!"));
        QCOMPARE(panel->GetXtalFrequency(), 8000000);
        // At 12 MHz the 315 band starts at 310 × 1.2 = 372 with a step of 0.003, so 375 gives n =
        // 1000 = 0x3E8 and the word A3E8. The over-precise 12.0000004 is shown as 12.
        panel->FreqCenter->setText("375");
        enter(panel->Crystalfreq, "12.0000004");
        QCOMPARE(panel->Crystalfreq->text(), QStringLiteral("12"));
        QCOMPARE(panel->Statusline->text(), QStringLiteral(" "));
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A3E8"));
        // A crystal typed without a number is refused by name; the crystal stays.
        panel->Crystalfreq->selectAll();
        // Typing x and pressing Return takes the same path as a user's entry, rather than a direct
        // call.
        test::typeText(panel->Crystalfreq, QStringLiteral("x"));
        QTest::keyClick(panel->Crystalfreq, Qt::Key_Return);
        QCOMPARE(rig.messageTexts().size(), 1);
        QVERIFY(rig.messageTexts()[0].contains(QStringLiteral("\"x\"")));
        QCOMPARE(panel->Crystalfreq->text(), QStringLiteral("12"));
        QCOMPARE(panel->GetXtalFrequency(), 12000000);
        QCOMPARE(panel->Freqw->text(), QStringLiteral("A3E8"));

        // The standard crystal keeps the typed text, greyed.
        panel->StdCrystal->setChecked(true);
        // Switching back to the standard crystal uses 10 MHz regardless of the field's text.
        QCOMPARE(panel->GetXtalFrequency(), 10000000);
        QCOMPARE(panel->Crystalfreq->text(), QStringLiteral("12"));
        QVERIFY(!panel->Crystalfreq->isEnabled());
    }

    void crystalChangeRedisplaysTheDataRate() {
        test::Rig rig;
        auto* panel = openPanel<PelkoV1>(rig, "PelkoV1");
        panel->NonStdCrystal->setChecked(true);
        enter(panel->Crystalfreq, "12");
        // These values fit 12,000 / 29 / (divider + 1): with the divider at 0 that is 413.793, and
        // Dataratew keeps the divider in its low byte, C800.
        QCOMPARE(panel->DATARATE->text(), QStringLiteral("413.793"));
        QCOMPARE(panel->Dataratew->text(), QStringLiteral("C800"));
    }

    void loadCapacitanceTakesOnlyAnEntry() {
        test::Rig rig;
        auto* panel = openPanel<MivraV2>(rig, "MivraV2");
        // Only a text matching a list entry is taken, so "12" changes nothing.
        panel->Cxtal->setCurrentText("12");
        QCOMPARE(panel->X, 8L);
        // The centre text is set without entering it, so the capacitance change must recompute
        // Ctrlw without rewriting FreqCenter. Ctrlw rises by 0x10 per 0.5 pF above 8.5 pF: 16.0 pF
        // is 15 steps, giving 0xF0, and 8.5 pF gives 0x00.
        panel->FreqCenter->setText("316.1");
        panel->Cxtal->setCurrentText("16.0 pF");
        QCOMPARE(panel->Ctrlw->text(), QStringLiteral("80F0"));
        QCOMPARE(panel->FreqCenter->text(), QStringLiteral("316.1"));
        panel->Cxtal->setCurrentText("8.5 pF");
        QCOMPARE(panel->Ctrlw->text(), QStringLiteral("8000"));
    }

    // Bit n of PowerMw's low byte follows pmN, so pm4, pm5 and pm2 give 0x34. pm7 excludes pm4 and
    // pm5, and pm6 excludes pm3, in either order, as the words C084, C014, C054 and C01C trace.
    void powerManagementInterlocks() {
        test::Rig rig;
        auto* panel = openPanel<MivraV2>(rig, "MivraV2");
        panel->pm4->setChecked(true);
        panel->pm5->setChecked(true);
        panel->pm2->setChecked(true);
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C034"));
        panel->pm7->setChecked(true);
        QVERIFY(!panel->pm4->isChecked() && !panel->pm5->isChecked());
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C084"));
        panel->pm4->setChecked(true);
        QVERIFY(!panel->pm7->isChecked());
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C014"));
        panel->pm3->setChecked(true);
        panel->pm6->setChecked(true);
        QVERIFY(!panel->pm3->isChecked());
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C054"));
        panel->pm3->setChecked(true);
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C01C"));
        QVERIFY(panel->LBD->isEnabled() && panel->Label38->isHidden());

        // The caption of pm0 toggles it; the clock list keeps its choice while greyed.
        QTest::mouseClick(panel->Label48, Qt::LeftButton);
        QVERIFY(panel->pm0->isChecked());
        QVERIFY(!panel->CLKout->isEnabled());
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C01D"));
        QTest::mouseClick(panel->Label47, Qt::LeftButton);
        QVERIFY(!panel->pm0->isChecked());

        // A greyed box counts as unchecked.
        panel->pm1->setTristate(true);
        // The partially checked pm1 leaves bit 1 clear and keeps WKUPM greyed.
        panel->pm1->setCheckState(Qt::PartiallyChecked);
        QCOMPARE(panel->PowerMw->text(), QStringLiteral("C01C"));
        QVERIFY(!panel->WKUPM->isEnabled());
    }

    // With OOK on 'D' or above, -9 dB gives BB. 'C' or below has four levels and resets to Pmax
    // (B4), and -9 dB there gives B7. Only the full text "'D' or above" brings back the eight
    // levels, after which the word is B8.
    void revisionSwitchesThePowerWord() {
        test::Rig rig;
        auto* panel = openPanel<MivraV2>(rig, "MivraV2");
        panel->Modulation->setCurrentText("OOK");
        panel->OutputPower->setCurrentText("-9 dB");
        QCOMPARE(panel->OutPowerw->text(), QStringLiteral("BB"));
        panel->Revision->setCurrentText("'C' or below");
        QCOMPARE(panel->OutputPower->count(), 4);
        QCOMPARE(panel->OutputPower->currentText(), QStringLiteral("Pmax"));
        QCOMPARE(panel->OutPowerw->text(), QStringLiteral("B4"));
        panel->OutputPower->setCurrentText("-9 dB");
        QCOMPARE(panel->OutPowerw->text(), QStringLiteral("B7"));
        // A partial text switches nothing.
        panel->Revision->setCurrentText("'D'");
        QCOMPARE(panel->OutputPower->count(), 4);
        panel->Revision->setCurrentText("'D' or above");
        QCOMPARE(panel->OutputPower->count(), 8);
        QCOMPARE(panel->OutPowerw->text(), QStringLiteral("B8"));
    }

    // The preference is set before the panel opens, so the panel reads it at start. A value the
    // list does not hold is shown as it stands, and the eight-level list with its start word B0
    // stays.
    void unknownRevisionPreferenceIsShownUnchanged() {
        test::Rig rig;
        rig.start();
        rig.main().Pref_MivraRevision = "'X'";
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        QCOMPARE(panel->Revision->currentText(), QStringLiteral("'X'"));
        QCOMPARE(panel->OutputPower->count(), 8);
        QCOMPARE(panel->OutPowerw->text(), QStringLiteral("B0"));
    }

    // The threshold word is C200 plus T, clamped to 0..31, and the voltage shown is 2.2 + 0.1 × T,
    // so T = 31 gives 5.3 and C21F. Typed volts are clamped to 2.2..5.3 and rounded to tenths, so
    // 2.74 gives 2.7 and T = 5 (C205).
    void lowBatteryFields_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("threshold");
        QTest::addColumn<QString>("volts");
        QTest::addColumn<QString>("word");
        QTest::newRow("T above 31") << "MivraV2"
                                    << "LBD"
                                    << "40"
                                    << "31"
                                    << "5.3"
                                    << "C21F";
        QTest::newRow("T below 0") << "MivraV2"
                                   << "LBD"
                                   << "-3"
                                   << "0"
                                   << "2.2"
                                   << "C200";
        QTest::newRow("volts above 5.3") << "MivraV2"
                                         << "LBDV"
                                         << "9"
                                         << "31"
                                         << "5.3"
                                         << "C21F";
        QTest::newRow("volts below 2.2") << "PelkoV1"
                                         << "LBDV"
                                         << "1"
                                         << "0"
                                         << "2.2"
                                         << "C200";
        QTest::newRow("volts to tenths") << "PelkoV1"
                                         << "LBDV"
                                         << "2.74"
                                         << "5"
                                         << "2.7"
                                         << "C205";
    }
    void lowBatteryFields() {
        QFETCH(QString, form);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, threshold);
        QFETCH(QString, volts);
        QFETCH(QString, word);
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<PowerSettingPanel>(form);
        panel->pm2->setChecked(true);
        // The box is found by its object name, so one test covers typing into either LBD or LBDV.
        enter(panel->findChild<QLineEdit*>(box), typed);
        QCOMPARE(panel->LBD->text(), threshold);
        QCOMPARE(panel->LBDV->text(), volts);
        QCOMPARE(panel->LBDw->text(), word);
    }

    // The rows fit a wake-up time of M × 2^R ms at 10 MHz, with M clamped to 0..255 and R to
    // 0..23, and the word is E000 + R × 0x100 + M. For example 75 × 2^13 = 614,400 ms = 10.24 min,
    // giving ED4B. R = 30 is clamped to 23, and 255 × 2^23 ms ≈ 24.758 days, giving F7FF.
    void wakeUpUnits_data() {
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QStringList>("shown"); // WKUPM, WKUPR, WKUPTIME, Label7
        QTest::addColumn<QString>("word");
        QTest::newRow("M clamped") << "300"
                                   << "1" << QStringList{"255", "1", "0.51", "sec"} << "E1FF";
        QTest::newRow("minutes") << "75"
                                 << "13" << QStringList{"75", "13", "10.24", "min"} << "ED4B";
        QTest::newRow("hours") << "255"
                               << "18" << QStringList{"255", "18", "18.569", "hrs"} << "F2FF";
        QTest::newRow("R clamped, days")
            << "255"
            << "30" << QStringList{"255", "23", "24.758", "days"} << "F7FF";
        QTest::newRow("below 0") << "-2"
                                 << "-1" << QStringList{"0", "0", "0", "sec"} << "E000";
    }
    void wakeUpUnits() {
        QFETCH(QString, m);
        QFETCH(QString, r);
        QFETCH(QStringList, shown);
        QFETCH(QString, word);
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<PowerSettingPanel>("PelkoV1");
        panel->pm1->setChecked(true);
        // WKUPM is set without an editing event, so entering WKUPR is what recomputes from both
        // fields.
        panel->WKUPM->setText(m);
        enter(panel->WKUPR, r);
        QCOMPARE((QStringList{panel->WKUPM->text(), panel->WKUPR->text(), panel->WKUPTIME->text(),
                              panel->findChild<QLabel*>("Label7")->text()}),
                 shown);
        QCOMPARE(panel->Wkupw->text(), word);
    }

    // Over the threshold 5, CB_ebs adds 0x20 and CB_dwc adds 0x80 to LBDw, giving C225 and then
    // C2A5. CB_dwc is usable only while pm1 is checked, and greying it again keeps its bit in the
    // word.
    void htx537Words() {
        test::Rig rig;
        auto* panel = openPanel<PelkoV1>(rig, "PelkoV1");
        enter(panel->LBD, "5");
        panel->CB_ebs->setChecked(true);
        QCOMPARE(panel->LBDw->text(), QStringLiteral("C225"));
        QVERIFY(!panel->CB_dwc->isEnabled());
        panel->pm1->setChecked(true);
        panel->CB_dwc->setChecked(true);
        QCOMPARE(panel->LBDw->text(), QStringLiteral("C2A5"));
        panel->pm1->setChecked(false);
        QVERIFY(!panel->CB_dwc->isEnabled());
        QCOMPARE(panel->LBDw->text(), QStringLiteral("C2A5"));

        // DATARATEDIV is clamped to 0..255 and copied into the low byte of Dataratew. With 10 MHz,
        // 255 gives 10,000 / 29 / 256 ≈ 1.347.
        enter(panel->DATARATEDIV, "300");
        QCOMPARE(panel->DATARATEDIV->text(), QStringLiteral("255"));
        QCOMPARE(panel->Dataratew->text(), QStringLiteral("C8FF"));
        QCOMPARE(panel->DATARATE->text(), QStringLiteral("1.347"));
        enter(panel->DATARATEDIV, "-4");
        QCOMPARE(panel->Dataratew->text(), QStringLiteral("C800"));

        // OOK at -21 dB, seven 3 dB steps below Pmax, gives B8 + 7 = BF.
        panel->Modulation->setCurrentText("OOK");
        panel->OutputPower->setCurrentText("-21 dB");
        QCOMPARE(panel->OutPowerw->text(), QStringLiteral("BF"));

        // LabelUpdate is hidden first, so the check below shows that changing the maximum data
        // rate does not bring it back.
        panel->LabelUpdate->setVisible(false);
        panel->CB_MaxDataRate->setCurrentText("115.2");
        QCOMPARE(panel->TB_PLLCmd->text(), QStringLiteral("D280"));
        QCOMPARE(panel->TB_PHNoise->text(), QStringLiteral("-102"));
        QVERIFY(panel->LabelUpdate->isHidden());
        QCOMPARE(panel->TXBitSinchOn, 0);
    }

    void htx531BLayout() {
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        panel->Band868->setChecked(true);
        // After SetBijakuMode(true), SetFrameMode retitles the panel and hides every band but 315
        // along with the revision list, while the 868 choice stays checked underneath.
        rig.main().SetBijakuMode(true);
        panel->SetFrameMode();
        QCOMPARE(panel->windowTitle(), QStringLiteral("HT531B transmitter control panel"));
        QVERIFY(panel->Band433->isHidden() && panel->Band868->isHidden() &&
                panel->Band915->isHidden() && panel->Revision->isHidden());
        // No empty revision box is left behind.
        QVERIFY(panel->Frame1->isHidden());
        QVERIFY(!panel->Band315->isHidden());
        QVERIFY(panel->Band868->isChecked());
        QCOMPARE(panel->B, 2L);
        // When KRV_SCREENSHOTS names a folder, a picture of the panel is saved there; the test
        // passes either way.
        const QString out = qEnvironmentVariable("KRV_SCREENSHOTS");
        if (!out.isEmpty())
            panel->grab().save(out + QStringLiteral("/MivraV2B.png"));
        // Switching back restores the HT531 title and shows the hidden controls, with the band
        // choice unchanged.
        rig.main().SetBijakuMode(false);
        panel->SetFrameMode();
        QCOMPARE(panel->windowTitle(), QStringLiteral("HT531 transmitter control panel"));
        QVERIFY(!panel->Band868->isHidden() && !panel->Revision->isHidden());
        QVERIFY(!panel->Frame1->isHidden());
        QVERIFY(panel->Band868->isChecked());
    }
};

QTEST_MAIN(TransmitterConversionsTest)
#include "tst_txconversions.moc"
