#pragma once

#include <functional>

class QLineEdit;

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
// message box, a file dialog, a popup or another program takes (the user comes back to the box),
// nor on the focus a closing window takes from its boxes (markClosing).
void onLeaving(QLineEdit* box, std::function<void()> handler, EnterKey enter = EnterKey::Leaves);

// How many handlers run when the user leaves `box`.
int leaveSteps(const QLineEdit* box);

} // namespace krv
