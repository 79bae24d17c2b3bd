#include "services/project_api_service.h"

#include "core/guarded_callback.h"
#include "services/http_exchange.h"
#include "services/server_address.h"

#include <QTimer>

namespace {

const QString kFailurePrefix = QStringLiteral("Erreur de connexion: ");

using Body = nlohmann::ordered_json;

void put(Body& body, const char* key, const QString& value)
{
    body[key] = value.toStdString();
}

void putIfGiven(Body& body, const char* key, const std::optional<QString>& value)
{
    if (value)
        put(body, key, *value);
}

void putIfGiven(Body& body, const char* key, const std::optional<QDate>& date)
{
    if (date)
        put(body, key, date->toString(QStringLiteral("yyyy-MM-dd")));
}

QString idPath(const char* collection, qint64 id, const char* tail = "")
{
    return QStringLiteral("/%1/%2%3").arg(QLatin1String(collection)).arg(id).arg(QLatin1String(tail));
}

Body newItemBody(const NewItem& item)
{
    Body body = Body::object();
    put(body, "name", item.name);
    putIfGiven(body, "description", item.description);
    putIfGiven(body, "color", item.color);
    return body;
}

Body itemChangesBody(const ItemChanges& changes)
{
    Body body = Body::object();
    putIfGiven(body, "name", changes.name);
    putIfGiven(body, "description", changes.description);
    putIfGiven(body, "color", changes.color);
    return body;
}

ApiResponse responseOf(const Result<HttpResponse>& exchanged)
{
    if (!exchanged)
        return ApiResponse::error(kFailurePrefix + exchanged.error(), exchanged.isUnreachable());
    const Result<QJsonObject> json = exchanged.value().jsonObject();
    if (!json)
        return ApiResponse::error(kFailurePrefix + json.error());
    Result<ApiResponse> response = ApiResponse::fromJson(json.value(), exchanged.value().statusCode);
    return response ? std::move(response).value() : ApiResponse::error(kFailurePrefix + response.error());
}

} // namespace

ProjectApiService::ProjectApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent)
    : QObject(parent), m_http(http), m_serverBaseUrl(std::move(serverBaseUrl))
{
}

QList<std::pair<QByteArray, QByteArray>> ProjectApiService::_headers() const
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"},
                                                     {"Accept", "application/json"}};
    if (m_apiToken)
        headers.append({"Authorization", "Bearer " + m_apiToken->toUtf8()});
    return headers;
}

void ProjectApiService::setApiToken(std::optional<QString> token)
{
    m_apiToken = std::move(token);
    m_holdingForToken = false;
    const QList<std::function<void()>> held = std::exchange(m_heldRequests, {});
    for (const std::function<void()>& send : held)
        send();
}

void ProjectApiService::_request(const QString& method, const QString& path, const std::optional<Body>& body,
                                 const QueryItems& queryParams, QObject* context, Completion done)
{
    _send(method, path, body, queryParams, context, std::move(done), true);
}

void ProjectApiService::_send(const QString& method, const QString& path, const std::optional<Body>& body,
                              const QueryItems& queryParams, QObject* context, Completion done, bool endsSession)
{
    if (m_holdingForToken) {
        m_heldRequests.append([this, method, path, body, queryParams, context = QPointer<QObject>(context),
                               hasContext = context != nullptr, done = std::move(done), endsSession]() mutable {
            if (hasContext && !context)
                return;
            _send(method, path, body, queryParams, context, std::move(done), endsSession);
        });
        return;
    }
    HttpRequest request;
    request.method = method.toLatin1();
    request.url = serverApiUrl(m_serverBaseUrl, path, queryParams);
    request.headers = _headers();
    if (method == QLatin1String("POST") || method == QLatin1String("PUT")) {
        const Body& sent = body ? *body : Body::object();
        request.body = QByteArray::fromStdString(sent.dump(-1, ' ', false, Body::error_handler_t::replace));
    } else if (method != QLatin1String("GET") && method != QLatin1String("DELETE")) {
        // Reported like any other failure, and as late as one.
        const ApiResponse failure =
            ApiResponse::error(kFailurePrefix + QStringLiteral("Méthode HTTP non supportée: ") + method);
        QTimer::singleShot(0, this, [failure, finish = guardedBy(context, std::move(done))]() mutable {
            finish(failure);
        });
        return;
    }
    // Guarded by this client rather than by the caller: a refused token ends the session even
    // when the page that asked is gone.
    const bool watchForRefusal = endsSession && m_apiToken.has_value();
    m_http->send(request, this,
                 [this, watchForRefusal, finish = guardedBy(context, std::move(done))](
                     Result<HttpResponse> exchanged) mutable {
                     finish(responseOf(exchanged));
                     if (watchForRefusal && exchanged && exchanged.value().statusCode == 401)
                         emit sessionRejected();
                 });
}

