/*
 * Runs the HT531 test-mode window. The delta-sigma switch, the Auto/Manual mode and a gearbox
 * state of 0..15 combine into one test word shown in Test0w. Send Command sends "S2" with that
 * word. Read State holds CommState and runs a read of several steps, one line for each 200 ms tick
 * of SRtimeout, until read_ reports it finished. Both actions run through wait_. Form_Load sets
 * MivraV2testOn on the main window, and Form_Unload clears it after stopping the timer, the read
 * and the hold.
 */
#include "mivrav2test.h"

#include "app/ismmain.h"
#include "common/leavewatch.h"
#include "common/numbers.h"
#include "common/scrollbody.h"
#include "common/textwidth.h"
#include "common/typedbox.h"
#include "panels/common/chippanel.h"
#include "panels/common/commstatewait.h"
#include "panels/common/panelwidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace krv {

namespace {

// Sets an object name and returns the same widget, so creation and naming fit in one expression.
template <typename T> T* name(T* widget, const char* objectName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

} // namespace

MivraV2test::MivraV2test(ISMmain& main) : main_(main), wait_(new CommStateWait(main, this)) {
    setWindowTitle(QStringLiteral("HT531 transmitter test mode"));
    auto* outer = new QVBoxLayout(this);

    Frame2 = name(new QGroupBox(QStringLiteral("FSK Modulator"), this), "Frame2");
    DSen = name(new QCheckBox(QStringLiteral("Enable Delta Sigma modulation"), Frame2), "DSen");
    auto* modulator = new QVBoxLayout(Frame2);
    modulator->addWidget(DSen);
    outer->addWidget(Frame2);

    Frame1 = name(new QGroupBox(QStringLiteral("Antenna Tuning"), this), "Frame1");
    Auto = name(new QRadioButton(QStringLiteral("Auto"), Frame1), "Auto");
    Manual = name(new QRadioButton(QStringLiteral("Manual"), Frame1), "Manual");
    Label3 = name(new QLabel(QStringLiteral("Set State:"), Frame1), "Label3");
    // Starts at 7, as the scroll bar does.
    GearBoxData = name(new QLineEdit(QStringLiteral("7"), Frame1), "GearBoxData");
    takesNumbers(GearBoxData);
    fitToText(GearBoxData, QStringLiteral("000"));
    GearBoxScroll = name(new QScrollBar(Qt::Horizontal, Frame1), "GearBoxScroll");
    GearBoxScroll->setRange(0, 15);
    GearBoxScroll->setValue(7);
    // A character's width for each of its sixteen states, whatever the font.
    GearBoxScroll->setMinimumWidth(charactersWidth(GearBoxScroll, 16));
    ReadGearbox = name(new QPushButton(QStringLiteral("Read State"), Frame1), "ReadGearbox");
    GearboxValue = name(new QLineEdit(QStringLiteral("---"), Frame1), "GearboxValue");
    GearboxValue->setReadOnly(true);
    fitToText(GearboxValue, QStringLiteral("0000"));
    auto* tuning = new QGridLayout(Frame1);
    tuning->addWidget(Auto, 0, 0);
    tuning->addWidget(ReadGearbox, 0, 1);
    tuning->addWidget(GearboxValue, 0, 2);
    tuning->addWidget(Manual, 1, 0);
    tuning->addWidget(Label3, 1, 1);
    tuning->addWidget(GearBoxData, 1, 2);
    tuning->addWidget(GearBoxScroll, 2, 1, 1, 2);
    outer->addWidget(Frame1);

    auto* command = new QGridLayout;
    Label4 = name(new QLabel(QStringLiteral("Test Command:"), this), "Label4");
    Test0w = name(new QLineEdit(this), "Test0w");
    Test0w->setReadOnly(true);
    fitToText(Test0w, QStringLiteral("DDDD"));
    LabelUpdate = name(new QLabel(QStringLiteral("Test Commad modified!"), this), "LabelUpdate");
    panel::emphasiseMark(LabelUpdate);
    Update = name(new QPushButton(QStringLiteral("Send Command"), this), "Update");
    command->addWidget(Label4, 0, 0);
    command->addWidget(Test0w, 0, 1);
    command->addWidget(LabelUpdate, 1, 0);
    command->addWidget(Update, 1, 1);
    outer->addStretch();
    outer->addLayout(command);
    // The test command and its Send stay in sight; the settings above scroll where the
    // workspace has too little room for them.
    wrapInScrollBody(this, {.command = {command}});

    // Its interval is set each time a read starts.
    SRtimeout = new QTimer(this);
    SRtimeout->setObjectName(QStringLiteral("SRtimeout"));

    connect(DSen, &QCheckBox::toggled, this, &MivraV2test::DSen_Click);
    // The two options change together: the one that becomes selected runs its handler, once per
    // change of mode.
    connect(Auto, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Auto_Click();
    });
    connect(Manual, &QRadioButton::toggled, this, [this](bool selected) {
        if (selected)
            Manual_Click();
    });
    connect(GearBoxScroll, &QScrollBar::valueChanged, this, &MivraV2test::GearBoxScroll_Change);
    connect(ReadGearbox, &QPushButton::clicked, this, &MivraV2test::ReadGearbox_Click);
    connect(Update, &QPushButton::clicked, this, &MivraV2test::Update_Click);
    connect(SRtimeout, &QTimer::timeout, this, &MivraV2test::SRtimeout_Timer);
    onLeaving(GearBoxData, [this] { GearBoxData_LostFocus(); });
}

