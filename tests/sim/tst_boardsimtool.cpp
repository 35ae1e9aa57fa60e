// The krv-board-sim executable: what it announces, the options that set up its board, and its
// clean end on a termination signal.

#include "boardport.h"
#include "waitlimit.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

using krv::sim::test::BoardPort;
using krv::sim::test::field;
using krv::sim::test::okEnding;

namespace {

// The simulator process and the device it announced.
class Tool {
public:
    // Starts the simulator at construction without waiting; announcement() and waitForFinished()
    // in the tests do the waiting.
    explicit Tool(const QStringList& arguments) { process_.start(KRV_BOARD_SIM, arguments); }
    // Kills a simulator still running and waits for it, so none outlives its test, even one that a
    // failed QVERIFY left early.
    ~Tool() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    // The announced lines (two per board), once all have arrived; none when they do not come.
    QStringList announcement(int boards = 1) {
        // Output is gathered in output_ across polls, so a line split over two reads is joined;
        // two boards need four newlines before the wait ends.
        const bool announced = QTest::qWaitFor(
            [this, boards] {
                output_ += process_.readAllStandardOutput();
                return output_.count('\n') >= 2 * boards;
            },
            krv::test::waitLimitMs());
        // An empty list on timeout makes each caller's size comparison fail instead of indexing
        // into missing lines.
        if (!announced) {
            return {};
        }
        // SkipEmptyParts drops the empty piece after the final newline: "a\nb\n" gives two lines,
        // not three.
        return QString::fromLocal8Bit(output_).split('\n', Qt::SkipEmptyParts);
    }

    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray output_;
};

// What the second of two boards on the air options reports of each two-byte frame "AB" the
// first sends: the data, or "-" for a frame that never came.
QByteArrayList framesThroughTheAir(const QStringList& options, int frames) {
    // Two 2.x boards; the first sends, the second receives.
    Tool tool(QStringList{"--personality", "2,2"} + options);
    const QStringList lines = tool.announcement(2);
    if (lines.size() != 4)
        return {};
    BoardPort sender(lines[1].section('=', 1));
    BoardPort receiver(lines[3].section('=', 1));
    if (!sender.open() || !receiver.open())
        return {};
    receiver.exchange("S2CA86");
    // A lost frame leaves no trace, so each frame is followed by probes ("PP") that an armed
    // receiver takes in its place: one report comes either way, the frame's or a probe's. A
    // received frame disarms the receiver, which then ignores every probe. Enough probes that
    // one gets through wherever a frame can.
    constexpr int probes = 40;
    // The report's two data bytes follow this prefix directly, so mid(prefix size, 2) picks them.
    const QByteArray reportStart = "\n\rReceived packet: 02 bytes: ";
    QByteArrayList got;
    for (int frame = 0; frame < frames; ++frame) {
        // Sent again before each frame, and before `from` is taken, so its own reply is never read
        // as the frame's report.
        receiver.exchange("F13,13,2");
        const qsizetype from = receiver.received().size();
        // The bytes 41 and 42 are "AB" in hex; the probes' 50 and 50 are "PP".
        sender.exchange("T14,41,42");
        for (int probe = 0; probe < probes; ++probe)
            sender.exchange("T14,50,50");
        // Without a report the frames gathered so far are returned, so the caller's comparison
        // fails on the count.
        if (!receiver.waitForEndings(from, 1))
            return got;
        const QByteArray report = receiver.received().mid(from);
        // Any other reply is appended whole, so a failing comparison shows what arrived.
        if (!report.startsWith(reportStart))
            return got << report;
        const QByteArray data = report.mid(reportStart.size(), 2);
        // A probe in the frame's place means the frame was lost, recorded as "-".
        got.append(data == "PP" ? QByteArray("-") : data);
    }
    return got;
}

} // namespace

class TestBoardSimTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void announces_data();
    void announces();
    void boardOptions();
    void boardsShareOneAir();
    void airOptionsTakeEffect_data();
    void airOptionsTakeEffect();
    void seedRepeatsTheLosses();
    void loaderOptions_data();
    void loaderOptions();
    void eepromOptions_data();
    void eepromOptions();
    void chipOption_data();
    void chipOption();
    void endsOnSignal_data();
    void endsOnSignal();
    void rejectsBadOptions_data();
    void rejectsBadOptions();
    void acceptsTheBounds_data();
    void acceptsTheBounds();
};

