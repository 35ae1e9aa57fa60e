// A port is opened, and its lock file named, by the device its path resolves to, so that a
// second name of a device another program holds is refused with the holder named; a path that
// names no serial device says what it names.

#include "common/error.h"
#include "fulldisk.h"
#include "link/commport.h"
#include "link/deviceaccess.h"
#include "link/devicelock.h"
#include "link/portmap.h"
#include "sim/boardsimulator.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace krv;

namespace {

// The serial library takes its lock in the first lock folder it may write; without one it
// takes none.
bool lockFolderWritable() {
    return QFileInfo(QStringLiteral("/var/lock")).isWritable() ||
           QFileInfo(QStringLiteral("/run/lock")).isWritable();
}

// The error opening COM n throws, or none when it opens.
std::optional<Error> openingError(CommPort& port, int number) {
    port.setCommPort(number);
    try {
        port.setPortOpen(true);
    } catch (const Error& e) {
        return e;
    }
    return std::nullopt;
}

// While it lives, the calling thread has mounts of its own: what it mounts is seen by no other
// thread or process, and goes with the object.
class PrivateMounts {
public:
    PrivateMounts() {
        former_ = ::open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
        if (former_ < 0 || ::unshare(CLONE_NEWNS) != 0)
            return;
        entered_ = true;
        // Nothing mounted here may reach the mounts it was copied from.
        private_ = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }
    ~PrivateMounts() {
        if (entered_)
            ::setns(former_, CLONE_NEWNS);
        if (former_ >= 0)
            ::close(former_);
    }
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;
    bool entered() const { return entered_ && private_; }

private:
    int former_ = -1;
    bool entered_ = false;
    bool private_ = false;
};

} // namespace

