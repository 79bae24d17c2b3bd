#pragma once

#include "providers/settings_provider.h"

#include <functional>
#include <optional>

class QObject;

// Follows the settings row of the local store for a page: `apply` runs with the record once
// it has loaded, and again after every reload; nothing when there is no row or the store
// failed. While a reload runs the page keeps showing the record it had, so a write does not
// flicker. Nothing runs once `context` is destroyed.
void watchDbSettings(DbSettings::AppSettingsProvider& provider, QObject* context,
                     std::function<void(const std::optional<AppSettings>& record)> apply);
