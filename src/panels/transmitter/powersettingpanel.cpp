/*
 * Forms the middle layer for transmitter panels that send a separate power-setting word. It adds
 * the modulation list, the low-battery and wake-up frames, and the handlers that turn list
 * positions and typed numbers into the configuration, power-setting, low-battery and wake-up
 * words. It shares the fields B, D, X, m3 and M with TransmitterPanel: bandClick sets B and
 * Cxtal_Click sets X, and rebuildConfigurationWord recombines all five whenever one changes. The
 * low-battery and wake-up controls start disabled; the pm2 and pm1 handlers in TransmitterPanel
 * enable them. Subclasses extend the panel through lowBatteryWordFor and wakeUpGroup.
 */
#include "powersettingpanel.h"

#include "common/numbers.h"
#include "common/typedbox.h"
#include "panels/common/frequencysetting.h"
#include "panels/common/outputpower.h"
#include "panels/common/panelwidgets.h"
#include "panels/common/sleepsetting.h"
#include "txwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <optional>

namespace krv {

using namespace panel;

namespace {

// The threshold starts at 2.2 V.
constexpr int LowBatteryOffset = 22;

} // namespace

PowerSettingPanel::PowerSettingPanel(ISMmain& main, TransmitterTraits traits)
    : TransmitterPanel(main, std::move(traits)) {
    // Fetched by name from the boxes that TransmitterPanel built from the traits.
    OutPowerw = wordBox(QStringLiteral("OutPowerw"));
    buildWordControls();
    connect(CLKout, &QComboBox::currentIndexChanged, this, [this] { CLKout_Click(); });
    connect(ModFreq, &QComboBox::currentIndexChanged, this, [this] { ModFreq_Click(); });
    connect(ModPol, &QComboBox::currentIndexChanged, this, [this] { ModPol_Click(); });
    connect(OutputPower, &QComboBox::currentIndexChanged, this, [this] { OutputPower_Click(); });
    // The power word carries the OOK flag, so a modulation change rebuilds it.
    connect(Modulation, &QComboBox::currentIndexChanged, this, [this] { OutputPower_Click(); });
    onLeaving(LBD, [this] { LBD_LostFocus(); });
    onLeaving(LBDV, [this] { LBDV_LostFocus(); });
    onLeaving(WKUPM, [this] { WKUPM_LostFocus(); });
    onLeaving(WKUPR, [this] { WKUPR_LostFocus(); });
    // The wake-up and low-battery boxes wait for their power-management box.
    for (QWidget* control : wakeUpGroup() + lowBatteryGroup())
        control->setEnabled(false);
}

// Rows 0 to 2 of the modulation frame already hold polarity, deviation and power, so Modulation
// takes row 3. The two new frames go in settings row 3, below the power-management frame in row 2.
void PowerSettingPanel::buildWordControls() {
    auto* modulation = OutputPower->parentWidget();
    auto* mg = static_cast<QGridLayout*>(modulation->layout());
    Label8 = new QLabel(QStringLiteral("Modulation:"), modulation);
    Label8->setObjectName(QStringLiteral("Label8"));
    Modulation = new QComboBox(modulation);
    Modulation->setObjectName(QStringLiteral("Modulation"));
    mg->addWidget(Label8, 3, 0);
    mg->addWidget(Modulation, 3, 1);

    QGroupBox* lbd = addGroup("FrameLBD", QStringLiteral("Low battery detector"), 3, 0);
    auto* lg = static_cast<QGridLayout*>(lbd->layout());
    LBD = numberBox(lbd, "LBD", QStringLiteral("0000"));
    takesNumbers(LBD);
    LBDV = numberBox(lbd, "LBDV", QStringLiteral("0.000"));
    takesNumbers(LBDV);
    lg->addWidget(new QLabel(QStringLiteral("T:"), lbd), 0, 0);
    lg->addWidget(LBD, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("V<sub>LBD</sub>:"), lbd), 0, 2);
    lg->addWidget(LBDV, 0, 3);
    lg->addWidget(new QLabel(QStringLiteral("V"), lbd), 0, 4);
    // By this formula, T = 0 gives 2.2 V and T = 31 gives 5.3 V; LowBatteryOffset holds the same
    // 2.2 V start in tenths.
    lg->addWidget(new QLabel(QStringLiteral("V<sub>lb</sub> = 2.2 + T * 0.1 [V]"), lbd), 1, 0, 1,
                  5);
    // Label38 moves from the page into this frame; pm2_Click shows it only while pm2 is unchecked.
    lg->addWidget(Label38, 2, 0, 1, 5);

