/*
 * Makes a simulated board answer each of the next `packets` arming lines together with a packet
 * report. A lineReceived handler puts `frame` on the air when the line after an F1 line arrives,
 * and sets the WithNextOutput fault when it sees that F1 line. The function then clicks `enable`
 * and waits for the window's count and the board to be armed again.
 */
#include "armingreplies.h"

#include "sim/air.h"
#include "sim/boardsimulator.h"
#include "sim/radio.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QDebug>

namespace krv::test {

bool receivePacketsInArmingReplies(sim::BoardSimulator& board, sim::Air& air,
                                   const QByteArray& frame, int packets, QAbstractButton* enable,
                                   const std::function<qint64()>& count) {
    QObject::connect(&board, &sim::BoardSimulator::lineReceived, &board,
                     [board = &board, air = &air, frame, left = packets,
                      armingNext = false](const QString& line) mutable {
                         if (armingNext) {
                             --left;
                             air->transmit(frame);
                         }
                         // `armingNext` carries over to the next line, so the transmit happens on
                         // the line that follows the F1 line, and stops once `left` reaches 0.
                         armingNext = line.startsWith(QStringLiteral("F1")) && left > 0;
                         if (armingNext)
                             board->setFault(sim::Fault::WithNextOutput);
                     });
    enable->click();
    if (!waitUntil([&] { return count() == packets && board.radio().armed(); })) {
        qWarning() << "counted" << count() << "of" << packets
                   << "packets; board armed:" << board.radio().armed();
        return false;
    }
    return true;
}

} // namespace krv::test
