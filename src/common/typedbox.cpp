#include "typedbox.h"

#include "dialogs.h"
#include "leavewatch.h"
#include "numbers.h"

#include <QAbstractSlider>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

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

// The box's text in the program's form, or none (and why) when the box's rule cannot read it.
TypedText readableText(const QLineEdit* box, NoNumber noNumber) {
    TypedText typed = readTypedText(box->text());
    if (typed.text && !startsWithNumber(*typed.text) && !keepsNoNumber(box, *typed.text, noNumber))
        typed = {std::nullopt, TypedRefusal::NotOneNumber};
    return typed;
}

enum class Why { NotOneNumber, AmbiguousComma, Fraction };

Why whyRefused(TypedRefusal refusal) {
    return refusal == TypedRefusal::AmbiguousComma ? Why::AmbiguousComma : Why::NotOneNumber;
}

// Why a box's text is refused, in a sentence that names the box.
QString refusal(const QLineEdit* box, Why why) {
    const QString text = box->text();
    const QString caption = boxCaption(box);
    if (text.trimmed().isEmpty())
        return QStringLiteral("The box \"%1\" holds no number.").arg(caption);
    switch (why) {
    case Why::Fraction:
        return QStringLiteral("The box \"%1\" takes a whole number, not \"%2\".")
            .arg(caption, text);
    case Why::AmbiguousComma: {
        const QString digits = typedDigitsText(text).trimmed();
        QString grouped = digits, pointed = digits;
        grouped.remove(u',');
        pointed.replace(u',', u'.');
        return QStringLiteral("The box \"%1\" holds \"%2\", whose comma may mark the decimals "
                              "(%3) or group the thousands (%4).")
            .arg(caption, text, pointed, grouped);
    }
    case Why::NotOneNumber:
        break;
    }
    return QStringLiteral("The box \"%1\" holds \"%2\", which is not one number.")
        .arg(caption, text);
}

QString advice(Why why) {
    switch (why) {
    case Why::Fraction:
        return QStringLiteral("Type a whole number with digits.");
    case Why::AmbiguousComma:
        return QStringLiteral("Type the number without a thousands separator, with the point or "
                              "the comma for its decimals.");
    case Why::NotOneNumber:
        break;
    }
    return QStringLiteral("Type a number with digits and at most one decimal point or comma, "
                          "nothing between its digits.");
}

// The value in force of a number box: the text the program last gave it or took from it. It is
// kept beside the box rather than found in the box's edit history, which a program's edit, a
// paste or a long typing may have cut short.
class HeldValue : public QObject {
public:
    explicit HeldValue(QLineEdit* box) : QObject(box), held_(box->text()) {
        setObjectName(heldValueName);
        connect(box, &QLineEdit::textChanged, this, [this, box](const QString& text) {
            if (!box->isModified())
                held_ = text;
        });
    }
    static constexpr const char* heldValueName = "krvHeldValue";
    static HeldValue* of(const QLineEdit* box) {
        return box->findChild<HeldValue*>(QLatin1String(heldValueName), Qt::FindDirectChildrenOnly);
    }
    QString held_;
    // The box's change handler reads the user's typing as it goes (typedTextWhileTyping).
    bool readWhileTyping_ = false;
    // The box's change handler is handing the typed value to the control beside the box.
    bool passing_ = false;
    // What that control would have written into the box meanwhile, shown once the typing is
    // taken.
    std::optional<QString> echo_;
};

// The value in force of a box read as a number. Every such box is made one where it is built
// (takesNumbers), so that its value is known from the start and every window's test finds it.
HeldValue& heldValueOf(QLineEdit* box) {
    HeldValue* value = HeldValue::of(box);
    Q_ASSERT_X(value, qPrintable(box->objectName()), "read as a number but not made a number box");
    return value ? *value : *new HeldValue(box);
}

// The box shows its value in force again, in the program's form; its change handler sees it
// once.
void showLastValue(QLineEdit* box) {
    HeldValue& value = heldValueOf(box);
    value.echo_.reset();
    box->setText(value.held_);
}

// One message for all the boxes refused at once, each named; the boxes show their last values
// again before it, so that the leave steps the message sets off read those.
void refuse(const QList<QLineEdit*>& boxes, Why why) {
    QStringList sentences;
    for (QLineEdit* box : boxes)
        sentences.append(refusal(box, why));
    for (QLineEdit* box : boxes) {
        boxesBeingRefused().insert(box);
        showLastValue(box);
    }
    sentences.append(advice(why));
    // Asked for by the box itself, not its window: the main window holds every child window, so
    // the box would be ended by no child window's closing, only by the program's.
    Dialogs::messageFor(boxes.first(), sentences.join(u' '), QStringLiteral("Incorrect number"),
                        Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok);
    for (QLineEdit* box : boxes)
        boxesBeingRefused().remove(box);
}

