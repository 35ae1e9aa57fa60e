#pragma once

class QChar;
class QLineEdit;
class QString;

namespace krv {

// Makes `box` take only the characters `takes` accepts, at most `length` of them. The rule acts on
// each change of the box's text, not on the events that cause it, so it holds on every path a
// text takes into the box: keys, a paste by keys, context menu or middle click, a drop, an input
// method's commit, a program's QLineEdit::insert(). Of what an edit inserts, the characters not
// taken are dropped before the length cuts what is kept, so every path comes to the text the same
// characters typed one by one give (a paste of "G1H2" into a box of two gives "12"); an edit over
// a selection is known by the selection it went over, so a paste that starts or ends like the
// text it replaces ("0G" over "0F") keeps what those keys typed over it keep ("0"). The program's
// own texts (setText) are only cut to the length. The box's own length limit stays off: it would
// cut an insertion before its characters are sorted. The filter shows as the user types; undo
// keeps its steps, except over an edit the filter changed. A box with an input mask keeps its
// mask's rule alone.
void filterCharacters(QLineEdit* box, bool (*takes)(QChar), int length);

// The most characters a box filterCharacters made holds; 0 for any other box.
int filteredLength(const QLineEdit* box);

// A filtered box the user emptied and then gave only characters it does not take ("ＤＡ" typed or
// pasted into an emptied box of hexadecimal digits) holds nothing the user meant: it is not read
// as an empty box, which its rule may read as 0. Such a box is refused: it shows `inForce` again,
// and one message names it and the characters dropped since its text last changed, with `advice`
// on what it takes. True after the refusal; false, and nothing done, for any other box.
bool refuseEmptiedBox(QLineEdit* box, const QString& inForce, const QString& advice);

} // namespace krv
