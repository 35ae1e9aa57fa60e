#include "app/ismmain.h"
#include "app/krvform.h"
#include "common/scrollbody.h"
#include "openwindow.h"
#include "readable.h"
#include "settledsize.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QCoreApplication>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollBar>
#include <QSize>
#include <QTabBar>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace krv;

namespace {

// A step a user takes in the window before it is looked at: "Name" clicks the control of that
// name, "Name=n" shows the tab n of the tab bar of that name, "Name*2" double-clicks the text
// area of that name.
void takeStep(QWidget* window, const QString& step) {
    const QString name = step.section(u'=', 0, 0).section(u'*', 0, 0);
    if (step.endsWith(QStringLiteral("*2"))) {
        auto* area = window->findChild<QAbstractScrollArea*>(name);
        QVERIFY2(area, qPrintable(name));
        QTest::mouseDClick(area->viewport(), Qt::LeftButton);
    } else if (step.contains(u'=')) {
        auto* tabs = window->findChild<QTabBar*>(name);
        QVERIFY2(tabs, qPrintable(name));
        tabs->setCurrentIndex(step.section(u'=', 1).toInt());
    } else {
        auto* control = window->findChild<QAbstractButton*>(name);
        QVERIFY2(control, qPrintable(name));
        control->click();
    }
}

// Whether the desktop is one the windows were designed for: the platform's font and scale on a
// screen at least 1366x768, less its panel and title bar. There every window stands whole and
// nothing scrolls.
bool designDesktop() {
    return !qEnvironmentVariableIsSet("KRV_TEST_FONT") &&
           !qEnvironmentVariableIsSet("KRV_TEST_POINT_SIZE") &&
           !qEnvironmentVariableIsSet("QT_SCALE_FACTOR") && test::leavesRoomOf(QSize(1366, 768));
}

// The scroll bars of the window's scroll bodies that are shown.
QStringList shownScrollBars(QWidget* window) {
    QStringList shown;
    for (ScrollBody* body : window->findChildren<ScrollBody*>()) {
        for (const QScrollBar* bar : {body->verticalScrollBar(), body->horizontalScrollBar()}) {
            if (bar->isVisibleTo(window))
                shown.append(body->widget()->objectName() + (bar->orientation() == Qt::Vertical
                                                                 ? QStringLiteral(" vertical")
                                                                 : QStringLiteral(" horizontal")));
        }
    }
    return shown;
}

// The main window maximised again: empty when its workspace is `room` again, else what it got.
QString maximisedAwayFrom(ISMmain& main, const QSize& room) {
    main.showMaximized();
    if (!test::settledSize(main))
        return QStringLiteral("the main window never settled maximised");
    const QSize got = main.mdiArea()->viewport()->size();
    if (got == room)
        return {};
    return QStringLiteral("maximised again, the workspace is %1 rather than %2")
        .arg(test::frameText(QRect(QPoint(), got)), test::frameText(QRect(QPoint(), room)));
}

// The buttons of the panel's command row a frame covers, by name.
QStringList coveredButtons(ISMmain& main, QWidget* panel, const QRect& frame) {
    QStringList covered;
    QWidget* workspace = main.mdiArea()->viewport();
    for (const char* name : {"Statusline", "ReadStatus", "ShowStatus", "IRQpoll", "Update"}) {
        const auto* button = panel->findChild<QWidget*>(QString::fromLatin1(name));
        if (button && button->isVisible() &&
            frame.intersects(QRect(button->mapTo(workspace, QPoint(0, 0)), button->size())))
            covered.append(QString::fromLatin1(name));
    }
    return covered;
}

// The parts that the tools under the tool's frame keep in sight (the rows they are worked with)
// which the frame covers, by window and control.
QStringList coveredKeptParts(ISMmain& main, const QMdiSubWindow* tool) {
    QStringList covered;
    QWidget* workspace = main.mdiArea()->viewport();
    for (const QMdiSubWindow* under : main.mdiArea()->subWindowList(QMdiArea::StackingOrder)) {
        if (under == tool)
            break;
        const auto* form = dynamic_cast<const KrvForm*>(under->widget());
        // A panel's Update, which a tool leaves in sight where it can, has its own check.
        if (!form || !under->isVisible() || dynamic_cast<const ChipPanelForm*>(form))
            continue;
        for (const QWidget* part : form->keptInSight()) {
            if (part && part->isVisible() &&
                tool->geometry().intersects(QRect(part->mapTo(workspace, QPoint()), part->size())))
                covered.append(under->widget()->objectName() + u'.' + part->objectName());
        }
    }
    return covered;
}

// The scroll bodies of the window shown less than a line of their content.
QStringList bodiesUnderALine(QWidget* window) {
    QStringList short_;
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        const int line = body->widget()->fontMetrics().height();
        if (body->isVisible() && body->viewport()->height() < line)
            short_.append(QStringLiteral("%1 shows %2 of a line's %3 px")
                              .arg(body->widget()->objectName())
                              .arg(body->viewport()->height())
                              .arg(line));
    }
    return short_;
}

