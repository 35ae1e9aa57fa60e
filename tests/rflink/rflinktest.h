#pragma once

#include "sim/air.h"
#include "sim/radio.h"
#include "testsupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

namespace krv::test {

// The air comes before the rig and goes after it: the boards' radios leave it as they go.
struct AirFirst {
    sim::Air air;
};

// A rig whose board is on an air, and what the board received from a point on.
class LinkRig : private AirFirst, public Rig {
public:
    explicit LinkRig(sim::Personality personality = sim::Personality::Board2) : Rig(personality) {
        board().radio().setAir(&air);
    }
    using AirFirst::air;
    void mark() { from_ = int(board().receivedLines().size()); }
    QStringList linesSinceMark() const {
        auto* self = const_cast<LinkRig*>(this);
        return self->board().receivedLines().mid(from_);
    }
    template <typename T> T* window(const QString& name) { return main().loadedForm<T>(name); }

private:
    int from_ = 0;
};

// A board that answers the word arming reception with its OK and a packet's report in one
// write, as a board with a packet waiting may: on each of the next `frames` armings, the line
// after the receive command ("F1...") is answered together with the report of `frame`, which
// reaches the board from the air once that line has armed it.
inline void answerArmingWithAPacket(LinkRig& rig, const QByteArray& frame, int frames) {
    sim::BoardSimulator* board = &rig.board();
    sim::Air* air = &rig.air;
    QObject::connect(board, &sim::BoardSimulator::lineReceived, board,
                     [=, left = frames, armingNext = false](const QString& line) mutable {
                         if (armingNext) {
                             --left;
                             air->transmit(frame);
                         }
                         armingNext = line.startsWith(QStringLiteral("F1")) && left > 0;
                         if (armingNext)
                             board->setFault(sim::Fault::WithNextOutput);
                     });
}

inline QStringList armingLines(const QString& off, const QString& command, const QString& on) {
    return {"S2" + off, "H2", "L2", "L0", "RS", "RS", "H2", command, "S2" + on};
}

} // namespace krv::test
