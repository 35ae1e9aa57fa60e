#include "app/ismmain.h"
#include "app/terminal.h"
#include "common/programfolder.h"
#include "common/scrollbody.h"
#include "openwindow.h"
#include "readable.h"
#include "settledsize.h"
#include "testsupport.h"
#include "tools/rflink/testfunctions.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QSize>
#include <QTabBar>
#include <QTest>
#include <cstdlib>
#include <utility>

using namespace krv;
using krv::test::checkFitsItsRoom;
using krv::test::checkReadable;
using krv::test::open;

namespace {

// The design font at the display's own scale: every small window stands as designed, with
// nothing to scroll.
bool smallRoomDesignDesktop() {
    return !qEnvironmentVariableIsSet("KRV_TEST_FONT") &&
           !qEnvironmentVariableIsSet("KRV_TEST_POINT_SIZE") &&
           !qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
}

QList<QWidget*> controls(QWidget* window, const QStringList& names) {
    QList<QWidget*> found;
    for (const QString& name : names)
        found.append(window->findChild<QWidget*>(name));
    return found;
}

// Its room, its command row, its text; on the design desktop not a scroll bar in sight.
void checkStandsInRoom(QWidget* window, const QStringList& commandRow, const QString& name) {
    checkFitsItsRoom(window, controls(window, commandRow), name);
    if (QTest::currentTestFailed())
        return;
    checkReadable(window, name);
    if (QTest::currentTestFailed() || !smallRoomDesignDesktop())
        return;
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        QVERIFY2(!body->horizontalScrollBar()->isVisible() &&
                     !body->verticalScrollBar()->isVisible(),
                 qPrintable(name + QStringLiteral(" scrolls at the design font")));
    }
}

// A test mode's two bytes and their Send buttons stand each under the column that builds it,
// whether the columns' body scrolls or not. Checked after the window's layouts have settled.
void checkBytesUnderColumns(QWidget* window, const QString& name) {
    const auto* modes = qobject_cast<const rflink::TestFunctions*>(window);
    if (!modes)
        return;
    const auto leftOf = [window](const QWidget* control) {
        return control->mapTo(window, QPoint()).x();
    };
    const std::pair<const QWidget*, const QWidget*> underColumns[] = {
        {modes->Frm_TestByte1, modes->Label7}, {modes->Frm_TestByte2, modes->Label4}};
    for (const auto& [column, caption] : underColumns) {
        QVERIFY2(std::abs(leftOf(caption) - leftOf(column)) <= 1,
                 qPrintable(QStringLiteral("%1: %2 starts at %3, its column %4 at %5")
                                .arg(name, caption->objectName())
                                .arg(leftOf(caption))
                                .arg(column->objectName())
                                .arg(leftOf(column))));
    }
}

} // namespace

class SmallRoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void smallWindowsStandInTheirRoom_data();
    void smallWindowsStandInTheirRoom();
    void smallWindowsScrollInAShortWorkspace_data();
    void smallWindowsScrollInAShortWorkspace();
    void restoredTerminalStandsInTheWorkspace();
};

