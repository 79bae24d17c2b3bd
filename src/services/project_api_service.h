#pragma once

#include "services/api_response.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <utility>

class HttpExchange;

// What the create and update calls send. A member left empty is not sent; on an update an
// empty text is sent as such, so that a description the user emptied is cleared on the server.
// Members are declared in the order they go into the request body. Colours are "#RRGGBB".
struct NewProject {
    QString name;
    std::optional<QString> type;
    std::optional<QString> description;
    std::optional<QString> color;
    std::optional<QDate> estimatedEndDate;
};

struct ProjectChanges {
    std::optional<QString> name;
    std::optional<QString> type;
    std::optional<QString> description;
    std::optional<QString> color;
    std::optional<QDate> estimatedEndDate;
};

// An action or a sub-action.
struct NewItem {
    QString name;
    std::optional<QString> description;
    std::optional<QString> color;
};

struct ItemChanges {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> color;
};

struct NewTask {
    QString name;
    std::optional<QString> description;
    std::optional<QDate> dueDate;
    std::optional<QString> color;
};

struct TaskChanges {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QDate> dueDate;
    std::optional<QString> color;
};

// The client of the REST server's project hierarchy, dashboard and calendar. Every call is
// one HTTP exchange under the server base address + "/api", and completes (later, on this
// thread) with an ApiResponse, never with an error; the completion is dropped when `context`
// has been destroyed by then. Its only state is the bearer token, which each page sets from
// the stored session before its first call.
class ProjectApiService : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(const ApiResponse&)>;
    using QueryItems = QList<std::pair<QString, QString>>;

    ProjectApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent = nullptr);

    // Requests sent from now on go to this server.
    void setServerBaseUrl(const QUrl& serverBaseUrl) { m_serverBaseUrl = serverBaseUrl; }

    const std::optional<QString>& apiToken() const { return m_apiToken; }
    // Sets (or clears) the token; requests held for it go out now, in the order they came.
    void setApiToken(std::optional<QString> token);
    // The token is being read: requests wait for the next setApiToken instead of going out
    // without it.
    void holdRequestsForToken() { m_holdingForToken = true; }

    // Projects. `data.projects` lists every project with its `actions`; `data.project` is one
    // project with its actions and their `sub_actions`.
    void getProjects(QObject* context, Completion done);
    void getProject(qint64 id, QObject* context, Completion done);
    void createProject(const NewProject& project, QObject* context, Completion done);
    void updateProject(qint64 id, const ProjectChanges& changes, QObject* context, Completion done);
    void deleteProject(qint64 id, QObject* context, Completion done);

    // Actions. `data.action` is one action with its sub-actions and their `tasks`.
    void getAction(qint64 id, QObject* context, Completion done);
    void createAction(qint64 projectId, const NewItem& action, QObject* context, Completion done);
    void updateAction(qint64 id, const ItemChanges& changes, QObject* context, Completion done);
    void deleteAction(qint64 id, QObject* context, Completion done);
    void completeAction(qint64 id, QObject* context, Completion done);
    void uncompleteAction(qint64 id, QObject* context, Completion done);

    // Sub-actions. `data.sub_action` is one sub-action with its `tasks`.
    void getSubAction(qint64 id, QObject* context, Completion done);
    void createSubAction(qint64 actionId, const NewItem& subAction, QObject* context, Completion done);
    void updateSubAction(qint64 id, const ItemChanges& changes, QObject* context, Completion done);
    void deleteSubAction(qint64 id, QObject* context, Completion done);
    void completeSubAction(qint64 id, QObject* context, Completion done);
    void uncompleteSubAction(qint64 id, QObject* context, Completion done);

    // Tasks.
    void createTask(qint64 subActionId, const NewTask& task, QObject* context, Completion done);
    void updateTask(qint64 id, const TaskChanges& changes, QObject* context, Completion done);
    void deleteTask(qint64 id, QObject* context, Completion done);
    void completeTask(qint64 id, QObject* context, Completion done);
    void uncompleteTask(qint64 id, QObject* context, Completion done);

    // Dashboard: `data.stats`; `data.upcoming_tasks` and `data.overdue_tasks`;
    // `data.tasks_by_date` maps "yyyy-MM-dd" to the tasks due that day.
    void getDashboardStats(QObject* context, Completion done);
    void getUpcomingTasks(QObject* context, Completion done);
    void getCalendar(const QDate& startDate, const QDate& endDate, QObject* context, Completion done);

    // Session: POST /auth/logout revokes the token on the server. Sent with the token set
    // now, even if it is cleared right after; a refusal does not end the session again.
    void logout(QObject* context, Completion done);

    // One exchange: `method` is "GET", "POST", "PUT" or "DELETE" (anything else fails);
    // POST and PUT send `body`, or an empty object when there is none.
    void _request(const QString& method, const QString& path, const std::optional<nlohmann::ordered_json>& body,
                  const QueryItems& queryParams, QObject* context, Completion done);
    // A request sent with the token got 401: the server no longer knows the token (revoked,
    // expired), so the session is over; retrying cannot help. Emitted after the completion.
    Q_SIGNAL void sessionRejected();
    // Content-Type and Accept, then Authorization when a token is set.
    QList<std::pair<QByteArray, QByteArray>> _headers() const;

private:
    HttpExchange* m_http;
    QUrl m_serverBaseUrl;
    std::optional<QString> m_apiToken;
    bool m_holdingForToken = false;
    QList<std::function<void()>> m_heldRequests;

    void _send(const QString& method, const QString& path, const std::optional<nlohmann::ordered_json>& body,
               const QueryItems& queryParams, QObject* context, Completion done, bool endsSession);
};
