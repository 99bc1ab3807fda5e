#pragma once

#include "core/models/settings.h"

#include <QCoroTask>
#include <QString>

#include <stdexcept>

// Raised by SettingsStore::save when the new file could not be put in place.
class SettingsSaveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Reads and writes settings.json in the per-user data directory. Reading never fails:
// anything wrong with the file gives the default settings and leaves the file alone.
// Writing replaces the file in one step through settings.json.tmp, which is always
// created new.
class SettingsStore
{
public:
    // An empty `dataDir` keeps nothing: load() gives the defaults and save() fails.
    explicit SettingsStore(const QString &dataDir);

    QString file() const { return m_file; }

    QCoro::Task<Settings> load();
    // Completes when the new file is in place; throws SettingsSaveError otherwise.
    QCoro::Task<> save(Settings settings);

private:
    void saveNow(const Settings &settings);
    void keepUnreadableFileAside();

    QString m_file;
    // A file that exists but could not be opened or parsed is kept as settings.json.bad
    // before the first save replaces it: it may hold the only record of the user's DNS
    // servers.
    bool m_unreadableFileOnDisk = false;
};
