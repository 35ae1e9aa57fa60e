/*
 * Checks that each save command of the program handles trouble without losing a file: chip
 * configuration panels, Preferences, the workspace, the terminal script, the C header generator,
 * the EEPROM image and the register console's saves. saveThrough maps a window name to the button
 * or menu command that saves it, and each test first loads the rig's dialogs with the file name
 * and the answers to give. The tests cover a full disk, text outside Latin-1, something other than
 * a regular file at the name, and the question asked before replacing a file. They then compare
 * the file's bytes, the folder's listing, what stands at the path and the messages recorded.
 */
#include "app/ismmain.h"
#include "common/filekind.h"
#include "filefixtures.h"
#include "fulldisk.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <utility>

using namespace krv;

namespace {

// Empty when the path cannot be opened, so a missing file and a folder both read as empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves through the window's own command: a chip panel's "Save configuration", the terminal's
// script "Save", the Preferences' "Save & Exit", the File menu's "Save workspace", the header
// generator's "Save" with the HR651 panel open, the EEPROM programmer's image save or the register
// console's window setup save. A `typed` text is what the user typed first into the window's
// own text: the script pane, the worksheet, a port, notes or a centre frequency. A window
// named with a button ("SPI/SaveTXff") saves through that button.
void saveThrough(ISMmain& main, const QString& window, const QString& typed = QString()) {
    // A name such as "SPI/SaveTXff" splits into the form "SPI" and its button "SaveTXff".
    if (window.contains(u'/')) {
        QWidget* form = main.form(window.section(u'/', 0, 0));
        QVERIFY(form);
        auto* save = form->findChild<QPushButton*>(window.section(u'/', 1));
        QVERIFY(save);
        // click() does nothing on a disabled button, so the button is enabled first whatever state
        // the form left it in.
        save->setEnabled(true);
        save->click();
        return;
    }
    if (window == QStringLiteral("workspace")) {
        main.mnuSaveWorkspace->trigger();
        return;
    }
    if (window == QStringLiteral("header generator")) {
        // The generator is opened with the HR651 panel showing, and a typed text goes into that
        // panel's FreqCenter box.
        main.DruskV1_show();
        if (!typed.isEmpty())
            main.form(QStringLiteral("DruskV1"))
                ->findChild<QLineEdit*>(QStringLiteral("FreqCenter"))
                ->setText(typed);
        main.mnuGenCHeader->trigger();
        QWidget* generator = main.loadedForm(QStringLiteral("Frm_GenHeader"));
        // A failed QVERIFY returns only from this helper; the calling test goes on and fails on
        // the messages and file checks that follow.
        QVERIFY(generator);
        generator->findChild<QPushButton*>(QStringLiteral("PB_Save"))->click();
        return;
    }
    QWidget* form = main.form(window);
    QVERIFY(form);
    if (window == QStringLiteral("Terminal")) {
        form->findChild<QPlainTextEdit*>(QStringLiteral("Script"))
            ->setPlainText(typed.isEmpty() ? QStringLiteral("Z3\nH3\n") : typed);
        form->findChild<QPushButton*>(QStringLiteral("SaveScript"))->click();
        return;
    }
    if (!typed.isEmpty()) {
        // For the EEPROM window the typed text goes to its WorkSheet pane instead, and the box
        // name picked here is not used.
        const char* box = window == QStringLiteral("Preferences") ? "ComNr_min"
                          : window == QStringLiteral("SPI")       ? "GuiNotes"
                                                                  : "FreqCenter";
        if (window == QStringLiteral("eeprom"))
            form->findChild<QPlainTextEdit*>(QStringLiteral("WorkSheet"))->setPlainText(typed);
        else
            form->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(typed);
    }
    if (window == QStringLiteral("Preferences")) {
        form->findChild<QPushButton*>(QStringLiteral("Save"))->click();
    } else if (window == QStringLiteral("eeprom")) {
        auto* save = form->findChild<QPushButton*>(QStringLiteral("SaveEEFile"));
        save->setEnabled(true);
        save->click();
    } else if (window == QStringLiteral("SPI")) {
        form->findChild<QPushButton*>(QStringLiteral("SaveGUI"))->click();
    } else {
        form->findChild<QPushButton*>(QStringLiteral("ConfSave"))->click();
    }
}

// What stands at the path itself, a link not followed: its kind and its file's number.
std::pair<FileKind, quint64> standingAt(const QString& path) {
    // lstat does not follow a link, so a link is reported as a link and its own inode number is
    // taken. Comparing the number as well as the kind shows that nothing else was put in its
    // place. A path lstat cannot read is reported as Missing with number 0.
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {FileKind::Missing, 0};
    return {kindOf(status.st_mode), status.st_ino};
}

} // namespace

class SavingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveOnAFullDiskKeepsTheOldFile_data();
    void saveOnAFullDiskKeepsTheOldFile();
    void configurationSaveAsksBeforeReplacing_data();
    void configurationSaveAsksBeforeReplacing();
    void textOutsideLatin1IsRefusedWhole_data();
    void textOutsideLatin1IsRefusedWhole();
    void onlyARegularFileIsReplaced_data();
    void onlyARegularFileIsReplaced();
};

// existing tells whether an old file stands at the name; when it is false, the test also checks
// that the failed save does not create one.
void SavingTest::saveOnAFullDiskKeepsTheOldFile_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("existing");
    QTest::newRow("HC913 configuration over a file") << "YambleV3"
                                                     << "old.trc" << true;
    QTest::newRow("HC916 configuration, new name") << "FRM_Zenth"
                                                   << "new.lrc" << false;
    QTest::newRow("HR651 configuration over a file") << "DruskV1"
                                                     << "old.rc" << true;
    QTest::newRow("HR658 configuration, new name") << "Ovalt"
                                                   << "new.rc2" << false;
    QTest::newRow("preferences") << "Preferences"
                                 << "KRV.ini" << true;
    QTest::newRow("workspace") << "workspace"
                               << "KRV.wsp" << true;
    QTest::newRow("terminal script") << "Terminal"
                                     << "old.txt" << true;
    QTest::newRow("C header over a file") << "header generator"
                                          << "Setup_HR651.h" << true;
    QTest::newRow("HT531 configuration over a file") << "MivraV2"
                                                     << "old.tc" << true;
    QTest::newRow("EEPROM image over a file") << "eeprom"
                                              << "old.asc" << true;
    QTest::newRow("console window setup over a file") << "SPI"
                                                      << "old.txt" << true;
}

void SavingTest::saveOnAFullDiskKeepsTheOldFile() {
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(bool, existing);
    test::Rig rig;
    // FullDisk puts a small filesystem under the program folder; where it cannot be mounted the
    // test is skipped instead of failing.
    test::FullDisk disk(rig.folder());
    if (!disk.mounted())
        QSKIP("this machine does not let the test mount a small filesystem");
    rig.writeSettings();
    ISMmain& main = rig.start();
    const QString path = rig.folder() + u'/' + file;
    // The old file is created only if missing, because files such as KRV.ini may already be there
    // after writeSettings.
    if (existing && !QFile::exists(path)) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\r\n");
    }
    // The window is opened while the disk still has room (the console creates its database).
    if (window != QStringLiteral("workspace") && window != QStringLiteral("header generator"))
        QVERIFY(main.form(window));
    const QByteArray before = contents(path);
    // The listing after the save must be the listing before plus the filler file the full disk
    // leaves, so no temporary or partial file may remain.
    QStringList entries = QDir(rig.folder()).entryList(QDir::Files);
    entries.append(QStringLiteral("filler"));
    entries.sort();
    disk.fill();
    rig.dialogs().messages.clear();
    // The file dialog answers with the target path, and older messages are cleared so last() is
    // the save's own error.
    rig.dialogs().files = {path};

    saveThrough(main, window);

    QVERIFY(!rig.dialogs().messages.isEmpty());
    // The transmitter panels break their message lines with CR alone.
    const QString lineBreak =
        window == QStringLiteral("MivraV2") ? QStringLiteral("\r") : QStringLiteral("\r\n");
    QCOMPARE(rig.dialogs().messages.last().text, QStringLiteral("Error occured:61,Disk full") +
                                                     lineBreak +
                                                     QStringLiteral("Please try again"));
    QCOMPARE(rig.dialogs().messages.last().title, QStringLiteral("File save error"));
    QVERIFY(
        !rig.messageTexts().contains(QStringLiteral("Workspace configuration has been saved.")));
    // The file exists afterwards exactly when it existed before, and its bytes are unchanged.
    QCOMPARE(QFile::exists(path), existing);
    QCOMPARE(contents(path), before);
    // Nothing half-written is left behind either.
    QStringList after = QDir(rig.folder()).entryList(QDir::Files);
    after.sort();
    QCOMPARE(after, entries);
    // A failed Preferences save keeps its window open.
    if (window == QStringLiteral("Preferences"))
        QVERIFY(main.loadedForm(window));
}

