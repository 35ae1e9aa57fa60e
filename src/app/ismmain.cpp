#include "ismmain.h"

#include "common/closingwindow.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/monitorbox.h"
#include "common/programfolder.h"
#include "common/standardicons.h"
#include "krvform.h"
#include "link/linkwindow.h"
#include "linkbuffer.h"
#include "settingsfile.h"
#include "terminal.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMoveEvent>
#include <QRect>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <iterator>
#include <optional>

namespace krv {

namespace {

QHash<QString, ISMmain::FormFactory>& factories() {
    static QHash<QString, ISMmain::FormFactory> registry;
    return registry;
}

const QString caption = QStringLiteral("Korvanethilmorasquendaplix");

// The Close item of a frame's system menu, the one its close shortcut triggers; none where the
// menu has no such item.
QAction* systemClose(const QMdiSubWindow* frame) {
    const QList<QKeySequence> close = QKeySequence::keyBindings(QKeySequence::Close);
    const QMenu* menu = frame->systemMenu();
    const QList<QAction*> items = menu ? menu->actions() : QList<QAction*>();
    const auto item = std::ranges::find_if(
        items, [&close](const QAction* action) { return action->shortcuts() == close; });
    return item == items.cend() ? nullptr : *item;
}

} // namespace

ISMmain::ISMmain(QWidget* parent)
    : QMainWindow(parent), Toolbar1(nullptr), mdi_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("ISMmain"));
    setWindowTitle(caption);
    mdi_->setObjectName(QStringLiteral("ClientArea"));
    mdi_->viewport()->installEventFilter(this);
    // Chip panels are larger than a small screen: the client area scrolls to reach them.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &ISMmain::subWindowActivated);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &ISMmain::Timer1_Timer);
    FactoryModeTimer = new QTimer(this);
    FactoryModeTimer->setObjectName(QStringLiteral("FactoryModeTimer"));
    FactoryModeTimer->setInterval(1000);
    RestoreSettleTimer = new QTimer(this);
    RestoreSettleTimer->setObjectName(QStringLiteral("RestoreSettleTimer"));
    RestoreSettleTimer->setSingleShot(true);
    RestoreSettleTimer->setInterval(400);
    connect(RestoreSettleTimer, &QTimer::timeout, this, &ISMmain::keepFrameOnScreen);
    buildToolbars();
    buildMenus();
    // The workspace is as large as the screen allows: the window opens maximised, and where no
    // window manager maximises it (a bare X server), it covers the screen's available area. A
    // window manager restoring it to that size brings it inside the area (changeEvent).
    setGeometry(screen()->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    wirePanelSwitching();
    wireMenus();
}

ISMmain::~ISMmain() {
    if (!unloading_)
        MDIForm_Unload();
    // A box that works on leaving runs its handler when it loses the focus, and it may ask this
    // window for others: it loses the focus now, while this window is whole, rather than as the
    // window closes after its own part is gone.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    // The frames close with the client area after this window's own part is gone.
    mdi_->disconnect(this);
}

// ---- Windows --------------------------------------------------------------------------------

void ISMmain::registerForm(const QString& name, FormFactory factory) {
    factories().insert(name, std::move(factory));
}

QStringList ISMmain::formNames() {
    QStringList names = factories().keys();
    names.sort();
    return names;
}

QWidget* ISMmain::form(const QString& name) {
    if (QWidget* loaded = loadedForm(name))
        return loaded;
    const auto factory = factories().constFind(name);
    if (factory == factories().constEnd())
        return nullptr;
    QWidget* widget = (*factory)(*this);
    widget->setObjectName(name);
    auto* frame = new PlacedFrame;
    frame->setWidget(widget);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    mdi_->addSubWindow(frame);
    frame->setObjectName(name + QStringLiteral("Frame"));
    // One shared icon: a frame left to itself makes its own, and its pixmaps outlive it.
    frame->setWindowIcon(standardIcon(QStyle::SP_TitleBarMenuButton));
    markClosingAction(systemClose(frame));
    frame->installEventFilter(this);
    frame->hide();
    forms_.insert(name, widget);
    if (auto* lifecycle = dynamic_cast<KrvForm*>(widget))
        lifecycle->Form_Load();
    return widget;
}

