#pragma once

// The boxes of the wake-up timer, low duty-cycle and low-battery pages that every receiver and
// transceiver panel handles the same way.

#include "sleepsetting.h"

#include <optional>

class QLabel;
class QLineEdit;

namespace krv::sleep {

struct WakeUpBoxes {
    QLineEdit* WKUPM;
    QLineEdit* WKUPR;
    QLineEdit* WKUPD; // the extended timer's divider; nullptr for the others
    QLineEdit* WKUPTIME;
    QLabel* Label8;
    QLineEdit* DUTY_USEM;
};
// Takes the wake-up boxes as they were left: the fields clamped and written back, the period
// and its unit shown and M copied beside the duty cycle. None, with the boxes as they were, when
// one of them holds no number (refused by name).
std::optional<WakeUp> takeWakeUpBoxes(const WakeUpBoxes& boxes, float xtal);

struct DutyBoxes {
    QLineEdit* DUTY;
    QLineEdit* DUTY_USEM;
    QLineEdit* DUTY_CALC;
    QLineEdit* WKUPM;
};
// Takes the duty-cycle box: the field clamped and written back, M copied from the wake-up box
// and the percentage shown; none when a box holds no number.
std::optional<DutyCycle> takeDutyBoxes(const DutyBoxes& boxes, int base, int enable);

// Leaving the threshold volts box: the volts kept to 0..5.3 V and the field they snap to put
// into the threshold box; false, with both boxes as they were, when it holds no number.
bool takeVoltsBox(QLineEdit* LBDV, QLineEdit* LBD, int offsetTenths);

} // namespace krv::sleep
