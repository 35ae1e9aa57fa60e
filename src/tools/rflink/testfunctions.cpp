/*
 * Builds the test-mode window for either chip variant (the transceiver flag picks the captions and
 * lists). The window composes two test control bytes, each held as two hex digits in a read-only
 * box. Every control handler reads its byte through byte(), changes its bits with the testbytes
 * helpers and writes the byte back through setByte; each change of a byte's text shows that byte's
 * red mark until Send. The six-bit tuning value lives in tuning_ and is written only through
 * setTuning. In transceiver mode, checking the POR/PA box adds a fifth tuning entry and shows a PA
 * mode list; unchecking it restores the saved entry and data nibble.
 */
#include "testfunctions.h"

#include "app/ismmain.h"
#include "common/charfilter.h"
#include "common/columnrow.h"
#include "common/dialogs.h"
#include "common/hextext.h"
#include "common/leavewatch.h"
#include "common/optionbutton.h"
#include "common/scrollbody.h"
#include "panels/common/chippanel.h"
#include "testbytes.h"
#include "widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace krv::rflink {

using namespace testbytes;

namespace {

// The text of the extra tuning entry that exists only while PA test is on. It lands at index 4
// because the transceiver list has four entries before it.
const QString paEntry = QStringLiteral("PA status bits reading on CLK out");

// There are 22 entries, and an entry's index is the digital selector value that goes to bits 7:3
// of byte #2. Entry 15 differs between the variants.
QStringList digitalSelectors(bool transceiver) {
    return {QStringLiteral("Low"),
            QStringLiteral("GearBox Out <0>"),
            QStringLiteral("GearBox Out <1>"),
            QStringLiteral("GearBox Out <2>"),
            QStringLiteral("GearBox Out <3>"),
            QStringLiteral("RDY"),
            QStringLiteral("Up/_Do"),
            QStringLiteral("_STOP"),
            QStringLiteral("Delta-Sigma M<0>"),
            QStringLiteral("Delta-Sigma M<1>"),
            QStringLiteral("Delta-Sigma M<2>"),
            QStringLiteral("FV"),
            QStringLiteral("XEN"),
            QStringLiteral("CR_LOCK"),
            QStringLiteral("PLL UP/DN (LD)"),
            transceiver ? QStringLiteral("Low") : QStringLiteral("No Frequency Check"),
            QStringLiteral("I,Q"),
            QStringLiteral("Stop, RDY"),
            QStringLiteral("Stop, GBOsc"),
            QStringLiteral("GearBox Out <0,1>"),
            QStringLiteral("GearBox Out <2,3>"),
            QStringLiteral("GearBox Out <4>, 0")};
}

// The receiver has three entries and the transceiver four. An entry's index is what sourceSelector
// and CB_GBData_Click take.
QStringList tuningSources(bool transceiver) {
    if (!transceiver)
        return {QStringLiteral("Normal Mode"), QStringLiteral("GearBox value comes from outside"),
                QStringLiteral("BaseBand Filter value comes from outside")};
    return {QStringLiteral("Normal Mode"),
            QStringLiteral("GearBox value comes from outside (BG<3:0>)"),
            QStringLiteral("BaseBand Filter value comes from outside (BG<4:0>)"),
            QStringLiteral("Antenna circuit value comes from outside (BG<3:0>)")};
}

} // namespace

