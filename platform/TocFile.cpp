#include "TocFile.h"

#include "Cp950.h"
#include "CueSheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The words after which a quoted text names a file of the disc's sectors.
bool namesFile(const QByteArray &word) { return word == "FILE" || word == "AUDIOFILE" || word == "DATAFILE"; }

// Where the piece of a table that starts at `at` ends: a white space, a comment to the end of
// its line, a quoted text (-1 without its closing quote) or a word.
qsizetype pieceEnd(const QByteArray &text, qsizetype at)
{
    if (isSpace(text[at]))
        return at + 1;
    if (text.mid(at, 2) == "//") {
        const qsizetype end = text.indexOf('\n', at);
        return end < 0 ? text.size() : end;
    }
    if (text[at] == '"') {
        const qsizetype end = text.indexOf('"', at + 1);
        return end < 0 ? -1 : end + 1;
    }
    qsizetype end = at + 1;
    while (end < text.size() && !isSpace(text[end]) && text[end] != '"' && text.mid(end, 2) != "//")
        ++end;
    return end;
}

} // namespace

TocFile TocFile::read(const QByteArray &bytes, const Locate &locate)
{
    TocFile toc;
    if (bytes.size() > CueSheet::MaxSheetBytes) {
        toc.fail(QStringLiteral("the table of contents is longer than any"));
        return toc;
    }
    if (bytes.contains('\0')) {
        toc.fail(QStringLiteral("the table of contents is not text"));
        return toc;
    }
    const bool utf8 = Cp950::hasUtf8Bom(bytes);
    const QByteArray text = utf8 ? bytes.mid(3) : bytes;
    // Read as bytes, not decoded: the marks that shape a table (quotes, "//", spaces, line
    // ends) are never the second byte of a character in code page 950 or UTF-8, and the copy
    // keeps every byte but the names it replaces.
    QByteArray previous;  // the last word; a quoted text stands as a lone quote
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype end = pieceEnd(text, at);
        if (end < 0) {
            toc.fail(QStringLiteral("a text without its closing quote"));
            return toc;
        }
        const QByteArray piece = text.mid(at, end - at);
        at = end;
        if (isSpace(piece[0]) || piece.startsWith("//")) {
            toc.m_copy += piece;
            continue;
        }
        const QByteArray word = piece.startsWith('"') ? QByteArray("\"") : piece;
        if (!toc.readWord(word, previous))
            return toc;
        if (word == "\"" && namesFile(previous)) {
            if (!toc.addFile(piece.mid(1, piece.size() - 2), utf8, locate))
                return toc;
        } else {
            toc.m_copy += piece;
        }
        previous = word;
    }
    if (toc.readWord(QByteArray(), previous) && toc.m_tracks == 0)
        toc.fail(QStringLiteral("the table of contents has no track"));
    return toc;
}

TocFile TocFile::load(const QString &path)
{
    QFile file(path);
    TocFile toc;
    if (file.size() > CueSheet::MaxSheetBytes || !file.open(QIODevice::ReadOnly)) {
        toc.fail(QStringLiteral("the table of contents cannot be read, or is longer than any"));
        return toc;
    }
    const QDir folder = QFileInfo(path).absoluteDir();
    return read(file.read(CueSheet::MaxSheetBytes + 1), [&](const QString &name) {
        const QFileInfo data(folder, name);  // a full path stands as it is
        return !name.isEmpty() && data.isFile() && data.isReadable() ? data.absoluteFilePath() : QString();
    });
}

bool TocFile::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool TocFile::readWord(const QByteArray &word, const QByteArray &previous)
{
    static const QList<QByteArray> modes{"AUDIO",       "MODE0",       "MODE1",          "MODE1_RAW", "MODE2",
                                         "MODE2_FORM1", "MODE2_FORM2", "MODE2_FORM_MIX", "MODE2_RAW"};
    if (previous == "TRACK" && !modes.contains(word))
        return fail(QStringLiteral("a track without its kind"));
    // A name out of quotes would be looked for unchecked, from the current folder.
    if (namesFile(previous) && word != "\"")
        return fail(QStringLiteral("a file named without quotes"));
    if (word == "TRACK" && ++m_tracks > CueSheet::MaxTracks)
        return fail(QStringLiteral("more than %1 tracks").arg(CueSheet::MaxTracks));
    return true;
}

bool TocFile::addFile(const QByteArray &name, bool utf8, const Locate &locate)
{
    const QStringList readings = utf8 ? QStringList{QString::fromUtf8(name)} : Cp950::decodePieceReadings(name);
    QString found;
    for (const QString &reading : readings)
        if (found = locate(reading); !found.isEmpty())
            break;
    if (found.isEmpty())
        return fail(QStringLiteral("the file %1 is missing or cannot be read").arg(readings.last()));
    const QByteArray full = QFile::encodeName(found);
    if (full.contains('"'))
        return fail(QStringLiteral("the file %1 lies where a table of contents cannot name it").arg(found));
    m_paths << found;
    m_copy += '"' + full + '"';
    return true;
}
