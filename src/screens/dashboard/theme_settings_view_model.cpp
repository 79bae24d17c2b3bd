#include "theme_settings_view_model.h"

#include "app/app_context.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/locale_notifier.h"
#include "providers/theme_provider.h"

#include <QColor>
#include <QQmlEngine>
#include <QVariantMap>

namespace {

const QStringList kLockLabels{
    QStringLiteral("5 minutes"), QStringLiteral("10 minutes"), QStringLiteral("20 minutes"),
    QStringLiteral("45 minutes"), QStringLiteral("1 heure"), QStringLiteral("24 heures"),
    QStringLiteral("48 heures"), QStringLiteral("72 heures"), QStringLiteral("Jamais"),
};

} // namespace

const QList<quint32>& ThemeSettingsViewModel::swatchColors()
{
    static const QList<quint32> colors{0xFF0052CC, 0xFF6554C0, 0xFF00B8D9, 0xFF36B37E,
                                       0xFFFF5630, 0xFFFFAB00, 0xFFE91E63, 0xFF9C27B0};
    return colors;
}

const QList<int>& ThemeSettingsViewModel::lockMinutes()
{
    static const QList<int> minutes{5, 10, 20, 45, 60, 1440, 2880, 4320, -1};
    return minutes;
}

ThemeSettingsViewModel::ThemeSettingsViewModel(QObject* parent) : QObject(parent) {}

void ThemeSettingsViewModel::classBegin()
{
    if (AppContext* context = AppContext::of(qmlEngine(this)))
        attach(*context);
}

void ThemeSettingsViewModel::attach(AppContext& context)
{
    ThemeNotifier* theme = context.themeProvider();
    PrefsSettings::AppSettingsNotifier* settings = context.appSettingsPrefsProvider();
    LocaleNotifier* locale = context.localeProvider();
    m_operations = {
        [theme](bool dark) { theme->setDarkMode(dark); },
        [theme](quint32 argb) { theme->setPrimaryColor(QColor::fromRgba(argb)); },
        [locale](const QString& code) { locale->setLocale(code); },
        [settings](int minutes) { settings->setLockTimeout(minutes); },
        [theme](QObject*, std::function<void()> done) {
            theme->resetToDefaults();
            done();
        },
    };
    setAppearance(theme->state().isDarkMode, theme->state().primaryColorValue);
    connect(theme, &ThemeNotifier::stateChanged, this,
            [this](const AppTheme&, const AppTheme& next) { setAppearance(next.isDarkMode, next.primaryColorValue); });
    setLockTimeoutMinutes(settings->state().lockTimeoutMinutes);
    connect(settings, &PrefsSettings::AppSettingsNotifier::stateChanged, this,
            [this](const PrefsSettings::AppSettingsState&, const PrefsSettings::AppSettingsState& next) {
                setLockTimeoutMinutes(next.lockTimeoutMinutes);
            });
    setLanguages(TranslationService::availableLanguages(), locale->state());
    connect(locale, &LocaleNotifier::stateChanged, this,
            [this](const QString&, const QString& next) { setLanguages(m_languages, next); });
}

void ThemeSettingsViewModel::setAppearance(bool dark, quint32 primaryColor)
{
    if (dark == m_dark && primaryColor == m_primaryColor)
        return;
    m_dark = dark;
    m_primaryColor = primaryColor;
    emit appearanceChanged();
}

void ThemeSettingsViewModel::setLanguages(const QList<LanguageOption>& available, const QString& currentCode)
{
    m_languages = available;
    m_currentLanguage = currentCode;
    emit languageChanged();
}

void ThemeSettingsViewModel::setLockTimeoutMinutes(int minutes)
{
    if (minutes == m_lockTimeoutMinutes)
        return;
    m_lockTimeoutMinutes = minutes;
    emit lockTimeoutChanged();
}

QVariantList ThemeSettingsViewModel::swatches() const
{
    QVariantList list;
    for (quint32 color : swatchColors())
        list << QVariant::fromValue(QColor::fromRgba(color));
    return list;
}

int ThemeSettingsViewModel::selectedSwatch() const
{
    return int(swatchColors().indexOf(m_primaryColor));
}

QVariantList ThemeSettingsViewModel::languages() const
{
    QVariantList list;
    for (const LanguageOption& language : m_languages) {
        list << QVariantMap{
            {QStringLiteral("code"), language.code},
            {QStringLiteral("name"), language.name},
            {QStringLiteral("flag"), language.flag},
            {QStringLiteral("current"), language.code == m_currentLanguage},
        };
    }
    return list;
}

QStringList ThemeSettingsViewModel::lockChoices() const
{
    QStringList labels = kLockLabels;
    if (!lockMinutes().contains(m_lockTimeoutMinutes))
        labels << QStringLiteral("%1 minutes").arg(m_lockTimeoutMinutes);
    return labels;
}

int ThemeSettingsViewModel::lockIndex() const
{
    const int index = int(lockMinutes().indexOf(m_lockTimeoutMinutes));
    return index >= 0 ? index : int(kLockLabels.size());
}

void ThemeSettingsViewModel::chooseDarkMode(bool dark)
{
    if (m_operations.setDarkMode)
        m_operations.setDarkMode(dark);
}

void ThemeSettingsViewModel::chooseSwatch(int index)
{
    if (index < 0 || index >= swatchColors().size() || !m_operations.setPrimaryColor)
        return;
    m_operations.setPrimaryColor(swatchColors()[index]);
}

void ThemeSettingsViewModel::chooseLanguage(const QString& code)
{
    if (m_operations.setLocale)
        m_operations.setLocale(code);
}

void ThemeSettingsViewModel::chooseLockDelay(int index)
{
    if (index < 0 || index >= lockMinutes().size() || !m_operations.setLockTimeout)
        return;
    m_operations.setLockTimeout(lockMinutes()[index]);
}

void ThemeSettingsViewModel::resetToDefaults()
{
    if (!m_operations.resetToDefaults)
        return;
    m_operations.resetToDefaults(this, [this] { emit resetCompleted(); });
}
