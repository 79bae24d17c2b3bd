/*
 * Turns each call of the project API into one HTTP exchange and brings its outcome back as a typed
 * result. The calls meet in `_send`, which parks them while the token is awaited and otherwise
 * adds the headers and hands the request to `HttpExchange`. Reads and the logout go through
 * `readingWith`, so their replies are parsed on the reader thread; writes and the health check
 * judge theirs on the spot. In both cases the caller's completion runs first and the follow-up
 * step, which may announce a rejected session, runs after it.
 */
#include "services/project_api_service.h"

#include "core/guarded_callback.h"
#include "services/change_feed.h"
#include "services/http_exchange.h"
#include "services/project_api_replies.h"
#include "services/server_address.h"

#include <QTimer>

namespace {

const QString kGet = QStringLiteral("GET");
const QString kPost = QStringLiteral("POST");
const QString kPut = QStringLiteral("PUT");

QString idPath(const char* collection, qint64 id)
{
    // For example, "sub-actions" and 7 give "/sub-actions/7".
    return QStringLiteral("/%1/%2").arg(QLatin1String(collection)).arg(id);
}

ProjectApiService::ReplyReader<std::optional<HierarchyItem>> itemReader(HierarchyLevel level)
{
    // `level` is captured by value because the reader runs later, on the reader thread, when this
    // call has long returned.
    return [level](const Result<HttpResponse>& exchanged) { return readHierarchyItemReply(exchanged, level); };
}

} // namespace

ProjectApiService::ProjectApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent)
    : QObject(parent), m_http(http), m_serverBaseUrl(std::move(serverBaseUrl))
{
    // A single thread is what keeps completions in the order the exchanges ended: with two, a
    // short reply could overtake a long one received before it.
    m_readers.setMaxThreadCount(1);
}

QList<std::pair<QByteArray, QByteArray>> ProjectApiService::_headers() const
{
    QList<std::pair<QByteArray, QByteArray>> headers{{"Content-Type", "application/json"},
                                                     {"Accept", "application/json"}};
    // Read when a request actually goes out, so a request that was held carries the token that
    // released it.
    if (m_apiToken)
        headers.append({"Authorization", "Bearer " + m_apiToken->toUtf8()});
    return headers;
}

void ProjectApiService::setApiToken(std::optional<QString> token)
{
    m_apiToken = std::move(token);
    // Must be cleared before the held requests run, or `_send` would put each of them straight
    // back in the queue.
    m_holdingForToken = false;
    if (m_changeFeed) {
        if (m_apiToken && !m_apiToken->isEmpty())
            m_changeFeed->start(*m_apiToken);
        else
            m_changeFeed->stop();
    }
    // The queue is emptied before the loop: a request sent here may lead to new ones being held,
    // and appending to the list being walked would invalidate the iteration.
    const QList<std::function<void()>> held = std::exchange(m_heldRequests, {});
    for (const std::function<void()>& send : held)
        send();
}

qint64 ProjectApiService::maxBodyBytes() const
{
    // Called on this client's thread before a reading starts, so that the reader thread gets a
    // plain number and does not touch `m_http`.
    return m_http->maxBodyBytes();
}

Result<HttpResponse> ProjectApiService::inflated(Result<HttpResponse> exchanged, qint64 maxBytes)
{
    // A failed exchange has no body to inflate; it passes through unchanged and the reader reports
    // its error.
    if (!exchanged)
        return exchanged;
    return exchanged.value().decoded(maxBytes);
}

