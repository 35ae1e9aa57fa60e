#include "charfilter.h"

#include "dialogs.h"
#include "keptedit.h"
#include "typedbox.h"

#include <QLineEdit>
#include <QObject>
#include <QString>
#include <QValidator>
#include <algorithm>

namespace krv {

namespace charfilter {

// The span of the box's text an edit made now would go over.
EditSpan spanOf(const QLineEdit* box) {
    if (box->hasSelectedText())
        return {box->selectionStart(), box->selectionEnd()};
    return {box->cursorPosition(), box->cursorPosition()};
}

// Sorts each change of the box's text as it is made. QLineEdit hands every change to its
// validator before it shows it, whatever made the change.
class TakenCharacters : public QValidator {
public:
    TakenCharacters(QLineEdit* box, bool (*takes)(QChar), int length)
        : QValidator(box), box_(box), takes_(takes), length_(length), before_(box->text()),
          over_(spanOf(box)) {
        // By the time the box hands over a change, it has dropped the selection the change went
        // over: the selection is noted as the user sets it, and the cursor as it moves.
        const auto note = [this] { over_ = spanOf(box_); };
        connect(box, &QLineEdit::selectionChanged, this, note);
        connect(box, &QLineEdit::cursorPositionChanged, this, note);
    }

    State validate(QString& text, int& cursor) const override {
        QString dropped;
        if (box_->inputMask().isEmpty()) {
            if (isProgramText()) {
                text.truncate(length_);
                cursor = std::min(cursor, int(text.size()));
            } else {
                const KeptEdit kept = keptEdit(before_, text, cursor, over_, takes_, length_);
                dropped = kept.dropped;
                // Nothing of the edit kept: the box takes it back itself, its undo steps whole,
                // as it does a key past its length.
                if (kept.text == before_ && text != before_) {
                    dropped_ += dropped;
                    return Invalid;
                }
                text = kept.text;
                cursor = int(kept.cursor);
            }
        }
        // What was dropped before stays with the text it left; a new text starts afresh.
        if (text != before_)
            dropped_.clear();
        dropped_ += dropped;
        before_ = text;
        return Acceptable;
    }

    int length() const { return length_; }
    QString dropped() const { return dropped_; }
    void forgetDropped() const { dropped_.clear(); }

private:
    // setText starts the box's edit history again, where every edit of the user's adds to it.
    bool isProgramText() const { return !box_->isUndoAvailable() && !box_->isModified(); }

    QLineEdit* box_;
    bool (*takes_)(QChar);
    int length_;
    // The text the box shows: what the change at hand started from.
    mutable QString before_;
    // The selection, or the cursor, the change at hand goes over.
    EditSpan over_;
    // The characters given since the text last changed that the box did not take.
    mutable QString dropped_;
};

const TakenCharacters* filterOf(const QLineEdit* box) {
    return dynamic_cast<const TakenCharacters*>(box->validator());
}

} // namespace charfilter

void filterCharacters(QLineEdit* box, bool (*takes)(QChar), int length) {
    box->setValidator(new charfilter::TakenCharacters(box, takes, length));
    // An edit the filter changed comes back as a text of the box's own, which starts its history
    // again: it stays the user's edit all the same.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { box->setModified(true); });
}

int filteredLength(const QLineEdit* box) {
    const auto* filter = charfilter::filterOf(box);
    return filter ? filter->length() : 0;
}

bool refuseEmptiedBox(QLineEdit* box, const QString& inForce, const QString& advice) {
    const auto* filter = charfilter::filterOf(box);
    if (!filter || !box->text().isEmpty() || filter->dropped().isEmpty())
        return false;
    const QString dropped = filter->dropped();
    filter->forgetDropped();
    box->setText(inForce);
    Dialogs::messageFor(
        box,
        QStringLiteral("The box \"%1\" takes none of \"%2\", which left it empty. %3")
            .arg(boxCaption(box), dropped, advice),
        QStringLiteral("Incorrect number"), Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok);
    return true;
}

} // namespace krv
