/*
 * Builds the pages that radio chip panels share (wake-up timer, duty cycle, low battery, AFC, data
 * rate, data filter and FIFO) and turns what each page holds into a command word. RadioTraits
 * supplies the captions, lists, formulas and word builders that differ from chip to chip. Controls
 * that only some chips have are created only when the traits call for them, and the handlers that
 * use them test for null first. addRadioPages builds every page before connectPages wires the
 * leave, list, check and scroll handlers. Each handler stores the fields it works out in members
 * and shows its word.
 */
#include "radiopanel.h"

#include "common/leavewatch.h"
#include "common/numbers.h"
#include "common/textwidth.h"
#include "common/typedbox.h"
#include "configcontrols.h"
#include "filesupply.h"
#include "panelwidgets.h"
#include "sleepboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace krv {

using namespace panel;

namespace {

QCheckBox* pageCheckBox(QWidget* page, const QString& name, const QString& caption) {
    return named(new QCheckBox(caption, page), name);
}

// A note wraps onto several lines instead of widening its column.
QLabel* note(QWidget* page, const QString& text, const QString& name) {
    auto* label = named(new QLabel(text, page), name);
    label->setWordWrap(true);
    return label;
}

// The bar runs from 0 to maximum and is at least 22 characters wide, so each step is easy to
// reach.
QScrollBar* scrollBar(QWidget* page, const QString& name, int maximum, int value) {
    auto* bar = named(new QScrollBar(Qt::Horizontal, page), name);
    bar->setRange(0, maximum);
    bar->setValue(value);
    bar->setMinimumWidth(charactersWidth(bar, 22));
    return bar;
}

// A box and its unit on one row.
QHBoxLayout* withUnit(QWidget* box, QLabel* unit) {
    auto* row = new QHBoxLayout;
    row->addWidget(box);
    row->addWidget(unit);
    return row;
}

} // namespace

// The left column is for inputs and the right for notes. The closing stretch keeps both columns at
// the left, so extra width gathers at the right edge.
std::pair<QFormLayout*, QFormLayout*> twoColumns(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(6, frameMarginY, 6, frameMarginY);
    row->setSpacing(24);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    for (QFormLayout* column : {left, right}) {
        column->setVerticalSpacing(gridRowSpacing);
        row->addLayout(column);
    }
    row->addStretch();
    return {left, right};
}

ClockRecovery clockRecovery(const QString& text) {
    // "Fast" gives {0, 1} and "Auto" gives {1, 0}. "Slow", and any other text including an empty
    // one, gives {0, 0}.
    if (text == QStringLiteral("Fast"))
        return {0, 1};
    if (text == QStringLiteral("Auto"))
        return {1, 0};
    return {0, 0};
}

RadioPanel::RadioPanel(ISMmain& main, ChipPanelDesign design, RadioTraits traits)
    : ChipPanel(main, std::move(design)), traits_(std::move(traits)) {}

// ---- Pages ------------------------------------------------------------------------------------

void RadioPanel::addRadioPages() {
    addWakeUpPage();
    // When the duty cycle sits beside the wake-up timer, addWakeUpPage has already created DUTY
    // and enlowdc; otherwise they get a page of their own here.
    if (!traits_.dutyBesideWakeUp) {
        QWidget* page = addPage(traits_.dutyPageCaption);
        auto [inputs, notes] = twoColumns(page);
        DUTY = numberBox(page, QStringLiteral("DUTY"), QStringLiteral("0000"));
        takesNumbers(DUTY);
        // This must come before the notes row below, because addDutyRows creates enlowdc when it
        // is still null.
        addDutyRows(inputs);
        notes->addRow(new QLabel(QStringLiteral("Duty cycle = (D * 2 + 1) / M * 100 [%]"), page));
        notes->addRow(enlowdc);
    }
    addLowBatteryPage();
    addAfcPage();
    addDataRatePage();
    addDataFilterPage();
    addFifoPage();
    // Both blocks start disabled, with the notes on how to enable them visible. connectPages comes
    // last because it needs every control to exist.
    showWakeUpEnabled(false);
    showLowBatteryEnabled(false);
    connectPages();
}

