/*
 * Checks the help text shown when a serial device cannot be opened. permissionAdvice is checked
 * against an owner, a group, a mode and the user's groups. deviceRights is checked against a real
 * file whose mode the test sets, and deviceLock and lockAdvice against lock files written into
 * temporary folders. Each _data method's rows feed its test through QFETCH, one run per row.
 */
#include "link/deviceaccess.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace krv;

// The advice for a refused device names a group only where joining it would help.
class TestDeviceAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a device's owner, group and mode and the user's groups with the exact advice
    // expected. Only mode 0660 (group read and write) leads to advice to join the group.
    void adviceFollowsTheRights_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("group");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("userGroups");
        QTest::addColumn<QString>("advice");

        const QString administrator = "; an administrator can give it a group that may read and "
                                      "write it (mode 0660), such as \"dialout\"";
        QTest::newRow("the group may, the user is not in it")
            << "root"
            << "dialout" << 0660 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened by the group \"dialout\"; add your "
               "user to it and log in again";
        // The user's groups already hold "dialout" but the open was still refused, so the advice
        // says only to log in again.
        QTest::newRow("the group may, joined since the login")
            << "root"
            << "dialout" << 0660 << QStringList{"me", "dialout"}
            << "Permission denied: /dev/ttyUSB0 may be opened by the group \"dialout\", which "
               "your user joined after this login began; log in again";
        QTest::newRow("only the owner may")
            << "root"
            << "root" << 0600 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened only by its owner \"root\" (mode "
               "0600)" +
                   administrator;
        // Mode 0640 lets the group read but not write, so joining the group would not help even
        // though the user is in it; the advice falls back to the owner and an administrator.
        QTest::newRow("the group may only read")
            << "uucp"
            << "dialout" << 0640 << QStringList{"me", "dialout"}
            << "Permission denied: /dev/ttyUSB0 may be opened only by its owner \"uucp\" (mode "
               "0640)" +
                   administrator;
        QTest::newRow("the group may only write")
            << "root"
            << "tty" << 0620 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened only by its owner \"root\" (mode "
               "0620)" +
                   administrator;
        // With mode 0 no owner, group or other bit is set, so the advice names root alone.
        QTest::newRow("no one may")
            << "root"
            << "dialout" << 0 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened by no user but root (mode 0000)" +
                   administrator;
        // A group given as a bare number is quoted as it stands.
        QTest::newRow("a group without a name")
            << "root"
            << "1234" << 0660 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened by the group \"1234\"; add your "
               "user to it and log in again";
        // Empty owner and group, as deviceRights returns for a missing file, stand for rights that
        // could not be read. The advice then suggests the usual "dialout" group.
        QTest::newRow("rights not known")
            << ""
            << "" << 0 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 cannot be opened; serial devices usually belong "
               "to the group \"dialout\": add your user to it and log in again";
    }
    void adviceFollowsTheRights() {
        QFETCH(QString, owner);
        QFETCH(QString, group);
        QFETCH(int, mode);
        QFETCH(QStringList, userGroups);
        QFETCH(QString, advice);
        // The rights are built in place from the row's three values, in the order owner, group,
        // mode.
        QCOMPARE(permissionAdvice("/dev/ttyUSB0", {owner, group, mode}, userGroups), advice);
    }

    void rightsAreReadFromTheFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath("device");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // The mode is set explicitly so that the expected 0640 does not depend on the umask the
        // file was created under.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        const DeviceRights rights = deviceRights(path);
        QCOMPARE(rights.mode, 0640);
        QVERIFY(!rights.owner.isEmpty());
        QVERIFY(!rights.group.isEmpty());
        // Every account has its own group at least.
        QVERIFY(!accountGroups().isEmpty());

        // A path that does not exist yields empty rights rather than a failure.
        QCOMPARE(deviceRights(folder.filePath("missing")).owner, QString());
    }

    // A lock file left by an ended program keeps the device from its user: the refusal names
    // the lock, its owner and how to remove it. The pid of a process that cannot exist stands
    // for one that has ended.
    void aLockFileIsNamedWithWhatToDo_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: this process's number
        QTest::addColumn<bool>("longAgo");       // written before this process started
        // %1 the lock file, %2 its owner, %3 this process, %4 its name
        QTest::addColumn<QString>("advice");
        QTest::newRow("stale")
            << "/dev/ttyUSB0"
            << "LCK..ttyUSB0" << QByteArray("2147483647\n") << false
            << "/dev/ttyUSB0 is held by a stale lock: the lock file %1 of the user \"%2\" names "
               "process 2147483647, which has ended; remove it (sudo rm %1) and try again";
        // The pid is padded with blanks and followed by a second line, and is still read. A device
        // below /dev/pts gives a lock name with the slash turned into an underscore.
        QTest::newRow("stale, blanks before the number, below /dev")
            << "/dev/pts/3"
            << "LCK..pts_3" << QByteArray("2147483647      \nportterm\n") << false
            << "/dev/pts/3 is held by a stale lock: the lock file %1 of the user \"%2\" names "
               "process 2147483647, which has ended; remove it (sudo rm %1) and try again";
        // Empty content makes the test write its own pid, a live process, so the lock is reported
        // as in use.
        QTest::newRow("in use")
            << "/dev/ttyACM1"
            << "LCK..ttyACM1" << QByteArray() << false
            << "Port already open (/dev/ttyACM1 is held by process %3 (%4) of the user \"%2\", "
               "lock file %1)";
        // The file holds this process's own pid but is dated a day back, before the process
        // started, so the number counts as reused.
        QTest::newRow("its number taken again")
            << "/dev/ttyACM1"
            << "LCK..ttyACM1" << QByteArray() << true
            << "/dev/ttyACM1 is held by a stale lock: the lock file %1 of the user \"%2\" names "
               "process %3, which has ended (its number now belongs to a process started after "
               "the lock was written); remove it (sudo rm %1) and try again";
        // Content with no readable number names no process.
        QTest::newRow("no process named")
            << "/dev/ttyS0"
            << "LCK..ttyS0" << QByteArray("\x01\x02\0\0") << false
            << "/dev/ttyS0 is held by the lock file %1 of the user \"%2\", which names no "
               "process; if no program of that user uses the port, remove it (sudo rm %1) and "
               "try again";
    }
    void aLockFileIsNamedWithWhatToDo() {
        QFETCH(QString, device);
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, longAgo);
        QFETCH(QString, advice);
        // The empty folder shows that a search finding no lock returns nothing, and the second
        // search finds the lock in the later of two folders.
        QTemporaryDir empty;
        QTemporaryDir folder;
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
        file.write(content.isEmpty() ? pid + "\n" : content);
        // Flushing before backdating keeps the write at close from giving the file a fresh
        // modification time.
        QVERIFY(file.flush());
        if (longAgo)
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(!deviceLock(device, {empty.path()}));
        const std::optional<DeviceLock> lock = deviceLock(device, {empty.path(), folder.path()});
        QVERIFY(lock);
        QCOMPARE(lock->path, file.fileName());
        // The expected text is filled with the lock's path, its owner, this pid and the
        // application name cut to 15 characters.
        QCOMPARE(lockAdvice(device, *lock),
                 advice.arg(file.fileName(), QFileInfo(file).owner(), QString::fromLatin1(pid),
                            QCoreApplication::applicationName().left(15)));
    }
};

// The GUI-less main creates a QCoreApplication, which supplies the pid and name used in the lock
// rows.
QTEST_GUILESS_MAIN(TestDeviceAccess)
#include "test_deviceaccess.moc"
