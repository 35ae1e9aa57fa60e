/*
 * Decides whether a board transaction may start: the board port must be open and main.CommState
 * must be 0. The first check that fails shows its exclamation message and gives false.
 */
#include "boardlock.h"

#include "app/ismmain.h"
#include "common/dialogs.h"

namespace krv {

bool boardTransactionStartable(ISMmain& main, QWidget* window) {
    const auto refuse = [window](const QString& text) {
        Dialogs::messageFor(window, text, Dialogs::defaultTitle(), Dialogs::Icon::Exclamation);
        return false;
    };
    if (!main.boardPortOpen())
        return refuse(QStringLiteral("Commport not available, Loadboard not connected!"));
    if (main.CommState != 0)
        return refuse(QStringLiteral("Commport is busy. Please try again later!"));
    return true;
}

} // namespace krv
