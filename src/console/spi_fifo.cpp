// The FIFO test: writing the TX FIFO, reading and checking the RX FIFO, FIFO content files.

#include "common/dialogs.h"
#include "common/numbers.h"
#include "consolefiles.h"
#include "consoletext.h"
#include "consolewidgets.h"
#include "fifocheck.h"
#include "registerbits.h"
#include "spi.h"
#include "worktablemodel.h"

#include <QLineEdit>
#include <QProgressBar>

namespace krv {

using namespace console;

namespace {

// The counters are read-only: they hold nothing but the counts written back into them, or nothing
// at all before the first read, which counts from 0.
qint64 counter(const QLineEdit* box) {
    // A fractional part of the box's number is dropped by the cast.
    return qint64(leadingNumber(box->text()));
}

} // namespace

// Sends the TX FIFO rows from the database one byte at a time, either as "WS" commands framed by
// "L3\r" and "H3\r" when nFFS_control is set, or as register writes to TxFifoAddress. Afterwards
// one message reports the rows skipped, unconfirmed or never sent. A database error is reported
// and leaves no rows, so nothing is sent.
void SPI::WriteTXff_Click() {
    QPointer<SPI> self(this);
    ProgressBar1->setValue(0);
    QList<FifoRow> rows;
    try {
        if (TxFifoSize > 0 && db_ && db_->isOpen())
            rows = db_->fifoRows(Fifo::Tx);
    } catch (const DatabaseError& error) {
        reportDatabase(error);
    }
    // The register path needs the FIFO register's write command.
    const QString problem = fifoAddressProblem(true, ChipSelect->currentText(), TxFifoAddress);
    // The address problem only matters on the register path with rows to send, and it stops the
    // write before the board is marked busy.
    if (!rows.isEmpty() && !nFFS_control && !problem.isEmpty()) {
        Dialogs::messageFor(this, problem, QStringLiteral("FIFO write"),
                            Dialogs::Icon::Exclamation);
        return;
    }
    LoadboardBusy();
    // With no rows, or on the register path, no framing is needed, so the port counts as open.
    bool open = rows.isEmpty() || !nFFS_control || sendStep(QStringLiteral("L3\r"), self);
    if (gone(self))
        return;
    QStringList skipped;
    QStringList unconfirmed;
    bool silent = false;
    qsizetype i = 0;
    // The loop ends at a closed port or a reply timeout; i then stands on the first row not tried,
    // since the increment runs before the test. A timeout at row index 4 of 16 lists that row as
    // unconfirmed and rows 5 to 15 as unsent.
    for (; i < rows.size() && open && !silent; ++i) {
        const QString hex = rows[i].hex;
        const QString item = QString::number(rows[i].item);
        if (!isHexValue(hex)) {
            skipped.append(item);
        } else {
            // A single digit is padded: "A" is sent as "0A".
            const QString byte = hex.size() == 1 ? u'0' + hex : hex;
            const std::optional<SendResult> reply =
                transfer(nFFS_control ? QStringLiteral("WS ") + byte + u'\r'
                                      : registerWrite(TxFifoAddress, byte).line);
            if (!reply)
                return;
            open = !reply->portClosed();
            // A bad reply with the port still open marks the byte unconfirmed; only a Timeout
            // outcome stops further bytes.
            if (open && !reply->ok()) {
                unconfirmed.append(item);
                // Once the board stops answering, every further byte would wait out the reply
                // timer only to be lost as well; the packet is spoilt already.
                silent = reply->outcome == SendResult::Outcome::Timeout;
            }
        }
        // Skipped rows move the progress too, so it reaches the full count.
        setProgress(i + 1, rows.size());
    }
    // The closing "H3\r" goes only on the framed path and only while the port is open.
    if (open && !rows.isEmpty() && nFFS_control) {
        sendStep(QStringLiteral("H3\r"), self);
        if (gone(self))
            return;
    }
    LoadboardReady();
    // A closed port has been reported by the link already.
    if (!open)
        return;
    // Every problem found goes into a single message, one per line.
    QStringList report;
    if (!skipped.isEmpty())
        report.append(QStringLiteral("TX FIFO row(s) %1 hold no valid byte and were not sent.")
                          .arg(shortList(skipped)));
    if (!unconfirmed.isEmpty())
        report.append(QStringLiteral("The board gave no valid reply when TX FIFO byte(s) %1 were "
                                     "written. The FIFO may not hold them.")
                          .arg(shortList(unconfirmed)));
    QStringList unsent;
    // Rows from i onward were never tried; after a closed port this is not reached.
    for (; i < rows.size(); ++i)
        unsent.append(QString::number(rows[i].item));
    if (!unsent.isEmpty())
        report.append(QStringLiteral("The board stopped answering, so TX FIFO byte(s) %1 were not "
                                     "sent.")
                          .arg(shortList(unsent)));
    if (!report.isEmpty())
        Dialogs::messageFor(this, report.join(QStringLiteral("\r\n")), QStringLiteral("FIFO write"),
                            Dialogs::Icon::Exclamation);
}

// True only when the window still exists, transfer returned a result and the port was not closed;
// a reply that is merely not ok still counts as done.
bool SPI::sendStep(const QString& line, const QPointer<SPI>& self) {
    const std::optional<SendResult> reply = transfer(line);
    return !gone(self) && reply && reply->outcome != SendResult::Outcome::PortClosed;
}

// Reads one byte per RX FIFO row, compares it with the row's expected value through bitErrors, and
// stores the byte and its error count in the database. It then adds the packet to the counters.
// Unlike the write, an address problem empties the rows instead of returning, as the board is
// already marked busy and is marked ready at the end.
void SPI::ReadRXff_Click() {
    QPointer<SPI> self(this);
    ProgressBar1->setValue(0);
    LoadboardBusy();
    QList<FifoRow> rows;
    try {
        if (RxFifoSize > 0 && db_ && db_->isOpen())
            rows = db_->fifoRows(Fifo::Rx);
    } catch (const DatabaseError& error) {
        reportDatabase(error);
    }
    const QString problem = fifoAddressProblem(false, ChipSelect->currentText(), RxFifoAddress);
    if (!rows.isEmpty() && !nFFS_control && !problem.isEmpty()) {
        Dialogs::messageFor(this, problem, QStringLiteral("FIFO read"), Dialogs::Icon::Exclamation);
        rows.clear();
    }
    bool open = rows.isEmpty() || !nFFS_control || sendStep(QStringLiteral("L3\r"), self);
    if (gone(self))
        return;
    qint64 packetErrors = 0;
    for (qsizetype i = 0; i < rows.size() && open; ++i) {
        const std::optional<SendResult> reply =
            transfer(nFFS_control ? QStringLiteral("RS \r") : registerReadLine(RxFifoAddress));
        if (gone(self) || !reply)
            return;
        open = reply->outcome != SendResult::Outcome::PortClosed;
        // The byte is the two characters from index 5 of Last15 when the reply is ok, and empty
        // otherwise; either way it goes into bitErrors and the database as it is.
        const QString byte = reply->ok() ? reply->Last15.mid(5, 2) : QString();
        const int errors = bitErrors(byte, rows[i].expected);
        packetErrors += errors;
        try {
            db_->setFifoHex(Fifo::Rx, rows[i].item, byte);
            // The error column stays empty for a byte with no bit errors.
            db_->setError(rows[i].item, errors > 0 ? QString::number(errors) : QString());
        } catch (const DatabaseError& error) {
            reportDatabase(error);
        }
        setProgress(i + 1, rows.size());
    }
    // A packet cut short by a closed port is no packet.
    if (open && !rows.isEmpty()) {
        // The counters start from the boxes' current values, so they add up from read to read
        // until ResetBER.
        FifoCounters counters{counter(Packets), counter(PacketLost), counter(Errors),
                              counter(Databits)};
        counters.count(packetErrors, RxFifoSize);
        Packets->setText(QString::number(counters.packets));
        PacketLost->setText(QString::number(counters.lost));
        // Each rate is divided only when its count is above zero: 2 lost of 50 packets gives 0.04
        // for PER.
        if (counters.packets > 0)
            PER->setText(rateText(double(counters.lost) / double(counters.packets)));
        Errors->setText(QString::number(counters.errors));
        Databits->setText(QString::number(counters.databits));
        if (counters.databits > 0)
            BER->setText(rateText(double(counters.errors) / double(counters.databits)));
        sendStep(QStringLiteral("H3\r"), self);
        if (gone(self))
            return;
    }
    // The tables are reloaded so the stored bytes and error counts appear, also when nothing was
    // read.
    refreshFifos();
    LoadboardReady();
}

void SPI::ResetBER_Click() {
    // All six boxes go to "0", so the next read counts from zero.
    for (QLineEdit* box : {Packets, PacketLost, Databits, Errors, BER, PER})
        box->setText(QStringLiteral("0"));
}

void SPI::saveFifo(Fifo fifo) {
    const bool tx = fifo == Fifo::Tx;
    runFileCommand(this, true, [&] {
        const QString path = askTextFile(this,
                                         tx ? QStringLiteral("Save TX FIFO Content to File")
                                            : QStringLiteral("Save Expected FIFO Content to File"),
                                         true);
        if (path.isEmpty())
            return;
        QStringList values;
        // A FIFO of size 0 writes a file from an empty list.
        if ((tx ? TxFifoSize : RxFifoSize) > 0) {
            // TX saves the bytes to send, RX the expected bytes.
            for (const FifoRow& row : fifoModel(fifo)->rows())
                values.append(tx ? row.hex : row.expected);
        }
        writeTextLines(path, fifoFileLines(values));
    });
}

void SPI::loadFifo(Fifo fifo) {
    const bool tx = fifo == Fifo::Tx;
    runFileCommand(this, false, [&] {
        const QString path =
            askTextFile(this,
                        tx ? QStringLiteral("Load TX FIFO Content from File")
                           : QStringLiteral("Load RX FIFO Expected Content from File"),
                        false);
        if (path.isEmpty())
            return;
        const QByteArray bytes = readTextFile(path);
        const int size = tx ? TxFifoSize : RxFifoSize;
        // With no FIFO size nothing is stored and no message is shown.
        if (size < 1)
            return;
        const FifoFile file = readFifoFile(bytes, size);
        const QList<FifoRow> rows = fifoModel(fifo)->rows();
        try {
            // Values go to rows in order up to whichever list is shorter; a database error stops
            // the writes there, and the tables are still refreshed.
            for (qsizetype i = 0; i < rows.size() && i < file.values.size(); ++i) {
                if (tx)
                    db_->setFifoHex(Fifo::Tx, rows[i].item, file.values[i]);
                else
                    db_->setExpected(rows[i].item, file.values[i]);
            }
        } catch (const DatabaseError& error) {
            reportDatabase(error);
        }
        refreshFifos();
        // Too little data is named first, and for the RX FIFO the message gives how many bytes
        // were taken; a surplus is named only when enough was loaded.
        if (file.loaded < size)
            Dialogs::messageFor(this,
                                tx ? QStringLiteral("Not enough data in the file!")
                                   : QStringLiteral("Not enough data in the file!\r\n   %1 "
                                                    "databyte(s) loaded.")
                                         .arg(file.loaded),
                                QStringLiteral("Fifo fill problem..."));
        else if (file.surplus)
            Dialogs::messageFor(this, QStringLiteral("There is too much data in the file!"),
                                QStringLiteral("Fifo fill problem..."));
    });
}

void SPI::OpenTXff_Click() {
    loadFifo(Fifo::Tx);
}

void SPI::OpenRXff_Click() {
    loadFifo(Fifo::Rx);
}

void SPI::SaveTXff_Click() {
    saveFifo(Fifo::Tx);
}

void SPI::SaveRXff_Click() {
    saveFifo(Fifo::Rx);
}

} // namespace krv
