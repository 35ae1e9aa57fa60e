#include "common/dialogs.h"
#include "link/linkhost.h"
#include "link/linkwindow.h"
#include "link/portmap.h"
#include "link/replytails.h"
#include "linkhostdouble.h"
#include "replywatch.h"
#include "sim/boardsimulator.h"
#include "sim/replies.h"
#include "sim/simclock.h"
#include "waitlimit.h"

#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <utility>

using namespace krv;
using sim::Fault;

using Host = krv::test::LinkHostDouble;

class TestLink : public QObject {
    Q_OBJECT
    std::unique_ptr<sim::BoardSimulator> board;
    std::unique_ptr<Host> host;
    std::unique_ptr<LinkWindow> link;
    RecordingDialogs* dialogs = nullptr;

private Q_SLOTS:
    void init() {
        dialogs = &RecordingDialogs::install();
        board = std::make_unique<sim::BoardSimulator>();
        QVERIFY(board->start());
        PortMap::clear();
        PortMap::pin(1, board->devicePath());
        host = std::make_unique<Host>();
        link = std::make_unique<LinkWindow>(*host);
        link->MSComm2->setCommPort(1);
        link->MSComm2->setPortOpen(true);
    }
    void cleanup() {
        link.reset();
        host.reset();
        board.reset();
    }

    // Pinned ports are the program's ports: a pseudo-terminal or a file is no USB bridge.
    void pinnedDevicesThatAreNoTerminalsListNoBridge() {
        PortMap::pin(2, QStringLiteral("/dev/null"));
        link->GetUSBLocationsByDriver();
        QCOMPARE(link->LoadBoardLocations, QStringList());
        QCOMPARE(link->LoadBoardLocationCount, 0);
    }

    void anAnswerEndsTheWait() {
        const SendResult result = link->Send_To_LoadBoard("Z3\r");
        QVERIFY(result.ok());
        QCOMPARE(link->ComFlag, 0);
        QCOMPARE(host->tails.Last7, okEnding());
        QCOMPARE(host->status, QStringLiteral("Comm. OK"));
        QCOMPARE(board->receivedLines(), QStringList{"Z3"});
    }

    void repliesThatArriveOddlyStillEndTheWait_data() {
        QTest::addColumn<int>("fault");
        QTest::newRow("split over several writes") << int(Fault::SplitReply);
        QTest::newRow("garbage before the reply") << int(Fault::GarbageFirst);
        QTest::newRow("paced at 19200 baud") << int(Fault::Paced);
    }
    void repliesThatArriveOddlyStillEndTheWait() {
        QFETCH(int, fault);
        board->setFault(Fault(fault));
        const SendResult result = link->Send_To_LoadBoard("RS\r");
        QVERIFY(result.ok());
        QCOMPARE(result.Last7, okEnding());
    }

    void theErrorEndingSetsComFlag() {
        board->setFault(Fault::ErrorEnding);
        const SendResult result = link->Send_To_LoadBoard("S2A000\r");
        QCOMPARE(result.outcome, SendResult::Outcome::ErrorEnding);
        QCOMPARE(link->ComFlag, 1);
        QCOMPARE(host->status, QStringLiteral("reading..."));
        QVERIFY(link->MSComm2->portOpen());
    }

    void silenceClosesAndReopensThePortAfterTwelveTicks() {
        board->setFault(Fault::NoReply);
        const test::ReplyWatch watch(link.get(), {board.get()});
        const SendResult result = link->Send_To_LoadBoard("H2\r");
        QCOMPARE(result.outcome, SendResult::Outcome::Timeout);
        QCOMPARE(link->ComFlag, 0);
        // The link's own reply timer, not the clock, tells how long it waited.
        QCOMPARE(watch.longestWait(), 12);
        QVERIFY(link->MSComm2->portOpen());
        QVERIFY(link->Send_To_LoadBoard("H2\r").ok());
        QCOMPARE(host->lost, 0);
    }

