#include "common/closingwindow.h"
#include "common/leavewatch.h"
#include "waitlimit.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace krv;

Q_DECLARE_METATYPE(krv::EnterKey)

namespace {

// A window with a box that counts its leave steps, and a second box to leave it for.
struct Window {
    explicit Window(EnterKey enter = EnterKey::Leaves) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        onLeaving(
            box, [this] { ++leaves; }, enter);
    }
    void focusOut(Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(box, &out);
    }
    QWidget window;
    QLineEdit* box = new QLineEdit;
    QLineEdit* other = new QLineEdit;
    int leaves = 0;
};

} // namespace

// A box that works on leaving runs its step each time the user leaves it or presses Enter in it,
// and only then: the focus a message box, a popup or the box's closing window takes is not the
// user leaving it.
class LeaveWatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void whatCountsAsLeaving_data() {
        QTest::addColumn<int>("reason"); // -1: Enter in the box
        QTest::addColumn<bool>("closing");
        QTest::addColumn<EnterKey>("enter");
        QTest::addColumn<int>("leaves");
        const auto leaves = EnterKey::Leaves;
        QTest::newRow("tabbed away") << int(Qt::TabFocusReason) << false << leaves << 1;
        QTest::newRow("clicked elsewhere") << int(Qt::MouseFocusReason) << false << leaves << 1;
        QTest::newRow("another part of the program took it")
            << int(Qt::OtherFocusReason) << false << leaves << 1;
        QTest::newRow("another program took the focus")
            << int(Qt::ActiveWindowFocusReason) << false << leaves << 0;
        QTest::newRow("a popup took the focus")
            << int(Qt::PopupFocusReason) << false << leaves << 0;
        QTest::newRow("the menu bar took the focus")
            << int(Qt::MenuBarFocusReason) << false << leaves << 0;
        QTest::newRow("its window closing") << int(Qt::TabFocusReason) << true << leaves << 0;
        QTest::newRow("Enter") << -1 << false << leaves << 1;
        QTest::newRow("Enter, after a default button")
            << -1 << false << EnterKey::LeavesAfterDefault << 1;
        QTest::newRow("Enter in a box left only by the focus")
            << -1 << false << EnterKey::Stays << 0;
        QTest::newRow("leaving a box left only by the focus")
            << int(Qt::TabFocusReason) << false << EnterKey::Stays << 1;
        QTest::newRow("another program took the focus, after a default button")
            << int(Qt::ActiveWindowFocusReason) << false << EnterKey::LeavesAfterDefault << 0;
    }
    void whatCountsAsLeaving() {
        QFETCH(int, reason);
        QFETCH(bool, closing);
        QFETCH(EnterKey, enter);
        QFETCH(int, leaves);
        Window w(enter);
        if (closing)
            markClosing(&w.window);
        if (reason < 0)
            QTest::keyClick(w.box, Qt::Key_Return);
        else
            w.focusOut(Qt::FocusReason(reason));
        QCOMPARE(w.leaves, leaves);
    }

    // Every leave runs the step, changed text or not (Qt's editingFinished would not), and Enter
    // runs it once.
    void eachLeaveRunsTheStepOnce_data() {
        QTest::addColumn<EnterKey>("enter");
        QTest::newRow("as Enter arrives") << EnterKey::Leaves;
        QTest::newRow("after a default button") << EnterKey::LeavesAfterDefault;
    }
    void eachLeaveRunsTheStepOnce() {
        QFETCH(EnterKey, enter);
        Window w(enter);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.window, krv::test::waitLimitMs()));
        w.box->setFocus();
        QTest::keyClick(w.box, Qt::Key_Return);
        QCOMPARE(w.leaves, 1);
        w.other->setFocus(Qt::TabFocusReason);
        QCOMPARE(w.leaves, 2);
        w.box->setFocus();
        w.other->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w.leaves, 3);
    }

    // Enter runs the step as it arrives, before the box's own Enter connections see the text; or
    // after what the box's Enter was already connected to (a window's default button), which then
    // sees the text as typed, not as the step leaves it.
    void whatEnterRunsFirst_data() {
        QTest::addColumn<EnterKey>("enter");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("as Enter arrives")
            << EnterKey::Leaves << QStringList{"leave 200", "default 128"};
        QTest::newRow("after a default button")
            << EnterKey::LeavesAfterDefault << QStringList{"default 200", "leave 200"};
    }
    void whatEnterRunsFirst() {
        QFETCH(EnterKey, enter);
        QFETCH(QStringList, seen);
        QWidget window;
        auto* box = new QLineEdit(QStringLiteral("200"), &window);
        QStringList order;
        QObject::connect(box, &QLineEdit::returnPressed, &window,
                         [&] { order << QStringLiteral("default ") + box->text(); });
        onLeaving(
            box,
            [&] {
                order << QStringLiteral("leave ") + box->text();
                box->setText(QStringLiteral("128"));
            },
            enter);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(order, seen);
    }

    // Another window of the program taking the focus is the user leaving the box, as a click in
    // the box's own window is; a modal window taking it (a message box, a file dialog) is not.
    void anotherWindowTakingTheFocus_data() {
        QTest::addColumn<bool>("modal");
        QTest::addColumn<int>("leaves");
        QTest::newRow("a window of the program") << false << 1;
        QTest::newRow("a modal window") << true << 0;
    }
    void anotherWindowTakingTheFocus() {
        QFETCH(bool, modal);
        QFETCH(int, leaves);
        Window w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.window, krv::test::waitLimitMs()));
        w.box->setFocus();
        QVERIFY(w.box->hasFocus());
        QWidget second;
        second.setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
        auto* layout = new QVBoxLayout(&second);
        layout->addWidget(new QLineEdit);
        second.show();
        second.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&second, krv::test::waitLimitMs()));
        QTRY_VERIFY_WITH_TIMEOUT(!w.box->hasFocus(), krv::test::waitLimitMs());
        QCOMPARE(w.leaves, leaves);
    }

    // A window stays closing from its unload step until it is destroyed: a focus event that
    // reaches a box of it in between runs nothing. A window made later (where the allocator will,
    // in the closed one's place) is no closing one.
    void aClosedWindowStaysClosingUntilDestroyed() {
        auto closed = std::make_unique<Window>();
        markClosing(&closed->window);
        markClosing(&closed->window);
        closed->focusOut(Qt::TabFocusReason);
        QCOMPARE(closed->leaves, 0);
        closed.reset();
        const auto next = std::make_unique<Window>();
        next->focusOut(Qt::TabFocusReason);
        QCOMPARE(next->leaves, 1);
    }

    // A step may close the box's window for good, deleting it and the box with it: the event
    // that set the step off then reaches no one.
    void aStepMayDeleteTheBoxsWindow_data() {
        QTest::addColumn<int>("reason"); // -1: Enter in the box
        QTest::newRow("Enter") << -1;
        QTest::newRow("tabbed away") << int(Qt::TabFocusReason);
    }
    void aStepMayDeleteTheBoxsWindow() {
        QFETCH(int, reason);
        QPointer<QWidget> window = new QWidget;
        auto* box = new QLineEdit(window);
        onLeaving(box, [window] { delete window.data(); });
        if (reason < 0) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
            QApplication::sendEvent(box, &out);
        }
        QVERIFY(window.isNull());
    }

    // What the user typed and did not leave is taken, once, before something may read it without
    // the focus leaving the box: a shortcut, an item chosen in a menu (also a menu closed without
    // one), a button that takes no focus, a reader of the window. A menu of the box's own, the
    // program's own text, a typing the user already left and a closing item or shortcut take
    // none, nor does the menu bar's shortcut that opens the menu of the closing item.
    void typingIsTakenWithoutLeaving_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("leaves");
        QTest::newRow("a shortcut") << "shortcut" << 1;
        QTest::newRow("a menu item chosen") << "menu item" << 1;
        QTest::newRow("a menu closed without a choice") << "menu closed" << 1;
        QTest::newRow("a button that takes no focus") << "button" << 1;
        QTest::newRow("a reader") << "reader" << 1;
        QTest::newRow("the box's own menu") << "own menu" << 0;
        QTest::newRow("the program's text after the typing") << "program" << 0;
        QTest::newRow("typed and left first") << "left" << 1;
        QTest::newRow("a closing menu item chosen") << "closing item" << 0;
        QTest::newRow("a closing menu item chosen by the keyboard")
            << "closing item by the keyboard" << 0;
        QTest::newRow("a closing shortcut") << "closing shortcut" << 0;
    }
    void typingIsTakenWithoutLeaving() {
        QFETCH(QString, way);
        QFETCH(int, leaves);
        Window w;
        auto* shortcut = new QAction(&w.window);
        shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        w.window.addAction(shortcut);
        auto* closingShortcut = new QAction(&w.window);
        closingShortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
        markClosingAction(closingShortcut);
        w.window.addAction(closingShortcut);
        auto* button = new QToolButton;
        button->setFocusPolicy(Qt::NoFocus);
        w.window.layout()->addWidget(button);
        auto* bar = new QMenuBar;
        w.window.layout()->setMenuBar(bar);
        QMenu* menu = bar->addMenu(QStringLiteral("&File"));
        QAction* item = menu->addAction(QStringLiteral("Item"));
        QAction* closingItem = menu->addAction(QStringLiteral("Exit"));
        markClosingAction(closingItem);
        // What each item and shortcut finds when it runs.
        int leavesSeen = -1;
        for (QAction* action : {shortcut, closingShortcut, item, closingItem})
            connect(action, &QAction::triggered, &w.window,
                    [&leavesSeen, &now = w.leaves] { leavesSeen = now; });
        w.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&w.window, krv::test::waitLimitMs()));
        w.box->setFocus();
        QTest::keyClicks(w.box, QStringLiteral("12"));
        QVERIFY(holdsTyping(w.box));
        QCOMPARE(w.leaves, 0);
        const auto choose = [&, &window = w.window](QAction* chosen) {
            menu->popup(window.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu, krv::test::waitLimitMs()));
            QTest::mouseMove(menu, menu->actionGeometry(chosen).center());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
            QVERIFY(!menu->isVisible());
            QCOMPARE(leavesSeen, leaves);
        };
        if (way == u"shortcut" || way == u"closing shortcut") {
            const bool closing = way == u"closing shortcut";
            QSignalSpy triggered(closing ? closingShortcut : shortcut, &QAction::triggered);
            QTest::keyClick(w.box, closing ? Qt::Key_W : Qt::Key_K, Qt::ControlModifier);
            QCOMPARE(triggered.size(), 1);
            QCOMPARE(leavesSeen, leaves);
        } else if (way == u"menu item") {
            choose(item);
        } else if (way == u"closing item") {
            choose(closingItem);
        } else if (way == u"menu closed") {
            menu->popup(w.window.mapToGlobal(QPoint(0, 0)));
            menu->hide();
        } else if (way == u"closing item by the keyboard") {
            QTest::keyClick(w.box, Qt::Key_F, Qt::AltModifier);
            QVERIFY(menu->isVisible());
            QCOMPARE(w.leaves, 0);
            QTest::keyClick(menu, Qt::Key_Down);
            QCOMPARE(menu->activeAction(), closingItem);
            QTest::keyClick(menu, Qt::Key_Return);
            QVERIFY(!menu->isVisible());
            QCOMPARE(leavesSeen, leaves);
        } else if (way == u"button") {
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (way == u"reader") {
            takeTyping();
        } else if (way == u"own menu") {
            const std::unique_ptr<QMenu> own(w.box->createStandardContextMenu());
            own->popup(w.box->mapToGlobal(QPoint(0, 0)));
            own->hide();
        } else if (way == u"program") {
            w.box->setText(QStringLiteral("5"));
            takeTyping();
        } else if (way == u"left") {
            w.focusOut(Qt::TabFocusReason);
            takeTyping();
        }
        QCOMPARE(w.leaves, leaves);
        QVERIFY(w.box->hasFocus());
        QCOMPARE(holdsTyping(w.box), leaves == 0 && way != u"program");
        // Taken once: a second reader takes only a typing still held.
        takeTyping();
        QCOMPARE(w.leaves, leaves == 0 && way != u"program" ? 1 : leaves);
    }
};

QTEST_MAIN(LeaveWatchTest)
#include "test_leavewatch.moc"
