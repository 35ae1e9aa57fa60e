#include "common/scrollbody.h"
#include "settledsize.h"
#include "waitlimit.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>

using namespace krv;

class ScrollBodyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyFollowsContentShownLater();
};

// A part of the content shown after the window was laid out (another page, a status area) asks
// the window for its room: the window grows to it rather than scrolling within its old size.
void ScrollBodyTest::bodyFollowsContentShownLater() {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("Always shown")));
    auto* later = new QLabel(QStringLiteral("Shown later\nover\nseveral\nlines\nof\ntext"));
    later->hide();
    layout->addWidget(later);
    auto* command = new QPushButton(QStringLiteral("Run"));
    layout->addWidget(command);
    ScrollBody* body = wrapInScrollBody(&form, {.command = {command}});
    QVERIFY(!scrollBodyOf(command));
    QCOMPARE(scrollBodyOf(later), body);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, krv::test::waitLimitMs()));
    const int before = form.sizeHint().height();

    later->show();
    QVERIFY(krv::test::settledSize(form));
    QVERIFY(form.sizeHint().height() > before);
    QVERIFY(krv::test::resizeSettled(form, form.sizeHint()));
    QVERIFY(!body->verticalScrollBar()->isVisible());
    QCOMPARE(body->viewport()->height(), body->widget()->height());
}

QTEST_MAIN(ScrollBodyTest)
#include "test_scrollbody.moc"
