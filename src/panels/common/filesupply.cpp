/*
 * Clamps a chip configuration file's supply voltage to 2.0..5.4 V and puts it into effect: the
 * status message, the open power-supply window's box, then a supply command to the load board.
 */
#include "filesupply.h"

#include "app/ismmain.h"
#include "app/powersupply.h"
#include "common/dialogs.h"
#include "common/supply.h"
#include "statusline.h"

#include <QLineEdit>

namespace krv {

FileVoltage fileVoltage(const ConfigValues& values) {
    FileVoltage voltage{values.voltage, values.text(QStringLiteral("Pref_Voltage")), {}};
    // A file's 1.8 becomes 2.0 with the text "2", replacing the file's text; 2.0 and 5.4
    // themselves pass unchanged.
    if (voltage.volts < 2.0) {
        voltage = {2.0, QStringLiteral("2"), QStringLiteral("Minimum supply voltage is 2.0 V!")};
    } else if (voltage.volts > 5.4) {
        voltage = {5.4, QStringLiteral("5.4"), QStringLiteral("Maximum supply voltage is 5.4 V!")};
    }
    return voltage;
}

void applyFileVoltage(ISMmain& main, StatusLine* statusline, QWidget* parent,
                      const FileVoltage& voltage) {
    if (!voltage.message.isEmpty())
        statusline->setText(voltage.message);
    // The supply window is updated before the port check, so it shows the new voltage even when
    // the board is not sent it.
    if (main.PowerSupplyOn) {
        if (auto* supply = main.loadedForm<frm_PowerSupply>(QStringLiteral("frm_PowerSupply")))
            supply->Voltage->setText(voltage.text);
    }
    if (!main.boardPortOpen()) {
        statusline->showCommunicationFault();
        Dialogs::message(QStringLiteral("Commport not available, please open commport. Power "
                                        "control settings were not updated."),
                         Dialogs::defaultTitle(), Dialogs::Icon::Exclamation, Dialogs::Buttons::Ok,
                         parent);
        return;
    }
    // Only load board revisions 1 and 2 get a command; any other returns without a message.
    if (main.LoadBoardRev != 1 && main.LoadBoardRev != 2)
        return;
    main.Send_To_LoadBoard(supplyLine(voltage.volts, supplyKForBoard(main.LoadBoardRev)));
}

} // namespace krv
