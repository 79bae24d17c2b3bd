/*
 * Holds the preference-backed settings, loading them once and publishing each change as a whole
 * record. The constructor queues the load, and setLockTimeout runs it early if needed; both paths
 * end in replaceState, where the record is swapped and announced. The reading fills a local
 * record, so a failed one leaves the current state untouched.
 */
#include "providers/app_settings_prefs_provider.h"

#include "platform/preference_store.h"
#include "providers/preference_reader.h"
#include "providers/stored_appearance.h"

#include <utility>

namespace PrefsSettings {

namespace {
constexpr QLatin1String kBackgroundImagePath{"plenora_background_image_path"};
constexpr QLatin1String kLogoPath{"plenora_logo_path"};
constexpr QLatin1String kLoginLogoVariant{"plenora_login_logo_variant"};
constexpr QLatin1String kDisplayUsername{"plenora_display_username"};
constexpr QLatin1String kLocale{"plenora_locale"};
constexpr QLatin1String kLockTimeoutMinutes{"plenora_lock_timeout_minutes"};

Result<AppSettingsState> readStoredSettings(const PreferenceStore& store)
{
    // The appearance keys belong to the same stored settings: a wrong-typed one ends this
    // reading like any other, though their values are ThemeNotifier's.
    const Result<AppTheme> appearance = StoredAppearance::read(store);
    // Checked before the other keys are read, so an appearance error is the one returned.
    if (!appearance.ok())
        return Error{appearance.error()};

    // Starts from the member defaults; absent keys keep them, for example a delay of 20 minutes.
    AppSettingsState state;
    PreferenceReader reader(store);
    reader.readOptionalText(kBackgroundImagePath, state.backgroundImagePath);
    reader.readOptionalText(kLogoPath, state.logoPath);
    reader.readText(kLoginLogoVariant, state.loginLogoVariant);
    reader.readOptionalText(kDisplayUsername, state.displayUsername);
    reader.readText(kLocale, state.locale);
    reader.readInt(kLockTimeoutMinutes, state.lockTimeoutMinutes);
    if (!reader.ok())
        return Error{reader.error()};
    return state;
}
} // namespace

AppSettingsNotifier::AppSettingsNotifier(std::shared_ptr<PreferenceStore> preferences, QObject* parent)
    : QObject(parent), m_preferences(std::move(preferences))
{
    // Queued, so the read waits for the event loop and listeners can connect first.
    QMetaObject::invokeMethod(this, &AppSettingsNotifier::ensureLoaded, Qt::QueuedConnection);
}

void AppSettingsNotifier::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before reading: a failed read is not repeated, and a listener that calls setLockTimeout
    // during the notification does not start a second one.
    m_loaded = true;
    const Result<AppSettingsState> stored = readStoredSettings(*m_preferences);
    if (stored.ok())
        replaceState(stored.value());
}

void AppSettingsNotifier::replaceState(const AppSettingsState& next)
{
    if (next == m_state)
        return;
    // The new record is in place before the signal, so listeners calling state() already see it.
    const AppSettingsState previous = std::exchange(m_state, next);
    emit stateChanged(previous, m_state);
}

bool AppSettingsNotifier::setLockTimeout(int minutes)
{
    // Without this, a call before the queued load would publish the defaults of the other fields
    // beside the new delay.
    ensureLoaded();
    if (!m_preferences->setInt(kLockTimeoutMinutes, minutes).ok())
        return false;
    AppSettingsState next = m_state;
    next.lockTimeoutMinutes = minutes;
    replaceState(next);
    return true;
}

} // namespace PrefsSettings
