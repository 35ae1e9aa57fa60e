#include "powersupply.h"

#include "common/dialogs.h"
#include "common/messageline.h"
#include "common/numbers.h"
#include "common/scrollbody.h"
#include "common/supply.h"
#include "common/textwidth.h"
#include "common/typedbox.h"
#include "ismmain.h"
#include "krvform.h"
#include "link/linkwindow.h"
#include "supplymath.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace krv {

namespace {

constexpr int supplyWidthTwips = 4000;
constexpr int supplyHeightTwips = 2700;

// A number box with room for the longest number it shows.
QLineEdit* numberBox(QWidget* parent, const char* name, const QString& longest) {
    auto* box = named(new QLineEdit(parent), name);
    fitToText(box, longest);
    return box;
}

} // namespace

frm_PowerSupply::frm_PowerSupply(ISMmain& main) : main_(main) {
    setWindowTitle(QStringLiteral("Power Supply Settings"));
    Label1 = named(new QLabel(QStringLiteral("Tolvano Chip Voltage"), this), "Label1");
    // Both boxes and both units as wide as the wider, so that the rows' controls line up.
    Voltage = numberBox(this, "Voltage", QStringLiteral("0000.0"));
    takesNumbers(Voltage, NoNumber::Kept);
    Voltage->setText(QStringLiteral("2.5"));
    Label3 = named(new QLabel(QStringLiteral("V"), this), "Label3");
    PB_Voltage = named(new QPushButton(QStringLiteral("Set"), this), "PB_Voltage");
    Label2 = named(new QLabel(QStringLiteral("Tolvano Chip Current"), this), "Label2");
    Current = numberBox(this, "Current", QStringLiteral("0000.0"));
    Current->setReadOnly(true);
    CurUnit = named(new QLabel(QStringLiteral("mA"), this), "CurUnit");
    // Wide enough for any unit, so that the buttons stay where they are.
    for (QLabel* unit : {Label3, CurUnit}) {
        unit->setMinimumWidth(
            std::max({unit->fontMetrics().horizontalAdvance(QStringLiteral("V")),
                      unit->fontMetrics().horizontalAdvance(QStringLiteral("mA")),
                      unit->fontMetrics().horizontalAdvance(QStringLiteral("uA"))}));
    }
    PB_Current = named(new QPushButton(QStringLiteral("Read"), this), "PB_Current");
    ContRead = named(new QPushButton(QStringLiteral("Cont"), this), "ContRead");
    // The buttons as wide as the widest, one above another.
    const int buttonWidth =
        std::max({PB_Voltage->sizeHint().width(), PB_Current->sizeHint().width(),
                  ContRead->sizeHint().width()});
    for (QPushButton* button : {PB_Voltage, PB_Current, ContRead})
        button->setMinimumWidth(buttonWidth);
    Statusline = named(new MessageLine(this), "Statusline");
    QFont statusFont = Statusline->font();
    statusFont.setPointSizeF(statusFont.pointSizeF() * 0.85);
    Statusline->setFont(statusFont);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));

    // Each row its label, then its box, unit and button; where the window's width cannot hold a
    // row, its label stands above the rest, so that no label is cut.
    const auto settingRow = [](QLabel* label, QWidget* box, QLabel* unit, QPushButton* button) {
        auto* controls = new QHBoxLayout;
        controls->addWidget(box);
        controls->addWidget(unit);
        controls->addWidget(button);
        // Its label names the box, in a refusal too.
        label->setBuddy(box);
        auto* row = new QHBoxLayout;
        row->addWidget(label, 1);
        row->addLayout(controls);
        return row;
    };
    auto* voltageRow = settingRow(Label1, Voltage, Label3, PB_Voltage);
    auto* currentRow = settingRow(Label2, Current, CurUnit, PB_Current);
    // The message line beside Cont: a row less to keep in sight on a short desktop.
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(Statusline, 1);
    statusRow->addWidget(ContRead);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(voltageRow);
    layout->addLayout(currentRow);
    layout->addLayout(statusRow);
    // Every row is worked with its own button, and the message line tells what "Set" made of
    // the voltage: all head the window and stay in sight, leaving its body nothing to hold.
    wrapInScrollBody(this, {.head = {statusRow}});

    connect(PB_Voltage, &QPushButton::clicked, this, &frm_PowerSupply::PB_Voltage_Click);
    connect(PB_Current, &QPushButton::clicked, this, &frm_PowerSupply::PB_Current_Click);
    connect(ContRead, &QPushButton::clicked, this, &frm_PowerSupply::ContRead_Click);
    connect(Timer1, &QTimer::timeout, this, &frm_PowerSupply::Timer1_Timer);
}

