#include "SafeFile.h"

#include "Leftovers.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// On the disk, or on a file system that has no such thing as a sync (some network and
// user-space file systems): that is no failure of the data.
bool synced(int fd) {
    if (::fsync(fd) == 0) return true;
    return errno == EINVAL || errno == ENOSYS || errno == ENOTSUP;
}

// Makes the rename itself last through a power cut; the new file is already whole and in
// place, so a folder that can't be synced is no failure of the write.
void syncFolderOf(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace SafeFile {

QByteArray read(const QString& path, bool* ok) {
    QFile file(path);
    bool opened = !path.isEmpty() && file.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    if (!opened) return QByteArray();
    QByteArray bytes = file.readAll();
    if (ok) *ok = file.error() == QFileDevice::NoError;
    return bytes;
}

bool holds(const QString& path, const QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size()) return false;
    bool ok = false;
    return read(path, &ok) == bytes && ok;
}

namespace {

// The file a write replaces: the target of a link, so that a link the user keeps stays a link.
QByteArray replacedFile(const QString& path) {
    const QFileInfo info(path);
    return QFile::encodeName(info.isSymLink() ? info.symLinkTarget() : path);
}

bool writeWhole(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        written += count;
    }
    return true;
}

}  // namespace

bool write(const QString& path, const QByteArray& bytes, bool waitForDisk) {
    if (path.isEmpty()) return false;
    // The programs rewrite several files at every start (the media-driver entries, the
    // built-in panel layout) that mostly hold these very bytes already; replacing such a
    // file costs a flush to disk and a rename for nothing.
    if (holds(path, bytes)) return true;
    const QByteArray target = replacedFile(path);
    struct stat old;  // the new file keeps the old one's permissions; a read-only file stays unwritten
    const bool existed = ::stat(target.constData(), &old) == 0;
    if (existed && ::access(target.constData(), W_OK) != 0) return false;
    // The temporary file's name is one no user gives a file, so that the clean-up after a
    // killed run can take every one of them (Leftovers).
    QByteArray temporary = target + QFile::encodeName(Leftovers::saveCopyMark()) + "XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const bool whole = writeWhole(fd, bytes) && ::fchmod(fd, existed ? (old.st_mode & 07777) : 0644) == 0 &&
                       (!waitForDisk || synced(fd));
    if (::close(fd) != 0 || !whole || ::rename(temporary.constData(), target.constData()) != 0) {
        ::unlink(temporary.constData());
        return false;
    }
    if (waitForDisk) syncFolderOf(QFile::decodeName(target));
    return true;
}

bool append(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    QFile file(path);
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) return false;
    const qint64 oldSize = file.size();
    if (file.write(bytes) == bytes.size()) return true;
    // Take back the part that got in: the file ends where it ended before.
    if (existed)
        file.resize(oldSize);
    else
        file.remove();
    return false;
}

}  // namespace SafeFile
