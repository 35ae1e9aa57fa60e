// The link tools opened beside a chip panel stand where their largest tab fits, keep that place
// on every tab, leave the panel's command row free and are never larger than the workspace, their
// own command row in sight; windows restored from a workspace file are never larger than the
// workspace either. Run on each desktop of KRV_DESKTOPS and on the default one.

#include "app/ismmain.h"
#include "app/workspacefile.h"
#include "common/programfolder.h"
#include "common/scrollbody.h"
#include "console/spi.h"
#include "openwindow.h"
#include "readable.h"
#include "settledsize.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

using namespace krv;
using krv::test::checkFitsItsRoom;
using krv::test::checkInWorkspace;
using krv::test::frameOf;
using krv::test::viewItem;

namespace {

// The panel's command row, which no tool may cover.
const QStringList panelCommands{QStringLiteral("ReadStatus"), QStringLiteral("ShowStatus"),
                                QStringLiteral("IRQpoll"), QStringLiteral("Update")};

// The desktop the windows were designed on: the platform's font at no display scale, where
// nothing needs to scroll.
bool placementDesignDesktop() {
    return qEnvironmentVariableIsEmpty("KRV_TEST_FONT") &&
           qEnvironmentVariableIsEmpty("KRV_TEST_POINT_SIZE") &&
           qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR");
}

// The panel's command buttons the tool's frame covers that it must leave free, by name: the whole
// command row where the panel and the tool fit side by side, else Update.
QStringList coveredCommands(ISMmain& main, QWidget* panel, const QMdiSubWindow* tool) {
    QStringList covered;
    QWidget* workspace = main.mdiArea()->viewport();
    const bool sideBySide = main.frameOf(panel)->width() + tool->width() <= workspace->width();
    for (const QString& name : panelCommands) {
        if (!sideBySide && name != QStringLiteral("Update"))
            continue;
        auto* button = panel->findChild<QPushButton*>(name);
        if (!button || !button->isVisible()) {
            covered.append(name + QStringLiteral(" (not shown)"));
            continue;
        }
        if (tool->geometry().intersects(
                QRect(button->mapTo(workspace, QPoint(0, 0)), button->size())))
            covered.append(name);
    }
    return covered;
}

// The scroll bars shown in the window's scroll bodies.
QStringList shownPlacementScrollBars(QWidget* window, const QString& name) {
    QStringList shown;
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (!body->isVisible())
            continue;
        if (body->verticalScrollBar()->isVisible())
            shown.append(name + QStringLiteral(" scrolls up and down"));
        if (body->horizontalScrollBar()->isVisible())
            shown.append(name + QStringLiteral(" scrolls sideways"));
    }
    return shown;
}

// The window whole, or scrolled with its command row in sight; on the design desktop nothing
// scrolls.
void checkRoom(QWidget* window, const QList<QWidget*>& commandRow, const QString& name) {
    checkFitsItsRoom(window, commandRow, name);
    if (QTest::currentTestFailed())
        return;
    checkInWorkspace(window, name);
    if (QTest::currentTestFailed() || !placementDesignDesktop())
        return;
    const QStringList scrolled = shownPlacementScrollBars(window, name);
    QVERIFY2(scrolled.isEmpty(), qPrintable(scrolled.join(u'\n')));
}

// Opens the panel, runs its buttons `panelSteps`, then the menu items `items`.
QWidget* openPanelWith(ISMmain& main, const QString& panel, const QStringList& panelSteps,
                       const QStringList& items) {
    viewItem(main, panel)->trigger();
    QWidget* window = main.loadedForm(panel);
    for (const QString& step : panelSteps)
        window->findChild<QPushButton*>(step)->click();
    for (const QString& item : items)
        main.findChild<QAction*>(item)->trigger();
    return window;
}

} // namespace

class ToolPlacementTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linkTestKeepsItsPlaceOnEveryTab_data();
    void linkTestKeepsItsPlaceOnEveryTab();
    void showStatusKeepsThePanelClearOfItsTool_data();
    void showStatusKeepsThePanelClearOfItsTool();
    void receiverLinkTestFitsItsRoom_data();
    void receiverLinkTestFitsItsRoom();
    void cwLinkPairFitsItsRoom();
    void toolsInASmallRoomSpareThePanelsCommandRow_data();
    void toolsInASmallRoomSpareThePanelsCommandRow();
    void restoredWindowsAreNoLargerThanTheWorkspace();
    void toolsOpenRightOfTheirPanelWithTheConsoleOpen_data();
    void toolsOpenRightOfTheirPanelWithTheConsoleOpen();
    void windowsOfTheirOwnOpenAtTheirOwnSize();
};

