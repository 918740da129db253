#include "SettingsStore.h"

#include "Leftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// A save waits this long for another program's save of the same file to end.
constexpr int kLockWaitMs = 10000;

QString lockName(const QString& file) { return file + QStringLiteral(".lock"); }

// A save that was killed midway leaves its draft behind (and, killed while it synced, its lock),
// and nothing else ever removes them. Done under the lock that every save of the store holds
// while its draft exists, so that a save another program is making at this moment keeps its
// draft; a lock whose process has ended is taken over, and goes with the unlock.
void removeUnfinishedSaves(const QString& file) {
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    QStringList drafts = folder.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    drafts.removeIf([&](const QString& name) { return !Leftovers::isSaveCopyName(name, info.fileName()); });
    if (drafts.isEmpty() && !QFileInfo::exists(lockName(file))) return;
    QLockFile lock(lockName(file));
    if (!lock.tryLock(0)) return;  // a save is under way: next time
    for (const QString& name : drafts) {
        const QFileInfo draft(folder.filePath(name));
        if (draft.isSymLink() || draft.ownerId() != ::getuid()) continue;
        if (draft.isDir())
            QDir(draft.filePath()).removeRecursively();
        else
            QFile::remove(draft.filePath());
    }
}

// Once per file and run, at its first opening: the start of the program.
void removeUnfinishedSavesOnce(const QString& file) {
    static QMutex mutex;
    static QSet<QString> done;
    {
        const QMutexLocker locker(&mutex);
        if (done.contains(file)) return;
        done.insert(file);
    }
    removeUnfinishedSaves(file);
}

// The draft is given a time of change later than the file's, even within the file system's
// clock step: the programs' open stores see that the file changed and read it again.
bool dateAfter(const QString& draft, const QString& file) {
    struct stat old;
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (::stat(QFile::encodeName(file).constData(), &old) == 0) {
        const qint64 after = qint64(old.st_mtim.tv_sec) * 1000 + old.st_mtim.tv_nsec / 1000000 + 1;
        if (qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 < after) now = {time_t(after / 1000), long(after % 1000) * 1000000};
        ::chmod(QFile::encodeName(draft).constData(), old.st_mode & 07777);
    }
    const timespec times[2] = {now, now};
    return ::utimensat(AT_FDCWD, QFile::encodeName(draft).constData(), times, 0) == 0;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The stored key that matches without regard to case, or the key itself.
QString storedKey(const QSettings& settings, const QString& key) {
    if (settings.contains(key)) return key;
    const QStringList all = settings.childKeys();
    for (const QString& k : all)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return key;
}

}  // namespace

namespace SettingsStore {

Batch::Batch(const QString& company, const QString& product) : m_settings(company, product) {
    removeUnfinishedSavesOnce(m_settings.fileName());
    m_settings.sync();  // pick up what another program wrote meanwhile
}

QString Batch::get(const QString& key, const QString& defaultValue) {
    const QString k = storedKey(m_settings, key);
    if (!m_settings.contains(k)) return defaultValue;
    const QVariant value = m_settings.value(k);
    // A text with commas written by another tool may come back as a list: join it again.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(u',');
    return value.toString();
}

bool Batch::set(const QString& key, const QString& value) { return set({{key, value}}); }

bool Batch::set(const QList<std::pair<QString, QString>>& values) {
    return save([&](QSettings& draft) {
        for (const auto& [key, value] : values) draft.setValue(storedKey(m_settings, key), value);
    });
}

bool Batch::remove(const QString& key) {
    return save([&](QSettings& draft) { draft.remove(storedKey(m_settings, key)); });
}

// The whole store is written into a draft in a folder of its own beside the file, by Qt's
// own writer, and the draft, synced, is then renamed over the file: a kill at any moment
// leaves the old file or the new one. (Qt's own save names its temporary copy in a way a
// user's copy may be named too, so that a clean-up could not tell them apart.)
bool Batch::save(const std::function<void(QSettings&)>& change) {
    const QString file = m_settings.fileName();
    const QString folder = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    QLockFile lock(lockName(file));
    if (!lock.tryLock(kLockWaitMs)) return false;
    m_settings.sync();  // what another program saved meanwhile
    const QTemporaryDir drafts(file + Leftovers::saveCopyMark() + QStringLiteral("XXXXXX"));
    if (!drafts.isValid()) return false;
    const QString draft = drafts.filePath(QStringLiteral("draft.conf"));
    {
        QSettings next(draft, QSettings::IniFormat);
        for (const QString& key : m_settings.allKeys()) next.setValue(key, m_settings.value(key));
        change(next);
        next.sync();
        if (next.status() != QSettings::NoError) return false;
    }
    // A store left empty is still a file.
    if (!QFileInfo::exists(draft) && !QFile(draft).open(QIODevice::WriteOnly)) return false;
    if (!dateAfter(draft, file) || ::rename(QFile::encodeName(draft).constData(), QFile::encodeName(file).constData()) != 0)
        return false;
    syncFolder(folder);
    m_settings.sync();  // the store as saved, for every batch of this program
    return true;
}

QStringList Batch::keys() const { return m_settings.childKeys(); }

QString Batch::fileName() const { return m_settings.fileName(); }

QString get(const QString& company, const QString& product, const QString& key,
            const QString& defaultValue) {
    return Batch(company, product).get(key, defaultValue);
}

bool set(const QString& company, const QString& product, const QString& key, const QString& value) {
    return Batch(company, product).set(key, value);
}

bool set(const QString& company, const QString& product, const QList<std::pair<QString, QString>>& values) {
    return Batch(company, product).set(values);
}

bool remove(const QString& company, const QString& product, const QString& key) {
    return Batch(company, product).remove(key);
}

QStringList keys(const QString& company, const QString& product) { return Batch(company, product).keys(); }

QString fileName(const QString& company, const QString& product) {
    return QSettings(company, product).fileName();
}

}  // namespace SettingsStore
