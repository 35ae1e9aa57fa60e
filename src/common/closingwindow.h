#pragma once

class QAction;
class QWidget;

namespace krv {

// A window being closed stays so until it is destroyed: it is never shown again. Closing takes
// the focus from the box the user was typing in, but the user leaves that box for nothing else:
// what the user typed there and did not leave is abandoned, and its leave step (a refusal by
// message, a value sent to the board) would act on it. The leave steps of a closing window's
// boxes therefore do nothing, also for a focus event that reaches one after the window's unload
// step, before its deletion.
void markClosing(QWidget* window);

// Whether `widget` stands in a window being closed.
bool inClosingWindow(const QWidget* widget);

// A menu item or shortcut that closes a window or ends the program (Exit, a window's Close):
// choosing it takes no typing (takeTyping), which goes with the window it was typed into. None
// is nothing to mark.
void markClosingAction(QAction* action);

// Whether `action` is one of those; false for none.
bool isClosingAction(const QAction* action);

} // namespace krv
