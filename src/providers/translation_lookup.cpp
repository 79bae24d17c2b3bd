/*
 * Forwards label lookups to the translation service and gives the locale holder's state as the
 * language, relaying its change signal as languageChanged; no text is cached here.
 */
#include "providers/translation_lookup.h"

#include "providers/locale_notifier.h"
#include "services/translation_service.h"

#include <QJSEngine>

TranslationLookup::TranslationLookup(const TranslationService& service, LocaleNotifier& locale, QObject* parent)
    : QObject(parent), m_service(service), m_locale(locale), m_translator(service, this)
{
    // m_translator is a member of this object, so the QML engine must not delete it during garbage
    // collection.
    QJSEngine::setObjectOwnership(&m_translator, QJSEngine::CppOwnership);
    connect(&m_locale, &LocaleNotifier::stateChanged, this, &TranslationLookup::languageChanged);
}

QString TranslationLookup::t(QStringView key) const
{
    return m_service.t(key);
}

QString TranslationLookup::t(QStringView key, const QString& fallback) const
{
    return m_service.t(key, fallback);
}

QString TranslationLookup::language() const
{
    return m_locale.state();
}
