#pragma once

#include <QBoxLayout>
#include <QLayout>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace krv {

// The top layout of a window with a scroll body: the rows it keeps in sight above the body (its
// head), the body, and the rows below it (its command row), each group a vertical box of rows.
// The kept rows are never given less than their least size: they take their height before the
// body, which gives up what the window lacks and scrolls; and a row of controls side by side
// that the window's width cannot hold stands its controls one under another instead, so that
// none is squeezed, covers another or stands past the window's edge. Where there is room the
// window looks as the rows were built.
//
// As a vertical box, its items are the head, the body and the command row in that order (a
// missing group left out), and their stretch factors share out the height the window has beyond
// what they would like: the body's alone unless set otherwise.
class BodyLayout : public QVBoxLayout {
public:
    // Takes the groups; `head` and `command` may be null.
    BodyLayout(QWidget* form, QBoxLayout* head, QWidget* body, QBoxLayout* command, int spacing);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // A row of controls side by side that stacks them where the width is short.
    struct Line {
        QLayoutItem* item = nullptr;
        QLayoutItem* row = nullptr; // the group's item it stands in: itself, or a column of rows
        const QLayout* group = nullptr;
        QPointer<QBoxLayout> layout;
        QPointer<QWidget> holder; // the control whose layout it is, or null
        QBoxLayout::Direction across = QBoxLayout::LeftToRight;
        int inset = 0; // the width the row's column takes around it
        QSize lineLeast;
        QSize lineWanted;
    };
    struct Heights {
        int least = 0;
        int wanted = 0;
    };

    void findLines(const QLayout* group, QLayoutItem* row, QLayoutItem* item, int inset);
    bool stacked(const Line& line) const;
    void measure(Line& line) const;
    QMargins marginsOf(const Line& line) const;
    int stackedWidth(const Line& line) const;
    int stackedHeight(const Line& line, int width) const;
    Heights lineHeights(const Line& line, int width) const;
    QSize rowLeast(const QLayoutItem* row) const;
    Heights rowHeights(const QLayoutItem* row, int width) const;
    Heights groupHeights(const QBoxLayout* group, int width) const;
    int groupLeastWidth(const QBoxLayout* group) const;
    int groupSpacing(const QBoxLayout* group) const;
    bool arrange(QBoxLayout* group, int width);
    const Line* lineOf(const QLayoutItem* row) const;

    QPointer<QBoxLayout> head_;
    QPointer<QBoxLayout> command_;
    mutable QList<Line> lines_;
};

} // namespace krv
