/*
 * Keeps the record's language and a choice still being written apart, and shows the choice while
 * there is one. A choice goes out to the settings writer and the interface locale; a record update
 * or a failed write then clears it. Each of these changes emits changed(), on which bindings read
 * the index and text again.
 */
#include "widgets/language_selector_view_model.h"

#include "core/view_model_binders.h"
#include "providers/db_settings_watch.h"
#include "providers/locale_notifier.h"

const QList<LanguageSelectorViewModel::Item>& LanguageSelectorViewModel::items()
{
    static const QList<Item> fixed{
        {QStringLiteral("fr"), QStringLiteral("🇫🇷"), QStringLiteral("Français")},
        {QStringLiteral("en"), QStringLiteral("🇬🇧"), QStringLiteral("English")},
    };
    return fixed;
}

LanguageSelectorViewModel::LanguageSelectorViewModel(QObject* parent) : QObject(parent) {}

LanguageSelectorViewModel::LanguageSelectorViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void LanguageSelectorViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void LanguageSelectorViewModel::setServices(Services services)
{
    m_services = services;
    if (services.record) {
        watchDbSettings(*services.record, this, [this](const std::optional<AppSettings>& record) {
            // Stored before changed() goes out, so a choice made in response already copies the
            // new record.
            m_record = record;
            setRecordLocale(record ? std::optional<QString>(record->locale) : std::nullopt);
        });
    }
    if (services.writer) {
        connect(services.writer, &DbSettings::AppSettingsNotifier::stateChanged, this,
                [this](const DbSettings::AppSettingsWriteState&, const DbSettings::AppSettingsWriteState& next) {
                    if (next.status == DbSettings::AppSettingsWriteState::Status::Failed)
                        writeFailed();
                });
    }
}

void LanguageSelectorViewModel::setRecordLocale(const std::optional<QString>& locale)
{
    // An unchanged language still counts while a choice is pending: a record that stays "fr" must
    // replace a pending "en".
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

int LanguageSelectorViewModel::currentIndex() const
{
    if (!m_locale)
        return -1;
    // A record in "de" matches no item and gives -1, so displayText() falls back to "DE".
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
    // Set before the write starts, so that a failure reported during the call finds a choice to
    // clear.
    m_pending = code;
    emit changed();
    if (m_services.writer && m_record)
        m_services.writer->updateSettings(m_record->copyWith(code));
    if (m_services.locale)
        m_services.locale->setLocale(code);
}
