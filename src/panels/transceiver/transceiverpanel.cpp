/*
 * Builds the HC913 and HC916 transceiver control panel on top of RadioPanel. designOf and
 * transceiverTraits give the base the chip's captions, status texts and the callbacks that turn
 * typed values into command words. The constructor then lays out the settings frames, the command
 * word boxes, the shared radio pages and the chip's own pages before wiring the handlers. The chip
 * chosen at construction decides which widgets exist: only the HC916 gets the PLL controls, the
 * PLL and pattern word boxes and the pattern page, and only the HC913 shows the 315 MHz band.
 */
#include "transceiverpanel.h"

#include "app/ismmain.h"
#include "common/charfilter.h"
#include "common/hextext.h"
#include "common/typedbox.h"
#include "panels/common/outputpower.h"
#include "panels/common/panelwidgets.h"
#include "panels/common/sleepsetting.h"
#include "trxfrequency.h"
#include "trxwords.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace krv {

using namespace panel;

namespace {

// Gathers the fixed texts and settings RadioPanel needs for this family. The two chips differ only
// in the stored hide procedure: HC913 takes YambleV3_hide and every other chip takes Zenth_hide.
ChipPanelDesign designOf(trx::Chip chip) {
    ChipPanelDesign d;
    d.family = ChipPanelDesign::Family::Transceiver;
    d.updateClosedText = QStringLiteral(
        "Commport not available, please open commport. Control commands were not updated.");
    d.latchClosedText =
        QStringLiteral("Commport not available, please open commport. FIFO was not reset.");
    d.handlesSupply = true;
    d.afcOffWords = 2;
    d.offsetBits = 5;
    d.statusCaptions = {"FF IT", "POR", "FF OV", "WK-UP", "EXT", "LBD", "FF EM", "DRSSI",
                        "DQD",   "CRL", "ATGL",  "SGN",   "OF3", "OF2", "OF1",   "OF0"};
    d.hideProcedure = chip == trx::Chip::HC913 ? &ISMmain::YambleV3_hide : &ISMmain::Zenth_hide;
    d.linkTestWindows = {QStringLiteral("Frm_YambleRfLinkTest")};
    return d;
}

// Each callback takes what the user typed and returns the field, its display text and the command
// word together, so the base never works out the chip's bit layout itself. Int parameters the
// transceiver has no use for are left unnamed and ignored.
RadioTraits transceiverTraits(trx::Chip chip) {
    RadioTraits t;
    t.wakeUpFormula = QStringLiteral("Twake-up = M * 2^R [ms]");
    t.wakeUpTimeCaption = QStringLiteral("Twake-up:");
    t.dutyPageCaption = QStringLiteral("Low Duty-Cycle");
    t.dutyCycleBase = trx::DutyCycleBase;
    t.enablingCommand = QStringLiteral("Power Management");
    t.thresholdCaption = QStringLiteral("LBD:");
    t.thresholdFormula = QStringLiteral("Vlb = 2.2 V + LBD * 0.1 V");
    t.thresholdOffset = trx::ThresholdOffset;
    // The typed threshold becomes a whole field bounded by 0 and 31, the width lowBatteryWord
    // keeps with its 0x1F mask. For example, divider 1 and field 10 give 0xC000 + 0x20 + 0x0A =
    // 0xC02A.
    t.lowBattery = [](double typed, int divider, int) {
        LowBattery lbd;
        lbd.field = sleep::wholeField(typed, 0, 31);
        lbd.volts = sleep::thresholdText(lbd.field, trx::ThresholdOffset);
        lbd.word = trx::lowBatteryWord(divider, lbd.field);
        return lbd;
    };
    t.afcModes = trx::lists::afcMode();
    t.afcRanges = trx::lists::afcRange();
    t.afcWord = [](const AfcFields& f, int) {
        return trx::afcWord(f.mode, f.range, f.strobe, f.fine, f.outputEnable, f.enable);
    };
    t.rateFormula = QStringLiteral("Fosc  ->  1/29  ->  1/8 Presc.  ->  1/(R+1)");
    // The divider is bounded by 0 and 127 to fit the seven bits dataRateWord keeps. The shown rate
    // and the word both come from rate.divider, so the text and the word always agree.
    t.dataRate = [](double typed, bool prescaler, int, float xtal) {
        DataRate rate;
        rate.divider = sleep::wholeField(typed, 0, 127);
        rate.kbps = trx::dataRateText(rate.divider, prescaler, xtal);
        rate.word = trx::dataRateWord(prescaler ? 1 : 0, rate.divider);
        return rate;
    };
    t.filterTypes = trx::lists::filterType();
    // filterTypeField gives -1 for text that is not in the list, and that becomes an empty
    // optional so the base can tell an unknown entry from a real field.
    t.filterTypeField = [](const QString& text) -> std::optional<int> {
        const int field = trx::filterTypeField(text);
        if (field < 0)
            return std::nullopt;
        return field;
    };
    t.bit5Caption = QStringLiteral("Not used (bit5)");
    // Only the auto and fast clock recovery bits, bit 5, the filter type and the DQD value reach
    // the word; the remaining int argument is ignored.
    t.dataFilterWord = [](const ClockRecovery& cr, int bit5, int type, int, int dqd) {
        return trx::dataFilterWord(cr.autoBit, cr.fastBit, bit5, type, dqd);
    };
    t.fifoPageCaption =
        chip == trx::Chip::HC913 ? QStringLiteral("FIFO Buffer") : QStringLiteral("FIFO and Reset");
    // 15 is the largest value the four-bit level field of fifoWord can hold.
    t.itLevelMaximum = 15;
    t.fifoStarts = trx::lists::fifoStart();
    // Unlike the filter type, the FIFO start field is the entry's plain index: Synchron pattern
    // gives 0 and Always gives 1.
    t.fifoStartField = [](const QString& text) -> std::optional<int> {
        const int field = trx::entryIndex(trx::lists::fifoStart(), text);
        if (field < 0)
            return std::nullopt;
        return field;
    };
    return t;
}

// Creates a caption owned by parent. The object name is set only when one is given, so most
// captions stay unnamed.
QLabel* label(QWidget* parent, const QString& text, const QString& name = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace

// The builders run in this order because each one uses what the earlier ones made. buildPages
// reaches FIFOstrt and the FIFO column, which must already exist, and compactCommonControls needs
// the two frequency boxes made in buildSettings.
TransceiverPanel::TransceiverPanel(ISMmain& main, trx::Chip chip)
    : RadioPanel(main, designOf(chip), transceiverTraits(chip)), chip_(chip) {
    setWindowTitle(chip == trx::Chip::HC913 ? QStringLiteral("HC913 Transceiver control panel")
                                            : QStringLiteral("HC916 Transceiver control panel"));
    buildSettings();
    buildWordBoxes();
    addRadioPages();
    buildPages();
    connectHandlers();
    compactCommonControls(FreqCenter, FreqStep);
}

void TransceiverPanel::buildSettings() {
    // The frames stand beside the word column: crystal and band, the power bits across both,
    // then the transmitter beside the receiver.
    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("Settings"));
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(0, 0, 0, 0);
    placeFramesBesideWords(settings);

    auto* crystal = named(new QGroupBox(QStringLiteral("Crystal"), settings), "FrameCrystal");
    auto* cg = denseGrid(crystal);
    addCrystalRows(crystal, cg, 2);
    // The rows from 2 down hold the load capacitance, the clock output and the revision.
    cg->addWidget(label(crystal, QStringLiteral("Crystal load capacitance:")), 2, 0);
    Cxtal = chooseList(crystal, QStringLiteral("Cxtal"));
    cg->addWidget(Cxtal, 2, 1, 1, 2);
    auto* clockLabel = label(crystal, QStringLiteral("Clock output:"));
    cg->addWidget(clockLabel, 3, 0);
    CLKout = chooseList(crystal, QStringLiteral("CLKout"));
    cg->addWidget(CLKout, 3, 1);
    cg->addWidget(label(crystal, QStringLiteral("MHz")), 3, 2);
    // The revision is one row with its caption, not a frame of its own around one list.
    Frame1_11 = named(new QWidget(crystal), "Frame1_11");
    auto* rg = new QHBoxLayout(Frame1_11);
    rg->setContentsMargins(0, 0, 0, 0);
    rg->addWidget(
        label(Frame1_11, QStringLiteral("Select revision:"), QStringLiteral("Label1_11")));
    Revision = chooseList(Frame1_11, QStringLiteral("Revision"));
    // The placeholder shows while no entry is chosen, which is the state fillLists leaves after
    // loading.
    Revision->setPlaceholderText(QStringLiteral("'A' or above"));
    rg->addWidget(Revision);
    rg->addStretch();
    cg->addWidget(Frame1_11, 4, 0, 1, 3);
    grid->addWidget(crystal, 0, 0);

    auto* bandFrame = named(new QGroupBox(QStringLiteral("Frequency band"), settings), "FrameBand");
    auto* bg = denseGrid(bandFrame);
    Band315 = named(new QRadioButton(QStringLiteral("315 MHz"), bandFrame), "Band315");
    Band433 = named(new QRadioButton(QStringLiteral("433 MHz"), bandFrame), "Band433");
    Band868 = named(new QRadioButton(QStringLiteral("868 MHz"), bandFrame), "Band868");
    Band915 = named(new QRadioButton(QStringLiteral("915 MHz"), bandFrame), "Band915");
    // The group makes the four band buttons exclusive. The default band is 315 MHz on the HC913
    // and 433 MHz on the HC916, the lowest band each chip shows.
    bandGroup_ = new QButtonGroup(this);
    for (QRadioButton* b : {Band315, Band433, Band868, Band915})
        bandGroup_->addButton(b);
    (chip_ == trx::Chip::HC913 ? Band315 : Band433)->setChecked(true);
    // Band315 is created for both chips, and the configuration file lists it for both, but
    // presentIf ties it to the HC913.
    presentIf(Band315, chip_ == trx::Chip::HC913);
    // The HC913's four bands in two rows, the HC916's three in one.
    auto* bands = new QGridLayout;
    bands->setHorizontalSpacing(12);
    const QList<QRadioButton*> shownBands = chip_ == trx::Chip::HC913
                                                ? QList{Band315, Band433, Band868, Band915}
                                                : QList{Band433, Band868, Band915};
    const int perRow = chip_ == trx::Chip::HC913 ? 2 : 3;
    // Row and column come from the index. On the HC913, 433 MHz at i = 1 goes to row 0, column 1,
    // and 868 MHz at i = 2 goes to row 1, column 0; the HC916's three bands fill row 0.
    for (int i = 0; i < shownBands.size(); ++i)
        bands->addWidget(shownBands[i], i / perRow, i % perRow);
    // Stretching the column after the last button keeps the buttons packed to the left.
    bands->setColumnStretch(perRow, 1);
    bg->addLayout(bands, 0, 0, 1, 3);
    bg->addWidget(label(bandFrame, QStringLiteral("Center frequency (fo):")), 1, 0);
    FreqCenter = numberBox(bandFrame, QStringLiteral("FreqCenter"), QStringLiteral("868.12345"));
    takesNumbers(FreqCenter);
    bg->addWidget(FreqCenter, 1, 1);
    bg->addWidget(label(bandFrame, QStringLiteral("MHz")), 1, 2);
    bg->addWidget(label(bandFrame, QStringLiteral("PLL frequency step (Fs):")), 2, 0);
    FreqStep = numberBox(bandFrame, QStringLiteral("FreqStep"), QStringLiteral("868.12345"), true);
    bg->addWidget(FreqStep, 2, 1);
    bg->addWidget(label(bandFrame, QStringLiteral("kHz")), 2, 2);
    EnTXLatch = named(new QCheckBox(QStringLiteral("Enable TX Register"), bandFrame), "EnTXLatch");
    EnRxFIFO = named(new QCheckBox(QStringLiteral("Enable RX FIFO"), bandFrame), "EnRxFIFO");
    auto* latches = new QHBoxLayout;
    latches->setSpacing(6);
    latches->addWidget(EnTXLatch);
    latches->addWidget(EnRxFIFO);
    latches->addStretch();
    bg->addLayout(latches, 3, 0, 1, 3);
    auto* files = new QHBoxLayout;
    files->setSpacing(6);
    ConfLoad = named(new QPushButton(QStringLiteral("Load configuration"), bandFrame), "ConfLoad");
    ConfSave = named(new QPushButton(QStringLiteral("Save configuration"), bandFrame), "ConfSave");
    files->addWidget(ConfLoad);
    files->addWidget(ConfSave);
    files->addStretch();
    bg->addLayout(files, 4, 0, 1, 3);
    bg->setRowStretch(5, 1);
    grid->addWidget(bandFrame, 0, 1);

    auto* power = named(new QGroupBox(QStringLiteral("Power management"), settings), "FramePower");
    auto* pg = denseGrid(power);
    // powerBoxes and powerNames are parallel arrays: entry i of each describes the same box, so
    // they must be reordered together.
    const std::pair<QCheckBox**, const char*> powerBoxes[] = {
        {&chb_er, "Enable the receiver"},      {&chb_ebb, "Enable receiver baseband"},
        {&chb_et, "Enable the transmitter"},   {&chb_es, "Enable the synthesizer"},
        {&chb_ex, "Enable the oscillator"},    {&chb_eb, "Enable the low battery detector"},
        {&chb_ew, "Enable the wake-up timer"}, {&chb_dc, "Disable the clock output"}};
    const char* powerNames[] = {"chb_er", "chb_ebb", "chb_et", "chb_es",
                                "chb_ex", "chb_eb",  "chb_ew", "chb_dc"};
    // The loop stores each new box through its pointer in powerBoxes. With row i % 3 and column i
    // / 3, the clock output box at i = 7 lands in row 1 of column 2.
    for (int i = 0; i < 8; ++i) {
        *powerBoxes[i].first =
            named(new QCheckBox(QString::fromLatin1(powerBoxes[i].second), power),
                  QString::fromLatin1(powerNames[i]));
        // Three columns: a row less than two, in the width the frames below take anyway.
        pg->addWidget(*powerBoxes[i].first, i % 3, i / 3);
    }
    grid->addWidget(power, 1, 0, 1, 2);

    auto* tx = named(new QGroupBox(QStringLiteral("Transmitter"), settings), "FrameTX");
    auto* tg = denseGrid(tx);
    tg->addWidget(label(tx, QStringLiteral("Deviation (df):")), 0, 0);
    ModFreq = chooseList(tx, QStringLiteral("ModFreq"));
    tg->addWidget(ModFreq, 0, 1);
    // Label60 is the HC916's "PLL Bandwidth" caption, which other windows read by that name.
    tg->addWidget(label(tx, QStringLiteral("kHz"), QStringLiteral("Label61")), 0, 2);
    tg->addWidget(label(tx, QStringLiteral("Polarity of modulation:")), 1, 0);
    ModPol = chooseList(tx, QStringLiteral("ModPol"));
    tg->addWidget(ModPol, 1, 1, 1, 2);
    tg->addWidget(label(tx, QStringLiteral("Pout:")), 2, 0);
    OutputPower = chooseList(tx, QStringLiteral("OutputPower"));
    tg->addWidget(OutputPower, 2, 1, 1, 2);
    // The PLL and clock widgets are created only for the HC916. On the HC913 these members are not
    // set here, so code that uses them must check the chip first, as fillLists does.
    if (chip_ == trx::Chip::HC916) {
        CB_LPX =
            named(new QCheckBox(QStringLiteral("Crystal Oscillator Low Power Mode"), tx), "CB_LPX");
        CB_DDY = named(new QCheckBox(QStringLiteral("Phase Detector Delay"), tx), "CB_DDY");
        CB_DDIT = named(new QCheckBox(QStringLiteral("Disable PLL Dithering"), tx), "CB_DDIT");
        CB_RFT = chooseList(tx, QStringLiteral("CB_RFT"));
        CB_PLLBW = chooseList(tx, QStringLiteral("CB_PLLBW"));
        Label60 = label(tx, QStringLiteral("PLL Bandwidth"), QStringLiteral("Label60"));
        tg->addWidget(Label60, 3, 0);
        tg->addWidget(CB_PLLBW, 3, 1, 1, 2);
        // The frame is the tallest beside the receiver's: the long rise and fall caption takes
        // two lines beside its list, and two boxes share a row.
        auto* riseFall = label(tx, QStringLiteral("uP Clock rise and fall time control"));
        riseFall->setWordWrap(true);
        tg->addWidget(riseFall, 4, 0);
        tg->addWidget(CB_RFT, 4, 1, 1, 2);
        tg->addWidget(CB_DDIT, 5, 0);
        tg->addWidget(CB_DDY, 5, 1, 1, 2);
        tg->addWidget(CB_LPX, 6, 0, 1, 3);
    }
    // The stretch goes below whichever row is last, which differs between the chips, so the rows
    // stay at the top.
    tg->setRowStretch(tg->rowCount(), 1);
    grid->addWidget(tx, 2, 0);

    auto* rx = named(new QGroupBox(QStringLiteral("Receiver"), settings), "FrameRX");
    auto* xg = denseGrid(rx);
    // The pin's function stands beside its caption as the lists do, its two choices one over
    // the other, rather than in a frame of its own.
    auto* pin = named(new QWidget(rx), "FramePin16");
    auto* ping = new QVBoxLayout(pin);
    ping->setContentsMargins(0, 0, 0, 0);
    ping->setSpacing(gridRowSpacing);
    Pin8IsInt = named(new QRadioButton(QStringLiteral("Interrupt input"), pin), "Pin8IsInt");
    Pin8IsVDI = named(new QRadioButton(QStringLiteral("VDI output"), pin), "Pin8IsVDI");
    // The group makes the two pin choices exclusive; neither one is checked here.
    pinGroup_ = new QButtonGroup(this);
    pinGroup_->addButton(Pin8IsInt);
    pinGroup_->addButton(Pin8IsVDI);
    ping->addWidget(Pin8IsInt);
    ping->addWidget(Pin8IsVDI);
    xg->addWidget(label(rx, QStringLiteral("Pin16 function:"), QStringLiteral("LabelPin16")), 0, 0,
                  Qt::AlignTop);
    xg->addWidget(pin, 0, 1, 1, 2);
    VDI = chooseList(rx, QStringLiteral("VDI"));
    LNAgain = chooseList(rx, QStringLiteral("LNAgain"));
    DRSSI = chooseList(rx, QStringLiteral("DRSSI"));
    BasebandBW = chooseList(rx, QStringLiteral("BasebandBW"));
    xg->addWidget(label(rx, QStringLiteral("Valid Data Indicator:")), 1, 0);
    xg->addWidget(VDI, 1, 1);
    xg->addWidget(label(rx, QStringLiteral("LNA gain:")), 2, 0);
    xg->addWidget(LNAgain, 2, 1);
    xg->addWidget(label(rx, QStringLiteral("DRSSI:")), 3, 0);
    xg->addWidget(DRSSI, 3, 1);
    xg->addWidget(label(rx, QStringLiteral("Baseband bandwith:")), 4, 0);
    xg->addWidget(BasebandBW, 4, 1);
    xg->addWidget(label(rx, QStringLiteral("kHz")), 4, 2);
    xg->setRowStretch(5, 1);
    grid->addWidget(rx, 2, 1);
    // Row 3 takes the spare height, so the frames keep their natural size at the top.
    grid->setRowStretch(3, 1);
}

// The sensitive reset box goes into the FIFO column for both chips, with the same parent as
// FIFOstrt. The early return leaves the pattern page to the HC916 alone.
void TransceiverPanel::buildPages() {
    SensResEn =
        named(new QCheckBox(QStringLiteral("Disable Sensitive reset"), FIFOstrt->parentWidget()),
              "SensResEn");
    fifoColumn()->addRow(SensResEn);
    if (chip_ != trx::Chip::HC916)
        return;
    QWidget* page = addPage(QStringLiteral("Syncron Pattern"));
    auto [inputs, notes] = twoColumns(page);
    SynchPattern = chooseList(page, QStringLiteral("SynchPattern"));
    TB_SP = numberBox(page, QStringLiteral("TB_SP"), QStringLiteral("DDDD"));
    // The pattern byte takes at most two hex digits, the length the configuration file stores for
    // TB_SP.
    filterCharacters(TB_SP, isHexDigit, 2);
    inputs->addRow(QStringLiteral("Synchron pattern:"), SynchPattern);
    inputs->addRow(QStringLiteral("Byte 0 of Synchron Pattern"), TB_SP);
}

// Every word box is made for both chips except the PLL and pattern boxes; only the captions of the
// configuration and receiver boxes differ by chip.
void TransceiverPanel::buildWordBoxes() {
    const bool hc913 = chip_ == trx::Chip::HC913;
    Ctrlw = addWordBox(QStringLiteral("Ctrlw"),
                       hc913 ? QStringLiteral("Configuration setting command:")
                             : QStringLiteral("Configuration Setting Command:"));
    Freqw = addWordBox(QStringLiteral("Freqw"), QStringLiteral("Frequency setting command:"));
    PowerW = addWordBox(QStringLiteral("PowerW"), QStringLiteral("Power Management Command:"));
    Recw = addWordBox(QStringLiteral("Recw"), hc913 ? QStringLiteral("Receiver setting command:")
                                                    : QStringLiteral("Receiver Control Command:"));
    TXCtrlw = addWordBox(QStringLiteral("TXCtrlw"), QStringLiteral("TX Configuration Command:"));
    Wkupw = addWordBox(QStringLiteral("Wkupw"), QStringLiteral("Wake-Up Timer Command:"));
    Dutyw = addWordBox(QStringLiteral("Dutyw"), QStringLiteral("Low Duty-Cycle Command:"));
    LBDw = addWordBox(QStringLiteral("LBDw"), QStringLiteral("Low Battery and Clock Command:"));
    AFCw = addWordBox(QStringLiteral("AFCw"), QStringLiteral("AFC Command:"));
    Dataratew = addWordBox(QStringLiteral("Dataratew"), QStringLiteral("Data Rate Command:"));
    Datafiltw = addWordBox(QStringLiteral("Datafiltw"), QStringLiteral("Data filter Command:"));
    FIFOw = addWordBox(QStringLiteral("FIFOw"), QStringLiteral("FIFO and Reset Mode Command:"));
    if (!hc913) {
        PLLCmd = addWordBox(QStringLiteral("PLLCmd"), QStringLiteral("PLL Setting Command:"));
        // The PLL word may be typed, but only as hexadecimal digits, at most four.
        PLLCmd->setReadOnly(false);
        // The four-digit limit matches isPllWordText, which accepts exactly four hex digits, so a
        // shorter entry can still be typed but does not pass that check.
        filterCharacters(PLLCmd, isHexDigit, 4);
        SynchPatt =
            addWordBox(QStringLiteral("SynchPatt"), QStringLiteral("Synchron Pattern Command:"));
    }
}

// Reloads every list the panel owns. The fill helper blocks the box's signals while clearing and
// adding entries and leaves no entry chosen, so filling never runs a change handler.
void TransceiverPanel::fillLists() {
    auto fill = [](QComboBox* box, const QStringList& entries) {
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(-1);
    };
    fill(Revision, {chip_ == trx::Chip::HC913 ? QStringLiteral("'D' or above")
                                              : QStringLiteral("'A' or above")});
    fill(Cxtal, trx::loadCapacitanceEntries());
    fill(VDI, trx::lists::vdi());
    fill(LNAgain, trx::lists::lnaGain());
    // The HC913 shows all eight RSSI levels, the HC916 only the first six.
    fill(DRSSI, trx::lists::rssi(chip_ == trx::Chip::HC913 ? 8 : 6));
    // Shown as their first entries, which stand for the fields' start values 0.
    fill(ModPol, trx::lists::polarity());
    fill(OutputPower, outputPowerEntries());
    // The blocker is needed again because setting the index would otherwise emit a change signal.
    for (QComboBox* box : {ModPol, OutputPower}) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(0);
    }
    if (chip_ == trx::Chip::HC916) {
        fill(SynchPattern, trx::lists::synchPattern());
        fill(CB_RFT, trx::lists::pllRiseFall());
        fill(CB_PLLBW, trx::lists::pllBandwidth());
    }
}

} // namespace krv
