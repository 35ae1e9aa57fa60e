#pragma once

#include <QString>
#include <initializer_list>
#include <optional>

class QLineEdit;

namespace krv {

// The text of a box that takes a typed number, as every window reads it: in the program's own
// form (typedNumberText), and the box is rewritten in that form when the user typed it otherwise,
// so that it shows what is sent. None, after one message naming the box, when the text cannot be
// read as one number; the caller then sends nothing new.
std::optional<QString> typedBoxText(QLineEdit* box);

// Several boxes read together: each in the program's form, or false after the message for the
// first that is no number (one message, whatever the others hold). Null boxes are skipped.
bool typedBoxes(std::initializer_list<QLineEdit*> boxes);

// A box read on every change while the user types into it: its text in the program's form, none
// (and no message: the text may be half typed) when it cannot be read as one number. The box is
// left as typed: a rewrite under the caret would fight the typing.
std::optional<QString> typedTextWhileTyping(const QLineEdit* box);

// The caption a message names a box by: its accessible name, else the label beside it (the one
// whose buddy it is, or the label to its left or above it in its layout), else its object name.
QString boxCaption(const QLineEdit* box);

} // namespace krv
