#include "textpaths.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTest>
#include <utility>

namespace krv::test {

namespace textpaths {

// The whole text in one key event, as an input method commits what was composed: a box that
// reads every change sees the text once, not each half-typed step of it.
void commitText(QLineEdit* box, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Backspace : Qt::Key_unknown,
                    Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

// The user's own keys, one a character: QTest's for ASCII, an event with the character's text for
// the others (QTest types only Latin-1), as a keyboard of that script sends it.
void typeKeys(QLineEdit* box, const QString& text) {
    QString ascii;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].unicode() < 128) {
            ascii.append(text[i]);
            continue;
        }
        QTest::keyClicks(box, std::exchange(ascii, QString()));
        const qsizetype units = text[i].isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, units));
        QApplication::sendEvent(box, &press);
        i += units - 1;
    }
    QTest::keyClicks(box, ascii);
}

} // namespace textpaths

void replaceSelection(QLineEdit* box, const QString& text, TextPath path) {
    switch (path) {
    case TextPath::Whole:
        textpaths::commitText(box, text);
        break;
    case TextPath::KeyByKey:
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        textpaths::typeKeys(box, text);
        break;
    case TextPath::Pasted:
        QGuiApplication::clipboard()->setText(text);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keySequence(box, QKeySequence::Paste);
        break;
    }
}

} // namespace krv::test
