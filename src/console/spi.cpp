// The console's frame: opening and closing, the database, the chip selection, the supply box,
// the busy state and sending.

#include "spi.h"

#include "app/ismmain.h"
#include "common/dialogs.h"
#include "common/numbers.h"
#include "common/programfolder.h"
#include "common/supply.h"
#include "common/typedbox.h"
#include "consoletext.h"
#include "consolewidgets.h"
#include "registerbits.h"
#include "worktablemodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

namespace krv {

using namespace console;

SPI::SPI(ISMmain& main)
    : main_(main), settings_(new WorkTableModel(this)), txModel_(new FifoModel(Fifo::Tx, this)),
      rxModel_(new FifoModel(Fifo::Rx, this)) {
    buildFrame();
    wire();
    ChipLoad = new QTimer(this);
    ChipLoad->setObjectName(QStringLiteral("ChipLoad"));
    ChipLoad->setSingleShot(true);
    ChipLoad->setInterval(0);
    connect(ChipLoad, &QTimer::timeout, this, &SPI::ChipLoad_Timer);
}

SPI::~SPI() = default;

FifoModel* SPI::fifoModel(Fifo fifo) const {
    return fifo == Fifo::Tx ? txModel_ : rxModel_;
}

void SPI::Form_Load() {
    // The design's height as far as the workspace has room for it, so that the batches and the
    // register table show more lines; never less than the controls need. A workspace not yet
    // shown has no height to go by.
    constexpr double designHeightTwips = 10050;
    const QWidget* workspace = main_.mdiArea()->viewport();
    CommandRow->show();
    main_.sizeForm(this, 0,
                   workspace->isVisible()
                       ? std::min(designHeightTwips, double(pixelsToTwips(workspace->height())))
                       : 0);
    for (QFrame* page : Frame)
        page->hide();
    CurrentTab = 1;
    TabStrip1->setCurrentIndex(0);
    Frame[0]->show();
    // Sized with it, the window keeps its size on either page: the register list takes its room.
    CommandRow->hide();
    Voltage->setText(main_.Pref_Voltage);
    loadChipList();
}

QList<QWidget*> SPI::keptInSight() const {
    // Batches run beside the FIFO test: its counters and grids show what they did.
    return {FifoBlock, CommandRow};
}

void SPI::loadChipList() {
    const auto retried = [](const DatabaseError& error) {
        return DatabaseError{error.text +
                             QStringLiteral("\r\nThe chip list tries again when it is opened.")};
    };
    // The work tables are emptied below: a chip still loading into them stops.
    stopReading();
    chipListFailed_ = true;
    try {
        if (!db_)
            db_ = std::make_unique<RegisterDatabase>(ProgramFolder::file(QStringLiteral("KRV.db")));
        db_->open();
        ClearWorktables();
        QStringList unusable;
        chips_ = db_->chips(unusable);
        chipListFailed_ = false;
        if (!unusable.isEmpty())
            reportDatabase(DatabaseError{unusable.join(QStringLiteral("\r\n"))});
    } catch (const DatabaseError& error) {
        reportDatabase(retried(error));
    }
    fillingLists_ = true;
    ChipSelect->clear();
    for (const ChipRow& chip : chips_)
        ChipSelect->addItem(chip.name, chip.id);
    ChipSelect->setCurrentIndex(-1);
    fillingLists_ = false;
}

void SPI::ChipSelect_DropDown() {
    // A database that could not be read when the console opened (another program holding it
    // locked, say) is tried again each time the user looks for a chip.
    if (chipListFailed_)
        loadChipList();
}

void SPI::Form_Unload() {
    // An operation waiting for a reply ends after its current line, a chip's load at once.
    closing_ = true;
    stopReading();
    main_.unloadForm(QStringLiteral("SPIsub2"));
    main_.mnuSPI->setChecked(false);
}

void SPI::reportDatabase(const DatabaseError& error) {
    Dialogs::messageFor(this,
                        QStringLiteral("The register database ") +
                            ProgramFolder::file(QStringLiteral("KRV.db")) +
                            QStringLiteral(" cannot be used:\r\n") + error.text,
                        QStringLiteral("Register database"), Dialogs::Icon::Exclamation);
}

void SPI::ClearWorktables() {
    TxFifoSize = 0;
    RxFifoSize = 0;
    TxFifoAddress.clear();
    RxFifoAddress.clear();
    nFFS_control = false;
    // The view no longer shows what the work table holds.
    viewRead_ = false;
    if (!db_ || !db_->isOpen())
        return;
    try {
        db_->clearWorktables();
    } catch (const DatabaseError& error) {
        reportDatabase(error);
    }
}

void SPI::HexToBinary(const QString& hex) {
    Binary = hexToBinary(hex);
}

void SPI::TabStrip1_Click() {
    const int shown = CurrentTab == 0 ? 1 : CurrentTab;
    Frame[shown - 1]->hide();
    CurrentTab = TabStrip1->currentIndex() + 1;
    Frame[CurrentTab - 1]->show();
    CommandRow->setVisible(CurrentTab == 2);
}

void SPI::PB_Voltage_Click() {
    const std::optional<QString> typed = typedBoxText(Voltage);
    if (!typed)
        return;
    const double volts = double(roundHalfEven(leadingNumber(*typed) * 10)) / 10;
    Voltage->setText(plainNumberText(volts));
    if (volts < 1.8) {
        Voltage->setText(QStringLiteral("1.8"));
        Dialogs::messageFor(this, QStringLiteral("Minimum supply voltage is 1.8 V!"),
                            Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
    }
    if (leadingNumber(Voltage->text()) > 4.0) {
        Voltage->setText(QStringLiteral("4.0"));
        Dialogs::messageFor(this, QStringLiteral("Maximum supply voltage is 4.0 V!"),
                            Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
    }
    main_.Pref_Voltage = Voltage->text();
    if (main_.boardPortOpen())
        transfer(supplyLine(leadingNumber(Voltage->text()), supplyk::Console));
    else
        Dialogs::messageFor(this,
                            QStringLiteral("Commport not available, please open commport. PSU "
                                           "setting was not updated."),
                            Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
}

void SPI::ChipSelect_Change() {
    const int index = ChipSelect->currentIndex();
    if (index < 0 || index >= chips_.size() || !db_ || !db_->isOpen())
        return;
    // A chip chosen while another still loads, or while a view is read, takes its place.
    stopReading();
    loadingChip_ = chips_[index];
    Text3->setText(loadingChip_.projectNr);
    ClearWorktables();
    statusRegisters_.clear();
    clearRows();
    ProgressBar1->setValue(0);
    try {
        reading_ = std::make_unique<SettingsFill>(*db_, loadingChip_.id, ByAddress[0]->isChecked());
    } catch (const DatabaseError& error) {
        chipFailed(error);
        return;
    }
    readingChip_ = true;
    settings_->reserve(reading_->total());
    // The first slice at once: a chip of a few registers is chosen before this returns.
    ChipLoad_Timer();
}

void SPI::ChipLoad_Timer() {
    if (!reading_)
        return;
    const auto ended = [this] { readingChip_ ? chipLoaded() : viewLoaded(); };
    // A chip or view of one slice is shown at once; a larger one's end (a chip's FIFOs and
    // status registers) has a pass of its own, after its last slice's.
    if (reading_->finished()) {
        ended();
        return;
    }
    try {
        reading_->step(rowsPerSlice);
    } catch (const DatabaseError& error) {
        if (readingChip_) {
            chipFailed(error);
        } else {
            stopReading();
            reportDatabase(error);
            rowsShown();
        }
        return;
    }
    // The list shows the registers as they come: no pass takes in more than its own slice.
    QList<WorkRow> rows = reading_->takeRows();
    if (readingChip_)
        rows.removeIf([](const WorkRow& row) { return row.statusReg; });
    settings_->appendRows(std::move(rows));
    if (reading_->finished() && reading_->copied() < rowsPerSlice) {
        ended();
        return;
    }
    // The rest in later passes, the window answering in between.
    setLoading(true);
    setProgress(reading_->copied(), reading_->total());
    ChipLoad->start();
}

void SPI::stopReading() {
    ChipLoad->stop();
    reading_.reset();
    setLoading(false);
}

void SPI::chipLoaded() {
    const ChipRow chip = loadingChip_;
    stopReading();
    showStoredOrder();
    // Ticked after the rows are in, as the chip's view; their own view would be replaced.
    tickAllFilters(false);
    TxFifoSize = chip.txFifoSize;
    RxFifoSize = chip.rxFifoSize;
    try {
        db_->fillFifo(Fifo::Tx, std::max(TxFifoSize, 0));
        db_->fillFifo(Fifo::Rx, std::max(RxFifoSize, 0));
        TxFifoAddress = chip.txFifoAddress;
        RxFifoAddress = chip.rxFifoAddress;
        nFFS_control = chip.nFFS_control;
        statusRegisters_ = db_->statusRegisters(chip.id);
    } catch (const DatabaseError& error) {
        chipFailed(error);
        return;
    }
    showChosenChip();
}

void SPI::chipFailed(const DatabaseError& error) {
    stopReading();
    reportDatabase(error);
    ClearWorktables();
    statusRegisters_.clear();
    setView(viewClause_);
    showChosenChip();
}

void SPI::showChosenChip() {
    const std::pair<FifoGrid*, std::pair<int, const char*>> grids[] = {
        {TXFIFO, {TxFifoSize, "TX"}}, {RXFIFO, {RxFifoSize, "RX"}}};
    for (const auto& [grid, fifo] : grids) {
        const QString kind = QString::fromLatin1(fifo.second);
        grid->setTitle(fifo.first < 1 ? QStringLiteral("No %1 FIFO").arg(kind)
                                      : QStringLiteral("%1 / %2B").arg(kind).arg(fifo.first));
        grid->setEnabled(fifo.first >= 1);
    }
    refreshFifos();
    fillingLists_ = true;
    StatusRegCombo->clear();
    for (const StatusRegister& status : statusRegisters_)
        StatusRegCombo->addItem(status.name, status.address);
    StatusRegCombo->setCurrentIndex(-1);
    fillingLists_ = false;
    currentStatus_ = statusRegisters_.isEmpty() ? -1 : 0;
    clearStatusFrame();
    for (int r = 0; r < 6; ++r)
        clearRow(r);
    ProgressBar1->setValue(0);
    Notes->setText(ChipSelect->currentText() + QStringLiteral(", ") +
                   shortDateText(QDate::currentDate()));
}

void SPI::setLoading(bool loading) {
    if (loading == loading_)
        return;
    loading_ = loading;
    enableControls();
}

void SPI::enableControls() {
    // While a chip loads, nothing may work on its half-filled tables, and while a view is read,
    // nothing on its half-filled list; choosing another chip stays open and replaces the load,
    // and during a view's read so do the filters and the order.
    QList<QWidget*> viewChoices;
    for (int i = 0; i < 2; ++i)
        viewChoices +=
            {ENRF[i], ENTest[i], ENDigital[i], ENMisc[i], ByAddress[i], ByName[i], ViewAll[i]};
    const QList<QWidget*> busy = busyControls();
    for (QWidget* control : busy + QList<QWidget*>{SaveSettings, Command4, LoadGUI}) {
        const bool heldByLoad =
            loading_ && control != ChipSelect && !(viewLoading() && viewChoices.contains(control));
        control->setEnabled(!heldByLoad && !(busy_ > 0 && busy.contains(control)));
    }
}

bool SPI::answer(const QPointer<SPI>& self) {
    QCoreApplication::processEvents();
    return !gone(self);
}

void SPI::refreshFifos() {
    try {
        txModel_->setRows(db_ && db_->isOpen() ? db_->fifoRows(Fifo::Tx) : QList<FifoRow>());
        rxModel_->setRows(db_ && db_->isOpen() ? db_->fifoRows(Fifo::Rx) : QList<FifoRow>());
    } catch (const DatabaseError& error) {
        reportDatabase(error);
    }
}

// The long-operation buttons, and what would change the rows under a running operation.
QList<QWidget*> SPI::busyControls() const {
    QList<QWidget*> controls{Defaults, UpdateChip, RefreshTable, StatusRead, WriteTXff,
                             ReadRXff, ChipSelect, LoadSettings, OpenTXff,   OpenRXff};
    for (QPushButton* run : BatchRun)
        controls.append(run);
    for (int i = 0; i < 2; ++i)
        controls +=
            {ENRF[i], ENTest[i], ENDigital[i], ENMisc[i], ByAddress[i], ByName[i], ViewAll[i]};
    return controls;
}

void SPI::LoadboardBusy() {
    if (++busy_ > 1)
        return;
    enableControls();
}

void SPI::LoadboardReady() {
    if (busy_ == 0 || --busy_ > 0)
        return;
    enableControls();
}

void SPI::GUI_Sync() {
    for (int r = 0; r < 6; ++r) {
        const std::optional<WorkRow> row = lookup(M_Address[r]->text());
        if (!row)
            continue;
        M_Hexvalue[r]->setText(row->hexValue);
        paint(M_Hexvalue[r], colours::zero());
    }
}

std::optional<SendResult> SPI::transfer(const QString& line) {
    QPointer<SPI> self(this);
    SendResult result = main_.Send_To_LoadBoard(line, {}, {}, this);
    if (gone(self))
        return std::nullopt;
    return result;
}

bool SPI::gone(const QPointer<SPI>& self) {
    return !self || self->closing_;
}

void SPI::setProgress(qsizetype done, qsizetype total) {
    const qsizetype percent = total <= 0 ? 100 : roundHalfEven(double(done) * 100 / total);
    ProgressBar1->setValue(int(std::clamp<qsizetype>(percent, 0, 100)));
}

void SPI::reportReadFailure(const QStringList& addresses) {
    if (addresses.isEmpty())
        return;
    Dialogs::messageFor(this,
                        QStringLiteral("The board gave no valid reply when register(s) %1 were "
                                       "read. Their values were not changed.")
                            .arg(shortList(addresses)),
                        QStringLiteral("Register read"), Dialogs::Icon::Exclamation);
}

void SPI::reportNoReadCommand(const QStringList& addresses) {
    if (addresses.isEmpty())
        return;
    Dialogs::messageFor(this,
                        (addresses.size() == 1
                             ? QStringLiteral("Register %1 has no read command")
                             : QStringLiteral("Registers %1 have no read command"))
                                .arg(shortList(addresses)) +
                            QStringLiteral(": only the addresses 00 to 7F can be read. Nothing was "
                                           "sent."),
                        QStringLiteral("Register read"), Dialogs::Icon::Exclamation);
}

bool SPI::confirmedWrite(const QString& address, const QString& line) {
    const std::optional<SendResult> reply = transfer(line);
    if (!reply)
        return false;
    if (!reply->ok() && !reply->portClosed())
        reportWriteFailure({address});
    return reply->ok();
}

void SPI::reportWriteFailure(const QStringList& addresses) {
    if (addresses.isEmpty())
        return;
    Dialogs::messageFor(this,
                        QStringLiteral("The board gave no valid reply when register(s) %1 were "
                                       "written. The chip may not hold the new value(s).")
                            .arg(shortList(addresses)),
                        QStringLiteral("Register write"), Dialogs::Icon::Exclamation);
}

void SPI::reportWriteProblems(const QStringList& problems) {
    if (problems.isEmpty())
        return;
    // A few lines, however many registers of a large chip have no write.
    constexpr qsizetype shown = 10;
    QStringList lines = problems.mid(0, shown);
    if (problems.size() > shown)
        lines.append(QStringLiteral("... and %1 more.").arg(problems.size() - shown));
    Dialogs::messageFor(
        this, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nNothing was sent for this."),
        QStringLiteral("Register write"), Dialogs::Icon::Exclamation);
}

} // namespace krv