void RadioPanel::addWakeUpPage() {
    QWidget* page = addPage(QStringLiteral("Wake-Up Timer"));
    auto [inputs, notes] = twoColumns(page);
    WKUPM = numberBox(page, QStringLiteral("WKUPM"), QStringLiteral("0000"));
    takesNumbers(WKUPM);
    WKUPM->setToolTip(QStringLiteral("Multiplier of the Wake-up timer period"));
    WKUPR = numberBox(page, QStringLiteral("WKUPR"), QStringLiteral("0000"));
    takesNumbers(WKUPR);
    WKUPTIME = numberBox(page, QStringLiteral("WKUPTIME"), QStringLiteral("0000.000"));
    Label8 = named(new QLabel(QStringLiteral("sec"), page), "Label8");
    Label39 = note(page,
                   QStringLiteral("The Wake-up timer can be enabled by the %1 command.")
                       .arg(traits_.enablingCommand),
                   QStringLiteral("Label39"));
    inputs->addRow(QStringLiteral("M:"), WKUPM);
    inputs->addRow(QStringLiteral("R:"), WKUPR);
    // Only the extended timer has a D box, and it takes a single character.
    if (traits_.extendedWakeUp) {
        WKUPD = numberBox(page, QStringLiteral("WKUPD"), QStringLiteral("0000"));
        takesNumbers(WKUPD);
        WKUPD->setMaxLength(1);
        inputs->addRow(QStringLiteral("D:"), WKUPD);
    }
    QHBoxLayout* period = withUnit(WKUPTIME, Label8);
    inputs->addRow(traits_.wakeUpTimeCaption, period);
    // With a separate duty page, the formula and the note go in the right-hand column and the page
    // is complete.
    if (!traits_.dutyBesideWakeUp) {
        notes->addRow(new QLabel(traits_.wakeUpFormula, page));
        notes->addRow(Label39);
        return;
    }
    // The low duty-cycle takes the right-hand column; the timer's formula follows its period,
    // so that the page, the tallest, is no taller than the timer's boxes and their note.
    period->addSpacing(12);
    period->addWidget(new QLabel(traits_.wakeUpFormula, page));
    inputs->addRow(Label39);
    // DUTY must exist before addDutyRows runs, because that method takes DUTY's page as the parent
    // of the boxes it adds.
    DUTY = numberBox(page, QStringLiteral("DUTY"), QStringLiteral("0000"));
    takesNumbers(DUTY);
    enlowdc = pageCheckBox(page, QStringLiteral("enlowdc"),
                           QStringLiteral(" Enable Low Duty-cycle operation"));
    notes->addRow(enlowdc);
    addDutyRows(notes);
}

void RadioPanel::addDutyRows(QFormLayout* column) {
    // Precondition: DUTY has already been created.
    QWidget* page = DUTY->parentWidget();
    DUTY_USEM = numberBox(page, QStringLiteral("DUTY_USEM"), QStringLiteral("0000"), true);
    DUTY_CALC = numberBox(page, QStringLiteral("DUTY_CALC"), QStringLiteral("000.000"), true);
    Label11 = named(new QLabel(QStringLiteral("%"), page), "Label11");
    if (!enlowdc)
        enlowdc = pageCheckBox(page, QStringLiteral("enlowdc"),
                               QStringLiteral(" Enable Low Duty-cycle operation"));
    column->addRow(QStringLiteral("D:"), DUTY);
    column->addRow(QStringLiteral("M:"), DUTY_USEM);
    // Beside the wake-up timer no notes column is free, so the formula itself labels the result
    // row. On a separate page it is already a note.
    column->addRow(traits_.dutyBesideWakeUp
                       ? QStringLiteral("Duty cycle = (D * 2 + 1) / M * 100 [%]")
                       : QStringLiteral("Duty cycle:"),
                   withUnit(DUTY_CALC, Label11));
}

