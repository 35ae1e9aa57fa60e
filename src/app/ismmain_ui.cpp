/*
 * Builds the main window's toolbars and menu bar, and lays out the toolbar row as the window's
 * width allows. buildToolbars adds, in one row, the chip family buttons, a ToolbarRoom spacer, the
 * data selector, a second spacer and the connection toolbar, and has the window filter events of
 * the three toolbars. placeConnectionToolbars then sizes the two spacers, decides whether the
 * board caption shows, and decides whether a toolbar break puts the connection toolbar on a row of
 * its own. buildMenus connects to Toolbar1 and FactoryModeTimer, so both must exist before it
 * runs. The Advanced menu is revealed by two window double-clicks that come before the factory
 * timer fires.
 */
#include "common/closingwindow.h"
#include "common/textwidth.h"
#include "ismmain.h"
#include "krvform.h"
#include "toolbarroom.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

namespace krv {

namespace {

QToolButton* familyButton(QToolBar* bar, const QString& key, const QString& tip) {
    auto* button = new QToolButton(bar);
    button->setObjectName(key);
    button->setToolTip(tip);
    button->setCheckable(true);
    // MenuButtonPopup splits the button into a part that toggles its check state and an arrow that
    // opens whatever menu it is given.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addWidget(button);
    return button;
}

// A read-only box as wide as the longest of the texts it shows, and wider for a longer one.
QLineEdit* statusBox(QToolBar* bar, const QString& name, const QStringList& texts) {
    auto* box = new QLineEdit(bar);
    box->setObjectName(name);
    box->setReadOnly(true);
    // Starting at zero, an empty list of texts leaves the box at its narrowest width.
    int width = 0;
    for (const QString& text : texts)
        width = std::max(width, lineBoxWidth(box, text));
    box->setFixedWidth(width);
    // The lambda keeps the initial widest width, so a short text brings the box back to that width
    // and never below it, while a longer text widens it only while that text stands.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, width](const QString& text) {
        box->setFixedWidth(std::max(width, lineBoxWidth(box, text)));
        // Shown from its start, should it ever be longer still.
        box->setCursorPosition(0);
    });
    bar->addWidget(box);
    return box;
}

// The width a list needs to show any of the texts whole.
int listWidthFor(const QComboBox* list, const QStringList& texts) {
    // initFrom takes the list's state and palette, so the style measures the box as it will be
    // drawn.
    QStyleOptionComboBox option;
    option.initFrom(list);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(text));
    // sizeFromContents adds the style's frame, margins and drop-down arrow to the widest text's
    // width and the font height; the result is the whole box width.
    return list->style()
        ->sizeFromContents(QStyle::CT_ComboBox, &option,
                           QSize(widest, list->fontMetrics().height()), list)
        .width();
}

// The texts the board boxes show, with the widest port number the scan range allows.
const QStringList boardTexts{QStringLiteral("LoadBoard 1.x: Com16"),
                             QStringLiteral("LoadBoard 2.x: Com16"),
                             QStringLiteral("Zibor Monitor: Com16"),
                             QStringLiteral("LoadB. Loader: Com16"),
                             QStringLiteral("Please select..."),
                             QStringLiteral("Press connect"),
                             QStringLiteral("not found"),
                             QStringLiteral("2.x on Com16")};

