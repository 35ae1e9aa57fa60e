// Every number box of every window the program registers, found as the program made it one
// (takesNumbers), against the texts users type that merely start with a number: the value meant
// is taken as the ASCII form of it is, or the box is refused by name, nothing is sent and the box
// shows its value in force again.

#include "app/ismmain.h"
#include "common/typedbox.h"
#include "forms.h"
#include "openwindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

using namespace krv;

namespace {

// What a typing into a box came to.
struct Outcome {
    QStringList lines;
    QString box;
    QStringList messages;
    QString before;
};

// The whole text in one key event, as an input method commits what was composed: a box that
// reads every change sees the text once, not each half-typed step of it.
void commitText(QLineEdit* box, const QString& text) {
    // Nothing typed over the selection takes it away.
    QKeyEvent press(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Backspace : Qt::Key_unknown,
                    Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
}

// The box's text selected and replaced by what the user typed, then left.
Outcome typeInto(test::Rig& rig, QLineEdit* box, const QString& text) {
    test::drainEvents();
    rig.board().clearReceived();
    rig.dialogs().messages.clear();
    const QString before = box->text();
    box->selectAll();
    commitText(box, text);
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

// The texts that cannot be read as one number, or only by guessing.
const QStringList& refusedTexts() {
    static const QStringList texts{QStringLiteral("۴۳۴/۵"),   QStringLiteral("434·5"),
                                   QStringLiteral("1 234.5"), QStringLiteral("1\u00A0234.5"),
                                   QStringLiteral("9,600"),   QStringLiteral("19,200"),
                                   QStringLiteral("434.5.1")};
    return texts;
}

// The choices that open the number boxes a window starts with closed: a non-standard crystal, the
// low-battery detector and the wake-up timer of the panels, a limit to the batch passes, a test
// mode's manual state.
void openClosedBoxes(QWidget* window) {
    for (const char* name :
         {"NonStdCrystal", "pm1", "pm2", "chb_eb", "chb_ew", "enb", "ent", "ENLimit", "Manual"})
        if (auto* choice = window->findChild<QAbstractButton*>(QLatin1String(name));
            choice && !choice->isChecked())
            choice->click();
    test::drainEvents();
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
    openClosedBoxes(window);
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
        }
    }
    // A box that takes no number reads none: what is typed into it sends nothing when it is left.
    for (QLineEdit* box : otherBoxes) {
        const QString where = form + u'.' + box->objectName();
        const QString typed = QStringLiteral("434.5.1");
        const Outcome outcome = typeInto(rig, box, typed);
        QVERIFY2(outcome.lines.isEmpty(), qPrintable(said(where, typed, outcome)));
        typeInto(rig, box, outcome.before);
    }
}

} // namespace

class NumberBoxesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerAllForms(); }

    void panelBoxes_data() {
        QTest::addColumn<QString>("form");
        for (const QString& layout : test::panelLayouts())
            QTest::newRow(qPrintable(layout)) << layout;
    }
    void panelBoxes() {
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
        commitText(box, QStringLiteral("434.5.1"));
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
