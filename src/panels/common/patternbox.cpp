/*
 * Normalises a pattern byte box while it is typed in, pads it to two digits on leaving, and after
 * every change writes the prefix followed by the byte into the word box. leave sets
 * SkipPatternCheck so that the change raised by its own setText keeps the padded text as it is;
 * change always clears the flag again.
 */
#include "patternbox.h"

#include "common/charfilter.h"
#include "patternbyte.h"

#include <QLineEdit>
#include <utility>

namespace krv {

PatternByteBox::PatternByteBox(QLineEdit* byteBox, QLineEdit* wordBox, QString prefix)
    : byteBox_(byteBox), wordBox_(wordBox), prefix_(std::move(prefix)), inForce_(byteBox->text()) {}

void PatternByteBox::change() {
    // Only a text the program set, not one the user typed, becomes the byte in force. The box's
    // own rewrite during typing is excluded here.
    if (!byteBox_->isModified() && !rewriting_)
        inForce_ = byteBox_->text();
    if (!SkipPatternCheck) {
        const QString normal = normalizedPattern(byteBox_->text());
        if (normal != byteBox_->text()) {
            // setText raises change again. The saved and restored flag marks that inner call as
            // the rewrite, even when calls nest.
            const bool outer = std::exchange(rewriting_, true);
            byteBox_->setText(normal);
            rewriting_ = outer;
            byteBox_->setCursorPosition(int(normal.size()));
        }
    }
    wordBox_->setText(prefix_ + byteBox_->text());
    SkipPatternCheck = false;
}

void PatternByteBox::leave() {
    if (refuseEmptiedBox(byteBox_, inForce_,
                         QStringLiteral("Type the byte in hexadecimal digits, 0 to 9 and A to F.")))
        return;
    const QString padded = paddedPattern(byteBox_->text());
    if (padded != byteBox_->text()) {
        SkipPatternCheck = true;
        byteBox_->setText(padded);
    }
    inForce_ = byteBox_->text();
}

} // namespace krv
