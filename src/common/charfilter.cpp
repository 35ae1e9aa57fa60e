#include "charfilter.h"

#include "keptedit.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QValidator>
#include <algorithm>

namespace krv {

namespace charfilter {

// Sorts each change of the box's text as it is made. QLineEdit hands every change to its
// validator before it shows it, whatever made the change.
class TakenCharacters : public QValidator {
public:
    TakenCharacters(QLineEdit* box, bool (*takes)(QChar), int length)
        : QValidator(box), box_(box), takes_(takes), length_(length), before_(box->text()) {}

    State validate(QString& text, int& cursor) const override {
        if (box_->inputMask().isEmpty()) {
            if (isProgramText()) {
                text.truncate(length_);
                cursor = std::min(cursor, int(text.size()));
            } else {
                const KeptEdit kept = keptEdit(before_, text, cursor, takes_, length_);
                // Nothing of the edit kept: the box takes it back itself, its undo steps whole,
                // as it does a key past its length.
                if (kept.text == before_ && text != before_)
                    return Invalid;
                text = kept.text;
                cursor = int(kept.cursor);
            }
        }
        before_ = text;
        return Acceptable;
    }

    int length() const { return length_; }

private:
    // setText starts the box's edit history again, where every edit of the user's adds to it.
    bool isProgramText() const { return !box_->isUndoAvailable() && !box_->isModified(); }

    QLineEdit* box_;
    bool (*takes_)(QChar);
    int length_;
    // The text the box shows: what the change at hand started from.
    mutable QString before_;
};

} // namespace charfilter

void filterCharacters(QLineEdit* box, bool (*takes)(QChar), int length) {
    box->setValidator(new charfilter::TakenCharacters(box, takes, length));
    // An edit the filter changed comes back as a text of the box's own, which starts its history
    // again: it stays the user's edit all the same.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { box->setModified(true); });
}

int filteredLength(const QLineEdit* box) {
    const auto* filter = dynamic_cast<const charfilter::TakenCharacters*>(box->validator());
    return filter ? filter->length() : 0;
}

} // namespace krv
