#include "charfilter.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QObject>
#include <QString>
#include <algorithm>

namespace krv {

namespace {

// Filters each text before it reaches the box: the box's length limit then cuts only what is kept.
class CharacterFilter : public QObject {
public:
    CharacterFilter(QLineEdit* box, bool (*takes)(QChar)) : QObject(box), box_(box), takes_(takes) {
        box->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != box_ || box_->isReadOnly())
            return false;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste))
                return insertKept(QGuiApplication::clipboard()->text(), true);
            // Enter, Backspace and the other keys of editing pass as they are.
            const QString text = key->text();
            if (text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) {
                    return c.category() == QChar::Other_Control;
                }))
                return false;
            return insertKept(text, false);
        }
        if (event->type() == QEvent::InputMethod) {
            const auto* input = static_cast<QInputMethodEvent*>(event);
            if (!input->commitString().isEmpty())
                return insertKept(input->commitString(), false);
        }
        return false;
    }

private:
    // Inserts what the box takes of `text` where it does not take all of it, or when `always`;
    // whether the event is then done with.
    bool insertKept(const QString& text, bool always) {
        QString kept;
        for (const QChar c : text)
            if (takes_(c))
                kept.append(c);
        if (kept == text && !always)
            return false;
        if (!kept.isEmpty() || box_->hasSelectedText())
            box_->insert(kept);
        return true;
    }

    QLineEdit* box_;
    bool (*takes_)(QChar);
};

} // namespace

bool isHexDigitCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

void filterCharacters(QLineEdit* box, bool (*takes)(QChar), int length) {
    box->setMaxLength(length);
    new CharacterFilter(box, takes);
}

} // namespace krv
