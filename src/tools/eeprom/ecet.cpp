/*
 * Runs the EEPROM content editor. Seven event tabs share one place, and each frame holds an event
 * routine of hexadecimal digits kept in routines_ and mirrored into its box, with buttons that
 * build or extend it. CurrentTab (1-based) names the shown frame. The command editor
 * Frm_CmdSequence is loaded with this window and supplies the ticks that GetDataFromControlPanel
 * turns into words from the open transmitter panel. Generate passes all routines to
 * eventimage::generate, takes back the image, the rewritten routines and the log, and locks every
 * routine; Call, Load and Save move the image through the EEPROM programmer's worksheet. showing_
 * marks text set by the code, so TB_EventContent_Change leaves it alone.
 */
#include "ecet.h"

#include "app/ismmain.h"
#include "cmdsequence.h"
#include "common/charfilter.h"
#include "common/dialogs.h"
#include "common/hextext.h"
#include "common/leavewatch.h"
#include "common/scrollbody.h"
#include "editorlayout.h"
#include "eeprom.h"
#include "programmertext.h"
#include "txpanel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

namespace krv {

using namespace editorlayout;

namespace {

// Indexed by event in tab order. frameCaption returns the frame's title, which the command editor
// shows and which is passed to eventimage::generate.
const char* const tabCaptions[ECET::EventCount] = {
    "Power On &Reset", "Push button &1",     "Push button &2",        "Push button &3",
    "Push button &4",  "Low &battery level", "&Wake-up timer timeout"};
const char* const frameCaptions[ECET::EventCount] = {
    "Power On Reset Event Control",       "Push Button 1 Event Control",
    "Push Button 2 Event Control",        "Push Button 3 Event Control",
    "Push Button 4 Event Control",        "Low Battery Level Event Control",
    "Wake-up Timer Timeout Event Control"};
const QString caption = QStringLiteral("EEPROM Content Editor Tool");
const QString busyText = QStringLiteral("Commport is busy. Please try again later!");

// Black and any other value fall through to black.
QColor colourOf(ECET::LogColour colour) {
    switch (colour) {
    case ECET::LogColour::Blue:
        return QColor(0, 0, 255);
    case ECET::LogColour::Red:
        return QColor(255, 0, 0);
    case ECET::LogColour::Green:
        return QColor(0, 192, 0);
    case ECET::LogColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

// Colours the text area only: scroll bars with a palette of their own are drawn into the pixmap
// cache under keys of their own, and those pixmaps outlive the window.
void setBackground(QAbstractScrollArea* box, const QColor& colour) {
    QPalette palette = box->viewport()->palette();
    palette.setColor(QPalette::Base, colour);
    box->viewport()->setPalette(palette);
}

// The window's design size in twips; its content may ask for more with a wider font or scale.
constexpr int ecetDesignWidth = 9300;
constexpr int ecetDesignHeight = 9600;

} // namespace

ECET::ECET(ISMmain& main) : main_(main) {
    setWindowTitle(caption);
    TabStrip1 = named(new QTabBar, "TabStrip1");
    for (const char* tab : tabCaptions)
        TabStrip1->addTab(QString::fromLatin1(tab));
    // Every tab stays whole and in view: the window is as wide as its seven captions.
    TabStrip1->setUsesScrollButtons(false);
    TabStrip1->setElideMode(Qt::ElideNone);
    TabStrip1->setExpanding(false);
    for (int e = 0; e < EventCount; ++e)
        buildTab(e);
    Label1 = named(new QLabel(QStringLiteral("EEPROM Content")), "Label1");
    TB_EEPROMContent = named(new QPlainTextEdit, "TB_EEPROMContent");
    TB_EEPROMContent->setReadOnly(true);
    TB_EEPROMContent->setFont(QFont(QStringLiteral("Courier New"), 9));
    Label5 = named(new QLabel(QStringLiteral("Error Log")), "Label5");
    TB_ErrorLog = named(new QTextEdit, "TB_ErrorLog");
    TB_ErrorLog->setReadOnly(true);
    TB_ErrorLog->setFont(QFont(QStringLiteral("Times New Roman"), 10));
    PB_GenerateRom =
        named(new QPushButton(QStringLiteral("&Generate EEPROM Code")), "PB_GenerateRom");
    PB_Call = named(new QPushButton(QStringLiteral("Call &EEPROM Programmer")), "PB_Call");
    PB_Load = named(new QPushButton(QStringLiteral("&Load EEPROM contents from File")), "PB_Load");
    PB_Save = named(new QPushButton(QStringLiteral("&Save EEPROM contents to file")), "PB_Save");
    PB_ClearLog = named(new QPushButton(QStringLiteral("Clear Error Log")), "PB_ClearLog");
    PN9_Timer = new QTimer(this);
    PN9_Timer->setObjectName(QStringLiteral("PN9_Timer"));
    PN9_Timer->setInterval(1000);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(windowMargins);
    layout->addWidget(TabStrip1);
    // The frames of the seven events share one place below the tabs, clear of them; one is shown.
    layout->addSpacing(layout->spacing());
    auto* frames = new QGridLayout;
    // All frames sit in the same grid cell, so showing one and hiding the rest swaps them in
    // place.
    for (const EventTab& t : tabs_)
        frames->addWidget(t.Frm_ECETEvents, 0, 0);
    layout->addLayout(frames);
    auto* image = new QGridLayout;
    image->addWidget(Label1, 0, 0);
    // Where the workspace is short of room, the content and the log give up all but two lines
    // each, and their buttons stand in one column beside both: the event being edited keeps
    // most of the height.
    auto* contentBox = column(0);
    growingBox(TB_EEPROMContent, 2, 1, contentBox);
    image->addLayout(contentBox, 1, 0);
    image->addWidget(Label5, 2, 0);
    auto* logBox = column(0);
    growingBox(TB_ErrorLog, 2, 1, logBox);
    image->addLayout(logBox, 3, 0);
    auto* imageButtons = column();
    for (QPushButton* button : {PB_GenerateRom, PB_Call, PB_Load, PB_Save})
        imageButtons->addWidget(button);
    imageButtons->addStretch(1);
    imageButtons->addWidget(PB_ClearLog);
    image->addLayout(imageButtons, 0, 1, 4, 1);
    // Extra height is shared 19 to 15 between the content and the error log.
    image->setRowStretch(1, 19);
    image->setRowStretch(3, 15);
    image->setColumnStretch(0, 1);
    layout->addLayout(image);
    // The content, its buttons and the error log stay in sight; the events' frames scroll where
    // the workspace is short of room. The events' frames stand at the height they need, and the
    // content and the log take what the window has beyond it.
    wrapInScrollBody(this, {.command = {image}});
    auto* outer = qobject_cast<QBoxLayout*>(this->layout());
    outer->setStretch(0, 0);
    outer->setStretch(1, 1);

    for (int e = 0; e < EventCount; ++e)
        wireTab(e);
    connect(TabStrip1, &QTabBar::currentChanged, this, &ECET::TabStrip1_Click);
    connect(PB_GenerateRom, &QPushButton::clicked, this, &ECET::PB_GenerateRom_Click);
    connect(PB_Call, &QPushButton::clicked, this, &ECET::PB_Call_Click);
    connect(PB_Load, &QPushButton::clicked, this, &ECET::PB_Load_Click);
    connect(PB_Save, &QPushButton::clicked, this, &ECET::PB_Save_Click);
    connect(PB_ClearLog, &QPushButton::clicked, this, &ECET::PB_ClearLog_Click);
    connect(PN9_Timer, &QTimer::timeout, this, &ECET::PN9_Timer_Timer);
}

void ECET::buildTab(int e) {
    EventTab& t = tabs_[e];
    t.Frm_ECETEvents =
        element(new QGroupBox(QString::fromLatin1(frameCaptions[e])), "Frm_ECETEvents", e);
    t.Label4 = element(new QLabel(QStringLiteral("Event routine")), "Label4", e);
    t.TB_EventContent = element(new QPlainTextEdit, "TB_EventContent", e);
    t.TB_EventContent->setFont(QFont(QStringLiteral("Courier New"), 9));
    t.PB_CmdSequence = element(new QPushButton, "PB_CmdSequence", e);
    t.PB_InsertCommand =
        element(new QPushButton(QStringLiteral("Insert &Commands")), "PB_InsertCommand", e);
    t.PB_GetData = element(new QPushButton(QStringLiteral("&Get settings from Control Panel")),
                           "PB_GetData", e);
    t.PB_InsertSleep =
        element(new QPushButton(QStringLiteral("Insert &Sleep Command")), "PB_InsertSleep", e);
    t.PB_Fill = element(new QPushButton(QStringLiteral("&Fill EEPROM with")), "PB_Fill", e);
    // The fill box starts from t.fill, the last accepted fill byte, which TB_FillData_LostFocus
    // updates and passes to refuseEmptiedBox.
    t.TB_FillData = element(new QLineEdit(t.fill), "TB_FillData", e);
    t.TB_FillData->setAccessibleName(QStringLiteral("Fill byte"));
    // Up to two hexadecimal digits make one fill byte; the pattern box below takes four.
    filterCharacters(t.TB_FillData, isHexDigit, 2);
    fitWidth(t.TB_FillData, 2);
    t.Label2 = element(new QLabel(QStringLiteral("h")), "Label2", e);
    t.PB_ClearEventRoutine =
        element(new QPushButton(QStringLiteral("C&lear Event")), "PB_ClearEventRoutine", e);
    t.CB_FillEmptieswithC4 = element(new QCheckBox(QStringLiteral("Append Sleep Command if empty")),
                                     "CB_FillEmptieswithC4", e);
    // Ticked by default. The tick is passed to eventimage::generate as that event's appendSleep.
    t.CB_FillEmptieswithC4->setChecked(true);
    t.Label3 = element(new QLabel(QStringLiteral("Payload")), "Label3", e);
    t.TB_Payload = element(new QPlainTextEdit, "TB_Payload", e);
    t.TB_Payload->setFont(QFont(QStringLiteral("Arial"), 9));
    t.OB_HexView = element(new QRadioButton(QStringLiteral("Hex View")), "OB_HexView", e);
    t.OB_Ascii_View = element(new QRadioButton(QStringLiteral("ASCII view")), "OB_Ascii_View", e);
    t.OB_Ascii_View->setChecked(true);
    t.PB_Preamble = element(new QPushButton(QStringLiteral("Insert P&reamble")), "PB_Preamble", e);
    t.PB_PN9 = element(new QPushButton(QStringLiteral("Insert &PN9 Sequence")), "PB_PN9", e);
    // PB_PN9 is hidden in Form_Load but keeps its place in its row.
    keepPlaceWhenHidden(t.PB_PN9);
    t.PB_SynchPattern =
        element(new QPushButton(QStringLiteral("Insert &Pattern")), "PB_SynchPattern", e);
    t.TB_Pattern = element(new QLineEdit(QStringLiteral("2DD4")), "TB_Pattern", e);
    filterCharacters(t.TB_Pattern, isHexDigit, 4);
    fitWidth(t.TB_Pattern, 4);
    t.Label6 = element(new QLabel(QStringLiteral("h")), "Label6", e);
    t.PB_InsertTx =
        element(new QPushButton(QStringLiteral("Insert Data &Transmit Command")), "PB_InsertTx", e);

    auto* routine = column();
    routine->addWidget(t.Label4);
    growingBox(t.TB_EventContent, 3, 13, routine);
    routine->addWidget(t.CB_FillEmptieswithC4);
    routine->addWidget(t.Label3);
    growingBox(t.TB_Payload, 3, 18, routine);
    auto* buttons = column();
    for (QPushButton* button :
         {t.PB_CmdSequence, t.PB_InsertCommand, t.PB_GetData, t.PB_InsertSleep})
        buttons->addWidget(button);
    buttons->addLayout(row({t.PB_Fill, t.TB_FillData, t.Label2}));
    buttons->addWidget(t.PB_ClearEventRoutine);
    buttons->addLayout(row({t.OB_HexView, t.OB_Ascii_View}));
    buttons->addLayout(row({t.PB_Preamble, t.PB_PN9}));
    buttons->addLayout(row({t.PB_SynchPattern, t.TB_Pattern, t.Label6}));
    buttons->addWidget(t.PB_InsertTx);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(t.Frm_ECETEvents);
    layout->addLayout(routine, 1);
    layout->addLayout(buttons);
}

void ECET::wireTab(int e) {
    EventTab& t = tabs_[e];
    // Both command editor buttons act on the one command editor window, whatever e is; it shows
    // the selection of CurrentTab.
    connect(t.PB_CmdSequence, &QPushButton::clicked, this,
            [this] { commandEditor()->ShowCommandEditor(); });
    connect(t.PB_InsertCommand, &QPushButton::clicked, this,
            [this] { commandEditor()->ShowInsertCommandWindow(); });
    connect(t.PB_GetData, &QPushButton::clicked, this, [this, e] { PB_GetData_Click(e); });
    connect(t.PB_InsertSleep, &QPushButton::clicked, this, [this, e] { PB_InsertSleep_Click(e); });
    connect(t.PB_Fill, &QPushButton::clicked, this, [this, e] { PB_Fill_Click(e); });
    connect(t.PB_ClearEventRoutine, &QPushButton::clicked, this,
            [this, e] { PB_ClearEventRoutine_Click(e); });
    connect(t.TB_EventContent, &QPlainTextEdit::textChanged, this,
            [this, e] { TB_EventContent_Change(e); });
    connect(t.TB_FillData, &QLineEdit::textChanged, this, [this, e] { TB_FillData_Change(e); });
    connect(t.TB_Pattern, &QLineEdit::textChanged, this, [this, e] { TB_Pattern_Change(e); });
    connect(t.TB_Payload, &QPlainTextEdit::textChanged, this, [this, e] { TB_Payload_Change(e); });
    connect(t.OB_HexView, &QRadioButton::toggled, this, [this, e](bool on) { viewChanged(e, on); });
    connect(t.PB_Preamble, &QPushButton::clicked, this, [this, e] { PB_Preamble_Click(e); });
    connect(t.PB_PN9, &QPushButton::clicked, this, [this, e] { PB_PN9_Click(e); });
    connect(t.PB_SynchPattern, &QPushButton::clicked, this,
            [this, e] { PB_SynchPattern_Click(e); });
    connect(t.PB_InsertTx, &QPushButton::clicked, this, [this, e] { PB_InsertTx_Click(e); });
    // Key presses come to the box, while mouse double clicks reach its viewport. eventFilter uses
    // both to offer unlocking a locked routine.
    t.TB_EventContent->installEventFilter(this);
    t.TB_EventContent->viewport()->installEventFilter(this);
    onLeaving(t.TB_FillData, [this, e] { TB_FillData_LostFocus(e); });
    onLeaving(t.TB_Pattern, [this, e] { TB_Pattern_LostFocus(e); });
    // The frame is filtered for double clicks on its empty area.
    t.Frm_ECETEvents->installEventFilter(this);
}

void ECET::Form_Load() {
    // The command editor's Form_Load paints its read-only boxes with this colour, so it is set
    // before that window is loaded below.
    TB_LockedColor = QColor(0xE0, 0xE0, 0xE0);
    TB_EditableColor = palette().color(QPalette::Base);
    main_.sizeForm(this, ecetDesignWidth, ecetDesignHeight);
    main_.placeForm(this, 0, 0, ISMmain::PlaceRule::InView);
    // Reset before the command editor is loaded below, whose Form_Load sets it. Form_Unload
    // unloads that window only while it is set.
    FrmCmdSequenceLoaded = false;
    for (int e = 0; e < EventCount; ++e) {
        EventTab& t = tabs_[e];
        t.Frm_ECETEvents->hide();
        // Every routine starts locked (read-only and grey), and no event has the command editor
        // marked open.
        setLocked(e, true);
        t.PB_CmdSequence->setText(QStringLiteral("&Open Command Editor"));
        cmdSequenceOpened_[e] = false;
        t.PB_PN9->hide();
    }
    setBackground(TB_EEPROMContent, TB_LockedColor);
    setBackground(TB_ErrorLog, TB_LockedColor);
    CurrentTab = 1;
    {
        // Blocked so that TabStrip1_Click does not swap frames while CurrentTab and the shown
        // frame are being reset.
        const QSignalBlocker blocker(TabStrip1);
        TabStrip1->setCurrentIndex(0);
    }
    tabs_[0].Frm_ECETEvents->show();
    main_.form(QStringLiteral("Frm_CmdSequence"));
    pn9Armed_ = false;
    rememberedCaption_ = windowTitle();
}

void ECET::Form_Unload() {
    PN9_Timer->stop();
    if (FrmCmdSequenceLoaded)
        main_.unloadForm(QStringLiteral("Frm_CmdSequence"));
}

Frm_CmdSequence* ECET::commandEditor() {
    return main_.form<Frm_CmdSequence>(QStringLiteral("Frm_CmdSequence"));
}

void ECET::Form_Activate() {
    // Both checks only warn; their results are dropped.
    commandEditor()->CheckControlWindow();
    IsTXPanelOn();
}

std::optional<QByteArray> ECET::Hex2Ascii2Hex(const QByteArray& text, bool toHex) {
    return hex2Ascii2Hex(text, toHex);
}

QByteArray ECET::FormatEEPROMText(const QByteArray& text, int perLine) {
    return eventimage::formatEEPROMText(text, perLine);
}

QString ECET::frameCaption(int event) const {
    return tabs_[event].Frm_ECETEvents->title();
}

// 1-based like CurrentTab. With no tab selected it returns 0, which the opened-flag setters ignore
// once 1 is subtracted.
int ECET::selectedTab() const {
    return TabStrip1->currentIndex() + 1;
}

void ECET::SetbFrmCmdSequenceOpened(int index) {
    // Indexes outside the events are ignored.
    if (index >= 0 && index < int(cmdSequenceOpened_.size()))
        cmdSequenceOpened_[index] = true;
}

void ECET::ClearbFrmCmdSequenceOpened(int index) {
    if (index >= 0 && index < int(cmdSequenceOpened_.size()))
        cmdSequenceOpened_[index] = false;
}

bool ECET::IsTXPanelOn() {
    if (main_.TX0on || main_.TX1on)
        return true;
    Dialogs::messageFor(this,
                        QStringLiteral("Please open the appropriate transmitter control panel."),
                        QStringLiteral("ERROR. Couldn't get device settings."));
    return false;
}

QString ECET::GetDataFromControlPanel(int event) {
    if (!IsTXPanelOn())
        return {};
    const TxPanels panels(main_);
    QWidget* panel = panels.shown();
    // TX0on marks the HT531 panel: its data-rate command comes from the command editor's box, and
    // it gets no PLL word.
    const bool ht531 = main_.TX0on;
    Frm_CmdSequence* selection = commandEditor();
    const auto selected = [&](int command) {
        return selection->GetCmdSequenceData(event, command) == 1;
    };
    const char* const words[] = {"Ctrlw", "Freqw", "OutPowerw", "PowerMw", "LBDw"};
    // Words are appended in a fixed order: configuration through low battery, then data rate, push
    // button, wake-up timer and PLL, whatever order they were ticked in. For example, with only
    // frequency selected the result is the panel's Freqw text.
    QString result;
    for (int c = cmdsel::Configuration; c <= cmdsel::LowBattery; ++c) {
        if (selected(c))
            result += TxPanels::word(panel, QString::fromLatin1(words[c]));
    }
    if (selected(cmdsel::DataRate))
        result += ht531 ? selection->TB_DataRateCmd->text()
                        : TxPanels::word(panel, QStringLiteral("Dataratew"));
    if (selected(cmdsel::PushButton))
        result += cmdsel::pushButtonText(event == cmdsel::InsertEvent ? Frm_CmdSequence::PBCmd2
                                                                      : Frm_CmdSequence::PBCmd);
    if (selected(cmdsel::WakeUp))
        result += TxPanels::word(panel, QStringLiteral("Wkupw"));
    if (!ht531 && selected(cmdsel::Pll))
        result += TxPanels::word(panel, QStringLiteral("TB_PLLCmd"));
    return result;
}

void ECET::AppendErrorLog(const QString& message, LogColour colour) {
    // Messages shorter than two characters are dropped. An empty log line therefore has to come as
    // CR LF, which passes this test and is chopped to nothing below.
    if (message.size() < 2)
        return;
    QString text = message;
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    QTextCursor cursor(TB_ErrorLog->document());
    cursor.movePosition(QTextCursor::End);
    // Each message after the first starts a block of its own. Clearing log_ makes the next message
    // the first again.
    if (!log_.isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(colourOf(colour));
    cursor.insertText(text, format);
    log_.append({text, colour});
    // The caret returns to the start after each message. moveLogCaretToEnd moves it to the last
    // line once a whole run is logged.
    QTextCursor start(TB_ErrorLog->document());
    TB_ErrorLog->setTextCursor(start);
}

void ECET::moveLogCaretToEnd() {
    QTextCursor cursor(TB_ErrorLog->document());
    cursor.movePosition(QTextCursor::End);
    TB_ErrorLog->setTextCursor(cursor);
}

void ECET::PB_ClearLog_Click() {
    log_.clear();
    TB_ErrorLog->clear();
}

void ECET::setContent(const QByteArray& content) {
    content_ = content;
    showing_ = true;
    TB_EEPROMContent->setPlainText(QString::fromLatin1(content));
    showing_ = false;
}

void ECET::clearImageAndLog() {
    // With no image there is nothing to clear; otherwise the log goes together with the image it
    // was written for.
    if (content_.isEmpty())
        return;
    setContent({});
    PB_ClearLog_Click();
}

void ECET::setRoutine(int event, const QByteArray& routine) {
    routines_[event] = routine;
    showRoutine(event);
}

void ECET::appendToRoutine(int event, const QByteArray& text) {
    // Events outside the tabs are ignored. PB_Insert_Click passes selectedTab() − 1, which is −1
    // when no tab is selected.
    if (event >= 0 && event < EventCount)
        setRoutine(event, routines_[event] + text);
}

void ECET::showRoutine(int event) {
    QPlainTextEdit* box = tabs_[event].TB_EventContent;
    const QString text = QString::fromLatin1(routines_[event]);
    // A box already showing the routine keeps its caret. showing_ keeps TB_EventContent_Change
    // from treating the new text as typed.
    if (box->toPlainText() == text)
        return;
    showing_ = true;
    box->setPlainText(text);
    box->moveCursor(QTextCursor::End);
    showing_ = false;
}

void ECET::setLocked(int event, bool locked) {
    EventTab& t = tabs_[event];
    // A locked box is read-only and grey; eventFilter then turns key presses and double clicks on
    // it into the unlock question.
    t.locked = locked;
    t.TB_EventContent->setReadOnly(locked);
    setBackground(t.TB_EventContent, locked ? TB_LockedColor : TB_EditableColor);
}

// ---- Tabs and the command editor -----------------------------------------------------------

void ECET::TabStrip1_Click(int index) {
    // The tab bar gives 0-based indexes and −1 when none is selected. As 1-based, −1 becomes 0 and
    // is refused.
    const int s = index + 1;
    if (s == CurrentTab || s < 1)
        return;
    // The command editor stays shown across a switch only to an event whose editor was marked
    // open; otherwise a loaded one is hidden.
    if (cmdSequenceOpened_[s - 1]) {
        commandEditor()->ShowCommandEditor();
    } else if (QWidget* editor = main_.loadedForm(QStringLiteral("Frm_CmdSequence"))) {
        main_.hideForm(editor);
    }
    tabs_[s - 1].Frm_ECETEvents->show();
    tabs_[CurrentTab - 1].Frm_ECETEvents->hide();
    CurrentTab = s;
    // Runs after CurrentTab changes, so the command editor shows the new event's selection and
    // caption.
    commandEditor()->SelectDefaultEvents();
}

// ---- Routines ------------------------------------------------------------------------------

bool ECET::eventFilter(QObject* watched, QEvent* event) {
    for (int e = 0; e < EventCount; ++e) {
        EventTab& t = tabs_[e];
        // A locked box takes no typed character: a key press with text asks to unlock and is
        // swallowed. Keys without text, such as the arrows, still move the caret.
        if (watched == t.TB_EventContent && event->type() == QEvent::KeyPress && t.locked &&
            !static_cast<QKeyEvent*>(event)->text().isEmpty()) {
            AskEditEventData(e);
            return true;
        }
        if (watched == t.TB_EventContent->viewport() &&
            event->type() == QEvent::MouseButtonDblClick && t.locked) {
            AskEditEventData(e);
            return true;
        }
        // Only a double click on the frame's empty area, where no child widget lies, counts. The
        // event is passed on either way.
        if (watched == t.Frm_ECETEvents && event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (!t.Frm_ECETEvents->childAt(mouse->position().toPoint()))
                Frm_ECETEvents_DblClick();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ECET::AskEditEventData(int e) {
    if (!tabs_[e].locked)
        return;
    const auto answer = Dialogs::message(
        QStringLiteral("Edit mode will erase the Event Data from the end of the last Data "
                       "Transmit Command.\r\n\r\nDo you want to edit Event Data?"),
        Dialogs::defaultTitle(), Dialogs::Icon::None, Dialogs::Buttons::YesNo, this);
    // On Yes the routine is unlocked and cut by eventimage::cutAfterLastTransmit, as the question
    // warns, and the now stale image and log are cleared.
    if (answer != Dialogs::Answer::Yes)
        return;
    setLocked(e, false);
    setRoutine(e, eventimage::cutAfterLastTransmit(routines_[e]));
    tabs_[e].TB_EventContent->moveCursor(QTextCursor::End);
    clearImageAndLog();
}

void ECET::TB_EventContent_Change(int e) {
    // Text set by the code is already held in routines_.
    if (showing_)
        return;
    QPlainTextEdit* box = tabs_[e].TB_EventContent;
    const QByteArray typed = box->toPlainText().toLatin1();
    QByteArray digits = eventimage::hexOnlyUpper(typed);
    int caret = box->textCursor().position();
    // Typing stops at a slot's 256 digits; a routine already longer may only get shorter.
    if (digits.size() > qMax<qsizetype>(eventimage::SlotDigits, routines_[e].size())) {
        // Over the limit the whole edit is undone: the stored routine comes back, with the caret
        // at its end.
        digits = routines_[e];
        caret = int(digits.size());
    } else {
        // The caret moves back by how many characters the filter removed before it. If the four
        // characters before the caret filter down to two, it moves back two.
        caret -= int(typed.left(caret).size() - eventimage::hexOnlyUpper(typed.left(caret)).size());
    }
    routines_[e] = digits;
    // Text is put back only when the filter changed it, so plain hexadecimal typing leaves the box
    // and its caret untouched.
    if (QString::fromLatin1(digits) != box->toPlainText()) {
        showing_ = true;
        box->setPlainText(QString::fromLatin1(digits));
        QTextCursor cursor = box->textCursor();
        // qBound keeps the caret inside the new text.
        cursor.setPosition(qBound(0, caret, int(digits.size())));
        box->setTextCursor(cursor);
        showing_ = false;
    }
}

void ECET::PB_GetData_Click(int e) {
    // Needs an open panel that matches the command editor's layout. The routine is then replaced,
    // not extended, by the selected words.
    if (!commandEditor()->CheckControlWindow())
        return;
    if (!IsTXPanelOn())
        return;
    setRoutine(e, GetDataFromControlPanel(e).toLatin1());
    clearImageAndLog();
    fetchedLimits(e);
}

void ECET::PB_InsertSleep_Click(int e) {
    appendToRoutine(e, "C400");
}

void ECET::PB_ClearEventRoutine_Click(int e) {
    setRoutine(e, {});
}

void ECET::TB_FillData_Change(int e) {
    QLineEdit* box = tabs_[e].TB_FillData;
    // Keeps the box to the filtered, upper-case digits as typed; the two-digit limit comes from
    // the filter set in buildTab.
    const QByteArray digits = eventimage::hexOnlyUpper(box->text().toLatin1());
    if (box->text() != QString::fromLatin1(digits))
        box->setText(QString::fromLatin1(digits));
}

bool ECET::TB_FillData_LostFocus(int e) {
    EventTab& t = tabs_[e];
    QLineEdit* box = t.TB_FillData;
    // Returns false when refuseEmptiedBox refuses the entry, leaving t.fill unchanged.
    if (refuseEmptiedBox(box, t.fill, hexDigitsAdvice(QStringLiteral("fill byte"))))
        return false;
    // Pads to one full byte: an empty box becomes 00, and a single digit A becomes 0A.
    if (box->text().isEmpty())
        box->setText(QStringLiteral("00"));
    else if (box->text().size() == 1)
        box->setText(u'0' + box->text());
    // The accepted byte is remembered as the value to return to after a later refusal.
    t.fill = box->text();
    return true;
}

void ECET::PB_Fill_Click(int e) {
    // A refused fill byte is no byte the user chose: nothing is filled with it.
    if (!TB_FillData_LostFocus(e))
        return;
    // eventimage::fillCount gives how many fill bytes suit the routine's current length. For n = 3
    // and fill FF, the routine grows by FFFFFF.
    const int n = eventimage::fillCount(routines_[e].size());
    const QByteArray fill = tabs_[e].TB_FillData->text().toLatin1();
    QByteArray added;
    for (int i = 0; i < n; ++i)
        added += fill;
    appendToRoutine(e, added);
}

// ---- Image ---------------------------------------------------------------------------------

eeprom* ECET::quietProgrammer() {
    // While the programmer runs a transaction its worksheet is left alone: the busy message shows
    // and null is returned.
    if (auto* running = main_.loadedForm<eeprom>(QStringLiteral("eeprom"));
        running && running->transactionRunning()) {
        Dialogs::messageFor(this, busyText, Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
        return nullptr;
    }
    // Gets the programmer form and keeps it hidden; the callers fill its worksheet before showing
    // or saving it.
    auto* programmer = main_.form<eeprom>(QStringLiteral("eeprom"));
    if (programmer)
        main_.hideForm(programmer);
    return programmer;
}

void ECET::PB_GenerateRom_Click() {
    setContent({});
    std::array<bool, EventCount> appendSleep{};
    std::array<QString, EventCount> captions;
    for (int e = 0; e < EventCount; ++e) {
        // Each event's sleep tick and caption go to generate by index.
        appendSleep[e] = tabs_[e].CB_FillEmptieswithC4->isChecked();
        captions[e] = frameCaption(e);
    }
    const eventimage::Generated generated = eventimage::generate(routines_, appendSleep, captions);
    for (const eventimage::LogLine& line : generated.log) {
        // Empty log lines are sent as CR LF, because AppendErrorLog drops anything shorter.
        AppendErrorLog(line.text.isEmpty() ? QStringLiteral("\r\n") : line.text, line.colour);
    }
    noFunction_ = generated.noFunction;
    // The generated routines replace the typed ones and are locked. Further edits go through the
    // unlock question, which cuts the routine.
    for (int e = 0; e < EventCount; ++e) {
        setRoutine(e, generated.routines[e]);
        setLocked(e, true);
    }
    setContent(generated.image);
    moveLogCaretToEnd();
    // Without the EEPROM programmer enabled, or with at most one character of image, nothing more
    // happens. An idle programmer that is already loaded gets the new image, formatted 32 per
    // line, without being shown.
    if (!main_.EEPROMon || content_.size() <= 1)
        return;
    auto* programmer = main_.loadedForm<eeprom>(QStringLiteral("eeprom"));
    if (programmer && !programmer->transactionRunning())
        programmer->setWorkSheet(FormatEEPROMText(content_, 32));
}

void ECET::PB_Call_Click() {
    // An image of one character or less is not sent to the programmer.
    if (content_.size() <= 1)
        return;
    eeprom* programmer = quietProgrammer();
    if (!programmer)
        return;
    programmer->setWorkSheet(FormatEEPROMText(content_, 32));
    programmer->Prog->setEnabled(true);
    programmer->Verify->setEnabled(true);
    programmer->SaveEEFile->setEnabled(true);
    programmer->Label2->show();
    programmer->Label3->show();
    // Two characters make one byte: 1792 characters of image show as 896 byte(s).
    programmer->Label3->setText(QString::number(content_.size() / 2) + QStringLiteral(" byte(s)"));
    main_.showForm(programmer);
}

void ECET::PB_Load_Click() {
    eeprom* programmer = quietProgrammer();
    // Stops when no programmer is available or loadeefile_Click reports that nothing was loaded,
    // leaving the editor as it was.
    if (!programmer || !programmer->loadeefile_Click(this))
        return;
    // The worksheet was read from a file just now, which the reader held to byte text.
    const eventimage::Split split =
        eventimage::split(programmer::imageDigits(programmer->workSheet()).digits);
    // The split image and routines replace the current ones. Routines beyond the split's count
    // keep their text.
    setContent(split.image);
    for (qsizetype j = 0; j < split.routines.size(); ++j)
        setRoutine(int(j), split.routines[j]);
    // The old log belonged to the image just replaced.
    PB_ClearLog_Click();
}

void ECET::PB_Save_Click() {
    eeprom* programmer = quietProgrammer();
    if (!programmer)
        return;
    // The worksheet takes the current image, even an empty one, before the programmer's save runs.
    programmer->setWorkSheet(FormatEEPROMText(content_, 32));
    programmer->SaveEEFile_Click();
}

} // namespace krv