void TestBoardSimTool::announces_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("com");
    QTest::addColumn<int>("bannerPosition");
    QTest::addColumn<QByteArray>("bannerText");

    // Board kinds put their banner text at character 34 of the reply's last 94 characters, the
    // loader and monitor at 5.
    QTest::newRow("defaults") << QStringList{} << "board 2.x" << 1 << 34 << QByteArray("2.");
    QTest::newRow("board 1.x on COM 3") << QStringList{"--personality", "1", "--com", "3"}
                                        << "board 1.x" << 3 << 34 << QByteArray("1.");
    QTest::newRow("loader") << QStringList{"--personality", "loader"} << "firmware loader" << 1 << 5
                            << QByteArray("LoadBoard Loader");
    QTest::newRow("monitor") << QStringList{"--personality", "monitor", "--com", "12"}
                             << "packet monitor" << 12 << 5 << QByteArray("Zibor Demo Monitor");
    QTest::newRow("paced at 19200 baud")
        << QStringList{"--baud", "19200"} << "board 2.x" << 1 << 34 << QByteArray("2.");
}

void TestBoardSimTool::announces() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, kind);
    QFETCH(int, com);
    QFETCH(int, bannerPosition);
    QFETCH(QByteArray, bannerText);
    Tool tool(arguments);

    const QStringList lines = tool.announcement();

    QCOMPARE(lines.size(), 2);
    const QRegularExpressionMatch first =
        QRegularExpression("^krv-board-sim: (.+) on (/dev/\\S+)$").match(lines[0]);
    QVERIFY2(first.hasMatch(), qPrintable(lines[0]));
    QCOMPARE(first.captured(1), kind);
    const QString path = first.captured(2);
    // The port line repeats the path from the kind line, e.g. COM 3 on /dev/pts/7 gives "--port
    // 3=/dev/pts/7".
    QCOMPARE(lines[1], QString("--port %1=%2").arg(com).arg(path));
    BoardPort port(path);
    QVERIFY(port.open());
    QVERIFY(port.exchange("i").endsWith(okEnding));
    // field() counts from 1: position 34, length 2 takes tail.mid(33, 2).
    QCOMPARE(field(port.tail(94), bannerPosition, bannerText.size()), bannerText);
}

void TestBoardSimTool::boardOptions() {
    QTemporaryDir folder;
    const QString log = folder.filePath("board.log");
    Tool tool({"--status", "A5C3", "--current", "768", "--log", log});
    const QStringList lines = tool.announcement();
    QCOMPARE(lines.size(), 2);
    BoardPort port(lines[1].section('=', 1));
    QVERIFY(port.open());

    port.exchange("L0");
    port.exchange("RS");
    // The status word's first two hex digits, given as A5C3, appear at characters 6 and 7 of the
    // reply's last 15.
    QCOMPARE(field(port.tail(15), 6, 2), QByteArray("A5"));
    port.exchange("AD");
    QCOMPARE(field(port.tail(100), 68, 2) + field(port.tail(100), 84, 2), QByteArray("00FF"));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Three lines after the three commands sent above.
    QCOMPARE(file.readAll().count('\n'), 3);
}

void TestBoardSimTool::boardsShareOneAir() {
    // A 2.x board then a 1.x board; the boards' COM numbers count up from --com, so the second is
    // on COM 4.
    Tool tool({"--personality", "2,1", "--com", "3"});
    const QStringList lines = tool.announcement(2);
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines[1].startsWith("--port 3="));
    QVERIFY(lines[3].startsWith("--port 4="));
    QVERIFY(lines[2].contains("board 1.x"));
    BoardPort sender(lines[1].section('=', 1));
    BoardPort receiver(lines[3].section('=', 1));
    QVERIFY(sender.open() && receiver.open());
    receiver.exchange("F1,13,100");
    receiver.exchange("S2CE83");
    // Taken after the receiver's set-up replies, so only what comes through the air counts.
    const qsizetype from = receiver.received().size();
    // 48 and 69 are "Hi" in hex; the receiver must pass on exactly those two characters.
    sender.exchange("T14,48,69,0D");
    QVERIFY(QTest::qWaitFor([&] { return receiver.received().mid(from) == "Hi"; },
                            krv::test::waitLimitMs()));
}

