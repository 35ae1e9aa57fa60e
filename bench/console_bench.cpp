// Measures the register console on chips of many registers, added to the register database as a
// user adds them: for each size, choosing the chip, Load Defaults and Read All on a connected
// simulated board, each with its processor time, its wall time and the longest time the window
// did not answer meanwhile, and the heap the chosen chip holds. Read All is set beside the same
// read lines sent through the link alone: what the console adds to the wire's own cost. Last,
// the passes of the event loop while the view of each chip is changed to its order by name,
// while the largest chip is left for the smallest and while the console is closed on the
// largest.
// build-run/bench/console_bench [SIZE ...] (1000 10000 100000 unless given)
#include "common/programfolder.h"
#include "common/slicedrelease.h"
#include "consolerig.h"
#include "countargument.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProgressBar>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <time.h>
#include <utility>

namespace {

using krv::test::ConsoleRig;

// The registers the console can reach (00 to 7F): the ones Read All reads and Load Defaults writes.
constexpr int reachable = 128;

double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The processor time of the window's own thread: a pass's work, however long the machine's load
// kept the thread waiting for a processor.
double threadCpuMs() {
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
    double longestPauseMs = 0;
    // The times between two ticks of the timer, the last up to the end, and the window
    // thread's processor time in each.
    QList<double> pausesMs;
    QList<double> pauseCpuMs;
};

// Runs the action and then waits until `done`, while a timer of `tickMs` notes each time the
// event loop left it waiting: the longest is how long the window did not answer. A timer of no
// interval ticks at every pass of the event loop, so that its waits are the passes' own lengths.
Cost measure(const std::function<void()>& action, const std::function<bool()>& done,
             int tickMs = 5) {
    QElapsedTimer sinceTick;
    double cpuAtTick = threadCpuMs();
    QList<double> pauses;
    QList<double> pauseCpu;
    const auto tock = [&] {
        pauses.append(double(sinceTick.nsecsElapsed()) / 1e6);
        const double cpu = threadCpuMs();
        pauseCpu.append(cpu - std::exchange(cpuAtTick, cpu));
        sinceTick.restart();
    };
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(tickMs);
    QObject::connect(&tick, &QTimer::timeout, tock);
    QElapsedTimer wall;
    const double cpuStart = cpuMs();
    wall.start();
    sinceTick.start();
    cpuAtTick = threadCpuMs();
    tick.start();
    action();
    krv::test::waitUntil(done, 600000);
    tock();
    return {double(wall.nsecsElapsed()) / 1e6, cpuMs() - cpuStart,
            *std::ranges::max_element(pauses), pauses, pauseCpu};
}

// The passes of the event loop while choosing a chip: how many, the median one, which is about
// one slice of registers copied, and the longest, in wall time and in the window thread's
// processor time; last the longest pass's processor time over the median's: near 1 when no
// pass does more than a slice's work, whatever the machine's speed and load. Given the median
// pass of another measure (choosing the chip), the longest pass is set over that instead: the
// passes of leaving a chip are mostly lighter than a slice. Gives the median pass's processor time.
double printPasses(const char* what, int size, const Cost& cost, double overMedianOf = 0) {
    const auto medianAndLongest = [](QList<double> times) {
        std::ranges::sort(times);
        return std::pair(times[times.size() / 2], times.last());
    };
    const auto [wallMedian, wallLongest] = medianAndLongest(cost.pausesMs);
    const auto [ownMedian, cpuLongest] = medianAndLongest(cost.pauseCpuMs);
    const double over = overMedianOf > 0 ? overMedianOf : ownMedian;
    std::printf("%-22s %7d registers: %6lld passes, median %6.2f ms, longest %7.2f ms; CPU median "
                "%6.2f ms, longest %7.2f ms, longest over median %.2f\n",
                what, size, qlonglong(cost.pausesMs.size()), wallMedian, wallLongest, ownMedian,
                cpuLongest, over > 0 ? cpuLongest / over : 0.0);
    std::fflush(stdout);
    return ownMedian;
}

bool makeDatabase(const QString& script) {
    const QString path = krv::ProgramFolder::file(QStringLiteral("KRV.db"));
    QFile::remove(path);
    bool made = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench");
        db.setDatabaseName(path);
        made = db.open() && krv::console::runSqlScript(db, script).isEmpty();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench");
    return made;
}

void print(const char* what, int size, const Cost& cost) {
    std::printf("%-22s %7d registers: wall %8.1f ms, CPU %8.1f ms, %6.2f us CPU a register, "
                "window answered within %6.1f ms\n",
                what, size, cost.wallMs, cost.cpuMs, cost.cpuMs * 1000 / size, cost.longestPauseMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    krv::test::withoutHeapCache(argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QList<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::optional<int> size = krv::test::countArgument(QString::fromLocal8Bit(argv[i]));
        if (!size) {
            std::fprintf(stderr,
                         "usage: console_bench [SIZE ...], each a whole number from 1 up\n");
            return 2;
        }
        sizes.append(*size);
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};

    ConsoleRig c;
    if (!makeDatabase(krv::test::sizedChips(sizes, reachable)) || !c.open()) {
        std::fprintf(stderr, "the console did not open on a connected simulated board\n");
        return 1;
    }
    for (int address = 0; address < reachable; ++address)
        c.chip->registers[address] = {8, quint16(address)};
    krv::SPI* spi = c.spi;
    spi->show();
    const auto idle = [spi] { return !spi->chipLoading() && spi->Defaults->isEnabled(); };
    const size_t emptyHeap = krv::test::heapInUse();

    const auto choose = [&](int size) {
        return measure([&] { c.choose(QStringLiteral("C%1").arg(size)); }, idle, 0);
    };
    const int largest = *std::ranges::max_element(sizes);
    double choosingMedian = 0;
    for (const int size : sizes) {
        const Cost select = choose(size);
        print("choosing the chip", size, select);
        const double median = printPasses("passes while choosing", size, select);
        if (size == largest)
            choosingMedian = median;
        std::printf("%-22s %7d registers: %8.1f MB, %6.0f bytes a register\n", "heap of the chip",
                    size, double(krv::test::heapInUse() - emptyHeap) / 1e6,
                    double(krv::test::heapInUse() - emptyHeap) / size);
        c.rig.board().clearReceived();
        print("Load Defaults", size, measure([&] { spi->Defaults->click(); }, idle));
        c.rig.board().clearReceived();
        const Cost readAll = measure([&] { spi->RefreshTable->click(); }, idle);
        print("Read All", size, readAll);
        const QStringList lines = c.sent();
        c.rig.board().clearReceived();
        const Cost link = measure(
            [&] {
                for (const QString& line : lines)
                    c.rig.main().Send_To_LoadBoard(line + u'\r');
            },
            [] { return true; });
        std::printf("%-22s %7d registers: %lld lines, %8.1f ms through the link alone, "
                    "Read All over the link alone %.2f\n",
                    "Read All's lines", size, qlonglong(lines.size()), link.wallMs,
                    link.wallMs > 0 ? readAll.wallMs / link.wallMs : 0.0);
        std::fflush(stdout);
        // The view by name, read as the chip is chosen; then back to the order by address.
        const auto viewRead = [spi] { return !spi->viewLoading(); };
        const Cost byName = measure([&] { spi->ByName[0]->click(); }, viewRead, 0);
        print("the view by name", size, byName);
        printPasses("passes while reordering", size, byName, median);
        measure([&] { spi->ByAddress[0]->click(); }, viewRead);
    }
    // Leaving the largest chip for the smallest empties what the largest filled, and closing the
    // console on the largest lets go of it all: each ends when the rows let go of are freed.
    const int smallest = *std::ranges::min_element(sizes);
    const auto released = [] { return krv::slicedrelease::pending() == 0; };
    if (largest != smallest) {
        const Cost leave = measure([&] { c.choose(QStringLiteral("C%1").arg(smallest)); },
                                   [&] { return idle() && released(); }, 0);
        print("leaving the chip", largest, leave);
        printPasses("passes while leaving", largest, leave, choosingMedian);
        choose(largest);
    }
    const bool quiet = c.rig.dialogs().messages.isEmpty();
    const QPointer<krv::SPI> form(spi);
    const Cost close = measure([&] { c.rig.main().unloadForm(QStringLiteral("SPI")); },
                               [&] { return !form && released(); }, 0);
    print("closing the console", largest, close);
    printPasses("passes while closing", largest, close, choosingMedian);
    return quiet ? 0 : 1;
}
