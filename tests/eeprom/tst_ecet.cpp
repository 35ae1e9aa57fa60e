/*
 * Drives the EEPROM content editor, its command-sequence window and the EEPROM programmer inside a
 * running main window. The tests check generated routines and content, log lines, dialogs, window
 * layout and saved image files. Each test builds its own Editor, which registers fake transmitter
 * panels, writes settings and starts a Rig. The only state that outlives a test, the static
 * push-button bytes, is cleared by init. Dialogs go to the rig's stub: tests queue answers and
 * file names in it beforehand and read the recorded messages afterwards. Some tests use the real
 * panels instead of the fakes.
 */
#include "common/boundedfile.h"
#include "faketxpanel.h"
#include "readable.h"
#include "testsupport.h"
#include "tools/eeprom/cmdsequence.h"
#include "tools/eeprom/ecet.h"
#include "tools/eeprom/eeprom.h"
#include "waitlimit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

using namespace krv;
using namespace krv::test;

namespace {

// One rig with the editor and its command window opened in it; the pointers stay null until open
// is called.
struct Editor {
    Rig rig;
    ECET* ecet = nullptr;
    Frm_CmdSequence* commands = nullptr;

    Editor() {
        // Registered before the rig starts, so that the names MivraV2 and PelkoV1 build fake
        // panels.
        registerFakeTxPanels();
        rig.writeSettings(QStringLiteral("9"), QStringLiteral("9"));
        rig.start();
    }
    // Opens the editor, optionally with a transmitter panel shown first.
    ECET& open() {
        ecet = rig.main().form<ECET>(QStringLiteral("ECET"));
        rig.main().showForm(ecet);
        // Showing the editor loads the command window as well; loadedForm only looks it up and
        // does not create it.
        commands = rig.main().loadedForm<Frm_CmdSequence>(QStringLiteral("Frm_CmdSequence"));
        return *ecet;
    }
    QStringList log() const {
        QStringList lines;
        // Only the text is kept; the colour of each line is dropped.
        for (const auto& line : ecet->logLines())
            lines.append(line.text);
        return lines;
    }
};

bool shown(ISMmain& main, QWidget* window) {
    // A window counts as shown only when it has an MDI frame and that frame is not hidden; null is
    // never shown.
    return window && main.frameOf(window) && !main.frameOf(window)->isHidden();
}

void setPayload(ECET& ecet, int e, const QByteArray& text) {
    // The text is read according to the view the tab has selected: as digits in the hex view, as
    // bytes in the character view.
    ecet.tabs_[e].TB_Payload->setPlainText(QString::fromLatin1(text));
}

// What an image file stands for: the content as the editor shows it, and every routine as its
// slot holds it (the file keeps no routine's length: a loaded routine fills its slot).
QStringList imageState(const ECET& ecet) {
    QStringList state{QString::fromLatin1(ecet.content()), ecet.TB_EEPROMContent->toPlainText()};
    for (int e = 0; e < 7; ++e)
        state.append(QString::fromLatin1(ecet.routine(e)).leftJustified(256, u'0'));
    return state;
}

} // namespace

class EcetTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both push-button bytes are static and survive an unloaded window, so they are zeroed before
    // each test.
    void init() { Frm_CmdSequence::PBCmd = Frm_CmdSequence::PBCmd2 = 0; }
    void generateWithEmptyRoutines();
    void generateRefusesAnOversizeRoutineAndKeepsTheWorksheet();
    void fetchTakesTheSelectedWordsOfTheShownPanel();
    void fetchWithoutPanelChangesNothing();
    void fetchFromTheHt537TakesItsRateAndPllWords();
    void panelCheckedOnActivationFromAnotherWindowOnly();
    void crystalAndCaptionFromALoadedPanelOnly();
    void crystalOfTheRealPanel();
    void commandEditorRecommendsAndSaves();
    void commandEditorPushButtonAndRate();
    void commandEditorWarnsWhenThePanelChanged();
    void insertCommandsAppendsTheOneOffSelection();
    void dataTransmitCommandFromTheCharacterView();
    void dataTransmitCommandRefusals_data();
    void dataTransmitCommandRefusals();
    void dataTransmitCommandFillsTheSlot_data();
    void dataTransmitCommandFillsTheSlot();
    void payloadInsertsAndPatternWarning();
    void characterViewKeepsControlCodes();
    void editPromptAndRoutineFilter();
    void fillCompletesTheFillByte();
    void fillRefusesAnEmptiedFillByte();
    void handOverFillsTheProgrammer();
    void saveAndLoadAnImageFile();
    void typedDigitsComeBackFromTheImage_data();
    void typedDigitsComeBackFromTheImage();
    void cancelledOrFailedLoadSplitsNothing();
    void notAnImageLeavesEverythingAsItWas_data();
    void notAnImageLeavesEverythingAsItWas();
    void pn9Gesture();
    void fetchFromTheRealHt531Panel();
    void windowsShowWhole();
    void windowsOpenNearTheirDesignSize();
    void frameCaptionsStandClearOfTheTabs();
    void textBoxesScrollOnlyWhenTheirTextNeedsIt();
};

void EcetTest::generateWithEmptyRoutines() {
    Editor t;
    ECET& ecet = t.open();
    ecet.PB_GenerateRom->click();
    for (int e = 0; e < 7; ++e) {
        // Generate with nothing typed gives each of the seven slots a lone C400 and locks it
        // against editing.
        QCOMPARE(ecet.routine(e), "C400");
        QVERIFY(ecet.routineLocked(e));
    }
    // Seven slots of 256 digits each: 7 × 256 = 1792.
    QCOMPARE(ecet.content().size(), 1792);
    // The second slot starts at digit 256: its C400 is followed by zero padding.
    QCOMPARE(ecet.content().mid(256, 8), "C4000000");
    const QStringList log = t.log();
    QCOMPARE(log.first(), "EEPROM Code Generation started.");
    QVERIFY(log.contains("Sleep Command appended to Event code. ( Power On Reset Event Control )"));
    QVERIFY(log.contains("    Wake-up Timer Timeout Event Control"));
    QCOMPARE(log.last(), "Total warnings: 0");
    // The log box joins the lines with one newline fewer than there are lines.
    QCOMPARE(ecet.TB_ErrorLog->toPlainText().count(u'\n'), log.size() - 1);
    // The programmer is not loaded: nothing outside the editor changed.
    QVERIFY(!t.rig.main().loadedForm(QStringLiteral("eeprom")));
}