// The panel's and its tools' frames, as they opened, in the workspace as it was and shrunk.
struct ShrunkRoom {
    QList<QMdiSubWindow*> frames;
    QList<QRect> opened;
    QSize room;
    QSize shrunk;
};

// Opens the panel and runs `steps` (menu items or the panel's buttons), which open the tools'
// forms `tools`; then shrinks the workspace to `small`, as far as the screen has it, and checks
// each tool there: clear of the panel's command row where its least height fits above it, each
// body showing a line at least, over none of the rows a tool under it is worked with, and in its
// room.
void openAndShrink(test::Rig& rig, const QString& panel, const QStringList& steps,
                   const QStringList& tools, const QSize& small, ShrunkRoom& opened) {
    QWidget* panelWindow = test::openConnected(rig, panel);
    QVERIFY(panelWindow);
    ISMmain& main = rig.main();
    for (const QString& step : steps) {
        if (auto* item = main.findChild<QAction*>(step))
            item->trigger();
        else
            panelWindow->findChild<QPushButton*>(step)->click();
    }
    QCoreApplication::processEvents();
    QList<QMdiSubWindow*>& frames = opened.frames;
    frames = {main.frameOf(panelWindow)};
    for (const QString& tool : tools) {
        frames.append(test::frameOf(main, tool));
        QVERIFY2(frames.last() && frames.last()->isVisible(), qPrintable(tool));
        opened.opened.append(frames.last()->geometry());
    }
    opened.opened.prepend(frames.first()->geometry());
    opened.room = main.mdiArea()->viewport()->size();
    const auto shrunk = test::resizeWorkspace(main, opened.room.boundedTo(small));
    QVERIFY(shrunk);
    opened.shrunk = *shrunk;
    for (qsizetype i = 1; i < frames.size(); ++i) {
        QWidget* window = frames.at(i)->widget();
        const QString name =
            tools.at(i - 1) + QStringLiteral(" in a short room of %1")
                                  .arg(test::frameText(QRect(QPoint(), opened.shrunk)));
        // Where even its least height does not fit above the row, it spares the buttons it can.
        const QStringList covered = coveredButtons(main, panelWindow, frames.at(i)->geometry());
        const int least = frames.at(i)->minimumSizeHint().height();
        const int aboveRow = panelWindow->findChild<QWidget*>(QStringLiteral("Update"))
                                 ->mapTo(main.mdiArea()->viewport(), QPoint(0, 0))
                                 .y();
        QVERIFY2(covered.isEmpty() || least > aboveRow,
                 qPrintable(QStringLiteral("%1 at %2 covers %3")
                                .arg(name, test::frameText(frames.at(i)->geometry()),
                                     covered.join(QStringLiteral(", ")))));
        const QStringList kept = coveredKeptParts(main, frames.at(i));
        QVERIFY2(kept.isEmpty(),
                 qPrintable(QStringLiteral("%1 at %2 covers %3")
                                .arg(name, test::frameText(frames.at(i)->geometry()),
                                     kept.join(QStringLiteral(", ")))));
        const QStringList under = bodiesUnderALine(window);
        QVERIFY2(under.isEmpty(), qPrintable(name + u' ' + under.join(QStringLiteral(", "))));
        test::checkFitsItsRoom(window, {}, name);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

// The register console, the EEPROM tools and the header generator stand in the workspace as it
// is, whatever the desktop's font, scale and screen: never larger than its visible area, their
// body scrolling where it must, the buttons they are worked with always whole and in sight.
class ToolRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolsFitTheirRoom_data();
    void toolsFitTheirRoom();
    void contentEditorSharesAShortRoom();
    void consoleStandsStillOnEitherPage_data();
    void consoleStandsStillOnEitherPage();
    void consoleRowsStackInANarrowRoom_data();
    void consoleRowsStackInANarrowRoom();
    void toolsComeBackWithTheRoom_data();
    void toolsComeBackWithTheRoom();
    void everyWindowComesBackWithTheRoom_data();
    void everyWindowComesBackWithTheRoom();
    void toolsInAShortRoomLeaveEachOthersRowsInSight_data();
    void toolsInAShortRoomLeaveEachOthersRowsInSight();
};

void ToolRoomTest::toolsFitTheirRoom_data() {
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("commands");
    const QStringList batches{QStringLiteral("BatchRun_0"), QStringLiteral("BatchRun_1"),
                              QStringLiteral("BatchRun_2"), QStringLiteral("BatchRun_3"),
                              QStringLiteral("Packets"),    QStringLiteral("PacketLost"),
                              QStringLiteral("Errors"),     QStringLiteral("Databits"),
                              QStringLiteral("PER"),        QStringLiteral("BER")};
    const auto spi = QStringLiteral("SPI");
    QTest::newRow("console, register list") << spi << QStringList() << spi << QStringList();
    QTest::newRow("console, batches")
        << spi << QStringList{QStringLiteral("TabStrip1=1")} << spi << batches;
    QTest::newRow("command palette")
        << spi << QStringList{QStringLiteral("TabStrip1=1"), QStringLiteral("BatchCommands_0*2")}
        << QStringLiteral("SPIsub2") << QStringList{QStringLiteral("MacroCmd_0")};
    const auto ecet = QStringLiteral("ECET");
    const QStringList editorCommands{
        QStringLiteral("PB_GenerateRom"), QStringLiteral("PB_Call"),
        QStringLiteral("PB_Load"),        QStringLiteral("PB_Save"),
        QStringLiteral("PB_ClearLog"),    QStringLiteral("TB_ErrorLog")};
    for (int tab = 0; tab < 7; ++tab)
        QTest::newRow(qPrintable(QStringLiteral("content editor, tab %1").arg(tab + 1)))
            << ecet << QStringList{QStringLiteral("TabStrip1=%1").arg(tab)} << ecet
            << editorCommands;
    const auto commandEditor = QStringLiteral("Frm_CmdSequence");
    QTest::newRow("command editor") << ecet << QStringList{QStringLiteral("PB_CmdSequence_0")}
                                    << commandEditor << QStringList{QStringLiteral("PB_Save")};
    QTest::newRow("command editor, inserting")
        << ecet << QStringList{QStringLiteral("PB_InsertCommand_0")} << commandEditor
        << QStringList{QStringLiteral("PB_Insert")};
    const auto programmer = QStringLiteral("eeprom");
    const QStringList programmerCommands{QStringLiteral("Prog"), QStringLiteral("Verify")};
    QTest::newRow("programmer") << programmer << QStringList() << programmer << programmerCommands;
    QTest::newRow("programmer with its editor")
        << programmer << QStringList{QStringLiteral("EditorWindow")} << programmer
        << programmerCommands;
    const auto loader = QStringLiteral("FirmLoad");
    QTest::newRow("firmware loader")
        << loader << QStringList() << loader << QStringList{QStringLiteral("Prog")};
    const auto header = QStringLiteral("Frm_GenHeader");
    QTest::newRow("header generator")
        << header << QStringList() << header
        << QStringList{QStringLiteral("PB_Generate"), QStringLiteral("PB_Clear"),
                       QStringLiteral("PB_Save")};
}

void ToolRoomTest::toolsFitTheirRoom() {
    QFETCH(QString, opener);
    QFETCH(QStringList, steps);
    QFETCH(QString, form);
    QFETCH(QStringList, commands);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QWidget* first = test::open(main, opener);
    QVERIFY(first);
    for (const QString& step : std::as_const(steps)) {
        takeStep(first, step);
        if (QTest::currentTestFailed())
            return;
    }
    QWidget* window = main.loadedForm(form);
    QVERIFY(window && window->isVisible());
    QList<QWidget*> commandRow;
    for (const QString& name : std::as_const(commands))
        commandRow.append(window->findChild<QWidget*>(name));
    test::checkFitsItsRoom(window, commandRow, form);
    test::checkReadable(window, form);
    if (designDesktop())
        QCOMPARE(shownScrollBars(window), QStringList());
}

// In a workspace far lower than the content editor needs (a 1920x1080 screen at 200 %), the event
// being edited keeps at least half of the window's height: the content and the error log give up
// theirs first, and the editor's commands stay in sight.
void ToolRoomTest::contentEditorSharesAShortRoom() {
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    const auto got = test::resizeSettled(main, QSize(960, 540));
    QVERIFY(got);
    QWidget* editor = test::open(main, QStringLiteral("ECET"));
    QVERIFY(editor);
    QList<QWidget*> commandRow;
    for (const char* name : {"PB_GenerateRom", "PB_Call", "PB_Load", "PB_Save", "PB_ClearLog",
                             "TB_EEPROMContent", "TB_ErrorLog"})
        commandRow.append(editor->findChild<QWidget*>(QString::fromLatin1(name)));
    test::checkFitsItsRoom(editor, commandRow, QStringLiteral("ECET"));
    const auto* body = editor->findChild<ScrollBody*>();
    QVERIFY(body);
    QVERIFY2(2 * body->viewport()->height() >= editor->height(),
             qPrintable(QStringLiteral("in a main window of %1, the event page has %2 px of the "
                                       "window's %3")
                            .arg(test::frameText(QRect(QPoint(), *got)))
                            .arg(body->viewport()->height())
                            .arg(editor->height())));
}

void ToolRoomTest::consoleStandsStillOnEitherPage_data() {
    // How much lower than the console the workspace is made after the console opened, as a
    // desktop's panel or a window manager taking its room does: the console's body comes to
    // scroll down on the batches' page, or on both.
    QTest::addColumn<int>("lowerBy");
    QTest::newRow("maximised") << 0;
    QTest::newRow("lowered a little") << 40;
    QTest::newRow("lowered a lot") << 160;
}

// The console's commands show with the batches only, and a page switch never moves the window:
// the register list takes the room the commands leave. Where a page scrolls down, the window
// widens by the scroll bar, once, as far as the workspace allows, rather than scroll across.
void ToolRoomTest::consoleStandsStillOnEitherPage() {
    QFETCH(int, lowerBy);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QWidget* console = test::open(main, QStringLiteral("SPI"));
    QVERIFY(console);
    QMdiSubWindow* frame = test::frameOf(main, QStringLiteral("SPI"));
    auto* tabs = console->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    auto* commands = console->findChild<QWidget*>(QStringLiteral("CommandRow"));
    auto* body = console->findChild<ScrollBody*>();
    QVERIFY(frame && tabs && commands && body);
    QCoreApplication::processEvents();
    QWidget* workspace = main.mdiArea()->viewport();
    if (lowerBy > 0) {
        const int tall = frame->height();
        const int height = main.height() - (workspace->height() - tall) - lowerBy;
        QVERIFY(
            test::resizeSettled(main, QSize(main.screen()->availableGeometry().width(), height)));
        // The main window's least height may hold the workspace taller than asked.
        QVERIFY2(frame->height() == std::min(tall, workspace->height()),
                 qPrintable(QStringLiteral("SPI at %1 in a workspace %2 px high")
                                .arg(test::frameText(frame->geometry()))
                                .arg(workspace->height())));
    }
    const QRect opened = frame->geometry();
    QVERIFY(!commands->isVisible());
    const int room = workspace->width();
    QRect batches;
    for (const int page : {0, 1, 0, 1, 0}) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        const QString where = QStringLiteral("page %1 at %2,%3 %4x%5")
                                  .arg(page + 1)
                                  .arg(frame->x())
                                  .arg(frame->y())
                                  .arg(frame->width())
                                  .arg(frame->height());
        QCOMPARE(commands->isVisible(), page == 1);
        QVERIFY2(frame->pos() == opened.topLeft() && frame->height() == opened.height(),
                 qPrintable(where));
        // Widened once, where a page first scrolls down, it keeps that width.
        if (page == 1 && batches.isNull())
            batches = frame->geometry();
        QVERIFY2(batches.isNull() || frame->geometry() == batches, qPrintable(where));
        QVERIFY2(frame->width() <= opened.width() + body->verticalScrollBar()->sizeHint().width(),
                 qPrintable(where));
        const bool roomBeside = frame->geometry().right() + 1 < room;
        QVERIFY2(!body->horizontalScrollBar()->isVisible() || !roomBeside,
                 qPrintable(where + QStringLiteral(" scrolls across")));
        QVERIFY2(!body->verticalScrollBar()->isVisible() || !roomBeside ||
                     body->viewport()->width() >= body->widget()->sizeHint().width(),
                 qPrintable(where + QStringLiteral(" gives its scroll bar its content's width")));
        if (designDesktop() && lowerBy == 0)
            QCOMPARE(shownScrollBars(console), QStringList());
    }
}

