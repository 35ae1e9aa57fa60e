#pragma once

#include <QList>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <array>
#include <utility>

namespace krv::console {

// A failure of the register database, in words for the user.
struct DatabaseError {
    QString text;
};

struct ChipRow {
    int id = 0;
    QString name;
    QString projectNr;
    int txFifoSize = 0;
    int rxFifoSize = 0;
    QString txFifoAddress; // empty when the chip has none
    QString rxFifoAddress;
    bool nFFS_control = false;
};

// One row of the work table Setting: an 8-bit register of the selected chip.
struct WorkRow {
    QString address;
    QString hexValue;
    QString binaryValue;
    QString name;
    std::array<QString, 8> bits; // bits[i] is the name of bit i
    bool r = false;
    bool w = false;
    QString description;
    bool testReg = false;
    bool rfReg = false;
    bool digitalReg = false;
    bool miscReg = false;
    bool statusReg = false;
    QString defaultValue;
};

struct StatusRegister {
    QString address;
    QString name;
    std::array<QString, 16> bits; // bits[k] is the name of bit k
};

struct FifoRow {
    int item = 0;
    QString hex;
    QString expected;
    QString error;
};

enum class Fifo { Tx, Rx };

// The register database KRV.db: the master tables Chip and Register, which it only reads, and
// the work tables Setting, TXFIFO and RXFIFO, temporary tables of its one named connection.
// Every failure throws DatabaseError.
class RegisterDatabase {
public:
    static QString connectionName() { return QStringLiteral("KRVConsole"); }

    explicit RegisterDatabase(QString path);
    ~RegisterDatabase();
    RegisterDatabase(const RegisterDatabase&) = delete;
    RegisterDatabase& operator=(const RegisterDatabase&) = delete;

    // Opens the file (a missing one is created from the demonstration seed), checks the master
    // tables and makes the work tables.
    void open();
    bool isOpen() const { return open_; }

    // The largest FIFO a chip row may give: each FIFO byte is a row of a work table and of the
    // console's FIFO views.
    static constexpr int MaxFifoSize = 256;

    // The usable chips in stored order. A chip row without a FIFO size or an nFFS_control flag,
    // or with a FIFO size that is no number from 0 to MaxFifoSize, is left out,
    // and why goes into `unusable`, so one bad row does not hide every chip.
    QList<ChipRow> chips(QStringList& unusable);
    void clearWorktables();
    // Rows Item 1 .. size, other columns empty.
    void fillFifo(Fifo fifo, int size);
    // The chip's status registers of every width, in stored order.
    QList<StatusRegister> statusRegisters(int chipId);

    // Work rows selected by a clause made only of the console's own fixed texts.
    QList<WorkRow> workRows(const QString& clause);
    // HexValue and BinaryValue of the row with that address.
    void storeValue(const QString& address, const QString& hex);
    // The same for many (address, hex) pairs, all or none of them.
    void storeValues(const QList<std::pair<QString, QString>>& values);

    QList<FifoRow> fifoRows(Fifo fifo);
    void setFifoHex(Fifo fifo, int item, const QString& hex);
    void setExpected(int item, const QString& expected);
    void setError(int item, const QString& error);

private:
    friend class SettingsFill;
    void exec(const QString& statement, const QVariantList& values = {});
    // Seeds a fresh file, checks the master tables and makes the work tables.
    void prepare(bool fresh);
    void checkColumns(const QString& table, const QStringList& columns);
    // Indexes the registers in the orders the console reads them, where the file allows it.
    void indexRegisters();
    void seed();

    QString path_;
    bool open_ = false;
};

// Work rows that come a slice at a time, so that a chip of any size leaves the window time to
// answer between slices: the rows come through an open cursor in the order asked for.
class RowSlices {
public:
    RowSlices() = default;
    virtual ~RowSlices() = default;
    RowSlices(const RowSlices&) = delete;
    RowSlices& operator=(const RowSlices&) = delete;

    qsizetype total() const { return total_; }
    qsizetype copied() const { return copied_; }
    bool finished() const { return sourceDone_; }
    // Takes up to `count` more rows; true once every one is taken.
    virtual bool step(qsizetype count) = 0;
    // The rows taken since the last take, in their order.
    QList<WorkRow> takeRows() { return std::exchange(rows_, {}); }

protected:
    // The next row of the source, or nothing at its end (the cursor then closed).
    bool next();

    qsizetype total_ = 0;
    qsizetype copied_ = 0;
    QSqlQuery source_;
    bool sourceDone_ = false;
    QList<WorkRow> rows_;
    // Texts that many registers share (bit names, values) are held once.
    QSet<QString> shared_;
};

// Copies a chip's 8-bit registers into Setting, by address or by name: the registers come
// through the database's index in that order, so that a slice reads its own rows and no more
// (a file without the index is sorted whole at the start). Each slice is stored
// in a transaction of its own, so that nothing stays open while the window answers; a fill given
// up before its end leaves Setting partly filled, for the next chip's to empty. A register the
// console cannot take (a second row for one address, a missing default, a flag that is no
// Yes/No value) throws DatabaseError and empties Setting.
class SettingsFill : public RowSlices {
public:
    SettingsFill(RegisterDatabase& db, int chipId, bool byAddress);

    // The query that gives the chip's registers in the order asked for, its one value the chip.
    static QString sourceStatement(bool byAddress);

    bool step(qsizetype count) override;

private:
    WorkRow nextRow();

    RegisterDatabase& db_;
    QSqlQuery insert_;
    QSet<QString> addresses_;
};

// Reads the work rows a view's clause selects, a slice at a time: a view whose order an index of
// Setting gives (by address, by name, as stored) reads its own rows in each slice. The cursor
// stays open between slices; whatever empties Setting ends the read first.
class SettingsRead : public RowSlices {
public:
    // A clause made only of the console's own fixed texts.
    explicit SettingsRead(const QString& clause);

    // The query that gives the clause's rows.
    static QString sourceStatement(const QString& clause);

    bool step(qsizetype count) override;
};

} // namespace krv::console
