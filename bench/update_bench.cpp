// Times a whole HC913 Update (13 command lines) against a board paced at 19200 baud, next to
// the line's own time for those lines, and the CPU the program spends meanwhile. Without an
// argument it starts the simulator paced at 19200 baud in a process of its own (so that its
// CPU is not counted); with a device path it runs against that board (an external simulator
// started with --baud 19200, or a real board).
#include "link/linkwindow.h"
#include "link/portmap.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int baud = 19200;
constexpr int updates = 30;
// The terminal's cost is measured in turns of a few Updates, closed and open in turn.
constexpr int terminalTurns = 12;
constexpr int updatesPerTurn = 3;
// The shortest reply a board gives: its ending alone.
constexpr int replyCharacters = 7;

// The process's CPU clock, to the nanosecond.
double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Starts the simulator paced at the line's rate; its device path, or empty on failure.
QString startPacedSimulator(QProcess& simulator) {
    simulator.start(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/../sim/krv-board-sim"),
                    {QStringLiteral("--baud"), QString::number(baud)});
    while (simulator.waitForReadyRead(5000)) {
        while (simulator.canReadLine()) {
            const QString line = QString::fromLocal8Bit(simulator.readLine()).trimmed();
            if (line.startsWith(QStringLiteral("--port 1=")))
                return line.mid(9);
        }
    }
    return {};
}

// The program's CPU per Update with the main window shown, the terminal closed and open, side by
// side in this run: what an open terminal adds to the Update. The two take turns, a few Updates
// each, the first place in a turn in turn, and each state's first Update after the switch is
// not counted; so a change in the machine's load meets both alike, and the figure is the CPU
// of the process (its clock, not the wall's) summed over the turns of each.
void terminalCost(krv::ISMmain& main, QPushButton* update) {
    main.resize(1200, 900);
    main.show();
    // The event loop's wake-ups: each costs the kernel's sleep and wake-up around it.
    int wakeUps = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                     [&wakeUps] { ++wakeUps; });
    struct Sum {
        double cpuMs = 0;
        int wakeUps = 0;
    };
    Sum closed;
    Sum open;
    const auto measure = [&](bool terminalOpen) {
        if (terminalOpen)
            main.mnutoolsTerminal->trigger();
        else
            main.unloadForm(QStringLiteral("Terminal"));
        update->click(); // the switch's own cost: the window's deletion or first showing
        Sum& sum = terminalOpen ? open : closed;
        const double before = cpuMs();
        wakeUps = 0;
        for (int i = 0; i < updatesPerTurn; ++i)
            update->click();
        sum.cpuMs += cpuMs() - before;
        sum.wakeUps += wakeUps;
    };
    for (int turn = 0; turn < terminalTurns; ++turn) {
        measure(turn % 2 == 1);
        measure(turn % 2 == 0);
    }
    const double updates = terminalTurns * updatesPerTurn;
    std::printf("program CPU per Update, main window shown: terminal closed %.2f ms, open %.2f ms "
                "(%.2f times)\n",
                closed.cpuMs / updates, open.cpuMs / updates, open.cpuMs / closed.cpuMs);
    std::printf("  (%d turns of %d Updates each, the terminal closed and open in turn)\n",
                terminalTurns, updatesPerTurn);
    std::printf("event loop wake-ups per Update: terminal closed %.1f, open %.1f\n",
                closed.wakeUps / updates, open.wakeUps / updates);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QProcess simulator;
    const QString device =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : startPacedSimulator(simulator);
    if (device.isEmpty()) {
        std::fprintf(stderr, "the paced simulator did not start\n");
        return 1;
    }
    krv::test::Rig rig;
    krv::PortMap::clear();
    krv::PortMap::pin(1, device);
    if (!rig.connectBoard()) {
        std::fprintf(stderr, "no board on %s\n", qPrintable(device));
        return 1;
    }
    auto* panel = rig.main().form<krv::YambleV3>(QStringLiteral("YambleV3"));

    // The lines Update sends: the twelve word lines and the data latch line.
    int lineCharacters = 0;
    int lines = 0;
    for (QLineEdit* box : {panel->Ctrlw, panel->Freqw, panel->PowerW, panel->Recw, panel->TXCtrlw,
                           panel->Wkupw, panel->Dutyw, panel->LBDw, panel->AFCw, panel->Dataratew,
                           panel->Datafiltw, panel->FIFOw}) {
        lineCharacters += int(QStringLiteral("S2").size() + box->text().size() + 1);
        ++lines;
    }
    lineCharacters += int(QStringLiteral("Z3\r").size());
    ++lines;
    const double lineMs = double(lineCharacters + lines * replyCharacters) * 10 * 1000 / baud;

    panel->Update->click(); // warm-up
    QList<double> wallMs;
    const double cpuBefore = cpuMs();
    for (int i = 0; i < updates; ++i) {
        QElapsedTimer clock;
        clock.start();
        panel->Update->click();
        wallMs.append(double(clock.nsecsElapsed()) / 1e6);
    }
    const double cpuPerUpdateMs = (cpuMs() - cpuBefore) / updates;
    std::sort(wallMs.begin(), wallMs.end());
    const bool clean = rig.dialogs().messages.isEmpty() &&
                       panel->Statusline->text() != krv::StatusLine::communicationFault();
    std::printf("HC913 Update, %d lines against %s, %d runs%s\n", lines, qPrintable(device),
                updates, clean ? "" : " (the board did not answer every line!)");
    std::printf("line time at %d baud (%d command characters, %d-character replies): %.1f ms\n",
                baud, lineCharacters, replyCharacters, lineMs);
    std::printf(
        "wall time per Update: median %.1f ms (%+.1f %%), fastest %.1f ms, slowest %.1f ms\n",
        wallMs[updates / 2], (wallMs[updates / 2] / lineMs - 1) * 100, wallMs.first(),
        wallMs.last());
    std::printf("program CPU per Update: %.2f ms\n", cpuPerUpdateMs);
    terminalCost(rig.main(), panel->Update);
    simulator.terminate();
    simulator.waitForFinished();
    return clean ? 0 : 1;
}