void ToolRoomTest::consoleRowsStackInANarrowRoom_data() {
    // The workspace's width: a quarter of a screen at 100 % and at 150 %.
    QTest::addColumn<int>("width");
    QTest::newRow("400 px") << 400;
    QTest::newRow("341 px") << 341;
}

// The console on its batch page in a workspace narrower than its Run row and loop controls: they
// stand in rows one under another, each control whole, none over another and all inside the
// window; grown back, the row stands side by side again.
void ToolRoomTest::consoleRowsStackInANarrowRoom() {
    QFETCH(int, width);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QWidget* console = test::open(main, QStringLiteral("SPI"));
    QVERIFY(console);
    console->findChild<QTabBar*>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const QSize room = main.mdiArea()->viewport()->size();
    // A main window's menus and toolbars may hold it a few pixels wider.
    const auto got = test::resizeWorkspace(main, QSize(width, room.height()));
    QVERIFY(got);
    const QSize narrow = *got;
    QVERIFY2(narrow.width() <= width + 8, qPrintable(test::frameText(QRect(QPoint(), narrow))));
    QMdiSubWindow* frame = test::frameOf(main, QStringLiteral("SPI"));
    QVERIFY2(frame->width() <= narrow.width(),
             qPrintable(QStringLiteral("SPI at %1 in a workspace %2 px wide")
                            .arg(test::frameText(frame->geometry()))
                            .arg(narrow.width())));
    const auto* first = console->findChild<QWidget*>(QStringLiteral("BatchRun_0"));
    const auto* last = console->findChild<QWidget*>(QStringLiteral("BatchRun_3"));
    QVERIFY(first && last);
    QVERIFY(last->mapTo(console, QPoint()).y() > first->mapTo(console, QPoint()).y());
    QCOMPARE(test::keptRowFaults(console, QStringLiteral("SPI at %1 px").arg(narrow.width())),
             QStringList());
    const QString notBack = maximisedAwayFrom(main, room);
    QVERIFY2(notBack.isEmpty(), qPrintable(notBack));
    QCOMPARE(last->mapTo(console, QPoint()).y(), first->mapTo(console, QPoint()).y());
    QCOMPARE(test::keptRowFaults(console, QStringLiteral("SPI grown back")), QStringList());
}

