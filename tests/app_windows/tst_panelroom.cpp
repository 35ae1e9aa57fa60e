#include "app/ismmain.h"
#include "common/messageline.h"
#include "common/scrollbody.h"
#include "openwindow.h"
#include "readable.h"
#include "settledsize.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QTabBar>
#include <QTest>
#include <algorithm>

using namespace krv;
using krv::test::checkFitsItsRoom;
using krv::test::checkPanelSize;
using krv::test::checkReadable;
using krv::test::panelLayouts;
using krv::test::viewItem;

namespace {

// The controls the user works a panel with: they never scroll out of sight.
QList<QWidget*> commandRow(QWidget* panel) {
    QList<QWidget*> row;
    for (const char* name : {"Statusline", "ReadStatus", "ShowStatus", "IRQpoll", "Update"})
        row.append(panel->findChild<QWidget*>(QString::fromLatin1(name)));
    return row;
}

// The desktop the panels were designed for: the platform's font, no display scale and a screen
// at least as large as 1366x768, less its panel and title bar. There every panel stands whole
// without scrolling.
bool panelRoomDesignDesktop() {
    return qEnvironmentVariableIsEmpty("KRV_TEST_FONT") &&
           qEnvironmentVariableIsEmpty("KRV_TEST_POINT_SIZE") &&
           qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") && test::leavesRoomOf(QSize(1366, 768));
}

// The scroll bars of the panel's body that are shown, by orientation.
QStringList shownPanelScrollBars(QWidget* panel) {
    QStringList shown;
    for (const ScrollBody* body : panel->findChildren<ScrollBody*>()) {
        if (body->verticalScrollBar()->isVisible())
            shown.append(QStringLiteral("vertical"));
        if (body->horizontalScrollBar()->isVisible())
            shown.append(QStringLiteral("horizontal"));
    }
    return shown;
}

// The panel in its room: its command row in sight, nothing cut, and, on the design desktop,
// nothing scrolled and the design's size kept.
void checkPanelInRoom(QWidget* panel, const QString& layout, bool statusShown) {
    const QString name = layout + (statusShown ? QStringLiteral(" with status") : QString());
    checkFitsItsRoom(panel, commandRow(panel), name);
    if (QTest::currentTestFailed())
        return;
    checkReadable(panel, name);
    if (QTest::currentTestFailed())
        return;
    // A panel given the width it asks for shows its status line's message whole.
    const QWidget* frame = panel->parentWidget();
    if (frame->width() < frame->parentWidget()->width()) {
        const auto* line = panel->findChild<QLineEdit*>(QStringLiteral("Statusline"));
        QVERIFY2(test::showsWhole(line),
                 qPrintable(name + QStringLiteral(".Statusline cuts \"") + line->text() + u'"'));
    }
    if (!panelRoomDesignDesktop())
        return;
    const QStringList bars = shownPanelScrollBars(panel);
    QVERIFY2(bars.isEmpty(),
             qPrintable(name + QStringLiteral(" scrolls: ") + bars.join(QStringLiteral(", "))));
    checkPanelSize(panel, layout, statusShown);
}

// The text boxes of the panel in sight that cut their text, each with what it shows: every page
// of the panel, its status area shown.
QStringList cutBoxes(QWidget* panel, const QString& layout) {
    QStringList cut;
    auto* tabs = panel->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    for (int page = 0; page < std::max(1, tabs ? tabs->count() : 0); ++page) {
        if (tabs && tabs->count() > 0)
            tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        for (const QLineEdit* box : panel->findChildren<QLineEdit*>()) {
            if (!box->isVisibleTo(panel) || box->objectName() == QStringLiteral("Statusline") ||
                qobject_cast<const QComboBox*>(box->parentWidget()))
                continue;
            const QString fault =
                QStringLiteral("%1.%2 cuts \"%3\"").arg(layout, box->objectName(), box->text());
            if (!test::showsWhole(box) && !cut.contains(fault))
                cut.append(fault);
        }
    }
    return cut;
}

} // namespace

class PanelRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelsFitTheirRoom_data();
    void panelsFitTheirRoom();
    void panelFollowsASmallerWorkspace_data();
    void panelFollowsASmallerWorkspace();
    void textsShowWholeOrFromTheirStart_data();
    void textsShowWholeOrFromTheirStart();
};

void PanelRoomTest::panelsFitTheirRoom_data() {
    QTest::addColumn<QString>("layout");
    for (const QString& layout : panelLayouts())
        QTest::newRow(qPrintable(layout)) << layout;
}

