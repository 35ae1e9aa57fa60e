#include "typedbox.h"

#include "dialogs.h"
#include "leavewatch.h"
#include "numbers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace krv {

namespace {

const QLabel* labelAt(const QLayoutItem* item) {
    return item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
}

// The label that stands before `box` in `layout` or one of the layouts inside it.
const QLabel* labelBefore(const QLayout* layout, const QWidget* box) {
    if (!layout)
        return nullptr;
    const int index = layout->indexOf(const_cast<QWidget*>(box));
    if (index >= 0) {
        if (const auto* form = qobject_cast<const QFormLayout*>(layout))
            return qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(box)));
        if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &column, &rows, &columns);
            if (const QLabel* left =
                    column > 0 ? labelAt(grid->itemAtPosition(row, column - 1)) : nullptr)
                return left;
            return row > 0 ? labelAt(grid->itemAtPosition(row - 1, column)) : nullptr;
        }
        // Spacing between a label and its box is no item of its own to name.
        int before = index - 1;
        while (before >= 0 && layout->itemAt(before)->spacerItem())
            --before;
        return before >= 0 ? labelAt(layout->itemAt(before)) : nullptr;
    }
    for (int i = 0; i < layout->count(); ++i)
        if (const QLabel* label = labelBefore(layout->itemAt(i)->layout(), box))
            return label;
    return nullptr;
}

QString cleanCaption(QString caption) {
    caption.remove(u'&');
    caption = caption.simplified();
    while (caption.endsWith(u':'))
        caption.chop(1);
    return caption.trimmed();
}

} // namespace

QString boxCaption(const QLineEdit* box) {
    if (!box->accessibleName().isEmpty())
        return box->accessibleName();
    if (const QWidget* parent = box->parentWidget()) {
        for (const QLabel* label : parent->findChildren<QLabel*>())
            if (label->buddy() == box && !cleanCaption(label->text()).isEmpty())
                return cleanCaption(label->text());
        const QLabel* label = labelBefore(parent->layout(), box);
        if (label && !cleanCaption(label->text()).isEmpty())
            return cleanCaption(label->text());
    }
    return box->objectName();
}

