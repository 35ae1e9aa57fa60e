#pragma once

#include <QScrollArea>

class QWidget;

namespace krv {

// The body of a window that must never be larger than the room it stands in. Where there is
// room it asks for the whole of its content, so that nothing scrolls and the window looks as
// designed; given less, its content gives up what room it can spare, and only where that is not
// enough does it scroll. The least it asks for is a few lines, so that a larger font or display
// scale can never push its window past the workspace. It draws no frame of its own: unscrolled,
// the window looks as if it had none.
class ScrollBody : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBody(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The directions in which the body scrolls when it is given that size: only those in which
    // its content's least size does not fit.
    Qt::Orientations scrollsIn(const QSize& size) const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseScrollBars();
};

// Moves what the form's top box layout holds into a scroll body, but for its last
// `commandItems` items (the command row: the buttons the user works the window with), which
// stay below the body, outside it, always in sight. The content keeps the layout, its margins
// and its spacing, so where there is room the form looks as before. Returns the body.
// With `headItems`, as many of the first items stay above the body, in sight too: a command row
// or a tab bar that heads the form.
ScrollBody* wrapInScrollBody(QWidget* form, int commandItems, int headItems = 0);

// The scroll body a control stands in, or nullptr when it stands in none.
ScrollBody* scrollBodyOf(const QWidget* control);

} // namespace krv
