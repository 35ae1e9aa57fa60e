#pragma once

class QChar;
class QLineEdit;

namespace krv {

// Makes `box` take only the characters `takes` accepts, at most `length` of them: the others are
// dropped from whatever reaches the box, a key, a paste (Ctrl+V) or an input method's commit,
// before the box's length limit cuts what is kept. Every path comes to the same text: the limit
// alone would cut a paste short before dropping a character, where the same keys typed one by one
// are dropped one by one. The filter shows as the user types.
void filterCharacters(QLineEdit* box, bool (*takes)(QChar), int length);

// The characters of a box that takes hexadecimal digits of either case.
bool isHexDigitCharacter(QChar c);

} // namespace krv
