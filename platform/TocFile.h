#pragma once
// A disc image's cdrdao table of contents, read whole and checked before libcdio sees it.
// libcdio's reader writes past its track table after 99 tracks, breaks on a table without
// tracks or on a track without its kind, and opens the files a table names from the current
// folder, not the table's: so libcdio is only ever given a checked copy that names each file
// by where it was found (withFullPaths).

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class TocFile {
public:
    // Where a file the table names is; "" when it is missing or cannot be read.
    using Locate = std::function<QString(const QString &name)>;

    // Reads a table's bytes, its files found by locate. A table without a byte-order mark
    // names its files in code page 950 or, where they are found so, in UTF-8.
    static TocFile read(const QByteArray &text, const Locate &locate);
    // The table at path, the files it names looked for from its own folder.
    static TocFile load(const QString &path);

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    int tracks() const { return m_tracks; }
    const QStringList &paths() const { return m_paths; }
    // The table as it was, each file named by its full path (the mark dropped).
    const QByteArray &withFullPaths() const { return m_copy; }

private:
    bool fail(const QString &why);
    bool readWord(const QByteArray &word, const QByteArray &previous);
    bool addFile(const QByteArray &name, bool utf8, const Locate &locate);

    int m_tracks = 0;
    QStringList m_paths;
    QByteArray m_copy;
    QString m_error;
};
