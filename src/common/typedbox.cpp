#include "typedbox.h"

#include "dialogs.h"
#include "numbers.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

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

std::optional<QString> typedBoxText(QLineEdit* box) {
    const QString text = box->text();
    const std::optional<QString> typed = typedNumberText(text);
    if (!typed) {
        Dialogs::message(QStringLiteral("The box \"%1\" holds \"%2\", which is not one number. "
                                        "Type it with digits and at most one decimal point or "
                                        "comma.")
                             .arg(boxCaption(box), text),
                         QStringLiteral("Incorrect number"), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, box->window());
        return std::nullopt;
    }
    if (*typed != text)
        box->setText(*typed);
    return typed;
}

bool typedBoxes(std::initializer_list<QLineEdit*> boxes) {
    return std::all_of(boxes.begin(), boxes.end(),
                       [](QLineEdit* box) { return !box || typedBoxText(box); });
}

std::optional<QString> typedTextWhileTyping(const QLineEdit* box) {
    return typedNumberText(box->text());
}

} // namespace krv
