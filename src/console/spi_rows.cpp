// The six register rows of the second page and the status register.

#include "common/dialogs.h"
#include "common/numbers.h"
#include "consolewidgets.h"
#include "registerbits.h"
#include "spi.h"
#include "worktablemodel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace krv {

using namespace console;

// Row r owns M_bit indices 8r to 8r+7, so row 2 gets boxes 16 to 23; box 7 of a row is its most
// significant bit, as M_bit_Click's sum shows.
std::array<BitBox*, 8> SPI::rowBits(int row) const {
    std::array<BitBox*, 8> boxes;
    for (int i = 0; i < 8; ++i)
        boxes[i] = M_bit[8 * row + i];
    return boxes;
}

void SPI::clearRow(int row) {
    M_Hexvalue[row]->clear();
    M_Address[row]->clear();
    // The flag is raised only around the programmatic index change and lowered right after it.
    fillingLists_ = true;
    M_Name[row]->setCurrentIndex(-1);
    fillingLists_ = false;
    for (BitBox* box : rowBits(row)) {
        box->clear();
        box->setState(BitBox::State::NoData);
    }
    paint(M_Hexvalue[row], colours::zero());
}

void SPI::fillRow(int row, const WorkRow& work) {
    fillingLists_ = true;
    // findData gives -1 for an address not in the list, which leaves the name box with no
    // selection.
    M_Name[row]->setCurrentIndex(M_Name[row]->findData(work.address));
    fillingLists_ = false;
    M_Hexvalue[row]->setText(work.hexValue);
    M_Read[row]->setEnabled(work.r);
    M_Send[row]->setEnabled(work.w);
    const std::array<BitBox*, 8> boxes = rowBits(row);
    // HexToBinary fills the shared Binary string, which the loop below reads at once; box i takes
    // character 7 - i.
    HexToBinary(work.hexValue);
    for (int i = 0; i < 8; ++i) {
        boxes[i]->setText(work.bits[i]);
        boxes[i]->setState(Binary[7 - i] == u'1' ? BitBox::State::One : BitBox::State::Zero);
    }
}

// Each row's selected name is saved before the settings rows are emptied, so rowsShown can select
// the same names again once the list is refilled.
void SPI::clearRows() {
    fillingLists_ = true;
    for (int r = 0; r < 6; ++r)
        namesShown_[r] = M_Name[r]->currentData().toString();
    settings_->setRows({});
    fillingLists_ = false;
}

void SPI::rowsShown() {
    fillingLists_ = true;
    // Through the list's look-up: a search of the name list would pass a large chip's every row.
    for (int r = 0; r < 6; ++r)
        M_Name[r]->setCurrentIndex(namesShown_[r].isEmpty() ? -1 : settings_->find(namesShown_[r]));
    fillingLists_ = false;
}

void SPI::clearStatusFrame() {
    for (BitBox* box : Databit) {
        box->clear();
        box->setState(BitBox::State::NoData);
    }
    Hexadec->clear();
}

// An empty address clears the row; otherwise the text is cut by lastTwo before the look-up, and an
// unknown address shows a message and then clears the row.
void SPI::M_Address_LostFocus(int row) {
    if (M_Address[row]->text().isEmpty()) {
        clearRow(row);
        return;
    }
    M_Address[row]->setText(lastTwo(M_Address[row]->text()));
    const std::optional<WorkRow> work = lookup(M_Address[row]->text());
    if (work) {
        fillRow(row, *work);
        return;
    }
    Dialogs::messageFor(this, QStringLiteral("Invalid register address! Please try again!"),
                        QStringLiteral("Unknown Register Address"));
    clearRow(row);
}

void SPI::M_Name_Click(int row) {
    // A name with no matching work row leaves the row unchanged.
    const std::optional<WorkRow> work = lookup(M_Name[row]->currentData().toString());
    if (!work)
        return;
    M_Address[row]->setText(work->address);
    fillRow(row, *work);
}

void SPI::M_Hexvalue_KeyPress(int row) {
    paint(M_Hexvalue[row], colours::Blue);
}

void SPI::M_Hexvalue_Change(int row) {
    HexToBinary(M_Hexvalue[row]->text());
    const std::array<BitBox*, 8> boxes = rowBits(row);
    for (int i = 0; i < 8; ++i)
        boxes[i]->setState(Binary[7 - i] == u'1' ? BitBox::State::One : BitBox::State::Zero);
}

