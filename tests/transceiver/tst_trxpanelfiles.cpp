/*
 * Saves and loads transceiver configuration files through the HC913 and HC916 panels in a test
 * Rig. The Rig's dialogs are scripted: each file dialog takes the next path queued in
 * rig.dialogs().files, and an empty or missing path is a cancel. The tests check the exact bytes a
 * fresh panel saves and that a load restores the panel's words. They check that a load sends the
 * board only the supply voltage line, and that a bad file or a refused save is reported and
 * changes nothing. Reloading a panel goes through unload(), so a fresh panel with start settings
 * takes the load.
 */
#include "app/powersupply.h"
#include "common/supply.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"
#include "trxtesthelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

using namespace krv;
using krv::test::leave;
using krv::test::words;

namespace {

// Closes the panel window and lets its deletion happen, so that the next touch loads it anew.
void unload(test::Rig& rig, const QString& form) {
    // unloadForm leaves the widget to deferred deletion, and these deferred deletes must run now.
    // Otherwise the next form() call could find the old panel still loaded.
    rig.main().unloadForm(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TrxPanelFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startStateFile_data();
    void startStateFile();
    void crystalTextCountsOnlyWithNonStandard_data();
    void crystalTextCountsOnlyWithNonStandard();
    void automaticLoadAtStart_data();
    void automaticLoadAtStart();
    void loadedVoltageReachesOpenSupplyWindow_data();
    void loadedVoltageReachesOpenSupplyWindow();
    void failedSaveIsReported();
    void loadedPatternByteKeepsTwoDigits();
    void loadWaitsForRunningStatusRead();
    void loadedGreyBoxClicksBetweenTwoStates_data();
    void loadedGreyBoxClicksBetweenTwoStates();
    void loadedVoltageIsClamped();
    void fileValuesOutsideTheLists();
    void otherExtensionRefused();
    void configurationRoundTrip_data();
    void configurationRoundTrip();
    void badFileChangesNothing_data();
    void badFileChangesNothing();
    void commaSeparatedItemsLoadLikeOneItemALine();
};

// These are the bytes a panel saves with its start settings: 52 lines for the HC913 and 58 for the
// HC916.
void TrxPanelFiles::startStateFile_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("HC913") << "YambleV3"
                           << QByteArray(
                                  "\"# KRV Transceiver configuration file. Version 2.0.0\"\r\n"
                                  "#TRUE#\r\n"
                                  "#FALSE#\r\n"
                                  "\"10\"\r\n"
                                  "#TRUE#\r\n"
                                  "#FALSE#\r\n"
                                  "#FALSE#\r\n"
                                  "#FALSE#\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "\"12.5 pF\"\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "1\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "\"315\"\r\n"
                                  "#TRUE#\r\n"
                                  "#FALSE#\r\n"
                                  "\"Fast\"\r\n"
                                  "\"max.\"\r\n"
                                  "\"-103 dBm\"\r\n"
                                  "2\r\n"
                                  "\"fo + df\"\r\n"
                                  "0\r\n"
                                  "\"Pmax\"\r\n"
                                  "\"150\"\r\n"
                                  "\"1\"\r\n"
                                  "0\r\n"
                                  "\"7\"\r\n"
                                  "0\r\n"
                                  "\"0\"\r\n"
                                  "1\r\n"
                                  "1\r\n"
                                  "\"Auto, keep Foffset\"\r\n"
                                  "\"+3/-4 Fres\"\r\n"
                                  "0\r\n"
                                  "1\r\n"
                                  "\"35\"\r\n"
                                  "0\r\n"
                                  "\"Slow\"\r\n"
                                  "\"Digital LPF\"\r\n"
                                  "1\r\n"
                                  "4\r\n"
                                  "0\r\n"
                                  "0\r\n"
                                  "\"Synchron pattern\"\r\n"
                                  "8\r\n"
                                  "\"2.5\"\r\n");
    QTest::newRow("HC916")
        << "FRM_Zenth"
        << QByteArray("\"# KRV HC916 Transceiver configuration file. Version 2.0.0\"\r\n"
                      "#TRUE#\r\n"
                      "#FALSE#\r\n"
                      "\"10\"\r\n"
                      "#FALSE#\r\n"
                      "#TRUE#\r\n"
                      "#FALSE#\r\n"
                      "#FALSE#\r\n"
                      "0\r\n"
                      "0\r\n"
                      "\"12.5 pF\"\r\n"
                      "0\r\n"
                      "0\r\n"
                      "0\r\n"
                      "0\r\n"
                      "1\r\n"
                      "0\r\n"
                      "0\r\n"
                      "0\r\n"
                      "\"435\"\r\n"
                      "#TRUE#\r\n"
                      "#FALSE#\r\n"
                      "\"Fast\"\r\n"
                      "\"max.\"\r\n"
                      "\"-103 dBm\"\r\n"
                      "2\r\n"
                      "\"fo + df\"\r\n"
                      "0\r\n"
                      "\"Pmax\"\r\n"
                      "0\r\n"
                      "0\r\n"
                      "1\r\n"
                      "\"2.5 MHz or below\"\r\n"
                      "\"Max. 256 kbps\"\r\n"
                      "\"150\"\r\n"
                      "\"1\"\r\n"
                      "0\r\n"
                      "\"7\"\r\n"
                      "0\r\n"
                      "\"0\"\r\n"
                      "1\r\n"
                      "1\r\n"
                      "\"Auto, keep Foffset\"\r\n"
                      "\"+3/-4 Fres\"\r\n"
                      "0\r\n"
                      "1\r\n"
                      "\"35\"\r\n"
                      "0\r\n"
                      "\"Slow\"\r\n"
                      "\"Digital LPF\"\r\n"
                      "1\r\n"
                      "4\r\n"
                      "0\r\n"
                      "0\r\n"
                      "\"Synchron pattern\"\r\n"
                      "8\r\n"
                      "\"D4\"\r\n"
                      "\"2.5\"\r\n");
}

void TrxPanelFiles::startStateFile() {
    QFETCH(QString, form);
    test::Rig rig;
    rig.start();
    auto* p = qobject_cast<TransceiverPanel*>(rig.main().form(form));
    // The path has no extension; the save adds .trc or .lrc by chip, which is the file the test
    // then opens.
    const QString path = rig.folder() + QStringLiteral("/start");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    QFile f(path +
            (p->chip() == trx::Chip::HC913 ? QStringLiteral(".trc") : QStringLiteral(".lrc")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTEST(f.readAll(), "bytes");
}

void TrxPanelFiles::crystalTextCountsOnlyWithNonStandard_data() {
    QTest::addColumn<bool>("nonStandard");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("deviation");
    // The standard crystal counts as 10 MHz, and 11 MHz scales both the step and the deviation by
    // 1.1: 2.5 becomes 2.75 and 15 becomes 16.5.
    QTest::newRow("standard crystal selected") << false << "2.5"
                                               << "15";
    QTest::newRow("non standard selected") << true << "2.75"
                                           << "16.5";
}

void TrxPanelFiles::crystalTextCountsOnlyWithNonStandard() {
    QFETCH(bool, nonStandard);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    p->NonStdCrystal->setChecked(true);
    leave(p->Crystalfreq, QStringLiteral("11"));
    // Back to the standard crystal: the typed 11 MHz stays in the disabled box and is saved.
    if (!nonStandard)
        p->StdCrystal->setChecked(true);
    const QString path = rig.folder() + QStringLiteral("/crystal.trc");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    // The save is loaded into a fresh panel, so nothing left over in the old one can make the
    // check pass.
    unload(rig, QStringLiteral("YambleV3"));

    auto* fresh = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    rig.dialogs().files << path;
    fresh->ConfLoad_Click();
    QVERIFY(rig.messageTexts().isEmpty());
    QCOMPARE(fresh->NonStdCrystal->isChecked(), nonStandard);
    // The box text loads either way, but it is enabled only when the non-standard crystal is
    // chosen.
    QCOMPARE(fresh->Crystalfreq->text(), "11");
    QCOMPARE(fresh->Crystalfreq->isEnabled(), nonStandard);
    QTEST(fresh->FreqStep->text(), "step");
    QTEST(fresh->ModFreq->itemText(0), "deviation");
    // Choosing the typed crystal makes the kept text the crystal again.
    fresh->NonStdCrystal->setChecked(true);
    QCOMPARE(fresh->FreqStep->text(), "2.75");
}

void TrxPanelFiles::automaticLoadAtStart_data() {
    QTest::addColumn<bool>("cancel");
    QTest::newRow("file chosen") << false;
    QTest::newRow("dialog cancelled") << true;
}

void TrxPanelFiles::automaticLoadAtStart() {
    QFETCH(bool, cancel);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    const QString startFifo = p->FIFOw->text();
    p->Band868->setChecked(true);
    p->ITLEVEL->setValue(12);
    const QString path = rig.folder() + QStringLiteral("/start.lrc");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    unload(rig, QStringLiteral("FRM_Zenth"));

    // With automatic load set, loading the panel itself asks for a file.
    rig.main().Pref_CCautoLoad = 1;
    rig.dialogs().files << (cancel ? QString() : path);
    // The request count is taken before the load, so exactly one added request can be checked.
    const qsizetype requests = rig.dialogs().fileRequests.size();
    rig.board().clearReceived();
    auto* fresh = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    QCOMPARE(rig.dialogs().fileRequests.size(), requests + 1);
    QCOMPARE(rig.dialogs().fileRequests.last().title, "Load Transceiver Configuration File");
    QVERIFY(rig.messageTexts().isEmpty());
    if (cancel) {
        QVERIFY(fresh->Band433->isChecked());
        // After a cancel the panel keeps its start words and nothing is sent to the board.
        QCOMPARE(fresh->Ctrlw->text(), "8018");
        QCOMPARE(fresh->FIFOw->text(), startFifo);
        QVERIFY(rig.board().receivedLines().isEmpty());
    } else {
        QVERIFY(fresh->Band868->isChecked());
        QCOMPARE(fresh->Ctrlw->text(), "8028");
        // ITLEVEL 12 puts C0 in the FIFO word's low byte (CAC0), and Band868 gives the control
        // word 8028.
        QCOMPARE(fresh->FIFOw->text(), "CAC0");
        // The file's supply voltage is the only thing the load sends.
        QCOMPARE(rig.board().receivedLines(), QStringList{"V83"});
    }
    // Showing the loaded panel again does not offer the load once more.
    rig.main().showForm(fresh);
    rig.main().hideForm(fresh);
    rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    // The panel is shown, hidden and looked up again, and the request count must still be one more
    // than before the load.
    QCOMPARE(rig.dialogs().fileRequests.size(), requests + 1);
}

void TrxPanelFiles::loadedVoltageReachesOpenSupplyWindow_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("line");
    // The lines sent are those the board takes for each voltage. 1.5 is below the range and is
    // clamped to 2 before it is sent.
    QTest::newRow("inside the range") << "3.3"
                                      << "3.3"
                                      << "VA1";
    QTest::newRow("clamped") << "1.5"
                             << "2"
                             << "V64";
}

void TrxPanelFiles::loadedVoltageReachesOpenSupplyWindow() {
    QFETCH(QString, stored);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    // The voltage set before the save is the one written to the file. Setting 2.5 afterwards makes
    // the load's change visible.
    rig.main().Pref_Voltage = stored;
    const QString path = rig.folder() + QStringLiteral("/supply.trc");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    rig.main().Pref_Voltage = QStringLiteral("2.5");

    // Opening the supply window turns the supply on and shows the current voltage.
    auto* supply = rig.main().form<frm_PowerSupply>(QStringLiteral("frm_PowerSupply"));
    QVERIFY(rig.main().PowerSupplyOn);
    QCOMPARE(supply->Voltage->text(), "2.5");
    rig.board().clearReceived();
    rig.dialogs().files << path;
    p->ConfLoad_Click();
    QTEST(supply->Voltage->text(), "shown");
    QTEST(rig.main().Pref_Voltage, "shown");
    QFETCH(QString, line);
    // The load sends exactly one line, the voltage's.
    QCOMPARE(rig.board().receivedLines(), QStringList{line});
    // The panel's own supply box is not the main window's voltage.
    QCOMPARE(p->PowerSupply->text(), "2.5");
}

void TrxPanelFiles::failedSaveIsReported() {
    test::Rig rig;
    rig.start();
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    // The folder does not exist, so the write fails.
    rig.dialogs().files << rig.folder() + QStringLiteral("/no/such/folder/x.trc");
    p->ConfSave_Click();
    QCOMPARE(rig.dialogs().messages.size(), 1);
    const auto& message = rig.dialogs().messages.first();
    // Error 76 is reported in the save's own message form, with a title and no icon.
    QVERIFY2(message.text.startsWith(QStringLiteral("Error occured:76,")),
             qPrintable(message.text));
    QVERIFY(message.text.endsWith(QStringLiteral("\r\nPlease try again")));
    QCOMPARE(message.title, "File save error");
    QCOMPARE(message.icon, Dialogs::Icon::None);
}

void TrxPanelFiles::loadedPatternByteKeepsTwoDigits() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    const QString path = rig.folder() + QStringLiteral("/pattern.lrc");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    lines[56] = "\"a\"\r"; // TB_SP
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    f.close();
    rig.dialogs().files << path;
    p->ConfLoad_Click();
    // The load pads to two digits and turns them to upper case, and the word and the next Update
    // use CE0A (line index 14 is the pattern word).
    QCOMPARE(p->TB_SP->text(), "0A");
    QCOMPARE(p->SynchPatt->text(), "CE0A");
    rig.board().clearReceived();
    p->Update_Click();
    QCOMPARE(rig.board().receivedLines().value(14), "S2CE0A");
}

void TrxPanelFiles::loadWaitsForRunningStatusRead() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    const QString path = rig.folder() + QStringLiteral("/afcoff.trc");
    p->afcen->setChecked(false);
    rig.main().Pref_Voltage = QStringLiteral("3.3");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    p->afcen->setChecked(true);
    rig.main().Pref_Voltage = QStringLiteral("2.5");
    p->Update_Click();

