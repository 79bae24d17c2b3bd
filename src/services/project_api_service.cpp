#include "services/project_api_service.h"

#include "core/guarded_callback.h"
#include "services/change_feed.h"
#include "services/http_exchange.h"
#include "services/json_members.h"
#include "services/project_api_replies.h"
#include "services/server_address.h"

#include <QTimer>

namespace {

using Body = Json;

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");
const QString kPut = QStringLiteral("PUT");
const QString kDelete = QStringLiteral("DELETE");
const QByteArray kEmptyObject = QByteArrayLiteral("{}");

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

ProjectApiService::ReplyReader<std::optional<HierarchyItem>> itemReader(HierarchyLevel level)
{
    return [level](const Result<HttpResponse>& exchanged) { return readHierarchyItemReply(exchanged, level); };
}

ProjectApiService::ReplyReader<HierarchyItem> createdReader(HierarchyLevel level)
{
    return [level](const Result<HttpResponse>& exchanged) { return readCreatedItemReply(exchanged, level); };
}

QByteArray jsonText(const Body& body)
{
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Body::error_handler_t::replace));
}

} // namespace

ProjectApiService::ProjectApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent)
    : QObject(parent), m_http(http), m_serverBaseUrl(std::move(serverBaseUrl))
{
    m_readers.setMaxThreadCount(1);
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
    if (m_changeFeed) {
        if (m_apiToken && !m_apiToken->isEmpty())
            m_changeFeed->start(*m_apiToken);
        else
            m_changeFeed->stop();
    }
    const QList<std::function<void()>> held = std::exchange(m_heldRequests, {});
    for (const std::function<void()>& send : held)
        send();
}

qint64 ProjectApiService::maxBodyBytes() const
{
    return m_http->maxBodyBytes();
}

Result<HttpResponse> ProjectApiService::inflated(Result<HttpResponse> exchanged, qint64 maxBytes)
{
    if (!exchanged)
        return exchanged;
    return exchanged.value().decoded(maxBytes);
}

void ProjectApiService::_send(const QString& method, const QString& path, const std::optional<QByteArray>& body,
                              const QueryItems& queryParams, QObject* context, Received received, bool endsSession)
{
    if (m_holdingForToken) {
        m_heldRequests.append([this, method, path, body, queryParams, context = QPointer<QObject>(context),
                               hasContext = context != nullptr, received = std::move(received), endsSession]() mutable {
            if (hasContext && !context)
                return;
            _send(method, path, body, queryParams, context, std::move(received), endsSession);
        });
        return;
    }
    HttpRequest request;
    request.method = method.toLatin1();
    request.url = serverApiUrl(m_serverBaseUrl, path, queryParams);
    request.headers = _headers();
    request.keepsBodyCompressed = true;
    if (method == QLatin1String("POST") || method == QLatin1String("PUT")) {
        request.body = body.value_or(QByteArrayLiteral("{}"));
    } else if (method != QLatin1String("GET") && method != QLatin1String("DELETE")) {
        // Reported like any other failure, and as late as one.
        const Result<HttpResponse> failure = Error{QStringLiteral("Méthode HTTP non supportée: ") + method};
        QTimer::singleShot(0, this, [failure, received = std::move(received)] { received(failure, {}); });
        return;
    }
    // Guarded by this client rather than by the caller (whose completion is guarded by it): a
    // refused token ends the session even when the page that asked is gone.
    const bool watchForRefusal = endsSession && m_apiToken.has_value();
    // Logging out changes no data.
    const bool write = endsSession && method != kGet;
    const quint64 ownWrite = write && m_changeFeed ? m_changeFeed->beginOwnWrite() : 0;
    m_http->send(request, this,
                 [this, watchForRefusal, ownWrite, feed = m_changeFeed, received = std::move(received)](
                     Result<HttpResponse> exchanged) {
                     if (ownWrite != 0 && feed) {
                         const bool applied = exchanged && exchanged.value().statusCode >= 200
                                              && exchanged.value().statusCode < 300;
                         feed->endOwnWrite(ownWrite, applied);
                     }
                     const bool refused = watchForRefusal && exchanged && exchanged.value().statusCode == 401;
                     received(exchanged, [this, refused] {
                         if (refused)
                             emit sessionRejected();
                     });
                 });
}

