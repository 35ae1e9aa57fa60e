/*
 * Drives the HC913 (YambleV3) and HC916 (FRM_Zenth) transceiver panels inside a test Rig with a
 * simulated board. The tests check the words each panel builds from its controls and the lines it
 * sends on Update, calibration, FIFO reset and status read. They also check how a panel holds the
 * main window's mode selector and supply. Each test makes its own Rig. connectBoard opens the
 * port, clearReceived empties the board's record just before the step under test, and
 * receivedLines gives what reached the board since then. words() gives a panel's words as hex
 * texts.
 */
#include "common/numbers.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"
#include "trxtesthelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace krv;
using krv::test::leave;
using krv::test::words;

class TrxPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startWordsAndLines();
    void updateSendsEveryWord_data();
    void updateSendsEveryWord();
    void updateWithClosedPort();
    void closingReleasesLineSelectorAndSupply();
    void latchAndCwWindowEachHoldTheSelector();
    void typedPllWord();
    void calibration_data();
    void calibration();
    void resetSynchronLatch();
    void statusReadSwitchesAfcOff();
    void synchronPatternPage();
    void bVariantLayout();
    void inputsRebuildWords();
};

void TrxPanel::startWordsAndLines() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    rig.board().clearReceived();
    // Loading the HC913 panel sends one line, Z3, and its words are the start settings.
    auto* hc913 = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    QVERIFY(hc913);
    QCOMPARE(rig.board().receivedLines(), QStringList{"Z3"});
    QCOMPARE(words(*hc913), QStringList({"8008", "A7D0", "8208", "9080", "9800", "E196", "C80E",
                                         "C000", "C4F7", "C623", "C22C", "CA80"}));
    QCOMPARE(hc913->FreqCenter->text(), "315");
    QCOMPARE(hc913->FreqStep->text(), "2.5");
    QCOMPARE(hc913->WKUPTIME->text(), "0.3");
    QCOMPARE(hc913->LBDV->text(), "2.2");
    QCOMPARE(hc913->status[1]->text(), "RGIT");
    QVERIFY(!hc913->LabelCalibration->isVisibleTo(hc913));
    QVERIFY(hc913->LabelUpdate->isVisibleTo(hc913));
    QCOMPARE(hc913->Statusline->text(),
             "Update chip control commands, and power management settings!");

    rig.board().clearReceived();
    auto* hc916 = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    QVERIFY(hc916);
    // The HC916 panel, loaded second, sends nothing. It has two words more than the HC913 (CC67,
    // CED4), and its first word is 8018 where the HC913's is 8008.
    QVERIFY(rig.board().receivedLines().isEmpty());
    QCOMPARE(words(*hc916), QStringList({"8018", "A7D0", "8208", "9080", "9800", "E196", "C80E",
                                         "C000", "C4F7", "C623", "C22C", "CA80", "CC67", "CED4"}));
    QCOMPARE(hc916->FreqCenter->text(), "435");
    QVERIFY(!hc916->Band315->isVisibleTo(hc916));
    QCOMPARE(hc916->DRSSI->count(), 6);
    // A panel opens at the top left of the main window even where another window lies.
    rig.main().resize(1800, 1060);
    rig.main().show();
    rig.main().showForm(hc916);
    // YambleV3 is unloaded and loaded anew while FRM_Zenth is shown, so the new panel's frame must
    // still go to (0, 0).
    rig.main().unloadForm(QStringLiteral("YambleV3"));
    QWidget* again = rig.main().form(QStringLiteral("YambleV3"));
    rig.main().showForm(again);
    QCOMPARE(rig.main().frameOf(again)->pos(), QPoint(0, 0));
}

void TrxPanel::updateSendsEveryWord_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("lines");
    // Update sends each word as S2 plus its hex text, with one other line (Z3 on the HC913, H3 on
    // the HC916) right after the first word.
    QTest::newRow("HC913") << "YambleV3"
                           << QStringList{"S28008", "Z3",     "S2A7D0", "S28208", "S29080",
                                          "S29800", "S2E196", "S2C80E", "S2C000", "S2C4F7",
                                          "S2C623", "S2C22C", "S2CA80"};
    // EnRxFIFO sets one bit of the first word (8018 becomes 8058), and the one-letter PLL text C
    // goes out as the rebuilt CC67.
    QTest::newRow("HC916") << "FRM_Zenth"
                           << QStringList{"S28058", "H3",     "S2A7D0", "S28208", "S29080",
                                          "S29800", "S2E196", "S2C80E", "S2C000", "S2C4F7",
                                          "S2C623", "S2C22C", "S2CA80", "S2CC67", "S2CED4"};
}

