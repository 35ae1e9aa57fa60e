/*
 * Runs the chip panel's status reads and interrupt polls as timer-driven step sequences that hold
 * the communication lock (CommState) from start to end. A start is refused when the board port is
 * closed or the lock is taken. Otherwise the reader takes the lock into hold_, and each timer tick
 * runs the step hold_ names, which moves on with setStep until step 100 releases the lock. Every
 * exchange goes through line(), which ends the transaction when the lock was given up during the
 * wait or the port closed. A repeat timer restarts status reads at a fixed interval, and a mark
 * timer switches the Read Status button's mark off again.
 */
#include "statusreader.h"

#include "app/ismmain.h"
#include "chippanel.h"
#include "common/dialogs.h"
#include "common/numbers.h"
#include "link/linkwindow.h"
#include "statusword.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace krv {

namespace {

const QString NotConnected = QStringLiteral("Commport not available, Loadboard not connected!");
const QString Busy = QStringLiteral("Commport is busy. Please retry later!");

QTimer* namedTimer(QObject* parent, const QString& name) {
    auto* t = new QTimer(parent);
    t->setObjectName(name);
    return t;
}

} // namespace

QColor litColour() {
    return QColor(255, 255, 0);
}

QColor buttonFace() {
    return QPalette().color(QPalette::Button);
}

void paintIndicator(QLineEdit* box, const QColor& colour) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
}

void setIndicatorLit(QLineEdit* box, bool lit) {
    // Lit and dark are one palette told apart by the enabled state: after the first read the
    // palette set is the one the box has, which keeps it (and the style's pictures of it),
    // so a repeated read never brings a new palette.
    QPalette palette = box->palette();
    // Active and Inactive both take the lit colour, so a box in an inactive window still shows
    // lit; only the Disabled group carries the button face.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Base, litColour());
    palette.setColor(QPalette::Disabled, QPalette::Base, buttonFace());
    box->setPalette(palette);
    // Enabled means lit: the palette's group picks the colour, so no palette is built per state.
    box->setEnabled(lit);
}

// The repeat and mark intervals are fixed here from the main window; the status and poll intervals
// are set at each start.
StatusReader::StatusReader(ChipPanel& panel, ISMmain& main)
    : QObject(&panel), panel_(panel), main_(main),
      statusTimer_(namedTimer(this, QStringLiteral("Timer3"))),
      pollTimer_(namedTimer(this, QStringLiteral("Timer1"))),
      repeatTimer_(namedTimer(this, QStringLiteral("RepStatusReadTimer"))),
      markTimer_(namedTimer(this, QStringLiteral("SRVisualTimer"))) {
    repeatTimer_->setInterval(ISMmain::GetRepetitiveStatusReadInterval());
    markTimer_->setInterval(ISMmain::GetRepetitiveStatusReadMarkInterval());
    connect(statusTimer_, &QTimer::timeout, this, &StatusReader::Timer3_Timer);
    connect(pollTimer_, &QTimer::timeout, this, &StatusReader::Timer1_Timer);
    connect(repeatTimer_, &QTimer::timeout, this, &StatusReader::RepStatusReadTimer_Timer);
    connect(markTimer_, &QTimer::timeout, this, &StatusReader::SRVisualTimer_Timer);
}

// Stops every timer and lets go of the lock and the panel's active flag, whatever step a
// transaction had reached.
void StatusReader::end() {
    for (QTimer* t : {statusTimer_, pollTimer_, repeatTimer_, markTimer_})
        t->stop();
    hold_.release();
    panel_.StatusReadActive = false;
}

// ---- Starting ---------------------------------------------------------------------------------

bool StatusReader::refuse() {
    // The closed port is checked before the lock, so no busy message shows while the board is
    // unconnected.
    if (!main_.boardPortOpen()) {
        // After a lost board or the user's Disconnect this stays quiet: the user knows.
        if (main_.link()->closedPortMessageDue())
            Dialogs::message(NotConnected, Dialogs::defaultTitle(), Dialogs::Icon::Exclamation,
                             Dialogs::Buttons::Ok, &panel_);
        return true;
    }
    // Any nonzero CommState means another transaction holds the lock.
    if (main_.CommState != 0) {
        Dialogs::message(Busy, Dialogs::defaultTitle(), Dialogs::Icon::Exclamation,
                         Dialogs::Buttons::Ok, &panel_);
        return true;
    }
    return false;
}

