#pragma once

#include "registerdatabase.h"

#include <QAbstractTableModel>
#include <QHash>

namespace krv::console {

// The register grid's rows: the work rows of the current view, in the view's order. Only the
// column "Hex" can be edited; an edit is handed on as hexEdited and stored by the console.
class WorkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Addr,
        Hex,
        Binary,
        Name,
        Bit7,
        Bit0 = Bit7 + 7,
        R,
        W,
        Description,
        TestReg,
        RFReg,
        DigitalReg,
        DefaultValue,
        ColumnCount
    };

    // Every cell's row address, as the register rows' name lists look their registers up.
    static constexpr int AddressRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;
    ~WorkTableModel() override;
    WorkTableModel(const WorkTableModel&) = delete;
    WorkTableModel& operator=(const WorkTableModel&) = delete;

    // How many rows let go of are freed in a pass of the event loop.
    static constexpr qsizetype releasedPerPass = 5000;

    // The rows let go of are freed a slice at a time, in the passes after this one.
    void setRows(QList<WorkRow> rows);
    // Rows after the last, told to the views as one insertion: a chip's rows come a slice at a
    // time, and each slice costs the views its own rows only.
    void appendRows(QList<WorkRow> rows);
    // Room for that many rows in all, so that the rows are not moved as they come.
    void reserve(qsizetype count);
    const QList<WorkRow>& rows() const { return rows_; }
    // The row of that address in the view (letter case ignored; the first of equal ones), or -1.
    int find(const QString& address) const;
    // Updates the value of the row with that address, when the view shows it.
    void setValue(const QString& address, const QString& hex);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Widths in twips of the visible columns; 0 hides a column.
    static int widthTwips(int column);

Q_SIGNALS:
    void hexEdited(int row, const QString& text);

private:
    QList<WorkRow> rows_;
    // Each address's row, so that storing a value costs the same for a chip of any size.
    QHash<QString, int> rowOf_;
};

// A FIFO grid's rows: Item, Hex, the never-filled ASCII column and, for the receive FIFO,
// Expected and Error.
class FifoModel : public QAbstractTableModel {
    Q_OBJECT
public:
    FifoModel(Fifo fifo, QObject* parent) : QAbstractTableModel(parent), fifo_(fifo) {}

    void setRows(QList<FifoRow> rows);
    const QList<FifoRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Fifo fifo_;
    QList<FifoRow> rows_;
};

} // namespace krv::console
