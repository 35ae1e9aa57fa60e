#include "pseudoterminal.h"

#include "link/devicelock.h"

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace krv::sim {

namespace {

// After an unexpected end of input the master is looked at again this much later rather than
// at once, so a broken terminal cannot turn into a busy loop.
constexpr int readRetryMs = 100;

// Terminals held by lock files passed over before one is taken all the same. A stale lock is
// passed over too: one of another user cannot be removed, and the program's port would be refused.
constexpr std::size_t maxPassedOver = 64;

bool makeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) {
        return false;
    }
    cfmakeraw(&settings);
    cfsetispeed(&settings, B19200);
    cfsetospeed(&settings, B19200);
    settings.c_cflag &= ~(CSTOPB | PARENB | CSIZE);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    return tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool makeNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

PseudoTerminal::PseudoTerminal(QObject* parent) : QObject(parent) {}

PseudoTerminal::~PseudoTerminal() {
    close();
    releaseNumber();
}

bool PseudoTerminal::open() {
    close();
    // Let go only once the new terminal is taken: a board started again is another device.
    const int previous = std::exchange(slave_, -1);
    char name[PATH_MAX] = {};
    // A program that closed its port on a terminal this one reused may not have removed its lock
    // file yet, and one that died leaves it behind: the program's port would be refused. Such a
    // terminal is kept open, so that the next one is another, and let go once one is free.
    std::vector<int> passedOver;
    for (;;) {
        if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            master_ = slave_ = -1;
            break;
        }
        // Each terminal passed over holds two descriptors.
        if (passedOver.size() >= 2 * maxPassedOver ||
            !deviceLock(QString::fromLocal8Bit(name), lockFolders()))
            break;
        passedOver.insert(passedOver.end(), {master_, slave_});
    }
    if (previous >= 0)
        passedOver.push_back(previous);
    for (const int fd : passedOver)
        ::close(fd);
    if (master_ < 0)
        return false;
    if (!makeRaw(slave_) || !makeNonBlocking(master_) || fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(slave_, F_SETFD, FD_CLOEXEC) != 0) {
        close();
        releaseNumber();
        return false;
    }
    slavePath_ = QString::fromLocal8Bit(name);
    readNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &PseudoTerminal::readMaster);
    writeNotifier_ = new QSocketNotifier(master_, QSocketNotifier::Write, this);
    writeNotifier_->setEnabled(false);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &PseudoTerminal::flush);
    return true;
}

void PseudoTerminal::close() {
    // close() may run inside a notifier's own activation, so the notifiers go later.
    for (QSocketNotifier* notifier : {readNotifier_, writeNotifier_}) {
        if (notifier != nullptr) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
    readNotifier_ = writeNotifier_ = nullptr;
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
    pending_.clear();
}

void PseudoTerminal::releaseNumber() {
    if (slave_ >= 0) {
        ::close(slave_);
        slave_ = -1;
    }
}

void PseudoTerminal::write(const QByteArray& bytes) {
    if (!isOpen()) {
        return;
    }
    pending_.append(bytes);
    flush();
}

void PseudoTerminal::flush() {
    while (!pending_.isEmpty()) {
        const ssize_t written = ::write(master_, pending_.constData(), pending_.size());
        if (written > 0) {
            pending_.remove(0, written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && errno != EAGAIN) {
            pending_.clear();
        } else {
            break;
        }
    }
    writeNotifier_->setEnabled(!pending_.isEmpty());
}

void PseudoTerminal::readMaster() {
    QByteArray bytes;
    char buffer[512];
    for (;;) {
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            break;
        } else {
            pauseReading();
            break;
        }
    }
    if (!bytes.isEmpty()) {
        Q_EMIT received(bytes);
    }
}

void PseudoTerminal::pauseReading() {
    readNotifier_->setEnabled(false);
    QTimer::singleShot(readRetryMs, readNotifier_,
                       [notifier = readNotifier_] { notifier->setEnabled(true); });
}

} // namespace krv::sim
