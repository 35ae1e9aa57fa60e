#include "savefile.h"

#include "error.h"
#include "filekind.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <sys/stat.h>

namespace krv {

namespace {

[[noreturn]] void writeFailed(const QSaveFile& file) {
    if (file.error() == QFileDevice::ResourceError)
        throw Error(errors::DiskFull, QStringLiteral("Disk full"));
    throw Error(errors::DeviceIo, file.errorString());
}

// What the save would take the place of: the file the path names, its links followed. A loop of
// links names none, and its last link would be replaced by the file.
FileKind replacedKind(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0)
        return kindOf(status.st_mode);
    return errno == ELOOP ? FileKind::SymbolicLink : FileKind::Missing;
}

} // namespace

void saveFileWhole(const QString& path, const QByteArray& bytes) {
    // The temporary file is renamed over whatever the path leads to: a device, a named pipe or
    // a socket would become a file, losing what it is for everything else that uses it.
    if (const FileKind kind = replacedKind(path);
        kind != FileKind::Regular && kind != FileKind::Missing)
        throw notAFile(path, kind);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw Error(errors::PathNotFound, file.errorString());
    if (file.write(bytes) != bytes.size())
        writeFailed(file);
    if (!file.commit() || file.error() != QFileDevice::NoError)
        writeFailed(file);
}

} // namespace krv