void ProjectApiService::getProjects(QObject* context, Completion<QList<HierarchyItem>> done)
{
    _request<QList<HierarchyItem>>(kGet, QStringLiteral("/projects"), std::nullopt, {}, readProjectListReply, context,
                                   std::move(done));
}

void ProjectApiService::getLeadingProjects(int count, QObject* context, Completion<QList<HierarchyItem>> done)
{
    _request<QList<HierarchyItem>>(
        kGet, QStringLiteral("/projects"), std::nullopt, {},
        [count](const Result<HttpResponse>& exchanged) { return readLeadingProjectsReply(exchanged, count); }, context,
        std::move(done));
}

void ProjectApiService::getProject(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done)
{
    _request<std::optional<HierarchyItem>>(kGet, idPath("projects", id), std::nullopt, {},
                                           itemReader(HierarchyLevel::Project), context, std::move(done));
}

void ProjectApiService::createProject(const NewProject& project, QObject* context, Completion<HierarchyItem> done)
{
    Body body = Body::object();
    put(body, "name", project.name);
    putIfGiven(body, "type", project.type);
    putIfGiven(body, "description", project.description);
    putIfGiven(body, "color", project.color);
    putIfGiven(body, "estimated_end_date", project.estimatedEndDate);
    _request<HierarchyItem>(kPost, QStringLiteral("/projects"), jsonText(body), {}, createdReader(HierarchyLevel::Project),
                            context, std::move(done));
}

void ProjectApiService::updateProject(qint64 id, const ProjectChanges& changes, QObject* context, Completion<void> done)
{
    Body body = Body::object();
    putIfGiven(body, "name", changes.name);
    putIfGiven(body, "type", changes.type);
    putIfGiven(body, "description", changes.description);
    putIfGiven(body, "color", changes.color);
    putIfGiven(body, "estimated_end_date", changes.estimatedEndDate);
    _request<void>(kPut, idPath("projects", id), jsonText(body), {}, readAcknowledgement, context, std::move(done));
}

void ProjectApiService::deleteProject(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kDelete, idPath("projects", id), std::nullopt, {}, readAcknowledgement, context, std::move(done));
}

void ProjectApiService::getAction(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done)
{
    _request<std::optional<HierarchyItem>>(kGet, idPath("actions", id), std::nullopt, {},
                                           itemReader(HierarchyLevel::Action), context, std::move(done));
}

void ProjectApiService::createAction(qint64 projectId, const NewItem& action, QObject* context,
                                     Completion<HierarchyItem> done)
{
    _request<HierarchyItem>(kPost, idPath("projects", projectId, "/actions"), jsonText(newItemBody(action)), {},
                            createdReader(HierarchyLevel::Action), context, std::move(done));
}

