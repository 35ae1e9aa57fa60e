#include "app/krvform.h"
#include "app/windowplacement.h"

#include <QTest>
#include <limits>

using namespace krv;

namespace {

PlacementScene sceneOf(const QRect& area, const QRect& panel, const QList<QRect>& kept,
                       const QList<QRect>& tools = {}, const QList<QRect>& later = {},
                       const QList<QRect>& commands = {}) {
    PlacementScene scene;
    scene.area = area;
    scene.panel = panel;
    scene.kept = kept;
    scene.commands = commands;
    scene.tools = tools;
    scene.later = later;
    return scene;
}

// A panel's status buttons in a row at its bottom.
const QList<QRect> statusRow{QRect(632, 557, 81, 22), QRect(714, 557, 81, 22),
                             QRect(796, 557, 81, 22)};

// A 1366x768 desktop's workspace with a chip panel at its top left, its Update button near the
// panel's right edge.
PlacementScene smallDesktop(const QList<QRect>& tools = {}) {
    return sceneOf(QRect(0, 0, 1366, 700), QRect(0, 0, 850, 640), {QRect(710, 300, 127, 22)},
                   tools);
}

// A workspace with a panel at its left and a window standing right of it, where the tool asks
// to be.
PlacementScene besideAWindow(int height) {
    return sceneOf(QRect(0, 0, 1600, height), QRect(0, 0, 1000, height), {},
                   {QRect(1000, 0, 500, 400)});
}

// A workspace of 910x512, as 1366x768 gives at a display scale of 150%, with a chip panel of
// `panelSize` at its top left: its command row across its bottom (Update at the row's left, kept
// in sight), and the row the user works in, when given.
PlacementScene smallRoom(const QSize& panelSize, const QRect& workingRow = {}) {
    const QRect panel(QPoint(0, 0), panelSize);
    const QRect commandRow(0, panel.bottom() - 29, panel.width(), 30);
    PlacementScene scene =
        sceneOf(QRect(0, 0, 910, 512), panel, {QRect(4, commandRow.top(), 80, 30)});
    scene.rows = {commandRow};
    if (!workingRow.isEmpty())
        scene.rows.append(workingRow);
    const int right = panel.right() + 1;
    scene.commands = {QRect(right - 240, commandRow.top(), 80, 30),
                      QRect(right - 160, commandRow.top(), 80, 30),
                      QRect(right - 80, commandRow.top(), 80, 30)};
    return scene;
}

// An 851 px panel at the workspace's top left, no larger than the workspace `room`, its command
// row across its bottom (Update kept in sight at its left).
PlacementScene panelInRoom(const QSize& room) {
    const QRect panel(QPoint(0, 0), QSize(851, 600).boundedTo(room));
    const QRect commandRow(0, panel.bottom() - 29, panel.width(), 30);
    PlacementScene scene =
        sceneOf(QRect(QPoint(0, 0), room), panel, {QRect(4, commandRow.top(), 80, 30)});
    scene.rows = {commandRow};
    return scene;
}

constexpr double huge = 1e11;
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinite = std::numeric_limits<double>::infinity();

} // namespace

Q_DECLARE_METATYPE(krv::PlacementScene)

