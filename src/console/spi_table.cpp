// The register list: the view and its filters, the register editor, single and whole-table
// reads and writes.

#include "app/ismmain.h"
#include "common/dialogs.h"
#include "common/numbers.h"
#include "consolewidgets.h"
#include "registerbits.h"
#include "spi.h"
#include "worktablemodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <algorithm>
#include <iterator>
#include <utility>

namespace krv {

using namespace console;

namespace {

// Drives the console's register list. setView swaps the grid's rows for the result of a SQL
// clause, which ChipLoad_Timer reads a slice at a time until viewLoaded marks it complete, and
// filterClause builds that clause from the filter boxes; each box comes as two copies that follow
// each other. The editor fills from the current grid row, and its reads, sends and edits all store
// values through storeValues, which writes the database before the model. Whole-table reads and
// writes first switch to the tableStoredOrder view (rows whose StatusReg is 0, in insertion order)
// and call answer between slices; a false answer ends the operation at once.
const QString tableStoredOrder = QStringLiteral("WHERE StatusReg = 0 ORDER BY rowid");

} // namespace

// ---- The view ---------------------------------------------------------------------------------

void SPI::setView(const QString& clause) {
    // The view mirrors every value stored since it was read: the same query again would read
    // the same rows, at a cost of the chip's size.
    if (clause == viewClause_ && viewRead_) {
        // The same clause already read: the first row is simply made current again.
        if (settings_->rowCount() > 0)
            SettingsDataGrid->setCurrentIndex(settings_->index(0, 0));
        return;
    }
    // A view asked for while another is read replaces it; the list keeps the name lists'
    // registers from before the first.
    const bool replacing = viewLoading();
    // Any read under way is stopped before the clause changes, and viewRead_ stays false until
    // viewLoaded runs for the new clause.
    stopReading();
    viewClause_ = clause;
    viewRead_ = false;
    // clearRows runs only for the first of a run of requests; a replacing request only empties the
    // grid's model.
    if (!replacing)
        clearRows();
    else
        settings_->setRows({});
    // No open database, or an empty clause, leaves an empty grid; rowsShown is still called, as it
    // is at the end of every read.
    if (!db_ || !db_->isOpen() || clause.isEmpty()) {
        rowsShown();
        return;
    }
    try {
        reading_ = std::make_unique<SettingsRead>(clause);
    } catch (const DatabaseError& error) {
        // A clause the database rejects ends here with an empty grid and viewRead_ false, so
        // asking for the same clause again tries it again.
        reportDatabase(error);
        rowsShown();
        return;
    }
    readingChip_ = false;
    // Room for every row of the result up front, so the slices appended later do not move the
    // rows.
    settings_->reserve(reading_->total());
    ProgressBar1->setValue(0);
    // The first slice at once: the view of a chip of a few registers is shown before this
    // returns.
    ChipLoad_Timer();
}

// Ends a read whose last slice is in; from now on setView answers the same clause from the rows
// already shown.
void SPI::viewLoaded() {
    stopReading();
    viewRead_ = true;
    rowsShown();
    ProgressBar1->setValue(0);
    if (settings_->rowCount() > 0)
        SettingsDataGrid->setCurrentIndex(settings_->index(0, 0));
}

bool SPI::showStoredRows(const QPointer<SPI>& self) {
    tickAllFilters(false);
    // Rows whose StatusReg is 0, in stored order, whatever the filter boxes say; the boxes are
    // ticked to match without building a view of their own.
    setView(tableStoredOrder);
    // Drives the read to its end here instead of waiting for the timer; returns false, with the
    // view only part read, when answer says the run must stop.
    while (viewLoading()) {
        ChipLoad_Timer();
        if (viewLoading() && !answer(self))
            return false;
    }
    return true;
}

void SPI::showStoredOrder() {
    // Marks the rows already in the grid as the complete stored-order view without reading them;
    // the caller must have put exactly those rows there, because setView and storedRows rely on
    // them.
    viewClause_ = tableStoredOrder;
    viewRead_ = true;
    if (settings_->rowCount() > 0)
        SettingsDataGrid->setCurrentIndex(settings_->index(0, 0));
}

std::optional<QList<WorkRow>> SPI::storedRows(const QPointer<SPI>& self) {
    // The grid already holds the read stored-order view, so its rows are returned without another
    // read.
    if (viewClause_ == tableStoredOrder && viewRead_)
        return settings_->rows();
    QList<WorkRow> rows;
    try {
        // No database gives an empty list, which a caller takes as nothing to do rather than as a
        // stop.
        if (!db_ || !db_->isOpen())
            return rows;
        SettingsRead read(tableStoredOrder);
        // Each step reads up to rowsPerSlice rows; the rows are taken after each slice and once
        // more after the last, when step returns true.
        while (!read.step(rowsPerSlice)) {
            rows += read.takeRows();
            // nullopt, unlike an empty list, tells the caller to stop and do nothing more.
            if (!answer(self))
                return std::nullopt;
        }
        rows += read.takeRows();
    } catch (const DatabaseError& error) {
        // Part of the table would be written as if it were all of it.
        reportDatabase(error);
        rows.clear();
    }
    return rows;
}

QStringList SPI::tickedClasses() const {
    QStringList classes;
    // Only the first copy of each pair is read, because copyFilter keeps the second equal to it.
    const std::pair<QCheckBox*, const char*> filters[] = {{ENRF[0], "RFReg <> 0"},
                                                          {ENTest[0], "TestReg <> 0"},
                                                          {ENDigital[0], "DigitalReg <> 0"},
                                                          {ENMisc[0], "MiscReg <> 0"}};
    for (const auto& [box, condition] : filters) {
        if (box->isChecked())
            classes.append(QString::fromLatin1(condition));
    }
    return classes;
}

// With RF and Misc ticked and order by name, the clause is WHERE RFReg <> 0 OR MiscReg <> 0 ORDER
// BY Name COLLATE NOCASE, Stored.
QString SPI::filterClause() const {
    const QStringList classes = tickedClasses();
    // With no class ticked, the clause matches only rows whose address is the text n/a, not every
    // register.
    const QString where = classes.isEmpty() ? QStringLiteral("WHERE Address = 'n/a'")
                                            : QStringLiteral("WHERE ") + classes.join(" OR ");
    // Equal names in the order the register table keeps them, through the index on both.
    return where + (ByAddress[0]->isChecked()
                        ? QStringLiteral(" ORDER BY Address COLLATE NOCASE")
                        : QStringLiteral(" ORDER BY Name COLLATE NOCASE, Stored"));
}

// Each filter has two boxes; the clicked one, at index, is copied onto the other, and the view is
// built once afterwards.
void SPI::copyFilter(std::array<QCheckBox*, 2>& box, int index) {
    {
        // The copy's own handler would build the same view once more.
        const QScopedValueRollback hold(holdView_, true);
        box[1 - index]->setChecked(box[index]->isChecked());
    }
    // Inside tickAllFilters the rollback leaves holdView_ true, so this call also only marks the
    // view stale.
    viewChanged();
}

// Works like copyFilter, for the ordering: the radio button at 1 - index follows the clicked one,
// and one view is built.
void SPI::copyOrder(std::array<QRadioButton*, 2>& option, int index) {
    {
        const QScopedValueRollback hold(holdView_, true);
        option[1 - index]->setChecked(option[index]->isChecked());
    }
    viewChanged();
}

// viewStale_ records a change made while the view is held, so the holder can build the view once
// afterwards.
void SPI::viewChanged() {
    // A chip's whole register list is read for each view: one view for many changes.
    if (holdView_)
        viewStale_ = true;
    else
        setView(filterClause());
}

void SPI::ENRF_Click(int index) {
    copyFilter(ENRF, index);
}

void SPI::ENTest_Click(int index) {
    copyFilter(ENTest, index);
}

void SPI::ENDigital_Click(int index) {
    copyFilter(ENDigital, index);
}

void SPI::ENMisc_Click(int index) {
    copyFilter(ENMisc, index);
}

void SPI::ByAddress_Click(int index) {
    copyOrder(ByAddress, index);
}

void SPI::ByName_Click(int index) {
    copyOrder(ByName, index);
}

// Ticks all eight boxes with the view held. With buildView false, building is left to the caller,
// which sets a view of its own.
void SPI::tickAllFilters(bool buildView) {
    {
        const QScopedValueRollback hold(holdView_, true);
        // Cleared first, so that only the changes made by this loop can ask for a build.
        viewStale_ = false;
        for (int i = 0; i < 2; ++i) {
            for (QCheckBox* box : {ENRF[i], ENTest[i], ENDigital[i], ENMisc[i]})
                box->setChecked(true);
        }
    }
    // The view as the last of the boxes' changes left it, built once.
    if (std::exchange(viewStale_, false) && buildView)
        setView(filterClause());
}

// All filters are ticked, but the stored order is shown, not the filter clause those boxes would
// give.
void SPI::ViewAll_Click(int) {
    tickAllFilters(false);
    setView(tableStoredOrder);
}

QString SPI::currentAddress() const {
    const QModelIndex current = SettingsDataGrid->currentIndex();
    // value() gives an empty row for an index out of range, and so an empty address.
    return current.isValid() ? settings_->rows().value(current.row()).address : QString();
}

void SPI::restoreCurrent(const QString& address) {
    // An empty address, or one no longer in the view, leaves no row current.
    const int row = address.isEmpty() ? -1 : settings_->find(address);
    SettingsDataGrid->setCurrentIndex(row < 0 ? QModelIndex() : settings_->index(row, 0));
}

std::optional<WorkRow> SPI::lookup(const QString& address) const {
    const int row = address.isEmpty() ? -1 : settings_->find(address);
    if (row < 0)
        return std::nullopt;
    return settings_->rows()[row];
}

void SPI::storeValue(const QString& address, const QString& hex) {
    storeValues({{address, hex}});
}

// The database is written first, and the grid's model changes only when that succeeds; setValue
// skips addresses that the current view does not hold, so those are stored in the database alone.
bool SPI::storeValues(const QList<std::pair<QString, QString>>& values) {
    // false with no database open; Defaults_Click stops storing on false.
    if (!db_ || !db_->isOpen())
        return false;
    try {
        db_->storeValues(values);
    } catch (const DatabaseError& error) {
        reportDatabase(error);
        return false;
    }
    for (const auto& [address, hex] : values)
        settings_->setValue(address, hex);
    return true;
}

void SPI::updateRowsShowing(const QString& address, const QString& hex) {
    // Updates the hex box of each of the six M_Address rows that shows this address; the
    // comparison here is exact, unlike find's, which ignores letter case.
    for (int r = 0; r < 6; ++r) {
        if (M_Address[r]->text() == address)
            M_Hexvalue[r]->setText(hex);
    }
}

// ---- The register editor ----------------------------------------------------------------------

void SPI::SettingsDataGrid_RowColChange() {
    const QModelIndex current = SettingsDataGrid->currentIndex();
    // With no current row, or one past the model's end, the editor is left as it was.
    if (!current.isValid() || current.row() >= settings_->rowCount())
        return;
    const WorkRow row = settings_->rows()[current.row()];
    for (int i = 0; i < 8; ++i)
        bit[i]->setText(row.bits[i]);
    Address->setText(row.address);
    Name1->setText(row.name);
    HexValue->setText(row.hexValue);
    Description->setPlainText(row.description);
    // Read and Send are offered only for registers whose row allows them.
    Read->setEnabled(row.r);
    Send->setEnabled(row.w);
    // Sets the eight bit boxes from the hex text just shown.
    HexValue_Change();
}

// Handles an edit of the grid's Hex cell. The register is the one in the editor's Address box, and
// a writable register gets the value sent to the chip before it is stored.
void SPI::SettingsDataGrid_AfterColUpdate(int column, const QString& text) {
    if (column != WorkTableModel::Hex)
        return;
    const QString value = lastTwo(text);
    const QString address = Address->text();
    const std::optional<WorkRow> row = lookup(address);
    if (!row)
        return;
    RegisterWrite write;
    // Writable: the line is built and checked for this address and value.
    if (row->w)
        write = registerWrite(address, value);
    else if (!isHexValue(value))
        write.problem = registerWrite(QStringLiteral("00"), value).problem;
    if (!write.ok()) {
        reportWriteProblems({write.problem});
        return;
    }
    // A value the chip did not take leaves the row at its stored value.
    if (row->w && !confirmedWrite(address, write.line))
        return;
    // Reached after a confirmed write, or for a valid value of a register that cannot be written,
    // which is stored without being sent.
    storeValue(address, value);
    // The user may have moved to another register during the wait.
    if (Address->text() == address) {
        HexValue->setText(value);
        HexValue_Change();
    }
    updateRowsShowing(address, value);
}

void SPI::HexValue_Change() {
    // Binary is read with the most significant bit first, so bit[i] takes Binary[7 - i]: A5 gives
    // 10100101, and bit[0] is 1.
    HexToBinary(HexValue->text());
    for (int i = 0; i < 8; ++i)
        bit[i]->setState(Binary[7 - i] == u'1' ? BitBox::State::One : BitBox::State::Zero);
}

void SPI::HexValue_KeyPress() {
    paint(HexValue, colours::Blue);
}

// Flips one bit and rebuilds the value from all eight, bit[7] down to bit[0]: with only bits 7 and
// 0 set, the value is 129, shown as 81.
void SPI::bit_Click(int index) {
    bit[index]->setState(bit[index]->state() == BitBox::State::Zero ? BitBox::State::One
                                                                    : BitBox::State::Zero);
    int value = 0;
    for (int i = 7; i >= 0; --i)
        value = 2 * value + (bit[i]->state() == BitBox::State::One ? 1 : 0);
    HexValue->setText(hexText(value, 2));
    // Blue, as for a typed value: the new value is neither sent nor stored yet.
    paint(HexValue, colours::Blue);
}

// Uses the same bit order as HexValue_Change, but setBit takes the character itself.
void SPI::showBits(const std::array<BitBox*, 8>& boxes, const QString& hex) {
    HexToBinary(hex);
    for (int i = 0; i < 8; ++i)
        boxes[i]->setBit(Binary[7 - i]);
}

void SPI::Read_Click() {
    const QString address = Address->text();
    if (address.isEmpty())
        return;
    // The bit boxes are passed along with the read; a failed reply changes nothing.
    const RegisterReply reply = readRegister(address, {bit.begin(), bit.end()});
    if (!reply.ok())
        return;
    const QString value = reply.last15.mid(5, 2);
    HexValue->setText(value);
    storeValue(address, value);
    showBits(bit, value);
    paint(HexValue, colours::zero());
    updateRowsShowing(address, HexValue->text());
}

void SPI::Send_Click() {
    const QString address = Address->text();
    if (address.isEmpty())
        return;
    const RegisterWrite write = registerWrite(address, HexValue->text());
    if (!write.ok()) {
        reportWriteProblems({write.problem});
        return;
    }
    if (!confirmedWrite(address, write.line))
        return;
    // write.value, not the typed text, is the value shown and stored.
    HexValue->setText(write.value);
    storeValue(address, write.value);
    paint(HexValue, colours::zero());
    updateRowsShowing(address, HexValue->text());
}

// ---- Whole-table operations ---------------------------------------------------------------------

void SPI::RefreshTable_Click() {
    // Reads every readable register of the stored-order view back from the chip and stores each
    // answer.
    LoadboardBusy();
    const QString remembered = currentAddress();
    const QPointer<SPI> self(this);
    // false: the run was told to stop while the view was being read, so nothing is read from the
    // chip.
    if (!showStoredRows(self))
        return;
    ProgressBar1->setValue(0);
    // The view's own rows, read where they stand: a copy would be copied again, whole, by the
    // first value stored. Nothing that changes which rows it holds can run meanwhile.
    const qsizetype count = settings_->rowCount();
    QStringList failed;
    QStringList unreadable;
    bool portClosed = false;
    qsizetype unsent = 0;
    // count sets the progress total; rowCount is checked again in case the model holds fewer rows.
    // A closed port ends the loop after the row that found it.
    for (qsizetype i = 0; i < count && i < settings_->rowCount() && !portClosed; ++i) {
        const QString address = settings_->rows()[i].address;
        const bool readable = settings_->rows()[i].r;
        // A readable register whose address isRegisterAddress rejects is listed rather than sent.
        if (readable && !isRegisterAddress(address)) {
            unreadable.append(address);
        } else if (readable) {
            const std::optional<SendResult> reply = transfer(registerReadLine(address));
            if (!reply)
                return;
            // A transfer lets the window answer, so the count of rows since the last answer starts
            // again.
            unsent = 0;
            // A closed port is neither stored nor listed as a failure, and it holds back both
            // reports at the end.
            portClosed = reply->outcome == SendResult::Outcome::PortClosed;
            if (reply->ok())
                storeValue(address, reply->Last15.mid(5, 2));
            else if (!portClosed)
                failed.append(address);
        }
        setProgress(i + 1, count);
        // A wait for a reply lets the window answer; a long run of registers without one must
        // too.
        if (++unsent == rowsPerSlice) {
            unsent = 0;
            if (!answer(self))
                return;
        }
    }
    LoadboardReady();
    GUI_Sync();
    // The row that was current before the run is made current again, if the view still holds it.
    restoreCurrent(remembered);
    if (!portClosed) {
        reportNoReadCommand(unreadable);
        reportReadFailure(failed);
    }
}

// Writes the stored value of each writable register to the chip, in stored order.
void SPI::UpdateChip_Click() {
    const QString remembered = currentAddress();
    LoadboardBusy();
    ProgressBar1->setValue(0);
    const QPointer<SPI> self(this);
    const std::optional<QList<WorkRow>> stored = storedRows(self);
    if (!stored)
        return;
    const QList<WorkRow>& rows = *stored;
    QStringList problems;
    QStringList unconfirmed;
    qsizetype unsent = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Counted before the row is handled, so answer also runs through long stretches of
        // read-only rows or rejected values.
        if (++unsent == rowsPerSlice) {
            unsent = 0;
            if (!answer(self))
                return;
        }
        if (rows[i].w) {
            const RegisterWrite write = registerWrite(rows[i].address, rows[i].hexValue);
            if (!write.ok()) {
                // A row that registerWrite rejects is reported at the end and skipped; the rest
                // are still written.
                problems.append(write.problem);
            } else {
                const std::optional<SendResult> reply = transfer(write.line);
                if (!reply)
                    return;
                unsent = 0;
                // A closed port ends the run and drops every problem gathered so far, so nothing
                // is reported.
                if (reply->outcome == SendResult::Outcome::PortClosed) {
                    problems.clear();
                    unconfirmed.clear();
                    break;
                }
                // When the chip does not confirm a write, the address is listed; the stored value
                // stays as it is.
                if (!reply->ok())
                    unconfirmed.append(rows[i].address);
            }
        }
        setProgress(i + 1, rows.size());
    }
    LoadboardReady();
    GUI_Sync();
    restoreCurrent(remembered);
    reportWriteProblems(problems);
    reportWriteFailure(unconfirmed);
}

