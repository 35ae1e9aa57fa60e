#include "statusline.h"

#include <algorithm>

namespace krv {

QString StatusLine::communicationFault() {
    return QStringLiteral("Communication fault.");
}

StatusLine::StatusLine(QWidget* parent) : MessageLine(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] {
        fault_ = false;
        updateGeometry();
    });
}

QSize StatusLine::sizeHint() const {
    QSize hint = MessageLine::sizeHint();
    // A line box asks for 17 average letters, its margins and its frame; the text needs a pixel
    // more for the cursor after it.
    const int frame = hint.width() - 17 * fontMetrics().horizontalAdvance(u'x');
    hint.setWidth(std::max(hint.width(), fontMetrics().horizontalAdvance(text()) + frame + 1));
    return hint;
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