void EcetTest::generateRefusesAnOversizeRoutineAndKeepsTheWorksheet() {
    Editor t;
    ECET& ecet = t.open();
    auto* programmer = t.rig.main().form<eeprom>(QStringLiteral("eeprom"));
    programmer->setWorkSheet("01 02");
    // 258 digits are two more than a 256-digit slot holds.
    ecet.setRoutine(2, QByteArray(258, 'A'));
    ecet.PB_GenerateRom->click();
    QVERIFY(ecet.content().isEmpty());
    QVERIFY(ecet.TB_EEPROMContent->toPlainText().isEmpty());
    QVERIFY(t.log().contains(
        "ERROR: Event code too long or not hexadecimal. ( Push Button 2 Event Control )"));
    // The refused Generate leaves the programmer's worksheet as it was.
    QCOMPARE(programmer->workSheet(), QStringLiteral("01 02"));
}

void EcetTest::fetchTakesTheSelectedWordsOfTheShownPanel() {
    Editor t;
    showFakePanel(t.rig.main());
    ECET& ecet = t.open();
    ecet.tabs_[0].PB_GetData->click();
    // From the fake panel's words: Ctrlw, OutPowerw, PowerMw and LBDw, then the rate word C823
    // instead of the panel's own C847, then CA00, then Wkupw.
    QCOMPARE(ecet.routine(0), "8080B0C000C200C823CA00E000");
    QCOMPARE(ecet.tabs_[0].TB_EventContent->toPlainText(), "8080B0C000C200C823CA00E000");
    QCOMPARE(ecet.tabs_[0].Label3->text(), "Payload  [ max. 111 bytes ]");
    QCOMPARE(ecet.payloadLimit(0), 111);
    ecet.TabStrip1->setCurrentIndex(3);
    // CurrentTab counts from 1, so strip index 3 is tab 4.
    QCOMPARE(ecet.CurrentTab, 4);
    ecet.tabs_[3].OB_HexView->setChecked(true);
    ecet.tabs_[3].PB_GetData->click();
    QCOMPARE(ecet.routine(3), "A4B0");
    QCOMPARE(ecet.tabs_[3].Label3->text(), "Payload  [ max. 122 bytes ]");
    // In the hex view the limit counts digits: 2 × 122 = 244.
    QCOMPARE(ecet.payloadLimit(3), 244);
    QVERIFY(t.rig.dialogs().messages.isEmpty());
}

void EcetTest::fetchWithoutPanelChangesNothing() {
    Editor t;
    ECET& ecet = t.open();
    t.rig.dialogs().messages.clear();
    ecet.setRoutine(0, "C400");
    ecet.tabs_[0].PB_GetData->click();
    // Without a panel the fetch keeps the routine and raises a single error box.
    QCOMPARE(ecet.routine(0), "C400");
    QCOMPARE(t.rig.dialogs().messages.size(), 1);
    QCOMPARE(t.rig.dialogs().messages[0].text,
             "Please open the appropriate transmitter control panel.");
    QCOMPARE(t.rig.dialogs().messages[0].title, "ERROR. Couldn't get device settings.");
}

void EcetTest::fetchFromTheHt537TakesItsRateAndPllWords() {
    Editor t;
    showFakePanel(t.rig.main(), true);
    ECET& ecet = t.open();
    // An HT537 panel shows command box 9 and hides the rate box.
    QVERIFY(t.commands->CB_AddCmd[9]->isVisibleTo(t.commands));
    QVERIFY(!t.commands->TB_DataRate->isVisibleTo(t.commands));
    ecet.tabs_[0].PB_GetData->click();
    // Unlike the HT531 fetch, the rate word is the panel's own C847, and its PLL word D240 is
    // appended.
    QCOMPARE(ecet.routine(0), "8080B0C000C200C847CA00E000D240");
}

void EcetTest::panelCheckedOnActivationFromAnotherWindowOnly() {
    Editor t;
    ECET& ecet = t.open();
    ISMmain& main = t.rig.main();
    QMdiArea* area = main.mdiArea();
    QMdiSubWindow* own = main.frameOf(&ecet);
    auto* programmer = main.form<eeprom>(QStringLiteral("eeprom"));
    main.showForm(programmer);
    area->setActiveSubWindow(main.frameOf(programmer));
    // Cleared after the programmer became active, so only the check made on returning is counted.
    t.rig.dialogs().messages.clear();
    area->setActiveSubWindow(own);
    QCOMPARE(t.rig.messageTexts(),
             QStringList{"Please open the appropriate transmitter control panel."});
    // A message box of its own takes the activation away and hands it back: no second check.
    area->setActiveSubWindow(nullptr);
    area->setActiveSubWindow(own);
    QCOMPARE(t.rig.dialogs().messages.size(), 1);
}

void EcetTest::crystalAndCaptionFromALoadedPanelOnly() {
    Editor t;
    ISMmain& main = t.rig.main();
    FakeTxPanel* panel = showFakePanel(main);
    panel->xtal = 12000000;
    panel->setWindowTitle(QStringLiteral("HT531 panel, own caption"));
    t.open();
    Frm_CmdSequence& c = *t.commands;
    const auto rate = [&c](const QString& text) {
        c.TB_DataRate->setText(text);
        c.TB_DataRate_LostFocus();
        return c.TB_DataRateCmd->text() + u' ' + c.TB_DataRate->text();
    };
    // With a 12 MHz crystal, 9600 becomes rate word C82A, which gives an actual rate of 9623.
    QCOMPARE(rate(QStringLiteral("9600")), "C82A 9623");
    // Clearing the HT531 flag and showing the HT537 makes it look as if the panel was swapped.
    main.TX0on = false;
    showFakePanel(main, true);
    t.rig.dialogs().messages.clear();
    // The check fails and names the first panel by the caption it has now.
    QVERIFY(!c.CheckControlWindow());
    QVERIFY(t.rig.messageTexts().last().contains("first opened control panel was HT531 panel, "
                                                 "own caption."));
    // With the panel gone, its fixed caption and the standard crystal stand in; it stays unloaded.
    main.unloadForm(QStringLiteral("MivraV2"));
    QCoreApplication::processEvents();
    QVERIFY(!c.CheckControlWindow());
    QVERIFY(t.rig.messageTexts().last().contains(
        "first opened control panel was HT531 transmitter control panel."));
    main.TX1on = false;
    // Against the 12 MHz result above, the standard crystal gives C823 and 9579.
    QCOMPARE(rate(QStringLiteral("9600")), "C823 9579");
    // Working out the rate did not load the panel again.
    QVERIFY(!main.loadedForm(QStringLiteral("MivraV2")));
}

