#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace krv {

// A lock file that keeps a device from being opened. The serial library, like the other programs
// that open serial devices, holds one in the system's lock folder while a device is open: "LCK.."
// and the device's path below /dev with "/" as "_" ("LCK..ttyUSB0", "LCK..pts_3"). A program that
// ends without removing it leaves it behind, and only its owner or root can remove it.
//
// Programs write the process number in one of three forms: as text alone on the first line (most
// often padded to ten characters; the serial library adds its program's path and host on lines
// below), as text followed by other words on that line ("1234 portterm alice"), or as a binary
// four-byte number, the whole file.
struct DeviceLock {
    // Who the lock's process number stands for now.
    enum class Holder {
        Unnamed, // the file names no process readably
        Running, // the process runs and was there when the lock was written
        Ended,   // no process has that number
        Reused,  // the number belongs to a process started after the lock was written
    };
    QString path;   // the lock file
    QString owner;  // its owner by name
    qint64 pid = 0; // the process it names; 0 when it names none readably
    Holder holder = Holder::Unnamed;
    QString holderName; // a running holder's program name, where the system shows it
    // Whether the lock keeps the device from others: its holder runs, or cannot be told.
    bool held() const { return holder == Holder::Running || holder == Holder::Unnamed; }
};

// The system's lock folders: where the programs that open serial devices write their locks.
QStringList lockFolders();

// The device's lock file in the first of `folders` that holds one.
std::optional<DeviceLock> deviceLock(const QString& devicePath, const QStringList& folders);

// The process number a lock file's bytes name, in any of the forms above; 0 for none.
qint64 lockedProcess(const QByteArray& content);

} // namespace krv
