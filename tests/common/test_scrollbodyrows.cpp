#include "common/scrollbody.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using namespace krv;

class ScrollBodyRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void headAndCommandRowsStayOutsideTheBody();
    void windowAsksForItsContentsNewSize();
    void rowsAddedBeforeTheCommandRowScroll();
    void everyRowKeptLeavesNoEmptyBody();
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
    QVERIFY(QTest::qWaitForWindowExposed(&form, 60000));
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
    QVERIFY(QTest::qWaitForWindowExposed(&form, 60000));
    const int before = form.sizeHint().width();
    label->setText(QString(60, u'x'));
    const int wanted = label->sizeHint().width();
    QTRY_VERIFY_WITH_TIMEOUT(form.sizeHint().width() >= wanted && form.sizeHint().width() > before,
                             60000);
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
        QVERIFY(QTest::qWaitForWindowExposed(&form, 60000));
        QVERIFY(!body->isVisible());
        QCOMPARE(form.sizeHint().height(),
                 margins.top() + row->sizeHint().height() + margins.bottom());
    }
}

QTEST_MAIN(ScrollBodyRowsTest)
#include "test_scrollbodyrows.moc"
