/*
 * Two CW link windows that reach the board through LinkTool. frm_Link drives the transmit chip's
 * data input in one of three ways: by hand with the H and L buttons, as a timer-driven square wave
 * whose rate the slider sets, or as the board's PN15 sequence. frm_Link_RX polls the receiving
 * chip every 50 ms and lights a lamp for its level. The modes on offer, and the ChipID appended to
 * the level commands, follow the chip panels the main window reports as open. Board sends can
 * wait, so handlers hold a QPointer to their own window and stop once it is null.
 */
#include "cwlink.h"

#include "app/ismmain.h"
#include "common/numbers.h"
#include "common/scrollbody.h"
#include "lamp.h"
#include "panels/transceiver/transceiverpanel.h"
#include "widgets.h"

#include <QGridLayout>
#include <QMdiSubWindow>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace krv::rflink {

namespace {

// Gives the TXlatchOn of the named TransceiverPanel, or 0 when no such panel is loaded, so a
// missing panel counts as unlatched.
long latchOf(ISMmain& main, const char* name) {
    auto* panel = main.loadedForm<TransceiverPanel>(QString::fromLatin1(name));
    return panel ? panel->TXlatchOn : 0;
}

// The window at the top, right of the open chip panel; beside its partner of the CW link pair
// when that is open, so that the two always stand together.
void placeWindow(ISMmain& main, QWidget* window, int widthTwips, int heightTwips, int leftTwips,
                 const QString& partner) {
    // A small fixed tool: its title bar keeps the room of minimise and maximise buttons for the
    // title, so that the design's narrow frame shows it whole.
    if (QMdiSubWindow* frame = main.frameOf(window))
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    main.sizeForm(window, widthTwips, heightTwips);
    if (QWidget* other = main.loadedForm(partner))
        main.placeBeside(window, other);
    else
        main.placeForm(window, 0, leftTwips);
}

} // namespace

// ---- Transmitter window -------------------------------------------------------------------------

frm_Link::frm_Link(ISMmain& main) : main_(main), tool_(main, this) {
    setWindowTitle(QStringLiteral("CW Link Setup"));
    Frame1 = frame("Frame1", QStringLiteral("Modulation"));
    cb_manual = checkBox("cb_manual", QStringLiteral("Manual"));
    pb_L = button("pb_L", QStringLiteral("\"L\""));
    pb_H = button("pb_H", QStringLiteral("\"H\""));
    tx_LED_L = new Lamp("tx_LED_L");
    tx_LED_H = new Lamp("tx_LED_H");
    cb_astabil = checkBox("cb_astabil", QStringLiteral("astabil"));
    Slider = named(new QSlider(Qt::Horizontal), "Slider");
    // Each tick of Timer2 changes the level, and Slider_Scroll sets the interval to 1000/value ms:
    // value 1 gives a change every 1000 ms, value 10 every 100 ms.
    Slider->setRange(1, 10);
    Slider->setSingleStep(1);
    Slider->setPageStep(5);
    Slider->setTickPosition(QSlider::NoTicks);
    cb_pn15 = checkBox("cb_pn15", QStringLiteral("PN 15 sequence"));
    Timer2 = named(new QTimer(this), "Timer2");

    fitButtonToText(pb_L);
    fitButtonToText(pb_H);
    auto* grid = dense(new QGridLayout(Frame1));
    grid->addWidget(cb_manual, 0, 0);
    grid->addWidget(pb_L, 0, 1);
    grid->addWidget(pb_H, 0, 2);
    grid->addWidget(tx_LED_L, 1, 1, Qt::AlignHCenter);
    grid->addWidget(tx_LED_H, 1, 2, Qt::AlignHCenter);
    grid->addWidget(cb_astabil, 2, 0);
    grid->addWidget(Slider, 2, 1, 1, 2);
    grid->addWidget(cb_pn15, 3, 0, 1, 3);
    auto* layout = dense(new QVBoxLayout(this));
    layout->addWidget(Frame1);
    // Where the workspace is short of room the modulation frame scrolls rather than being cut.
    wrapInScrollBody(this);

    connect(cb_manual, &QCheckBox::toggled, this, &frm_Link::cb_manual_Click);
    connect(cb_astabil, &QCheckBox::toggled, this, &frm_Link::cb_astabil_Click);
    connect(cb_pn15, &QCheckBox::toggled, this, &frm_Link::cb_pn15_Click);
    connect(pb_H, &QPushButton::clicked, this, &frm_Link::pb_H_Click);
    connect(pb_L, &QPushButton::clicked, this, &frm_Link::pb_L_Click);
    connect(Slider, &QSlider::valueChanged, this, &frm_Link::Slider_Scroll);
    connect(Timer2, &QTimer::timeout, this, &frm_Link::Timer2_Timer);
    // The handler is connected with this window as its context, so it stops being called once the
    // window is destroyed.
    tool_.onBoardLost([this] { boardLost(); });
}