    void aReplyLeftInTheDeviceIsNoAnswerOnceThePortReopens_data() {
        QTest::addColumn<bool>("waitGivesUp");
        QTest::newRow("left while the port was closed") << false;
        QTest::newRow("in the device when the reply wait gives up") << true;
    }
    // A reply that was in the device when its port closed, unread, answers a command of before;
    // taken after the port opens again, it would end the next command with the wrong reply.
    void aReplyLeftInTheDeviceIsNoAnswerOnceThePortReopens() {
        QFETCH(bool, waitGivesUp);
        const QByteArray leftReply = sim::replies::error();
        if (waitGivesUp) {
            // The reply leaves the board only when the test moves the board's clock on: all of it
            // in the device, then the reply timer's ticks to its limit with no event between, as
            // on a window the processor has left for that long.
            sim::simclock::hold();
            const auto release = qScopeGuard([] { sim::simclock::release(); });
            board->addCommand("Z9", [leftReply](const QString&) { return sim::Reply(leftReply); });
            board->setFault(Fault::Paced, 1);
            connect(board.get(), &sim::BoardSimulator::lineReceived, this, [&] {
                QMetaObject::invokeMethod(
                    this,
                    [&] {
                        sim::simclock::advance(1'000'000'000);
                        for (int tick = 0; tick < LinkWindow::WaitLimit + 2; ++tick)
                            QMetaObject::invokeMethod(link->Timer1, "timeout");
                    },
                    Qt::QueuedConnection);
            });
            QCOMPARE(link->Send_To_LoadBoard("Z9\r").outcome, SendResult::Outcome::Timeout);
            disconnect(board.get(), nullptr, this, nullptr);
        } else {
            link->MSComm2->setPortOpen(false);
            board->sendUnsolicited(leftReply);
            link->MSComm2->setPortOpen(true);
        }
        QVERIFY(link->MSComm2->portOpen());
        const SendResult result = link->Send_To_LoadBoard("Z3\r");
        QCOMPARE(result.outcome, SendResult::Outcome::Ok);
        QVERIFY(!result.Last100.contains(QString::fromLatin1(leftReply)));
    }

    // What the board sends before its reply holds the reply back: a flood the program is still
    // taking in when the reply timer's limit has passed must not time out the reply behind it.
    // The board here talks on each of three limits' worth of the timer's ticks, then answers.
    void aReplyBehindOutputLongerThanTheLimitIsTaken() {
        board->addCommand("Z9", [](const QString&) -> sim::Reply { return std::nullopt; });
        const int talkingTicks = 3 * LinkWindow::WaitLimit;
        int ticks = 0;
        connect(link->Timer1, &QTimer::timeout, this, [&] {
            if (++ticks < talkingTicks)
                board->sendUnsolicited(QByteArray(2000, 'x') + "\r\n");
            else if (ticks == talkingTicks)
                board->sendUnsolicited(okEnding().toLatin1());
        });
        const SendResult result = link->Send_To_LoadBoard(QStringLiteral("Z9\r"));
        QCOMPARE(result.outcome, SendResult::Outcome::Ok);
        QVERIFY(ticks >= talkingTicks);
        QCOMPARE(board->receivedLines(), QStringList{"Z9"});
    }

    void aSendDuringAWaitIsHeldUntilTheFirstHasEnded() {
        board->setFault(Fault::Paced);
        SendResult inner;
        bool started = false;
        // Started while the first waits: from the handler of its reply's first character.
        host->onCharacter = [&](char) {
            if (!std::exchange(started, true))
                inner = link->Send_To_LoadBoard("RI\r");
        };
        board->setStatusWord(0xA55A);
        const SendResult outer = link->Send_To_LoadBoard("RS\r");
        QVERIFY(outer.ok());
        QVERIFY(inner.ok());
        QCOMPARE(board->receivedLines(), (QStringList{"RS", "RI"}));
        // Each caller reads its own reply: the status byte, and the interrupt level.
        QCOMPARE(ReplyTails::field(outer.Last15, 6, 7), QStringLiteral("A5"));
        QCOMPARE(ReplyTails::field(inner.Last15, 3, 3), ReplyTails::field(inner.Last15, 7, 7));
    }

    void aLineWithSeveralCommandsWaitsForEachReply() {
        const SendResult result = link->Send_To_LoadBoard("H2\rL2\rL0\r");
        QVERIFY(result.ok());
        QCOMPARE(board->receivedLines(), (QStringList{"H2", "L2", "L0"}));
        QVERIFY(!link->isBusy());
    }

    void aLineEndedByCrLfIsOneCommand_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("commands");
        QTest::newRow("CR LF") << "S2D027\r\n" << QStringList{"S2D027"};
        QTest::newRow("two lines ended by CR LF") << "H2\r\nL2\r\n" << QStringList{"H2", "L2"};
        QTest::newRow("several CRs") << "H2\r\rL2\r" << QStringList{"H2", "", "L2"};
    }
    void aLineEndedByCrLfIsOneCommand() {
        QFETCH(QString, line);
        QFETCH(QStringList, commands);
        const test::ReplyWatch watch(link.get(), {board.get()});
        QVERIFY(link->Send_To_LoadBoard(line).ok());
        // A stray LF sent as a command of its own would wait its reply out.
        QVERIFY2(!watch.waitedOut(), qPrintable(QString::number(watch.longestWait())));
        QCOMPARE(board->receivedLines(), commands);
    }

