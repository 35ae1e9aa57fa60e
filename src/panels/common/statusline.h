#pragma once

#include "common/messageline.h"

namespace krv {

// A chip panel's status line. Whether it shows a communication fault is a state of its own, so
// that a transaction which finds a fault shown by an earlier one can take it back without
// reading the text: any other text put in the line ends the state. It asks for the width of the
// message it shows, so that a panel fitted to its contents shows the message whole where the
// workspace has room; where it has not, the line still gives way with the rest of its row and
// shows the message's start and an ellipsis.
class StatusLine : public MessageLine {
    Q_OBJECT
public:
    // "Communication fault.", as the user sees it.
    static QString communicationFault();

    explicit StatusLine(QWidget* parent = nullptr);

    void showCommunicationFault();
    bool showsCommunicationFault() const { return fault_; }
    QSize sizeHint() const override;
    // A communication fault gives way to the blank line; any other text stays.
    void takeBackCommunicationFault();

private:
    bool fault_ = false;
};

} // namespace krv
