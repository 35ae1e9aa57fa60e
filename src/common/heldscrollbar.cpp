#include "heldscrollbar.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace krv {

HeldScrollBar::HeldScrollBar(QWidget* parent) : QScrollBar(parent) {}

HeldScrollBar::Look HeldScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void HeldScrollBar::letGo() {
    held_ = false;
    const Look now = look();
    if (shownValid_ && now == shown_)
        return;
    shown_ = now;
    shownValid_ = true;
    update();
}

void HeldScrollBar::sliderChange(SliderChange change) {
    if (held_)
        return;
    // What changed outside a hold (a drag, a resize of the box) shows as ever.
    shownValid_ = false;
    QScrollBar::sliderChange(change);
}

void HeldScrollBar::paintEvent(QPaintEvent* event) {
    ++paints_;
    shown_ = look();
    shownValid_ = true;
    if (pressed_ || underMouse()) {
        QScrollBar::paintEvent(event);
        return;
    }
    // As the style's own paint draws a bar that is neither hovered nor pressed, a band at a time
    // into an image of the band's height: the style sets clips of its own, so only the image's
    // edge holds each fill to the band.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const qreal ratio = devicePixelRatioF();
    QImage band(QSize(width(), BandRows) * ratio, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    QPainter painter(this);
    for (int top = 0; top < height(); top += BandRows) {
        band.fill(Qt::transparent);
        QPainter bandPainter(&band);
        bandPainter.translate(0, -top);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &bandPainter, this);
        bandPainter.end();
        painter.drawImage(QPoint(0, top), band);
    }
}

void HeldScrollBar::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    QScrollBar::mousePressEvent(event);
}

void HeldScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    QScrollBar::mouseReleaseEvent(event);
    pressed_ = event->buttons() != Qt::NoButton;
}

void HeldScrollBar::hideEvent(QHideEvent* event) {
    pressed_ = false;
    QScrollBar::hideEvent(event);
}

} // namespace krv
