/*
 * Finds boards on the serial ports and connects to the one chosen. armScan seizes CommState and
 * starts Timer1, whose ticks run a step machine held in scan_: open a port on MSComm1, send "i\r",
 * wait for a reply ending in OK, let classifyBanner add a list entry, then move on to the next
 * port. Step 100 ends the scan in finishScan, which releases the hold. LoadboardList_click opens
 * MSComm2 on the chosen entry's port and sends the board's start-up lines; Toolbar2_ButtonClick
 * starts a scan or disconnects, and boardLost clears the list after the port is lost.
 */
#include "common/dialogs.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/supply.h"
#include "ismmain.h"
#include "link/linkwindow.h"
#include "link/portmap.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolBar>

namespace krv {

namespace {

const QString boardName = QStringLiteral("Korvanethilmorasquendaplix");

// For example kind "Zibor Monitor" and port 4 give "Zibor Monitor: Com4"; LoadboardList_click
// reads the kind back from the first 13 characters and the port from after the last 'm'.
QString entryText(const QString& kind, int port) {
    return kind + QStringLiteral(": Com") + QString::number(port);
}

} // namespace

QString ISMmain::loadboardListText() const {
    return LoadboardList->currentIndex() >= 0 ? LoadboardList->currentText()
                                              : LoadboardList->placeholderText();
}

// Status words sit in the placeholder with no entry selected, so they never become selectable
// entries.
void ISMmain::setListText(const QString& text) {
    LoadboardList->setCurrentIndex(-1);
    LoadboardList->setPlaceholderText(text);
}

// The port range comes from the leading numbers of the Commport_min and Commport_max preferences.
// With 100 ms ticks and a ScanTimeout of 10, a silent port is given twelve ticks of step 3, about
// 1.2 s, before the scan moves on.
void ISMmain::armScan() {
    ScanQueue =
        PortMap::scanNumbers(int(leadingNumber(Commport_min)), int(leadingNumber(Commport_max)));
    ScanPort = ScanQueue.takeFirst();
    ScanTicks = 0;
    scanRefusals_.clear();
    // seize(1) starts the hold at step 1, the first case Timer1_Timer runs.
    scan_ = CommState.seize(1);
    Timer1->stop();
    Timer1->setInterval(100);
    Timer1->start();
    ConnectButton->setEnabled(false);
    DisconnectButton->setEnabled(false);
}

void ISMmain::Timer1_Timer() {
    // After the last queued port, the next tick ends the scan at step 100.
    auto nextPort = [this] {
        if (ScanQueue.isEmpty()) {
            scan_.setStep(100);
            return;
        }
        ScanPort = ScanQueue.takeFirst();
        scan_.setStep(1);
    };
    try {
        switch (scan_.step()) {
        case 1:
            // The link window is created here for each port and discarded by unloadLink once that
            // port is done, so every probe starts with a fresh one.
            link();
            setListText(QStringLiteral("searching"));
            CommStatus->setText(QStringLiteral("COM ") + QString::number(ScanPort));
            CommStatus->setToolTip(PortMap::describe(ScanPort));
            link()->MSComm1->setCommPort(ScanPort);
            // The step advances before the port opens, so a throw from setPortOpen reaches the
            // catch, which then picks the next step itself.
            scan_.setStep(2);
            link()->MSComm1->setPortOpen(true);
            break;
        case 2:
            // The answer is what comes after the probe: a reply the board sent before it (to a
            // command of an earlier session, left unread when its port closed) ends in OK too,
            // and, read late by a busy window, would be taken for the banner.
            link()->MSComm1->clearInput();
            link()->Last7.clear();
            link()->Last100.clear();
            link()->MSComm1->output("i\r");
            scan_.setStep(3);
            break;
        case 3:
            if (ScanTicks > ScanTimeout) {
                ScanTicks = 0;
                unloadLink();
                nextPort();
            } else if (!link()->Last100.isEmpty() && link()->Last7 == Last7OK) {
                ScanTicks = 0;
                classifyBanner();
                unloadLink();
                nextPort();
            } else {
                ++ScanTicks;
            }
            break;
        case 100:
            finishScan();
            break;
        default:
            break;
        }
    } catch (const Error& e) {
        // Every error discards the link first. A missing, busy or non-file port only skips to the
        // next port; any other error ends the scan at step 100 after its message.
        unloadLink();
        if (e.number == errors::InvalidPortNumber || e.number == errors::PortAlreadyOpen ||
            e.number == errors::NotAFile) {
            // The machine's own ports that are missing or in use are passed over; a port the
            // user named is worth a word when it is there but cannot be had.
            if (PortMap::pinned(ScanPort) && e.number != errors::InvalidPortNumber)
                scanRefusals_ << PortMap::describe(ScanPort) + QStringLiteral(": ") + e.description;
            nextPort();
            return;
        }
        scan_.setStep(100);
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again!")),
                         QStringLiteral("Port searching error"));
    }
}

