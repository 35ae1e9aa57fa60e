/*
 * Sets up special files and measurements for tests: a named pipe, a bound Unix socket, a character
 * device, a thread that keeps letting go readers waiting on a named pipe, and a resident-memory
 * peak read from /proc. Each object takes its descriptor or thread in the constructor and gives it
 * back in the destructor. made() or valid() tells whether setup worked, and tests check it before
 * relying on the object. PeakMemory resets the kernel's high-water mark when made and later
 * subtracts the resident size it read then.
 */
#include "filefixtures.h"

#include "common/numbers.h"

#include <QFile>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace krv::test {

bool makeFifo(const QString& path) {
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

SocketFile::SocketFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the name and a closing zero byte, which the zeroed address supplies; a
    // name that fills the whole array leaves fd_ at -1, so made() is false.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind creates the socket file at the path; if it fails, for example because the path already
    // exists, the socket is closed so the object reports not made.
    if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

SocketFile::~SocketFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

DeviceNode::DeviceNode(const QString& folder) {
    const QString node = folder + QStringLiteral("/device");
    // mknod needs the right to make device nodes; without it the pseudo-terminal is tried, and if
    // both fail path_ stays empty.
    if (::mknod(QFile::encodeName(node).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        path_ = node;
    } else if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) == 0) {
        path_ = QFile::decodeName(::ptsname(master_));
    }
    struct stat status {};
    // The inode and device numbers are kept for unchanged() to compare against later.
    if (made() && ::stat(QFile::encodeName(path_).constData(), &status) == 0) {
        inode_ = status.st_ino;
        device_ = status.st_rdev;
    }
}

DeviceNode::~DeviceNode() {
    if (slave_ >= 0)
        ::close(slave_);
    if (master_ >= 0)
        ::close(master_);
}

bool DeviceNode::unchanged() const {
    struct stat status {};
    // lstat does not follow a symbolic link, so a link put in place of the node reports a link
    // type and fails S_ISCHR.
    return made() && ::lstat(QFile::encodeName(path_).constData(), &status) == 0 &&
           S_ISCHR(status.st_mode) && status.st_ino == inode_ && status.st_rdev == device_;
}

// done_ is declared before thread_, so it is already false when the thread starts reading it.
FifoRelease::FifoRelease(const QString& path)
    : thread_([this, name = QFile::encodeName(path)] {
          // Without a reader waiting, opening for writing fails at once: nothing is let go. The
          // pipe is looked at again a moment later, so that the thread takes no processor.
          while (!done_) {
              const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0)
                  ::close(fd);
              std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
      }) {}

FifoRelease::~FifoRelease() {
    // The loop sees done_ within one 10 ms sleep; join must finish before the members the thread
    // uses through this are destroyed.
    done_ = true;
    thread_.join();
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underSanitizer = true;
#else
constexpr bool underSanitizer = false;
#endif

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"), or -1.
qint64 statusBytes(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon keeps one field name from matching a longer one that begins with it.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            // A line "VmRSS:   2048 kB" leaves "2048 kB" after the prefix and trimming, and its
            // first word gives 2048 * 1024 = 2097152 bytes.
            const std::optional<long long> kilobytes = integerValue(
                QString::fromLatin1(line.mid(prefix.size()).trimmed().split(' ').value(0)));
            return kilobytes ? *kilobytes * 1024 : -1;
        }
    }
    return -1;
}

} // namespace

PeakMemory::PeakMemory() {
    // Memory freed earlier but still held by the allocator would be reused without showing.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // "5" resets the high-water mark of the resident set to its present size.
    valid_ = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    clear.close();
    // Read right after the reset, so the high-water mark and start_ begin equal.
    start_ = statusBytes("VmRSS");
    valid_ = valid_ && start_ >= 0 && !underSanitizer;
}

qint64 PeakMemory::extraBytes() const {
    // If the read fails, statusBytes gives -1 and the result is meaningless, which valid() does
    // not catch after construction.
    return statusBytes("VmHWM") - start_;
}

} // namespace krv::test