// HC913 and HC916 share one dialog title; the HR panels name their chip in theirs.
void SavingTest::configurationSaveAsksBeforeReplacing_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::newRow("HC913") << "YambleV3"
                           << "old.trc"
                           << "Save Transceiver Configuration File";
    QTest::newRow("HC916") << "FRM_Zenth"
                           << "old.lrc"
                           << "Save Transceiver Configuration File";
    QTest::newRow("HR651") << "DruskV1"
                           << "old.rc"
                           << "Save HR651 Configuration File";
    QTest::newRow("HR658") << "Ovalt"
                           << "old.rc2"
                           << "Save HR658 Configuration File";
}

void SavingTest::configurationSaveAsksBeforeReplacing() {
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(QString, title);
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    const QString path = rig.folder() + u'/' + file;
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\r\n");
    }
    rig.dialogs().messages.clear();

    // "No" goes back to the dialog, here cancelled: nothing is written.
    rig.dialogs().files = {path};
    // The one answer is No to the replace question.
    rig.dialogs().answers = {Dialogs::Answer::No};
    saveThrough(main, window);
    QCOMPARE(rig.dialogs().messages.size(), 1);
    const auto question = rig.dialogs().messages.first();
    QCOMPARE(question.text,
             file + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
    QCOMPARE(question.title, title);
    QCOMPARE(question.icon, Dialogs::Icon::Exclamation);
    QCOMPARE(question.buttons, Dialogs::Buttons::YesNo);
    // Two file requests: the first, answered with the path, and the one reopened after No.
    QCOMPARE(rig.dialogs().fileRequests.size(), 2);
    QCOMPARE(contents(path), QByteArray("the old file\r\n"));

    // A name typed without its extension is the same file, and "Yes" replaces it.
    rig.dialogs().files = {path.left(path.lastIndexOf(u'.'))};
    rig.dialogs().answers = {Dialogs::Answer::Yes};
    saveThrough(main, window);
    QCOMPARE(rig.dialogs().messages.size(), 2);
    // The file now starts with the program's own header line in place of the old text.
    QVERIFY(contents(path).startsWith("\"# KRV "));
}

// Every saver turns its text into single-byte bytes through one check: a character outside
// Latin-1 is refused with one message naming what holds it, and the old file stays as it was.
void SavingTest::textOutsideLatin1IsRefusedWhole_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("holder");
    // The same script text appears in the typed column and, quoted, in the holder's name.
    const QString script = QStringLiteral("i\u20AC\u4E2D");
    QTest::newRow("terminal script")
        << "Terminal"
        << "old.txt" << script << "The script pane: the text \"i\u20AC\u4E2D\"";
    // The worksheet holds Latin-1 characters too, including the accented e, but one character
    // outside Latin-1 is enough to refuse the whole text.
    QTest::newRow("EEPROM worksheet")
        << "eeprom"
        << "old.asc" << QStringLiteral("01 02 caf\u00E9 \u20AC \u4E2D")
        << "The worksheet: the text \"01 02 caf\u00E9 \u20AC \u4E2D\"";
    QTest::newRow("preferences") << "Preferences"
                                 << "KRV.ini" << QStringLiteral("1\u20AC") << "ComNr_min";
    QTest::newRow("C header") << "header generator"
                              << "Setup_HR651.h" << QStringLiteral("435\u2126") << "The header";
    QTest::newRow("HT531 configuration") << "MivraV2"
                                         << "old.tc" << QStringLiteral("868\u20AC") << "FreqCenter";
    QTest::newRow("HC913 configuration")
        << "YambleV3"
        << "old.trc" << QStringLiteral("868\u20AC") << "FreqCenter";
    QTest::newRow("console window setup")
        << "SPI"
        << "old.txt" << QStringLiteral("bench \u20AC") << "Line 2 (the notes)";
}

