#pragma once
// A disc image's cue sheet, read whole and checked against the files it names before any
// disc reader sees it. libcdio's own sheet reader trusts what a sheet says (more than 99
// tracks write past its track table, a sheet without tracks or with some track modes breaks
// it later), and it takes every sector from the sheet's first file: so libcdio is only ever
// given a plain sheet written from a checked one (plainSheet).

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class CueSheet {
public:
    static constexpr qint64 FrameBytes = 2352;            // one raw sector: 1/75 s of CD sound
    static constexpr int MaxTracks = 99;                  // a disc's table of contents holds no more
    static constexpr qint64 MaxFrames = 100LL * 60 * 75;  // 100 minutes: a longer image is no CD
    static constexpr qint64 MaxSheetBytes = 64 * 1024;    // a sheet of 99 tracks is far smaller

    struct File {
        QString name;         // as the sheet names it
        QString path;         // where it was found
        bool wave = false;    // a wave file: its sound starts after its header
        qint64 offset = 0;    // where its sectors start in it
        qint64 bytes = 0;     // of its sectors
        qint64 firstFrame = 0;  // where its sectors start on the disc
        qint64 frames() const { return bytes / FrameBytes; }
    };
    struct Track {
        QByteArray mode;        // AUDIO, MODE1/2352 or MODE2/2352
        int file = -1;          // the file that holds its start
        qint64 startFrame = -1; // INDEX 01, from the start of the disc
        bool audio() const { return mode == "AUDIO"; }
    };

    // Where a file the sheet names is (*path) and the size of its sectors, which start at
    // *offset (after a wave file's header); -1 when it is missing, cannot be read, or a wave
    // file's sound is not CD sound. first: the sheet's first file.
    using Locate = std::function<qint64(const QString &name, bool first, bool wave, QString *path, qint64 *offset)>;

    // The sound of a wave file of CD sound (44.1 kHz, 16-bit, two channels): where it starts
    // and its length, from the file's first bytes; false when it is none.
    static bool waveSound(const QByteArray &header, qint64 fileBytes, qint64 *offset, qint64 *bytes);

    // Reads a sheet's bytes, its files found by locate. A sheet without a byte-order mark is
    // read in code page 950 and, when its files are not found so, as UTF-8 (Cp950::decodeTextReadings).
    static CueSheet read(const QByteArray &text, const Locate &locate);
    // The sheet at path, the files it names looked for beside it (see there).
    static CueSheet load(const QString &path);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    const QList<File> &files() const { return m_files; }
    const QList<Track> &tracks() const { return m_tracks; }
    qint64 frames() const;  // the disc's length
    // Whether libcdio can read the disc's sectors straight from its data: one raw file.
    bool isOneRawFile() const { return m_files.size() == 1 && !m_files.first().wave; }
    // The disc's sound, as a drive reads it: from the first audio track's start to the last
    // one's end (both -1 when the disc has no audio track).
    qint64 soundStart() const;
    qint64 soundEnd() const;

    // The sheet as one file named dataName holding the whole disc: each track's mode and
    // start, nothing else.
    QByteArray plainSheet(const QString &dataName) const;

private:
    static CueSheet parse(const QString &text, const Locate &locate);
    bool fail(const QString &why);
    bool readLine(const QString &line, const Locate &locate);
    bool addFile(const QString &rest, const Locate &locate);
    bool addTrack(const QStringList &words);
    bool addIndex(const QStringList &words);
    bool finish();

    QList<File> m_files;
    QList<Track> m_tracks;
    QString m_error;
};
