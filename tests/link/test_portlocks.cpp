// Another program's lock file keeps its port whatever form it writes the process number in, as
// long as that process runs; a lock whose process has ended, or whose number a newer process has
// taken, is taken over.

#include "common/error.h"
#include "link/commport.h"
#include "link/devicelock.h"
#include "link/portmap.h"
#include "sim/boardsimulator.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace krv;

namespace {

// The lock file's bytes naming `pid`, in the form a program of each kind writes.
QByteArray lockContent(const QString& form, qint64 pid) {
    const QByteArray number = QByteArray::number(pid);
    if (form == u"text alone")
        return number.rightJustified(10) + '\n';
    if (form == u"number, name and user")
        return number + " portterm alice\n";
    if (form == u"serial library")
        return number + "\n/usr/bin/terminal\nbench-pc\n";
    if (form == u"no number")
        return "portterm\n";
    const qint32 binary = qint32(pid);
    return QByteArray(reinterpret_cast<const char*>(&binary), sizeof binary);
}

// A process number no process has: a child that has ended and been reaped.
qint64 endedProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

} // namespace

class TestPortLocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { PortMap::clear(); }

    void theNumberIsReadInEveryForm_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<qint64>("pid");
        QTest::newRow("padded text") << QByteArray("      4321\n") << qint64(4321);
        QTest::newRow("text without a line end") << QByteArray("4321") << qint64(4321);
        QTest::newRow("text, name and user") << QByteArray("4321 portterm alice\n") << qint64(4321);
        QTest::newRow("text, then lines below")
            << QByteArray("4321\n/usr/bin/x\nhost\n") << qint64(4321);
        QTest::newRow("four bytes of text are text") << QByteArray("987\n") << qint64(987);
        const qint32 binary = 4321;
        QTest::newRow("binary") << QByteArray(reinterpret_cast<const char*>(&binary), sizeof binary)
                                << qint64(4321);
        QTest::newRow("empty") << QByteArray() << qint64(0);
        QTest::newRow("a word first") << QByteArray("portterm 4321\n") << qint64(0);
        QTest::newRow("letters after the digits") << QByteArray("4321x\n") << qint64(0);
        QTest::newRow("negative") << QByteArray("-4321\n") << qint64(0);
        QTest::newRow("the number on the second line") << QByteArray("\n4321\n") << qint64(0);
    }
    void theNumberIsReadInEveryForm() {
        QFETCH(QByteArray, content);
        QFETCH(qint64, pid);
        QCOMPARE(lockedProcess(content), pid);
    }

    void aLockKeepsThePortWhileItsProcessRuns_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("holder");
        for (const char* form : {"text alone", "number, name and user", "binary", "serial library"})
            for (const char* holder : {"running", "ended", "number taken again"})
                QTest::addRow("%s, %s", form, holder) << form << holder;
        QTest::newRow("no number") << "no number"
                                   << "none";
    }
    // The test process stands for the running holder; its number in a lock written before it
    // started stands for one taken again. A lock that names no process cannot be judged: it is
    // kept, with what its owner can do.
    void aLockKeepsThePortWhileItsProcessRuns() {
        QFETCH(QString, form);
        QFETCH(QString, holder);
        sim::BoardSimulator board;
        QVERIFY(board.start());
        const QString device = QFileInfo(board.devicePath()).canonicalFilePath();
        QTemporaryDir folder;
        QFile lock(folder.filePath(QStringLiteral("LCK..") + device.mid(5).replace(u'/', u'_')));
        const bool kept = holder == u"running" || holder == u"none";
        const qint64 pid = holder == u"ended" ? endedProcess() : QCoreApplication::applicationPid();
        const QByteArray content = lockContent(form, pid);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(content);
        QVERIFY(lock.flush());
        if (holder == u"number taken again")
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
        lock.close();
        const QDateTime written = QFileInfo(lock).lastModified();

        PortMap::pin(1, board.devicePath());
        CommPort port;
        port.setLockFolders({folder.path()});
        port.setCommPort(1);
        std::optional<Error> refused;
        try {
            port.setPortOpen(true);
        } catch (const Error& e) {
            refused = e;
        }
        if (kept) {
            QVERIFY2(refused, "the lock was taken over");
            if (holder == u"running") {
                QCOMPARE(refused->number, errors::PortAlreadyOpen);
                QCOMPARE(refused->description,
                         QStringLiteral("Port already open (%1 is held by process %2 (%3) of the "
                                        "user \"%4\", lock file %5)")
                             .arg(device)
                             .arg(pid)
                             .arg(QCoreApplication::applicationName().left(15),
                                  QFileInfo(lock).owner(), lock.fileName()));
            } else {
                QCOMPARE(refused->number, errors::PermissionDenied);
                QCOMPARE(refused->description,
                         QStringLiteral("%1 is held by the lock file %2 of the user \"%3\", "
                                        "which names no process; if no program of that user uses "
                                        "the port, remove it (sudo rm %2) and try again")
                             .arg(device, lock.fileName(), QFileInfo(lock).owner()));
            }
            QVERIFY(!port.portOpen());
            QVERIFY(lock.open(QIODevice::ReadOnly));
            QCOMPARE(lock.readAll(), content);
            QCOMPARE(QFileInfo(lock).lastModified(), written);
            return;
        }
        QVERIFY2(!refused, qPrintable(refused ? refused->description : QString()));
        QVERIFY(!lock.exists());
        port.output("i\r");
        QVERIFY(test::waitUntil([&] { return !board.receivedLines().isEmpty(); }));
        QCOMPARE(board.receivedLines(), QStringList{QStringLiteral("i")});
    }
};

QTEST_GUILESS_MAIN(TestPortLocks)
#include "test_portlocks.moc"