void ProjectApiService::getProjects(QObject* context, Completion done)
{
    _request(QStringLiteral("GET"), QStringLiteral("/projects"), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::getProject(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("GET"), idPath("projects", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::createProject(const NewProject& project, QObject* context, Completion done)
{
    Body body = Body::object();
    put(body, "name", project.name);
    putIfGiven(body, "type", project.type);
    putIfGiven(body, "description", project.description);
    putIfGiven(body, "color", project.color);
    putIfGiven(body, "estimated_end_date", project.estimatedEndDate);
    _request(QStringLiteral("POST"), QStringLiteral("/projects"), body, {}, context, std::move(done));
}

void ProjectApiService::updateProject(qint64 id, const ProjectChanges& changes, QObject* context, Completion done)
{
    Body body = Body::object();
    putIfGiven(body, "name", changes.name);
    putIfGiven(body, "type", changes.type);
    putIfGiven(body, "description", changes.description);
    putIfGiven(body, "color", changes.color);
    putIfGiven(body, "estimated_end_date", changes.estimatedEndDate);
    _request(QStringLiteral("PUT"), idPath("projects", id), body, {}, context, std::move(done));
}

void ProjectApiService::deleteProject(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("DELETE"), idPath("projects", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::getAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("GET"), idPath("actions", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::createAction(qint64 projectId, const NewItem& action, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("projects", projectId, "/actions"), newItemBody(action), {}, context,
             std::move(done));
}

void ProjectApiService::updateAction(qint64 id, const ItemChanges& changes, QObject* context, Completion done)
{
    _request(QStringLiteral("PUT"), idPath("actions", id), itemChangesBody(changes), {}, context, std::move(done));
}

void ProjectApiService::deleteAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("DELETE"), idPath("actions", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::completeAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("actions", id, "/complete"), Body::object(), {}, context, std::move(done));
}

void ProjectApiService::uncompleteAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("actions", id, "/uncomplete"), Body::object(), {}, context,
             std::move(done));
}

void ProjectApiService::getSubAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("GET"), idPath("sub-actions", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::createSubAction(qint64 actionId, const NewItem& subAction, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("actions", actionId, "/sub-actions"), newItemBody(subAction), {}, context,
             std::move(done));
}

void ProjectApiService::updateSubAction(qint64 id, const ItemChanges& changes, QObject* context, Completion done)
{
    _request(QStringLiteral("PUT"), idPath("sub-actions", id), itemChangesBody(changes), {}, context,
             std::move(done));
}

void ProjectApiService::deleteSubAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("DELETE"), idPath("sub-actions", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::completeSubAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("sub-actions", id, "/complete"), Body::object(), {}, context,
             std::move(done));
}

void ProjectApiService::uncompleteSubAction(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("sub-actions", id, "/uncomplete"), Body::object(), {}, context,
             std::move(done));
}

void ProjectApiService::createTask(qint64 subActionId, const NewTask& task, QObject* context, Completion done)
{
    Body body = Body::object();
    put(body, "name", task.name);
    putIfGiven(body, "description", task.description);
    putIfGiven(body, "due_date", task.dueDate);
    putIfGiven(body, "color", task.color);
    _request(QStringLiteral("POST"), idPath("sub-actions", subActionId, "/tasks"), body, {}, context, std::move(done));
}

void ProjectApiService::updateTask(qint64 id, const TaskChanges& changes, QObject* context, Completion done)
{
    Body body = Body::object();
    putIfGiven(body, "name", changes.name);
    putIfGiven(body, "description", changes.description);
    putIfGiven(body, "due_date", changes.dueDate);
    putIfGiven(body, "color", changes.color);
    _request(QStringLiteral("PUT"), idPath("tasks", id), body, {}, context, std::move(done));
}

void ProjectApiService::deleteTask(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("DELETE"), idPath("tasks", id), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::completeTask(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("tasks", id, "/complete"), Body::object(), {}, context, std::move(done));
}

void ProjectApiService::uncompleteTask(qint64 id, QObject* context, Completion done)
{
    _request(QStringLiteral("POST"), idPath("tasks", id, "/uncomplete"), Body::object(), {}, context, std::move(done));
}

void ProjectApiService::getDashboardStats(QObject* context, Completion done)
{
    _request(QStringLiteral("GET"), QStringLiteral("/dashboard/stats"), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::getUpcomingTasks(QObject* context, Completion done)
{
    _request(QStringLiteral("GET"), QStringLiteral("/dashboard/upcoming"), std::nullopt, {}, context, std::move(done));
}

void ProjectApiService::getCalendar(const QDate& startDate, const QDate& endDate, QObject* context, Completion done)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    _request(QStringLiteral("GET"), QStringLiteral("/dashboard/calendar"), std::nullopt,
             {{QStringLiteral("start_date"), startDate.toString(format)},
              {QStringLiteral("end_date"), endDate.toString(format)}},
             context, std::move(done));
}

void ProjectApiService::logout(QObject* context, Completion done)
{
    _send(QStringLiteral("POST"), QStringLiteral("/auth/logout"), std::nullopt, {}, context, std::move(done), false);
}
