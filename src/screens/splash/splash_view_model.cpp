#include "screens/splash/splash_view_model.h"

#include "shell/navigator.h"
#include "core/view_model_binders.h"
#include "providers/access_code_notifier.h"

#include <QTimer>

SplashViewModel::SplashViewModel(QObject* parent) : QObject(parent) {}

SplashViewModel::SplashViewModel(Services services, QObject* parent) : QObject(parent)
{
    setServices(services);
}

void SplashViewModel::classBegin()
{
    ViewModelBinders::bindFromEngine(*this);
}

void SplashViewModel::setServices(Services services)
{
    if (m_services.settings)
        m_services.settings->disconnect(this);
    m_services = services;
    DbSettings::AppSettingsProvider* settings = services.settings;
    if (!settings || services.knownDarkMode) {
        showSettings();
        return;
    }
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
    const std::optional<AppSettings>* record = m_services.settings ? m_services.settings->value() : nullptr;
    const bool loaded = m_services.knownDarkMode || record != nullptr;
    const bool dark = m_services.knownDarkMode ? *m_services.knownDarkMode
                                               : record && record->has_value() && (*record)->isDarkMode;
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
    QTimer::singleShot(m_services.decisionDelay, this, &SplashViewModel::decide);
}

void SplashViewModel::decide()
{
    AccessCodeNotifier* session = m_services.session;
    Navigator* navigator = m_services.navigator;
    if (!session || !navigator)
        return;
    session->checkApiLoginStatus(this, [session, navigator](bool tokenStored) {
        if (!tokenStored)
            navigator->replace(Routes::Login);
        else if (session->isAuthenticated())
            navigator->replace(Routes::Dashboard);
        else
            navigator->replace(Routes::Unlock);
    });
}
