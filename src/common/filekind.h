#pragma once

#include "error.h"

#include <QString>
#include <sys/types.h>

namespace krv {

// What a path names.
enum class FileKind {
    Missing,
    Regular,
    Folder,
    NamedPipe,
    Socket,
    CharacterDevice,
    BlockDevice,
    SymbolicLink,
    Other
};
// The kind a file's mode gives.
FileKind kindOf(mode_t mode);
// What a path names, its links followed; Missing when it cannot be looked at.
FileKind fileKind(const QString& path);
// The kind as messages name it: "a regular file", "a folder", "a named pipe (FIFO)", "a socket",
// "a device", "a symbolic link".
QString fileKindText(FileKind kind);
// What a reader or a writer says of a path that is no regular file: 1228 "<path> is a device, not
// a file".
Error notAFile(const QString& path, FileKind kind);

} // namespace krv
