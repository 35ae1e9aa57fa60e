#pragma once

class QEvent;
class QWidget;

namespace krv {

// A window being closed, for as long as this stands. Closing takes the focus from the box the
// user was typing in, but the user leaves that box for nothing else: what it holds is abandoned,
// and its leave step (a refusal by message, a value sent to the board) would act on it. The leave
// steps of a closing window's boxes therefore do nothing.
class ClosingWindow {
public:
    explicit ClosingWindow(const QWidget* window);
    ~ClosingWindow();
    ClosingWindow(const ClosingWindow&) = delete;
    ClosingWindow& operator=(const ClosingWindow&) = delete;

    // Whether `widget` stands in a window being closed.
    static bool holds(const QWidget* widget);

private:
    const QWidget* window_;
};

// Whether `event` to `box` is the box losing the focus to another part of the program, as its
// leave step works on; not the loss its window's closing causes.
bool leavesBox(const QWidget* box, const QEvent* event);

} // namespace krv
