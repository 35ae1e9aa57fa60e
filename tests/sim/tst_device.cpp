// The pseudo-terminal as the program sees it: a serial device that survives the program's
// closing and reopening, costs nothing while idle, disappears when the board vanishes, and
// whose traffic can be logged.

#include "boardport.h"
#include "link/devicelock.h"
#include "sim/boardsimulator.h"
#include "sim/pseudoterminal.h"
#include "waitlimit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <climits>
#include <memory>
#include <pty.h>
#include <sys/file.h>
#include <unistd.h>

using krv::sim::BoardSimulator;
using krv::sim::Fault;
using krv::sim::test::BoardPort;
using krv::sim::test::drainEvents;
using krv::sim::test::okEnding;

namespace {

// Counts the wake-ups of the board's end of the line: each time the event loop found it had
// something to read or room to write.
class TerminalWakeUps : public QObject {
public:
    TerminalWakeUps() { QCoreApplication::instance()->installEventFilter(this); }
    ~TerminalWakeUps() override { QCoreApplication::instance()->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::SockAct && watched->parent() &&
            watched->parent()->inherits("krv::sim::PseudoTerminal"))
            ++count;
        return false;
    }
};

} // namespace

class TestDevice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reopenedAndIdle();
    void vanishes_data();
    void vanishes();
    void log();
    void passesOverATerminalWhoseLockIsHeld();
};

void TestDevice::reopenedAndIdle() {
    BoardSimulator simulator;
    QVERIFY(simulator.start());
    BoardPort port(simulator.devicePath());
    QVERIFY(port.open());
    QVERIFY(port.exchange("Z3").endsWith(okEnding));

    const TerminalWakeUps wakeUps;
    port.close();
    // With the port closed nobody holds the device but the board itself. A board that saw a
    // hang-up here would find its end readable at once and for ever after, and spin on it: its
    // first pass of the event loop would wake it.
    drainEvents();
    QCOMPARE(wakeUps.count, 0);

    QVERIFY(port.open());
    QVERIFY(port.exchange("Z3").endsWith(okEnding));
}

void TestDevice::vanishes_data() {
    QTest::addColumn<bool>("byFault");

    QTest::newRow("vanish()") << false;
    QTest::newRow("Vanish fault") << true;
}

void TestDevice::vanishes() {
    QFETCH(bool, byFault);
    BoardSimulator simulator;
    QVERIFY(simulator.start());
    const QString path = simulator.devicePath();
    BoardPort port(path);
    QVERIFY(port.open());

    if (byFault) {
        simulator.setFault(Fault::Vanish);
        port.send("Z3");
        QVERIFY(QTest::qWaitFor([&] { return !simulator.isRunning(); }, krv::test::waitLimitMs()));
    } else {
        simulator.vanish();
        QVERIFY(!simulator.isRunning());
    }

    QVERIFY(!QFile::exists(path));
    // Qt reports the pseudo-terminal's end as a read error ("Input/output error").
    QVERIFY(QTest::qWaitFor([&] { return port.port().error() != QSerialPort::NoError; },
                            krv::test::waitLimitMs()));
    QVERIFY(port.received().isEmpty());
    // The program closes its port to open it again: meanwhile the vanished board's number is
    // handed to no other terminal, so the path leads to no other board.
    port.close();
    int master = -1;
    int slave = -1;
    char name[PATH_MAX] = {};
    QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    ::close(master);
    QVERIFY2(QString::fromLocal8Bit(name) != path, name);

    // Started again, the board is a new device.
    QVERIFY(simulator.start());
    BoardPort again(simulator.devicePath());
    QVERIFY(again.open());
    QVERIFY(again.exchange("Z3").endsWith(okEnding));
}

void TestDevice::log() {
    QTemporaryDir folder;
    const QString path = folder.filePath("board.log");
    BoardSimulator simulator;
    QVERIFY(simulator.start());
    QVERIFY(simulator.setLogFile(path));
    BoardPort port(simulator.devicePath());
    QVERIFY(port.open());

    port.exchange("V83");
    port.exchange("");
    port.exchange("Q");

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList entries = QString::fromLatin1(file.readAll()).split('\n', Qt::SkipEmptyParts);
    const QRegularExpression entry(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3} (.*)$)");
    QStringList lines;
    for (const QString& text : entries) {
        const QRegularExpressionMatch match = entry.match(text);
        QVERIFY2(match.hasMatch(), qPrintable(text));
        lines.append(match.captured(1));
    }
    QCOMPARE(lines, QStringList({"V83", "", "Q"}));

    QVERIFY(!simulator.setLogFile(folder.filePath("missing/board.log")));
}

// A program that closed its port on a terminal may still hold its lock file a moment later (the
// serial library closes the device first), and one that died leaves it behind: a board started
// meanwhile on a terminal of that number would be refused to the next program as "in use".
void TestDevice::passesOverATerminalWhoseLockIsHeld() {
    const QStringList folders = krv::lockFolders();
    const auto writable = std::ranges::find_if(
        folders, [](const QString& folder) { return QFileInfo(folder).isWritable(); });
    if (writable == folders.end())
        QSKIP("no lock folder this user may write");
    // A terminal taken and let go again: its number is the next one handed out.
    int master = -1;
    int slave = -1;
    char name[PATH_MAX] = {};
    QCOMPARE(openpty(&master, &slave, name, nullptr, nullptr), 0);
    const QString freed = QString::fromLocal8Bit(name);
    // Another program's lock file for it, left there, serves as well as this test's own.
    QFile lock(*writable + QStringLiteral("/LCK..") + freed.mid(5).replace(u'/', u'_'));
    const bool own = !lock.exists();
    QVERIFY(!own || lock.open(QIODevice::NewOnly | QIODevice::WriteOnly));
    // Gone however the test ends.
    const std::unique_ptr<QFile, void (*)(QFile*)> removal(own ? &lock : nullptr,
                                                           [](QFile* file) { file->remove(); });
    if (own) {
        lock.write(QByteArray::number(qint64(::getpid())) + '\n');
        lock.flush();
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    }
    ::close(slave);
    ::close(master);

    BoardSimulator simulator;
    QVERIFY(simulator.start());
    QVERIFY2(simulator.devicePath() != freed, qPrintable(freed));
    BoardPort port(simulator.devicePath());
    QVERIFY(port.open());
    QVERIFY(port.exchange("Z3").endsWith(okEnding));
}

QTEST_GUILESS_MAIN(TestDevice)
#include "tst_device.moc"
