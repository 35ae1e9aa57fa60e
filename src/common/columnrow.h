#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QScrollArea>
#include <QSize>

class QBoxLayout;
class QEvent;
class QObject;
class QWidget;

namespace krv {

class ScrollBody;

// A row kept in sight below a scroll body whose items stand each under one of the columns side
// by side in the body: item i of the row takes column i's place and width. Where the body
// scrolls sideways the row scrolls with it, so that each item stays under its column rather
// than being squeezed into the width in view; it shows no scroll bar of its own. The row's own
// layout cannot share the columns' layout, which scrolls down with the body too.
class ColumnRow : public QScrollArea {
    Q_OBJECT
public:
    // Takes the row's layout into the row.
    explicit ColumnRow(QBoxLayout* row, QWidget* parent = nullptr);

    // Lines the items up with the columns, from now on; once the columns stand in their body.
    void lineUpWith(const QList<QWidget*>& columns);

    // The columns it follows, and the place of its item `index` in the coordinates of `in`.
    QList<QWidget*> columns() const;
    QRect itemPlace(int index, const QWidget* in) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    QBoxLayout* row_;
    QList<QPointer<QWidget>> columns_;
    QPointer<ScrollBody> body_;
};

} // namespace krv