    rig.board().clearReceived();
    // The board is set to the Paced fault, so the status read is still running when the load
    // comes.
    rig.board().setFault(sim::Fault::Paced, -1);
    p->ReadStatus_Click();
    // Between the read's steps: AFC is switched off for the read and is to be switched on again.
    QVERIFY(test::waitUntil([&] { return rig.main().CommState == 2; }));
    rig.dialogs().files << path;
    p->ConfLoad_Click();
    // The read is still active right after the load, so the load has not cut it short.
    QVERIFY(p->StatusReadActive);
    const QString supply = supplyLine(3.3, supplyKForBoard(rig.main().LoadBoardRev)).chopped(1);
    QVERIFY(test::waitUntil([&] { return rig.board().receivedLines().contains(supply); }));
    // The read runs to its end, AFC on again included, and only then does the file's supply line
    // go out.
    QCOMPARE(rig.board().receivedLines(), QStringList({"S2C4F6", "S2C4F6", "H2", "L2", "L0", "RS",
                                                       "RS", "H2", "S2C4F7", supply}));
    // The file's settings win over the read's restore: afcen off, the AFC word C4F6 and the file's
    // 3.3 V.
    QVERIFY(!p->afcen->isChecked());
    QCOMPARE(p->AFCw->text(), "C4F6");
    QCOMPARE(rig.main().Pref_Voltage, "3.3");
}

