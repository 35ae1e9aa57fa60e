#pragma once

#include <functional>

class QLineEdit;
class QObject;

namespace krv {

// What Enter in a box that works on leaving does.
enum class EnterKey {
    // Enter leaves the box: the handler runs as the key arrives, before the box takes it.
    Leaves,
    // Enter leaves the box after the box's returnPressed connections made before: a default
    // button connected to the box reads it as typed, and a refusal there is the only one.
    LeavesAfterDefault,
    // Only the focus leaving the box runs the handler.
    Stays,
};

// Runs `handler` each time the user leaves `box`: on every loss of its focus to another part of
// the program (Qt's editingFinished fires only when the text changed) and on Enter in it, as
// `enter` says; also when another window of the program takes the focus. Not on the focus a
// message box, a file dialog, a popup, the menu bar or another program takes (the user comes back
// to the box, or chooses a menu item, which takes the typing), nor on the focus a closing window
// takes from its boxes (markClosing).
// What the user typed into the box is also taken before anything reads it without the focus
// leaving the box (takeTyping).
void onLeaving(QLineEdit* box, std::function<void()> handler, EnterKey enter = EnterKey::Leaves);

// How many handlers run when the user leaves `box`.
int leaveSteps(const QLineEdit* box);

// Whether `box` holds the user's typing not yet taken: edited by the user since its handlers
// last ran and since the program last gave it a text.
bool holdsTyping(const QLineEdit* box);

// Takes every typing not yet taken, in every box that works on leaving, as leaving the box takes
// it: the same handlers, in the same order, with the same clamps, refusals and messages. It runs
// before anything reads what the boxes stand for without the focus leaving them: an item chosen
// in a menu, a shortcut, a button that takes no focus, and the program's own readers of a window
// (a header of a panel, a file saved from it). A box that holds `origin` (its own context menu)
// keeps its typing. A closing takes none: what its unload step reads is the value in force, and
// the typing goes with the window (markClosing, markClosingAction).
void takeTyping(const QObject* origin = nullptr);

} // namespace krv
