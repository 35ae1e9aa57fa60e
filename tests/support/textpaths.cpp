#include "textpaths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QVariant>
#include <memory>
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

void commitByInputMethod(QLineEdit* box, const QString& text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

void pasteFromMenu(QLineEdit* box) {
    // The menu as the right click builds it, its Paste chosen: the click itself would run the
    // menu modally. Its actions have no names: Paste is found by its caption, shortcut aside.
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    for (QAction* action : menu->actions())
        if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste") && action->isEnabled())
            action->trigger();
}

// The selection deleted, as a user deletes it before a drop or a middle click, which insert where
// they land, never over it (insertsAtTheCursor).
void deleteSelection(QLineEdit* box) {
    if (box->hasSelectedText())
        box->del();
}

// Where the box's cursor stands, for a click or a drop to land there.
QPoint atCursor(const QLineEdit* box) {
    return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

void pasteSelection(QLineEdit* box, const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        clipboard->setText(text);
        box->paste();
        return;
    }
    clipboard->setText(text, QClipboard::Selection);
    deleteSelection(box);
    QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, atCursor(box));
}

// Dragged over the box to where its cursor stands and dropped there; a box takes a drop only
// after the drag entered it.
void drop(QLineEdit* box, const QString& text) {
    deleteSelection(box);
    QMimeData data;
    data.setText(text);
    const QPoint at = atCursor(box);
    QDragEnterEvent entered(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &entered);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dropped);
}

} // namespace textpaths

bool insertsAtTheCursor(TextPath path) {
    return path == TextPath::Dropped ||
           (path == TextPath::SelectionPasted && QGuiApplication::clipboard()->supportsSelection());
}

QList<TextPath> everyTextPath() {
    return {TextPath::KeyByKey,    TextPath::Whole,      TextPath::Pasted,
            TextPath::InputMethod, TextPath::MenuPasted, TextPath::SelectionPasted,
            TextPath::Dropped,     TextPath::Inserted};
}

QString textPathName(TextPath path) {
    switch (path) {
    case TextPath::Whole:
        return QStringLiteral("committed whole");
    case TextPath::KeyByKey:
        return QStringLiteral("typed key by key");
    case TextPath::Pasted:
        return QStringLiteral("pasted by keys");
    case TextPath::InputMethod:
        return QStringLiteral("committed by an input method");
    case TextPath::MenuPasted:
        return QStringLiteral("pasted from the context menu");
    case TextPath::SelectionPasted:
        return QGuiApplication::clipboard()->supportsSelection()
                   ? QStringLiteral("pasted by a middle click")
                   : QStringLiteral("pasted by a program");
    case TextPath::Dropped:
        return QStringLiteral("dropped");
    case TextPath::Inserted:
        return QStringLiteral("inserted by a program");
    }
    return {};
}

void replaceSelection(QLineEdit* box, const QString& text, TextPath path) {
    // Nothing to paste, drop or commit: the user deletes the selection.
    if (text.isEmpty() && path != TextPath::Whole) {
        QTest::keyClick(box, Qt::Key_Backspace);
        return;
    }
    switch (path) {
    case TextPath::Whole:
        textpaths::commitText(box, text);
        break;
    case TextPath::KeyByKey:
        textpaths::typeKeys(box, text);
        break;
    case TextPath::Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(box, QKeySequence::Paste);
        break;
    case TextPath::InputMethod:
        textpaths::commitByInputMethod(box, text);
        break;
    case TextPath::MenuPasted:
        QGuiApplication::clipboard()->setText(text);
        textpaths::pasteFromMenu(box);
        break;
    case TextPath::SelectionPasted:
        textpaths::pasteSelection(box, text);
        break;
    case TextPath::Dropped:
        textpaths::drop(box, text);
        break;
    case TextPath::Inserted:
        box->insert(text);
        break;
    }
}

} // namespace krv::test
