// The board's radio: packet reception armed by the receive commands and reported to the PC,
// packets sent through a shared air, the data pin with its PN15 generator and the data-output
// monitor that shows another board's carrier.

#include "boardport.h"
#include "sim/air.h"
#include "sim/boardsimulator.h"
#include "sim/radio.h"
#include "waitlimit.h"

#include <QTest>
#include <algorithm>
#include <memory>

using krv::sim::Air;
using krv::sim::BoardSimulator;
using krv::sim::Personality;
using krv::sim::Pn15;
using krv::sim::test::BoardPort;
using krv::sim::test::errorEnding;
using krv::sim::test::HeldTime;
using krv::sim::test::okEnding;

namespace {

// One simulated board on a shared air and the test's port to it; each test checks `port` first and
// prints `failure` when it is empty.
struct Board {
    std::unique_ptr<BoardSimulator> simulator;
    // Open on the simulator's device; none when it could not be opened, with why in `failure`.
    std::unique_ptr<BoardPort> port;
    QByteArray failure;
};

// Builds the simulator with the given personality, attaches it to `air` before starting it, then
// opens a port on its device path. If either step fails, the board comes back with `port` empty
// and `failure` naming that step, so the test's QVERIFY2 says why.
Board makeBoard(Personality personality, Air& air) {
    Board board;
    board.simulator = std::make_unique<BoardSimulator>(personality);
    board.simulator->radio().setAir(&air);
    if (!board.simulator->start()) {
        board.failure = "the simulator opened no terminal";
        return board;
    }
    auto port = std::make_unique<BoardPort>(board.simulator->devicePath());
    if (!port->open()) {
        board.failure =
            (board.simulator->devicePath() + QStringLiteral(": ") + port->port().errorString())
                .toLocal8Bit();
        return board;
    }
    // The port is moved in only after it has opened, so a board never holds an unopened port.
    board.port = std::move(port);
    return board;
}

// The text a board sends for a received packet: the byte count padded to two digits, the data,
// then the OK ending. For "Hello" that gives "05"; the count starts at offset 19 and the data at
// offset 29, as packetTravelsToArmedBoard checks.
QByteArray report(const QByteArray& data) {
    return "\n\rReceived packet: " + QByteArray::number(data.size()).rightJustified(2, '0') +
           " bytes: " + data + okEnding;
}

} // namespace

class TestRadio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsAcceptedAndRefused_data();
    void commandsAcceptedAndRefused();
    void packetTravelsToArmedBoard();
    void framesAreCut_data();
    void framesAreCut();
    void board1SendsDataAloneAtLinePace();
    void stopDropsAPendingReport();
    void lossOnTheAir();
    void bitErrorsOnTheAir();
    void dataOutputShowsOtherCarrier();
    void pn15Sequence();
    void pn15SeenThroughAnotherBoard();
};

// Each row is a command line, the generation of board it is sent to and whether that board answers
// OK or the error ending. F1 and F3 pass on generation 1 but F1 fails on 2, F11 fails on 1, and a
// value of 256 or a non-number is refused.
void TestRadio::commandsAcceptedAndRefused_data() {
    QTest::addColumn<int>("generation");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("accepted");
    const struct {
        int generation;
        const char* line;
        bool accepted;
    } cases[] = {
        {2, "F11,13,100,1", true},
        {2, "F12,0,255", true},
        {2, "F13,013,0", true},
        {1, "F1,13,100", true},
        {1, "F3,13,100,1", true},
        {2, "F1,13,100", false},
        {1, "F11,13,100", false},
        {2, "F11,13,256", false},
        {2, "F11,abc,100", false},
        {2, "F11,13", false},
        {2, "F11,13,100,2", false},
        {2, "F0", true},
        {2, "T14,AA,2D,0D", true},
        {2, "T14,A,", true},
        {2, "T14,ABC", false},
        {2, "T14,G1", false},
        {2, "T0", true},
        {2, "y01", true},
        {2, "y31", true},
        {2, "y4", false},
        {2, "y12", false},
        {2, "d2", true},
        {2, "d1", false},
        {2, "RO", true},
    };
    // Row names join the generation and the line, for example "2 F11,13,100,1".
    for (const auto& c : cases)
        QTest::addRow("%d %s", c.generation, c.line)
            << c.generation << QByteArray(c.line) << c.accepted;
    // These two rows sit on either side of the transmit command's limit: 255 bytes pass and 256
    // are refused.
    QTest::addRow("2 T14 with 255 bytes") << 2 << "T14," + QByteArray("00,").repeated(255) << true;
    QTest::addRow("2 T14 with 256 bytes") << 2 << "T14," + QByteArray("00,").repeated(256) << false;
}

