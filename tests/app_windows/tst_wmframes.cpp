#include "app/ismmain.h"
#include "openwindow.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cstdlib>

using namespace krv;

namespace {

// The window manager acts on the main window as a user's tiling keys or a window list would.
bool tellWindowManager(const ISMmain& main, const QStringList& action) {
    return QProcess::execute(QStringLiteral("wmctrl"),
                             QStringList{QStringLiteral("-i"), QStringLiteral("-r"),
                                         QStringLiteral("0x%1").arg(main.winId(), 0, 16)} +
                                 action) == 0;
}

// The window manager's own keys (tests/support/underwm.sh binds them) act on the focused window.
bool pressKeys(const QString& keys) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

bool maximise(const ISMmain& main, bool on) {
    return tellWindowManager(
        main, {QStringLiteral("-b"), (on ? QStringLiteral("add,") : QStringLiteral("remove,")) +
                                         QStringLiteral("maximized_vert,maximized_horz")});
}

// What the window manager's frame adds to a window's client area, as the window stands.
QSize marginsOf(const ISMmain& main) {
    return main.frameGeometry().size() - main.geometry().size();
}

// What the window manager's frame adds to the restored window's client area: a maximised frame
// has no borders at its sides, a restored one has, and the window learns of them after its frame.
QSize restoredMargins(const ISMmain& main) {
    test::waitUntil([&main] { return marginsOf(main).width() > 0; });
    return marginsOf(main);
}

// The window manager gives the main window's frame that place and size (the gravity of its top left
// corner: the place is the frame's, not its client area's), the frame adding `margins` to the
// client area.
bool tile(const ISMmain& main, const QRect& frame, const QSize& margins) {
    return tellWindowManager(main,
                             {QStringLiteral("-e"), QStringLiteral("1,%1,%2,%3,%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width() - margins.width())
                                                        .arg(frame.height() - margins.height())});
}

// The largest distance between the edges of two frames.
int distance(const QRect& a, const QRect& b) {
    return std::max({std::abs(a.left() - b.left()), std::abs(a.top() - b.top()),
                     std::abs(a.right() - b.right()), std::abs(a.bottom() - b.bottom())});
}

// Maximised, and its client area as wide as the work area and down to its bottom: the frame's
// margins the window manager reports may change after the frame itself.
bool maximised(const ISMmain& main) {
    const QRect area = main.screen()->availableGeometry();
    return main.isMaximized() && main.geometry().width() == area.width() &&
           main.geometry().bottom() == area.bottom();
}

} // namespace

// The parts of the work area the tiles fill.
enum class Tile { LeftHalf, RightHalf, BottomRightQuarter };

QRect tileOf(const QRect& area, Tile tile) {
    const QSize half(area.width() / 2, area.height() / 2);
    const int right = area.right() + 1 - half.width();
    switch (tile) {
    case Tile::LeftHalf:
        return {area.topLeft(), QSize(half.width(), area.height())};
    case Tile::RightHalf:
        return {QPoint(right, area.top()), QSize(half.width(), area.height())};
    case Tile::BottomRightQuarter:
        break;
    }
    return {QPoint(right, area.bottom() + 1 - half.height()), half};
}

// Under a real window manager (openbox, its work area below a 36 px panel), the main window the
// window manager restores, tiles, resizes and maximises stands inside the work area, and every
// window of its workspace comes back where and as it stood once the workspace grows back.
class WindowManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void restoredWindowStandsInTheWorkArea();
    void tileFromMaximisedIsKept_data();
    void tileFromMaximisedIsKept();
    void windowsComeBackAfterTheWindowManagerChangesTheRoom();
};

void WindowManagerTest::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty())
        QSKIP("needs an X display with a window manager and wmctrl (tests/support/underwm.sh)");
}

void WindowManagerTest::restoredWindowStandsInTheWorkArea() {
    test::Rig rig;
    ISMmain& main = rig.start();
    main.show();
    QVERIFY(test::waitUntil([&] { return maximised(main); }));
    const QRect workArea = main.screen()->availableGeometry();
    QVERIFY2(workArea.height() < main.screen()->geometry().height(),
             "the window manager reserves no panel");
    for (int time = 0; time < 2; ++time) {
        QVERIFY(maximise(main, false));
        QVERIFY(test::waitUntil([&] { return !main.isMaximized(); }));
        test::drainEvents();
        const bool inside =
            test::waitUntil([&] { return workArea.contains(main.frameGeometry()); });
        QVERIFY2(inside,
                 qPrintable(QStringLiteral("the restored frame %1 (client area %2) leaves "
                                           "the work area %3")
                                .arg(test::frameText(main.frameGeometry()),
                                     test::frameText(main.geometry()), test::frameText(workArea))));
        // Maximised again, it is restored inside the work area again.
        QVERIFY(maximise(main, true));
        QVERIFY(test::waitUntil([&] { return maximised(main); }));
    }
}

void WindowManagerTest::tileFromMaximisedIsKept_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Tile>("tile");
    // Openbox's own binding: UnmaximizeFull, then MoveResizeTo, in one go.
    QTest::newRow("key, left half") << QStringLiteral("super+Left") << Tile::LeftHalf;
    QTest::newRow("key, right half") << QStringLiteral("super+Right") << Tile::RightHalf;
    QTest::newRow("key, quarter") << QStringLiteral("super+Down") << Tile::BottomRightQuarter;
    // A window list or a script: the restore, then at once the frame.
    QTest::newRow("wmctrl, left half") << QString() << Tile::LeftHalf;
    QTest::newRow("wmctrl, right half") << QString() << Tile::RightHalf;
    QTest::newRow("wmctrl, quarter") << QString() << Tile::BottomRightQuarter;
}

