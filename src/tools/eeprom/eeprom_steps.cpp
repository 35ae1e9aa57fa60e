// The programmer's board transactions: one step per tick of EEprog_timer, each step judging
// the replies of its own sends, never starting while a send of an earlier tick still waits.

#include "app/ismmain.h"
#include "ascfile.h"
#include "boardlock.h"
#include "common/dialogs.h"
#include "eeprom.h"
#include "link/linkwindow.h"
#include "programmertext.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace krv {

namespace {

namespace state {
constexpr long Program = 1;
constexpr long ProgramStatus = 2;
constexpr long Presence = 10;
constexpr long PresenceStatus = 11;
constexpr long Verify = 20;
constexpr long VerifyTake = 21;
constexpr long Read = 30;
constexpr long ReadTake = 31;
constexpr long ProgramEnd = 100;
constexpr long VerifyEnd = 200;
constexpr long ReadEnd = 300;
constexpr long CommError = 1000;
constexpr long Stopped = 2000;
constexpr long StoppedEnd = 2001;
constexpr long PresenceEnd = 3000;
} // namespace state

} // namespace

// Appends the carriage return to the command and only records a failed send in failed_. The next
// tick of step() turns that into CommError, and the tick after calls fail(), so a caller reads the
// result only when it needs the reply.
SendResult eeprom::SendEEPROMCmd(const QString& text) {
    const SendResult result = main_.Send_To_LoadBoard(text + u'\r');
    if (!result.ok())
        failed_ = true;
    return result;
}

// StopButton is not in this list: it is shown and hidden on its own around a transaction.
void eeprom::setButtonsEnabled(bool enabled) {
    for (QPushButton* button : {loadeefile, Prog, Read, SaveEEFile, Verify, Command1})
        button->setEnabled(enabled);
}

// Presence check: the lock starts at Presence, so the following ticks poll the status once and
// show it. The buttons stay enabled throughout, which is why PresenceEnd does not call finish().
void eeprom::Command1_Click() {
    if (!boardTransactionStartable(main_, this))
        return;
    hold_ = main_.CommState.take(state::Presence);
    running_ = true;
    failed_ = false;
    stopRequested_ = false;
    EEprog_timer->stop();
    EEprog_timer->setInterval(50);
    EEprog_timer->start();
    // The window can be deleted while a send runs, so self is tested before any widget is touched
    // afterwards.
    QPointer<eeprom> self(this);
    SendEEPROMCmd(QStringLiteral("S106"));
    if (self)
        StatusMsg->setText(QStringLiteral("Reading"));
}

