#include "common/columnrow.h"
#include "common/scrollbody.h"
#include "readable.h"
#include "settledsize.h"
#include "waitlimit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <cstdlib>

using namespace krv;

class ScrollBodyRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headAndCommandRowsStayOutsideTheBody();
    void windowAsksForItsContentsNewSize();
    void rowsAddedBeforeTheCommandRowScroll();
    void everyRowKeptLeavesNoEmptyBody();
    void rowTooWideForItsWindowStandsItsControlsOneUnderAnother_data();
    void rowTooWideForItsWindowStandsItsControlsOneUnderAnother();
    void rowsKeepTheirHeightInAShortWindow();
    void rowUnderColumnsScrollsSidewaysWithThem();
};

// A form headed by a tab bar and ended by its buttons, too short for its content: the pages
// scroll between the two rows, which stay whole and in sight at the top and the bottom.
void ScrollBodyRowsTest::headAndCommandRowsStayOutsideTheBody() {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* tabs = new QTabBar;
    tabs->addTab(QStringLiteral("First"));
    layout->addWidget(tabs);
    QList<QLabel*> lines;
    for (int i = 0; i < 30; ++i)
        layout->addWidget(lines.emplace_back(new QLabel(QStringLiteral("Line %1").arg(i))));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(ok);
    ScrollBody* body = wrapInScrollBody(&form, {.head = {tabs}, .command = {ok}});
    QVERIFY(!scrollBodyOf(tabs) && !scrollBodyOf(ok));
    QCOMPARE(scrollBodyOf(lines.first()), body);
    form.resize(form.sizeHint().width(), form.sizeHint().height() / 2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, krv::test::waitLimitMs()));
    QVERIFY(body->verticalScrollBar()->isVisible());
    QVERIFY(form.rect().contains(QRect(tabs->mapTo(&form, QPoint()), tabs->size())));
    QVERIFY(form.rect().contains(QRect(ok->mapTo(&form, QPoint()), ok->size())));
    QVERIFY(tabs->geometry().bottom() < body->geometry().top());
    QVERIFY(body->geometry().bottom() < ok->mapTo(&form, QPoint()).y());
}

// A control of the content grows after the window was laid out: the window's own layout learns
// of it, so that where there is room the window can stand as large as its content again.
void ScrollBodyRowsTest::windowAsksForItsContentsNewSize() {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* label = new QLabel(QStringLiteral("short"));
    layout->addWidget(label);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(ok);
    wrapInScrollBody(&form, {.command = {ok}});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, krv::test::waitLimitMs()));
    const int before = form.sizeHint().width();
    label->setText(QString(60, u'x'));
    const int wanted = label->sizeHint().width();
    QVERIFY(krv::test::settledSize(form));
    QVERIFY(form.sizeHint().width() >= wanted && form.sizeHint().width() > before);
}

// A command row named by one of its buttons, ended by a note; rows added to the form before it,
// one inside a nested layout: the whole row and everything after it stay below the body, and
// every row added before it scrolls, however many there are.
void ScrollBodyRowsTest::rowsAddedBeforeTheCommandRowScroll() {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    QList<QWidget*> rows;
    for (int i = 0; i < 3; ++i)
        layout->addWidget(rows.emplace_back(new QLabel(QStringLiteral("Row %1").arg(i))));
    auto* nested = new QHBoxLayout;
    nested->addWidget(rows.emplace_back(new QLabel(QStringLiteral("Nested"))));
    layout->addLayout(nested);
    auto* commands = new QHBoxLayout;
    auto* run = new QPushButton(QStringLiteral("Run"));
    auto* stop = new QPushButton(QStringLiteral("Stop"));
    commands->addWidget(run);
    commands->addWidget(stop);
    layout->addLayout(commands);
    auto* note = new QLabel(QStringLiteral("Note"));
    layout->addWidget(note);
    ScrollBody* body = wrapInScrollBody(&form, {.command = {stop}});
    for (QWidget* row : std::as_const(rows))
        QCOMPARE(scrollBodyOf(row), body);
    for (QWidget* kept :
         {static_cast<QWidget*>(run), static_cast<QWidget*>(stop), static_cast<QWidget*>(note)})
        QCOMPARE(scrollBodyOf(kept), nullptr);
}

// A window whose every row stays in sight is as high as its rows and its margins: its body, with
// nothing to hold, takes no room between the rows and the window's foot.
void ScrollBodyRowsTest::everyRowKeptLeavesNoEmptyBody() {
    for (const bool keptAbove : {true, false}) {
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Voltage")));
        row->addWidget(new QPushButton(QStringLiteral("Set")));
        layout->addLayout(row);
        layout->addStretch(1);
        const QMargins margins = layout->contentsMargins();
        ScrollBody* body = wrapInScrollBody(&form, keptAbove ? KeptRows{.head = {row}}
                                                             : KeptRows{.command = {row}});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, krv::test::waitLimitMs()));
        QVERIFY(!body->isVisible());
        QCOMPARE(form.sizeHint().height(),
                 margins.top() + row->sizeHint().height() + margins.bottom());
    }
}

void ScrollBodyRowsTest::rowTooWideForItsWindowStandsItsControlsOneUnderAnother_data() {
    QTest::addColumn<bool>("inControl");
    QTest::newRow("row of the form") << false;
    QTest::newRow("row in a control of its own") << true;
}

