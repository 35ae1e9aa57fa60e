// A port is opened, and its lock file named, by the device its path resolves to, so that a
// second name of a device another program holds is refused with the holder named; a path that
// names no serial device says what it names.

#include "common/error.h"
#include "link/commport.h"
#include "link/portmap.h"
#include "sim/boardsimulator.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/stat.h>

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
