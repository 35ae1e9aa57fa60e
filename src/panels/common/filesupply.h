#pragma once

#include "configitems.h"

#include <QString>

class QWidget;

namespace krv {

class ISMmain;
class StatusLine;

// The supply voltage a chip configuration file brings, as its reader read it (the value checked
// is the value sent), kept to what a panel's supply box accepts (2.0 .. 5.4 V): the text stays as
// the reader holds it unless it was clamped.
struct FileVoltage {
    double volts = 0;
    QString text;
    QString message; // the supply box's clamp message, empty when none
};
FileVoltage fileVoltage(const ConfigValues& values);

// Puts a loaded voltage into effect after the main window's Pref_Voltage holds it: the clamp
// message, the copy into an open supply window, then the supply command, or with the board port
// closed a communication fault and the refusal.
void applyFileVoltage(ISMmain& main, StatusLine* statusline, QWidget* parent,
                      const FileVoltage& voltage);

} // namespace krv