void ToolRoomTest::toolsComeBackWithTheRoom_data() {
    // The panel, what opens its tools (menu items or the panel's buttons) and the tools' forms.
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("tools");
    // The workspace it shrinks to.
    QTest::addColumn<QSize>("small");
    const auto yamble = QStringLiteral("YambleV3");
    const auto drusk = QStringLiteral("DruskV1");
    const QStringList yambleLink{QStringLiteral("mnuToolsYambleRFlink")};
    const QStringList yambleLinkForm{QStringLiteral("Frm_YambleRfLinkTest")};
    QTest::newRow("HC913, RF link test")
        << yamble << yambleLink << yambleLinkForm << QSize(800, 500);
    QTest::newRow("HC916, RF link test")
        << QStringLiteral("FRM_Zenth") << yambleLink << yambleLinkForm << QSize(800, 500);
    QTest::newRow("HR651, RF link test")
        << drusk << QStringList{QStringLiteral("mnuToolsRFlink")}
        << QStringList{QStringLiteral("DruskV1rflink_LB2")} << QSize(800, 500);
    // As small as a 1024x768 screen at 125 % leaves it with a desktop's panel and a few toolbars.
    QTest::newRow("HC913, RF link test, a smaller room")
        << yamble << yambleLink << yambleLinkForm << QSize(640, 312);
    // A main window tiled to the top half of a screen at 125 %: 1024 and 1366 wide.
    for (const QSize& half : {QSize(819, 282), QSize(819, 366), QSize(1093, 282), QSize(1093, 366)})
        QTest::newRow(qPrintable(QStringLiteral("HC913, RF link test, top half %1x%2")
                                     .arg(half.width())
                                     .arg(half.height())))
            << yamble << yambleLink << yambleLinkForm << half;
    QTest::newRow("HC916, RF link test, top half")
        << QStringLiteral("FRM_Zenth") << yambleLink << yambleLinkForm << QSize(819, 282);
    const QStringList cwPair{QStringLiteral("mnutoolsRFSetup_TX"),
                             QStringLiteral("mnutoolsRFSetup_RX")};
    const QStringList cwForms{QStringLiteral("frm_Link"), QStringLiteral("frm_Link_RX")};
    for (const QSize& small : {QSize(800, 500), QSize(900, 600), QSize(1024, 600)})
        QTest::newRow(qPrintable(
            QStringLiteral("HC913, CW link pair, %1x%2").arg(small.width()).arg(small.height())))
            << yamble << cwPair << cwForms << small;
    const auto supply = QStringLiteral("PB_PowerSupply");
    const auto supplyForm = QStringLiteral("frm_PowerSupply");
    QTest::newRow("HC913, supply")
        << yamble << QStringList{supply} << QStringList{supplyForm} << QSize(800, 500);

    QTest::newRow("HC913, test modes")
        << yamble << QStringList{QStringLiteral("mnuToolsYambleTestmode")}
        << QStringList{QStringLiteral("Frm_YambleTestFunctions")} << QSize(800, 500);
    QTest::newRow("HR651, test modes")
        << drusk << QStringList{QStringLiteral("mnuToolsDruskTestmode")}
        << QStringList{QStringLiteral("Frm_DruskTestFunctions")} << QSize(800, 500);
}