void ISMmain::classifyBanner() {
    // The banner is its last 94 characters, and at() takes 1-based inclusive positions: at(3, 28)
    // is r.mid(2, 26).
    const QString r = link()->Last100.right(94);
    auto at = [&r](int first, int last) { return r.mid(first - 1, last - first + 1); };
    // The revisions given here, 1, 2, 40 and 50, are the same ones LoadboardList_click derives
    // again from the entry's first 13 characters.
    auto found = [this](const QString& kind, const QString& boardText, int rev) {
        LoadBoard->setText(boardText);
        LoadBoard->setToolTip(PortMap::describe(ScanPort));
        LoadboardList->addItem(entryText(kind, ScanPort));
        LoadboardList->setItemData(LoadboardList->count() - 1, PortMap::describe(ScanPort),
                                   Qt::ToolTipRole);
        LoadBoardRev = rev;
    };
    // A banner carrying the board name but a version other than "1." or "2." adds no entry.
    if (at(3, 28) == boardName) {
        if (at(34, 35) == QStringLiteral("1."))
            found(QStringLiteral("LoadBoard 1.x"),
                  QStringLiteral("1.x on Com") + QString::number(ScanPort), 1);
        else if (at(34, 35) == QStringLiteral("2."))
            found(QStringLiteral("LoadBoard 2.x"),
                  QStringLiteral("2.x on Com") + QString::number(ScanPort), 2);
    }
    if (at(5, 22) == QStringLiteral("Zibor Demo Monitor") && at(27, 28) == QStringLiteral("1."))
        found(QStringLiteral("Zibor Monitor"), entryText(QStringLiteral("Zibor Monitor"), ScanPort),
              50);
    if (at(5, 20) == QStringLiteral("LoadBoard Loader"))
        found(QStringLiteral("LoadB. Loader"), entryText(QStringLiteral("LoadB. Loader"), ScanPort),
              40);
    // Adding the first entry selects it by itself; a found board waits for its choice.
    LoadboardList->setCurrentIndex(-1);
}

void ISMmain::finishScan() {
    Timer1->stop();
    scan_.release();
    // With a single entry the board is selected and connected at once; with more, the user picks
    // one under "Please select...".
    if (LoadboardList->count() > 0) {
        setListText(QStringLiteral("Please select..."));
        if (LoadboardList->count() == 1) {
            LoadboardList->setCurrentIndex(0);
            LoadboardList_click();
            // A board lost while it was being selected leaves the state the lost-board path set.
            if (LoadboardList->count() == 0)
                return;
        }
        LoadboardList->setEnabled(true);
        ConnectButton->setEnabled(false);
        DisconnectButton->setEnabled(true);
    } else {
        // No board answered: Connect is enabled again so the user can scan once more.
        LoadBoard->setText(QStringLiteral("not found"));
        setListText(QStringLiteral("Not found"));
        ConnectButton->setEnabled(true);
        DisconnectButton->setEnabled(false);
        EnableChipSelection(true);
    }
    CommStatus->setText(QStringLiteral("Finished"));
    // Refusals from pinned ports are reported together, after the scan's result is already on
    // screen.
    if (!scanRefusals_.isEmpty())
        Dialogs::message(scanRefusals_.join(QStringLiteral("\r\n")),
                         QStringLiteral("Port searching error"), Dialogs::Icon::Exclamation);
}