TestFunctions::TestFunctions(ISMmain& main, bool transceiver)
    : main_(main), tool_(main, this), transceiver_(transceiver) {
    setWindowTitle(transceiver ? QStringLiteral("HC913 transceiver test mode")
                               : QStringLiteral("HR651 receiver test mode"));
    const char* sendNames[] = {"PB_Send_0", "PB_Send_1"};
    const char* byteNames[] = {"TB_TestByte_0", "TB_TestByte_1"};
    const char* markNames[] = {"LabelUpdate_0", "LabelUpdate_1"};
    // Index 0 of each array is byte #2 (word prefix DA) and index 1 is byte #1 (D8).
    for (int i = 0; i < 2; ++i) {
        PB_Send[i] = button(sendNames[i], QStringLiteral("&Send"));
        TB_TestByte[i] = readOnlyBox(byteNames[i], QStringLiteral("00"), Qt::AlignCenter);
        TB_TestByte[i]->setMaxLength(2);
        fitToText(TB_TestByte[i], QStringLiteral("DDD"));
        LabelUpdate[i] = label(markNames[i], QStringLiteral("Test Commad modified!"));
        LabelUpdate[i]->setStyleSheet(QStringLiteral("color: red;"));
        // The index is captured by value, so each button sends its own byte.
        connect(PB_Send[i], &QPushButton::clicked, this, [this, i] { PB_Send_Click(i); });
        // Any text change shows the mark, including the program's own setByte writes. Form_Load
        // therefore hides the marks last.
        connect(TB_TestByte[i], &QLineEdit::textChanged, this,
                [this, i] { TB_TestByte_Change(i); });
    }
    Frm_TestByte1 = frame("Frm_TestByte1", QStringLiteral("Test Control Byte #1"));
    Frm_TestByte2 = frame("Frm_TestByte2", QStringLiteral("Test Control Byte #2"));
    Label7 = label("Label7", QStringLiteral("Analog Test Control Byte in hex"));
    Label4 = label("Label4", QStringLiteral("Analog Test Control Byte in hex"));
    FRM_DS = frame("FRM_DS", QStringLiteral("Delta-Sigma Modulator"));
    CB_DS = checkBox("CB_DS", QStringLiteral("Switch off the Delta-Sigma modulator"));
    Frm_BBGainSwitch = frame("Frm_BBGainSwitch", QStringLiteral("BaseBand Gain Switch"));
    OB_GainswitchHigh = option("OB_GainswitchHigh", QStringLiteral("High Gain"));
    OB_GainswitchLow = option("OB_GainswitchLow", QStringLiteral("Low Gain"), true);
    Frm_GBData =
        frame("Frm_GBData", QStringLiteral("GearBox and BaseBand Tuning Value Direct Set"));
    CB_GBData = list("CB_GBData", tuningSources(transceiver), QStringLiteral("Please select"));
    TB_GBData = textBox("TB_GBData", QStringLiteral("00"), Qt::AlignCenter);
    // Only hexadecimal digits are let in, at most two.
    filterCharacters(TB_GBData, isHexDigit, 2);
    fitToText(TB_GBData, QStringLiteral("DDD"));
    Label3 = label("Label3", QStringLiteral("Digital  Data in hex"));
    Frm_DigitalTest = frame("Frm_DigitalTest", QStringLiteral("Digital Test Bits"));
    CB_DSLC = list("CB_DSLC", digitalSelectors(transceiver), QStringLiteral("Please select"));
    TB_DSLC = readOnlyBox("TB_DSLC", QStringLiteral("00"), Qt::AlignCenter);
    fitToText(TB_DSLC, QStringLiteral("DDD"));
    Label6 = label("Label6", QStringLiteral("DSLC:"));
    Label5 = label("Label5",
                   transceiver
                       ? QStringLiteral("Digital Outputs <1:0> < VDI (pin 16) : CLK (pin 8) >")
                       : QStringLiteral("Digital Outputs <1:0> < DRSSI (pin 16) : CLK (pin 8) >"));
    Frm_AnalogTestBits = frame("Frm_AnalogTestBits", QStringLiteral("Analog Test Bits"));
    CB_ASLC = list("CB_ASLC",
                   {QStringLiteral("HighZ on both outputs"),
                    QStringLiteral("Limiter differential Q Input channel"),
                    QStringLiteral("Limiter differential I Input channel"),
                    QStringLiteral("Mixer differential offset Q channel ")},
                   QStringLiteral("Please select"));
    TB_ASLC = readOnlyBox("TB_ASLC", QStringLiteral("00"), Qt::AlignCenter);
    fitToText(TB_ASLC, QStringLiteral("DDD"));
    Label2 = label("Label2", QStringLiteral("ASLC:"));
    Label1 =
        label("Label1", QStringLiteral("Analog Outputs <1:0>  < nIRQ (pin 5) : SDO (pin 4) >"));
    Frm_POR = frame("Frm_POR", transceiver ? QStringLiteral("PA Test Select")
                                           : QStringLiteral("Sensitive POR"));
    CB_DisableSensitivePOR =
        checkBox("CB_DisableSensitivePOR",
                 transceiver ? QStringLiteral("PA Test and Data Read Selection")
                             : QStringLiteral("Disable the sensitive POR circuit"));
    // The PA list and its label exist only for the transceiver and stay null otherwise. This is
    // why they are checked for null wherever shared code touches them.
    if (transceiver) {
        CB_GBDataPAMode =
            list("CB_GBDataPAMode",
                 {QStringLiteral("PA_OUT<0>"), QStringLiteral("PA_OUT<1>"),
                  QStringLiteral("PA_OUT<2>"), QStringLiteral("PA_OUT<3>"), QStringLiteral("C0"),
                  QStringLiteral("C1"), QStringLiteral("OK"), QStringLiteral("High")},
                 QStringLiteral("Please Select"));
        Label8 = label("Label8", QStringLiteral("PA Status Bit Select"));
        // Its row is kept while hidden: showing it neither grows the window nor scrolls it.
        keepPlaceWhenHidden(CB_GBDataPAMode);
        keepPlaceWhenHidden(Label8);
        CB_GBDataPAMode->hide();
        Label8->hide();
    }

    // The lists as wide as their entries, the notes wrapped, the frames close: the two columns
    // stand side by side in little more than the lists need, clear of the panel's Update button
    // on a small desktop.
    for (QComboBox* box : {CB_GBData, CB_DSLC, CB_ASLC, CB_GBDataPAMode}) {
        // The entry is null for the receiver, where there is no PA list.
        if (box)
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    }
    // The notes stand on one line: wrapped, a bracket of their pins could stand alone on a line.
    dense(new QVBoxLayout(FRM_DS))->addWidget(CB_DS);
    auto* gain = dense(new QHBoxLayout(Frm_BBGainSwitch));
    gain->addWidget(OB_GainswitchHigh);
    gain->addWidget(OB_GainswitchLow);
    gain->addStretch();
    // A list on its own line, a caption and its box on the next.
    const auto listGrid = [](QGroupBox* frame, QComboBox* list, QLabel* caption, QLineEdit* box) {
        // Each frame holds its list on row 0 across both columns, and its caption and box on row
        // 1. Stretching column 1 keeps the box at the left.
        auto* grid = dense(new QGridLayout(frame));
        grid->addWidget(list, 0, 0, 1, 2, Qt::AlignLeft);
        grid->addWidget(caption, 1, 0);
        grid->addWidget(box, 1, 1, Qt::AlignLeft);
        grid->setColumnStretch(1, 1);
        return grid;
    };
    QGridLayout* data = listGrid(Frm_GBData, CB_GBData, Label3, TB_GBData);
    if (transceiver) {
        // The PA row is the third row of the tuning frame. It is hidden until PA test is turned
        // on.
        data->addWidget(Label8, 2, 0);
        data->addWidget(CB_GBDataPAMode, 2, 1, Qt::AlignLeft);
    }
    listGrid(Frm_DigitalTest, CB_DSLC, Label6, TB_DSLC)->addWidget(Label5, 2, 0, 1, 2);
    listGrid(Frm_AnalogTestBits, CB_ASLC, Label2, TB_ASLC)->addWidget(Label1, 2, 0, 1, 2);
    dense(new QVBoxLayout(Frm_POR))->addWidget(CB_DisableSensitivePOR);
    auto* left = dense(new QVBoxLayout(Frm_TestByte1));
    left->addWidget(FRM_DS);
    left->addWidget(Frm_BBGainSwitch);
    left->addWidget(Frm_GBData);
    left->addStretch();
    auto* right = dense(new QVBoxLayout(Frm_TestByte2));
    right->addWidget(Frm_DigitalTest);
    right->addWidget(Frm_AnalogTestBits);
    right->addWidget(Frm_POR);
    right->addStretch();
    auto* columns = dense(new QHBoxLayout);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addWidget(Frm_TestByte1, 1);
    columns->addWidget(Frm_TestByte2, 1);
    // Below each column its byte: the caption above the box, its Send button and its change mark.
    auto* bytes = dense(new QHBoxLayout);
    bytes->setContentsMargins(0, 0, 0, 0);
    // Builds one caption-over-box-and-button column under the given test byte.
    const auto byteRows = [this, bytes](int i, QLabel* caption) {
        auto* column = dense(new QVBoxLayout);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(caption);
        auto* row = dense(new QHBoxLayout);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(TB_TestByte[i]);
        row->addWidget(PB_Send[i]);
        row->addWidget(LabelUpdate[i]);
        row->addStretch();
        column->addLayout(row);
        bytes->addLayout(column, 1);
    };
    // Byte #1 (index 1) goes first and so sits under the left column; byte #2 (index 0) sits under
    // the right.
    byteRows(1, Label7);
    byteRows(0, Label4);
    auto* byteRow = new ColumnRow(bytes);
    byteRow->setObjectName(QStringLiteral("ByteRow"));
    auto* layout = dense(new QVBoxLayout(this));
    layout->addLayout(columns);
    layout->addWidget(byteRow);
    // Both columns in one body, scrolling together where the workspace is short of room; the
    // bytes and their Send buttons stay in sight below it, each under its column.
    wrapInScrollBody(this, {.command = {byteRow}});
    byteRow->lineUpWith({Frm_TestByte1, Frm_TestByte2});

    // A list change fills its read-only box, and that box's text change then rewrites byte #2.
    // Both links of this chain are needed.
    connect(CB_ASLC, &QComboBox::currentIndexChanged, this, &TestFunctions::CB_ASLC_Click);
    connect(TB_ASLC, &QLineEdit::textChanged, this, &TestFunctions::TB_ASLC_Change);
    connect(CB_DSLC, &QComboBox::currentIndexChanged, this, &TestFunctions::CB_DSLC_Click);
    connect(TB_DSLC, &QLineEdit::textChanged, this, &TestFunctions::TB_DSLC_Change);
    connect(CB_DS, &QCheckBox::toggled, this, &TestFunctions::CB_DS_Click);
    onSelected(OB_GainswitchHigh, [this] { OB_GainswitchHigh_Click(); });
    onSelected(OB_GainswitchLow, [this] { OB_GainswitchLow_Click(); });
    connect(CB_DisableSensitivePOR, &QCheckBox::toggled, this,
            &TestFunctions::CB_DisableSensitivePOR_Click);
    connect(CB_GBData, &QComboBox::currentIndexChanged, this, &TestFunctions::CB_GBData_Click);
    // Choosing the entry that is already chosen puts its selector back.
    connect(CB_GBData, &QComboBox::activated, this, [this](int i) {
        // Picking the current entry again emits no index change, so the handler is run here. For
        // example, with tuning 0x35, picking GearBox again gives (0x35 & 0x0F) | 0x10 = 0x15.
        if (i == CB_GBData->currentIndex())
            CB_GBData_Click();
    });
    if (CB_GBDataPAMode)
        connect(CB_GBDataPAMode, &QComboBox::currentIndexChanged, this,
                &TestFunctions::CB_GBDataPAMode_Click);
    // Unlike textChanged, textEdited reacts only to the user's edits, never to setTuning's writes.
    connect(TB_GBData, &QLineEdit::textEdited, this, &TestFunctions::TB_GBData_Change);
    // Leaving the box applies an incomplete entry, such as a lone digit, that TB_GBData_Change
    // left waiting.
    onLeaving(TB_GBData, [this] { TB_GBData_LostFocus(); });
}

