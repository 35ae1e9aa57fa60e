#include "bodylayout.h"

#include "scrollbody.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QMargins>
#include <QRect>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QWidgetItem>
#include <algorithm>
#include <utility>

namespace krv {

namespace bodyrows {

bool across(QBoxLayout::Direction direction) {
    return direction == QBoxLayout::LeftToRight || direction == QBoxLayout::RightToLeft;
}

// A control that only holds rows: a plain one, a frame or a group box, never a control with
// parts of its own laid out inside it.
bool holdsRows(const QWidget* control) {
    return control->metaObject() == &QWidget::staticMetaObject ||
           control->metaObject() == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(control);
}

// The box layout that a kept row is or holds, and the control holding it, if any.
QBoxLayout* boxOf(QLayoutItem* row, QWidget** holder) {
    *holder = nullptr;
    QLayout* layout = row->layout();
    if (QWidget* control = row->widget()) {
        layout = holdsRows(control) ? control->layout() : nullptr;
        *holder = control;
    }
    return qobject_cast<QBoxLayout*>(layout);
}

// The width a group box's title needs, which its rows stacked must leave it; 0 for any other.
int titleWidth(const QWidget* holder) {
    const auto* box = qobject_cast<const QGroupBox*>(holder);
    if (!box || box->title().isEmpty())
        return 0;
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QFontMetrics metrics(box->font());
    const QSize title(metrics.horizontalAdvance(box->title()) + metrics.horizontalAdvance(u' '),
                      metrics.height());
    return box->style()->sizeFromContents(QStyle::CT_GroupBox, &option, title, box).width();
}

// The gap between two controls one under another in the row.
int downwardGap(const QBoxLayout* row, const QWidget* form) {
    if (row->spacing() >= 0)
        return row->spacing();
    const int gap = form->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, form);
    return gap >= 0 ? gap
                    : form->style()->layoutSpacing(QSizePolicy::DefaultType,
                                                   QSizePolicy::DefaultType, Qt::Vertical);
}

// The gaps between the shown items of the layout.
int gapsBetween(const QLayout* layout, int gap) {
    int shown = 0;
    for (int i = 0; i < layout->count(); ++i)
        shown += layout->itemAt(i)->isEmpty() ? 0 : 1;
    return std::max(0, shown - 1) * gap;
}

} // namespace bodyrows

BodyLayout::BodyLayout(QWidget* form, QBoxLayout* head, QWidget* body, QBoxLayout* command,
                       int spacing)
    : QVBoxLayout(form), head_(head), command_(command) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
    if (head_)
        addLayout(head_);
    addWidget(body, 1);
    if (command_)
        addLayout(command_);
    for (QBoxLayout* group : {head, command}) {
        for (int i = 0; group && i < group->count(); ++i)
            findLines(group, group->itemAt(i), group->itemAt(i));
    }
}

void BodyLayout::findLines(const QLayout* group, QLayoutItem* row, QLayoutItem* item) {
    QWidget* holder = nullptr;
    QBoxLayout* box = bodyrows::boxOf(item, &holder);
    if (!box)
        return;
    lines_.append({item, row, group, box, holder, box->direction(), {}, {}});
    // Each of its items may be a row, or a column of rows, that stacks in turn.
    for (int i = 0; i < box->count(); ++i)
        findLines(group, row, box->itemAt(i));
}

bool BodyLayout::acrossAsBuilt(const Line& line) {
    return bodyrows::across(line.across);
}

bool BodyLayout::stacked(const Line& line) const {
    return acrossAsBuilt(line) && line.layout && !bodyrows::across(line.layout->direction());
}

bool BodyLayout::allAsBuilt(const Line& line) const {
    if (!line.layout || line.layout->direction() != line.across)
        return false;
    for (int i = 0; i < line.layout->count(); ++i) {
        const Line* inner = lineOf(line.layout->itemAt(i));
        if (inner && !allAsBuilt(*inner))
            return false;
    }
    return true;
}

