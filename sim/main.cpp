/*
 * Parses and checks the command line, then builds one BoardSimulator per requested kind, all
 * sharing one Air, and gives each its chip, status word, current reading, line pacing, loader and
 * EEPROM options and log file. It then starts each board's pseudo-terminal, prints a --port entry
 * per board and runs the event loop until SIGINT or SIGTERM quits it. A bad option ends the run
 * with exit code 2 through refuse; a log file that cannot be opened, signals that cannot be
 * watched or a pseudo-terminal that cannot be created end it with 1.
 */
#include "air.h"
#include "boardsimulator.h"
#include "common/numbers.h"
#include "common/terminationsignals.h"
#include "radio.h"
#include "registerchip.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <sys/prctl.h>
#include <vector>

using krv::sim::BoardSimulator;
using krv::sim::Personality;

namespace {

// Most fields are overwritten by parseOptions from parser values whose defaults match these;
// status and current stay empty unless given, leaving the board's own values.
struct Options {
    // One board per entry, all on one air.
    std::vector<Personality> personalities{Personality::Board2};
    double lossPercent = 0.0;
    double bitErrorRate = 0.0;
    quint32 seed = 1;
    int com = 1;
    QString logFile;
    std::optional<quint16> status;
    std::optional<int> current;
    // 0 leaves the line unpaced.
    int baud = 0;
    QString chip = krv::sim::RegisterChip::defaultDemo();
    krv::sim::LoaderFirmware::Options loader;
    bool eepromAbsent = false;
    int eepromBusyPolls = 0;
};

// Exact matches only; the caller trims the entry, and nullopt makes it refuse the whole option.
std::optional<Personality> parsePersonality(const QString& text) {
    if (text == "1") {
        return Personality::Board1;
    }
    if (text == "2") {
        return Personality::Board2;
    }
    if (text == "loader") {
        return Personality::Loader;
    }
    if (text == "monitor") {
        return Personality::Monitor;
    }
    return std::nullopt;
}

const char* describe(Personality personality) {
    switch (personality) {
    case Personality::Board1:
        return "board 1.x";
    case Personality::Board2:
        return "board 2.x";
    case Personality::Loader:
        return "firmware loader";
    case Personality::Monitor:
        return "packet monitor";
    }
    return "";
}

// The bounds of the numeric options: what a real board and line can be, and no more boards than
// anyone starts by hand.
constexpr int maxBoards = 16;
constexpr int maxCom = 255;
constexpr int maxCurrent = 1023;
// Linux's serial rates run from 50 to 4000000 baud.
constexpr int minBaud = 50;
constexpr int maxBaud = 4000000;
constexpr int maxLoaderRecords = 1000000;
constexpr int maxEepromBusyPolls = 10000;

// Ends the run refused, as krv ends a command line it cannot carry out: one line naming the
// option, exit code 2.
[[noreturn]] void refuse(const QString& message) {
    // stderr keeps the refusal apart from the --port lines a caller reads from stdout.
    std::fprintf(stderr, "krv-board-sim: %s (--help lists the options)\n", qPrintable(message));
    std::exit(2);
}

// "--current 5000: why", the option as the user gave it.
QString wrong(const QCommandLineOption& option, const QString& value, const QString& why) {
    // names().constFirst() is the long name the option was registered with, e.g. "current".
    return QStringLiteral("--%1 %2: %3").arg(option.names().constFirst(), value, why);
}

long long wholeNumber(const QCommandLineParser& parser, const QCommandLineOption& option,
                      long long min, long long max) {
    const QString value = parser.value(option);
    const std::optional<long long> number = krv::integerValue(value);
    // For example, --current 5000 against a maximum of 1023 prints "--current 5000: a whole number
    // from 0 to 1023 is needed" and exits with code 2.
    if (!number || *number < min || *number > max) {
        refuse(wrong(option, value,
                     QStringLiteral("a whole number from %1 to %2 is needed").arg(min).arg(max)));
    }
    return *number;
}

double numberUpTo(const QCommandLineParser& parser, const QCommandLineOption& option, double max) {
    const QString value = parser.value(option);
    const std::optional<double> number = krv::numberValue(value);
    // Written negated so that a NaN, for which both comparisons are false, is refused as well.
    if (!number || !(*number >= 0 && *number <= max)) {
        refuse(wrong(option, value, QStringLiteral("a number from 0 to %1 is needed").arg(max)));
    }
    return *number;
}

Options parseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Simulates a load board on a pseudo-terminal.");
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption personality(
        "personality",
        "Board kind: 1, 2, loader or monitor; a comma-separated list (e.g. 2,2) starts one board "
        "per entry, up to 16, all on one air, numbered from the COM number on.",
        "kind", "2");
    const QCommandLineOption com("com", "COM number to print in the --port entry, 1 to 255.", "N",
                                 "1");
    const QCommandLineOption log("log", "Log every received line with a time stamp.", "FILE");
    const QCommandLineOption status("status", "Chip status word, 1 to 4 hex digits.", "HEX");
    const QCommandLineOption current("current", "Current converter value, 0 to 1023.", "N");
    const QCommandLineOption loss("loss", "Share of frames lost on the air, 0 to 100.", "PCT", "0");
    const QCommandLineOption ber("ber", "Bit error rate on the air, 0 to 1.", "R", "0");
    const QCommandLineOption seed(
        "seed", "Seed of the air's losses and bit errors, 0 to 4294967295.", "N", "1");
    const QCommandLineOption baud(
        "baud", "Pace the line as a real one at this rate (characters of 10 bits), 50 to 4000000.",
        "RATE");
    const QCommandLineOption chip(
        "chip", "Register console chip: " + krv::sim::RegisterChip::demoNames().join(", ") + ".",
        "NAME", krv::sim::RegisterChip::defaultDemo());
    const QCommandLineOption loaderStop(
        "loader-stop-after", "The firmware loader answers only this many records, 1 to 1000000.",
        "N");
    const QCommandLineOption loaderXonOnly("loader-xon-only",
                                           "The firmware loader answers a record with XON alone.");
    const QCommandLineOption loaderOneWrite("loader-one-write",
                                            "The firmware loader sends XOFF and XON in one write.");
    const QCommandLineOption eepromAbsent("eeprom-absent",
                                          "The board has no EEPROM: its status and data read 00.");
    const QCommandLineOption eepromBusy(
        "eeprom-busy",
        "Status polls after each EEPROM page write that still show it busy, 0 to 10000.", "N");
    parser.addOptions({personality, com, log, status, current, loss, ber, seed, baud, chip,
                       loaderStop, loaderXonOnly, loaderOneWrite, eepromAbsent, eepromBusy});
    // Unknown options and options missing their value end here, with the parser's own message.
    if (!parser.parse(app.arguments())) {
        refuse(parser.errorText());
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        // showHelp prints the help text and exits the process with the given code, so nothing
        // below runs.
        parser.showHelp(0);
    }
    if (!parser.positionalArguments().isEmpty()) {
        refuse(QStringLiteral("unexpected argument '%1' (options start with --)")
                   .arg(parser.positionalArguments().constFirst()));
    }

