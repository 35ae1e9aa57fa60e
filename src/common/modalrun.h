#pragma once

#include <optional>

class QDialog;
class QWidget;

namespace krv {

// Runs a modal dialog on behalf of the window that asked for it, so that a program closing that
// window (an accessibility tool, a test driver, the window's own timer) can never pull the
// window out from under the code waiting for the answer:
// - the dialog belongs to the window `asker` stands in; one asked for by the main window as a
//   whole, or by no window, belongs to the child window the focus is in;
// - a dialog for a window being closed is not shown: closing is quiet;
// - when that window is hidden, destroyed or deleted later while the dialog runs, the dialog
//   ends unanswered;
// - a window unloaded while the dialog runs is deleted only after the dialog has returned to its
//   caller and the caller's handler is done, so the caller still finds its window standing.
// - once a window's closing has ended its dialog, the handler that asked runs on for a window
//   the user has closed: until it is done (control is back in the event loop that ran it), no
//   further dialog is shown and nothing is sent to the board (handlerOfAClosedWindow).
// The dialog's result, or nothing when the dialog was not shown or its window ended it. The
// dialog, made on the heap by the caller, may be gone afterwards (its parent destroyed).
std::optional<int> runModal(QDialog* dialog, QWidget* asker);

// Whether the handler that asked for a dialog its window's closing ended is still running.
bool handlerOfAClosedWindow();

// The program ends without a question (a termination signal): every dialog running now ends
// unanswered, as its window's closing ends it, also one that no window holds, and from now on
// none is shown.
void endAllDialogs();

} // namespace krv
