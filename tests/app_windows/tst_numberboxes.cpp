// Every number box of every window the program registers, found as the program made it one
// (takesNumbers), against the texts users type that merely start with a number: the value meant
// is taken as the ASCII form of it is, or the box is refused by name, nothing is sent and the box
// shows its value in force again. Each text reaches the box on every path users, their tools and
// programs give it: typed key by key, pasted by keys, the context menu or a middle click,
// dropped, committed whole by an input method, inserted by a program; each then left. All come
// to the same words sent, the same messages and the same box. The hexadecimal boxes are held to
// the same keys typed on every path likewise.

#include "app/ismmain.h"
#include "app/updown.h"
#include "common/charfilter.h"
#include "common/typedbox.h"
#include "forms.h"
#include "openwindow.h"
#include "testsupport.h"
#include "textpaths.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDebug>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <utility>

using namespace krv;

namespace {

// What a typing into a box came to.
struct Outcome {
    QStringList lines;
    QString box;
    QStringList messages;
    QString before;
};

// Whether the user deletes the box's text before giving it another.
enum class First { Replace, Delete };

// The box's text selected and replaced by what the user typed, then left.
Outcome typeInto(test::Rig& rig, QLineEdit* box, const QString& text,
                 test::TextPath path = test::TextPath::Whole, First first = First::Replace) {
    test::drainEvents();
    rig.board().clearReceived();
    rig.dialogs().messages.clear();
    const QString before = box->text();
    box->selectAll();
    if (first == First::Delete)
        QTest::keyClick(box, Qt::Key_Backspace);
    test::replaceSelection(box, text, path);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(box, &out);
    test::drainEvents();
    return {rig.board().receivedLines(), box->text(), rig.messageTexts(), before};
}

QString said(const QString& where, const QString& typed, const Outcome& outcome) {
    return QStringLiteral("%1, typed \"%2\": box \"%3\" (before \"%4\"), sent [%5], messages: %6")
        .arg(where, typed, outcome.box, outcome.before, outcome.lines.join(u' '),
             outcome.messages.join(QStringLiteral(" | ")));
}

// The texts that mean a number written otherwise, with the number in the program's form.
const QList<std::pair<QString, QString>>& meantTexts() {
    static const QList<std::pair<QString, QString>> texts{
        {QStringLiteral("４３４．５"), QStringLiteral("434.5")},
        {QStringLiteral("12．5"), QStringLiteral("12.5")},
    };
    return texts;
}

// The texts that cannot be read as one number, or only by guessing: nothing after the number is
// dropped and no character inside it, visible or not, is skipped.
const QStringList& refusedTexts() {
    static const QStringList texts{QStringLiteral("۴۳۴/۵"),        QStringLiteral("434·5"),
                                   QStringLiteral("1 234.5"),      QStringLiteral("1\u00A0234.5"),
                                   QStringLiteral("1\u202F234,5"), QStringLiteral("9,600"),
                                   QStringLiteral("19,200"),       QStringLiteral("434.5.1"),
                                   QStringLiteral("43\uFEFF4.5"),  QStringLiteral("4\u2060"),
                                   QStringLiteral("434½"),         QStringLiteral("43①"),
                                   QStringLiteral("4²"),           QStringLiteral("0x1A"),
                                   QStringLiteral("0xFF"),         QStringLiteral("0xD"),
                                   QStringLiteral("０ｘＦＦ"),     QStringLiteral("0Ｘ1A"),
                                   QStringLiteral("0ₓ5")};
    return texts;
}

// Texts that begin or end like the box's text, each pasted over that text selected: what the
// paste inserted is all its characters, those equal to the text it replaced too.
QStringList overTheText(const QString& held) {
    if (held.isEmpty())
        return {};
    return {held.left(held.size() - 1) + u'G', u'G' + held.mid(1), held + QStringLiteral("7")};
}

// Texts whose reading differs between boxes (a box with a range keeps the nearer end, a level box
// settles on its slider's value): each box comes to one outcome whatever the path.
const QStringList& pathTexts() {
    static const QStringList texts{QStringLiteral("-5"), QStringLiteral("-99999999999"),
                                   QStringLiteral("12abc"), QStringLiteral("3,5"),
                                   QStringLiteral("200")};
    return texts;
}

// The same text on every path into a box, each from the same value in force, against the text
// committed whole; a path that inserts at the cursor against the text committed whole once the
// box's text is deleted, as it is before a drop.
void checkPaths(test::Rig& rig, QLineEdit* box, const QString& where, const QString& typed) {
    const QString held = box->text();
    const Outcome whole = typeInto(rig, box, typed, test::TextPath::Whole);
    typeInto(rig, box, held);
    const Outcome afterDeleting = typeInto(rig, box, typed, test::TextPath::Whole, First::Delete);
    for (const test::TextPath path : test::everyTextPath()) {
        if (path == test::TextPath::Whole)
            continue;
        const Outcome& reference = test::insertsAtTheCursor(path) ? afterDeleting : whole;
        typeInto(rig, box, held);
        const Outcome other = typeInto(rig, box, typed, path);
        QVERIFY2(other.lines == reference.lines && other.messages == reference.messages &&
                     other.box == reference.box,
                 qPrintable(said(where, typed, other) + u' ' + test::textPathName(path) +
                            QStringLiteral(", where ") + said(where, typed, reference) +
                            QStringLiteral(" committed whole")));
    }
    typeInto(rig, box, held);
}

// The boxes of the window that the user can type into: those made number boxes, and the others.
std::pair<QList<QLineEdit*>, QList<QLineEdit*>> boxesOf(QWidget* window) {
    std::pair<QList<QLineEdit*>, QList<QLineEdit*>> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (!box->isReadOnly() && (isNumberBox(box) || box->isEnabled()))
            (isNumberBox(box) ? boxes.first : boxes.second).append(box);
    }
    return boxes;
}