// A workspace shrunk to 800x500 (or smaller) and grown back: while it is short, the panel's tools
// stand in it without covering the panel's command row where they can (made shorter, their
// bodies scrolling, each showing a line at least), nor what another window keeps in sight;
// grown back, the panel and each tool stand exactly where and as they opened.
void ToolRoomTest::toolsComeBackWithTheRoom() {
    QFETCH(QString, panel);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, tools);
    QFETCH(QSize, small);
    test::Rig rig;
    ShrunkRoom opened;
    openAndShrink(rig, panel, steps, tools, small, opened);
    if (QTest::currentTestFailed())
        return;
    ISMmain& main = rig.main();
    const QString notBack = maximisedAwayFrom(main, opened.room);
    QVERIFY2(notBack.isEmpty(), qPrintable(notBack));
    QStringList moved;
    for (qsizetype i = 0; i < opened.frames.size(); ++i) {
        const QRect now = opened.frames.at(i)->geometry();
        if (now != opened.opened.at(i))
            moved.append(QStringLiteral("%1 opened at %2, after %3 at %4")
                             .arg(opened.frames.at(i)->widget()->objectName(),
                                  test::frameText(opened.opened.at(i)),
                                  test::frameText(QRect(QPoint(), opened.shrunk)),
                                  test::frameText(now)));
    }
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("\n  "))));
}

