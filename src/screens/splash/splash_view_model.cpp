#include "screens/splash/splash_view_model.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "providers/access_code_notifier.h"

#include <QQmlEngine>
#include <QTimer>

SplashViewModel::SplashViewModel(QObject* parent) : QObject(parent) {}

SplashViewModel::SplashViewModel(AccessCodeNotifier* session, Navigator* navigator,
                                 DbSettings::AppSettingsProvider* settings, std::chrono::milliseconds decisionDelay,
                                 QObject* parent)
    : QObject(parent), m_session(session), m_navigator(navigator), m_decisionDelay(decisionDelay)
{
    watchSettings(settings);
}

void SplashViewModel::classBegin()
{
    if (AppContext* context = AppContext::of(qmlEngine(this))) {
        m_session = context->accessCodeProvider();
        m_navigator = context->navigator();
        m_decisionDelay = context->splashDelay();
        watchSettings(context->dbAppSettingsProvider());
    }
}

void SplashViewModel::watchSettings(DbSettings::AppSettingsProvider* settings)
{
    m_settings = settings;
    if (!settings)
        return;
    // Watching opens the local store while the splash screen shows; an invalidated record
    // is read again.
    connect(settings, &AsyncProviderBase::stateChanged, this, &SplashViewModel::showSettings);
    connect(settings, &AsyncProviderBase::invalidated, this, [settings] { settings->ensureLoaded(); });
    settings->ensureLoaded();
    showSettings();
}

void SplashViewModel::showSettings()
{
    // Until the record is there (and when it cannot be read), the light gradient with a bare
    // spinner; no record, or no flag, counts as light.
    const std::optional<AppSettings>* record = m_settings ? m_settings->value() : nullptr;
    const bool loaded = record != nullptr;
    const bool dark = record && record->has_value() && (*record)->isDarkMode;
    if (loaded == m_settingsLoaded && dark == m_darkMode)
        return;
    m_settingsLoaded = loaded;
    m_darkMode = dark;
    emit settingsChanged();
}

void SplashViewModel::start()
{
    if (m_started)
        return;
    m_started = true;
    // Tied to this view model: when the page is removed before the delay, nothing happens.
    QTimer::singleShot(m_decisionDelay, this, &SplashViewModel::decide);
}

void SplashViewModel::decide()
{
    if (!m_session || !m_navigator)
        return;
    m_session->checkApiLoginStatus(this, [this](bool tokenStored) {
        if (!m_navigator)
            return;
        if (!tokenStored)
            m_navigator->replace(QStringLiteral("LoginScreen"));
        else if (m_session && m_session->isAuthenticated())
            m_navigator->replace(QStringLiteral("DashboardScreen"));
        else
            m_navigator->replace(QStringLiteral("UnlockScreen"));
    });
}