// Every mode control starts disabled, and modeAvailability enables only what the open panels
// allow. CWLinkTXOn stays set until Form_Unload clears it.
void frm_Link::Form_Load() {
    main_.CWLinkTXOn = true;
    Timer2->stop();
    Timer2->setInterval(1000);
    AstableNextHigh = 0;
    pb_H->setEnabled(false);
    pb_L->setEnabled(false);
    Frame1->setEnabled(true);
    cb_manual->setEnabled(false);
    cb_pn15->setEnabled(false);
    cb_astabil->setEnabled(false);
    Slider->setEnabled(false);
    int left = 0;
    const std::pair<bool, const char*> panels[] = {{main_.TX0on, "MivraV2"},
                                                   {main_.TX1on, "PelkoV1"},
                                                   {main_.TRXon, "YambleV3"},
                                                   {main_.TRX1on, "FRM_Zenth"}};
    // left ends up as the width of the last open panel in this order; for example, with TX0on and
    // TRXon both set, the YambleV3 width is used.
    for (const auto& [on, name] : panels) {
        if (on)
            left = tool_.formWidth(QString::fromLatin1(name));
    }
    placeWindow(main_, this, 3100, 2700, left, QStringLiteral("frm_Link_RX"));
    // Paired with the EnableDataSelector call in Form_Unload.
    main_.link()->DisableDataSelector(this);
    modeAvailability();
}

// Runs again on each activation, so the offered modes follow the state the panels are in now.
void frm_Link::Form_Activate() {
    modeAvailability();
}

// A panelFlag of 1 offers only PN15 and disables manual and astable; any other value offers manual
// and astable and disables PN15.
void frm_Link::offerFor(int panelFlag) {
    const bool pn15 = panelFlag == 1;
    cb_pn15->setEnabled(pn15);
    cb_manual->setEnabled(!pn15);
    cb_astabil->setEnabled(!pn15);
    // Clearing a checked box switches its mode off with its commands.
    if (pn15) {
        cb_pn15->setChecked(false);
    } else {
        cb_manual->setChecked(false);
        cb_astabil->setChecked(false);
    }
}

// Transceiver panels are handled first and set ChipID to "1"; open transmitter panels then
// overwrite it with "0", so with both kinds open the transmitter's ID is used. When two panels of
// a kind are open, the later offerFor call decides which boxes are enabled. MivraV2 always offers
// manual and astable; PelkoV1 offers PN15 only when bitSynchronOn() is 1, and a missing or
// differently typed form counts as 0.
void frm_Link::modeAvailability() {
    // offerFor can uncheck boxes whose handlers wait on the board, and the window may be destroyed
    // during that wait.
    QPointer<frm_Link> self(this);
    if (main_.TRXon || main_.TRX1on) {
        ChipID = QStringLiteral("1");
        if (main_.TRXon)
            offerFor(int(latchOf(main_, "YambleV3")));
        if (self && main_.TRX1on)
            offerFor(int(latchOf(main_, "FRM_Zenth")));
    }
    if (!self)
        return;
    if (main_.TX0on || main_.TX1on) {
        ChipID = QStringLiteral("0");
        if (main_.TX0on)
            offerFor(0);
        if (self && main_.TX1on) {
            const auto* pelko = dynamic_cast<const TransmitterPanelForm*>(
                main_.loadedForm(QStringLiteral("PelkoV1")));
            offerFor(pelko ? pelko->bitSynchronOn() : 0);
        }
    }
}

void frm_Link::powerWord(bool on) {
    // ChipID "1" selects the transceiver pair of words; any other leading number selects the
    // second pair.
    const bool transceiver = leadingNumber(ChipID) == 1;
    if (transceiver)
        tool_.send(on ? QStringLiteral("S28221") : QStringLiteral("S28200"));
    else
        tool_.send(on ? QStringLiteral("S2c039") : QStringLiteral("S2c000"));
}

