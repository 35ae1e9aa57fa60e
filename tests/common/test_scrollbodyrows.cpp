#include "common/scrollbody.h"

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
    ScrollBody* body = wrapInScrollBody(&form, 1, 1);
    QVERIFY(!scrollBodyOf(tabs) && !scrollBodyOf(ok));
    QCOMPARE(scrollBodyOf(lines.first()), body);
    form.resize(form.sizeHint().width(), form.sizeHint().height() / 2);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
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
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    wrapInScrollBody(&form, 1);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const int before = form.sizeHint().width();
    label->setText(QString(60, u'x'));
    const int wanted = label->sizeHint().width();
    QTRY_VERIFY_WITH_TIMEOUT(form.sizeHint().width() >= wanted && form.sizeHint().width() > before,
                             60000);
}

QTEST_MAIN(ScrollBodyRowsTest)
#include "test_scrollbodyrows.moc"
