#include "screens/splash/splash_view_model.h"

#include "app/app_context.h"
#include "app/navigator.h"
#include "providers/access_code_notifier.h"

#include <QQmlEngine>
#include <QTimer>

SplashViewModel::SplashViewModel(QObject* parent) : QObject(parent) {}

SplashViewModel::SplashViewModel(AccessCodeNotifier* session, Navigator* navigator, QObject* parent)
    : QObject(parent), m_session(session), m_navigator(navigator)
{
}

void SplashViewModel::classBegin()
{
    if (AppContext* context = AppContext::of(qmlEngine(this))) {
        m_session = context->accessCodeProvider();
        m_navigator = context->navigator();
    }
}

void SplashViewModel::setDecisionDelay(int milliseconds)
{
    if (m_decisionDelayMs == milliseconds)
        return;
    m_decisionDelayMs = milliseconds;
    emit decisionDelayChanged();
}

void SplashViewModel::start()
{
    if (m_started)
        return;
    m_started = true;
    // Tied to this view model: when the page is removed before the delay, nothing happens.
    QTimer::singleShot(m_decisionDelayMs, this, &SplashViewModel::decide);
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
