#pragma once

#include "app/api_token_feed.h"
#include "app/rejected_session_handler.h"
#include "app/session_listener.h"

class AppContext;

// What ties the session to the rest of the application for the whole run: the project
// client's token follows the session (so that a logout revokes it on the server even when no
// page has called the server yet), a token the server refuses ends the session, and locking
// and logging out navigate.
class SessionWiring {
public:
    explicit SessionWiring(AppContext& registry);

private:
    ApiTokenFeed m_tokenFeed;
    RejectedSessionHandler m_rejectedSession;
    SessionListener m_listener;
};