void MivraV2test::Form_Load() {
    // Defaults: delta-sigma on and Auto mode, set quietly and then applied once by Auto_Click.
    main_.MivraV2testOn = true;
    dsoff = 0;
    {
        const QSignalBlocker quiet(DSen);
        DSen->setChecked(true);
    }
    d4 = 0;
    {
        const QSignalBlocker quiet(Auto);
        Auto->setChecked(true);
    }
    d5 = 0x20;
    // Takes the state from the box's starting text.
    GBdata = testmode::typedState(GearBoxData->text());
    Auto_Click();
}

void MivraV2test::Form_Unload() {
    // Set first, so that a send returning after unload touches nothing.
    unloaded_ = true;
    SRtimeout->stop();
    wait_->clear();
    read_.stop();
    hold_.release();
    main_.MivraV2testOn = false;
}

// ---- The test word ------------------------------------------------------------------------------

void MivraV2test::rebuild() {
    // Each rebuild shows the modified mark, which stays until a send succeeds.
    Test0w->setText(hexText(testmode::testWord(dsoff == 0, d4 != 0, int(GBdata))));
    LabelUpdate->setVisible(true);
}

void MivraV2test::DSen_Click() {
    // An unchecked box gives 0x80, and the word is built with delta-sigma off.
    dsoff = DSen->isChecked() ? 0 : 0x80;
    rebuild();
}

void MivraV2test::Auto_Click() {
    const bool automatic = Auto->isChecked();
    // Manual mode gives 0x10. Reading the state is possible only in Auto, and setting it only in
    // Manual.
    d4 = automatic ? 0 : 0x10;
    ReadGearbox->setEnabled(automatic);
    GearboxValue->setEnabled(automatic);
    GearBoxScroll->setEnabled(!automatic);
    GearBoxData->setEnabled(!automatic);
    Label3->setEnabled(!automatic);
    rebuild();
}

void MivraV2test::Manual_Click() {
    // Auto_Click reads both options, so one handler serves either.
    Auto_Click();
}

void MivraV2test::GearBoxData_KeyPress() {
    // Returns when no typed text is ready.
    const std::optional<QString> typed = typedBoxText(GearBoxData);
    if (!typed)
        return;
    GBdata = testmode::typedState(*typed);
    if (StatusLine* line = mivraStatusLine())
        line->setText(QStringLiteral(" "));
    GearBoxData->setText(QString::number(GBdata));
    // If the value changes, the scroll bar's handler rebuilds the word a second time with the same
    // state.
    GearBoxScroll->setValue(int(GBdata));
    rebuild();
}

void MivraV2test::GearBoxData_LostFocus() {
    GearBoxData_KeyPress();
}

