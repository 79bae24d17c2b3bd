#pragma once

#include <QObject>
#include <QPointer>

class AccessCodeNotifier;
class AccessCodeState;
class HierarchyRepository;
class ProjectApiService;

// Keeps the project client's bearer token in step with the session: read from the session's
// stored user when it is logged in to the server; revoked on the server (best effort: the
// session ends whatever the answer) and cleared when it logs out. Requests made while the
// token is being read wait for it, so no page sets the token itself. The replica of server
// data follows the same way: the stored user's is opened before the held requests go out,
// and it is deleted at logout (a lock keeps the session, and the replica with it).
class ApiTokenFeed : public QObject {
    Q_OBJECT

public:
    ApiTokenFeed(AccessCodeNotifier& session, ProjectApiService& api, HierarchyRepository* replica,
                 QObject* parent = nullptr);

private:
    void follow(bool loggedIn);

    QPointer<AccessCodeNotifier> m_session;
    QPointer<ProjectApiService> m_api;
    QPointer<HierarchyRepository> m_replica;
    quint64 m_reads = 0;
};
