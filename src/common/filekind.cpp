/*
 * Turns what stat reports of a path into a FileKind, names that kind for messages, and builds the
 * 1228 error from both; fileKind goes through kindOf, and notAFile through fileKindText.
 */
#include "filekind.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace krv {

FileKind kindOf(mode_t mode) {
    // Each S_IS test checks the one file type field of the mode, so at most one of them holds; a
    // mode that matches none is Other.
    if (S_ISREG(mode))
        return FileKind::Regular;
    if (S_ISDIR(mode))
        return FileKind::Folder;
    if (S_ISFIFO(mode))
        return FileKind::NamedPipe;
    if (S_ISSOCK(mode))
        return FileKind::Socket;
    if (S_ISCHR(mode))
        return FileKind::CharacterDevice;
    if (S_ISBLK(mode))
        return FileKind::BlockDevice;
    if (S_ISLNK(mode))
        return FileKind::SymbolicLink;
    return FileKind::Other;
}

FileKind fileKind(const QString& path) {
    struct stat status {};
    // Any stat failure, a missing path or a refused search alike, reads as Missing; stat follows
    // links, so a link to a folder comes back as Folder.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return FileKind::Missing;
    return kindOf(status.st_mode);
}

QString fileKindText(FileKind kind) {
    switch (kind) {
    case FileKind::Missing:
        return QStringLiteral("nothing that can be looked at");
    case FileKind::Regular:
        return QStringLiteral("a regular file");
    case FileKind::Folder:
        return QStringLiteral("a folder");
    case FileKind::NamedPipe:
        return QStringLiteral("a named pipe (FIFO)");
    case FileKind::Socket:
        return QStringLiteral("a socket");
    case FileKind::CharacterDevice:
    case FileKind::BlockDevice:
        return QStringLiteral("a device");
    case FileKind::SymbolicLink:
        return QStringLiteral("a symbolic link");
    // Other, like any value outside the listed enumerators, leaves the switch and gets the generic
    // text below.
    case FileKind::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

Error notAFile(const QString& path, FileKind kind) {
    return Error(errors::NotAFile, QDir::toNativeSeparators(path) + QStringLiteral(" is ") +
                                       fileKindText(kind) + QStringLiteral(", not a file"));
}

} // namespace krv
