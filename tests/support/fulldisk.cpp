/*
 * Mounts a 32 KB tmpfs over a test folder while the object lives and detaches it lazily on
 * destruction, so files left open do not block the unmount. makeReadOnly() acts only when the
 * first mount succeeded.
 */
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <sys/mount.h>

namespace krv::test {

FullDisk::FullDisk(const QString& folder) : folder_(folder) {
    // mount needs the folder to exist.
    QDir().mkpath(folder);
    mounted_ = ::mount("krv-test", QFile::encodeName(folder).constData(), "tmpfs",
                       MS_NOSUID | MS_NODEV, "size=32k") == 0;
}

FullDisk::~FullDisk() {
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

bool FullDisk::makeReadOnly() {
    return mounted_ && ::mount("krv-test", QFile::encodeName(folder_).constData(), "tmpfs",
                               MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, "size=32k") == 0;
}

void FullDisk::fill() {
    QFile filler(folder_ + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    const QByteArray block(512, 'x');
    // Unbuffered, so each write reaches the filesystem and a short write shows at once.
    while (filler.write(block) == block.size()) {
    }
    // The last block may have fitted in part: a single byte more must fail too.
    while (filler.write("x", 1) == 1) {
    }
}

} // namespace krv::test
