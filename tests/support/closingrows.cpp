/*
 * Supports data-driven tests that close a window while one of its modal dialogs runs.
 * addClosingRows turns rows into QTest data, and closesUnderItsDialog replays one row on a fresh
 * rig. During the act, ScriptedThenReal answers file dialogs from a script, so the next dialog is
 * a real one. OnDialogShown closes the window from inside the first dialog shown. Afterwards
 * RecordingDialogs is installed and the test checks that one dialog showed, none was left open,
 * nothing reached the board after the closing, and the window is gone.
 */
#include "closingrows.h"

#include "dialogshown.h"
#include "link/commport.h"
#include "link/linkwindow.h"
#include "openwindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <memory>

namespace krv::test {

Dialogs::Answer ScriptedThenReal::showMessage(QWidget* parent, const QString& text,
                                              const QString& title, Icon icon, Buttons buttons) {
    // Messages always go to the real dialogs; only the file dialogs take scripted answers.
    return real_.showMessage(parent, text, title, icon, buttons);
}

QString ScriptedThenReal::askOpenFile(QWidget* parent, const FileRequest& request) {
    // Scripted paths are used first in, first out; once the list is empty the real dialog shows.
    if (!files.isEmpty())
        return files.takeFirst();
    return real_.askOpenFile(parent, request);
}

QString ScriptedThenReal::askSaveFile(QWidget* parent, const FileRequest& request) {
    if (!files.isEmpty())
        return files.takeFirst();
    return real_.askSaveFile(parent, request);
}

QString ClosingScene::file(const QString& name, const QByteArray& bytes) const {
    const QString path = rig.folder() + u'/' + name;
    QFile out(path);
    // A failed open or a short write fails the running test through qFail, but the path is still
    // returned.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("cannot write ") + path), __FILE__, __LINE__);
    return path;
}

QString ClosingScene::nowhere(const QString& name) const {
    return rig.folder() + QStringLiteral("/missing/") + name;
}

void ClosingScene::closePort() const {
    rig.main().link()->MSComm2->setPortOpen(false);
}

void ClosingScene::waitForTheDialog() const {
    QVERIFY(waitUntil([this] { return !closer.shown.isEmpty(); }));
}

// A row with an empty window belongs to the main window and gives one "program closed" row; any
// other row gives a "frame closed" and an "unloaded" row. For example, rows {A with a window, B
// without} give (0 Frame), (0 Unload), (1 Program).
void addClosingRows(const QList<ClosingRow>& rows) {
    QTest::addColumn<int>("row");
    QTest::addColumn<Closing>("closing");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ClosingRow& row = rows.at(i);
        if (row.window.isEmpty()) {
            QTest::newRow(qPrintable(row.name + QStringLiteral(", program closed")))
                << int(i) << Closing::Program;
            continue;
        }
        QTest::newRow(qPrintable(row.name + QStringLiteral(", frame closed")))
            << int(i) << Closing::Frame;
        QTest::newRow(qPrintable(row.name + QStringLiteral(", unloaded")))
            << int(i) << Closing::Unload;
    }
}

void closesUnderItsDialog(const ClosingRow& row, Closing closing) {
    Rig rig;
    QVERIFY(showConnected(rig));
    QWidget* opened = row.window.isEmpty() ? &rig.main() : open(rig.main(), row.window);
    QVERIFY(opened);
    drainEvents();
    const QString name = opened->objectName();
    const QPointer<QWidget> form(opened);
    auto installed = std::make_unique<ScriptedThenReal>();
    ScriptedThenReal& dialogs = *installed;
    Dialogs::install(std::move(installed));
    // Stays -1 until the closing has run, so a closing that never ran fails the check below.
    qsizetype sentByClosing = -1;
    // Only the first dialog shown triggers the closing. The closing then records how many lines
    // the board had received, so any line after that was sent once the window was going.
    OnDialogShown closer(
        [&] {
            switch (closing) {
            case Closing::Frame:
                frameOf(rig.main(), name)->close();
                break;
            case Closing::Unload:
                rig.main().unloadForm(name);
                break;
            case Closing::Program:
                rig.main().close();
                break;
            }
            sentByClosing = rig.board().receivedLines().size();
        },
        OnDialogShown::Acts::OnFirst);
    ClosingScene scene{rig, opened, dialogs, closer};
    // The user's focus is elsewhere: a program's click leaves it there, so a dialog belongs to
    // the window that asks for it, not to the one the user is in.
    rig.main().LoadboardList->setFocus();
    row.act(scene);
    drainEvents();
    // Delivers deferred deletes so that the closed window's deletion has happened before `form` is
    // checked for null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // RecordingDialogs is installed before the checks, so a failing check returns with the
    // scripted dialogs no longer in place.
    Dialogs::install(std::make_unique<RecordingDialogs>());
    QVERIFY2(closer.shown.size() == 1, qPrintable(closer.shown.join(QStringLiteral(" | "))));
    QCOMPARE(closer.leftOpen, 0);
    QVERIFY(sentByClosing >= 0);
    QCOMPARE(rig.board().receivedLines().mid(sentByClosing), QStringList());
    // A program close must hide the main window and delete any child form. Frame and Unload must
    // leave the form unregistered and deleted.
    if (closing == Closing::Program) {
        QVERIFY(!rig.main().isVisible());
        if (opened != &rig.main())
            QVERIFY(form.isNull());
        return;
    }
    QVERIFY(!rig.main().loadedForm(name));
    QVERIFY(form.isNull());
}

void click(QWidget* window, const QString& control) {
    auto* button = window->findChild<QAbstractButton*>(control);
    // The control must exist and be enabled, or the test fails naming it.
    QVERIFY2(button && button->isEnabled(), qPrintable(control));
    button->click();
}

void typeInto(QWidget* window, const QString& box, const QString& text) {
    auto* edit = window->findChild<QLineEdit*>(box);
    QVERIFY2(edit && edit->isEnabled(), qPrintable(box));
    // Focus and select-all make the typed text replace the box's contents, and Return then submits
    // it.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

ClosingRow clicking(const QString& name, const QString& window, const QString& control) {
    return {name, window, [control](ClosingScene& s) { click(s.window, control); }};
}

ClosingRow portClosed(const QString& name, const QString& window, const QString& control) {
    return {name, window, [control](ClosingScene& s) {
                s.closePort();
                click(s.window, control);
            }};
}

ClosingRow answered(const QString& name, const QString& window, const QString& control,
                    const std::function<QString(ClosingScene&)>& path) {
    // The path is computed when the act runs, so it can use the scene's rig folder through file()
    // or nowhere().
    return {name, window, [control, path](ClosingScene& s) {
                s.dialogs.files << path(s);
                click(s.window, control);
            }};
}

} // namespace krv::test
