/*
 * Turns the reasons a serial device cannot be opened into messages for the user, and checks
 * whether a path can be a serial port at all. The answers come from file status, the kernel's
 * device classes under /sys, the account's groups and test files written in lock folders. Each
 * function stands alone: the port's open calls them once it has failed, or before it opens, and
 * uses only the text they return.
 */
#include "deviceaccess.h"

#include "common/filekind.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace krv {

namespace {

// The read and write bits of one class in a mode; a shift of 6 picks the owner's, 3 the group's.
constexpr int readWrite = 06;

// For example, mode 0660 shifted by 3 gives 066, masked to 06, so the group may read and write;
// 0640 gives 04, read only.
bool mayReadWrite(int mode, int shift) {
    return ((mode >> shift) & readWrite) == readWrite;
}

// A group the system has no entry for is named by its number.
QString groupName(gid_t gid) {
    const group* entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString::number(gid);
}

// Whether a character device is a terminal, without opening it where the system says so:
// opening a serial port raises its control lines, which resets some boards. The system's device
// classes name every terminal but pseudo-terminals, which are opened to ask; a device that cannot
// be asked is let through to the port's own open, which names what keeps it.
bool isTerminalDevice(const QString& path) {
    struct stat info {};
    const QByteArray file = QFile::encodeName(path);
    // A path that cannot be looked at is let through, so that the port's open reports why.
    if (::stat(file.constData(), &info) != 0)
        return true;
    // The device's major and minor numbers name its entry in the system's device classes, such as
    // /sys/dev/char/188:0.
    const QString device =
        QStringLiteral("/sys/dev/char/%1:%2").arg(major(info.st_rdev)).arg(minor(info.st_rdev));
    // Where the device has an entry, its subsystem link settles the answer without opening the
    // device.
    if (QFileInfo::exists(device))
        return QFileInfo(device + QStringLiteral("/subsystem"))
            .canonicalFilePath()
            .endsWith(QStringLiteral("/tty"));
    // O_NOCTTY keeps the device from becoming this program's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting on the line.
    const int fd = ::open(file.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // A device that refuses this open is let through as a terminal.
    if (fd < 0)
        return true;
    const bool terminal = ::isatty(fd) == 1;
    ::close(fd);
    return terminal;
}

// Why no file can be made in the folder, as the system says; 0 when one can. The file written
// is as large as a lock: a folder whose space is used up takes a name but no bytes.
int probeFolder(const QString& folder) {
    // The process number in the name keeps probes of two processes in one folder apart.
    const QByteArray probe =
        QFile::encodeName(QStringLiteral("%1/.krv-probe-%2").arg(folder).arg(::getpid()));
    const int fd = ::open(probe.constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    // A name already taken counts as a folder that takes files; any other failure is returned as
    // its errno.
    if (fd < 0)
        return errno == EEXIST ? 0 : errno;
    // The probe is written like a text lock: the process number right-justified to 10 characters
    // plus a newline, 11 bytes.
    const QByteArray line = QByteArray::number(qint64(::getpid())).rightJustified(10) + '\n';
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    // A short write counts as a full folder; a failed one gives its errno.
    const int failed = written == line.size() ? 0 : written < 0 ? errno : ENOSPC;
    ::close(fd);
    ::unlink(probe.constData());
    return failed;
}

// Turns an errno from probeFolder into the words that end the refusal; causes not named here take
// the system's own text.
QString folderRefusalCause(int failed) {
    switch (failed) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the folder is full");
    case EROFS:
        return QStringLiteral("the folder is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("this user may not write in it");
    default:
        return QString::fromLocal8Bit(std::strerror(failed));
    }
}

} // namespace

// Folders that are missing or not folders are skipped; the first folder that refuses gives the
// message, and the rest are not probed.
QString lockFolderRefusal(const QString& devicePath, const QStringList& folders) {
    for (const QString& folder : folders) {
        if (fileKind(folder) != FileKind::Folder)
            continue;
        if (const int failed = probeFolder(folder); failed != 0)
            return QStringLiteral("No lock file for %1 can be written in the lock folder %2: %3")
                .arg(devicePath, folder, folderRefusalCause(failed));
    }
    return {};
}

DeviceRights deviceRights(const QString& path) {
    // stat follows links, so the rights are those of the device the path leads to; a failure gives
    // empty names and mode 0.
    struct stat info {};
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return {};
    // Masking with 07777 keeps the permission bits and drops the file type.
    return {userName(info.st_uid), groupName(info.st_gid), int(info.st_mode & 07777)};
}

QStringList accountGroups() {
    // A user with no account entry has no groups to list.
    const passwd* user = getpwuid(getuid());
    if (!user)
        return {};
    // Room for 64 groups first; when that is too few, getgrouplist fails and sets count to how
    // many there are.
    int count = 64;
    std::vector<gid_t> ids(static_cast<std::size_t>(count));
    if (getgrouplist(user->pw_name, user->pw_gid, ids.data(), &count) < 0) {
        // count now holds how many there are.
        ids.resize(static_cast<std::size_t>(count));
        // The second call can still fail, when the account gained groups in between; then no
        // groups are returned.
        if (getgrouplist(user->pw_name, user->pw_gid, ids.data(), &count) < 0)
            return {};
    }
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(groupName(ids[static_cast<std::size_t>(i)]));
    return names;
}

QString permissionAdvice(const QString& path, const DeviceRights& rights,
                         const QStringList& userGroups) {
    const QString refused = QStringLiteral("Permission denied: ");
    // The file went away or cannot be looked at: the usual group of serial devices.
    if (rights.owner.isEmpty())
        return refused + QStringLiteral("%1 cannot be opened; serial devices usually belong to "
                                        "the group \"dialout\": add your user to it and log in "
                                        "again")
                             .arg(path);
    // Naming the group as the fix makes sense only when the group may both read and write the
    // device.
    if (!rights.group.isEmpty() && mayReadWrite(rights.mode, 3)) {
        // The account is in the group, yet the open was refused: this login does not carry the
        // group yet.
        if (userGroups.contains(rights.group))
            return refused + QStringLiteral("%1 may be opened by the group \"%2\", which your user "
                                            "joined after this login began; log in again")
                                 .arg(path, rights.group);
        return refused + QStringLiteral("%1 may be opened by the group \"%2\"; add your user to "
                                        "it and log in again")
                             .arg(path, rights.group);
    }
    // Four octal digits, such as 0600.
    const QString mode = QStringLiteral("%1").arg(rights.mode, 4, 8, QLatin1Char('0'));
    const QString fix = QStringLiteral("; an administrator can give it a group that may read and "
                                       "write it (mode 0660), such as \"dialout\"");
    // Mode 0600, for example, leaves the device to its owner alone.
    if (!rights.owner.isEmpty() && mayReadWrite(rights.mode, 6))
        return refused +
               QStringLiteral("%1 may be opened only by its owner \"%2\" (mode %3)")
                   .arg(path, rights.owner, mode) +
               fix;
    // Reached when neither owner nor group may read and write, as with mode 0444.
    return refused +
           QStringLiteral("%1 may be opened by no user but root (mode %2)").arg(path, mode) + fix;
}

// A missing path gives no reason here; the caller reports it as a port with no device.
QString notASerialDevice(const QString& path) {
    const FileKind kind = fileKind(path);
    if (kind == FileKind::Missing)
        return {};
    if (kind != FileKind::CharacterDevice)
        return QStringLiteral("%1 is %2, not a serial device").arg(path, fileKindText(kind));
    // A character device that is no terminal, such as /dev/null.
    if (!isTerminalDevice(path))
        return QStringLiteral("%1 is a device that is not a terminal, not a serial device")
            .arg(path);
    return {};
}

// A lock that is a folder is removed with rmdir, any other with rm.
QString lockAdvice(const QString& devicePath, const DeviceLock& lock) {
    const QString remove =
        QStringLiteral("remove it (sudo %1 %2) and try again")
            .arg(lock.kind == FileKind::Folder ? QStringLiteral("rmdir") : QStringLiteral("rm"),
                 lock.path);
    // Taken from its name to be removed, found in use or changed, it could not go back.
    if (!lock.aside.isEmpty())
        return QStringLiteral("%1 is held by the lock file %2, which was set aside as %3 to be "
                              "removed and could not be put back; if no program uses the port, "
                              "remove it (sudo rm %3) and try again")
            .arg(devicePath, lock.path, lock.aside);
    // Never opened, it cannot name its holder.
    if (lock.kind != FileKind::Regular)
        return QStringLiteral("%1 is held by the lock file %2 of the user \"%3\", which is %4, "
                              "not a regular file, and names no process; if no program of that "
                              "user uses the port, ")
                   .arg(devicePath, lock.path, lock.owner, fileKindText(lock.kind)) +
               remove;
    // Reached only for a regular lock file still at its name, whose content was judged.
    switch (lock.holder) {
    case DeviceLock::Holder::Running:
        // The lock of a running process is only described; no removal is offered.
        return QStringLiteral("Port already open (%1 is held by process %2%3 of the user \"%4\", "
                              "lock file %5)")
            .arg(devicePath)
            .arg(lock.pid)
            .arg(lock.holderName.isEmpty() ? QString()
                                           : QStringLiteral(" (%1)").arg(lock.holderName),
                 lock.owner, lock.path);
    // Ended and reused holders are both stale; a reused number gets a note of its own.
    case DeviceLock::Holder::Ended:
    case DeviceLock::Holder::Reused:
        return QStringLiteral("%1 is held by a stale lock: the lock file %2 of the user \"%3\" "
                              "names process %4, which has ended%5; ")
                   .arg(devicePath, lock.path, lock.owner)
                   .arg(lock.pid)
                   .arg(lock.holder == DeviceLock::Holder::Reused
                            ? QStringLiteral(" (its number now belongs to a process started "
                                             "after the lock was written)")
                            : QString()) +
               remove;
    // Unnamed falls through to the message for a lock that names no process.
    case DeviceLock::Holder::Unnamed:
        break;
    }
    return QStringLiteral("%1 is held by the lock file %2 of the user \"%3\", which names no "
                          "process; if no program of that user uses the port, ")
               .arg(devicePath, lock.path, lock.owner) +
           remove;
}

} // namespace krv