QComboBox* TestFunctions::list(const char* name, const QStringList& entries,
                               const QString& placeholder) {
    // The list is filled and then set to -1: adding items to an empty combo box selects the first
    // one, which would hide the placeholder.
    auto* box = named(new QComboBox, name);
    box->setPlaceholderText(placeholder);
    box->addItems(entries);
    box->setCurrentIndex(-1);
    return box;
}

QList<QWidget*> TestFunctions::keptInSight() const {
    return keptRowControls(this);
}

void TestFunctions::Form_Load() {
    // As large as its controls need: it has no design size of its own.
    main_.sizeForm(this, 0, 0);
    // Setting index 0 runs each list's handler, which writes the default selectors and tuning into
    // the bytes. Those writes show the marks, so the marks are hidden at the end.
    CB_ASLC->setCurrentIndex(0);
    CB_GBData->setCurrentIndex(0);
    SavedGBDataIndex = 0;
    if (CB_GBDataPAMode)
        CB_GBDataPAMode->setCurrentIndex(0);
    CB_DSLC->setCurrentIndex(0);
    for (QLabel* mark : LabelUpdate)
        mark->hide();
}

quint8 TestFunctions::byte(int index) const {
    // Text that is not hexadecimal reads as 0.
    return quint8(hexBoxValue(TB_TestByte[index]->text()));
}