void ToolRoomTest::everyWindowComesBackWithTheRoom_data() {
    // What the user opens, in order: a window by its form name (its panel first, as the menus
    // have it), a menu item, or a button of a window already open.
    QTest::addColumn<QStringList>("steps");
    // The rooms the workspace goes through, each grown back to the whole room after it: a size,
    // or a tile of the room ("half" its width, "top" its upper half, "quarter").
    QTest::addColumn<QStringList>("rooms");
    const QStringList shrinkAndTiles{QStringLiteral("640x312"), QStringLiteral("half"),
                                     QStringLiteral("quarter"), QStringLiteral("top")};
    QTest::newRow("register console") << QStringList{QStringLiteral("SPI")} << shrinkAndTiles;
    QTest::newRow("register console on its batches")
        << QStringList{QStringLiteral("SPI"), QStringLiteral("TabStrip1=1")} << shrinkAndTiles;
    QTest::newRow("HC913, register console, RF link test")
        << QStringList{QStringLiteral("YambleV3"), QStringLiteral("SPI"),
                       QStringLiteral("mnuToolsYambleRFlink")}
        << shrinkAndTiles;
    QTest::newRow("terminal") << QStringList{QStringLiteral("Terminal")} << shrinkAndTiles;
    QTest::newRow("HC913, RF link test, supply, terminal")
        << QStringList{QStringLiteral("YambleV3"), QStringLiteral("mnuToolsYambleRFlink"),
                       QStringLiteral("PB_PowerSupply"), QStringLiteral("Terminal")}
        << shrinkAndTiles;
    QTest::newRow("content editor") << QStringList{QStringLiteral("ECET")} << shrinkAndTiles;
    QTest::newRow("programmer") << QStringList{QStringLiteral("eeprom")} << shrinkAndTiles;
    for (const QString& panel :
         {QStringLiteral("YambleV3"), QStringLiteral("DruskV1"), QStringLiteral("MivraV2"),
          QStringLiteral("HT539"), QStringLiteral("PelkoV1")})
        QTest::newRow(qPrintable(panel + QStringLiteral(", status shown")))
            << QStringList{panel, QStringLiteral("ShowStatus")} << shrinkAndTiles;
}