void RadioPanel::addLowBatteryPage() {
    QWidget* page = addPage(QStringLiteral("Low Battery Detector"));
    auto [inputs, notes] = twoColumns(page);
    LBD = numberBox(page, QStringLiteral("LBD"), QStringLiteral("0000"));
    takesNumbers(LBD);
    LBDV = numberBox(page, QStringLiteral("LBDV"), QStringLiteral("0.000"));
    takesNumbers(LBDV);
    inputs->addRow(traits_.thresholdCaption, LBD);
    inputs->addRow(QStringLiteral("Threshold:"),
                   withUnit(LBDV, new QLabel(QStringLiteral("V"), page)));
    notes->addRow(new QLabel(traits_.thresholdFormula, page));
    // The 32 kHz clock bit belongs to the low-battery word, so its check box is later wired to
    // LBD_LostFocus.
    if (traits_.sleepClockOutput) {
        CB32kHz = pageCheckBox(page, QStringLiteral("CB32kHz"),
                               QStringLiteral("Enable 32 kHz clock output during sleep mode"));
        notes->addRow(CB32kHz);
    }
    Label38 = note(page,
                   QStringLiteral("The Low Battery Detector can be enabled by the %1 command.")
                       .arg(traits_.enablingCommand),
                   QStringLiteral("Label38"));
    notes->addRow(Label38);
}

void RadioPanel::addAfcPage() {
    QWidget* page = addPage(QStringLiteral("AFC"));
    auto [inputs, checks] = twoColumns(page);
    // The lists start with nothing selected and with signals blocked, so no handler runs until
    // startAfc chooses entries.
    AFCauto = chooseList(page, QStringLiteral("AFCauto"), traits_.afcModes);
    AFCres = chooseList(page, QStringLiteral("AFCres"), traits_.afcRanges);
    afcst = pageCheckBox(page, QStringLiteral("afcst"), QStringLiteral("Strobe"));
    afcfi = pageCheckBox(page, QStringLiteral("afcfi"), QStringLiteral("Enable fine mode"));
    afcoen = pageCheckBox(page, QStringLiteral("afcoen"), QStringLiteral("Output Enable"));
    afcen = pageCheckBox(page, QStringLiteral("afcen"), QStringLiteral("Enable AFC"));
    inputs->addRow(QStringLiteral("Mode :"), AFCauto);
    inputs->addRow(QStringLiteral("AFC range:"), AFCres);
    // Two rows of two, as high as the lists beside them.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(gridRowSpacing);
    grid->addWidget(afcst, 0, 0);
    grid->addWidget(afcfi, 1, 0);
    grid->addWidget(afcoen, 0, 1);
    grid->addWidget(afcen, 1, 1);
    checks->addRow(grid);
}

void RadioPanel::addDataRatePage() {
    QWidget* page = addPage(QStringLiteral("Data Rate"));
    auto [inputs, notes] = twoColumns(page);
    dataratepresc = pageCheckBox(page, QStringLiteral("dataratepresc"),
                                 QStringLiteral(" Enable prescaller (1/8)"));
    DATARATEDIV = numberBox(page, QStringLiteral("DATARATEDIV"), QStringLiteral("0000"));
    takesNumbers(DATARATEDIV);
    DATARATE = numberBox(page, QStringLiteral("DATARATE"), QStringLiteral("000.000"), true);
    Label25 = named(new QLabel(QStringLiteral("kbps"), page), "Label25");
    inputs->addRow(QStringLiteral("R:"), DATARATEDIV);
    inputs->addRow(QStringLiteral("Data Rate:"), withUnit(DATARATE, Label25));
    notes->addRow(new QLabel(traits_.rateFormula, page));
    notes->addRow(dataratepresc);
}

