#include "CueSound.h"

#include "CdioOpen.h"
#include "CueSheet.h"
#include "StreamCallbacks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtEndian>

#include <mpv/stream_cb.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr char kProtocol[] = "pelloran-cdsound";
constexpr int kHeaderBytes = 44;

// The wave header of CD sound: 44.1 kHz, 16-bit little-endian samples, two channels.
QByteArray waveHeader(qint64 dataBytes)
{
    QByteArray header(kHeaderBytes, '\0');
    char *at = header.data();
    const auto put32 = [&](int offset, quint32 value) { qToLittleEndian(value, at + offset); };
    const auto put16 = [&](int offset, quint16 value) { qToLittleEndian(value, at + offset); };
    std::memcpy(at, "RIFF", 4);
    put32(4, quint32(36 + dataBytes));
    std::memcpy(at + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 2);
    put32(24, 44100);
    put32(28, 44100 * 4);
    put16(32, 4);
    put16(34, 16);
    std::memcpy(at + 36, "data", 4);
    put32(40, quint32(dataBytes));
    return header;
}

// A run of the stream's bytes that lies in one file.
struct Piece {
    QString path;
    qint64 offset = 0;  // in the file
    qint64 bytes = 0;
};

// One open stream: the header, then the pieces one after another.
class SoundStream {
public:
    SoundStream(QList<Piece> pieces, qint64 dataBytes) : m_header(waveHeader(dataBytes)), m_pieces(std::move(pieces))
    {
        m_size = kHeaderBytes + dataBytes;
    }

    int64_t read(char *buffer, uint64_t wanted)
    {
        int64_t done = 0;
        while (done < int64_t(wanted) && m_position < m_size) {
            const int64_t got = readSome(buffer + done, int64_t(wanted) - done);
            if (got <= 0)
                return done > 0 ? done : -1;
            done += got;
            m_position += got;
        }
        return done;
    }

    int64_t seek(int64_t offset)
    {
        if (offset < 0 || offset > m_size)
            return MPV_ERROR_GENERIC;
        m_position = offset;
        return offset;
    }

    int64_t size() const { return m_size; }

private:
    // Bytes from the place the stream stands, up to the end of the header or piece it is in.
    int64_t readSome(char *buffer, int64_t wanted)
    {
        if (m_position < kHeaderBytes) {
            const int64_t count = std::min<int64_t>(wanted, kHeaderBytes - m_position);
            std::memcpy(buffer, m_header.constData() + m_position, size_t(count));
            return count;
        }
        qint64 start = kHeaderBytes;
        for (int i = 0; i < m_pieces.size(); ++i) {
            const Piece &piece = m_pieces[i];
            if (m_position >= start + piece.bytes) {
                start += piece.bytes;
                continue;
            }
            if (m_open != i) {
                m_file.close();
                m_file.setFileName(piece.path);
                m_open = m_file.open(QIODevice::ReadOnly) ? i : -1;
            }
            const qint64 inPiece = m_position - start;
            if (m_open != i || !m_file.seek(piece.offset + inPiece))
                return -1;
            return m_file.read(buffer, std::min<qint64>(wanted, piece.bytes - inPiece));
        }
        return -1;
    }

    QByteArray m_header;
    QList<Piece> m_pieces;
    qint64 m_size = 0;
    qint64 m_position = 0;
    QFile m_file;
    int m_open = -1;
};

// The sheet behind a location: "pelloran-cdsound://<sheet path, percent-encoded>".
QString sheetOf(const QByteArray &location)
{
    const QByteArray prefix = QByteArray(kProtocol) + "://";
    return location.startsWith(prefix) ? QFile::decodeName(QByteArray::fromPercentEncoding(location.mid(prefix.size())))
                                       : QString();
}

// The disc's sound as runs of its files, from the first audio sector to the last.
QList<Piece> soundPieces(const CueSheet &sheet)
{
    QList<Piece> pieces;
    const qint64 from = sheet.soundStart(), to = sheet.soundEnd();
    for (const CueSheet::File &file : sheet.files()) {
        const qint64 first = std::max(from, file.firstFrame), end = std::min(to, file.firstFrame + file.frames());
        if (first < end)
            pieces.append({file.path, file.offset + (first - file.firstFrame) * CueSheet::FrameBytes,
                           (end - first) * CueSheet::FrameBytes});
    }
    return pieces;
}

int openStream(void *, char *uri, mpv_stream_cb_info *info)
{
    const QString cue = sheetOf(QByteArray(uri));
    // Checked again: the files may have changed since the location was made.
    const CueSheet sheet = cue.isEmpty() ? CueSheet() : CueSheet::load(cue);
    if (cue.isEmpty() || !sheet.isValid() || sheet.isOneRawFile())
        return MPV_ERROR_LOADING_FAILED;
    const qint64 bytes = (sheet.soundEnd() - sheet.soundStart()) * CueSheet::FrameBytes;
    handStreamToEngine(std::make_unique<SoundStream>(soundPieces(sheet), bytes), info);
    return 0;
}

} // namespace

namespace CueSound {

void registerOn(mpv_handle *mpv) { mpv_stream_cb_add_ro(mpv, kProtocol, nullptr, openStream); }

QByteArray locationFor(const QByteArray &device)
{
    const QString cue = CueSheetFor(device);
    const CueSheet sheet = cue.isEmpty() ? CueSheet() : CueSheet::load(cue);
    if (cue.isEmpty() || !sheet.isValid() || sheet.isOneRawFile())
        return {};
    return QByteArray(kProtocol) + "://" + QFile::encodeName(cue).toPercentEncoding();
}

int open(const QByteArray &location, mpv_stream_cb_info *info)
{
    QByteArray uri = location;
    return openStream(nullptr, uri.data(), info);
}

} // namespace CueSound
