/*
 * Qt Test cases for how the program writes and reads back its workspace file KRV.wsp, its settings
 * file KRV.ini and the chip configuration files, and for the messages it shows when one of these
 * is damaged, unwritable or not a file at all. workspaceBytes checks the byte layout of a
 * Workspace value without starting anything. Every other case builds a fresh test::Rig and
 * prepares the program folder, either by writing bytes or by putting a folder or named pipe where
 * a file should be. It then starts the main window through the rig and compares the dialog texts,
 * the restored state and the bytes left on disk. The data-driven cases take their rows from the
 * matching _data slot.
 */
#include "app/ismmain.h"
#include "app/krvform.h"
#include "app/preferences.h"
#include "app/settingsfile.h"
#include "app/terminal.h"
#include "app/workspacefile.h"
#include "common/programfolder.h"
#include "filefixtures.h"
#include "readable.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace krv;

namespace {

// A missing or unopenable file reads as an empty array, which compares unequal to any non-empty
// expected content.
QByteArray fileBytes(const QString& name) {
    QFile file(ProgramFolder::file(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file in the program folder with the given bytes. A failed QVERIFY returns from this
// helper only, so the calling case records the failure but runs on.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(ProgramFolder::file(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The first line every workspace file must carry, with its quotes and CRLF. A first line with any
// other version is refused with error 1226.
const QByteArray banner = "\"# KRV workspace file version 1.3.4\"\r\n";

} // namespace

class FilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workspaceBytes_data();
    void workspaceBytes();
    void savedWorkspaceRestoresAfterRestart();
    void wrongWorkspaceBannerIsReportedAndStartUpGoesOn();
    void failedWorkspaceSaveIsReported();
    void theProgrammerIsRestoredWhereItWas();
    void absurdWorkspaceValuesRestoreInView_data();
    void absurdWorkspaceValuesRestoreInView();
    void startUpGoesOnWithDefaultsWhenAFileIsNoFile_data();
    void startUpGoesOnWithDefaultsWhenAFileIsNoFile();
    void scanRangeFromTheSettingsIsWhatPreferencesAccept_data();
    void scanRangeFromTheSettingsIsWhatPreferencesAccept();
    void aPortTextTheSettingsCannotHoldIsRefused();
    void aConfigurationTextTheFileCannotHoldIsRefused_data();
    void aConfigurationTextTheFileCannotHoldIsRefused();
};

// The rows show the file layout. After the banner come eleven #TRUE#/#FALSE# flags, one per
// window. Next comes the script pane value, but only when the first flag (the terminal) is true,
// and then the numbers of each open window. In row two, flags 1 and 11 are true, so "1" follows,
// then the terminal's 15, 4500, 9705, 4110, then the Zenth panel's 300.5 and -60. In row three
// only flag 8 is true, so no pane value appears before its four numbers.
void FilesTest::workspaceBytes_data() {
    QTest::addColumn<QList<int>>("open");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("nothing open") << QList<int>{}
                                  << banner + QByteArray("#FALSE#\r\n").repeated(11);
    QTest::newRow("terminal with its pane, HC916 panel")
        << QList<int>{Workspace::Terminal, Workspace::FRM_Zenth}
        << banner + "#TRUE#\r\n" + QByteArray("#FALSE#\r\n").repeated(9) +
               "#TRUE#\r\n1\r\n15\r\n4500\r\n9705\r\n4110\r\n300.5\r\n-60\r\n";
    QTest::newRow("receiver test for board 2.x records its size")
        << QList<int>{Workspace::DruskV1rflink_LB2}
        << banner + QByteArray("#FALSE#\r\n").repeated(7) + "#TRUE#\r\n" +
               QByteArray("#FALSE#\r\n").repeated(3) + "15\r\n4500\r\n9705\r\n4110\r\n";
}

// scriptPane is 1 in every row, so its "1" appearing only in the terminal row shows it is written
// only with the terminal.
void FilesTest::workspaceBytes() {
    QFETCH(QList<int>, open);
    QFETCH(QByteArray, expected);
    Workspace workspace;
    workspace.scriptPane = 1;
    for (int window : open) {
        Workspace::Place& place = workspace.windows[window];
        // The Zenth panel gets a fraction and a negative value to show they are written as given;
        // its last two fields are not expected in the bytes at all.
        place = window == Workspace::FRM_Zenth ? Workspace::Place{true, 300.5, -60, 0, 0}
                                               : Workspace::Place{true, 15, 4500, 9705, 4110};
    }
    QCOMPARE(workspace.bytes(), expected);
}

// Saves a workspace with the terminal open, its script pane on and its frame moved, then starts a
// second main window and checks that all three come back.
void FilesTest::savedWorkspaceRestoresAfterRestart() {
    test::Rig rig;
    rig.writeSettings();
    ISMmain& first = rig.start();
    first.mnutoolsTerminal->trigger();
    auto* terminal = first.loadedForm<Terminal>(QStringLiteral("Terminal"));
    QVERIFY(terminal);
    terminal->En_ScriptWindow->setChecked(true);
    QMdiSubWindow* frame = first.frameOf(terminal);
    // In pixels this is left 20, top 10, width 300, height 560. The file receives top 150, left
    // 300, height 8400, width 4500, which is fifteen file units per pixel in this run (10×15,
    // 20×15, 560×15, 300×15).
    frame->setGeometry(20, 10, 300, 560);
    first.mnuSaveWorkspace->trigger();
    QCOMPARE(rig.messageTexts().last(), QStringLiteral("Workspace configuration has been saved."));
    QCOMPARE(fileBytes(QStringLiteral("KRV.wsp")), banner + "#TRUE#\r\n" +
                                                       QByteArray("#FALSE#\r\n").repeated(10) +
                                                       "1\r\n150\r\n300\r\n8400\r\n4500\r\n");

    // The restoring cases all start with these settings, under which the second start reads
    // KRV.wsp back.
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    ISMmain& second = rig.start();
    auto* restored = second.loadedForm<Terminal>(QStringLiteral("Terminal"));
    QVERIFY(restored);
    QVERIFY(second.Terminalon);
    QVERIFY(!second.SplashOn);
    QVERIFY(restored->En_ScriptWindow->isChecked());
    QVERIFY(restored->Script->isVisibleTo(restored));
    QCOMPARE(second.frameOf(restored)->geometry(), QRect(20, 10, 300, 560));
    // A child frame is never visible while its main window is hidden, so its visibility is
    // required only when the main window is shown.
    QVERIFY(second.frameOf(restored)->isVisible() || !second.isVisible());
}

// The banner differs only in its last version digit, yet exactly one message is shown and start-up
// carries on without restoring the terminal.
void FilesTest::wrongWorkspaceBannerIsReportedAndStartUpGoesOn() {
    test::Rig rig;
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    writeFile(QStringLiteral("KRV.wsp"), "\"# KRV workspace file version 1.3.3\"\r\n#TRUE#\r\n");
    ISMmain& main = rig.start();
    QCOMPARE(rig.dialogs().messages.size(), 1);
    QCOMPARE(rig.dialogs().messages.first().text,
             QStringLiteral(
                 "Error occured:1226,Incorrect workspace file version\r\nPlease save the workspace "
                 "again!"));
    QCOMPARE(rig.dialogs().messages.first().title, QStringLiteral("File open error"));
    QVERIFY(!main.Terminalon);
    // CB_Mode holding its three entries is taken as the sign that start-up went past the refused
    // file.
    QCOMPARE(main.CB_Mode->count(), 3);
}

void FilesTest::failedWorkspaceSaveIsReported() {
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    // A folder in the file's place: nothing can be written there.
    QVERIFY(QDir(rig.folder()).mkdir(QStringLiteral("KRV.wsp")));
    // Only the title and the framing of the message are fixed; the error number and reason in
    // between are left open.
    main.mnuSaveWorkspace->trigger();
    QCOMPARE(rig.dialogs().messages.last().title, QStringLiteral("File save error"));
    QVERIFY(rig.dialogs().messages.last().text.startsWith(QStringLiteral("Error occured:")));
    QVERIFY(rig.dialogs().messages.last().text.endsWith(QStringLiteral("\r\nPlease try again")));
    // A failed save leaves whatever stands at the path in place.
    QVERIFY(QFileInfo(ProgramFolder::file(QStringLiteral("KRV.wsp"))).isDir());
}

// Only the second flag is true, which brings back the EEPROM programmer window (EEPROMon) with
// four numbers and no script pane value.
void FilesTest::theProgrammerIsRestoredWhereItWas() {
    test::Rig rig;
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    const QByteArray workspace = banner + "#FALSE#\r\n#TRUE#\r\n" +
                                 QByteArray("#FALSE#\r\n").repeated(9) +
                                 "15\r\n4500\r\n9705\r\n4110\r\n";
    writeFile(QStringLiteral("KRV.wsp"), workspace);
    ISMmain& main = rig.start();
    QVERIFY(rig.dialogs().messages.isEmpty());
    QVERIFY(main.EEPROMon);
    QMdiSubWindow* frame = main.frameOf(main.loadedForm(QStringLiteral("eeprom")));
    QVERIFY(frame && !frame->isHidden());
    // The file order 15, 4500, 9705, 4110 reaches twipsRect as 4500, 15, 4110, 9705, so the two
    // take the values in a different order.
    QCOMPARE(frame->geometry(), twipsRect(4500, 15, 4110, 9705));
    main.mnuSaveWorkspace->trigger();
    // Saving again must give the same bytes, so the numbers round-trip without being reformatted.
    QCOMPARE(fileBytes(QStringLiteral("KRV.wsp")), workspace);
}

void FilesTest::absurdWorkspaceValuesRestoreInView_data() {
    // The terminal's top, left, height and width, as a damaged or hand-made file may hold them.
    QTest::addColumn<QByteArray>("values");
    // shownFirst picks whether the rig shows the main window before the workspace is restored;
    // restored says whether the terminal comes back at all.
    QTest::addColumn<bool>("shownFirst");
    QTest::addColumn<bool>("restored");
    QTest::newRow("huge width") << QByteArray("15\r\n4500\r\n9705\r\n1E11") << false << true;
    QTest::newRow("huge width, window shown first")
        << QByteArray("15\r\n4500\r\n9705\r\n1E11") << true << true;
    QTest::newRow("workspace-sized everything")
        << QByteArray("1E9\r\n1E9\r\n1E9\r\n1E9") << false << true;
    // 1E400 and -1E400 lie beyond a double, yet they still restore the window, clamped into view.
    QTest::newRow("beyond any number")
        << QByteArray("1E400\r\n-1E400\r\n1E400\r\n1E400") << true << true;
    QTest::newRow("negative") << QByteArray("-1E9\r\n-15\r\n-9705\r\n-1") << false << true;
    // Only this row and the next refuse the file: NaN and a quoted text are not taken as numbers.
    QTest::newRow("not a number") << QByteArray("15\r\n4500\r\nNaN\r\n4110") << false << false;
    QTest::newRow("text") << QByteArray("15\r\n\"wide\"\r\n9705\r\n4110") << true << false;
}

// Whatever the workspace file holds, a restored window lands in view, no smaller than its
// minimum and no larger than the workspace; a value that is no number is refused with a message.
void FilesTest::absurdWorkspaceValuesRestoreInView() {
    QFETCH(QByteArray, values);
    QFETCH(bool, shownFirst);
    QFETCH(bool, restored);
    test::Rig rig;
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    // The terminal's flag is true, its pane value is 0, and the row's four values follow with the
    // final CRLF the rows leave out.
    writeFile(QStringLiteral("KRV.wsp"), banner + "#TRUE#\r\n" +
                                             QByteArray("#FALSE#\r\n").repeated(10) + "0\r\n" +
                                             values + "\r\n");
    ISMmain& main = shownFirst ? rig.startShown() : rig.start();
    // Shown in both branches, so the size checks below measure against a laid-out viewport.
    main.show();
    QCOMPARE(main.Terminalon, restored);
    // A refused file gives exactly one message; a clamped one gives none.
    QCOMPARE(rig.dialogs().messages.size(), restored ? 0 : 1);
    if (!restored)
        return;
    QWidget* terminal = main.loadedForm(QStringLiteral("Terminal"));
    QMdiSubWindow* frame = main.frameOf(terminal);
    QVERIFY(frame && frame->isVisible());
    test::checkInWorkspace(terminal, QStringLiteral("Terminal"));
    const QSize area = main.mdiArea()->viewport()->size();
    // On failure the message prints the frame size and the viewport size, for example "9000x600 in
    // 1200x700".
    QVERIFY2(frame->width() <= area.width() && frame->height() <= area.height(),
             qPrintable(QStringLiteral("%1x%2 in %3x%4")
                            .arg(frame->width())
                            .arg(frame->height())
                            .arg(area.width())
                            .arg(area.height())));
    // The lower bound is the frame's minimumSizeHint, so clamping a tiny or negative size must not
    // shrink it below that.
    QVERIFY(frame->width() >= frame->minimumSizeHint().width() &&
            frame->height() >= frame->minimumSizeHint().height());
}

// A named pipe in the settings file's place kept the program from ever starting; a folder
// gave "Permission denied", even for root. The advice is for the file named: a save is refused
// there too until what stands there has gone.
void FilesTest::startUpGoesOnWithDefaultsWhenAFileIsNoFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("saved"); // what saving writes the file anew
    QTest::newRow("settings, named pipe") << "KRV.ini" << true << "a named pipe (FIFO)"
                                          << "the preferences";
    QTest::newRow("settings, folder") << "KRV.ini" << false << "a folder"
                                      << "the preferences";
    QTest::newRow("workspace, named pipe") << "KRV.wsp" << true << "a named pipe (FIFO)"
                                           << "the workspace";
    QTest::newRow("workspace, folder") << "KRV.wsp" << false << "a folder"
                                       << "the workspace";
}

// The settings are written only when the workspace is under test; otherwise the pipe or folder
// itself stands at KRV.ini.
void FilesTest::startUpGoesOnWithDefaultsWhenAFileIsNoFile() {
    QFETCH(QString, name);
    QFETCH(bool, pipe);
    QFETCH(QString, kind);
    QFETCH(QString, saved);
    test::Rig rig;
    if (name == QStringLiteral("KRV.wsp"))
        rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    const QString path = ProgramFolder::file(name);
    // Held until the case returns, past rig.start() and the checks.
    std::unique_ptr<test::FifoRelease> release;
    if (pipe) {
        QVERIFY(test::makeFifo(path));
        release = std::make_unique<test::FifoRelease>(path);
    } else {
        QVERIFY(QDir(rig.folder()).mkdir(name));
    }
    ISMmain& main = rig.start();
    // For the row "workspace, folder" this gives "Error occured:1228,<path> is a folder, not a
    // file", then CRLF and "Please remove it, then save the workspace again!". It is the one and
    // only message.
    QCOMPARE(rig.messageTexts(), QStringList{QStringLiteral("Error occured:1228,") + path +
                                             QStringLiteral(" is ") + kind +
                                             QStringLiteral(", not a file\r\nPlease remove it, "
                                                            "then save ") +
                                             saved + QStringLiteral(" again!")});
    QCOMPARE(rig.dialogs().messages.first().title, QStringLiteral("File open error"));
    // With KRV.ini unusable, the defaults hold: ports 1 to 8 and Pref_LoadWS 0.
    if (name == QStringLiteral("KRV.ini")) {
        QCOMPARE(main.Commport_min, QStringLiteral("1"));
        QCOMPARE(main.Commport_max, QStringLiteral("8"));
        QCOMPARE(main.Pref_LoadWS, 0L);
    }
    QVERIFY(!main.Terminalon);
    QCOMPARE(main.CB_Mode->count(), 3);
}

// The scan takes the range as whole port numbers and tries every port in it: "1e10" was an
// undefined conversion and "99999" a scan of hours. A port that is no number the Preferences
// window accepts (one number from 0 to 16) refuses the file with its one message, and the range
// stays the default.
// A port is read as the Preferences boxes read it: what they hold loads back, in the program's
// form, and what they could never hold refuses the file by line and item.
void FilesTest::scanRangeFromTheSettingsIsWhatPreferencesAccept_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("firstTaken");
    QTest::addColumn<QString>("lastTaken");
    QTest::addColumn<QString>("refusal");
    // firstTaken and lastTaken are what the main window holds after loading; refusal is the tail
    // of the single message, empty when none is shown.
    QTest::newRow("in range") << "2"
                              << "5"
                              << "2"
                              << "5"
                              << "";
    QTest::newRow("the range's ends") << "0"
                                      << "16"
                                      << "0"
                                      << "16"
                                      << "";
    QTest::newRow("letters after the number") << "3abc"
                                              << "9.6k"
                                              << "3abc"
                                              << "9.6k"
                                              << "";
    // A decimal comma is taken and held in the program's form, "2.5".
    QTest::newRow("a decimal comma") << "2,5"
                                     << "7"
                                     << "2.5"
                                     << "7"
                                     << "";
    QTest::newRow("beyond the range") << "1e10"
                                      << "99999"
                                      << "1"
                                      << "8"
                                      << " in line 2 (ComNr_min): \"1e10\" is not a port 0 to 16";
    QTest::newRow("below the range") << "-3"
                                     << "-1e300"
                                     << "1"
                                     << "8"
                                     << " in line 2 (ComNr_min): \"-3\" is not a port 0 to 16";
    QTest::newRow("no number") << "COM1"
                               << ""
                               << "1"
                               << "8"
                               << " in line 2 (ComNr_min): \"COM1\" is not a port 0 to 16";
    // The first port "2" is valid, yet it still falls back to "1": a refusal drops the whole file,
    // not just the bad item.
    QTest::newRow("the last port empty") << "2"
                                         << ""
                                         << "1"
                                         << "8"
                                         << " in line 5 (ComNr_max): \"\" is not a port 0 to 16";
    QTest::newRow("digits after a mark")
        << "2"
        << "4\u00B75"
        << "1"
        << "8"
        << " in line 5 (ComNr_max): \"4\u00B75\" is not a port 0 to 16";
}