void TrxPanelFiles::loadedGreyBoxClicksBetweenTwoStates_data() {
    QTest::addColumn<bool>("greyFirst");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<QList<int>>("afterClicks");
    const int grey = Qt::PartiallyChecked;
    const int on = Qt::Checked;
    const int off = Qt::Unchecked;
    QTest::newRow("grey") << false << 2 << QList<int>{grey, on, off, on, off};
    QTest::newRow("grey file then unchecked file") << true << 0 << QList<int>{off, on, off, on};
    QTest::newRow("grey file then checked file") << true << 1 << QList<int>{on, off, on, off};
}

void TrxPanelFiles::loadedGreyBoxClicksBetweenTwoStates() {
    QFETCH(bool, greyFirst);
    QFETCH(int, loaded);
    QFETCH(QList<int>, afterClicks);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    const QString grey = rig.folder() + QStringLiteral("/grey.trc");
    const QString plain = rig.folder() + QStringLiteral("/plain.trc");
    // The grey file is saved first, with afcen greyed. Then tristate is switched off and afcen is
    // set by `loaded`, and the plain file is saved.
    p->afcen->setCheckState(Qt::PartiallyChecked);
    rig.dialogs().files << grey;
    p->ConfSave_Click();
    p->afcen->setTristate(false);
    p->afcen->setChecked(loaded == 1);
    rig.dialogs().files << plain;
    p->ConfSave_Click();

    if (greyFirst) {
        rig.dialogs().files << grey;
        p->ConfLoad_Click();
    }
    // `loaded` 2 loads the grey file; 0 or 1 loads the plain file, after the grey file in the rows
    // with greyFirst.
    rig.dialogs().files << (loaded == 2 ? grey : plain);
    p->ConfLoad_Click();
    // Grey counts as not set.
    QCOMPARE(p->AFCw->text(), loaded == 1 ? "C4F7" : "C4F6");
    for (int i = 0; i < afterClicks.size(); ++i) {
        // The first entry is the state right after the load, checked before any click. A loaded
        // grey box can be clicked out of grey but never back into it, and one loaded plain stays
        // two-state even after a grey file.
        if (i > 0)
            QTest::mouseClick(p->afcen, Qt::LeftButton);
        QCOMPARE(int(p->afcen->checkState()), afterClicks[i]);
    }
    // The word follows the final state: only a ticked box gives C4F7.
    QCOMPARE(p->AFCw->text(), afterClicks.last() == Qt::Checked ? "C4F7" : "C4F6");
}

