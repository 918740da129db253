#include "SongLibrary.h"

#include "Cp950.h"
#include "DelSpace.h"
#include "FieldReader.h"
#include "LibraryLedger.h"
#include "Leftovers.h"
#include "SafeFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kLibraryFolderName = QStringLiteral("SongLib");
const QString kSongExtension = QStringLiteral(".txt");

bool makeFolder(const QString& path)
{
    return QFileInfo(path).isDir() || QDir().mkdir(path);
}

// True when the folder holds no song and nothing of the user's: it is empty, or holds only
// a ledger and what killed saves left. A conversion that wrote nothing there (a full disk,
// a kill) leaves such a folder; it may be taken again or removed.
bool holdsOnlyLeftovers(const QString& folder)
{
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        const QFileInfo entry = entries.nextFileInfo();
        const QString name = entry.fileName();
        if (!entry.isFile() || (name != LibraryLedger::FileName && !Leftovers::isSaveCopyName(name)))
            return false;
    }
    return true;
}

// Removes a folder that holds only leftovers, with them; any other folder stays as it is.
void removeIfOnlyLeftovers(const QString& folder)
{
    if (!holdsOnlyLeftovers(folder))
        return;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(dir.filePath(name));
    QDir().rmdir(folder);
}

// name, name(2), name(3) ... for the copy number (1 is the name itself).
QString numbered(const QString& name, int copy)
{
    return copy == 1 ? name : name + u'(' + QString::number(copy) + u')';
}

// Which song of which file: the owner of a song file written under a stand-in name.
QString songOwner(const SongPlace& place)
{
    return QString::number(place.song) + u'|' + place.sourceFile;
}

// The file of a song owner.
QString sourceOfOwner(const QString& owner)
{
    return owner.mid(owner.indexOf(u'|') + 1);
}

// The file name for a song under a stand-in name: the one this song wrote before,
// else the first of name.txt, name(2).txt ... that no song owns and that is free or
// already holds this very song (written before its owner was recorded).
QString standInFileName(const LibraryLedger& ledger, const QString& folder, const QString& name,
                        const QString& owner, const QByteArray& bytes)
{
    const QString own = ledger.entryOf(owner);
    if (own.startsWith(name) && own.endsWith(kSongExtension))
        return own;
    for (int copy = 1;; ++copy) {
        const QString fileName = numbered(name, copy) + kSongExtension;
        const QString path = folder + u'/' + fileName;
        if (ledger.ownerOf(fileName).isEmpty() && (!QFileInfo::exists(path) || SafeFile::holds(path, bytes)))
            return fileName;
    }
}

// "NN_" of a song name "NN_title", or "" when the name does not start so.
QString songNumberPrefix(const QString& songName)
{
    static const QRegularExpression prefix(QStringLiteral("^[0-9]+_"));
    return prefix.match(songName).captured(0);
}

} // namespace

bool IsUsableFileName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

bool IsUntitledSongName(const QString& songName)
{
    static const QRegularExpression numberOnly(QStringLiteral("^[0-9]+_$"));
    return numberOnly.match(songName).hasMatch();
}

SongLibrary::SongLibrary(const QString& programFolder)
    : m_folder(programFolder + u'/' + kLibraryFolderName)
{
    // What a conversion killed while it wrote a song or a ledger left in the library.
    Leftovers::removeSaveCopiesIn(m_folder, true);
}

QString SongLibrary::plannedPath(const QString& folderName, const QString& songName) const
{
    return m_folder + u'/' + folderName + u'/' + songName + kSongExtension;
}

void SongLibrary::removeStandInsNotMade(const SongPlace& place, const QStringList& made) const
{
    const QString album = IsUsableFileName(place.folderName) ? place.folderName : kStandInAlbum;
    const QString albumFolder = m_folder + u'/' + album;
    LibraryLedger ledger(albumFolder);
    QStringList gone;
    for (auto it = ledger.owners().cbegin(); it != ledger.owners().cend(); ++it) {
        const QString path = albumFolder + u'/' + it.key();
        if (it.key() != LibraryLedger::FolderEntry && sourceOfOwner(it.value()) == place.sourceFile
            && !made.contains(it.key()) && (QFile::remove(path) || !QFileInfo::exists(path)))
            gone.append(it.key());
    }
    ledger.forget(gone);
}

QString SongLibrary::fileFolderName(const QString& fileName, const QString& sourceFile) const
{
    for (int copy = 1;; ++copy) {
        const QString name = numbered(fileName, copy);
        const QString path = m_folder + u'/' + name;
        // A folder without a song (one a full disk or a kill left) is no reason to move on.
        const QFileInfo folder(path);
        if (!folder.exists() || LibraryLedger(path).ownerOf(LibraryLedger::FolderEntry) == sourceFile
            || (folder.isDir() && holdsOnlyLeftovers(path)))
            return name;
    }
}

SongFileResult SongLibrary::save(const SongPlace& place, const QString& songName, const QStringList& lines,
                                 const LetEventsRun& letEventsRun) const
{
    SongFileResult result;
    QString album = place.folderName;
    if (!IsUsableFileName(album)) {
        album = kStandInAlbum;
        result.standInName = true;
    }
    QString name = songName;
    if (name == kStandInTitle || IsUntitledSongName(name) || !IsUsableFileName(name)) {
        name = songNumberPrefix(name) + kStandInTitle;
        result.standInName = true;
    }
    QString text;
    for (const QString& line : lines) {
        // A quoted KCD field may hold a comma or a quote: the reader of song files must not split there.
        text += FieldSafeText(line);
        text += QStringLiteral("\r\n");
        if (letEventsRun)
            letEventsRun();
    }
    const QByteArray bytes = Cp950::encode(text);

    const QString albumFolder = m_folder + u'/' + album;
    LibraryLedger ledger(albumFolder);
    // A stand-in name never replaces another song's file: it may stand for several songs.
    const QString owner = songOwner(place);
    const QString fileName = result.standInName ? standInFileName(ledger, albumFolder, name, owner, bytes)
                                                : name + kSongExtension;
    result.path = albumFolder + u'/' + fileName;
    const bool libraryMade = !QFileInfo(m_folder).isDir();
    const bool albumFolderMade = !QFileInfo(albumFolder).isDir();
    result.written = makeFolder(m_folder) && makeFolder(albumFolder)
        // Claimed before its first song: a file of the same name converted later takes another folder.
        && (!place.folderOfTheFile || ledger.record(LibraryLedger::FolderEntry, place.sourceFile))
        // Replaced whole, but not synced song by song: a folder of KCD files makes thousands.
        && SafeFile::write(result.path, bytes, false);
    if (result.written && result.standInName)
        ledger.record(fileName, owner);
    // A folder made for a song that could not be written would stay behind empty, one more at every try.
    if (!result.written && albumFolderMade)
        removeIfOnlyLeftovers(albumFolder);
    if (!result.written && libraryMade)
        QDir().rmdir(m_folder);
    return result;
}
