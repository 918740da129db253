#include "CueSheet.h"

#include "Cp950.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>

namespace {

const QStringList &modes()
{
    // Sectors of 2352 bytes, the only ones the disc's readers take from an image.
    static const QStringList known{QStringLiteral("AUDIO"), QStringLiteral("MODE1/2352"), QStringLiteral("MODE2/2352")};
    return known;
}

// Words a sheet may carry that say nothing of where the sectors lie.
const QStringList &remarks()
{
    static const QStringList known{
        QStringLiteral("REM"),        QStringLiteral("CATALOG"),    QStringLiteral("CDTEXTFILE"),
        QStringLiteral("TITLE"),      QStringLiteral("PERFORMER"),  QStringLiteral("SONGWRITER"),
        QStringLiteral("COMPOSER"),   QStringLiteral("ARRANGER"),   QStringLiteral("MESSAGE"),
        QStringLiteral("DISC_ID"),    QStringLiteral("GENRE"),      QStringLiteral("TOC_INFO1"),
        QStringLiteral("TOC_INFO2"),  QStringLiteral("UPC_EAN"),    QStringLiteral("SIZE_INFO"),
        QStringLiteral("ISRC"),       QStringLiteral("FLAGS"),      QStringLiteral("PREGAP"),
        QStringLiteral("POSTGAP")};
    return known;
}

// "mm:ss:ff" as a count of frames; -1 when it is not one.
qint64 framesOf(const QString &text)
{
    static const QRegularExpression msf(QStringLiteral(R"(^(\d{1,2}):(\d{1,2}):(\d{1,2})$)"));
    const auto match = msf.match(text);
    if (!match.hasMatch())
        return -1;
    const int seconds = match.captured(2).toInt(), frames = match.captured(3).toInt();
    if (seconds >= 60 || frames >= 75)
        return -1;
    return (match.captured(1).toLongLong() * 60 + seconds) * 75 + frames;
}

QString msfText(qint64 frames)
{
    return QString::asprintf("%02d:%02d:%02d", int(frames / 75 / 60), int(frames / 75 % 60), int(frames % 75));
}

} // namespace

CueSheet CueSheet::read(const QByteArray &text, const Locate &locate)
{
    CueSheet sheet;
    if (text.size() > MaxSheetBytes) {
        sheet.fail(QStringLiteral("the sheet is longer than any cue sheet"));
        return sheet;
    }
    if (text.contains('\0')) {
        sheet.fail(QStringLiteral("the sheet is not text"));
        return sheet;
    }
    // The reading whose files are found is the sheet's; when none is, the one that found most
    // says why.
    for (const QString &reading : Cp950::decodeTextReadings(text)) {
        CueSheet read = parse(reading, locate);
        if (read.isValid())
            return read;
        if (!sheet.m_error.isEmpty() && read.m_files.size() <= sheet.m_files.size())
            continue;
        sheet = std::move(read);
    }
    return sheet;
}

CueSheet CueSheet::parse(const QString &text, const Locate &locate)
{
    CueSheet sheet;
    // Split without a regular expression: one takes no text holding bytes that are no
    // character (kept as lone surrogates), and a title in another encoding would break the sheet.
    const QStringList lines = Cp950::splitLines(text);
    for (const QString &line : lines)
        if (!sheet.readLine(line, locate))
            return sheet;
    sheet.finish();
    return sheet;
}

CueSheet CueSheet::load(const QString &path)
{
    QFile file(path);
    CueSheet sheet;
    if (file.size() > MaxSheetBytes || !file.open(QIODevice::ReadOnly)) {
        sheet.fail(QStringLiteral("the sheet cannot be read, or is longer than any cue sheet"));
        return sheet;
    }
    const QFileInfo info(path);
    // A sheet written elsewhere names its files by a path of that place ("D:\Rips\x.bin"):
    // they are looked for beside the sheet under their own names, and a sheet's first file
    // under the sheet's own name with ".bin" as libcdio looks for it.
    const auto locate = [&](const QString &name, bool first, bool wave, QString *found, qint64 *offset) -> qint64 {
        const QString ownName = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).section(QLatin1Char('/'), -1);
        QStringList places{name, ownName};
        if (first)
            places << info.completeBaseName() + QStringLiteral(".bin");
        for (const QString &place : places) {
            const QFileInfo data(info.dir(), place);
            if (place.isEmpty() || !data.isFile() || !data.isReadable())
                continue;
            *found = data.absoluteFilePath();
            *offset = 0;
            if (!wave)
                return data.size();
            QFile sound(*found);
            qint64 bytes = -1;
            return sound.open(QIODevice::ReadOnly) && waveSound(sound.read(4096), sound.size(), offset, &bytes) ? bytes
                                                                                                             : -1;
        }
        return -1;
    };
    return read(file.read(MaxSheetBytes + 1), locate);
}

