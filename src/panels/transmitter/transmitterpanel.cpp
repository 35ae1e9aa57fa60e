/*
 * Serves as the base of the transmitter chip panels. From TransmitterTraits it builds one settings
 * page (crystal, band, revision, modulation, power management), the word boxes in the side column
 * and the load and save buttons, then connects each control to its handler. The handlers write
 * shared numeric fields (C1, C2, B, F, X and the power bits a1 to dc) and show the words built
 * from them. Subclasses add frames through addGroup and addSideGroup, wrap their Form_Load in
 * beginLoad and endLoad, and supply the list fills and other hooks called here. A crystal change
 * goes through crystalChanged, which refreshes every value that depends on the crystal ratio.
 */
#include "transmitterpanel.h"

#include "app/ismmain.h"
#include "common/numbers.h"
#include "common/typedbox.h"
#include "panels/common/frequencyboxes.h"
#include "panels/common/panelwidgets.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>

namespace krv {

using namespace panel;

namespace {

// ChipPanel receives the status captions and the hide procedure from the traits, on top of the
// plain transmitter design.
ChipPanelDesign designOf(const TransmitterTraits& traits) {
    ChipPanelDesign d = ChipPanelDesign::transmitter(traits.sendsWscc);
    d.statusCaptions = traits.statusCaptions;
    d.hideProcedure = traits.hideProcedure;
    return d;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// Both roles are set, so line edits and buttons alike take the colour.
void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

} // namespace

TransmitterPanel::TransmitterPanel(ISMmain& main, TransmitterTraits traits)
    : ChipPanel(main, designOf(traits)), traits_(std::move(traits)) {
    // A transmitter panel's load step sets the crystal ratio; the band chosen before it shows 0.
    XtalFactor = 0.0f;
    setWindowTitle(traits_.caption);
    // Boxes are created in traits order, then the common five are looked up by name, so every
    // traits list needs those names.
    for (const auto& [name, caption] : traits_.wordBoxes)
        wordBoxes_.insert(name, addWordBox(name, caption));
    Ctrlw = wordBox(QStringLiteral("Ctrlw"));
    Freqw = wordBox(QStringLiteral("Freqw"));
    PowerMw = wordBox(QStringLiteral("PowerMw"));
    LBDw = wordBox(QStringLiteral("LBDw"));
    Wkupw = wordBox(QStringLiteral("Wkupw"));
    buildSettings();
    connectHandlers();
    // The word column takes the width its captions and boxes need, the settings whatever is
    // left. Four hexadecimal digits and a supply voltage need no wide box, and no caption is
    // wider than the configuration word's: a longer one takes two lines.
    static_cast<QBoxLayout*>(sideColumn()->parent())->setStretchFactor(sideColumn(), 0);
    auto caption = [this](const QString& name) {
        return findChild<QLabel*>(QStringLiteral("Label_") + name);
    };
    // The first caption in the traits sets the limit; any caption wider than it wraps at that
    // width.
    const int captionWidth = caption(traits_.wordBoxes.first().first)->sizeHint().width();
    for (const auto& [name, text] : traits_.wordBoxes) {
        QLabel* label = caption(name);
        if (label->sizeHint().width() > captionWidth) {
            label->setWordWrap(true);
            label->setFixedWidth(captionWidth);
        }
    }
    // The supply box is sized for a value such as "5.55" rather than stretched.
    fitToText(PowerSupply, QStringLiteral("5.55"));
    fitIndicators();
}

void TransmitterPanel::buildSettings() {
    // One page, so no tabs: the settings stand left of the word column.
    QWidget* page = addPage(QStringLiteral("Settings"));
    TabStrip1->setVisible(false);
    settings_ = new QGridLayout(page);
    settings_->setContentsMargins(0, 0, 0, 0);

    Frame3 = named(new QGroupBox(QStringLiteral("Crystal frequency:"), page), "Frame3");
    QGridLayout* cg = frameGrid(Frame3);
    addCrystalRows(Frame3, cg, 3);
    cg->addWidget(label(Frame3, QStringLiteral("Crystal load capacitance:")), 2, 0);
    // The capacitance stays typeable; only an exact entry sets its field.
    Cxtal = named(new QComboBox(Frame3), "Cxtal");
    Cxtal->setEditable(true);
    // As wide as its longest entry: the frame stays narrow.
    Cxtal->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Cxtal->setSizePolicy(QSizePolicy::Fixed, Cxtal->sizePolicy().verticalPolicy());
    cg->addWidget(Cxtal, 2, 1, 1, 2);
    cg->addWidget(label(Frame3, QStringLiteral("CLK output:")), 3, 0);
    CLKout = named(new QComboBox(Frame3), "CLKout");
    cg->addWidget(CLKout, 3, 1);
    cg->addWidget(label(Frame3, QStringLiteral("MHz")), 3, 2);
    settings_->addWidget(Frame3, 0, 0);

    Band = named(new QGroupBox(QStringLiteral("Frequency band"), page), "Band");
    QGridLayout* bg = frameGrid(Band);
    Band315 = named(new QRadioButton(QStringLiteral("315 MHz"), Band), "Band315");
    Band433 = named(new QRadioButton(QStringLiteral("433 MHz"), Band), "Band433");
    Band868 = named(new QRadioButton(QStringLiteral("868 MHz"), Band), "Band868");
    Band915 = named(new QRadioButton(QStringLiteral("915 MHz"), Band), "Band915");
    // Positions 0 to 3 match the slots of traits_.bands and the index that bandClick receives.
    bandOptions_ = {Band315, Band433, Band868, Band915};
    bandGroup_ = new QButtonGroup(this);
    // Two options a row, the second over the boxes: the frame is no wider than its frequency rows.
    for (int i = 0; i < 4; ++i) {
        bandGroup_->addButton(bandOptions_[i]);
        // For example, i = 0 goes to row 0, column 0; i = 1 to row 0, column 2; i = 2 to row 1,
        // column 0; i = 3 to row 1, column 2. Each spans two columns.
        bg->addWidget(bandOptions_[i], i / 2, 2 * (i % 2), 1, 2);
        // A band whose slot is empty is not shown.
        presentIf(bandOptions_[i], traits_.bands[i].has_value());
    }
    bg->addWidget(label(Band, QStringLiteral("Center frequency (fo):")), 2, 0, 1, 2);
    FreqCenter = numberBox(Band, QStringLiteral("FreqCenter"), QStringLiteral("868.12345"));
    takesNumbers(FreqCenter);
    bg->addWidget(FreqCenter, 2, 2);
    bg->addWidget(label(Band, QStringLiteral("MHz")), 2, 3);
    bg->addWidget(label(Band, QStringLiteral("Frequency step:")), 3, 0, 1, 2);
    FreqStep = numberBox(Band, QStringLiteral("FreqStep"), QStringLiteral("868.12345"), true);
    bg->addWidget(FreqStep, 3, 2);
    bg->addWidget(label(Band, QStringLiteral("kHz")), 3, 3);
    settings_->addWidget(Band, 0, 1);

    Frame1 = named(new QGroupBox(QStringLiteral("Select revision:"), page), "Frame1");
    QGridLayout* rg = frameGrid(Frame1);
    // The revision stays typeable; only an exact entry switches it.
    Revision = named(new QComboBox(Frame1), "Revision");
    Revision->setEditable(true);
    rg->addWidget(Revision, 0, 0);
    Yellow = named(new QLineEdit(Frame1), "Yellow");
    Green = named(new QLineEdit(Frame1), "Green");
    setBackground(Yellow, QColor(255, 255, 192));
    setBackground(Green, QColor(192, 255, 192));
    // Both stay hidden; Green's base colour is the one given to the revision field below.
    Yellow->setVisible(false);
    Green->setVisible(false);
    // The colour goes on the box's text field: a coloured combo box is drawn into the pixmap
    // cache under its own palette, and those pixmaps outlive the panel.
    setBackground(Revision->lineEdit(), Green->palette().color(QPalette::Base));

    auto* modulation = named(new QGroupBox(QStringLiteral("Modulation"), page), "FrameModulation");
    QGridLayout* mg = frameGrid(modulation);
    mg->addWidget(label(modulation, QStringLiteral("Polarity of modulation:")), 0, 0);
    ModPol = named(new QComboBox(modulation), "ModPol");
    mg->addWidget(ModPol, 0, 1);
    mg->addWidget(label(modulation, QStringLiteral("Frequency deviation (df):")), 1, 0);
    ModFreq = named(new QComboBox(modulation), "ModFreq");
    mg->addWidget(ModFreq, 1, 1);
    mg->addWidget(label(modulation, QStringLiteral("kHz")), 1, 2);
    mg->addWidget(label(modulation, QStringLiteral("Relative output power:")), 2, 0);
    OutputPower = named(new QComboBox(modulation), "OutputPower");
    mg->addWidget(OutputPower, 2, 1);
    settings_->addWidget(modulation, 1, 0);
    // As tall as its one list, whatever height the Modulation frame beside it takes.
    settings_->addWidget(Frame1, 1, 1, Qt::AlignTop);

    FramePower = named(new QGroupBox(QStringLiteral("Power management"), page), "FramePower");
    QGridLayout* pg = frameGrid(FramePower);
    auto check = [this](const char* name, const char* caption) {
        return named(new QCheckBox(QString::fromLatin1(caption), FramePower),
                     QString::fromLatin1(name));
    };
    // Without auto control the manual boxes take column 0. With it they take column 1, and the
    // second manual column (pm2, pm1, pm0) always sits one column further right.
    int column = 0;
    if (traits_.autoPowerControl) {
        pg->addWidget(label(FramePower, QStringLiteral("Auto power control")), 0, 0);
        pm7 = check("pm7", "Xtal osc.+ synthesizer");
        pm6 = check("pm6", "Power amplifier:");
        pg->addWidget(pm7, 1, 0);
        pg->addWidget(pm6, 2, 0);
        column = 1;
    }
    pg->addWidget(label(FramePower, QStringLiteral("Manual power control")), 0, column);
    pm5 = check("pm5", "Xtal osc.");
    pm4 = check("pm4", "Synthesizer");
    pm3 = check("pm3", "Power amp.");
    pg->addWidget(pm5, 1, column);
    pg->addWidget(pm4, 2, column);
    pg->addWidget(pm3, 3, column);
    pm2 = check("pm2", "Low battery detector");
    pm1 = check("pm1", "Wake-up timer");
    // The empty caption is replaced by the label row built next, which also makes the "µ" its own
    // label.
    pm0 = check("pm0", "");
    pg->addWidget(pm2, 1, column + 1);
    pg->addWidget(pm1, 2, column + 1);
    auto* clockRow = new QHBoxLayout;
    clockRow->setSpacing(0);
    Label47 = named(label(FramePower, QStringLiteral("Disable ")), "Label47");
    Label48 = named(label(FramePower, QStringLiteral("\u00B5")), "Label48");
    auto* rest = label(FramePower, QStringLiteral("C clock output"));
    clockRow->addWidget(pm0);
    // The box has no caption of its own: the labels after it stand as far off as one would.
    clockRow->addSpacing(style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, pm0));
    clockRow->addWidget(Label47);
    clockRow->addWidget(Label48);
    clockRow->addWidget(rest);
    clockRow->addStretch();
    pg->addLayout(clockRow, 3, column + 1);
    // Clicks on these three labels reach eventFilter, which toggles pm0.
    for (QLabel* l : {Label47, Label48, rest})
        l->installEventFilter(this);
    Label38 =
        named(label(page, QStringLiteral("Enable LBD by the Power Management Command")), "Label38");
    Label39 = named(
        label(page, QStringLiteral("Enable the Wake-up timer by the Power Management command.")),
        "Label39");
    // Spans both settings columns, under the crystal, band, modulation and revision frames.
    settings_->addWidget(FramePower, 2, 0, 1, 2);