void TrxPanel::updateSendsEveryWord() {
    QFETCH(QString, form);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* panel = qobject_cast<TransceiverPanel*>(rig.main().form(form));
    if (panel->chip() == trx::Chip::HC916) {
        panel->EnRxFIFO->setChecked(true);
        // A typed PLL word that is not four digits is rebuilt before it is sent.
        panel->PLLCmd->setText(QStringLiteral("C"));
    }
    rig.board().clearReceived();
    QTest::mouseClick(panel->Update, Qt::LeftButton);
    QTEST(rig.board().receivedLines(), "lines");
    // After a sent update the update hint is hidden and the main window shows a status text. The
    // transmit latch stays off because EnTXLatch is unchecked.
    QVERIFY(!panel->LabelUpdate->isVisibleTo(panel));
    QCOMPARE(rig.main().CommStatus->text().isEmpty(), false);
    QCOMPARE(panel->TXlatchOn, 0L);
}

void TrxPanel::updateWithClosedPort() {
    test::Rig rig;
    // start() without connectBoard leaves the port closed.
    rig.start();
    auto* panel = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    panel->Update_Click();
    QCOMPARE(rig.messageTexts(),
             QStringList{"Commport not available, please open commport. Control commands were "
                         "not updated."});
    QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());
    // Nothing was sent, so the update hint stays visible.
    QVERIFY(panel->LabelUpdate->isVisibleTo(panel));
    // The synchron latch and the calibration refuse with their own texts and change nothing.
    panel->FFreset_Click();
    panel->CalibratePLL_Click();
    QCOMPARE(rig.messageTexts().mid(1),
             QStringList({"Commport not available, please open commport. FIFO was not reset.",
                          "Commport not available, please open commport. Synthesizer was not "
                          "calibrated!"}));
    // The refused reset and calibration change no setting: ffillen stays clear, the FIFO word
    // keeps CA80 and the power word keeps 8208.
    QVERIFY(!panel->ffillen->isChecked());
    QCOMPARE(panel->FIFOw->text(), "CA80");
    QCOMPARE(panel->PowerW->text(), "8208");
    // Every refusal is shown with the exclamation icon.
    for (const auto& message : rig.dialogs().messages)
        QCOMPARE(message.icon, Dialogs::Icon::Exclamation);
}

void TrxPanel::closingReleasesLineSelectorAndSupply() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    p->EnTXLatch->setChecked(true);
    p->Update_Click();
    // An updated latch sets TXlatchOn and disables the main window's mode selector. The supply
    // button then turns the supply on.
    QCOMPARE(p->TXlatchOn, 1L);
    QVERIFY(!rig.main().CB_Mode->isEnabled());
    p->PB_PowerSupply_Click();
    QVERIFY(rig.main().PowerSupplyOn);
    rig.board().clearReceived();
    rig.main().unloadForm(QStringLiteral("FRM_Zenth"));
    // Closing the panel sends Z3, releases the selector, turns the supply off and closes the
    // supply window.
    QCOMPARE(rig.board().receivedLines(), QStringList{"Z3"});
    QVERIFY(rig.main().CB_Mode->isEnabled());
    QVERIFY(!rig.main().PowerSupplyOn);
    QVERIFY(!rig.main().loadedForm(QStringLiteral("frm_PowerSupply")));
}

