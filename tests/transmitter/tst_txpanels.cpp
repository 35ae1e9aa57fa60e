/*
 * Qt Test suite that drives the two transmitter control panels, the "MivraV2" and "PelkoV1" forms,
 * against a simulated board. Each test builds a test::Rig, either connects the board or only
 * starts the main window, and fetches a panel from it. It then clicks widgets or calls their click
 * handlers directly, and checks the lines the simulator received, widget texts and the main
 * window's flags. Received lines are cleared right before the action under test, so only that
 * action's traffic is compared. Data-driven tests pair a _data function, which declares columns
 * and rows, with a body that reads them through QFETCH.
 */
#include "txtesthelpers.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QToolButton>

using namespace krv;
using test::enter;
using test::everyWord;

// Private slots are run by QTest in declaration order, and each one builds its own Rig, so no
// state carries over between tests.
class TransmitterPanelsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The two HT531 rows share form, words and centre and differ only in the revision preference:
    // 'D' or above gives 8 output power entries, 'C' or below gives 4. The HT537 row has eight
    // start words and a 435 centre.
    void startWords_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<int>("powerEntries");
        QTest::newRow("HT531 D") << "MivraV2"
                                 << "'D' or above"
                                 << QStringList{"8080", "A7D0", "B0", "C000", "C200", "E000"}
                                 << "315" << 8;
        QTest::newRow("HT531 C") << "MivraV2"
                                 << "'C' or below"
                                 << QStringList{"8080", "A7D0", "B0", "C000", "C200", "E000"}
                                 << "315" << 4;
        QTest::newRow("HT537") << "PelkoV1"
                               << "'A' or above" << QStringList{"8880", "A7D0", "B0",   "C000",
                                                                "C200", "E000", "C800", "D200"}
                               << "435" << 8;
    }
    // Checks a freshly opened panel's defaults. The revision preference is set before the form is
    // fetched, and the test expects the Revision box and the OutputPower count to follow it. The
    // final receivedLines check requires that opening a panel sends nothing to the board.
    void startWords() {
        QFETCH(QString, form);
        QFETCH(QString, revision);
        QFETCH(QStringList, words);
        QFETCH(QString, centre);
        QFETCH(int, powerEntries);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        rig.main().Pref_MivraRevision = revision;
        rig.board().clearReceived();
        auto* panel = rig.main().form<PowerSettingPanel>(form);
        QVERIFY(panel);
        QCOMPARE(everyWord(panel), words);
        QCOMPARE(panel->FreqCenter->text(), centre);
        QCOMPARE(panel->FreqStep->text(), QStringLiteral("2.5"));
        QCOMPARE(panel->Cxtal->currentText(), QStringLiteral("12.5 pF"));
        QCOMPARE(panel->CLKout->currentText(), QStringLiteral("1"));
        QCOMPARE(panel->ModFreq->currentText(), QStringLiteral("30"));
        QCOMPARE(panel->ModPol->currentText(), QStringLiteral("fo + df"));
        QCOMPARE(panel->Modulation->currentText(), QStringLiteral("FSK"));
        QCOMPARE(panel->OutputPower->count(), powerEntries);
        QCOMPARE(panel->Revision->currentText(), revision);
        QCOMPARE(panel->LBD->text(), QStringLiteral("0"));
        QCOMPARE(panel->LBDV->text(), QStringLiteral("2.2"));
        QCOMPARE(panel->WKUPTIME->text(), QStringLiteral("0"));
        QCOMPARE(panel->findChild<QLabel*>("Label7")->text(), QStringLiteral("sec"));
        QCOMPARE(panel->Statusline->text(),
                 QStringLiteral("Update chip control words, and power management settings!"));
        QVERIFY(!panel->LabelUpdate->isHidden());
        QVERIFY(panel->LabelCalibration->isHidden());
        QVERIFY(!panel->Crystalfreq->isEnabled());
        QCOMPARE(panel->Crystalfreq->text(), QStringLiteral("10"));
        QVERIFY(!panel->WKUPM->isEnabled() && !panel->LBD->isEnabled());
        QVERIFY(!panel->Label38->isHidden() && !panel->Label39->isHidden());
        QCOMPARE(panel->GetXtalFrequency(), 10000000);
        QVERIFY(rig.board().receivedLines().isEmpty());
        // qobject_cast returns null for a MivraV2 panel, so these PelkoV1-only fields are checked
        // only on the HT537 row.
        if (auto* pelko = qobject_cast<PelkoV1*>(panel)) {
            QCOMPARE(pelko->DATARATE->text(), QStringLiteral("344.828"));
            QCOMPARE(pelko->CB_MaxDataRate->currentText(), QStringLiteral("68.9"));
            QCOMPARE(pelko->TB_PHNoise->text(), QStringLiteral("-107"));
            QVERIFY(!pelko->CB_dwc->isEnabled());
        }
    }

    // Each expected line is "S", a digit and a start word, in the same order as the words. In this
    // data a four-character word gets "S2" ("8080" becomes "S28080") and the two-character "B0"
    // gets "S1B0". The HT537 fifth line is "S2C220" although its start word is C200.
    void updateSendsTheWordsInOrder_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("HT531") << "MivraV2" << QStringList{"S28080", "S2A7D0", "S1B0",
                                                           "S2C000", "S2C200", "S2E000"};
        QTest::newRow("HT537") << "PelkoV1" << QStringList{"S28880", "S2A7D0", "S1B0",   "S2C000",
                                                           "S2C220", "S2E000", "S2C800", "S2D200"};
    }
    void updateSendsTheWordsInOrder() {
        QFETCH(QString, form);
        QFETCH(QStringList, lines);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<TransmitterPanel>(form);
        // CB_ebs is null on a panel without that box, so it is checked only where it exists. The
        // final comparisons then expect TXBitSinchOn and bitSynchronOn() to be 1 only in that
        // case.
        if (panel->CB_ebs)
            panel->CB_ebs->setCheckState(Qt::Checked);
        QCOMPARE(panel->TXBitSinchOn, 0);
        rig.board().clearReceived();
        QTest::mouseClick(panel->Update, Qt::LeftButton);
        // Waits until the expected number of lines has arrived before comparing, so a short or
        // slow send fails here rather than in the comparison.
        QVERIFY(test::waitForLines(rig, int(lines.size())));
        QCOMPARE(rig.board().receivedLines(), lines);
        QVERIFY(panel->LabelUpdate->isHidden());
        QCOMPARE(panel->TXBitSinchOn, panel->CB_ebs ? 1 : 0);
        QCOMPARE(static_cast<const TransmitterPanelForm*>(panel)->bitSynchronOn(),
                 panel->CB_ebs ? 1 : 0);
    }

    // 0xA5 is binary 10100101, with bits 0, 2, 5 and 7 set. The loop expects status[i] to be
    // enabled exactly when bit i-1 is set, which gives indices 1, 3, 6 and 8. The status array is
    // read from index 1 to 8, and index 9 must be null.
    void statusReadLightsTheByteAndPollReadsCharacterSeven() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        sim::TransmitterChip& chip = test::transmitterChip(rig);
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        chip.setStatusByte(0xA5);
        rig.board().clearReceived();
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(test::waitForLines(rig, 6));
        QCOMPARE(rig.board().receivedLines(), (QStringList{"H2", "L2", "WSCC", "L0", "RS", "H2"}));
        const QStringList captions{"POR", "PB1", "PB2", "PB3", "PB4", "LBD", "WK-UP", "nIRQ"};
        for (int i = 1; i <= 8; ++i) {
            QCOMPARE(panel->status[i]->text(), captions[i - 1]);
            QCOMPARE(panel->status[i]->isEnabled(), QList<int>({1, 3, 6, 8}).contains(i));
        }
        QVERIFY(!panel->status[9]);
        QCOMPARE(panel->Text3->text(), QStringLiteral("Chip Status:"));

        // The level ("0" when pending) is read at character 7; character 3 says the opposite.
        bool pending = true;
        // The handler captures pending by reference, so changing it in the loop below changes the
        // reply to the next "RI". test::interruptReply gets its two characters swapped between the
        // cases.
        rig.board().addCommand("RI", [&](const QString&) -> sim::Reply {
            return pending ? test::interruptReply('1', '0') : test::interruptReply('0', '1');
        });
        rig.board().clearReceived();
        // Each poll also waits for CommState to return to 0. Without that, the next click would
        // arrive while a transaction is still open and be refused as busy, as
        // busyTransactionIsRefused shows.
        for (bool level : {true, false}) {
            pending = level;
            QTest::mouseClick(panel->IRQpoll, Qt::LeftButton);
            QVERIFY(test::waitUntil(
                [&] { return panel->IRQ->isEnabled() == level && rig.main().CommState == 0; }));
        }
        QCOMPARE(rig.board().receivedLines(), (QStringList{"RI", "RI"}));
    }

    // With pm4 checked, calibration sends two lines and leaves C014 shown in PowerMw. With pm4
    // unchecked, a third line writes C004 back.
    void calibration_data() {
        QTest::addColumn<bool>("synthesizerOn");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("word");
        QTest::newRow("pm4 on") << true << QStringList{"S2C004", "S2C014"} << "C014";
        QTest::newRow("pm4 off") << false << QStringList{"S2C004", "S2C014", "S2C004"} << "C004";
    }
    // The expected es value is the difference between the two words: 0xC014 - 0xC004 = 0x10 = 16,
    // present only when the synthesizer stays on. Lines are compared straight after the click
    // without waiting, so calibration must have sent them all before mouseClick returns.
    void calibration() {
        QFETCH(bool, synthesizerOn);
        QFETCH(QStringList, lines);
        QFETCH(QString, word);
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<PelkoV1>("PelkoV1");
        panel->pm2->setChecked(true);
        panel->pm4->setChecked(synthesizerOn);
        panel->Band868->setChecked(true);
        // With an update pending the calibration mark stays.
        rig.board().clearReceived();
        QTest::mouseClick(panel->CalibratePLL, Qt::LeftButton);
        QCOMPARE(rig.board().receivedLines(), lines);
        QVERIFY(!panel->LabelCalibration->isHidden());
        QCOMPARE(panel->PowerMw->text(), word);
        QCOMPARE(panel->es, synthesizerOn ? 16L : 0L);
        // Calling Update_Click directly clears the pending update. The second calibration must
        // then send the same lines and hide both marks.
        panel->Update_Click();
        rig.board().clearReceived();
        QTest::mouseClick(panel->CalibratePLL, Qt::LeftButton);
        QCOMPARE(rig.board().receivedLines(), lines);
        QVERIFY(panel->LabelCalibration->isHidden());
        QVERIFY(panel->LabelUpdate->isHidden());
    }

    // The slot connected to lineReceived samples the status box each time the simulator gets a
    // line. The first sample therefore shows the status text as it was when the first line went
    // out.
    void theMainStatusReadsReading() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<PelkoV1>("PelkoV1");
        QLineEdit* status = rig.main().CommStatus;
        QStringList whileSending;
        connect(&rig.board(), &sim::BoardSimulator::lineReceived, &rig.board(),
                [&] { whileSending << status->text(); });
        // Update and calibration write it before their first line.
        for (QPushButton* button : {panel->Update, panel->CalibratePLL}) {
            // The status is reset before each button, so a "reading..." sample can only come from
            // that button's own transaction.
            rig.main().setCommStatus(QStringLiteral("Comm. OK"));
            whileSending.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0; }));
            QVERIFY(!whileSending.isEmpty());
            QCOMPARE(whileSending.first(), QStringLiteral("reading..."));
        }
        // The supply line writes it once its reply is in, and it stays.
        rig.main().setCommStatus(QStringLiteral("Comm. OK"));
        rig.board().clearReceived();
        // Entering 3 V sends the single line "V98". The status is then expected to stay
        // "reading..." after the reply, unlike the reset state set above.
        enter(panel->PowerSupply, "3");
        QVERIFY(test::waitForLines(rig, 1));
        QCOMPARE(rig.board().receivedLines(), QStringList{"V98"});
        QCOMPARE(status->text(), QStringLiteral("reading..."));
    }

    // rig.start() without connectBoard leaves the port closed. Each refused action must add
    // exactly one message box text, giving five in the order of the calls below.
    void closedPortRefusesWithOneMessageEach() {
        test::Rig rig;
        rig.start();
        auto* panel = rig.main().form<MivraV2>("MivraV2");
        panel->Update_Click();
        QCOMPARE(panel->Statusline->text(), StatusLine::communicationFault());
        QVERIFY(!panel->LabelUpdate->isHidden());
        panel->CalibratePLL_Click();
        // Enter and then leaving the box: one message.
        panel->Statusline->setText(" ");
        enter(panel->PowerSupply, "3");
        // The focus-out after enter must not raise a second PSU message. Only one "PSU setting was
        // not updated" entry is expected.
        QFocusEvent leaving(QEvent::FocusOut);
        QCoreApplication::sendEvent(panel->PowerSupply, &leaving);
        panel->ReadStatus_Click();
        panel->IRQpoll_Click();
        QCOMPARE(rig.messageTexts(),
                 (QStringList{"Commport not available, please open commport. Control words were "
                              "not updated.",
                              "Commport not available, please open commport. Synthesizer was not "
                              "calibrated!",
                              "Commport not available, please open commport. PSU setting was not "
                              "updated.",
                              "Commport not available, Loadboard not connected!",
                              "Commport not available, Loadboard not connected!"}));
        // Neither timer may be left running after the refused status read and interrupt poll.
        QVERIFY(!panel->Timer3->isActive() && !panel->Timer1->isActive());
    }

    // IRQpoll_Click opens a transaction that is still running when ReadStatus_Click is called, so
    // only the second call is refused. The final wait lets that transaction finish before the rig
    // is destroyed.
    void busyTransactionIsRefused() {
        test::Rig rig;
        QVERIFY(rig.connectBoard());
        auto* panel = rig.main().form<PelkoV1>("PelkoV1");
        panel->IRQpoll_Click();
        panel->ReadStatus_Click();
        QCOMPARE(rig.messageTexts(), QStringList{"Commport is busy. Please retry later!"});
        QVERIFY(test::waitUntil([&] { return rig.main().CommState == 0; }));
    }

    // The view items behave as a switch: showing Tx1 hides the Tx0 frame and clears TX0on. The
    // Bijaku item reuses the MivraV2 form under a different title with Band433 hidden.
    void menusOpenThePanels() {
        test::Rig rig;
        rig.start();
        ISMmain& main = rig.main();
        main.mnuViewTx0->trigger();
        auto* mivra = main.loadedForm<MivraV2>("MivraV2");
        QVERIFY(mivra && !main.frameOf(mivra)->isHidden() && main.TX0on);
        QCOMPARE(mivra->windowTitle(), QStringLiteral("HT531 transmitter control panel"));
        main.mnuViewTx1->trigger();
        auto* pelko = main.loadedForm<PelkoV1>("PelkoV1");
        QVERIFY(pelko && !main.frameOf(pelko)->isHidden() && main.TX1on);
        QVERIFY(main.frameOf(mivra)->isHidden() && !main.TX0on);
        main.mnuViewTx0Bijaku->trigger();
        QCOMPARE(mivra->windowTitle(), QStringLiteral("HT531B transmitter control panel"));
        QVERIFY(!main.frameOf(mivra)->isHidden() && mivra->Band433->isHidden());
        // The chip toolbar's TX button hides the shown panel and shows it again with its settings.
        main.mnuViewTx1->trigger();
        pelko->Band915->setChecked(true);
        // The TX toolbar button toggles the shown panel. The Band915 check afterwards shows that
        // hiding keeps the form and its settings instead of recreating it.
        main.Toolbar1_ButtonClick(QStringLiteral("TX"));
        QVERIFY(main.frameOf(pelko)->isHidden() && !main.TX1on);
        main.Toolbar1_ButtonClick(QStringLiteral("TX"));
        QVERIFY(!main.frameOf(pelko)->isHidden() && main.TX1on);
        QVERIFY(pelko->Band915->isChecked());
        // Unloading runs the hide procedure.
        main.unloadForm("MivraV2");
        QVERIFY(!main.TX0on && !main.loadedForm("MivraV2"));
    }

    // Each row names the form, the View menu action that opens it, the expected TXButton caption
    // and the start words the restored panel must show.
    void workspaceRestoresThePanel_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("viewItem");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("HT531") << "MivraV2"
                               << "mnuViewTx0"
                               << "HT531"
                               << QStringList{"8080", "A7D0", "B0", "C000", "C200", "E000"};
        QTest::newRow("HT537") << "PelkoV1"
                               << "mnuViewTx1"
                               << "HT537" << QStringList{"8880", "A7D0", "B0",   "C000",
                                                         "C200", "E000", "C800", "D200"};
    }
    void workspaceRestoresThePanel() {
        QFETCH(QString, form);
        QFETCH(QString, viewItem);
        QFETCH(QString, caption);
        QFETCH(QStringList, words);
        test::Rig rig;
        // Settings are written before the first start so the session begins from a known state.
        // The workspace is then saved with the panel moved to (30, 20) and Band868 checked.
        rig.writeSettings();
        rig.start();
        rig.main().show();
        rig.main().findChild<QAction*>(viewItem)->trigger();
        auto* panel = rig.main().loadedForm<PowerSettingPanel>(form);
        QVERIFY(panel);
        panel->Band868->setChecked(true);
        rig.main().frameOf(panel)->move(30, 20);
        rig.main().mnuSaveWorkspace->trigger();

        // The settings are rewritten with the values shown before start() creates a new main
        // window, which the checks below use instead of the first one.
        rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
        ISMmain& restarted = rig.start();
        auto* restored = restarted.loadedForm<PowerSettingPanel>(form);
        QVERIFY(restored);
        QVERIFY(restarted.frameOf(restored)->isVisibleTo(&restarted));
        QCOMPARE(restarted.frameOf(restored)->pos(), QPoint(30, 20));
        // Exactly one of TX0on and TX1on must be set, matching the restored form.
        QCOMPARE(restarted.TX0on, form == QStringLiteral("MivraV2"));
        QCOMPARE(restarted.TX1on, form == QStringLiteral("PelkoV1"));
        QCOMPARE(restarted.TXButton->text(), caption);
        QVERIFY(restarted.findChild<QAction*>(viewItem)->isChecked());
        // The workspace keeps places, not settings: the panel starts afresh.
        QCOMPARE(everyWord(restored), words);
        QVERIFY(!restored->LabelUpdate->isHidden());
        QVERIFY(restored->LabelCalibration->isHidden());
    }

    // Checks that each panel's frame, sized to its own size hint inside an 1800 x 1060 main
    // window, is at most 1600 x 1050. The failure message reports the actual size.
    void panelsFitTheScreen() {
        test::Rig rig;
        rig.start();
        rig.main().resize(1800, 1060);
        rig.main().show();
        for (const QString& name : {QStringLiteral("MivraV2"), QStringLiteral("PelkoV1")}) {
            QWidget* panel = rig.main().form(name);
            QMdiSubWindow* frame = rig.main().frameOf(panel);
            rig.main().showForm(panel);
            frame->resize(frame->sizeHint());
            // When KRV_SCREENSHOTS is set, each panel's image is saved as <name>.png in that
            // directory. When it is empty, nothing is written.
            const QString out = qEnvironmentVariable("KRV_SCREENSHOTS");
            if (!out.isEmpty())
                panel->grab().save(out + u'/' + name + QStringLiteral(".png"));
            QVERIFY2(
                frame->width() <= 1600 && frame->height() <= 1050,
                qPrintable(QStringLiteral("%1 x %2").arg(frame->width()).arg(frame->height())));
            // Each panel is hidden again before the next one is shown and measured.
            rig.main().hideForm(panel);
        }
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TransmitterPanelsTest)
#include "tst_txpanels.moc"