void StatusReader::StartStatusRead() {
    if (refuse())
        return;
    // The lock is taken only after both checks pass; from here each tick of the status timer runs
    // the step that hold_ names.
    hold_ = main_.CommState.take();
    faultShown_ = false;
    // Stopping before setting the interval makes the first step wait a full interval even when the
    // timer was already running.
    statusTimer_->stop();
    statusTimer_->setInterval(panel_.design().statusStepInterval);
    // StatusReadActive tells endAtClosedPort that the AFC word and the update mark may need to be
    // put back.
    panel_.StatusReadActive = true;
    statusTimer_->start();
}

void StatusReader::startInterruptPoll() {
    if (refuse())
        return;
    hold_ = main_.CommState.take();
    faultShown_ = false;
    pollTimer_->stop();
    // The poll runs one step every 100 ms.
    pollTimer_->setInterval(100);
    pollTimer_->start();
}

std::optional<SendResult> StatusReader::line(const QString& text) {
    std::optional<SendResult> result = panel_.sendLine(text);
    // Unloading the panel during the wait released CommState: the transaction ends here, and
    // must not take the lock again by moving on to its next step.
    if (!result || !hold_.held())
        return std::nullopt;
    if (result->portClosed()) {
        endAtClosedPort(*result);
        return std::nullopt;
    }
    return result;
}

// The mark timer is left running, so the Read Status mark still goes off at its time.
void StatusReader::endAtClosedPort(const SendResult& result) {
    statusTimer_->stop();
    pollTimer_->stop();
    repeatTimer_->stop();
    // Only a status read changes the AFC box and the update mark; a poll leaves nothing to put
    // back.
    if (panel_.StatusReadActive) {
        // The AFC word comes back to the panel's own, unsent, as the update mark does.
        if (SavedAfcEnable) {
            panel_.afcEnableBox()->setChecked(true);
            panel_.CalcAFCw();
        }
        if (!SavedUpdateMark)
            panel_.LabelUpdate->setVisible(false);
        panel_.StatusReadActive = false;
    }
    // A port closed by the user shows no communication fault.
    if (!result.endedByUser())
        showFault();
    hold_.release();
}

void StatusReader::showFault() {
    faultShown_ = true;
    panel_.Statusline->showCommunicationFault();
}

// A fault shown during this transaction stays; otherwise a fault left by an earlier transaction is
// taken back.
void StatusReader::finish(QTimer* timer) {
    if (!faultShown_)
        panel_.Statusline->takeBackCommunicationFault();
    timer->stop();
    hold_.release();
}

// ---- Status read ------------------------------------------------------------------------------

void StatusReader::Timer3_Timer() {
    // A tick that arrives while a step is still waiting on the line returns at once, so steps
    // never run inside one another.
    if (statusStepRunning_ || !hold_.held())
        return;
    statusStepRunning_ = true;
    // The reader is a child of the panel and may be deleted with it during a step's wait; the
    // guard keeps the flag write off a deleted object.
    QPointer<StatusReader> self(this);
    switch (hold_.step()) {
    case 1:
        statusStep1();
        break;
    case 2:
        statusStep2();
        break;
    case 3:
        statusStep3();
        break;
    case 100:
        statusStep100();
        break;
    default:
        break;
    }
    if (self)
        statusStepRunning_ = false;
}

void StatusReader::statusStep1() {
    const ChipPanelDesign& design = panel_.design();
    QCheckBox* afc = panel_.afcEnableBox();
    // AFC is switched off only on designs that name AFC-off words, and only when its box is
    // checked; the saved state is restored in step 3 or at a closed port.
    SavedAfcEnable = design.afcOffWords > 0 && afc && afc->isChecked();
    SavedUpdateMark = !panel_.LabelUpdate->isHidden();
    if (SavedAfcEnable) {
        afc->setChecked(false);
        panel_.CalcAFCw();
        // The AFC-off word is sent afcOffWords times; for example, twice for a design with 2. A
        // failed send leaves the step at 1.
        for (int i = 0; i < design.afcOffWords; ++i)
            if (!line(QStringLiteral("S2") + panel_.afcWordBox()->text()))
                return;
    }
    for (const QString& preamble : design.statusPreamble)
        if (!line(preamble))
            return;
    // Kept only once the line has returned with the panel still there.
    const std::optional<SendResult> reply = line(QStringLiteral("RS"));
    if (!reply)
        return;
    firstStatusReply_ = reply;
    hold_.setStep(2);
}

void StatusReader::statusStep2() {
    const ChipPanelDesign& design = panel_.design();
    // Status bits count from the last byte. With two status bytes, the first reply holds bits 8 to
    // 15 (firstBit 8); with one, it holds bits 0 to 7.
    const int firstBit = 8 * (design.statusBytes - 1);
    // A failed first reply is shown as a fault, but the sequence still goes on to its next
    // command.
    if (firstStatusReply_ && firstStatusReply_->ok())
        showStatusByte(statusByte(firstStatusReply_->Last15), firstBit);
    else
        showFault();
    // One-byte designs send H2 here and skip step 3.
    if (design.statusBytes == 1) {
        if (!line(QStringLiteral("H2")))
            return;
        hold_.setStep(100);
        return;
    }
    const std::optional<SendResult> reply = line(QStringLiteral("RS"));
    if (!reply)
        return;
    secondStatusReply_ = reply;
    hold_.setStep(3);
}

