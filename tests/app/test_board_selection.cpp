#include "app/ismmain.h"
#include "app/krvform.h"
#include "link/linkwindow.h"
#include "link/portmap.h"
#include "panels/common/chippanel.h"
#include "replywatch.h"
#include "sim/replies.h"
#include "sim/simclock.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>

using namespace krv;
using krv::test::Rig;
using sim::Personality;

namespace {

// KRV started with the rig's board as COM 1 and `second` pinned as COM 2, both in the scan's
// range, and its scan ended.
bool startOnTwoBoards(Rig& rig, sim::BoardSimulator& second) {
    if (!second.start())
        return false;
    PortMap::pin(2, second.devicePath());
    rig.writeSettings("1", "2");
    ISMmain& main = rig.start();
    return krv::test::waitUntil([&] { return main.CommState == 0; });
}

// Where a reply the board sent before the scan's probe stands when the probe goes out.
enum class Stale { BeforeOpen, Unread, ReadNotHandedOut, HandedOut };

} // namespace

class TestBoardSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneAnsweringBoardIsOpenedWithItsCommands_data() {
        QTest::addColumn<int>("personality");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("board");
        QTest::addColumn<int>("rev");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("board 1.x") << int(Personality::Board1) << "LoadBoard 1.x: Com1"
                                   << "1.x on Com1" << 1 << QStringList{"i", "V83", "Z3"};
        QTest::newRow("board 2.x") << int(Personality::Board2) << "LoadBoard 2.x: Com1"
                                   << "2.x on Com1" << 2 << QStringList{"i", "Z3", "V83", "X1"};
        QTest::newRow("loader") << int(Personality::Loader) << "LoadB. Loader: Com1"
                                << "LoadB. Loader: Com1" << 40 << QStringList{"i", "Z3"};
        QTest::newRow("monitor") << int(Personality::Monitor) << "Zibor Monitor: Com1"
                                 << "Zibor Monitor: Com1" << 50 << QStringList{"i", "Z3"};
    }
    void oneAnsweringBoardIsOpenedWithItsCommands() {
        QFETCH(int, personality);
        QFETCH(QString, entry);
        QFETCH(QString, board);
        QFETCH(int, rev);
        QFETCH(QStringList, lines);
        Rig rig{Personality(personality)};
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        QCOMPARE(main.loadboardListText(), entry);
        QCOMPARE(main.LoadBoard->text(), board);
        QCOMPARE(main.LoadBoardRev, rev);
        QCOMPARE(main.CommStatus->text(), QStringLiteral("Finished"));
        // The scan's identify goes out first, on the scan port.
        QCOMPARE(rig.board().receivedLines(), QStringList{"i"} + lines);
        QVERIFY(!main.ConnectButton->isEnabled());
        QVERIFY(main.DisconnectButton->isEnabled());
        QVERIFY(main.mnuView->isEnabled());
        QCOMPARE(main.Toolbar3->isHidden(), rev != 2);
        // Only a loader board offers the firmware loader.
        QCOMPARE(main.mnuload->isVisible(), rev == 40);
        QCOMPARE(main.mnuload->isEnabled(), rev == 40);
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void connectionToolbarsStandAtTheRightEdge() {
        Rig rig(Personality::Board2);
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main, krv::test::waitLimitMs()));
        // Wider windows, then the chip toolbar hidden from the View menu.
        for (const int width : {1300, 1600, 1450, 1500}) {
            if (width == 1500)
                main.mnuViewToolbar->trigger();
            main.resize(width, 800);
            // The connection toolbar takes the width it needs at the right edge.
            QVERIFY2(krv::test::waitUntil([&] {
                         return main.Toolbar2->x() == width - main.Toolbar2->sizeHint().width();
                     }),
                     qPrintable(QStringLiteral("width %1: toolbar at %2, %3 wide")
                                    .arg(width)
                                    .arg(main.Toolbar2->x())
                                    .arg(main.Toolbar2->sizeHint().width())));
            QCOMPARE(main.Toolbar2->geometry().right(), width - 1);
            QCOMPARE(main.Toolbar3->geometry().right() + 1 + twipsToPixels(100),
                     main.Toolbar2->x());
        }
        QVERIFY(main.Toolbar1->isHidden());
    }

    void twoBoardsWaitForTheUsersChoice() {
        Rig rig(Personality::Board1);
        sim::BoardSimulator second(Personality::Board2);
        QVERIFY(startOnTwoBoards(rig, second));
        ISMmain& main = rig.main();
        QCOMPARE(main.LoadboardList->count(), 2);
        QCOMPARE(main.loadboardListText(), QStringLiteral("Please select..."));
        QCOMPARE(main.LoadBoard->text(), QStringLiteral("2.x on Com2"));
        QVERIFY(!main.loadboardListConnected());
        QCOMPARE(second.receivedLines(), QStringList{"i"});

        main.LoadboardList->setCurrentIndex(1);
        main.LoadboardList_click();
        QCOMPARE(second.receivedLines(), (QStringList{"i", "i", "Z3", "V83", "X1"}));
        QCOMPARE(main.LoadBoardRev, 2);

        // Choosing the other board moves the board port over to it.
        rig.board().clearReceived();
        second.clearReceived();
        main.LoadboardList->setCurrentIndex(0);
        main.LoadboardList_click();
        QCOMPARE(rig.board().receivedLines(), (QStringList{"i", "V83", "Z3"}));
        QVERIFY(second.receivedLines().isEmpty());
        QCOMPARE(main.LoadBoardRev, 1);
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    // A status read waiting on the open board ends quietly when the user picks the other: the
    // port moves without waiting out the reply timer, and the reply timer does not finish the
    // read on the new board.
    void pickingTheOtherBoardEndsAWaitingReadQuietly() {
        Rig rig(Personality::Board2);
        sim::BoardSimulator second(Personality::Board2);
        QVERIFY(startOnTwoBoards(rig, second));
        ISMmain& main = rig.main();
        main.LoadboardList->setCurrentIndex(0);
        main.LoadboardList_click();
        auto* panel = qobject_cast<ChipPanel*>(main.form(QStringLiteral("DruskV1")));
        main.showForm(panel);
        second.clearReceived();
        bool moving = false;
        const test::ReplyWatch replies(main.link(), {&rig.board(), &second});
        connect(&rig.board(), &sim::BoardSimulator::lineReceived, panel, [&](const QString& line) {
            if (line == QStringLiteral("L0"))
                rig.board().setFault(sim::Fault::NoReply, 1);
            // Picked while the read waits for the reply that never comes.
            if (line == QStringLiteral("RS"))
                QMetaObject::invokeMethod(
                    panel,
                    [&] {
                        moving = true;
                        main.LoadboardList->setCurrentIndex(1);
                        main.LoadboardList_click();
                    },
                    Qt::QueuedConnection);
        });
        QTest::mouseClick(panel->ReadStatus, Qt::LeftButton);
        QVERIFY(krv::test::waitUntil([&] { return moving && main.CommState == 0; }));
        QVERIFY2(!replies.waitedOut(), qPrintable(QString::number(replies.longestWait())));
        QCOMPARE(second.receivedLines(), (QStringList{"i", "Z3", "V83", "X1"}));
        QTRY_VERIFY_WITH_TIMEOUT(!main.link()->Timer1->isActive(), krv::test::waitLimitMs());
        QCOMPARE(second.receivedLines().size(), 4);
        QVERIFY(panel->Statusline->text() != StatusLine::communicationFault());
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void noBoardLeavesConnectEnabled() {
        Rig rig;
        // The one pinned device has gone away.
        PortMap::clear();
        PortMap::pin(3, rig.folder() + QStringLiteral("/ttyGone"));
        rig.writeSettings("2", "4");
        ISMmain& main = rig.start();
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(main.loadboardListText(), QStringLiteral("Not found"));
        QCOMPARE(main.LoadBoard->text(), QStringLiteral("not found"));
        QCOMPARE(main.CommStatus->text(), QStringLiteral("Finished"));
        QVERIFY(main.ConnectButton->isEnabled());
        QVERIFY(!main.DisconnectButton->isEnabled());
        QVERIFY(main.mnuView->isEnabled());
        QVERIFY(rig.board().receivedLines().isEmpty());
    }

    void pinnedNumbersAreScannedWhateverTheRange_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("beyond the range") << "1"
                                          << "2";
        QTest::newRow("below the range") << "10"
                                         << "16";
        QTest::newRow("a range of one number") << "5"
                                               << "5";
    }
    // A device pinned on the command line is scanned even where the range would not reach it.
    void pinnedNumbersAreScannedWhateverTheRange() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        Rig rig;
        sim::BoardSimulator second;
        QVERIFY(second.start());
        PortMap::pin(9, second.devicePath());
        rig.writeSettings(first, last);
        ISMmain& main = rig.start();
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(main.LoadboardList->count(), 2);
        QCOMPARE(main.LoadboardList->itemText(0), QStringLiteral("LoadBoard 2.x: Com1"));
        QCOMPARE(main.LoadboardList->itemText(1), QStringLiteral("LoadBoard 2.x: Com9"));
        QCOMPARE(rig.board().receivedLines(), QStringList{"i"});
        QCOMPARE(second.receivedLines(), QStringList{"i"});
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void aSilentBoardIsGivenUpAfterTheScanTimeout() {
        Rig rig;
        rig.board().setFault(sim::Fault::NoReply);
        rig.writeSettings("1", "1");
        ISMmain& main = rig.start();
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(main.loadboardListText(), QStringLiteral("Not found"));
        QCOMPARE(rig.board().receivedLines(), QStringList{"i"});
    }

    void aBoardAnsweringGarbageIsIgnored() {
        Rig rig;
        rig.board().addCommand(
            "i", [](const QString&) { return sim::Reply(QByteArray(120, '?') + "\n\rOK\n\r>"); });
        rig.writeSettings("1", "1");
        ISMmain& main = rig.start();
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(main.loadboardListText(), QStringLiteral("Not found"));
        QCOMPARE(main.LoadboardList->count(), 0);
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void whatTheBoardSentBeforeTheProbeIsNotItsAnswer_data() {
        QTest::addColumn<int>("stale");
        QTest::newRow("in the device before the port opened") << int(Stale::BeforeOpen);
        QTest::newRow("in the device, unread") << int(Stale::Unread);
        QTest::newRow("read, not yet handed out") << int(Stale::ReadNotHandedOut);
        QTest::newRow("handed out before the probe") << int(Stale::HandedOut);
    }
    // A reply to a command of an earlier session, left in the device when its port closed, ends
    // in OK as the banner does. The scan's ticks come here when the test calls them, as they do
    // on a window starved of the processor for a tick or more: however late the window reads
    // that reply, the scan takes the banner that answers its probe, and nothing before it.
    void whatTheBoardSentBeforeTheProbeIsNotItsAnswer() {
        QFETCH(int, stale);
        Rig rig;
        rig.writeSettings("1", "1");
        ISMmain& main = rig.start();
        main.Timer1->stop();
        auto tick = [&main] { QVERIFY(QMetaObject::invokeMethod(main.Timer1, "timeout")); };
        const QByteArray earlierReply = sim::replies::statusByte(0x3F);
        auto scanHeardOk = [&main] {
            return main.loadedLink() && main.loadedLink()->Last7 == main.Last7OK;
        };
        auto leaveStaleReply = [&] { rig.board().sendUnsolicited(earlierReply); };
        // The banner leaves the board only when the test moves the board's clock on.
        sim::simclock::hold();
        const auto release = qScopeGuard([] { sim::simclock::release(); });
        rig.board().setFault(sim::Fault::Paced, 1);

        if (Stale(stale) == Stale::BeforeOpen)
            leaveStaleReply();
        tick(); // opens the port
        QVERIFY(main.loadedLink() && main.loadedLink()->MSComm1->portOpen());
        if (Stale(stale) != Stale::BeforeOpen)
            leaveStaleReply();
        if (Stale(stale) == Stale::ReadNotHandedOut) {
            auto* device = main.loadedLink()->MSComm1->findChild<QSerialPort*>();
            QVERIFY(device->waitForReadyRead(krv::test::waitLimitMs()));
        } else if (Stale(stale) == Stale::HandedOut) {
            QVERIFY(krv::test::waitUntil([&] { return scanHeardOk(); }));
        }
        tick(); // the probe
        krv::test::drainEvents();
        tick(); // looks for the answer
        // Still waiting for it on the same port.
        QVERIFY(main.loadedLink() && main.loadedLink()->MSComm1->portOpen());

        sim::simclock::advance(1'000'000'000);
        const QString banner = QString::fromLatin1(sim::replies::banner(Personality::Board2));
        QVERIFY(krv::test::waitUntil([&] { return main.loadedLink()->Last100.endsWith(banner); }));
        sim::simclock::release();
        tick(); // finds the banner
        tick(); // ends the scan
        QVERIFY(rig.waitForBoard());
        QCOMPARE(main.loadboardListText(), QStringLiteral("LoadBoard 2.x: Com1"));
        QCOMPARE(rig.board().receivedLines().first(), QStringLiteral("i"));
        QVERIFY(rig.dialogs().messages.isEmpty());
    }

    void aNonNumericRangeReadsItsLeadingNumber() {
        Rig rig;
        rig.writeSettings("1x", "1 port");
        QVERIFY(rig.connectBoard());
        QCOMPARE(rig.main().loadboardListText(), QStringLiteral("LoadBoard 2.x: Com1"));
    }

    void disconnectClosesThePortAndEmptiesTheList() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        main.DisconnectButton->trigger();
        QVERIFY(!main.boardPortOpen());
        QCOMPARE(main.LoadboardList->count(), 0);
        QCOMPARE(main.loadboardListText(), QStringLiteral("Press connect"));
        QCOMPARE(main.CommStatus->text(), QStringLiteral("No comm."));
        QVERIFY(main.ConnectButton->isEnabled());
        QVERIFY(main.Toolbar3->isHidden());
        QCOMPARE(main.LoadBoardRev, 2);

        rig.board().clearReceived();
        main.ConnectButton->trigger();
        QVERIFY(krv::test::waitUntil([&] { return main.loadboardListConnected(); }));
        QCOMPARE(rig.board().receivedLines(), (QStringList{"i", "i", "Z3", "V83", "X1"}));
    }

    void connectDoesNothingWhileABoardIsOpen() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        rig.board().clearReceived();
        rig.main().ConnectButton->setEnabled(true);
        rig.main().ConnectButton->trigger();
        // Nothing was started that could reach the board later.
        QVERIFY(krv::test::timersStop(rig.main()));
        QVERIFY(rig.board().receivedLines().isEmpty());
        QCOMPARE(rig.main().CommState, 0L);
    }

    void aVanishedBoardIsReportedOnce() {
        Rig rig;
        QVERIFY(rig.connectBoard());
        ISMmain& main = rig.main();
        rig.board().setFault(sim::Fault::Vanish);
        main.Send_To_LoadBoard("H2\r");
        QTRY_COMPARE_WITH_TIMEOUT(main.CommStatus->text(), QStringLiteral("No comm."),
                                  krv::test::waitLimitMs());
        QCOMPARE(rig.messageTexts(),
                 QStringList{"Loadboard disconnected!\r\nPlease press connect again!"});
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("LoadBoard Communication Error!"));
        QCOMPARE(main.LoadboardList->count(), 0);
        QCOMPARE(main.loadboardListText(), QStringLiteral("Press connect"));
        QVERIFY(main.ConnectButton->isEnabled());
        QVERIFY(!main.loadboardListConnected());
    }

    void aVoltageThatIsNoNumberStopsTheSelection() {
        Rig rig(Personality::Board1);
        rig.writeSettings();
        ISMmain& main = rig.start();
        main.Pref_Voltage = QStringLiteral("2,5");
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(rig.messageTexts(),
                 QStringList{"Error occured:13,Type mismatch\r\nPlease try again!"});
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("Comm. port open error"));
        QCOMPARE(rig.board().receivedLines(), (QStringList{"i", "i"}));
        QVERIFY(main.mnuView->isEnabled());
    }

    // A port the user pinned that is there but cannot be had is not passed over as one not
    // found: once the scan has ended, one message says why for each, and the boards found stay
    // found. A lock of a process that still runs names it; another user's lock is out of the
    // serial library's reach, as the lock held open here is.
    void aPinnedPortThatCannotBeHadIsNamedAfterTheScan_data() {
        QTest::addColumn<QString>("kind"); // "fifo", "file" or "lock"
        QTest::newRow("a named pipe") << QStringLiteral("fifo");
        QTest::newRow("a regular file") << QStringLiteral("file");
        QTest::newRow("a device held by a running process") << QStringLiteral("lock");
    }
    void aPinnedPortThatCannotBeHadIsNamedAfterTheScan() {
        QFETCH(QString, kind);
        Rig rig;
        sim::BoardSimulator second;
        QVERIFY(second.start());
        QString path = rig.folder() + u'/' + kind;
        QString why;
        std::unique_ptr<QFile> lock;
        if (kind == QStringLiteral("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            why = path + QStringLiteral(" is a named pipe (FIFO), not a serial device");
        } else if (kind == QStringLiteral("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            why = path + QStringLiteral(" is a regular file, not a serial device");
        } else {
            const QStringList folders{QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};
            const auto writable = std::ranges::find_if(
                folders, [](const QString& folder) { return QFileInfo(folder).isWritable(); });
            if (writable == folders.end())
                QSKIP("no lock folder this user may write, as the serial library needs one");
            path = second.devicePath();
            lock = std::make_unique<QFile>(*writable + QStringLiteral("/LCK..") +
                                           path.mid(5).replace(u'/', u'_'));
            QVERIFY(lock->open(QIODevice::WriteOnly | QIODevice::Truncate));
            const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
            lock->write(pid + '\n');
            lock->flush();
            QCOMPARE(::flock(lock->handle(), LOCK_EX | LOCK_NB), 0);
            why = QStringLiteral("Port already open (%1 is held by process %2 (%3) of the user "
                                 "\"%4\", lock file %5)")
                      .arg(path, QString::fromLatin1(pid),
                           QCoreApplication::applicationName().left(15), QFileInfo(*lock).owner(),
                           QFileInfo(*lock).canonicalFilePath());
        }
        // Gone however the test ends.
        const auto removal = qScopeGuard([&lock] {
            if (lock)
                lock->remove();
        });
        PortMap::pin(3, path);
        rig.writeSettings("1", "1");
        ISMmain& main = rig.start();
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(rig.messageTexts(),
                 QStringList{PortMap::describe(3) + QStringLiteral(": ") + why});
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("Port searching error"));
        QVERIFY(main.boardPortOpen());
        QCOMPARE(second.receivedLines(), QStringList());
    }

    // A lock file left for the board's device by a program that has ended, which the serial
    // library cannot remove, stops the search with one message naming the lock and what to do.
    // Another user's file in the shared lock folder is out of the library's reach; here another
    // open of the file holds its lock, which keeps it out of reach for root as well.
    void aStaleLockOfTheBoardIsNamedWithWhatToDo() {
        Rig rig;
        // The serial library locks in the first lock folder it may write.
        const QStringList folders{QStringLiteral("/var/lock"), QStringLiteral("/run/lock")};
        const auto writable = std::ranges::find_if(
            folders, [](const QString& folder) { return QFileInfo(folder).isWritable(); });
        if (writable == folders.end())
            QSKIP("no lock folder this user may write, as the serial library needs one");
        const QString name =
            QStringLiteral("LCK..") + rig.board().devicePath().mid(5).replace(u'/', u'_');
        QFile lock(*writable + u'/' + name);
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Gone however the test ends: the process's own locks end with it.
        const std::unique_ptr<QFile, void (*)(QFile*)> removal(&lock,
                                                               [](QFile* file) { file->remove(); });
        lock.write("2147483647\n");
        lock.flush();
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
        rig.writeSettings("1", "1");
        ISMmain& main = rig.start();
        QVERIFY(krv::test::waitUntil([&] { return main.CommState == 0; }));
        QCOMPARE(rig.messageTexts().size(), 1);
        const QString message = rig.messageTexts()[0];
        QVERIFY2(message.contains(rig.board().devicePath() +
                                  QStringLiteral(" is held by a stale lock: the lock file ")) &&
                     message.contains(u'/' + name + u' ') &&
                     message.contains(QStringLiteral("names process 2147483647, which has "
                                                     "ended; remove it (sudo rm ")),
                 qPrintable(message));
        QCOMPARE(rig.dialogs().messages[0].title, QStringLiteral("Port searching error"));
        QCOMPARE(rig.board().receivedLines(), QStringList());
        QCOMPARE(main.LoadboardList->count(), 0);
    }
};

QTEST_MAIN(TestBoardSelection)
#include "test_board_selection.moc"
