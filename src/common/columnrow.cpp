#include "columnrow.h"

#include "scrollbody.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFrame>
#include <QLayoutItem>
#include <QPalette>
#include <QPoint>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>

namespace krv {

ColumnRow::ColumnRow(QBoxLayout* row, QWidget* parent) : QScrollArea(parent), row_(row) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* content = new QWidget;
    content->setLayout(row_);
    setWidget(content);
    viewport()->setBackgroundRole(QPalette::Window);
    content->installEventFilter(this);
}

void ColumnRow::lineUpWith(const QList<QWidget*>& columns) {
    for (QWidget* column : columns) {
        columns_.append(column);
        column->installEventFilter(this);
    }
    if (columns.isEmpty())
        return;
    body_ = scrollBodyOf(columns.first());
    if (body_) {
        body_->viewport()->installEventFilter(this);
        body_->widget()->installEventFilter(this);
        // Either scrolled sideways (the body by its bar, the row by the focus moving into a
        // control out of view), the other follows.
        connect(body_->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
                &QScrollBar::setValue);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, body_->horizontalScrollBar(),
                &QScrollBar::setValue);
    }
    follow();
}

QList<QWidget*> ColumnRow::columns() const {
    QList<QWidget*> shown;
    for (const QPointer<QWidget>& column : columns_) {
        if (column)
            shown.append(column);
    }
    return shown;
}

QRect ColumnRow::itemPlace(int index, const QWidget* in) const {
    QLayoutItem* item = row_->itemAt(index);
    if (!item)
        return {};
    const QRect place = item->geometry();
    return {widget()->mapTo(in, place.topLeft()), place.size()};
}

QSize ColumnRow::sizeHint() const {
    // What its items ask for, not the margins that line them up with the columns: those follow
    // the window's width, which follows this.
    const QMargins margins = row_->contentsMargins();
    return widget()->sizeHint().expandedTo(widget()->minimumSizeHint()) -
           QSize(margins.left() + margins.right(), 0);
}

QSize ColumnRow::minimumSizeHint() const {
    // It scrolls with the columns: it never holds its window wider than they do.
    return {0, widget()->minimumSizeHint().height()};
}

bool ColumnRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move ||
        event->type() == QEvent::LayoutRequest)
        follow();
    return QScrollArea::eventFilter(watched, event);
}

void ColumnRow::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    follow();
}

void ColumnRow::follow() {
    QWidget* content = widget();
    const QMargins lined = row_->contentsMargins();
    const int least = content->minimumSizeHint().width() - lined.left() - lined.right();
    const int height = std::max(viewport()->height(), content->minimumSizeHint().height());
    const QWidget* across = body_ ? body_->widget() : nullptr;
    bool whole = across && !columns_.isEmpty();
    for (const QPointer<QWidget>& column : columns_)
        whole = whole && column && across->isAncestorOf(column);
    if (!whole) {
        content->resize(std::max(least, viewport()->width()), height);
        return;
    }
    // Where the body's view starts left of this row's, its columns start further right here;
    // and the row reaches as far past its view as the body's content past the body's, so that
    // both scroll as far.
    const QWidget* form = window();
    const int offset =
        body_->viewport()->mapTo(form, QPoint()).x() - viewport()->mapTo(form, QPoint()).x();
    const auto leftOf = [across, offset](const QWidget* column) {
        return column->mapTo(across, QPoint()).x() + offset;
    };
    const int width = std::max(least + std::max(0, leftOf(columns_.first())),
                               across->width() - body_->viewport()->width() + viewport()->width());
    if (content->size() != QSize(width, height))
        content->resize(width, height);
    // The row's margins and gaps are the columns': item i starts where column i does.
    const QWidget* first = columns_.first();
    const QWidget* last = columns_.last();
    const int gap = columns_.size() > 1
                        ? std::max(0, leftOf(columns_.at(1)) - leftOf(first) - first->width())
                        : 0;
    const QMargins margins(std::max(0, leftOf(first)), row_->contentsMargins().top(),
                           std::max(0, width - leftOf(last) - last->width()),
                           row_->contentsMargins().bottom());
    if (row_->contentsMargins() != margins)
        row_->setContentsMargins(margins);
    if (row_->spacing() != gap)
        row_->setSpacing(gap);
    for (int i = 0; i < columns_.size() && i < row_->count(); ++i) {
        const int stretch = std::max(1, columns_.at(i)->width());
        if (row_->stretch(i) != stretch)
            row_->setStretch(i, stretch);
    }
    horizontalScrollBar()->setValue(body_->horizontalScrollBar()->value());
}

} // namespace krv