    ConfLoad =
        named(new QPushButton(QStringLiteral("Load a previous configuration"), this), "ConfLoad");
    ConfSave =
        named(new QPushButton(QStringLiteral("Save current configuration"), this), "ConfSave");
    // Inserted before the column's last item, the closing stretch, so the buttons sit under the
    // word boxes.
    sideColumn()->insertWidget(sideColumn()->count() - 1, ConfLoad);
    sideColumn()->insertWidget(sideColumn()->count() - 1, ConfSave);
}

void TransmitterPanel::connectHandlers() {
    for (int i = 0; i < 4; ++i)
        onSelected(bandOptions_[i], [this, i] { bandClick(i); });
    onLeaving(FreqCenter, [this] { FreqCenter_LostFocus(); });
    connect(Cxtal, &QComboBox::currentTextChanged, this, [this] { Cxtal_Click(); });
    // pm7 and pm6 are null when the traits have no auto power control; such pairs are skipped.
    const std::pair<QCheckBox*, void (TransmitterPanel::*)()> boxes[] = {
        {pm7, &TransmitterPanel::pm7_Click}, {pm6, &TransmitterPanel::pm6_Click},
        {pm5, &TransmitterPanel::pm5_Click}, {pm4, &TransmitterPanel::pm4_Click},
        {pm3, &TransmitterPanel::pm3_Click}, {pm2, &TransmitterPanel::pm2_Click},
        {pm1, &TransmitterPanel::pm1_Click}, {pm0, &TransmitterPanel::pm0_Click}};
    for (const auto& [box, handler] : boxes)
        if (box)
            connect(box, &QCheckBox::stateChanged, this, [this, h = handler] { (this->*h)(); });
    connect(ConfLoad, &QPushButton::clicked, this, &TransmitterPanel::ConfLoad_Click);
    connect(ConfSave, &QPushButton::clicked, this, &TransmitterPanel::ConfSave_Click);
}

// ChipPanel may filter other objects too, so the parent and type test picks out the caption
// labels. Returning true swallows the press.
bool TransmitterPanel::eventFilter(QObject* watched, QEvent* event) {
    // The caption of pm0 is a row of labels; clicking any of them toggles the box.
    if (event->type() == QEvent::MouseButtonPress && watched->parent() == FramePower &&
        qobject_cast<QLabel*>(watched)) {
        Label47_Click();
        return true;
    }
    return ChipPanel::eventFilter(watched, event);
}

QGridLayout* TransmitterPanel::frameGrid(QGroupBox* frame) {
    // The panels' dense rows: the panel shows many frames side by side.
    return panel::denseGrid(frame);
}

// Gives the frame the same dense grid as the built-in frames before placing it in the settings
// grid.
QGroupBox* TransmitterPanel::addGroup(const char* name, const QString& title, int row, int column,
                                      int columns) {
    auto* group = named(new QGroupBox(title, Frame[1]), name);
    frameGrid(group);
    settings_->addWidget(group, row, column, 1, columns);
    return group;
}

// The frame starts with the panel as its parent and goes into the side column.
QGroupBox* TransmitterPanel::addSideGroup(const char* name, const QString& title) {
    auto* group = named(new QGroupBox(title, this), name);
    frameGrid(group);
    // Above the stretch that ends the column.
    sideColumn()->insertWidget(sideColumn()->count() - 1, group);
    return group;
}

// ---- Load step ----------------------------------------------------------------------------------

void TransmitterPanel::beginLoad() {
    // Subclasses call this first in their Form_Load; the calibration label stays hidden until a
    // band is clicked.
    ChipPanel::Form_Load();
    LabelCalibration->setVisible(false);
}

void TransmitterPanel::endLoad() {
    // When the preference equals 1, the file dialog opens after the defaults are set, and a chosen
    // file overrides them.
    if (mainWindow().Pref_CCautoLoad == 1)
        ConfLoad_Click();
    Statusline->setText(
        QStringLiteral("Update chip control words, and power management settings!"));
}

// Measures the MDI frame around the panel when there is one, otherwise the panel itself, and
// converts pixels to twips.
int TransmitterPanel::Width() const {
    const QWidget* window = mainWindow().frameOf(const_cast<TransmitterPanel*>(this));
    return pixelsToTwips(window ? window->width() : width());
}

// ---- Crystal, band and centre frequency ---------------------------------------------------------

int TransmitterPanel::GetXtalFrequency() const {
    return freq::xtalFrequencyHz(XtalFactor);
}

// The status line is blanked first, so a message that takeCentreFrequencyBox writes about the new
// entry stays visible. On a rejected entry, F and Freqw keep their previous values.
void TransmitterPanel::FreqCenter_LostFocus() {
    const std::optional<QString> typed = typedBoxText(FreqCenter);
    if (!typed)
        return;
    if (traits_.frequencyClearsStatus)
        Statusline->setText(QStringLiteral(" "));
    const std::optional<int> field =
        freq::takeCentreFrequencyBox(FreqCenter, Statusline, {int(C1), int(C2)}, XtalFactor);
    if (!field)
        return;
    F = float(*field);
    FreqwData = freq::frequencyWord(int(F));
    showWord(Freqw, FreqwData);
}

// Turns F back into megahertz under the current C1, C2 and crystal ratio; this reverses the
// conversion that FreqCenter_LostFocus makes.
void TransmitterPanel::redisplayCentreFrequency() {
    FreqCenter->setText(plainNumberText(freq::centreFrequency(F, {int(C1), int(C2)}, XtalFactor)));
}

// Stays 0 when no present band is checked; the button group lets at most one be checked.
void TransmitterPanel::UpdateFreqStep() {
    double step = 0;
    for (int i = 0; i < 4; ++i)
        if (traits_.bands[i] && bandOptions_[i]->isChecked())
            step = traits_.bands[i]->stepKHz;
    FreqStep->setText(plainNumberText(float(freq::frequencyStep(step, XtalFactor))));
}

// Does nothing for an empty slot. Otherwise the band values go into the configuration word, which
// also shows the centre frequency again, and then the step.
void TransmitterPanel::bandClick(int index) {
    if (!traits_.bands[index])
        return;
    const TransmitterBand& band = *traits_.bands[index];
    C1 = band.C1;
    C2 = band.C2;
    B = band.B;
    CalcCtrlw();
    UpdateFreqStep();
    LabelCalibration->setVisible(true);
}

// The centre frequency is read back first, so F follows the new crystal ratio. Then come the step,
// the refilled crystal-scaled lists, the wake-up time and the shown data rate.
void TransmitterPanel::crystalChanged() {
    FreqCenter_LostFocus();
    UpdateFreqStep();
    FillCLKoutList();
    FillModFreqList();
    WKUPM_LostFocus();
    redisplayDataRate();
}

// Text typed into the box that matches no entry keeps the previous X, but capacitanceChanged still
// runs.
void TransmitterPanel::Cxtal_Click() {
    const int position = freq::loadCapacitanceEntries().indexOf(Cxtal->currentText());
    if (position >= 0)
        X = position;
    capacitanceChanged();
}

// ---- Power management ---------------------------------------------------------------------------

long TransmitterPanel::valueOf(const QCheckBox* box, long weight) {
    return box && bitOf(box) ? weight : 0;
}

void TransmitterPanel::CalcPowerMw() {
    // Each box adds its own bit weight, from 128 down to 1. For example, pm5 and pm2 checked give
    // 32 + 4 and the word 0xC024.
    PowerMwData = 0xC000 + ((a1 + a0 + ex + es + ea + eb + et + dc) & 0xFF);
    showWord(PowerMw, PowerMwData);
}

void TransmitterPanel::pm7_Click() {
    a1 = valueOf(pm7, 128);
    // Auto control of the oscillator and synthesizer excludes manual control of both. Their fields
    // are cleared here, and unchecking the boxes also runs their own handlers, because signals are
    // not blocked.
    if (a1) {
        ex = 0;
        es = 0;
        pm5->setCheckState(Qt::Unchecked);
        pm4->setCheckState(Qt::Unchecked);
    }
    CalcPowerMw();
}

void TransmitterPanel::pm6_Click() {
    a0 = valueOf(pm6, 64);
    if (a0) {
        ea = 0;
        pm3->setCheckState(Qt::Unchecked);
    }
    CalcPowerMw();
}

void TransmitterPanel::pm5_Click() {
    // Only the check matters here; pm7 is null in panels without auto control.
    if (valueOf(pm5, 1) && pm7)
        pm7->setCheckState(Qt::Unchecked);
    ex = valueOf(pm5, 32);
    CalcPowerMw();
}

void TransmitterPanel::pm4_Click() {
    if (valueOf(pm4, 1) && pm7)
        pm7->setCheckState(Qt::Unchecked);
    es = valueOf(pm4, 16);
    CalcPowerMw();
}

void TransmitterPanel::pm3_Click() {
    if (valueOf(pm3, 1) && pm6)
        pm6->setCheckState(Qt::Unchecked);
    ea = valueOf(pm3, 8);
    CalcPowerMw();
}

void TransmitterPanel::pm2_Click() {
    eb = valueOf(pm2, 4);
    // lowBatteryGroup may be extended by a subclass; Label38 explains why the group is disabled
    // and shows only while it is.
    for (QWidget* control : lowBatteryGroup())
        control->setEnabled(eb != 0);
    Label38->setVisible(eb == 0);
    CalcPowerMw();
}

void TransmitterPanel::pm1_Click() {
    et = valueOf(pm1, 2);
    for (QWidget* control : wakeUpGroup())
        control->setEnabled(et != 0);
    Label39->setVisible(et == 0);
    CalcPowerMw();
}

void TransmitterPanel::pm0_Click() {
    dc = valueOf(pm0, 1);
    // The clock output list has no effect while pm0 disables the clock, so it is greyed out.
    CLKout->setEnabled(dc == 0);
    CalcPowerMw();
}

void TransmitterPanel::Label47_Click() {
    // Toggles the box by hand, then calls its handler explicitly.
    pm0->setCheckState(pm0->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    pm0_Click();
}

// ---- Update and calibration ---------------------------------------------------------------------

void TransmitterPanel::beforeUpdateLines() {
    // Only panels that built CB_ebs set TXBitSinchOn from it before the lines are sent.
    if (CB_ebs)
        TXBitSinchOn = bitOf(CB_ebs);
}

QList<long> TransmitterPanel::calibrationWords() {
    // The base word leaves out es, so the synthesizer bit is off. The sequence turns the
    // synthesizer on and then, unless pm4 is checked, off again. For example, pm5 and pm2 checked
    // give 0xC024, 0xC034, 0xC024.
    const long off = 0xC000 + ((a1 + a0 + ex + ea + eb + et + dc) & 0xEF);
    if (pm4->checkState() == Qt::Checked)
        return {off, off + 16};
    return {off, off + 16, off};
}

// es follows the word's synthesizer bit, so a later CalcPowerMw agrees with the word last sent.
// The box shows the word directly rather than through CalcPowerMw.
void TransmitterPanel::showCalibrationWord(long word) {
    es = word & 0x10;
    PowerMwData = word;
    PowerMw->setText(hexText(word));
}

// ---- Helpers ------------------------------------------------------------------------------------

void TransmitterPanel::fillList(QComboBox* list, const QStringList& entries, int position) {
    // freq::refillList selects the given position in the new entries.
    freq::refillList(list, entries, position);
}

} // namespace krv
