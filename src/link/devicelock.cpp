#include "devicelock.h"

#include "common/numbers.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace krv {

namespace devicelock {

// Larger than any lock file's first line: what lies beyond it is never read.
constexpr qint64 lockReadBound = 128;
// Larger than a process's status line, whatever its name.
constexpr qint64 procStatBound = 4096;
// A wall clock set forward a little after a lock was written must not make its holder look newer
// than the lock; a number taken again within this time is beyond what any system hands out.
constexpr qint64 clockSlackMs = 1000;
// The binary form's size.
constexpr qsizetype binarySize = sizeof(qint32);
// A lock rewritten each time it is judged again is not chased for ever; no program does that.
constexpr int judgementRounds = 8;
// A lock file is opened neither through a link nor waiting for a writer, and a terminal put in
// its place is never made the program's own.
constexpr int lockOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

QByteArray readSmallFile(const QString& path, qint64 bound) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bound) : QByteArray();
}

QByteArray readLockBytes(int fd) {
    QByteArray bytes(lockReadBound, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

// When the process started, in milliseconds since the epoch: its start in clock ticks after boot
// (the 22nd field of /proc/PID/stat) added to the boot time (/proc/stat's "btime", in whole
// seconds cut down, so the result is never later than the true start). Not known for a process
// that cannot be looked at; a process that has ended but is not yet reaped holds no device.
ProcessEntry processStart(qint64 pid) {
    const ProcessEntry unknown{true, std::nullopt};
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid), procStatBound);
    // The program's name, in parentheses, may hold blanks and parentheses itself.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return unknown;
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // fields[0] is the 3rd field, the state; the start time is the 22nd.
    constexpr qsizetype startField = 22 - 3;
    if (fields.size() <= startField)
        return unknown;
    if (fields[0] == "Z" || fields[0] == "X")
        return {};
    const std::optional<long long> ticks = integerValue(QString::fromLatin1(fields[startField]));
    QFile procStat(QStringLiteral("/proc/stat"));
    if (!ticks || !procStat.open(QIODevice::ReadOnly))
        return unknown;
    std::optional<long long> boot;
    for (QByteArray line = procStat.readLine(); !line.isEmpty(); line = procStat.readLine()) {
        if (line.startsWith("btime ")) {
            boot = integerValue(QString::fromLatin1(line.mid(6)).trimmed());
            break;
        }
    }
    const long tick = ::sysconf(_SC_CLK_TCK);
    if (!boot || tick <= 0)
        return unknown;
    return {true, *boot * 1000 + *ticks * 1000 / tick};
}

bool isProcessNumber(qint64 pid) {
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max();
}

std::optional<DeviceLock> lockAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(name.constData(), &status) != 0)
        return std::nullopt;
    DeviceLock lock;
    lock.path = path;
    lock.kind = kindOf(status.st_mode);
    bool read = false;
    if (lock.kind == FileKind::Regular) {
        const int fd = ::open(name.constData(), lockOpenFlags);
        if (fd < 0 && errno == ENOENT)
            return std::nullopt;
        // Made a link since it was looked at.
        if (fd < 0 && errno == ELOOP) {
            if (::lstat(name.constData(), &status) != 0)
                return std::nullopt;
            lock.kind = kindOf(status.st_mode);
        }
        // Whatever was opened is judged, whatever stood there before.
        if (fd >= 0 && ::fstat(fd, &status) == 0) {
            lock.kind = kindOf(status.st_mode);
            read = lock.kind == FileKind::Regular;
            if (read)
                lock.content = readLockBytes(fd);
        }
        if (fd >= 0)
            ::close(fd);
    }
    lock.owner = userName(status.st_uid);
    lock.fileSystem = status.st_dev;
    lock.inode = status.st_ino;
    // A file that cannot be read names no process readably, and keeps the device.
    if (!read)
        return lock;
    const qint64 writtenMs =
        qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    const LockJudgement judgement = judgeLock(lock.content, writtenMs, systemProcess);
    lock.pid = judgement.pid;
    lock.holder = judgement.holder;
    if (lock.holder == DeviceLock::Holder::Running)
        lock.holderName = QString::fromLocal8Bit(
            readSmallFile(QStringLiteral("/proc/%1/comm").arg(lock.pid), lockReadBound).trimmed());
    return lock;
}

enum class Removal { Removed, Changed, Kept, Stranded };

