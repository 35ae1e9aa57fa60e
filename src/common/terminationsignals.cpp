#include "terminationsignals.h"

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace krv {

namespace {

// The pipe's write end, the one thing the handler needs.
volatile sig_atomic_t handlerPipe = -1;

// Only what is safe in a handler: one write that never blocks, errno left as it was.
void onSignal(int number) {
    const int interrupted = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(handlerPipe, &byte, 1);
    errno = interrupted;
}

} // namespace

TerminationSignals::TerminationSignals(const QList<int>& numbers) {
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    handlerPipe = writeEnd_;
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // A system call the signal interrupts goes on: a save being written completes.
    action.sa_flags = SA_RESTART;
    for (const int number : numbers) {
        // A signal ignored from the start stays so: nohup's SIGHUP, the SIGINT of a program a
        // script started in the background (its Ctrl+C is meant for the script).
        struct sigaction former = {};
        if (sigaction(number, nullptr, &former) != 0 || former.sa_handler == SIG_IGN ||
            sigaction(number, &action, nullptr) != 0)
            continue;
        taken_.push_back({number, former});
    }
}

TerminationSignals::~TerminationSignals() {
    if (readEnd_ < 0)
        return;
    // The handler then writes nowhere, and does nothing else.
    handlerPipe = -1;
    if (!received_)
        for (const auto& [number, former] : taken_)
            sigaction(number, &former, nullptr);
    stopWatching();
    ::close(readEnd_);
    ::close(writeEnd_);
}

bool TerminationSignals::watch(QObject* context, std::function<void(int)> arrived) {
    if (readEnd_ < 0)
        return false;
    arrived_ = std::move(arrived);
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, context);
    QObject::connect(notifier_, &QSocketNotifier::activated, context, [this] { readPipe(); });
    return true;
}

void TerminationSignals::stopWatching() {
    delete notifier_.data();
}

void TerminationSignals::readPipe() {
    unsigned char numbers[16];
    while (::read(readEnd_, numbers, sizeof numbers) > 0) {
        if (!received_) {
            received_ = numbers[0];
            arrived_(*received_);
        }
    }
}

} // namespace krv
