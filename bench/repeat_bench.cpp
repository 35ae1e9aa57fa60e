// Measures what a repeated action leaves behind on the heap (glibc's count of allocated bytes):
// the HC913 panel's repeated status read, its ?IRQ poll and its Update, each run many times
// against a simulated board whose status word turns every indicator each time, the panel shown
// and painted after every run, compared after a warm-up. A style that kept a picture of every
// palette it met would show here as kilobytes a run until Qt's pixmap cache is full.
// build-run/bench/repeat_bench [RUNS]
#include "countargument.h"
#include "panels/transceiver/transceiverpanel.h"
#include "testsupport.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Runs the action `runs` times after a warm-up; the heap's growth a run, in bytes.
double bytesPerRun(krv::test::Rig& rig, QWidget& shown, int runs,
                   const std::function<bool()>& action) {
    const auto once = [&] {
        const bool done = action();
        shown.grab();
        rig.board().clearReceived();
        return done;
    };
    for (int i = 0; i < 20; ++i)
        once();
    const double before = double(krv::test::heapInUse());
    for (int i = 0; i < runs; ++i) {
        if (!once()) {
            std::fprintf(stderr, "run %d did not end\n", i + 1);
            return -1;
        }
    }
    return (double(krv::test::heapInUse()) - before) / runs;
}

} // namespace

int main(int argc, char* argv[]) {
    krv::test::withoutHeapCache(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Update runs a fifth as often as the rest.
    const std::optional<int> typedRuns =
        argc > 1 ? krv::test::countArgument(QString::fromLocal8Bit(argv[1]), 5) : 1000;
    if (!typedRuns) {
        std::fprintf(stderr, "usage: repeat_bench [RUNS], RUNS a whole number from 5 up\n");
        return 2;
    }
    const int runs = *typedRuns;
    krv::test::Rig rig;
    if (!rig.connectBoard()) {
        std::fprintf(stderr, "the simulated board was not found\n");
        return 1;
    }
    auto* panel = rig.main().form<krv::YambleV3>(QStringLiteral("YambleV3"));
    rig.main().showForm(panel);
    panel->ShowStatus_Click();
    int turn = 0;
    const auto turnStatus = [&] { rig.board().setStatusWord(turn++ % 2 ? 0x5555 : 0xAAAA); };
    const auto idle = [&] {
        return krv::test::waitUntil([&] {
            return rig.main().CommState == 0 && !panel->Timer3->isActive() &&
                   !panel->Timer1->isActive() && !panel->RepStatusReadTimer->isActive() &&
                   !panel->SRVisualTimer->isActive();
        });
    };

    // The repetition's tick as it comes, its read's steps (and the poll's) without the pauses
    // between them, and the read mark painted while it is on.
    QTimer* repeat = panel->RepStatusReadTimer;
    repeat->setInterval(0);
    panel->SRVisualTimer->setInterval(0);
    QObject::connect(repeat, &QTimer::timeout, panel, [&] {
        repeat->stop();
        panel->Timer3->setInterval(0);
        panel->ReadStatus->grab();
    });
    const auto statusRead = [&] {
        turnStatus();
        repeat->start();
        return idle();
    };
    const auto interruptPoll = [&] {
        turnStatus();
        panel->IRQpoll_Click();
        panel->Timer1->setInterval(0);
        return idle();
    };
    const auto update = [&] {
        panel->Update->click();
        return idle();
    };

    std::printf("%-22s %6s %12s %10s\n", "action", "runs", "bytes/run", "KB in all");
    const std::pair<const char*, std::pair<int, std::function<bool()>>> actions[] = {
        {"repeated status read", {runs, statusRead}},
        {"?IRQ poll", {runs, interruptPoll}},
        {"Update", {runs / 5, update}},
    };
    bool flat = true;
    for (const auto& [name, run] : actions) {
        const double perRun = bytesPerRun(rig, *panel, run.first, run.second);
        flat = flat && perRun >= 0 && perRun < 1024;
        std::printf("%-22s %6d %12.0f %10.1f\n", name, run.first, perRun,
                    perRun * run.first / 1024);
        std::fflush(stdout);
    }
    return flat ? 0 : 1;
}
