/*
 * Runs the data selector. Entries 0 and 1 send X1 or X0 to the board, reopening the board port
 * first when it is closed. Entry 2 sends X2 and closes the port after it, then clears the board
 * list's selection and disables both connection buttons. The list index saved then is what
 * leaveRawDataMode selects again when entry 0 or 1 brings the port back.
 */
#include "common/dialogs.h"
#include "common/error.h"
#include "ismmain.h"
#include "link/linkwindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

namespace krv {

void ISMmain::CB_Mode_Click() {
    ApplyDataMode();
}

void ISMmain::selectDataMode(int index) {
    // Choosing the entry that is already selected still sends its command.
    if (CB_Mode->currentIndex() == index)
        ApplyDataMode();
    else
        CB_Mode->setCurrentIndex(index);
}

void ISMmain::ApplyDataMode() {
    const int index = CB_Mode->currentIndex();
    // Errors thrown by leaveRawDataMode or by the link end here in a message, leaving the selector
    // wherever the failure left it.
    try {
        if (index == 0 || index == 1) {
            if (!boardPortOpen())
                leaveRawDataMode();
            Send_To_LoadBoard(index == 0 ? QStringLiteral("X1\r") : QStringLiteral("X0\r"));
        } else if (index == 2 && boardPortOpen()) {
            link()->closeBoardPortAfter("X2\r");
            // Saved so leaveRawDataMode can select the same board again; the blocker keeps the
            // cleared selection from reaching the list's handler.
            LoadBoardIndex = LoadboardList->currentIndex();
            {
                const QSignalBlocker blocker(LoadboardList);
                LoadboardList->setCurrentIndex(-1);
            }
            ConnectButton->setEnabled(false);
            DisconnectButton->setEnabled(false);
            CommStatus->setText(QStringLiteral("Data mode"));
            offerFirmwareLoader(false);
        }
    } catch (const Error& e) {
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again!")),
                         QStringLiteral("Comm. port openerror"));
    }
}

void ISMmain::leaveRawDataMode() {
    LinkWindow* connection = link();
    if (connection->IssueBreakByDriver(UsbLocation) != 0) {
        // The port stays closed, so the selector shows entry 2 again before the error is raised.
        CB_Mode->setCurrentIndex(2);
        throw Error(errors::PortNotAvailable, QStringLiteral("Commport is not available"));
    }
    CommPort* port = connection->MSComm2;
    port->setSettings(QStringLiteral("19200,N,8,1"));
    port->setDTREnable(true);
    port->setCommPort(ScanPort);
    port->setRTSEnable(true);
    port->setPortOpen(true);
    // While ListClickLocked is set, LoadboardList_click returns at once, so selecting the saved
    // entry again does not run the whole connect sequence.
    ListClickLocked = true;
    LoadboardList->setCurrentIndex(LoadBoardIndex);
    ListClickLocked = false;
    ConnectButton->setEnabled(false);
    DisconnectButton->setEnabled(true);
    Send_To_LoadBoard(QStringLiteral("\r"));
}

} // namespace krv