QAction* item(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    // Names are plain ASCII, so the Latin-1 conversion keeps them exactly.
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

void ISMmain::buildToolbars() {
    // Toolbars are hidden only by the View menu's "Toolbar" item, which keeps its check mark in
    // step: no toolbar context menu can hide one behind its back.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The order of addToolBar calls sets the row's left-to-right order: Toolbar1, toolbarRoom_,
    // Toolbar3, toolbarGap_, Toolbar2. The two spacers sit before the toolbars they push right.
    Toolbar1 = addToolBar(QStringLiteral("Chips"));
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    TXButton = familyButton(Toolbar1, QStringLiteral("TX"),
                            QStringLiteral("HT531 (transmitter) control panel"));
    RXButton = familyButton(Toolbar1, QStringLiteral("RX"),
                            QStringLiteral("HR651 (receiver) control panel"));
    TRXButton = familyButton(Toolbar1, QStringLiteral("TRX"),
                             QStringLiteral("HC913 (transceiver) control panel"));

    toolbarRoom_ = new ToolbarRoom(QStringLiteral("ToolbarRoom"), this);
    addToolBar(toolbarRoom_);
    Toolbar3 = addToolBar(QStringLiteral("Data selector"));
    Toolbar3->setObjectName(QStringLiteral("Toolbar3"));
    Text1 = new QLabel(QStringLiteral("Data Selector:"), Toolbar3);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Please Select the FSK raw data mode!"));
    Toolbar3->addWidget(Text1);
    CB_Mode = new QComboBox(Toolbar3);
    CB_Mode->setObjectName(QStringLiteral("CB_Mode"));
    CB_Mode->setToolTip(QStringLiteral("Please Select the FSK raw data mode!"));
    CB_Mode->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Toolbar3->addWidget(CB_Mode);
    // currentIndexChanged reports -1 when the list is cleared or has no current item; only a real
    // mode index reaches CB_Mode_Click.
    connect(CB_Mode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            CB_Mode_Click();
    });

    toolbarGap_ = new ToolbarRoom(QStringLiteral("ToolbarGap"), this);
    addToolBar(toolbarGap_);
    Toolbar2 = addToolBar(QStringLiteral("Connection"));
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    ConnectButton = Toolbar2->addAction(QStringLiteral("Connect"));
    ConnectButton->setObjectName(QStringLiteral("Connect"));
    DisconnectButton = Toolbar2->addAction(QStringLiteral("Disconnect"));
    DisconnectButton->setObjectName(QStringLiteral("Disconnect"));
    // Both actions share one handler, which is told by caption which of them was pressed.
    connect(ConnectButton, &QAction::triggered, this,
            [this] { Toolbar2_ButtonClick(QStringLiteral("Connect")); });
    connect(DisconnectButton, &QAction::triggered, this,
            [this] { Toolbar2_ButtonClick(QStringLiteral("Disconnect")); });
    // The box is sized to the widest of these texts, so switching between them does not move the
    // toolbars after it.
    CommStatus = statusBox(Toolbar2, QStringLiteral("CommStatus"),
                           {QStringLiteral("No comm."), QStringLiteral("Comm. OK"),
                            QStringLiteral("reading..."), QStringLiteral("COM 16"),
                            QStringLiteral("Finished"), QStringLiteral("Data mode")});
    CommStatus->setText(QStringLiteral("No comm."));
    auto* boardLabel = new QLabel(QStringLiteral(" Connected Board: "), Toolbar2);
    boardLabel->setObjectName(QStringLiteral("LoadBoardLabel"));
    // addWidget returns the action that stands for the label, and its visibility hides or shows
    // the label. placeConnectionToolbars keeps this action to drop the caption when room runs
    // short.
    boardCaption_ = Toolbar2->addWidget(boardLabel);
    LoadBoard = statusBox(Toolbar2, QStringLiteral("LoadBoard"), boardTexts);
    LoadboardList = new QComboBox(Toolbar2);
    LoadboardList->setObjectName(QStringLiteral("LoadboardList"));
    LoadboardList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The list never gets narrower than the longest board text, even while it is empty.
    LoadboardList->setMinimumWidth(listWidthFor(LoadboardList, boardTexts));
    Toolbar2->addWidget(LoadboardList);
    // activated is emitted only for a user's choice, so filling or resetting the list in code does
    // not call LoadboardList_click.
    connect(LoadboardList, &QComboBox::activated, this, [this] { LoadboardList_click(); });
    // Showing or hiding a toolbar of the row, or a change of its width (a family button's
    // caption, a longer board text), moves the two at its right end.
    for (QToolBar* bar : {Toolbar1, Toolbar2, Toolbar3})
        bar->installEventFilter(this);
}

