#pragma once

#include "link/linkhost.h"
#include "link/replytails.h"

#include <QComboBox>
#include <QLabel>
#include <functional>

namespace krv::test {

// The window side of the link without a main window: records what the link tells it.
class LinkHostDouble : public LinkHost {
public:
    ReplyTails tails{QString(), QString(), QString(), okEnding(), errorEnding()};
    QString status;
    QString echoed;
    int lost = 0;
    // Runs after each echo, at the end of a pass of handing characters out, as the terminal
    // shows them: the tails then stand at the pass's last character, whatever came before it.
    std::function<void()> onEcho;
    // Takes each raw character, as the link windows' receive buffers do: the link then hands
    // characters out one at a time, and the tails stand at this character.
    std::function<void(char)> onCharacter;
    int boardRev = 2;
    QComboBox selector;
    QLabel label;
    DataSelectorLock lock;

    ReplyTails& replyTails() override { return tails; }
    void setCommStatus(const QString& text) override { status = text; }
    bool linkBuffersTaking() const override { return bool(onCharacter); }
    void characterToLinkBuffers(char c) override {
        if (onCharacter)
            onCharacter(c);
    }
    void echoToMonitors(const QString& text) override {
        echoed += text;
        if (onEcho)
            onEcho();
    }
    void echoToTerminal(const QString&) override {}
    void boardLost() override { ++lost; }
    int loadBoardRev() const override { return boardRev; }
    QComboBox* dataSelector() override { return &selector; }
    QWidget* dataSelectorLabel() override { return &label; }
    DataSelectorLock& dataSelectorLock() override { return lock; }
};

} // namespace krv::test