void SavingTest::textOutsideLatin1IsRefusedWhole() {
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(QString, holder);
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    const QString path = rig.folder() + u'/' + file;
    if (!QFile::exists(path)) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\r\n");
    }
    const QByteArray before = contents(path);
    rig.dialogs().messages.clear();
    rig.dialogs().files = {path};
    // Yes answers any replace question, so the save reaches the Latin-1 check on its way to an
    // existing file.
    rig.dialogs().answers = {Dialogs::Answer::Yes};

    saveThrough(main, window, typed);

    // Filtering on 1229 keeps only the refusal, and there must be exactly one.
    const QStringList shown = rig.messageTexts().filter(QStringLiteral("1229"));
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("Error occured:1229,") + holder),
             qPrintable(shown[0]));
    QVERIFY2(shown[0].contains(QStringLiteral("(single-byte Latin-1 text only), which the file "
                                              "cannot hold. Nothing was saved.")),
             qPrintable(shown[0]));
    QCOMPARE(rig.dialogs().messages.last().title, QStringLiteral("File save error"));
    QCOMPARE(contents(path), before);
}

// Every save follows a link to the file it leads to, and replaces only a regular file: a device,
// a named pipe, a socket, a folder or a loop of links at the name (or where a link leads) is
// refused with one message naming the path and what it is, stands as it stood, and no message
// says it saved. A link to a regular file stays a link, and the file it leads to holds what was
// saved.
void SavingTest::onlyARegularFileIsReplaced_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("standing");
    const std::pair<const char*, const char*> savers[] = {
        {"YambleV3", "old.trc"},
        {"FRM_Zenth", "old.lrc"},
        {"DruskV1", "old.rc"},
        {"Ovalt", "old.rc2"},
        {"MivraV2", "old.tc"},
        {"PelkoV1", "old.tc1"},
        {"HT539", "old.tc2"},
        {"Preferences", "KRV.ini"},
        {"workspace", "KRV.wsp"},
        {"SPI/SaveGUI", "gui.txt"},
        {"SPI/SaveSettings", "chip.txt"},
        {"SPI/SaveTXff", "fifo.txt"},
        {"SPI/SaveBatch", "batch.txt"},
        {"eeprom", "image.asc"},
        {"Terminal", "script.txt"},
        {"header generator", "Setup_HR651.h"},
    };
    // Sixteen savers over six standings make 96 rows, named like "SPI/SaveGUI, a folder".
    for (const auto& [window, file] : savers)
        for (const char* standing : {"a link to a device", "a named pipe", "a socket", "a folder",
                                     "a link to itself", "a link to a file"})
            QTest::addRow("%s, %s", window, standing) << window << file << standing;
}

