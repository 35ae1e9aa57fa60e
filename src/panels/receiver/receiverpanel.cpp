/*
 * ReceiverPanel is the receiver chip's control panel on top of RadioPanel. It creates the
 * command-word boxes, then the crystal, band, receiver and configuration frames and the FIFO-mode
 * box, and connects each control to a handler. Each handler stores one field in a member (B, X,
 * BW, V, l, R, eb, et, ex, dc and so on) and then calls a Calc method that rebuilds a whole word
 * from all those members and shows it. A handler must therefore set its field before calling the
 * Calc method. A crystal change cascades through crystalChanged. updateSteps and calibrationWords
 * give the base class the words to send, in order.
 */
#include "receiverpanel.h"

#include "app/ismmain.h"
#include "common/numbers.h"
#include "common/typedbox.h"
#include "panels/common/frequencyboxes.h"
#include "panels/common/panelwidgets.h"
#include "receiverdesign.h"
#include "receiverwords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace krv {

using namespace panel;

using namespace receiver;

namespace {

// A label that acts like the caption of a check box: clicking it toggles the box.
class CaptionLabel : public QLabel {
public:
    // onClick is moved into the label and run on every left press.
    CaptionLabel(const QString& text, std::function<void()> onClick)
        : QLabel(text), onClick_(std::move(onClick)) {}

protected:
    // Only the left button runs the action; other buttons do nothing here, and the QLabel handler
    // is not called.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            onClick_();
    }

private:
    // The action run on a left press, here the toggle of the clock-disable box.
    std::function<void()> onClick_;
};

} // namespace

// The word boxes are created first, in the order they are added. HR651 creates no EWkupw or
// SynchPatt, and updateSteps skips any word box that is null.
ReceiverPanel::ReceiverPanel(ISMmain& main, Chip chip, ChipPanelDesign design)
    : RadioPanel(main, std::move(design), receiverTraits(chip)), chip_(chip) {
    // These are starting values before any band is clicked; bandClick overwrites C1 and C2 from
    // the chosen band.
    C1 = 1;
    C2 = 31;
    Rev = 1;
    Ctrlw = addWordBox(QStringLiteral("Ctrlw"), QStringLiteral("Configuration setting command:"));
    Freqw = addWordBox(QStringLiteral("Freqw"), QStringLiteral("Frequency setting command:"));
    Recw = addWordBox(QStringLiteral("Recw"), QStringLiteral("Receiver setting command:"));
    Wkupw = addWordBox(QStringLiteral("Wkupw"), QStringLiteral("Wake-Up Timer Command:"));
    if (chip == Chip::HR658)
        EWkupw = addWordBox(QStringLiteral("EWkupw"), QStringLiteral("Extended Wake-Up Command:"));
    Dutyw = addWordBox(QStringLiteral("Dutyw"), QStringLiteral("Low Duty-Cycle Command:"));
    LBDw = addWordBox(QStringLiteral("LBDw"), QStringLiteral("Low Battery Detector Command:"));
    AFCw = addWordBox(QStringLiteral("AFCw"), QStringLiteral("AFC Command:"));
    Dataratew = addWordBox(QStringLiteral("Dataratew"), QStringLiteral("Data Rate Command:"));
    Datafiltw = addWordBox(QStringLiteral("Datafiltw"), QStringLiteral("Data filter Command:"));
    FIFOw = addWordBox(QStringLiteral("FIFOw"), QStringLiteral("FIFO Command:"));
    if (chip == Chip::HR658)
        SynchPatt =
            addWordBox(QStringLiteral("SynchPatt"), QStringLiteral("Synchron Pattern Command:"));
    // VDI, LNAgain, DRSSI and enrec are created in buildFrequencyBlock, so the connections below
    // must come after it or they would have no sender.
    buildFrequencyBlock();
    addRadioPages();
    fmodeen = checkBox(QStringLiteral("fmodeen"), QStringLiteral("Enable FIFO mode"));
    fifoColumn()->addRow(fmodeen);
    // Toggling FIFO mode changes one field of the FIFO word, so the word is rebuilt at once.
    connect(fmodeen, &QCheckBox::stateChanged, this, [this] { CalcFIFOw(); });
    connect(VDI, &QComboBox::currentIndexChanged, this, [this] { VDI_Click(); });
    connect(LNAgain, &QComboBox::currentIndexChanged, this, [this] { LNAgain_Click(); });
    connect(DRSSI, &QComboBox::currentIndexChanged, this, [this] { DRSSI_Click(); });
    connect(enrec, &QCheckBox::stateChanged, this, [this] { CalcRecw(); });
    compactCommonControls(FreqCenter, FreqStep);
}

