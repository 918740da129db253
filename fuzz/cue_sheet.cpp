// A disc image's cue sheet, as the player's drive reads one: checked whole, and when it
// passes, the plain sheet made from it read again and handed to libcdio, which must take it.
// The input is also read as the header of a wave file that a sheet names, and as a cdrdao
// table of contents, whose copy with full paths must read back the same.

#include "Cp950.h"
#include "CueSheet.h"
#include "TocFile.h"
#include "FuzzSupport.h"

#include <QFile>

#include <cdio/cdio.h>
#include <cdio/logging.h>

namespace {

// The files a sheet may name: whole discs, a part sector, a missing one.
qint64 sizeOf(const QString &name, bool, bool, QString *path, qint64 *offset)
{
    *path = name;
    *offset = 0;
    if (name == QLatin1String("a.bin"))
        return 1000 * CueSheet::FrameBytes;
    if (name == QLatin1String("b.bin"))
        return 500 * CueSheet::FrameBytes;
    if (name == QLatin1String("odd.bin"))
        return 10 * CueSheet::FrameBytes + 7;
    // A name read in the wrong encoding is found nowhere.
    if (name == QLatin1String("missing.bin") || Cp950::hasUndecodableBytes(name))
        return -1;
    return 75 * CueSheet::FrameBytes;
}

void checkTable(const QByteArray &text)
{
    const TocFile toc = TocFile::read(text, [](const QString &name) {
        const bool found = name != QLatin1String("missing.bin") && !Cp950::hasUndecodableBytes(name);
        return found ? QStringLiteral("/discs/") + name : QString();
    });
    if (!toc.isValid())
        return;
    Fuzz::require(toc.tracks() >= 1 && toc.tracks() <= CueSheet::MaxTracks, "a table holds 1 to 99 tracks");
    const TocFile copy =
        TocFile::read(toc.withFullPaths(), [&](const QString &name) { return toc.paths().contains(name) ? name : QString(); });
    Fuzz::require(copy.isValid() && copy.tracks() == toc.tracks() && copy.paths() == toc.paths(),
                  "the copy reads back the same");
}

void checkPromises(const CueSheet &sheet)
{
    const QList<CueSheet::Track> &tracks = sheet.tracks();
    Fuzz::require(!tracks.isEmpty() && tracks.size() <= CueSheet::MaxTracks, "a disc holds 1 to 99 tracks");
    Fuzz::require(sheet.frames() <= CueSheet::MaxFrames, "an image is no longer than a disc");
    for (int i = 0; i < tracks.size(); ++i) {
        Fuzz::require(tracks[i].startFrame >= 0 && tracks[i].startFrame < sheet.frames(), "a track starts on the disc");
        Fuzz::require(i == 0 || tracks[i].startFrame > tracks[i - 1].startFrame, "tracks start in order");
    }
    Fuzz::require(sheet.soundStart() <= sheet.soundEnd() && sheet.soundEnd() <= sheet.frames(),
                  "the sound lies on the disc");
}

// The plain sheet as libcdio reads it, beside a data file of the disc's length.
void openWithLibcdio(const CueSheet &sheet)
{
    static const QString folder = Fuzz::scratchFolder();
    QFile plain(folder + QStringLiteral("/disc.cue")), data(folder + QStringLiteral("/disc.bin"));
    if (!plain.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || plain.write(sheet.plainSheet(QStringLiteral("disc.bin"))) < 0
        || !data.open(QIODevice::WriteOnly) || !data.resize(sheet.frames() * CueSheet::FrameBytes))
        return;
    plain.close();
    data.close();
    CdIo_t *cdio = cdio_open(QFile::encodeName(plain.fileName()).constData(), DRIVER_BINCUE);
    Fuzz::require(cdio != nullptr, "libcdio takes the plain sheet");
    Fuzz::require(cdio_get_num_tracks(cdio) == sheet.tracks().size(), "libcdio reads every track");
    for (int i = 0; i < sheet.tracks().size(); ++i)
        Fuzz::require(cdio_get_track_lsn(cdio, track_t(i + 1)) == sheet.tracks()[i].startFrame,
                      "libcdio reads each start");
    cdio_destroy(cdio);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        cdio_loglevel_default = CDIO_LOG_ERROR;
        return true;
    }();
    (void)quiet;
    // The input as the header of a wave file a sheet names, too.
    qint64 offset = -1, bytes = -1;
    if (CueSheet::waveSound(Fuzz::bytesOf(data, size), 1 << 30, &offset, &bytes))
        Fuzz::require(offset >= 12 && bytes >= 0 && offset + bytes <= (1 << 30), "the sound lies in the file");
    checkTable(Fuzz::bytesOf(data, size));
    const CueSheet sheet = CueSheet::read(Fuzz::bytesOf(data, size), sizeOf);
    if (!sheet.isValid())
        return 0;
    checkPromises(sheet);
    // The plain sheet says the same disc.
    const auto wholeDisc = [&](const QString &, bool, bool, QString *, qint64 *offset) {
        *offset = 0;
        return sheet.frames() * CueSheet::FrameBytes;
    };
    const CueSheet plain = CueSheet::read(sheet.plainSheet(QStringLiteral("disc.bin")), wholeDisc);
    Fuzz::require(plain.isValid() && plain.tracks().size() == sheet.tracks().size(), "the plain sheet reads back");
    for (int i = 0; i < sheet.tracks().size(); ++i)
        Fuzz::require(plain.tracks()[i].startFrame == sheet.tracks()[i].startFrame
                          && plain.tracks()[i].mode == sheet.tracks()[i].mode,
                      "the plain sheet keeps each track");
    openWithLibcdio(sheet);
    return 0;
}
