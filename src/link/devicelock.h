#pragma once

#include "common/filekind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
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
// four-byte number, the whole file. The binary form is told apart exactly: four bytes, a zero
// among them. No text lock holds a zero byte, and every process number the system hands out (at
// most 4,194,304) has a zero top byte.
//
// The lock folder is writable by every user, so whatever stands at a lock's name is looked at
// before it is opened: only a regular file is read. Anything else there (a named pipe, whose
// opening would wait for a writer, a device, a socket, a folder, or a link, which would lead to
// any of these or to a terminal) names no process and is never removed: it keeps the device.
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
    QString holderName;                // a running holder's program name, where the system shows it
    FileKind kind = FileKind::Regular; // what stands at the lock's name
    // The file as it was judged: a stale lock is removed only while it is still this file with
    // these bytes.
    quint64 fileSystem = 0;
    quint64 inode = 0;
    QByteArray content;
    // Where the lock stands when it was taken from its name to be removed, found still in use or
    // changed, and could not be put back: it keeps the device from there, and is left for the
    // user. Empty for a lock at its own name.
    QString aside;
    // Whether the lock keeps the device from others: its holder runs, or cannot be told.
    bool held() const { return holder == Holder::Running || holder == Holder::Unnamed; }
};

// What the process table shows of a process number.
struct ProcessEntry {
    bool runs = false;             // a process has the number and has not ended
    std::optional<qint64> startMs; // when it started, since the epoch, where the system shows it
};
using ProcessTable = std::function<ProcessEntry(qint64 pid)>;
// The system's own process table.
ProcessEntry systemProcess(qint64 pid);

// A lock's process number and who it stands for.
struct LockJudgement {
    qint64 pid = 0;
    DeviceLock::Holder holder = DeviceLock::Holder::Unnamed;
};

// The system's lock folders: where the programs that open serial devices write their locks.
QStringList lockFolders();

// The device's lock file in the first of `folders` that holds one.
std::optional<DeviceLock> deviceLock(const QString& devicePath, const QStringList& folders);

// The process number a lock file's bytes name, in any of the forms above; 0 for none.
qint64 lockedProcess(QByteArrayView content);

// Who holds a lock of these bytes written at `writtenMs` (since the epoch), by `processes`.
LockJudgement judgeLock(QByteArrayView content, qint64 writtenMs, const ProcessTable& processes);

// Called between a stale lock's judgement and its removal.
using BeforeRemoval = std::function<void(const DeviceLock& judged)>;
// Puts a lock taken from its name back there by a hard link, which replaces nothing written at
// the name meanwhile; 0, or the system's error number.
using LinkBack = std::function<int(const QString& aside, const QString& name)>;
int linkBack(const QString& aside, const QString& name);

// Removes the device's stale locks from `folders`; a lock that changed since it was judged is
// judged again. Returns the lock that keeps the device, if one does: one whose holder runs or
// cannot be told, a stale one this user may not remove or another open still holds locked, or
// one that could not be put back to its name (its `aside` says where it stands).
std::optional<DeviceLock> takeOverStaleLocks(const QString& devicePath, const QStringList& folders,
                                             const BeforeRemoval& beforeRemoval = {},
                                             const LinkBack& putBack = linkBack);

// A user by name; the number where the system has no name for it.
QString userName(uint uid);

} // namespace krv
