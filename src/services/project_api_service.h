#pragma once

#include "core/guarded_callback.h"
#include "services/api_result.h"
#include "services/calendar_task.h"
#include "services/change_feed.h"
#include "services/dashboard_figures.h"
#include "services/hierarchy_item.h"
#include "services/http_response.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

class HttpExchange;

// How the server answered one write sent with an idempotency key.
struct WriteReply {
    enum class Outcome {
        // Applied (or applied before under the same key); `createdId` is a creation's id.
        Applied,
        // Refused for good (the item is gone, the fields are invalid): `message` is the server's.
        Refused,
        // No telling whether it was applied (a 5xx such as a 503 whose commit outcome is
        // unknown, a time-out answer, throttling): sent again later under the same key.
        Unsure,
        // The server could not be reached.
        Unreachable,
        // The token is no longer accepted.
        SessionEnded,
    };
    Outcome outcome = Outcome::Unreachable;
    QString message;
    std::optional<qint64> createdId;
};

// What a creation or an edit sends (HierarchyWrite makes the request body of it). A member
// left empty is not sent; on an edit an empty text is sent as such, so that a description the
// user emptied is cleared on the server. Colours are "#RRGGBB".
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
// thread) with the typed record read from the reply or the message to show (see
// project_api_replies.h), never with an exception; the completion is dropped, unread, when
// `context` has been destroyed by then. Its only state is the bearer token, which each page
// sets from the stored session before its first call.
class ProjectApiService : public QObject {
    Q_OBJECT

public:
    template <typename T>
    using Completion = ApiCompletion<T>;
    template <typename T>
    using ReplyReader = std::function<ApiResult<T>(const Result<HttpResponse>&)>;
    using QueryItems = QList<std::pair<QString, QString>>;

    ProjectApiService(HttpExchange* http, QUrl serverBaseUrl, QObject* parent = nullptr);

    // `feed` follows the token (open while one is set) and hears of every write sent from now
    // on, so that it knows this device's own changes when their events arrive.
    void setChangeFeed(ChangeFeed* feed) { m_changeFeed = feed; }

    // Requests sent from now on go to this server.
    void setServerBaseUrl(const QUrl& serverBaseUrl) { m_serverBaseUrl = serverBaseUrl; }

    const std::optional<QString>& apiToken() const { return m_apiToken; }
    // Sets (or clears) the token; requests held for it go out now, in the order they came.
    // The change feed opens with a token and closes without one.
    void setApiToken(std::optional<QString> token);
    // The token is being read: requests wait for the next setApiToken instead of going out
    // without it.
    void holdRequestsForToken() { m_holdingForToken = true; }

    // Reads. Every change of the hierarchy goes through sendWrite, under an idempotency key.

    // Projects: every project with its actions counted; the first `count` of them (the same
    // request, read no further); one project with its actions, each with its sub-actions
    // counted.
    void getProjects(QObject* context, Completion<QList<HierarchyItem>> done);
    void getLeadingProjects(int count, QObject* context, Completion<QList<HierarchyItem>> done);
    void getProject(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done);

    // Actions: one action with its sub-actions, each with its tasks counted.
    void getAction(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done);

    // Sub-actions: one sub-action with its tasks.
    void getSubAction(qint64 id, QObject* context, Completion<std::optional<HierarchyItem>> done);

    // Dashboard: the statistics (nothing when the server sent none); the upcoming tasks; the
    // tasks due from `startDate` to `endDate`, by day.
    void getDashboardStats(QObject* context, Completion<std::optional<DashboardFigures>> done);
    void getUpcomingTasks(QObject* context, Completion<QList<CalendarTask>> done);
    void getCalendar(const QDate& startDate, const QDate& endDate, QObject* context, Completion<TasksByDay> done);

    // One write of the hierarchy under `idempotencyKey`: the server applies a key once and
    // answers a repeat with the reply it stored. A creation's reply gives the new item of
    // `createdLevel`, whose id the reply carries (an accepted creation whose reply lacks it is
    // still applied, without an id).
    void sendWrite(const QString& method, const QString& path, const QByteArray& body, const QString& idempotencyKey,
                   std::optional<HierarchyLevel> createdLevel, QObject* context, std::function<void(WriteReply)> done);
    // GET /health: whether the server answers at all (with a success).
    void checkHealth(QObject* context, std::function<void(bool answered)> done);

    // Session: POST /auth/logout revokes the token on the server. Sent with the token set
    // now, even if it is cleared right after; a refusal does not end the session again.
    void logout(QObject* context, Completion<void> done);

    // One exchange: `method` is "GET", "POST", "PUT" or "DELETE" (anything else fails);
    // POST and PUT send `body` (the JSON text of an object), or an empty object when there is
    // none; `read` turns the outcome into the completion's value.
    template <typename T>
    void _request(const QString& method, const QString& path, const std::optional<QByteArray>& body,
                  const QueryItems& queryParams, ReplyReader<T> read, QObject* context, Completion<T> done)
    {
        _send(method, path, body, queryParams, context, readingWith<T>(std::move(read), guardedBy(context, std::move(done))),
              true);
    }
    // A request sent with the token got 401: the server no longer knows the token (revoked,
    // expired), so the session is over; retrying cannot help. Emitted after the completion.
    Q_SIGNAL void sessionRejected();
    // Content-Type and Accept, then Authorization when a token is set.
    QList<std::pair<QByteArray, QByteArray>> _headers() const;

private:
    // What to do with the outcome of an exchange; `then` is to run once that is done.
    using Received = std::function<void(const Result<HttpResponse>& exchanged, std::function<void()> then)>;

    // The reply, sent compressed, is inflated and read on this client's reader thread (the
    // readers are pure functions), so that a long list never holds the window while it is
    // parsed: readings run one at a time, in the order the exchanges ended, and `done` then
    // `then` run back on this thread, unless this client is gone by then.
    template <typename T>
    Received readingWith(ReplyReader<T> read, Completion<T> done)
    {
        return [this, read = std::move(read), done = std::move(done)](const Result<HttpResponse>& exchanged,
                                                                       std::function<void()> then) {
            const qint64 maxBytes = maxBodyBytes();
            // The compressed body is let go of once inflated, before the parsing.
            QtConcurrent::run(&m_readers, [read, exchanged, maxBytes]() mutable {
                return read(inflated(std::move(exchanged), maxBytes));
            })
                .then(this, [done, then = std::move(then)](const ApiResult<T>& result) {
                    if (done)
                        done(result);
                    if (then)
                        then();
                });
        };
    }

    // The exchange's size limit, which also bounds an inflated body.
    qint64 maxBodyBytes() const;
    static Result<HttpResponse> inflated(Result<HttpResponse> exchanged, qint64 maxBytes);

    HttpExchange* m_http;
    QPointer<ChangeFeed> m_changeFeed;
    // One thread of its own for reading replies, rather than the global pool, whose few
    // workers the software rasteriser shares out a frame's fills to: a long reading there
    // would keep the window waiting for a worker.
    QThreadPool m_readers;
    QUrl m_serverBaseUrl;
    std::optional<QString> m_apiToken;
    bool m_holdingForToken = false;
    QList<std::function<void()>> m_heldRequests;

    void _send(const QString& method, const QString& path, const std::optional<QByteArray>& body,
               const QueryItems& queryParams, QObject* context, Received received, bool endsSession,
               QList<std::pair<QByteArray, QByteArray>> extraHeaders = {});
};
