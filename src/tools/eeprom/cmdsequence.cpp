/*
 * Builds the command editor window and keeps three pieces of state in step with its controls:
 * CmdSel, one row of command ticks per event plus a saved flag, and the static push-button bytes
 * PBCmd and PBCmd2. SelectDefaultEvents loads the row of the content editor's current tab
 * (CurrentTab − 1) into the check boxes, either the saved ticks or the recommended set, and
 * decodes PBCmd into the push-button controls. Save and Close writes the ticks back and sets the
 * saved flag. Each tick handler also mirrors its box into the InsertEvent row, which the content
 * editor reads when Insert is pressed. A 100 ms timer shows the unsaved-changes note while
 * bChanged is set in editor mode.
 */
#include "cmdsequence.h"

#include "app/ismmain.h"
#include "common/dialogs.h"
#include "common/leavewatch.h"
#include "common/scrollbody.h"
#include "common/typedbox.h"
#include "ecet.h"
#include "editorlayout.h"
#include "txpanel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace krv {

using namespace editorlayout;

namespace {

// One caption per command index. A null entry gets no check box, so every loop over CB_AddCmd
// skips that index.
const char* const commandCaptions[cmdsel::Numbers] = {"Configuration Setting Command",
                                                      "Frequency Setting Command",
                                                      "Power Setting Command",
                                                      "Power Management Command",
                                                      "Low Battery Detector Command",
                                                      "Data Rate Command",
                                                      "Push-Button Command",
                                                      "Wake-up Timer Command",
                                                      nullptr,
                                                      "PLL Setting Command"};

// Paints a line edit's base colour. Form_Load uses it to show the two read-only command boxes in
// the content editor's locked colour.
void setLocked(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

// The window's design width in twips; its content may ask for more with a wider font or scale.
// It is as tall as its content: nothing in it grows, so a taller window would only show empty
// space, and the unsaved-changes note would take its room from the settings rather than grow it.
constexpr int designWidth = 5650;

} // namespace

Frm_CmdSequence::Frm_CmdSequence(ISMmain& main) : main_(main) {
    setWindowTitle(QStringLiteral("Command Editor"));
    L_ControlName = named(new QLabel, "L_ControlName");
    QFont bold = L_ControlName->font();
    bold.setBold(true);
    L_ControlName->setFont(bold);
    for (int c = 0; c < cmdsel::Numbers; ++c) {
        if (commandCaptions[c])
            CB_AddCmd[c] =
                element(new QCheckBox(QString::fromLatin1(commandCaptions[c])), "CB_AddCmd", c);
    }
    PB_SelectAll = named(new QPushButton(QStringLiteral("&Select All")), "PB_SelectAll");
    PB_ClearAll = named(new QPushButton(QStringLiteral("&Clear All")), "PB_ClearAll");
    PB_SetDefaults = named(new QPushButton(QStringLiteral("Set &Recommended")), "PB_SetDefaults");
    TB_DataRate = named(new QLineEdit, "TB_DataRate");
    takesNumbers(TB_DataRate);
    TB_DataRate->setAccessibleName(QStringLiteral("Data rate"));
    Label1 = named(new QLabel(QStringLiteral("bps")), "Label1");
    TB_DataRateCmd = named(new QLineEdit, "TB_DataRateCmd");
    TB_DataRateCmd->setReadOnly(true);
    Label3 = named(new QLabel(QStringLiteral("h")), "Label3");
    TB_PBCmdValue = named(new QLineEdit, "TB_PBCmdValue");
    TB_PBCmdValue->setReadOnly(true);
    Label2 = named(new QLabel(QStringLiteral("h")), "Label2");
    for (QLineEdit* box : {TB_DataRate, TB_DataRateCmd, TB_PBCmdValue})
        fitWidth(box, 6);

    CB_Pullup = named(new QCheckBox(QStringLiteral("Switch off weak-pullup")), "CB_Pullup");
    Frm_ContExec =
        named(new QGroupBox(QStringLiteral("Continuous Event Execution for")), "Frm_ContExec");
    auto* continuous = new QHBoxLayout(Frm_ContExec);
    denseFrame(continuous);
    for (int k = 0; k < 4; ++k) {
        CB_ContinousExecution[k] =
            element(new QCheckBox(QStringLiteral("PB%1").arg(k + 1)), "CB_ContinousExecution", k);
        continuous->addWidget(CB_ContinousExecution[k]);
    }
    CB_FourthButton =
        named(new QCheckBox(QStringLiteral("Fourth Button Emulation")), "CB_FourthButton");
    Frm_DebouncingTime =
        named(new QGroupBox(QStringLiteral("De-Bouncing Time [ms]")), "Frm_DebouncingTime");
    OB_160 = named(new QRadioButton(QStringLiteral("160")), "OB_160");
    OB_40 = named(new QRadioButton(QStringLiteral("40")), "OB_40");
    OB_10 = named(new QRadioButton(QStringLiteral("10")), "OB_10");
    OB_Bypass = named(new QRadioButton(QStringLiteral("Bypass")), "OB_Bypass");
    // 160 ms is checked before any handler is connected, so this default raises no change and
    // leaves PBCmd2 alone.
    OB_160->setChecked(true);
    auto* debounce = new QVBoxLayout(Frm_DebouncingTime);
    denseFrame(debounce);
    for (QRadioButton* option : {OB_160, OB_40, OB_10, OB_Bypass})
        debounce->addWidget(option);
    PB_Save = named(new QPushButton(QStringLiteral("Sa&ve and Close")), "PB_Save");
    PB_Insert = named(new QPushButton(QStringLiteral("&Insert")), "PB_Insert");
    PB_Insert->hide();
    Label4 = named(new QLabel(QStringLiteral("Data Changed.\r\nPlease save it.\r\nUnsaved "
                                             "changes will be lost if this window is closed.")),
                   "Label4");
    Label4->setWordWrap(true);
    Label4->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    Label4->hide();
    Tmr_Datachanged = new QTimer(this);
    Tmr_Datachanged->setObjectName(QStringLiteral("Tmr_Datachanged"));
    // The note follows bChanged by polling: every 100 ms the timer shows or hides it, so each
    // handler only has to set the flag.
    Tmr_Datachanged->setInterval(100);
    // What one mode or one panel's layout hides keeps its place: the window keeps its arrangement
    // whichever is shown. The note below the buttons takes no room until it shows, so that no
    // empty space stands under them; it appears below them, moving nothing.
    for (QWidget* control : std::initializer_list<QWidget*>{CB_AddCmd[cmdsel::Pll], TB_DataRate,
                                                            Label1, TB_DataRateCmd, Label3, PB_Save,
                                                            PB_SetDefaults, PB_Insert})
        keepPlaceWhenHidden(control);

    auto* commands = column();
    for (QCheckBox* box : CB_AddCmd) {
        if (box)
            commands->addWidget(box);
    }
    commands->addStretch(1);
    auto* selection = column();
    for (QPushButton* button : {PB_SelectAll, PB_ClearAll, PB_SetDefaults})
        selection->addWidget(button);
    selection->addSpacing(2 * buttonSpacing);
    selection->addLayout(row({TB_DataRate, Label1}));
    selection->addLayout(row({TB_DataRateCmd, Label3}));
    selection->addLayout(row({TB_PBCmdValue, Label2}));
    selection->addStretch(1);
    auto* pushButton = column();
    pushButton->addWidget(CB_Pullup);
    pushButton->addWidget(Frm_ContExec);
    pushButton->addWidget(CB_FourthButton);
    pushButton->addStretch(1);
    auto* settings = new QGridLayout;
    settings->addWidget(L_ControlName, 0, 0, 1, 2);
    settings->addLayout(commands, 1, 0);
    settings->addLayout(selection, 1, 1);
    settings->addLayout(pushButton, 2, 0);
    settings->addWidget(Frm_DebouncingTime, 2, 1, Qt::AlignTop);
    // Row 3 holds nothing. Its stretch takes the spare height, so the settings in rows 0 to 2 keep
    // their natural size at the top.
    settings->setRowStretch(3, 1);
    settings->setColumnStretch(0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(windowMargins);
    layout->addLayout(settings, 1);
    layout->addLayout(row({PB_Save, PB_Insert}));
    layout->addWidget(Label4);
    // Save or Insert and the note below them stay in sight; the settings scroll where the
    // workspace is short of room.
    wrapInScrollBody(this, {.command = {PB_Save, PB_Insert, Label4}});

    for (int c = 0; c < cmdsel::Numbers; ++c) {
        if (CB_AddCmd[c])
            connect(CB_AddCmd[c], &QCheckBox::toggled, this, [this, c] { CB_AddCmd_Click(c); });
    }
    // Each push-button control owns one bit of the byte: pull-up off is bit 0, PB1 to PB4
    // continuous execution are bits 1 to 4, and fourth-button emulation is bit 7. These are the
    // same positions cmdsel::pushButtonByte uses.
    connect(CB_Pullup, &QCheckBox::toggled, this,
            [this](bool on) { pushButtonSetting_Click(0, on); });
    for (int k = 0; k < 4; ++k)
        connect(CB_ContinousExecution[k], &QCheckBox::toggled, this,
                [this, k](bool on) { pushButtonSetting_Click(k + 1, on); });
    connect(CB_FourthButton, &QCheckBox::toggled, this,
            [this](bool on) { pushButtonSetting_Click(7, on); });
    // Debounce codes 0 to 3 (160, 40, 10 ms, bypass) go into bits 5 and 6 of the byte.
    const std::pair<QRadioButton*, int> options[] = {
        {OB_160, 0}, {OB_40, 1}, {OB_10, 2}, {OB_Bypass, 3}};
    for (const auto& [option, code] : options)
        connect(option, &QRadioButton::toggled, this,
                [this, code = code](bool on) { debounce_Click(code, on); });
    connect(TB_DataRate, &QLineEdit::textChanged, this, &Frm_CmdSequence::TB_DataRate_Change);
    // Leaving the box, not each keystroke, rounds the rate to one the command can really give.
    onLeaving(TB_DataRate, [this] { TB_DataRate_LostFocus(); });
    connect(PB_SelectAll, &QPushButton::clicked, this, &Frm_CmdSequence::PB_SelectAll_Click);
    connect(PB_ClearAll, &QPushButton::clicked, this, &Frm_CmdSequence::PB_ClearAll_Click);
    connect(PB_Save, &QPushButton::clicked, this, &Frm_CmdSequence::PB_Save_Click);
    connect(PB_SetDefaults, &QPushButton::clicked, this, &Frm_CmdSequence::PB_SetDefaults_Click);
    connect(PB_Insert, &QPushButton::clicked, this, &Frm_CmdSequence::PB_Insert_Click);
    connect(Tmr_Datachanged, &QTimer::timeout, this, &Frm_CmdSequence::Tmr_Datachanged_Timer);
}

// May be null when the content editor is not loaded; every caller here handles that.
ECET* Frm_CmdSequence::editor() const {
    return main_.loadedForm<ECET>(QStringLiteral("ECET"));
}

void Frm_CmdSequence::Form_Load() {
    ECET* ecet = editor();
    // Right of the content editor, as far as the workspace allows.
    const QMdiSubWindow* editorFrame = ecet ? main_.frameOf(ecet) : nullptr;
    main_.sizeForm(this, designWidth, 0);
    if (editorFrame)
        main_.placeForm(this, 0, pixelsToTwips(editorFrame->width()));
    else
        main_.placeForm(this, 0, 0, ISMmain::PlaceRule::InView);
    // Every load starts with no saved selections. Each event therefore shows the recommended
    // commands until Save and Close stores its own.
    CmdSel = {};
    SelectDefaultEvents();
    TB_DataRate_LostFocus();
    UpdatePBCmd();
    if (ecet) {
        // The content editor unloads this window together with itself only while this flag is set.
        ecet->FrmCmdSequenceLoaded = true;
        setLocked(TB_PBCmdValue, ecet->TB_LockedColor);
        setLocked(TB_DataRateCmd, ecet->TB_LockedColor);
    }
    // The boxes set above fired their handlers, which set bChanged. A freshly loaded window counts
    // as unchanged.
    bChanged = false;
    // The layout is fixed by the panel open at load. Without TX1on the window takes the HT531
    // form, with the data-rate boxes and without the PLL command. CheckControlWindow later
    // compares this choice against the panels open at that time.
    bHT531Layout = !main_.TX1on;
    CB_AddCmd[cmdsel::Pll]->setVisible(!bHT531Layout);
    for (QWidget* control :
         {static_cast<QWidget*>(TB_DataRate), static_cast<QWidget*>(TB_DataRateCmd),
          static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label3)})
        control->setVisible(bHT531Layout);
    Tmr_Datachanged->start();
}

void Frm_CmdSequence::Form_Unload() {
    // The tab bar's selection is 1-based, so subtracting 1 clears the opened flag of the selected
    // tab.
    Tmr_Datachanged->stop();
    if (ECET* ecet = editor())
        ecet->ClearbFrmCmdSequenceOpened(ecet->selectedTab() - 1);
}

void Frm_CmdSequence::ShowInsertCommandWindow() {
    PB_Save->hide();
    PB_SetDefaults->hide();
    // Unticking runs CB_AddCmd_Click for each box that was ticked, which zeroes that command in
    // the InsertEvent row, so the one-off selection starts empty.
    PB_ClearAll_Click();
    Frm_DebouncingTime->show();
    CB_FourthButton->show();
    CB_Pullup->show();
    PB_Insert->show();
    // Only the insert row's saved flag is cleared; its ticks come from the boxes.
    ClearSequenceData(cmdsel::InsertEvent);
    main_.showForm(this);
    // Setting the text runs TB_DataRate_Change, which builds the command. LostFocus then rounds
    // the box to the rate that command gives.
    TB_DataRate->setText(QStringLiteral("9600"));
    TB_DataRate_LostFocus();
}

void Frm_CmdSequence::ShowCommandEditor() {
    SelectDefaultEvents();
    PB_Insert->hide();
    PB_Save->show();
    PB_SetDefaults->show();
    if (ECET* ecet = editor())
        ecet->SetbFrmCmdSequenceOpened(ecet->CurrentTab - 1);
    main_.showForm(this);
}

// Out-of-range indexes read as 0, which GetDataFromControlPanel treats as not selected.
short Frm_CmdSequence::GetCmdSequenceData(int event, int command) const {
    if (event < 0 || event >= cmdsel::Events || command < 0 || command >= cmdsel::Numbers)
        return 0;
    return CmdSel[event][command];
}

// Clears only the saved flag. The ticks stay, but the next SelectDefaultEvents for that event
// shows the recommended set instead.
void Frm_CmdSequence::ClearSequenceData(int event) {
    if (event >= 0 && event < cmdsel::Events)
        CmdSel[event][cmdsel::SavedFlag] = 0;
}

void Frm_CmdSequence::setBoxes(const std::array<bool, cmdsel::Numbers>& ticks) {
    for (int c = 0; c < cmdsel::Numbers; ++c) {
        if (CB_AddCmd[c])
            CB_AddCmd[c]->setChecked(ticks[c]);
    }
}

void Frm_CmdSequence::SelectDefaultEvents() {
    ECET* ecet = editor();
    // CurrentTab is 1-based; without the content editor, row 0 is used.
    const int e = ecet ? ecet->CurrentTab - 1 : 0;
    // Ticking the push-button command rebuilds the byte from the controls before they show it.
    const int stored = PBCmd;
    L_ControlName->setText(ecet ? ecet->frameCaption(e) : QString());
    PB_ClearAll_Click();
    std::array<bool, cmdsel::Numbers> ticks{};
    // A saved row is shown as stored. setBoxes runs each box's handler, which copies the ticks
    // into the InsertEvent row too.
    if (CmdSel[e][cmdsel::SavedFlag]) {
        for (int c = 0; c < cmdsel::Numbers; ++c)
            ticks[c] = CmdSel[e][c] != 0;
        setBoxes(ticks);
    } else {
        for (int c = 0; c < cmdsel::Numbers; ++c)
            ticks[c] = c != cmdsel::SavedFlag && cmdsel::recommended(e, c);
        setBoxes(ticks);
        // The handlers record ticks only in the InsertEvent row, so row e is filled here from the
        // boxes. Its saved flag stays 0, so the recommended set is chosen again next time.
        for (int c = 0; c < cmdsel::Numbers; ++c) {
            if (CB_AddCmd[c])
                CmdSel[e][c] = CB_AddCmd[c]->isChecked() ? 1 : 0;
        }
    }
    // Decoding the stored byte toggles controls whose handlers would otherwise rewrite PBCmd2.
    // Each handler still calls UpdatePBCmd, so PBCmd passes through partial values until the final
    // UpdatePBCmd below restores it.
    applyingStored_ = true;
    CB_Pullup->setChecked(stored & 1);
    Frm_DebouncingTime->show();
    Frm_ContExec->show();
    CB_FourthButton->show();
    CB_Pullup->show();
    for (int k = 0; k < 4; ++k)
        CB_ContinousExecution[k]->setChecked(stored >> (k + 1) & 1);
    QRadioButton* const debounce[] = {OB_160, OB_40, OB_10, OB_Bypass};
    // Bits 5 and 6 pick the debounce option. For example, stored 0xA3 gives 0xA3 >> 5 & 3 = 1, so
    // OB_40, with bit 0 (pull-up off), bit 1 (PB1) and bit 7 (fourth button) set. Rebuilding gives
    // 1 + 2 + 32 + 128 = 0xA3 again.
    debounce[stored >> 5 & 3]->setChecked(true);
    CB_FourthButton->setChecked(stored >> 7 & 1);
    applyingStored_ = false;
    UpdatePBCmd();
    // The rate box is reset to 9600 on every call and then rounded, as in insert mode.
    TB_DataRate->setText(QStringLiteral("9600"));
    TB_DataRate_LostFocus();
    // Resetting the window counts as no change, even though its handlers set bChanged.
    bChanged = false;
}

bool Frm_CmdSequence::CheckControlWindow() {
    // A mismatch means the panel open now is not the one the layout was chosen for at load: TX0on
    // with the HT537 layout, or TX1on with the HT531 layout.
    const bool mismatch = (main_.TX0on && !bHT531Layout) || (main_.TX1on && bHT531Layout);
    if (!mismatch)
        return true;
    ECET* ecet = editor();
    const QString editorCaption = ecet ? ecet->windowTitle() : QString();
    TxPanels panels(main_);
    // Names the panel the layout was built for.
    const QString first = panels.caption(bHT531Layout ? TxPanels::ht531() : TxPanels::ht537());
    // The editor asks: the warning is its window's.
    Dialogs::messageFor(
        ecet, QStringLiteral("Warning!\r\nData integrity can not be granted in ") + editorCaption +
                  QStringLiteral(".\r\nThe first opened control panel was ") + first +
                  QStringLiteral(".\r\n\r\nPlease reopen THIS control panel before generating "
                                 "EEPROM content or restart ") +
                  editorCaption + u'.');
    return false;
}

void Frm_CmdSequence::setPushButtonControlsEnabled(bool enabled) {
    // TB_PBCmdValue is included, so the byte's text is disabled along with the settings that make
    // it.
    QWidget* const controls[] = {Frm_ContExec, CB_FourthButton, CB_Pullup, Frm_DebouncingTime,
                                 OB_160,       OB_40,           OB_10,     OB_Bypass,
                                 TB_PBCmdValue};
    for (QWidget* control : controls)
        control->setEnabled(enabled);
    for (QCheckBox* box : CB_ContinousExecution)
        box->setEnabled(enabled);
}

void Frm_CmdSequence::CB_AddCmd_Click(int index) {
    bChanged = true;
    // Every tick change works out both enabled groups from the current ticks, not only from the
    // box that changed.
    const bool rate = CB_AddCmd[cmdsel::DataRate]->isChecked();
    TB_DataRate->setEnabled(rate);
    TB_DataRateCmd->setEnabled(rate);
    const bool pushButton = CB_AddCmd[cmdsel::PushButton]->isChecked();
    setPushButtonControlsEnabled(pushButton);
    // PBCmd is rebuilt here only while the push-button command is ticked.
    if (pushButton)
        UpdatePBCmd();
    // Only the InsertEvent row follows the boxes live. An event's own row changes only through
    // SelectDefaultEvents or Save and Close.
    CmdSel[cmdsel::InsertEvent][index] = CB_AddCmd[index]->isChecked() ? 1 : 0;
}

void Frm_CmdSequence::pushButtonSetting_Click(int bit, bool on) {
    bChanged = true;
    // PBCmd2 keeps only the user's own changes. For example, ticking Fourth Button Emulation (bit
    // 7) sets PBCmd2 |= 0x80. PBCmd is rebuilt from all the controls either way.
    if (!applyingStored_)
        PBCmd2 = on ? PBCmd2 | 1 << bit : PBCmd2 & ~(1 << bit);
    UpdatePBCmd();
}

void Frm_CmdSequence::debounce_Click(int code, bool on) {
    // Switching options fires twice, off for the old button and on for the new one; only the on
    // signal counts.
    if (!on)
        return;
    bChanged = true;
    if (!applyingStored_)
        PBCmd2 = (PBCmd2 & ~0x60) | code << 5;
    UpdatePBCmd();
}

void Frm_CmdSequence::UpdatePBCmd() {
    cmdsel::PushButtonSettings settings;
    settings.pullupOff = CB_Pullup->isChecked();
    for (int k = 0; k < 4; ++k)
        settings.continuous[k] = CB_ContinousExecution[k]->isChecked();
    // With no option checked the code is 0, the same as 160 ms.
    settings.debounce = OB_40->isChecked()       ? 1
                        : OB_10->isChecked()     ? 2
                        : OB_Bypass->isChecked() ? 3
                                                 : 0;
    settings.fourthButton = CB_FourthButton->isChecked();
    PBCmd = cmdsel::pushButtonByte(settings);
    TB_PBCmdValue->setText(cmdsel::pushButtonText(PBCmd));
}

void Frm_CmdSequence::TB_DataRate_Change() {
    bChanged = true;
    // Until the text reads as a number the command stays; leaving the box refuses it by name.
    const std::optional<QString> typed = typedTextWhileTyping(TB_DataRate);
    if (typed)
        TB_DataRateCmd->setText(cmdsel::dataRateCommand(*typed, TxPanels(main_).xtalFrequency()));
}

void Frm_CmdSequence::TB_DataRate_LostFocus() {
    // When typedBoxText gives nothing, the rate stays as typed and no rounding takes place.
    if (!typedBoxText(TB_DataRate))
        return;
    // An empty command falls back to C8FF, divider 255, the lowest rate the command can give.
    if (TB_DataRateCmd->text().isEmpty())
        TB_DataRateCmd->setText(QStringLiteral("C8FF"));
    // With a 10 MHz crystal, say, 9600 gives divider round(10e6 / 29 / 9600 − 1) = 35. The box
    // then shows round(10e6 / 29 / 36) = 9579.
    TB_DataRate->setText(QString::number(
        cmdsel::rateOfCommand(TB_DataRateCmd->text(), TxPanels(main_).xtalFrequency())));
}

void Frm_CmdSequence::PB_SelectAll_Click() {
    for (QCheckBox* box : CB_AddCmd) {
        if (box)
            box->setChecked(true);
    }
}

void Frm_CmdSequence::PB_ClearAll_Click() {
    for (QCheckBox* box : CB_AddCmd) {
        if (box)
            box->setChecked(false);
    }
}

void Frm_CmdSequence::PB_Save_Click() {
    ECET* ecet = editor();
    const int e = ecet ? ecet->CurrentTab - 1 : 0;
    // Stores the ticks for the current tab and marks them saved, so later SelectDefaultEvents
    // calls show them instead of the recommended set.
    for (int c = 0; c < cmdsel::Numbers; ++c) {
        if (CB_AddCmd[c])
            CmdSel[e][c] = CB_AddCmd[c]->isChecked() ? 1 : 0;
    }
    CmdSel[e][cmdsel::SavedFlag] = 1;
    UpdatePBCmd();
    bChanged = false;
    if (ecet)
        ecet->ClearbFrmCmdSequenceOpened(ecet->selectedTab() - 1);
    main_.hideForm(this);
}

void Frm_CmdSequence::PB_SetDefaults_Click() {
    ECET* ecet = editor();
    // Dropping the saved flag makes SelectDefaultEvents apply the recommended set. The stored
    // ticks stay in the row until they are overwritten.
    CmdSel[ecet ? ecet->CurrentTab - 1 : 0][cmdsel::SavedFlag] = 0;
    SelectDefaultEvents();
}

void Frm_CmdSequence::PB_Insert_Click() {
    if (ECET* ecet = editor()) {
        // The insert row's ticks and PBCmd2 select the words, which are appended to the selected
        // tab's routine.
        const QString words = ecet->GetDataFromControlPanel(cmdsel::InsertEvent);
        ecet->appendToRoutine(ecet->selectedTab() - 1, words.toLatin1());
    }
    main_.hideForm(this);
}

void Frm_CmdSequence::Tmr_Datachanged_Timer() {
    // The note shows only in editor mode, where Insert is hidden.
    Label4->setVisible(PB_Insert->isHidden() && bChanged);
}

} // namespace krv
