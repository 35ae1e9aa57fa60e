#pragma once

#include <QString>

class QLineEdit;

namespace krv {

// The synchron pattern byte box of a chip panel and the word box it feeds: the byte is typed
// in hexadecimal, the word is the chip's prefix followed by the byte.
class PatternByteBox {
public:
    PatternByteBox(QLineEdit* byteBox, QLineEdit* wordBox, QString prefix);

    // After each change: the byte as normalised, and the word.
    void change();
    // On leaving: the byte padded to two digits, kept as padded by the change that follows. A box
    // whose every character typed since it was emptied was dropped is refused, and shows the byte
    // in force again: it holds no byte the user typed, not the empty byte "00".
    void leave();

private:
    QLineEdit* byteBox_;
    QLineEdit* wordBox_;
    QString prefix_;
    bool SkipPatternCheck = false;
    // The byte the program gave the box or took from it on leaving, whatever is typed since.
    QString inForce_;
    // The change at hand is the box's own rewrite of what is being typed.
    bool rewriting_ = false;
};

} // namespace krv