// Stores each register's default value in the database and the grid, then writes them all to the
// chip through UpdateChip_Click.
void SPI::Defaults_Click() {
    const QString remembered = currentAddress();
    const QPointer<SPI> self(this);
    LoadboardBusy();
    if (!showStoredRows(self))
        return;
    ProgressBar1->setValue(0);
    // Stored a slice at a time, the window answering in between.
    const qsizetype count = settings_->rowCount();
    // Works in steps of rowsPerSlice: with 2500 rows and a slice of 1000, the slices end at 1000,
    // 2000 and 2500.
    for (qsizetype from = 0; from < count && from < settings_->rowCount(); from += rowsPerSlice) {
        QList<std::pair<QString, QString>> defaults;
        const qsizetype end = std::min(from + rowsPerSlice, qsizetype(settings_->rowCount()));
        for (qsizetype i = from; i < end; ++i)
            defaults.append({settings_->rows()[i].address, settings_->rows()[i].defaultValue});
        // A failed store stops the storing, but the chip is still written with whatever has been
        // stored.
        if (!storeValues(defaults))
            break;
        setProgress(end, count);
        // No answer after the last slice: the run goes straight on to the chip write.
        if (end < count && !answer(self))
            return;
    }
    LoadboardReady();
    restoreCurrent(remembered);
    // When the grid holds the read stored-order view, UpdateChip_Click takes its rows, defaults
    // included, from the grid instead of reading the database.
    UpdateChip_Click();
}

void SPI::Command1_Click() {
    // If several chips have id 3, the last one's project number is the one left in Text3; if none
    // does, Text3 is unchanged.
    for (const ChipRow& chip : chips_) {
        if (chip.id == 3)
            Text3->setText(chip.projectNr);
    }
}

void SPI::Command2_Click() {
    // An empty chip list leaves Text3 as it was.
    if (!chips_.isEmpty())
        Text3->setText(chips_.first().projectNr);
}

} // namespace krv