class TestPortRefusals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { PortMap::clear(); }

    void aSecondNameOfAHeldPortIsRefusedWithItsHolder_data() {
        QTest::addColumn<QString>("name"); // within the test's folder; %1 the device's name
        QTest::addColumn<bool>("relative");
        QTest::newRow("a link to the device") << QStringLiteral("board") << false;
        QTest::newRow("a link to a link") << QStringLiteral("again") << false;
        QTest::newRow("the device's name through a link to its folder")
            << QStringLiteral("terminals/%1") << false;
        QTest::newRow("a relative link") << QStringLiteral("board") << true;
    }
    void aSecondNameOfAHeldPortIsRefusedWithItsHolder() {
        if (!lockFolderWritable())
            QSKIP("no lock folder this user may write, as the serial library needs one");
        QFETCH(QString, name);
        QFETCH(bool, relative);
        sim::BoardSimulator board;
        QVERIFY(board.start());
        const QFileInfo device(board.devicePath());
        QTemporaryDir folder;
        QVERIFY(QFile::link(device.filePath(), folder.filePath(QStringLiteral("board"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("board")),
                            folder.filePath(QStringLiteral("again"))));
        QVERIFY(QFile::link(device.path(), folder.filePath(QStringLiteral("terminals"))));
        PortMap::pin(1, device.filePath());
        const QString path = name.arg(device.fileName());
        if (relative) {
            const QString current = QDir::currentPath();
            QVERIFY(QDir::setCurrent(folder.path()));
            PortMap::pin(2, PortMap::absoluteDevicePath(path));
            QVERIFY(QDir::setCurrent(current));
        } else {
            PortMap::pin(2, folder.filePath(path));
        }

        CommPort first;
        QVERIFY(!openingError(first, 1));
        CommPort second;
        const std::optional<Error> refused = openingError(second, 2);
        QVERIFY2(refused, "the device was opened twice");
        QCOMPARE(refused->number, errors::PortAlreadyOpen);
        // The system shows a program's name cut to 15 characters.
        const QString holder = QStringLiteral("Port already open (%1 is held by process %2 (%3) of "
                                              "the user \"")
                                   .arg(device.filePath())
                                   .arg(QCoreApplication::applicationPid())
                                   .arg(QCoreApplication::applicationName().left(15));
        QVERIFY2(refused->description.startsWith(holder), qPrintable(refused->description));
        QVERIFY(!second.portOpen());
        // The lock goes with the first holder: the second name then opens the board.
        first.setPortOpen(false);
        QVERIFY(!openingError(second, 2));
        second.output("i\r");
        QVERIFY(test::waitUntil([&] { return !board.receivedLines().isEmpty(); }));
        QCOMPARE(board.receivedLines(), QStringList{QStringLiteral("i")});
    }

    // A lock folder that takes no new lock file is named with the reason, which a full folder
    // or a read-only one gives alike to every program; a folder that takes one is left as it was.
    void aLockFolderThatTakesNoFileIsNamedWithItsCause_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("cause");
        QTest::newRow("full") << "full"
                              << "the folder is full";
        QTest::newRow("read-only") << "read-only"
                                   << "the folder is read-only";
        QTest::newRow("not this user's") << "not this user's"
                                         << "this user may not write in it";
        QTest::newRow("taking files") << "taking files" << QString();
    }
    void aLockFolderThatTakesNoFileIsNamedWithItsCause() {
        QFETCH(QString, folder);
        QFETCH(QString, cause);
        QTemporaryDir top;
        const QString path = top.filePath(QStringLiteral("lock"));
        QVERIFY(QDir().mkpath(path));
        const QString device = QStringLiteral("/dev/ttyUSB3");
        std::optional<test::FullDisk> disk;
        if (folder == u"full" || folder == u"read-only") {
            disk.emplace(path);
            if (!disk->mounted())
                QSKIP("this machine does not let the test mount a small filesystem");
            if (folder == u"full")
                disk->fill();
            else
                QVERIFY(disk->makeReadOnly());
        }
        if (folder == u"not this user's") {
            if (::geteuid() == 0)
                QSKIP("root may write in any folder");
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QStringList before = QDir(path).entryList(QDir::AllEntries | QDir::Hidden);

        const QString refusal =
            lockFolderRefusal(device, {top.filePath(QStringLiteral("missing")), path});

        QCOMPARE(refusal, cause.isEmpty()
                              ? QString()
                              : QStringLiteral(
                                    "No lock file for %1 can be written in the lock folder %2: %3")
                                    .arg(device, path, cause));
        QCOMPARE(QDir(path).entryList(QDir::AllEntries | QDir::Hidden), before);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The serial library takes its lock in the system's lock folder: full, it refuses the port.
    // The refusal names the folder and why, not another program. The folder is filled in a
    // mount namespace of this test's own thread, which nothing else on the machine sees.
    void aFullSystemLockFolderRefusesThePortByItsCause() {
        sim::BoardSimulator board;
        QVERIFY(board.start());
        const QString device = QFileInfo(board.devicePath()).canonicalFilePath();
        const QString system = lockFolders().constFirst();
        PrivateMounts mounts;
        if (!mounts.entered())
            QSKIP("this machine does not let the test have mounts of its own");
        test::FullDisk disk(system);
        if (!disk.mounted())
            QSKIP("this machine does not let the test mount a small filesystem");
        disk.fill();
        PortMap::pin(1, board.devicePath());
        CommPort port;
        const std::optional<Error> refused = openingError(port, 1);
        QVERIFY2(refused, "the port opened");
        QCOMPARE(refused->number, errors::PathFileAccess);
        QCOMPARE(refused->description,
                 QStringLiteral("No lock file for %1 can be written in the lock folder %2: the "
                                "folder is full")
                     .arg(device, system));
        QVERIFY(!port.portOpen());
    }

    void aPathThatIsNoSerialDeviceSaysWhatItIs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a regular file") << "file"
                                        << "a regular file";
        QTest::newRow("a link to a regular file") << "file link"
                                                  << "a regular file";
        QTest::newRow("a named pipe") << "fifo"
                                      << "a named pipe (FIFO)";
        QTest::newRow("a folder") << "folder"
                                  << "a folder";
        QTest::newRow("a link to a device that is no terminal")
            << "null"
            << "a device that is not a terminal";
    }
    // Nothing is opened: a named pipe would wait for a writer, a file or /dev/null take the
    // board's lines.
    void aPathThatIsNoSerialDeviceSaysWhatItIs() {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QFile::link(file.fileName(), folder.filePath(QStringLiteral("file link"))));
        QCOMPARE(
            ::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo"))).constData(), 0600),
            0);
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), folder.filePath(QStringLiteral("null"))));
        const QString path = folder.filePath(name);
        PortMap::pin(4, path);
        CommPort port;
        const std::optional<Error> refused = openingError(port, 4);
        QVERIFY(refused);
        QCOMPARE(refused->number, errors::NotAFile);
        QCOMPARE(refused->description,
                 path + QStringLiteral(" is ") + kind + QStringLiteral(", not a serial device"));
        QVERIFY(!port.portOpen());
        QCOMPARE(file.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPortRefusals)
#include "test_portrefusals.moc"
