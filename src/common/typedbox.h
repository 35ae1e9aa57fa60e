#pragma once

#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

class QAbstractSlider;
class QLineEdit;

namespace krv {

// What a box's own rule makes of a text that holds no number at all: an empty box, "abc", "-".
enum class NoNumber {
    Refused,   // refused as any other text that cannot be read
    EmptyKept, // an empty box passes, for the box's rule gives it a value; other such texts do not
    Kept,      // passes: the box's rule reads it and says itself what is wrong with it
};

// The text of a box that takes a typed number, as every window reads it: in the program's own
// form (typedNumberText), and the box is rewritten in that form when the user typed it otherwise,
// so that it shows what is sent. None, after one message naming the box, when the text cannot be
// read as one number (readTypedText; or, typed by the user, holds none, unless `noNumber` keeps
// it); the box then shows its value in force again (takesNumbers), and the caller sends nothing
// new.
std::optional<QString> typedBoxText(QLineEdit* box, NoNumber noNumber = NoNumber::Refused);

// Several boxes read together: each in the program's form, or false after one message naming
// every box that cannot be read, each of them back at its last value. Null boxes are skipped.
bool typedBoxes(std::initializer_list<QLineEdit*> boxes);
bool typedBoxes(const QList<QLineEdit*>& boxes, NoNumber noNumber = NoNumber::Refused);

// A box that takes a whole number, read as typedBoxText reads it; a number with a fraction is
// refused in the same way, and one written with a point ("12.", "12.0") is rewritten whole.
std::optional<long long> typedWholeBoxValue(QLineEdit* box, NoNumber noNumber = NoNumber::Refused);

// A box read on every change while the user types into it: its text in the program's form, none
// (and no message: the text may be half typed) when it cannot be read as one number or holds
// none that `noNumber` keeps. The box is left as typed: a rewrite under the caret would fight the
// typing. Such a box is refused by name where its value is used (refuseWhenLeft, typedBoxes);
// its value in force stays the one it held before the typing, and a refusal shows that again,
// which its change handler follows as it followed the typing.
std::optional<QString> typedTextWhileTyping(const QLineEdit* box,
                                            NoNumber noNumber = NoNumber::Refused);

// Whether the box holds the user's typing, not yet taken as its value (on leaving, Enter, or where
// its value is used). A change handler that follows every change acts on such a text only where
// it reads as one number and never rewrites it: its clamp and the control beside it show in the
// box once the typing is taken, when the handler sees the text again as the program's own. So a
// text reaches the same outcome typed key by key, pasted or committed whole.
bool isBeingTyped(const QLineEdit* box);

// Sets `control` beside a number box (a slider, a scroll bar) to the value the box's change
// handler read. While the user types into the box, the control's mirror of that value into the box
// (mirrorIntoBox) is held back, as it would rewrite the text under the caret; the box shows the
// control's value once the typing is taken.
void passTypedValue(QLineEdit* box, QAbstractSlider* control, int value);

// Writes a value of the control beside a number box into the box, but not the echo of the user's
// own typing (passTypedValue).
void mirrorIntoBox(QLineEdit* box, const QString& text);

// A box read while typing is also read as typedBoxText reads it when the user leaves it or
// presses Enter in it, so that a text that cannot be read is refused there by name; not when its
// window closes, which abandons the text (markClosing).
void refuseWhenLeft(QLineEdit* box, NoNumber noNumber = NoNumber::Refused);

// Makes `box` a number box, where it is built: its value in force is from then on the text the
// program gives it or takes from it (never its edit history), which a refusal shows again; it is
// read on leaving, with `noNumber` as its rule, where it has no leave step of its own; and every
// window's test finds it (isNumberBox). Every box read by the functions above is one.
void takesNumbers(QLineEdit* box, NoNumber noNumber = NoNumber::Refused);
bool isNumberBox(const QLineEdit* box);
// The value in force of a number box, in the program's form: what the program last gave it or
// took from it, whatever is typed into it since.
QString valueInForce(const QLineEdit* box);

// The caption a message names a box by: its accessible name, else the label beside it (the one
// whose buddy it is, or the label to its left or above it in its layout), else its object name.
QString boxCaption(const QLineEdit* box);

} // namespace krv