void TrxPanelFiles::loadedVoltageIsClamped() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<FRM_Zenth>(QStringLiteral("FRM_Zenth"));
    const QString path = rig.folder() + QStringLiteral("/high.lrc");
    rig.main().Pref_Voltage = QStringLiteral("6");
    // One path is queued for the save and one for the load.
    rig.dialogs().files << path << path;
    p->ConfSave_Click();
    rig.board().clearReceived();
    p->ConfLoad_Click();
    QCOMPARE(p->Statusline->text(), "Maximum supply voltage is 5.4 V!");
    QCOMPARE(rig.main().Pref_Voltage, "5.4");
    // The 6 V from the file is clamped to the 5.4 V maximum, the status line names the limit, and
    // the clamped voltage is the line sent.
    QCOMPARE(rig.board().receivedLines(), QStringList{"VC6"});
}

void TrxPanelFiles::fileValuesOutsideTheLists() {
    test::Rig rig;
    rig.start();
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    p->VDI->setCurrentText(QStringLiteral("Slow"));
    const QString path = rig.folder() + QStringLiteral("/odd.trc");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    // A list's text need not be one of its entries: it loads, and leaves the list and its field
    // as they were; the greyed check box of a file loads greyed.
    lines[15] = "2\r";         // chb_ex greyed: counts as clear
    lines[22] = "\"Bogus\"\r"; // VDI: no entry of the list
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    f.close();
    // VDI is changed after the save, so an entry that is not in the list visibly leaves the
    // current choice in place.
    p->VDI->setCurrentText(QStringLiteral("Always"));
    rig.dialogs().files << path;
    p->ConfLoad_Click();
    // The port is closed, so the load's attempt to send the power settings is refused with this
    // message, and the load itself still completes.
    QCOMPARE(rig.messageTexts(), QStringList{"Commport not available, please open commport. Power "
                                             "control settings were not updated."});
    QCOMPARE(p->VDI->currentText(), "Always");
    QCOMPARE(p->Recw->text(), "9380");
    QCOMPARE(p->chb_ex->checkState(), Qt::PartiallyChecked);
    QCOMPARE(p->PowerW->text(), "8200");
}

