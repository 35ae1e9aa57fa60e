#pragma once

class QWidget;

namespace krv {

// A window being closed stays so until it is destroyed: it is never shown again. Closing takes
// the focus from the box the user was typing in, but the user leaves that box for nothing else:
// what the user typed there was taken before, quietly (takeTypingAsClosing), and a leave step
// run again would act on what the closing left (a refusal by message, a value sent to the
// board). The leave steps of a closing window's boxes therefore do nothing, also for a focus
// event that reaches one after the window's unload step, before its deletion.
void markClosing(QWidget* window);

// Whether `widget` stands in a window being closed.
bool inClosingWindow(const QWidget* widget);

} // namespace krv
