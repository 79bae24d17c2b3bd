#include "language_selector_view_model.h"

#include "app/app_context.h"
#include "providers/locale_notifier.h"

#include <QQmlEngine>

const QList<LanguageSelectorViewModel::Item>& LanguageSelectorViewModel::items()
{
    static const QList<Item> fixed{
        {QStringLiteral("fr"), QStringLiteral("🇫🇷"), QStringLiteral("Français")},
        {QStringLiteral("en"), QStringLiteral("🇬🇧"), QStringLiteral("English")},
    };
    return fixed;
}

LanguageSelectorViewModel::LanguageSelectorViewModel(QObject* parent) : QObject(parent) {}

void LanguageSelectorViewModel::componentComplete()
{
    if (AppContext* context = AppContext::of(qmlEngine(this)))
        attach(*context);
}

void LanguageSelectorViewModel::attach(AppContext& context)
{
    LocaleNotifier* locale = context.localeProvider();
    m_setInterfaceLocale = [locale](const QString& code) { locale->setLocale(code); };
}

void LanguageSelectorViewModel::setRecordLocale(const std::optional<QString>& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    emit changed();
}

void LanguageSelectorViewModel::setOperations(Apply writeRecordLocale, Apply setInterfaceLocale)
{
    m_writeRecordLocale = std::move(writeRecordLocale);
    m_setInterfaceLocale = std::move(setInterfaceLocale);
}

int LanguageSelectorViewModel::currentIndex() const
{
    if (!m_locale)
        return -1;
    for (int i = 0; i < items().size(); ++i)
        if (items()[i].code == *m_locale)
            return i;
    return -1;
}

QStringList LanguageSelectorViewModel::itemTexts()
{
    QStringList texts;
    for (const Item& item : items())
        texts << item.flag + QStringLiteral("  ") + item.name;
    return texts;
}

QString LanguageSelectorViewModel::displayText() const
{
    const int index = currentIndex();
    if (index >= 0)
        return itemTexts()[index];
    // A language the selector does not offer shows as its code until the user picks one.
    return m_locale ? m_locale->toUpper() : QString();
}

void LanguageSelectorViewModel::choose(int index)
{
    if (!m_locale || index < 0 || index >= items().size())
        return;
    const QString& code = items()[index].code;
    if (m_writeRecordLocale)
        m_writeRecordLocale(code);
    if (m_setInterfaceLocale)
        m_setInterfaceLocale(code);
}
