/*
 * Reads a whole file into memory under a byte bound, refusing anything but a regular file and
 * turning each failure into a thrown krv::Error. The file's kind and size are checked once by path
 * and again on the opened descriptor, and the read itself stops as soon as more than the bound has
 * arrived. failure() maps errno values to the program's error codes, and sizeText() turns a bound
 * into the words its messages use.
 */
#include "boundedfile.h"

#include "error.h"
#include "filekind.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krv {

// Uses the largest unit that divides the count exactly: 3072 gives "3 KB", while 1536 gives "1536
// bytes".
QString sizeText(qint64 bytes) {
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QString::number(bytes >> 20) + QStringLiteral(" MB");
    if (bytes >= (1 << 10) && bytes % (1 << 10) == 0)
        return QString::number(bytes >> 10) + QStringLiteral(" KB");
    return QString::number(bytes) + QStringLiteral(" bytes");
}

namespace {

// Any errno not named below falls back to the general access error.
Error failure(int systemError) {
    switch (systemError) {
    case ENOENT:
        return Error(errors::FileNotFound, QStringLiteral("File not found"));
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return Error(errors::PathNotFound, QStringLiteral("Path not found"));
    case EACCES:
    case EPERM:
        return Error(errors::PermissionDenied, QStringLiteral("Permission denied"));
    case EIO:
        return Error(errors::DeviceIo, QStringLiteral("Device I/O error"));
    default:
        return Error(errors::PathFileAccess, QStringLiteral("Path/File access error"));
    }
}

Error tooLarge(qint64 bound) {
    return Error(errors::FileTooLarge, QStringLiteral("File larger than ") + sizeText(bound));
}

// Closes the descriptor on every way out of readFileBounded, including each throw after the open.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

} // namespace

QByteArray readFileBounded(const QString& path, qint64 bound) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::stat(name.constData(), &status) != 0)
        throw failure(errno);
    if (!S_ISREG(status.st_mode))
        throw notAFile(path, kindOf(status.st_mode));
    if (status.st_size > bound)
        throw tooLarge(bound);
    // Not blocking: should the path have become a named pipe since it was looked at, opening
    // it must not wait for a writer; and a terminal is never made the program's own.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw failure(errno);
    const Descriptor file(fd);
    // Checked again on the opened file, since the path may name something else by now than when it
    // was looked at.
    if (::fstat(file.fd(), &status) != 0)
        throw failure(errno);
    if (!S_ISREG(status.st_mode))
        throw notAFile(path, kindOf(status.st_mode));
    if (status.st_size > bound)
        throw tooLarge(bound);
    // One byte more than the size shows a file still growing; it is read on, never past the
    // bound.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // The buffer is full: more than the bound read means refusal, otherwise it grows by up to
        // 64 KB, never past bound + 1. With a 1 MB bound, filled can reach bound + 1 at most, and
        // the next pass throws.
        if (filled == bytes.size()) {
            if (filled > bound)
                throw tooLarge(bound);
            bytes.resize(qsizetype(std::min<qint64>(bound + 1, filled + (1 << 16))));
        }
        const ssize_t got = ::read(file.fd(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw failure(errno);
        if (got == 0)
            break;
        filled += got;
    }
    // Drops the uninitialized spare bytes past what was read.
    bytes.truncate(filled);
    return bytes;
}

// Shares the size refusal's error code.
Error tooManyLines(qsizetype bound) {
    return Error(errors::FileTooLarge, QStringLiteral("File longer than %1 lines").arg(bound));
}

} // namespace krv
