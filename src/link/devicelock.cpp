#include "devicelock.h"

#include "common/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <limits>

namespace krv {

QStringList lockFolders() {
    return {QStringLiteral("/run/lock"), QStringLiteral("/var/lock")};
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
        // The lock's first line holds the process number, in the lock files of every program
        // that writes them as text; one that holds it otherwise names none.
        QFile file(lock.path);
        if (file.open(QIODevice::ReadOnly)) {
            const QString first = QString::fromLatin1(file.readLine(64));
            lock.pid = integerValue(first).value_or(0);
        }
        if (lock.pid > 0 && lock.pid <= std::numeric_limits<pid_t>::max())
            lock.alive = ::kill(pid_t(lock.pid), 0) == 0 || errno == EPERM;
        return lock;
    }
    return std::nullopt;
}

} // namespace krv