// Clicking flips one box and rebuilds the row's byte from box 7 down to box 0; with only boxes 0
// and 3 set the sum is 1 + 8 = 9, shown as two hex digits.
void SPI::M_bit_Click(int index) {
    const int row = index / 8;
    BitBox* box = M_bit[index];
    box->setState(box->state() == BitBox::State::Zero ? BitBox::State::One : BitBox::State::Zero);
    int value = 0;
    const std::array<BitBox*, 8> boxes = rowBits(row);
    for (int i = 7; i >= 0; --i)
        value = 2 * value + (boxes[i]->state() == BitBox::State::One ? 1 : 0);
    M_Hexvalue[row]->setText(hexText(value, 2));
    paint(M_Hexvalue[row], colours::Blue);
}

void SPI::M_Read_Click(int row) {
    const QString address = M_Address[row]->text();
    if (address.isEmpty())
        return;
    const std::array<BitBox*, 8> boxes = rowBits(row);
    const RegisterReply reply = readRegister(address, {boxes.begin(), boxes.end()});
    if (!reply.ok())
        return;
    // Characters 5 and 6 of the reply hold the data byte; the value is stored only for addresses
    // that the look-up knows.
    const QString value = reply.last15.mid(5, 2);
    M_Hexvalue[row]->setText(value);
    showBits(boxes, value);
    paint(M_Hexvalue[row], colours::zero());
    if (lookup(address))
        storeValue(address, value);
}

// Only an address that passes isRegisterAddress is sent; an empty result from transfer sets
// windowGone and returns with no report and no change to the boxes.
SPI::RegisterReply SPI::readRegister(const QString& address, const QList<BitBox*>& boxes) {
    RegisterReply reply;
    std::optional<SendResult> result;
    if (isRegisterAddress(address)) {
        result = transfer(registerReadLine(address));
        if (!result) {
            reply.windowGone = true;
            return reply;
        }
        if (result->ok()) {
            reply.last15 = result->Last15;
            return reply;
        }
    }
    // Every failure path that reaches here marks the given boxes NoData.
    for (BitBox* box : boxes)
        box->setState(BitBox::State::NoData);
    // A closed port has been reported by the link already.
    if (!result)
        reportNoReadCommand({address});
    else if (!result->portClosed())
        reportReadFailure({address});
    return reply;
}

void SPI::M_Send_Click(int row) {
    const QString address = M_Address[row]->text();
    if (address.isEmpty())
        return;
    // A value that fails the write checks is reported and nothing is sent or changed.
    const RegisterWrite write = registerWrite(address, M_Hexvalue[row]->text());
    if (!write.ok()) {
        reportWriteProblems({write.problem});
        return;
    }
    if (!confirmedWrite(address, write.line))
        return;
    M_Hexvalue[row]->setText(write.value);
    paint(M_Hexvalue[row], colours::zero());
    if (lookup(address))
        storeValue(address, write.value);
    // The page's own Address and HexValue fields follow a write to the same address.
    if (Address->text() == address)
        HexValue->setText(write.value);
}

void SPI::StatusRegCombo_Click() {
    const int index = StatusRegCombo->currentIndex();
    // An index outside the list, such as -1 for no selection, leaves currentStatus_ and the bit
    // labels unchanged.
    if (index < 0 || index >= statusRegisters_.size())
        return;
    currentStatus_ = index;
    for (int k = 15; k >= 0; --k)
        Databit[k]->setText(statusRegisters_[index].bits[k]);
}

void SPI::StatusRead_Click() {
    if (currentStatus_ < 0 || currentStatus_ >= statusRegisters_.size())
        return;
    const QString address = statusRegisters_[currentStatus_].address;
    const RegisterReply reply = readRegister(address, {Databit.begin(), Databit.end()});
    if (!reply.ok())
        return;
    // A status register gives two bytes: characters 3 and 4 are the high byte and 5 and 6 the low
    // byte.
    const QString high = reply.last15.mid(3, 2);
    const QString low = reply.last15.mid(5, 2);
    Hexadec->setText(high + u' ' + low);
    HexToBinary(high);
    // The high byte's first binary character goes to Databit 15 and its last to Databit 8; the low
    // byte fills Databit 7 down to 0 in the same way.
    for (int k = 1; k <= 8; ++k)
        Databit[16 - k]->setBit(Binary[k - 1]);
    HexToBinary(low);
    for (int k = 1; k <= 8; ++k)
        Databit[8 - k]->setBit(Binary[k - 1]);
}

} // namespace krv