// A command row of buttons side by side, in a window narrower than the row needs: the buttons
// stand one under another, each whole, none over another, all inside the window, which is as
// much taller as they need. Given the width again, they stand side by side again.
void ScrollBodyRowsTest::rowTooWideForItsWindowStandsItsControlsOneUnderAnother() {
    QFETCH(bool, inControl);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    for (int i = 0; i < 20; ++i)
        layout->addWidget(new QLabel(QStringLiteral("Setting %1").arg(i)));
    auto* commands = new QHBoxLayout;
    QList<QPushButton*> buttons;
    for (const char* caption :
         {"Load settings", "Save settings", "Read every register", "Write every register"})
        commands->addWidget(buttons.emplace_back(new QPushButton(QString::fromLatin1(caption))));
    QObject* kept = commands;
    if (inControl) {
        auto* row = new QWidget;
        row->setLayout(commands);
        layout->addWidget(row);
        kept = row;
    } else {
        layout->addLayout(commands);
    }
    wrapInScrollBody(&form, {.command = {kept}});
    const int oneLine = commands->minimumSize().width();
    QVERIFY(form.minimumSizeHint().width() < oneLine);
    QVERIFY(form.hasHeightForWidth());
    QVERIFY(form.heightForWidth(oneLine / 2) > form.heightForWidth(2 * oneLine));
    form.resize(oneLine / 2, form.heightForWidth(oneLine / 2));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, krv::test::waitLimitMs()));
    QVERIFY(test::settledSize(form));
    QVERIFY(buttons.at(1)->y() > buttons.at(0)->y());
    QCOMPARE(test::keptRowFaults(&form, QStringLiteral("narrow")), QStringList());
    QVERIFY(test::resizeSettled(form, QSize(2 * oneLine, form.sizeHint().height())));
    QCOMPARE(buttons.at(3)->y(), buttons.at(0)->y());
    QCOMPARE(test::keptRowFaults(&form, QStringLiteral("wide")), QStringList());
}

// A window given less height than its body's least and its options below it: the options keep
// their whole height, the body gives up its own and scrolls.
void ScrollBodyRowsTest::rowsKeepTheirHeightInAShortWindow() {
    QWidget room;
    auto* form = new QWidget(&room);
    auto* layout = new QVBoxLayout(form);
    for (int i = 0; i < 30; ++i)
        layout->addWidget(new QLabel(QStringLiteral("Payload line %1").arg(i)));
    auto* options = new QGroupBox(QStringLiteral("Transmit Options"));
    auto* grid = new QGridLayout(options);
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(new QCheckBox(QStringLiteral("Option %1").arg(i)), i, 0);
        grid->addWidget(new QLineEdit(QStringLiteral("13")), i, 1);
    }
    layout->addWidget(options);
    ScrollBody* body = wrapInScrollBody(form, {.command = {options}});
    room.resize(400, 400);
    room.show();
    QVERIFY(QTest::qWaitForWindowExposed(&room, krv::test::waitLimitMs()));
    // The window's least, its margins and rows included, less half of what the body asks for.
    const int shortHeight = form->minimumSizeHint().height() - body->minimumSizeHint().height() / 2;
    form->setGeometry(0, 0, 400, shortHeight);
    QVERIFY(test::settledSize(room));
    QCOMPARE(options->height(), options->minimumSizeHint().height());
    QCOMPARE(test::keptRowFaults(form, QStringLiteral("short")), QStringList());
    QVERIFY(body->height() < body->minimumSizeHint().height());
}

// Two columns side by side in a body too narrow for them, and a row kept below it with an item
// for each: each item starts where its column does, at either end of the body's sideways scroll.
void ScrollBodyRowsTest::rowUnderColumnsScrollsSidewaysWithThem() {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* columns = new QHBoxLayout;
    QList<QWidget*> columnFrames;
    for (int i = 0; i < 2; ++i) {
        auto* column = new QGroupBox(QStringLiteral("Column %1").arg(i));
        auto* lines = new QVBoxLayout(column);
        for (int j = 0; j < 5; ++j)
            lines->addWidget(
                new QLabel(QStringLiteral("A long setting of column %1, line %2").arg(i).arg(j)));
        columns->addWidget(columnFrames.emplace_back(column), 1);
    }
    auto* items = new QHBoxLayout;
    QList<QPushButton*> sends;
    for (int i = 0; i < 2; ++i)
        items->addWidget(sends.emplace_back(new QPushButton(QStringLiteral("Send"))), 1);
    auto* row = new ColumnRow(items);
    layout->addLayout(columns);
    layout->addWidget(row);
    ScrollBody* body = wrapInScrollBody(&form, {.command = {row}});
    row->lineUpWith(columnFrames);
    form.resize(form.sizeHint().width() / 2, form.sizeHint().height());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, krv::test::waitLimitMs()));
    QVERIFY(test::settledSize(form));
    QVERIFY(body->horizontalScrollBar()->maximum() > 0);
    const auto leftOf = [&form](const QWidget* w) { return w->mapTo(&form, QPoint()).x(); };
    for (const int value : {0, body->horizontalScrollBar()->maximum()}) {
        body->horizontalScrollBar()->setValue(value);
        QVERIFY(test::settledSize(form));
        for (int i = 0; i < 2; ++i)
            QVERIFY2(std::abs(leftOf(sends.at(i)) - leftOf(columnFrames.at(i))) <= 1,
                     qPrintable(QStringLiteral("scrolled %1: Send %2 at %3, its column at %4")
                                    .arg(value)
                                    .arg(i)
                                    .arg(leftOf(sends.at(i)))
                                    .arg(leftOf(columnFrames.at(i)))));
    }
}

QTEST_MAIN(ScrollBodyRowsTest)
#include "test_scrollbodyrows.moc"
