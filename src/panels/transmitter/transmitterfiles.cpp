// The configuration files of the transmitter panels: the save name's extension, the item hooks
// and the supply line after a load.

#include "app/ismmain.h"
#include "common/dialogs.h"
#include "common/leavewatch.h"
#include "panels/common/configcontrols.h"
#include "panels/common/filesupply.h"
#include "transmitterpanel.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

namespace krv {

namespace {

// The transmitter panels break their message lines with CR alone.
const QString LineBreak = QStringLiteral("\r");
const QString CentreItem = QStringLiteral("FreqCenter");

} // namespace

void TransmitterPanel::storeItem(const ConfigItem& item, const ConfigValues& values) {
    storeConfigValue(*this, mainWindow(), item, values);
}

void TransmitterPanel::applyConfig(const ConfigValues& values) {
    // The centre frequency waits until crystal, band and every list are in place; the band and
    // list handlers would otherwise rewrite it from the old frequency field.
    QString centre = FreqCenter->text();
    for (const ConfigItem& item : traits_.file.items) {
        if (item.name == CentreItem) {
            centre = values.text(item.name);
            continue;
        }
        storeItem(item, values);
        // The typed crystal is the crystal only while "Non standard" is selected.
        if (item.name == QStringLiteral("Crystalfreq") && NonStdCrystal->isChecked())
            Crystalfreq_LostFocus();
        itemStored(item.name, values);
    }
    FreqCenter->setText(centre);
    FreqCenter_LostFocus();
    afterConfigItems();
    Statusline->setText(QStringLiteral(" "));
    applyFileVoltage(mainWindow(), Statusline, this, fileVoltage(values));
}

void TransmitterPanel::ConfLoad_Click() {
    const QString path = chooseConfigFile(traits_.file, false, this);
    if (path.isEmpty())
        return;
    const std::optional<ConfigValues> loaded = loadConfigFile(traits_.file, path, LineBreak, this);
    // A running status read owns the line: the file and its supply line take effect after it.
    if (loaded)
        whenCommStateFree([this, values = *loaded] { applyConfig(values); });
}

void TransmitterPanel::ConfSave_Click() {
    // The file holds the values in force: what the user typed and did not leave counts as left.
    takeTyping();
    const TransmitterFileType& type = traits_.file;
    const QString ending = u'.' + type.extension;
    for (;;) {
        // The dialog adds the extension to a bare name and asks before replacing what it names.
        QString path = chooseConfigFile(type, true, this);
        if (path.isEmpty())
            return;
        const QString chosen = path;
        if (type.appendsExtension && !path.endsWith(ending))
            path += ending;
        else if (!type.appendsExtension && path.endsWith(ending + ending))
            path.chop(ending.size());
        if (path != chosen && QFileInfo::exists(path) &&
            Dialogs::message(QStringLiteral("File already exist:") + path + LineBreak +
                                 QStringLiteral("Do you want to replace it?"),
                             QStringLiteral("File save error"), Dialogs::Icon::None,
                             Dialogs::Buttons::YesNo, this) != Dialogs::Answer::Yes)
            continue;
        saveConfigFile(type, path, collectConfigValues(*this, mainWindow(), type.items), LineBreak,
                       this);
        return;
    }
}

} // namespace krv
