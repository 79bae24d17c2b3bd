/*
 * Turns the stored language preference into the service's current language, through a provider
 * that completes before its task returns.
 */
#include "providers/translation_provider.h"

#include "platform/preference_store.h"
#include "services/translation_service.h"

QString storedLocale(const PreferenceStore& preferences)
{
    const Result<std::optional<QString>> stored = preferences.getString(kLocalePreferenceKey);
    if (stored.ok() && stored.value())
        return *stored.value();
    return QStringLiteral("fr");
}

std::unique_ptr<AsyncProvider<void>> makeTranslationServiceProvider(const PreferenceStore& preferences,
                                                                    TranslationService& service)
{
    // Both references are captured, so the preference store and the service must outlive the
    // provider.
    return std::make_unique<AsyncProvider<void>>([&preferences, &service](AsyncProvider<void>::Completion done) {
        service.setCurrentLanguage(storedLocale(preferences));
        done(Result<void>::success());
    });
}
