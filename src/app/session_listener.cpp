#include "app/session_listener.h"

#include "shell/navigator.h"
#include "providers/access_code_notifier.h"

SessionListener::SessionListener(AccessCodeNotifier& session, Navigator& navigator, QObject* parent)
    : QObject(parent), m_navigator(&navigator)
{
    connect(&session, &AccessCodeNotifier::stateChanged, this, &SessionListener::onStateChanged);
}

void SessionListener::onStateChanged(const AccessCodeState& previous, const AccessCodeState& next)
{
    if (!m_navigator)
        return;
    if (previous.isLoggedInToApi() && !next.isLoggedInToApi())
        m_navigator->resetTo(Routes::Login);
    else if (previous.isAuthenticated() && !next.isAuthenticated() && next.isLoggedInToApi())
        m_navigator->resetTo(Routes::Unlock);
}
