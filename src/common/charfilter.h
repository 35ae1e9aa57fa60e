#pragma once

class QChar;
class QLineEdit;

namespace krv {

// Makes `box` take only the characters `takes` accepts, at most `length` of them. The rule acts on
// each change of the box's text, not on the events that cause it, so it holds on every path a
// text takes into the box: keys, a paste by keys, context menu or middle click, a drop, an input
// method's commit, a program's QLineEdit::insert(). Of what an edit inserts, the characters not
// taken are dropped before the length cuts what is kept, so every path comes to the text the same
// characters typed one by one give (a paste of "G1H2" into a box of two gives "12"). The program's
// own texts (setText) are only cut to the length. The box's own length limit stays off: it would
// cut an insertion before its characters are sorted. The filter shows as the user types; undo
// keeps its steps, except over an edit the filter changed. A box with an input mask keeps its
// mask's rule alone.
void filterCharacters(QLineEdit* box, bool (*takes)(QChar), int length);

// The most characters a box filterCharacters made holds; 0 for any other box.
int filteredLength(const QLineEdit* box);

} // namespace krv
