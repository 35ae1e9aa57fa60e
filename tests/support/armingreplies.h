#pragma once

#include <QByteArray>
#include <functional>

class QAbstractButton;

namespace krv::sim {
class Air;
class BoardSimulator;
} // namespace krv::sim

namespace krv::test {

// Reception on a board that answers the word arming it with its OK and a packet's report in one
// write, as a board with a packet waiting may: on each of the next `packets` armings, the line
// after the receive command ("F1...") is answered together with the report of `frame`, which
// reaches the board from `air` once that line has armed it. `enable` starts the window
// receiving; true once `count` (the window's) has reached `packets` and the board is armed again
// for the next one, false after a warning that names the count.
bool receivePacketsInArmingReplies(sim::BoardSimulator& board, sim::Air& air,
                                   const QByteArray& frame, int packets, QAbstractButton* enable,
                                   const std::function<qint64()>& count);

} // namespace krv::test