void StatusReader::statusStep3() {
    const ChipPanelDesign& design = panel_.design();
    if (secondStatusReply_ && secondStatusReply_->ok()) {
        const int value = statusByte(secondStatusReply_->Last15);
        showStatusByte(value, 0);
        if (design.offsetBits > 0) {
            // The offset is the signed field times the frequency step. For example, with 4 offset
            // bits a byte 0x0D gives -3 steps, which becomes -7.5 with a 2.5 kHz step.
            const float offset =
                float(afcOffsetSteps(value, design.offsetBits)) * float(panel_.frequencyStepKHz());
            panel_.Foffset->setText(signedNumberText(offset));
        }
    } else {
        showFault();
    }
    if (!line(QStringLiteral("H2")))
        return;
    // AFC is switched back on and its word sent once, after H2.
    if (SavedAfcEnable) {
        panel_.afcEnableBox()->setChecked(true);
        panel_.CalcAFCw();
        if (!line(QStringLiteral("S2") + panel_.afcWordBox()->text()))
            return;
    }
    hold_.setStep(100);
}

void StatusReader::statusStep100() {
    // The update mark is hidden again only if it was hidden before the read.
    if (!SavedUpdateMark)
        panel_.LabelUpdate->setVisible(false);
    finish(statusTimer_);
    panel_.StatusReadActive = false;
}

// Bit 0 of value is status bit firstBit; indicatorForBit maps each status bit to an indicator, and
// bits whose index falls outside 1..indicatorCount are skipped.
void StatusReader::showStatusByte(int value, int firstBit) {
    const int indicators = panel_.design().indicatorCount;
    for (int bit = 0; bit < 8; ++bit) {
        const int index = panel_.indicatorForBit(firstBit + bit);
        if (index >= 1 && index <= indicators)
            setIndicatorLit(panel_.status[index], (value >> bit) & 1);
    }
}

// ---- Interrupt poll -----------------------------------------------------------------------------

void StatusReader::Timer1_Timer() {
    // This has the same guard as the status read, but the running flag is held only around step
    // 1's send, the one step that waits on the line.
    if (pollStepRunning_ || !hold_.held())
        return;
    switch (hold_.step()) {
    case 1: {
        pollStepRunning_ = true;
        QPointer<StatusReader> self(this);
        const std::optional<SendResult> reply = line(QStringLiteral("RI"));
        // If the reader was deleted during the wait, nothing of it is touched.
        if (!self)
            return;
        pollStepRunning_ = false;
        // Without a reply the step stays at 1.
        if (reply) {
            irqReply_ = reply;
            hold_.setStep(2);
        }
        break;
    }
    case 2:
        // interruptCharacter counts from 1 within the reply's last fifteen characters; for
        // example, 7 reads index 6. A '0' there lights the IRQ indicator.
        if (irqReply_ && irqReply_->ok())
            setIndicatorLit(panel_.IRQ,
                            irqReply_->Last15.mid(panel_.design().interruptCharacter - 1, 1) ==
                                QStringLiteral("0"));
        else
            showFault();
        hold_.setStep(100);
        break;
    case 100:
        finish(pollTimer_);
        break;
    default:
        break;
    }
}

// ---- Repetition ---------------------------------------------------------------------------------

void StatusReader::startRepeating() {
    repeatTimer_->start();
}

void StatusReader::stopRepeating() {
    repeatTimer_->stop();
}

bool StatusReader::repeating() const {
    return repeatTimer_->isActive();
}

void StatusReader::RepStatusReadTimer_Timer() {
    // A refused tick ends the repetition: the next tick would only repeat the same refusal.
    if (!main_.boardPortOpen() || main_.CommState != 0) {
        repeatTimer_->stop();
        refuse();
        return;
    }
    // The mark is switched on before the read starts, and the mark timer's first tick switches it
    // off, so the mark lasts one mark interval.
    setReadMark(true);
    StartStatusRead();
    markTimer_->start();
}

void StatusReader::SRVisualTimer_Timer() {
    // The timer stops at its first tick, so each mark ends once.
    markTimer_->stop();
    setReadMark(false);
}

void StatusReader::setReadMark(bool on) {
    panel_.ReadStatus->setMarked(on);
}

} // namespace krv
