#include "common/heldscrollbar.h"
#include "common/monitorbox.h"
#include "waitlimit.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace krv;

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// A shown window of a set size around a batched box, as a monitor's window holds it.
struct ShownBox {
    QWidget window;
    MonitorBox* box = new MonitorBox;
    ShownBox() {
        box->setBatched(true);
        (new QVBoxLayout(&window))->addWidget(box);
        window.resize(300, 400);
        window.show();
    }
    HeldScrollBar* bar() const { return qobject_cast<HeldScrollBar*>(box->verticalScrollBar()); }
    // Shows the lines and waits until the box has painted them: any paint of the bar that the
    // showing asked for comes in the same pass.
    void show(int lines) {
        PaintCounter viewport(box->viewport());
        QString text;
        for (int i = 0; i < lines; ++i)
            text += QStringLiteral("rx %1\r\n").arg(i);
        box->appendShown(text);
        QTRY_VERIFY_WITH_TIMEOUT(viewport.paints > 0, krv::test::waitLimitMs());
    }
};

} // namespace

// The monitor box: what it keeps and what it shows, also when the board floods it.
class MonitorBoxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsWhatArrivesWithOrdinaryLineBreaks_data() {
        QTest::addColumn<QStringList>("appends");
        QTest::addColumn<int>("erased");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CR LF pairs") << QStringList{"OK\r\n>", "x"} << 0 << "OK\r\n>x"
                                     << "OK\n>x";
        QTest::newRow("a pair split over two appends") << QStringList{"a\r", "\nb"} << 0 << "a\r\nb"
                                                       << "a\nb";
        QTest::newRow("a lone CR, a lone LF, a CR at the end")
            << QStringList{"A\rB\nC\r"} << 0 << "A\rB\nC\r"
            << "A\nB\nC\n";
        QTest::newRow("erasing a typed line break takes the pair")
            << QStringList{"ab\r\n"} << 1 << "ab"
            << "ab";
        QTest::newRow("erasing after a line break") << QStringList{"a\r\nbc"} << 2 << "a\r\n"
                                                    << "a\n";
        QTest::newRow("erasing after a lone CR") << QStringList{"a\rb"} << 1 << "a\r"
                                                 << "a\n";
        QTest::newRow("erasing a lone CR") << QStringList{"a\r", "\r"} << 1 << "a\r"
                                           << "a\n";
    }
    void showsWhatArrivesWithOrdinaryLineBreaks() {
        QFETCH(QStringList, appends);
        QFETCH(int, erased);
        QFETCH(QString, kept);
        QFETCH(QString, shown);
        for (const bool batched : {false, true}) {
            MonitorBox box;
            box.setBatched(batched);
            for (const QString& text : std::as_const(appends))
                box.appendText(text);
            for (int i = 0; i < erased; ++i)
                box.eraseLast();
            QCoreApplication::processEvents();
            QCOMPARE(box.text(), kept);
            QCOMPARE(box.toPlainText(), shown);
        }
    }

    void aBatchedBoxShowsOncePerPassOfTheEventLoop() {
        MonitorBox box;
        box.setBatched(true);
        box.appendText(QStringLiteral("rx 01"));
        box.appendText(QStringLiteral("\r\n"));
        QCOMPARE(box.text(), QStringLiteral("rx 01\r\n"));
        QCOMPARE(box.toPlainText(), QString());
        QCoreApplication::processEvents();
        QCOMPARE(box.toPlainText(), QStringLiteral("rx 01\n"));
        // What the user types shows at once, behind what waited.
        box.appendText(QStringLiteral("rx 02"));
        box.appendShown(QStringLiteral("Z"));
        QCOMPARE(box.toPlainText(), QStringLiteral("rx 01\nrx 02Z"));
    }

    // A board that sends a character a pass: the box shows no more often than once an
    // interval, and in the end shows every character.
    void aBatchedBoxShowsAtMostOnceAnInterval() {
        MonitorBox box;
        box.setBatched(true);
        int shown = 0;
        connect(box.document(), &QTextDocument::contentsChange, this,
                [&](int, int, int added) { shown += added > 0 ? 1 : 0; });
        constexpr int characters = 2000;
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < characters; ++i) {
            box.appendText(QStringLiteral("x"));
            QCoreApplication::processEvents();
        }
        const qint64 elapsedMs = clock.elapsed();
        const int shownMeanwhile = shown;
        QTRY_COMPARE_WITH_TIMEOUT(box.toPlainText().count(u'x'), characters,
                                  krv::test::waitLimitMs());
        QVERIFY2(shownMeanwhile <= 1 + elapsedMs / MonitorBox::ShowIntervalMs,
                 qPrintable(QStringLiteral("%1 in %2 ms").arg(shownMeanwhile).arg(elapsedMs)));
    }

    // The bytes are kept, so each view shows them all, whichever view they arrived in.
    void switchingViewsShowsTheKeptBytesAgain() {
        MonitorBox box;
        box.appendBytes("A\rB\n");
        box.setHexView(true);
        QCOMPARE(box.toPlainText(), QStringLiteral("410D420A"));
        box.appendBytes(QByteArray("C\xE9", 2));
        QCOMPARE(box.toPlainText(), QStringLiteral("410D420A43E9"));
        box.setHexView(false);
        QCOMPARE(box.toPlainText(), QStringLiteral("A\nB\nC\u00E9"));
        QCOMPARE(box.bytes(), QByteArray("A\rB\nC\xE9"));
        box.setBytes("xyz");
        QCOMPARE(box.toPlainText(), QStringLiteral("xyz"));
        box.clearText();
        QCOMPARE(box.bytes(), QByteArray());
        QCOMPARE(box.toPlainText(), QString());
    }

    // A board that never stops talking neither fills the memory nor slows the window.
    void whatTheBoxKeepsIsBounded_data() {
        QTest::addColumn<bool>("hex");
        QTest::newRow("characters") << false;
        QTest::newRow("hexadecimal") << true;
    }
    void whatTheBoxKeepsIsBounded() {
        QFETCH(bool, hex);
        MonitorBox box;
        box.setHexView(hex);
        // Emptied as by Clear Monitor: the bounds stay.
        box.appendText(QStringLiteral("x"));
        box.clearText();
        const QString line = QStringLiteral("rx 0123456789ABCDEF rssi -87\r\n");
        QString chunk;
        while (chunk.size() < 64 * 1024)
            chunk += line;
        for (qsizetype total = 0; total < 3 * MonitorBox::KeptCharacters; total += chunk.size())
            box.appendText(chunk);
        box.appendText(QStringLiteral("last"));
        QVERIFY(box.text().size() <= 2 * MonitorBox::KeptCharacters);
        QVERIFY(box.text().endsWith(line + QStringLiteral("last")));
        QVERIFY(box.document()->blockCount() <= MonitorBox::ShownLines);
        if (hex) {
            QVERIFY(box.document()->lastBlock().text().endsWith(QStringLiteral("0D0A6C617374")));
        } else {
            QCOMPARE(box.document()->lastBlock().text(), QStringLiteral("last"));
            QCOMPARE(box.document()->blockCount(), MonitorBox::ShownLines);
        }
        // Switching views shows what is kept, within the same bounds.
        box.setHexView(!hex);
        QVERIFY(box.document()->blockCount() <= MonitorBox::ShownLines);
        QVERIFY(box.toPlainText().endsWith(hex ? QStringLiteral("\nlast")
                                               : QStringLiteral("0D0A6C617374")));
    }

    // The box's scroll bar paints in bands of its own; the pixels are those of a plain one.
    void theScrollBarLooksAsAPlainOne_data() {
        QTest::addColumn<int>("value");
        QTest::newRow("at the top") << 0;
        QTest::newRow("halfway") << 500;
        QTest::newRow("at the end") << 1000;
    }
    void theScrollBarLooksAsAPlainOne() {
        QFETCH(int, value);
        HeldScrollBar held;
        QScrollBar plain;
        for (QScrollBar* bar : {static_cast<QScrollBar*>(&held), &plain}) {
            bar->setOrientation(Qt::Vertical);
            bar->setRange(0, 1000);
            bar->setPageStep(40);
            bar->setValue(value);
            bar->resize(bar->sizeHint().width(), 700);
        }
        QCOMPARE(held.grab().toImage(), plain.grab().toImage());
    }

    // A box that follows its end repaints its scroll bar only where the slider moves: once the
    // slider has come to its least length at the bottom, the board's output paints only the text.
    void theScrollBarRepaintsOnlyWhenItsSliderMoves() {
        ShownBox shown;
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window, krv::test::waitLimitMs()));
        HeldScrollBar* bar = shown.bar();
        QVERIFY(bar);
        shown.show(100);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->value(), bar->maximum());
        // A hundred lines more: the slider is shorter.
        int paints = bar->paints();
        shown.show(100);
        QVERIFY(bar->paints() > paints);
        // Past the lines the view keeps, every showing drops as many as it adds.
        shown.show(MonitorBox::ShownLines);
        paints = bar->paints();
        for (int i = 0; i < 3; ++i) {
            shown.show(20);
            QCOMPARE(bar->value(), bar->maximum());
            QCOMPARE(shown.box->document()->lastBlock().previous().text(), QStringLiteral("rx 19"));
        }
        QCOMPARE(bar->paints(), paints);
        // Scrolled up by the user, the bar shows it at once.
        bar->setValue(0);
        QTRY_VERIFY_WITH_TIMEOUT(bar->paints() > paints, krv::test::waitLimitMs());
    }

    // The board's output no longer takes away what the user selected in the box.
    void aSelectionOutlivesTheShowings() {
        ShownBox shown;
        shown.show(3);
        QTextCursor selection(shown.box->document()->findBlockByNumber(1));
        selection.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        shown.box->setTextCursor(selection);
        QCOMPARE(shown.box->textCursor().selectedText(), QStringLiteral("rx 1"));
        shown.show(100);
        QCOMPARE(shown.box->textCursor().selectedText(), QStringLiteral("rx 1"));
        QCOMPARE(shown.bar()->value(), shown.bar()->maximum());
        QVERIFY(shown.box->toPlainText().endsWith(QStringLiteral("rx 99\n")));
    }

    void aLineLongerThanTheViewTakesIsShownInPieces_data() {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("lastPiece");
        QTest::newRow("characters") << false << QStringLiteral("xxxxx");
        QTest::newRow("hexadecimal") << true << QStringLiteral("78787878787878787878");
    }
    void aLineLongerThanTheViewTakesIsShownInPieces() {
        QFETCH(bool, hex);
        QFETCH(QString, lastPiece);
        MonitorBox box;
        box.setHexView(hex);
        const qsizetype pieceCharacters =
            hex ? MonitorBox::LongestShownLine / 2 : MonitorBox::LongestShownLine;
        const QString line(2 * pieceCharacters + lastPiece.size() / (hex ? 2 : 1), u'x');
        box.appendText(line);
        QCOMPARE(box.text(), line);
        QCOMPARE(box.document()->blockCount(), 3);
        QCOMPARE(box.document()->firstBlock().length() - 1, MonitorBox::LongestShownLine);
        QCOMPARE(box.document()->lastBlock().text(), lastPiece);
    }
};

QTEST_MAIN(MonitorBoxTest)
#include "test_monitorbox.moc"
