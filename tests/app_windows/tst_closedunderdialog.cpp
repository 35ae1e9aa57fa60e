/*
 * Drives each app window into a modal file dialog or message box and then has a program close that
 * window underneath it. The windows covered are the terminal, the preferences, supply and about
 * windows, the register console and the main window. Each ClosingRow pairs a row name and a window
 * name with a lambda that provokes the dialog through a ClosingScene. The scene gives the lambda
 * that window, a rig with the simulated board and main window, and a queue of dialog answers.
 * rows() and consoleRows() build the full list, and the data function registers it through
 * addClosingRows. Each run rebuilds the list, takes one entry by its fetched index and hands it,
 * with the fetched Closing kind, to closesUnderItsDialog.
 */
#include "closingrows.h"
#include "link/portmap.h"
#include "testsupport.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

using namespace krv;
using namespace krv::test;

// A window closed by a program (an accessibility tool, a test driver) while its modal file
// dialog or message box runs: the dialog ends first, the handler that asked finds its window
// still standing and reads a cancel, nothing more is sent or asked, and the window goes once
// that handler is done. The real dialogs run here, offscreen. The main window, its small windows
// and the register console.
class ClosedUnderDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowClosedUnderItsDialog_data();
    void windowClosedUnderItsDialog();
    void programClosedUnderAToolsDialog();
};

namespace closedunderapp {

// What no number reads as, typed into a number box and taken by the button that uses it.
ClosingRow refusedNumber(const QString& name, const QString& window, const QString& box,
                         const QString& button) {
    // The lambda captures box and button by value because it runs long after this call returns.
    // setFocus and selectAll make the typed keys replace whatever the box held, so the button
    // reads exactly the comma-grouped text.
    return {name, window, [box, button](ClosingScene& s) {
                auto* edit = s.window->findChild<QLineEdit*>(box);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, QStringLiteral("9,600"));
                click(s.window, button);
            }};
}

// The console's chip, as its list offers it.
void choose(ClosingScene& s, const QString& chip) {
    // findText gives -1 for a name the list doesn't offer, and setCurrentIndex(-1) leaves no chip
    // chosen, so the chip name has to match a list entry exactly.
    auto* list = s.window->findChild<QComboBox*>(QStringLiteral("ChipSelect"));
    list->setCurrentIndex(list->findText(chip));
}

