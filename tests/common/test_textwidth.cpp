#include "common/messageline.h"
#include "common/textwidth.h"
#include "readable.h"
#include "waitlimit.h"

#include <QLineEdit>
#include <QTest>

using namespace krv;

// A box fitted to a sample of its longest value shows that value whole at any font, also when
// its font changes after it was fitted; a line of messages shows a long one from its start, and
// marks where it cuts it.
class TextWidthTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fittedBoxShowsItsLongestValue_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("value");
        QTest::newRow("9 pt") << 9 << QStringLiteral("344.828");
        QTest::newRow("14 pt") << 14 << QStringLiteral("344.828");
        QTest::newRow("20 pt, a wide caption") << 20 << QStringLiteral("ASAME");
    }
    void fittedBoxShowsItsLongestValue() {
        QFETCH(int, points);
        QFETCH(QString, value);
        QLineEdit box(value);
        fitToText(&box, value);
        const int before = box.width();
        QFont font = box.font();
        font.setPointSize(points);
        box.setFont(font);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box, krv::test::waitLimitMs()));
        QVERIFY2(test::showsWhole(&box), qPrintable(QString::number(box.width())));
        QVERIFY(points <= 9 || box.width() > before);
        // Fitted again, it takes the new sample only.
        fitToText(&box, QStringLiteral("0"));
        QVERIFY(box.width() < lineBoxWidth(&box, value));
    }

    void messageLineShowsTheStart() {
        QLineEdit line;
        line.setReadOnly(true);
        showStartOfText(&line);
        line.resize(80, line.sizeHint().height());
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line, krv::test::waitLimitMs()));
        line.setText(QStringLiteral("Please update the control commands and the power settings!"));
        line.grab();
        QVERIFY(!test::showsWhole(&line));
        QVERIFY(line.inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < line.width() / 4);
    }

    void messageLineMarksWhereItCuts_data() {
        // The line's width, in parts of what the whole message needs.
        QTest::addColumn<double>("part");
        QTest::newRow("whole") << 1.0;
        QTest::newRow("half") << 0.5;
        QTest::newRow("a few letters") << 0.15;
    }
    // A message too long for its line shows its start and an ellipsis, never a word cut off
    // without a mark, and the whole message as the line's text and tip; it draws exactly what a
    // line box of that shown text draws.
    void messageLineMarksWhereItCuts() {
        QFETCH(double, part);
        const QString message = QStringLiteral("Update chip control words before reading status");
        // Without the focus, as a message line mostly stands.
        MessageLine line;
        line.setFocusPolicy(Qt::NoFocus);
        line.setText(message);
        line.resize(int(part * lineBoxWidth(&line, message)), line.sizeHint().height());
        line.show();
        QVERIFY(QTest::qWaitForWindowExposed(&line, krv::test::waitLimitMs()));
        const QString shown = line.shownText();
        QCOMPARE(line.text(), message);
        if (part >= 1) {
            QCOMPARE(shown, message);
            QCOMPARE(line.toolTip(), QString());
            return;
        }
        QVERIFY2(shown.endsWith(QChar(0x2026)) && message.startsWith(shown.chopped(1)),
                 qPrintable(shown));
        QVERIFY(shown.size() < message.size());
        QCOMPARE(line.toolTip(), message);
        QLineEdit plain(shown);
        plain.setFocusPolicy(Qt::NoFocus);
        plain.setReadOnly(true);
        plain.resize(line.size());
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain, krv::test::waitLimitMs()));
        QCOMPARE(line.grab().toImage(), plain.grab().toImage());
    }
};

QTEST_MAIN(TextWidthTest)
#include "test_textwidth.moc"
