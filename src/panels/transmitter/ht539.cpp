/*
 * Runs the HT539 transmitter panel on top of TransmitterPanel. traitsOf gives the base its
 * caption, status captions, bands, word boxes and configuration-file items. The constructor then
 * adds four command boxes and four groups: low battery, wake-up, FIFO with data rate, and extended
 * features. Each control's signal reaches a handler that reads the controls, has an ht539 helper
 * build a command word and shows it in its box. Sliders hold the value each level box last read,
 * and the FIFO and data-rate words are built from those slider values. Form_Load sets the defaults
 * between beginLoad and endLoad, and the update steps send the nine word boxes.
 */
#include "ht539.h"

#include "app/ismmain.h"
#include "app/updown.h"
#include "common/numbers.h"
#include "common/typedbox.h"
#include "ht539words.h"
#include "panels/common/frequencysetting.h"
#include "panels/common/outputpower.h"
#include "panels/common/panelwidgets.h"
#include "panels/common/sleepboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <climits>

namespace krv {

using namespace panel;

namespace {

// Builds the record handed to the base constructor. The list counts are taken at crystal factor
// 1.0 so that a file's stored indexes can be checked against them.
TransmitterTraits traitsOf() {
    using I = ConfigItem;
    // The lists stored by index hold as many entries at every crystal.
    const int clockOutputCount = int(freq::clockOutputEntries(1.0f).size());
    const int deviationCount = int(ht539::deviationEntries(1.0f).size());
    const int pllBandwidthCount = int(ht539::pllBandwidthEntries().size());
    TransmitterTraits s;
    s.caption = QStringLiteral("HT539 transmitter control panel");
    s.sendsWscc = false;
    // Eight captions, one for each status indicator, listed in the order the base numbers them.
    s.statusCaptions = {"FFIT", "FFEM", "FFOV", "LBD", "WK-UP", "POR", "WK-UP", "nIRQ"};
    s.hideProcedure = &ISMmain::Harx_hide;
    // The 433 MHz band is the chip's, but the panel does not offer it.
    s.bands = {std::nullopt, TransmitterBand{1, 43, 1, 20}, TransmitterBand{8, 10, 2, 20},
               TransmitterBand{8, 11, 3, 20}};
    s.frequencyClearsStatus = true;
    s.autoPowerControl = false;
    s.wordBoxes = {{"Ctrlw", "Configuration Setting Command:"},
                   {"Freqw", "Frequency Setting Command:"},
                   {"PowerMw", "Power Management Command:"},
                   {"TB_FIFOcmd", "FIFO Setting Command"},
                   {"TB_DataRateCmd", "Data Rate Command"},
                   {"LBDw", "Low Battery and Clock Divider Command:"},
                   {"Wkupw", "Wake-Up Timer Command:"},
                   {"EWkupw", "Extended Wake-Up Timer Command:"},
                   {"EFCmd", "Extended Features Command"}};
    s.file.extension = QStringLiteral("tc2");
    s.file.filter = QStringLiteral("HT539 Configuration files (*.tc2);;All files (*.*)");
    s.file.banner = QStringLiteral("# KRV HT539 configuration file. Version 2.2.2");
    s.file.versionDescription = QStringLiteral("Incorrect configuration file version.");
    s.file.openTitle = QStringLiteral("Load HT539 Configuration File");
    s.file.saveTitle = QStringLiteral("Save HT539 Configuration File");
    s.file.appendsExtension = true;
    // Each item names a control by its object name, and the file holds them in this order. A
    // listIndex item stores the list's index and carries the entry count computed above.
    s.file.items = {I::option("StdCrystal"),
                    I::option("NonStdCrystal"),
                    I::numberBox("Crystalfreq"),
                    I::numberBox("FreqCenter"),
                    I::option("Band433"),
                    I::option("Band868"),
                    I::option("Band915"),
                    I::listIndex("CLKout", clockOutputCount),
                    I::text("Cxtal"),
                    I::listOr("ModPol", "fo - df"),
                    I::listIndex("ModFreq", deviationCount),
                    I::levelList("OutputPower", outputPowerEntries()),
                    I::checkBox("pm5"),
                    I::checkBox("pm4"),
                    I::checkBox("pm3"),
                    I::checkBox("pm2"),
                    I::checkBox("pm1"),
                    I::checkBox("pm0"),
                    I::checkBox("CB_EnFIFO"),
                    I::numberBox("TB_FIFOITLevel"),
                    I::checkBox("CB_Prescaler"),
                    I::numberBox("TB_DataRate"),
                    I::voltage(),
                    I::text("Revision"),
                    I::numberBox("LBD"),
                    I::numberBox("WKUPD"),
                    I::numberBox("WKUPM"),
                    I::numberBox("WKUPR"),
                    I::checkBox("CB_ebs"),
                    I::checkBox("CB_EnLowPowerXtal"),
                    I::checkBox("CB_512ClockTail"),
                    I::checkBox("CB_DisWUTAutocal"),
                    I::checkBox("CB_DisFIFOAutoSleep"),
                    I::checkBox("CB_EnWUonIT"),
                    I::listIndex("C_PLLBW", pllBandwidthCount)};
    return s;
}

// Creates a check box with a Latin-1 caption and an object name, owned by its parent, which
// deletes it.
QCheckBox* check(QWidget* parent, const char* name, const char* caption) {
    return named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

// Arrow keys move one step and Page Up/Down move five, within 0..maximum; the wake-up R slider,
// for example, spans 0..15.
QSlider* slider(QWidget* parent, const char* name, int maximum) {
    auto* s = named(new QSlider(Qt::Horizontal, parent), name);
    s->setRange(0, maximum);
    s->setSingleStep(1);
    s->setPageStep(5);
    return s;
}

// The arrows have no range of their own: the box's step keeps the value in its range. Together
// they are as high as their box, so that a row with arrows is no taller than one without.
UpDown* upDown(QLineEdit* buddy, QWidget* parent, const char* name) {
    // The arrows get a range far wider than any box needs, so the box's own rules decide the
    // bounds.
    auto* arrows = named(new UpDown(buddy, INT_MIN / 2, INT_MAX / 2, parent), name);
    // Integer halving keeps the two stacked arrows within the box's height; a hint of 23 px gives
    // arrows of 22 × 11 px, 22 px in all.
    const int half = buddy->sizeHint().height() / 2;
    for (QToolButton* arrow : {arrows->upArrow(), arrows->downArrow()})
        arrow->setFixedSize(2 * half, half);
    return arrows;
}

bool isOn(const QCheckBox* box) {
    // A box counts as on when its bit value is nonzero.
    return bitOf(box) != 0;
}

// Fills a list without running its handler; it starts with no selection.
void fillQuietly(QComboBox* list, const QStringList& entries) {
    const QSignalBlocker quiet(list);
    list->addItems(entries);
    // With index -1, handlers that return on a negative index do nothing until a real selection is
    // made.
    list->setCurrentIndex(-1);
}

} // namespace

// The boxes named in the traits are fetched first. The groups are built before connectHandlers,
// which connects widgets those builders create.
HT539::HT539(ISMmain& main) : TransmitterPanel(main, traitsOf()) {
    EWkupw = wordBox(QStringLiteral("EWkupw"));
    TB_FIFOcmd = wordBox(QStringLiteral("TB_FIFOcmd"));
    TB_DataRateCmd = wordBox(QStringLiteral("TB_DataRateCmd"));
    EFCmd = wordBox(QStringLiteral("EFCmd"));
    // Matches the empty first slot in the traits' band list.
    presentIf(Band433, false);
    presentIf(Frame1, false);
    pm1->setText(QStringLiteral("  Wake-up timer"));
    // Bits 1 and 0 of the status byte reach indicators 7 and 8, which nobody sees.
    status[7]->setVisible(false);
    status[8]->setVisible(false);
    buildLowBattery();
    buildWakeUp();
    buildExtendedFeatures();
    buildFifoAndDataRate();
    connectHandlers();
    // The wake-up and low-battery controls wait for their power-management box.
    for (QWidget* control : wakeUpGroup() + lowBatteryGroup())
        control->setEnabled(false);
}

// Holds the threshold box T with its arrows, the voltage it gives, and the 32 kHz sleep-clock
// switch.
void HT539::buildLowBattery() {
    QGroupBox* group = addGroup("FrameLBD", QStringLiteral("Low battery and clock divider"), 3, 0);
    auto* g = static_cast<QGridLayout*>(group->layout());
    LBD = numberBox(group, "LBD", QStringLiteral("0000"));
    takesNumbers(LBD);
    UD_LBD = upDown(LBD, group, "UD_LBD");
    LBDV = numberBox(group, "LBDV", QStringLiteral("0.000"));
    takesNumbers(LBDV);
    CB_ebs = check(group, "CB_ebs", "Enable 32 kHz clk out in sleep mode");
    g->addWidget(new QLabel(QStringLiteral("T:"), group), 0, 0);
    g->addWidget(LBD, 0, 1);
    g->addWidget(UD_LBD, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("V<sub>LBD</sub>:"), group), 0, 3);
    g->addWidget(LBDV, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("V"), group), 0, 5);
    // With T = 3 the formula gives 2.0 + 3 × 0.1 = 2.3 V.
    g->addWidget(new QLabel(QStringLiteral("V<sub>LBD</sub> = 2.0 + T * 0.1 [V]"), group), 1, 0, 1,
                 6);
    // Label38 is not created here; addWidget reparents it into this group.
    g->addWidget(Label38, 2, 0, 1, 6);
    g->addWidget(CB_ebs, 3, 0, 1, 6);
    Label38->setWordWrap(true);
}

