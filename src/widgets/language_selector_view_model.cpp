#include "language_selector_view_model.h"

#include "app/app_context.h"
#include "db_settings_watch.h"
#include "providers/locale_notifier.h"
#include "providers/settings_provider.h"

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

void LanguageSelectorViewModel::classBegin()
{
    if (AppContext* context = AppContext::of(qmlEngine(this)))
        attach(*context);
}

void LanguageSelectorViewModel::attach(AppContext& context)
{
    LocaleNotifier* locale = context.localeProvider();
    DbSettings::AppSettingsNotifier* writer = context.appSettingsNotifierProvider();
    // The whole record: a choice writes a copy of it with another language.
    auto record = std::make_shared<std::optional<AppSettings>>();
    watchDbSettings(*context.dbAppSettingsProvider(), this, [this, record](const std::optional<AppSettings>& next) {
        *record = next;
        setRecordLocale(next ? std::optional<QString>(next->locale) : std::nullopt);
    });
    connect(writer, &DbSettings::AppSettingsNotifier::stateChanged, this,
            [this](const DbSettings::AppSettingsWriteState&, const DbSettings::AppSettingsWriteState& next) {
                if (next.status == DbSettings::AppSettingsWriteState::Status::Failed)
                    writeFailed();
            });
    m_writeRecordLocale = [writer, record](const QString& code) {
        if (*record)
            writer->updateSettings((*record)->copyWith(code));
    };
    m_setInterfaceLocale = [locale](const QString& code) { locale->setLocale(code); };
}

void LanguageSelectorViewModel::setRecordLocale(const std::optional<QString>& locale)
{
    if (locale == m_locale && !m_pending)
        return;
    m_locale = locale;
    m_pending.reset();
    emit changed();
}

void LanguageSelectorViewModel::writeFailed()
{
    if (!m_pending)
        return;
    m_pending.reset();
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
    const QString& shown = m_pending ? *m_pending : *m_locale;
    for (int i = 0; i < items().size(); ++i)
        if (items()[i].code == shown)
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
    m_pending = code;
    emit changed();
    if (m_writeRecordLocale)
        m_writeRecordLocale(code);
    if (m_setInterfaceLocale)
        m_setInterfaceLocale(code);
}
