/*
 * Turns what the user left in the wake-up, duty-cycle and threshold-volts boxes into setting
 * values, and writes the clamped fields back so that the boxes show what the words will carry.
 * Each function first checks that its boxes hold numbers, and returns none before writing any box
 * when one does not.
 */
#include "sleepboxes.h"

#include "common/numbers.h"
#include "common/typedbox.h"

#include <QLabel>
#include <QLineEdit>

namespace krv::sleep {

std::optional<WakeUp> takeWakeUpBoxes(const WakeUpBoxes& boxes, float xtal) {
    if (!typedBoxes({boxes.WKUPM, boxes.WKUPR, boxes.WKUPD}))
        return std::nullopt;
    const WakeUp w = wakeUp(boxes.WKUPD != nullptr, leadingNumber(boxes.WKUPM->text()),
                            leadingNumber(boxes.WKUPR->text()),
                            boxes.WKUPD ? leadingNumber(boxes.WKUPD->text()) : 0.0, xtal);
    boxes.WKUPM->setText(QString::number(w.m));
    // M is copied from WKUPM's text after the clamped value is written back, so the duty-cycle
    // page shows the value in use, not the typed one.
    boxes.DUTY_USEM->setText(boxes.WKUPM->text());
    boxes.WKUPR->setText(QString::number(w.r));
    if (boxes.WKUPD)
        boxes.WKUPD->setText(QString::number(w.d));
    boxes.WKUPTIME->setText(w.time);
    boxes.Label8->setText(w.unit);
    return w;
}

std::optional<DutyCycle> takeDutyBoxes(const DutyBoxes& boxes, int base, int enable) {
    if (!typedBoxes({boxes.DUTY, boxes.WKUPM}))
        return std::nullopt;
    const DutyCycle duty = dutyCycle(base, leadingNumber(boxes.DUTY->text()), enable,
                                     leadingNumber(boxes.WKUPM->text()));
    boxes.DUTY->setText(QString::number(duty.field));
    boxes.DUTY_USEM->setText(boxes.WKUPM->text());
    boxes.DUTY_CALC->setText(duty.percent);
    return duty;
}

bool takeVoltsBox(QLineEdit* LBDV, QLineEdit* LBD, int offsetTenths) {
    const std::optional<QString> typed = typedBoxText(LBDV);
    if (!typed)
        return false;
    // The clamped volts text is written first and the field is derived from that text, so LBD
    // always matches what LBDV shows.
    LBDV->setText(clampedThresholdText(*typed));
    LBD->setText(QString::number(thresholdField(LBDV->text(), offsetTenths)));
    return true;
}

} // namespace krv::sleep
