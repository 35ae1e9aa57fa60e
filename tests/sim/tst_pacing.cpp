// A board paced at the line's rate takes as long as a real one: the command's characters reach
// it one character time apart, and so do the characters of its reply. The simulator's clock is
// held, so each character time is a step the test takes and a busy machine changes nothing.

#include "boardport.h"
#include "sim/boardsimulator.h"
#include "sim/pseudoterminal.h"
#include "waitlimit.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <numeric>

using krv::sim::BoardSimulator;
using krv::sim::PseudoTerminal;
using krv::sim::test::BoardPort;
using krv::sim::test::HeldTime;
using krv::sim::test::okEnding;

namespace {
constexpr int baud = 2400;
constexpr qint64 characterNs = 1'000'000'000LL * 10 / baud;
} // namespace

class TestPacing : public QObject {
    Q_OBJECT
    std::unique_ptr<HeldTime> time_;
    std::unique_ptr<BoardSimulator> board_;
    std::unique_ptr<BoardPort> port_;

    // Writes the line and its CR, and waits until the board's end of the line has all of it:
    // from then on only the held clock moves it on.
    void sendWhole(const QByteArray& line) {
        auto* terminal = board_->findChild<PseudoTerminal*>();
        QVERIFY(terminal);
        QSignalSpy taken(terminal, &PseudoTerminal::received);
        port_->send(line);
        qsizetype bytes = 0;
        QTRY_VERIFY_WITH_TIMEOUT(
            (bytes = std::accumulate(taken.cbegin(), taken.cend(), qsizetype(0),
                                     [](qsizetype sum, const QList<QVariant>& arguments) {
                                         return sum + arguments.at(0).toByteArray().size();
                                     })) == line.size() + 1,
            krv::test::waitLimitMs());
    }
    bool repliesGone() const { return board_->readyForUnsolicited(0); }

private Q_SLOTS:
    void init() {
        time_ = std::make_unique<HeldTime>();
        board_ = std::make_unique<BoardSimulator>();
        QVERIFY(board_->start());
        board_->setBaudRate(baud);
        port_ = std::make_unique<BoardPort>(board_->devicePath());
        QVERIFY(port_->open());
    }
    void cleanup() {
        port_.reset();
        board_.reset();
        time_.reset();
    }

    // "Z3" CR reaches the board at the third character time; its reply leaves one character a
    // character time, the last at the seventh after the line.
    void aLineAndItsReplyTakeTheLinesTime() {
        sendWhole("Z3");
        QCOMPARE(
            HeldTime::stepsUntil([&] { return !board_->receivedLines().isEmpty(); }, characterNs),
            3);
        QCOMPARE(board_->receivedLines(), QStringList{"Z3"});
        const QByteArray reply(okEnding);
        for (qsizetype out = 0; out < reply.size(); ++out) {
            QVERIFY2(!repliesGone(), qPrintable(QStringLiteral("gone after %1").arg(out)));
            QTRY_VERIFY_WITH_TIMEOUT(port_->received().size() >= out, krv::test::waitLimitMs());
            QCOMPARE(port_->received(), reply.left(out));
            krv::sim::simclock::advance(characterNs);
        }
        QVERIFY(repliesGone());
        QTRY_COMPARE_WITH_TIMEOUT(port_->received(), reply, krv::test::waitLimitMs());
    }

    // Two lines written together: the second is heard three character times after the first,
    // and its reply follows the first reply on the line without a gap.
    void linesWrittenTogetherFollowEachOtherOnTheLine() {
        QList<int> heardAt;
        int step = 0;
        connect(board_.get(), &BoardSimulator::lineReceived, this,
                [&](const QString&) { heardAt.append(step); });
        sendWhole("H2\rL2");
        const int steps = HeldTime::stepsUntil(
            [&] {
                if (heardAt.size() == 2 && repliesGone())
                    return true;
                ++step;
                return false;
            },
            characterNs);
        QCOMPARE(heardAt, (QList<int>{3, 6}));
        QCOMPARE(steps, 3 + 7 + 7);
        QVERIFY(port_->waitForEndings(0, 2));
        QCOMPARE(port_->received(), QByteArray(okEnding) + okEnding);
    }
};

QTEST_MAIN(TestPacing)
#include "tst_pacing.moc"
