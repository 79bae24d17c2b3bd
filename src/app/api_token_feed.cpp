#include "app/api_token_feed.h"

#include "providers/access_code_notifier.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"

ApiTokenFeed::ApiTokenFeed(AccessCodeNotifier& session, ProjectApiService& api, HierarchyRepository* replica,
                           QObject* parent)
    : QObject(parent), m_session(&session), m_api(&api), m_replica(replica)
{
    connect(&session, &AccessCodeNotifier::stateChanged, this,
            [this](const AccessCodeState& previous, const AccessCodeState& next) {
                if (previous.isLoggedInToApi() != next.isLoggedInToApi())
                    follow(next.isLoggedInToApi());
            });
    follow(session.isLoggedInToApi());
}

void ApiTokenFeed::follow(bool loggedIn)
{
    const quint64 read = ++m_reads;
    if (!loggedIn) {
        if (m_api->apiToken() && !m_api->apiToken()->isEmpty())
            m_api->logout(nullptr, {});
        m_api->setApiToken(std::nullopt);
        if (m_replica)
            m_replica->removeAccount();
        return;
    }
    m_api->holdRequestsForToken();
    m_session->getUserInfo(this, [this, read](const UserInfo& user) {
        // A logout or a new login since this read started decides instead.
        if (read != m_reads || !m_api)
            return;
        if (m_replica)
            m_replica->openAccount(user.email.value_or(QString()));
        m_api->setApiToken(user.apiToken);
    });
}