void TestBoardSimTool::airOptionsTakeEffect_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("clear air") << QStringList{} << QByteArray("AB");
    // Inverting each bit of 'A' (0x41) gives 0xBE, of 'B' (0x42) 0xBD.
    QTest::newRow("every bit inverted") << QStringList{"--ber", "1"} << QByteArray("\xBE\xBD");
}

void TestBoardSimTool::airOptionsTakeEffect() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, data);
    QCOMPARE(framesThroughTheAir(options, 2), (QByteArrayList{data, data}));
}

void TestBoardSimTool::seedRepeatsTheLosses() {
    const QStringList halfLost{"--loss", "50", "--seed"};
    const QByteArrayList first = framesThroughTheAir(halfLost + QStringList{"4"}, 12);
    QCOMPARE(first.size(), 12);
    // Seed 4 at half loss must both lose and deliver some of the twelve frames, or the comparisons
    // below would prove nothing.
    QVERIFY(first.contains("AB") && first.contains("-"));
    // The same seed must repeat the same losses frame by frame.
    QCOMPARE(framesThroughTheAir(halfLost + QStringList{"4"}, 12), first);
    // Another seed must change at least one frame's fate.
    QVERIFY(framesThroughTheAir(halfLost + QStringList{"5"}, 12) != first);
}

void TestBoardSimTool::loaderOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("answers"); // to "C" and three records

    // Three XOFF/XON pairs, one per record; the "C" commands send nothing back, as the loop below
    // expects.
    QTest::newRow("XOFF then XON") << QStringList{} << QByteArray("\x13\x11\x13\x11\x13\x11");
    // Only the first two records are answered; the third gets nothing.
    QTest::newRow("stop after 2") << QStringList{"--loader-stop-after", "2"}
                                  << QByteArray("\x13\x11\x13\x11");
    QTest::newRow("XON only") << QStringList{"--loader-xon-only"} << QByteArray("\x11\x11\x11");
    QTest::newRow("one write") << QStringList{"--loader-one-write"}
                               << QByteArray("\x13\x11\x13\x11\x13\x11");
}

void TestBoardSimTool::loaderOptions() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, answers);
    Tool tool(QStringList{"--personality", "loader"} + options);
    const QStringList lines = tool.announcement();
    QCOMPARE(lines.size(), 2);
    BoardPort port(lines[1].section('=', 1));
    QVERIFY(port.open());
    // Speed and start commands get no answer.
    port.send("C576");
    port.send("C");
    // Each record goes once the one before was answered, as a loader's flow control asks.
    const qsizetype each = answers.startsWith('\x13') ? 2 : 1;
    qsizetype answered = 0;
    for (const char* record : {"L:10000000", ":10001000", ":00000001FF"}) {
        port.port().write(QByteArray(record) + "\r\n");
        // Waits only while answers are still expected: with stop after 2 the count goes 2, 4, then
        // 6 exceeds 4, so the third record gets no wait.
        if ((answered += each) <= answers.size())
            QTRY_COMPARE_WITH_TIMEOUT(port.received().size(), answered, krv::test::waitLimitMs());
    }
    // An exact comparison, so any extra byte after the last record fails the row.
    QCOMPARE(port.received(), answers);
    // After the end record the loader takes commands again.
    QVERIFY(port.exchange("i").endsWith(okEnding));
}

void TestBoardSimTool::eepromOptions_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArrayList>("statuses"); // with the latch set, then after a page write
    QTest::addColumn<QByteArray>("read");

    QTest::newRow("defaults") << QStringList{} << QByteArrayList{"02", "00", "00", "00"}
                              << QByteArray("5a ff");
    QTest::newRow("absent") << QStringList{"--eeprom-absent"}
                            << QByteArrayList{"00", "00", "00", "00"} << QByteArray("00 00");
    QTest::newRow("busy for 2 polls")
        << QStringList{"--eeprom-busy", "2"} << QByteArrayList{"02", "01", "01", "00"}
        << QByteArray("5a ff");
}