// The command editor works out data rates with the crystal the HT537 panel itself holds: a
// non-standard crystal typed there shows in the editor's rate.
void EcetTest::crystalOfTheRealPanel() {
    Rig rig;
    rig.writeSettings(QStringLiteral("9"), QStringLiteral("9"));
    ISMmain& main = rig.start();
    main.PelkoV1_show();
    QWidget* panel = main.loadedForm(QStringLiteral("PelkoV1"));
    QVERIFY(panel && main.TX1on);
    panel->findChild<QRadioButton*>(QStringLiteral("NonStdCrystal"))->setChecked(true);
    auto* crystal = panel->findChild<QLineEdit*>(QStringLiteral("Crystalfreq"));
    crystal->setFocus();
    crystal->setText(QStringLiteral("12"));
    // Return commits the typed crystal; the rate that follows matches the fake panel set to
    // 12000000.
    QTest::keyClick(crystal, Qt::Key_Return);
    main.showForm(main.form(QStringLiteral("ECET")));
    auto* commands = main.loadedForm<Frm_CmdSequence>(QStringLiteral("Frm_CmdSequence"));
    QVERIFY(commands);
    commands->TB_DataRate->setText(QStringLiteral("9600"));
    commands->TB_DataRate_LostFocus();
    QCOMPARE(commands->TB_DataRateCmd->text() + u' ' + commands->TB_DataRate->text(),
             QStringLiteral("C82A 9623"));
}

void EcetTest::commandEditorRecommendsAndSaves() {
    Editor t;
    showFakePanel(t.rig.main());
    ECET& ecet = t.open();
    Frm_CmdSequence& c = *t.commands;
    QVERIFY(!c.CB_AddCmd[9]->isVisibleTo(&c));
    // Tab 0's recommended boxes are checked, including box 9, even though box 9 is hidden for an
    // HT531.
    for (int n : {0, 2, 3, 4, 5, 6, 7, 9})
        QVERIFY2(c.CB_AddCmd[n]->isChecked(), qPrintable(QString::number(n)));
    QVERIFY(!c.CB_AddCmd[1]->isChecked());

    ecet.TabStrip1->setCurrentIndex(2);
    ecet.tabs_[2].PB_CmdSequence->click();
    QVERIFY(shown(t.rig.main(), &c));
    // Opening the sequence for tab 2 loads that tab's recommendation: box 1 checked, box 0 not.
    QVERIFY(c.CB_AddCmd[1]->isChecked() && !c.CB_AddCmd[0]->isChecked());
    c.CB_AddCmd[7]->setChecked(true);
    // The unsaved-changes note is shown by the window's timer, so the test waits for it.
    QVERIFY(waitUntil([&] { return c.Label4->isVisibleTo(&c); }));
    c.PB_Save->click();
    QVERIFY(!shown(t.rig.main(), &c));
    QVERIFY(waitUntil([&] { return !c.Label4->isVisibleTo(&c); }));
    ecet.TabStrip1->setCurrentIndex(0);
    ecet.TabStrip1->setCurrentIndex(2);
    // Leaving tab 2 and coming back reloads its saved choice, which includes box 7.
    QVERIFY(c.CB_AddCmd[1]->isChecked() && c.CB_AddCmd[7]->isChecked());
    QCOMPARE(c.GetCmdSequenceData(2, 7), 1);
    c.PB_SetDefaults->click();
    QVERIFY(!c.CB_AddCmd[7]->isChecked());
    QCOMPARE(c.GetCmdSequenceData(2, 8), 0);
}

void EcetTest::commandEditorPushButtonAndRate() {
    Editor t;
    showFakePanel(t.rig.main());
    t.open();
    Frm_CmdSequence& c = *t.commands;
    QCOMPARE(c.TB_PBCmdValue->text(), "CA00");
    c.CB_Pullup->setChecked(true);
    c.CB_ContinousExecution[1]->setChecked(true);
    c.OB_40->setChecked(true);
    c.CB_FourthButton->setChecked(true);
    // The pull-up, continuous execution, the 40 option and the fourth button together turn CA00
    // into CAA5. The low byte is also kept in the static PBCmd2.
    QCOMPARE(c.TB_PBCmdValue->text(), "CAA5");
    QCOMPARE(Frm_CmdSequence::PBCmd2, 0xA5);
    c.TB_DataRate->setText(QStringLiteral("9600"));
    c.TB_DataRate_LostFocus();
    QCOMPARE(c.TB_DataRateCmd->text(), "C823");
    // The rate box is rewritten with the rate the chosen word actually gives: 9600 becomes 9579.
    QCOMPARE(c.TB_DataRate->text(), "9579");
    c.TB_DataRate->setText(QStringLiteral("1000"));
    c.TB_DataRate_LostFocus();
    // 1000 is brought up to 1347.
    QCOMPARE(c.TB_DataRate->text(), "1347");
    // The push-button byte outlives the window.
    t.rig.main().unloadForm(QStringLiteral("ECET"));
    QCoreApplication::processEvents();
    t.open();
    QCOMPARE(t.commands->TB_PBCmdValue->text(), "CAA5");
}

void EcetTest::commandEditorWarnsWhenThePanelChanged() {
    Editor t;
    showFakePanel(t.rig.main());
    ECET& ecet = t.open();
    t.rig.main().TX0on = false;
    showFakePanel(t.rig.main(), true);
    t.rig.dialogs().messages.clear();
    ecet.setRoutine(0, "C400");
    ecet.tabs_[0].PB_GetData->click();
    // After the panel swap, fetching keeps the routine and shows only the warning.
    QCOMPARE(ecet.routine(0), "C400");
    QCOMPARE(t.rig.dialogs().messages.size(), 1);
    QCOMPARE(t.rig.dialogs().messages[0].text,
             "Warning!\r\nData integrity can not be granted in EEPROM Content Editor Tool.\r\n"
             "The first opened control panel was HT531 transmitter control panel.\r\n\r\n"
             "Please reopen THIS control panel before generating EEPROM content or restart "
             "EEPROM Content Editor Tool.");
}

void EcetTest::insertCommandsAppendsTheOneOffSelection() {
    Editor t;
    showFakePanel(t.rig.main());
    ECET& ecet = t.open();
    ecet.setRoutine(0, "C400");
    ecet.tabs_[0].PB_InsertCommand->click();
    Frm_CmdSequence& c = *t.commands;
    // Insert mode swaps Save for Insert.
    QVERIFY(c.PB_Insert->isVisibleTo(&c) && !c.PB_Save->isVisibleTo(&c));
    c.CB_AddCmd[1]->setChecked(true);
    c.CB_AddCmd[6]->setChecked(true);
    c.CB_Pullup->setChecked(true);
    c.PB_Insert->click();
    // The checked commands and the pull-up add A4B0 and CA01 after the existing C400.
    QCOMPARE(ecet.routine(0), "C400A4B0CA01");
    // The window's own timer shows the unsaved-data note: after its next tick the note stays
    // hidden.
    QSignalSpy ticks(c.Tmr_Datachanged, &QTimer::timeout);
    // The wait is bounded, so a timer that never fires fails the test instead of hanging it.
    QVERIFY(ticks.wait(krv::test::waitLimitMs()));
    QVERIFY(!c.Label4->isVisibleTo(&c));
}

