// Another program's lock file keeps its port whatever form it writes the process number in, as
// long as that process runs; a lock whose process has ended, or whose number a newer process has
// taken, is taken over. Whatever else stands at a lock's name keeps the port without being opened,
// and a lock rewritten after it was judged stale is kept.

#include "common/error.h"
#include "link/commport.h"
#include "link/deviceaccess.h"
#include "link/devicelock.h"
#include "link/portmap.h"
#include "sim/boardsimulator.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace krv;

Q_DECLARE_METATYPE(krv::FileKind)

namespace {

QByteArray binaryForm(qint64 pid) {
    const qint32 binary = qint32(pid);
    return QByteArray(reinterpret_cast<const char*>(&binary), sizeof binary);
}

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
    return binaryForm(pid);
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

// What a test puts at a lock's name, and what it holds open for it: the other end of a pipe or a
// terminal, a socket.
class LockEntry {
public:
    LockEntry() = default;
    LockEntry(const LockEntry&) = delete;
    LockEntry& operator=(const LockEntry&) = delete;
    ~LockEntry() {
        for (const int fd : open_)
            ::close(fd);
    }

    // Makes `kind` at `path`, with what it leads to in `elsewhere`. A pipe or a terminal holds
    // `content` waiting to be read, a linked file holds it written. Empty when made, otherwise
    // why it could not be.
    QString make(const QString& kind, const QString& path, const QString& elsewhere,
                 const QByteArray& content) {
        const QByteArray name = QFile::encodeName(path);
        const QByteArray target = QFile::encodeName(elsewhere + QStringLiteral("/target"));
        if (kind == u"regular file" || kind == u"link to a lock file") {
            QFile file(kind == u"regular file" ? path : QFile::decodeName(target));
            if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                return file.errorString();
            file.close();
            if (kind == u"regular file")
                return {};
            return link(target, name);
        }
        if (kind == u"named pipe" || kind == u"named pipe holding a lock" ||
            kind == u"link to a named pipe") {
            const QByteArray pipe = kind == u"link to a named pipe" ? target : name;
            if (::mkfifo(pipe.constData(), 0600) != 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            if (kind == u"named pipe holding a lock") {
                // Both ends at once: the pipe holds the bytes without a reader.
                waiting_ = keep(::open(pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
                if (::write(waiting_, content.constData(), size_t(content.size())) !=
                    content.size())
                    return QStringLiteral("the pipe took not all the bytes");
            }
            return kind == u"link to a named pipe" ? link(pipe, name) : QString();
        }
        if (kind == u"link to a terminal holding a lock") {
            int master = -1;
            char terminal[PATH_MAX] = {};
            if (::openpty(&master, &waiting_, terminal, nullptr, nullptr) != 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            keep(master);
            keep(waiting_);
            // Raw: the bytes arrive as they are, a binary number's among them.
            termios mode{};
            ::tcgetattr(waiting_, &mode);
            ::cfmakeraw(&mode);
            ::tcsetattr(waiting_, TCSANOW, &mode);
            if (::write(master, content.constData(), size_t(content.size())) != content.size())
                return QStringLiteral("the terminal took not all the bytes");
            // Arrived at the terminal's end before anything looks at it.
            if (!test::waitUntil([this, &content] { return unread() == content.size(); }))
                return QStringLiteral("the bytes never reached the terminal");
            return link(terminal, name);
        }
        if (kind == u"device") {
            // The null device's twin: it reads as empty and takes all that is written.
            if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                return QStringLiteral("this user may not make a device: ") +
                       QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        if (kind == u"socket") {
            const int fd = keep(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            if (size_t(name.size()) >= sizeof address.sun_path)
                return QStringLiteral("the lock's path is too long for a socket");
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            return {};
        }
        if (::mkdir(name.constData(), 0700) != 0)
            return QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }

    // How many bytes wait to be read in the pipe or terminal; -1 where none was made to hold any.
    int unread() const {
        int count = -1;
        if (waiting_ >= 0 && ::ioctl(waiting_, FIONREAD, &count) != 0)
            return -1;
        return count;
    }

private:
    int keep(int fd) {
        if (fd >= 0)
            open_.push_back(fd);
        return fd;
    }
    static QString link(const QByteArray& target, const QByteArray& name) {
        return ::symlink(target.constData(), name.constData()) == 0
                   ? QString()
                   : QString::fromLocal8Bit(std::strerror(errno));
    }

    std::vector<int> open_;
    int waiting_ = -1;
};

// The kind lstat() shows at a path.
FileKind kindAt(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? kindOf(status.st_mode)
                                                                      : FileKind::Missing;
}

// All that stands in a folder, hidden names among it.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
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
        QTest::newRow("binary") << binaryForm(4321) << qint64(4321);
        // 39 0A 00 00: as text, "9" and a line end.
        QTest::newRow("binary with a line end among its bytes") << binaryForm(2617) << qint64(2617);
        QTest::newRow("four bytes with a zero among them are binary")
            << QByteArray("12\0\0", 4) << qint64(0x3231);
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

    // Every process number the system can hand out reads back from its binary form as itself,
    // never as the text its bytes would start (a line end or a blank among them cuts a text
    // number short), and is judged by the process table given: here one where only that number
    // runs, so a misread number is judged ended.
    void theBinaryFormOfEveryProcessNumberReadsAsThatNumber() {
        constexpr qint64 largest = qint64(1) << 22; // the system's largest pid_max
        qint64 current = 0;
        const ProcessTable onlyCurrent = [&current](qint64 pid) {
            return ProcessEntry{pid == current, std::nullopt};
        };
        qint64 misread = 0;
        qint64 firstMisread = 0;
        LockJudgement firstJudgement;
        for (current = 1; current <= largest; ++current) {
            const qint32 binary = qint32(current);
            char bytes[sizeof binary];
            std::memcpy(bytes, &binary, sizeof binary);
            const LockJudgement judgement =
                judgeLock(QByteArrayView(bytes, sizeof bytes), 0, onlyCurrent);
            if (judgement.pid == current && judgement.holder == DeviceLock::Holder::Running)
                continue;
            if (misread++ == 0) {
                firstMisread = current;
                firstJudgement = judgement;
            }
        }
        QVERIFY2(misread == 0,
                 qPrintable(QStringLiteral("%1 numbers misread, the first %2 as %3 (holder %4)")
                                .arg(misread)
                                .arg(firstMisread)
                                .arg(firstJudgement.pid)
                                .arg(int(firstJudgement.holder))));
    }

    // Whatever stands at a lock's name is judged without waiting. A regular file is read in
    // either form and its lock kept while its process runs, removed once it has ended; anything
    // else keeps the port and stays, never opened: the bytes of an ended process waiting in a
    // pipe or a terminal, or written in a linked file, would otherwise have it removed.
    void everyKindOfLockFileIsJudgedWithoutWaiting_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<FileKind>("standing"); // what the lock is judged to be
        const qint64 running = QCoreApplication::applicationPid();
        const qint64 ended = endedProcess();
        for (const char* form : {"text", "binary"}) {
            const auto bytes = [form](qint64 pid) {
                return qstrcmp(form, "text") == 0 ? lockContent(QStringLiteral("text alone"), pid)
                                                  : binaryForm(pid);
            };
            QTest::addRow("regular file, %s, running", form)
                << "regular file" << bytes(running) << false << FileKind::Regular;
            QTest::addRow("regular file, %s, ended", form)
                << "regular file" << bytes(ended) << true << FileKind::Regular;
            QTest::addRow("named pipe holding a lock, %s", form)
                << "named pipe holding a lock" << bytes(ended) << false << FileKind::NamedPipe;
            for (const char* link : {"link to a lock file", "link to a terminal holding a lock"})
                QTest::addRow("%s, %s", link, form)
                    << link << bytes(ended) << false << FileKind::SymbolicLink;
        }
        QTest::newRow("named pipe") << "named pipe" << QByteArray() << false << FileKind::NamedPipe;
        QTest::newRow("link to a named pipe")
            << "link to a named pipe" << QByteArray() << false << FileKind::SymbolicLink;
        QTest::newRow("device") << "device" << QByteArray() << false << FileKind::CharacterDevice;
        QTest::newRow("socket") << "socket" << QByteArray() << false << FileKind::Socket;
        QTest::newRow("folder") << "folder" << QByteArray() << false << FileKind::Folder;
    }
    void everyKindOfLockFileIsJudgedWithoutWaiting() {
        QFETCH(QString, kind);
        QFETCH(QByteArray, content);
        QFETCH(bool, stale);
        QFETCH(FileKind, standing);
        QTemporaryDir folder;
        QTemporaryDir elsewhere;
        const QString device = QStringLiteral("/dev/ttyUSB7");
        const QString path = folder.filePath(QStringLiteral("LCK..ttyUSB7"));
        LockEntry entry;
        if (const QString why = entry.make(kind, path, elsewhere.path(), content); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QStringList around = entriesOf(elsewhere.path());

        // Judged on a thread of its own, left to itself should it wait: the test names the wait
        // and goes on.
        struct Judging {
            std::optional<DeviceLock> lock;
            std::atomic<bool> done = false;
        };
        const auto judging = std::make_shared<Judging>();
        std::thread([judging, device, folders = QStringList{folder.path()}] {
            judging->lock = takeOverStaleLocks(device, folders);
            judging->done = true;
        }).detach();
        QVERIFY2(test::waitUntil([&judging] { return judging->done.load(); }),
                 "judging the lock waited on what stands at its name");
        const std::optional<DeviceLock>& lock = judging->lock;

        QCOMPARE(entriesOf(elsewhere.path()), around);
        if (stale) {
            QVERIFY2(!lock, qPrintable(lock ? lock->path : QString()));
            QCOMPARE(entriesOf(folder.path()), QStringList());
            return;
        }
        QVERIFY(lock);
        QVERIFY(lock->held());
        QCOMPARE(lock->path, path);
        QCOMPARE(lock->kind, standing);
        QCOMPARE(kindAt(path), standing);
        QCOMPARE(entriesOf(folder.path()), QStringList{QFileInfo(path).fileName()});
        if (standing == FileKind::Regular) {
            QCOMPARE(lock->holder, DeviceLock::Holder::Running);
            QCOMPARE(lock->pid, QCoreApplication::applicationPid());
            return;
        }
        QCOMPARE(lock->holder, DeviceLock::Holder::Unnamed);
        QCOMPARE(lock->pid, 0);
        if (entry.unread() >= 0)
            QCOMPARE(entry.unread(), content.size());
    }

    // Another program that takes over the same stale lock and writes its own between this
    // program's judgement and removal keeps its lock: the lock is judged again, as what it now is.
    void aLockWrittenAfterTheStaleJudgementIsKept_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<FileKind>("standing");
        QTest::newRow("rewritten in place") << "rewritten in place" << FileKind::Regular;
        QTest::newRow("replaced by a new file") << "replaced by a new file" << FileKind::Regular;
        QTest::newRow("replaced by a named pipe")
            << "replaced by a named pipe" << FileKind::NamedPipe;
    }
    void aLockWrittenAfterTheStaleJudgementIsKept() {
        QFETCH(QString, how);
        QFETCH(FileKind, standing);
        QTemporaryDir folder;
        const QString device = QStringLiteral("/dev/ttyACM3");
        QFile lock(folder.filePath(QStringLiteral("LCK..ttyACM3")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.write(lockContent(QStringLiteral("text alone"), endedProcess())) > 0);
        lock.close();
        const qint64 running = QCoreApplication::applicationPid();
        const QByteArray fresh = lockContent(QStringLiteral("text alone"), running);

        int judgements = 0;
        const std::optional<DeviceLock> kept =
            takeOverStaleLocks(device, {folder.path()}, [&](const DeviceLock& judged) {
                ++judgements;
                QVERIFY(!judged.held());
                if (how != u"rewritten in place")
                    QVERIFY(lock.remove());
                if (how == u"replaced by a named pipe") {
                    QCOMPARE(::mkfifo(QFile::encodeName(lock.fileName()).constData(), 0600), 0);
                    return;
                }
                QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QCOMPARE(lock.write(fresh), fresh.size());
                lock.close();
            });
        QCOMPARE(judgements, 1);
        QVERIFY(kept);
        QVERIFY(kept->held());
        QCOMPARE(kept->kind, standing);
        QCOMPARE(kindAt(lock.fileName()), standing);
        QCOMPARE(entriesOf(folder.path()), QStringList{QFileInfo(lock).fileName()});
        if (standing != FileKind::Regular)
            return;
        QCOMPARE(kept->pid, running);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readAll(), fresh);
    }

    // A lock taken from its name to be removed, found changed, goes back by a link, which
    // replaces nothing. Where no link can be made (a file system without hard links, a link count
    // at its limit) it stays where it was set aside, whatever has been written at its name since,
    // and the port is refused with both files named.
    void aLockThatCannotGoBackStaysAside() {
        QTemporaryDir folder;
        const QString device = QStringLiteral("/dev/ttyACM4");
        const QString path = folder.filePath(QStringLiteral("LCK..ttyACM4"));
        const QByteArray stale = lockContent(QStringLiteral("text alone"), endedProcess());
        const QByteArray rewritten = lockContent(QStringLiteral("serial library"), endedProcess());
        const QByteArray newer =
            lockContent(QStringLiteral("text alone"), QCoreApplication::applicationPid());
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.write(stale) > 0);
        lock.close();

        QString asideAt;
        const std::optional<DeviceLock> kept = takeOverStaleLocks(
            device, {folder.path()},
            [&](const DeviceLock&) {
                // Rewritten in place after the judgement: no longer the lock judged stale.
                QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QCOMPARE(lock.write(rewritten), rewritten.size());
                lock.close();
            },
            [&](const QString& aside, const QString& name) {
                asideAt = aside;
                // Another program takes the free name meanwhile; then the link fails.
                QFile other(name);
                if (!other.open(QIODevice::NewOnly) || other.write(newer) != newer.size())
                    return EIO;
                return EPERM;
            });
        QVERIFY(!asideAt.isEmpty());
        QVERIFY(kept);
        QCOMPARE(kept->path, path);
        QCOMPARE(kept->aside, asideAt);
        QVERIFY(lock.open(QIODevice::ReadOnly));
        QCOMPARE(lock.readAll(), newer);
        lock.close();
        QFile aside(asideAt);
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), rewritten);
        QCOMPARE(entriesOf(folder.path()),
                 QStringList({QFileInfo(asideAt).fileName(), QFileInfo(path).fileName()}));
        QCOMPARE(lockAdvice(device, *kept),
                 QStringLiteral("%1 is held by the lock file %2, which was set aside as %3 to be "
                                "removed and could not be put back; if no program uses the port, "
                                "remove it (sudo rm %3) and try again")
                     .arg(device, path, asideAt));
    }

    // What stands at a lock's name but is no lock file refuses the port with the lock file
    // named, what it is and how to remove it.
    void whatIsNoLockFileIsNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("removal");
        QTest::newRow("named pipe") << "named pipe"
                                    << "a named pipe (FIFO)"
                                    << "rm";
        QTest::newRow("folder") << "folder"
                                << "a folder"
                                << "rmdir";
    }
    void whatIsNoLockFileIsNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, what);
        QFETCH(QString, removal);
        sim::BoardSimulator board;
        QVERIFY(board.start());
        const QString device = QFileInfo(board.devicePath()).canonicalFilePath();
        QTemporaryDir folder;
        const QString path =
            folder.filePath(QStringLiteral("LCK..") + device.mid(5).replace(u'/', u'_'));
        LockEntry entry;
        QCOMPARE(entry.make(kind, path, folder.path(), QByteArray()), QString());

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
        QVERIFY2(refused, "the port opened");
        QCOMPARE(refused->number, errors::PermissionDenied);
        QCOMPARE(refused->description,
                 QStringLiteral("%1 is held by the lock file %2 of the user \"%3\", which is %4, "
                                "not a regular file, and names no process; if no program of that "
                                "user uses the port, remove it (sudo %5 %2) and try again")
                     .arg(device, path, QFileInfo(path).owner(), what, removal));
        QVERIFY(!port.portOpen());
        QVERIFY(kindAt(path) != FileKind::Missing);
    }
};

QTEST_GUILESS_MAIN(TestPortLocks)
#include "test_portlocks.moc"
