#pragma once

#include <QRect>
#include <QScrollBar>

namespace krv {

// The scroll bar of a box that follows the end of what a board sends. Painting a tall scroll bar
// cost several times as much as showing the new text itself, so it paints only when what it
// shows changes, and paints cheaply when it does.
// - While held, changes of its range and value repaint nothing; let go, it repaints once, and only
//   if its slider moved or changed length, or came to or left either end. Most showings of a box
//   that follows its end leave the slider where it was: at the bottom, at its least length.
// - Qt's raster engine hands a fill of more than about a hundred pixel rows to its thread pool in
//   pieces; for a bar a few pixels wide, waking the pool's threads and waiting for them costs far
//   more than the fill. The bar paints itself in bands of fewer rows (the same pixels), unless the
//   mouse is over it or pressed on it, where the style's own paint shows the hovered or pressed
//   part.
class HeldScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit HeldScrollBar(QWidget* parent = nullptr);

    void hold() { held_ = true; }
    void letGo();
    // How often it painted itself: for the tests.
    int paints() const { return paints_; }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // What the bar shows of its range and value.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    static constexpr int BandRows = 64;

    bool held_ = false;
    // A mouse button went down on the bar and has not come up.
    bool pressed_ = false;
    // What the bar shows, or will show at its next paint.
    Look shown_;
    bool shownValid_ = false;
    int paints_ = 0;
};

} // namespace krv