void BodyLayout::measure(Line& line) const {
    // As built, the row itself says what it needs; with it or a row in it stacked, it keeps what
    // it last said.
    if (!acrossAsBuilt(line) || !allAsBuilt(line))
        return;
    line.lineLeast = line.item->minimumSize();
    line.lineWanted = line.item->sizeHint().expandedTo(line.lineLeast);
}

void BodyLayout::measureAll() const {
    for (Line& line : lines_)
        measure(line);
}

QMargins BodyLayout::marginsOf(const Line& line) const {
    QMargins margins = line.layout->contentsMargins();
    if (line.holder)
        margins += line.holder->contentsMargins();
    return margins;
}

int BodyLayout::itemLeastWidth(const QLayoutItem* item) const {
    const Line* line = lineOf(item);
    return line ? leastWidth(*line) : item->minimumSize().width();
}

int BodyLayout::stackedWidth(const Line& line) const {
    // Its items one under another, each as narrow as it can be, and its title, let it be.
    int widest = 0;
    bool rows = false;
    for (int i = 0; i < line.layout->count(); ++i) {
        const QLayoutItem* item = line.layout->itemAt(i);
        rows = rows || lineOf(item);
        if (!item->isEmpty())
            widest = std::max(widest, itemLeastWidth(item));
    }
    // A column with no row in it is as narrow as it says.
    if (!acrossAsBuilt(line) && !rows)
        return line.item->minimumSize().width();
    const QMargins margins = marginsOf(line);
    return std::max(widest + margins.left() + margins.right(), bodyrows::titleWidth(line.holder));
}

int BodyLayout::leastWidth(const Line& line) const {
    if (!line.layout)
        return line.item->minimumSize().width();
    if (!acrossAsBuilt(line))
        return stackedWidth(line);
    return std::min(line.lineLeast.width(), stackedWidth(line));
}

const BodyLayout::Line* BodyLayout::lineOf(const QLayoutItem* item) const {
    for (const Line& line : lines_) {
        if (line.item == item && line.layout)
            return &line;
    }
    return nullptr;
}

BodyLayout::Line* BodyLayout::lineOf(const QLayoutItem* item) {
    return const_cast<Line*>(std::as_const(*this).lineOf(item));
}

BodyLayout::Heights BodyLayout::itemHeights(const QLayoutItem* item, int width) const {
    if (const Line* line = lineOf(item))
        return lineHeights(*line, width);
    if (item->hasHeightForWidth())
        return {item->heightForWidth(width), item->heightForWidth(width)};
    return {item->minimumSize().height(), item->sizeHint().height()};
}

BodyLayout::Heights BodyLayout::lineHeights(const Line& line, int width) const {
    const QMargins margins = line.layout->contentsMargins() +
                             (line.holder ? line.holder->contentsMargins() : QMargins());
    const int inner = width - margins.left() - margins.right();
    if (acrossAsBuilt(line)) {
        if (width >= line.lineLeast.width() || stackedWidth(line) >= line.lineLeast.width())
            return {line.lineLeast.height(), line.lineWanted.height()};
        // Stacked: its items one under another, each at the row's width.
        const int gap = bodyrows::downwardGap(line.layout, parentWidget());
        Heights heights{margins.top() + margins.bottom(), margins.top() + margins.bottom()};
        bool first = true;
        for (int i = 0; i < line.layout->count(); ++i) {
            const QLayoutItem* item = line.layout->itemAt(i);
            if (item->isEmpty())
                continue;
            const Heights own = itemHeights(item, inner);
            heights.least += own.least + (first ? 0 : gap);
            heights.wanted += own.wanted + (first ? 0 : gap);
            first = false;
        }
        return heights;
    }
    // A column of rows is as much taller as its rows are at that width than they are now.
    Heights heights{line.item->minimumSize().height(), line.item->sizeHint().height()};
    if (line.item->hasHeightForWidth())
        heights = {line.item->heightForWidth(width), line.item->heightForWidth(width)};
    for (int i = 0; i < line.layout->count(); ++i) {
        const QLayoutItem* item = line.layout->itemAt(i);
        if (item->isEmpty() || !lineOf(item))
            continue;
        const Heights at = itemHeights(item, inner);
        heights.least += at.least - item->minimumSize().height();
        heights.wanted += at.wanted - item->sizeHint().height();
    }
    return heights;
}

