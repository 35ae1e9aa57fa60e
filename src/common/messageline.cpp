#include "messageline.h"

#include "textwidth.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace krv {

namespace {

// The room a line box keeps around its text inside the style's contents, as it draws it.
constexpr int sideMargin = 2;

} // namespace

MessageLine::MessageLine(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    showStartOfText(this);
    connect(this, &QLineEdit::textChanged, this, &MessageLine::showTipWhenCut);
}

QRect MessageLine::textArea() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return contents.adjusted(sideMargin, 0, -sideMargin, 0);
}

QString MessageLine::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, textArea().width());
}

void MessageLine::showTipWhenCut() {
    const QString shown = shownText();
    setToolTip(shown == text() ? QString() : text());
}

void MessageLine::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    showTipWhenCut();
}

void MessageLine::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (hasFocus() || shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // Drawn where and as a line box draws its own text: its panel, then the text centred on the
    // height of its font's line.
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    const QRect area = textArea();
    const QFontMetrics metrics = fontMetrics();
    const int high = std::max(metrics.boundingRect(shown).height(), metrics.height());
    const QRect line(area.left(), area.top() + (area.height() - high + 1) / 2, area.width(), high);
    painter.setClipRect(area.adjusted(-sideMargin, 0, sideMargin, 0));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignTop, shown);
}

} // namespace krv