void TestBoardSimTool::eepromOptions() {
    QFETCH(QStringList, options);
    QFETCH(QByteArrayList, statuses);
    QFETCH(QByteArray, read);
    Tool tool(options);
    const QStringList lines = tool.announcement();
    QCOMPARE(lines.size(), 2);
    BoardPort port(lines[1].section('=', 1));
    QVERIFY(port.open());

    QByteArrayList seen;
    port.exchange("S106");
    port.exchange("S20500");
    // The status byte before the page write, at characters 6 and 7 of the last 15.
    seen.append(field(port.tail(15), 6, 2));
    port.exchange("SX02,00,00,5A");
    // Three polls after the write: busy for 2 gives "01", "01", then "00".
    for (int poll = 0; poll < 3; ++poll) {
        port.exchange("S20500");
        seen.append(field(port.tail(15), 6, 2));
    }
    QCOMPARE(seen, statuses);
    port.exchange("L2");
    port.exchange("WS03,00,00");
    QVERIFY(port.exchange("RS16").endsWith(okEnding));
    // The two bytes read back, in lowercase hex with a space, at characters 3 to 7 of the last 57.
    QCOMPARE(port.tail(57).mid(2, 5), read);
}

void TestBoardSimTool::chipOption_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("chipId"); // register 00

    QTest::newRow("default") << QStringList{} << QByteArray("5A");
    QTest::newRow("DEMO-NFFS") << QStringList{"--chip", "DEMO-NFFS"} << QByteArray("3C");
}

void TestBoardSimTool::chipOption() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, chipId);
    Tool tool(arguments);
    const QStringList lines = tool.announcement();
    QCOMPARE(lines.size(), 2);
    BoardPort port(lines[1].section('=', 1));
    QVERIFY(port.open());
    // Register 00's value, read at characters 6 and 7 of the last 15 characters.
    QVERIFY(port.exchange("S2 0000").endsWith(okEnding));
    QCOMPARE(field(port.tail(15), 6, 2), chipId);
}

