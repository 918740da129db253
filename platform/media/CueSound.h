#pragma once

#include <QByteArray>

struct mpv_handle;
struct mpv_stream_cb_info;

// The sound of a disc image whose tracks lie in several files (one file per track, as many
// rippers write them) or in wave files, handed to libmpv as one stream, as a drive reads a disc's sound: the
// audio sectors from the first audio track's start to the last one's end, each taken from the
// file that holds it, behind a wave header. Nothing is copied: the files are read as played.
namespace CueSound {

// Lets the engine open the locations below; once for each new engine.
void registerOn(mpv_handle *mpv);

// The location of the sound of the disc image at device when its sheet (checked whole)
// names several files or wave files; empty for any other device, whose sound libcdio reads.
QByteArray locationFor(const QByteArray &device);

// Opens a location as libmpv does: 0 with info filled in, or an mpv error code.
int open(const QByteArray &location, mpv_stream_cb_info *info);

} // namespace CueSound