void RadioPanel::addDataFilterPage() {
    QWidget* page = addPage(QStringLiteral("Data Filter"));
    auto [inputs, right] = twoColumns(page);
    FILTTYPE = chooseList(page, QStringLiteral("FILTTYPE"), traits_.filterTypes);
    ClkRecMode =
        chooseList(page, QStringLiteral("ClkRecMode"),
                   {QStringLiteral("Fast"), QStringLiteral("Slow"), QStringLiteral("Auto")});
    DFILTbit5 = pageCheckBox(page, QStringLiteral("DFILTbit5"), traits_.bit5Caption);
    // The box starts checked. When the traits hide it, it is also disabled, but bitOf still reads
    // it, so a hidden box adds 1 to the data-filter word.
    DFILTbit5->setChecked(true);
    presentIf(DFILTbit5, traits_.bit5Shown);
    // The bar runs from 0 to 7 and starts at 1. Its box accepts only 1 through 7 (see
    // keepLevelInRange).
    STATEFILT = scrollBar(page, QStringLiteral("STATEFILT"), 7, 1);
    StatefiltNr = numberBox(page, QStringLiteral("StatefiltNr"), QStringLiteral("0000"));
    takesNumbers(StatefiltNr);
    inputs->addRow(QStringLiteral("Filter type:"), FILTTYPE);
    inputs->addRow(QStringLiteral("Clock Recovery mode:"), ClkRecMode);
    right->addRow(QStringLiteral("DQD parameter:"), StatefiltNr);
    right->addRow(STATEFILT);
    if (traits_.bit5Shown)
        right->addRow(DFILTbit5);
    if (traits_.wakeOnAnyInterrupt) {
        cb_ewi = pageCheckBox(page, QStringLiteral("cb_ewi"),
                              QStringLiteral("Automatic wake-up on any IT"));
        right->addRow(cb_ewi);
    }
}

void RadioPanel::addFifoPage() {
    QWidget* page = addPage(traits_.fifoPageCaption);
    QFormLayout* inputs = nullptr;
    // The right-hand column is kept in a member, so further rows can go beside the latch check
    // box.
    std::tie(inputs, fifoRight_) = twoColumns(page);
    // The FIFO level starts at 8, and the traits set the top of the range.
    ITLEVEL = scrollBar(page, QStringLiteral("ITLEVEL"), traits_.itLevelMaximum, 8);
    ITlevelNr = numberBox(page, QStringLiteral("ITlevelNr"), QStringLiteral("0000"));
    takesNumbers(ITlevelNr);
    FIFOstrt = chooseList(page, QStringLiteral("FIFOstrt"), traits_.fifoStarts);
    ffillen =
        pageCheckBox(page, QStringLiteral("ffillen"), QStringLiteral("Enable synchron latch"));
    inputs->addRow(QStringLiteral("FIFO IT level:"), ITlevelNr);
    inputs->addRow(ITLEVEL);
    inputs->addRow(QStringLiteral("FIFO fill start:"), FIFOstrt);
    fifoRight_->addRow(ffillen);
}

void RadioPanel::connectPages() {
    onLeaving(WKUPM, [this] { WKUPM_LostFocus(); });
    onLeaving(WKUPR, [this] { WKUPR_LostFocus(); });
    // Enter in D does nothing: only leaving the box takes it.
    if (WKUPD)
        onLeaving(
            WKUPD, [this] { takeWakeUp(); }, EnterKey::Stays);
    onLeaving(DUTY, [this] { DUTY_LostFocus(); });
    onLeaving(LBD, [this] { LBD_LostFocus(); });
    onLeaving(LBDV, [this] { LBDV_LostFocus(); });
    onLeaving(DATARATEDIV, [this] { DATARATEDIV_LostFocus(); });

    // The lists and check boxes call a member handler on every change of selection or state.
    // Because the lists were filled with signals blocked, building them ran no handler.
    auto onList = [this](QComboBox* box, void (RadioPanel::*handler)()) {
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, handler] { (this->*handler)(); });
    };
    auto onCheck = [this](QCheckBox* box, void (RadioPanel::*handler)()) {
        connect(box, &QCheckBox::stateChanged, this, [this, handler] { (this->*handler)(); });
    };
    onCheck(enlowdc, &RadioPanel::enlowdc_Click);
    if (CB32kHz)
        onCheck(CB32kHz, &RadioPanel::LBD_LostFocus);
    onList(AFCauto, &RadioPanel::CalcAFCw);
    onList(AFCres, &RadioPanel::CalcAFCw);
    for (QCheckBox* box : {afcst, afcfi, afcoen, afcen})
        onCheck(box, &RadioPanel::CalcAFCw);
    onCheck(dataratepresc, &RadioPanel::DATARATEDIV_LostFocus);
    onList(ClkRecMode, &RadioPanel::CalcDatafiltw);
    onList(FILTTYPE, &RadioPanel::CalcDatafiltw);
    onCheck(DFILTbit5, &RadioPanel::CalcDatafiltw);
    if (cb_ewi)
        onCheck(cb_ewi, &RadioPanel::CalcDatafiltw);
    // Each bar and its box update each other: a bar change writes the box through mirrorIntoBox,
    // and a box change passes its value to the bar through passTypedValue.
    connect(STATEFILT, &QScrollBar::valueChanged, this, [this] { STATEFILT_Change(); });
    connect(StatefiltNr, &QLineEdit::textChanged, this, [this] { StatefiltNr_Change(); });
    connect(ITLEVEL, &QScrollBar::valueChanged, this, [this] { ITLEVEL_Change(); });
    connect(ITlevelNr, &QLineEdit::textChanged, this, [this] { ITlevelNr_Change(); });
    readWhileTyping(StatefiltNr);
    readWhileTyping(ITlevelNr);
    onList(FIFOstrt, &RadioPanel::FIFOstrt_Click);
    onCheck(ffillen, &RadioPanel::CalcFIFOw);
}

