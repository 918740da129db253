#pragma once
// The per-user settings store as an OptionStore. It reads the file when it is made: make one
// for each run of reads that belong together, not one to keep.

#include "PlayerOptions.h"

#include <QList>
#include <QVariant>

#include <memory>
#include <utility>

OptionStore AppOptionStore();

// An option store whose writes wait for save(): the keys of one close or one confirmed
// dialog go to disk in one save, so that a kill leaves the old values or the new ones,
// never a mix of both.
class AppOptionDraft
{
public:
    AppOptionDraft();
    const OptionStore& store() const { return m_store; }
    // False when the store could not be saved; the user has been told, and the log says so.
    bool save() const;

private:
    std::shared_ptr<QList<std::pair<QString, QVariant>>> m_values;
    OptionStore m_store;
};
