/*
 * Builds closing rows for the EEPROM programmer and content editor, the firmware loader, and the
 * RF and CW link windows, then runs each through closesUnderItsDialog. rows() joins five builders
 * in a fixed order, and each run rebuilds it and takes the fetched index, so that order has to
 * stay stable. Programmer rows that write, compare or save first hand the programmer a worksheet
 * through holding. The other rows set a board fault, close the port, hold the transaction lock or
 * queue a file answer before the click that raises the dialog.
 */
#include "closingrows.h"
#include "link/transactionlock.h"
#include "openwindow.h"
#include "testsupport.h"
#include "tools/eeprom/eeprom.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace krv;
using namespace krv::test;

// The EEPROM tools, the firmware loader and the RF link tools closed, and unloaded, by a program
// while a modal dialog of theirs runs: the dialog ends first, nothing more is sent or asked, and
// the window goes once the handler that asked is done.
class ClosedUnderToolDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolClosedUnderItsDialog_data();
    void toolClosedUnderItsDialog();
};

namespace closedundertool {

// The programmer holding a buffer to write, compare or save, as the editor hands it one.
void holding(ClosingScene& s, const QByteArray& worksheet) {
    // qobject_cast gives null when the scene's window is no eeprom, so holding belongs only in
    // rows on the programmer window. The three buttons are enabled by hand because the worksheet
    // is set directly, not handed over by the editor.
    auto* programmer = qobject_cast<eeprom*>(s.window);
    programmer->setWorkSheet(worksheet);
    for (QPushButton* button : {programmer->Prog, programmer->Verify, programmer->SaveEEFile})
        button->setEnabled(true);
}

QList<ClosingRow> programmerRows() {
    const QString programmer = QStringLiteral("eeprom");
    return {
        clicking("EEPROM programmer, image load", programmer, "loadeefile"),
        answered("EEPROM programmer, a file of another type", programmer, "loadeefile",
                 [](ClosingScene& s) { return s.file("image.bin", "00\r\n"); }),
        answered("EEPROM programmer, an image not read", programmer, "loadeefile",
                 [](ClosingScene& s) { return s.nowhere("image.asc"); }),
        portClosed("EEPROM programmer, read with the port closed", programmer, "Read"),
        portClosed("EEPROM programmer, presence check with the port closed", programmer,
                   "Command1"),
        {"EEPROM programmer, read while the board is busy", programmer,
         [](ClosingScene& s) {
             // The hold lives until the lambda returns, so Read is clicked while the transaction
             // is taken.
             const TransactionHold hold = s.rig.main().CommState.take(5);
             click(s.window, QStringLiteral("Read"));
         }},
        {"EEPROM programmer, read to its end", programmer,
         [](ClosingScene& s) {
             // With no fault set the read runs to its end, and the lambda waits for the dialog
             // that follows.
             click(s.window, QStringLiteral("Read"));
             s.waitForTheDialog();
         }},
        {"EEPROM programmer, no EEPROM on the board", programmer,
         [](ClosingScene& s) {
             // The EEPROM is made absent before the worksheet is set and Prog is clicked, so the
             // write finds no EEPROM on the board.
             s.rig.board().eeprom().setPresent(false);
             holding(s, "01 02 03 04\r\n");
             click(s.window, QStringLiteral("Prog"));
             s.waitForTheDialog();
         }},
        {"EEPROM programmer, programmed", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 03 04\r\n");
             click(s.window, QStringLiteral("Prog"));
             s.waitForTheDialog();
         }},
        {"EEPROM programmer, verified", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 03 04\r\n");
             click(s.window, QStringLiteral("Verify"));
             s.waitForTheDialog();
         }},
        {"EEPROM programmer, read stopped", programmer,
         [](ClosingScene& s) {
             // StopButton is clicked right after Read starts, and the lambda then waits for the
             // dialog.
             click(s.window, QStringLiteral("Read"));
             click(s.window, QStringLiteral("StopButton"));
             s.waitForTheDialog();
         }},
        {"EEPROM programmer, read not answered", programmer,
         [](ClosingScene& s) {
             // The fault is armed before Read, so every answer the read gets carries it.
             s.rig.board().setFault(sim::Fault::ErrorEnding, -1);
             click(s.window, QStringLiteral("Read"));
             s.waitForTheDialog();
         }},
        {"EEPROM programmer, a buffer not written", programmer,
         [](ClosingScene& s) {
             // The worksheet ends in a one-digit value; this row and the unsaved-buffer row below
             // both rest on it.
             holding(s, "01 02 0\r\n");
             click(s.window, QStringLiteral("Prog"));
         }},
        {"EEPROM programmer, image save", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 03 04\r\n");
             click(s.window, QStringLiteral("SaveEEFile"));
         }},
        {"EEPROM programmer, a buffer not saved", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 0\r\n");
             // The save dialog gets a plain image.asc path, so any failure has to come from the
             // buffer, not the path.
             s.dialogs.files << s.rig.folder() + QStringLiteral("/image.asc");
             click(s.window, QStringLiteral("SaveEEFile"));
         }},
        {"EEPROM programmer, saved as another type", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 03 04\r\n");
             // A sound buffer answered with a .bin path, so only the file type is left to
             // question.
             s.dialogs.files << s.rig.folder() + QStringLiteral("/image.bin");
             click(s.window, QStringLiteral("SaveEEFile"));
         }},
        {"EEPROM programmer, an image not written", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 03 04\r\n");
             s.dialogs.files << s.nowhere(QStringLiteral("image.asc"));
             click(s.window, QStringLiteral("SaveEEFile"));
         }},
        {"EEPROM programmer, replacing an image", programmer,
         [](ClosingScene& s) {
             holding(s, "01 02 03 04\r\n");
             s.dialogs.files << s.file(QStringLiteral("image.asc"), "old\r\n");
             click(s.window, QStringLiteral("SaveEEFile"));
         }},
    };
}