// ---- Widget helpers ------------------------------------------------------------------------

int ReceiverPanel::value(const QCheckBox* box) {
    // Gives the box's state as the 0 or 1 bitOf computes, so a box can be stored straight into a
    // word field.
    return bitOf(box);
}

QLineEdit* ReceiverPanel::lineEdit(const QString& name, const QString& text) {
    auto* box = new QLineEdit(text, this);
    box->setObjectName(name);
    return box;
}

QCheckBox* ReceiverPanel::checkBox(const QString& name, const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    return box;
}

// Signals are blocked while the box is cleared and refilled, so no handler sees the transient
// indexes. The index is set to -1 before the blocker ends, so setting the text afterwards gives
// exactly one currentIndexChanged when selected is in the list. If selected is absent, a
// non-editable box keeps no selection.
void ReceiverPanel::refill(QComboBox* box, const QStringList& entries, const QString& selected) {
    {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(-1);
    }
    box->setCurrentText(selected);
}

// ---- Layout ----------------------------------------------------------------------------------

void ReceiverPanel::buildFrequencyBlock() {
    auto* settings = new QWidget(this);
    settings->setObjectName(QStringLiteral("Settings"));
    // Two rows of frames, each as wide as the wider row: crystal and band, then the receiver and
    // the configuration.
    auto* rows = new QVBoxLayout(settings);
    rows->setContentsMargins(0, 0, 0, 0);
    auto* upperRow = new QHBoxLayout;
    auto* lowerRow = new QHBoxLayout;
    rows->addLayout(upperRow);
    rows->addLayout(lowerRow);
    rows->addStretch();
    // The crystal and band frames are placed next; rows 2 and 3 of the crystal grid take load
    // capacitance and clock output below the crystal rows.
    placeFramesBesideWords(settings);

    auto* crystal = new QGroupBox(QStringLiteral("Crystal"), settings);
    crystal->setObjectName(QStringLiteral("FrameCrystal"));
    auto* crystalLayout = denseGrid(crystal);
    Cxtal = chooseList(this, QStringLiteral("Cxtal"), loadCapacitanceEntries());
    CLKout = chooseList(this, QStringLiteral("CLKout"));
    addCrystalRows(crystal, crystalLayout, 3);
    crystalLayout->addWidget(new QLabel(QStringLiteral("Crystal load capacitance:"), crystal), 2,
                             0);
    crystalLayout->addWidget(Cxtal, 2, 1, 1, 2);
    crystalLayout->addWidget(new QLabel(QStringLiteral("Clock output:"), crystal), 3, 0);
    crystalLayout->addWidget(CLKout, 3, 1);
    crystalLayout->addWidget(new QLabel(QStringLiteral("MHz"), crystal), 3, 2);
    crystalLayout->setRowStretch(4, 1);
    upperRow->addWidget(crystal);

    auto* bands = new QGroupBox(QStringLiteral("Frequency band"), settings);
    bands->setObjectName(QStringLiteral("FrameBand"));
    auto* bandLayout = denseGrid(bands);
    // The three arrays share one index, which is also bandButton's number and the index passed to
    // bandClick.
    QRadioButton** buttons[] = {&Band315, &Band433, &Band868, &Band915};
    const char* names[] = {"Band315", "Band433", "Band868", "Band915"};
    const char* captions[] = {"315 MHz", "433 MHz", "868 MHz", "915 MHz"};
    // The HR651's four bands in two rows, the HR658's two in one.
    auto* bandRow = new QGridLayout;
    bandRow->setHorizontalSpacing(12);
    const int firstShown = chip_ == Chip::HR658 ? 2 : 0;
    for (int i = 0; i < 4; ++i) {
        *buttons[i] = new QRadioButton(QString::fromLatin1(captions[i]), bands);
        (*buttons[i])->setObjectName(QString::fromLatin1(names[i]));
        // Grid place is ((i - firstShown) / 2, (i - firstShown) % 2). For HR651, buttons 0–3 go to
        // (0,0), (0,1), (1,0) and (1,1). For HR658, firstShown is 2, so buttons 2 and 3 go to
        // (0,0) and (0,1).
        if (i >= firstShown)
            bandRow->addWidget(*buttons[i], (i - firstShown) / 2, (i - firstShown) % 2);
        // Every button gets a handler, even those that are not laid out.
        onSelected(*buttons[i], [this, i] { bandClick(i); });
    }
    bandRow->setColumnStretch(2, 1);
    // The 315 and 433 buttons are still created on HR658 because bandButton and the file's Band
    // items read them; here they are only hidden.
    if (chip_ == Chip::HR658) {
        for (QRadioButton* hidden : {Band315, Band433})
            presentIf(hidden, false);
    }
    FreqCenter = lineEdit(QStringLiteral("FreqCenter"));
    takesNumbers(FreqCenter);
    FreqStep = lineEdit(QStringLiteral("FreqStep"));
    // The step is always computed by UpdateFreqStep, and frequencyStepKHz reads it back from this
    // text.
    FreqStep->setReadOnly(true);
    ConfLoad = new QPushButton(QStringLiteral("Load Configuration"), bands);
    ConfLoad->setObjectName(QStringLiteral("ConfLoad"));
    ConfSave = new QPushButton(QStringLiteral("Save Configuration"), bands);
    ConfSave->setObjectName(QStringLiteral("ConfSave"));
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(6);
    fileRow->addWidget(ConfLoad);
    fileRow->addWidget(ConfSave);
    fileRow->addStretch();
    bandLayout->addLayout(bandRow, 0, 0, 1, 3);
    bandLayout->addWidget(new QLabel(QStringLiteral("Center frequency (fo):"), bands), 1, 0);
    bandLayout->addWidget(FreqCenter, 1, 1);
    bandLayout->addWidget(new QLabel(QStringLiteral("MHz"), bands), 1, 2);
    bandLayout->addWidget(new QLabel(QStringLiteral("PLL frequency step (Fs):"), bands), 2, 0);
    bandLayout->addWidget(FreqStep, 2, 1);
    bandLayout->addWidget(new QLabel(QStringLiteral("kHz"), bands), 2, 2);
    bandLayout->addLayout(fileRow, 3, 0, 1, 3);
    bandLayout->setRowStretch(4, 1);
    upperRow->addWidget(bands);

    auto* receive = new QGroupBox(QStringLiteral("Receiver"), settings);
    receive->setObjectName(QStringLiteral("FrameRX"));
    auto* receiveLayout = denseGrid(receive);
    VDI = chooseList(this, QStringLiteral("VDI"), vdiEntries(1));
    LNAgain = chooseList(this, QStringLiteral("LNAgain"), lnaEntries(chip_));
    DRSSI = chooseList(this, QStringLiteral("DRSSI"), rssiEntries());
    enrec = checkBox(QStringLiteral("enrec"), QStringLiteral("Enable receiver chain"));
    // The indicator's caption above its list, whose entries are long.
    receiveLayout->addWidget(new QLabel(QStringLiteral("Valid Data Indicator:"), receive), 0, 0, 1,
                             2);
    receiveLayout->addWidget(VDI, 1, 0, 1, 2);
    receiveLayout->addWidget(new QLabel(QStringLiteral("LNA gain:"), receive), 2, 0);
    receiveLayout->addWidget(LNAgain, 2, 1);
    receiveLayout->addWidget(new QLabel(QStringLiteral("DRSSI:"), receive), 3, 0);
    receiveLayout->addWidget(DRSSI, 3, 1);
    receiveLayout->addWidget(enrec, 4, 0, 1, 2);
    receiveLayout->setRowStretch(5, 1);
    lowerRow->addWidget(receive);

    auto* configuration = new QGroupBox(QStringLiteral("Configuration"), settings);
    configuration->setObjectName(QStringLiteral("FrameConfiguration"));
    auto* configLayout = denseGrid(configuration);
    enb = checkBox(QStringLiteral("enb"), QStringLiteral("Low battery"));
    ent = checkBox(QStringLiteral("ent"), QStringLiteral("Wake-up timer"));
    enx = checkBox(QStringLiteral("enx"), QStringLiteral("Xtal osc."));
    disclk = checkBox(QStringLiteral("disclk"), QString());
    // Flips the box; its stateChanged then runs disclk_Click, so clicking the caption acts like
    // clicking the box.
    auto toggleClock = [this] {
        disclk->setCheckState(value(disclk) == 1 ? Qt::Unchecked : Qt::Checked);
    };
    Label47 = new CaptionLabel(QStringLiteral("Disable   C clock output"), toggleClock);
    Label47->setObjectName(QStringLiteral("Label47"));
    // The mu sits in the gap of the caption, right before its "C".
    Label48 = new CaptionLabel(QStringLiteral("\u00B5"), toggleClock);
    Label48->setObjectName(QStringLiteral("Label48"));
    // The mu is a child of the caption, so it moves with it. Its x is the advance of "Disable   "
    // minus the mu's own advance, so it ends where the C begins.
    Label48->setParent(Label47);
    Label47->setFixedHeight(Label47->sizeHint().height());
    Label48->adjustSize();
    Label48->move(Label47->fontMetrics().horizontalAdvance(QStringLiteral("Disable   ")) -
                      Label48->fontMetrics().horizontalAdvance(Label48->text()),
                  0);
    BasebandBW = chooseList(this, QStringLiteral("BasebandBW"));
    Revision = chooseList(this, QStringLiteral("Revision"));
    auto* clockRow = new QHBoxLayout;
    clockRow->setSpacing(4);
    clockRow->addWidget(disclk);
    clockRow->addWidget(Label47);
    clockRow->addStretch();
    configLayout->addWidget(new QLabel(QStringLiteral("Power control bits:"), configuration), 0, 0,
                            1, 3);
    configLayout->addWidget(enb, 1, 0);
    configLayout->addWidget(ent, 1, 1, 1, 2);
    configLayout->addWidget(enx, 2, 0);
    configLayout->addLayout(clockRow, 2, 1, 1, 2);
    configLayout->addWidget(new QLabel(QStringLiteral("Baseband bandwith:"), configuration), 3, 0);
    configLayout->addWidget(BasebandBW, 3, 1);
    configLayout->addWidget(new QLabel(QStringLiteral("kHz"), configuration), 3, 2);
    configLayout->addWidget(new QLabel(QStringLiteral("Chip revision:"), configuration), 4, 0);
    configLayout->addWidget(Revision, 4, 1, 1, 2);
    configLayout->setRowStretch(5, 1);
    lowerRow->addWidget(configuration);

    onLeaving(FreqCenter, [this] { FreqCenter_LostFocus(); });
    connect(Cxtal, &QComboBox::currentIndexChanged, this, [this] { Cxtal_Click(); });
    connect(CLKout, &QComboBox::currentIndexChanged, this, [this] { CLKout_Click(); });
    connect(BasebandBW, &QComboBox::currentIndexChanged, this, [this] { BasebandBW_Click(); });
    connect(enb, &QCheckBox::stateChanged, this, [this] { enb_Click(); });
    connect(ent, &QCheckBox::stateChanged, this, [this] { ent_Click(); });
    connect(enx, &QCheckBox::stateChanged, this, [this] { enx_Click(); });
    connect(disclk, &QCheckBox::stateChanged, this, [this] { disclk_Click(); });
    connect(ConfLoad, &QPushButton::clicked, this, [this] { ConfLoad_Click(); });
    connect(ConfSave, &QPushButton::clicked, this, [this] { ConfSave_Click(); });
}