void TestRadio::commandsAcceptedAndRefused() {
    QFETCH(int, generation);
    QFETCH(QByteArray, line);
    QFETCH(bool, accepted);
    Air air;
    // Generation 1 selects Board1 and any other value selects Board2.
    Board board = makeBoard(generation == 1 ? Personality::Board1 : Personality::Board2, air);
    QVERIFY2(board.port, board.failure.constData());
    const QByteArray reply = board.port->exchange(line);
    // Only the reply's ending is checked, so any text before OK or the error ending does not
    // matter.
    QVERIFY2(reply.endsWith(accepted ? okEnding : errorEnding), reply.constData());
}

// Two Board2 simulators share one air. The receiver is armed with F11 between two S2 words, and
// the sender's T14 frame must then give exactly one report carrying "Hello". The bytes before the
// payload do not appear in the report.
void TestRadio::packetTravelsToArmedBoard() {
    Air air;
    Board sender = makeBoard(Personality::Board2, air);
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(sender.port, sender.failure.constData());
    QVERIFY2(receiver.port, receiver.failure.constData());
    receiver.port->exchange("S2CA80");
    receiver.port->exchange("F11,13,100");
    receiver.port->exchange("S2CA82");
    // `from` marks what the receiver had already sent, so only output caused by the transmit is
    // compared.
    const qsizetype from = receiver.port->received().size();
    QVERIFY(sender.port->exchange("T14,AA,2D,D4,48,65,6C,6C,6F,0D").endsWith(okEnding));
    QVERIFY(receiver.port->waitForEndings(from, 1));
    const QByteArray got = receiver.port->received().mid(from);
    QCOMPARE(got, report("Hello"));
    QCOMPARE(got.mid(19, 2), QByteArray("05"));
    QCOMPARE(got.mid(29, 5), QByteArray("Hello"));
    // A report disarms: the next frame is not received.
    QVERIFY(!receiver.simulator->radio().armed());
    // No receive command has re-armed the board, so this second frame leaves no report pending.
    sender.port->exchange("T14,AA,2D,D4,41,0D");
    QVERIFY(!receiver.simulator->radio().reportPending());
    // Whatever the board had sent comes before the reply to a later command.
    QCOMPARE(receiver.port->exchange("Z3"), QByteArray(okEnding));
    // Since `from` there is the one report and then Z3's OK, with nothing from the second frame
    // between them.
    QCOMPARE(receiver.port->received().mid(from), report("Hello") + okEnding);
}

// Each row arms a receive mode with an F1x command and an S2 word, then puts a raw frame on the
// air; `data` is the expected report or "-" for none. End byte 13 is the CR in the frames. F11
// stops at whichever of the end byte or the length comes first, F12 ignores the length, F13
// ignores the end byte, and F13 with length 0 stops at 99 bytes.
void TestRadio::framesAreCut_data() {
    QTest::addColumn<QByteArray>("fifoWord");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("data"); // "-": no report
    QTest::newRow("preamble skipped") << QByteArray("S2CE83") << QByteArray("F11,13,100")
                                      << QByteArray("\xAA\xAA"
                                                    "AB\rC")
                                      << QByteArray("AB");
    QTest::newRow("pattern awaited") << QByteArray("S2CE87") << QByteArray("F11,13,100")
                                     << QByteArray("\xAA"
                                                   "x\x2D\xD4"
                                                   "AB\r")
                                     << QByteArray("AB");
    QTest::newRow("pattern missing") << QByteArray("S2CE87") << QByteArray("F11,13,100")
                                     << QByteArray("\xAA"
                                                   "AB\r")
                                     << QByteArray("-");
    QTest::newRow("fill off") << QByteArray("S2CE85") << QByteArray("F11,13,100")
                              << QByteArray("AB\r") << QByteArray("-");
    QTest::newRow("length") << QByteArray("S2CA86") << QByteArray("F11,13,3")
                            << QByteArray("ABCDE\r") << QByteArray("ABC");
    QTest::newRow("end byte only") << QByteArray("S2CA86") << QByteArray("F12,13,3")
                                   << QByteArray("ABCDE\rF") << QByteArray("ABCDE");
    QTest::newRow("length only") << QByteArray("S2CA86") << QByteArray("F13,13,4")
                                 << QByteArray("A\rBCDE") << QByteArray("A\rBC");
    QTest::newRow("at most 99") << QByteArray("S2CA86") << QByteArray("F13,13,0")
                                << QByteArray(120, 'x') << QByteArray(99, 'x');
}