void ISMmain::LoadboardList_click() {
    // Returns when ListClickLocked is set (leaveRawDataMode selecting its entry again), when
    // nothing is selected, or when the list is empty.
    if (ListClickLocked || LoadboardList->currentIndex() < 0 || LoadboardList->count() == 0)
        return;
    const QString text = LoadboardList->currentText();
    const QString kind = text.left(13);
    LoadBoardRev = kind == QStringLiteral("LoadBoard 1.x")   ? 1
                   : kind == QStringLiteral("LoadBoard 2.x") ? 2
                   : kind == QStringLiteral("LoadB. Loader") ? 40
                   : kind == QStringLiteral("Zibor Monitor") ? 50
                                                             : 0;
    // An entry of unknown kind gives revision 0 and only enables chip selection again.
    if (LoadBoardRev < 1) {
        EnableChipSelection(true);
        return;
    }
    // The selection stops at a send that found the port closed: a lost board has been
    // reported, and the remaining lines would only meet the closed port again.
    struct Stopped {};
    auto send = [this](const QString& line) {
        if (Send_To_LoadBoard(line).portClosed())
            throw Stopped{};
    };
    try {
        // The port is the number after the entry's last 'm', so "LoadBoard 2.x: Com12" gives 12;
        // ScanPort then names the open board's port, which leaveRawDataMode reopens.
        ScanPort = int(leadingNumber(text.mid(text.lastIndexOf(u'm') + 1)));
        LinkWindow* connection = link();
        // For a 2.x board the USB locations are gathered before the port opens, and this port's
        // location is read after it, into UsbLocation, for the break leaveRawDataMode issues.
        if (LoadBoardRev == 2)
            connection->GetUSBLocationsByDriver();
        CommPort* port = connection->MSComm2;
        port->setSettings(QStringLiteral("19200,N,8,1"));
        port->setDTREnable(true);
        port->setCommPort(ScanPort);
        port->setRTSEnable(true);
        // Picking a board while one is open moves the board port to it: what runs on the open
        // one ends quietly, as at a Disconnect.
        if (port->portOpen())
            connection->closeBoardPort();
        port->setPortOpen(true);
        if (LoadBoardRev == 2)
            UsbLocation = connection->GetThisUSBLocationByDriver();
        send(QStringLiteral("i\r"));
        listConnected_ = true;
        // Called only for 1.x and 2.x boards; a Pref_Voltage that is not a whole number throws
        // TypeMismatch, which the catch below reports after "i" has already gone out.
        auto voltage = [this] {
            if (!isWholeNumber(Pref_Voltage))
                throw Error(errors::TypeMismatch, QStringLiteral("Type mismatch"));
            return leadingNumber(Pref_Voltage);
        };
        // The order depends on the revision: a 1.x board gets its supply line before Z3, a 2.x
        // board after it.
        if (LoadBoardRev == 1)
            send(supplyLine(voltage(), supplyk::Board1));
        send(QStringLiteral("Z3\r"));
        if (LoadBoardRev == 2) {
            send(supplyLine(voltage(), supplyk::Board2));
            // The RF setup items are enabled only for the panels that are on, and the Yamble RF
            // link only with a transceiver panel.
            if (TRXon || TRX1on) {
                mnuToolsYambleRFlink->setEnabled(true);
                mnutoolsRFSetup_TX->setEnabled(true);
                mnutoolsRFSetup_RX->setEnabled(true);
            }
            if (TX0on || TX1on)
                mnutoolsRFSetup_TX->setEnabled(true);
            if (RXon || RX1on)
                mnutoolsRFSetup_RX->setEnabled(true);
            // Through selectDataMode, X1 is sent even when entry 0 is already the current one.
            selectDataMode(0);
            Toolbar3->show();
        }
        offerFirmwareLoader(LoadBoardRev == 40);
        EnableChipSelection(true);
    } catch (const Error& e) {
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again!")),
                         QStringLiteral("Comm. port open error"));
        EnableChipSelection(true);
    } catch (const Stopped&) {
        EnableChipSelection(true);
    }
}

void ISMmain::Toolbar2_ButtonClick(const QString& key) {
    // Any key closes the splash first. Connect starts a scan only when no board port is open and
    // the list is empty; otherwise it does nothing.
    unloadForm(QStringLiteral("frm_Splash"));
    if (key == QStringLiteral("Connect")) {
        if (!boardPortOpen() && LoadboardList->count() == 0) {
            LoadBoardRev = 0;
            armScan();
        }
        return;
    }
    if (key != QStringLiteral("Disconnect"))
        return;
    try {
        // Open link test windows are unloaded before the board port closes under them.
        if (TRxLinkOn)
            unloadForm(QStringLiteral("Frm_YambleRfLinkTest"));
        if (RxLinkOn_LB2)
            unloadForm(QStringLiteral("DruskV1rflink_LB2"));
        if (CWLinkTXOn)
            unloadForm(QStringLiteral("frm_Link"));
        if (CWLinkRXOn)
            unloadForm(QStringLiteral("frm_Link_RX"));
        mnuToolsYambleRFlink->setEnabled(false);
        mnutoolsRFSetup_TX->setEnabled(false);
        mnutoolsRFSetup_RX->setEnabled(false);
        link()->closeBoardPort();
        ConnectButton->setEnabled(true);
        DisconnectButton->setEnabled(false);
        CommStatus->setText(QStringLiteral("No comm."));
        while (LoadboardList->count() > 0)
            LoadboardList->removeItem(LoadboardList->count() - 1);
        listConnected_ = false;
        setListText(QStringLiteral("Press connect"));
        offerFirmwareLoader(false);
        Toolbar3->hide();
    } catch (const Error& e) {
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again!")),
                         QStringLiteral("Comm. port open error"));
    }
}

void ISMmain::offerFirmwareLoader(bool offered) {
    mnuload->setVisible(offered);
    mnuload->setEnabled(offered);
}

void ISMmain::boardLost() {
    // Windows drop what they armed first. The message shows only when the list still had entries,
    // so a second loss with nothing listed stays silent.
    Q_EMIT boardGone();
    offerFirmwareLoader(false);
    listConnected_ = false;
    setListText(QStringLiteral("Press connect"));
    CommStatus->setText(QStringLiteral("No comm."));
    ConnectButton->setEnabled(true);
    DisconnectButton->setEnabled(false);
    if (LoadboardList->count() == 0)
        return;
    while (LoadboardList->count() > 0)
        LoadboardList->removeItem(LoadboardList->count() - 1);
    Dialogs::message(QStringLiteral("Loadboard disconnected!\r\nPlease press connect again!"),
                     QStringLiteral("LoadBoard Communication Error!"));
}

} // namespace krv
