#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace krv {

// A pair of arrows bound to a text box: an arrow takes the number in the box, steps it by one
// within the range, writes it back into the box and then reports the click. A text the box's
// window would refuse where it uses the value is refused by the arrow in the same words, and
// nothing is stepped.
class UpDown : public QWidget {
    Q_OBJECT
public:
    // What the box's window makes of a number with a fraction: it rounds it (and so do the
    // arrows), or the box takes whole numbers only and the fraction is refused by name.
    enum class Fraction { Rounded, Refused };

    UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent,
           Fraction fraction = Fraction::Rounded);

    // The number in the text box, within the range, as the arrows see it.
    int value() const;
    // Writes the value into the text box.
    void setValue(int value);

    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

Q_SIGNALS:
    void UpClick();
    void DownClick();

private:
    void step(int delta);

    QLineEdit* buddy_;
    QToolButton* up_;
    QToolButton* down_;
    int minimum_;
    int maximum_;
    Fraction fraction_;
};

} // namespace krv
