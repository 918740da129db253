#include "DefinitionRecord.h"

#include "ModIniFile.h"

namespace {

QHash<QString, QString> byPlace(const QVector<ButtonIniEntry> &entries, QString (*place)(const ButtonIniEntry &))
{
    QHash<QString, QString> values;
    for (const ButtonIniEntry &entry : entries)
        values.insert(place(entry), entry.value);
    return values;
}

}  // namespace

QString DefinitionRecord::place(const ButtonIniEntry &entry)
{
    // Sections and keys of an INI file are found without regard to case.
    return (entry.section + u'\n' + entry.key).toCaseFolded();
}

void DefinitionRecord::read(const QString &file, const QVector<ButtonIniEntry> &laidOut, bool fromElsewhere)
{
    m_fromElsewhere = fromElsewhere;
    m_laidOut = byPlace(laidOut, place);
    m_filed.clear();
    const IniEntries filed(file);
    for (const ButtonIniEntry &entry : laidOut) {
        // A value the file lacks is written as the canvas has it.
        const QString text = filed.read(entry.section, entry.key);
        if (!text.isEmpty())
            m_filed.insert(place(entry), text);
    }
}

void DefinitionRecord::saved(const QVector<ButtonIniEntry> &laidOut, const QVector<ButtonIniEntry> &written)
{
    m_fromElsewhere = false;
    m_laidOut = byPlace(laidOut, place);
    m_filed = byPlace(written, place);
}

QVector<ButtonIniEntry> DefinitionRecord::toWrite(const QVector<ButtonIniEntry> &now) const
{
    QVector<ButtonIniEntry> entries = now;
    for (ButtonIniEntry &entry : entries) {
        // What the canvas takes from the open picture is written as the picture has it: a
        // definition made for another picture (an imported one) would give it that one's size.
        if (entry.fromPicture)
            continue;
        const QString at = place(entry);
        const auto filed = m_filed.constFind(at);
        if (filed != m_filed.constEnd() && m_laidOut.value(at) == entry.value)
            entry.value = *filed;
    }
    return entries;
}

bool DefinitionRecord::changedSince(const QVector<ButtonIniEntry> &now) const
{
    if (m_fromElsewhere)
        return true;
    for (const ButtonIniEntry &entry : now) {
        const auto was = m_laidOut.constFind(place(entry));
        if (was == m_laidOut.constEnd() || *was != entry.value)
            return true;
    }
    return false;
}
