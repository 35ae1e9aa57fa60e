#pragma once

#include <QString>

class QLineEdit;

namespace krv::test {

// The paths a text takes into a box's selected text, as users give it one.
enum class TextPath {
    Whole,    // committed whole in one event, as an input method commits what was composed
    KeyByKey, // the user's own keys, one a character
    Pasted,   // from the clipboard, with the paste keys
};

// Replaces the box's selected text (all of an empty box) with `text` along `path`; nothing typed
// over the selection (an empty text) takes it away.
void replaceSelection(QLineEdit* box, const QString& text, TextPath path);

} // namespace krv::test