QList<QWidget*> frm_PowerSupply::keptInSight() const {
    return keptRowControls(this);
}

void frm_PowerSupply::Form_Load() {
    // Beside the open chip panel, whatever width this desktop's fonts gave it.
    const QMdiSubWindow* panel = main_.frameOf(main_.shownPanel());
    main_.sizeForm(this, supplyWidthTwips, supplyHeightTwips);
    main_.placeForm(this, 0, panel ? pixelsToTwips(panel->geometry().right() + 1) : 9810);
    if (main_.LoadBoardRev != 2) {
        PB_Current->setEnabled(false);
        ContRead->setEnabled(false);
        Current->clear();
    }
    main_.PowerSupplyOn = true;
    Voltage->setText(main_.Pref_Voltage);
}

void frm_PowerSupply::Form_Unload() {
    Timer1->stop();
    main_.PowerSupplyOn = false;
}

void frm_PowerSupply::PB_Voltage_Click() {
    // The supply's format check has its own message for a text without a number.
    const std::optional<QString> typed = typedBoxText(Voltage, NoNumber::Kept);
    if (!typed)
        return;
    const SupplyVoltageCheck check = checkSupplyVoltage(*typed, main_.LoadBoardRev);
    for (const QString& message : check.statusLine)
        Statusline->setText(message);
    Voltage->setText(check.voltage);
    main_.Pref_Voltage = check.voltage;
    if (!main_.boardPortOpen()) {
        Dialogs::messageFor(this,
                            QStringLiteral("Commport not available, please open commport. PSU "
                                           "setting was not updated."),
                            Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
        return;
    }
    if (main_.LoadBoardRev == 1 || main_.LoadBoardRev == 2)
        main_.Send_To_LoadBoard(
            supplyLine(leadingNumber(main_.Pref_Voltage), supplyKForBoard(main_.LoadBoardRev)));
}

std::optional<int> frm_PowerSupply::readConverter(const QString& rangeCommand) {
    const SendResult range = main_.Send_To_LoadBoard(rangeCommand + u'\r');
    if (!range.ok())
        return std::nullopt;
    const SendResult result = main_.Send_To_LoadBoard(QStringLiteral("AD\r"));
    if (!result.ok())
        return std::nullopt;
    return converterReading(result.Last100);
}

void frm_PowerSupply::PB_Current_Click() {
    // Readings never overlap on the link: a tick during a reading waits for the next one.
    if (reading_)
        return;
    if (!main_.boardPortOpen()) {
        // Continuous reading ends here, so the message comes once and not every 200 ms; a
        // board lost during the readings has been reported already.
        stopContinuousReading();
        if (main_.link()->closedPortMessageDue())
            Dialogs::messageFor(this,
                                QStringLiteral("Commport not available, please open commport."),
                                Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
        return;
    }
    reading_ = true;
    PB_Current->setEnabled(false);
    Current->clear();
    QPointer<frm_PowerSupply> self(this);
    std::optional<int> reading = readConverter(QStringLiteral("A1"));
    if (!self)
        return;
    if (reading) {
        double current = milliamps(*reading);
        QString unit = QStringLiteral("mA");
        if (current < 1.2) {
            reading = readConverter(QStringLiteral("A0"));
            if (!self)
                return;
            current = reading ? microamps(*reading) : 0;
            unit = QStringLiteral("uA");
        }
        CurUnit->setText(unit);
        if (reading)
            Current->setText(currentText(current));
    }
    reading_ = false;
    // A reading that met the closed port ends the continuous readings.
    if (!main_.boardPortOpen())
        stopContinuousReading();
    if (!continuous_)
        PB_Current->setEnabled(true);
}

void frm_PowerSupply::ContRead_Click() {
    if (!continuous_) {
        Timer1->stop();
        Timer1->setInterval(200);
        Timer1->start();
        ContRead->setText(QStringLiteral("Stop"));
        QPalette palette = Current->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
        Current->setPalette(palette);
        continuous_ = true;
    } else {
        stopContinuousReading();
    }
}

void frm_PowerSupply::stopContinuousReading() {
    if (!continuous_)
        return;
    Timer1->stop();
    Current->setPalette(QPalette());
    ContRead->setText(QStringLiteral("Cont"));
    continuous_ = false;
    if (!reading_)
        PB_Current->setEnabled(true);
}

void frm_PowerSupply::Timer1_Timer() {
    PB_Current_Click();
}

} // namespace krv