bool CueSheet::waveSound(const QByteArray &header, qint64 fileBytes, qint64 *offset, qint64 *bytes)
{
    if (header.size() < 12 || !header.startsWith("RIFF") || header.mid(8, 4) != "WAVE")
        return false;
    bool cdSound = false;
    // Chunks: a four-letter name and a little-endian length, padded to an even length.
    for (qint64 at = 12; at + 8 <= header.size();) {
        const QByteArray name = header.mid(int(at), 4);
        const qint64 length = qFromLittleEndian<quint32>(header.constData() + at + 4);
        if (name == "fmt " && at + 24 <= header.size()) {
            const char *format = header.constData() + at + 8;
            cdSound = qFromLittleEndian<quint16>(format) == 1 && qFromLittleEndian<quint16>(format + 2) == 2
                      && qFromLittleEndian<quint32>(format + 4) == 44100
                      && qFromLittleEndian<quint16>(format + 14) == 16;
        } else if (name == "data") {
            *offset = at + 8;
            *bytes = std::min(length, fileBytes - *offset);
            return cdSound && *bytes >= 0;
        }
        at += 8 + length + (length & 1);
    }
    return false;
}

bool CueSheet::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

bool CueSheet::readLine(const QString &line, const Locate &locate)
{
    const QString trimmed = line.trimmed();
    const QStringList words = trimmed.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;
    const QString keyword = words.first().toUpper();
    if (keyword == QLatin1String("FILE"))
        return addFile(trimmed.mid(words.first().size()).trimmed(), locate);
    if (keyword == QLatin1String("TRACK"))
        return addTrack(words);
    if (keyword == QLatin1String("INDEX"))
        return addIndex(words);
    if ((keyword == QLatin1String("PREGAP") || keyword == QLatin1String("POSTGAP")) && framesOf(words.value(1)) < 0)
        return fail(QStringLiteral("a gap is no time"));
    return remarks().contains(keyword)
           || fail(QStringLiteral("\"%1\" is no word of a cue sheet").arg(keyword.left(20)));
}

bool CueSheet::addFile(const QString &rest, const Locate &locate)
{
    QString name, type;
    if (rest.startsWith(QLatin1Char('"'))) {
        const int end = rest.indexOf(QLatin1Char('"'), 1);
        if (end < 0)
            return fail(QStringLiteral("a file name without its closing quote"));
        name = rest.mid(1, end - 1);
        type = rest.mid(end + 1).trimmed();
    } else {
        name = rest.section(QLatin1Char(' '), 0, 0);
        type = rest.section(QLatin1Char(' '), 1).trimmed();
    }
    // Sound in files of other kinds (MP3, big-endian samples) would be read as raw sectors:
    // noise.
    File file;
    file.wave = type.compare(QLatin1String("WAVE"), Qt::CaseInsensitive) == 0;
    const bool raw = type.isEmpty() || type.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0;
    if (name.isEmpty() || !(file.wave || raw))
        return fail(QStringLiteral("the sheet names a file that is not a raw disc image"));
    file.name = name;
    file.bytes = locate(name, m_files.isEmpty(), file.wave, &file.path, &file.offset);
    if (file.bytes < 0)
        return fail(QStringLiteral("the file %1 is missing, cannot be read or holds no CD sound").arg(name));
    if (file.frames() == 0)
        return fail(QStringLiteral("the file %1 holds no sector").arg(name));
    if (!m_files.isEmpty()) {
        const File &last = m_files.last();
        // A file's sectors follow the previous file's: a part sector would shift them all.
        if (last.bytes % FrameBytes != 0)
            return fail(QStringLiteral("the file %1 ends within a sector").arg(last.name));
        file.firstFrame = last.firstFrame + last.frames();
    }
    if (file.firstFrame + file.frames() > MaxFrames)
        return fail(QStringLiteral("the image is longer than any disc"));
    m_files.append(file);
    return true;
}