void HT539::buildWakeUp() {
    QGroupBox* group = addGroup("FrameWakeUp", QStringLiteral("Wake-up timer"), 3, 1);
    auto* g = static_cast<QGridLayout*>(group->layout());
    WKUPM = numberBox(group, "WKUPM", QStringLiteral("0000"));
    WKUPR = numberBox(group, "WKUPR", QStringLiteral("0000"));
    WKUPD = numberBox(group, "WKUPD", QStringLiteral("0000"));
    for (QLineEdit* box : {WKUPM, WKUPR, WKUPD})
        takesNumbers(box);
    WKUPD->setToolTip(QStringLiteral("Multiplier of the Wake-up timer period"));
    UD_WakeUpM = upDown(WKUPM, group, "UD_WakeUpM");
    UD_WakeUpR = upDown(WKUPR, group, "UD_WakeUpR");
    UD_WakeUpD = upDown(WKUPD, group, "UD_WakeUpD");
    // M spans 0..16383 and R spans 0..15; D has arrows but no slider.
    SL_WakeUpM = slider(group, "SL_WakeUpM", 16383);
    SL_WakeUpR = slider(group, "SL_WakeUpR", 15);
    WKUPTIME = numberBox(group, "WKUPTIME", QStringLiteral("0000.000"), true);
    Label8 = named(new QLabel(QStringLiteral("ms"), group), "Label8");
    // Left empty here; WKUPM_LostFocus writes the exponent formula into it.
    LabelExponent = named(new QLabel(group), "LabelExponent");
    g->addWidget(new QLabel(QStringLiteral("M:"), group), 0, 0);
    g->addWidget(WKUPM, 0, 1);
    g->addWidget(UD_WakeUpM, 0, 2);
    g->addWidget(SL_WakeUpM, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("R:"), group), 1, 0);
    g->addWidget(WKUPR, 1, 1);
    g->addWidget(UD_WakeUpR, 1, 2);
    g->addWidget(SL_WakeUpR, 1, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("D:"), group), 2, 0);
    g->addWidget(WKUPD, 2, 1);
    g->addWidget(UD_WakeUpD, 2, 2);
    g->addWidget(new QLabel(QStringLiteral("Time:"), group), 3, 0);
    g->addWidget(WKUPTIME, 3, 1);
    g->addWidget(Label8, 3, 2);
    g->addWidget(LabelExponent, 3, 3, 1, 3);
    // Label39, like Label38, is moved here from wherever the base placed it.
    g->addWidget(Label39, 4, 0, 1, 6);
    Label39->setWordWrap(true);
}