// The text of an accepted box becomes the value it holds: a later refusal goes back to it. A box
// whose change handler followed the typing sees the text once more as the program's own, so that
// its rule (a clamp, the control beside it showing the value it took) settles the text now that
// nobody types into it.
void hold(QLineEdit* box, const QString& typed) {
    HeldValue& value = heldValueOf(box);
    const bool typedUnchanged = box->isModified() && box->text() == typed;
    box->setText(typed);
    if (typedUnchanged && value.readWhileTyping_)
        Q_EMIT box->textChanged(box->text());
    if (const std::optional<QString> echo = std::exchange(value.echo_, std::nullopt))
        box->setText(*echo);
    value.held_ = box->text();
}

// Whether a box read alone keeps its text in the program's form as its value at once, or its
// caller has a rule of its own to pass first and holds the text itself.
enum class Keep { Text, Nothing };

// What a single box reads as, or none after its refusal.
std::optional<QString> readOrRefuse(QLineEdit* box, NoNumber noNumber, Keep keep) {
    if (boxesBeingRefused().contains(box))
        return std::nullopt;
    const TypedText typed = readableText(box, noNumber);
    if (!typed.text)
        refuse({box}, whyRefused(typed.refusal));
    else if (keep == Keep::Text)
        hold(box, *typed.text);
    return typed.text;
}

} // namespace

std::optional<QString> typedBoxText(QLineEdit* box, NoNumber noNumber) {
    return readOrRefuse(box, noNumber, Keep::Text);
}

bool typedBoxes(const QList<QLineEdit*>& boxes, NoNumber noNumber) {
    QList<QLineEdit*> refused;
    Why why = Why::NotOneNumber;
    QList<std::pair<QLineEdit*, QString>> accepted;
    for (QLineEdit* box : boxes) {
        if (!box)
            continue;
        if (boxesBeingRefused().contains(box))
            return false;
        const TypedText typed = readableText(box, noNumber);
        if (typed.text) {
            accepted.append({box, *typed.text});
        } else {
            refused.append(box);
            why = std::min(why, whyRefused(typed.refusal));
        }
    }
    if (!refused.isEmpty()) {
        refuse(refused, why);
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
        refuse({box}, Why::Fraction);
        return std::nullopt;
    }
    const auto whole = static_cast<long long>(limited);
    // "12.", "12.0" and "1.2e1" are the whole number they stand for.
    hold(box, isWholeNumber(*typed) ? QString::number(whole) : *typed);
    return whole;
}

std::optional<QString> typedTextWhileTyping(const QLineEdit* box, NoNumber noNumber) {
    Q_ASSERT_X(isNumberBox(box), qPrintable(box->objectName()),
               "read as a number but not made a number box");
    if (HeldValue* value = HeldValue::of(box))
        value->readWhileTyping_ = true;
    return readableText(box, noNumber).text;
}

bool isBeingTyped(const QLineEdit* box) {
    return box->isModified();
}

void passTypedValue(QLineEdit* box, QAbstractSlider* control, int value) {
    HeldValue& held = heldValueOf(box);
    const bool typing = isBeingTyped(box);
    const bool outer = std::exchange(held.passing_, typing);
    control->setValue(value);
    held.passing_ = outer;
    // Whether the control moved or not, the box shows its value once the typing is taken, so
    // that every path to the same text ends alike.
    if (typing)
        held.echo_ = QString::number(control->value());
}

void mirrorIntoBox(QLineEdit* box, const QString& text) {
    HeldValue& held = heldValueOf(box);
    if (held.passing_)
        return;
    held.echo_.reset();
    box->setText(text);
}

void refuseWhenLeft(QLineEdit* box, NoNumber noNumber) {
    takesNumbers(box, noNumber);
    onLeaving(box, [box, noNumber] { typedBoxText(box, noNumber); });
}

void takesNumbers(QLineEdit* box, NoNumber noNumber) {
    if (isNumberBox(box))
        return;
    new HeldValue(box);
    // Read on leaving where no leave step of the box's own reads it, so that a text that cannot
    // be read is refused there and then, not only where its value is used.
    onLeaving(
        box,
        [box, noNumber] {
            if (leaveSteps(box) == 1)
                typedBoxText(box, noNumber);
        },
        EnterKey::Stays);
}

bool isNumberBox(const QLineEdit* box) {
    return HeldValue::of(box) != nullptr;
}

QString valueInForce(const QLineEdit* box) {
    const HeldValue* value = HeldValue::of(box);
    Q_ASSERT_X(value, qPrintable(box->objectName()), "read as a number but not made a number box");
    return value ? value->held_ : box->text();
}

} // namespace krv
