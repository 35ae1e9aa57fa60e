#pragma once

#include <QList>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

namespace krv {

// The rows of a window that stay in sight around its scroll body, each named by a control or a
// layout that is, or stands in, an item of the window's top box layout. `head` ends with the item
// of its last name: it and every item before it stand above the body (a tab bar, a command row
// that heads the window). `command` starts with the item of its first name: it and every item
// after it stand below the body (the buttons the user works the window with). Whatever is added
// between the two scrolls with the body.
struct KeptRows {
    QList<const QObject*> head = {};
    QList<const QObject*> command = {};
};

// The body of a window that must never be larger than the room it stands in. Where there is
// room it asks for the whole of its content, so that nothing scrolls and the window looks as
// designed; given less, its content gives up what room it can spare, and only where that is not
// enough does it scroll. The least it asks for is a line of its content, so that a larger font or
// display scale can never push its window past the workspace, and a window made shorter still
// shows what it holds. It draws no frame of its own: unscrolled,
// the window looks as if it had none.
class ScrollBody : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollBody(QWidget* content, QWidget* parent = nullptr, KeptRows kept = {});

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The directions in which the body scrolls when it is given that size: only those in which
    // its content's least size does not fit.
    Qt::Orientations scrollsIn(const QSize& size) const;

    // The height it would like at that width: its content's, and a scroll bar's across it where
    // the content is wider than that.
    int wantedHeight(int width) const;

    // The controls of the command row its window keeps in sight below it.
    QList<QWidget*> commandRow() const;
    // The controls of the rows its window keeps in sight above it.
    QList<QWidget*> headRow() const;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void chooseScrollBars();

    KeptRows kept_;
};

// Moves what the form's top box layout holds into a scroll body, but for the rows it keeps in
// sight, which stay above and below the body, outside it. The content keeps the layout, its
// margins and its spacing, so where there is room the form looks as before. The kept rows are
// never given less than their least size (see BodyLayout): a row of controls side by side that
// the window is too narrow for stands them one under another. Returns the body.
// A name that is not in the layout stops the program: the window would hide its command row.
ScrollBody* wrapInScrollBody(QWidget* form, const KeptRows& kept = {});

// The size of a window with scroll bodies in a room, from the size it would take: where the room
// is too short for it, its bodies scroll down and the window takes their scroll bar's width too,
// as far as the room has it (and the height of a bar across where it is too narrow). Never larger
// than the room.
QSize sizeInRoom(const QWidget* window, const QSize& wanted, const QSize& room);

// The window at `size`, widened where one of its bodies scrolls down at that size until the
// body's content has the width it asks for beside the scroll bar, as far as `room` has the
// width: the bar takes its width from the room, never from the content, which would then be
// narrowed or scroll across too. Its height is left as it is.
QSize withRoomForScrollBars(const QWidget* window, const QSize& size, const QSize& room);

// The directions in which the window shows more of what it holds when given more room than its
// content asks for: those of each list, text or table shown in it. In any other direction more
// room is only empty space.
Qt::Orientations growsIn(const QWidget* window);

// The controls shown in the rows the window keeps in sight around its scroll bodies, heads and
// command rows: what the user works the window with, which a window beside it leaves in sight.
QList<QWidget*> keptRowControls(const QWidget* window);

// The scroll body a control stands in, or nullptr when it stands in none.
ScrollBody* scrollBodyOf(const QWidget* control);

// Brings the window's layouts up to date with the controls shown or hidden in its bodies since
// they were last laid out: the window's own layout keeps a body's size as it was until told, so
// a window sized at once would take the size its content had before.
void settleBodies(QWidget* window);

} // namespace krv
