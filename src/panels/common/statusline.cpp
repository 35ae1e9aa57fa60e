#include "statusline.h"

namespace krv {

QString StatusLine::communicationFault() {
    return QStringLiteral("Communication fault.");
}

StatusLine::StatusLine(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { fault_ = false; });
}

void StatusLine::showCommunicationFault() {
    setText(communicationFault());
    fault_ = true;
}

void StatusLine::takeBackCommunicationFault() {
    if (fault_)
        setText(QStringLiteral(" "));
}

} // namespace krv