// Whatever the room goes through (a shrink to a small desktop's workspace, the main window tiled
// to a half or a quarter of the screen), every window of the workspace comes back where and as it
// stood once the room grows back, and none keeps a scroll bar that its room no longer needs.
void ToolRoomTest::everyWindowComesBackWithTheRoom() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rooms);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QWidget* last = nullptr;
    for (const QString& step : std::as_const(steps)) {
        if (auto* item = main.findChild<QAction*>(step)) {
            item->trigger();
        } else if (last && (last->findChild<QAbstractButton*>(step) || step.contains(u'='))) {
            takeStep(last, step);
        } else {
            last = test::open(main, step);
            QVERIFY2(last, qPrintable(step));
        }
        if (QTest::currentTestFailed())
            return;
        QCoreApplication::processEvents();
    }
    const QList<QMdiSubWindow*> frames = main.mdiArea()->subWindowList();
    QList<QRect> opened;
    for (const QMdiSubWindow* frame : frames)
        opened.append(frame->isVisible() ? frame->geometry() : QRect());
    const QSize room = main.mdiArea()->viewport()->size();
    for (const QString& change : std::as_const(rooms)) {
        QSize small = room;
        if (change == QStringLiteral("half"))
            small.setWidth(room.width() / 2);
        else if (change == QStringLiteral("top"))
            small.setHeight(room.height() / 2);
        else if (change == QStringLiteral("quarter"))
            small = room / 2;
        else
            small = QSize(change.section(u'x', 0, 0).toInt(), change.section(u'x', 1).toInt());
        const auto got = test::resizeWorkspace(main, small.boundedTo(room));
        QVERIFY(got);
        const QSize shrunk = *got;
        const QString notBack = maximisedAwayFrom(main, room);
        QVERIFY2(notBack.isEmpty(), qPrintable(change + u' ' + notBack));
        QStringList moved;
        for (qsizetype i = 0; i < frames.size(); ++i) {
            if (opened.at(i).isNull())
                continue;
            const QRect now = frames.at(i)->geometry();
            const QMargins off(now.left() - opened.at(i).left(), now.top() - opened.at(i).top(),
                               now.right() - opened.at(i).right(),
                               now.bottom() - opened.at(i).bottom());
            const int most = std::max({std::abs(off.left()), std::abs(off.top()),
                                       std::abs(off.right()), std::abs(off.bottom())});
            if (most > 4)
                moved.append(
                    QStringLiteral("%1 opened at %2, after %3 at %4")
                        .arg(frames.at(i)->widget()->objectName(), test::frameText(opened.at(i)),
                             test::frameText(QRect(QPoint(), shrunk)), test::frameText(now)));
            // A scroll bar shown across a window with room to its right is one the room left.
            for (const ScrollBody* body : frames.at(i)->widget()->findChildren<ScrollBody*>()) {
                const bool roomBeside = now.right() + 1 < room.width();
                if (roomBeside && body->horizontalScrollBar()->isVisible() &&
                    body->widget()->sizeHint().width() <=
                        body->viewport()->width() + (room.width() - now.right() - 1))
                    moved.append(QStringLiteral("%1 after %2 scrolls across, %3 px free beside it")
                                     .arg(frames.at(i)->widget()->objectName(),
                                          test::frameText(QRect(QPoint(), shrunk)))
                                     .arg(room.width() - now.right() - 1));
            }
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral("\n  "))));
    }
}