void EcetTest::dataTransmitCommandFromTheCharacterView() {
    Editor t;
    ECET& ecet = t.open();
    ecet.setRoutine(1, QByteArray(40, '8'));
    setPayload(ecet, 1, "Hi");
    ecet.tabs_[1].PB_InsertTx->click();
    // C6 is followed by the length 02, then 48 and 69, the bytes of 'H' and 'i'.
    QCOMPARE(ecet.routine(1), QByteArray(40, '8') + "C6024869");
    QCOMPARE(ecet.tabs_[1].TB_Payload->toPlainText(), "Hi");
    QVERIFY(ecet.tabs_[1].OB_Ascii_View->isChecked());
    QCOMPARE(ecet.tabs_[1].Label3->text(), "Payload [ max. 104 bytes ]");
    QCOMPARE(ecet.payloadLimit(1), 104);
    setPayload(ecet, 1, QByteArray(105, 'x'));
    // 105 characters exceed the 104-byte limit, so the two-byte payload is kept.
    QCOMPARE(ecet.payload(1).size(), 2);
}

void EcetTest::dataTransmitCommandRefusals_data() {
    QTest::addColumn<QByteArray>("hexPayload");
    QTest::addColumn<QString>("error");
    QTest::newRow("odd") << QByteArray("ABC")
                         << "ERROR: Hexadecimal data must be entered in two character format. "
                            "( Power On Reset Event Control )";
    QTest::newRow("256 bytes") << QByteArray(512, 'A')
                               << "ERROR: Data Transmit Command holds at most 255 bytes. "
                                  "( Power On Reset Event Control )";
}

void EcetTest::dataTransmitCommandRefusals() {
    QFETCH(QByteArray, hexPayload);
    QFETCH(QString, error);
    Editor t;
    ECET& ecet = t.open();
    ecet.tabs_[0].OB_HexView->setChecked(true);
    setPayload(ecet, 0, hexPayload);
    // Both rows are refused in the hex view: three digits are not whole bytes, and 512 digits are
    // 256 bytes.
    ecet.tabs_[0].PB_InsertTx->click();
    QVERIFY(ecet.routine(0).isEmpty());
    QCOMPARE(t.log(), QStringList({error, "Data Transmit Command has not been added."}));
    // The error line is logged in red.
    QCOMPARE(ecet.logLines().first().colour, ECET::LogColour::Red);
}

void EcetTest::dataTransmitCommandFillsTheSlot_data() {
    QTest::addColumn<int>("routineDigits");
    QTest::addColumn<bool>("fillable");
    // The command of a one-byte payload takes 6 of the slot's 256 digits.
    QTest::newRow("room for a fill byte left") << 240 << true;
    // 240 + 6 = 246 digits leave 10, room for a fill byte; 246 + 6 = 252 leave 4, so Fill is
    // disabled.
    QTest::newRow("under 5 digits left") << 246 << false;
}

void EcetTest::dataTransmitCommandFillsTheSlot() {
    QFETCH(int, routineDigits);
    QFETCH(bool, fillable);
    Editor t;
    ECET& ecet = t.open();
    ECET::EventTab& tab = ecet.tabs_[0];
    tab.OB_HexView->setChecked(true);
    ecet.setRoutine(0, QByteArray(routineDigits, '8'));
    setPayload(ecet, 0, "AB");
    tab.PB_InsertTx->click();
    QCOMPARE(ecet.routine(0), QByteArray(routineDigits, '8') + "C601AB");
    QCOMPARE(tab.Label3->text(), "Payload [ full ]");
    QCOMPARE(tab.PB_Fill->isEnabled(), fillable);
}

void EcetTest::payloadInsertsAndPatternWarning() {
    Editor t;
    ECET& ecet = t.open();
    ECET::EventTab& tab = ecet.tabs_[0];
    tab.PB_Preamble->click();
    tab.PB_Preamble->click();
    // Each Preamble click appends one AA byte; in the character view payload gives raw bytes.
    QCOMPARE(ecet.payload(0), "\xAA\xAA");
    tab.OB_HexView->setChecked(true);
    // Switching to the hex view rewrites the box as digits, and payload then returns them as text.
    QCOMPARE(tab.TB_Payload->toPlainText(), "AAAA");
    tab.PB_SynchPattern->click();
    // The default synch pattern 2DD4 follows the preamble.
    QCOMPARE(ecet.payload(0), "AAAA2DD4");
    QVERIFY(t.log().isEmpty());
    setPayload(ecet, 0, "55x55");
    // The x is filtered out as it is typed.
    QCOMPARE(ecet.payload(0), "5555");
    tab.PB_SynchPattern->click();
    // 5555 holds no AA preamble bytes, so the pattern button warns.
    QCOMPARE(t.log().first(), "WARNING: No preamble bytes found before synchronic pattern. "
                              "( Power On Reset Event Control )");
    tab.TB_Pattern->setText(QStringLiteral("2g"));
    // The pattern box drops non-hex characters as they are typed.
    QCOMPARE(tab.TB_Pattern->text(), "2");
    ecet.TB_Pattern_LostFocus(0);
    // mid(2) skips the lines logged before, leaving the single digit's error and the request to
    // correct it.
    QCOMPARE(t.log().mid(2), QStringList({"ERROR: Hexadecimal data must be entered in two "
                                          "character format. ( Power On Reset Event Control )",
                                          "Please correct pattern bytes."}));
}

void EcetTest::characterViewKeepsControlCodes() {
    Editor t;
    ECET& ecet = t.open();
    ECET::EventTab& tab = ecet.tabs_[0];
    tab.OB_HexView->setChecked(true);
    setPayload(ecet, 0, "410D0A0042FF");
    tab.OB_Ascii_View->setChecked(true);
    // Hex 410D0A0042FF reads in the character view as A, CR, LF, NUL, B, FF; none of them is lost.
    QCOMPARE(ecet.payload(0), QByteArray("A\r\n\0B\xFF", 6));
    // Typing in the character view keeps the bytes that are shown as placeholders.
    tab.TB_Payload->moveCursor(QTextCursor::End);
    tab.TB_Payload->insertPlainText(QStringLiteral("C"));
    QCOMPARE(ecet.payload(0), QByteArray("A\r\n\0B\xFF"
                                         "C",
                                         7));
    // A character the image cannot hold is left out, and the log says so.
    tab.TB_Payload->insertPlainText(QStringLiteral("\u4E2D"));
    QCOMPARE(ecet.payload(0), QByteArray("A\r\n\0B\xFF"
                                         "C",
                                         7));
    QCOMPARE(t.log(), QStringList{"ERROR: Payload holds \"\u4E2D\" (U+4E2D) in line 2, character "
                                  "5, which the EEPROM image cannot hold (single-byte Latin-1 text "
                                  "only); it was left out. ( Power On Reset Event Control )"});
    tab.OB_HexView->setChecked(true);
    // The typed C comes back in hex as 43.
    QCOMPARE(ecet.payload(0), "410D0A0042FF43");
}

