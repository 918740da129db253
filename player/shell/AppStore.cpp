#include "AppStore.h"

#include "ModTools.h"
#include "SettingsStore.h"

OptionStore AppOptionStore()
{
    // One batch for all the reads of this store: a dialog reads dozens of options at once,
    // and opening the file for each of them was a good part of the player's start.
    auto batch = std::make_shared<SettingsStore::Batch>(AppCompany(), AppProduct());
    return {[batch](const QString& key, const QString& def) { return batch->get(key, def); },
            [](const QString& key, const QString& value) { SaveAppSetting(key, value); }};
}

AppOptionDraft::AppOptionDraft()
    : m_values(std::make_shared<QList<std::pair<QString, QVariant>>>()),
      m_store{AppOptionStore().get,
              [values = m_values](const QString& key, const QString& value) { values->append({key, value}); }}
{
}

bool AppOptionDraft::save() const
{
    // The log keeps a failure too: the user may be gone by the time the box would be read.
    if (SaveAppSettings(*m_values)) return true;
    WriteLog(QStringLiteral("無法儲存設定:") + SettingsStore::fileName(AppCompany(), AppProduct()));
    return false;
}