QWidget* ISMmain::loadedForm(const QString& name) const {
    return forms_.value(name).data();
}

void ISMmain::unloadForm(const QString& name) {
    QPointer<QWidget> widget = forms_.value(name);
    if (!widget)
        return;
    forms_.remove(name);
    markClosing(widget);
    if (auto* lifecycle = dynamic_cast<KrvForm*>(widget.data())) {
        const QScopedValueRollback closing(closingSteps_, closingSteps_ + 1);
        lifecycle->Form_Unload();
    }
    if (!widget)
        return;
    QMdiSubWindow* frame = frameOf(widget);
    QWidget* doomed = frame ? static_cast<QWidget*>(frame) : widget.data();
    doomed->hide();
    // Later: the window may be unloading itself from one of its own handlers.
    doomed->deleteLater();
}

QMdiSubWindow* ISMmain::frameOf(QWidget* form) const {
    return form ? qobject_cast<QMdiSubWindow*>(form->parentWidget()) : nullptr;
}

void ISMmain::showForm(QWidget* form) {
    if (QMdiSubWindow* frame = frameOf(form)) {
        form->show();
        frame->show();
        // A window opens in view (the client area may have placed it itself on showing it).
        keepInView(frame);
        frame->raise();
        mdi_->setActiveSubWindow(frame);
    }
}

void ISMmain::hideForm(QWidget* form) {
    if (QMdiSubWindow* frame = frameOf(form))
        frame->hide();
}

bool ISMmain::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent ||
         event->type() == QEvent::LayoutRequest) &&
        (watched == Toolbar1 || watched == Toolbar2 || watched == Toolbar3))
        placeConnectionToolbars();
    if (auto* frame = dynamic_cast<PlacedFrame*>(watched))
        framePlacementEvent(frame, event);
    if (event->type() == QEvent::Close) {
        // Closing a child window unloads it, as its own unload step expects.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(watched)) {
            if (QWidget* widget = frame->widget()) {
                const QString name = widget->objectName();
                if (forms_.value(name) == widget) {
                    event->ignore();
                    unloadForm(name);
                    return true;
                }
            }
        }
    }
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseButtonDblClick)
        MDIForm_DblClick();
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize) {
        // The visible client area changed: the main window settled on the screen or was
        // resized, or a scroll bar came or went. The open windows stay in view.
        keepAllInView();
    }
    return QMainWindow::eventFilter(watched, event);
}

void ISMmain::subWindowActivated(QMdiSubWindow* frame) {
    // No child active: a message box, a dialog or another application has the focus, which
    // does not count as leaving the window.
    QWidget* form = frame ? frame->widget() : nullptr;
    if (!form || form == activeForm_)
        return;
    QPointer<QWidget> previous = activeForm_;
    activeForm_ = form;
    if (auto* left = dynamic_cast<KrvForm*>(previous.data())) {
        const QScopedValueRollback leaving(closingSteps_, closingSteps_ + 1);
        left->Form_Deactivate();
    }
    if (auto* entered = dynamic_cast<KrvForm*>(form); entered && activeForm_ == form)
        entered->Form_Activate();
}

// ---- The link -------------------------------------------------------------------------------

LinkWindow* ISMmain::link() {
    if (!link_)
        link_ = new LinkWindow(*this, this);
    return link_;
}

void ISMmain::unloadLink() {
    if (!link_)
        return;
    LinkWindow* doomed = link_;
    link_ = nullptr;
    doomed->shutdown();
    doomed->deleteLater();
}

SendResult ISMmain::Send_To_LoadBoard(const QString& line, const QString& holder,
                                      const std::function<void()>& takeOver, QWidget* asker) {
    return link()->Send_To_LoadBoard(line, holder, takeOver, asker);
}

