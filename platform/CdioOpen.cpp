#include "CdioOpen.h"

#include "CueSheet.h"
#include "Leftovers.h"
#include "TocFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QTemporaryDir>

#include <functional>

#include <cdio/cdio.h>

namespace {

// One private folder for the process; removed with it. The lock it holds inside tells a later
// start that a folder left by a killed run is no longer in use.
QTemporaryDir& aliasFolder()
{
    static QTemporaryDir folder(Leftovers::cueAliasFolderTemplate());
    static QLockFile owner(folder.filePath(Leftovers::cueAliasFolderLockName()));
    if (folder.isValid() && !owner.isLocked()) owner.tryLock(0);
    return folder;
}

// The plain sheet and its data file, written under the stem; "" when they cannot be.
QString writeAlias(const CueSheet& sheet, const QString& stem)
{
    const QString data = stem + QStringLiteral(".bin");
    QFile plain(stem + QStringLiteral(".cue"));
    // The sheet is a file, not a link: the audio reader resolves a device that is a link
    // back to its target, whose name is the one libcdio cannot pair.
    if (!plain.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || plain.write(sheet.plainSheet(QFileInfo(data).fileName())) < 0)
        return {};
    plain.close();
    if (sheet.isOneRawFile()) return QFile::link(sheet.files().first().path, data) ? plain.fileName() : QString();
    // Only the length is read from it: nothing is written but the size, so it takes no room.
    QFile sparse(data);
    return sparse.open(QIODevice::WriteOnly) && sparse.resize(sheet.frames() * CueSheet::FrameBytes) ? plain.fileName()
                                                                                                      : QString();
}

// What a sheet and its files were when its alias was written: another alias is written when
// either changes, and an alias once given stays for the readers that hold it.
QByteArray identity(const CueSheet& sheet)
{
    QByteArray made = sheet.plainSheet(QString());
    for (const CueSheet::File& file : sheet.files())
        made += file.path.toUtf8() + '\n' + QByteArray::number(file.offset) + ' ' + QByteArray::number(file.bytes) + '\n';
    return made;
}

// The copy written by write under a new stem in the alias folder ("" when it cannot be), or
// the one written before for the same sheet when what it would write (made) is unchanged: an
// alias once given stays for the readers that hold it.
QByteArray aliasFor(const QString& sheet, const QByteArray& made, const std::function<QString(const QString&)>& write,
                    QString* why)
{
    // Readers open the disc from the media engine's threads too.
    static QMutex lock;
    static QHash<QString, QPair<QByteArray, QString>> aliases;  // sheet -> made, alias
    const QMutexLocker guard(&lock);
    auto found = aliases.constFind(sheet);
    if (found != aliases.constEnd() && found->first == made) return QFile::encodeName(found->second);
    QTemporaryDir& folder = aliasFolder();
    static int count = 0;
    const QString alias = folder.isValid() ? write(folder.filePath(QString::number(count++))) : QString();
    if (alias.isEmpty()) {
        if (why) *why = QStringLiteral("the sheet could not be prepared for reading");
        return {};
    }
    aliases.insert(sheet, qMakePair(made, alias));
    return QFile::encodeName(alias);
}

// A table of contents as libcdio is to read it: its checked copy, which names its files by
// their full paths (libcdio would look for them from the current folder).
QByteArray tocSource(const QFileInfo& path, QString* why)
{
    const TocFile toc = TocFile::load(path.absoluteFilePath());
    if (why) *why = toc.error();
    if (!toc.isValid()) return {};
    const auto write = [&](const QString& stem) {
        QFile copy(stem + QStringLiteral(".toc"));
        const bool written = copy.open(QIODevice::WriteOnly) && copy.write(toc.withFullPaths()) == toc.withFullPaths().size();
        return written ? copy.fileName() : QString();
    };
    return aliasFor(path.absoluteFilePath(), toc.withFullPaths(), write, why);
}

}  // namespace

QString CueSheetFor(const QByteArray& device)
{
    QFileInfo info(QFile::decodeName(device));
    // libcdio looks for the sheet of a data file's own name beside it.
    if (info.suffix().compare(QLatin1String("bin"), Qt::CaseInsensitive) == 0)
        info.setFile(info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".cue"));
    const bool sheet = info.suffix().compare(QLatin1String("cue"), Qt::CaseInsensitive) == 0 && info.isFile();
    return sheet ? info.absoluteFilePath() : QString();
}

QByteArray CdioSourcePath(const QByteArray& device, QString* why)
{
    if (why) why->clear();
    const QFileInfo toc(QFile::decodeName(device));
    if (toc.suffix().compare(QLatin1String("toc"), Qt::CaseInsensitive) == 0 && toc.isFile()) return tocSource(toc, why);
    const QString cue = CueSheetFor(device);
    if (cue.isEmpty()) return device;
    const CueSheet sheet = CueSheet::load(cue);
    if (why) *why = sheet.error();
    if (!sheet.isValid()) return {};
    return aliasFor(cue, identity(sheet), [&](const QString& stem) { return writeAlias(sheet, stem); }, why);
}

CdIo_t* OpenCdio(const QByteArray& device)
{
    const QByteArray source = CdioSourcePath(device);
    return source.isEmpty() ? nullptr : cdio_open(source.constData(), DRIVER_UNKNOWN);
}
