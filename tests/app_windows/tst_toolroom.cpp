#include "app/ismmain.h"
#include "common/scrollbody.h"
#include "openwindow.h"
#include "readable.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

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
// screen at least 1366x768. There every window stands whole and nothing scrolls.
bool designDesktop() {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return !qEnvironmentVariableIsSet("KRV_TEST_FONT") &&
           !qEnvironmentVariableIsSet("KRV_TEST_POINT_SIZE") &&
           !qEnvironmentVariableIsSet("QT_SCALE_FACTOR") && screen.width() >= 1366 &&
           screen.height() >= 768;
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

} // namespace

// The register console, the EEPROM tools and the header generator stand in the workspace as it
// is, whatever the desktop's font, scale and screen: never larger than its visible area, their
// body scrolling where it must, the buttons they are worked with always whole and in sight.
class ToolRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolsFitTheirRoom_data();
    void toolsFitTheirRoom();
    void consoleStandsStillOnEitherPage();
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
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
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

// The console's commands show with the batches only, and a page switch neither moves nor sizes
// the window: the register list takes the room the commands leave.
void ToolRoomTest::consoleStandsStillOnEitherPage() {
    test::Rig rig;
    QVERIFY(rig.connectBoard());
    ISMmain& main = rig.main();
    main.show();
    QWidget* console = test::open(main, QStringLiteral("SPI"));
    QVERIFY(console);
    QMdiSubWindow* frame = test::frameOf(main, QStringLiteral("SPI"));
    auto* tabs = console->findChild<QTabBar*>(QStringLiteral("TabStrip1"));
    auto* commands = console->findChild<QWidget*>(QStringLiteral("CommandRow"));
    QVERIFY(frame && tabs && commands);
    QCoreApplication::processEvents();
    const QRect opened = frame->geometry();
    QVERIFY(!commands->isVisible());
    for (const int page : {1, 0, 1}) {
        tabs->setCurrentIndex(page);
        QCoreApplication::processEvents();
        QCOMPARE(commands->isVisible(), page == 1);
        QCOMPARE(frame->geometry(), opened);
        if (designDesktop())
            QCOMPARE(shownScrollBars(console), QStringList());
    }
}

QTEST_MAIN(ToolRoomTest)
#include "tst_toolroom.moc"
