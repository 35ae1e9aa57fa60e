#include "app/version.h"
#include "filefixtures.h"
#include "programenvironment.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace krv;

namespace {

struct Ran {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program as a user would, in `folder`, with its program folder in folder/program;
// code -1 when it has not ended within the time (a window was left running).
Ran runKrv(const QString& folder, const QStringList& arguments, const QProcessEnvironment& env,
           int ms = krv::test::waitLimitMs()) {
    QProcess krv;
    krv.setWorkingDirectory(folder);
    krv.setProcessEnvironment(env);
    krv.start(QStringLiteral(KRV_EXECUTABLE), arguments);
    // The loop runs meanwhile: a simulated board in this process answers the scan.
    const bool ended = krv.waitForStarted() &&
                       test::waitUntil([&krv] { return krv.state() == QProcess::NotRunning; }, ms);
    if (!ended) {
        krv.kill();
        krv.waitForFinished();
        return {};
    }
    return {krv.exitStatus() == QProcess::NormalExit ? krv.exitCode() : -1,
            QString::fromLocal8Bit(krv.readAllStandardOutput()),
            QString::fromLocal8Bit(krv.readAllStandardError())};
}

} // namespace

// The program answers its command line as a Linux program does, before any window: help and
// version on stdout, a refusal as one line on stderr with exit code 2, nothing written.
class CommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpListsEveryOptionOnALine();
    void versionIsTheAboutBoxOne();
    void aBadOptionIsRefusedByName_data();
    void aBadOptionIsRefusedByName();
    void answersNeedNoDisplay();
    void aScreenshotRunSaysWhetherItWroteThePicture_data();
    void aScreenshotRunSaysWhetherItWroteThePicture();
    void aScreenshotReplacesOnlyARegularFile_data();
    void aScreenshotReplacesOnlyARegularFile();
    void aPortOnNoSerialDeviceSaysWhatItNames_data();
    void aPortOnNoSerialDeviceSaysWhatItNames();
    void aRelativePortOpensTheDeviceItNames_data();
    void aRelativePortOpensTheDeviceItNames();
};

void CommandLineTest::helpListsEveryOptionOnALine() {
    QTemporaryDir folder;
    for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        const Ran ran = runKrv(folder.path(), {help}, test::programEnvironmentIn(folder.path()));
        QCOMPARE(ran.code, 0);
        QCOMPARE(ran.err, QString());
        for (const char* option :
             {"-h, --help  ", "-v, --version  ", "--home DIR  ", "--port N=PATH  ",
              "--label TEXT  ", "--open NAME,...  ", "--screenshot FILE  "}) {
            const QRegularExpression line(QStringLiteral("^  ") +
                                              QRegularExpression::escape(QLatin1String(option)) +
                                              QStringLiteral(" *\\S[^\\n]*$"),
                                          QRegularExpression::MultilineOption);
            QVERIFY2(ran.out.contains(line), option);
        }
    }
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("program"))));
}

void CommandLineTest::versionIsTheAboutBoxOne() {
    QTemporaryDir folder;
    for (const QString& version : {QStringLiteral("--version"), QStringLiteral("-v")}) {
        const Ran ran = runKrv(folder.path(), {version}, test::programEnvironmentIn(folder.path()));
        QCOMPARE(ran.code, 0);
        QCOMPARE(ran.out, QStringLiteral("krv %1\n").arg(version::number()));
        QCOMPARE(ran.err, QString());
    }
}

void CommandLineTest::aBadOptionIsRefusedByName_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("ports");
    QTest::addColumn<QString>("named");
    const auto row = [](const char* name, const QStringList& arguments, const QString& named,
                        const QString& ports = {}) {
        QTest::newRow(name) << arguments << ports << named;
    };
    row("an unknown option", {QStringLiteral("--bogus")}, QStringLiteral("bogus"));
    row("a stray argument", {QStringLiteral("stray")}, QStringLiteral("stray"));
    row("an option without its value", {QStringLiteral("--open")}, QStringLiteral("--open"));
    row("a port without its device", {QStringLiteral("--port"), QStringLiteral("1")},
        QStringLiteral("--port 1"));
    row("a port numbered 0", {QStringLiteral("--port"), QStringLiteral("0=/dev/null")},
        QStringLiteral("0=/dev/null"));
    row("a port of no number", {QStringLiteral("--port"), QStringLiteral("x=/dev/null")},
        QStringLiteral("x=/dev/null"));
    row("a port on no device", {QStringLiteral("--port"), QStringLiteral("1=/no/such/device")},
        QStringLiteral("/no/such/device"));
    row("a malformed KRV_PORTS", {}, QStringLiteral("KRV_PORTS"), QStringLiteral("3=/dev/null,4"));
    row("a picture of no format", {QStringLiteral("--screenshot"), QStringLiteral("shot")},
        QStringLiteral("--screenshot shot"));
    row("a picture of an unknown format", {QStringLiteral("--screenshot"), QStringLiteral("a.tc")},
        QStringLiteral("--screenshot a.tc"));
    row("a picture in no folder",
        {QStringLiteral("--screenshot"), QStringLiteral("/nonexistent/folder/main.png")},
        QStringLiteral("/nonexistent/folder"));
    row("a name no menu has",
        {QStringLiteral("--open"), QStringLiteral("mnuViewTRx,mnuNoSuchItem")},
        QStringLiteral("mnuNoSuchItem"));
}