void ProjectApiService::updateAction(qint64 id, const ItemChanges& changes, QObject* context, Completion<void> done)
{
    _request<void>(kPut, idPath("actions", id), jsonText(itemChangesBody(changes)), {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::deleteAction(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kDelete, idPath("actions", id), std::nullopt, {}, readAcknowledgement, context, std::move(done));
}

void ProjectApiService::completeAction(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kPost, idPath("actions", id, "/complete"), kEmptyObject, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::uncompleteAction(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kPost, idPath("actions", id, "/uncomplete"), kEmptyObject, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::getSubAction(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done)
{
    _request<std::optional<HierarchyItem>>(kGet, idPath("sub-actions", id), std::nullopt, {},
                                           itemReader(HierarchyLevel::SubAction), context, std::move(done));
}

void ProjectApiService::createSubAction(qint64 actionId, const NewItem& subAction, QObject* context,
                                        Completion<HierarchyItem> done)
{
    _request<HierarchyItem>(kPost, idPath("actions", actionId, "/sub-actions"), jsonText(newItemBody(subAction)), {},
                            createdReader(HierarchyLevel::SubAction), context, std::move(done));
}

void ProjectApiService::updateSubAction(qint64 id, const ItemChanges& changes, QObject* context, Completion<void> done)
{
    _request<void>(kPut, idPath("sub-actions", id), jsonText(itemChangesBody(changes)), {}, readAcknowledgement,
                   context, std::move(done));
}

void ProjectApiService::deleteSubAction(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kDelete, idPath("sub-actions", id), std::nullopt, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::completeSubAction(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kPost, idPath("sub-actions", id, "/complete"), kEmptyObject, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::uncompleteSubAction(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kPost, idPath("sub-actions", id, "/uncomplete"), kEmptyObject, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::createTask(qint64 subActionId, const NewTask& task, QObject* context,
                                   Completion<HierarchyItem> done)
{
    Body body = Body::object();
    put(body, "name", task.name);
    putIfGiven(body, "description", task.description);
    putIfGiven(body, "due_date", task.dueDate);
    putIfGiven(body, "color", task.color);
    _request<HierarchyItem>(kPost, idPath("sub-actions", subActionId, "/tasks"), jsonText(body), {},
                            createdReader(HierarchyLevel::Task), context, std::move(done));
}

void ProjectApiService::updateTask(qint64 id, const TaskChanges& changes, QObject* context, Completion<void> done)
{
    Body body = Body::object();
    putIfGiven(body, "name", changes.name);
    putIfGiven(body, "description", changes.description);
    putIfGiven(body, "due_date", changes.dueDate);
    putIfGiven(body, "color", changes.color);
    _request<void>(kPut, idPath("tasks", id), jsonText(body), {}, readAcknowledgement, context, std::move(done));
}

void ProjectApiService::deleteTask(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kDelete, idPath("tasks", id), std::nullopt, {}, readAcknowledgement, context, std::move(done));
}

void ProjectApiService::completeTask(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kPost, idPath("tasks", id, "/complete"), kEmptyObject, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::uncompleteTask(qint64 id, QObject* context, Completion<void> done)
{
    _request<void>(kPost, idPath("tasks", id, "/uncomplete"), kEmptyObject, {}, readAcknowledgement, context,
                   std::move(done));
}

void ProjectApiService::getDashboardStats(QObject* context, Completion<std::optional<DashboardFigures>> done)
{
    _request<std::optional<DashboardFigures>>(kGet, QStringLiteral("/dashboard/stats"), std::nullopt, {},
                                              readDashboardStatsReply, context, std::move(done));
}

void ProjectApiService::getUpcomingTasks(QObject* context, Completion<QList<CalendarTask>> done)
{
    _request<QList<CalendarTask>>(kGet, QStringLiteral("/dashboard/upcoming"), std::nullopt, {},
                                  readUpcomingTasksReply, context, std::move(done));
}

void ProjectApiService::getCalendar(const QDate& startDate, const QDate& endDate, QObject* context,
                                    Completion<TasksByDay> done)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    _request<TasksByDay>(kGet, QStringLiteral("/dashboard/calendar"), std::nullopt,
                         {{QStringLiteral("start_date"), startDate.toString(format)},
                          {QStringLiteral("end_date"), endDate.toString(format)}},
                         readCalendarReply, context, std::move(done));
}

void ProjectApiService::logout(QObject* context, Completion<void> done)
{
    _send(kPost, QStringLiteral("/auth/logout"), std::nullopt, {}, context,
          readingWith<void>(readAcknowledgement, guardedBy(context, std::move(done))), false);
}
