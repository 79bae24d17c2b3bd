#include "app/app_context.h"

#include <QQmlEngine>

// --- Appearance and preference-backed settings ---
#include "providers/app_settings_prefs_provider.h"
#include "providers/theme_data_provider.h"
#include "providers/theme_provider.h"
// --- end appearance ---

namespace {
constexpr char kEngineProperty[] = "plenoraAppContext";
}

AppContext::AppContext(PlatformAdapters adapters, QObject* parent)
    : QObject(parent), m_adapters(std::move(adapters))
{
}

AppContext::~AppContext() = default;

void AppContext::attachTo(QQmlEngine* engine)
{
    engine->setProperty(kEngineProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

AppContext* AppContext::of(const QQmlEngine* engine)
{
    return qobject_cast<AppContext*>(engine->property(kEngineProperty).value<QObject*>());
}

// --- Appearance and preference-backed settings ---
ThemeNotifier* AppContext::themeProvider()
{
    if (!m_themeNotifier)
        m_themeNotifier = new ThemeNotifier(m_adapters.preferences, this);
    return m_themeNotifier;
}

ThemeDataProvider* AppContext::themeDataProvider()
{
    if (!m_themeDataProvider)
        m_themeDataProvider = new ThemeDataProvider(themeProvider(), this);
    return m_themeDataProvider;
}

PrefsSettings::AppSettingsNotifier* AppContext::appSettingsPrefsProvider()
{
    if (!m_appSettingsPrefs)
        m_appSettingsPrefs = new PrefsSettings::AppSettingsNotifier(m_adapters.preferences, this);
    return m_appSettingsPrefs;
}
// --- end appearance ---