// Manual and astable exclude each other: checking manual unchecks astable, whose handler stops the
// timer and sends its off word before this one continues. On enable the power word goes first,
// then the buttons are enabled, then "H3" is sent. On disable "Z3" goes first, and the power word
// follows only if the window outlived that send.
void frm_Link::cb_manual_Click() {
    QPointer<frm_Link> self(this);
    if (cb_manual->isChecked() && cb_astabil->isChecked())
        cb_astabil->setChecked(false);
    if (!self)
        return;
    if (cb_manual->isChecked()) {
        powerWord(true);
        if (!self)
            return;
        pb_H->setEnabled(true);
        pb_L->setEnabled(true);
        // send returns false only when the window was destroyed during the wait, so nothing more
        // may be touched.
        if (!tool_.send(QStringLiteral("H3")))
            return;
        tx_LED_H->setLit(false);
        tx_LED_L->setLit(false);
    } else {
        pb_H->setEnabled(false);
        pb_L->setEnabled(false);
        tx_LED_H->setLit(false);
        tx_LED_L->setLit(false);
        if (tool_.send(QStringLiteral("Z3")))
            powerWord(false);
    }
}

void frm_Link::driveLevel(bool high) {
    // Example: ChipID "0" with high set sends "y10". A nullopt means the window is gone, so no
    // member is touched.
    const std::optional<SendResult> reply =
        tool_.exchange((high ? QStringLiteral("y1") : QStringLiteral("y0")) + ChipID);
    // The lamps show the level the board took, not one it refused.
    if (reply && reply->ok()) {
        tx_LED_H->setLit(high);
        tx_LED_L->setLit(!high);
    }
}

void frm_Link::pb_H_Click() {
    driveLevel(true);
}

void frm_Link::pb_L_Click() {
    driveLevel(false);
}

// The slider is enabled before manual is unchecked. On start the timer is stopped and the lamps
// darkened, then "H3" and the power word are sent, and Slider_Scroll sets the interval from the
// slider's current value before the timer starts. On stop the timer halts first, so no step runs
// after the off word.
void frm_Link::cb_astabil_Click() {
    QPointer<frm_Link> self(this);
    if (cb_astabil->isChecked())
        Slider->setEnabled(true);
    if (cb_astabil->isChecked() && cb_manual->isChecked())
        cb_manual->setChecked(false);
    if (!self)
        return;
    if (cb_astabil->isChecked()) {
        tx_LED_H->setLit(false);
        tx_LED_L->setLit(false);
        Timer2->stop();
        if (!tool_.send(QStringLiteral("H3")))
            return;
        powerWord(true);
        if (!self)
            return;
        Slider_Scroll();
        Timer2->start();
    } else {
        Timer2->stop();
        Slider->setEnabled(false);
        powerWord(false);
    }
}

void frm_Link::Slider_Scroll() {
    // Examples: value 3 gives 333.33, which rounds to 333 ms; value 6 gives 166.67, which rounds
    // to 167 ms; value 8 gives exactly 125 ms.
    Timer2->setInterval(int(roundHalfEven(1000.0 / Slider->value())));
}

void frm_Link::Timer2_Timer() {
    // A step due while the port is closed or the last step still waits is skipped.
    if (stepRunning_ || !tool_.readyForStep())
        return;
    QPointer<frm_Link> self(this);
    stepRunning_ = true;
    // AstableNextHigh is reset to 0 in Form_Load, so the first tick drives low and the next drives
    // high.
    const bool high = AstableNextHigh != 0;
    AstableNextHigh = high ? 0 : 1;
    driveLevel(high);
    // If the window was destroyed during driveLevel, its members are left untouched.
    if (self)
        stepRunning_ = false;
}

