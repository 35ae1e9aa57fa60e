// A box that takes only some characters comes to the same text whatever path a text takes into
// it: the characters it does not take are dropped from each change before its length cuts, and
// the rest of its editing (undo, Backspace, a selection typed over, the program's own texts)
// behaves as a plain box's.

#include "common/charfilter.h"
#include "common/dialogs.h"
#include "common/hextext.h"
#include "common/keptedit.h"
#include "textpaths.h"
#include "waitlimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace krv;

namespace {

// A box of two hexadecimal digits, in a shown window as the user meets it.
struct HexBox {
    HexBox() {
        filterCharacters(&box, isHexDigit, 2);
        box.show();
        box.setFocus();
    }
    void replace(const QString& text, test::TextPath path) {
        box.selectAll();
        test::replaceSelection(&box, text, path);
    }
    QLineEdit box;
};

} // namespace

class CharFilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keptEdit_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("keptCursor");
        // `from` and `to`: the selection, or the cursor, the edit went over.
        struct Row {
            const char* row;
            QString before, proposed;
            int cursor, from, to, length;
            QString text;
            int keptCursor;
        };
        const Row rows[] = {
            {"a digit typed", "1", "12", 2, 1, 1, 2, "12", 2},
            {"a letter typed", "1", "1G", 2, 1, 1, 2, "1", 1},
            {"a selection typed over", "12", "3", 1, 0, 2, 2, "3", 1},
            {"dropped before the length cuts", "", "G1H2", 4, 0, 0, 2, "12", 2},
            {"cut to the length", "", "12345", 5, 0, 0, 4, "1234", 4},
            {"into the middle", "14", "1G2H34", 5, 1, 1, 4, "1234", 3},
            {"nothing kept over a selection", "12", "G", 1, 0, 2, 2, "12", 0},
            {"a key into a full box", "12", "132", 2, 1, 1, 2, "12", 1},
            {"a deletion", "12", "1", 1, 2, 2, 2, "1", 1},
            {"a selection deleted", "A7D0", "A0", 1, 1, 3, 4, "A0", 1},
            {"lower case taken", "", "a5", 2, 0, 0, 2, "a5", 2},
            {"digits of another width", "", QStringLiteral("４２"), 2, 0, 0, 2, "", 0},
            // The cursor places an insertion among equal characters, as typed one by one.
            {"placed by the cursor", "1G", "1G1G", 2, 0, 0, 4, "11G", 1},
            // A text of the program's longer than the length loses what is deleted, no more.
            {"deletion from a long text", "12345", "1245", 2, 3, 3, 2, "1245", 2},
            {"a key into a long text", "12345", "123A45", 4, 3, 3, 2, "12345", 3},
            // A paste over a selection inserted all of its characters, also those that match the
            // text it replaced.
            {"a paste that begins like the selection", "0F", "0G", 2, 0, 2, 2, "0", 1},
            {"a longer paste that begins like it", "A7D0", "A7DG", 4, 0, 4, 4, "A7D", 3},
            {"a paste that ends like it", "F0", "G0", 2, 0, 2, 2, "0", 1},
            {"a paste over part that begins like it", "A7D0", "AGD0", 2, 0, 2, 4, "AD0", 1},
            // A span the edit did not go over (an input method's replacement) does not place it.
            {"an edit beside the span", "12", "1G2", 2, 0, 0, 2, "12", 1},
        };
        for (const Row& r : rows)
            QTest::newRow(r.row) << r.before << r.proposed << r.cursor << r.from << r.to << r.length
                                 << r.text << r.keptCursor;
    }
    void keptEdit() {
        QFETCH(QString, before);
        QFETCH(QString, proposed);
        QFETCH(int, cursor);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, length);
        QFETCH(QString, text);
        QFETCH(int, keptCursor);
        const KeptEdit kept =
            krv::keptEdit(before, proposed, cursor, {from, to}, isHexDigit, length);
        QCOMPARE(kept.text, text);
        QCOMPARE(kept.cursor, keptCursor);
    }

    // Each path into the box gives the text the same characters typed one by one give.
    void everyPathKeepsTheSameCharacters_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        struct Row {
            const char* row;
            QString held, typed, shown;
        };
        const Row rows[] = {
            {"letters between digits", "", "G1H2", "12"},
            {"longer than the box", "00", "a5F", "a5"},
            {"a hexadecimal prefix", "7", "0x1A", "01"},
            {"a narrow space inside", "", QStringLiteral("1\u202F2"), "12"},
            {"nothing taken", "", "xyz", ""},
            {"emptied", "12", "", ""},
            {"begins like the text it replaces", "0F", "0G", "0"},
            {"ends like the text it replaces", "F0", "G0", "0"},
        };
        for (const Row& r : rows)
            QTest::newRow(r.row) << r.held << r.typed << r.shown;
    }
    void everyPathKeepsTheSameCharacters() {
        QFETCH(QString, held);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        for (const test::TextPath path : test::everyTextPath()) {
            HexBox hex;
            hex.box.setText(held);
            QSignalSpy changes(&hex.box, &QLineEdit::textChanged);
            hex.replace(typed, path);
            QVERIFY2(hex.box.text() == shown,
                     qPrintable(test::textPathName(path) + QStringLiteral(": \"") + hex.box.text() +
                                u'"'));
            QVERIFY2(hex.box.isModified() == (shown != held), qPrintable(test::textPathName(path)));
            // No step of the change shows a character the box does not take.
            for (const QList<QVariant>& change : changes)
                for (const QChar c : change.at(0).toString())
                    QVERIFY2(isHexDigit(c), qPrintable(test::textPathName(path)));
        }
    }

    // A box emptied and then given only characters it does not take holds nothing the user
    // meant: read, it is refused once, by name and with the characters, and shows its value in
    // force again. One emptied by deleting last, or that kept some of what it was given, is read
    // as it stands.
    void emptiedByTheFilter_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letters of another width") << QStringLiteral("ＤＡ") << true;
        QTest::newRow("a prefix of another width") << QStringLiteral("０ｘ") << true;
        QTest::newRow("only deleted") << QString() << false;
        QTest::newRow("one digit kept") << QStringLiteral("ｘ5") << false;
    }
    void emptiedByTheFilter() {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        RecordingDialogs& dialogs = RecordingDialogs::install();
        for (const test::TextPath path : test::everyTextPath()) {
            const QString where = test::textPathName(path);
            HexBox hex;
            hex.box.setAccessibleName(QStringLiteral("Pattern"));
            hex.box.setText(QStringLiteral("D4"));
            hex.replace(QString(), test::TextPath::KeyByKey);
            test::replaceSelection(&hex.box, typed, path);
            const QString shown = hex.box.text();
            dialogs.messages.clear();
            const QString advice = QStringLiteral("Type hexadecimal digits.");
            QVERIFY2(refuseEmptiedBox(&hex.box, QStringLiteral("D4"), advice) == refused,
                     qPrintable(where));
            if (refused) {
                QCOMPARE(dialogs.messages.size(), 1);
                QCOMPARE(dialogs.messages[0].text,
                         QStringLiteral("The box \"Pattern\" takes none of \"%1\", which left it "
                                        "empty. Type hexadecimal digits.")
                             .arg(typed));
                QCOMPARE(hex.box.text(), QStringLiteral("D4"));
            } else {
                QVERIFY2(dialogs.messages.isEmpty(), qPrintable(where));
                QCOMPARE(hex.box.text(), shown);
            }
            // Read again, the box is as it now stands.
            QVERIFY(!refuseEmptiedBox(&hex.box, QStringLiteral("D4"), advice));
        }
    }

    // Characters dropped go with the text they left: a box the user empties by deleting after
    // them is read as emptied.
    void droppedCharactersGoWithTheirText() {
        RecordingDialogs& dialogs = RecordingDialogs::install();
        HexBox hex;
        hex.box.setText(QStringLiteral("D4"));
        test::replaceSelection(&hex.box, QStringLiteral("ＤＡ"), test::TextPath::KeyByKey);
        QCOMPARE(hex.box.text(), QStringLiteral("D4"));
        QTest::keyClick(&hex.box, Qt::Key_Backspace);
        QTest::keyClick(&hex.box, Qt::Key_Backspace);
        QVERIFY(!refuseEmptiedBox(&hex.box, QStringLiteral("D4"), QString()));
        QCOMPARE(hex.box.text(), QString());
        QVERIFY(dialogs.messages.isEmpty());
    }

    // A key the box does not take is taken back as a key past a plain box's length is: the undo
    // steps, Backspace and Delete go as in a plain box typed only the keys taken.
    void editingAsAPlainBox() {
        HexBox hex;
        QLineEdit plain;
        plain.setMaxLength(2);
        QTest::keyClicks(&hex.box, QStringLiteral("1G2Z3"));
        QTest::keyClicks(&plain, QStringLiteral("123"));
        QCOMPARE(hex.box.text(), QStringLiteral("12"));
        QLineEdit* const filtered = &hex.box;
        const auto both = [filtered, &plain](auto step) {
            step(filtered);
            step(&plain);
            QCOMPARE(filtered->text(), plain.text());
            QCOMPARE(filtered->cursorPosition(), plain.cursorPosition());
        };
        both([](QLineEdit* box) { QTest::keySequence(box, QKeySequence::Undo); });
        both([](QLineEdit* box) { QTest::keySequence(box, QKeySequence::Redo); });
        both([](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Backspace); });
        QTest::keyClicks(&hex.box, QStringLiteral("q"));
        both([](QLineEdit* box) { QTest::keySequence(box, QKeySequence::Undo); });
        both([](QLineEdit* box) { QTest::keySequence(box, QKeySequence::Redo); });
        both([](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Home); });
        both([](QLineEdit* box) { QTest::keyClick(box, Qt::Key_Delete); });
        both([](QLineEdit* box) { QTest::keySequence(box, QKeySequence::Undo); });
        both([](QLineEdit* box) { QTest::keySequence(box, QKeySequence::Undo); });
    }

    // A key not taken leaves a selection as it stands; one taken replaces it, the text beside it
    // kept.
    void selectionTypedOver() {
        HexBox hex;
        hex.box.setText(QStringLiteral("AB"));
        hex.box.setSelection(0, 1);
        QTest::keyClicks(&hex.box, QStringLiteral("g"));
        QCOMPARE(hex.box.text(), QStringLiteral("AB"));
        QCOMPARE(hex.box.selectedText(), QStringLiteral("A"));
        QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
        hex.box.paste();
        QCOMPARE(hex.box.selectedText(), QStringLiteral("A"));
        QTest::keyClicks(&hex.box, QStringLiteral("c"));
        QCOMPARE(hex.box.text(), QStringLiteral("cB"));
        QCOMPARE(hex.box.cursorPosition(), 1);
    }

    // The program's own text stands as given, cut to the length as the box's limit cut it; the
    // box still reports each change once and finishes its editing on Enter.
    void programTextsAndSignals() {
        HexBox hex;
        hex.box.setText(QStringLiteral("G1"));
        QCOMPARE(hex.box.text(), QStringLiteral("G1"));
        QVERIFY(!hex.box.isModified());
        hex.box.setText(QStringLiteral("ABC"));
        QCOMPARE(hex.box.text(), QStringLiteral("AB"));
        QSignalSpy changed(&hex.box, &QLineEdit::textChanged);
        QSignalSpy edited(&hex.box, &QLineEdit::textEdited);
        QSignalSpy finished(&hex.box, &QLineEdit::editingFinished);
        hex.replace(QStringLiteral("G1H2"), test::TextPath::Pasted);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("12"));
        QCOMPARE(edited.size(), 1);
        QTest::keyClick(&hex.box, Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
    }

    // A box with an input mask keeps its mask's rule.
    void inputMaskStillRules() {
        HexBox hex;
        hex.box.setInputMask(QStringLiteral("HH;_"));
        QTest::keyClick(&hex.box, Qt::Key_Home);
        QTest::keyClicks(&hex.box, QStringLiteral("g1f"));
        QCOMPARE(hex.box.text(), QStringLiteral("1f"));
        QTest::keyClick(&hex.box, Qt::Key_Backspace);
        QCOMPARE(hex.box.text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(CharFilterTest)
#include "test_charfilter.moc"
