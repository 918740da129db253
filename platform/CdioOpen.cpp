#include "CdioOpen.h"

#include "CueSheet.h"
#include "Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// Why libcdio cannot take a cdrdao table of contents safely ("" when it can): its reader writes
// past its track table after 99 tracks and breaks on a table without tracks or on a track
// without its mode. The sheet is otherwise libcdio's to read.
QString tocRefusal(const QString& path)
{
    QFile file(path);
    if (file.size() > CueSheet::MaxSheetBytes || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("the table of contents cannot be read, or is longer than any");
    static const QStringList modes{"AUDIO", "MODE0", "MODE1", "MODE1_RAW", "MODE2", "MODE2_FORM1", "MODE2_FORM2",
                                   "MODE2_FORM_MIX", "MODE2_RAW"};
    int tracks = 0;
    // Every word TRACK outside quotes and comments, wherever it stands in its line.
    static const QRegularExpression quotedOrComment(QStringLiteral(R"("[^"]*"?|//.*$)"),
                                                    QRegularExpression::MultilineOption);
    const QStringList words =
        QString::fromLatin1(file.readAll()).remove(quotedOrComment).split(QRegularExpression(QStringLiteral("\\s+")));
    for (int i = 0; i < words.size(); ++i) {
        if (words[i] != QLatin1String("TRACK")) continue;
        if (++tracks > CueSheet::MaxTracks) return QStringLiteral("more than %1 tracks").arg(CueSheet::MaxTracks);
        if (!modes.contains(words.value(i + 1))) return QStringLiteral("a track without its kind");
    }
    return tracks == 0 ? QStringLiteral("the table of contents has no track") : QString();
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
    if (toc.suffix().compare(QLatin1String("toc"), Qt::CaseInsensitive) == 0 && toc.isFile()) {
        const QString refused = tocRefusal(toc.filePath());
        if (why) *why = refused;
        return refused.isEmpty() ? device : QByteArray();
    }
    const QString cue = CueSheetFor(device);
    if (cue.isEmpty()) return device;
    const CueSheet sheet = CueSheet::load(cue);
    if (why) *why = sheet.error();
    if (!sheet.isValid()) return {};
    // Readers open the disc from the media engine's threads too.
    static QMutex lock;
    static QHash<QString, QPair<QByteArray, QString>> aliases;  // sheet -> identity, alias
    const QMutexLocker guard(&lock);
    const QByteArray now = identity(sheet);
    auto found = aliases.constFind(cue);
    if (found != aliases.constEnd() && found->first == now) return QFile::encodeName(found->second);
    QTemporaryDir& folder = aliasFolder();
    static int made = 0;
    const QString alias = folder.isValid() ? writeAlias(sheet, folder.filePath(QString::number(made++))) : QString();
    if (alias.isEmpty()) {
        if (why) *why = QStringLiteral("the sheet could not be prepared for reading");
        return {};
    }
    aliases.insert(cue, qMakePair(now, alias));
    return QFile::encodeName(alias);
}

CdIo_t* OpenCdio(const QByteArray& device)
{
    const QByteArray source = CdioSourcePath(device);
    return source.isEmpty() ? nullptr : cdio_open(source.constData(), DRIVER_UNKNOWN);
}
