#include "app_services.h"

namespace {
// The pointers travel by value: the bundle a screen called through may be gone by the
// time the file write completes.
QCoro::Task<> applyAndSave(NetworkEngine *engine, SettingsStore *store, Settings settings)
{
    engine->updateSettings(settings);
    co_await store->save(std::move(settings));
}
} // namespace

QCoro::Task<> AppServices::saveSettings(Settings settings) const
{
    return applyAndSave(engine, store, std::move(settings));
}
