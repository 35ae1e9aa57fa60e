#pragma once

#include <QList>
#include <QPointer>
#include <csignal>
#include <functional>
#include <optional>
#include <vector>

class QObject;
class QSocketNotifier;

namespace krv {

// Turns the signals that ask a program to end (SIGTERM at a logout, SIGINT from Ctrl+C, SIGHUP
// when its terminal closes) into a call from the event loop, where the program can end as its
// user would end it. A handler may do almost nothing safely: it only writes the signal's number
// into a pipe, and whichever event loop runs then (a modal dialog's, or one waiting for a reply,
// as well as the main one) makes the call. No signal is blocked, so the programs the process
// starts get the signals as usual. One watcher a process: the handler has one pipe to write to.
class TerminationSignals {
public:
    // Takes the signals over at once: one that arrives before watch() waits for it. A signal
    // the program was started to ignore stays ignored.
    explicit TerminationSignals(const QList<int>& numbers);
    // Gives the signals their former handling back, unless one has arrived: the program that one
    // is ending keeps them taken to its end, so that a signal that follows (a desktop's SIGHUP
    // after its SIGTERM) cannot cut the ending short by its default action.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Calls `arrived` with the first signal that arrives, once, from the event loop of context's
    // thread; a later one is dropped, so that a desktop's SIGTERM and SIGHUP in a row end the
    // program once, its own way. False when the signals cannot be watched.
    bool watch(QObject* context, std::function<void(int)> arrived);
    // From now on a signal is taken and dropped: the program's ending has begun its own way.
    void stopWatching();
    // The signal `arrived` was called for; nothing before.
    std::optional<int> received() const { return received_; }

private:
    void readPipe();

    struct Taken {
        int number;
        struct sigaction former;
    };
    std::vector<Taken> taken_;
    int readEnd_ = -1;
    int writeEnd_ = -1;
    QPointer<QSocketNotifier> notifier_;
    std::function<void(int)> arrived_;
    std::optional<int> received_;
};

} // namespace krv
