#include "LibraryLedger.h"

#include "SafeFile.h"

#include <QJsonDocument>
#include <QJsonObject>

LibraryLedger::LibraryLedger(const QString& folder)
    : m_path(folder + u'/' + FileName)
{
    const QJsonObject owners = QJsonDocument::fromJson(SafeFile::read(m_path)).object();
    for (auto it = owners.begin(); it != owners.end(); ++it)
        m_owners.insert(it.key(), it.value().toString());
}

bool LibraryLedger::record(const QString& entry, const QString& owner)
{
    if (m_owners.value(entry) == owner)
        return true;
    m_owners.insert(entry, owner);
    return write();
}

bool LibraryLedger::forget(const QStringList& entries)
{
    qsizetype dropped = 0;
    for (const QString& entry : entries)
        dropped += m_owners.remove(entry);
    return dropped == 0 || write();
}

bool LibraryLedger::write() const
{
    QJsonObject owners;
    for (auto it = m_owners.cbegin(); it != m_owners.cend(); ++it)
        owners.insert(it.key(), it.value());
    // Not synced song by song, as the song files themselves.
    return SafeFile::write(m_path, QJsonDocument(owners).toJson(), false);
}