void MivraV2test::GearBoxScroll_Change() {
    GearBoxData->setText(QString::number(GearBoxScroll->value()));
    // Takes the scroll bar's value, which is always within 0..15.
    GBdata = GearBoxScroll->value();
    rebuild();
}

// ---- Sending and reading -----------------------------------------------------------------------

void MivraV2test::refuse() {
    showMivraFault();
    // The answer is kept in back.
    back = Dialogs::message(QStringLiteral("Commport not available, please open commport. Control "
                                           "words were not updated."),
                            Dialogs::defaultTitle(), Dialogs::Icon::Exclamation,
                            Dialogs::Buttons::Ok, this);
}

void MivraV2test::Update_Click() {
    wait_->run([this] { sendTestWord(); });
}

void MivraV2test::sendTestWord() {
    if (!main_.boardPortOpen()) {
        refuse();
        return;
    }
    LabelUpdate->setVisible(false);
    // Checked after the send returns: if the window was deleted or unloaded meanwhile, nothing
    // more is done.
    QPointer<MivraV2test> self(this);
    const SendResult result =
        main_.Send_To_LoadBoard(QStringLiteral("S2") + Test0w->text() + QStringLiteral("\r\n"));
    if (!self || unloaded_)
        return;
    if (!result.ok()) {
        // The chip may not have the word: it still needs sending.
        LabelUpdate->setVisible(true);
        showMivraFault();
    }
}

void MivraV2test::ReadGearbox_Click() {
    wait_->run([this] { startRead(); });
}

void MivraV2test::startRead() {
    if (!main_.boardPortOpen()) {
        refuse();
        return;
    }
    GearboxValue->setText(QStringLiteral("...."));
    SRtimeout->stop();
    // One read step every 200 ms.
    SRtimeout->setInterval(200);
    // The hold is kept until the read finishes or fails.
    hold_ = main_.CommState.take();
    lastLevel_.clear();
    // The read's word carries gearbox state 0. If any opening line fails, failRead has already
    // stopped everything.
    for (const QString& line : read_.begin(testmode::testWord(dsoff == 0, d4 != 0, 0)))
        if (!sendReadLine(line))
            return;
    SRtimeout->start();
    LabelUpdate->setVisible(false);
}

void MivraV2test::SRtimeout_Timer() {
    // A tick that comes while the step before still waits for its reply is skipped.
    if (sending_ || !read_.running())
        return;
    const testmode::TuningRead::Step step = read_.tick(lastLevel_);
    if (!step.shown.isEmpty())
        GearboxValue->setText(step.shown);
    if (step.finished) {
        SRtimeout->stop();
        hold_.release();
        return;
    }
    hold_.setStep(read_.step());
    const std::optional<SendResult> result = sendReadLine(step.line);
    // Only the reply to "ri" gives a level, the single character at index 6 of the last reply,
    // which the next tick reads.
    if (result && step.line == QStringLiteral("ri"))
        lastLevel_ = result->Last15.mid(6, 1);
}

std::optional<SendResult> MivraV2test::sendReadLine(const QString& line) {
    QPointer<MivraV2test> self(this);
    // While a send is pending, timer ticks return at once.
    sending_ = true;
    const SendResult result = main_.Send_To_LoadBoard(line + QStringLiteral("\r\n"));
    // If the window went away during the send, sending_ is left set and nothing else is touched.
    if (!self || unloaded_)
        return std::nullopt;
    sending_ = false;
    if (!result.ok()) {
        failRead(result);
        return std::nullopt;
    }
    return result;
}

void MivraV2test::failRead(const SendResult& result) {
    SRtimeout->stop();
    read_.stop();
    GearboxValue->setText(QStringLiteral("---"));
    // A read the user ended shows no fault.
    if (!result.endedByUser())
        showMivraFault();
    hold_.release();
}

StatusLine* MivraV2test::mivraStatusLine() const {
    // Empty while the MivraV2 panel is not loaded, so status-line writes are skipped.
    auto* panel = main_.loadedForm<ChipPanel>(QStringLiteral("MivraV2"));
    return panel ? panel->Statusline : nullptr;
}

void MivraV2test::showMivraFault() {
    if (StatusLine* line = mivraStatusLine())
        line->showCommunicationFault();
}

} // namespace krv