void SmallRoomTest::smallWindowsStandInTheirRoom_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("commandRow");
    QTest::newRow("preferences") << QStringLiteral("Preferences")
                                 << QStringList{QStringLiteral("Exit"), QStringLiteral("Save")};
    QTest::newRow("supply") << QStringLiteral("frm_PowerSupply")
                            << QStringList{QStringLiteral("PB_Voltage"),
                                           QStringLiteral("PB_Current"),
                                           QStringLiteral("ContRead")};
    const QStringList sends{QStringLiteral("PB_Send_0"), QStringLiteral("PB_Send_1")};
    QTest::newRow("HC913 test mode") << QStringLiteral("Frm_YambleTestFunctions") << sends;
    QTest::newRow("HR651 test mode") << QStringLiteral("Frm_DruskTestFunctions") << sends;
    QTest::newRow("HT531 test mode")
        << QStringLiteral("MivraV2test") << QStringList{QStringLiteral("Update")};
    QTest::newRow("terminal") << QStringLiteral("Terminal")
                              << QStringList{QStringLiteral("En_ScriptWindow"),
                                             QStringLiteral("Clear")};
    QTest::newRow("about") << QStringLiteral("frmAbout")
                           << QStringList{QStringLiteral("cmdOK"), QStringLiteral("cmdSysInfo")};
    QTest::newRow("products") << QStringLiteral("Products") << QStringList{};
    QTest::newRow("data filter help")
        << QStringLiteral("Help_R1") << QStringList{QStringLiteral("Close")};
    QTest::newRow("sniffer") << QStringLiteral("frm_ZiborSniffer") << QStringList{};
    QTest::newRow("transmitter search")
        << QStringLiteral("frm_TxSearch")
        << QStringList{QStringLiteral("PB_Get"), QStringLiteral("PB_START")};
    QTest::newRow("splash") << QStringLiteral("frm_Splash") << QStringList{};
}

// Opened as the user opens it, in each state that changes its layout, a small window is no
// larger than its room and keeps the buttons it is worked with in sight, scrolling the rest
// where the desktop's font or scale leaves it too little room.
void SmallRoomTest::smallWindowsStandInTheirRoom() {
    QFETCH(QString, form);
    QFETCH(QStringList, commandRow);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QWidget* window = open(main, form);
    QVERIFY(window && window->isVisible());
    checkStandsInRoom(window, commandRow, form);
    if (QTest::currentTestFailed())
        return;
    checkBytesUnderColumns(window, form);
    if (auto* terminal = qobject_cast<Terminal*>(window)) {
        terminal->En_ScriptWindow->setChecked(true);
        checkStandsInRoom(terminal,
                          commandRow + QStringList{QStringLiteral("SendScript"),
                                                   QStringLiteral("LoadScript"),
                                                   QStringLiteral("SaveScript")},
                          form + QStringLiteral("_script"));
    }
    if (auto* tabs = window->findChild<QTabBar*>(QStringLiteral("TabStrip1"))) {
        for (int i = 1; i < tabs->count() && !QTest::currentTestFailed(); ++i) {
            tabs->setCurrentIndex(i);
            checkStandsInRoom(window, commandRow, form + QStringLiteral("_tab%1").arg(i + 1));
        }
    }
}

void SmallRoomTest::smallWindowsScrollInAShortWorkspace_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("commandRow");
    QTest::newRow("preferences") << QStringLiteral("Preferences")
                                 << QStringList{QStringLiteral("Exit"), QStringLiteral("Save"),
                                                QStringLiteral("TabStrip1")};
    const QStringList sends{QStringLiteral("PB_Send_0"), QStringLiteral("PB_Send_1")};
    QTest::newRow("HC913 test mode") << QStringLiteral("Frm_YambleTestFunctions") << sends;
    QTest::newRow("HR651 test mode") << QStringLiteral("Frm_DruskTestFunctions") << sends;
    QTest::newRow("HT531 test mode")
        << QStringLiteral("MivraV2test") << QStringList{QStringLiteral("Update")};
    QTest::newRow("products") << QStringLiteral("Products") << QStringList{};
    QTest::newRow("data filter help")
        << QStringLiteral("Help_R1") << QStringList{QStringLiteral("Close")};
    QTest::newRow("supply") << QStringLiteral("frm_PowerSupply")
                            << QStringList{QStringLiteral("PB_Voltage"),
                                           QStringLiteral("PB_Current"),
                                           QStringLiteral("ContRead")};
    QTest::newRow("about") << QStringLiteral("frmAbout")
                           << QStringList{QStringLiteral("cmdOK"), QStringLiteral("cmdSysInfo")};
    QTest::newRow("sniffer") << QStringLiteral("frm_ZiborSniffer") << QStringList{};
    QTest::newRow("transmitter search")
        << QStringLiteral("frm_TxSearch")
        << QStringList{QStringLiteral("PB_Get"), QStringLiteral("PB_START")};
    QTest::newRow("terminal") << QStringLiteral("Terminal")
                              << QStringList{QStringLiteral("Clear"), QStringLiteral("SendScript"),
                                             QStringLiteral("LoadScript"),
                                             QStringLiteral("SaveScript")};
}