void TestRadio::framesAreCut() {
    QFETCH(QByteArray, fifoWord);
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, data);
    Air air;
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(receiver.port, receiver.failure.constData());
    // Here the receive command is sent before the S2 word, the reverse of
    // packetTravelsToArmedBoard's order.
    receiver.port->exchange(command);
    receiver.port->exchange(fifoWord);
    const qsizetype from = receiver.port->received().size();
    air.transmit(frame);
    // With no report expected, none is pending right after the transmit, and the next command's
    // reply is a bare OK, so nothing was queued ahead of it.
    if (data == "-") {
        QVERIFY(!receiver.simulator->radio().reportPending());
        QCOMPARE(receiver.port->exchange("Z3"), QByteArray(okEnding));
    } else {
        QVERIFY(receiver.port->waitForEndings(from, 1));
        QCOMPARE(receiver.port->received().mid(from), report(data));
    }
}

// With time held, a Board1 receiver armed by F3 sends a received frame as bare data, without the
// report text. It sends only after the line has been quiet, and then at one character per
// character time.
void TestRadio::board1SendsDataAloneAtLinePace() {
    const HeldTime time;
    Air air;
    Board receiver = makeBoard(Personality::Board1, air);
    QVERIFY2(receiver.port, receiver.failure.constData());
    receiver.port->exchange("F3,13,100");
    receiver.port->exchange("S2CE83");
    const qsizetype from = receiver.port->received().size();
    air.transmit(QByteArray(100, 'z'));
    // The data waits for the line to have been quiet for 20 ms.
    krv::sim::simclock::advance(20'000'000);
    QTRY_VERIFY_WITH_TIMEOUT(!receiver.simulator->radio().reportPending(),
                             krv::test::waitLimitMs());
    // 100 characters of 10 bits at 19200 baud, one a character time.
    QCOMPARE(HeldTime::stepsUntil([&] { return receiver.simulator->readyForUnsolicited(0); },
                                  1'000'000'000LL * 10 / 19200),
             100);
    // The output is exactly the 100 bytes, with no "Received packet" text and no OK ending around
    // them.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.port->received().mid(from), QByteArray(100, 'z'),
                              krv::test::waitLimitMs());
}

// F0 arriving while a report waits for a quiet line drops that report. The board's output is then
// only F0's OK and, later, Z3's OK.
void TestRadio::stopDropsAPendingReport() {
    Air air;
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(receiver.port, receiver.failure.constData());
    receiver.port->exchange("F11,13,100");
    receiver.port->exchange("S2CA86");
    const qsizetype from = receiver.port->received().size();
    // Sent while F0 is on its way to the board: the report waits for the line to fall quiet,
    // and F0 drops it. The board has half of F0 when the frame comes.
    receiver.port->port().write("F");
    // Waits until the half-sent line makes the board not ready for unsolicited output, so the
    // frame below arrives while the line is busy.
    QVERIFY(QTest::qWaitFor([&] { return !receiver.simulator->readyForUnsolicited(0); },
                            krv::test::waitLimitMs()));
    air.transmit("AB\r");
    // The report is held rather than sent, because the line has not been quiet.
    QVERIFY(receiver.simulator->radio().reportPending());
    receiver.port->port().write("0\r");
    QVERIFY(receiver.port->waitForEndings(from, 1));
    QVERIFY(!receiver.simulator->radio().reportPending());
    QCOMPARE(receiver.port->exchange("Z3"), QByteArray(okEnding));
    // Two OKs, F0's and then Z3's, with no report text between them.
    QCOMPARE(receiver.port->received().mid(from), QByteArray(okEnding) + okEnding);
}

// With loss at 100 percent the frame never reaches the receiver: it stays armed and has no report
// pending.
void TestRadio::lossOnTheAir() {
    Air air(7);
    air.setLossPercent(100);
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(receiver.port, receiver.failure.constData());
    receiver.port->exchange("F11,13,100");
    receiver.port->exchange("S2CA86");
    air.transmit("AB\r");
    QVERIFY(receiver.simulator->radio().armed());
    QVERIFY(!receiver.simulator->radio().reportPending());
}

