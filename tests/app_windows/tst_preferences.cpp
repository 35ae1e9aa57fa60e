/*
 * Drives the Preferences window end to end: each test writes a settings file into the rig's
 * program folder, starts the main window, opens Preferences from the File menu and works its port
 * boxes, arrows, check boxes and buttons. Results are read in three places: the boxes themselves,
 * the main window's fields, and the raw bytes of KRV.ini, plus the messages the rig's dialogs
 * recorded. Calling rig.start() a second time starts a new main window that reads the file again,
 * so a save is checked both in memory and after a restart.
 */
#include "app/ismmain.h"
#include "app/preferences.h"
#include "app/updown.h"
#include "common/programfolder.h"
#include "testsupport.h"
#include "textpaths.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <utility>

using namespace krv;

namespace {

// Reads KRV.ini whole. An empty array stands for any file that cannot be opened, so a comparison
// with bytes taken earlier shows whether anything was written.
QByteArray settingsBytes() {
    QFile file(ProgramFolder::file(QStringLiteral("KRV.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Select all first, so the text replaces everything in the box instead of being inserted at the
// cursor; the path decides whether it arrives key by key, pasted or as one input-method commit.
void enterText(QLineEdit* box, const QString& text, test::TextPath path) {
    box->setFocus();
    box->selectAll();
    test::replaceSelection(box, text, path);
}

// Triggers File > Preferences and returns the form loaded under that name. Callers dereference the
// result without a null check.
Preferences* openPreferences(ISMmain& main) {
    main.mnuFilePreferences->trigger();
    return main.loadedForm<Preferences>(QStringLiteral("Preferences"));
}

} // namespace

class PreferencesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheMainWindowsValues();
    void portBoxesClamp_data();
    void portBoxesClamp();
    void upArrowNeverPassesTheLastPort();
    void saveWritesTheFileAndSurvivesARestart();
    void cancelChangesNothing();
    void failedSaveKeepsTheWindowOpen();
    void aTypedPortIsOneReadingOnEveryPath_data();
    void aTypedPortIsOneReadingOnEveryPath();
    void aPortTheBoxesCouldNeverHoldIsRefusedAtSave();
};

// The values written before start show up as they were written: 3 and 7 in the port boxes, LoadWS
// clear and CCautoLoad checked.
void PreferencesTest::opensWithTheMainWindowsValues() {
    test::Rig rig;
    rig.writeSettings(QStringLiteral("3"), QStringLiteral("7"), 0, 1);
    Preferences* preferences = openPreferences(rig.start());
    QCOMPARE(preferences->ComNr_min->text(), QStringLiteral("3"));
    QCOMPARE(preferences->ComNr_max->text(), QStringLiteral("7"));
    QVERIFY(!preferences->LoadWS->isChecked());
    QVERIFY(preferences->CCautoLoad->isChecked());
    QCOMPARE(preferences->TabStrip1->count(), 2);
    QCOMPARE(preferences->TabStrip1->tabText(1), QStringLiteral("Startup options"));
    QVERIFY(preferences->Frame_pref_tabs[1]->isVisibleTo(preferences));
    QVERIFY(!preferences->Frame_pref_tabs[2]->isVisibleTo(preferences));
    // The tab bar counts from 0 but CurrentTab and Frame_pref_tabs count from 1, so tab index 1 is
    // CurrentTab 2 and shows frame 2 in place of frame 1.
    preferences->TabStrip1->setCurrentIndex(1);
    QCOMPARE(preferences->CurrentTab, 2);
    QVERIFY(preferences->Frame_pref_tabs[2]->isVisibleTo(preferences));
    QVERIFY(!preferences->Frame_pref_tabs[1]->isVisibleTo(preferences));
}

// Only a number outside 0..16 is changed as it is set: 20 becomes 16 and -3 becomes 0. Text
// without a whole number, such as "abc" or "2.5", is left as it stands for Save to judge.
void PreferencesTest::portBoxesClamp_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("above 16") << "20"
                              << "16";
    QTest::newRow("below 0") << "-3"
                             << "0";
    QTest::newRow("no number") << "abc"
                               << "abc";
    QTest::newRow("fraction") << "2.5"
                              << "2.5";
}

void PreferencesTest::portBoxesClamp() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    test::Rig rig;
    rig.writeSettings();
    Preferences* preferences = openPreferences(rig.start());
    // setText is the program's path into the box rather than typing, and it is clamped all the
    // same.
    preferences->ComNr_max->setText(typed);
    QCOMPARE(preferences->ComNr_max->text(), shown);
}

// With From and To both at 4, neither arrow moves past the other: From cannot rise above 4 and To
// cannot drop below 4. Once To is raised to 5, From can follow to 5.
void PreferencesTest::upArrowNeverPassesTheLastPort() {
    test::Rig rig;
    rig.writeSettings(QStringLiteral("4"), QStringLiteral("4"));
    Preferences* preferences = openPreferences(rig.start());
    preferences->UpDown1->upArrow()->click();
    QCOMPARE(preferences->ComNr_min->text(), QStringLiteral("4"));
    preferences->UpDown2->downArrow()->click();
    QCOMPARE(preferences->ComNr_max->text(), QStringLiteral("4"));
    preferences->UpDown2->upArrow()->click();
    preferences->UpDown1->upArrow()->click();
    QCOMPARE(preferences->ComNr_min->text(), QStringLiteral("5"));
}

void PreferencesTest::saveWritesTheFileAndSurvivesARestart() {
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    Preferences* preferences = openPreferences(main);
    // setText does not keep From at or below To the way the arrows do, so From 5 and To 3 reach
    // Save and are written as they stand.
    preferences->ComNr_min->setText(QStringLiteral("5"));
    preferences->ComNr_max->setText(QStringLiteral("3"));
    preferences->CCautoLoad->setChecked(true);
    preferences->Save->click();
    // The file is CRLF lines: the quoted version line, the quoted From port, LoadWS, CCautoLoad
    // and the quoted To port.
    QCOMPARE(settingsBytes(),
             QByteArray("\"# KRV ini file version 2.2.0\"\r\n\"5\"\r\n0\r\n1\r\n\"3\"\r\n"));
    QCOMPARE(main.Commport_min, QStringLiteral("5"));
    QCOMPARE(main.Commport_max, QStringLiteral("3"));
    QCOMPARE(main.Pref_CCautoLoad, 1);
    QVERIFY(!main.loadedForm(QStringLiteral("Preferences")));
    QVERIFY(rig.dialogs().messages.isEmpty());

    // The second start reads the file Save wrote, so these values come from disk and not from the
    // first window's memory.
    ISMmain& restarted = rig.start();
    QCOMPARE(restarted.Commport_min, QStringLiteral("5"));
    QCOMPARE(restarted.Commport_max, QStringLiteral("3"));
    QCOMPARE(restarted.Pref_CCautoLoad, 1);
    QCOMPARE(restarted.Pref_LoadWS, 0);
}

// Exit drops the edits: the file keeps its bytes and the main window keeps the default port 1 and
// LoadWS 0.
void PreferencesTest::cancelChangesNothing() {
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    const QByteArray before = settingsBytes();
    Preferences* preferences = openPreferences(main);
    preferences->ComNr_min->setText(QStringLiteral("9"));
    preferences->LoadWS->setChecked(true);
    preferences->Exit->click();
    QCOMPARE(settingsBytes(), before);
    QCOMPARE(main.Commport_min, QStringLiteral("1"));
    QCOMPARE(main.Pref_LoadWS, 0);
    QVERIFY(!main.loadedForm(QStringLiteral("Preferences")));
}

void PreferencesTest::failedSaveKeepsTheWindowOpen() {
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    Preferences* preferences = openPreferences(main);
    // A folder now stands at KRV.ini, so Save cannot write the file; one error message follows and
    // the window stays open with the port in force unchanged.
    QVERIFY(QFile::remove(ProgramFolder::file(QStringLiteral("KRV.ini"))));
    QVERIFY(QDir(rig.folder()).mkdir(QStringLiteral("KRV.ini")));
    preferences->ComNr_min->setText(QStringLiteral("2"));
    preferences->Save->click();
    QCOMPARE(rig.dialogs().messages.size(), 1);
    QCOMPARE(rig.dialogs().messages.first().title, QStringLiteral("File save error"));
    QVERIFY(rig.dialogs().messages.first().text.startsWith(QStringLiteral("Error occured:")));
    QVERIFY(rig.dialogs().messages.first().text.endsWith(QStringLiteral("\r\nPlease try again")));
    QVERIFY(main.loadedForm(QStringLiteral("Preferences")));
    QCOMPARE(main.Commport_min, QStringLiteral("1"));
}

// Whatever path a port text takes into its box, Save reaches one outcome: the text the box holds
// is written, and the next start reads it back as the box holds it; or the box is refused by
// name, nothing is written and the port in force stays. A clamp while typing ("43" of "434‧5"
// turns into "16") is part of the typing, not a port in force.
void PreferencesTest::aTypedPortIsOneReadingOnEveryPath_data() {
    // Columns are added before any row, as QTest requires, and each row lists its values in column
    // order: typed, saved, path.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved"); // empty: refused
    const QList<std::pair<const char*, test::TextPath>> paths{
        {"keys", test::TextPath::KeyByKey},
        {"paste", test::TextPath::Pasted},
        {"input method", test::TextPath::Whole}};
    // A comma is read as a decimal point ("2,5" is saved as "2.5"), 20 is clamped to 16, and text
    // that already holds a port ("3abc", "9.6k") is saved as typed.
    const QList<std::pair<QString, QString>> cases{
        {QStringLiteral("3abc"), QStringLiteral("3abc")},
        {QStringLiteral("9.6k"), QStringLiteral("9.6k")},
        {QStringLiteral("2,5"), QStringLiteral("2.5")},
        {QStringLiteral("20"), QStringLiteral("16")},
        {QStringLiteral("434\u20275"), QString()},
        {QStringLiteral("1 2"), QString()},
        {QStringLiteral("abc"), QString()},
    };
    QTest::addColumn<int>("path");
    // Seven cases over three paths make 21 rows, named like "20 paste".
    for (const auto& [typed, saved] : cases)
        for (const auto& [name, path] : paths)
            QTest::addRow("%s %s", qPrintable(typed), name) << typed << saved << int(path);
}

void PreferencesTest::aTypedPortIsOneReadingOnEveryPath() {
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QFETCH(int, path);
    test::Rig rig;
    rig.writeSettings(QStringLiteral("2"), QStringLiteral("8"));
    ISMmain& main = rig.start();
    const QByteArray before = settingsBytes();
    Preferences* preferences = openPreferences(main);
    // Messages shown while typing are cleared so that only what Save shows is counted.
    enterText(preferences->ComNr_min, typed, test::TextPath(path));
    rig.dialogs().messages.clear();
    preferences->Save->click();
    // A refusal puts the From box back to the port in force, 2, and writes nothing.
    if (saved.isEmpty()) {
        QCOMPARE(rig.dialogs().messages.size(), 1);
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("Incorrect number"));
        QVERIFY2(rig.dialogs().messages[0].text.startsWith(QStringLiteral("The box \"From\"")),
                 qPrintable(rig.dialogs().messages[0].text));
        QCOMPARE(settingsBytes(), before);
        QCOMPARE(preferences->ComNr_min->text(), QStringLiteral("2"));
        QCOMPARE(main.Commport_min, QStringLiteral("2"));
        return;
    }
    QCOMPARE(rig.dialogs().messages.size(), 0);
    QCOMPARE(main.Commport_min, saved);
    // After the restart no message appears, To is still 8, and a newly opened Preferences window
    // shows the saved text.
    ISMmain& restarted = rig.start();
    QCOMPARE(rig.dialogs().messages.size(), 0);
    QCOMPARE(restarted.Commport_min, saved);
    QCOMPARE(restarted.Commport_max, QStringLiteral("8"));
    QCOMPARE(openPreferences(restarted)->ComNr_min->text(), saved);
}

// A text the program put into a box without a number in it is no port: Save names the box and
// writes nothing.
void PreferencesTest::aPortTheBoxesCouldNeverHoldIsRefusedAtSave() {
    // The error number and the range 0 to 16 are part of the exact text; the window stays open and
    // To keeps port 1.
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    const QByteArray before = settingsBytes();
    Preferences* preferences = openPreferences(main);
    preferences->ComNr_max->setText(QStringLiteral("abc"));
    preferences->Save->click();
    QCOMPARE(rig.messageTexts(),
             QStringList{QStringLiteral("Error occured:380,Invalid property value in ComNr_max: "
                                        "\"abc\" is not a port 0 to 16\r\nPlease try again")});
    QCOMPARE(settingsBytes(), before);
    QCOMPARE(main.Commport_max, QStringLiteral("1"));
    QVERIFY(main.loadedForm(QStringLiteral("Preferences")));
}

QTEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