void TestFunctions::setByte(int index, quint8 value) {
    TB_TestByte[index]->setText(twoDigits(value));
}

void TestFunctions::TB_TestByte_Change(int index) {
    LabelUpdate[index]->show();
}

// The entry index is the analog selector itself. Entry 3 shows "03", and TB_ASLC_Change then sets
// bits 2:1 of byte #2: 0x00 becomes 0x06.
void TestFunctions::CB_ASLC_Click() {
    const int entry = CB_ASLC->currentIndex();
    if (entry >= 0)
        TB_ASLC->setText(twoDigits(entry));
}

void TestFunctions::TB_ASLC_Change() {
    // This box is read-only, so its text comes only from CB_ASLC_Click.
    setByte(0, withAnalogSelector(byte(0), hexBoxValue(TB_ASLC->text())));
}

// Entry 21 shows "15" (hex), which TB_DSLC_Change reads back as 21 and shifts into bits 7:3: 0x00
// becomes 0xA8.
void TestFunctions::CB_DSLC_Click() {
    const int entry = CB_DSLC->currentIndex();
    if (entry >= 0)
        TB_DSLC->setText(twoDigits(entry));
}

void TestFunctions::TB_DSLC_Change() {
    setByte(0, withDigitalSelector(byte(0), hexBoxValue(TB_DSLC->text())));
}