void SavingTest::onlyARegularFileIsReplaced() {
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(QString, standing);
    test::Rig rig;
    rig.writeSettings();
    ISMmain& main = rig.start();
    // Opened first: the console makes its database, and the settings are read, as they stand.
    if (window != QStringLiteral("workspace") && window != QStringLiteral("header generator"))
        QVERIFY(main.form(window.section(u'/', 0, 0)));
    // The device node and the link target are kept outside the program folder, so the folder
    // listing only shows what stands at the name.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString path = rig.folder() + u'/' + file;
    // Whatever the rig left at the name is removed so that the row's kind can be placed there.
    QFile::remove(path);
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    std::unique_ptr<test::DeviceNode> device;
    std::unique_ptr<test::SocketFile> socket;
    QString kind;
    // The name is a link to a device node; the refusal names the device, which is what the link
    // leads to.
    if (standing == u"a link to a device") {
        device = std::make_unique<test::DeviceNode>(elsewhere.path());
        QVERIFY(device->made());
        QVERIFY(QFile::link(device->path(), path));
        kind = QStringLiteral("a device");
    } else if (standing == u"a named pipe") {
        QVERIFY(test::makeFifo(path));
        kind = QStringLiteral("a named pipe (FIFO)");
    } else if (standing == u"a socket") {
        socket = std::make_unique<test::SocketFile>(path);
        // A Unix socket path has a length limit, so a deep program folder can make the socket
        // impossible to create.
        if (!socket->made())
            QSKIP("the program folder's path is too long for a socket");
        kind = QStringLiteral("a socket");
    } else if (standing == u"a link to itself") {
        // It leads to no file: its last link would become the file.
        QVERIFY(QFile::link(path, path));
        kind = QStringLiteral("a symbolic link");
    } else if (standing == u"a folder") {
        // The folder gets a file inside, a copy of this source, so the test can check that the
        // folder was not emptied.
        QVERIFY(QDir(rig.folder()).mkdir(file));
        QVERIFY(QFile::copy(QFINDTESTDATA("tst_saving.cpp"), path + QStringLiteral("/inside")));
        kind = QStringLiteral("a folder");
    } else {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file\r\n");
        old.close();
        QVERIFY(QFile::link(target, path));
    }
    const std::pair<FileKind, quint64> before = standingAt(path);
    // System is included so pipes, sockets and dangling links appear in the listing.
    const QStringList entries = QDir(rig.folder()).entryList(QDir::AllEntries | QDir::System);
    rig.dialogs().messages.clear();
    rig.dialogs().files = {path};
    rig.dialogs().answers = {Dialogs::Answer::Yes};

    saveThrough(main, window);

    const QStringList shown = rig.messageTexts();
    // In every row the folder lists the same names afterwards, so nothing was added or renamed.
    QCOMPARE(QDir(rig.folder()).entryList(QDir::AllEntries | QDir::System), entries);
    // Success: no error message, the name is still a link to the same target, and the target now
    // holds new text that is not empty.
    if (kind.isEmpty()) {
        QVERIFY2(shown.filter(QStringLiteral("Error occured")).isEmpty(),
                 qPrintable(shown.join(u'|')));
        QVERIFY(QFileInfo(path).isSymLink());
        QCOMPARE(QFileInfo(path).symLinkTarget(), target);
        const QByteArray written = contents(target);
        QVERIFY(!written.isEmpty());
        QVERIFY(written != "the old file\r\n");
        return;
    }
    // No message with "saved" in it may follow a refusal.
    QVERIFY2(shown.filter(QStringLiteral("saved")).isEmpty(), qPrintable(shown.join(u'|')));
    const QStringList refusals = shown.filter(QStringLiteral("Error occured:1228,"));
    QCOMPARE(refusals.size(), 1);
    // The refusal names the full path and its kind, then ", not a file" and a CR.
    QVERIFY2(refusals[0].startsWith(QStringLiteral("Error occured:1228,") + path +
                                    QStringLiteral(" is ") + kind +
                                    QStringLiteral(", not a file\r")),
             qPrintable(refusals[0]));
    QCOMPARE(rig.dialogs().messages.last().title, QStringLiteral("File save error"));
    // What stands at the name keeps its kind and inode number.
    QCOMPARE(standingAt(path), before);
    // The link still leads to the device, and the device is as it was.
    if (device) {
        QCOMPARE(QFileInfo(path).symLinkTarget(), device->path());
        QVERIFY(device->unchanged());
    }
    // The folder still holds exactly its one file.
    if (standing == u"a folder")
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("inside")});
}

QTEST_MAIN(SavingTest)
#include "tst_saving.moc"
