/*
 * Moves configuration items between a chip panel's named controls and a ConfigValues set, and
 * wraps the file dialog, reading and writing with a message box for each failure.
 * collectConfigValues and storeConfigValue look up each control by the item's name with findChild
 * and branch on its Qt class, except for the voltage and link-timeout items, which live in the
 * main window. loadConfigFile reads a bounded file and checks list texts against the parent
 * panel's combo boxes through panelListTakes, while saveConfigFile writes the bytes built by
 * writeConfigItems. chooseConfigFile gives the path for either, or an empty path that callers take
 * as nothing to do.
 */
#include "configcontrols.h"

#include "app/ismmain.h"
#include "common/boundedfile.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/programfolder.h"
#include "common/savefile.h"
#include "filesupply.h"
#include "loadedcheckbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>
#include <optional>

namespace krv {

namespace {

// These two names stand for main-window variables, not controls; collect and store test them
// first, so no control lookup happens for them.
const QString VoltageItem = QStringLiteral("Pref_Voltage");
const QString TimeoutItem = QStringLiteral("Pref_RxLinkTimeout");

// A check box's value as the file holds it: 0, 1, or 2 when greyed.
int checkBoxValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

// Whether a choose-only list of the panel takes a file's text: one of its entries, those the
// file's own items choose where they do. A list the user may type into takes any text, and a
// list without a selection saves an empty text, which leaves it as it is.
ListTakes panelListTakes(const QWidget& panel, const ConfigFileType& type) {
    // The lambda captures panel and type by reference, so it must not outlive either;
    // loadConfigFile uses it only inside the read call.
    return
        [&panel, &type](const ConfigItem& item, const QString& text, const ConfigValues& values) {
            const auto* list = panel.findChild<QComboBox*>(item.name);
            // A missing control, an editable list or an empty text all pass, so only a non-empty
            // text meant for a choose-only list is tested.
            if (!list || list->isEditable() || text.isEmpty())
                return true;
            // When the file type gives entries for this list from the file's own values, those
            // decide alone, whatever the control holds now; a nullopt falls through to the
            // control's entries.
            if (type.fileEntries)
                if (const std::optional<QStringList> entries = type.fileEntries(item.name, values))
                    return entries->contains(text);
            // The match is exact and case-sensitive: "mhz" is refused where the list holds "MHz".
            return list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
        };
}

} // namespace

// A name with no control, or a control of none of these classes, adds nothing, so later lookups in
// ConfigValues give an empty text, false or 0.
ConfigValues collectConfigValues(const QWidget& panel, const ISMmain& main,
                                 const QList<ConfigItem>& items) {
    ConfigValues values;
    for (const ConfigItem& item : items) {
        if (item.name == VoltageItem) {
            values.texts.insert(item.name, main.Pref_Voltage);
            continue;
        }
        if (item.name == TimeoutItem) {
            values.numbers.insert(item.name, main.Pref_RxLinkTimeout);
            continue;
        }
        QObject* control = panel.findChild<QObject*>(item.name);
        // Combo boxes split by item kind: an Integer item saves currentIndex, -1 with no
        // selection, and any other saves currentText, empty with no selection.
        if (auto* option = qobject_cast<QRadioButton*>(control))
            values.flags.insert(item.name, option->isChecked());
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            values.numbers.insert(item.name, checkBoxValue(box));
        else if (auto* scroll = qobject_cast<QScrollBar*>(control))
            values.numbers.insert(item.name, scroll->value());
        else if (auto* list = qobject_cast<QComboBox*>(control);
                 list && item.kind == ConfigItem::Kind::Integer)
            values.numbers.insert(item.name, list->currentIndex());
        else if (list)
            values.texts.insert(item.name, list->currentText());
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            values.texts.insert(item.name, edit->text());
    }
    return values;
}

void storeConfigValue(QWidget& panel, ISMmain& main, const ConfigItem& item,
                      const ConfigValues& values) {
    if (item.name == VoltageItem) {
        // The voltage goes in clamped by fileVoltage, so a file's 6 becomes "5.4"; the clamp
        // message itself is shown by applyFileVoltage.
        main.Pref_Voltage = fileVoltage(values).text;
        return;
    }
    if (item.name == TimeoutItem) {
        main.Pref_RxLinkTimeout = long(values.number(item.name));
        return;
    }
    QObject* control = panel.findChild<QObject*>(item.name);
    if (auto* option = qobject_cast<QRadioButton*>(control)) {
        // An exclusive group keeps one option selected: a file's #FALSE# only confirms that.
        if (values.flag(item.name))
            option->setChecked(true);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        setLoadedCheckValue(box, values.number(item.name));
    } else if (auto* scroll = qobject_cast<QScrollBar*>(control)) {
        // For values from readConfigFile the number was already checked against 0..maximum, so the
        // int cast keeps it unchanged.
        scroll->setValue(int(values.number(item.name)));
    } else if (auto* list = qobject_cast<QComboBox*>(control);
               list && item.kind == ConfigItem::Kind::Integer) {
        list->setCurrentIndex(int(values.number(item.name)));
    } else if (list) {
        // On a choose-only list setCurrentText selects a matching entry and otherwise changes
        // nothing, which is how an empty Kept text leaves the list as it was.
        list->setCurrentText(values.text(item.name));
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        const QString text = values.text(item.name);
        edit->setText(text);
    }
}

QString chooseConfigFile(const ConfigFileType& type, bool save, QWidget* parent) {
    const Dialogs::FileRequest request{
        save ? type.saveTitle : type.openTitle, type.filter,
        ProgramFolder::dataFolder(ProgramFolder::Data::ProjectConfigurations), type.pattern(),
        type.extension};
    const QString path = save ? Dialogs::saveFileAskingToReplace(request, parent)
                              : Dialogs::openFile(request, parent);
    // The dialog may return the preset pattern itself, such as "*.trc" when the name was left as
    // offered; that is taken as a cancel.
    if (path.isEmpty() || QFileInfo(path).fileName() == type.pattern())
        return {};
    if (Dialogs::extensionDiffers(path, type.extension)) {
        Dialogs::unsupportedFileType(parent);
        return {};
    }
    return path;
}

std::optional<ConfigValues> loadConfigFile(const ConfigFileType& type, const QString& path,
                                           const QString& lineBreak, QWidget* parent) {
    try {
        const QByteArray bytes = readFileBounded(path, fileBounds::Configuration);
        // Without a parent there are no panel lists to check against, so list texts are kept as
        // read.
        return parent ? readConfigFile(type, bytes, panelListTakes(*parent, type))
                      : readConfigFile(type, bytes);
    } catch (const Error& e) {
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again!"), lineBreak),
                         QStringLiteral("File open error"), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, parent);
        return std::nullopt;
    }
}

void saveConfigFile(const ConfigFileType& type, const QString& path, const ConfigValues& values,
                    const QString& lineBreak, QWidget* parent) {
    try {
        // A thrown Error is shown in the message box, and the function returns normally either
        // way.
        saveFileWhole(path, writeConfigItems(type, values));
    } catch (const Error& e) {
        Dialogs::message(errorMessage(e, QStringLiteral("Please try again"), lineBreak),
                         QStringLiteral("File save error"), Dialogs::Icon::None,
                         Dialogs::Buttons::Ok, parent);
    }
}

} // namespace krv
