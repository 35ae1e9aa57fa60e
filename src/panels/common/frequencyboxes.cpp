/*
 * Helpers for frequency panels: they normalise a typed crystal or centre-frequency box, write
 * messages to a status box, and refill a combo box.
 */
#include "frequencyboxes.h"

#include "common/numbers.h"
#include "common/typedbox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace krv::freq {

std::optional<float> takeCrystalBox(QLineEdit* Crystalfreq, QLineEdit* Statusline) {
    const std::optional<QString> typed = typedBoxText(Crystalfreq);
    // With no typed text nothing changes, neither the box nor the status line.
    if (!typed)
        return std::nullopt;
    Statusline->setText(QStringLiteral(" "));
    const Crystal crystal = crystalFromText(*typed);
    // The box is rewritten with the crystal's own text, so what it shows matches the factor
    // returned.
    Crystalfreq->setText(crystal.text);
    if (!crystal.message.isEmpty())
        Statusline->setText(crystal.message);
    return crystal.factor;
}

std::optional<int> takeCentreFrequencyBox(QLineEdit* FreqCenter, QLineEdit* Statusline,
                                          BandFormula band, float xtal) {
    const std::optional<QString> typed = typedBoxText(FreqCenter);
    if (!typed)
        return std::nullopt;
    const FrequencyField field = frequencyField(leadingNumber(*typed), band, xtal);
    if (!field.message.isEmpty()) {
        Statusline->setText(QStringLiteral(" "));
        Statusline->setText(field.message);
    }
    // The box is rewritten from the field F rather than the typed number, so it shows the
    // frequency that F gives.
    FreqCenter->setText(plainNumberText(centreFrequency(field.F, band, xtal)));
    return field.F;
}

void refillList(QComboBox* box, const QStringList& entries, int position) {
    {
        // Signals are blocked while clearing and filling, and the index is put to -1 inside, so
        // the one change signal after the block fires even when position equals the old index.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(entries);
        box->setCurrentIndex(-1);
    }
    box->setCurrentIndex(position);
}

} // namespace krv::freq
