#include "translation_management_view_model.h"

#include "app/app_context.h"
#include "providers/locale_notifier.h"
#include "providers/translation_lookup.h"

#include <QQmlEngine>
#include <QVariantMap>

TranslationManagementViewModel::TranslationManagementViewModel(QObject* parent) : QObject(parent) {}

void TranslationManagementViewModel::classBegin()
{
    if (AppContext* context = AppContext::of(qmlEngine(this)))
        attach(*context);
}

void TranslationManagementViewModel::attach(AppContext& context)
{
    LocaleNotifier* locale = context.localeProvider();
    TranslationLookup* lookup = context.translationsProvider();
    setTranslate([lookup](const QString& key, const QString& fallback) { return lookup->t(key, fallback); });
    setSetLocale([locale](const QString& code, QObject*, std::function<void(bool)> done) {
        done(locale->setLocale(code).ok());
    });
    setLanguages(TranslationService::availableLanguages(), locale->state());
    connect(locale, &LocaleNotifier::stateChanged, this,
            [this](const QString&, const QString& next) { setLanguages(m_languages, next); });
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
    if (!m_setLocale)
        return;
    QString name = code;
    for (const LanguageOption& language : m_languages)
        if (language.code == code)
            name = language.name;
    m_setLocale(code, this, [this, name](bool applied) {
        if (!applied)
            return;
        const QString fallback = QStringLiteral("Langue changée en ") + name;
        emit messageRequested(m_translate ? m_translate(QStringLiteral("language_changed"), fallback) : fallback);
    });
}