void HT539::buildFifoAndDataRate() {
    // The FIFO where the revision frame of the other panels stands; the data rate across the
    // bottom, where its formula has room.
    QGroupBox* fifo = addGroup("FrameFIFO", QStringLiteral("Transmit FIFO"), 1, 1);
    auto* f = static_cast<QGridLayout*>(fifo->layout());
    CB_EnFIFO = check(fifo, "CB_EnFIFO", "Enable Transmit FIFO");
    TB_FIFOITLevel = numberBox(fifo, "TB_FIFOITLevel", QStringLiteral("0000"));
    takesNumbers(TB_FIFOITLevel);
    UD_FIFOITLevel = upDown(TB_FIFOITLevel, fifo, "UD_FIFOITLevel");
    // The slider's range is the only limit on the level that the FIFO word reads.
    SL_FIFOITLevel = slider(fifo, "SL_FIFOITLevel", ht539::MaxFifoLevel);
    f->addWidget(CB_EnFIFO, 0, 0, 1, 4);
    f->addWidget(new QLabel(QStringLiteral("FIFO IT Level"), fifo), 1, 0);
    f->addWidget(TB_FIFOITLevel, 1, 1);
    f->addWidget(UD_FIFOITLevel, 1, 2);
    f->addWidget(SL_FIFOITLevel, 2, 0, 1, 4);

    QGroupBox* rate = addGroup("FrameDataRate", QStringLiteral("Data rate"), 4, 0, 2);
    auto* r = static_cast<QGridLayout*>(rate->layout());
    CB_Prescaler = check(rate, "CB_Prescaler", "Enable Prescaler (cs)");
    TB_DataRate = numberBox(rate, "TB_DataRate", QStringLiteral("0000"));
    takesNumbers(TB_DataRate);
    UD_DataRate = upDown(TB_DataRate, rate, "UD_DataRate");
    // The slider holds the divider R that both the rate word and the shown rate use.
    SL_DataRateLevel = slider(rate, "SL_DataRateLevel", ht539::MaxDataRate);
    TB_DataRateValue = numberBox(rate, "TB_DataRateValue", QStringLiteral("000.000"), true);
    Label27 = named(new QLabel(QStringLiteral("kbps"), rate), "Label27");
    // Two rows across the panel: the divider with its slider and the prescaler, then the rate
    // with its formula.
    r->addWidget(new QLabel(QStringLiteral("R:"), rate), 0, 0);
    r->addWidget(TB_DataRate, 0, 1);
    r->addWidget(UD_DataRate, 0, 2);
    r->addWidget(SL_DataRateLevel, 0, 3);
    r->addWidget(CB_Prescaler, 0, 4);
    r->addWidget(new QLabel(QStringLiteral("Data Rate:"), rate), 1, 0);
    r->addWidget(TB_DataRateValue, 1, 1);
    r->addWidget(Label27, 1, 2);
    // With R = 0x13 = 19 and cs = 0, the formula gives 10000 / 29 / 20 ≈ 17.24 kbps; with cs = 1
    // it divides by another 8, giving ≈ 2.16 kbps.
    r->addWidget(
        new QLabel(QStringLiteral("Data Rate = 10<sup>4</sup> / 29 / (R+1) / (1+cs*7) [kbps]"),
                   rate),
        1, 3, 1, 2);
}