void TrxPanel::latchAndCwWindowEachHoldTheSelector() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.Zenth_show();
    auto* p = main.loadedForm<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    // Index 1 is chosen before the lock, so the test can see which index comes back when the lock
    // lifts.
    main.CB_Mode->setCurrentIndex(1);
    p->EnTXLatch->setChecked(true);
    p->Update_Click();
    QVERIFY(!main.CB_Mode->isEnabled());

    // The CW window comes and goes while the latch is in use: the latch still holds the lock.
    main.showToolWindow(QStringLiteral("frm_Link_RX"));
    QVERIFY(main.loadedForm(QStringLiteral("frm_Link_RX")));
    main.unloadForm(QStringLiteral("frm_Link_RX"));
    QVERIFY(!main.CB_Mode->isEnabled());
    // While the selector is locked it shows index 0.
    QCOMPARE(main.CB_Mode->currentIndex(), 0);

    // The latch goes off while the CW window is open: the window still holds it.
    main.showToolWindow(QStringLiteral("frm_Link_RX"));
    p->EnTXLatch->setChecked(false);
    p->Update_Click();
    QVERIFY(!main.CB_Mode->isEnabled());
    rig.board().clearReceived();
    main.unloadForm(QStringLiteral("frm_Link_RX"));
    // Only when both the latch and the CW window have let go is the selector enabled again, back
    // at index 1. The last line sent is then X0.
    QVERIFY(main.CB_Mode->isEnabled());
    QCOMPARE(main.CB_Mode->currentIndex(), 1);
    QCOMPARE(rig.board().receivedLines().value(rig.board().receivedLines().size() - 1), "X0");
}

void TrxPanel::typedPllWord() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    p->Update_Click();
    p->PLLCmd->selectAll();
    // Of c z - c 6 f 9, the box keeps hexadecimal digits up to four: c, c, 6 and f. The z and the
    // - are dropped, and the 9 would be a fifth digit.
    QTest::keyClicks(p->PLLCmd, QStringLiteral("cz-c6f9"));
    // Only hexadecimal digits are taken, four at most, and typing is no setting change.
    QCOMPARE(p->PLLCmd->text(), "cc6f");
    QVERIFY(!p->LabelUpdate->isVisibleTo(p));
    rig.board().clearReceived();
    p->Update_Click();
    // A typed four-digit word is sent as typed, lower case included. Index 13 is the PLL word: it
    // follows the first word, H3 and eleven more words.
    QCOMPARE(rig.board().receivedLines().value(13), "S2cc6f");
    // A PLL control rebuilds the word from the settings.
    p->CB_DDY->setChecked(true);
    // A PLL control rebuilds the word from the settings, in upper case (CC6F where the typed word
    // was cc6f).
    QCOMPARE(p->PLLCmd->text(), "CC6F");
    p->PLLCmd->selectAll();
    // Two digits are not a whole word, so Update sends the word rebuilt from the settings and puts
    // it back in the box.
    QTest::keyClicks(p->PLLCmd, QStringLiteral("AB"));
    rig.board().clearReceived();
    p->Update_Click();
    QCOMPARE(rig.board().receivedLines().value(13), "S2CC6F");
    QCOMPARE(p->PLLCmd->text(), "CC6F");
}

void TrxPanel::calibration_data() {
    QTest::addColumn<QStringList>("checked");
    QTest::addColumn<QStringList>("lines");
    // These are the power-word lines of the calibration. With nothing on, one bit is set for it
    // and cleared again (8208, 8218, 8208). With the receiver on, or the transmitter and
    // synthesizer on, 8208 is followed by the panel's own word.
    QTest::newRow("oscillator only") << QStringList{} << QStringList{"S28208", "S28218", "S28208"};
    QTest::newRow("receiver on") << QStringList{"chb_er"} << QStringList{"S28208", "S28288"};
    QTest::newRow("transmitter and synthesizer on")
        << QStringList{"chb_et", "chb_es"} << QStringList{"S28208", "S28238"};
}

void TrxPanel::calibration() {
    QFETCH(QStringList, checked);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* panel = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    for (const QString& name : checked)
        panel->findChild<QCheckBox*>(name)->setChecked(true);
    // A band change shows the calibration hint.
    panel->Band433->setChecked(true);
    QVERIFY(panel->LabelCalibration->isVisibleTo(panel));
    panel->Update_Click();
    rig.board().clearReceived();
    const QString before = panel->PowerW->text();
    QTest::mouseClick(panel->CalibratePLL, Qt::LeftButton);
    QTEST(rig.board().receivedLines(), "lines");
    QCOMPARE(panel->PowerW->text(), before);
    // Calibration leaves the power word as it was, and PowerMwData holds that word's value as a
    // number (hex 8208 in the first row).
    QCOMPARE(hexValue(before).value_or(-1), static_cast<long long>(panel->PowerMwData));
    QVERIFY(!panel->LabelCalibration->isVisibleTo(panel));
}

