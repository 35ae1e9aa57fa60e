#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QMdiSubWindow;
class QWidget;

namespace krv {
class ISMmain;
}

namespace krv::test {

class Rig;

// The View menu item that opens a chip panel layout (a panel's form name, or "HT531B" and
// "HC913B" for the B-variant layouts); nullptr for any other name.
QAction* viewItem(ISMmain& main, const QString& layout);

// The nine chip panel layouts, as the View menu lists them.
QStringList panelLayouts();
// The transmitters' layouts, and the receivers' and transceivers', in the same order.
QStringList transmitterLayouts();
QStringList receivingLayouts();

// The chip panel a tool window is opened beside, as the menus allow it; empty when none.
QString panelFor(const QString& form);

// Opens the window by its form name as the user would reach it (its panel first, through the
// menus where a menu opens it); the window, or nullptr.
QWidget* open(ISMmain& main, const QString& form);

// The rig's board connected and its main window shown, as the program stands when a user starts
// opening windows; false when the scan did not find the board.
bool showConnected(Rig& rig);
// That, then the window opened by its form name or panel layout as open() opens it: the window,
// or nullptr.
QWidget* openConnected(Rig& rig, const QString& form);

// Makes the choices that open the number boxes a window starts with closed: a non-standard
// crystal, the low-battery detector and the wake-up timer of the panels, a limit to the batch
// passes, a test mode's manual state.
void openClosedBoxes(QWidget* window);

// The frame of a loaded window, or nullptr.
QMdiSubWindow* frameOf(ISMmain& main, const QString& form);

} // namespace krv::test
