#include "scrollbody.h"

#include "bodylayout.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QEvent>
#include <QScrollBar>
#include <QSizePolicy>
#include <QStyle>
#include <algorithm>

namespace krv {

ScrollBody::ScrollBody(QWidget* content, QWidget* parent, KeptRows kept)
    : QScrollArea(parent), kept_(std::move(kept)) {
    setObjectName(QStringLiteral("ScrollBody"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content);
    // The content paints the form's own background; the viewport shows where it ends.
    viewport()->setBackgroundRole(QPalette::Window);
}

QSize ScrollBody::sizeHint() const {
    // The whole content, never the few dozen lines a scroll area asks for by default: where the
    // workspace has room, the window stands as large as its content and nothing scrolls.
    const QWidget* content = widget();
    if (!content)
        return QScrollArea::sizeHint();
    const int frame = 2 * frameWidth();
    QSize whole = content->sizeHint().expandedTo(content->minimumSizeHint());
    // A layout's preferred height leaves out what its wrapped texts need at its preferred width.
    whole.setHeight(std::max(whole.height(), content->heightForWidth(whole.width())));
    return whole + QSize(frame, frame);
}

QSize ScrollBody::minimumSizeHint() const {
    // A few characters across beside a scroll bar, and a line of content above a bar across (or
    // beside a bar down, with its two arrows): what any window can give, and all that a window
    // in a short room, made shorter to leave the rows beside it in sight, needs to give.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int line = widget() ? widget()->fontMetrics().height() : fontMetrics().height();
    const QSize least(3 * bar + 4 * line, bar + line);
    const QWidget* content = widget();
    return content ? least.boundedTo(content->minimumSizeHint().expandedTo(QSize(1, 1)) +
                                     QSize(bar, bar))
                   : least;
}

bool ScrollBody::event(QEvent* event) {
    // The content's size hints changed (a control shown or hidden, another font or style).
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::StyleChange)
        chooseScrollBars();
    return QScrollArea::event(event);
}

void ScrollBody::resizeEvent(QResizeEvent* event) {
    chooseScrollBars();
    QScrollArea::resizeEvent(event);
}

Qt::Orientations ScrollBody::scrollsIn(const QSize& size) const {
    // A scroll area scrolls as soon as its content is given less than it would like, even where
    // the content could give up the difference as a layout does: a window one pixel short of
    // its content's preferred height would scroll. The body scrolls only where the content's
    // least size, or its height at the body's width, does not fit, so that a window with room to
    // spare never shows a scroll bar and a body never cuts what it holds.
    const QWidget* content = widget();
    if (!content)
        return {};
    const QSize least = content->minimumSizeHint().expandedTo(content->minimumSize());
    // Text that wraps takes more lines in a narrower body, and a scroll area gives its content
    // the whole height it needs at the width it has: a body shorter than that cuts its content
    // unless it scrolls.
    const auto leastHeight = [&](int width) {
        return std::max(least.height(), content->heightForWidth(width));
    };
    const int frame = 2 * frameWidth();
    const QSize room = size - QSize(frame, frame);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The content is never narrower than its least width: it scrolls across instead.
    bool tall = leastHeight(std::max(room.width(), least.width())) > room.height();
    const bool wide = least.width() > room.width() - (tall ? bar : 0);
    const int across = std::max(room.width() - (tall ? bar : 0), least.width());
    tall = tall || leastHeight(across) > room.height() - (wide ? bar : 0);
    Qt::Orientations directions;
    directions.setFlag(Qt::Vertical, tall);
    directions.setFlag(Qt::Horizontal, wide);
    return directions;
}

int ScrollBody::wantedHeight(int width) const {
    const int height = sizeHint().height();
    if (!(scrollsIn(QSize(width, height)) & Qt::Horizontal))
        return height;
    return height + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void ScrollBody::chooseScrollBars() {
    const Qt::Orientations directions = scrollsIn(size());
    setVerticalScrollBarPolicy(directions & Qt::Vertical ? Qt::ScrollBarAlwaysOn
                                                         : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(directions & Qt::Horizontal ? Qt::ScrollBarAlwaysOn
                                                             : Qt::ScrollBarAlwaysOff);
}

namespace {

void addControls(const QObject* named, QList<QWidget*>& controls) {
    if (named->isWidgetType()) {
        controls.append(const_cast<QWidget*>(static_cast<const QWidget*>(named)));
        return;
    }
    const auto* layout = qobject_cast<const QLayout*>(named);
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget())
            addControls(item->widget(), controls);
        else if (item->layout())
            addControls(item->layout(), controls);
    }
}

} // namespace

QList<QWidget*> ScrollBody::commandRow() const {
    QList<QWidget*> controls;
    for (const QObject* named : kept_.command)
        addControls(named, controls);
    return controls;
}

QList<QWidget*> ScrollBody::headRow() const {
    QList<QWidget*> controls;
    for (const QObject* named : kept_.head)
        addControls(named, controls);
    return controls;
}

bool ScrollBody::viewportEvent(QEvent* event) {
    // The content asked for another size (a longer text, a row shown): the window's layout asks
    // this body again, or its cached hint would keep the window at the content's old size.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        chooseScrollBars();
    }
    return QScrollArea::viewportEvent(event);
}

