/*
 * Joins the separate services into one view of the options and settings. Reading starts from the
 * options file and lets the running services override it; saving switches the services first and
 * writes the file last.
 */
#include "services/app_services.h"

#include "net/notify/connection_notifier.h"
#include "services/background_mode.h"
#ifdef PELINOR_HISTORY
#include "core/history/history_store.h"
#endif

namespace {
// The pointers travel by value: the bundle a screen called through may be gone by the
// time the file write completes.
QCoro::Task<> applyAndSave(NetworkEngine *engine, SettingsStore *store, Settings settings)
{
    // Must come before the save, which moves the settings away; it also puts them in force whether
    // or not the write succeeds.
    engine->updateSettings(settings);
    co_await store->save(std::move(settings));
}
} // namespace

QCoro::Task<> AppServices::saveSettings(Settings settings) const
{
    return applyAndSave(engine, store, std::move(settings));
}

LocalOptions AppServices::currentOptions() const
{
    LocalOptions options = this->options ? this->options->load() : LocalOptions();
#ifdef PELINOR_HISTORY
    if (history)
        options.historyDays = history->retentionDays();
#endif
    if (notifier)
        options.notifications = notifier->enabled();
    if (background)
        options.keepMonitoring = background->keepMonitoring();
    return options;
}

bool AppServices::saveOptions(const LocalOptions &options) const
{
#ifdef PELINOR_HISTORY
    if (history)
        history->setRetentionDays(options.historyDays);
#endif
    if (notifier)
        notifier->setEnabled(options.notifications);
    if (background)
        background->setKeepMonitoring(options.keepMonitoring);
    // The services are already switched here, so a missing store or a failed write returns false
    // without undoing anything.
    return this->options && this->options->save(options);
}
