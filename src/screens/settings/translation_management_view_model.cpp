#include "screens/settings/translation_management_view_model.h"

#include "core/view_model_binders.h"
#include "providers/locale_notifier.h"
#include "providers/translation_lookup.h"

#include <QVariantMap>

TranslationManagementViewModel::TranslationManagementViewModel(QObject* parent) : QObject(parent) {}

TranslationManagementViewModel::TranslationManagementViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void TranslationManagementViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void TranslationManagementViewModel::setServices(Services services)
{
    m_services = services;
    if (LocaleNotifier* locale = services.locale) {
        setLanguages(TranslationService::availableLanguages(), locale->state());
        connect(locale, &LocaleNotifier::stateChanged, this,
                [this](const QString&, const QString& next) { setLanguages(m_languages, next); });
    }
}

void TranslationManagementViewModel::setLanguages(const QList<LanguageOption>& available, const QString& currentCode)
{
    m_languages = available;
    m_currentCode = currentCode;
    emit languagesChanged();
}

QVariantList TranslationManagementViewModel::languages() const
{
    QVariantList list;
    for (const LanguageOption& language : m_languages) {
        list << QVariantMap{
            {QStringLiteral("code"), language.code},
            {QStringLiteral("name"), language.name},
            {QStringLiteral("flag"), language.flag},
            {QStringLiteral("selected"), language.code == m_currentCode},
        };
    }
    return list;
}

void TranslationManagementViewModel::choose(const QString& code)
{
    if (!m_services.locale)
        return;
    QString name = code;
    for (const LanguageOption& language : m_languages)
        if (language.code == code)
            name = language.name;
    if (!m_services.locale->setLocale(code).ok())
        return;
    const QString fallback = QStringLiteral("Langue changée en ") + name;
    emit messageRequested(m_services.translations
                              ? m_services.translations->t(QStringLiteral("language_changed"), fallback)
                              : fallback);
}
