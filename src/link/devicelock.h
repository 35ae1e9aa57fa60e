#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace krv {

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

} // namespace krv