void TrxPanelFiles::otherExtensionRefused() {
    test::Rig rig;
    rig.start();
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    const QStringList before = words(*p);
    // A .lrc file belongs to the HC916, so the HC913 panel refuses it before reading, offers only
    // *.trc, and keeps its words.
    rig.dialogs().files << rig.folder() + QStringLiteral("/other.lrc");
    p->ConfLoad_Click();
    QCOMPARE(rig.messageTexts(), QStringList{"File type not supported! Please try again!"});
    QCOMPARE(rig.dialogs().messages.last().title, "File open error");
    QCOMPARE(rig.dialogs().fileRequests.last().fileName, "*.trc");
    QCOMPARE(words(*p), before);
    p->ConfSave_Click(); // cancelled: nothing shown, nothing written
    QCOMPARE(rig.messageTexts().size(), 1);
}

void TrxPanelFiles::configurationRoundTrip_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("file");
    QTest::newRow("HC913") << "YambleV3"
                           << "mine.trc";
    QTest::newRow("HC916") << "FRM_Zenth"
                           << "mine.lrc";
}

void TrxPanelFiles::configurationRoundTrip() {
    QFETCH(QString, form);
    QFETCH(QString, file);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = qobject_cast<TransceiverPanel*>(rig.main().form(form));
    // Nearly every control is moved off its start value, so the load has to restore each one.
    p->NonStdCrystal->setChecked(true);
    leave(p->Crystalfreq, QStringLiteral("11"));
    p->Band915->setChecked(true);
    p->EnTXLatch->setChecked(true);
    p->Cxtal->setCurrentIndex(15);
    p->chb_er->setChecked(true);
    p->chb_ew->setChecked(true);
    leave(p->FreqCenter, QStringLiteral("1000"));
    p->Pin8IsVDI->setChecked(true);
    p->VDI->setCurrentIndex(2);
    p->LNAgain->setCurrentIndex(3);
    p->DRSSI->setCurrentIndex(4);
    p->BasebandBW->setCurrentIndex(5);
    p->ModPol->setCurrentIndex(1);
    p->ModFreq->setCurrentIndex(7);
    p->OutputPower->setCurrentIndex(7);
    leave(p->WKUPM, QStringLiteral("100"));
    leave(p->WKUPR, QStringLiteral("13"));
    p->enlowdc->setChecked(true);
    leave(p->DUTY, QStringLiteral("9"));
    p->CLKout->setCurrentIndex(6);
    leave(p->LBD, QStringLiteral("12"));
    p->AFCauto->setCurrentIndex(0);
    p->AFCres->setCurrentIndex(1);
    p->afcst->setChecked(true);
    leave(p->DATARATEDIV, QStringLiteral("99"));
    p->dataratepresc->setChecked(true);
    p->ClkRecMode->setCurrentIndex(2);
    p->FILTTYPE->setCurrentIndex(1);
    p->STATEFILT->setValue(6);
    p->ffillen->setChecked(true);
    p->SensResEn->setChecked(true);
    p->FIFOstrt->setCurrentIndex(1);
    p->ITLEVEL->setValue(12);
    if (p->chip() == trx::Chip::HC916) {
        p->CB_LPX->setChecked(true);
        p->CB_RFT->setCurrentIndex(0);
        p->CB_PLLBW->setCurrentIndex(0);
        leave(p->TB_SP, QStringLiteral("0b"));
    }
    rig.main().Pref_Voltage = QStringLiteral("3.3");
    // The words are taken after every change, including the voltage, which is saved with the file.
    const QStringList saved = words(*p);
    const QString path = rig.folder() + u'/' + file;
    rig.dialogs().files << path;
    p->ConfSave_Click();
    QVERIFY(QFile::exists(path));
    QVERIFY(rig.messageTexts().isEmpty());

    rig.main().unloadForm(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* fresh = qobject_cast<TransceiverPanel*>(rig.main().form(form));
    // The fresh panel starts from other words, so the equal words after the load come from the
    // file.
    QVERIFY(words(*fresh) != saved);
    rig.board().clearReceived();
    rig.dialogs().files << path;
    fresh->ConfLoad_Click();
    QCOMPARE(words(*fresh), saved);
    QCOMPARE(fresh->Crystalfreq->text(), "11");
    QCOMPARE(fresh->ModFreq->currentIndex(), 7);
    // Only the 3.3 V supply line goes out. The update hint shows because the loaded words have not
    // been sent.
    QCOMPARE(rig.board().receivedLines(), QStringList{"VA1"});
    QVERIFY(fresh->LabelUpdate->isVisibleTo(fresh));
    QVERIFY(rig.messageTexts().isEmpty());
}

void TrxPanelFiles::badFileChangesNothing_data() {
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("banner") << QByteArray("\"# KRV Transceiver configuration file. Version 1.0.0\"")
                            << "Error occured:1226,Incorrect configuration file version\r\n"
                               "Please try again!";
    QTest::newRow("voltage") << QByteArray("\"abc\"")
                             << "Error occured:13,Type mismatch in line 52 (Pref_Voltage): "
                                "\"abc\" is not one number\r\nPlease try again!";
}

void TrxPanelFiles::badFileChangesNothing() {
    QFETCH(QByteArray, change);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    p->Band868->setChecked(true);
    const QString path = rig.folder() + QStringLiteral("/bad.trc");
    rig.dialogs().files << path;
    p->ConfSave_Click();
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    lines[change.startsWith("\"#") ? 0 : 51] = change + '\r';
    lines[6] = "#FALSE#\r"; // Band868 item, so a partial load would show
    lines[4] = "#TRUE#\r";
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    f.close();

    const QStringList before = words(*p);
    rig.board().clearReceived();
    rig.dialogs().files << path;
    p->ConfLoad_Click();
    QFETCH(QString, message);
    // The message is "Error occured:", the number, a comma, the description, then "\r\nPlease try
    // again!".
    QCOMPARE(rig.messageTexts(), QStringList{message});
    QCOMPARE(rig.dialogs().messages.last().title, "File open error");
    QCOMPARE(words(*p), before);
    QVERIFY(p->Band868->isChecked());
    // A refused file sends nothing and leaves every word and the band as they were.
    QVERIFY(rig.board().receivedLines().isEmpty());
}

void TrxPanelFiles::commaSeparatedItemsLoadLikeOneItemALine() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    auto* p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
    p->NonStdCrystal->setChecked(true);
    leave(p->Crystalfreq, QStringLiteral("11"));
    p->Band868->setChecked(true);
    const QString twin = rig.folder() + QStringLiteral("/twin.trc");
    rig.dialogs().files << twin;
    p->ConfSave_Click();
    QFile file(twin);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    // The crystal options and the band options, each group on one line.
    const QByteArray lines =
        "#FALSE#\r\n#TRUE#\r\n\"11\"\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n";
    QVERIFY(bytes.contains(lines));
    // The crystal pair (StdCrystal, NonStdCrystal) and the four band items are each joined on one
    // line with commas.
    bytes.replace(lines, "#FALSE#,#TRUE#\r\n\"11\"\r\n#FALSE#,#FALSE#,#TRUE#,#FALSE#\r\n");
    const QString joined = rig.folder() + QStringLiteral("/joined.trc");
    QFile joinedFile(joined);
    QVERIFY(joinedFile.open(QIODevice::WriteOnly));
    joinedFile.write(bytes);
    joinedFile.close();

    QStringList loaded[2];
    // Each pass loads one file into a freshly made panel: the joined file first, then the file as
    // saved.
    for (int i = 0; i < 2; ++i) {
        unload(rig, QStringLiteral("YambleV3"));
        p = rig.main().form<YambleV3>(QStringLiteral("YambleV3"));
        rig.dialogs().files << (i == 0 ? joined : twin);
        p->ConfLoad_Click();
        QVERIFY2(p->Band868->isChecked(), qPrintable(rig.messageTexts().join(" / ")));
        loaded[i] = words(*p);
    }
    QCOMPARE(rig.messageTexts(), QStringList());
    // The two files must load to the same words without a message.
    QCOMPARE(loaded[0], loaded[1]);
}

QTEST_MAIN(TrxPanelFiles)
#include "tst_trxpanelfiles.moc"