// Tiled straight from maximised, by the window manager's own key (its restore and its tile in one
// go) or by a script's two requests at once, the main window stands where the window manager put
// it: the program's own request for a restored frame outside the work area never undoes the tile.
void WindowManagerTest::tileFromMaximisedIsKept() {
    QFETCH(QString, keys);
    QFETCH(Tile, tile);
    test::Rig rig;
    ISMmain& main = rig.start();
    main.show();
    main.activateWindow();
    QVERIFY(test::waitUntil([&] { return maximised(main) && main.isActiveWindow(); }));
    test::drainEvents();
    const QRect frame = tileOf(main.screen()->availableGeometry(), tile);
    // A script knows the frame a restored window has: it tiles the window by its client area.
    QVERIFY(maximise(main, false));
    QVERIFY(test::waitUntil([&] {
        return !main.isMaximized() &&
               main.screen()->availableGeometry().contains(main.frameGeometry());
    }));
    test::drainEvents();
    const QSize margins = restoredMargins(main);
    QVERIFY(maximise(main, true));
    QVERIFY(test::waitUntil([&] { return maximised(main); }));
    test::drainEvents();
    if (keys.isEmpty()) {
        QVERIFY(maximise(main, false));
        QVERIFY(::tile(main, frame, margins));
    } else {
        QVERIFY(pressKeys(keys));
    }
    const auto where = [&main] {
        return QStringLiteral("the frame stands at %1 (client area %2)")
            .arg(test::frameText(main.frameGeometry()), test::frameText(main.geometry()));
    };
    QVERIFY2(test::waitUntil(
                 [&] { return !main.isMaximized() && distance(main.frameGeometry(), frame) <= 4; }),
             qPrintable(where()));
    // Whatever the program had to say to the window manager about the restore, it has said.
    test::drainEvents();
    QVERIFY2(distance(main.frameGeometry(), frame) <= 4, qPrintable(where()));
}

void WindowManagerTest::windowsComeBackAfterTheWindowManagerChangesTheRoom() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QVERIFY(test::waitUntil([&] { return maximised(main); }));
    // A panel with its RF link test and supply window, the register console and the terminal.
    QWidget* panel = test::open(main, QStringLiteral("YambleV3"));
    QVERIFY(panel);
    main.findChild<QAction*>(QStringLiteral("mnuToolsYambleRFlink"))->trigger();
    panel->findChild<QPushButton*>(QStringLiteral("PB_PowerSupply"))->click();
    QVERIFY(test::open(main, QStringLiteral("SPI")));
    QVERIFY(test::open(main, QStringLiteral("Terminal")));
    test::drainEvents();
    QList<QPointer<QMdiSubWindow>> frames;
    QList<QRect> opened;
    for (QMdiSubWindow* frame : main.mdiArea()->subWindowList()) {
        if (frame->isVisible()) {
            frames.append(frame);
            opened.append(frame->geometry());
        }
    }
    const QSize room = main.mdiArea()->viewport()->size();
    const QRect area = main.screen()->availableGeometry();
    const QSize half(area.width() / 2, area.height() / 2);
    const QList<std::pair<QString, QRect>> changes{
        {QStringLiteral("restored"), QRect()},
        {QStringLiteral("left half"), QRect(area.topLeft(), QSize(half.width(), area.height()))},
        {QStringLiteral("top half"), QRect(area.topLeft(), QSize(area.width(), half.height()))},
        {QStringLiteral("bottom right quarter"),
         QRect(area.topLeft() + QPoint(half.width(), half.height()), half)},
        {QStringLiteral("640x400"), QRect(area.topLeft() + QPoint(100, 100), QSize(640, 400))},
    };
    for (const auto& [name, frame] : changes) {
        QVERIFY(maximise(main, false));
        QVERIFY2(test::waitUntil(
                     [&] { return !main.isMaximized() && area.contains(main.frameGeometry()); }),
                 qPrintable(name + QStringLiteral(": restored to ") +
                            test::frameText(main.frameGeometry())));
        test::drainEvents();
        if (!frame.isNull()) {
            QVERIFY(tile(main, frame, restoredMargins(main)));
            QVERIFY2(test::waitUntil([&] { return distance(main.frameGeometry(), frame) <= 4; }),
                     qPrintable(name + QStringLiteral(": the frame stands at ") +
                                test::frameText(main.frameGeometry())));
        }
        QVERIFY2(test::waitUntil([&] { return area.contains(main.frameGeometry()); }),
                 qPrintable(name + QStringLiteral(": the frame stands at ") +
                            test::frameText(main.frameGeometry())));
        test::drainEvents();
        QVERIFY(maximise(main, true));
        const bool back = test::waitUntil(
            [&] { return maximised(main) && main.mdiArea()->viewport()->size() == room; });
        QVERIFY2(back,
                 qPrintable(QStringLiteral("after %1, maximised %2 at %3, its workspace %4x%5 "
                                           "of %6x%7")
                                .arg(name)
                                .arg(main.isMaximized())
                                .arg(test::frameText(main.frameGeometry()))
                                .arg(main.mdiArea()->viewport()->width())
                                .arg(main.mdiArea()->viewport()->height())
                                .arg(room.width())
                                .arg(room.height())));
        test::drainEvents();
        QStringList moved;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            // The splash goes once the board is found.
            if (!frames.at(i))
                continue;
            const QRect now = frames.at(i)->geometry();
            if (distance(now, opened.at(i)) > 4)
                moved.append(QStringLiteral("%1 opened at %2, after %3 at %4")
                                 .arg(frames.at(i)->widget()->objectName(),
                                      test::frameText(opened.at(i)), name, test::frameText(now)));
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("\n  "))));
    }
}

QTEST_MAIN(WindowManagerTest)
#include "tst_wmframes.moc"
