#include "leavewatch.h"

#include "closingwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

namespace krv {

namespace {

// The event that takes a box's typing without the focus leaving it: it reaches the box's leave
// watches in the order a loss of its focus does.
QEvent::Type takeEvent() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// Whether `event` to `box` is the user leaving it for another part of the program.
bool leavesBox(const QLineEdit* box, const QEvent* event) {
    if (inClosingWindow(box))
        return false;
    if (event->type() == takeEvent())
        return true;
    if (event->type() != QEvent::FocusOut)
        return false;
    switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::PopupFocusReason:
    // The menu bar's keyboard navigation (Alt): the item chosen in its menu decides.
    case Qt::MenuBarFocusReason:
        return false;
    case Qt::ActiveWindowFocusReason: {
        // Another window of the program is the user going on with the value typed; a modal one
        // (a message box, a file dialog) or another program is not: the user comes back to the
        // box. The window taking the focus is the active one by the time the box hears of it.
        const QWidget* active = QApplication::activeWindow();
        return active && active != box->window() && !QApplication::activeModalWidget();
    }
    default:
        return true;
    }
}

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

const auto typingName = QStringLiteral("krvTyping");

// The user's typing in a box that works on leaving, from the user's first edit until its
// handlers run or the program gives the box a text. One for each such box; every one of them is
// listed, so that a typing is found wherever it stands.
class Typing : public QObject {
public:
    explicit Typing(QLineEdit* box) : QObject(box), box_(box) {
        setObjectName(typingName);
        connect(box, &QLineEdit::textEdited, this, [this] { held_ = true; });
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (!box_->isModified())
                held_ = false;
        });
        all().append(this);
    }
    ~Typing() override { all().removeOne(this); }

    static Typing& of(QLineEdit* box) {
        if (auto* typing = find(box))
            return *typing;
        return *new Typing(box);
    }
    static Typing* find(const QLineEdit* box) {
        return box->findChild<Typing*>(typingName, Qt::FindDirectChildrenOnly);
    }
    static QList<Typing*>& all() {
        static QList<Typing*> typings;
        return typings;
    }

    QLineEdit* box() const { return box_; }
    bool held() const { return held_; }
    void taken() { held_ = false; }

private:
    QLineEdit* box_;
    bool held_ = false;
};

// Whether `object` is `box` or lies inside it (a menu of its own).
bool within(const QObject* object, const QObject* box) {
    for (; object; object = object->parent())
        if (object == box)
            return true;
    return false;
}

// The user's ways of reaching what a box stands for that move no focus, and so leave no box: an
// item chosen in a menu (of the menu bar, a toolbar button or a window's system menu), a shortcut
// (a button's mnemonic among them), a click on a button that takes no focus (a toolbar's). A
// closing item or shortcut (markClosingAction) takes nothing: the typing goes with its window.
class TypingTaker : public QObject {
public:
    using QObject::QObject;

    static void installOnce() {
        static QPointer<TypingTaker> taker;
        if (taker || !QCoreApplication::instance())
            return;
        taker = new TypingTaker(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(taker);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Shortcut:
            // A menu bar's shortcut only opens a menu: the item chosen there decides.
            if (!qobject_cast<QMenuBar*>(watched) &&
                !isClosingAction(qobject_cast<QAction*>(watched)))
                takeTyping(watched);
            break;
        case QEvent::Hide:
            // A menu hides before the item chosen in it runs, that item still its active one.
            if (const auto* menu = qobject_cast<QMenu*>(watched);
                menu && !isClosingAction(menu->activeAction()))
                takeTyping(watched);
            break;
        case QEvent::MouseButtonPress:
            if (const auto* button = qobject_cast<QAbstractButton*>(watched);
                button && !(button->focusPolicy() & Qt::ClickFocus))
                takeTyping(watched);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

const auto watchName = QStringLiteral("krvLeaveStep");

class LeaveWatch : public QObject {
public:
    LeaveWatch(QLineEdit* box, std::function<void()> handler, EnterKey enter)
        : QObject(box), box_(box), typing_(Typing::of(box)), handler_(std::move(handler)),
          enter_(enter) {
        setObjectName(watchName);
        box->installEventFilter(this);
        if (enter == EnterKey::LeavesAfterDefault)
            QObject::connect(box, &QLineEdit::returnPressed, this, &LeaveWatch::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == box_ &&
            (leavesBox(box_, event) || (enter_ == EnterKey::Leaves && isEnter(event)))) {
            const QPointer<LeaveWatch> self(this);
            run();
            // The box went with its window: the event has no one left to reach.
            if (!self)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A handler may close the box's window, and with it this watch.
    void run() {
        typing_.taken();
        const auto work = handler_;
        work();
    }

    const QLineEdit* box_;
    Typing& typing_;
    std::function<void()> handler_;
    EnterKey enter_;
};

} // namespace

void onLeaving(QLineEdit* box, std::function<void()> handler, EnterKey enter) {
    TypingTaker::installOnce();
    new LeaveWatch(box, std::move(handler), enter);
}

int leaveSteps(const QLineEdit* box) {
    return int(box->findChildren<QObject*>(watchName, Qt::FindDirectChildrenOnly).size());
}

bool holdsTyping(const QLineEdit* box) {
    const Typing* typing = Typing::find(box);
    return typing && typing->held();
}

void takeTyping(const QObject* origin) {
    QList<QPointer<QLineEdit>> boxes;
    for (const Typing* typing : std::as_const(Typing::all()))
        if (typing->held() && !within(origin, typing->box()))
            boxes.append(typing->box());
    // A handler may close windows, and other boxes with them.
    for (const QPointer<QLineEdit>& box : std::as_const(boxes)) {
        if (!box || !holdsTyping(box))
            continue;
        QEvent take(takeEvent());
        QCoreApplication::sendEvent(box, &take);
    }
}

} // namespace krv
