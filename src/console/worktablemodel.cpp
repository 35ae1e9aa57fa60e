/*
 * Backs the register grid and the FIFO grids with Qt table models. WorkTableModel keeps the view's
 * rows in order, plus a hash from each case-folded address to the first row that holds it; setRows
 * rebuilds the hash and appendRows extends it. Edits to a Hex cell are not applied here: setData
 * only emits hexEdited, and the value reaches the rows later through setValue. Rows being replaced
 * are freed in slices of releasedPerPass.
 */
#include "worktablemodel.h"

#include "common/slicedrelease.h"
#include "registerbits.h"

#include <utility>

namespace krv::console {

WorkTableModel::~WorkTableModel() {
    // A closed console's rows go as a chip's rows do when another is chosen.
    releaseInSlices(std::move(rows_), releasedPerPass);
    // Both containers are moved into releaseInSlices rather than freed with the model.
    releaseInSlices(std::move(rowOf_), releasedPerPass);
}

void WorkTableModel::setRows(QList<WorkRow> rows) {
    beginResetModel();
    // Freeing a large chip's rows whole would hold the window up for a tenth of a second.
    releaseInSlices(std::exchange(rows_, std::move(rows)), releasedPerPass);
    releaseInSlices(std::exchange(rowOf_, {}), releasedPerPass);
    rowOf_.reserve(rows_.size());
    // Backwards, so that of equal addresses the first row is the one kept.
    for (qsizetype i = rows_.size() - 1; i >= 0; --i)
        rowOf_.insert(rows_[i].address.toCaseFolded(), int(i));
    endResetModel();
}

void WorkTableModel::appendRows(QList<WorkRow> rows) {
    if (rows.isEmpty())
        return;
    const qsizetype first = rows_.size();
    // Only the new rows are announced: 100 rows plus 50 new ones inserts rows 100 to 149.
    beginInsertRows({}, int(first), int(first + rows.size() - 1));
    rows_.append(std::move(rows));
    for (qsizetype i = first; i < rows_.size(); ++i) {
        // Of equal addresses the first row is the one kept.
        QString key = rows_[i].address.toCaseFolded();
        // Inserted only when absent, because insert would replace an earlier row with the same
        // address.
        if (!rowOf_.contains(key))
            rowOf_.insert(std::move(key), int(i));
    }
    endInsertRows();
}

void WorkTableModel::reserve(qsizetype count) {
    rows_.reserve(count);
    rowOf_.reserve(count);
}

int WorkTableModel::find(const QString& address) const {
    // The key is case-folded as it was when stored, so letter case does not matter; an unknown
    // address gives -1.
    return rowOf_.value(address.toCaseFolded(), -1);
}

void WorkTableModel::setValue(const QString& address, const QString& hex) {
    const int row = find(address);
    // An address outside the view changes nothing.
    if (row < 0)
        return;
    rows_[row].hexValue = hex;
    rows_[row].binaryValue = binaryValue(hex);
    // Only the Hex and Binary cells of that row are refreshed.
    Q_EMIT dataChanged(index(row, Hex), index(row, Binary));
}

int WorkTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int WorkTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WorkTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const WorkRow& row = rows_[index.row()];
    // AddressRole is answered for any column, before the role check.
    if (role == AddressRole)
        return row.address;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const int column = index.column();
    // Columns Bit7 to Bit0 are 4 to 11 and show bits[7] down to bits[0]: column 4 gives bits[7].
    if (column >= Bit7 && column <= Bit0)
        return row.bits[Bit0 - column];
    switch (column) {
    case Addr:
        return row.address;
    case Hex:
        return row.hexValue;
    case Binary:
        return row.binaryValue;
    case Name:
        return row.name;
    case R:
        return row.r ? QStringLiteral("R") : QStringLiteral("-");
    case W:
        return row.w ? QStringLiteral("W") : QStringLiteral("-");
    case Description:
        return row.description;
    case TestReg:
        return row.testReg;
    case RFReg:
        return row.rfReg;
    case DigitalReg:
        return row.digitalReg;
    case DefaultValue:
        return row.defaultValue;
    default:
        return {};
    }
}

QVariant WorkTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Bit headers count down: section 4 is bit7 and section 11 is bit0.
    if (section >= Bit7 && section <= Bit0)
        return QStringLiteral("bit%1").arg(Bit0 - section);
    static const QStringList before{"Addr.", "Hex", "Binary", "Name"};
    static const QStringList after{"R",     "W",          "Description", "TestReg",
                                   "RFReg", "DigitalReg", "DefaultValue"};
    // Sections after Bit0 start the second list at 0: section 12 is R and section 18 is
    // DefaultValue.
    return section < Bit7 ? before.value(section) : after.value(section - Bit0 - 1);
}

Qt::ItemFlags WorkTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == Hex)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool WorkTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != Hex || role != Qt::EditRole)
        return false;
    // The row itself is not changed here; returning true accepts the edit, and the text reaches
    // the rows only when the console stores it.
    Q_EMIT hexEdited(index.row(), value.toString());
    return true;
}

int WorkTableModel::widthTwips(int column) {
    // Each of the eight bit columns is 660 twips wide; columns not named below get 0.
    if (column >= Bit7 && column <= Bit0)
        return 660;
    switch (column) {
    case Addr:
    case Hex:
        return 495;
    case Binary:
        return 1005;
    case Name:
        return 3000;
    case R:
    case W:
        return 255;
    default:
        return 0;
    }
}

void FifoModel::setRows(QList<FifoRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int FifoModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int FifoModel::columnCount(const QModelIndex& parent) const {
    // Five columns for the receive FIFO, three for the others.
    return parent.isValid() ? 0 : (fifo_ == Fifo::Rx ? 5 : 3);
}

QVariant FifoModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole)
        return {};
    const FifoRow& row = rows_[index.row()];
    // Column 2, Ch, is never filled; columns 3 and 4 are only shown for the receive FIFO.
    switch (index.column()) {
    case 0:
        return row.item;
    case 1:
        return row.hex;
    case 3:
        return row.expected;
    case 4:
        return row.error;
    default:
        return {};
    }
}

QVariant FifoModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const QStringList captions{"Item", "Hex", "Ch", "Xpd", "Err"};
    return captions.value(section);
}

} // namespace krv::console