void HT539::buildExtendedFeatures() {
    // Beside the settings, under the word column, where the panel has room.
    QGroupBox* group = addSideGroup("FrameFeatures", QStringLiteral("Extended features"));
    auto* g = static_cast<QGridLayout*>(group->layout());
    CB_EnLowPowerXtal = check(group, "CB_EnLowPowerXtal", "Enable Low Power for Xtal");
    CB_512ClockTail = check(group, "CB_512ClockTail", "512/128 bit clock Tail");
    CB_DisWUTAutocal = check(group, "CB_DisWUTAutocal", "Disable WUT Autocalibration");
    CB_DisFIFOAutoSleep = check(group, "CB_DisFIFOAutoSleep", "Disable Autosleep on FIFO IT");
    CB_EnWUonIT = check(group, "CB_EnWUonIT", "Enable auto wake up on IT");
    // Stays empty until Form_Load fills it; until then CalcEFCmd reads entry 0.
    C_PLLBW = named(new QComboBox(group), "C_PLLBW");
    g->addWidget(CB_EnLowPowerXtal, 0, 0, 1, 2);
    g->addWidget(CB_512ClockTail, 1, 0, 1, 2);
    g->addWidget(CB_DisWUTAutocal, 2, 0, 1, 2);
    g->addWidget(CB_DisFIFOAutoSleep, 3, 0, 1, 2);
    g->addWidget(CB_EnWUonIT, 4, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("PLL bandwidth"), group), 5, 0);
    g->addWidget(C_PLLBW, 5, 1);
}