namespace {

// A row of taken layout items in a layout of its own, their owner now that layout.
QVBoxLayout* rowOf(const QList<QLayoutItem*>& items, const QMargins& margins, int spacing) {
    auto* row = new QVBoxLayout;
    row->setContentsMargins(margins);
    row->setSpacing(spacing);
    for (QLayoutItem* item : items) {
        // A taken row or control is added anew, so that its owner becomes the new layout.
        if (QLayout* layout = item->layout()) {
            row->addLayout(layout);
        } else if (QWidget* control = item->widget()) {
            row->addWidget(control, 0, item->alignment());
            delete item;
        } else {
            row->addItem(item);
        }
    }
    return row;
}

} // namespace

namespace {

// Whether the layout item is the named control or layout, or holds it.
bool holds(QLayoutItem* item, const QObject* named) {
    if (QWidget* control = item->widget())
        return control == named ||
               (named->isWidgetType() && control->isAncestorOf(static_cast<const QWidget*>(named)));
    QLayout* layout = item->layout();
    if (!layout)
        return false;
    if (layout == named)
        return true;
    for (int i = 0; i < layout->count(); ++i) {
        if (holds(layout->itemAt(i), named))
            return true;
    }
    return false;
}

// The index of the item of the top layout that holds the named control or layout.
int itemHolding(const QLayout* layout, const QObject* named, const QWidget* form) {
    for (int i = 0; i < layout->count(); ++i) {
        if (holds(layout->itemAt(i), named))
            return i;
    }
    qFatal("%s keeps in sight a row that is not in its layout: %s", qPrintable(form->objectName()),
           qPrintable(named->objectName()));
}

} // namespace

ScrollBody* wrapInScrollBody(QWidget* form, const KeptRows& kept) {
    // Rows are kept in sight from a box layout; without any, a grid goes into the body whole.
    QLayout* old = form->layout();
    if (!old ||
        (!qobject_cast<QBoxLayout*>(old) && (!kept.head.isEmpty() || !kept.command.isEmpty())))
        qFatal("%s has no box layout to wrap", qPrintable(form->objectName()));
    int headItems = 0;
    for (const QObject* named : kept.head)
        headItems = std::max(headItems, itemHolding(old, named, form) + 1);
    int commandItems = 0;
    for (const QObject* named : kept.command)
        commandItems = std::max(commandItems, old->count() - itemHolding(old, named, form));
    if (headItems + commandItems > old->count())
        qFatal("%s keeps a row in sight both above and below its body",
               qPrintable(form->objectName()));
    QList<QLayoutItem*> command;
    for (int i = 0; i < commandItems; ++i)
        command.prepend(old->takeAt(old->count() - 1));
    QList<QLayoutItem*> head;
    for (int i = 0; i < headItems; ++i)
        head.append(old->takeAt(0));
    // Every row kept in sight, the body has nothing to show: it takes no room, and the rows
    // keep the window's margin at its foot.
    bool empty = true;
    for (int i = 0; i < old->count(); ++i)
        empty = empty && old->itemAt(i)->spacerItem();
    const QMargins margins = old->contentsMargins();
    auto* content = new QWidget;
    content->setObjectName(form->objectName().isEmpty()
                               ? QStringLiteral("ScrollContent")
                               : form->objectName() + QStringLiteral("Content"));
    // Taking the layout moves the controls it manages onto the content with it.
    content->setLayout(old);
    old->setContentsMargins(margins.left(), head.isEmpty() ? margins.top() : 0, margins.right(),
                            command.isEmpty() ? margins.bottom() : 0);
    auto* body = new ScrollBody(content, form, kept);
    const int spacing = old->spacing() >= 0
                            ? old->spacing()
                            : form->style()->layoutSpacing(QSizePolicy::DefaultType,
                                                           QSizePolicy::DefaultType, Qt::Vertical);
    QVBoxLayout* headRows = head.isEmpty()
                                ? nullptr
                                : rowOf(head,
                                        QMargins(margins.left(), margins.top(), margins.right(),
                                                 empty && command.isEmpty() ? margins.bottom() : 0),
                                        spacing);
    QVBoxLayout* commandRows =
        command.isEmpty()
            ? nullptr
            : rowOf(command,
                    QMargins(margins.left(), empty && head.isEmpty() ? margins.top() : 0,
                             margins.right(), margins.bottom()),
                    spacing);
    new BodyLayout(form, headRows, body, commandRows, spacing);
    if (empty)
        body->hide();
    return body;
}