void TrxPanel::resetSynchronLatch() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* panel = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    panel->Update_Click();
    rig.board().clearReceived();
    QTest::mouseClick(panel->FFreset, Qt::LeftButton);
    // The reset sends the FIFO word, then the same word with ffillen's bit set (CA80 becomes
    // CA82), and it ticks ffillen. The panel then matches what was sent, so no update hint shows.
    QCOMPARE(rig.board().receivedLines(), QStringList({"S2CA80", "S2CA82"}));
    QVERIFY(panel->ffillen->isChecked());
    QVERIFY(!panel->LabelUpdate->isVisibleTo(panel));
    panel->ITLEVEL->setValue(9);
    QVERIFY(panel->LabelUpdate->isVisibleTo(panel));
    // ITLEVEL sits in the upper digit of the low byte. A level of 9 gives 0x90, and with ffillen's
    // 0x02 the word is CA92.
    QCOMPARE(panel->FIFOw->text(), "CA92");
}

void TrxPanel::statusReadSwitchesAfcOff() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    p->Update_Click();
    // The simulated board answers the status read with this word.
    rig.board().setStatusWord(0x801F);
    rig.board().clearReceived();
    p->ReadStatus_Click();
    // The read goes on through the event loop. It is done when the comm state is back at 0 and the
    // panel no longer marks it active.
    QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0 && !p->StatusReadActive; }));
    QCOMPARE(rig.board().receivedLines(),
             QStringList({"S2C4F6", "S2C4F6", "H2", "L2", "L0", "RS", "RS", "H2", "S2C4F7"}));
    // The read changes no setting: afcen stays ticked, the AFC word is back at C4F7 and no update
    // hint shows.
    QVERIFY(p->afcen->isChecked());
    QCOMPARE(p->AFCw->text(), "C4F7");
    QVERIFY(!p->LabelUpdate->isVisibleTo(p));
    QCOMPARE(p->Foffset->text(), "-2.5");
}

void TrxPanel::synchronPatternPage() {
    test::Rig rig;
    rig.start();
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    // Synchron pattern index 1 sets one bit of the FIFO word (CA80 becomes CA88).
    p->SynchPattern->setCurrentIndex(1);
    QCOMPARE(p->FIFOw->text(), "CA88");
    leave(p->TB_SP, QStringLiteral("A5"));
    // The hint is hidden by hand, so the test can see the tab change show it again.
    p->LabelUpdate->setVisible(false);
    p->TabStrip1->setCurrentIndex(6);
    // CurrentTab counts from 1, so tab index 6 is 7.
    QCOMPARE(p->CurrentTab, 7L);
    // Entering the tab rebuilds list entry 0 from the pattern byte A5 (2DA5) and selects it. This
    // puts the FIFO word back to CA80, which the panel counts as a change.
    QCOMPARE(p->SynchPattern->itemText(0), "2DA5");
    QCOMPARE(p->SynchPattern->currentIndex(), 0);
    QCOMPARE(p->FIFOw->text(), "CA80");
    QVERIFY(p->LabelUpdate->isVisibleTo(p));
}

void TrxPanel::bVariantLayout() {
    test::Rig rig;
    rig.start();
    auto* panel = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    // A band that the B variant hides is checked first, to show that hiding it keeps it checked.
    panel->Band868->setChecked(true);
    const QStringList before = words(*panel);
    // Both calls are needed: the first sets the main window's mode, and the second lays the panel
    // out from it.
    rig.main().SetBijakuMode(true);
    panel->SetFrameMode();
    QCOMPARE(panel->windowTitle(), "HC913B Transceiver control panel");
    QVERIFY(panel->Band315->isVisibleTo(panel));
    for (QRadioButton* band : {panel->Band433, panel->Band868, panel->Band915})
        QVERIFY(!band->isVisibleTo(panel));
    QVERIFY(!panel->Revision->isVisibleTo(panel));
    QVERIFY(panel->Band868->isChecked());
    // Only the look changes; the words stay those of Band868.
    QCOMPARE(words(*panel), before);
    rig.main().SetBijakuMode(false);
    panel->SetFrameMode();
    QCOMPARE(panel->windowTitle(), "HC913 Transceiver control panel");
    QVERIFY(panel->Band915->isVisibleTo(panel) && panel->Revision->isVisibleTo(panel));

    auto* hc916 = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    const QStringList hc916Words = words(*hc916);
    // On the HC916 the call changes no word.
    hc916->SetFrameMode();
    QCOMPARE(words(*hc916), hc916Words);
}

