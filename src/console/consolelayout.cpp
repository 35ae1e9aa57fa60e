/*
 * Size helpers for the console: boxes fitted to a count of zero digits in their font, titled group
 * boxes, and a button whose width hint shrinks toward its caption.
 */
#include "consolelayout.h"

#include "common/textwidth.h"

#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <algorithm>

namespace krv::console {

QString digitsSample(int digits) {
    return QString(digits, u'0');
}

QGroupBox* group(const QString& title, QLayout* layout) {
    auto* box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

QLineEdit* digitsWide(QLineEdit* box, int digits) {
    fitToText(box, digitsSample(digits));
    return box;
}

QLineEdit* digitsWideAtLeast(QLineEdit* box, int digits) {
    fitToText(box, digitsSample(digits), TextFit::AtLeast);
    // Expanding lets the row widen the box beyond the width fitToText set; the vertical policy is
    // kept.
    box->setSizePolicy(QSizePolicy::Expanding, box->sizePolicy().verticalPolicy());
    return box;
}

QSize TightButton::sizeHint() const {
    QSize hint = QPushButton::sizeHint();
    if (text().isEmpty())
        return hint;
    // The caption with room of half a line's height on either side.
    const int needed = fontMetrics().horizontalAdvance(text()) + fontMetrics().height() +
                       (icon().isNull() ? 0 : iconSize().width() + 4);
    // Never wider than the style's hint nor narrower than the button's height: hint 80x24 and
    // needed 50 gives 50.
    hint.setWidth(std::max(hint.height(), std::min(hint.width(), needed)));
    return hint;
}

QSize TightButton::minimumSizeHint() const {
    // Equal to the hint, so a layout cannot squeeze the caption.
    return sizeHint();
}

} // namespace krv::console