// On start, "H3" goes first, then "y2" with ChipID. The slider is disabled whenever a reply came
// back, while both lamps light only when the board accepted. On stop, "y3" with ChipID is sent.
void frm_Link::cb_pn15_Click() {
    if (cb_pn15->isChecked()) {
        if (!tool_.send(QStringLiteral("H3")))
            return;
        const std::optional<SendResult> reply = tool_.exchange(QStringLiteral("y2") + ChipID);
        if (!reply)
            return;
        Slider->setEnabled(false);
        if (reply->ok()) {
            tx_LED_H->setLit(true);
            tx_LED_L->setLit(true);
        }
    } else {
        std::optional<SendResult> reply = tool_.exchange(QStringLiteral("y3") + ChipID);
        if (!reply)
            return;
        // One retry when the board refused the first stop.
        if (tool_.comFlag() == 1) {
            reply = tool_.exchange(QStringLiteral("y3") + ChipID);
            if (!reply)
                return;
        }
        // Lit lamps stay lit while the board may still be sending the sequence.
        if (reply->ok()) {
            tx_LED_H->setLit(false);
            tx_LED_L->setLit(false);
        }
    }
}

void frm_Link::boardLost() {
    // The lost board took its mode with it: every box clear, with no command for the gone board.
    Timer2->stop();
    // Each blocker is scoped to one box, so signals resume as soon as that box is cleared.
    for (QCheckBox* box : {cb_manual, cb_astabil, cb_pn15}) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    pb_H->setEnabled(false);
    pb_L->setEnabled(false);
    Slider->setEnabled(false);
    tx_LED_H->setLit(false);
    tx_LED_L->setLit(false);
}

// Unlike boardLost, the toggled signals go through, so each checked box runs its Click handler and
// sends its stop commands; clearing a box that is already clear emits nothing.
void frm_Link::clearModes() {
    QPointer<frm_Link> self(this);
    for (QCheckBox* box : {cb_manual, cb_astabil, cb_pn15}) {
        if (!self)
            return;
        box->setChecked(false);
    }
}

// For each open transceiver panel, in the order YambleV3 then FRM_Zenth, sends "H3" when its latch
// is 1 and "Z3" otherwise.
void frm_Link::lineForTransceivers() {
    QPointer<frm_Link> self(this);
    const std::pair<bool ISMmain::*, const char*> panels[] = {{&ISMmain::TRXon, "YambleV3"},
                                                              {&ISMmain::TRX1on, "FRM_Zenth"}};
    for (const auto& [flag, name] : panels) {
        if (!self)
            return;
        if (main_.*flag)
            tool_.send(latchOf(main_, name) == 1 ? QStringLiteral("H3") : QStringLiteral("Z3"));
    }
}

void frm_Link::Form_Deactivate() {
    QPointer<frm_Link> self(this);
    // Modes are stopped before the transceiver lines are set back, so a running mode cannot follow
    // the restored line.
    clearModes();
    if (self)
        lineForTransceivers();
}

QList<QWidget*> frm_Link::keptInSight() const {
    // Every mode and level is worked from its frame: the whole of it.
    return {Frame1};
}

// The flag is cleared and the timer stopped first, so no astable step runs during the sends that
// follow. Then the modes are cleared, the transceiver lines are set back, "Z3" is sent when a
// transmitter panel is open, and the data selector is re-enabled.
void frm_Link::Form_Unload() {
    main_.CWLinkTXOn = false;
    Timer2->stop();
    QPointer<frm_Link> self(this);
    clearModes();
    if (self)
        lineForTransceivers();
    if (self && (main_.TX0on || main_.TX1on))
        tool_.send(QStringLiteral("Z3"));
    main_.link()->EnableDataSelector(this);
}

// ---- Receiver window ----------------------------------------------------------------------------

