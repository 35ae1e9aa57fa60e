#pragma once

#include "devicelock.h"

#include <QString>
#include <QStringList>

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

// Why the path cannot be a serial port, its links followed ("/tmp/x is a regular file, not a
// serial device", "... is a named pipe (FIFO), ...", "/dev/null is a device that is not a
// terminal, ..."); empty for a terminal device and for a path that names nothing.
QString notASerialDevice(const QString& path);

// Why the device cannot be locked, when a lock folder cannot hold its lock: "No lock file for
// /dev/ttyUSB0 can be written in the lock folder /run/lock: the folder is full" (read-only, or
// this user may not write in it). A file is made and removed in each folder to ask. Empty when
// every folder takes one.
QString lockFolderRefusal(const QString& devicePath, const QStringList& folders);

// What to tell a user whose device a lock file holds: whose lock it is (its process and that
// process's name), and, where its process is gone or unknown, how to remove it. The lock of a
// running process is never to be removed. A lock that could not be put back to its name is
// named by both.
QString lockAdvice(const QString& devicePath, const DeviceLock& lock);

} // namespace krv