void HT539::connectHandlers() {
    // Each list handler rebuilds only the word its value belongs to.
    connect(OutputPower, &QComboBox::currentIndexChanged, this, [this] { OutputPower_Click(); });
    connect(ModPol, &QComboBox::currentIndexChanged, this, [this] { ModPol_Click(); });
    connect(ModFreq, &QComboBox::currentIndexChanged, this, [this] { ModFreq_Click(); });
    connect(CLKout, &QComboBox::currentIndexChanged, this, [this] { CLKout_Click(); });
    connect(C_PLLBW, &QComboBox::currentIndexChanged, this, [this] { CalcEFCmd(); });
    connect(CB_ebs, &QCheckBox::stateChanged, this, [this] { CB_ebs_Click(); });
    connect(CB_EnFIFO, &QCheckBox::stateChanged, this, [this] { CalcFIFOcmd(); });
    connect(CB_Prescaler, &QCheckBox::stateChanged, this, [this] { CalcDataRateCmd(); });
    for (QCheckBox* box :
         {CB_EnLowPowerXtal, CB_512ClockTail, CB_DisWUTAutocal, CB_DisFIFOAutoSleep, CB_EnWUonIT})
        connect(box, &QCheckBox::stateChanged, this, [this] { CalcEFCmd(); });
    connect(TB_FIFOITLevel, &QLineEdit::textChanged, this, [this] { TB_FIFOITLevel_Change(); });
    connect(TB_DataRate, &QLineEdit::textChanged, this, [this] { TB_DataRate_Change(); });
    // The two level boxes are read while the user types, not only when focus leaves them.
    readWhileTyping(TB_FIFOITLevel);
    readWhileTyping(TB_DataRate);

    // These boxes are only taken when focus leaves them, so half-typed numbers are not acted on.
    onLeaving(LBD, [this] { LBD_LostFocus(); });
    onLeaving(LBDV, [this] { LBDV_LostFocus(); });
    onLeaving(WKUPM, [this] { WKUPM_LostFocus(); });
    onLeaving(WKUPR, [this] { WKUPR_LostFocus(); });
    onLeaving(WKUPD, [this] { WKUPD_LostFocus(); });

    // Box and slider mirror each other; writing either with the value it holds raises nothing,
    // so each cascade ends after one round.
    const std::pair<QSlider*, QLineEdit*> wakeUpSliders[] = {{SL_WakeUpM, WKUPM},
                                                             {SL_WakeUpR, WKUPR}};
    for (const auto& [s, box] : wakeUpSliders)
        connect(s, &QSlider::valueChanged, this, [this, box](int value) {
            box->setText(QString::number(value));
            WKUPM_LostFocus();
        });
    // The FIFO and data-rate sliders write their box, and the box's change handler rebuilds the
    // word.
    connect(SL_FIFOITLevel, &QSlider::valueChanged, this,
            [this](int value) { mirrorIntoBox(TB_FIFOITLevel, QString::number(value)); });
    connect(SL_DataRateLevel, &QSlider::valueChanged, this,
            [this](int value) { mirrorIntoBox(TB_DataRate, QString::number(value)); });
    for (UpDown* arrows : {UD_WakeUpM, UD_WakeUpR, UD_WakeUpD}) {
        // Each arrow click recomputes all three wake-up values and both wake-up words.
        connect(arrows, &UpDown::UpClick, this, [this] { WKUPM_LostFocus(); });
        connect(arrows, &UpDown::DownClick, this, [this] { WKUPM_LostFocus(); });
    }
    // Rebuilds the threshold voltage and the low-battery word after each step of the arrows.
    connect(UD_LBD, &UpDown::UpClick, this, [this] { LBD_LostFocus(); });
    connect(UD_LBD, &UpDown::DownClick, this, [this] { LBD_LostFocus(); });
}

