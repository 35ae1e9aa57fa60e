#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QDialog;

namespace krv::test {

// Runs `act` once a real dialog has started its loop: on the dialog's Show event, posted so that
// it runs inside the dialog's own loop, as an accessibility tool's or another program's call
// would. A dialog still open after that is answered by the watcher itself (so that a failing test
// ends) and counted as left open.
class OnDialogShown : public QObject {
public:
    enum class Acts { OnEach, OnFirst };
    explicit OnDialogShown(std::function<void()> act, Acts acts = Acts::OnEach);
    ~OnDialogShown() override;
    QStringList shown; // the titles of the dialogs shown, in order
    int leftOpen = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check(const QPointer<QDialog>& dialog, int looks);

    std::function<void()> act_;
    Acts acts_;
};

} // namespace krv::test