// The console's file commands: each button's dialog, and for one of each kind the refusal of a
// file of another type, the failure to read or write, and the question before replacing; its
// boxes, registers, FIFOs and batches.
QList<ClosingRow> consoleRows() {
    QList<ClosingRow> rows;
    // The strings are the buttons' object names, which click looks up, and they also end each
    // row's name, so each must match its widget's object name.
    for (const char* button : {"LoadSettings", "SaveSettings", "LoadGUI", "SaveGUI", "LoadBach",
                               "SaveBatch", "OpenTXff", "SaveTXff", "OpenRXff", "SaveRXff"})
        rows << clicking(QStringLiteral("register console, ") + QLatin1String(button),
                         QStringLiteral("SPI"), QLatin1String(button));
    const QString console = QStringLiteral("SPI");
    // The path each lambda returns answers the button's file dialog. The rows differ only in what
    // that path leads to: a .bin name, a path from s.nowhere, or an existing file for the save to
    // replace.
    rows << answered("register console, a file of another type", console, "LoadSettings",
                     [](ClosingScene& s) { return s.file("set.bin", "00\r\n"); })
         << answered("register console, a file not read", console, "LoadBach",
                     [](ClosingScene& s) { return s.nowhere("batch.txt"); })
         << answered("register console, a file not written", console, "SaveBatch",
                     [](ClosingScene& s) { return s.nowhere("batch.txt"); })
         << answered("register console, replacing a file", console, "SaveSettings",
                     [](ClosingScene& s) { return s.file("set.txt", "old\r\n"); });
    // voltage builds a scene lambda. With portOpen false the port is closed before the text is
    // set, so the supply meets a closed port. The values 1.0 and 9 are typed with the port open,
    // so only the range check can refuse them.
    const auto voltage = [](const QString& typed, bool portOpen) {
        return [typed, portOpen](ClosingScene& s) {
            if (!portOpen)
                s.closePort();
            s.window->findChild<QLineEdit*>(QStringLiteral("Voltage"))->setText(typed);
            click(s.window, QStringLiteral("PB_Voltage"));
        };
    };
    rows << refusedNumber("register console, number refused", console, "Voltage", "PB_Voltage")
         << answered(
                "register console, a register set of values no register takes", console,
                "LoadSettings",
                [](ClosingScene& s) { return s.file("set.txt", "Chip\r\nNotes\r\n00,XYZ\r\n"); })
         << ClosingRow{"register console, supply under its least", console, voltage("1.0", true)}
         << ClosingRow{"register console, supply over its most", console, voltage("9", true)}
         << ClosingRow{"register console, supply with the port closed", console,
                       voltage("3.0", false)}
         << ClosingRow{"register console, unknown register address", console, [](ClosingScene& s) {
                           // No button follows, so the address text alone has to bring up the
                           // dialog.
                           typeInto(s.window, QStringLiteral("M_Address_0"), QStringLiteral("ZZ"));
                       }};
    // The batch text is set first and the Run click comes last, whether or not the port was closed
    // in between.
    const auto batch = [](const QString& text, bool portOpen) {
        return [text, portOpen](ClosingScene& s) {
            s.window->findChild<QPlainTextEdit*>(QStringLiteral("BatchCommands_0"))
                ->setPlainText(text);
            if (!portOpen)
                s.closePort();
            click(s.window, QStringLiteral("BatchRun_0"));
        };
    };
    // A register of the demonstration chip in the first row, the board answering with its error
    // ending.
    const auto registerRow = [](const QString& address, const QString& button) {
        return [address, button](ClosingScene& s) {
            // DEMO-REG is chosen first so row 0 has register 09 to act on. The fault is armed
            // after the address is typed and before the click, so only that read or write meets
            // it.
            choose(s, QStringLiteral("DEMO-REG"));
            typeInto(s.window, QStringLiteral("M_Address_0"), address);
            s.rig.board().setFault(sim::Fault::ErrorEnding, -1);
            click(s.window, button);
        };
    };
    rows << ClosingRow{"register console, register not read", console,
                       registerRow(QStringLiteral("09"), QStringLiteral("M_Read_0"))}
         << ClosingRow{"register console, register not written", console,
                       registerRow(QStringLiteral("09"), QStringLiteral("M_Send_0"))}
         << ClosingRow{"register console, batch write of a value of three digits", console,
                       [](ClosingScene& s) {
                           // No fault is set here: the dialog has to come from the three-digit
                           // value being added to the batch by M_Batch1_0.
                           choose(s, QStringLiteral("DEMO-REG"));
                           typeInto(s.window, QStringLiteral("M_Address_0"), QStringLiteral("09"));
                           s.window->findChild<QLineEdit*>(QStringLiteral("M_Hexvalue_0"))
                               ->setText(QStringLiteral("123"));
                           click(s.window, QStringLiteral("M_Batch1_0"));
                       }}
         << ClosingRow{
                "register console, register set naming no register", console, [](ClosingScene& s) {
                    choose(s, QStringLiteral("DEMO-REG"));
                    // The answer is queued before the click so the LoadSettings dialog takes it.
                    // The file's first line names DEMO-REG to match the chosen chip, the 09 line
                    // is a register the chip has, and the EE line is the one that names no
                    // register.
                    s.dialogs.files << s.file("set.txt", "DEMO-REG\r\nNotes\r\n09,12\r\nEE,34\r\n");
                    click(s.window, QStringLiteral("LoadSettings"));
                }};
    // The demonstration chip's FIFOs hold 16 bytes.
    const auto fifoFile = [](int bytes) {
        // For bytes = 1 the file is the #FIFO line plus one line of 10. For 17 it is one line past
        // the 16 bytes the FIFO holds. The row below uses exactly 16 lines, which fit.
        return [bytes](ClosingScene& s) {
            choose(s, QStringLiteral("DEMO-REG"));
            s.dialogs.files << s.file("fifo.txt",
                                      "#FIFO\r\n" + QByteArray("10\r\n").repeated(bytes));
            click(s.window, QStringLiteral("OpenTXff"));
        };
    };
    rows << ClosingRow{"register console, FIFO file too short", console, fifoFile(1)}
         << ClosingRow{"register console, FIFO file too long", console, fifoFile(17)}
         << ClosingRow{"register console, FIFO not written", console, [](ClosingScene& s) {
                           // The 16-line file loads without a dialog, and only then is the fault
                           // armed, so WriteTXff is the step that fails.
                           choose(s, QStringLiteral("DEMO-REG"));
                           s.dialogs.files << s.file(
                               "fifo.txt", "#FIFO\r\n" + QByteArray("10\r\n").repeated(16));
                           click(s.window, QStringLiteral("OpenTXff"));
                           s.rig.board().setFault(sim::Fault::ErrorEnding, -1);
                           click(s.window, QStringLiteral("WriteTXff"));
                       }};
    // The port stays open in the first of these rows, so only the character after S1 can be
    // refused. In the second the plain H1 line meets the closed port.
    rows << ClosingRow{"register console, batch line the board cannot take", console,
                       batch(QStringLiteral("S1\u20ac"), true)}
         << ClosingRow{"register console, batch with the port closed", console,
                       batch(QStringLiteral("H1"), false)};
    return rows;
}

