#include "devicelock.h"

#include "common/numbers.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <limits>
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

QByteArray readSmallFile(const QString& path, qint64 bound) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(bound) : QByteArray();
}

// When the process started, in milliseconds since the epoch: its start in clock ticks after boot
// (the 22nd field of /proc/PID/stat) added to the boot time (/proc/stat's "btime", in whole
// seconds cut down, so the result is never later than the true start). Not known for a process
// that cannot be looked at; a process that has ended but is not yet reaped holds no device.
struct ProcessStart {
    bool known = false;
    bool ended = false;
    qint64 ms = 0;
};

ProcessStart processStart(qint64 pid) {
    const QByteArray stat = readSmallFile(QStringLiteral("/proc/%1/stat").arg(pid), procStatBound);
    // The program's name, in parentheses, may hold blanks and parentheses itself.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(close + 1).simplified().split(' ');
    // fields[0] is the 3rd field, the state; the start time is the 22nd.
    constexpr qsizetype startField = 22 - 3;
    if (fields.size() <= startField)
        return {};
    if (fields[0] == "Z" || fields[0] == "X")
        return {true, true, 0};
    const std::optional<long long> ticks = integerValue(QString::fromLatin1(fields[startField]));
    QFile procStat(QStringLiteral("/proc/stat"));
    if (!ticks || !procStat.open(QIODevice::ReadOnly))
        return {};
    std::optional<long long> boot;
    for (QByteArray line = procStat.readLine(); !line.isEmpty(); line = procStat.readLine()) {
        if (line.startsWith("btime ")) {
            boot = integerValue(QString::fromLatin1(line.mid(6)).trimmed());
            break;
        }
    }
    const long tick = ::sysconf(_SC_CLK_TCK);
    if (!boot || tick <= 0)
        return {};
    return {true, false, *boot * 1000 + *ticks * 1000 / tick};
}

DeviceLock::Holder holderOf(qint64 pid, qint64 lockWrittenMs) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return DeviceLock::Holder::Unnamed;
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return DeviceLock::Holder::Ended;
    const ProcessStart start = processStart(pid);
    // A process the system does not let us look at is taken as the lock's own.
    if (!start.known)
        return DeviceLock::Holder::Running;
    if (start.ended)
        return DeviceLock::Holder::Ended;
    return start.ms > lockWrittenMs + clockSlackMs ? DeviceLock::Holder::Reused
                                                   : DeviceLock::Holder::Running;
}

} // namespace devicelock

QStringList lockFolders() {
    return {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};
}

qint64 lockedProcess(const QByteArray& content) {
    // Text is tried first: a binary number whose four bytes were all digits would be beyond any
    // system's process numbers.
    const qsizetype end = content.indexOf('\n');
    const QString line = QString::fromLatin1(end < 0 ? content : content.first(end)).simplified();
    const std::optional<long long> text = integerValue(line.section(u' ', 0, 0));
    if (text)
        return *text > 0 ? *text : 0;
    if (content.size() == 4) {
        qint32 binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        return binary > 0 ? binary : 0;
    }
    return 0;
}

std::optional<DeviceLock> deviceLock(const QString& devicePath, const QStringList& folders) {
    QString name = devicePath;
    if (name.startsWith(QStringLiteral("/dev/")))
        name.remove(0, 5);
    name = QStringLiteral("LCK..") + name.replace(u'/', u'_');
    for (const QString& folder : folders) {
        const QFileInfo info(folder + u'/' + name);
        if (!info.exists())
            continue;
        DeviceLock lock;
        lock.path = info.filePath();
        lock.owner = info.owner().isEmpty() ? QString::number(info.ownerId()) : info.owner();
        lock.pid = lockedProcess(devicelock::readSmallFile(lock.path, devicelock::lockReadBound));
        lock.holder = devicelock::holderOf(lock.pid, info.lastModified().toMSecsSinceEpoch());
        if (lock.holder == DeviceLock::Holder::Running)
            lock.holderName = QString::fromLocal8Bit(
                devicelock::readSmallFile(QStringLiteral("/proc/%1/comm").arg(lock.pid),
                                          devicelock::lockReadBound)
                    .trimmed());
        return lock;
    }
    return std::nullopt;
}

} // namespace krv