QList<ClosingRow> editorRows() {
    const QString editor = QStringLiteral("ECET");
    return {
        clicking("EEPROM content editor, image load", editor, "PB_Load"),
        {"EEPROM content editor, settings with no transmitter panel", editor,
         [](ClosingScene& s) {
             // The MivraV2 view item is triggered before PB_GetData_0 asks for settings. The row
             // after does the same with PelkoV1.
             viewItem(s.rig.main(), QStringLiteral("MivraV2"))->trigger();
             click(s.window, QStringLiteral("PB_GetData_0"));
         }},
        {"EEPROM content editor, editing a locked routine", editor,
         [](ClosingScene& s) {
             auto* routine =
                 s.window->findChild<QPlainTextEdit*>(QStringLiteral("TB_EventContent_0"));
             // A single key press into the locked routine is enough to bring up the dialog.
             routine->setFocus();
             QTest::keyClick(routine, Qt::Key_A);
         }},
        {"EEPROM content editor, settings of another panel", editor,
         [](ClosingScene& s) {
             viewItem(s.rig.main(), QStringLiteral("PelkoV1"))->trigger();
             click(s.window, QStringLiteral("PB_GetData_0"));
         }},
    };
}

QList<ClosingRow> loaderRows() {
    const QString loader = QStringLiteral("FirmLoad");
    return {
        clicking("firmware loader, file load", loader, "loadeefile"),
        answered("firmware loader, a file of another type", loader, "loadeefile",
                 [](ClosingScene& s) { return s.file("firmware.bin", ":00000001FF\r\n"); }),
        answered("firmware loader, a file not read", loader, "loadeefile",
                 [](ClosingScene& s) { return s.file("firmware.hex", "no records\r\n"); }),
        clicking("firmware loader, download without a file", loader, "Prog"),
        {"firmware loader, download not answered", loader,
         [](ClosingScene& s) {
             // A valid file is queued and loaded first, so the Prog click gets past the no-file
             // case of the row above. The lambda then waits for the download's dialog.
             s.dialogs.files << s.file("firmware.hex", ":0100000000FF\r\n:00000001FF\r\n");
             click(s.window, QStringLiteral("loadeefile"));
             click(s.window, QStringLiteral("Prog"));
             s.waitForTheDialog();
         }},
        portClosed("firmware loader, download with the port closed", loader, "Prog"),
        portClosed("firmware loader, speed with the port closed", loader, "SerSpd_384"),
    };
}

QList<ClosingRow> linkRows() {
    return {
        portClosed("HR651 RF link test, receiving with the port closed",
                   QStringLiteral("DruskV1rflink"), "EnRx"),
        {"HR651 RF link test, stopped with the port closed", QStringLiteral("DruskV1rflink"),
         [](ClosingScene& s) {
             // Receiving is started with the port open and the port is then closed, so the second
             // EnRx click, the stop, meets the closed port.
             click(s.window, QStringLiteral("EnRx"));
             s.closePort();
             click(s.window, QStringLiteral("EnRx"));
         }},
        {"HR651 RF link test, number refused", QStringLiteral("DruskV1rflink"),
         [](ClosingScene& s) { typeInto(s.window, QStringLiteral("PL"), QStringLiteral("0x1A")); }},
        portClosed("HR651 RF link test on board 2.x, receiving with the port closed",
                   QStringLiteral("DruskV1rflink_LB2"), "EnRx"),
        {"HC913 RF link test, sending with the port closed", QStringLiteral("Frm_YambleRfLinkTest"),
         [](ClosingScene& s) {
             // The payload is set before the port closes, so PB_Send has something to send when it
             // meets the closed port.
             s.window->findChild<QPlainTextEdit*>(QStringLiteral("TB_Payload"))
                 ->setPlainText(QStringLiteral("AB"));
             s.closePort();
             click(s.window, QStringLiteral("PB_Send"));
         }},
        portClosed("HC913 RF link test, receiving with the port closed",
                   QStringLiteral("Frm_YambleRfLinkTest"), "PB_Enable"),
        portClosed("HC913 test mode, test byte with the port closed",
                   QStringLiteral("Frm_YambleTestFunctions"), "PB_Send_0"),
        portClosed("HR651 test mode, test byte with the port closed",
                   QStringLiteral("Frm_DruskTestFunctions"), "PB_Send_0"),
    };
}

// The CW link windows send without asking whether the port is open: the link refuses the line.
QList<ClosingRow> cwLinkRows() {
    return {
        portClosed("CW link transmitter, manual with the port closed", QStringLiteral("frm_Link"),
                   "cb_manual"),
        portClosed("CW link receiver, monitor with the port closed", QStringLiteral("frm_Link_RX"),
                   "cb_MoniEn"),
    };
}

QList<ClosingRow> rows() {
    // The fetched row index counts across all five lists in this order, so a row added to one list
    // shifts the index of every row after it.
    return programmerRows() + editorRows() + loaderRows() + linkRows() + cwLinkRows();
}

} // namespace closedundertool

void ClosedUnderToolDialogTest::toolClosedUnderItsDialog_data() {
    addClosingRows(closedundertool::rows());
}

void ClosedUnderToolDialogTest::toolClosedUnderItsDialog() {
    QFETCH(int, row);
    QFETCH(Closing, closing);
    // The list is rebuilt here and indexed by the fetched row, the same list the data function
    // registered.
    closesUnderItsDialog(closedundertool::rows().at(row), closing);
}

QTEST_MAIN(ClosedUnderToolDialogTest)
#include "tst_closedunderdialog_tools.moc"