// ---- Crystal, band, centre frequency -------------------------------------------------------

int ReceiverPanel::bandButton() const {
    // Falls back to 3 whenever none of the first three is checked, including when no button is
    // checked.
    if (Band315->isChecked())
        return 0;
    if (Band433->isChecked())
        return 1;
    if (Band868->isChecked())
        return 2;
    return 3;
}

// The centre frequency box is taken again under the new crystal factor before the step and the
// crystal-dependent lists are refilled. The wake-up and data-rate boxes are then run through their
// leave handlers so their words follow the new crystal.
void ReceiverPanel::crystalChanged() {
    FreqCenter_LostFocus();
    UpdateFreqStep();
    FillCLKoutList();
    FillBasebandBWList();
    WKUPM_LostFocus();
    DATARATEDIV_LostFocus();
}

// When the box yields no field, F and the frequency word keep their last values.
void ReceiverPanel::FreqCenter_LostFocus() {
    const std::optional<int> field =
        freq::takeCentreFrequencyBox(FreqCenter, Statusline, formulaOf(chip_, band_), XtalFactor);
    if (!field)
        return;
    F = float(*field);
    FreqwData = frequencyWord(*field);
    showWord(Freqw, FreqwData);
}

// bandFor also gets the current band, and its result feeds B, C1, C2 and C, which CalcCtrlw and
// the centre frequency text then use.
void ReceiverPanel::bandClick(int button) {
    band_ = bandFor(chip_, button, band_);
    B = band_.b;
    C1 = band_.c1;
    C2 = band_.c2;
    C = band_.c;
    CalcCtrlw();
    UpdateFreqStep();
    LabelCalibration->setVisible(true);
}

