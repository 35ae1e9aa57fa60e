#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace krv::test {

// Makes a named pipe (FIFO) at the path; false when it cannot be made.
bool makeFifo(const QString& path);

// A Unix domain socket bound to the path, for as long as the object lives.
class SocketFile {
public:
    explicit SocketFile(const QString& path);
    ~SocketFile();
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;
    bool made() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// A character device a test may point a link at, and see afterwards whether it is still the
// device it was, for as long as the object lives. Where the test may make device nodes (as
// root), it is a node of the test's own in `folder`, with the null device's numbers: nothing
// written through it goes anywhere, and a code that replaced it would replace the test's node,
// never a node of the system's. Elsewhere it is the slave end of a pseudo-terminal this object
// opened: the system's folder of those takes no file of anyone's, so nothing can be put in its
// place either.
class DeviceNode {
public:
    explicit DeviceNode(const QString& folder);
    ~DeviceNode();
    DeviceNode(const DeviceNode&) = delete;
    DeviceNode& operator=(const DeviceNode&) = delete;
    bool made() const { return !path_.isEmpty(); }
    const QString& path() const { return path_; }
    // Whether the path still names the very device node it named when made.
    bool unchanged() const;

private:
    QString path_;
    int master_ = -1;
    int slave_ = -1;
    quint64 inode_ = 0;
    quint64 device_ = 0;
};

// While it lives, a reader that waits for a writer in opening the named pipe, or in reading it,
// is let go as soon as it waits: the pipe is opened for writing and closed again, which gives
// the reader an end of file. Code that would wait for ever then reads an empty file and fails
// its test on what it shows instead of hanging it.
class FifoRelease {
public:
    explicit FifoRelease(const QString& path);
    ~FifoRelease();
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

private:
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The most memory the process has held (resident) since the object was made, beyond what it
// held then: the kernel's high-water mark, reset when the object is made.
class PeakMemory {
public:
    PeakMemory();
    // False where the kernel does not let the mark be reset, and under a sanitizer (its shadow
    // memory grows with the heap, and freed blocks are held back from reuse); extraBytes() is
    // then meaningless.
    bool valid() const { return valid_; }
    qint64 extraBytes() const;

private:
    bool valid_ = false;
    qint64 start_ = 0;
};

} // namespace krv::test