void ISMmain::placeConnectionToolbars() {
    // Below this width the toolbars stay where they were.
    if (pixelsToTwips(width()) <= 7000)
        return;
    // A hidden toolbar takes no room on the row.
    const auto widthOf = [](const QToolBar* bar) {
        return bar->isHidden() ? 0 : bar->sizeHint().width();
    };
    // The 100-twip gap between data selector and connection toolbar applies only when the data
    // selector shows.
    const int gap = Toolbar3->isHidden() ? 0 : twipsToPixels(100);
    const int left = widthOf(Toolbar1) + widthOf(Toolbar3);
    // Measured as if the caption stood, so that giving it up cannot bring it back on the next
    // pass.
    const int caption = Toolbar2->widgetForAction(boardCaption_)->sizeHint().width() +
                        Toolbar2->layout()->spacing();
    // Toolbar2's size hint lacks the caption while it is hidden, so its width is added back. whole
    // is then always the width with the caption.
    const int whole = widthOf(Toolbar2) + (boardCaption_->isVisible() ? 0 : caption);
    // Where the row is short of room (a large desktop font), the caption goes first: the board
    // box says what it shows. Only then does the connection toolbar take a row of its own,
    // rather than hiding the board list behind the row's overflow; a row costs the panels
    // height a small desktop cannot spare.
    const bool withCaption = width() - left - gap - whole >= 0;
    // Showing or hiding the caption changes Toolbar2's width, which the event filter reports. Only
    // a real change is applied, so an unchanged state triggers no further pass.
    if (boardCaption_->isVisible() != withCaption)
        boardCaption_->setVisible(withCaption);
    const int room = width() - left - gap - (withCaption ? whole : whole - caption);
    const bool ownRow = room < 0;
    // The break goes before toolbarGap_, so both the gap and Toolbar2 move to the next row, and
    // the break is added or removed only when its state must change.
    if (ownRow && !toolBarBreak(toolbarGap_))
        insertToolBarBreak(toolbarGap_);
    else if (!ownRow && toolBarBreak(toolbarGap_))
        removeToolBarBreak(toolbarGap_);
    // On its own row, the gap takes all the width Toolbar2 leaves, pushing Toolbar2 to the right
    // edge. On the shared row, it is just the fixed gap.
    toolbarGap_->setRoom(ownRow ? std::max(0, width() - widthOf(Toolbar2)) : gap);
    // toolbarRoom_ fills what the row leaves, pushing the data selector, and on a shared row the
    // connection toolbar too, to the right end. The value is clamped at zero.
    toolbarRoom_->setRoom(std::max(0, ownRow ? width() - left : room));
}

