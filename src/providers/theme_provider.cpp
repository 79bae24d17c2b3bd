/*
 * Keeps the current appearance in memory and mirrors changes to the preference store; each public
 * operation loads the stored values first, then works on the resulting state.
 */
#include "providers/theme_provider.h"

#include "platform/preference_store.h"
#include "providers/stored_appearance.h"

#include <utility>

ThemeNotifier::ThemeNotifier(std::shared_ptr<PreferenceStore> preferences, QObject* parent)
    : QObject(parent), m_preferences(std::move(preferences)), m_state(AppTheme::defaultTheme())
{
    QMetaObject::invokeMethod(this, &ThemeNotifier::ensureLoaded, Qt::QueuedConnection);
}

void ThemeNotifier::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before the read, so a failed one is not tried again and the defaults stay.
    m_loaded = true;
    const Result<AppTheme> stored = StoredAppearance::read(*m_preferences);
    if (stored.ok())
        replaceState(stored.value());
}

void ThemeNotifier::replaceState(const AppTheme& next)
{
    if (next == m_state)
        return;
    const AppTheme previous = std::exchange(m_state, next);
    emit stateChanged(previous, m_state);
}

void ThemeNotifier::setPrimaryColor(const QColor& color)
{
    ensureLoaded();
    const quint32 argb = color.rgba();
    replaceState(m_state.copyWith(argb));
    m_preferences->setInt(StoredAppearance::kPrimaryColor, qint64(argb));
}

void ThemeNotifier::setDarkMode(bool dark)
{
    ensureLoaded();
    replaceState(m_state.copyWith(std::nullopt, dark));
    m_preferences->setBool(StoredAppearance::kIsDarkMode, dark);
}

void ThemeNotifier::toggleDarkMode()
{
    // Needed although setDarkMode() loads too, because its argument is computed first. With dark
    // mode stored as true and nothing loaded yet, the default flag would be negated instead of the
    // stored one.
    ensureLoaded();
    setDarkMode(!m_state.isDarkMode);
}

void ThemeNotifier::resetToDefaults()
{
    ensureLoaded();
    for (const QLatin1String key : StoredAppearance::kKeys)
        m_preferences->remove(key);
    replaceState(AppTheme::defaultTheme());
}