void RadioPanel::showWakeUpEnabled(bool on) {
    // The casts give the braced list a single element type. WKUPD, EWkupw and Wkupw may be null
    // and are skipped when they are.
    for (QWidget* control : {static_cast<QWidget*>(WKUPM), static_cast<QWidget*>(WKUPR),
                             static_cast<QWidget*>(WKUPTIME), static_cast<QWidget*>(Wkupw),
                             static_cast<QWidget*>(WKUPD), static_cast<QWidget*>(EWkupw)})
        if (control)
            control->setEnabled(on);
    // The note on how to enable the timer shows only while the timer is off.
    Label39->setVisible(!on);
}

void RadioPanel::showLowBatteryEnabled(bool on) {
    // None of these is tested for null, so LBDw must exist before addRadioPages calls this method.
    for (QWidget* control :
         {static_cast<QWidget*>(LBD), static_cast<QWidget*>(LBDV), static_cast<QWidget*>(LBDw)})
        control->setEnabled(on);
    Label38->setVisible(!on);
}

// ---- Start-up ---------------------------------------------------------------------------------

void RadioPanel::startFirstWords() {
    // These start values agree with each other: F = 2000 is 0x7D0, so the frequency word is 0xA000
    // + 0x7D0 = 0xA7D0. With C1 = 1, C2 = 31 and XtalFactor 1.0 (a 10 MHz crystal), that is 315
    // MHz.
    C1 = 1;
    C2 = 31;
    CtrlwData = 0x8000;
    Ctrlw->setText(hexText(CtrlwData));
    FreqwData = 0xA7D0;
    Freqw->setText(hexText(FreqwData));
    F = 2000;
    XtalFactor = 1.0f;
}

void RadioPanel::startPageNumbers() {
    // The boxes copy the bars' start values, 1 for the data filter and 8 for the FIFO level.
    StatefiltNr->setText(QString::number(STATEFILT->value()));
    ITlevelNr->setText(QString::number(ITLEVEL->value()));
    Rev = 1;
}

void RadioPanel::startAfc(const QString& mode, const QString& range) {
    // An entry is selected only when its text is in the list. Otherwise the selection stays as it
    // was.
    AFCauto->setCurrentText(mode);
    AFCres->setCurrentText(range);
    afcen->setChecked(true);
    afcst->setChecked(false);
    afcfi->setChecked(true);
    afcoen->setChecked(true);
    // setChecked raises no signal when a box already has that state, so the word is computed here
    // explicitly, whatever the earlier setters triggered.
    CalcAFCw();
}

// ---- Wake-up timer, low duty-cycle, low battery
// ---------------------------------------------------

void RadioPanel::WKUPM_LostFocus() {
    takeWakeUp();
}

void RadioPanel::WKUPR_LostFocus() {
    takeWakeUp();
}