void ToolPlacementTest::linkTestKeepsItsPlaceOnEveryTab_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("panelSteps");
    QTest::newRow("HC913") << QStringLiteral("YambleV3") << QStringList();
    QTest::newRow("HC913, status shown")
        << QStringLiteral("YambleV3") << QStringList{QStringLiteral("ShowStatus")};
    QTest::newRow("HC916") << QStringLiteral("FRM_Zenth") << QStringList();
}

// Placed for its larger tab when it opens, the RF link test never moves or grows on a tab switch,
// and on neither tab covers the panel's command row.
void ToolPlacementTest::linkTestKeepsItsPlaceOnEveryTab() {
    QFETCH(QString, panel);
    QFETCH(QStringList, panelSteps);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QWidget* panelWindow =
        openPanelWith(main, panel, panelSteps, {QStringLiteral("mnuToolsYambleRFlink")});
    QMdiSubWindow* link = frameOf(main, QStringLiteral("Frm_YambleRfLinkTest"));
    QVERIFY(link && link->isVisible());
    auto* tabs = link->widget()->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    QVERIFY(tabs);
    // The main window settles first: its client area may still lose its border's pixels.
    QCoreApplication::processEvents();
    const QRect placed = link->geometry();
    const struct {
        int tab;
        const char* command;
    } steps[] = {{1, "PB_Enable"}, {0, "PB_Send"}, {1, "PB_Enable"}};
    for (const auto& step : steps) {
        tabs->setCurrentIndex(step.tab);
        QCoreApplication::processEvents();
        const QString name = QStringLiteral("Frm_YambleRfLinkTest on tab %1").arg(step.tab);
        QVERIFY2(
            link->geometry() == placed,
            qPrintable(QStringLiteral("%1 moved from %2 to %3")
                           .arg(name, test::frameText(placed), test::frameText(link->geometry()))));
        const QStringList covered = coveredCommands(main, panelWindow, link);
        QVERIFY2(covered.isEmpty(), qPrintable(name + QStringLiteral(" covers ") +
                                               covered.join(QStringLiteral(", "))));
        checkRoom(link->widget(),
                  {link->widget()->findChild<QWidget*>(QString::fromLatin1(step.command))}, name);
        if (QTest::currentTestFailed())
            return;
    }
}

void ToolPlacementTest::showStatusKeepsThePanelClearOfItsTool_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("panelSteps");
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<QStringList>("toolForms");
    const QStringList none;
    const QStringList yambleLink{QStringLiteral("mnuToolsYambleRFlink")};
    const QStringList yambleLinkForm{QStringLiteral("Frm_YambleRfLinkTest")};
    QTest::newRow("HC913, RF link test")
        << QStringLiteral("YambleV3") << none << yambleLink << yambleLinkForm;
    QTest::newRow("HC913, supply")
        << QStringLiteral("YambleV3") << QStringList{QStringLiteral("PB_PowerSupply")} << none
        << QStringList{QStringLiteral("frm_PowerSupply")};
    QTest::newRow("HC913, CW link pair")
        << QStringLiteral("YambleV3") << none
        << QStringList{QStringLiteral("mnutoolsRFSetup_TX"), QStringLiteral("mnutoolsRFSetup_RX")}
        << QStringList{QStringLiteral("frm_Link"), QStringLiteral("frm_Link_RX")};
    QTest::newRow("HC916, RF link test")
        << QStringLiteral("FRM_Zenth") << none << yambleLink << yambleLinkForm;
    QTest::newRow("HR651, RF link test")
        << QStringLiteral("DruskV1") << none << QStringList{QStringLiteral("mnuToolsRFlink")}
        << QStringList{QStringLiteral("DruskV1rflink_LB2")};
}

