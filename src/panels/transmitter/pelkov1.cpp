/*
 * Sets up the HT537 transmitter panel on top of PowerSettingPanel: the traits describe its
 * caption, status captions, bands, word boxes and configuration-file layout, and the constructor
 * adds data-rate and PLL controls to them. Each handler turns one control into the shared fields
 * and word boxes. Form_Load fills the lists with signals blocked, then calls the handlers itself
 * in order, so each word box ends up showing a word. The dwc and ebs boxes reach the low-battery
 * word through lowBatteryWordFor. updateSteps fixes the order in which the words are sent.
 */
#include "pelkov1.h"

#include "app/ismmain.h"
#include "common/numbers.h"
#include "common/typedbox.h"
#include "panels/common/frequencysetting.h"
#include "panels/common/outputpower.h"
#include "panels/common/panelwidgets.h"
#include "txwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

namespace krv {

using namespace panel;

namespace {

// The list position, not the text, is what the file stores and what tx::pllSetting receives, so
// the order of these entries matters.
QStringList maxDataRateEntries() {
    return {QStringLiteral("19.2"), QStringLiteral("38.4"), QStringLiteral("68.9"),
            QStringLiteral("115.2")};
}

TransmitterTraits pelkoV1Traits() {
    using I = ConfigItem;
    // The lists stored by index hold as many entries at every crystal.
    const int clockOutputCount = int(freq::clockOutputEntries(1.0f).size());
    const int deviationCount = int(PowerSettingPanel::deviationEntries(1.0f).size());
    const int maxDataRateCount = int(maxDataRateEntries().size());
    TransmitterTraits s;
    s.caption = QStringLiteral("HT537 transmitter control panel");
    s.sendsWscc = true;
    s.statusCaptions = {"POR", "PB1", "PB2", "PB3", "PB4", "LBD", "WK-UP", "nIRQ"};
    s.hideProcedure = &ISMmain::PelkoV1_hide;
    // Slot order follows bandOptions_ (315, 433, 868, 915 MHz). The empty first slot hides the 315
    // MHz option and makes bandClick ignore it; each other slot supplies the C1, C2, B and step
    // that bandClick copies.
    s.bands = {std::nullopt, TransmitterBand{1, 43, 1, 2.5}, TransmitterBand{2, 43, 2, 5},
               TransmitterBand{3, 30, 3, 7.5}};
    // FreqCenter_LostFocus blanks the status line before checking the typed frequency.
    s.frequencyClearsStatus = true;
    // Builds pm7 and pm6 in the power frame and moves the manual boxes one column right.
    s.autoPowerControl = true;
    // Each pair becomes a word box in this order; the first caption's width caps the others, and a
    // longer caption wraps.
    s.wordBoxes = {
        {"Ctrlw", "Configuration Setting Command:"}, {"Freqw", "Frequency Setting Command:"},
        {"OutPowerw", "Power Setting Command:"},     {"PowerMw", "Power Management Command:"},
        {"LBDw", "Low Battery Detector Command:"},   {"Wkupw", "Wake-Up Timer Command:"},
        {"Dataratew", "Data Rate Command:"},         {"TB_PLLCmd", "PLL Setting Command:"}};
    s.file.extension = QStringLiteral("tc1");
    s.file.filter = QStringLiteral("HT537 Configuration files (*.tc1);;All files (*.*)");
    s.file.banner = QStringLiteral("# KRV HT537 configuration file. Version 2.0.0");
    s.file.versionDescription = QStringLiteral("Incorrect configuration file version");
    s.file.openTitle = QStringLiteral("Load HT537 Configuration File");
    s.file.saveTitle = QStringLiteral("Save HT537 Configuration File");
    // ConfSave_Click adds ".tc1" to a chosen name that lacks it, and asks before replacing an
    // existing file of that name.
    s.file.appendsExtension = true;
    // applyConfig stores the items in this order but holds FreqCenter back until the end.
    // Crystalfreq comes after both crystal options, so NonStdCrystal is already set when the check
    // after Crystalfreq runs.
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
                    I::checkBox("pm7"),
                    I::checkBox("pm6"),
                    I::checkBox("pm5"),
                    I::checkBox("pm4"),
                    I::checkBox("pm3"),
                    I::checkBox("pm2"),
                    I::checkBox("pm1"),
                    I::checkBox("pm0"),
                    I::voltage(),
                    I::listOr("Modulation", "FSK"),
                    I::text("Revision"),
                    I::numberBox("LBD"),
                    I::numberBox("WKUPM"),
                    I::numberBox("WKUPR"),
                    I::checkBox("CB_dwc"),
                    I::checkBox("CB_ebs"),
                    I::numberBox("DATARATEDIV"),
                    I::listIndex("CB_MaxDataRate", maxDataRateCount)};
    return s;
}

} // namespace