void checkBoxesOf(const QString& form) {
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    QWidget* window = test::open(rig.main(), form);
    QVERIFY(window);
    test::openClosedBoxes(window);
    const auto [numberBoxes, otherBoxes] = boxesOf(window);
    QStringList names;
    for (const QLineEdit* box : numberBoxes)
        names.append(box->objectName());
    qInfo().noquote() << form << "number boxes:" << names.join(u' ');
    for (QLineEdit* box : numberBoxes) {
        QVERIFY2(box->isEnabled(), qPrintable(form + u'.' + box->objectName() +
                                              QStringLiteral(" is closed to typing")));
        const QString where = form + u'.' + box->objectName();
        const QString caption = u'"' + boxCaption(box) + u'"';
        // A box of one character (the wake-up timer's D) takes only what fits, as the user sees
        // while typing: the texts longer than a box are no typing into it.
        const auto fits = [box](const QString& typed) { return typed.size() <= box->maxLength(); };
        for (const QString& typed : refusedTexts()) {
            if (!fits(typed))
                continue;
            const Outcome outcome = typeInto(rig, box, typed);
            QVERIFY2(outcome.lines.isEmpty(), qPrintable(said(where, typed, outcome)));
            QVERIFY2(outcome.messages.size() == 1 && outcome.messages[0].contains(caption),
                     qPrintable(said(where, typed, outcome)));
            QVERIFY2(outcome.box == outcome.before, qPrintable(said(where, typed, outcome)));
            checkPaths(rig, box, where, typed);
            if (QTest::currentTestFailed())
                return;
        }
        for (const QString& typed : pathTexts() + overTheText(box->text())) {
            if (fits(typed))
                checkPaths(rig, box, where, typed);
            if (QTest::currentTestFailed())
                return;
        }
        for (const auto& [typed, meant] : meantTexts()) {
            if (!fits(typed))
                continue;
            const QString held = box->text();
            const Outcome reference = typeInto(rig, box, meant);
            typeInto(rig, box, held);
            const Outcome outcome = typeInto(rig, box, typed);
            QVERIFY2(outcome.lines == reference.lines && outcome.box == reference.box &&
                         outcome.messages.size() == reference.messages.size(),
                     qPrintable(said(where, typed, outcome) + QStringLiteral(" where ") +
                                said(where, meant, reference)));
            checkPaths(rig, box, where, typed);
            if (QTest::currentTestFailed())
                return;
        }
    }
    // A box that takes no number reads none: what is typed into it sends nothing when it is left.
    for (QLineEdit* box : otherBoxes) {
        const QString where = form + u'.' + box->objectName();
        const QString typed = QStringLiteral("434.5.1");
        const Outcome outcome = typeInto(rig, box, typed);
        QVERIFY2(outcome.lines.isEmpty(), qPrintable(said(where, typed, outcome)));
        typeInto(rig, box, outcome.before);
        // A hexadecimal box, or one a filter guards, takes a text alike on every path too.
        for (const QString& other :
             QStringList{QStringLiteral("0x1A"), QStringLiteral("０ｘＦＦ"),
                         QStringLiteral("1\u202F234,5"), QStringLiteral("4\uFEFF1"),
                         QStringLiteral("12abc")} +
                 overTheText(outcome.before)) {
            checkPaths(rig, box, where, other);
            if (QTest::currentTestFailed())
                return;
        }
    }
}