// With tools standing beside it, the panel's status area opens downwards within the workspace:
// the panel never slides under a tool (its close box, its scroll bar), the tools stay where they
// stood, the panel's body scrolls sideways only where the workspace lacks the width, and Hide
// Status gives the panel back as it was.
void ToolPlacementTest::showStatusKeepsThePanelClearOfItsTool() {
    QFETCH(QString, panel);
    QFETCH(QStringList, panelSteps);
    QFETCH(QStringList, tools);
    QFETCH(QStringList, toolForms);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QWidget* panelWindow = openPanelWith(main, panel, panelSteps, tools);
    QList<QWidget*> toolFrames;
    QList<QRect> toolsPlaced;
    for (const QString& form : toolForms) {
        QMdiSubWindow* frame = frameOf(main, form);
        QVERIFY2(frame && frame->isVisible(), qPrintable(form));
        toolFrames.append(frame);
    }
    QCoreApplication::processEvents();
    for (const QWidget* frame : std::as_const(toolFrames))
        toolsPlaced.append(frame->geometry());
    QMdiSubWindow* panelFrame = main.frameOf(panelWindow);
    const QRect panelOpened = panelFrame->geometry();
    auto* status = panelWindow->findChild<QPushButton*>(QStringLiteral("ShowStatus"));
    status->click();
    QCoreApplication::processEvents();
    const QRect shown = panelFrame->geometry();
    for (qsizetype i = 0; i < toolFrames.size(); ++i) {
        const QRect placed = toolsPlaced.at(i);
        const QString& form = toolForms.at(i);
        QVERIFY2(toolFrames.at(i)->geometry() == placed,
                 qPrintable(QStringLiteral("%1 moved from %2 to %3")
                                .arg(form, test::frameText(placed),
                                     test::frameText(toolFrames.at(i)->geometry()))));
        if (!panelOpened.intersects(placed))
            QVERIFY2(
                !shown.intersects(placed),
                qPrintable(QStringLiteral("%1 with status at %2 slides under %3 at %4")
                               .arg(panel, test::frameText(shown), form, test::frameText(placed))));
    }
    QVERIFY2(shown.topLeft() == panelOpened.topLeft(),
             qPrintable(QStringLiteral("%1 moved from %2 to %3 with its status shown")
                            .arg(panel, test::frameText(panelOpened), test::frameText(shown))));
    // Where the status row is wider than the room, the body scrolls sideways from its left edge:
    // the settings' captions are not cut.
    for (const ScrollBody* body : panelWindow->findChildren<ScrollBody*>())
        QVERIFY2(body->horizontalScrollBar()->value() == 0,
                 qPrintable(panel + QStringLiteral(" scrolled sideways to %1")
                                        .arg(body->horizontalScrollBar()->value())));
    // Its up-down bar takes its width from the room beside the panel, not from the content.
    QStringList faults = test::bodyFaults(panelWindow, panel, toolFrames);
    if (!faults.isEmpty()) {
        faults.append(QStringLiteral("%1 at %2 in %3")
                          .arg(panel, test::frameText(shown),
                               test::frameText(main.mdiArea()->viewport()->rect())));
        for (qsizetype i = 0; i < toolFrames.size(); ++i)
            faults.append(toolForms.at(i) + QStringLiteral(" at ") +
                          test::frameText(toolFrames.at(i)->geometry()));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n  "))));
    // Where the workspace is too short for the status area, the body scrolls; its command row
    // stays in sight.
    checkFitsItsRoom(panelWindow,
                     {status, panelWindow->findChild<QWidget*>(QStringLiteral("Update"))},
                     panel + QStringLiteral(" with status"));
    if (QTest::currentTestFailed())
        return;
    status->click();
    QCoreApplication::processEvents();
    QVERIFY2(panelFrame->geometry() == panelOpened,
             qPrintable(QStringLiteral("%1 went from %2 to %3 after Hide Status")
                            .arg(panel, test::frameText(panelOpened),
                                 test::frameText(panelFrame->geometry()))));
}

void ToolPlacementTest::receiverLinkTestFitsItsRoom_data() {
    QTest::addColumn<sim::Personality>("board");
    QTest::addColumn<QString>("form");
    QTest::newRow("board 1.x") << sim::Personality::Board1 << QStringLiteral("DruskV1rflink");
    QTest::newRow("board 2.x") << sim::Personality::Board2 << QStringLiteral("DruskV1rflink_LB2");
}

// The receiver's RF link test stands clear of the panel's command row, whole or with its Enable
// row in sight below what scrolls.
void ToolPlacementTest::receiverLinkTestFitsItsRoom() {
    QFETCH(sim::Personality, board);
    QFETCH(QString, form);
    test::Rig rig(board);
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QWidget* panel =
        openPanelWith(main, QStringLiteral("DruskV1"), {}, {QStringLiteral("mnuToolsRFlink")});
    QMdiSubWindow* link = frameOf(main, form);
    QVERIFY(link && link->isVisible());
    const QStringList covered = coveredCommands(main, panel, link);
    QVERIFY2(covered.isEmpty(),
             qPrintable(form + QStringLiteral(" covers ") + covered.join(QStringLiteral(", "))));
    QWidget* window = link->widget();
    QList<QWidget*> commands;
    for (const char* name : {"RXActive", "EnRx", "PCnt", "ResetPC", "Clear"})
        commands.append(window->findChild<QWidget*>(QString::fromLatin1(name)));
    checkRoom(window, commands, form);
}

// Both windows of the CW link pair stand clear of the panel's command row and fit their room,
// the receiver's Enable in sight.
void ToolPlacementTest::cwLinkPairFitsItsRoom() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QWidget* panel =
        openPanelWith(main, QStringLiteral("YambleV3"), {},
                      {QStringLiteral("mnutoolsRFSetup_TX"), QStringLiteral("mnutoolsRFSetup_RX")});
    for (const QString& form : {QStringLiteral("frm_Link"), QStringLiteral("frm_Link_RX")}) {
        QMdiSubWindow* frame = frameOf(main, form);
        QVERIFY2(frame && frame->isVisible(), qPrintable(form));
        const QStringList covered = coveredCommands(main, panel, frame);
        QVERIFY2(covered.isEmpty(), qPrintable(form + QStringLiteral(" covers ") +
                                               covered.join(QStringLiteral(", "))));
    }
    QWidget* transmitter = main.loadedForm(QStringLiteral("frm_Link"));
    checkRoom(transmitter, {}, QStringLiteral("frm_Link"));
    QWidget* receiver = main.loadedForm(QStringLiteral("frm_Link_RX"));
    checkRoom(receiver, {receiver->findChild<QWidget*>(QStringLiteral("cb_MoniEn"))},
              QStringLiteral("frm_Link_RX"));
}

