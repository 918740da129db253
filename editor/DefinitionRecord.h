#pragma once
// What the open panel's definition file held and what the canvas made of it when it was
// read or last saved: a save writes back, as the file had it, every entry the user did not
// change (values the canvas does not show as stored, such as a time label's height, and
// numbers spelt in another way), and the editor knows whether there is work to save.

#include "ModButtonIni.h"

#include <QHash>
#include <QString>
#include <QVector>

class DefinitionRecord
{
public:
    // The definition file was read and laid out on the canvas as `laidOut`. `fromElsewhere`:
    // it is not the file a save writes (an imported definition), so the canvas holds work to
    // save until it is saved.
    void read(const QString &file, const QVector<ButtonIniEntry> &laidOut, bool fromElsewhere = false);
    // `written` went to the file, made from the canvas's `laidOut`.
    void saved(const QVector<ButtonIniEntry> &laidOut, const QVector<ButtonIniEntry> &written);

    // The entries a save of the canvas's `now` writes; those from the open picture as it has them.
    QVector<ButtonIniEntry> toWrite(const QVector<ButtonIniEntry> &now) const;
    // Whether `now` differs from the canvas as it was read or last saved.
    bool changedSince(const QVector<ButtonIniEntry> &now) const;

private:
    static QString place(const ButtonIniEntry &entry);

    QHash<QString, QString> m_laidOut;  // by section and key, case-folded
    QHash<QString, QString> m_filed;
    bool m_fromElsewhere = false;
};