void ProjectApiService::_send(const QString& method, const QString& path, const std::optional<QByteArray>& body,
                              const QueryItems& queryParams, QObject* context, Received received, bool endsSession,
                              QList<std::pair<QByteArray, QByteArray>> extraHeaders)
{
    if (m_holdingForToken) {
        // The arguments are copied since the caller's references will be gone by then.
        // `hasContext` tells a context that was destroyed, whose request is dropped without being
        // sent, from a call made with none, which still goes out.
        m_heldRequests.append([this, method, path, body, queryParams, context = QPointer<QObject>(context),
                               hasContext = context != nullptr, received = std::move(received), endsSession,
                               extraHeaders]() mutable {
            if (hasContext && !context)
                return;
            // Goes through `_send` again from the start, so the server address, the headers and
            // the change feed are those of the moment of release.
            _send(method, path, body, queryParams, context, std::move(received), endsSession, extraHeaders);
        });
        return;
    }
    HttpRequest request;
    request.method = method.toLatin1();
    request.url = serverApiUrl(m_serverBaseUrl, path, queryParams);
    request.headers = _headers() + extraHeaders;
    // Leaves the inflating to the reader thread, in `readingWith`.
    request.keepsBodyCompressed = true;
    if (method == QLatin1String("POST") || method == QLatin1String("PUT")) {
        // Only a missing body becomes "{}"; one that is given is sent as it is, even when empty.
        request.body = body.value_or(QByteArrayLiteral("{}"));
    } else if (method != QLatin1String("GET") && method != QLatin1String("DELETE")) {
        // Reported like any other failure, and as late as one.
        const Result<HttpResponse> failure = Error{QStringLiteral("Méthode HTTP non supportée: ") + method};
        // The follow-up step passed here is empty, which is why the receivers test `then` before
        // calling it.
        QTimer::singleShot(0, this, [failure, received = std::move(received)] { received(failure, {}); });
        return;
    }
    // Guarded by this client rather than by the caller (whose completion is guarded by it): a
    // refused token ends the session even when the page that asked is gone.
    const bool watchForRefusal = endsSession && m_apiToken.has_value();
    // Logging out changes no data.
    const bool write = endsSession && method != kGet;
    // Announced before the request leaves, because the event for this write may arrive ahead of
    // its reply. 0 means that nothing was announced, so there is nothing to end.
    const quint64 ownWrite = write && m_changeFeed ? m_changeFeed->beginOwnWrite() : 0;
    // `feed` is captured so that the number goes back to the feed that issued it, even if another
    // has been set meanwhile; the QPointer turns null if that feed is destroyed.
    m_http->send(request, this,
                 [this, watchForRefusal, ownWrite, feed = m_changeFeed, received = std::move(received)](
                     Result<HttpResponse> exchanged) {
                     if (ownWrite != 0 && feed) {
                         // A failed exchange counts as not applied, as does a status such as 304
                         // or 409.
                         const bool applied = exchanged && exchanged.value().statusCode >= 200
                                              && exchanged.value().statusCode < 300;
                         feed->endOwnWrite(ownWrite, applied);
                     }
                     // A 401 counts only if a token was set when the request was sent.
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

void ProjectApiService::getAction(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done)
{
    _request<std::optional<HierarchyItem>>(kGet, idPath("actions", id), std::nullopt, {},
                                           itemReader(HierarchyLevel::Action), context, std::move(done));
}

void ProjectApiService::getSubAction(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done)
{
    _request<std::optional<HierarchyItem>>(kGet, idPath("sub-actions", id), std::nullopt, {},
                                           itemReader(HierarchyLevel::SubAction), context, std::move(done));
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
    // 5 March 2024 is sent as "2024-03-05"; an invalid date would give an empty text.
    const QString format = QStringLiteral("yyyy-MM-dd");
    _request<TasksByDay>(kGet, QStringLiteral("/dashboard/calendar"), std::nullopt,
                         {{QStringLiteral("start_date"), startDate.toString(format)},
                          {QStringLiteral("end_date"), endDate.toString(format)}},
                         readCalendarReply, context, std::move(done));
}

void ProjectApiService::logout(QObject* context, Completion<void> done)
{
    // Calls `_send` directly because `_request` always passes true for `endsSession`.
    _send(kPost, QStringLiteral("/auth/logout"), std::nullopt, {}, context,
          readingWith<void>(readAcknowledgement, guardedBy(context, std::move(done))), false);
}

void ProjectApiService::sendWrite(const QString& method, const QString& path, const QByteArray& body,
                                  const QString& idempotencyKey, std::optional<HierarchyLevel> createdLevel,
                                  QObject* context, std::function<void(WriteReply)> done)
{
    using Outcome = WriteReply::Outcome;
    // The replies of writes are small: read here, on this thread.
    auto classify = [createdLevel](const Result<HttpResponse>& exchanged) -> WriteReply {
        // Only an unreachable server proves that nothing was applied; after another failure the
        // write may have arrived, hence Unsure.
        if (!exchanged)
            return {exchanged.isUnreachable() ? Outcome::Unreachable : Outcome::Unsure, exchanged.error(), {}};
        const int status = exchanged.value().statusCode;
        const ApiResult<void> read = readAcknowledgement(exchanged);
        // The HTTP status alone decides: a 200 whose body cannot be read is still Applied, since
        // sending the write again would gain nothing.
        if (status >= 200 && status <= 299) {
            WriteReply reply{Outcome::Applied, {}, {}};
            if (createdLevel) {
                const ApiResult<HierarchyItem> created = readCreatedItemReply(exchanged, *createdLevel);
                if (created)
                    reply.createdId = created.value().id;
            }
            return reply;
        }
        const QString message = read ? QString() : read.error();
        if (status == 401)
            return {Outcome::SessionEnded, message, {}};
        // So 503 is Unsure and may be retried, while 404 or 422 falls through to Refused.
        if (status == 408 || status == 429 || status >= 500)
            return {Outcome::Unsure, message, {}};
        return {Outcome::Refused, message, {}};
    };
    Received received = [classify, done = guardedBy(context, std::move(done))](const Result<HttpResponse>& exchanged,
                                                                               std::function<void()> then) mutable {
        // `done` does nothing once the context is gone, but `then` still runs, so a rejected
        // session is announced all the same.
        done(classify(exchanged));
        if (then)
            then();
    };
    // The body given for any other method, such as DELETE, is left out.
    const bool hasBody = method == kPost || method == kPut;
    _send(method, path, hasBody ? std::optional<QByteArray>(body) : std::nullopt, {}, context, std::move(received), true,
          {{"Idempotency-Key", idempotencyKey.toLatin1()}});
}

void ProjectApiService::checkHealth(QObject* context, std::function<void(bool)> done)
{
    _send(kGet, QStringLiteral("/health"), std::nullopt, {}, context,
          [done = guardedBy(context, std::move(done))](const Result<HttpResponse>& exchanged,
                                                       std::function<void()> then) mutable {
              // A failed exchange gives false, as does a 302 or a 401; the body is not looked at.
              done(exchanged && exchanged.value().statusCode >= 200 && exchanged.value().statusCode <= 299);
              if (then)
                  then();
          },
          false);
}