void ToolPlacementTest::toolsInASmallRoomSpareThePanelsCommandRow_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QSize>("room");
    // As 1366x768 gives at 150%. The panel's own tools: a window of its own (the terminal, the
    // header generator) opens at its own size (windowsOfTheirOwnOpenAtTheirOwnSize).
    for (const char* tool : {"frm_PowerSupply", "Frm_YambleRfLinkTest"})
        QTest::newRow(tool) << QString::fromLatin1(tool) << QSize(910, 512);
    // A main window in the top half of a 1024 or 1366 screen at 125 %, or smaller still.
    for (const QSize& room :
         {QSize(819, 282), QSize(819, 366), QSize(1093, 282), QSize(1093, 366), QSize(640, 312)})
        QTest::newRow(qPrintable(
            QStringLiteral("Frm_YambleRfLinkTest in %1x%2").arg(room.width()).arg(room.height())))
            << QStringLiteral("Frm_YambleRfLinkTest") << room;
}

// In a workspace too narrow for the panel and a tool side by side, each tool opened beside
// HC913's panel covers none of the panel's command row wherever its least height fits above the
// row (made shorter, its body scrolling and showing a line at least), and never Update.
void ToolPlacementTest::toolsInASmallRoomSpareThePanelsCommandRow() {
    QFETCH(QString, tool);
    QFETCH(QSize, room);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    // The main window's least size may hold the workspace larger.
    QVERIFY(test::resizeWorkspace(main, room));
    QVERIFY(test::open(main, tool));
    QWidget* panel = main.loadedForm(QStringLiteral("YambleV3"));
    QVERIFY(panel);
    QCoreApplication::processEvents();
    QMdiSubWindow* frame = frameOf(main, tool);
    QVERIFY(frame && frame->isVisible());
    QWidget* workspace = main.mdiArea()->viewport();
    const auto placeOf = [workspace](const QWidget* control) {
        return QRect(control->mapTo(workspace, QPoint(0, 0)), control->size());
    };
    QRect row;
    QList<const QWidget*> controls;
    for (const ScrollBody* body : panel->findChildren<ScrollBody*>()) {
        for (const QWidget* control : body->commandRow()) {
            if (control->isVisible()) {
                controls.append(control);
                row |= placeOf(control);
            }
        }
    }
    QVERIFY(!row.isEmpty());
    // Where even its least height does not fit above the row, it spares Update at least.
    if (frame->minimumSizeHint().height() > row.top())
        controls = {panel->findChild<QWidget*>(QStringLiteral("Update"))};
    QStringList covered;
    for (const QWidget* control : std::as_const(controls)) {
        if (frame->geometry().intersects(placeOf(control)))
            covered.append(control->objectName());
    }
    QVERIFY2(covered.isEmpty(), qPrintable(QStringLiteral("%1 at %2 covers %3")
                                               .arg(tool, test::frameText(frame->geometry()),
                                                    covered.join(QStringLiteral(", ")))));
    for (const ScrollBody* body : frame->widget()->findChildren<ScrollBody*>()) {
        const int line = body->widget()->fontMetrics().height();
        QVERIFY2(!body->isVisible() || body->viewport()->height() >= line,
                 qPrintable(QStringLiteral("%1: %2 shows %3 px of a line's %4")
                                .arg(tool, body->widget()->objectName())
                                .arg(body->viewport()->height())
                                .arg(line)));
    }
}