void eeprom::Prog_Click() {
    if (!boardTransactionStartable(main_, this))
        return;
    const std::optional<QByteArray> image = checkedImage();
    if (!image)
        return;
    const QByteArray& digits = *image;
    if (const std::optional<QString> problem = programmer::imageProblem(digits)) {
        Dialogs::messageFor(this, *problem, Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
        return;
    }
    hold_ = main_.CommState.take(state::Program);
    running_ = true;
    failed_ = false;
    stopRequested_ = false;
    StatusMsg->setText(QStringLiteral("Status read "));
    PageIndex = 1;
    EEprogData = digits;
    // Counts whole 32-digit pages and the digits left over. For example, 100 digits give three
    // pages and a 4-digit tail, which is written as 2 bytes right after the third page.
    PageCount = int(digits.size() / 32);
    TailDigits = int(digits.size() % 32);
    // With fewer than 32 digits PageCount is 0, and the range 0..1 keeps the minimum from passing
    // the maximum.
    ProgressBar1->setRange(PageCount > 0 ? 1 : 0, qMax(1, PageCount));
    ProgressBar1->setValue(ProgressBar1->minimum());
    ProgressBar1->show();
    setButtonsEnabled(false);
    StopButton->show();
    presenceKnown_ = false;
    QPointer<eeprom> self(this);
    // The write enable makes a present EEPROM show a status other than 0 at the first poll, as
    // the presence check does: no page goes to a board without one.
    for (const char* command : {"H2", "S106"}) {
        SendEEPROMCmd(QString::fromLatin1(command));
        if (!self || !running_)
            return;
    }
    // The timer starts only after the setup commands, so the first status poll comes after them.
    EEprog_timer->stop();
    EEprog_timer->setInterval(40);
    EEprog_timer->start();
}

// The bytes are written and compared from address 0 in the order the buffer holds them: an
// address record's digits would be taken as data, and a character skipped between the digits
// would shift every byte after it.
std::optional<QByteArray> eeprom::checkedImage() {
    const std::optional<QString> problem = asc::worksheetProblem(workSheet_);
    if (!problem)
        return programmer::imageDigits(workSheet_).digits;
    Dialogs::messageFor(
        this, QStringLiteral("The buffer cannot be written or compared as it is. ") + *problem,
        Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
    return std::nullopt;
}

void eeprom::Verify_Click() {
    if (checkedImage())
        StartEEPROMRead(state::Verify);
}

void eeprom::Read_Click() {
    StartEEPROMRead(state::Read);
}

// mode is state::Verify or state::Read and becomes the lock's first step. Both read the whole
// EEPROM the same way and differ only at the end: compare() for a verify, or filling the buffer
// for a read.
void eeprom::StartEEPROMRead(int mode) {
    if (!boardTransactionStartable(main_, this))
        return;
    hold_ = main_.CommState.take(mode);
    running_ = true;
    failed_ = false;
    stopRequested_ = false;
    ReadBuffer.clear();
    BytesRead = 0;
    ProgressBar1->hide();
    ProgressBar1->setRange(0, programmer::EepromBytes);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    setButtonsEnabled(false);
    StopButton->show();
    QPointer<eeprom> self(this);
    for (const char* command : {"H2", "L2", "WS03,00,00"}) {
        SendEEPROMCmd(QString::fromLatin1(command));
        if (!self || !running_)
            return;
    }
    EEprog_timer->stop();
    EEprog_timer->setInterval(50);
    EEprog_timer->start();
}

void eeprom::StopButton_Click() {
    if (!running_)
        return;
    StatusMsg->setText(QStringLiteral("Stopped"));
    // Taken up by the next tick, so a step never loses its own next state to it.
    stopRequested_ = true;
}

// inStep_ keeps a tick that arrives while a step's send still waits from starting a second step.
// It is cleared only when step() and self both show the window alive, since writing it after
// deletion would touch a destroyed object.
void eeprom::EEprog_timer_Timer() {
    if (inStep_)
        return;
    inStep_ = true;
    QPointer<eeprom> self(this);
    const bool alive = step();
    if (alive && self)
        inStep_ = false;
}

// The timer stops before the hold is released. With running_ false, a late tick only stops the
// timer again.
void eeprom::finish() {
    setButtonsEnabled(true);
    EEprog_timer->stop();
    hold_.release();
    running_ = false;
    stopRequested_ = false;
    ProgressBar1->hide();
    StopButton->hide();
}

void eeprom::fail() {
    // finish() runs first, so the lock is free and the buttons are enabled before the modal
    // message waits.
    finish();
    // A board that went away has been reported by the main window already.
    if (main_.link()->lostQuietly())
        return;
    Dialogs::messageFor(this, QStringLiteral("Operation not completed! Please try again!"),
                        QStringLiteral("Communication Error"), Dialogs::Icon::Information);
}

void eeprom::WriteEEPROMPage() {
    // Each page is preceded by the write enable. The caller sets WriteAddress and WriteCount
    // before calling.
    SendEEPROMCmd(QStringLiteral("S106"));
    SendEEPROMCmd(programmer::pageCommand(EEprogData, WriteAddress, WriteCount));
}

void eeprom::takeSixteen(const SendResult& reply) {
    // main_.Last100 is cut to its last 55 characters, while the bytes themselves come from the
    // reply's own Last100. This is called only for a reply that succeeded.
    main_.Last100 = main_.Last100.right(55);
    ReadBuffer += programmer::sixteenBytes(reply.Last100);
    BytesRead += programmer::PageBytes;
}

void eeprom::compare() {
    // The buffer may have been edited while the EEPROM was read.
    const std::optional<QByteArray> image = checkedImage();
    if (!image)
        return;
    EEprogData = image->toLower();
    // An empty report from compareReport means no difference was found.
    const QString report = programmer::compareReport(EEprogData, ReadBuffer);
    if (report.isEmpty())
        Dialogs::messageFor(this, QStringLiteral("Buffer and EEPROM contents are identical."),
                            QStringLiteral("Verify Successful"), Dialogs::Icon::Information);
    else
        Dialogs::messageFor(this, report, QStringLiteral("Verify failed"),
                            Dialogs::Icon::Information);
}

// Runs one state per tick and returns false only when a return finds the window deleted. The
// checks before the switch run in this order: CommError ends the run, a recorded send failure
// shows the error and becomes CommError for the next tick, and a stop request replaces the step
// with Stopped.
bool eeprom::step() {
    if (!running_) {
        EEprog_timer->stop();
        return true;
    }
    QPointer<eeprom> self(this);
    // After every send the window may be gone, or closed and its transaction ended.
    const auto gone = [&] { return !self || !running_; };
    if (hold_.step() == state::CommError) {
        fail();
        return true;
    }
    if (failed_) {
        failed_ = false;
        StatusMsg->setText(QStringLiteral("LB comm. error"));
        hold_.setStep(state::CommError);
        return true;
    }
    // Excluding the Stopped states keeps a second press of Stop from overwriting StoppedState with
    // Stopped.
    if (stopRequested_ && hold_.step() != state::Stopped && hold_.step() != state::StoppedEnd) {
        stopRequested_ = false;
        StoppedState = hold_.step();
        hold_.setStep(state::Stopped);
    }
    switch (hold_.step()) {
    case state::Program:
    case state::Presence: {
        const long next = hold_.step() + 1;
        const SendResult reply = SendEEPROMCmd(QStringLiteral("S20500"));
        if (gone())
            return bool(self);
        status_ = programmer::statusByte(reply.Last15);
        hold_.setStep(next);
        break;
    }
    case state::ProgramStatus: {
        const QString text = programmer::statusText(status_);
        // Status 0 stops the run only at the first poll, before any page is sent. After a nonzero
        // status has been seen, a 0 has bit 0 clear and counts as ready.
        if (!presenceKnown_ && status_ == 0) {
            StatusMsg->setText(QStringLiteral("Not present ") + text);
            finish();
            Dialogs::messageFor(this,
                                QStringLiteral("No EEPROM answers on the load board (status ") +
                                    text + QStringLiteral(").\r\nNothing was programmed."),
                                QStringLiteral("End of Programming"), Dialogs::Icon::Exclamation);
            break;
        }
        presenceKnown_ = true;
        // Bit 0 set (status 3, say) means the EEPROM is busy, so the next tick polls again without
        // writing.
        if (status_ & 1) {
            StatusMsg->setText(QStringLiteral("Busy ") + text);
            hold_.setStep(state::Program);
            break;
        }
        StatusMsg->setText(QStringLiteral("Programming "));
        // A page goes out every other tick, and the step returns to Program so that the next poll
        // waits until the EEPROM has taken the page. PageIndex is 1-based, so page 1 is written at
        // address 0.
        if (PageIndex <= PageCount) {
            hold_.setStep(state::Program);
            ProgressBar1->setValue(PageIndex);
            WriteAddress = (PageIndex - 1) * programmer::PageBytes;
            WriteCount = programmer::PageBytes;
            ++PageIndex;
            WriteEEPROMPage();
            return bool(self);
        }
        StatusMsg->setText(QStringLiteral("Program end") + text);
        // ProgramEnd is set before the last sends, so the tick after them reports success. A tail
        // of 4 digits is written as 2 bytes right after the last whole page.
        hold_.setStep(state::ProgramEnd);
        if (TailDigits != 0) {
            WriteAddress = (PageIndex - 1) * programmer::PageBytes;
            WriteCount = TailDigits / 2;
            WriteEEPROMPage();
            if (gone())
                return bool(self);
        }
        SendEEPROMCmd(QStringLiteral("S104"));
        return bool(self);
    }
    case state::PresenceStatus: {
        const QString text = programmer::statusText(status_);
        if (status_ == 0)
            StatusMsg->setText(QStringLiteral("Not present ") + text);
        else
            StatusMsg->setText(
                ((status_ & 1) ? QStringLiteral("busy ") : QStringLiteral("ready ")) + text);
        hold_.setStep(state::PresenceEnd);
        break;
    }
    case state::Verify:
    case state::Read: {
        const bool verify = hold_.step() == state::Verify;
        // Each read tick fetches one block with RS16 and moves to the Take state, which steps back
        // on the next tick, so reads come every other tick until BytesRead reaches
        // programmer::EepromBytes. A failed reply adds nothing and leads to CommError through
        // failed_.
        if (BytesRead < programmer::EepromBytes) {
            ProgressBar1->setValue(BytesRead);
            StatusMsg->setText(verify ? QStringLiteral("Verifying") : QStringLiteral("Reading"));
            const long next = hold_.step() + 1;
            const SendResult reply = SendEEPROMCmd(QStringLiteral("RS16"));
            if (gone())
                return bool(self);
            if (reply.ok())
                takeSixteen(reply);
            hold_.setStep(next);
        } else {
            StatusMsg->setText(verify ? QStringLiteral("Verify end") : QStringLiteral("Read end"));
            hold_.setStep(verify ? state::VerifyEnd : state::ReadEnd);
            SendEEPROMCmd(QStringLiteral("H2"));
            return bool(self);
        }
        break;
    }
    case state::VerifyTake:
    case state::ReadTake:
        hold_.setStep(hold_.step() - 1);
        break;
    case state::ProgramEnd:
        finish();
        Dialogs::messageFor(
            this, QStringLiteral("Buffer content successfully programmed into the EEPROM."),
            QStringLiteral("End of Programming"), Dialogs::Icon::Information);
        break;
    case state::VerifyEnd:
        finish();
        compare();
        break;
    case state::ReadEnd:
        finish();
        setWorkSheet(programmer::formatReadBack(ReadBuffer));
        Dialogs::messageFor(this, QStringLiteral("EEPROM content readed into buffer."),
                            QStringLiteral("Read end"), Dialogs::Icon::Information);
        break;
    case state::Stopped: {
        hold_.setStep(state::StoppedEnd);
        ProgressBar1->hide();
        StopButton->hide();
        setButtonsEnabled(true);
        // Only a stopped read puts its partial bytes into the buffer; any other stopped run leaves
        // the buffer as it was.
        if (StoppedState == state::Read || StoppedState == state::ReadTake)
            setWorkSheet(programmer::formatReadBack(ReadBuffer));
        SendEEPROMCmd(QStringLiteral("H2"));
        return bool(self);
    }
    // Every stopped run ends here with the warning, a stopped read included.
    case state::StoppedEnd:
        finish();
        Dialogs::messageFor(this,
                            QStringLiteral("Warning!\r\nProgress is not finished!\r\nEEPROM and "
                                           "buffer data inconsistent!"),
                            Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
        break;
    case state::PresenceEnd:
        // The presence check leaves the buttons as they were.
        EEprog_timer->stop();
        hold_.release();
        running_ = false;
        break;
    default:
        break;
    }
    return true;
}

} // namespace krv
