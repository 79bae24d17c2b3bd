#pragma once

#include "providers/access_code_state.h"

#include <QObject>
#include <QPointer>

class AccessCodeNotifier;
class Navigator;

// Performs the two navigations that the session forces on the whole application: a logout
// leaves the login page alone on the stack, a lock of a logged-in user the unlock page.
// Runs synchronously inside the state change that causes it.
class SessionListener : public QObject {
    Q_OBJECT

public:
    SessionListener(AccessCodeNotifier& session, Navigator& navigator, QObject* parent = nullptr);

private:
    void onStateChanged(const AccessCodeState& previous, const AccessCodeState& next);

    QPointer<Navigator> m_navigator;
};
