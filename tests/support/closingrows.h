#pragma once

#include "common/dialogs.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace krv::test {

class OnDialogShown;
class Rig;

// Dialogs whose file dialogs answer from a script while it lasts, and the real dialogs after:
// a test reaches a window's second dialog (the "replace it?" box after a save dialog, the refusal
// after a file dialog) with the first answered.
class ScriptedThenReal : public Dialogs {
public:
    Answer showMessage(QWidget* parent, const QString& text, const QString& title, Icon icon,
                       Buttons buttons) override;
    QString askOpenFile(QWidget* parent, const FileRequest& request) override;
    QString askSaveFile(QWidget* parent, const FileRequest& request) override;

    QStringList files; // the paths the file dialogs answer before a real one shows

private:
    QtDialogs real_;
};

// What a row's act works with: the rig, the window it opened (the main window for the main
// window's own dialogs) and the dialogs, whose script answers the dialogs before the one the
// window is closed under.
struct ClosingScene {
    Rig& rig;
    QWidget* window;
    ScriptedThenReal& dialogs;
    // A file in the rig's program folder with these bytes; its path.
    QString file(const QString& name, const QByteArray& bytes) const;
    // A path in a folder that does not exist: no file can be read or written there.
    QString nowhere(const QString& name) const;
    // The board port closed under the program, as a lost line leaves it.
    void closePort() const;
    // For a dialog that a step of the window's own brings up later (its timer, the board's
    // answer): waits until a dialog has been shown, and the window closed under it.
    void waitForTheDialog() const;

    const OnDialogShown& closer;
};

// One window closed under one of its modal dialogs: the window to open (a form name or panel
// layout, as open() takes it; empty for the main window) and the act that sets the scene up and
// brings the dialog up through the window's controls.
struct ClosingRow {
    QString name;
    QString window;
    std::function<void(ClosingScene&)> act;
};

// How the window goes while its dialog runs.
enum class Closing { Frame, Unload, Program };

// The data rows of a table of those: a child window's row once with its frame closed and once
// unloaded through the registry, a main window's row with the program closed. The data columns
// are "row" (the index in `rows`) and "closing".
void addClosingRows(const QList<ClosingRow>& rows);

// Runs the row: the dialog was shown once and ended by the closing, no other dialog followed,
// nothing was sent to the board after the closing, and the window is gone. A failure is reported
// through QTest.
void closesUnderItsDialog(const ClosingRow& row, Closing closing);

// The act's usual steps: click a window's button (or check box, option) by name; type a text
// into its box by name and press Enter.
void click(QWidget* window, const QString& control);
void typeInto(QWidget* window, const QString& box, const QString& text);

// The usual rows: one control clicked; the control clicked with the board port closed; the
// control clicked with its file dialog answered by `path`, so that the window's next dialog is
// the real one.
ClosingRow clicking(const QString& name, const QString& window, const QString& control);
ClosingRow portClosed(const QString& name, const QString& window, const QString& control);
ClosingRow answered(const QString& name, const QString& window, const QString& control,
                    const std::function<QString(ClosingScene&)>& path);

} // namespace krv::test

Q_DECLARE_METATYPE(krv::test::Closing)