    QGroupBox* wake = addGroup("FrameWakeUp", QStringLiteral("Wake-up timer"), 3, 1);
    auto* wg = static_cast<QGridLayout*>(wake->layout());
    WKUPM = numberBox(wake, "WKUPM", QStringLiteral("0000"));
    takesNumbers(WKUPM);
    WKUPM->setToolTip(QStringLiteral("Multiplier of the Wake-up timer period"));
    WKUPR = numberBox(wake, "WKUPR", QStringLiteral("0000"));
    takesNumbers(WKUPR);
    WKUPTIME = numberBox(wake, "WKUPTIME", QStringLiteral("0000.000"), true);
    Label7 = new QLabel(QStringLiteral("sec"), wake);
    Label7->setObjectName(QStringLiteral("Label7"));
    wg->addWidget(new QLabel(QStringLiteral("M:"), wake), 0, 0);
    wg->addWidget(WKUPM, 0, 1);
    wg->addWidget(new QLabel(QStringLiteral("R:"), wake), 0, 2);
    wg->addWidget(WKUPR, 0, 3);
    wg->addWidget(new QLabel(QStringLiteral("Time:"), wake), 1, 0);
    wg->addWidget(WKUPTIME, 1, 1);
    wg->addWidget(Label7, 1, 2);
    // For example, M = 10 and R = 3 give 80 ms by this formula. The shown time is worked out by
    // sleep::wakeUp, which also receives the crystal ratio.
    wg->addWidget(new QLabel(QStringLiteral("Time = M*2<sup>R</sup> [ms]"), wake), 2, 0, 1, 4);
    wg->addWidget(Label39, 3, 0, 1, 4);
    Label39->setWordWrap(true);
    Label38->setWordWrap(true);
}

void PowerSettingPanel::fillFixedLists() {
    // Filled quietly: a list starts with no selection, as the load step expects.
    const QSignalBlocker quietCxtal(Cxtal);
    Cxtal->addItems(freq::loadCapacitanceEntries());
    Cxtal->setCurrentIndex(-1);
    Cxtal->setEditText(QString());
    const QSignalBlocker quietPower(OutputPower);
    OutputPower->addItems(outputPowerEntries(8));
    OutputPower->setCurrentIndex(-1);
}

// ---- Configuration word
// ---------------------------------------------------------------------------

void PowerSettingPanel::rebuildConfigurationWord() {
    // Rebuilt from scratch each time, so the order in which handlers set B, D, X, m3 and M does
    // not matter.
    CtrlwData = tx::configurationWord(B, D, X, m3, M);
    showWord(Ctrlw, CtrlwData);
}

// A band change alters C1 and C2, so the centre frequency is shown again from F under the new
// band.
void PowerSettingPanel::CalcCtrlw() {
    rebuildConfigurationWord();
    redisplayCentreFrequency();
}

void PowerSettingPanel::FillCLKoutList() {
    fillList(CLKout, freq::clockOutputEntries(XtalFactor), 0);
}

// Always eight entries, scaled by the crystal ratio; the files store the position, so the count
// must not change.
QStringList PowerSettingPanel::deviationEntries(float xtal) {
    return freq::scaledEntries(xtal, {30, 60, 90, 120, 150, 180, 210, 240});
}

