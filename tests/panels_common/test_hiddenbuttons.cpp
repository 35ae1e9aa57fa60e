#include "openwindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

using namespace krv;

namespace {

// Whether `button` is hidden for its own sake in `panel`: it, or a frame around it, is hidden,
// and not merely as a page of a tab not chosen or as the status area that Show Status opens.
bool hiddenInDesign(const QWidget* button, const QWidget* panel) {
    for (const QWidget* w = button; w && w != panel; w = w->parentWidget()) {
        const bool page = qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
        if (w->isHidden() && !page && w->objectName() != QStringLiteral("StatusArea"))
            return true;
    }
    return false;
}

// What the panel shows: every box's text (the words and the status line among them), every
// button's check, every list's choice and which marks stand.
QStringList shown(const QWidget* panel) {
    QStringList state;
    for (const QWidget* w : panel->findChildren<QWidget*>()) {
        const QString name = w->objectName() + u'=';
        if (auto* box = qobject_cast<const QLineEdit*>(w))
            state << name + box->text();
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            state << name + QString::number(button->isChecked());
        else if (auto* list = qobject_cast<const QComboBox*>(w))
            state << name + QString::number(list->currentIndex());
        else if (auto* label = qobject_cast<const QLabel*>(w))
            state << name + label->text() + QString::number(label->isVisibleTo(panel));
    }
    return state;
}

} // namespace

// A control that a panel of this kind (or its B variant) lacks is hidden, and a program that
// clicks it (an accessibility tool, a test driver) changes nothing: no word, no status line, no
// line to the board.
class HiddenButtonsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hiddenButtonsChangeNothing_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("lacking"); // among the hidden buttons at least
        const QHash<QString, QStringList> lacking{
            {QStringLiteral("HT531B"), {"Band433", "Band868", "Band915"}},
            {QStringLiteral("HT539"), {"Band433"}},
            {QStringLiteral("Ovalt"), {"Band315", "Band433"}},
            {QStringLiteral("HC913B"), {"Band433", "Band868", "Band915"}},
            {QStringLiteral("FRM_Zenth"), {"Band315"}}};
        for (const QString& layout : test::panelLayouts())
            QTest::newRow(qPrintable(layout)) << layout << lacking.value(layout);
    }
    void hiddenButtonsChangeNothing() {
        QFETCH(QString, layout);
        QFETCH(QStringList, lacking);
        test::Rig rig;
        QWidget* panel = test::openConnected(rig, layout);
        QVERIFY(panel);
        test::drainEvents();
        rig.board().clearReceived();
        const QStringList before = shown(panel);
        const QStringList messages = rig.messageTexts();
        QStringList clicked;
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
            if (!hiddenInDesign(button, panel))
                continue;
            clicked << button->objectName();
            // A control of the design is disabled; a Qt control's own parts (a tab row's scroll
            // arrows) need not be, as long as clicking them changes nothing.
            if (!qobject_cast<QTabBar*>(button->parentWidget()))
                QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
            button->click();
            test::drainEvents();
        }
        QCOMPARE(shown(panel), before);
        QCOMPARE(rig.board().receivedLines(), QStringList());
        QCOMPARE(rig.messageTexts(), messages);
        for (const QString& name : lacking)
            QVERIFY2(clicked.contains(name), qPrintable(name));
    }
};

QTEST_MAIN(HiddenButtonsTest)
#include "test_hiddenbuttons.moc"