void FilesTest::scanRangeFromTheSettingsIsWhatPreferencesAccept() {
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, firstTaken);
    QFETCH(QString, lastTaken);
    QFETCH(QString, refusal);
    test::Rig rig;
    writeFile(QStringLiteral("KRV.ini"), "\"" + Settings::banner().toLatin1() + "\"\r\n\"" +
                                             first.toLatin1() + "\"\r\n0\r\n0\r\n\"" +
                                             last.toLatin1() + "\"\r\n");
    ISMmain& main = rig.start();
    // An accepted file shows no message at all.
    QCOMPARE(rig.messageTexts(),
             refusal.isEmpty()
                 ? QStringList()
                 : QStringList{QStringLiteral("Error occured:380,Invalid property value") +
                               refusal + QStringLiteral("\r\nPlease save the preferences again!")});
    QCOMPARE(main.Commport_min, firstTaken);
    QCOMPARE(main.Commport_max, lastTaken);
}

// The settings file writes its texts between quotes without escaping: a port text holding a
// quote would end its item early and shift the options after it.
void FilesTest::aPortTextTheSettingsCannotHoldIsRefused() {
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    // Taken before the failed save, so the file can be checked byte for byte afterwards.
    const QByteArray before = fileBytes(QStringLiteral("KRV.ini"));
    main.mnuFilePreferences->trigger();
    auto* preferences = main.loadedForm<Preferences>(QStringLiteral("Preferences"));
    QVERIFY(preferences);
    // The text ends in a double quote, which the settings writer cannot put between its quotes.
    preferences->ComNr_min->setText(QStringLiteral("1\""));
    preferences->Save->click();
    QCOMPARE(rig.messageTexts(),
             QStringList{QStringLiteral(
                 "Error occured:1229,ComNr_min: the text \"1\"\" holds a double quote, which "
                 "the file cannot hold. Nothing was saved.\r\nPlease try again")});
    QCOMPARE(rig.dialogs().messages.first().title, QStringLiteral("File save error"));
    // The file is unchanged, the port keeps its old value "1", and Preferences stays open so the
    // text can be corrected.
    QCOMPARE(fileBytes(QStringLiteral("KRV.ini")), before);
    QCOMPARE(main.Commport_min, QStringLiteral("1"));
    QVERIFY(main.loadedForm<Preferences>(QStringLiteral("Preferences")));
}