void EcetTest::editPromptAndRoutineFilter() {
    Editor t;
    ECET& ecet = t.open();
    ecet.PB_GenerateRom->click();
    ecet.setRoutine(0, "8080C603414243C400");
    QPlainTextEdit* box = ecet.tabs_[0].TB_EventContent;
    // Only one answer is queued, so only the first prompt is answered No.
    t.rig.dialogs().answers = {Dialogs::Answer::No};
    QTest::keyClick(box, Qt::Key_A);
    QCOMPARE(t.rig.dialogs().messages.last().buttons, Dialogs::Buttons::YesNo);
    QVERIFY(t.rig.dialogs().messages.last().text.startsWith("Edit mode will erase"));
    QVERIFY(ecet.routineLocked(0));
    // The No keeps the routine locked and unchanged.
    QCOMPARE(ecet.routine(0), "8080C603414243C400");
    QTest::keyClick(box, Qt::Key_A);
    QVERIFY(!ecet.routineLocked(0));
    // Unlocking strips the trailing C400 and empties the generated content; the unlocking key
    // press itself is not typed in.
    QCOMPARE(ecet.routine(0), "8080C603414243");
    QVERIFY(ecet.content().isEmpty());
    QVERIFY(t.log().isEmpty());
    QTest::keyClicks(box, QStringLiteral("ax-c"));
    // Only hex digits are kept, uppercased: a and c become AC.
    QCOMPARE(ecet.routine(0), "8080C603414243AC");
    QCOMPARE(box->toPlainText(), "8080C603414243AC");
    box->setPlainText(QString(300, u'1'));
    // 300 digits do not fit a 256-digit slot, so the text is refused.
    QCOMPARE(ecet.routine(0), "8080C603414243AC");
}

void EcetTest::fillCompletesTheFillByte() {
    Editor t;
    ECET& ecet = t.open();
    ecet.setRoutine(0, QByteArray(200, '0'));
    ecet.tabs_[0].TB_FillData->setText(QStringLiteral("x7"));
    QCOMPARE(ecet.tabs_[0].TB_FillData->text(), "7");
    ecet.tabs_[0].PB_Fill->click();
    // A single digit is padded to 07. The slot fills up to 252 digits: 200 + 26 × 2 = 252.
    QCOMPARE(ecet.routine(0), QByteArray(200, '0') + QByteArray(26, '0').replace("0", "07"));
    QCOMPARE(ecet.tabs_[0].TB_FillData->text(), "07");
}

// A fill byte emptied and given only characters the box does not take is refused when Fill
// takes it, before the box is left: nothing is filled, and the box shows the byte in force.
void EcetTest::fillRefusesAnEmptiedFillByte() {
    Editor t;
    ECET& ecet = t.open();
    ECET::EventTab& tab = ecet.tabs_[0];
    tab.TB_FillData->selectAll();
    typeText(tab.TB_FillData, QStringLiteral("a5"));
    tab.PB_Fill->click();
    // a5 is uppercased, and 126 bytes of A5 fill an empty routine to 252 digits.
    QCOMPARE(ecet.routine(0), QByteArray(252, '0').replace("00", "A5"));
    ecet.setRoutine(0, {});
    tab.TB_FillData->selectAll();
    QTest::keyClick(tab.TB_FillData, Qt::Key_Backspace);
    // Full-width letters are not taken by the box, so it stays empty.
    typeText(tab.TB_FillData, QStringLiteral("ＤＡ"));
    t.rig.dialogs().messages.clear();
    tab.PB_Fill->click();
    QCOMPARE(t.rig.messageTexts().size(), 1);
    QVERIFY(ecet.routine(0).isEmpty());
    // The refusal raises one message and restores the fill byte in force.
    QCOMPARE(tab.TB_FillData->text(), "A5");
}

void EcetTest::handOverFillsTheProgrammer() {
    Editor t;
    ECET& ecet = t.open();
    ecet.PB_Call->click();
    // Before Generate there is nothing to hand over, and the programmer stays unloaded.
    QVERIFY(!t.rig.main().loadedForm(QStringLiteral("eeprom")));
    ecet.PB_GenerateRom->click();
    ecet.PB_Call->click();
    auto* programmer = t.rig.main().loadedForm<eeprom>(QStringLiteral("eeprom"));
    QVERIFY(shown(t.rig.main(), programmer));
    // 896 bytes, half of the 1792 digits, written as spaced byte pairs.
    QCOMPARE(programmer->workSheet().size(), 2716);
    QVERIFY(programmer->workSheet().startsWith("C4 00 00"));
    QCOMPARE(programmer->Label3->text(), "896 byte(s)");
    QVERIFY(programmer->Prog->isEnabled() && programmer->SaveEEFile->isEnabled());
    // With the programmer loaded, Generate refreshes its worksheet but not its size label.
    ecet.setRoutine(0, "C40011");
    ecet.PB_GenerateRom->click();
    QVERIFY(programmer->workSheet().startsWith("C4 00 11"));
    QCOMPARE(programmer->Label3->text(), "896 byte(s)");
}