namespace {

// The visible scroll bodies of the window.
QList<const ScrollBody*> shownBodies(const QWidget* window) {
    QList<const ScrollBody*> shown;
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (body->isVisibleTo(window))
            shown.append(body);
    }
    return shown;
}

int barExtent(const ScrollBody* body) {
    return body->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, body);
}

// What of the window stands around the body, as the size hints have it: its frame, its margins
// and the rows kept in sight. Its geometry is no guide: a window just shown or with a page just
// turned is laid out later.
QSize aroundBody(const QWidget* window, const ScrollBody* body) {
    return (window->sizeHint() - body->sizeHint()).expandedTo(QSize(0, 0));
}

} // namespace

QSize withRoomForScrollBars(const QWidget* window, const QSize& size, const QSize& room) {
    int width = size.width();
    for (const ScrollBody* body : shownBodies(window)) {
        const QSize around = aroundBody(window, body);
        if (body->scrollsIn(size - around) & Qt::Vertical)
            width = std::max(width, around.width() + body->sizeHint().width() + barExtent(body));
    }
    if (room.isValid())
        width = std::min(width, std::max(size.width(), room.width()));
    return {width, size.height()};
}

QSize sizeInRoom(const QWidget* window, const QSize& wanted, const QSize& room) {
    if (!room.isValid())
        return wanted;
    int across = 0;
    for (const ScrollBody* body : shownBodies(window))
        across = std::max(across, barExtent(body));
    QSize size = wanted;
    // Text that wraps may need more lines at that width than the window's preferred height has,
    // and a kept row too wide for the room stands its controls one under another: both at the
    // width the window gets.
    if (window->hasHeightForWidth())
        size.setHeight(
            std::max(size.height(), window->heightForWidth(std::min(size.width(), room.width()))));
    // So may a body's: it gives its content the height that needs at the body's width.
    for (const ScrollBody* body : shownBodies(window)) {
        const QSize around = aroundBody(window, body);
        const int frame = 2 * body->frameWidth();
        const int high = body->widget()->heightForWidth(size.width() - around.width() - frame);
        size.setHeight(std::max(size.height(), around.height() + high + frame));
    }
    if (wanted.width() > room.width())
        size.rheight() += across;
    return withRoomForScrollBars(window, size.boundedTo(room), room);
}

Qt::Orientations growsIn(const QWidget* window) {
    Qt::Orientations directions;
    for (const QAbstractScrollArea* view : window->findChildren<QAbstractScrollArea*>()) {
        if (qobject_cast<const ScrollBody*>(view) || !view->isVisibleTo(window))
            continue;
        directions |= view->sizePolicy().expandingDirections();
    }
    return directions;
}

QList<QWidget*> keptRowControls(const QWidget* window) {
    QList<QWidget*> controls;
    // A body with nothing to hold is hidden, its rows not: a page's rows are hidden with it.
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        for (QWidget* control : body->headRow() + body->commandRow()) {
            if (control->isVisibleTo(window) && !controls.contains(control))
                controls.append(control);
        }
    }
    return controls;
}

ScrollBody* scrollBodyOf(const QWidget* control) {
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* body = qobject_cast<ScrollBody*>(w))
            return body;
    }
    return nullptr;
}

void settleBodies(QWidget* window) {
    for (ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (QLayout* layout = body->widget() ? body->widget()->layout() : nullptr)
            layout->activate();
        body->updateGeometry();
    }
    if (QLayout* layout = window->layout())
        layout->activate();
}

} // namespace krv