// At a bit error rate of 1.0 every bit of the frame is flipped: 'A' (0x41) arrives as 0xBE and 'B'
// (0x42) as 0xBD. F13 with length 2 closes the frame after those two bytes, since no end byte is
// used.
void TestRadio::bitErrorsOnTheAir() {
    Air air;
    air.setBitErrorRate(1.0);
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(receiver.port, receiver.failure.constData());
    receiver.port->exchange("F13,13,2");
    receiver.port->exchange("S2CA86");
    const qsizetype from = receiver.port->received().size();
    air.transmit("AB");
    QVERIFY(receiver.port->waitForEndings(from, 1));
    QCOMPARE(receiver.port->received().mid(from), report("\xBE\xBD"));
}

// The receiver's RO reply carries the level its data-output monitor sees. Only with the monitor on
// (d2) and the sender running y11 with the word S2c039 does it read DO1. The monitor off, y01, the
// word S2c000, or d0 each read 0.
void TestRadio::dataOutputShowsOtherCarrier() {
    Air air;
    Board sender = makeBoard(Personality::Board2, air);
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(sender.port, sender.failure.constData());
    QVERIFY2(receiver.port, receiver.failure.constData());
    const auto level = [&] {
        const QByteArray reply = receiver.port->exchange("RO");
        return reply.right(15).mid(4, 1);
    };
    sender.port->exchange("S2c039");
    sender.port->exchange("y11");
    QCOMPARE(level(), QByteArray("0")); // monitor off
    receiver.port->exchange("d2");
    QCOMPARE(receiver.port->exchange("RO"), QByteArray("\n\rDO1   ") + okEnding);
    sender.port->exchange("y01");
    QCOMPARE(level(), QByteArray("0"));
    sender.port->exchange("y11");
    sender.port->exchange("S2c000");
    QCOMPARE(level(), QByteArray("0")); // carrier off
    receiver.port->exchange("d0");
    sender.port->exchange("S2c039");
    QCOMPARE(level(), QByteArray("0"));
}

// The first 32 generator bits are compared with a fixed string whose first 1 is at index 14. That
// is why the period check below reads bit 14, a non-zero point, one period later.
void TestRadio::pn15Sequence() {
    QString first32;
    for (int i = 0; i < 32; ++i)
        first32 += QString::number(Pn15::bit(i));
    QCOMPARE(first32, QStringLiteral("00000000000000100000000000001100"));
    // Maximal length: the register comes back to its seed after 2^15 - 1 steps only.
    QCOMPARE(Pn15::bit(Pn15::period + 14), Pn15::bit(14));
}

// With time held, the sender's y21 drives its data pin from the PN15 generator and the receiver's
// monitor (d2) shows it. Forty RO reads, one per bit, must equal Pn15::bit(0) to Pn15::bit(39).
void TestRadio::pn15SeenThroughAnotherBoard() {
    const HeldTime time;
    Air air;
    Board sender = makeBoard(Personality::Board2, air);
    Board receiver = makeBoard(Personality::Board2, air);
    QVERIFY2(sender.port, sender.failure.constData());
    QVERIFY2(receiver.port, receiver.failure.constData());
    receiver.port->exchange("d2");
    sender.port->exchange("y21");
    // At 20 bit/s bit n shows from n * 50 ms on: each level is read halfway through its bit.
    constexpr qint64 bitNs = 50'000'000;
    // Starting at 25 ms puts the reads at 25, 75, 125 ms and so on, each in the middle of its 50
    // ms bit and away from its edges.
    krv::sim::simclock::advance(bitNs / 2);
    QByteArray expected;
    QByteArray levels;
    for (int bit = 0; bit < 40; ++bit) {
        expected += QByteArray::number(Pn15::bit(bit));
        levels += receiver.port->exchange("RO").right(15).mid(4, 1);
        krv::sim::simclock::advance(bitNs);
    }
    QCOMPARE(levels, expected);
    // Rules out a match in which every level stays 0, since those 40 bits contain a 1.
    QVERIFY(expected.contains('1'));
}

QTEST_GUILESS_MAIN(TestRadio)
#include "tst_radio.moc"