// Each panel layout as the View menu opens it, then with its status area shown and hidden again:
// no larger than the workspace, its command row whole and in sight, nothing cut; Hide Status
// gives back the room Show Status took.
void PanelRoomTest::panelsFitTheirRoom() {
    QFETCH(QString, layout);
    test::Rig rig;
    QWidget* panel = test::openConnected(rig, layout);
    QVERIFY(panel);
    ISMmain& main = rig.main();
    QCoreApplication::processEvents();
    checkPanelInRoom(panel, layout, false);
    if (QTest::currentTestFailed())
        return;
    const QSize opened = main.frameOf(panel)->size();
    auto* status = panel->findChild<QPushButton*>(QStringLiteral("ShowStatus"));
    status->click();
    QCoreApplication::processEvents();
    checkPanelInRoom(panel, layout, true);
    if (QTest::currentTestFailed())
        return;
    status->click();
    QCoreApplication::processEvents();
    QCOMPARE(main.frameOf(panel)->size(), opened);
    checkPanelInRoom(panel, layout, false);
}

void PanelRoomTest::panelFollowsASmallerWorkspace_data() {
    panelsFitTheirRoom_data();
}

// A main window made smaller than any desktop's: the open panel, compact and with its status
// shown, is bounded by the workspace, and its body scrolls so that its command row stays in sight.
void PanelRoomTest::panelFollowsASmallerWorkspace() {
    QFETCH(QString, layout);
    test::Rig rig;
    QWidget* panel = test::openConnected(rig, layout);
    QVERIFY(panel);
    ISMmain& main = rig.main();
    // Its least size may hold the main window larger.
    const auto got = test::resizeSettled(main, QSize(720, 480));
    QVERIFY(got);
    const QString room =
        QStringLiteral(" in a main window of %1").arg(test::frameText(QRect(QPoint(0, 0), *got)));
    checkFitsItsRoom(panel, commandRow(panel), layout + room);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(shownPanelScrollBars(panel).contains(QStringLiteral("vertical")),
             qPrintable(layout + QStringLiteral(" does not scroll") + room));
    panel->findChild<QPushButton*>(QStringLiteral("ShowStatus"))->click();
    QCoreApplication::processEvents();
    checkFitsItsRoom(panel, commandRow(panel), layout + QStringLiteral(" with status") + room);
    // The status area just opened is scrolled into sight: Show Status never seems to do nothing.
    const QWidget* area = panel->findChild<QWidget*>(QStringLiteral("StatusArea"));
    const QWidget* view = scrollBodyOf(area)->viewport();
    test::drainEvents();
    const QRect place(area->mapTo(view, QPoint(0, 0)), area->size());
    QVERIFY2(place.top() >= 0 && place.bottom() < view->height(),
             qPrintable(QStringLiteral("%1: the status area at %2 in a view %3 px high")
                            .arg(layout, test::frameText(place))
                            .arg(view->height())));
}

void PanelRoomTest::textsShowWholeOrFromTheirStart_data() {
    panelsFitTheirRoom_data();
}

// Whatever the desktop's font, every number box and indicator of a panel shows its whole value on
// every page, and a status line too narrow for its message shows the message's start and marks
// where it is cut.
void PanelRoomTest::textsShowWholeOrFromTheirStart() {
    QFETCH(QString, layout);
    test::Rig rig;
    QWidget* panel = test::openConnected(rig, layout);
    QVERIFY(panel);
    panel->findChild<QPushButton*>(QStringLiteral("ShowStatus"))->click();
    const QStringList cut = cutBoxes(panel, layout);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    auto* line = panel->findChild<MessageLine*>(QStringLiteral("Statusline"));
    QVERIFY(line);
    const QString message = QStringLiteral("Please check the crystal frequency, the control "
                                           "commands, and the power management settings! ")
                                .repeated(3);
    line->setText(message);
    QCoreApplication::processEvents();
    QVERIFY(!test::showsWhole(line));
    // Its start, and an ellipsis where it is cut; the whole message as its tip.
    const QString shown = line->shownText();
    QVERIFY2(shown.endsWith(QChar(0x2026)) && message.startsWith(shown.chopped(1)),
             qPrintable(layout + QStringLiteral(".Statusline shows ") + shown));
    QCOMPARE(line->toolTip(), message);
    // Given the focus, it shows the whole text from where its cursor stands: at the first
    // character, at its left.
    line->grab();
    QVERIFY2(line->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < line->width() / 4,
             qPrintable(layout + QStringLiteral(".Statusline shows the end of its message")));
}

QTEST_MAIN(PanelRoomTest)
#include "tst_panelroom.moc"
