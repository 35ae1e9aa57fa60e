#include "app/restorewatch.h"

#include <QList>
#include <QMargins>
#include <QTest>
#include <optional>

using namespace krv;

namespace {

// A 1366x768 screen with a 36 px panel at its top, and a window manager's frame: a 22 px title
// bar and 1 px borders.
const QRect area(0, 36, 1366, 732);
const QMargins decoration(1, 22, 1, 1);

// What the window manager gives: a frame, the client area inside it, and whether the frame stands
// still long enough to be checked before the next one comes.
struct Given {
    QRect frame;
    bool standsStill = true;
    QRect client() const { return frame.marginsRemoved(decoration); }
    Given passing() const { return {frame, false}; }
};

const Given maximisedFrame{area};
// The frame the window opened at restored: its client area the whole work area, its title bar
// above the work area.
const Given openedFrame{area.marginsAdded(decoration)};
const Given rightHalf{QRect(683, 36, 683, 732)};
const Given quarter{QRect(683, 402, 683, 366)};

// The client areas the window asks for as the window manager gives `frames` after a restore.
QList<QRect> askedFor(const QList<Given>& frames) {
    RestoreWatch watch;
    watch.restored();
    QList<QRect> asked;
    for (const Given& given : frames) {
        if (!given.standsStill)
            watch.seen(area, given.frame, given.client());
        else if (const std::optional<QRect> client =
                     watch.settled(area, given.frame, given.client()))
            asked.append(*client);
    }
    return asked;
}

// The frame the window is brought to from the frame it opened at.
QRect insideClient() {
    return restoredInside(area, openedFrame.frame).marginsRemoved(decoration);
}

} // namespace

class RestoreWatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void framesTheWindowManagerGives_data();
    void framesTheWindowManagerGives();
    void broughtInsideTheArea();
};

void RestoreWatchTest::framesTheWindowManagerGives_data() {
    QTest::addColumn<QList<Given>>("frames");
    QTest::addColumn<QList<QRect>>("asked");
    const QRect inside = insideClient();
    QTest::newRow("restored outside")
        << QList<Given>{openedFrame, Given{inside.marginsAdded(decoration)}}
        << QList<QRect>{inside};
    QTest::newRow("restored outside after the maximised frame")
        << QList<Given>{maximisedFrame, openedFrame} << QList<QRect>{inside};
    QTest::newRow("tiled, as the restore is told") << QList<Given>{rightHalf} << QList<QRect>{};
    // The size told before the place: the new size at the maximised frame's place.
    QTest::newRow("tiled, its place told after its size")
        << QList<Given>{maximisedFrame, Given{rightHalf.frame.translated(-683 - 1, -1)}, rightHalf}
        << QList<QRect>{};
    QTest::newRow("maximised frame, then tiled")
        << QList<Given>{maximisedFrame, rightHalf, rightHalf} << QList<QRect>{};
    // The tile reached the window manager before the window's own request: asked for again once
    // that request has landed, and then nothing more.
    QTest::newRow("restored outside, then tiled at once")
        << QList<Given>{openedFrame, quarter, Given{inside.marginsAdded(decoration)}, quarter,
                        rightHalf}
        << QList<QRect>{inside, quarter.client()};
    QTest::newRow("restored outside, request landed, then tiled")
        << QList<Given>{openedFrame, Given{inside.marginsAdded(decoration)}, rightHalf}
        << QList<QRect>{inside};
    // On a busy machine the tile and the request may land one right after the other: the tile
    // is still asked for again, and a tile after the request stands.
    QTest::newRow("restored outside, tiled just before the request landed")
        << QList<Given>{openedFrame, quarter.passing(), Given{inside.marginsAdded(decoration)},
                        quarter}
        << QList<QRect>{inside, quarter.client()};
    QTest::newRow("restored outside, tiled just after the request landed")
        << QList<Given>{openedFrame, Given{inside.marginsAdded(decoration)}.passing(), rightHalf,
                        Given{inside.marginsAdded(decoration)}}
        << QList<QRect>{inside};
    // The window manager moving it outside the area while the request is on its way changes
    // nothing: the request brings it inside.
    QTest::newRow("outside twice")
        << QList<Given>{openedFrame, Given{openedFrame.frame.translated(5, 0)},
                        Given{inside.marginsAdded(decoration)}}
        << QList<QRect>{inside};
}

// Only a restore that leaves the frame outside the work area is brought inside it; a frame the
// window manager sets inside the area, before or after the program's request lands, is kept.
void RestoreWatchTest::framesTheWindowManagerGives() {
    QFETCH(QList<Given>, frames);
    QFETCH(QList<QRect>, asked);
    QCOMPARE(askedFor(frames), asked);
}

// Brought inside, the frame keeps a little off the area's edges and is no larger than the rest.
void RestoreWatchTest::broughtInsideTheArea() {
    const QRect inside = restoredInside(area, openedFrame.frame);
    QVERIFY(area.contains(inside));
    QVERIFY(inside.left() > area.left() && inside.top() > area.top());
    QVERIFY(inside.right() < area.right() && inside.bottom() < area.bottom());
}

QTEST_MAIN(RestoreWatchTest)
#include "test_restorewatch.moc"