void ReceiverPanel::UpdateFreqStep() {
    // The step depends on chip, selected band button and crystal factor, and is written as a plain
    // number.
    FreqStep->setText(plainNumberText(frequencyStep(chip_, bandButton(), XtalFactor)));
}

double ReceiverPanel::frequencyStepKHz() {
    return leadingNumber(FreqStep->text());
}

void ReceiverPanel::Cxtal_Click() {
    // A text not in the list gives -1 and leaves X unchanged, but the word is still rebuilt.
    const int position = int(loadCapacitanceEntries().indexOf(Cxtal->currentText()));
    if (position >= 0)
        X = position;
    CalcCtrlw();
}

void ReceiverPanel::FillCLKoutList() {
    freq::refillList(CLKout, clockOutputEntries(XtalFactor), 0);
}

void ReceiverPanel::CLKout_Click() {
    // No selection (-1) is clamped to field 0. LBD_LostFocus then runs again, as after editing
    // that box.
    D = std::max(0, CLKout->currentIndex());
    LBD_LostFocus();
}

// ---- Configuration word ----------------------------------------------------------------------

void ReceiverPanel::CalcCtrlw() {
    // Fields go to configWord in the order B, eb, et, ex, X, BW, dc. The centre frequency text is
    // then rewritten from F under the current band and crystal, so a band or crystal change shows
    // up in the box.
    CtrlwData = configWord({int(B), int(eb), int(et), int(ex), int(X), int(BW), int(dc)});
    showWord(Ctrlw, CtrlwData);
    FreqCenter->setText(plainNumberText(centreFrequency(chip_, band_, F, XtalFactor)));
}