// ---- Load step ----------------------------------------------------------------------------------

void HT539::Form_Load() {
    // The crystal factor is set before the lists are filled, because the clock-output and
    // deviation entries depend on it.
    beginLoad();
    C1 = 8;
    C2 = 10;
    F = 3415;
    XtalFactor = 1.0f;
    FillCLKoutList();
    fillList(ModPol, {QStringLiteral("fo + df"), QStringLiteral("fo - df")}, 0);
    FillModFreqList();
    fillQuietly(Cxtal, freq::loadCapacitanceEntries());
    Cxtal->setEditText(QString());
    fillQuietly(OutputPower, outputPowerEntries());
    fillQuietly(Revision, {QStringLiteral("'A' or above")});
    F = 3415;
    FreqCenter->setText(QStringLiteral("868.3"));
    StdCrystal_Click();
    {
        // The band is checked without its signal, and its handler then runs exactly once.
        const QSignalBlocker quiet(Band868);
        Band868->setChecked(true);
    }
    Band868_Click();
    LabelCalibration->setVisible(false);
    Cxtal->setCurrentText(QStringLiteral("12.5 pF"));
    // This change from the filled index 0 raises the signal, so ModFreq_Click sets M and rebuilds
    // the configuration word.
    ModFreq->setCurrentIndex(2);
    OutputPower->setCurrentIndex(0);
    pm1->setCheckState(Qt::Checked);
    pm2->setCheckState(Qt::Unchecked);
    a1 = 0;
    a0 = 0;
    TB_FIFOITLevel->setText(QStringLiteral("0"));
    // 0x13 = 19 is the divider R used in the data-rate example above.
    TB_DataRate->setText(QString::number(0x13));
    CB_ebs->setCheckState(Qt::Checked);
    LBD->setText(QStringLiteral("3"));
    // Computes the voltage and low-battery word for T = 3, 2.3 V by the formula.
    LBD_LostFocus();
    WKUPM->setText(QStringLiteral("150"));
    WKUPR->setText(QStringLiteral("1"));
    WKUPD->setText(QStringLiteral("0"));
    // Normalises the defaults M = 150, R = 1, D = 0 and fills both wake-up words and the sliders.
    WKUPM_LostFocus();
    for (QCheckBox* box : {CB_EnLowPowerXtal, CB_512ClockTail, CB_DisFIFOAutoSleep})
        box->setCheckState(Qt::Checked);
    // Filled last, so the feature check boxes set above build the word with PLL entry 0; selecting
    // entry 2 then rebuilds it.
    fillList(C_PLLBW, ht539::pllBandwidthEntries(), 2);
    // Overrides the revision with the user's saved preference.
    Revision->setCurrentText(mainWindow().Pref_PelkoRevision);
    endLoad();
}

QList<ChipPanel::UpdateStep> HT539::updateSteps() {
    // One step per word box, listed in the same order as the traits' word boxes.
    QList<UpdateStep> steps;
    for (QLineEdit* box :
         {Ctrlw, Freqw, PowerMw, TB_FIFOcmd, TB_DataRateCmd, LBDw, Wkupw, EWkupw, EFCmd})
        steps << UpdateStep::wordBox(box);
    return steps;
}