void TestBoardSimTool::endsOnSignal_data() {
    QTest::addColumn<int>("signal");

    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestBoardSimTool::endsOnSignal() {
    QFETCH(int, signal);
    Tool tool({});
    // Signals only after the announcement, so the simulator has set up its board first.
    QCOMPARE(tool.announcement().size(), 2);

    ::kill(pid_t(tool.process().processId()), signal);

    // Whether the device node is gone cannot be told here: tests running beside this one
    // may be handed the same pseudo-terminal number at once.
    QVERIFY(tool.process().waitForFinished(krv::test::waitLimitMs()));
    // A process ended by the signal itself would be a CrashExit; a normal exit with code 0 means
    // the simulator caught the signal and finished on its own.
    QCOMPARE(tool.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.process().exitCode(), 0);
}

void TestBoardSimTool::rejectsBadOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named"); // what the message names

    QTest::newRow("personality") << QStringList{"--personality", "3"} << "--personality 3";
    QTest::newRow("one of the boards") << QStringList{"--personality", "2,x"} << "'x'";
    // Seventeen boards exceed the limit, so the message names only the option.
    QTest::newRow("seventeen boards")
        << QStringList{"--personality", "2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2"} << "--personality";
    QTest::newRow("COM number 0") << QStringList{"--com", "0"} << "--com 0";
    QTest::newRow("COM number 256") << QStringList{"--com", "256"} << "--com 256";
    // Two boards from COM 255 would put the second on COM 256.
    QTest::newRow("last board beyond COM 255")
        << QStringList{"--personality", "2,2", "--com", "255"} << "--com 255";
    QTest::newRow("status word") << QStringList{"--status", "XYZ"} << "--status XYZ";
    QTest::newRow("status word of 5 digits")
        << QStringList{"--status", "12345"} << "--status 12345";
    QTest::newRow("current") << QStringList{"--current", "many"} << "--current many";
    QTest::newRow("current 5000") << QStringList{"--current", "5000"} << "--current 5000";
    QTest::newRow("current -1") << QStringList{"--current", "-1"} << "--current -1";
    QTest::newRow("baud rate 0") << QStringList{"--baud", "0"} << "--baud 0";
    QTest::newRow("baud rate 5000000") << QStringList{"--baud", "5000000"} << "--baud 5000000";
    QTest::newRow("loss") << QStringList{"--loss", "101"} << "--loss 101";
    QTest::newRow("loss nan") << QStringList{"--loss", "nan"} << "--loss nan";
    QTest::newRow("bit error rate") << QStringList{"--ber", "2"} << "--ber 2";
    QTest::newRow("bit error rate nan") << QStringList{"--ber", "nan"} << "--ber nan";
    QTest::newRow("seed") << QStringList{"--seed", "x"} << "--seed x";
    QTest::newRow("seed beyond 32 bits")
        << QStringList{"--seed", "4294967296"} << "--seed 4294967296";
    QTest::newRow("loader records")
        << QStringList{"--loader-stop-after", "0"} << "--loader-stop-after 0";
    QTest::newRow("loader records beyond any file")
        << QStringList{"--loader-stop-after", "99999999999"} << "--loader-stop-after 99999999999";
    QTest::newRow("register chip") << QStringList{"--chip", "DEMO-NONE"} << "--chip DEMO-NONE";
    QTest::newRow("EEPROM busy polls") << QStringList{"--eeprom-busy", "-1"} << "--eeprom-busy -1";
    QTest::newRow("EEPROM busy polls without end")
        << QStringList{"--eeprom-busy", "2147483648"} << "--eeprom-busy 2147483648";
    QTest::newRow("unknown option") << QStringList{"--colour", "red"} << "colour";
    QTest::newRow("stray argument") << QStringList{"2"} << "'2'";
}

// A value the simulator cannot use ends it before any board starts: one line on stderr naming
// the option and its value, exit code 2, as krv refuses its own command line.
void TestBoardSimTool::rejectsBadOptions() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    Tool tool(arguments);

    // A rejected option ends the process by itself, before any announcement.
    QVERIFY(tool.process().waitForFinished(krv::test::waitLimitMs()));
    QCOMPARE(tool.process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.process().exitCode(), 2);
    QVERIFY(tool.process().readAllStandardOutput().isEmpty());
    const QString error = QString::fromLocal8Bit(tool.process().readAllStandardError());
    // Exactly one line, so one message names the bad value.
    QCOMPARE(error.count('\n'), 1);
    QVERIFY2(error.startsWith("krv-board-sim: ") && error.contains(named), qPrintable(error));
}

// The ends of every range are taken.
void TestBoardSimTool::acceptsTheBounds_data() {
    QTest::addColumn<QStringList>("arguments");

    // The string splits into "--option value" pairs, putting the --com value at arguments[1].
    QTest::newRow("lowest") << QString("--com 1 --status 0 --current 0 --baud 50 --loss 0 --ber 0 "
                                       "--seed 0 --loader-stop-after 1 --eeprom-busy 0")
                                   .split(' ');
    QTest::newRow("highest") << QString("--com 255 --status FFFF --current 1023 --baud 4000000 "
                                        "--loss 100 --ber 1 --seed 4294967295 "
                                        "--loader-stop-after 1000000 --eeprom-busy 10000")
                                    .split(' ');
}

void TestBoardSimTool::acceptsTheBounds() {
    QFETCH(QStringList, arguments);
    Tool tool(arguments);
    const QStringList lines = tool.announcement();
    QCOMPARE(lines.size(), 2);
    // The first board's port line carries the --com value, so both COM 1 and COM 255 are accepted.
    QVERIFY2(lines[1].startsWith(QString("--port %1=").arg(arguments[1])), qPrintable(lines[1]));
}

QTEST_GUILESS_MAIN(TestBoardSimTool)
#include "tst_boardsimtool.moc"