// One line on stderr names what was refused; the run ends at once, before the program folder
// is made.
void CommandLineTest::aBadOptionIsRefusedByName() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, ports);
    QFETCH(QString, named);
    QTemporaryDir folder;
    QProcessEnvironment env = test::programEnvironmentIn(folder.path());
    if (!ports.isEmpty())
        env.insert(QStringLiteral("KRV_PORTS"), ports);
    const Ran ran = runKrv(folder.path(), arguments, env);
    QCOMPARE(ran.code, 2);
    QCOMPARE(ran.out, QString());
    QVERIFY2(ran.err.startsWith(QStringLiteral("krv: ")) && ran.err.count(u'\n') == 1 &&
                 ran.err.endsWith(u'\n') && ran.err.contains(named),
             qPrintable(ran.err));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void CommandLineTest::aPortOnNoSerialDeviceSaysWhatItNames_data() {
    QTest::addColumn<QString>("device"); // made in the test's folder where not a path
    QTest::addColumn<QString>("what");
    QTest::newRow("a regular file") << "file"
                                    << "a regular file";
    QTest::newRow("a named pipe") << "fifo"
                                  << "a named pipe (FIFO)";
    QTest::newRow("a device that takes everything") << "/dev/null"
                                                    << "a device that is not a terminal";
    QTest::newRow("a device that gives without end") << "/dev/zero"
                                                     << "a device that is not a terminal";
}

// A path that is there but is no serial device is refused at once, saying what it is, rather
// than scanned and found to hold no board.
void CommandLineTest::aPortOnNoSerialDeviceSaysWhatItNames() {
    QFETCH(QString, device);
    QFETCH(QString, what);
    QTemporaryDir folder;
    QString path = device;
    if (device == u"fifo") {
        path = folder.filePath(device);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (device == u"file") {
        path = folder.filePath(device);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const Ran ran = runKrv(folder.path(), {QStringLiteral("--port"), QStringLiteral("2=") + path},
                           test::programEnvironmentIn(folder.path()));
    QCOMPARE(ran.code, 2);
    QCOMPARE(ran.err,
             QStringLiteral("krv: --port 2=%1: %1 is %2, not a serial device\n").arg(path, what));
}

// On a terminal with no display (over ssh) the answers come as they do on a desktop.
void CommandLineTest::answersNeedNoDisplay() {
    QTemporaryDir folder;
    QProcessEnvironment env = test::programEnvironmentIn(folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QCOMPARE(runKrv(folder.path(), {QStringLiteral("--help")}, env).code, 0);
    QCOMPARE(runKrv(folder.path(), {QStringLiteral("--version")}, env).out,
             QStringLiteral("krv %1\n").arg(version::number()));
    const Ran refused = runKrv(folder.path(), {QStringLiteral("--bogus")}, env);
    QCOMPARE(refused.code, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("bogus")), qPrintable(refused.err));
}

void CommandLineTest::aScreenshotRunSaysWhetherItWroteThePicture_data() {
    QTest::addColumn<QString>("open");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("written");
    QTest::newRow("a window opened") << QStringLiteral("mnuViewTRx") << 0 << true;
    // The program is closed before the picture can be taken.
    QTest::newRow("the program closed") << QStringLiteral("mnuFileExit") << 1 << false;
}

// On a simulated board: the picture is written and the run ends with 0, or the run ends with a
// code other than 0 and says why there is none. Either way the data folders stand beside the
// program folder, as an installation has them.
void CommandLineTest::aScreenshotRunSaysWhetherItWroteThePicture() {
    QFETCH(QString, open);
    QFETCH(int, code);
    QFETCH(bool, written);
    QTemporaryDir folder;
    sim::BoardSimulator board(sim::Personality::Board2);
    QVERIFY(board.start());
    const QString picture = folder.filePath(QStringLiteral("F.png"));
    const Ran ran = runKrv(folder.path(),
                           {QStringLiteral("--port"), QStringLiteral("1=") + board.devicePath(),
                            QStringLiteral("--open"), open, QStringLiteral("--screenshot"),
                            QStringLiteral("F.png")},
                           test::programEnvironmentIn(folder.path()), krv::test::waitLimitMs());
    QCOMPARE(ran.code, code);
    QCOMPARE(QFileInfo::exists(picture), written);
    if (!written)
        QVERIFY2(ran.err.contains(QStringLiteral("--screenshot: nothing written")),
                 qPrintable(ran.err));
    for (const char* data :
         {"Project_Configurations", "EEPROM_Images", "Documentation", "Examples"})
        QVERIFY2(QFileInfo(folder.filePath(QLatin1String(data))).isDir(), data);
}

void CommandLineTest::aScreenshotReplacesOnlyARegularFile_data() {
    QTest::addColumn<QString>("standing");
    QTest::addColumn<QString>("kind"); // empty where the picture is written
    QTest::newRow("a link to a device") << "a link to a device"
                                        << "a device";
    QTest::newRow("a named pipe") << "a named pipe"
                                  << "a named pipe (FIFO)";
    QTest::newRow("a folder") << "a folder"
                              << "a folder";
    QTest::newRow("a link to a file") << "a link to a file" << QString();
}

// The picture is saved as every file the program writes: through a link to the file it leads
// to, the link kept, and never in the place of what is no file. A named pipe held the run for
// ever, waiting for a reader.
void CommandLineTest::aScreenshotReplacesOnlyARegularFile() {
    QFETCH(QString, standing);
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    sim::BoardSimulator board(sim::Personality::Board2);
    QVERIFY(board.start());
    const QString picture = folder.filePath(QStringLiteral("F.png"));
    const QString target = elsewhere.filePath(QStringLiteral("target.png"));
    test::DeviceNode device(elsewhere.path());
    if (standing == u"a link to a device") {
        QVERIFY(device.made());
        QVERIFY(QFile::link(device.path(), picture));
    } else if (standing == u"a named pipe") {
        QVERIFY(test::makeFifo(picture));
    } else if (standing == u"a folder") {
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("F.png")));
    } else {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old file");
        old.close();
        QVERIFY(QFile::link(target, picture));
    }
    const Ran ran = runKrv(folder.path(),
                           {QStringLiteral("--port"), QStringLiteral("1=") + board.devicePath(),
                            QStringLiteral("--open"), QStringLiteral("mnuViewTRx"),
                            QStringLiteral("--screenshot"), picture},
                           test::programEnvironmentIn(folder.path()), krv::test::waitLimitMs());
    if (kind.isEmpty()) {
        QVERIFY2(ran.code == 0, qPrintable(ran.err));
        QVERIFY(QFileInfo(picture).isSymLink());
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith("\x89PNG"));
        return;
    }
    QCOMPARE(ran.code, 1);
    // The display plugin may have said things of its own before.
    const QString said =
        QStringLiteral("\nkrv: --screenshot: cannot write %1: %1 is %2, not a file\n")
            .arg(picture, kind);
    QVERIFY2((u'\n' + ran.err).endsWith(said), qPrintable(ran.err));
    if (standing == u"a link to a device") {
        QCOMPARE(QFileInfo(picture).symLinkTarget(), device.path());
        QVERIFY(device.unchanged());
    } else {
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(picture).constData(), &status), 0);
        QVERIFY(standing == u"a folder" ? S_ISDIR(status.st_mode) : S_ISFIFO(status.st_mode));
    }
}

