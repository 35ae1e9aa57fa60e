/*
 * Answers other tools' questions about the transmitter control panels. It finds which panel is
 * shown, checking TX0on before TX1on. It reads a named box's text from a panel, and gives the
 * crystal frequency and a panel's caption with fixed fallbacks when no panel is loaded.
 */
#include "txpanel.h"

#include "app/ismmain.h"
#include "app/krvform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace krv {

namespace {
// The crystal frequency used when the chosen panel is not loaded or is not a TransmitterPanelForm.
constexpr long long standardXtal = 10000000;
} // namespace

QWidget* TxPanels::shown() const {
    if (main_.TX0on)
        return main_.loadedForm(ht531());
    if (main_.TX1on)
        return main_.loadedForm(ht537());
    return nullptr;
}

// Reads a line edit, plain text edit or label by object name; a null panel or any other kind of
// widget gives an empty string.
QString TxPanels::word(QWidget* panel, const QString& name) {
    if (!panel)
        return {};
    QWidget* box = panel->findChild<QWidget*>(name);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        return text->toPlainText();
    if (auto* label = qobject_cast<QLabel*>(box))
        return label->text();
    return {};
}

long long TxPanels::xtalFrequency() const {
    // The HT537 panel is read whenever TX1on is set, otherwise the HT531 panel, whether or not
    // TX0on is set.
    const auto* panel = dynamic_cast<const TransmitterPanelForm*>(
        main_.loadedForm(main_.TX1on ? ht537() : ht531()));
    return panel ? panel->GetXtalFrequency() : standardXtal;
}

QString TxPanels::caption(const QString& form) const {
    if (QWidget* panel = main_.loadedForm(form))
        return panel->windowTitle();
    // With no panel loaded, any form other than ht537() gets the HT531 caption.
    return form == ht537() ? QStringLiteral("HT537 transmitter control panel")
                           : QStringLiteral("HT531 transmitter control panel");
}

} // namespace krv
