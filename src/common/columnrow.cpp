#include "columnrow.h"

#include "scrollbody.h"

#include <QBoxLayout>
#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace krv {

namespace {

// Lives as long as the first column. A column's width changes with the body's, and the width
// the row leaves free with the body's view, which narrows when the scroll bar shows.
class ColumnFollower : public QObject {
public:
    ColumnFollower(QBoxLayout* row, const QList<QWidget*>& columns)
        : QObject(columns.first()), row_(row), columns_(columns),
          body_(scrollBodyOf(columns.first())) {
        for (QWidget* column : columns_)
            column->installEventFilter(this);
        if (body_)
            body_->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow() {
        if (!row_)
            return;
        for (int i = 0; i < columns_.size() && i < row_->count(); ++i)
            row_->setStretch(i, std::max(1, columns_.at(i)->width()));
        const int bar = body_ ? std::max(0, body_->width() - body_->viewport()->width()) : 0;
        QMargins margins = row_->contentsMargins();
        if (margins.right() != bar) {
            margins.setRight(bar);
            row_->setContentsMargins(margins);
        }
    }

    QPointer<QBoxLayout> row_;
    QList<QWidget*> columns_;
    QPointer<ScrollBody> body_;
};

} // namespace

void lineUpWithColumns(QBoxLayout* row, const QList<QWidget*>& columns) {
    if (row && !columns.isEmpty())
        new ColumnFollower(row, columns);
}

} // namespace krv