void PowerSettingPanel::FillModFreqList() {
    fillList(ModFreq, deviationEntries(XtalFactor), 0);
}

// Refilling a list leaves the position at -1 for a moment; the previous D is kept then.
void PowerSettingPanel::CLKout_Click() {
    if (CLKout->currentIndex() < 0)
        return;
    D = CLKout->currentIndex();
    rebuildConfigurationWord();
}

void PowerSettingPanel::ModFreq_Click() {
    if (ModFreq->currentIndex() < 0)
        return;
    M = ModFreq->currentIndex();
    rebuildConfigurationWord();
}

void PowerSettingPanel::ModPol_Click() {
    // Any text other than "fo + df", including an empty list during a refill, gives 1.
    m3 = ModPol->currentText() == QStringLiteral("fo + df") ? 0 : 1;
    rebuildConfigurationWord();
}

// ---- Power Setting word
// ---------------------------------------------------------------------------

void PowerSettingPanel::OutputPower_Click() {
    P = tx::powerField(OutputPower->currentText());
    // The OOK flag is set only while "OOK" is the modulation text.
    OutputwData = tx::powerSettingWord(
        P, powerBits(), Modulation->currentText() == QStringLiteral("OOK"), ookBit());
    showWord(OutPowerw, OutputwData);
}

// ---- Low battery detector
// -------------------------------------------------------------------------

long PowerSettingPanel::lowBatteryWordFor(long threshold) const {
    // The two trailing zeros stand for the dwc and ebs bits, which this panel does not have.
    return tx::lowBatteryWord(threshold, 0, 0);
}

void PowerSettingPanel::LBD_LostFocus() {
    // Accepts 0 to 31; a rejected entry leaves LBDV and LBDw unchanged.
    const std::optional<long long> field = takeWholeField(LBD, 0, 31);
    if (!field)
        return;
    const long threshold = long(*field);
    LBDV->setText(sleep::thresholdText(int(threshold), LowBatteryOffset));
    showWord(LBDw, lowBatteryWordFor(threshold));
}

void PowerSettingPanel::LBDV_LostFocus() {
    const std::optional<QString> typed = typedBoxText(LBDV);
    if (!typed)
        return;
    // The voltage is clamped and turned into T, and LBD_LostFocus then rewrites LBDV from T, so
    // the box shows the voltage that T actually encodes.
    const QString volts = sleep::clampedThresholdText(*typed);
    LBDV->setText(volts);
    LBD->setText(QString::number(sleep::thresholdField(volts, LowBatteryOffset, false)));
    LBD_LostFocus();
}

// pm2_Click enables or disables these together.
QList<QWidget*> PowerSettingPanel::lowBatteryGroup() const {
    return {LBD, LBDw, LBDV};
}

// ---- Wake-up timer
// --------------------------------------------------------------------------------

void PowerSettingPanel::WKUPM_LostFocus() {
    // Both boxes must hold typed text. sleep::wakeUp returns the M and R it actually encodes, and
    // these are written back, so the boxes match the word.
    if (!typedBoxes({WKUPM, WKUPR}))
        return;
    const sleep::WakeUp wakeUp = sleep::wakeUp(false, leadingNumber(WKUPM->text()),
                                               leadingNumber(WKUPR->text()), 0, XtalFactor, 23);
    WM = wakeUp.m;
    WR = wakeUp.r;
    WKUPM->setText(QString::number(WM));
    WKUPR->setText(QString::number(WR));
    WKUPTIME->setText(wakeUp.time);
    Label7->setText(wakeUp.unit);
    showWord(Wkupw, wakeUp.word);
}

// pm1_Click enables these together; PelkoV1 adds its dwc box to them.
QList<QWidget*> PowerSettingPanel::wakeUpGroup() const {
    return {WKUPM, WKUPR, Wkupw};
}

} // namespace krv
