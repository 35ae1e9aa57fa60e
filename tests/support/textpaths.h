#pragma once

#include <QList>
#include <QString>

class QLineEdit;

namespace krv::test {

// The paths a text takes into a box's selected text, as users, their tools and programs give it.
enum class TextPath {
    Whole,       // committed whole in one key event, as an input method may send what was composed
    KeyByKey,    // the user's own keys, one a character
    Pasted,      // from the clipboard, with the paste keys
    InputMethod, // an input method's commit event
    MenuPasted,  // from the clipboard, with the context menu's Paste
    // The middle click's paste of the selection clipboard; where the platform has none, the
    // paste a program calls (QLineEdit::paste()).
    SelectionPasted,
    Dropped,  // dragged in as text/plain and dropped where the cursor stands
    Inserted, // QLineEdit::insert(), as a program (an accessibility tool) calls it
};

// Whether the path inserts at the cursor, never over a selection (a drop, a middle click): its
// text goes in once the selection is deleted.
bool insertsAtTheCursor(TextPath path);
// Every path, the user's own keys first.
QList<TextPath> everyTextPath();
// The path's name in a test's message.
QString textPathName(TextPath path);

// Replaces the box's selected text (all of an empty box) with `text` along `path`; nothing typed
// over the selection (an empty text) takes it away. A path that inserts at the cursor deletes the
// selection first, as the user does.
void replaceSelection(QLineEdit* box, const QString& text, TextPath path);

} // namespace krv::test
