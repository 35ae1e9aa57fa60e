// Chips of any size in the register console: choosing one, changing its view, leaving it, Load
// Defaults and Read All keep the window answering with their progress shown, a second choice or
// closing the console during a load or a view's read ends it cleanly, and the board receives one
// line for each register it can reach and nothing else.
#include "common/numbers.h"
#include "common/programfolder.h"
#include "common/slicedrelease.h"
#include "console/worktablemodel.h"
#include "consolerig.h"

#include <QCheckBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <functional>
#include <optional>

using namespace krv;
using krv::test::ConsoleRig;
using krv::test::makeDatabase;
using krv::test::sizedChips;

namespace {

// A long wait: a Debug build on a busy machine takes its time over 100,000 registers. It ends
// before Qt Test's watchdog ends the test function (QTEST_FUNCTION_TIMEOUT, which the suite sets
// from its limit for a test; 300 s without it), so a wait that fails is named.
int waitLimitMs() {
    const int functionLimitMs = qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT");
    return (functionLimitMs > 0 ? functionLimitMs : 300000) / 10 * 9;
}
const int patienceMs = waitLimitMs();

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

// Whether the console's database sorts a chip's registers whole before the first of them
// comes, rather than reading them through an index in the order asked for.
bool sortsWholeChip(bool byAddress) {
    QSqlQuery plan(QSqlDatabase::database(console::RegisterDatabase::connectionName()));
    if (!plan.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") +
                      console::SettingsFill::sourceStatement(byAddress)))
        return true;
    plan.addBindValue(1);
    bool sorts = !plan.exec();
    while (plan.next())
        sorts = sorts || plan.value(3).toString().contains(QStringLiteral("TEMP B-TREE"));
    return sorts;
}

// The register list's length at each counted pass, from `before`: the most it took in any one.
int mostInOnePass(QList<int> listed, int last) {
    listed.append(last);
    int most = 0;
    for (qsizetype i = 1; i < listed.size(); ++i)
        most = std::max(most, listed[i] - listed[i - 1]);
    return most;
}

