/*
 * Builds a configurable chip panel used by the shared panel tests, so that one class can stand in
 * for either a transceiver or a receiver. The static design functions fill a ChipPanelDesign, and
 * registerAs registers a form factory per name that picks the receiver design for "DruskV1" and
 * "Ovalt" and the transceiver design otherwise. The constructor builds the check boxes and word
 * boxes; check box toggles recompute the AFC and FIFO words. Form_Load shows fixed control and
 * power words, then computes the other two. The base class drives updates through updateSteps and
 * dataLatchInUse.
 */
#include "testpanel.h"

#include "app/ismmain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace krv::test {

TestPanel::TestPanel(ISMmain& main, ChipPanelDesign design) : ChipPanel(main, std::move(design)) {
    // Only the first page gets a layout and widgets; the "More" page is added empty.
    QWidget* first = addPage(QStringLiteral("Settings"));
    addPage(QStringLiteral("More"));
    auto* layout = new QVBoxLayout(first);
    afcen = new QCheckBox(QStringLiteral("Enable AFC"), first);
    afcen->setObjectName(QStringLiteral("afcen"));
    ffillen = new QCheckBox(QStringLiteral("Enable synchron latch"), first);
    ffillen->setObjectName(QStringLiteral("ffillen"));
    EnRxFIFO = new QCheckBox(QStringLiteral("Enable RX FIFO"), first);
    EnRxFIFO->setObjectName(QStringLiteral("EnRxFIFO"));
    // EnRxFIFO has no toggle handler; it is read only when the base class asks dataLatchInUse.
    for (QCheckBox* box : {afcen, ffillen, EnRxFIFO})
        layout->addWidget(box);
    Ctrlw = addWordBox(QStringLiteral("Ctrlw"), QStringLiteral("Configuration"));
    PowerW = addWordBox(QStringLiteral("PowerW"), QStringLiteral("Power"));
    AFCw = addWordBox(QStringLiteral("AFCw"), QStringLiteral("AFC"));
    FIFOw = addWordBox(QStringLiteral("FIFOw"), QStringLiteral("FIFO"));
    // Connecting with this as context ties each connection's lifetime to the panel, so the lambdas
    // never run after it is destroyed.
    connect(afcen, &QCheckBox::toggled, this, [this] { CalcAFCw(); });
    connect(ffillen, &QCheckBox::toggled, this, [this] { CalcFIFOw(); });
}

ChipPanelDesign TestPanel::transceiverDesign() {
    ChipPanelDesign design;
    design.family = ChipPanelDesign::Family::Transceiver;
    design.updateClosedText = QStringLiteral(
        "Commport not available, please open commport. Control commands were not updated.");
    design.latchClosedText =
        QStringLiteral("Commport not available, please open commport. FIFO was not reset.");
    design.handlesSupply = true;
    design.afcOffWords = 2;
    design.offsetBits = 5;
    // Appends captions from "B15" down to "B0": i = 1 gives B15 and i = 16 gives B0.
    for (int i = 1; i <= 16; ++i)
        design.statusCaptions.append(QStringLiteral("B%1").arg(16 - i));
    design.hideProcedure = &ISMmain::YambleV3_hide;
    design.linkTestWindows = {QStringLiteral("Frm_YambleRfLinkTest")};
    return design;
}

ChipPanelDesign TestPanel::receiverDesign() {
    // Starts from the transceiver design so that the texts and status captions are shared, then
    // overrides only the fields that differ.
    ChipPanelDesign design = transceiverDesign();
    design.family = ChipPanelDesign::Family::Receiver;
    design.handlesSupply = false;
    design.afcOffWords = 1;
    design.offsetBits = 6;
    design.hideProcedure = &ISMmain::DruskV1_hide;
    design.linkTestWindows = {QStringLiteral("DruskV1rflink"), QStringLiteral("DruskV1rflink_LB2")};
    return design;
}

void TestPanel::registerAs(const QStringList& names) {
    for (const QString& name : names) {
        // The comparison is exact and case-sensitive; any other name gets the transceiver design.
        const bool receiver = name == QStringLiteral("DruskV1") || name == QStringLiteral("Ovalt");
        ISMmain::registerForm(name, [receiver](ISMmain& main) {
            return new TestPanel(main, receiver ? receiverDesign() : transceiverDesign());
        });
    }
}

void TestPanel::Form_Load() {
    ChipPanel::Form_Load();
    showWord(Ctrlw, 0x80D7);
    showWord(PowerW, 0x8208);
    // The base Form_Load runs first, so the computed words are shown after whatever it sets up.
    CalcAFCw();
    CalcFIFOw();
}

void TestPanel::CalcAFCw() {
    // Bit 0 follows the AFC check box: 0xC4F6 with the box checked gives 0xC4F7.
    const long word = 0xC4F6 | (afcen->isChecked() ? 1 : 0);
    // While a status read is active, the text is set directly rather than through showWord.
    if (StatusReadActive)
        AFCw->setText(QString::number(word, 16).toUpper());
    else
        showWord(AFCw, word);
}

void TestPanel::CalcFIFOw() {
    // Bit 1 follows the latch check box: 0xCA81 with the box checked gives 0xCA83.
    const long word = 0xCA81 | (ffillen->isChecked() ? 2 : 0);
    // When takeSuppressUpdateMark returns true, only the box text changes, not going through
    // showWord.
    if (takeSuppressUpdateMark())
        FIFOw->setText(QString::number(word, 16).toUpper());
    else
        showWord(FIFOw, word);
}

QList<ChipPanel::UpdateStep> TestPanel::updateSteps() {
    // The order of the steps is the order in which the base class applies them: the control word,
    // then the data latch, then the power, AFC and FIFO words.
    return {UpdateStep::wordBox(Ctrlw), UpdateStep::dataLatch(), UpdateStep::wordBox(PowerW),
            UpdateStep::wordBox(AFCw), UpdateStep::wordBox(FIFOw)};
}

bool TestPanel::dataLatchInUse() {
    return EnRxFIFO->isChecked();
}

void TestPanel::showCalibrationWord(long word) {
    // Writes the word as upper-case hex straight into the power box, with no leading zeros.
    PowerW->setText(QString::number(word, 16).toUpper());
}

} // namespace krv::test