// A workspace file saved on a larger screen restores every window no larger than this
// workspace, in view, a scrolling window's command row in sight.
void ToolPlacementTest::restoredWindowsAreNoLargerThanTheWorkspace() {
    test::Rig rig(sim::Personality::Board1);
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    Workspace workspace;
    // Twice the largest screen the tests run on, in twips, at places across it.
    const double wide = 2 * 1920 * 15.0;
    const double high = 2 * 1080 * 15.0;
    const struct {
        Workspace::Window window;
        double top;
        double left;
    } saved[] = {{Workspace::DruskV1, 0, 0},
                 {Workspace::DruskV1rflink, 600, 12000},
                 {Workspace::Terminal, 0, 14000},
                 {Workspace::Eeprom, 3000, 300}};
    for (const auto& [window, top, left] : saved)
        workspace.windows[window] = {true, top, left, high, wide};
    workspace.save(ProgramFolder::file(QStringLiteral("KRV.wsp")));
    ISMmain& main = rig.start();
    main.show();
    QCoreApplication::processEvents();
    const QSize room = main.mdiArea()->viewport()->size();
    for (const auto& entry : saved) {
        const QString form = Workspace::formName(entry.window);
        QMdiSubWindow* frame = frameOf(main, form);
        QVERIFY2(frame && frame->isVisible(), qPrintable(form));
        QVERIFY2(frame->width() <= room.width() && frame->height() <= room.height(),
                 qPrintable(QStringLiteral("%1 is %2x%3 in %4x%5")
                                .arg(form)
                                .arg(frame->width())
                                .arg(frame->height())
                                .arg(room.width())
                                .arg(room.height())));
        checkInWorkspace(frame->widget(), form);
    }
    QWidget* link = main.loadedForm(QStringLiteral("DruskV1rflink"));
    checkFitsItsRoom(link, {link->findChild<QWidget*>(QStringLiteral("EnRx"))},
                     QStringLiteral("DruskV1rflink"));
}

void ToolPlacementTest::toolsOpenRightOfTheirPanelWithTheConsoleOpen_data() {
    // The panel, then what opens each of its tools (a menu item or a button of the panel) and
    // the tool's form, "step:form".
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("tools");
    const auto supply = QStringLiteral("PB_PowerSupply:frm_PowerSupply");
    const auto cwTransmitter = QStringLiteral("mnutoolsRFSetup_TX:frm_Link");
    const auto cwReceiver = QStringLiteral("mnutoolsRFSetup_RX:frm_Link_RX");
    const QStringList transceiverTools{
        QStringLiteral("mnuToolsYambleRFlink:Frm_YambleRfLinkTest"), cwTransmitter, cwReceiver,
        QStringLiteral("mnuToolsYambleTestmode:Frm_YambleTestFunctions"), supply};
    const QStringList receiverTools{QStringLiteral("mnuToolsRFlink:DruskV1rflink_LB2"), cwReceiver,
                                    QStringLiteral("mnuToolsDruskTestmode:Frm_DruskTestFunctions"),
                                    supply};
    QTest::newRow("HC913") << QStringLiteral("YambleV3") << transceiverTools;
    QTest::newRow("HC916") << QStringLiteral("FRM_Zenth") << transceiverTools;
    QTest::newRow("HR651") << QStringLiteral("DruskV1") << receiverTools;
    QTest::newRow("HR658") << QStringLiteral("Ovalt") << receiverTools;
    QTest::newRow("HT531") << QStringLiteral("MivraV2")
                           << QStringList{QStringLiteral("mnuToolsMivraTestmode:MivraV2test"),
                                          cwTransmitter, supply};
    QTest::newRow("HT537") << QStringLiteral("PelkoV1") << QStringList{cwTransmitter, supply};
    QTest::newRow("HT539") << QStringLiteral("HT539") << QStringList{supply};
}

