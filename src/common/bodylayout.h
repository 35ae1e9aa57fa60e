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
    // A row of controls side by side that stacks them where the width is short, or a column of
    // rows that holds such a row: a kept row, or one standing in another (a row of rows stacks
    // the outer first, then each inner one that its width still cannot hold).
    struct Line {
        QLayoutItem* item = nullptr;
        QLayoutItem* row = nullptr; // the group's item it stands in: itself, or a column of rows
        const QLayout* group = nullptr;
        QPointer<QBoxLayout> layout;
        QPointer<QWidget> holder; // the control whose layout it is, or null
        QBoxLayout::Direction across = QBoxLayout::LeftToRight; // as built
        QSize lineLeast;  // side by side, its own and every row's in it
        QSize lineWanted; // the same
    };
    struct Heights {
        int least = 0;
        int wanted = 0;
    };

    void findLines(const QLayout* group, QLayoutItem* row, QLayoutItem* item);
    static bool acrossAsBuilt(const Line& line);
    bool stacked(const Line& line) const;
    bool allAsBuilt(const Line& line) const;
    void measure(Line& line) const;
    void measureAll() const;
    QMargins marginsOf(const Line& line) const;
    int itemLeastWidth(const QLayoutItem* item) const;
    int leastWidth(const Line& line) const;
    int stackedWidth(const Line& line) const;
    Heights itemHeights(const QLayoutItem* item, int width) const;
    Heights lineHeights(const Line& line, int width) const;
    Heights groupHeights(const QBoxLayout* group, int width) const;
    int groupLeastWidth(const QBoxLayout* group) const;
    int groupSpacing(const QBoxLayout* group) const;
    bool arrangeLine(Line& line, int width);
    bool arrange(QBoxLayout* group, int width);
    const Line* lineOf(const QLayoutItem* item) const;
    Line* lineOf(const QLayoutItem* item);

    QPointer<QBoxLayout> head_;
    QPointer<QBoxLayout> command_;
    mutable QList<Line> lines_;
};

} // namespace krv