int BodyLayout::groupSpacing(const QBoxLayout* group) const {
    return std::max(0, group->spacing());
}

BodyLayout::Heights BodyLayout::groupHeights(const QBoxLayout* group, int width) const {
    const QMargins margins = group->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    Heights heights{margins.top() + margins.bottom(), margins.top() + margins.bottom()};
    bool first = true;
    for (int i = 0; i < group->count(); ++i) {
        const QLayoutItem* row = group->itemAt(i);
        if (row->isEmpty())
            continue;
        const Heights own = itemHeights(row, inner);
        const int gap = first ? 0 : groupSpacing(group);
        heights.least += own.least + gap;
        heights.wanted += own.wanted + gap;
        first = false;
    }
    return heights;
}

int BodyLayout::groupLeastWidth(const QBoxLayout* group) const {
    int widest = 0;
    for (int i = 0; i < group->count(); ++i)
        widest = std::max(widest, itemLeastWidth(group->itemAt(i)));
    const QMargins margins = group->contentsMargins();
    return widest + margins.left() + margins.right();
}

QSize BodyLayout::sizeHint() const {
    measureAll();
    QSize hint(0, bodyrows::gapsBetween(this, spacing()));
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty())
            continue;
        QSize own = item->sizeHint();
        if (const auto* group = qobject_cast<const QBoxLayout*>(item->layout())) {
            // As the rows were built, side by side: not as they stand stacked in a narrow window.
            const QMargins margins = group->contentsMargins();
            own = QSize(0, margins.top() + margins.bottom() +
                               bodyrows::gapsBetween(group, groupSpacing(group)));
            for (int r = 0; r < group->count(); ++r) {
                const QLayoutItem* row = group->itemAt(r);
                if (row->isEmpty())
                    continue;
                const Line* line = lineOf(row);
                const QSize rowHint =
                    line && acrossAsBuilt(*line) ? line->lineWanted : row->sizeHint();
                own.setWidth(std::max(own.width(), rowHint.width()));
                own.rheight() += rowHint.height();
            }
            own.rwidth() += margins.left() + margins.right();
        }
        hint = QSize(std::max(hint.width(), own.width()), hint.height() + own.height());
    }
    return hint;
}

QSize BodyLayout::minimumSize() const {
    measureAll();
    QSize least(0, bodyrows::gapsBetween(this, spacing()));
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty())
            continue;
        const auto* group = qobject_cast<const QBoxLayout*>(item->layout());
        const QSize own =
            group ? QSize(groupLeastWidth(group), groupHeights(group, QLAYOUTSIZE_MAX).least)
                  : item->minimumSize();
        least = QSize(std::max(least.width(), own.width()), least.height() + own.height());
    }
    return least;
}

bool BodyLayout::hasHeightForWidth() const {
    return !lines_.isEmpty() || (head_ && head_->hasHeightForWidth()) ||
           (command_ && command_->hasHeightForWidth());
}

int BodyLayout::heightForWidth(int width) const {
    measureAll();
    int height = bodyrows::gapsBetween(this, spacing());
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty())
            continue;
        const auto* group = qobject_cast<const QBoxLayout*>(item->layout());
        height += group ? groupHeights(group, width).wanted : item->sizeHint().height();
    }
    return height;
}