void CommandLineTest::aRelativePortOpensTheDeviceItNames_data() {
    QTest::addColumn<bool>("relativeLink");
    QTest::addColumn<bool>("inVariable");
    // ./pts/N is a link to one board while /dev/pts/N is another: the serial library alone
    // would open the second.
    QTest::newRow("a name also under /dev, --port") << false << false;
    QTest::newRow("a name also under /dev, KRV_PORTS") << false << true;
    // t2/tty is a relative link to the board, in a folder of its own.
    QTest::newRow("a relative link, --port") << true << false;
}

// A path without a leading "/" is the current folder's: the device the start checks is the
// device the scan opens and talks to, and no other board hears a word.
void CommandLineTest::aRelativePortOpensTheDeviceItNames() {
    QFETCH(bool, relativeLink);
    QFETCH(bool, inVariable);
    QTemporaryDir folder;
    sim::BoardSimulator named(sim::Personality::Board2);
    sim::BoardSimulator other(sim::Personality::Board2);
    QVERIFY(named.start());
    QVERIFY(other.start());
    const QString otherName = QFileInfo(other.devicePath()).fileName();
    const QString path =
        relativeLink ? QStringLiteral("t2/tty") : QStringLiteral("pts/") + otherName;
    const QString linkFolder = QFileInfo(folder.filePath(path)).path();
    QVERIFY(QDir().mkpath(linkFolder));
    const QString target =
        relativeLink ? QDir(linkFolder).relativeFilePath(named.devicePath()) : named.devicePath();
    QVERIFY(QFile::link(target, folder.filePath(path)));

    QProcessEnvironment env = test::programEnvironmentIn(folder.path());
    QStringList arguments = {QStringLiteral("--open"), QStringLiteral("mnuViewTRx"),
                             QStringLiteral("--screenshot"), QStringLiteral("F.png")};
    if (inVariable)
        env.insert(QStringLiteral("KRV_PORTS"), QStringLiteral("1=") + path);
    else
        arguments << QStringLiteral("--port") << QStringLiteral("1=") + path;
    const Ran ran = runKrv(folder.path(), arguments, env, krv::test::waitLimitMs());
    QVERIFY2(ran.code == 0, qPrintable(ran.err));
    QVERIFY(!named.receivedLines().isEmpty());
    QCOMPARE(other.receivedLines(), QStringList());
}

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