// ---- Configuration word and its lists ---------------------------------------------------------

void HT539::CalcCtrlw() {
    // Packs the members set by the list handlers and by the base's handlers into one word.
    CtrlwData = ht539::configurationWord({int(B), int(P), int(X), int(m3), int(M)});
    showWord(Ctrlw, CtrlwData);
    redisplayCentreFrequency();
}

void HT539::OutputPower_Click() {
    // A list being refilled has index -1; returning keeps the last P.
    if (OutputPower->currentIndex() < 0)
        return;
    P = OutputPower->currentIndex();
    CalcCtrlw();
}

void HT539::ModPol_Click() {
    // Any other text, including an empty one, selects 1.
    m3 = ModPol->currentText() == QStringLiteral("fo + df") ? 0 : 1;
    CalcCtrlw();
}

void HT539::ModFreq_Click() {
    if (ModFreq->currentIndex() < 0)
        return;
    M = ModFreq->currentIndex();
    CalcCtrlw();
}

void HT539::FillModFreqList() {
    // The deviation entries depend on the crystal, so the list is rebuilt and reset to entry 0.
    fillList(ModFreq, ht539::deviationEntries(XtalFactor), 0);
}

void HT539::FillCLKoutList() {
    fillList(CLKout, freq::clockOutputEntries(XtalFactor), 0);
}

void HT539::redisplayDataRate() {
    // The shown rate follows the crystal; the word does not depend on it.
    TB_DataRateValue->setText(ht539::dataRateText(XtalFactor, dataRateField(), isOn(CB_Prescaler)));
}

// ---- Low battery and clock divider --------------------------------------------------------------

void HT539::CLKout_Click() {
    // Ignores the -1 index raised while the list is being refilled.
    if (CLKout->currentIndex() < 0)
        return;
    LBD_LostFocus();
}

void HT539::CB_ebs_Click() {
    ebs = isOn(CB_ebs) ? 1 : 0;
    LBD_LostFocus();
}

void HT539::LBD_LostFocus() {
    // When the box holds no whole number within 0..MaxThreshold, nothing is rewritten.
    const std::optional<long long> field = takeWholeField(LBD, 0, ht539::MaxThreshold);
    if (!field)
        return;
    const int threshold = int(*field);
    LBDV->setText(ht539::thresholdVolts(threshold));
    // A disabled clock list keeps the divider of its last selection.
    showWord(LBDw, ht539::lowBatteryWord(std::max(0, CLKout->currentIndex()), int(ebs), threshold));
}

void HT539::LBDV_LostFocus() {
    // LBD_LostFocus then rebuilds the voltage text and the word from whatever LBD holds.
    sleep::takeVoltsBox(LBDV, LBD, 20);
    LBD_LostFocus();
}

QList<QWidget*> HT539::lowBatteryGroup() const {
    // The controls the constructor disables until their power-management box enables them.
    return {LBD, LBDV, LBDw, UD_LBD};
}

// ---- Wake-up timer ------------------------------------------------------------------------------

void HT539::WKUPM_LostFocus() {
    // Does nothing until all three boxes hold typed values.
    if (!typedBoxes({WKUPM, WKUPR, WKUPD}))
        return;
    // The helper may adjust M, R and D; the boxes are rewritten so they show the values the words
    // are built from.
    const sleep::WakeUp w =
        ht539::wakeUp(leadingNumber(WKUPM->text()), leadingNumber(WKUPR->text()),
                      leadingNumber(WKUPD->text()), XtalFactor);
    WKUPM->setText(QString::number(w.m));
    WKUPR->setText(QString::number(w.r));
    WKUPD->setText(QString::number(w.d));
    WKUPTIME->setText(w.time);
    Label8->setText(w.unit);
    // With the defaults M = 150, R = 1, D = 0 the label reads M*2 to the power 1.
    LabelExponent->setText(QStringLiteral("Time = M*2<sup>%1</sup> [ms]").arg(w.r - w.d));
    showWord(Wkupw, w.word);
    // The extended word carries only M and D.
    showWord(EWkupw, ht539::extendedWakeUpWord(w.m, w.d));
    SL_WakeUpM->setValue(w.m);
    SL_WakeUpR->setValue(w.r);
}