// Classes that set a chip's registers apart: odd rows RF, even rows Test; names run backwards,
// so that the order by name is the reverse of the order by address.
const QString classedRegisters =
    QStringLiteral(";UPDATE Register SET RFReg = rowid % 2, TestReg = 1 - rowid % 2, Name = "
                   "printf('R%06d', 999999 - rowid);");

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
        // The register list's length at each pass: it takes the registers a slice at a time.
        QList<int> listed{0};
        const Passes passes([spi, &heldBack, &listed] {
            if (spi->chipLoading()) {
                heldBack = heldBack && !spi->Defaults->isEnabled() &&
                           !spi->RefreshTable->isEnabled() && spi->ChipSelect->isEnabled();
                listed.append(spi->settingsModel()->rowCount());
            }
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
        // No pass takes in more than a slice: not the whole chip at its end.
        listed.append(spi->settingsModel()->rowCount());
        int mostInOnePass = 0;
        for (qsizetype i = 1; i < listed.size(); ++i)
            mostInOnePass = std::max(mostInOnePass, listed[i] - listed[i - 1]);
        QVERIFY2(mostInOnePass <= 1000, qPrintable(QString::number(mostInOnePass)));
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

    // The registers come in the order asked for through the database's index, where no slice
    // waits for the whole chip to be sorted; a database the console cannot add the index to
    // (another program writing it) gives the same rows in the same order, sorted whole, without
    // a word, and gains the index when the console opens it again. Letter case is ignored, a
    // register without a name comes first, equal names come in their stored order, and other
    // chips' registers and wider ones stay out.
    void registersComeInOrderWithOrWithoutTheIndex_data() {
        QTest::addColumn<bool>("byAddress");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("order");
        // Chosen in the other order, then shown in this one.
        QTest::addColumn<bool>("switched");
        const QStringList byAddress{"0F", "10", "a1", "A2", "b1"};
        const QStringList byName{"A2", "0F", "a1", "b1", "10"};
        QTest::newRow("by address, indexed") << true << true << byAddress << false;
        QTest::newRow("by name, indexed") << false << true << byName << false;
        QTest::newRow("by address, held by another program") << true << false << byAddress << false;
        QTest::newRow("by name, held by another program") << false << false << byName << false;
        QTest::newRow("by address after choosing by name") << true << true << byAddress << true;
        QTest::newRow("by name after choosing by address") << false << true << byName << true;
    }
    void registersComeInOrderWithOrWithoutTheIndex() {
        QFETCH(bool, byAddress);
        QFETCH(bool, writable);
        QFETCH(QStringList, order);
        QFETCH(bool, switched);
        QString script =
            sizedChips({}) +
            QStringLiteral("INSERT INTO Chip VALUES (1, 'MIXED', 'P', 0, 0, NULL, NULL, 0);"
                           "INSERT INTO Chip VALUES (2, 'OTHER', 'P', 0, 0, NULL, NULL, 0);");
        const QStringList registers{
            "1, 'b1', 'beta', 8", "2, '00', 'aaa', 8",   "1, 'A2', NULL, 8",  "1, '0F', 'alpha', 8",
            "1, '11', 'a', 16",   "1, 'a1', 'Alpha', 8", "1, '10', 'beta', 8"};
        for (const QString& values : registers)
            script += QStringLiteral("INSERT INTO Register (ChipID, Address, Name, Databits, "
                                     "TestReg, RFReg, DigitalReg, MiscReg, StatusReg, R, W, "
                                     "DefaultValue) VALUES (%1, 0, 1, 0, 0, 0, 1, 1, '00');")
                          .arg(values);
        ConsoleRig c;
        makeDatabase(script);
        std::optional<test::HeldDatabase> held;
        if (!writable)
            held.emplace(ProgramFolder::file(QStringLiteral("KRV.db")),
                         QStringLiteral("BEGIN IMMEDIATE"));
        QVERIFY(c.open(QStringLiteral("DEMO-REG"), false));
        const auto chooseMixed = [&c, byAddress, switched] {
            if (byAddress == switched)
                c.spi->ByName[0]->click();
            c.choose(QStringLiteral("MIXED"));
            if (switched)
                (byAddress ? c.spi->ByAddress[0] : c.spi->ByName[0])->click();
            QStringList addresses;
            for (const console::WorkRow& row : c.spi->settingsModel()->rows())
                addresses.append(row.address);
            return addresses;
        };
        QCOMPARE(chooseMixed(), order);
        QCOMPARE(sortsWholeChip(byAddress), !writable);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        if (writable)
            return;
        held.reset();
        const QPointer<SPI> first = c.spi;
        c.rig.main().unloadForm(QStringLiteral("SPI"));
        QVERIFY(test::waitUntil([&first] { return !first; }));
        c.rig.main().mnuSPI_Click();
        c.spi = c.rig.main().loadedForm<SPI>(QStringLiteral("SPI"));
        QVERIFY(c.spi);
        QCOMPARE(chooseMixed(), order);
        QVERIFY(!sortsWholeChip(byAddress));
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

    // Leaving a large chip, for another chip or by closing the console, lets go of its rows a
    // slice at a time: the heap it held falls over many passes of the event loop, not in one,
    // and is back near where it was before the chip was chosen.
    void leavingALargeChipLetsGoOfItAPassAtATime_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("another chip chosen") << false;
        QTest::newRow("the console closed") << true;
    }
    void leavingALargeChipLetsGoOfItAPassAtATime() {
        QFETCH(bool, closing);
        if (!test::heapCounted())
            QSKIP("the heap is counted by a sanitizer's allocator");
        ConsoleRig c;
        QVERIFY(openOn(c, {1000, 100000}));
        QVERIFY(chooseAndWait(c, QStringLiteral("C1000")));
        const double heapBefore = double(test::heapInUse());
        QVERIFY(chooseAndWait(c, QStringLiteral("C100000")));
        const double chipHeap = double(test::heapInUse()) - heapBefore;
        const QPointer<SPI> spi = c.spi;
        const auto settled = [&] {
            return (closing ? !spi : !spi->chipLoading()) && slicedrelease::pending() == 0;
        };
        QList<double> heap{double(test::heapInUse())};
        const Passes passes([&] {
            heap.append(double(test::heapInUse()));
            return !settled();
        });
        if (closing)
            c.rig.main().unloadForm(QStringLiteral("SPI"));
        else
            c.choose(QStringLiteral("C1000"));
        QVERIFY(test::waitUntil(settled, patienceMs));
        heap.append(double(test::heapInUse()));
        int falling = 0;
        double mostFreed = 0;
        for (qsizetype i = 1; i < heap.size(); ++i) {
            falling += heap[i] < heap[i - 1] - 100000 ? 1 : 0;
            mostFreed = std::max(mostFreed, heap[i - 1] - heap[i]);
        }
        const QString seen = QStringLiteral("%1 passes freed a part, the most %2 MB of %3 MB")
                                 .arg(falling)
                                 .arg(mostFreed / 1e6)
                                 .arg(chipHeap / 1e6);
        QVERIFY2(falling >= 10, qPrintable(seen));
        // What stays is the work table's pages, kept for the next chip.
        QVERIFY2(heap.last() - heapBefore < chipHeap / 2, qPrintable(seen));
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QVERIFY(c.sent().isEmpty());
    }

    // A change of the view on a large chip reads it a slice at a time, as choosing it does: the
    // list takes at most 1,000 rows in a pass, the progress bar climbs, what would work on the
    // half-read list waits while the filters, the order and the chip choice stay open, and the
    // view ends whole, in its order, holding no more heap than the chosen chip's list did: the
    // texts many registers share are held once, and the list it replaced is freed.
    void aViewChangeReadsALargeChipASliceAtATime_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("By Name") << ""
                                 << "ByName_0" << 20000 << "X4E1F";
        QTest::newRow("By Name on the rows page") << ""
                                                  << "ByName_1" << 20000 << "X4E1F";
        QTest::newRow("By Address after By Name") << "ByName_0"
                                                  << "ByAddress_0" << 20000 << "00";
        QTest::newRow("ENRF cleared") << ""
                                      << "ENRF_0" << 10000 << "01";
        QTest::newRow("ENTest cleared") << ""
                                        << "ENTest_1" << 10000 << "00";
        QTest::newRow("ENDigital cleared") << ""
                                           << "ENDigital_0" << 20000 << "00";
        QTest::newRow("ENMisc cleared") << ""
                                        << "ENMisc_0" << 20000 << "00";
        QTest::newRow("View All after ENRF cleared") << "ENRF_0"
                                                     << "ViewAll_0" << 20000 << "00";
    }
    void aViewChangeReadsALargeChipASliceAtATime() {
        QFETCH(QString, before);
        QFETCH(QString, trigger);
        QFETCH(int, count);
        QFETCH(QString, first);
        ConsoleRig c;
        QVERIFY(openOn(c, {20000}, classedRegisters));
        QVERIFY(chooseAndWait(c, QStringLiteral("C20000")));
        SPI* spi = c.spi;
        const auto press = [spi](const QString& name) {
            auto* button = spi->findChild<QAbstractButton*>(name);
            QVERIFY2(button, qPrintable(name));
            button->click();
        };
        const auto released = [] { return slicedrelease::pending() == 0; };
        const double heapBefore = double(test::heapInUse());
        if (!before.isEmpty()) {
            press(before);
            QVERIFY(test::waitUntil([spi] { return !spi->viewLoading(); }, patienceMs));
        }
        QList<int> progress;
        connect(spi->ProgressBar1, &QProgressBar::valueChanged, this,
                [&progress](int value) { progress.append(value); });
        bool held = true;
        QList<int> listed{0};
        const Passes passes([spi, &held, &listed] {
            if (spi->viewLoading()) {
                held = held && !spi->Defaults->isEnabled() && !spi->RefreshTable->isEnabled() &&
                       !spi->UpdateChip->isEnabled() && spi->ChipSelect->isEnabled() &&
                       spi->ByAddress[0]->isEnabled() && spi->ENRF[1]->isEnabled() &&
                       spi->ViewAll[0]->isEnabled();
                listed.append(spi->settingsModel()->rowCount());
            }
            return spi->viewLoading();
        });
        press(trigger);
        QVERIFY(test::waitUntil([spi] { return !spi->viewLoading(); }, patienceMs));
        const int most = mostInOnePass(listed, spi->settingsModel()->rowCount());
        QVERIFY2(most <= 1000, qPrintable(QString::number(most)));
        QVERIFY2(passes.count() >= count / 1000, qPrintable(QString::number(passes.count())));
        QVERIFY(held);
        QVERIFY2(std::ranges::count_if(progress, [](int v) { return v > 0 && v < 100; }) >= 5,
                 qPrintable(QString::number(progress.size())));
        QCOMPARE(spi->settingsModel()->rowCount(), count);
        QCOMPARE(spi->settingsModel()->rows().first().address, first);
        QVERIFY(spi->Defaults->isEnabled());
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QVERIFY(c.sent().isEmpty());
        QVERIFY(test::waitUntil(released, patienceMs));
        const double grown = (double(test::heapInUse()) - heapBefore) / count;
        if (test::heapCounted())
            QVERIFY2(grown < 100, qPrintable(QString::number(grown)));
    }

    // What the user does while a view is read: a second change replaces the read in flight,
    // another chip or closing the console ends it, and nothing of it stays; a whole-table
    // operation started from the name lists' chip waits for nothing of it.
    void anActionDuringAViewReadEndsItCleanly_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("the order changed back") << "ByAddress_0" << 20000 << "00";
        QTest::newRow("a filter cleared") << "ENTest_0" << 10000 << "X4E1E";
        QTest::newRow("the same order asked again") << "ByName_1" << 20000 << "X4E1F";
        QTest::newRow("View All") << "ViewAll_1" << 20000 << "00";
        // Chosen by name, as the order then asks.
        QTest::newRow("another chip chosen") << "C1000" << 1000 << "X03E7";
        QTest::newRow("the console closed") << "close" << 0 << "";
    }
    void anActionDuringAViewReadEndsItCleanly() {
        QFETCH(QString, action);
        QFETCH(int, count);
        QFETCH(QString, first);
        ConsoleRig c;
        QVERIFY(openOn(c, {20000, 1000}, classedRegisters));
        QVERIFY(chooseAndWait(c, QStringLiteral("C20000")));
        const QPointer<SPI> spi = c.spi;
        const auto busy = [spi] { return spi && (spi->viewLoading() || spi->chipLoading()); };
        const Passes passes(busy, [&] {
            if (action == QLatin1String("close"))
                c.rig.main().unloadForm(QStringLiteral("SPI"));
            else if (action.startsWith(u'C'))
                c.choose(action);
            else
                spi->findChild<QAbstractButton*>(action)->click();
        });
        spi->ByName[0]->click();
        QVERIFY(test::waitUntil([&] { return !busy(); }, patienceMs));
        QVERIFY(passes.count() >= 1);
        QVERIFY(c.rig.dialogs().messages.isEmpty());
        QVERIFY(c.sent().isEmpty());
        if (action == QLatin1String("close")) {
            QVERIFY(test::waitUntil([&] { return !spi; }));
            return;
        }
        QCOMPARE(spi->settingsModel()->rowCount(), count);
        QCOMPARE(spi->settingsModel()->rows().first().address, first);
        QCOMPARE(spi->ProgressBar1->value(), 0);
        QVERIFY(spi->Defaults->isEnabled());
        // The list and the work table agree: Load Defaults writes the 128 reachable registers.
        c.rig.board().clearReceived();
        spi->Defaults->click();
        QCOMPARE(c.sent().size(), 128);
        QCOMPARE(spi->settingsModel()->rowCount(), count == 10000 ? 20000 : count);
    }

    // Read All reads each register the board can reach once, in stored order, and Load Defaults
    // writes each once; neither sends anything else, the thousands of registers the console has
    // no read or write for cost no line, and the window answers at least once for every tenth of
    // the table. The values end in the list and the work table alike. From a filtered view, each
    // first reads the view of all registers a slice at a time, and stays held back throughout:
    // the end of that read frees nothing the operation holds.
    void wholeTableOperationsSendOneLinePerReachableRegister_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("lines");
        // "address=value" of registers after the operation.
        QTest::addColumn<QStringList>("values");
        // A filter box cleared before, its view read whole.
        QTest::addColumn<QString>("cleared");
        QStringList reads;
        QStringList writes;
        for (int address = 0; address < 128; ++address) {
            reads.append(registerLine(address, 0));
            writes.append(registerLine(0x80 | address, address));
        }
        // The board's values are the address XOR 5A, the defaults the address's low byte.
        for (const QString& cleared : {QString(), QStringLiteral("ENTest_0")}) {
            const QString from = cleared.isEmpty() ? QString() : QStringLiteral(", filtered");
            QTest::newRow(qPrintable("Read All" + from))
                << "RefreshTable" << reads << QStringList{"05=5F", "7F=25"} << cleared;
            QTest::newRow(qPrintable("Load Defaults" + from))
                << "Defaults" << writes << QStringList{"05=05", "7F=7F", "X270F=0F"} << cleared;
        }
    }
    void wholeTableOperationsSendOneLinePerReachableRegister() {
        QFETCH(QString, button);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, values);
        QFETCH(QString, cleared);
        ConsoleRig c;
        QVERIFY(openOn(c, {10000}));
        QVERIFY(chooseAndWait(c, QStringLiteral("C10000")));
        if (!cleared.isEmpty()) {
            c.spi->findChild<QCheckBox*>(cleared)->click();
            QVERIFY(test::waitUntil([&c] { return !c.spi->viewLoading(); }, patienceMs));
        }
        c.rig.board().clearReceived();
        auto* pressed = c.spi->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        QList<int> shown;
        bool held = true;
        const Passes passes([&c, &shown, &held, pressed] {
            shown.append(c.spi->ProgressBar1->value());
            held = held && !pressed->isEnabled() && !c.spi->ENRF[0]->isEnabled();
            return true;
        });
        pressed->click();
        QVERIFY(held);
        QCOMPARE(c.sent(), lines);
        QVERIFY2(longestStretch(shown) <= 10, qPrintable(QString::number(longestStretch(shown))));
        for (const QString& value : values) {
            const QString address = value.section(u'=', 0, 0);
            const QString hex = value.section(u'=', 1);
            QCOMPARE(registerValue(c.spi, address), hex);
            QCOMPARE(c.spi->database()
                         ->workRows(QStringLiteral("WHERE Address = '%1'").arg(address))
                         .value(0)
                         .hexValue,
                     hex);
        }
        QCOMPARE(c.spi->ProgressBar1->value(), 100);
        QVERIFY(pressed->isEnabled());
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