QList<ClosingRow> rows() {
    const QString terminal = QStringLiteral("Terminal");
    // The terminal and small-window rows come first, then consoleRows, then the main window rows.
    // The fetched row index counts across all of them in that order.
    QList<ClosingRow> rows{
        clicking("terminal, script load", terminal, "LoadScript"),
        clicking("terminal, script save", terminal, "SaveScript"),
        answered("terminal, script of another type", terminal, "LoadScript",
                 [](ClosingScene& s) { return s.file("script.bin", "H1\r\n"); }),
        answered("terminal, script not read", terminal, "LoadScript",
                 [](ClosingScene& s) { return s.nowhere("script.txt"); }),
        answered("terminal, script not written", terminal, "SaveScript",
                 [](ClosingScene& s) { return s.nowhere("script.txt"); }),
        answered("terminal, replacing a script", terminal, "SaveScript",
                 [](ClosingScene& s) { return s.file("script.txt", "H1\r\n"); }),
        {"terminal, script sent with the port closed", terminal,
         [](ClosingScene& s) {
             // The port is closed before the click, so the send meets it closed.
             s.closePort();
             click(s.window, QStringLiteral("SendScript"));
         }},
        {"terminal, line typed with the port closed", terminal,
         [](ClosingScene& s) {
             s.closePort();
             // A plain QWidget is enough for key clicks. H then Return sends a one-character line
             // into the closed port.
             auto* box = s.window->findChild<QWidget*>(QStringLiteral("Text1"));
             box->setFocus();
             QTest::keyClick(box, Qt::Key_H);
             QTest::keyClick(box, Qt::Key_Return);
         }},
        {"terminal, a character the board cannot take", terminal,
         [](ClosingScene& s) {
             auto* box = s.window->findChild<QWidget*>(QStringLiteral("Text1"));
             box->setFocus();
             // The character goes through typeText, and Return sends the line. The lambda then
             // waits on waitForTheDialog before returning, because the refusal comes only after
             // the line is handled.
             typeText(box, QStringLiteral("\u20ac"));
             QTest::keyClick(box, Qt::Key_Return);
             s.waitForTheDialog();
         }},
        refusedNumber("preferences, number refused", QStringLiteral("Preferences"), "ComNr_min",
                      "Save"),
        refusedNumber("supply window, number refused", QStringLiteral("frm_PowerSupply"), "Voltage",
                      "PB_Voltage"),
        {"preferences, settings not written", QStringLiteral("Preferences"),
         [](ClosingScene& s) {
             // KRV.ini is removed and a directory of the same name made in its place, so Save
             // finds a path it cannot write as a file.
             QFile::remove(s.rig.folder() + QStringLiteral("/KRV.ini"));
             QDir(s.rig.folder()).mkdir(QStringLiteral("KRV.ini"));
             click(s.window, QStringLiteral("Save"));
         }},
        clicking("about, system information", "frmAbout", "cmdSysInfo"),
        {"supply window, voltage with the port closed", QStringLiteral("frm_PowerSupply"),
         [](ClosingScene& s) {
             s.closePort();
             click(s.window, QStringLiteral("PB_Voltage"));
         }},
        {"supply window, current with the port closed", QStringLiteral("frm_PowerSupply"),
         [](ClosingScene& s) {
             s.closePort();
             click(s.window, QStringLiteral("PB_Current"));
         }},
    };
    rows << consoleRows();
    // The main window's own dialogs: the program is closed under them.
    const auto chipButton = [](QToolButton* ISMmain::*button) {
        return [button](ClosingScene& s) { (s.rig.main().*button)->click(); };
    };
    // These rows pass an empty window name, as the dialog belongs to the main window itself.
    rows << ClosingRow{"main window, no transmitter chosen", {}, chipButton(&ISMmain::TXButton)}
         << ClosingRow{"main window, no receiver chosen", {}, chipButton(&ISMmain::RXButton)}
         << ClosingRow{"main window, no transceiver chosen", {}, chipButton(&ISMmain::TRXButton)}
         << ClosingRow{"main window, workspace saved",
                       {},
                       [](ClosingScene& s) { s.rig.main().mnuSaveWorkspace->trigger(); }}
         << ClosingRow{"main window, workspace not written",
                       {},
                       [](ClosingScene& s) {
                           // A directory named KRV.wsp stands where the workspace file would go,
                           // so the save cannot write it.
                           QDir(s.rig.folder()).mkdir(QStringLiteral("KRV.wsp"));
                           s.rig.main().mnuSaveWorkspace->trigger();
                       }}
         << ClosingRow{"main window, a named port that is no port",
                       {},
                       [](ClosingScene& s) {
                           // Port 2 is pinned to an empty regular file made by s.file.
                           // Disconnecting first makes the connect a fresh open of that port,
                           // after which the lambda waits for the dialog.
                           PortMap::pin(2, s.file(QStringLiteral("COM2"), QByteArray()));
                           pressDisconnect(s.rig.main());
                           s.rig.main().ConnectButton->trigger();
                           s.waitForTheDialog();
                       }}
         << ClosingRow{"main window, raw data mode not left",
                       {},
                       [](ClosingScene& s) {
                           // drainEvents after each step lets the mode change be handled before
                           // the board vanishes, and lets the vanish be seen before switching
                           // back. That way the switch back to index 0 is what meets the lost
                           // board.
                           s.rig.main().CB_Mode->setCurrentIndex(2);
                           drainEvents();
                           s.rig.board().vanish();
                           drainEvents();
                           s.rig.main().CB_Mode->setCurrentIndex(0);
                       }}
         << ClosingRow{"main window, board lost", {}, [](ClosingScene& s) {
                           s.rig.board().vanish();
                           // waitUntil polls until the main window reports its board port closed.
                           // QVERIFY fails the row, and returns from this lambda, if that never
                           // happens.
                           QVERIFY(waitUntil([&] { return !s.rig.main().boardPortOpen(); }));
                       }};
    return rows;
}

} // namespace closedunderapp

// Each data row added by addClosingRows carries an index into rows() and a Closing kind, which the
// test function fetches.
void ClosedUnderDialogTest::windowClosedUnderItsDialog_data() {
    addClosingRows(closedunderapp::rows());
}

void ClosedUnderDialogTest::windowClosedUnderItsDialog() {
    QFETCH(int, row);
    QFETCH(Closing, closing);
    // rows() is rebuilt on each run and indexed by the fetched row, so it must list the same rows
    // in the same order on every call. at() asserts on an index out of range.
    closesUnderItsDialog(closedunderapp::rows().at(row), closing);
}

// The main window closed under a tool's dialog: every window unloads, the dialog ends and the
// tool that asked goes once its handler is done.
void ClosedUnderDialogTest::programClosedUnderAToolsDialog() {
    // One fixed row, run only with Closing::Program, so the program is closed while the terminal's
    // script load dialog runs.
    closesUnderItsDialog(
        clicking("terminal, script load", QStringLiteral("Terminal"), QStringLiteral("LoadScript")),
        Closing::Program);
}

QTEST_MAIN(ClosedUnderDialogTest)
#include "tst_closedunderdialog.moc"