void ReceiverPanel::enb_Click() {
    // The low-battery controls' enabled state is updated before eb is stored and the word rebuilt.
    showLowBatteryEnabled(value(enb) == 1);
    eb = value(enb);
    CalcCtrlw();
}

void ReceiverPanel::ent_Click() {
    showWakeUpEnabled(value(ent) == 1);
    et = value(ent);
    CalcCtrlw();
}

void ReceiverPanel::enx_Click() {
    ex = value(enx);
    CalcCtrlw();
}

void ReceiverPanel::disclk_Click() {
    dc = value(disclk);
    // The clock output list can be changed only while the clock output is not disabled.
    CLKout->setEnabled(dc == 0);
    CalcCtrlw();
}

void ReceiverPanel::FillBasebandBWList() {
    freq::refillList(BasebandBW, basebandEntries(chip_, XtalFactor), basebandDefault(chip_));
}

void ReceiverPanel::BasebandBW_Click() {
    // The list passes through index -1 while it is refilled; that case is ignored so BW keeps its
    // value.
    if (BasebandBW->currentIndex() < 0)
        return;
    BW = basebandField(chip_, BasebandBW->currentIndex());
    CalcCtrlw();
}

// ---- Receiver setting ------------------------------------------------------------------------

void ReceiverPanel::VDI_Click() {
    // An unmatched text leaves V as it was; the word is rebuilt either way.
    if (const auto field = vdiField(VDI->currentText()))
        V = *field;
    CalcRecw();
}

