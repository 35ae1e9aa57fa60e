#include "app/ismmain.h"
#include "openwindow.h"
#include "testsupport.h"
#include "waitlimit.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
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

bool maximise(const ISMmain& main, bool on) {
    return tellWindowManager(
        main, {QStringLiteral("-b"), (on ? QStringLiteral("add,") : QStringLiteral("remove,")) +
                                         QStringLiteral("maximized_vert,maximized_horz")});
}

// The window manager gives the main window's frame that place and size.
bool tile(const ISMmain& main, const QRect& frame) {
    const QRect client = main.geometry();
    const QRect outer = main.frameGeometry();
    const QSize margins = outer.size() - client.size();
    return tellWindowManager(main,
                             {QStringLiteral("-e"), QStringLiteral("0,%1,%2,%3,%4")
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

bool maximised(const ISMmain& main) {
    return main.isMaximized() && main.frameGeometry() == main.screen()->availableGeometry();
}

} // namespace

// Under a real window manager (openbox, its work area below a 36 px panel), the main window the
// window manager restores, tiles, resizes and maximises stands inside the work area, and every
// window of its workspace comes back where and as it stood once the workspace grows back.
class WindowManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void restoredWindowStandsInTheWorkArea();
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
    QVERIFY2(workArea.top() > 0, "the window manager reserves no panel");
    QVERIFY(maximise(main, false));
    QVERIFY(test::waitUntil([&] { return !main.isMaximized(); }));
    const bool inside = test::waitUntil([&] {
        return workArea.contains(main.frameGeometry()) && main.frameGeometry() != workArea;
    });
    QVERIFY2(inside,
             qPrintable(QStringLiteral("the restored frame %1 (client area %2) leaves "
                                       "the work area %3")
                            .arg(test::frameText(main.frameGeometry()),
                                 test::frameText(main.geometry()), test::frameText(workArea))));
    // Maximised again and restored again, it comes back inside the work area too.
    QVERIFY(maximise(main, true));
    QVERIFY(test::waitUntil([&] { return maximised(main); }));
    QVERIFY(maximise(main, false));
    QVERIFY(test::waitUntil([&] {
        return !main.isMaximized() && workArea.contains(main.frameGeometry()) &&
               main.frameGeometry() != workArea;
    }));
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
    const QList<QMdiSubWindow*> frames = main.mdiArea()->subWindowList();
    QList<QRect> opened;
    for (const QMdiSubWindow* frame : frames)
        opened.append(frame->isVisible() ? frame->geometry() : QRect());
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
        QVERIFY(test::waitUntil([&] { return !main.isMaximized(); }));
        if (!frame.isNull()) {
            QVERIFY(tile(main, frame));
            QVERIFY2(test::waitUntil([&] { return distance(main.frameGeometry(), frame) <= 4; }),
                     qPrintable(name + QStringLiteral(": the frame stands at ") +
                                test::frameText(main.frameGeometry())));
        }
        QVERIFY2(test::waitUntil([&] { return area.contains(main.frameGeometry()); }),
                 qPrintable(name + QStringLiteral(": the frame stands at ") +
                            test::frameText(main.frameGeometry())));
        test::drainEvents();
        QVERIFY(maximise(main, true));
        QVERIFY(test::waitUntil(
            [&] { return maximised(main) && main.mdiArea()->viewport()->size() == room; }));
        test::drainEvents();
        QStringList moved;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            const QRect now = frames.at(i)->geometry();
            if (!opened.at(i).isNull() && distance(now, opened.at(i)) > 4)
                moved.append(QStringLiteral("%1 opened at %2, after %3 at %4")
                                 .arg(frames.at(i)->widget()->objectName(),
                                      test::frameText(opened.at(i)), name, test::frameText(now)));
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("\n  "))));
    }
}

QTEST_MAIN(WindowManagerTest)
#include "tst_wmframes.moc"
