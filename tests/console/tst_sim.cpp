/*
 * Runs a register chip on a simulated board and talks to it through a port opened on the board's
 * device path, the way a host would. Each test gets a fresh board, chip and port from init, and
 * cleanup discards them. Tests send command lines and read fields out of the last 15 characters of
 * each reply. They also inspect the chip's registers and FIFO directly, because the test and the
 * board share the same chip object.
 */
#include "../sim/boardport.h"
#include "sim/boardsimulator.h"
#include "sim/registerchip.h"

#include <QTest>

using krv::sim::BoardSimulator;
using krv::sim::installRegisterChip;
using krv::sim::RegisterChip;
using krv::sim::test::BoardPort;
using krv::sim::test::field;

class RegisterChipTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        board_ = std::make_unique<BoardSimulator>();
        // The chip is built from a copy of the demo chip and shared with the board, so the test
        // keeps a handle on the very registers the board answers from.
        chip_ = std::make_shared<RegisterChip>(*RegisterChip::demo("DEMO-REG"));
        installRegisterChip(*board_, chip_);
        // The board must be running before a port can open its device path.
        QVERIFY(board_->start());
        port_ = std::make_unique<BoardPort>(board_->devicePath());
        QVERIFY(port_->open());
    }
    void cleanup() {
        // The port goes first because it was opened on the board's device path.
        port_.reset();
        board_.reset();
    }

    void readsAndWritesRegisters() {
        // The reply field at offset 6, two characters wide, holds the register byte: A5 for
        // register 0x09 before any write.
        QCOMPARE(field(port_->exchange("S2 0900").right(15), 6, 2), QByteArray("A5"));
        // With the top bit set, the first byte 89 addresses register 0x09, and the chip then holds
        // 0x33 there, as the next check shows.
        port_->exchange("S28933");
        QCOMPARE(chip_->registers[0x09].value, quint16(0x33));
        // The blank after the letters is optional; a 16-bit register's high byte comes too.
        const QByteArray status = port_->exchange("S24000").right(15);
        // The status field is four characters wide here, against two for an ordinary register.
        QCOMPARE(field(status, 4, 4), QByteArray("8040"));
        QCOMPARE(field(port_->exchange("S2 0100").right(15), 4, 2), QByteArray("00"));
    }

    void malformedCommandsAnswerError_data() {
        QTest::addColumn<QByteArray>("line");
        // The rows cover too few digits, too many digits, non-hex digits, and stream commands with
        // a single digit.
        for (const char* line : {"S2 12", "S2 12345", "S2 ZZ00", "WS 1", "RS 1"})
            QTest::newRow(line) << QByteArray(line);
    }
    void malformedCommandsAnswerError() {
        QFETCH(QByteArray, line);
        QVERIFY(port_->exchange(line).endsWith(krv::sim::test::errorEnding));
    }

    void registerFifoLoopsBackWithInjectedFlips() {
        // Three bytes go in and four reads come out. The second byte comes back as 0x22 XOR 0x81 =
        // 0xA3, while the first and third pass unchanged. The fourth read, past the three written
        // bytes, gives 00.
        chip_->flipBits({0x00, 0x81});
        for (const char* line : {"S2 9F11", "S2 9F22", "S2 9F33"})
            port_->exchange(line);
        QByteArrayList bytes;
        for (int i = 0; i < 4; ++i)
            bytes.append(field(port_->exchange("S2 1F00").right(15), 6, 2));
        QCOMPARE(bytes, QByteArrayList({"11", "A3", "33", "00"}));
    }

    void nffsLowTurnsStreamCommandsIntoTheFifo() {
        // Before L3 is sent, a stream write leaves the FIFO empty.
        port_->exchange("WS 01");
        QCOMPARE(chip_->fifo().size(), 0);
        port_->exchange("L3");
        port_->exchange("WS 5A");
        port_->exchange("WSC3");
        QCOMPARE(field(port_->exchange("RS ").right(15), 6, 2), QByteArray("5A"));
        QCOMPARE(field(port_->exchange("RS").right(15), 6, 2), QByteArray("C3"));
        port_->exchange("H3");
        // After H3 and L0, RS answers with 40, the high byte of this status word, not with a FIFO
        // byte.
        board_->setStatusWord(0x4000);
        port_->exchange("L0");
        QCOMPARE(field(port_->exchange("RS").right(15), 6, 2), QByteArray("40"));
    }

private:
    std::unique_ptr<BoardSimulator> board_;
    std::shared_ptr<RegisterChip> chip_;
    std::unique_ptr<BoardPort> port_;
};

QTEST_MAIN(RegisterChipTest)
#include "tst_sim.moc"
