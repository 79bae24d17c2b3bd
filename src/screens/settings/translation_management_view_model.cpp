#include "screens/settings/translation_management_view_model.h"

#include "core/view_model_binders.h"
#include "providers/locale_notifier.h"
#include "providers/translation_lookup.h"
#include "screens/settings/language_card.h"

TranslationManagementViewModel::TranslationManagementViewModel(QObject* parent)
    : QObject(parent), m_cards(new GadgetListModel(LanguageCard::staticMetaObject, this))
{
}

TranslationManagementViewModel::TranslationManagementViewModel(Services services, QObject* parent)
    : TranslationManagementViewModel(parent)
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
        // Only the current code moves on a change of locale; the list read at binding time is
        // passed back in unchanged.
        connect(locale, &LocaleNotifier::stateChanged, this,
                [this](const QString&, const QString& next) { setLanguages(m_languages, next); });
    }
}

void TranslationManagementViewModel::setLanguages(const QList<LanguageOption>& available, const QString& currentCode)
{
    m_languages = available;
    QList<LanguageCard> cards;
    for (const LanguageOption& language : available)
        cards.append({language.code, language.name, language.flag, language.code == currentCode});
    m_cards->setRows(cards);
}

void TranslationManagementViewModel::choose(const QString& code)
{
    if (!m_services.locale)
        return;
    // A code that is not in the list stands in for its own name in the message.
    QString name = code;
    for (const LanguageOption& language : m_languages)
        if (language.code == code)
            name = language.name;
    // A refused change ends here without a message. The selected mark is not touched in this
    // method; it follows the notifier's stateChanged.
    if (!m_services.locale->setLocale(code).ok())
        return;
    const QString fallback = QStringLiteral("Langue changée en ") + name;
    emit messageRequested(m_services.translations
                              ? m_services.translations->t(QStringLiteral("language_changed"), fallback)
                              : fallback);
}