    // A link window re-arms the board from its receive buffer's handler when a report ends.
    void aSendFromACharacterHandlerGetsItsReply() {
        QList<SendResult> results;
        host->onCharacter = [&](char) {
            if (!host->tails.Last7.endsWith(QStringLiteral("END\r")))
                return;
            for (int i = 0; i < 9; ++i)
                results.append(
                    link->Send_To_LoadBoard(QStringLiteral("S2%1\r").arg(0xA000 + i, 0, 16)));
        };
        const test::ReplyWatch watch(link.get(), {board.get()});
        board->sendUnsolicited("packet 01 02 END\r");
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 9, krv::test::waitLimitMs());
        QVERIFY2(!watch.waitedOut(), qPrintable(QString::number(watch.longestWait())));
        for (const SendResult& result : std::as_const(results))
            QVERIFY(result.ok());
        QCOMPARE(board->receivedLines().size(), 9);
    }

    // What arrived behind the character whose handler now waits is handed out inside that
    // wait, in order, even when nothing more comes: the board never answers, and the wait ends
    // only at the reply timer's limit.
    void charactersBehindAWaitingHandlerArriveInsideTheWait() {
        board->setFault(Fault::NoReply);
        bool waiting = false;
        bool waited = false;
        QByteArray takenDuringTheWait;
        QString echoedDuringTheWait;
        host->onEcho = [&] {
            if (waiting)
                echoedDuringTheWait = host->echoed;
        };
        host->onCharacter = [&](char c) {
            if (waiting)
                takenDuringTheWait += c;
            if (waiting || waited || !host->tails.Last7.endsWith(QStringLiteral("END\r")))
                return;
            waiting = true;
            link->Send_To_LoadBoard(QStringLiteral("Z3\r"));
            waiting = false;
            waited = true;
        };
        board->sendUnsolicited("packet END\rnext 03");
        QTRY_VERIFY_WITH_TIMEOUT(waited, krv::test::waitLimitMs());
        QCOMPARE(takenDuringTheWait, QByteArray("next 03"));
        QCOMPARE(echoedDuringTheWait, QStringLiteral("packet END\r\nnext 03"));
    }

    // However the board's writes reach the link (the report and the reply's start in one read
    // or apart), the report's last character is handed out with the tails as they stood at it.
    void aReportArrivingDuringAWaitDoesNotHangIt() {
        // The board sends a report just before its slow reply; the report's handler sends.
        board->addCommand("RS", [this](const QString&) -> sim::Reply {
            board->sendUnsolicited("packet END\r");
            return QByteArray("status A5\n\rOK\n\r>");
        });
        board->setFault(Fault::Paced);
        SendResult inner;
        host->onCharacter = [&](char) {
            if (host->tails.Last7.endsWith(QStringLiteral("END\r")))
                inner = link->Send_To_LoadBoard(QStringLiteral("Z3\r"));
        };
        const test::ReplyWatch watch(link.get(), {board.get()});
        const SendResult outer = link->Send_To_LoadBoard(QStringLiteral("RS\r"));
        QVERIFY(outer.ok());
        QVERIFY(outer.Last15.endsWith(QStringLiteral("A5\n\rOK\n\r>")));
        QTRY_VERIFY_WITH_TIMEOUT(inner.ok(), krv::test::waitLimitMs());
        QVERIFY2(!watch.waitedOut(), qPrintable(QString::number(watch.longestWait())));
        QCOMPARE(board->receivedLines(), (QStringList{"RS", "Z3"}));
    }

    // A board that answers and goes on in one write: what follows the reply's ending reaches
    // the window the send armed, whatever the send's caller does once it has returned. The
    // receive buffer takes characters only from the arming on, as a link window's does: up to
    // the ending the link takes the read in one piece, and must end that piece at the ending.
    void aSendArmsItsWindowAtTheReplysEnding() {
        QByteArray taken;
        connect(board.get(), &sim::BoardSimulator::lineReceived, this,
                [this] { board->sendUnsolicited("\n\rReceived packet"); });
        board->setFault(Fault::WithNextOutput);
        const SendResult result = link->Send_To_LoadBoard(QStringLiteral("S2CA82\r"), {}, [&] {
            host->onCharacter = [&](char c) { taken += c; };
        });
        QVERIFY(result.ok());
        QCOMPARE(result.Last7, okEnding());
        QTRY_COMPARE_WITH_TIMEOUT(taken, QByteArray("\n\rReceived packet"),
                                  krv::test::waitLimitMs());
    }

    // A flood of board output is taken in by the read, not by the character: the pieces the
    // port hands out are no more than its reads, the reply endings that end a piece and the
    // slices of its longest piece. Everything the board sent is echoed, in order, and a reply
    // behind the flood is matched.
    void aFloodIsTakenInPiecesNotCharacters() {
        QByteArray flood;
        while (flood.size() < 1 << 20)
            flood += "rx 0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF rssi -87 crc ok\r\n";
        const CommPort::Counts before = link->MSComm2->counts();
        board->sendUnsolicited(flood);
        const SendResult result = link->Send_To_LoadBoard(QStringLiteral("Z3\r"));
        QCOMPARE(result.outcome, SendResult::Outcome::Ok);
        QCOMPARE(result.Last7, okEnding());
        QCOMPARE(host->status, QStringLiteral("Comm. OK"));
        QCOMPARE(host->echoed, QString::fromLatin1(flood) + QStringLiteral("\r\nOK\r\n>"));
        const CommPort::Counts& after = link->MSComm2->counts();
        const qint64 reads = after.reads - before.reads;
        const qint64 pieces = after.pieces - before.pieces;
        const qint64 characters = after.characters - before.characters;
        QCOMPARE(characters, flood.size() + okEnding().size());
        QVERIFY2(pieces <= reads + 1 + characters / CommPort::LongestPiece,
                 qPrintable(QStringLiteral("%1 pieces in %2 reads").arg(pieces).arg(reads)));
    }

    // Where a read holds a reply's ending, the piece ends there: the first ending of a read,
    // one that began in the read before, the error ending; an LF never ends a reply.
    void aPieceEndsAtTheFirstReplyEnding_data() {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("length");
        QTest::newRow("none") << "" << QByteArray("rx 01 02\r\n") << 0;
        QTest::newRow("no bytes") << "\n\rOK\n\r" << QByteArray() << 0;
        QTest::newRow("ending alone") << "" << QByteArray("\n\rOK\n\r>") << 7;
        QTest::newRow("output behind the ending")
            << "" << QByteArray("A5\n\rOK\n\r>\n\rReceived") << 9;
        QTest::newRow("the first of two endings")
            << "" << QByteArray("\n\rOK\n\r>x\n\rOK\n\r>") << 7;
        QTest::newRow("error ending before an OK ending")
            << "" << QByteArray("ERROR\n\r>\n\rOK\n\r>") << 8;
        QTest::newRow("begun in the read before") << "xx\n\rOK\n" << QByteArray("\r>rest") << 2;
        QTest::newRow("its last character alone") << "\n\rOK\n\r" << QByteArray(">") << 1;
        QTest::newRow("an ending's characters apart")
            << "" << QByteArray("\n\rOK\n\r \n\rOK\n \r>") << 0;
    }
    void aPieceEndsAtTheFirstReplyEnding() {
        QFETCH(QString, tail);
        QFETCH(QByteArray, bytes);
        QFETCH(int, length);
        ReplyTails tails{tail, QString(), QString(), okEnding(), errorEnding()};
        QCOMPARE(tails.lengthToEnding(bytes), qsizetype(length));
        // The tails, appended the same bytes at once, end exactly there.
        if (length > 0) {
            tails.append(QByteArrayView(bytes).first(length));
            QVERIFY(tails.ended());
        }
    }

    // The monitors take what a pass of the event loop handed out in one piece, however many
    // characters it held.
    void theMonitorsTakeBoardOutputOncePerPass() {
        int passes = 0;
        int echoes = 0;
        connect(link->MSComm2, &CommPort::passEnded, this, [&] { ++passes; });
        host->onEcho = [&] { ++echoes; };
        const QByteArray output = QByteArray(4000, 'x') + "END\r";
        board->sendUnsolicited(output);
        QTRY_VERIFY_WITH_TIMEOUT(host->echoed.endsWith(QStringLiteral("END\r\n")),
                                 krv::test::waitLimitMs());
        QCOMPARE(host->echoed, QString::fromLatin1(output) + u'\n');
        QVERIFY2(echoes <= passes && echoes < output.size() / 100,
                 qPrintable(QStringLiteral("%1 echoes in %2 passes").arg(echoes).arg(passes)));
    }

    void echoesCarriageReturnsAsLineBreaksAndDropsLineFeeds() {
        link->Send_To_LoadBoard("Z3\r");
        QVERIFY(!host->echoed.contains(QStringLiteral("\n\r")));
        QVERIFY(host->echoed.endsWith(QStringLiteral("\r\nOK\r\n>")));
        QCOMPARE(host->tails.Last15.right(7), okEnding());
    }

    void aClosedPortIsReportedOnce() {
        link->MSComm2->setPortOpen(false);
        const SendResult result = link->Send_To_LoadBoard("Z3\r");
        QCOMPARE(result.outcome, SendResult::Outcome::PortClosed);
        QCOMPARE(dialogs->messages.size(), 1);
        QCOMPARE(dialogs->messages[0].text,
                 QStringLiteral("Error occured:8018,Operation valid only when the port is "
                                "open\r\nPlease try again!"));
        QCOMPARE(dialogs->messages[0].title, QStringLiteral("USB communication error"));
    }

    void aVanishingBoardTakesTheLostPathOnce() {
        board->setFault(Fault::Vanish);
        SendResult queued;
        // Sent while the first waits: when the board has taken it and gone.
        connect(
            board.get(), &sim::BoardSimulator::lineReceived, this,
            [&] { queued = link->Send_To_LoadBoard("Z3\r"); }, Qt::SingleShotConnection);
        const SendResult result = link->Send_To_LoadBoard("H2\r");
        QTRY_COMPARE_WITH_TIMEOUT(host->lost, 1, krv::test::waitLimitMs());
        QCOMPARE(result.outcome, SendResult::Outcome::PortClosed);
        QCOMPARE(queued.outcome, SendResult::Outcome::PortClosed);
        QVERIFY(!link->MSComm2->portOpen());
        QVERIFY(dialogs->messages.isEmpty());
    }

    void discardingTheLinkEndsAWaitingSend() {
        board->setFault(Fault::NoReply);
        LinkWindow* doomed = link.get();
        // Discarded while the send waits: at the reply timer's first tick.
        connect(doomed->Timer1, &QTimer::timeout, doomed, [doomed] { doomed->shutdown(); });
        const SendResult result = doomed->Send_To_LoadBoard("H2\r");
        QCOMPARE(result.outcome, SendResult::Outcome::PortClosed);
        QVERIFY(!doomed->isBusy());
    }
};

QTEST_MAIN(TestLink)
#include "test_link.moc"