// The base constructors have already built the word boxes from the traits, so Dataratew and
// TB_PLLCmd are fetched by name. buildDataRate must run before the connects, because it creates
// the boxes they use.
PelkoV1::PelkoV1(ISMmain& main) : PowerSettingPanel(main, pelkoV1Traits()) {
    Dataratew = wordBox(QStringLiteral("Dataratew"));
    TB_PLLCmd = wordBox(QStringLiteral("TB_PLLCmd"));
    buildDataRate();
    // The base constructor disabled the wake-up group before this box existed, and a call made
    // there reaches only the base wakeUpGroup. The box is therefore disabled here; pm1_Click later
    // enables it through the override.
    CB_dwc->setEnabled(false);
    connect(CB_dwc, &QCheckBox::stateChanged, this, [this] { CB_dwc_Click(); });
    connect(CB_ebs, &QCheckBox::stateChanged, this, [this] { CB_ebs_Click(); });
    connect(CB_MaxDataRate, &QComboBox::currentIndexChanged, this,
            [this] { CB_MaxDataRate_Click(); });
    onLeaving(DATARATEDIV, [this] { DATARATEDIV_LostFocus(); });
}

void PelkoV1::buildDataRate() {
    auto* lbd = static_cast<QGridLayout*>(LBD->parentWidget()->layout());
    CB_dwc =
        new QCheckBox(QStringLiteral("Disable Wake-up Timer Calibration"), LBD->parentWidget());
    CB_dwc->setObjectName(QStringLiteral("CB_dwc"));
    CB_ebs = new QCheckBox(QStringLiteral("Enable TX bit Synchronisation"), LBD->parentWidget());
    CB_ebs->setObjectName(QStringLiteral("CB_ebs"));
    // Rows 3 and 4 lie under the threshold row, the formula and Label38, which fill rows 0 to 2 of
    // the low-battery frame, and span its five columns.
    lbd->addWidget(CB_dwc, 3, 0, 1, 5);
    lbd->addWidget(CB_ebs, 4, 0, 1, 5);

    // Under the word column, which has room for them.
    QGroupBox* rate = addSideGroup("FrameDataRate", QStringLiteral("Data rate"));
    auto* g = static_cast<QGridLayout*>(rate->layout());
    DATARATEDIV = numberBox(rate, "DATARATEDIV", QStringLiteral("0000"), false);
    takesNumbers(DATARATEDIV);
    DATARATE = numberBox(rate, "DATARATE", QStringLiteral("000.000"), true);
    g->addWidget(new QLabel(QStringLiteral("R:"), rate), 0, 0);
    g->addWidget(DATARATEDIV, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Rate:"), rate), 1, 0);
    g->addWidget(DATARATE, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("kbps"), rate), 1, 2);
    // By this formula, R = 0 gives about 344.828 kbps and R = 255 about 1.347 kbps.
    g->addWidget(new QLabel(QStringLiteral("Data Rate = 10<sup>4</sup> / 29 / (R+1) [kbps]"), rate),
                 2, 0, 1, 3);

    QGroupBox* pll = addSideGroup("FramePLL", QStringLiteral("PLL setting"));
    auto* p = static_cast<QGridLayout*>(pll->layout());
    CB_MaxDataRate = new QComboBox(pll);
    CB_MaxDataRate->setObjectName(QStringLiteral("CB_MaxDataRate"));
    TB_PHNoise = numberBox(pll, "TB_PHNoise", QStringLiteral("-000"), true);
    p->addWidget(new QLabel(QStringLiteral("Max Datarate:"), pll), 0, 0);
    p->addWidget(CB_MaxDataRate, 0, 1);
    p->addWidget(new QLabel(QStringLiteral("kbps"), pll), 0, 2);
    p->addWidget(new QLabel(QStringLiteral("Phase Noise:"), pll), 1, 0);
    p->addWidget(TB_PHNoise, 1, 1);
    p->addWidget(new QLabel(QStringLiteral("[dBc/Hz]"), pll), 1, 2);
}

