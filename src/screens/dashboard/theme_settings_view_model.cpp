/*
 * Mirrors the theme, the lock delay and the language of three state holders for the page, and
 * passes the user's choices back to them. setServices copies the current states and then follows
 * their changes. The choose methods do not touch the mirrored members: these move only when the
 * holder reports its new state, so the page shows what was really applied. Swatches and lock
 * delays are chosen by their index in fixed tables.
 */
#include "screens/dashboard/theme_settings_view_model.h"

#include "core/view_model_binders.h"
#include "providers/app_settings_prefs_provider.h"
#include "providers/locale_notifier.h"
#include "providers/theme_provider.h"

#include <QColor>

namespace {

// Parallel to lockMinutes(): the label at an index names the delay at the same index, for example
// "1 heure" and 60 at index 4. Both lists have to change together, in the same order.
const QStringList kLockLabels{
    QStringLiteral("5 minutes"), QStringLiteral("10 minutes"), QStringLiteral("20 minutes"),
    QStringLiteral("45 minutes"), QStringLiteral("1 heure"), QStringLiteral("24 heures"),
    QStringLiteral("48 heures"), QStringLiteral("72 heures"), QStringLiteral("Jamais"),
};

} // namespace

const QList<quint32>& ThemeSettingsViewModel::swatchColors()
{
    // Written as 0xAARRGGBB. selectedSwatch compares the whole value, so a primary colour that
    // differs only in its alpha selects no swatch.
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

ThemeSettingsViewModel::ThemeSettingsViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void ThemeSettingsViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void ThemeSettingsViewModel::setServices(Services services)
{
    m_services = services;
    // The state is copied first because stateChanged only reports later changes. A missing holder
    // leaves its members at their defaults.
    if (ThemeNotifier* theme = services.theme) {
        setAppearance(theme->state().isDarkMode, theme->state().primaryColorValue);
        connect(theme, &ThemeNotifier::stateChanged, this, [this](const AppTheme&, const AppTheme& next) {
            setAppearance(next.isDarkMode, next.primaryColorValue);
        });
    }
    if (PrefsSettings::AppSettingsNotifier* settings = services.settings) {
        setLockTimeoutMinutes(settings->state().lockTimeoutMinutes);
        connect(settings, &PrefsSettings::AppSettingsNotifier::stateChanged, this,
                [this](const PrefsSettings::AppSettingsState&, const PrefsSettings::AppSettingsState& next) {
                    setLockTimeoutMinutes(next.lockTimeoutMinutes);
                });
    }
    if (LocaleNotifier* locale = services.locale) {
        setLanguages(TranslationService::availableLanguages(), locale->state());
        // The available languages are read once, above; a change of locale passes the stored list
        // back and replaces only the current code.
        connect(locale, &LocaleNotifier::stateChanged, this,
                [this](const QString&, const QString& next) { setLanguages(m_languages, next); });
    }
}

void ThemeSettingsViewModel::setAppearance(bool dark, quint32 primaryColor)
{
    // One signal covers both darkMode and selectedSwatch, so it is emitted once, after both
    // members are stored, and not at all when neither differs.
    if (dark == m_dark && primaryColor == m_primaryColor)
        return;
    m_dark = dark;
    m_primaryColor = primaryColor;
    emit appearanceChanged();
}

void ThemeSettingsViewModel::setLanguages(const QList<LanguageOption>& available, const QString& currentCode)
{
    // The locale handler passes m_languages itself as available; assigning a QList to itself
    // leaves it intact.
    m_languages = available;
    m_currentLanguage = currentCode;
    emit languageChanged();
}

void ThemeSettingsViewModel::setLockTimeoutMinutes(int minutes)
{
    if (minutes == m_lockTimeoutMinutes)
        return;
    // Stored before the signal, since both lockChoices and lockIndex are worked out from it: going
    // from 30 to 20 also removes the extra label.
    m_lockTimeoutMinutes = minutes;
    emit lockTimeoutChanged();
}

QList<QColor> ThemeSettingsViewModel::swatches() const
{
    QList<QColor> list;
    for (quint32 color : swatchColors())
        list << QColor::fromRgba(color);
    return list;
}

int ThemeSettingsViewModel::selectedSwatch() const
{
    return int(swatchColors().indexOf(m_primaryColor));
}

QList<ThemeLanguageRow> ThemeSettingsViewModel::languages() const
{
    QList<ThemeLanguageRow> list;
    // If the current code is not among the available languages, no row is marked as current.
    for (const LanguageOption& language : m_languages)
        list << ThemeLanguageRow{language.code, language.name, language.flag, language.code == m_currentLanguage};
    return list;
}

QStringList ThemeSettingsViewModel::lockChoices() const
{
    QStringList labels = kLockLabels;
    // A stored delay of 30 is in no entry of the table, so "30 minutes" is added as a tenth label,
    // at index 9.
    if (!lockMinutes().contains(m_lockTimeoutMinutes))
        labels << QStringLiteral("%1 minutes").arg(m_lockTimeoutMinutes);
    return labels;
}

int ThemeSettingsViewModel::lockIndex() const
{
    const int index = int(lockMinutes().indexOf(m_lockTimeoutMinutes));
    // The index just past the fixed labels is where lockChoices puts the extra one, so 30 gives 9
    // while 60 gives 4.
    return index >= 0 ? index : int(kLockLabels.size());
}

void ThemeSettingsViewModel::chooseDarkMode(bool dark)
{
    if (m_services.theme)
        m_services.theme->setDarkMode(dark);
}

void ThemeSettingsViewModel::chooseSwatch(int index)
{
    // The index comes from the page, so it is checked before it reaches the table.
    if (index < 0 || index >= swatchColors().size() || !m_services.theme)
        return;
    m_services.theme->setPrimaryColor(QColor::fromRgba(swatchColors()[index]));
}

void ThemeSettingsViewModel::chooseLanguage(const QString& code)
{
    if (m_services.locale)
        m_services.locale->setLocale(code);
}

void ThemeSettingsViewModel::chooseLockDelay(int index)
{
    // The bound is the table of minutes, not the labels shown: index 9, the extra label, has no
    // entry to read and is ignored.
    if (index < 0 || index >= lockMinutes().size() || !m_services.settings)
        return;
    m_services.settings->setLockTimeout(lockMinutes()[index]);
}

void ThemeSettingsViewModel::resetToDefaults()
{
    // Without a theme holder nothing is reset, so resetCompleted is not emitted either. The
    // language and the lock delay are left as they are.
    if (!m_services.theme)
        return;
    m_services.theme->resetToDefaults();
    emit resetCompleted();
}
