// The board's command language as the program uses it.

#include "boardsimulator.h"
#include "common/numbers.h"
#include "replies.h"

#include <QRegularExpression>

namespace krv::sim {

namespace {

// True when the text is minDigits to maxDigits characters long, a whole multiple of step in length
// and all hex digits. For example, "A5F" against 2, 256, 2 fails on step, since 3 is odd. An empty
// text matches the pattern, so only minDigits keeps it out.
bool isHex(const QString& text, int minDigits, int maxDigits, int step = 1) {
    static const QRegularExpression hexDigits("^[0-9A-Fa-f]*$");
    return text.size() >= minDigits && text.size() <= maxDigits && text.size() % step == 0 &&
           hexDigits.match(text).hasMatch();
}

// A handler for a command that takes no argument and only answers OK after `action`.
template <typename Action> CommandHandler plain(Action action) {
    return [action](const QString& argument) -> Reply {
        if (!argument.isEmpty()) {
            return replies::error();
        }
        action();
        return replies::ok();
    };
}

} // namespace

// Each handler answers an error, and changes no board state, when given an argument it does not
// take.
void BoardSimulator::addBoardCommands() {
    addCommand("i", [this](const QString& argument) -> Reply {
        return argument.isEmpty() ? replies::banner(personality_) : replies::error();
    });
    addCommand("V", [this](const QString& argument) -> Reply {
        if (!isHex(argument, 1, 2)) {
            return replies::error();
        }
        supplyCode_ = argument;
        return replies::ok();
    });
    addCommand("A1", plain([this] { currentRangeHigh_ = true; }));
    addCommand("A0", plain([this] { currentRangeHigh_ = false; }));
    addCommand("AD", [this](const QString& argument) -> Reply {
        return argument.isEmpty() ? replies::converterReading(converterValue_) : replies::error();
    });
    addCommand("X1", plain([this] { dataSelect_ = "X1"; }));
    addCommand("X0", plain([this] { dataSelect_ = "X0"; }));
    addCommand("X2", [this](const QString& argument) -> Reply {
        if (!argument.isEmpty()) {
            return replies::error();
        }
        dataSelect_ = "X2";
        rawDataMode_ = true;
        // Switching to raw data mode gives no reply at all; processLine answers again only once a
        // lone empty line ends that mode.
        return std::nullopt;
    });
    // Registers one command per level letter, each taking the line's number as its argument.
    for (const char level : {'H', 'L', 'Z'}) {
        addLineCommand(level);
    }
    // S2 needs exactly four hex digits and S1 exactly two. WS needs an even count from 2 to 256,
    // so whole bytes only.
    addWriteCommand("S2", 4, 4, 1);
    addWriteCommand("S1", 2, 2, 1);
    addWriteCommand("WS", 2, 256, 2);
    addCommand("RS", [this](const QString& argument) -> Reply {
        return argument.isEmpty() ? replies::statusByte(chip_->readStatusByte()) : replies::error();
    });
    addCommand("RI", [this](const QString& argument) -> Reply {
        return argument.isEmpty() ? replies::interruptLine(chip_->interruptPending())
                                  : replies::error();
    });
}

void BoardSimulator::addLineCommand(char level) {
    addCommand(QString(QChar(level)), [this, level](const QString& argument) -> Reply {
        // Only a one-character argument is parsed; a longer one, or one integerValue rejects, is
        // an error.
        const std::optional<long long> digit =
            argument.size() == 1 ? integerValue(argument) : std::nullopt;
        if (!digit) {
            return replies::error();
        }
        const int line = int(*digit);
        // The level is stored for lineState to report before the chip model is told the line was
        // driven.
        lineStates_[line] = level;
        chip_->lineDriven(line, level);
        return replies::ok();
    });
}

void BoardSimulator::addWriteCommand(const QString& command, int minDigits, int maxDigits,
                                     int step) {
    addCommand(command, [this, command, minDigits, maxDigits, step](const QString& argument) {
        if (!isHex(argument, minDigits, maxDigits, step)) {
            return replies::error();
        }
        // The chip model gets the command and its digits joined by one space, e.g. "S2 1234".
        chip_->write(command + ' ' + argument);
        return replies::ok();
    });
}

} // namespace krv::sim
