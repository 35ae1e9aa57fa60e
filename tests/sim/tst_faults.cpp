// Injected faults shape the board's answers as a misbehaving board or line would.

#include "boardport.h"
#include "sim/boardsimulator.h"
#include "waitlimit.h"

#include <QTest>
#include <memory>

using krv::sim::BoardSimulator;
using krv::sim::Fault;
using krv::sim::test::BoardPort;
using krv::sim::test::HeldTime;
using krv::sim::test::okEnding;

namespace {

enum class Answer { Clean, None, Error, GarbageThenClean };

}

class TestFaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void replyShape_data();
    void replyShape();
    void count_data();
    void count();
    void replyWithTheNextOutput();

private:
    // The simulator's clock stands still but for the steps a test takes.
    std::unique_ptr<HeldTime> time_;
    std::unique_ptr<BoardSimulator> simulator_;
    std::unique_ptr<BoardPort> port_;
};

void TestFaults::init() {
    time_ = std::make_unique<HeldTime>();
    simulator_ = std::make_unique<BoardSimulator>();
    QVERIFY(simulator_->start());
    port_ = std::make_unique<BoardPort>(simulator_->devicePath());
    QVERIFY(port_->open());
}

void TestFaults::cleanup() {
    port_.reset();
    simulator_.reset();
    time_.reset();
}

void TestFaults::replyShape_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<Answer>("answer");
    // The answer has left the board after this many steps of the simulator's clock.
    QTest::addColumn<qint64>("stepNs");
    QTest::addColumn<int>("steps");

    const QByteArray rs = "RS";
    constexpr qint64 ms = 1'000'000;
    QTest::newRow("none") << Fault::None << rs << Answer::Clean << ms << 0;
    QTest::newRow("no reply") << Fault::NoReply << rs << Answer::None << ms << 0;
    QTest::newRow("error ending") << Fault::ErrorEnding << rs << Answer::Error << ms << 0;
    QTest::newRow("garbage first")
        << Fault::GarbageFirst << rs << Answer::GarbageThenClean << ms << 0;
    // Pieces of one to three characters 3 ms apart: the reply's 15 characters leave in ten
    // pieces, nine gaps.
    QTest::newRow("split") << Fault::SplitReply << rs << Answer::Clean << 3 * ms << 9;
    // 100 characters at 19200 baud, one a character time, the first after one.
    QTest::newRow("paced") << Fault::Paced << QByteArray("AD") << Answer::Clean
                           << qint64(1'000'000'000LL * 10 / 19200) << 100;
}

void TestFaults::replyShape() {
    QFETCH(Fault, fault);
    QFETCH(QByteArray, command);
    QFETCH(Answer, answer);
    QFETCH(qint64, stepNs);
    QFETCH(int, steps);
    simulator_->setStatusWord(0x5A5A);
    // Both status bytes alike: every "RS" answers the same.
    const QByteArray clean = port_->exchange(command);
    const qsizetype from = port_->received().size();
    const qsizetype lines = simulator_->receivedLines().size();

    simulator_->setFault(fault);
    port_->send(command);
    // A following command shows what the faulty answer was, or that none came, without a timeout.
    port_->send("Z3");
    QTRY_COMPARE_WITH_TIMEOUT(simulator_->receivedLines().size(), lines + 2,
                              krv::test::waitLimitMs());
    QCOMPARE(HeldTime::stepsUntil([&] { return simulator_->readyForUnsolicited(0); }, stepNs),
             steps);
    QVERIFY(port_->waitForEndings(from, answer == Answer::None ? 1 : 2));

    const QByteArray expected = answer == Answer::Error  ? QByteArray("ERROR\n\r>")
                                : answer == Answer::None ? QByteArray()
                                                         : clean;
    const QByteArray got = port_->received().mid(from);
    if (answer == Answer::GarbageThenClean) {
        QVERIFY2(got.size() > expected.size() + 7, got.constData());
        QVERIFY2(got.endsWith(expected + okEnding), got.constData());
    } else {
        QCOMPARE(got, expected + okEnding);
    }
}

void TestFaults::count_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("endings");

    QTest::newRow("next line") << 1 << QByteArray("EO");
    QTest::newRow("next two lines") << 2 << QByteArray("EEO");
    QTest::newRow("until cleared") << -1 << QByteArray("EEEE");
    QTest::newRow("zero lines") << 0 << QByteArray("O");
}

void TestFaults::count() {
    QFETCH(int, count);
    QFETCH(QByteArray, endings);

    simulator_->setFault(Fault::ErrorEnding, count);
    QByteArray got;
    for (int i = 0; i < endings.size(); ++i) {
        got += port_->exchange("Z3").endsWith(okEnding) ? 'O' : 'E';
    }
    QCOMPARE(got, endings);

    simulator_->setFault(Fault::None);
    QVERIFY(port_->exchange("Z3").endsWith(okEnding));
}

// The reply waits for what the board sends next and leaves with it in one write: the first read
// after the command holds both.
void TestFaults::replyWithTheNextOutput() {
    const QByteArray clean = port_->exchange("Z3");
    const qsizetype from = port_->received().size();
    const qsizetype lines = simulator_->receivedLines().size();
    QList<qsizetype> reads;
    connect(&port_->port(), &QSerialPort::readyRead, this,
            [&] { reads.append(port_->received().size()); });
    simulator_->setFault(Fault::WithNextOutput);
    port_->send("Z3");
    QTRY_VERIFY_WITH_TIMEOUT(simulator_->receivedLines().size() > lines, krv::test::waitLimitMs());
    simulator_->sendUnsolicited("report");
    QTRY_VERIFY2_WITH_TIMEOUT(port_->received().endsWith("report"), port_->received().constData(),
                              krv::test::waitLimitMs());
    QCOMPARE(port_->received().mid(from), clean + "report");
    QCOMPARE(reads.value(0), port_->received().size());
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
