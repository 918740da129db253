#include "SettingsStore.h"

#include "Leftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// A save waits this long for another program's save of the same file to end.
constexpr int kLockWaitMs = 10000;

// The lock every save of a store holds while its draft exists: "<file>.lock", locked by the
// system for the process that holds it, so that a process that was killed holds it no
// longer and leaves at most the file, which the next holder removes with its own.
class SaveLock
{
public:
    explicit SaveLock(const QString& file) : m_path(QFile::encodeName(file + QStringLiteral(".lock"))) {}
    ~SaveLock() { unlock(); }
    bool exists() const { return ::access(m_path.constData(), F_OK) == 0; }

    bool tryLock(int timeoutMs) {
        for (const QDeadlineTimer deadline(timeoutMs);; QThread::msleep(10)) {
            m_fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (m_fd < 0) return false;
            struct stat held, named;
            // Held, and still the file of that name: not one a holder just removed.
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(m_fd, &held) == 0 &&
                ::stat(m_path.constData(), &named) == 0 && held.st_ino == named.st_ino && held.st_dev == named.st_dev)
                return true;
            ::close(m_fd);
            m_fd = -1;
            if (deadline.hasExpired()) return false;
        }
    }

private:
    void unlock() {
        if (m_fd < 0) return;
        ::unlink(m_path.constData());
        ::close(m_fd);
        m_fd = -1;
    }

    QByteArray m_path;
    int m_fd = -1;
};

// A save that was killed midway leaves its draft and its lock behind, and nothing else ever
// removes them. Done under the lock, so that a save another program is making at this moment
// keeps its draft.
void removeUnfinishedSaves(const QString& file) {
    const QFileInfo info(file);
    const QDir folder = info.absoluteDir();
    QStringList drafts = folder.entryList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    drafts.removeIf([&](const QString& name) { return !Leftovers::isSaveCopyName(name, info.fileName()); });
    SaveLock lock(file);
    if (drafts.isEmpty() && !lock.exists()) return;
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
    SaveLock lock(file);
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
