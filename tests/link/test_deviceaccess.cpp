#include "link/deviceaccess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace krv;

// The advice for a refused device names a group only where joining it would help.
class TestDeviceAccess : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
        QTest::newRow("no one may")
            << "root"
            << "dialout" << 0 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened by no user but root (mode 0000)" +
                   administrator;
        QTest::newRow("a group without a name")
            << "root"
            << "1234" << 0660 << QStringList{"me"}
            << "Permission denied: /dev/ttyUSB0 may be opened by the group \"1234\"; add your "
               "user to it and log in again";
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
        QCOMPARE(permissionAdvice("/dev/ttyUSB0", {owner, group, mode}, userGroups), advice);
    }

    void rightsAreReadFromTheFile() {
        QTemporaryDir folder;
        const QString path = folder.filePath("device");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0640) == 0);
        const DeviceRights rights = deviceRights(path);
        QCOMPARE(rights.mode, 0640);
        QVERIFY(!rights.owner.isEmpty());
        QVERIFY(!rights.group.isEmpty());
        // Every account has its own group at least.
        QVERIFY(!accountGroups().isEmpty());

        QCOMPARE(deviceRights(folder.filePath("missing")).owner, QString());
    }
};

QTEST_GUILESS_MAIN(TestDeviceAccess)
#include "test_deviceaccess.moc"