bool BodyLayout::arrangeLine(Line& line, int width) {
    if (!line.layout)
        return false;
    measure(line);
    bool stack = false;
    if (acrossAsBuilt(line))
        stack = width < line.lineLeast.width() && stackedWidth(line) < line.lineLeast.width();
    const QMargins margins = marginsOf(line);
    // Side by side, every row in it has the room it was built with; stacked, each has the width.
    const int inner =
        acrossAsBuilt(line) && !stack ? QLAYOUTSIZE_MAX : width - margins.left() - margins.right();
    bool changed = false;
    const QBoxLayout::Direction direction = stack ? QBoxLayout::TopToBottom : line.across;
    if (line.layout->direction() != direction) {
        line.layout->setDirection(direction);
        // What holds the row keeps its sizes until told: the layouts around it, and the controls
        // it stands in up to the window.
        for (QObject* outer = line.layout->parent(); qobject_cast<QLayout*>(outer);
             outer = outer->parent())
            static_cast<QLayout*>(outer)->invalidate();
        for (QWidget* control = line.layout->parentWidget(); control && control != parentWidget();
             control = control->parentWidget()) {
            if (QLayout* layout = control->layout())
                layout->invalidate();
            control->updateGeometry();
        }
        changed = true;
    }
    for (int i = 0; i < line.layout->count(); ++i) {
        if (Line* inside = lineOf(line.layout->itemAt(i)))
            changed = arrangeLine(*inside, inner) || changed;
    }
    return changed;
}

bool BodyLayout::arrange(QBoxLayout* group, int width) {
    if (!group)
        return false;
    const QMargins margins = group->contentsMargins();
    const int inner = width - margins.left() - margins.right();
    bool changed = false;
    for (int i = 0; i < group->count(); ++i) {
        if (Line* line = lineOf(group->itemAt(i)))
            changed = arrangeLine(*line, inner) || changed;
    }
    if (changed)
        group->invalidate();
    return changed;
}

void BodyLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const int width = rect.width();
    arrange(head_, width);
    arrange(command_, width);
    struct Share {
        QLayoutItem* item;
        bool rows;
        int least;
        int wanted;
        int stretch;
        int height = 0;
    };
    QList<Share> shares;
    for (int i = 0; i < count(); ++i) {
        QLayoutItem* item = itemAt(i);
        if (item->isEmpty())
            continue;
        if (const auto* group = qobject_cast<const QBoxLayout*>(item->layout())) {
            const Heights heights = groupHeights(group, width);
            shares.append({item, true, heights.least, heights.wanted, stretch(i)});
        } else {
            // A body scrolling sideways would like the height of its bar across too.
            const auto* body = qobject_cast<const ScrollBody*>(item->widget());
            const int wanted = body ? body->wantedHeight(width) : item->sizeHint().height();
            shares.append({item, false, item->minimumSize().height(),
                           std::max(item->minimumSize().height(), wanted), stretch(i)});
        }
    }
    if (shares.isEmpty())
        return;
    // The rows take their least height first, and the body what the window has beyond it, down
    // to nothing: it scrolls, and the rows are never squeezed. Then the body its least, the rows
    // what they would like and the body what it would like; the rest goes by stretch factors.
    int rest = rect.height() - bodyrows::gapsBetween(this, spacing());
    const auto give = [&rest, &shares](bool rows, bool wanted) {
        for (Share& share : shares) {
            if (share.rows != rows)
                continue;
            const int more = std::clamp(
                rest, 0, std::max(0, (wanted ? share.wanted : share.least) - share.height));
            share.height += more;
            rest -= more;
        }
    };
    give(true, false);
    give(false, false);
    give(true, true);
    give(false, true);
    int stretches = 0;
    for (const Share& share : shares)
        stretches += share.stretch;
    if (rest > 0 && stretches > 0) {
        int left = rest;
        for (Share& share : shares) {
            const int more = share.stretch * rest / stretches;
            share.height += more;
            left -= more;
        }
        for (auto it = shares.rbegin(); it != shares.rend(); ++it) {
            if (it->stretch > 0) {
                it->height += left;
                break;
            }
        }
    } else if (rest > 0) {
        // No stretch: a box of rows gives its last rows the room.
        shares.last().height += rest;
    }
    int y = rect.y();
    for (const Share& share : shares) {
        share.item->setGeometry(QRect(rect.x(), y, width, share.height));
        y += share.height + spacing();
    }
}

} // namespace krv