// C1, C2, F and the crystal ratio are set first, so the lists are filled for the nominal crystal
// before any handler reads them.
void PelkoV1::Form_Load() {
    beginLoad();
    C1 = 1;
    C2 = 31;
    F = 2000;
    XtalFactor = 1.0f;
    FillCLKoutList();
    fillList(ModPol, {QStringLiteral("fo + df"), QStringLiteral("fo - df")}, 0);
    FillModFreqList();
    fillFixedLists();
    {
        // The single entry is added quietly. The preference text chosen further down decides the
        // shown revision.
        const QSignalBlocker quiet(Revision);
        Revision->addItem(QStringLiteral("'A' or above"));
        Revision->setCurrentIndex(0);
    }
    fillList(Modulation, {QStringLiteral("FSK"), QStringLiteral("OOK")}, 0);
    {
        const QSignalBlocker quiet(CB_MaxDataRate);
        CB_MaxDataRate->addItems(maxDataRateEntries());
        // With no selection, CB_MaxDataRate_Click returns at once. Nothing is written until
        // position 2 is set at the end of the load step, with signals active.
        CB_MaxDataRate->setCurrentIndex(-1);
    }
    // F is reset just before the crystal handler, so that handler starts from 2000 whatever the
    // list fills did.
    F = 2000;
    StdCrystal_Click();
    {
        // Checked quietly, so the band handler runs exactly once, through the direct call that
        // follows.
        const QSignalBlocker quiet(Band433);
        Band433->setChecked(true);
    }
    Band433_Click();
    // bandClick has just shown this label; at load it stays hidden.
    LabelCalibration->setVisible(false);
    Cxtal->setCurrentText(QStringLiteral("12.5 pF"));
    FreqCenter->setText(QStringLiteral("435"));
    // Computes the frequency word for 435 MHz from the C1 and C2 that the 433 MHz band has just
    // set.
    FreqCenter_LostFocus();
    OutputPower->setCurrentIndex(0);
    // Runs the power-management handler once, so PowerMw shows a word before any box is touched.
    pm7_Click();
    WKUPM->setText(QStringLiteral("0"));
    WKUPR->setText(QStringLiteral("0"));
    // One handler reads both M and R.
    WKUPM_LostFocus();
    LBD->setText(QStringLiteral("0"));
    LBD_LostFocus();
    Revision->setCurrentText(mainWindow().Pref_PelkoRevision);
    DATARATEDIV->setText(QStringLiteral("0"));
    DATARATEDIV_LostFocus();
    // Not blocked, so this fires CB_MaxDataRate_Click and fills TB_PHNoise and TB_PLLCmd for the
    // "68.9" entry.
    CB_MaxDataRate->setCurrentIndex(2);
    // Last, because endLoad may load a configuration file, and the file's values must override
    // these defaults.
    endLoad();
}

// Same order as the word column. The power setting goes as a single byte and every other setting
// as a full word.
QList<ChipPanel::UpdateStep> PelkoV1::updateSteps() {
    return {UpdateStep::wordBox(Ctrlw),     UpdateStep::wordBox(Freqw),
            UpdateStep::byteBox(OutPowerw), UpdateStep::wordBox(PowerMw),
            UpdateStep::wordBox(LBDw),      UpdateStep::wordBox(Wkupw),
            UpdateStep::wordBox(Dataratew), UpdateStep::wordBox(TB_PLLCmd)};
}

// The base version passes zeros; this one adds the two bits kept from the dwc and ebs boxes.
long PelkoV1::lowBatteryWordFor(long threshold) const {
    return tx::lowBatteryWord(threshold, dwc, ebs);
}

QList<QWidget*> PelkoV1::wakeUpGroup() const {
    return PowerSettingPanel::wakeUpGroup() << CB_dwc;
}

// Reruns the LBD handler so that LBDw carries the new bit. If LBD does not hold an acceptable
// threshold, that handler returns and LBDw keeps its old word.
void PelkoV1::CB_dwc_Click() {
    dwc = bitOf(CB_dwc);
    LBD_LostFocus();
}

void PelkoV1::CB_ebs_Click() {
    ebs = bitOf(CB_ebs);
    LBD_LostFocus();
}

// Accepts 0 to 255; on a rejected entry DATARATED and the word keep their previous values.
void PelkoV1::DATARATEDIV_LostFocus() {
    const std::optional<long long> divider = takeWholeField(DATARATEDIV, 0, 255);
    if (!divider)
        return;
    DATARATED = long(*divider);
    DATARATE->setText(tx::dataRateText(DATARATED, XtalFactor));
    showWord(Dataratew, tx::dataRateWord(DATARATED));
}

// A negative position means the list has no selection, for example during load; nothing is written
// then.
void PelkoV1::CB_MaxDataRate_Click() {
    const int position = CB_MaxDataRate->currentIndex();
    if (position < 0)
        return;
    const tx::PllSetting setting = tx::pllSetting(position);
    TB_PHNoise->setText(setting.phaseNoise);
    TB_PLLCmd->setText(setting.word);
}

// crystalChanged calls this; DATARATED is reused, so only the text changes.
void PelkoV1::redisplayDataRate() {
    // The shown rate follows the crystal; the word does not depend on it.
    DATARATE->setText(tx::dataRateText(DATARATED, XtalFactor));
}

// applyConfig calls this after every item and the centre frequency are in place, so words that
// combine several loaded items are computed from the final values.
void PelkoV1::afterConfigItems() {
    LBD_LostFocus();
    WKUPR_LostFocus();
    DATARATEDIV_LostFocus();
}

} // namespace krv
