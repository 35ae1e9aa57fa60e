#include "common/scrollbody.h"
#include "settledsize.h"
#include "waitlimit.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>

using namespace krv;

namespace {

// A block that would like to be 300 px tall and can give up 100 of them.
class Block : public QWidget {
public:
    explicit Block(int width) : width_(width) {}
    QSize sizeHint() const override { return {width_, 300}; }
    QSize minimumSizeHint() const override { return {width_, 200}; }

private:
    int width_;
};

// A form of a block and a note, some room to spare and a command button; its body wrapped, the
// button below it.
struct Form {
    QWidget window;
    Block* block;
    QLabel* note = new QLabel(QStringLiteral("A note that wraps where the body is narrow."));
    QPushButton* command = new QPushButton(QStringLiteral("Run"));
    ScrollBody* body = nullptr;

    explicit Form(int blockWidth) : block(new Block(blockWidth)) {
        auto* layout = new QVBoxLayout(&window);
        note->setWordWrap(true);
        // Wrapping text in a nested layout, as a form's columns hold it.
        auto* column = new QVBoxLayout;
        column->addWidget(block);
        column->addWidget(note);
        layout->addLayout(column);
        layout->addStretch(1);
        layout->addWidget(command);
        body = wrapInScrollBody(&window, {.command = {command}});
    }

    // The body's content at its least height and the preferred one.
    int leastHeight() const { return body->widget()->minimumSizeHint().height(); }
    int preferredHeight() const { return body->widget()->sizeHint().height(); }
    // The window's height beside its body's.
    int rest() const { return window.height() - body->height(); }
};

} // namespace

class ScrollBodyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void scrollsOnlyBelowItsLeastSize_data();
    void scrollsOnlyBelowItsLeastSize();
    void wrappedTextScrollsRatherThanBeingCut();
    void shortRoomWidensTheWindowByItsBar_data();
    void shortRoomWidensTheWindowByItsBar();
};

void ScrollBodyTest::scrollsOnlyBelowItsLeastSize_data() {
    QTest::addColumn<int>("belowPreferred");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("whole content") << 0 << false;
    // Its wrapped note makes the content's height at its width its preferred one, which a
    // scroll area gives it whole: any less, and the body scrolls rather than cut it.
    QTest::newRow("a pixel short") << 1 << true;
    QTest::newRow("at the least height") << -1 << true;
    QTest::newRow("below the least height") << -2 << true;
}

// The command stays outside the body; the body scrolls only where its content cannot give up
// enough height, never merely because it stands below its preferred height.
void ScrollBodyTest::scrollsOnlyBelowItsLeastSize() {
    QFETCH(int, belowPreferred);
    QFETCH(bool, scrolls);
    // Wide enough for the note on one line.
    Form form(500);
    QCOMPARE(scrollBodyOf(form.command), nullptr);
    QCOMPARE(scrollBodyOf(form.block), form.body);
    // No wider than the content's least width: a bar down the side costs width the content needs.
    const int width = form.body->widget()->minimumSizeHint().width();
    form.window.resize(width, form.window.sizeHint().height());
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window, krv::test::waitLimitMs()));
    const int rest = form.rest();
    const int height = belowPreferred == -1   ? form.leastHeight()
                       : belowPreferred == -2 ? form.leastHeight() - 20
                                              : form.preferredHeight() - belowPreferred;
    QVERIFY(krv::test::resizeSettled(form.window, QSize(width, height + rest)));
    QCOMPARE(form.body->height(), height);
    QCOMPARE(form.body->verticalScrollBar()->isVisible(), scrolls);
    QCOMPARE(form.body->horizontalScrollBar()->isVisible(), scrolls);
    QVERIFY(form.window.rect().contains(form.command->geometry()));
}

// Narrowed, the note takes more lines than the least height allows for: the body scrolls so
// that the note is not cut.
void ScrollBodyTest::wrappedTextScrollsRatherThanBeingCut() {
    Form form(60);
    form.window.resize(form.window.sizeHint());
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window, krv::test::waitLimitMs()));
    const int rest = form.rest();
    QVERIFY(krv::test::resizeSettled(form.window, QSize(120, form.leastHeight() + rest)));
    QCOMPARE(form.body->width(), 120);
    QVERIFY(form.body->verticalScrollBar()->isVisible());
    QVERIFY(form.note->height() >= form.note->heightForWidth(form.note->width()));
}

void ScrollBodyTest::shortRoomWidensTheWindowByItsBar_data() {
    QTest::addColumn<QSize>("room");     // below 0: that much less than the wanted size
    QTest::addColumn<QSize>("expected"); // -1: the wanted size, -2: and the bar, -3: the room's
    QTest::newRow("room to spare") << QSize(2000, 2000) << QSize(-1, -1);
    // The wrapped note gives the content no height to give way: it scrolls.
    QTest::newRow("a little short") << QSize(2000, -50) << QSize(-2, -3);
    QTest::newRow("short, room to the side") << QSize(2000, 150) << QSize(-2, 150);
    QTest::newRow("short, no room to the side") << QSize(520, 150) << QSize(520, 150);
    QTest::newRow("narrow, room below") << QSize(200, 2000) << QSize(200, -2);
}

// A window too short for its content's least height scrolls down: where its room has the width,
// it is wider by the scroll bar, so that its content is not narrowed into scrolling across as
// well; a window whose content gives way keeps its width. Never larger than its room.
void ScrollBodyTest::shortRoomWidensTheWindowByItsBar() {
    QFETCH(QSize, room);
    QFETCH(QSize, expected);
    Form form(500);
    form.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form.window, krv::test::waitLimitMs()));
    const QSize wanted = form.window.sizeHint();
    if (room.height() < 0)
        room.rheight() += wanted.height();
    const int bar = form.body->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, form.body);
    const auto dimension = [bar](int given, int wantedSide, int roomSide) {
        return given == -1   ? wantedSide
               : given == -2 ? wantedSide + bar
               : given == -3 ? roomSide
                             : given;
    };
    const QSize size(dimension(expected.width(), wanted.width(), room.width()),
                     dimension(expected.height(), wanted.height(), room.height()));
    QCOMPARE(sizeInRoom(&form.window, wanted, room), size);
    QVERIFY(krv::test::resizeSettled(form.window, size));
    QCOMPARE(form.body->size(), size - QSize(0, form.rest()));
    if (size.width() > wanted.width())
        QVERIFY(!form.body->horizontalScrollBar()->isVisible());
}

QTEST_MAIN(ScrollBodyTest)
#include "test_scrollbodybars.moc"
