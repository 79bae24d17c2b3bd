/*
 * Connects a settings provider to a page callback, tying both connections to the context's
 * lifetime.
 */
#include "providers/db_settings_watch.h"

#include <QObject>

void watchDbSettings(DbSettings::AppSettingsProvider& provider, QObject* context,
                     std::function<void(const std::optional<AppSettings>& record)> apply)
{
    auto show = [&provider, apply = std::move(apply)] {
        // Returning here leaves the page's last record in place during a reload.
        if (provider.loading())
            return;
        const std::optional<AppSettings>* record = provider.value();
        apply(record ? *record : std::nullopt);
    };
    QObject::connect(&provider, &AsyncProviderBase::stateChanged, context, show);
    // A reload starts only for readers; a watcher asks for it.
    QObject::connect(&provider, &AsyncProviderBase::invalidated, context, [&provider] { provider.ensureLoaded(); });
    provider.ensureLoaded();
    // Covers a provider that had already loaded and so has no change to announce.
    show();
}
