/*
 * Carries one tool window's traffic to the board through the main window's Send_To_LoadBoard,
 * which can wait. After each send, a QPointer checks whether the window still exists, and the
 * result is false or nullopt when it does not, so callers stop using their members. readyForStep
 * lets timers skip a step while the port is closed or the link is busy.
 */
#include "linktool.h"

#include "app/ismmain.h"
#include "app/krvform.h"
#include "common/dialogs.h"

#include <QMdiSubWindow>

namespace krv::rflink {

bool LinkTool::portOpen() const {
    return main_.boardPortOpen();
}

void LinkTool::refuseClosedPort() const {
    // The lost board has been reported once already; a closing step only stops what ran.
    if (!main_.link()->closedPortMessageDue())
        return;
    Dialogs::messageFor(window_, QStringLiteral("Commport not available, please open commport!"),
                        Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
}

// The result tells only whether the window survived the send, not whether the board accepted the
// line.
bool LinkTool::send(const QString& line, const QString& ending) const {
    // Locals only after the wait: the window, and this with it, may be gone.
    const QPointer<QWidget> alive = window_;
    if (!alive)
        return false;
    main_.Send_To_LoadBoard(line + ending, {}, {}, alive);
    return !alive.isNull();
}

// armed runs only if the window still exists when Send_To_LoadBoard calls back.
bool LinkTool::sendArming(const QString& line, const std::function<void()>& armed) const {
    const QPointer<QWidget> alive = window_;
    if (!alive)
        return false;
    main_.Send_To_LoadBoard(
        line + u'\r', QString(),
        [alive, armed] {
            if (alive)
                armed();
        },
        alive);
    return !alive.isNull();
}

// Stops at the first line after which the window is gone; an empty list gives true.
bool LinkTool::sendAll(const QStringList& lines) const {
    const QPointer<QWidget> alive = window_;
    for (const QString& line : lines) {
        if (!alive || !send(line))
            return false;
    }
    return true;
}

std::optional<SendResult> LinkTool::exchange(const QString& line) const {
    const QPointer<QWidget> alive = window_;
    if (!alive)
        return std::nullopt;
    SendResult result = main_.Send_To_LoadBoard(line + u'\r', {}, {}, alive);
    if (!alive)
        return std::nullopt;
    return result;
}

bool LinkTool::readyForStep() const {
    return portOpen() && !main_.link()->isBusy();
}

void LinkTool::onBoardLost(std::function<void()> idle) const {
    QObject::connect(&main_, &ISMmain::boardGone, window_, std::move(idle));
}

// Gives the named form's frame width in twips, or 0 when that form is not loaded or has no frame.
int LinkTool::formWidth(const QString& name) const {
    QMdiSubWindow* frame = main_.frameOf(main_.loadedForm(name));
    return frame ? pixelsToTwips(frame->width()) : 0;
}

int LinkTool::comFlag() const {
    return main_.link()->ComFlag;
}

} // namespace krv::rflink