// A stale lock is first taken from its name: renamed to a name of this process's own in the
// same folder, it can no longer be rewritten, replaced or removed by way of its name, so the
// file checked after that is the file removed. Checked, it must still be the file judged, with
// the bytes judged, and no other open may hold it locked (the serial library does so while its
// port is open). Otherwise it goes back to its name by a link, which replaces no lock written
// there meanwhile; a lock written there meanwhile keeps the device whichever file it is. A lock
// that no link can put back stays where it was set aside (`aside`): renamed back, it would
// replace whatever was written at its name since.
Removal removeIfUnchanged(const DeviceLock& judged, const LinkBack& putBack, QString& aside) {
    const QFileInfo info(judged.path);
    aside = QStringLiteral("%1/.%2.stale-%3").arg(info.path(), info.fileName()).arg(::getpid());
    const QByteArray name = QFile::encodeName(judged.path);
    const QByteArray asideName = QFile::encodeName(aside);
    if (::rename(name.constData(), asideName.constData()) != 0)
        return errno == ENOENT ? Removal::Changed : Removal::Kept;
    const int fd = ::open(asideName.constData(), lockOpenFlags);
    struct stat status {};
    const bool same = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      status.st_dev == judged.fileSystem && status.st_ino == judged.inode &&
                      readLockBytes(fd) == judged.content;
    const bool free = same && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (free)
        ::unlink(asideName.constData());
    if (fd >= 0)
        ::close(fd);
    if (free)
        return Removal::Removed;
    if (const int failed = putBack(aside, judged.path); failed != 0 && failed != EEXIST)
        return Removal::Stranded;
    ::unlink(asideName.constData());
    return same ? Removal::Kept : Removal::Changed;
}

} // namespace devicelock

int linkBack(const QString& aside, const QString& name) {
    return ::linkat(AT_FDCWD, QFile::encodeName(aside).constData(), AT_FDCWD,
                    QFile::encodeName(name).constData(), 0) == 0
               ? 0
               : errno;
}

ProcessEntry systemProcess(qint64 pid) {
    if (!devicelock::isProcessNumber(pid) || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return {};
    return devicelock::processStart(pid);
}

QStringList lockFolders() {
    return {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};
}

QString userName(uint uid) {
    const passwd* entry = getpwuid(uid_t(uid));
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

qint64 lockedProcess(QByteArrayView content) {
    if (content.size() == devicelock::binarySize && content.contains('\0')) {
        qint32 binary = 0;
        std::memcpy(&binary, content.data(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    const qsizetype end = content.indexOf('\n');
    const QString line = QString::fromLatin1(end < 0 ? content : content.first(end)).simplified();
    const std::optional<long long> text = integerValue(line.section(u' ', 0, 0));
    return text && *text > 0 ? *text : 0;
}

LockJudgement judgeLock(QByteArrayView content, qint64 writtenMs, const ProcessTable& processes) {
    const qint64 pid = lockedProcess(content);
    if (!devicelock::isProcessNumber(pid))
        return {pid, DeviceLock::Holder::Unnamed};
    const ProcessEntry process = processes(pid);
    if (!process.runs)
        return {pid, DeviceLock::Holder::Ended};
    // A process whose start the system does not show is taken as the lock's own.
    const bool reused = process.startMs && *process.startMs > writtenMs + devicelock::clockSlackMs;
    return {pid, reused ? DeviceLock::Holder::Reused : DeviceLock::Holder::Running};
}

std::optional<DeviceLock> deviceLock(const QString& devicePath, const QStringList& folders) {
    QString name = devicePath;
    if (name.startsWith(QStringLiteral("/dev/")))
        name.remove(0, 5);
    name = QStringLiteral("LCK..") + name.replace(u'/', u'_');
    for (const QString& folder : folders)
        if (std::optional<DeviceLock> lock = devicelock::lockAt(folder + u'/' + name))
            return lock;
    return std::nullopt;
}

std::optional<DeviceLock> takeOverStaleLocks(const QString& devicePath, const QStringList& folders,
                                             const BeforeRemoval& beforeRemoval,
                                             const LinkBack& putBack) {
    std::optional<DeviceLock> lock = deviceLock(devicePath, folders);
    for (int round = 0; lock && round < devicelock::judgementRounds; ++round) {
        if (lock->held())
            return lock;
        if (beforeRemoval)
            beforeRemoval(*lock);
        QString aside;
        switch (devicelock::removeIfUnchanged(*lock, putBack, aside)) {
        case devicelock::Removal::Kept:
            return lock;
        case devicelock::Removal::Stranded:
            lock->aside = aside;
            return lock;
        case devicelock::Removal::Removed:
        case devicelock::Removal::Changed:
            break;
        }
        lock = deviceLock(devicePath, folders);
    }
    return lock;
}

} // namespace krv