bool CueSheet::addTrack(const QStringList &words)
{
    if (m_files.isEmpty())
        return fail(QStringLiteral("a track before any file"));
    if (!m_tracks.isEmpty() && m_tracks.last().startFrame < 0)
        return fail(QStringLiteral("track %1 has no start").arg(m_tracks.size()));
    if (m_tracks.size() >= MaxTracks)
        return fail(QStringLiteral("more than %1 tracks").arg(MaxTracks));
    bool number = false;
    if (words.value(1).toInt(&number) != m_tracks.size() + 1 || !number)
        return fail(QStringLiteral("track numbers out of sequence"));
    const QString mode = words.value(2).toUpper();
    if (words.size() != 3 || !modes().contains(mode))
        return fail(QStringLiteral("a track of a kind no disc reader here takes"));
    Track track;
    track.mode = mode.toLatin1();
    m_tracks.append(track);
    return true;
}

bool CueSheet::addIndex(const QStringList &words)
{
    if (m_tracks.isEmpty())
        return fail(QStringLiteral("an index before any track"));
    bool numbered = false;
    const int index = words.value(1).toInt(&numbered);
    const qint64 at = framesOf(words.value(2));
    if (words.size() != 3 || !numbered || index < 0 || index > 99 || at < 0)
        return fail(QStringLiteral("an index is no time"));
    if (index != 1)
        return true;
    Track &track = m_tracks.last();
    const File &file = m_files.last();
    if (track.startFrame >= 0)
        return fail(QStringLiteral("track %1 starts twice").arg(m_tracks.size()));
    if (at >= file.frames())
        return fail(QStringLiteral("track %1 starts past the end of its file").arg(m_tracks.size()));
    track.file = int(m_files.size() - 1);
    track.startFrame = file.firstFrame + at;
    if (m_tracks.size() > 1 && track.startFrame <= m_tracks[m_tracks.size() - 2].startFrame)
        return fail(QStringLiteral("track %1 starts before the track before it ends").arg(m_tracks.size()));
    return true;
}

bool CueSheet::finish()
{
    if (m_tracks.isEmpty())
        return fail(QStringLiteral("the sheet has no track"));
    if (m_tracks.last().startFrame < 0)
        return fail(QStringLiteral("track %1 has no start").arg(m_tracks.size()));
    // A sheet of several files or of wave files is read for its sound (see soundStart): one
    // with none is no disc this reader can give whole.
    if (!isOneRawFile() && soundStart() < 0)
        return fail(QStringLiteral("an image of several files without sound"));
    return true;
}

qint64 CueSheet::frames() const { return m_files.isEmpty() ? 0 : m_files.last().firstFrame + m_files.last().frames(); }

qint64 CueSheet::soundStart() const
{
    for (const Track &track : m_tracks)
        if (track.audio())
            return track.startFrame;
    return -1;
}

qint64 CueSheet::soundEnd() const
{
    for (int i = int(m_tracks.size()) - 1; i >= 0; --i)
        if (m_tracks[i].audio())
            return i + 1 < m_tracks.size() ? m_tracks[i + 1].startFrame : frames();
    return -1;
}

QByteArray CueSheet::plainSheet(const QString &dataName) const
{
    QByteArray text = "FILE \"" + QFile::encodeName(dataName) + "\" BINARY\n";
    for (int i = 0; i < m_tracks.size(); ++i)
        text += QString::asprintf("  TRACK %02d %s\n    INDEX 01 ", i + 1, m_tracks[i].mode.constData()).toLatin1()
                + msfText(m_tracks[i].startFrame).toLatin1() + '\n';
    return text;
}