void TestFunctions::CB_DS_Click() {
    // Bit 7 of byte #1 follows the checkbox in both directions.
    setByte(1, withBit(byte(1), 7, CB_DS->isChecked()));
}

void TestFunctions::OB_GainswitchHigh_Click() {
    // Bit 6 of byte #1 set means high gain; OB_GainswitchLow_Click clears it.
    setByte(1, withBit(byte(1), 6, true));
}

void TestFunctions::OB_GainswitchLow_Click() {
    setByte(1, withBit(byte(1), 6, false));
}

void TestFunctions::setTuning(int value) {
    // The value is held to six bits. The flag stops TB_GBData_Change from reacting to the
    // program's own text, then the value goes into bits 5:0 of byte #1.
    tuning_ = value & 0x3F;
    writingData_ = true;
    TB_GBData->setText(twoDigits(tuning_));
    writingData_ = false;
    applyTuning();
}

void TestFunctions::applyTuning() {
    setByte(1, withTuning(byte(1), tuning_));
}

void TestFunctions::CB_GBData_Click() {
    // -1 means nothing is chosen, which happens while the list is emptied or cleared, and is
    // ignored.
    const int entry = CB_GBData->currentIndex();
    if (entry < 0)
        return;
    // The PA entry (4) is never saved as the entry to come back to, so unchecking PA test restores
    // the entry chosen before it.
    if (transceiver_) {
        TB_GBData->setReadOnly(false);
        if (entry != 4)
            SavedGBDataIndex = entry;
    }
    const bool normal = entry == 0;
    Label3->setEnabled(!normal);
    TB_GBData->setEnabled(!normal);
    // Normal disables the box and sets the tuning to 0. Any other entry keeps the data nibble and
    // puts in its own selector: tuning 0x07 with BaseBand chosen becomes 0x27.
    setTuning(normal ? 0 : (tuning_ & 0x0F) | sourceSelector(entry));
    // With the PA entry, the PA mode list supplies the data and the box only shows it. Selector
    // 0x20 with mode 5 gives 0x25.
    if (entry == 4) {
        TB_GBData->setReadOnly(true);
        CB_GBDataPAMode_Click();
    }
}