void ReceiverPanel::LNAgain_Click() {
    if (const auto field = lnaField(chip_, LNAgain->currentText()))
        l = *field;
    CalcRecw();
}

void ReceiverPanel::DRSSI_Click() {
    if (const auto field = rssiField(DRSSI->currentText()))
        R = *field;
    CalcRecw();
}

void ReceiverPanel::CalcRecw() {
    // er is always read back from the box, so the word follows enrec even after
    // showCalibrationWord has set er from a word.
    er = value(enrec);
    RecwData = receiverWord(int(V), int(l), int(R), int(er));
    showWord(Recw, RecwData);
}

// ---- FIFO --------------------------------------------------------------------------------------

int ReceiverPanel::fifoWordValue() {
    // The arguments are, in order: interrupt level, fflogicd, the FIFO fill box and the FIFO mode
    // box.
    return fifoWord(ITLEVEL->value(), int(fflogicd), value(ffillen), value(fmodeen));
}

bool ReceiverPanel::synchronLatchAvailable() {
    // Returns true on revision 1 whatever fflogicd holds; on other revisions only fflogicd values
    // 1 and 2 qualify.
    return Rev == 1 || fflogicd == 1 || fflogicd == 2;
}

// ---- Operations --------------------------------------------------------------------------------

QList<ChipPanel::UpdateStep> ReceiverPanel::updateSteps() {
    QList<UpdateStep> steps;
    // Words are sent in this order, with the data latch step last. The boxes HR651 never creates
    // are null and skipped.
    for (QLineEdit* box : {Ctrlw, Freqw, Recw, Wkupw, EWkupw, Dutyw, LBDw, AFCw, Dataratew,
                           Datafiltw, FIFOw, SynchPatt})
        if (box)
            steps << UpdateStep::wordBox(box);
    steps << UpdateStep::dataLatch();
    return steps;
}

bool ReceiverPanel::dataLatchInUse() {
    return value(fmodeen) == 1;
}

// Three receiver words differ only in the enable bit: off, on, then as the enrec box is set, so
// the sequence ends on the user's setting.
QList<long> ReceiverPanel::calibrationWords() {
    return {long(receiverWord(int(V), int(l), int(R), 0)),
            long(receiverWord(int(V), int(l), int(R), 1)),
            long(receiverWord(int(V), int(l), int(R), value(enrec)))};
}

void ReceiverPanel::showCalibrationWord(long word) {
    // er takes bit 0 of the word, matching the enable bit that calibrationWords varies. The enrec
    // box is not changed.
    er = word & 1;
    RecwData = word;
    Recw->setText(hexText(word));
}

QList<QCheckBox*> ReceiverPanel::synchronLatchBoxes() {
    // Both FIFO fill and FIFO mode boxes belong to the synchron latch.
    return {ffillen, fmodeen};
}

} // namespace krv