void ISMmain::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuSaveWorkspace = item(mnuFile, "mnuSaveWorkspace", QStringLiteral("Save workspace"));
    mnuFilePreferences = item(mnuFile, "mnuFilePreferences", QStringLiteral("&Preferences..."));
    mnuFile->addSeparator();
    mnuFileExit = item(mnuFile, "mnuFileExit", QStringLiteral("Exit"));
    // The Exit action is connected to close() at the end of this method.
    markClosingAction(mnuFileExit);

    mnuView = bar->addMenu(QStringLiteral("View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewTx0 = item(mnuView, "mnuViewTx0", QStringLiteral("HT531 (Transmitter) control panel"));
    mnuViewTx0Bijaku =
        item(mnuView, "mnuViewTx0Bijaku", QStringLiteral("HT531B (Transmitter) control panel"));
    mnuViewTx1 = item(mnuView, "mnuViewTx1", QStringLiteral("HT537 (Transmitter) control panel"));
    mnuViewTx2 = item(mnuView, "mnuViewTx2", QStringLiteral("HT539 (Transmitter) control panel"));
    mnuView->addSeparator();
    mnuViewRx = item(mnuView, "mnuViewRx", QStringLiteral("HR651 (Receiver) control panel"));
    mnuViewOvaltRx =
        item(mnuView, "mnuViewOvaltRx", QStringLiteral("HR658 (Receiver) control panel"));
    mnuView->addSeparator();
    mnuViewTRx = item(mnuView, "mnuViewTRx", QStringLiteral("HC913 (Transceiver) control panel"));
    mnuViewTRxBijaku =
        item(mnuView, "mnuViewTRxBijaku", QStringLiteral("HC913B (Transceiver) control panel"));
    mnuViewZenthTRx =
        item(mnuView, "mnuViewZenthTRx", QStringLiteral("HC916 (Transceiver) control panel"));
    mnuView->addSeparator();
    // Checked at start to match Toolbar1, which is visible once built.
    mnuViewToolbar = item(mnuView, "mnuViewToolbar", QStringLiteral("Toolbar"));
    mnuViewToolbar->setCheckable(true);
    mnuViewToolbar->setChecked(true);
    for (QAction* chip : {mnuViewTx0, mnuViewTx0Bijaku, mnuViewTx1, mnuViewTx2, mnuViewRx,
                          mnuViewOvaltRx, mnuViewTRx, mnuViewTRxBijaku, mnuViewZenthTRx})
        chip->setCheckable(true);

    mnutools = bar->addMenu(QStringLiteral("Tools"));
    mnutools->setObjectName(QStringLiteral("mnutools"));
    mnutoolsTerminal = item(mnutools, "mnutoolsTerminal", QStringLiteral("Terminal Window"));
    EETools = mnutools->addMenu(QStringLiteral("Standalone Transmitter tools"));
    EETools->setObjectName(QStringLiteral("EETools"));
    mnutoolsECET = item(EETools, "mnutoolsECET", QStringLiteral("EEPROM Content Editor Tool"));
    mnutoolsECET->setEnabled(false);
    mnutoolsEEPROM = item(EETools, "mnutoolsEEPROM", QStringLiteral("EEPROM programmer"));
    mnutoolsRFSetup = mnutools->addMenu(QStringLiteral("CW Link Setup"));
    mnutoolsRFSetup->setObjectName(QStringLiteral("mnutoolsRFSetup"));
    mnutoolsRFSetup_RX = item(mnutoolsRFSetup, "mnutoolsRFSetup_RX", QStringLiteral("Receiver"));
    mnutoolsRFSetup_RX->setEnabled(false);
    mnutoolsRFSetup_TX = item(mnutoolsRFSetup, "mnutoolsRFSetup_TX", QStringLiteral("Transmitter"));
    mnutoolsRFSetup_TX->setEnabled(false);
    RFLink = mnutools->addMenu(QStringLiteral("RF link test"));
    RFLink->setObjectName(QStringLiteral("RFLink"));
    mnuToolsRFlink = item(RFLink, "mnuToolsRFlink", QStringLiteral("HR651 Receiver RF link test"));
    mnuToolsRFlink->setEnabled(false);
    mnuToolsYambleRFlink = item(RFLink, "mnuToolsYambleRFlink",
                                QStringLiteral("HC913 and HC916 Transceiver RF link test"));
    mnuToolsYambleRFlink->setEnabled(false);
    mnuAdv = mnutools->addMenu(QStringLiteral("Advanced"));
    mnuAdv->setObjectName(QStringLiteral("mnuAdv"));
    // Hiding the menu's action removes Advanced from Tools; FactoryModeTimer_Timer is what shows
    // it again.
    mnuAdv->menuAction()->setVisible(false);
    TestModes = mnuAdv->addMenu(QStringLiteral("Factory Test Modes"));
    TestModes->setObjectName(QStringLiteral("TestModes"));
    mnuToolsMivraTestmode =
        item(TestModes, "mnuToolsMivraTestmode", QStringLiteral("HT531 Transmitter Test Mode"));
    mnuToolsMivraTestmode->setEnabled(false);
    mnuToolsDruskTestmode =
        item(TestModes, "mnuToolsDruskTestmode", QStringLiteral("HR651 Receiver Test Mode"));
    mnuToolsDruskTestmode->setEnabled(false);
    mnuToolsYambleTestmode =
        item(TestModes, "mnuToolsYambleTestmode", QStringLiteral("HC913 Transceiver Test Mode"));
    mnuToolsYambleTestmode->setEnabled(false);
    mnuSPI = item(mnuAdv, "mnuSPI", QStringLiteral("SPI Tool"));
    mnuSPI->setCheckable(true);
    mnuGenCHeader = item(mnutools, "mnuGenCHeader", QStringLiteral("ANSI C Header Generator"));
    mnuload = item(mnutools, "mnuload", QStringLiteral("Firmware Loader"));
    // Firmware Loader is both hidden and disabled, so it can neither be seen nor triggered.
    mnuload->setVisible(false);
    mnuload->setEnabled(false);

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpSWguide = item(mnuHelp, "mnuHelpSWguide", QStringLiteral("KRV Software Guide"));
    mnuHelpBrowseDoc = item(mnuHelp, "mnuHelpBrowseDoc", QStringLiteral("Browse documents ..."));
    mnuHelpBrowseEx = item(mnuHelp, "mnuHelpBrowseEx", QStringLiteral("Browse examples ..."));
    mnuHelpHT531DS = item(mnuHelp, "mnuHelpHT531DS", QStringLiteral("HT531 datatsheet"));
    mnuHelpHR651DS = item(mnuHelp, "mnuHelpHR651DS", QStringLiteral("HR651 datatsheet"));
    // These help items are hidden; the two browse items are also disabled, so showing them alone
    // would not make them usable.
    for (QAction* hidden :
         {mnuHelpSWguide, mnuHelpBrowseDoc, mnuHelpBrowseEx, mnuHelpHT531DS, mnuHelpHR651DS})
        hidden->setVisible(false);
    mnuHelpBrowseDoc->setEnabled(false);
    mnuHelpBrowseEx->setEnabled(false);
    mnuHelpProducts = item(mnuHelp, "mnuHelpProducts", QStringLiteral("Supported Products ..."));
    mnuHelp->addSeparator();
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", QStringLiteral("About"));

    connect(mnuFileExit, &QAction::triggered, this, &ISMmain::close);
    // The Toolbar item drives only Toolbar1; the other toolbars are unaffected by it.
    connect(mnuViewToolbar, &QAction::toggled, Toolbar1, &QToolBar::setVisible);
    connect(FactoryModeTimer, &QTimer::timeout, this, &ISMmain::FactoryModeTimer_Timer);
}

void ISMmain::EnableChipSelection(bool enabled) {
    TXButton->setEnabled(enabled);
    RXButton->setEnabled(enabled);
    TRXButton->setEnabled(enabled);
    mnuView->setEnabled(enabled);
    mnutools->setEnabled(enabled);
    // Besides the menus' contents, their titles in the menu bar are disabled, so neither menu can
    // be opened.
    mnuView->menuAction()->setEnabled(enabled);
    mnutools->menuAction()->setEnabled(enabled);
}

void ISMmain::MDIForm_DblClick() {
    // The first double-click arms factory mode, marks the title with a trailing dot and starts the
    // timer; a second one before the timeout disarms it. start() restarts a running timer, so a
    // third double-click re-arms with a full interval.
    if (!FactoryArmed) {
        setWindowTitle(SavedCaption + u'.');
        FactoryArmed = true;
        FactoryModeTimer->start();
    } else {
        FactoryArmed = false;
    }
}

void ISMmain::FactoryModeTimer_Timer() {
    // A single-shot check: the timer is stopped and the dot is removed from the title whatever the
    // outcome.
    FactoryModeTimer->stop();
    setWindowTitle(SavedCaption);
    // Still armed means only one double-click came, and Advanced is hidden again. Disarmed means a
    // second double-click came in time, and Advanced is shown.
    if (FactoryArmed) {
        FactoryArmed = false;
        mnuAdv->menuAction()->setVisible(false);
    } else {
        mnuAdv->menuAction()->setVisible(true);
    }
}

} // namespace krv
