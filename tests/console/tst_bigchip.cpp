// Chips of any size in the register console: choosing one, Load Defaults and Read All keep the
// window answering with their progress shown, a second choice or closing the console during a
// load ends that load cleanly, and the board receives one line for each register it can reach
// and nothing else.
#include "common/numbers.h"
#include "console/worktablemodel.h"
#include "consolerig.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>

using namespace krv;
using krv::test::ConsoleRig;
using krv::test::makeDatabase;
using krv::test::sizedChips;

namespace {

// A long wait: a Debug build on a busy machine takes its time over 100,000 registers.
constexpr int patienceMs = 600000;

// Counts the passes of the event loop, from a timer of no interval, in which `counts` holds;
// `once` runs at the first of them.
class Passes {
public:
    explicit Passes(std::function<bool()> counts, std::function<void()> once = {})
        : counts_(std::move(counts)), once_(std::move(once)) {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (!counts_())
                return;
            if (++count_ == 1 && once_)
                once_();
        });
        timer_.start();
    }
    int count() const { return count_; }

private:
    QTimer timer_;
    std::function<bool()> counts_;
    std::function<void()> once_;
    int count_ = 0;
};

QString registerLine(int first, int second) {
    return QStringLiteral("S2 ") + hexText(first, 2) + hexText(second, 2);
}

// The console on a database of chips of these sizes, their first 128 registers on the board.
bool openOn(ConsoleRig& c, const QList<int>& sizes, const QString& extra = {}) {
    makeDatabase(sizedChips(sizes, 128) + extra);
    if (!c.open())
        return false;
    for (int address = 0; address < 128; ++address)
        c.chip->registers[address] = {8, quint16(address ^ 0x5A)};
    return true;
}

// The most the progress bar rose between two of the values it showed at passes of the event
// loop, from 0 before the first to 100 after the last, and from 0 again where an operation began
// anew: how much of a whole-table operation ran without the window answering, in per cent.
int longestStretch(const QList<int>& shown) {
    int longest = 0;
    int before = 0;
    for (const int value : shown + QList<int>{100}) {
        longest = std::max(longest, value - (value < before ? 0 : before));
        before = value;
    }
    return longest;
}

QString registerValue(const SPI* spi, const QString& address) {
    auto* model = spi->settingsModel();
    return model->index(model->find(address), console::WorkTableModel::Hex).data().toString();
}

bool chooseAndWait(ConsoleRig& c, const QString& name) {
    c.choose(name);
    return test::waitUntil([&c] { return !c.spi->chipLoading(); }, patienceMs);
}

} // namespace

class BigChipTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The chip's registers are copied a slice at a time: the window answers at least once for
    // every 1,000 registers, the progress bar climbs meanwhile, and what would work on the
    // half-copied tables waits, while another chip can still be chosen.
    void choosingALargeChipKeepsTheWindowAnswering() {
        ConsoleRig c;
        QVERIFY(openOn(c, {100000}));
        SPI* spi = c.spi;
        QList<int> progress;
        connect(spi->ProgressBar1, &QProgressBar::valueChanged, this,
                [&progress](int value) { progress.append(value); });
        bool heldBack = true;
        const Passes passes([spi, &heldBack] {
            if (spi->chipLoading())
                heldBack = heldBack && !spi->Defaults->isEnabled() &&
                           !spi->RefreshTable->isEnabled() && spi->ChipSelect->isEnabled();
            return spi->chipLoading();
        });
        const double heapBefore = double(test::heapInUse());
        QVERIFY(chooseAndWait(c, QStringLiteral("C100000")));
        // Held once, with the texts many registers share held once: some 650 bytes a register
        // (each a row of the register list), where a copy per view or per text doubles it.
        const double heapPerRegister = (double(test::heapInUse()) - heapBefore) / 100000;
        if (test::heapCounted())
            QVERIFY2(heapPerRegister < 1024, qPrintable(QString::number(heapPerRegister)));
        QVERIFY2(passes.count() >= 100, qPrintable(QString::number(passes.count())));
        QVERIFY(heldBack);
        QVERIFY(!progress.isEmpty());
        // Up through the load, then 0 for the chosen chip, as every chip selection ends.
        QCOMPARE(progress.takeLast(), 0);
        QVERIFY(std::ranges::is_sorted(progress));
        QVERIFY2(std::ranges::count_if(progress, [](int v) { return v > 0 && v < 100; }) >= 10,
                 qPrintable(QString::number(progress.size())));
        auto* model = spi->settingsModel();
        QCOMPARE(model->rowCount(), 100000);
        QCOMPARE(registerValue(spi, QStringLiteral("X1869F")), "9F");
        QCOMPARE(spi->database()->workRows("").size(), 100000);
        QVERIFY(spi->Defaults->isEnabled());
        QVERIFY(spi->Notes->text().startsWith(QStringLiteral("C100000, ")));
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QVERIFY(c.sent().isEmpty());
    }

    // A second chip chosen while the first still loads takes its place: nothing of the first
    // stays in the tables or the window.
    void aChipChosenDuringALoadTakesItsPlace() {
        ConsoleRig c;
        QVERIFY(openOn(c, {20000, 1000}));
        SPI* spi = c.spi;
        const Passes passes([spi] { return spi->chipLoading(); },
                            [&c] { c.choose(QStringLiteral("C1000")); });
        QVERIFY(chooseAndWait(c, QStringLiteral("C20000")));
        QVERIFY(passes.count() >= 1);
        QCOMPARE(spi->ChipSelect->currentText(), QStringLiteral("C1000"));
        QCOMPARE(spi->settingsModel()->rowCount(), 1000);
        QCOMPARE(spi->database()->workRows("").size(), 1000);
        QVERIFY(spi->Notes->text().startsWith(QStringLiteral("C1000, ")));
        QCOMPARE(spi->ProgressBar1->value(), 0);
        QVERIFY(spi->Defaults->isEnabled());
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    void closingDuringALoadIsQuiet() {
        ConsoleRig c;
        QVERIFY(openOn(c, {20000, 1000}));
        const QPointer<SPI> spi = c.spi;
        const Passes passes([spi] { return spi && spi->chipLoading(); },
                            [&c] { c.rig.main().unloadForm(QStringLiteral("SPI")); });
        c.choose(QStringLiteral("C20000"));
        QVERIFY(test::waitUntil([&] { return !c.rig.main().loadedForm("SPI"); }, patienceMs));
        QCOMPARE(passes.count(), 1);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QVERIFY(c.sent().isEmpty());
        // Opened again, the console starts empty and loads a chip as ever.
        c.rig.main().mnuSPI_Click();
        c.spi = c.rig.main().loadedForm<SPI>(QStringLiteral("SPI"));
        QVERIFY(c.spi);
        QCOMPARE(c.spi->database()->workRows("").size(), 0);
        QVERIFY(chooseAndWait(c, QStringLiteral("C1000")));
        QCOMPARE(c.spi->settingsModel()->rowCount(), 1000);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    // Read All reads each register the board can reach once, in stored order, and sends nothing
    // else; the thousands the console has no read for cost no line, and the window answers
    // at least once for every tenth of them.
    void readAllSendsOneReadPerRegisterAndNothingElse() {
        ConsoleRig c;
        QVERIFY(openOn(c, {10000}));
        QVERIFY(chooseAndWait(c, QStringLiteral("C10000")));
        c.rig.board().clearReceived();
        QList<int> shown;
        const Passes passes([&c, &shown] {
            shown.append(c.spi->ProgressBar1->value());
            return true;
        });
        c.spi->RefreshTable->click();
        QStringList reads;
        for (int address = 0; address < 128; ++address)
            reads.append(registerLine(address, 0));
        QCOMPARE(c.sent(), reads);
        QVERIFY2(longestStretch(shown) <= 10, qPrintable(QString::number(longestStretch(shown))));
        QCOMPARE(registerValue(c.spi, QStringLiteral("05")), "5F");
        QCOMPARE(registerValue(c.spi, QStringLiteral("7F")), "25");
        QCOMPARE(c.spi->database()->workRows("WHERE Address = '7F'").value(0).hexValue, "25");
        QCOMPARE(c.spi->ProgressBar1->value(), 100);
        QVERIFY(c.spi->RefreshTable->isEnabled());
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    // Load Defaults stores every default, the window answering meanwhile, and writes each
    // register the board can reach once.
    void loadDefaultsWritesEachReachableRegisterOnce() {
        ConsoleRig c;
        QVERIFY(openOn(c, {10000}));
        QVERIFY(chooseAndWait(c, QStringLiteral("C10000")));
        c.rig.board().clearReceived();
        QList<int> shown;
        const Passes passes([&c, &shown] {
            shown.append(c.spi->ProgressBar1->value());
            return true;
        });
        c.spi->Defaults->click();
        QStringList writes;
        for (int address = 0; address < 128; ++address)
            writes.append(registerLine(0x80 | address, address));
        QCOMPARE(c.sent(), writes);
        QVERIFY2(longestStretch(shown) <= 10, qPrintable(QString::number(longestStretch(shown))));
        QCOMPARE(registerValue(c.spi, QStringLiteral("X270F")), "0F");
        QCOMPARE(c.spi->ProgressBar1->value(), 100);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
    }

    // Thousands of registers the console has no write for are named in a message of a few
    // lines.
    void manyRegistersWithoutAWriteMakeAShortMessage() {
        ConsoleRig c;
        QVERIFY(openOn(c, {1000}, QStringLiteral(";UPDATE Register SET W = 1;")));
        QVERIFY(chooseAndWait(c, QStringLiteral("C1000")));
        c.rig.board().clearReceived();
        c.spi->Defaults->click();
        QCOMPARE(c.sent().size(), 128);
        QCOMPARE(c.rig.dialogs().messages.size(), 1);
        const QString text = c.rig.messageTexts()[0];
        QVERIFY2(text.count(QStringLiteral("\r\n")) <= 12, qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Register address \"X0080\" cannot be written")));
        QVERIFY(text.contains(QStringLiteral("... and 862 more.")));
    }
};

QTEST_MAIN(BigChipTest)
#include "tst_bigchip.moc"
