#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace krv {

// Who may open a device file: its owner and group by name (a number where the system has no
// name for it) and its permission bits (0660).
struct DeviceRights {
    QString owner;
    QString group;
    int mode = 0;
};

// The device's rights as the file system gives them; empty names and mode 0 when it cannot.
DeviceRights deviceRights(const QString& path);
// The groups the user's account belongs to, those joined since this login began among them.
QStringList accountGroups();

// What to tell a user refused a device for want of rights. The group is named as the fix only
// when it may read and write the device; a user already in it has only to log in again.
// Otherwise the message says who may open the device and what an administrator can change;
// rights not known (no owner) give the usual group of serial devices.
QString permissionAdvice(const QString& path, const DeviceRights& rights,
                         const QStringList& userGroups);

// A lock file that keeps a device from being opened. The serial library, like the other programs
// that open serial devices, holds one in the system's lock folder while a device is open: "LCK.."
// and the device's path below /dev with "/" as "_" ("LCK..ttyUSB0", "LCK..pts_3"). A program that
// ends without removing it leaves it behind, and only its owner or root can remove it.
struct DeviceLock {
    QString path;       // the lock file
    QString owner;      // its owner by name
    qint64 pid = 0;     // the process it names; 0 when it names none readably
    bool alive = false; // whether that process still runs
};

// The system's lock folders, as the serial library looks for them.
QStringList lockFolders();

// The device's lock file in the first of `folders` that holds one.
std::optional<DeviceLock> deviceLock(const QString& devicePath, const QStringList& folders);

// What to tell a user whose device a lock file holds: whose lock it is, and, where its process
// is gone or unknown, how to remove it.
QString lockAdvice(const QString& devicePath, const DeviceLock& lock);

} // namespace krv