bool ISMmain::boardPortOpen() {
    return link()->MSComm2->portOpen();
}

void ISMmain::setCommStatus(const QString& text) {
    // Set for every received character: a box that already shows the text is left alone.
    if (CommStatus->text() != text)
        CommStatus->setText(text);
}

namespace {
// The link windows' receive buffers, in the order they are served, each with its flag.
const std::pair<const char*, bool ISMmain::*> linkBuffers[] = {
    {"Frm_YambleRfLinkTest", &ISMmain::TRxLinkOn},
    {"DruskV1rflink", &ISMmain::RxLinkOn},
    {"DruskV1rflink_LB2", &ISMmain::RxLinkOn_LB2},
    {"frm_ZiborSniffer", &ISMmain::ZiborSnifferOn},
};
} // namespace

bool ISMmain::linkBuffersTaking() const {
    return std::any_of(std::begin(linkBuffers), std::end(linkBuffers),
                       [this](const auto& buffer) { return this->*buffer.second; });
}

void ISMmain::characterToLinkBuffers(char c) {
    // In this order; each buffer's own handling (which may send and change the flags) runs
    // before the next buffer is served, so each flag is read when its turn comes.
    QPointer<ISMmain> self(this);
    for (const auto& [name, flag] : linkBuffers) {
        if (!self)
            return;
        if (!(this->*flag))
            continue;
        if (auto* buffer = dynamic_cast<LinkBuffer*>(loadedForm(QString::fromLatin1(name))))
            buffer->receiveCharacter(c);
    }
}

void ISMmain::echoToMonitors(const QString& text) {
    // The link windows took the raw character already; the terminal shows the echo.
    echoToTerminal(text);
}

void ISMmain::echoToTerminal(const QString& text) {
    if (!Terminalon)
        return;
    if (auto* terminal = loadedForm<Terminal>(QStringLiteral("Terminal")))
        terminal->Text1->appendText(text);
}

QWidget* ISMmain::dataSelectorLabel() {
    return Text1;
}

// ---- Start-up -------------------------------------------------------------------------------

void ISMmain::reportStartError(const Error& e, const QString& what) {
    if (e.number == errors::IncorrectExtension)
        Dialogs::unsupportedFileType();
    else
        Dialogs::message(errorMessage(e, saveAgainAdvice(e, what)),
                         QStringLiteral("File open error"));
}

void ISMmain::MDIForm_Load() {
    FactoryArmed = false;
    SavedCaption = windowTitle();
    CurrentPath = ProgramFolder::path();
    Last15.clear();
    Last7.clear();
    Last7OK = okEnding();
    Last7ERROR = errorEnding();
    Terminalon = TX0on = TX1on = RXon = RxLinkOn = RxLinkOn_LB2 = TRxLinkOn = MivraV2testOn = false;
    CurrentTxChip.clear();
    CurrentTrxChip.clear();
    ListClickLocked = false;
    Pref_LoadWS = 0;
    Commport_min = QStringLiteral("1");
    Commport_max = QStringLiteral("8");
    Pref_CCautoLoad = 0;
    Pref_MivraRevision = QStringLiteral("'D' or above");
    Pref_PelkoRevision = QStringLiteral("'A' or above");
    Pref_DruskRevision = QStringLiteral("'F' or above");
    Pref_RxLinkTimeout = 50;
    Pref_Voltage = QStringLiteral("2.5");
    RXButton->setText(QStringLiteral("HR65x"));
    TXButton->setText(QStringLiteral("HT53x"));
    TRXButton->setText(QStringLiteral("HC91x"));
    LoadBoard->setText(QStringLiteral("not found"));
    LoadBoardRev = 0;
    SetBijakuMode(false);
    readSettings();
    EnableChipSelection(false);
    armScan();
    if (Pref_LoadWS != 1) {
        showSplash();
    } else {
        try {
            restoreWorkspace();
        } catch (const Error& e) {
            reportStartError(e, QStringLiteral("the workspace"));
        }
    }
    Toolbar3->hide();
    {
        const QSignalBlocker blocker(CB_Mode);
        CB_Mode->clear();
        CB_Mode->addItem(QStringLiteral("Tolvano FSK I/O: Int."));
        CB_Mode->addItem(QStringLiteral("Tolvano FSK I/O: Ext."));
        CB_Mode->addItem(QStringLiteral("Data Mode"));
        // A fresh list has no selection; choosing an entry is what sends its command.
        CB_Mode->setCurrentIndex(-1);
    }
}