void TestFunctions::CB_GBDataPAMode_Click() {
    // With no PA list or no mode chosen, the index is -1 and nothing changes. Since tuning_ holds
    // six bits, the mask 0xF0 keeps only the selector bits 5:4, and the mode (0..7) becomes the
    // data.
    const int mode = CB_GBDataPAMode ? CB_GBDataPAMode->currentIndex() : -1;
    if (mode >= 0)
        setTuning((tuning_ & 0xF0) | mode);
}

void TestFunctions::TB_GBData_Change() {
    if (writingData_)
        return;
    // A lone digit waits for its second digit or for the box to be left. Typing "1" and then "A"
    // applies 0x1A at once. An emptied box applies the chosen source's selector with data 0.
    const QString text = TB_GBData->text();
    // A complete entry (or an emptied box) takes effect at once.
    if (text.isEmpty() || text.size() == 2)
        setTuning(tuningFromText(text, CB_GBData->currentIndex()));
}

void TestFunctions::TB_GBData_LostFocus() {
    // A disabled box (Normal) or a read-only one (PA) is not read when left. Otherwise a lone "3"
    // becomes 0x30 and the box shows "30".
    if (!TB_GBData->isEnabled() || TB_GBData->isReadOnly())
        return;
    setTuning(tuningFromText(TB_GBData->text(), CB_GBData->currentIndex()));
}

void TestFunctions::CB_DisableSensitivePOR_Click() {
    const bool on = CB_DisableSensitivePOR->isChecked();
    // Bit 0 of byte #2 follows the box for both variants. Only the transceiver goes on to the PA
    // handling.
    setByte(0, withBit(byte(0), 0, on));
    if (!transceiver_)
        return;
    if (on) {
        // The PA entry must exist before index 4 can be chosen. The entry and data nibble are
        // saved before the index change, because CB_GBData_Click then rewrites tuning_.
        CB_GBData->addItem(paEntry);
        SavedGBDataIndex = CB_GBData->currentIndex();
        SavedGBDataNibble = tuning_ & 0x0F;
        CB_GBData->setCurrentIndex(4);
        CB_GBDataPAMode->show();
        Label8->show();
        CB_GBDataPAMode_Click();
    } else {
        {
            // With signals held back, removing the current PA entry cannot run CB_GBData_Click on
            // whichever entry the list falls to. Setting -1 makes sure the index set next is a
            // change, so it runs the handler.
            const QSignalBlocker quiet(CB_GBData);
            CB_GBData->removeItem(CB_GBData->count() - 1);
            CB_GBData->setCurrentIndex(-1);
        }
        const int last = CB_GBData->count() - 1;
        // A saved index beyond the remaining entries falls back to Normal.
        CB_GBData->setCurrentIndex(SavedGBDataIndex > last ? 0 : SavedGBDataIndex);
        // The selector of the restored entry is kept and the saved data goes back in. For example,
        // GearBox with saved nibble 7 gives (0x1m & 0x30) | 7 = 0x17.
        setTuning((tuning_ & 0x30) | SavedGBDataNibble);
        CB_GBDataPAMode->hide();
        Label8->hide();
    }
}

void TestFunctions::PB_Send_Click(int index) {
    // For example, byte #1 holding "40" sends "S2D840" followed by CR LF. The mark is hidden only
    // when the port is open and the word is sent.
    const QString prefix = index == 0 ? QStringLiteral("DA") : QStringLiteral("D8");
    if (tool_.portOpen()) {
        LabelUpdate[index]->hide();
        tool_.send(QStringLiteral("S2") + prefix + TB_TestByte[index]->text(),
                   QStringLiteral("\r\n"));
        return;
    }
    // The fault goes to the chip panel's status line when that panel is loaded; an unloaded
    // panel is not loaded for it.
    const QString panel = transceiver_ ? QStringLiteral("YambleV3") : QStringLiteral("DruskV1");
    if (auto* chip = main_.loadedForm<ChipPanel>(panel))
        chip->Statusline->showCommunicationFault();
    // With the port closed, the message appears whether or not the chip panel is loaded, and the
    // marks stay shown.
    Dialogs::messageFor(
        this,
        QStringLiteral(
            "Commport not available, please open commport. Control words were not updated."),
        Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
}

} // namespace krv::rflink
