/*
 * Holds the program's one current Dialogs and supplies its two implementations. QtDialogs shows
 * real Qt message boxes and file dialogs. Each is made on the heap, run modally through runModal,
 * watched through a QPointer and deleted afterwards. RecordingDialogs shows nothing: it records
 * every message and file request and answers from queues a test fills. The base-class helpers,
 * such as saveFileAskingToReplace, work through whichever object install last put in place.
 */
#include "dialogs.h"

#include "modalrun.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <optional>

namespace krv {

namespace {
// Built on first use with the Qt implementation; install replaces it, destroying the previous
// object.
std::unique_ptr<Dialogs>& current() {
    static std::unique_ptr<Dialogs> dialogs = std::make_unique<QtDialogs>();
    return dialogs;
}

// Shows the dialog with the request's name in its name field, a pattern ("*.txt") included.
// A pattern still standing there when the dialog is closed names no file: that is a cancel, as
// is a dialog its window ended.
QString chosenFile(QFileDialog* dialog, QWidget* parent, const Dialogs::FileRequest& request) {
    // The guard turns null if the dialog is destroyed along with its parent while it runs, so
    // selectedFiles is only read from a live dialog.
    const QPointer<QFileDialog> guard(dialog);
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    const std::optional<int> result = runModal(dialog, parent);
    QString path;
    if (result == QDialog::Accepted && guard && !guard->selectedFiles().isEmpty())
        path = guard->selectedFiles().constFirst();
    // Deleting through the guard does nothing if the dialog is already gone.
    delete guard.data();
    // With a request name of "*.txt", a chosen path whose file name is still "*.txt" reads as a
    // cancel.
    if (request.fileName.contains(u'*') && QFileInfo(path).fileName() == request.fileName)
        return {};
    return path;
}

// What a box its window ended reads as: the answer that declines.
Dialogs::Answer unanswered(Dialogs::Buttons buttons) {
    // A Yes/No box reads as No; every other set of buttons, Ok alone included, reads as Cancel.
    return buttons == Dialogs::Buttons::YesNo ? Dialogs::Answer::No : Dialogs::Answer::Cancel;
}

} // namespace

Dialogs& Dialogs::instance() {
    return *current();
}

QString Dialogs::withDefaultSuffix(const QString& path, const QString& suffix) {
    // "log" with suffix "txt" becomes "log.txt"; "a.csv" and an empty path are returned as they
    // are.
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

bool Dialogs::extensionDiffers(const QString& path, const QString& extension) {
    // Compared without case, so "A.HEX" against "hex" does not differ.
    return QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) != 0;
}

void Dialogs::unsupportedFileType(QWidget* parent) {
    message(QStringLiteral("File type not supported! Please try again!"),
            QStringLiteral("File open error"), Icon::None, Buttons::Ok, parent);
}

void Dialogs::install(std::unique_ptr<Dialogs> dialogs) {
    current() = std::move(dialogs);
}

QString Dialogs::saveFileAskingToReplace(const FileRequest& request, QWidget* parent) {
    // Asks again after every "No" to the replace question; an empty path (a cancel) or a path that
    // does not yet exist ends the loop at once.
    for (;;) {
        const QString path = saveFile(request, parent);
        if (path.isEmpty())
            return path;
        if (!QFileInfo::exists(path) ||
            message(QFileInfo(path).fileName() +
                        QStringLiteral(" already exists.\r\nDo you want to replace it?"),
                    request.title, Icon::Exclamation, Buttons::YesNo, parent) == Answer::Yes)
            return path;
    }
}

Dialogs::Answer QtDialogs::showMessage(QWidget* parent, const QString& text, const QString& title,
                                       Icon icon, Buttons buttons) {
    // On the heap: the window it is parented to may be destroyed while it runs.
    auto* box = new QMessageBox(parent);
    const QPointer<QMessageBox> guard(box);
    box->setWindowTitle(title);
    box->setText(text);
    switch (icon) {
    case Icon::None:
        box->setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box->setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box->setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box->setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box->setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    const std::optional<int> result = runModal(box, parent);
    delete guard.data();
    if (!result)
        return unanswered(buttons);
    // Ok, and any button not listed, reads as Ok.
    switch (*result) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}

QString QtDialogs::askOpenFile(QWidget* parent, const FileRequest& request) {
    // chosenFile runs and deletes the dialog.
    auto* dialog = new QFileDialog(parent, request.title, request.directory, request.filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog, parent, request);
}

QString QtDialogs::askSaveFile(QWidget* parent, const FileRequest& request) {
    auto* dialog = new QFileDialog(parent, request.title, request.directory, request.filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // The program asks its own "replace it?" question where it wants one.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // An empty request suffix leaves the name as typed.
    dialog->setDefaultSuffix(request.defaultSuffix);
    return chosenFile(dialog, parent, request);
}

Dialogs::Answer RecordingDialogs::showMessage(QWidget*, const QString& text, const QString& title,
                                              Icon icon, Buttons buttons) {
    messages.append({text, title, icon, buttons});
    // A test that fails on its messages shows which came, not only how many.
    qInfo().noquote() << "message box:" << title << "|" << text;
    // Queued answers are used in order; once they run out, a box with Yes offered gets Yes and any
    // other box gets Ok, OkCancel included.
    if (!answers.isEmpty())
        return answers.takeFirst();
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

QString RecordingDialogs::askOpenFile(QWidget*, const FileRequest& request) {
    fileRequests.append(request);
    // No queued file reads as a cancel.
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString RecordingDialogs::askSaveFile(QWidget*, const FileRequest& request) {
    fileRequests.append(request);
    return files.isEmpty() ? QString() : files.takeFirst();
}

// The returned reference stays valid until a later install replaces this object.
RecordingDialogs& RecordingDialogs::install() {
    auto dialogs = std::make_unique<RecordingDialogs>();
    RecordingDialogs& ref = *dialogs;
    Dialogs::install(std::move(dialogs));
    return ref;
}

} // namespace krv