// Texts with characters a hexadecimal box does not take, among those it does, some longer than
// the box; some of other widths, which it takes none of; and those that begin or end like the
// box's text.
QStringList hexTexts(const QString& held) {
    return QStringList{QStringLiteral("G1H2"), QStringLiteral("a5F"),
                       QStringLiteral("0x1A"), QStringLiteral("1\u202F2"),
                       QStringLiteral("４２"), QStringLiteral("c"),
                       QStringLiteral("ＤＡ"), QStringLiteral("０ｘＦＦ")} +
           overTheText(held);
}

// Each text on every path into every hexadecimal box of the window comes to what the same
// characters typed key by key come to: the box's text, the lines the board received and the
// messages. A path that inserts at the cursor is held to the keys typed once the box's text is
// deleted, as it is before the drop: a box whose emptying takes effect (the test mode's data box)
// shows that step on both.
void checkHexBoxesOf(const QString& form) {
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    QWidget* window = test::open(rig.main(), form);
    QVERIFY(window);
    test::openClosedBoxes(window);
    // A tuning value set from outside opens the test mode's data box to typing.
    if (auto* source = window->findChild<QComboBox*>(QStringLiteral("CB_GBData")))
        source->setCurrentIndex(1);
    QStringList names;
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (filteredLength(box) == 0 || box->isReadOnly() || !box->isEnabled())
            continue;
        names.append(box->objectName());
        const QString where = form + u'.' + box->objectName();
        for (const QString& typed : hexTexts(box->text())) {
            const QString held = box->text();
            const Outcome overSelection = typeInto(rig, box, typed, test::TextPath::KeyByKey);
            typeInto(rig, box, held);
            const Outcome afterDeleting =
                typeInto(rig, box, typed, test::TextPath::KeyByKey, First::Delete);
            for (const test::TextPath path : test::everyTextPath()) {
                const Outcome& keys =
                    test::insertsAtTheCursor(path) ? afterDeleting : overSelection;
                typeInto(rig, box, held);
                const Outcome other = typeInto(rig, box, typed, path);
                QVERIFY2(other.lines == keys.lines && other.messages == keys.messages &&
                             other.box == keys.box,
                         qPrintable(said(where, typed, other) + u' ' + test::textPathName(path) +
                                    QStringLiteral(", where ") + said(where, typed, keys) +
                                    QStringLiteral(" typed key by key")));
            }
            typeInto(rig, box, held);
        }
    }
    qInfo().noquote() << form << "hexadecimal boxes:" << names.join(u' ');
}

void addLayoutRows(const QStringList& layouts) {
    QTest::addColumn<QString>("form");
    for (const QString& layout : layouts)
        QTest::newRow(qPrintable(layout)) << layout;
}

} // namespace

class NumberBoxesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAllForms(); }

    // The panels as two halves, so that each run stays short on two busy cores.
    void transmitterPanelBoxes_data() { addLayoutRows(test::transmitterLayouts()); }
    void transmitterPanelBoxes() {
        QFETCH(QString, form);
        checkBoxesOf(form);
    }
    void receivingPanelBoxes_data() { addLayoutRows(test::receivingLayouts()); }
    void receivingPanelBoxes() {
        QFETCH(QString, form);
        checkBoxesOf(form);
    }

    void windowBoxes_data() {
        QTest::addColumn<QString>("form");
        const QStringList panels = test::panelLayouts();
        for (const QString& name : ISMmain::formNames()) {
            if (!panels.contains(name))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void windowBoxes() {
        QFETCH(QString, form);
        checkBoxesOf(form);
    }

    void hexBoxes_data() {
        QTest::addColumn<QString>("form");
        const QStringList panels = test::panelLayouts();
        for (const QString& layout : panels)
            QTest::newRow(qPrintable(layout)) << layout;
        for (const QString& name : ISMmain::formNames()) {
            if (!panels.contains(name))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void hexBoxes() {
        QFETCH(QString, form);
        checkHexBoxesOf(form);
    }

    // A filtered hexadecimal box emptied and then given only characters it does not take holds
    // no value the user typed: on every path, leaving it refuses it by name and shows the value in
    // force, the word or byte it feeds with it, and sends nothing. Emptied by deleting alone, it
    // is what its own rule makes of an empty box, without a message; the test mode's data box
    // makes that at once, so nothing dropped afterwards finds it empty.
    void boxEmptiedByItsFilter_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("caption");
        // The box the typed value feeds, shown as `prefix` and the box's text; none when empty.
        QTest::addColumn<QString>("fedName");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<bool>("refused");
        const auto row = [](const char* name, const char* form, const char* box,
                            const char* caption, const char* fed, const char* prefix,
                            const char* held, const char* deleted, bool refused) {
            QTest::newRow(name) << QString::fromLatin1(form) << QString::fromLatin1(box)
                                << QString::fromLatin1(caption) << QString::fromLatin1(fed)
                                << QString::fromLatin1(prefix) << QString::fromLatin1(held)
                                << QString::fromLatin1(deleted) << refused;
        };
        row("HC916 pattern byte", "FRM_Zenth", "TB_SP", "Byte 0 of Synchron Pattern", "SynchPatt",
            "CE", "5A", "00", true);
        row("HR658 pattern byte", "Ovalt", "TB_SP", "Byte 0 of Synchron Pattern", "SynchPatt", "C1",
            "5A", "00", true);
        row("EEPROM fill byte", "ECET", "TB_FillData_0", "Fill byte", "", "", "5A", "00", true);
        row("HR651 tuning value", "Frm_DruskTestFunctions", "TB_GBData", "", "TB_TestByte_1", "",
            "2A", "10", false);
        row("HC913 tuning value", "Frm_YambleTestFunctions", "TB_GBData", "", "TB_TestByte_1", "",
            "3A", "10", false);
    }
    void boxEmptiedByItsFilter() {
        QFETCH(QString, form);
        QFETCH(QString, boxName);
        QFETCH(QString, caption);
        QFETCH(QString, fedName);
        QFETCH(QString, prefix);
        QFETCH(QString, held);
        QFETCH(QString, deleted);
        QFETCH(bool, refused);
        test::Rig rig;
        QVERIFY(test::showConnected(rig));
        QWidget* window = test::open(rig.main(), form);
        QVERIFY(window);
        // A tuning value set from outside opens the test mode's data box to typing.
        if (auto* source = window->findChild<QComboBox*>(QStringLiteral("CB_GBData")))
            source->setCurrentIndex(1);
        auto* box = window->findChild<QLineEdit*>(boxName);
        auto* fed = fedName.isEmpty() ? nullptr : window->findChild<QLineEdit*>(fedName);
        QVERIFY(box && (fedName.isEmpty() || fed));
        const auto feeds = [&](const QString& text) {
            return !fed || fed->text() == prefix + text;
        };
        QCOMPARE(typeInto(rig, box, held.toLower()).box, held);
        QVERIFY(feeds(held));
        // Over the selected text they change nothing, as a key not taken does; into the box
        // emptied first (where a drop or a middle click lands too) they leave it emptied.
        const QString typed = QStringLiteral("ＤＡ");
        for (const First first : {First::Replace, First::Delete}) {
            for (const test::TextPath path : test::everyTextPath()) {
                const bool emptied = first == First::Delete || test::insertsAtTheCursor(path);
                const Outcome outcome = typeInto(rig, box, typed, path, first);
                const QString where = test::textPathName(path) + u' ' + said(form, typed, outcome);
                const QString shown = emptied && !refused ? deleted : held;
                QVERIFY2(outcome.lines.isEmpty() && outcome.box == shown && feeds(shown),
                         qPrintable(where));
                QVERIFY2(emptied && refused
                             ? outcome.messages.size() == 1 &&
                                   outcome.messages[0].contains(u'"' + caption + u'"') &&
                                   outcome.messages[0].contains(u'"' + typed + u'"')
                             : outcome.messages.isEmpty(),
                         qPrintable(where));
                typeInto(rig, box, held);
            }
        }
        const Outcome outcome = typeInto(rig, box, QString(), test::TextPath::KeyByKey);
        QVERIFY2(outcome.messages.isEmpty() && outcome.box == deleted && feeds(deleted),
                 qPrintable(said(form, QString(), outcome)));
    }

    // A level box beside its slider or scroll bar follows each keystroke that reads as one number,
    // but neither the slider's echo nor its clamp rewrites the text being typed: a typing that
    // ends refused leaves the level where it stood, one that ends read settles on the slider's
    // value when it is taken, whatever the path.
    void levelBoxesSettleWhenTheTypingIsTaken_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("levelName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("messages");
        struct Row {
            const char* row;
            const char* form;
            const char* box;
            const char* level;
            QString typed;
            int level0;
            int messages;
        };
        const Row rows[] = {
            {"HT539 R, thousands comma", "HT539", "TB_DataRate", "SL_DataRateLevel",
             QStringLiteral("9,600"), -1, 1},
            {"HT539 R, narrow no-break space", "HT539", "TB_DataRate", "SL_DataRateLevel",
             QStringLiteral("1\u202F234,5"), -1, 1},
            {"HT539 R, decimal comma", "HT539", "TB_DataRate", "SL_DataRateLevel",
             QStringLiteral("9,6"), 10, 0},
            {"HT539 R, above the range", "HT539", "TB_DataRate", "SL_DataRateLevel",
             QStringLiteral("200"), 127, 0},
            {"HT539 FIFO level, middle dot", "HT539", "TB_FIFOITLevel", "SL_FIFOITLevel",
             QStringLiteral("434·5"), -1, 1},
            {"HC913 DQD, thousands comma", "YambleV3", "StatefiltNr", "STATEFILT",
             QStringLiteral("9,600"), -1, 1},
            {"HC913 DQD, hexadecimal", "YambleV3", "StatefiltNr", "STATEFILT",
             QStringLiteral("0x1A"), -1, 1},
            {"HC913 DQD, half", "YambleV3", "StatefiltNr", "STATEFILT", QStringLiteral("3,5"), 4,
             0},
            {"HC913 FIFO level, above the range", "YambleV3", "ITlevelNr", "ITLEVEL",
             QStringLiteral("20"), 15, 0},
            {"HR658 FIFO level, below the range", "Ovalt", "ITlevelNr", "ITLEVEL",
             QStringLiteral("-5"), 1, 0},
            {"HR658 FIFO level, Persian slash", "Ovalt", "ITlevelNr", "ITLEVEL",
             QStringLiteral("۴۳۴/۵"), -1, 1},
        };
        for (const Row& r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.form) << QString::fromLatin1(r.box)
                                 << QString::fromLatin1(r.level) << r.typed << r.level0
                                 << r.messages;
    }
    void levelBoxesSettleWhenTheTypingIsTaken() {
        QFETCH(QString, form);
        QFETCH(QString, boxName);
        QFETCH(QString, levelName);
        QFETCH(QString, typed);
        QFETCH(int, level);
        QFETCH(int, messages);
        test::Rig rig;
        QVERIFY(test::showConnected(rig));
        QWidget* window = test::open(rig.main(), form);
        QVERIFY(window);
        auto* box = window->findChild<QLineEdit*>(boxName);
        auto* slider = window->findChild<QAbstractSlider*>(levelName);
        QVERIFY(box && slider);
        // From a value in force of the program's own, which a refusal keeps.
        typeInto(rig, box, QStringLiteral("5"));
        const QString held = box->text();
        const int heldLevel = slider->value();
        QCOMPARE(heldLevel, 5);
        for (const test::TextPath path : test::everyTextPath()) {
            typeInto(rig, box, held);
            const Outcome outcome = typeInto(rig, box, typed, path);
            const int expected = level < 0 ? heldLevel : level;
            QCOMPARE(outcome.messages.size(), messages);
            QCOMPARE(slider->value(), expected);
            QCOMPARE(outcome.box, QString::number(expected));
        }
    }

    // Both RF link tests read their digit boxes by one rule: a hexadecimal prefix is refused by
    // name in both, letters after the number go, and a box with a range ends within it, its
    // arrows with it.
    void linkTestBoxesReadByOneRule_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("messages");
        struct Row {
            const char* row;
            const char* form;
            int tab;
            const char* box;
            const char* typed;
            const char* shown;
            int messages;
        };
        const Row rows[] = {
            {"transceiver length, hexadecimal", "Frm_YambleRfLinkTest", 1, "TB_PL", "0x1A", "100",
             1},
            {"transceiver length, hexadecimal letters", "Frm_YambleRfLinkTest", 1, "TB_PL", "0xFF",
             "100", 1},
            {"receiver length, hexadecimal", "DruskV1rflink", 0, "PL", "0x1A", "100", 1},
            {"receiver end byte, hexadecimal letters", "DruskV1rflink", 0, "EOP", "0xFF", "13", 1},
            {"transceiver length, unit after it", "Frm_YambleRfLinkTest", 1, "TB_PL", "12abc", "12",
             0},
            {"receiver length, unit after it", "DruskV1rflink", 0, "PL", "12abc", "12", 0},
            {"transceiver repetition, negative", "Frm_YambleRfLinkTest", 0, "TB_RepetitionTime",
             "-5", "0", 0},
            {"transceiver length, far below", "Frm_YambleRfLinkTest", 1, "TB_PL", "-99999999999",
             "0", 0},
            {"transceiver end byte, above", "Frm_YambleRfLinkTest", 0, "TB_EOP_0", "300", "255", 0},
        };
        for (const Row& r : rows)
            QTest::newRow(r.row) << QString::fromLatin1(r.form) << r.tab
                                 << QString::fromLatin1(r.box) << QString::fromLatin1(r.typed)
                                 << QString::fromLatin1(r.shown) << r.messages;
    }
    void linkTestBoxesReadByOneRule() {
        QFETCH(QString, form);
        QFETCH(int, tab);
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, messages);
        test::Rig rig;
        QVERIFY(test::showConnected(rig));
        QWidget* window = test::open(rig.main(), form);
        QVERIFY(window);
        if (auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabStrip1")))
            tabs->setCurrentIndex(tab);
        auto* box = window->findChild<QLineEdit*>(boxName);
        QVERIFY(box);
        for (const test::TextPath path : test::everyTextPath()) {
            const QString held = box->text();
            const Outcome outcome = typeInto(rig, box, typed, path);
            QVERIFY2(outcome.messages.size() == messages && outcome.box == shown &&
                         outcome.lines.isEmpty(),
                     qPrintable(said(boxName, typed, outcome)));
            typeInto(rig, box, held);
        }
        if (auto* arrows = window->findChild<UpDown*>(QStringLiteral("UD_RepetitionTime"));
            arrows && boxName == QStringLiteral("TB_RepetitionTime")) {
            typeInto(rig, box, typed);
            QCOMPARE(arrows->value(), shown.toInt());
        }
    }

    // A box whose edit history is gone shows the value the program last gave it after a
    // refusal, never what was typed nor an empty box.
    void refusalShowsTheValueInForce() {
        test::Rig rig;
        QVERIFY(test::showConnected(rig));
        QWidget* window = test::open(rig.main(), QStringLiteral("YambleV3"));
        QVERIFY(window);
        auto* box = window->findChild<QLineEdit*>(QStringLiteral("FreqCenter"));
        QVERIFY(box);
        const Outcome taken = typeInto(rig, box, QStringLiteral("434.5"));
        QVERIFY(taken.messages.isEmpty());
        box->selectAll();
        test::replaceSelection(box, QStringLiteral("434.5.1"), test::TextPath::Whole);
        // Typed over by a paste of the program's own kind: no history to undo to.
        box->insert(QStringLiteral("7"));
        box->setText(box->text());
        box->setModified(true);
        QFocusEvent out(QEvent::FocusOut);
        rig.dialogs().messages.clear();
        QApplication::sendEvent(box, &out);
        QCOMPARE(rig.messageTexts().size(), 1);
        QCOMPARE(box->text(), taken.box);
    }
};

QTEST_MAIN(NumberBoxesTest)
#include "tst_numberboxes.moc"