void EcetTest::saveAndLoadAnImageFile() {
    Editor t;
    ECET& ecet = t.open();
    ecet.setRoutine(3, "C6024869C400");
    ecet.PB_GenerateRom->click();
    const QString path = t.rig.folder() + QStringLiteral("/image");
    t.rig.dialogs().files = {path};
    // The queued name has no extension; the file is written with .asc added.
    ecet.PB_Save->click();
    QFile file(path + QStringLiteral(".asc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.size(), 2734);
    // The file opens with STX and a header line and closes with a blank line and ETX.
    QVERIFY(bytes.startsWith("\x02 $A00000000,\r\nC4 00"));
    QVERIFY(bytes.endsWith("\r\n\r\n\x03"));
    QCOMPARE(t.rig.dialogs().fileRequests.last().title, "Save EEPROM File");
    auto* programmer = t.rig.main().loadedForm<eeprom>(QStringLiteral("eeprom"));
    // Saving loads the programmer without showing it.
    QVERIFY(programmer && !shown(t.rig.main(), programmer));

    t.rig.main().unloadForm(QStringLiteral("ECET"));
    t.rig.main().unloadForm(QStringLiteral("eeprom"));
    // Events are processed so that the unloaded windows are gone before the editor reopens.
    QCoreApplication::processEvents();
    ECET& again = t.open();
    t.rig.dialogs().files = {path + QStringLiteral(".asc")};
    again.PB_Load->click();
    // The loaded routine fills its slot: 12 digits plus 244 zeros.
    QCOMPARE(again.routine(3), "C6024869C400" + QByteArray(244, '0'));
    QCOMPARE(again.content().size(), 1792);
    // After a load the label reads 896 byte, without the (s) that the hand-over writes.
    QCOMPARE(t.rig.main().loadedForm<eeprom>(QStringLiteral("eeprom"))->Label3->text(), "896 byte");
}

void EcetTest::typedDigitsComeBackFromTheImage_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("routine");
    // Each row gives the box, what is typed, what the box shows after, and routine 0 after
    // Generate. The fill byte 7 shows as 07 and fills 252 digits. The pattern 2DD4 becomes
    // C604AAAA2DD4: C6, a length of 04, two preamble bytes, then the pattern. An odd pattern 123
    // shows as typed but is stored as 12 03. Full-width or non-hex input leaves the default fill
    // byte 00, or an empty routine that Generate turns into C400.
    const struct {
        const char* name;
        const char* box;
        QString typed;
        const char* shown;
        QByteArray routine;
    } cases[] = {
        {"fill byte", "TB_FillData_0", QStringLiteral("7"), "07",
         QByteArray(252, '0').replace("00", "07")},
        {"fill byte in lower case", "TB_FillData_0", QStringLiteral("ab"), "AB",
         QByteArray(252, '0').replace("00", "AB")},
        {"fill byte in full-width digits", "TB_FillData_0", QStringLiteral("\uFF17"), "00",
         QByteArray(252, '0')},
        {"fill byte not hexadecimal", "TB_FillData_0", QStringLiteral("x"), "00",
         QByteArray(252, '0')},
        {"pattern", "TB_Pattern_0", QStringLiteral("2DD4"), "2DD4", "C604AAAA2DD4"},
        {"pattern in lower case", "TB_Pattern_0", QStringLiteral("b5c1"), "B5C1", "C604AAAAB5C1"},
        {"pattern of one byte", "TB_Pattern_0", QStringLiteral("12"), "12", "C603AAAA12"},
        {"pattern of odd length", "TB_Pattern_0", QStringLiteral("123"), "123", "C604AAAA1203"},
        {"routine", "TB_EventContent_0", QStringLiteral("c4 00 11"), "C40011", "C40011"},
        {"routine of odd length", "TB_EventContent_0", QStringLiteral("C4001"), "C4001", "C4001"},
        {"routine in full-width digits", "TB_EventContent_0", QStringLiteral("\uFF23\uFF14"), "",
         "C400"},
    };
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.box << c.typed << c.shown << c.routine;
}

// Whatever the boxes that make the image take, the image saved after them loads into a fresh
// editor with every routine and the content as they were, and saves the same bytes again.
void EcetTest::typedDigitsComeBackFromTheImage() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, routine);
    Editor t;
    // The editor asks for a transmitter panel each time it is activated without one.
    showFakePanel(t.rig.main());
    ECET& ecet = t.open();
    ECET::EventTab& tab = ecet.tabs_[0];
    QWidget* edited = ecet.findChild<QWidget*>(box);
    QVERIFY(edited);
    // The routine box needs a Yes to its edit prompt before it takes typing.
    if (edited == tab.TB_EventContent) {
        // A routine is edited once the user said so.
        t.rig.dialogs().answers = {Dialogs::Answer::Yes};
        QTest::mouseDClick(tab.TB_EventContent->viewport(), Qt::LeftButton);
        QVERIFY(!ecet.routineLocked(0));
        // Clearing the prompt lets the later check for no messages count only what the save and
        // load raise.
        t.rig.dialogs().messages.clear();
    }
    edited->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edited))
        line->selectAll();
    typeText(edited, typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    // The focus-out is sent directly, so the box's lost-focus handling runs even though focus does
    // not move.
    QApplication::sendEvent(edited, &out);
    // A fill byte takes effect through Fill; a pattern goes in through two preamble bytes, the
    // pattern and a Data Transmit Command.
    if (edited == tab.TB_FillData) {
        tab.PB_Fill->click();
    } else if (edited == tab.TB_Pattern) {
        tab.PB_Preamble->click();
        tab.PB_Preamble->click();
        tab.PB_SynchPattern->click();
        tab.PB_InsertTx->click();
    }
    const auto* line = qobject_cast<QLineEdit*>(edited);
    QCOMPARE(line ? line->text() : tab.TB_EventContent->toPlainText(), shown);
    ecet.PB_GenerateRom->click();
    QCOMPARE(ecet.routine(0), routine);
    const QStringList typedState = imageState(ecet);
    const QString path = t.rig.folder() + QStringLiteral("/typed.asc");
    t.rig.dialogs().files = {path};
    ecet.PB_Save->click();
    QVERIFY(t.rig.messageTexts().isEmpty());

    t.rig.main().unloadForm(QStringLiteral("ECET"));
    t.rig.main().unloadForm(QStringLiteral("eeprom"));
    // Deferred deletes are flushed so that the unloaded windows are destroyed before the editor
    // reopens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ECET& again = t.open();
    // A fresh editor must differ from the saved state; otherwise the match after Load would prove
    // nothing.
    QVERIFY(imageState(again) != typedState);
    t.rig.dialogs().files = {path};
    again.PB_Load->click();
    QVERIFY(t.rig.messageTexts().isEmpty());
    QCOMPARE(imageState(again), typedState);
    again.PB_GenerateRom->click();
    // Generating again after the load changes nothing.
    QCOMPARE(imageState(again), typedState);
    const QString copy = t.rig.folder() + QStringLiteral("/again.asc");
    t.rig.dialogs().files = {copy};
    again.PB_Save->click();
    QFile saved(path);
    QFile savedAgain(copy);
    QVERIFY(saved.open(QIODevice::ReadOnly) && savedAgain.open(QIODevice::ReadOnly));
    // The second save is byte for byte the same as the first.
    QCOMPARE(savedAgain.readAll(), saved.readAll());
}