// Whatever the font or scale, a window whose content cannot shrink scrolls it in a workspace
// too short for it (here half its height, or a dozen lines of its font), its command row whole
// and in sight. The workspace is made short by the main window, as a user on a small screen does.
void SmallRoomTest::smallWindowsScrollInAShortWorkspace() {
    QFETCH(QString, form);
    QFETCH(QStringList, commandRow);
    test::Rig rig;
    QVERIFY(test::showConnected(rig));
    ISMmain& main = rig.main();
    QWidget* window = open(main, form);
    QVERIFY(window && window->isVisible());
    if (auto* terminal = qobject_cast<Terminal*>(window))
        terminal->En_ScriptWindow->setChecked(true);
    // Half its height, or a dozen lines, but no less than its least: its kept rows do not scroll.
    QMdiSubWindow* frame = main.frameOf(window);
    const int height = std::max({frame->height() / 2, 12 * window->fontMetrics().height(),
                                 frame->minimumSizeHint().height()});
    // The main window's least height may hold the workspace taller.
    const auto got =
        test::resizeWorkspace(main, QSize(main.mdiArea()->viewport()->width(), height));
    QVERIFY(got);
    const QString name =
        form +
        QStringLiteral(" in a workspace of %1").arg(test::frameText(QRect(QPoint(0, 0), *got)));
    checkFitsItsRoom(window, controls(window, commandRow), name);
    if (QTest::currentTestFailed())
        return;
    checkReadable(window, name);
    checkBytesUnderColumns(window, name);
    // What a body cannot show it scrolls to (a monitor box gives up its lines first and scrolls
    // by itself).
    for (const ScrollBody* body : window->findChildren<ScrollBody*>()) {
        if (body->isVisibleTo(window) && body->widget()->height() > body->viewport()->height())
            QVERIFY2(body->verticalScrollBar()->isVisible(),
                     qPrintable(name + QStringLiteral(" does not scroll what it cannot show")));
    }
}

// A workspace saved on a larger screen, the terminal 800x742 with its script pane: restored here,
// the terminal is no larger than this workspace and its buttons are in sight.
void SmallRoomTest::restoredTerminalStandsInTheWorkspace() {
    test::Rig rig;
    rig.writeSettings(QStringLiteral("1"), QStringLiteral("1"), 1);
    {
        QFile file(ProgramFolder::file(QStringLiteral("KRV.wsp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\"# KRV workspace file version 1.3.4\"\r\n#TRUE#\r\n" +
                   QByteArray("#FALSE#\r\n").repeated(10) + "1\r\n0\r\n8490\r\n11130\r\n12000\r\n");
    }
    ISMmain& main = rig.startShown();
    QVERIFY(rig.dialogs().messages.isEmpty());
    auto* terminal = main.loadedForm<Terminal>(QStringLiteral("Terminal"));
    QVERIFY(terminal && main.frameOf(terminal)->isVisible());
    QVERIFY(terminal->En_ScriptWindow->isChecked());
    checkStandsInRoom(terminal,
                      {QStringLiteral("En_ScriptWindow"), QStringLiteral("Clear"),
                       QStringLiteral("SendScript"), QStringLiteral("LoadScript"),
                       QStringLiteral("SaveScript")},
                      QStringLiteral("Terminal"));
}

QTEST_MAIN(SmallRoomTest)
#include "tst_smallroom.moc"