void RadioPanel::takeWakeUp() {
    const std::optional<sleep::WakeUp> taken =
        sleep::takeWakeUpBoxes({WKUPM, WKUPR, WKUPD, WKUPTIME, Label8, DUTY_USEM}, XtalFactor);
    // When the boxes are refused, the fields and words stay as they were.
    if (!taken)
        return;
    const sleep::WakeUp& w = *taken;
    WM = w.m;
    WR = w.r;
    WD = w.d;
    showWord(Wkupw, w.word);
    if (EWkupw)
        EWkupw->setText(w.extendedWord);
    // The duty cycle reads M from WKUPM, so every change to the wake-up timer recomputes it.
    DUTY_LostFocus();
}

void RadioPanel::DUTY_LostFocus() {
    const std::optional<sleep::DutyCycle> duty = sleep::takeDutyBoxes(
        {DUTY, DUTY_USEM, DUTY_CALC, WKUPM}, traits_.dutyCycleBase, int(enldc));
    if (!duty)
        return;
    DUTYC = duty->field;
    showWord(Dutyw, duty->word);
}

void RadioPanel::enlowdc_Click() {
    enldc = bitOf(enlowdc);
    DUTY_LostFocus();
}

void RadioPanel::LBD_LostFocus() {
    const std::optional<QString> typed = typedBoxText(LBD);
    if (!typed)
        return;
    const LowBattery lbd =
        traits_.lowBattery(leadingNumber(*typed), int(D), CB32kHz ? bitOf(CB32kHz) : 0);
    LBDC = lbd.field;
    // The box shows the whole field it was turned into, and the volts box shows the threshold that
    // field gives.
    LBD->setText(QString::number(lbd.field));
    showWord(LBDw, lbd.word);
    LBDV->setText(lbd.volts);
}

void RadioPanel::LBDV_LostFocus() {
    // A voltage that is accepted is turned back into LBD, then LBD_LostFocus rewrites the volts
    // from the whole field. The shown threshold is therefore always one the field can reach.
    if (sleep::takeVoltsBox(LBDV, LBD, traits_.thresholdOffset))
        LBD_LostFocus();
}

// ---- AFC, data rate, data filter ----------------------------------------------------------------

void RadioPanel::CalcAFCw() {
    AFCend = bitOf(afcen);
    AFCstd = bitOf(afcst);
    AFCfid = bitOf(afcfi);
    AFCoend = bitOf(afcoen);
    // A text missing from the list, such as the empty text before anything is selected, leaves the
    // previous field in place.
    if (const qsizetype range = traits_.afcRanges.indexOf(AFCres->currentText()); range >= 0)
        AFCresd = range;
    if (const qsizetype mode = traits_.afcModes.indexOf(AFCauto->currentText()); mode >= 0) {
        AFCautod = mode;
        // Strobe can be used only in mode 0.
        afcst->setEnabled(mode == 0);
    }
    const int word = traits_.afcWord(
        {int(AFCautod), int(AFCresd), int(AFCstd), int(AFCfid), int(AFCoend), int(AFCend)},
        int(Rev));
    // A status read switches AFC off and on again without a change for the chip.
    if (StatusReadActive)
        AFCw->setText(hexText(word));
    else
        showWord(AFCw, word);
}

void RadioPanel::DATARATEDIV_LostFocus() {
    // Under an older revision the prescaler bit is the divider's eighth bit.
    if (Rev != 1 && bitOf(dataratepresc) == 1) {
        // Without the blocker, unchecking would raise the check box's handler, which is this same
        // method.
        const QSignalBlocker quiet(dataratepresc);
        dataratepresc->setCheckState(Qt::Unchecked);
    }
    const std::optional<QString> typed = typedBoxText(DATARATEDIV);
    if (!typed)
        return;
    const DataRate rate =
        traits_.dataRate(leadingNumber(*typed), bitOf(dataratepresc) == 1, int(Rev), XtalFactor);
    DATARATED = rate.divider;
    // The box is rewritten with the divider the traits accepted.
    DATARATEDIV->setText(QString::number(rate.divider));
    DATARATE->setText(rate.kbps);
    showWord(Dataratew, rate.word);
}