void EcetTest::cancelledOrFailedLoadSplitsNothing() {
    Editor t;
    ECET& ecet = t.open();
    ecet.setRoutine(0, "C400");
    auto* programmer = t.rig.main().form<eeprom>(QStringLiteral("eeprom"));
    programmer->setWorkSheet("11 22");
    // The dialog stub has no file queued, so the open dialog counts as cancelled.
    ecet.PB_Load->click(); // cancelled
    QCOMPARE(ecet.routine(0), "C400");
    const QString empty = t.rig.folder() + QStringLiteral("/empty.ASC");
    QFile(empty).open(QIODevice::WriteOnly);
    t.rig.dialogs().files = {empty};
    ecet.PB_Load->click();
    QCOMPARE(ecet.routine(0), "C400");
    QCOMPARE(programmer->workSheet(), "11 22");
    QCOMPARE(t.rig.dialogs().messages.last().text,
             "Error occured:1222,This is an empty file!\r\nPlease try again!");
    // A file far larger than any image is refused before it is read (a hole: cheap to make).
    const QString big = t.rig.folder() + QStringLiteral("/big.asc");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("\x02 $A00000000,\r\n01 02") > 0);
    QVERIFY(file.resize(fileBounds::EepromImage + 1));
    file.close();
    t.rig.dialogs().files = {big};
    ecet.PB_Load->click();
    QCOMPARE(t.rig.dialogs().messages.last().text,
             "Error occured:1227,File larger than 64 KB\r\nPlease try again!");
    QCOMPARE(ecet.routine(0), "C400");
    QCOMPARE(programmer->workSheet(), "11 22");
    // The .txt file is refused by its extension alone; it is never created.
    t.rig.dialogs().files = {t.rig.folder() + QStringLiteral("/image.txt")};
    ecet.PB_Load->click();
    QCOMPARE(t.rig.dialogs().messages.last().text, "File type not supported! Please try again!");
}

void EcetTest::notAnImageLeavesEverythingAsItWas_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("problem");
    // A fixed seed gives the same garbage on every run.
    QRandomGenerator random(17);
    QByteArray garbage(4096, '\0');
    for (char& byte : garbage)
        byte = char(random.bounded(256));
    // The first byte is forced to x, so the garbage never begins with STX.
    garbage[0] = 'x';
    QTest::newRow("garbage") << garbage << "it does not begin with STX (0x02).";
    QByteArray utf16 = "\xFF\xFE";
    QByteArray bare;
    // Each byte followed by a zero byte is the image in UTF-16 little-endian.
    for (const char byte : QByteArray("\x02 $A00000000,\r\n01 02\r\n\x03"))
        bare += QByteArray(1, byte) + '\0';
    QTest::newRow("UTF-16") << utf16 + bare << "it does not begin with STX (0x02).";
    QTest::newRow("UTF-16 without byte order mark")
        << bare << "line 1 holds the control character 0x00.";
}

void EcetTest::notAnImageLeavesEverythingAsItWas() {
    QFETCH(QByteArray, file);
    QFETCH(QString, problem);
    Editor t;
    ECET& ecet = t.open();
    auto* programmer = t.rig.main().form<eeprom>(QStringLiteral("eeprom"));
    const QString good = t.rig.folder() + QStringLiteral("/good.asc");
    const QString bad = t.rig.folder() + QStringLiteral("/bad.asc");
    for (const auto& [path, bytes] :
         {std::pair(good, QByteArray("\x02 $A00000000,\r\nc4 00\r\n\x03")), std::pair(bad, file)}) {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }
    t.rig.dialogs().files = {good};
    // Loading a good file first gives the programmer a known state to compare against.
    ecet.PB_Load->click();
    ecet.setRoutine(1, "C6024869");
    const QByteArray content = ecet.content();
    const QByteArray preamble = programmer->Filepreamble;
    const QByteArray loaded = programmer->LoadedFile;
    // The worksheet keeps the file's lower case.
    QCOMPARE(programmer->workSheet(), "c4 00");
    t.rig.dialogs().files = {bad};
    const qsizetype before = t.rig.messageTexts().size();
    ecet.PB_Load->click();
    QCOMPARE(t.rig.messageTexts().mid(before),
             QStringList{"Error occured:321,Not an EEPROM image file: " + problem +
                         "\r\nPlease try again!"});
    QCOMPARE(t.rig.dialogs().messages.last().title, "File open error");
    QCOMPARE(programmer->workSheet(), "c4 00");
    QCOMPARE(programmer->Filepreamble, preamble);
    QCOMPARE(programmer->LoadedFile, loaded);
    // The labels still describe the good file: 2 bytes, named good.asc.
    QCOMPARE(programmer->Label3->text(), "2 byte");
    QCOMPARE(programmer->Label7->text(), " good.asc");
    QCOMPARE(ecet.content(), content);
    QCOMPARE(ecet.routine(1), "C6024869");
}

void EcetTest::pn9Gesture() {
    Editor t;
    ECET& ecet = t.open();
    ecet.Frm_ECETEvents_DblClick();
    // One double-click only marks the title with a full stop, which goes away again; the PN9
    // buttons stay hidden.
    QCOMPARE(ecet.windowTitle(), "EEPROM Content Editor Tool.");
    QVERIFY(waitUntil([&] { return ecet.windowTitle() == "EEPROM Content Editor Tool"; }));
    QVERIFY(!ecet.tabs_[4].PB_PN9->isVisibleTo(&ecet));
    ecet.Frm_ECETEvents_DblClick();
    ecet.Frm_ECETEvents_DblClick();
    // Two double-clicks in a row reveal PN9 without leaving the mark.
    QCOMPARE(ecet.windowTitle(), "EEPROM Content Editor Tool");
    QVERIFY(ecet.tabs_[4].PB_PN9->isVisibleTo(ecet.tabs_[4].Frm_ECETEvents));
    ecet.tabs_[0].PB_PN9->click();
    // The PN9 button fills the payload with 64 bytes, starting FF 83.
    QCOMPARE(ecet.payload(0).size(), 64);
    QCOMPARE(ecet.payload(0).left(2), "\xFF\x83");
}

void EcetTest::fetchFromTheRealHt531Panel() {
    Rig rig;
    rig.writeSettings(QStringLiteral("9"), QStringLiteral("9"));
    ISMmain& main = rig.start();
    main.MivraV2_show();
    QVERIFY(main.TX0on);
    auto* ecet = main.form<ECET>(QStringLiteral("ECET"));
    main.showForm(ecet);
    ecet->tabs_[0].PB_GetData->click();
    // The real HT531 panel, at its defaults, yields the same routine as the fake one.
    QCOMPARE(ecet->routine(0), "8080B0C000C200C823CA00E000");
}