void ToolRoomTest::toolsInAShortRoomLeaveEachOthersRowsInSight_data() {
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<QSize>("small");
    const auto yamble = QStringLiteral("YambleV3");
    const auto link = QStringLiteral("mnuToolsYambleRFlink");
    const auto linkForm = QStringLiteral("Frm_YambleRfLinkTest");
    const auto supply = QStringLiteral("PB_PowerSupply");
    const auto supplyForm = QStringLiteral("frm_PowerSupply");
    for (const QSize& small : {QSize(800, 500), QSize(900, 600)}) {
        const QString room = QStringLiteral(", %1x%2").arg(small.width()).arg(small.height());
        QTest::newRow(qPrintable(QStringLiteral("HC913, supply and RF link test") + room))
            << yamble << QStringList{supply, link} << QStringList{supplyForm, linkForm} << small;
        QTest::newRow(qPrintable(QStringLiteral("HC913, RF link test and supply") + room))
            << yamble << QStringList{link, supply} << QStringList{linkForm, supplyForm} << small;
    }
}

// The supply window and the RF link test, opened in either order beside HC913's panel, in a
// workspace shrunk to 800x500 or 900x600: neither stands over the rows the other is worked with
// (its Start Sending and transmit options, its tabs, the supply's settings), nor over the panel's
// command row where its least height fits above it.
void ToolRoomTest::toolsInAShortRoomLeaveEachOthersRowsInSight() {
    QFETCH(QString, panel);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, tools);
    QFETCH(QSize, small);
    test::Rig rig;
    ShrunkRoom opened;
    openAndShrink(rig, panel, steps, tools, small, opened);
}

QTEST_MAIN(ToolRoomTest)
#include "tst_toolroom.moc"