    Options options;
    // Empties the default single Board2 before filling from the option; when the option is not
    // given, its default "2" yields the same single board.
    options.personalities.clear();
    // An empty entry, as in "2,,2" or an empty value, fails parsePersonality and is refused.
    const QStringList kinds = parser.value(personality).split(',');
    // The count is checked before any entry is parsed, so a list that is too long is refused as
    // too long even when it also holds unknown kinds.
    if (kinds.size() > maxBoards) {
        refuse(wrong(personality, parser.value(personality),
                     QStringLiteral("at most %1 boards").arg(maxBoards)));
    }
    for (const QString& entry : kinds) {
        const std::optional<Personality> kind = parsePersonality(entry.trimmed());
        if (!kind) {
            refuse(wrong(personality, parser.value(personality),
                         QStringLiteral("unknown kind '%1' (1, 2, loader or monitor)").arg(entry)));
        }
        options.personalities.push_back(*kind);
    }
    options.lossPercent = numberUpTo(parser, loss, 100);
    options.bitErrorRate = numberUpTo(parser, ber, 1);
    options.seed = quint32(wholeNumber(parser, seed, 0, std::numeric_limits<quint32>::max()));
    // Every board's number stays within the range, the last one's too.
    options.com = int(wholeNumber(parser, com, 1, maxCom - qsizetype(kinds.size()) + 1));
    options.logFile = parser.value(log);
    if (parser.isSet(status)) {
        const std::optional<long long> word = krv::hexValue(parser.value(status));
        // The length check refuses text longer than four characters even when hexValue would parse
        // it, so the value stays within a 16-bit word.
        if (!word || parser.value(status).size() > 4) {
            refuse(wrong(status, parser.value(status),
                         QStringLiteral("1 to 4 hex digits are needed")));
        }
        options.status = quint16(*word);
    }
    if (parser.isSet(current)) {
        options.current = int(wholeNumber(parser, current, 0, maxCurrent));
    }
    if (parser.isSet(baud)) {
        options.baud = int(wholeNumber(parser, baud, minBaud, maxBaud));
    }
    if (parser.isSet(loaderStop)) {
        // From 1: the option cannot ask for 0, which means answering every record.
        options.loader.stopAfter = int(wholeNumber(parser, loaderStop, 1, maxLoaderRecords));
    }
    options.loader.xonOnly = parser.isSet(loaderXonOnly);
    options.loader.oneWrite = parser.isSet(loaderOneWrite);
    options.eepromAbsent = parser.isSet(eepromAbsent);
    if (parser.isSet(eepromBusy)) {
        options.eepromBusyPolls = int(wholeNumber(parser, eepromBusy, 0, maxEepromBusyPolls));
    }
    options.chip = parser.value(chip);
    // Checked here so that the dereference of demo() when the boards are built always has a chip
    // to copy.
    if (!krv::sim::RegisterChip::demo(options.chip)) {
        refuse(wrong(chip, options.chip,
                     QStringLiteral("no such chip (%1)")
                         .arg(krv::sim::RegisterChip::demoNames().join(", "))));
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    // SIGINT and SIGTERM end the event loop, so that no reply is cut off half written.
    krv::TerminationSignals terminationSignals({SIGINT, SIGTERM});
    QCoreApplication app(argc, argv);
    app.setApplicationName("krv-board-sim");
    const Options options = parseOptions(app);
    // PR_SET_TIMERSLACK takes nanoseconds, so the slack becomes 1 ns.
    if (options.baud > 0) {
        // A character lasts half a millisecond at 19200 baud: the kernel's default slack of
        // 50 microseconds on every wake-up would add up over a paced reply.
        prctl(PR_SET_TIMERSLACK, 1UL);
    }

    // All boards share this one Air, so what one board's radio sends can reach the others, subject
    // to the loss share and bit error rate set here.
    krv::sim::Air air(options.seed);
    air.setLossPercent(options.lossPercent);
    air.setBitErrorRate(options.bitErrorRate);
    std::vector<std::unique_ptr<BoardSimulator>> boards;
    for (const Personality personality : options.personalities) {
        auto simulator = std::make_unique<BoardSimulator>(personality);
        simulator->radio().setAir(&air);
        // Each board gets its own RegisterChip copied from the demo, so writes to one board's chip
        // leave the others unchanged.
        krv::sim::installRegisterChip(*simulator, std::make_shared<krv::sim::RegisterChip>(
                                                      *krv::sim::RegisterChip::demo(options.chip)));
        if (options.status) {
            simulator->setStatusWord(*options.status);
        }
        if (options.current) {
            simulator->setCurrentReading(*options.current);
        }
        simulator->setBaudRate(options.baud);
        simulator->loader().setOptions(options.loader);
        simulator->eeprom().setPresent(!options.eepromAbsent);
        simulator->eeprom().setBusyPolls(options.eepromBusyPolls);
        // With several boards each logs to its own file: FILE, FILE.2, FILE.3, ...
        const QString logFile = boards.empty() || options.logFile.isEmpty()
                                    ? options.logFile
                                    : options.logFile + '.' + QString::number(boards.size() + 1);
        if (!logFile.isEmpty() && !simulator->setLogFile(logFile)) {
            std::fprintf(stderr, "krv-board-sim: cannot open log file %s\n", qPrintable(logFile));
            return 1;
        }
        boards.push_back(std::move(simulator));
    }
    // Watched only after every board is built; quit ends exec, so main returns normally and the
    // boards are destroyed in order.
    if (!terminationSignals.watch(&app, [&app](int) { app.quit(); })) {
        std::fprintf(stderr, "krv-board-sim: cannot watch for termination signals\n");
        return 1;
    }
    int number = options.com;
    for (const auto& simulator : boards) {
        // Boards are started in list order; if one fails, main returns 1 even though earlier
        // boards have already printed their port lines.
        if (!simulator->start()) {
            std::fprintf(stderr, "krv-board-sim: cannot create a pseudo-terminal\n");
            return 1;
        }
        const QString path = simulator->devicePath();
        // For example, --com 3 with two boards prints "--port 3=..." and then "--port 4=...", each
        // followed by that board's device path.
        std::printf("krv-board-sim: %s on %s\n--port %d=%s\n", describe(simulator->personality()),
                    qPrintable(path), number++, qPrintable(path));
    }
    // When stdout is a pipe it is fully buffered, so without this flush a caller would not see the
    // port lines while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}