void EcetTest::windowsShowWhole() {
    Editor t;
    ISMmain& main = t.rig.main();
    main.show();
    showFakePanel(main);
    ECET& ecet = t.open();
    // Generate fills the content box and the log, so their full text is part of what is checked.
    ecet.PB_GenerateRom->click();
    // The hidden PN9 buttons revealed: they too must find room.
    ecet.Frm_ECETEvents_DblClick();
    ecet.Frm_ECETEvents_DblClick();
    // Every tab is visited, because each shows its own controls.
    for (int e = 0; e < ECET::EventCount; ++e) {
        ecet.TabStrip1->setCurrentIndex(e);
        checkReadable(&ecet, QStringLiteral("ECET-%1").arg(e));
    }
    ecet.TabStrip1->setCurrentIndex(0);
    ecet.tabs_[0].PB_InsertCommand->click();
    // The command window is checked in insert mode first, then in sequence mode with its unsaved
    // note showing.
    checkReadable(t.commands, QStringLiteral("Frm_CmdSequence-insert"));
    ecet.tabs_[0].PB_CmdSequence->click();
    t.commands->CB_AddCmd[1]->click();
    QVERIFY(waitUntil([&] { return t.commands->Label4->isVisible(); }));
    main.EEPROM_show();
    // The command editor stands right of the content editor where the workspace has room.
    const QMdiSubWindow* editorFrame = main.frameOf(&ecet);
    const QMdiSubWindow* commandFrame = main.frameOf(t.commands);
    // The placement is checked only when the workspace has room for both windows side by side.
    if (editorFrame->width() + commandFrame->width() <= main.mdiArea()->viewport()->width())
        QCOMPARE(commandFrame->pos(), QPoint(editorFrame->width(), 0));
    for (const char* name : {"ECET", "Frm_CmdSequence", "eeprom"}) {
        QWidget* window = main.loadedForm(QString::fromLatin1(name));
        QVERIFY2(shown(main, window), name);
        checkReadable(window, QString::fromLatin1(name));
    }
}

void EcetTest::windowsOpenNearTheirDesignSize() {
    Editor t;
    ISMmain& main = t.rig.main();
    main.show();
    showFakePanel(main);
    ECET& ecet = t.open();
    ecet.tabs_[0].PB_CmdSequence->click();
    const QMdiSubWindow* editorFrame = main.frameOf(&ecet);
    const QMdiSubWindow* commandFrame = main.frameOf(t.commands);
    // The content editor is 9600 twips high and as wide as its seven tabs need.
    QVERIFY2(editorFrame->height() <= 1.15 * 640,
             qPrintable(QString::number(editorFrame->height())));
    // At most 30 pixels wider than the tab strip.
    QVERIFY2(editorFrame->width() - ecet.TabStrip1->width() <= 30,
             qPrintable(QString::number(editorFrame->width())));
    // The command editor: 5650 by 7000 twips.
    checkNearDesignSize(t.commands, 5650, 7000);
    // No empty space stands under Save: the unsaved-changes note takes its room only when it
    // shows, below the buttons, and the window grows downward for it.
    const int margin = t.commands->layout()
                           ->itemAt(t.commands->layout()->count() - 1)
                           ->layout()
                           ->contentsMargins()
                           .bottom();
    // bottom() is the last row Save covers, hence the - 1; below it only the layout's bottom
    // margin remains.
    QCOMPARE(t.commands->height() - t.commands->PB_Save->geometry().bottom() - 1, margin);
    // The note shows whole below Save, in the window, which stays where it stood; switching
    // modes moves nothing.
    const QPoint frameBefore = commandFrame->pos();
    t.commands->CB_AddCmd[1]->click();
    QVERIFY(waitUntil([&] {
        return t.commands->Label4->isVisible() &&
               t.commands->Label4->geometry().bottom() < t.commands->height();
    }));
    QCOMPARE(commandFrame->pos(), frameBefore);
    // The note appears below Save, not beside or above it.
    QVERIFY(t.commands->Label4->y() > t.commands->PB_Save->geometry().bottom());
    const QPoint place = t.commands->PB_Save->pos();
    ecet.tabs_[0].PB_InsertCommand->click();
    QVERIFY(t.commands->PB_Insert->isVisible());
    // Switching to insert mode leaves Save where it stood.
    QCOMPARE(t.commands->PB_Save->pos(), place);
}

void EcetTest::frameCaptionsStandClearOfTheTabs() {
    Editor t;
    t.rig.main().show();
    ECET& ecet = t.open();
    const int strip = ecet.TabStrip1->y() + ecet.TabStrip1->height();
    for (int e = 0; e < ECET::EventCount; ++e) {
        ecet.TabStrip1->setCurrentIndex(e);
        // Events are processed so that the newly current tab is laid out before it is measured.
        QCoreApplication::processEvents();
        QGroupBox* frame = ecet.tabs_[e].Frm_ECETEvents;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel;
        // The caption's rectangle is asked of the style, since a group box does not report where
        // its title is drawn.
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
        const int top = frame->mapTo(&ecet, label.topLeft()).y();
        // The caption must start at least 3 pixels below the bottom of the tab strip.
        QVERIFY2(top - strip >= 3, qPrintable(QStringLiteral("%1: caption at %2, tabs end at %3")
                                                  .arg(frame->title())
                                                  .arg(top)
                                                  .arg(strip)));
    }
}

void EcetTest::textBoxesScrollOnlyWhenTheirTextNeedsIt() {
    Editor t;
    ISMmain& main = t.rig.main();
    main.show();
    showFakePanel(main);
    ECET& ecet = t.open();
    const QList<QAbstractScrollArea*> boxes = {ecet.tabs_[0].TB_Payload, ecet.TB_EEPROMContent,
                                               ecet.TB_ErrorLog};
    // The boxes showing a vertical scroll bar, by name.
    const auto scrolling = [&] {
        QCoreApplication::processEvents();
        QStringList names;
        for (QAbstractScrollArea* box : boxes) {
            if (box->verticalScrollBar()->isVisible())
                names.append(box->objectName());
        }
        return names;
    };
    // Empty boxes show no bar.
    QCOMPARE(scrolling(), QStringList());
    // Text longer than a box brings its bar, so that all of it can be reached.
    setPayload(ecet, 0, QByteArray(40, 'x').append('\n').repeated(20));
    ecet.PB_GenerateRom->click();
    QCOMPARE(scrolling(), QStringList({"TB_Payload_0", "TB_EEPROMContent", "TB_ErrorLog"}));
    // Emptied again (fetching empties the image and the log), they show none.
    setPayload(ecet, 0, {});
    // Fetching empties the content and the log.
    ecet.tabs_[0].PB_GetData->click();
    QCOMPARE(scrolling(), QStringList());
}

QTEST_MAIN(EcetTest)
#include "tst_ecet.moc"