// The chip configuration files meet the same writer: a centre frequency box holding a quote
// and a comma is refused, and no file is written.
void FilesTest::aConfigurationTextTheFileCannotHoldIsRefused_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("lineBreak");
    // lineBreak is what the message puts before "Please try again": a bare CR for the transmitter
    // and CRLF for the other two.
    QTest::newRow("transmitter") << "MivraV2"
                                 << "tc"
                                 << "FreqCenter: the text"
                                 << "\r";
    QTest::newRow("receiver") << "DruskV1"
                              << "rc"
                              << "FreqCenter: the text"
                              << "\r\n";
    QTest::newRow("transceiver") << "YambleV3"
                                 << "trc"
                                 << "FreqCenter: the text"
                                 << "\r\n";
}

void FilesTest::aConfigurationTextTheFileCannotHoldIsRefused() {
    QFETCH(QString, form);
    QFETCH(QString, extension);
    QFETCH(QString, subject);
    QFETCH(QString, lineBreak);
    test::Rig rig;
    // No settings are written; the case needs only the panels, not any restored state.
    rig.start();
    QWidget* panel = rig.main().form(form);
    QVERIFY(panel);
    // The text 868",1 holds a quote and a comma, which would end the item early and add one in the
    // file.
    panel->findChild<QLineEdit*>(QStringLiteral("FreqCenter"))->setText(QStringLiteral("868\",1"));
    const QString path = rig.folder() + QStringLiteral("/quote.") + extension;
    // The rig's file dialog hands back this path when the save asks where to write.
    rig.dialogs().files = {path};
    panel->findChild<QPushButton*>(QStringLiteral("ConfSave"))->click();
    QCOMPARE(rig.messageTexts(),
             QStringList{QStringLiteral("Error occured:1229,") + subject +
                         QStringLiteral(" \"868\",1\" holds a double quote, which the file "
                                        "cannot hold. Nothing was saved.") +
                         lineBreak + QStringLiteral("Please try again")});
    // A refused save must not even create the file.
    QVERIFY(!QFileInfo::exists(path));
}

// QTEST_MAIN builds main() to run FilesTest, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(FilesTest)
#include "tst_files.moc"
