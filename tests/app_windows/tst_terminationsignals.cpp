#include "link/devicelock.h"
#include "programenvironment.h"
#include "sim/boardsimulator.h"
#include "testsupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <optional>
#include <utility>

using namespace krv;

namespace {

// The lock the serial library holds on the device while a program has it open.
std::optional<DeviceLock> lockOf(const sim::BoardSimulator& board) {
    return deviceLock(board.devicePath(), lockFolders());
}

// Starts the program on `folder` as from a terminal, whatever this test's runner ignores (a
// signal ignored from the start stays ignored), its `logging` categories said on its error
// output.
bool startAsAUserDoes(QProcess& krv, const QString& folder, const QString& logging,
                      const QStringList& arguments) {
    QProcessEnvironment env = test::programEnvironmentIn(folder);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), logging);
    env.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    krv.setProcessEnvironment(env);
    krv.setChildProcessModifier([] {
        for (const int number : {SIGTERM, SIGINT, SIGHUP})
            std::signal(number, SIG_DFL);
    });
    krv.start(QStringLiteral(KRV_EXECUTABLE), arguments);
    return krv.waitForStarted();
}

// Whether the program ended by itself; one that did not is killed. What it said meanwhile is
// added to `said`.
bool endedByItself(QProcess& krv, QByteArray& said) {
    const bool ended = test::waitUntil([&krv] { return krv.state() == QProcess::NotRunning; });
    if (!ended) {
        krv.kill();
        krv.waitForFinished();
    }
    said += krv.readAllStandardError();
    return ended;
}

} // namespace

// A logout's SIGTERM, Ctrl+C's SIGINT and a closed terminal's SIGHUP end the program as closing
// its main window does: a modal dialog open then ends unanswered, the board's port closes and
// its lock goes, and the exit status says which signal ended it (128 plus its number), as a
// shell reports it. The program runs as a user starts it, on a simulated board of this process.
class TerminationSignalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endsAsItsWindowClosesAndLetsThePortGo_data();
    void endsAsItsWindowClosesAndLetsThePortGo();
    void aSignalDuringTheEndingChangesNothing_data();
    void aSignalDuringTheEndingChangesNothing();
};

void TerminationSignalsTest::endsAsItsWindowClosesAndLetsThePortGo_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("open"); // --open: a window that greets with a message box
    for (const auto& [name, number] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGINT", SIGINT},
                                       std::pair{"SIGHUP", SIGHUP}}) {
        QTest::addRow("%s", name) << number << QString();
        // The content editor asks for a transmitter panel, none being open.
        QTest::addRow("%s under a message box", name) << number << QStringLiteral("ECET");
    }
}

void TerminationSignalsTest::endsAsItsWindowClosesAndLetsThePortGo() {
    QFETCH(int, signal);
    QFETCH(QString, open);
    const QStringList folders = lockFolders();
    if (std::ranges::none_of(folders, [](const QString& f) { return QFileInfo(f).isWritable(); }))
        QSKIP("no lock folder this user may write, as the serial library needs one");
    QTemporaryDir folder;
    sim::BoardSimulator board;
    QVERIFY(board.start());
    QStringList arguments{QStringLiteral("--port"), QStringLiteral("1=") + board.devicePath()};
    if (!open.isEmpty())
        arguments << QStringLiteral("--open") << open;
    QProcess krv;
    // The program says when a dialog waits for its answer.
    QVERIFY(
        startAsAUserDoes(krv, folder.path(), QStringLiteral("krv.dialogs.info=true"), arguments));
    const qint64 pid = krv.processId();
    QByteArray said;
    // The loop runs meanwhile: the board in this process answers the scan.
    const bool holding = test::waitUntil([&] {
        said += krv.readAllStandardError();
        const std::optional<DeviceLock> lock = lockOf(board);
        return lock && lock->pid == pid &&
               (open.isEmpty() || said.contains("krv.dialogs: waiting for an answer"));
    });
    QVERIFY2(holding, said.constData());

    ::kill(pid_t(pid), signal);
    const bool ended = endedByItself(krv, said);
    QVERIFY2(ended, said.constData());
    QCOMPARE(krv.exitStatus(), QProcess::NormalExit);
    QCOMPARE(krv.exitCode(), 128 + signal);
    QVERIFY2(!lockOf(board), qPrintable(lockOf(board) ? lockOf(board)->path : QString()));
}

// A desktop sends SIGTERM and then, as it tears the session down, SIGHUP; a user presses Ctrl+C
// twice. Only the first signal acts: the ending it began runs to its end, whatever signal comes
// at whatever moment of it, and the program ends with 128 plus the first one's number. The
// moments are the ones the program says it has come to. Sent at once, both may be pending before
// the program runs again, and the system then hands over the lower number first: either may be
// the first the program sees, and its number is the status.
void TerminationSignalsTest::aSignalDuringTheEndingChangesNothing_data() {
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("moment"); // what the program says before the second is sent
    for (const auto& [name, number] : {std::pair{"SIGHUP", SIGHUP}, std::pair{"SIGINT", SIGINT},
                                       std::pair{"SIGTERM", SIGTERM}}) {
        QTest::addRow("%s at once", name) << number << QString();
        for (const char* moment :
             {"the ending began", "the event loop has ended", "the windows are gone"})
            QTest::addRow("%s once %s", name, moment) << number << QString::fromLatin1(moment);
    }
}

void TerminationSignalsTest::aSignalDuringTheEndingChangesNothing() {
    QFETCH(int, second);
    QFETCH(QString, moment);
    QTemporaryDir folder;
    sim::BoardSimulator board;
    QVERIFY(board.start());
    QProcess krv;
    QVERIFY(
        startAsAUserDoes(krv, folder.path(), QStringLiteral("krv.ending.info=true"),
                         {QStringLiteral("--port"), QStringLiteral("1=") + board.devicePath()}));
    const auto pid = pid_t(krv.processId());
    QByteArray said;
    // Running, its window up: the scan has asked the board who it is.
    QVERIFY2(test::waitUntil([&] {
                 said += krv.readAllStandardError();
                 return !board.receivedLines().isEmpty();
             }),
             said.constData());

    ::kill(pid, SIGTERM);
    const bool came = moment.isEmpty() || test::waitUntil([&] {
                          said += krv.readAllStandardError();
                          return said.contains("krv.ending: " + moment.toLatin1()) ||
                                 krv.state() == QProcess::NotRunning;
                      });
    if (krv.state() != QProcess::NotRunning)
        ::kill(pid, second);
    const bool ended = endedByItself(krv, said);
    QVERIFY2(came && ended, said.constData());
    QVERIFY2(said.contains("krv.ending: " + moment.toLatin1()), said.constData());
    QCOMPARE(krv.exitStatus(), QProcess::NormalExit);
    if (moment.isEmpty() && krv.exitCode() == 128 + second)
        return;
    QCOMPARE(krv.exitCode(), 128 + SIGTERM);
}

QTEST_MAIN(TerminationSignalsTest)
#include "tst_terminationsignals.moc"