class TestWindowPlacement : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptInView_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("inside") << QSize(200, 100) << QPoint(300, 50) << QPoint(300, 50);
        QTest::newRow("past the right and bottom edges")
            << QSize(200, 100) << QPoint(1300, 650) << QPoint(1166, 600);
        QTest::newRow("larger than the area") << QSize(1400, 800) << QPoint(30, 40) << QPoint();
    }
    void keptInView() {
        QFETCH(QSize, size);
        QFETCH(QPoint, wanted);
        QTEST(placeInView(QRect(0, 0, 1366, 700), size, wanted), "place");
    }

    void toolWindows_data() {
        QTest::addColumn<PlacementScene>("scene");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("beside the panel, as asked")
            << smallDesktop() << QSize(400, 300) << QPoint(850, 0) << QPoint(850, 0);
        // The CW receiver beside an HT531 panel asks for a place over the panel.
        QTest::newRow("asked over the panel: beside the window already there")
            << smallDesktop({QRect(850, 0, 291, 183)}) << QSize(194, 180) << QPoint(291, 0)
            << QPoint(1141, 0);
        // The supply window asks for the place the CW transmitter stands on.
        QTest::newRow("asked over a window, no room beside it: below it")
            << smallDesktop({QRect(850, 0, 291, 183)}) << QSize(324, 180) << QPoint(850, 0)
            << QPoint(850, 183);
        QTest::newRow("too wide to stand beside the panel: left of Update, over as little of it")
            << smallDesktop() << QSize(551, 595) << QPoint(850, 0) << QPoint(159, 105);
        QTest::newRow("no place clear of all: over the panel rather than over a window")
            << sceneOf(QRect(0, 0, 1366, 320), QRect(0, 0, 850, 320), {QRect(710, 300, 127, 20)},
                       {QRect(850, 0, 400, 300)})
            << QSize(400, 300) << QPoint(850, 0) << QPoint(450, 0);
        QTest::newRow("an overlap under 1% of a window counts as none: as asked")
            << besideAWindow(700) << QSize(300, 200) << QPoint(1000, 398) << QPoint(1000, 398);
        // As the asked-for place, beside and below the window would cover 30%, 20% and 15%.
        QTest::newRow("overlapping whatever it does: the least of the window")
            << besideAWindow(500) << QSize(300, 200) << QPoint(1000, 0) << QPoint(1300, 300);
        QTest::newRow("too large to keep clear of all commands: clear of Update")
            << sceneOf(QRect(0, 0, 1362, 705), QRect(0, 0, 895, 586), {QRect(700, 300, 121, 22)},
                       {}, {}, statusRow)
            << QSize(656, 656) << QPoint(895, 0) << QPoint(44, 49);
        QTest::newRow("a kept part of a window other than a panel stays in sight")
            << sceneOf(QRect(0, 0, 1366, 700), QRect(), {QRect(900, 20, 400, 400)}, {})
            << QSize(300, 300) << QPoint(1000, 0) << QPoint(600, 0);
    }
    void toolWindows() {
        QFETCH(PlacementScene, scene);
        QFETCH(QSize, size);
        QFETCH(QPoint, wanted);
        QTEST(placeTool(scene, size, wanted), "place");
    }

    // Beside a panel in a room too small for both, a tool goes where it covers nothing of the
    // panel if there is such a place; else where it covers the least, never over the panel's
    // command row or the row the user works in where a place spares them.
    void toolsInASmallRoom_data() {
        QTest::addColumn<PlacementScene>("scene");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("below a short panel, clear of it")
            << smallRoom(QSize(600, 300)) << QSize(500, 200) << QPoint(410, 300);
        // The terminal beside a panel nearly as wide as the room: the panel's right part covered,
        // the least of it, not its command row.
        QTest::newRow("over the panel's top right, clear of the command row")
            << smallRoom(QSize(780, 512)) << QSize(420, 440) << QPoint(490, 0);
        QTest::newRow("the working row spared too: between it and the command row")
            << smallRoom(QSize(780, 512), QRect(0, 200, 780, 25)) << QSize(420, 240)
            << QPoint(490, 225);
        QTest::newRow("the working row at the top: below it")
            << smallRoom(QSize(780, 512), QRect(0, 0, 780, 25)) << QSize(420, 440)
            << QPoint(490, 25);
        // The header generator, taller than the room above the command row of a panel as wide
        // as the room: over the row's status line, clear of its buttons.
        QTest::newRow("too tall to spare the command row: clear of its buttons")
            << smallRoom(QSize(910, 512)) << QSize(500, 500) << QPoint(170, 0);
    }
    void toolsInASmallRoom() {
        QFETCH(PlacementScene, scene);
        QFETCH(QSize, size);
        QTEST(placeTool(scene, size, QPoint(scene.panel.right() + 1, 0)), "place");
    }

    // A tool too tall to stand clear of the panel's command row opens shorter where that spares
    // the row, its body scrolling, as far as its minimum allows.
    void shortenedTools_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("frame");
        // The terminal at its design height in a workspace the panel fills.
        QTest::newRow("shorter, ending above the command row")
            << QSize(420, 512) << QSize(200, 150) << QRect(490, 0, 420, 482);
        QTest::newRow("its minimum too tall: its size, clear of the buttons")
            << QSize(420, 512) << QSize(200, 500) << QRect(250, 0, 420, 512);
        QTest::newRow("clear as it is: its size")
            << QSize(300, 200) << QSize(200, 150) << QRect(610, 0, 300, 200);
    }
    void shortenedTools() {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        const PlacementScene scene = smallRoom(QSize(910, 512));
        QTEST(fitTool(scene, size, minimum, QPoint(910, 0)), "frame");
    }

    // Made shorter to spare a tool's kept rows, a dialog takes the shorter frame clear of the
    // panel and of the tool over a taller one over them: here below the tool's rows, beside the
    // panel, rather than over the panel's body above its command row.
    void shortenedClearOfThePanelAndTheTools() {
        PlacementScene scene = sceneOf(
            QRect(0, 0, 1596, 847), QRect(0, 0, 867, 460),
            {QRect(144, 431, 80, 22), QRect(893, 406, 380, 39)}, {QRect(881, 0, 403, 453)}, {},
            {QRect(604, 431, 81, 22), QRect(687, 431, 83, 22), QRect(772, 431, 80, 22)});
        scene.panelBar = QRect(867, 0, 14, 460);
        scene.rows = {QRect(15, 431, 852, 22)};
        const QRect frame = fitTool(scene, QSize(521, 504), QSize(110, 95), QPoint(867, 0));
        QCOMPARE(frame, QRect(1075, 445, 521, 402));
    }

    // A tool standing beside the panel when the workspace shrinks under it: made shorter, its
    // body scrolling, rather than moved over the panel's command row.
    void keptTools_data() {
        QTest::addColumn<QRect>("standing");
        QTest::addColumn<QRect>("frame");
        // The workspace 512 high, the panel 700 wide: the tool (300 wide) no longer fits beside
        // it at its height, nor anywhere off the command row.
        QTest::newRow("too tall for the room beside the row: shorter")
            << QRect(610, 0, 300, 500) << QRect(610, 0, 300, 482);
        QTest::newRow("clear of the row: where it stands")
            << QRect(610, 0, 300, 400) << QRect(610, 0, 300, 400);
    }
    void keptTools() {
        QFETCH(QRect, standing);
        const PlacementScene scene = smallRoom(QSize(910, 512));
        QTEST(keepTool(scene, standing.size(), QSize(200, 150), QPoint(610, 0), standing), "frame");
    }

    // A tool's frame in a room that changed comes from the frame it was placed in, whatever the
    // room did to it meanwhile: shorter and clear of the panel's command row while the room is
    // short, where and as it was placed when the room has grown back.
    void keptFromThePlacedFrame_data() {
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("the room it was placed in: as placed")
            << QSize(1366, 700) << QRect(851, 0, 466, 650);
        QTest::newRow("shrunk to 800x500: over the panel, ending above its command row")
            << QSize(800, 500) << QRect(334, 0, 466, 470);
        QTest::newRow("lower only: where it stands, ending above the room's edge")
            << QSize(1366, 450) << QRect(851, 0, 466, 450);
    }
    void keptFromThePlacedFrame() {
        QFETCH(QSize, room);
        const QRect placed(851, 0, 466, 650);
        QTEST(keepTool(panelInRoom(room), placed.size().boundedTo(room), QSize(300, 200),
                       placed.topLeft(), placed),
              "frame");
    }

    // The windows the panel was opened over (the register console) never push a tool over the
    // panel or away from beside it, what of them shows there notwithstanding; it hides none of
    // them where a place clear of the panel does not.
    void windowsBehindThePanel_data() {
        QTest::addColumn<QList<QRect>>("behind");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("the console under the panel and beyond it: right of the panel")
            << QList<QRect>{QRect(0, 0, 960, 650)} << QPoint(851, 0);
        QTest::newRow("a window beside the panel: lower, over less than half of it")
            << QList<QRect>{QRect(700, 0, 600, 300)} << QPoint(851, 150);
    }
    void windowsBehindThePanel() {
        QFETCH(QList<QRect>, behind);
        PlacementScene scene = panelInRoom(QSize(1366, 700));
        scene.behind = behind;
        QTEST(placeTool(scene, QSize(466, 420), QPoint(851, 0)), "place");
    }

    // One of a pair opens touching the other, on the side that best keeps to the rule.
    void partners_data() {
        QTest::addColumn<QList<QRect>>("tools");
        QTest::addColumn<QRect>("partner");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("right of the partner")
            << QList<QRect>{QRect(850, 0, 207, 180)} << QRect(850, 0, 207, 180) << QPoint(1057, 0);
        // The supply window beside the panel, the CW transmitter beside it: no room on the right,
        // the supply window on the left.
        QTest::newRow("below the partner where the sides are taken")
            << QList<QRect>{QRect(850, 0, 324, 180), QRect(1174, 0, 192, 180)}
            << QRect(1174, 0, 192, 180) << QPoint(1174, 180);
        QTest::newRow("left of the partner at the workspace's edge")
            << QList<QRect>{QRect(1218, 0, 148, 180)} << QRect(1218, 0, 148, 180)
            << QPoint(1070, 0);
    }
    void partners() {
        QFETCH(QList<QRect>, tools);
        QFETCH(QRect, partner);
        PlacementScene scene = smallDesktop(tools);
        scene.partner = partner;
        QTEST(placeTool(scene, QSize(148, 180), QPoint(850, 0)), "place");
    }

    // A window whose size changes where it stands grows from one of its corners, never jumps.
    void growing_data() {
        QTest::addColumn<PlacementScene>("scene");
        QTest::addColumn<QRect>("standing");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        const QRect panel(0, 0, 814, 660);
        const QList<QRect> kept{QRect(680, 620, 120, 24)};
        // An RF link test placed low beside the panel, its Receive tab taller than the room
        // below it.
        QTest::newRow("at the workspace's bottom: upwards as far as it must")
            << sceneOf(QRect(0, 0, 1280, 700), panel, kept, {}) << QRect(814, 326, 466, 300)
            << QSize(466, 450) << QPoint(814, 250);
        QTest::newRow("a later window below it: upwards off it")
            << sceneOf(QRect(0, 0, 1366, 700), panel, kept, {}, {QRect(850, 400, 324, 180)})
            << QRect(850, 200, 400, 200) << QSize(400, 350) << QPoint(850, 50);
        QTest::newRow("no room upwards: over the later window, which makes room")
            << sceneOf(QRect(0, 0, 1366, 700), panel, kept, {}, {QRect(850, 300, 324, 180)})
            << QRect(850, 0, 400, 300) << QSize(400, 450) << QPoint(850, 0);
        QTest::newRow("growing over a kept part below: upwards")
            << sceneOf(QRect(0, 0, 1366, 700), panel, kept, {}) << QRect(400, 500, 260, 100)
            << QSize(420, 150) << QPoint(400, 450);
        QTest::newRow("growing over a kept part on the right: leftwards")
            << sceneOf(QRect(0, 0, 1366, 700), panel, {QRect(700, 100, 50, 50)}, {})
            << QRect(400, 100, 250, 100) << QSize(350, 100) << QPoint(300, 100);
        // The panel settled after the RF link test was placed left of its command row, moving
        // Read Status under it.
        QTest::newRow("a command came under it: anew, the least way off")
            << sceneOf(QRect(0, 0, 851, 443), QRect(0, 0, 851, 443), {QRect(715, 187, 121, 25)}, {},
                       {},
                       {QRect(592, 411, 80, 25), QRect(674, 411, 80, 25), QRect(756, 411, 80, 25)})
            << QRect(128, 0, 466, 443) << QSize(466, 443) << QPoint(126, 0);
        QTest::newRow("back to its first size: where it stood")
            << sceneOf(QRect(0, 0, 1280, 700), panel, kept, {}) << QRect(814, 326, 466, 300)
            << QSize(466, 300) << QPoint(814, 326);
    }
    void growing() {
        QFETCH(PlacementScene, scene);
        QFETCH(QRect, standing);
        QFETCH(QSize, size);
        // Nowhere near the place asked for at opening: a window that stands keeps to its place.
        QTEST(placeTool(scene, size, QPoint(0, 0), standing), "place");
    }

    void centred_data() {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("the splash")
            << QRect(0, 0, 1920, 900) << QSize(400, 240) << QPoint(760, 330);
        QTest::newRow("larger than the area: its top left corner in view")
            << QRect(0, 0, 300, 200) << QSize(400, 240) << QPoint(0, 0);
    }
    void centred() {
        QFETCH(QRect, area);
        QFETCH(QSize, size);
        QTEST(placeCentred(area, size), "place");
    }

    // A panel growing from the workspace's top left corner keeps clear of the windows standing
    // beside and below it; one it already overlaps bounds nothing.
    void roomToGrow_data() {
        QTest::addColumn<QList<QRect>>("others");
        QTest::addColumn<QSize>("room");
        QTest::newRow("alone: the workspace") << QList<QRect>{} << QSize(1366, 700);
        QTest::newRow("a tool beside it")
            << QList<QRect>{QRect(700, 0, 500, 400)} << QSize(700, 700);
        QTest::newRow("a tool below it")
            << QList<QRect>{QRect(100, 600, 500, 100)} << QSize(1366, 600);
        QTest::newRow("beside and further right")
            << QList<QRect>{QRect(900, 0, 400, 300), QRect(760, 200, 300, 300)} << QSize(760, 700);
        QTest::newRow("a tool over it")
            << QList<QRect>{QRect(600, 0, 500, 400)} << QSize(1366, 700);
        QTest::newRow("right of it, lower than it reaches")
            << QList<QRect>{QRect(720, 600, 300, 100)} << QSize(1366, 700);
        QTest::newRow("below it, further right than it reaches")
            << QList<QRect>{QRect(800, 600, 300, 100)} << QSize(1366, 700);
    }
    void roomToGrow() {
        QFETCH(QList<QRect>, others);
        QTEST(krv::roomToGrow(QRect(0, 0, 1366, 700), QRect(0, 0, 700, 560), others), "room");
    }

    // Whatever a workspace file holds, the window lands in view, no smaller than its minimum,
    // no larger than the workspace.
    void restored_data() {
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QRect>("frame");
        QTest::newRow("as saved") << 4500.0 << 15.0 << 4110.0 << 9705.0 << QRect(300, 1, 274, 647);
        QTest::newRow("huge size") << 4500.0 << 15.0 << huge << huge << QRect(0, 0, 1366, 700);
        QTest::newRow("workspace-sized, far down")
            << 4500.0 << 1e9 << 1e9 << 6000.0 << QRect(0, 300, 1366, 400);
        QTest::newRow("huge place")
            << huge << huge << 4110.0 << 9705.0 << QRect(1092, 53, 274, 647);
        QTest::newRow("negative") << -huge << -15.0 << -4110.0 << -1.0 << QRect(0, 0, 200, 150);
        QTest::newRow("not a number")
            << notANumber << notANumber << notANumber << 3000.0 << QRect(0, 0, 200, 200);
        QTest::newRow("infinite") << infinite << -infinite << infinite << -infinite
                                  << QRect(0, 0, 1366, 150);
    }
    void restored() {
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, width);
        QFETCH(double, height);
        const QRect stored(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                           twipsToPixels(height));
        QTEST(restoredFrame(QRect(0, 0, 1366, 700), QSize(200, 150), stored), "frame");
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