void RadioPanel::CalcDatafiltw() {
    // A filter type the traits do not know leaves the previous field in place. A missing
    // wake-on-interrupt box adds a 0 bit.
    if (const auto type = traits_.filterTypeField(FILTTYPE->currentText()))
        filttyped = *type;
    showWord(Datafiltw, traits_.dataFilterWord(clockRecovery(ClkRecMode->currentText()),
                                               bitOf(DFILTbit5), int(filttyped),
                                               cb_ewi ? bitOf(cb_ewi) : 0, STATEFILT->value()));
}

void RadioPanel::STATEFILT_Change() {
    CalcDatafiltw();
    mirrorIntoBox(StatefiltNr, QString::number(STATEFILT->value()));
    showUpdateMark();
}

std::optional<double> RadioPanel::keepLevelInRange(QLineEdit* box, int top) {
    // A cleared box stands for the lowest level.
    const std::optional<QString> text = typedTextWhileTyping(box, NoNumber::EmptyKept);
    if (!text)
        return std::nullopt;
    const double typed = leadingNumber(*text);
    // Out-of-range text is kept while it is still being typed. Once typing ends it is replaced:
    // with a top of 7, "9" becomes "7" and "0" becomes "1". Returning none here keeps the
    // out-of-range value from reaching the bar.
    if (!isBeingTyped(box) && (typed > top || typed < 1)) {
        // The change this raises reads the text again.
        box->setText(QString::number(typed > top ? top : 1));
        return std::nullopt;
    }
    return typed;
}

void RadioPanel::StatefiltNr_Change() {
    if (const std::optional<double> level = keepLevelInRange(StatefiltNr, 7))
        passTypedValue(StatefiltNr, STATEFILT, sleep::wholeField(*level, 1, 7));
}

// ---- FIFO
// ----------------------------------------------------------------------------------------

void RadioPanel::ITLEVEL_Change() {
    CalcFIFOw();
    mirrorIntoBox(ITlevelNr, QString::number(ITLEVEL->value()));
    showUpdateMark();
}

void RadioPanel::ITlevelNr_Change() {
    // The FIFO level's top comes from the traits, unlike the fixed 7 of the data filter.
    const int top = traits_.itLevelMaximum;
    if (const std::optional<double> level = keepLevelInRange(ITlevelNr, top))
        passTypedValue(ITlevelNr, ITLEVEL, sleep::wholeField(*level, 1, top));
}

void RadioPanel::FIFOstrt_Click() {
    const auto field = traits_.fifoStartField(FIFOstrt->currentText());
    // A start entry the traits do not know changes nothing.
    if (!field)
        return;
    fflogicd = *field;
    // The latch check box and the FIFO reset are usable only when the chosen fill start allows the
    // synchron latch.
    const bool latch = synchronLatchAvailable();
    ffillen->setEnabled(latch);
    FFreset->setEnabled(latch);
    CalcFIFOw();
}

void RadioPanel::CalcFIFOw() {
    FFcmd_value = fifoWordValue();
    FIFOw->setText(hexText(FFcmd_value));
    if (!takeSuppressUpdateMark())
        showUpdateMark();
    afterFifoWord();
}

void RadioPanel::ConfSave_Click() {
    // The file holds the values in force: what the user typed and did not leave counts as left.
    takeTyping();
    const ConfigFileType& type = configFileType();
    const QString path = chooseConfigFile(type, true, this);
    // An empty path means the user cancelled, and nothing is written. Lines end in CRLF.
    if (!path.isEmpty())
        saveConfigFile(type, path, collectConfigValues(*this, mainWindow(), type.items),
                       QStringLiteral("\r\n"), this);
}

void RadioPanel::ConfLoad_Click() {
    const ConfigFileType& type = configFileType();
    const QString path = chooseConfigFile(type, false, this);
    if (path.isEmpty())
        return;
    const std::optional<ConfigValues> loaded =
        loadConfigFile(type, path, QStringLiteral("\r\n"), this);
    if (!loaded)
        return;
    // A running status read ticks AFC back on at its end and owns the line meanwhile: the file
    // takes effect after it.
    whenCommStateFree([this, values = *loaded] {
        applyConfig(values);
        applyFileVoltage(mainWindow(), Statusline, this, fileVoltage(values));
    });
}

} // namespace krv
