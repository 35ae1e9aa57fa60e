/*
 * Builds closing rows for the chip panels, the transmitter test mode and the header generator, and
 * runs each through closesUnderItsDialog by its fetched index. Every layout from panelLayouts gets
 * a plain ConfLoad and a ConfSave row. Fixed rows then drive the HC913, HT531 and HR651 panels, by
 * their layout names, into file, closed-port, busy-board and number dialogs. As in the other
 * window tests, each run rebuilds rows() and takes one entry by index, so the list's order has to
 * stay the same between calls.
 */
#include "closingrows.h"
#include "link/transactionlock.h"
#include "openwindow.h"
#include "testsupport.h"

#include <QLineEdit>
#include <QTest>

using namespace krv;
using namespace krv::test;

// The chip panels, the transmitter test mode and the header generator closed, and unloaded, by a
// program while a modal dialog of theirs runs: the dialog ends first, nothing more is sent or
// asked, and the window goes once the handler that asked is done.
class ClosedUnderPanelDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelClosedUnderItsDialog_data();
    void panelClosedUnderItsDialog();
};

namespace closedunderpanel {

// A configuration the panel saved itself, loaded again with the port closed: the supply it
// names cannot be set.
ClosingRow loadedWithThePortClosed(const QString& name, const QString& layout,
                                   const QString& file) {
    return {name, layout, [file](ClosingScene& s) {
                // The same path is queued twice, one answer each for the ConfSave and the ConfLoad
                // dialogs, so the load reads back what the panel just saved. The port is closed
                // between the two clicks, so only setting the supply can fail.
                const QString path = s.rig.folder() + u'/' + file;
                s.dialogs.files << path << path;
                click(s.window, QStringLiteral("ConfSave"));
                s.closePort();
                click(s.window, QStringLiteral("ConfLoad"));
            }};
}

// A number box left holding what no number reads as.
ClosingRow typedNumber(const QString& name, const QString& layout, const QString& box) {
    return {name, layout,
            [box](ClosingScene& s) { typeInto(s.window, box, QStringLiteral("abc")); }};
}

QList<ClosingRow> rows() {
    QList<ClosingRow> rows;
    // Each layout gives two rows, named by the layout then the control.
    for (const QString& layout : panelLayouts())
        for (const char* control : {"ConfLoad", "ConfSave"})
            rows << clicking(layout + u' ' + QLatin1String(control), layout,
                             QLatin1String(control));
    const QString hc913 = QStringLiteral("YambleV3");
    rows << answered("HC913 panel, a file of another type", hc913, "ConfLoad",
                     [](ClosingScene& s) { return s.file("setup.bin", "x\r\n"); })
         << answered("HC913 panel, a configuration not read", hc913, "ConfLoad",
                     [](ClosingScene& s) { return s.file("setup.trc", "no configuration\r\n"); })
         << answered("HC913 panel, a configuration not written", hc913, "ConfSave",
                     [](ClosingScene& s) { return s.nowhere("setup.trc"); })
         << answered("HC913 panel, replacing a configuration", hc913, "ConfSave",
                     [](ClosingScene& s) { return s.file("setup.trc", "old\r\n"); })
         << answered("HT531 panel, replacing the name without its doubled extension",
                     QStringLiteral("MivraV2"), "ConfSave",
                     [](ClosingScene& s) {
                         // Only setup.tc exists, but the dialog is answered with setup.tc.tc. A
                         // replace question can therefore come only from the save dropping the
                         // doubled extension.
                         s.file("setup.tc", "old\r\n");
                         return s.rig.folder() + QStringLiteral("/setup.tc.tc");
                     })
         << loadedWithThePortClosed("HC913 panel, supply of a loaded configuration", hc913,
                                    "setup.trc")
         << loadedWithThePortClosed("HT531 panel, supply of a loaded configuration",
                                    QStringLiteral("MivraV2"), "setup.tc")
         << portClosed("HC913 panel, update with the port closed", hc913, "Update")
         << portClosed("HT531 panel, update with the port closed", QStringLiteral("MivraV2"),
                       "Update")
         << portClosed("HC913 panel, calibration with the port closed", hc913, "CalibratePLL")
         << portClosed("HC913 panel, FIFO reset with the port closed", hc913, "FFreset")
         << portClosed("HC913 panel, status read with the port closed", hc913, "ReadStatus")
         << portClosed("HC913 panel, interrupt poll with the port closed", hc913, "IRQpoll")
         << ClosingRow{"HC913 panel, status read while the board is busy", hc913,
                       [](ClosingScene& s) {
                           // The hold lives until the lambda returns, so ReadStatus is clicked
                           // while the transaction is taken.
                           const TransactionHold hold = s.rig.main().CommState.take(5);
                           click(s.window, QStringLiteral("ReadStatus"));
                       }}
         << ClosingRow{"HC913 panel, supply typed with the port closed", hc913,
                       [](ClosingScene& s) {
                           // The port is closed before typing, so the supply the box sets meets a
                           // closed port.
                           s.closePort();
                           typeInto(s.window, QStringLiteral("PowerSupply"), QStringLiteral("3.0"));
                       }}
         << typedNumber("HT531 panel, number refused", QStringLiteral("MivraV2"), "FreqCenter")
         << typedNumber("HR651 panel, number refused", QStringLiteral("DruskV1"), "FreqCenter")
         << ClosingRow{"HC913 panel, number refused", hc913, [](ClosingScene& s) {
                           typeInto(s.window, QStringLiteral("FreqCenter"), QStringLiteral("abc"));
                       }};
    const QString testMode = QStringLiteral("MivraV2test");
    rows << portClosed("HT531 test mode, update with the port closed", testMode, "Update")
         << portClosed("HT531 test mode, read with the port closed", testMode, "ReadGearbox");
    const QString header = QStringLiteral("Frm_GenHeader");
    rows << clicking("header generator, save", header, "PB_Save")
         << answered("header generator, replacing a header", header, "PB_Save",
                     [](ClosingScene& s) { return s.file("setup.h", "old\r\n"); })
         << answered("header generator, a header not written", header, "PB_Save",
                     [](ClosingScene& s) { return s.nowhere("setup.h"); })
         << ClosingRow{"header generator, literal not a C name", header,
                       [](ClosingScene& s) {
                           // CB_DefineLiteral is clicked before the literal is set. 1st begins
                           // with a digit, which a C name cannot, and PB_Generate is where that is
                           // checked.
                           click(s.window, QStringLiteral("CB_DefineLiteral"));
                           s.window->findChild<QLineEdit*>(QStringLiteral("TB_Literal"))
                               ->setText(QStringLiteral("1st"));
                           click(s.window, QStringLiteral("PB_Generate"));
                       }}
         << ClosingRow{"header generator, no panel open", header, [](ClosingScene& s) {
                           viewItem(s.rig.main(), QStringLiteral("YambleV3"))->trigger();
                           click(s.window, QStringLiteral("PB_Generate"));
                       }};
    return rows;
}

} // namespace closedunderpanel

void ClosedUnderPanelDialogTest::panelClosedUnderItsDialog_data() {
    addClosingRows(closedunderpanel::rows());
}

void ClosedUnderPanelDialogTest::panelClosedUnderItsDialog() {
    QFETCH(int, row);
    QFETCH(Closing, closing);
    // The list is rebuilt here and indexed by the fetched row, the same list the data function
    // registered.
    closesUnderItsDialog(closedunderpanel::rows().at(row), closing);
}

QTEST_MAIN(ClosedUnderPanelDialogTest)
#include "tst_closedunderdialog_panels.moc"