frm_Link_RX::frm_Link_RX(ISMmain& main) : main_(main), tool_(main, this) {
    setWindowTitle(QStringLiteral("CW Link Setup"));
    Label1 = label("Label1", QStringLiteral("Data output state"));
    Label2 = label("Label2", QStringLiteral("Low"));
    Label3 = label("Label3", QStringLiteral("High"));
    LED_L = new Lamp("LED_L");
    LED_H = new Lamp("LED_H");
    cb_MoniEn = checkBox("cb_MoniEn", QStringLiteral("Enable"));
    Timer1 = named(new QTimer(this), "Timer1");
    auto* grid = new QGridLayout;
    grid->setSpacing(3);
    grid->addWidget(Label1, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(Label2, 1, 0, Qt::AlignHCenter);
    grid->addWidget(Label3, 1, 1, Qt::AlignHCenter);
    grid->addWidget(LED_L, 2, 0, Qt::AlignHCenter);
    grid->addWidget(LED_H, 2, 1, Qt::AlignHCenter);
    auto* layout = dense(new QVBoxLayout(this));
    layout->addLayout(grid, 1);
    layout->addWidget(cb_MoniEn, 0, Qt::AlignHCenter);
    // The lamps scroll where the workspace is short of room; Enable stays in sight below them.
    wrapInScrollBody(this, {.command = {cb_MoniEn}});
    connect(cb_MoniEn, &QCheckBox::toggled, this, &frm_Link_RX::cb_MoniEn_Click);
    connect(Timer1, &QTimer::timeout, this, &frm_Link_RX::Timer1_Timer);
    tool_.onBoardLost([this] {
        // Monitoring ended with the board; the lamps no longer show its output.
        Timer1->stop();
        const QSignalBlocker quiet(cb_MoniEn);
        cb_MoniEn->setChecked(false);
        LED_H->setLit(false);
        LED_L->setLit(false);
    });
}

void frm_Link_RX::Form_Load() {
    main_.CWLinkRXOn = true;
    Timer1->stop();
    // Polls every 50 ms once monitoring is enabled.
    Timer1->setInterval(50);
    LED_L->hide();
    LED_H->hide();
    cb_MoniEn->setEnabled(false);
    int left = 0;
    const std::pair<bool, const char*> panels[] = {{main_.RXon, "DruskV1"},
                                                   {main_.RX1on, "Ovalt"},
                                                   {main_.TRXon, "YambleV3"},
                                                   {main_.TRX1on, "FRM_Zenth"}};
    for (const auto& [on, name] : panels) {
        if (on)
            left = tool_.formWidth(QString::fromLatin1(name));
    }
    // frm_Link is the partner, so an open transmitter window places this one beside it.
    placeWindow(main_, this, 2220, 2700, left, QStringLiteral("frm_Link"));
    main_.link()->DisableDataSelector(this);
    // The lamps stay hidden and Enable stays disabled unless "Z3" went through and a receiving or
    // transceiver panel is open.
    if (!tool_.send(QStringLiteral("Z3")))
        return;
    if (main_.RXon || main_.RX1on || main_.TRXon || main_.TRX1on) {
        cb_MoniEn->setEnabled(true);
        LED_L->show();
        LED_H->show();
        cb_MoniEn->setChecked(false);
    }
}

// On enable, "Z3" is sent, the poll timer starts, then "d2" is sent. On disable the timer stops
// before "d0", so no poll follows it.
void frm_Link_RX::cb_MoniEn_Click() {
    if (cb_MoniEn->isChecked()) {
        if (!tool_.send(QStringLiteral("Z3")))
            return;
        Timer1->start();
        tool_.send(QStringLiteral("d2"));
    } else {
        Timer1->stop();
        tool_.send(QStringLiteral("d0"));
    }
}

void frm_Link_RX::Timer1_Timer() {
    // A poll due while the port is closed or the last poll still waits is skipped.
    if (stepRunning_ || !tool_.readyForStep())
        return;
    QPointer<frm_Link_RX> self(this);
    stepRunning_ = true;
    // main_.Last100 is emptied before each "RO" exchange.
    main_.Last100.clear();
    const std::optional<SendResult> reply = tool_.exchange(QStringLiteral("RO"));
    // If the window was destroyed during the exchange, nothing is touched, the flag included.
    if (!self)
        return;
    stepRunning_ = false;
    if (!reply || !reply->ok())
        return;
    // Reads the character at index 4 of the reply's last 15 characters: with "1" LED_H lights,
    // with "0" LED_L lights. Any other character, or a reply shorter than 5 characters (which
    // gives an empty string), leaves both lamps dark.
    const QString level = reply->Last100.right(15).mid(4, 1);
    LED_H->setLit(level == u"1");
    LED_L->setLit(level == u"0");
}

void frm_Link_RX::Form_Deactivate() {
    // When monitoring was on, this runs cb_MoniEn_Click, which stops the poll and sends "d0".
    cb_MoniEn->setChecked(false);
}

QList<QWidget*> frm_Link_RX::keptInSight() const {
    // The lamps show the level the switch monitors.
    return {LED_L, LED_H, cb_MoniEn};
}

void frm_Link_RX::Form_Unload() {
    main_.CWLinkRXOn = false;
    QPointer<frm_Link_RX> self(this);
    // cb_MoniEn_Click sends to the board, so the window may be gone afterwards.
    cb_MoniEn->setChecked(false);
    if (self)
        main_.link()->EnableDataSelector(this);
}

} // namespace krv::rflink