void TrxPanel::inputsRebuildWords() {
    test::Rig rig;
    rig.start();
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    leave(p->FreqCenter, QStringLiteral("434"));
    // Leaving the box with 434 gives the frequency word A640.
    QCOMPARE(p->Freqw->text(), "A640");
    p->Band868->setChecked(true);
    QCOMPARE(p->FreqCenter->text(), "868");
    // Band868 moves FreqCenter to 868 but leaves the frequency word at A640. The control word goes
    // from 8018 to 8028.
    QCOMPARE(p->Freqw->text(), "A640");
    QCOMPARE(p->Ctrlw->text(), "8028");
    p->NonStdCrystal->setChecked(true);
    leave(p->Crystalfreq, QStringLiteral("12.5"));
    // The crystal box keeps whole megahertz, so 12.5 becomes 12.
    QCOMPARE(p->Crystalfreq->text(), "12");
    // 868 MHz lies below the band of a 12 MHz crystal: the centre frequency clamp speaks last.
    QCOMPARE(p->Statusline->text(), "Minimum frequency reached!");
    // The crystal change reworks the values built on it: deviation 18, step 6 and wake-up time
    // 0.25, with the wake-up word unchanged.
    QCOMPARE(p->ModFreq->currentText(), "18");
    QCOMPARE(p->FreqStep->text(), "6");
    QCOMPARE(p->WKUPTIME->text(), "0.25");
    QCOMPARE(p->Wkupw->text(), "E196");
    p->chb_ew->setChecked(true);
    // chb_ew enables the wake-up boxes.
    QVERIFY(p->WKUPM->isEnabled());
    leave(p->WKUPR, QStringLiteral("40"));
    // 40 is past the box's limit and is clamped to 29.
    QCOMPARE(p->WKUPR->text(), "29");
    leave(p->DATARATEDIV, QStringLiteral("13.5"));
    QCOMPARE(p->Dataratew->text(), "C60E");
    p->StatefiltNr->setText(QStringLiteral("0"));
    // Each number box is clamped to its slider: 0 becomes 1 (the least STATEFILT), and 20 becomes
    // 15 (the most ITLEVEL).
    QCOMPARE(p->StatefiltNr->text(), "1");
    QCOMPARE(p->STATEFILT->value(), 1);
    p->ITlevelNr->setText(QStringLiteral("20"));
    QCOMPARE(p->ITLEVEL->value(), 15);
    leave(p->LBDV, QStringLiteral("3.14"));
    // The start shows 2.2 V at LBD index 0, so at 0.1 V a step 3.14 goes to index 9 and is shown
    // back as 3.1 (2.2 + 9 × 0.1).
    QCOMPARE(p->LBD->text(), "9");
    QCOMPARE(p->LBDV->text(), "3.1");
    // The pattern byte: a5 -> A5, a leading zero stays, an empty box becomes 00.
    leave(p->TB_SP, QStringLiteral("a5"));
    QCOMPARE(p->SynchPatt->text(), "CEA5");
    leave(p->TB_SP, QStringLiteral("0A"));
    QCOMPARE(p->SynchPatt->text(), "CE0A");
    leave(p->TB_SP, QString());
    QCOMPARE(p->SynchPatt->text(), "CE00");
    p->CB_RFT->setCurrentText(QStringLiteral("3.3 MHz"));
    // The 3.3 MHz choice clears one bit of the PLL word (CC67 becomes CC27).
    QCOMPARE(p->PLLCmd->text(), "CC27");
    // ModPol is a fixed list that cannot be typed into.
    QVERIFY(!p->ModPol->isEditable());
}

QTEST_MAIN(TrxPanel)
#include "tst_trxpanel.moc"
