/*
 * Keeps the stored language, the translation service and the published code in step; construction
 * and setLocale share apply.
 */
#include "providers/locale_notifier.h"

#include "platform/preference_store.h"
#include "providers/translation_provider.h"
#include "services/translation_service.h"

LocaleNotifier::LocaleNotifier(PreferenceStore& preferences, TranslationService& service, QObject* parent)
    : QObject(parent), m_preferences(preferences), m_service(service), m_state(QStringLiteral("fr"))
{
    apply(storedLocale(m_preferences));
}

Result<void> LocaleNotifier::setLocale(const QString& code)
{
    // Written first, so a refused write leaves the service and the state as they were.
    Result<void> written = m_preferences.setString(kLocalePreferenceKey, code);
    if (!written)
        return written;
    apply(code);
    return written;
}

void LocaleNotifier::apply(const QString& code)
{
    // Set even when the code is unchanged: a stored "fr" equals the initial state, yet the service
    // must still receive it.
    m_service.setCurrentLanguage(code);
    if (code == m_state)
        return;
    const QString previous = std::exchange(m_state, code);
    emit stateChanged(previous, m_state);
}