void ISMmain::readSettings() {
    const QString path = ProgramFolder::file(QStringLiteral("KRV.ini"));
    Settings defaults;
    defaults.commportMin = Commport_min;
    defaults.loadWorkspace = Pref_LoadWS;
    defaults.autoLoadConfiguration = Pref_CCautoLoad;
    defaults.commportMax = Commport_max;
    try {
        if (!QFileInfo::exists(path)) {
            // A first start: the defaults become the settings file.
            defaults.save(path);
            return;
        }
        const Settings settings = Settings::read(path, defaults);
        Commport_min = settings.commportMin;
        Pref_LoadWS = settings.loadWorkspace;
        Pref_CCautoLoad = settings.autoLoadConfiguration;
        Commport_max = settings.commportMax;
    } catch (const Error& e) {
        reportStartError(e, QStringLiteral("the preferences"));
    }
}

void ISMmain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (SplashOn)
        placeSplash();
    placeConnectionToolbars();
    checkFrameOnScreen();
}

void ISMmain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    checkFrameOnScreen();
}

void ISMmain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const Qt::WindowStates whole = Qt::WindowMaximized | Qt::WindowFullScreen;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // Only the window manager's restore: the program's own keeps the size it asks for.
    if (event->spontaneous() && (change->oldState() & whole) &&
        !(windowState() & (whole | Qt::WindowMinimized))) {
        // The window manager may give the restored frame before it tells of the restored state
        // or after it, and tile or move it at once: each frame it gives is checked until one
        // stands inside the work area.
        restoreWatch_.restored();
        checkFrameOnScreen();
    }
}

void ISMmain::checkFrameOnScreen() {
    // The window manager may tile or move the window right after its restore, in one go or at
    // a script's next request, and tells of a frame as a move and a resize, one after the
    // other: every frame is seen, and the frame is checked once it has stood still for a
    // moment, so that the window's own request never crosses the window manager's.
    if (!restoreWatch_.watching() || askingForFrame_ ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    restoreWatch_.seen(screen()->availableGeometry(), frameGeometry(), geometry());
    RestoreSettleTimer->start();
}

void ISMmain::keepFrameOnScreen() {
    if (!restoreWatch_.watching() ||
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    const std::optional<QRect> client =
        restoreWatch_.settled(screen()->availableGeometry(), frameGeometry(), geometry());
    if (client) {
        // The frame asked for is told at once, before the window manager has given it: only the
        // window manager's frames are watched.
        const QScopedValueRollback asking(askingForFrame_, true);
        setGeometry(*client);
    }
}

// ---- Shutdown -------------------------------------------------------------------------------

void ISMmain::closeEvent(QCloseEvent* event) {
    MDIForm_Unload();
    QMainWindow::closeEvent(event);
}

void ISMmain::MDIForm_Unload() {
    if (unloading_)
        return;
    unloading_ = true;
    Timer1->stop();
    // Quitting takes well under a second whatever the board does.
    constexpr int quitBudgetMs = 500;
    if (link_)
        link_->giveUpAt(QDeadlineTimer(quitBudgetMs));
    // Every loaded window runs its own unload step before the link goes.
    const QStringList names = forms_.keys();
    for (const QString& name : names)
        unloadForm(name);
    unloadLink();
}

} // namespace krv