namespace {

// The boxes whose refusal is on screen. The message takes the focus, which runs a box's leave
// step again: a read of such a box meanwhile refuses it without a second message.
QSet<const QLineEdit*>& boxesBeingRefused() {
    static QSet<const QLineEdit*> boxes;
    return boxes;
}

// Whether a text without a number passes. Only what the user typed is refused for that: the
// program's own texts (a window's load step runs its leave steps over boxes still empty) keep the
// reading of their leading number, 0.
bool keepsNoNumber(const QLineEdit* box, const QString& typed, NoNumber noNumber) {
    return !box->isModified() || noNumber == NoNumber::Kept ||
           (noNumber == NoNumber::EmptyKept && typed.trimmed().isEmpty());
}

// The box's text in the program's form, or none when the box's rule cannot read it.
std::optional<QString> readableText(const QLineEdit* box, NoNumber noNumber) {
    const std::optional<QString> typed = typedNumberText(box->text());
    if (!typed || (!startsWithNumber(*typed) && !keepsNoNumber(box, *typed, noNumber)))
        return std::nullopt;
    return typed;
}

// Why a box's text is refused, in a sentence that names the box.
QString refusal(const QLineEdit* box, bool wholeOnly) {
    const QString text = box->text();
    if (text.trimmed().isEmpty())
        return QStringLiteral("The box \"%1\" holds no number.").arg(boxCaption(box));
    if (wholeOnly)
        return QStringLiteral("The box \"%1\" takes a whole number, not \"%2\".")
            .arg(boxCaption(box), text);
    return QStringLiteral("The box \"%1\" holds \"%2\", which is not one number.")
        .arg(boxCaption(box), text);
}

// The typing since the program last gave the box a value (or took one from it) undone: the box
// shows that value again, in the program's form. The steps back are taken quietly, since a box's
// change handler may answer each with an edit of its own; its handler then sees the value once.
void showLastValue(QLineEdit* box) {
    const QString typed = box->text();
    QString held;
    {
        const QSignalBlocker quiet(box);
        while (box->isUndoAvailable())
            box->undo();
        held = box->text();
        box->setText(typed);
    }
    box->setText(held);
}

// One message for all the boxes refused at once, each named; the boxes show their last values
// again before it, so that the leave steps the message sets off read those.
void refuse(const QList<QLineEdit*>& boxes, bool wholeOnly) {
    QStringList sentences;
    for (QLineEdit* box : boxes)
        sentences.append(refusal(box, wholeOnly));
    for (QLineEdit* box : boxes) {
        boxesBeingRefused().insert(box);
        showLastValue(box);
    }
    sentences.append(wholeOnly ? QStringLiteral("Type a whole number with digits.")
                               : QStringLiteral("Type a number with digits and at most one "
                                                "decimal point or comma."));
    Dialogs::message(sentences.join(u' '), QStringLiteral("Incorrect number"),
                     Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok, boxes.first()->window());
    for (QLineEdit* box : boxes)
        boxesBeingRefused().remove(box);
}

// The text of an accepted box becomes the value it holds: a later refusal goes back to it.
void hold(QLineEdit* box, const QString& typed) {
    box->setText(typed);
}

// Whether a box read alone keeps its text in the program's form as its value at once, or its
// caller has a rule of its own to pass first and holds the text itself.
enum class Keep { Text, Nothing };

// What a single box reads as, or none after its refusal.
std::optional<QString> readOrRefuse(QLineEdit* box, NoNumber noNumber, Keep keep) {
    if (boxesBeingRefused().contains(box))
        return std::nullopt;
    const std::optional<QString> typed = readableText(box, noNumber);
    if (!typed)
        refuse({box}, false);
    else if (keep == Keep::Text)
        hold(box, *typed);
    return typed;
}

} // namespace

std::optional<QString> typedBoxText(QLineEdit* box, NoNumber noNumber) {
    return readOrRefuse(box, noNumber, Keep::Text);
}

bool typedBoxes(const QList<QLineEdit*>& boxes, NoNumber noNumber) {
    QList<QLineEdit*> refused;
    QList<std::pair<QLineEdit*, QString>> accepted;
    for (QLineEdit* box : boxes) {
        if (!box)
            continue;
        if (boxesBeingRefused().contains(box))
            return false;
        if (const std::optional<QString> typed = readableText(box, noNumber))
            accepted.append({box, *typed});
        else
            refused.append(box);
    }
    if (!refused.isEmpty()) {
        refuse(refused, false);
        return false;
    }
    for (const auto& [box, typed] : accepted)
        hold(box, typed);
    return true;
}

bool typedBoxes(std::initializer_list<QLineEdit*> boxes) {
    return typedBoxes(QList<QLineEdit*>(boxes));
}

std::optional<long long> typedWholeBoxValue(QLineEdit* box, NoNumber noNumber) {
    const std::optional<QString> typed = readOrRefuse(box, noNumber, Keep::Nothing);
    if (!typed)
        return std::nullopt;
    const double value = leadingNumber(*typed);
    // Limited first: a typed "1e300" must not overflow the whole number.
    const double limited = std::clamp(value, -1e15, 1e15);
    if (limited != std::trunc(limited)) {
        refuse({box}, true);
        return std::nullopt;
    }
    const auto whole = static_cast<long long>(limited);
    // "12." and "12.0" are the whole number they stand for.
    const bool pointed = isWholeNumber(*typed) && typed->contains(u'.');
    hold(box, pointed ? QString::number(whole) : *typed);
    return whole;
}

std::optional<QString> typedTextWhileTyping(const QLineEdit* box, NoNumber noNumber) {
    return readableText(box, noNumber);
}

void refuseWhenLeft(QLineEdit* box, NoNumber noNumber) {
    onLeaving(box, [box, noNumber] { typedBoxText(box, noNumber); });
}

} // namespace krv
