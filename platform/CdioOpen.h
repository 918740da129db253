#pragma once
// Opening an optical drive or a disc image through libcdio, one road for every reader.

#include <QByteArray>
#include <QString>

typedef struct _CdIo CdIo_t;

// The path to hand libcdio (or any reader built on it) for a drive or disc image. A cue
// sheet is read whole and checked first (CueSheet): one libcdio cannot take safely, or whose
// files are missing or do not fit it, gives "" (and the reason in *why), as a disc that cannot
// be read; so does a cdrdao table of contents of more than 99 tracks, none, one without its
// kind, or one whose files are missing (TocFile). A table is given as its copy in the private
// alias folder that names its files by their full paths: libcdio looks for a table's files
// from the current folder, not the table's. A sound sheet is given as a plain sheet of our own in a private alias folder,
// beside a data file of the sheet's own name (the installed libcdio reads the sectors from the
// sheet's name with ".bin", whatever its FILE line says): a link to the sheet's one file, or
// for a sheet of several files or of wave files a sparse file of the disc's length. From that one libcdio reads
// the table of contents only: the sound comes from the files themselves (CueSound), and a data
// track reads as empty sectors, so that a mixed disc so written is played for its sound.
// Other paths come back as given.
QByteArray CdioSourcePath(const QByteArray& device, QString* why = nullptr);

// The cue sheet libcdio would read for device: the device itself, or the sheet of a data
// file's own name beside it; "" for none.
QString CueSheetFor(const QByteArray& device);

// cdio_open with any driver on CdioSourcePath(device); null when it cannot be opened.
CdIo_t* OpenCdio(const QByteArray& device);