// With the register console open first on its batch page, a chip chosen, and the panel opened
// over it, each of the panel's tools opens right of the panel wherever the room there has its
// width: a window the panel stands over never pushes a tool over the panel.
void ToolPlacementTest::toolsOpenRightOfTheirPanelWithTheConsoleOpen() {
    QFETCH(QString, panel);
    QFETCH(QStringList, tools);
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    main.mnuSPI->trigger();
    auto* console = main.loadedForm<SPI>(QStringLiteral("SPI"));
    QVERIFY(console);
    console->TabStrip1->setCurrentIndex(1);
    QVERIFY(console->ChipSelect->count() > 0);
    console->ChipSelect->setCurrentIndex(console->ChipSelect->count() - 1);
    QVERIFY(test::waitUntil([console] { return !console->chipLoading(); }));
    QWidget* panelWindow = openPanelWith(main, panel, {}, {});
    QVERIFY(panelWindow);
    QCoreApplication::processEvents();
    const QRect area = main.mdiArea()->viewport()->rect();
    for (const QString& tool : std::as_const(tools)) {
        const QString step = tool.section(u':', 0, 0);
        const QString form = tool.section(u':', 1);
        if (auto* item = main.findChild<QAction*>(step))
            item->trigger();
        else
            panelWindow->findChild<QPushButton*>(step)->click();
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = frameOf(main, form);
        QVERIFY2(frame && frame->isVisible(), qPrintable(form));
        const QRect placed = frame->geometry();
        const QRect panelFrame = main.frameOf(panelWindow)->geometry();
        if (area.right() - panelFrame.right() >= placed.width())
            QVERIFY2(placed.left() > panelFrame.right(),
                     qPrintable(QStringLiteral("%1 at %2 stands over %3 at %4 in %5")
                                    .arg(form, test::frameText(placed), panel,
                                         test::frameText(panelFrame), test::frameText(area))));
        main.unloadForm(form);
        QCoreApplication::processEvents();
    }
}

// The register console, the terminal, the header generator and the EEPROM tools, each opened
// after a panel with its RF link test and the windows before it, open at the size they open at in
// an empty workspace (as far as the room has it), in front: never shorter to spare the rows of
// the windows already open, which keep their frames.
void ToolPlacementTest::windowsOfTheirOwnOpenAtTheirOwnSize() {
    const QStringList forms{QStringLiteral("SPI"), QStringLiteral("Terminal"),
                            QStringLiteral("Frm_GenHeader"), QStringLiteral("ECET"),
                            QStringLiteral("eeprom")};
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QCoreApplication::processEvents();
    const QSize room = main.mdiArea()->viewport()->size();
    QHash<QString, QSize> own;
    for (const QString& form : forms) {
        main.showForm(main.form(form));
        QCoreApplication::processEvents();
        own.insert(form, frameOf(main, form)->size());
        main.unloadForm(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    openPanelWith(main, QStringLiteral("YambleV3"), {}, {QStringLiteral("mnuToolsYambleRFlink")});
    QCoreApplication::processEvents();
    for (const QString& form : forms) {
        QHash<QMdiSubWindow*, QRect> before;
        for (QMdiSubWindow* frame : main.mdiArea()->subWindowList()) {
            if (frame->isVisible())
                before.insert(frame, frame->geometry());
        }
        main.showForm(main.form(form));
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = frameOf(main, form);
        QVERIFY2(frame && frame->isVisible(), qPrintable(form));
        const QSize wanted = own.value(form).boundedTo(room);
        QVERIFY2(frame->width() >= wanted.width() && frame->height() >= wanted.height(),
                 qPrintable(QStringLiteral("%1 opened at %2, alone at %3x%4")
                                .arg(form, test::frameText(frame->geometry()))
                                .arg(wanted.width())
                                .arg(wanted.height())));
        QCOMPARE(main.mdiArea()->subWindowList(QMdiArea::StackingOrder).last(), frame);
        QStringList moved;
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key()->geometry() != it.value())
                moved.append(QStringLiteral("%1 from %2 to %3")
                                 .arg(it.key()->widget()->objectName(), test::frameText(it.value()),
                                      test::frameText(it.key()->geometry())));
        }
        QVERIFY2(moved.isEmpty(),
                 qPrintable(form + QStringLiteral(" moved ") + moved.join(QStringLiteral(", "))));
    }
}

QTEST_MAIN(ToolPlacementTest)
#include "tst_toolplacement.moc"