QList<QWidget*> HT539::wakeUpGroup() const {
    return {WKUPM,      WKUPR,      WKUPD,      Wkupw,      EWkupw,
            UD_WakeUpM, UD_WakeUpR, UD_WakeUpD, SL_WakeUpM, SL_WakeUpR};
}

// ---- FIFO, data rate, extended features ---------------------------------------------------------

void HT539::TB_FIFOITLevel_Change() {
    // The word is rebuilt only when the box has passed a value to the slider.
    if (followLevelBox(TB_FIFOITLevel, SL_FIFOITLevel, ht539::MaxFifoLevel))
        CalcFIFOcmd();
}

// The slider holds the level the box last read: the box's text may be half typed.
void HT539::CalcFIFOcmd() {
    showWord(TB_FIFOcmd, ht539::fifoWord(isOn(CB_EnFIFO), SL_FIFOITLevel->value()));
}

bool HT539::followLevelBox(QLineEdit* box, QSlider* level, int maximum) {
    // Nothing is done while no typed text is available.
    const std::optional<QString> typed = typedTextWhileTyping(box);
    if (!typed)
        return false;
    const ht539::LevelBox limited = ht539::levelBox(*typed, maximum);
    // The program's own text is shown in the program's form and within the range at once; the
    // change this raises finishes the step. The user's typing is left as typed until it is taken.
    if (!isBeingTyped(box)) {
        const QString shown = limited.rewrite.value_or(*typed);
        if (shown != box->text()) {
            box->setText(shown);
            return false;
        }
    }
    // Hands the bounded value to the slider, which the FIFO and data-rate words read.
    passTypedValue(box, level, limited.field);
    return true;
}

int HT539::dataRateField() const {
    return SL_DataRateLevel->value();
}

void HT539::TB_DataRate_Change() {
    if (followLevelBox(TB_DataRate, SL_DataRateLevel, ht539::MaxDataRate))
        CalcDataRateCmd();
}

void HT539::CalcDataRateCmd() {
    // R comes from the slider, not the box, so half-typed text is never used.
    const int rate = dataRateField();
    const bool prescaler = isOn(CB_Prescaler);
    showWord(TB_DataRateCmd, ht539::dataRateWord(prescaler, rate));
    // The shown rate also depends on the crystal factor; the word does not.
    TB_DataRateValue->setText(ht539::dataRateText(XtalFactor, rate, prescaler));
}

void HT539::CalcEFCmd() {
    // An empty PLL list counts as entry 0.
    showWord(EFCmd, ht539::extendedFeaturesWord({isOn(CB_EnLowPowerXtal), isOn(CB_512ClockTail),
                                                 isOn(CB_DisWUTAutocal),
                                                 std::max(0, C_PLLBW->currentIndex()),
                                                 isOn(CB_DisFIFOAutoSleep), isOn(CB_EnWUonIT)}));
}

// ---- Configuration file and calibration ---------------------------------------------------------

void HT539::afterConfigItems() {
    // After a file is loaded, rebuilds the low-battery and wake-up words from the boxes just
    // filled.
    LBD_LostFocus();
    WKUPR_LostFocus();
}

QList<long> HT539::calibrationWords() {
    // Records whether the update mark was shown before the base computes the calibration words, so
    // calibrationFinished can put it back.
    updateMarkBeforeCalibration_ = !LabelUpdate->isHidden();
    return TransmitterPanel::calibrationWords();
}

void HT539::showCalibrationWord(long word) {
    // The synthesizer box's own handler builds the word that goes out.
    pm4->setCheckState((word & 0x10) ? Qt::Checked : Qt::Unchecked);
}

void HT539::calibrationFinished() {
    // Restores the mark to how it was before calibration, whatever happened to it meanwhile.
    LabelUpdate->setVisible(updateMarkBeforeCalibration_);
}

} // namespace krv
