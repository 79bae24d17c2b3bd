/*
 * Keeps one streaming HTTP request open and turns the revision numbers it delivers into change
 * signals. connectStream opens the request, receive parses its bytes, and streamEnded either ends
 * the session or arms the retry timer, which leads back to connectStream. m_reply identifies the
 * current request: the reply handlers compare their own reply with it and ignore an earlier one. A
 * new revision is first offered to the device's own pending writes, and one that none of them
 * takes is announced at once.
 */
#include "services/change_feed.h"

#include "core/system_one_shot_timer.h"
#include "services/server_address.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

namespace {

bool isEventStream(const QNetworkReply& reply)
{
    return reply.header(QNetworkRequest::ContentTypeHeader)
        .toString()
        .trimmed()
        .startsWith(QLatin1String("text/event-stream"), Qt::CaseInsensitive);
}

// 0 means that no HTTP answer arrived, which is how the callers tell an unreachable server from a
// refusal.
int statusOf(const QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

} // namespace

ChangeFeed::ChangeFeed(QUrl serverBaseUrl, std::unique_ptr<OneShotTimer> retryTimer,
                       std::unique_ptr<OneShotTimer> silenceTimer, QObject* parent)
    : QObject(parent)
    , m_serverBaseUrl(std::move(serverBaseUrl))
    , m_retryTimer(std::move(retryTimer))
    , m_silenceTimer(std::move(silenceTimer))
{
    connect(m_retryTimer.get(), &OneShotTimer::timeout, this, &ChangeFeed::connectStream);
    connect(m_silenceTimer.get(), &OneShotTimer::timeout, this, [this] {
        // The abort makes the reply emit finished, so silence takes the same path to a retry as a
        // cut stream.
        if (m_reply)
            m_reply->abort();
    });
}

ChangeFeed::ChangeFeed(QUrl serverBaseUrl, QObject* parent)
    : ChangeFeed(std::move(serverBaseUrl), std::make_unique<SystemOneShotTimer>(),
                 std::make_unique<SystemOneShotTimer>(), parent)
{
}

ChangeFeed::~ChangeFeed()
{
    closeStream();
}

void ChangeFeed::setServerBaseUrl(const QUrl& serverBaseUrl)
{
    if (serverBaseUrl == m_serverBaseUrl)
        return;
    m_serverBaseUrl = serverBaseUrl;
    if (!m_running)
        return;
    // Copied first, because stop clears the stored token.
    const QString token = m_apiToken;
    stop();
    start(token);
}

void ChangeFeed::start(const QString& apiToken)
{
    closeStream();
    m_apiToken = apiToken;
    m_running = true;
    m_nextRetryDelay = kFirstRetryDelay;
    if (m_connection == Connection::Stopped)
        setConnection(Connection::Connecting);
    connectStream();
}

void ChangeFeed::stop()
{
    m_running = false;
    closeStream();
    m_retryTimer->stop();
    m_apiToken.clear();
    m_revision = -1;
    m_parser = EventStreamParser();
    m_ownWrites.clear();
    setConnection(Connection::Stopped);
}

void ChangeFeed::closeStream()
{
    m_silenceTimer->stop();
    m_streamOpen = false;
    if (QNetworkReply* reply = m_reply.data()) {
        // Cleared and disconnected before the abort, which emits finished; otherwise streamEnded
        // would treat a deliberate close as a cut and schedule a retry.
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void ChangeFeed::connectStream()
{
    if (!m_running)
        return;
    closeStream();
    QNetworkRequest request(serverApiUrl(m_serverBaseUrl, QStringLiteral("/events"), {}));
    request.setRawHeader("Accept", "text/event-stream");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("Authorization", "Bearer " + m_apiToken.toUtf8());
    if (!m_parser.lastEventId().isEmpty())
        request.setRawHeader("Last-Event-ID", m_parser.lastEventId().toUtf8());
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    m_parser.restart();

    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        if (reply != m_reply)
            return;
        const int status = statusOf(*reply);
        if (status == 200 && isEventStream(*reply)) {
            m_streamOpen = true;
            m_nextRetryDelay = kFirstRetryDelay;
        }
        // A refusal such as 503 also counts as online, but leaves the retry delay growing.
        if (status != 0)
            setConnection(Connection::Online);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply == m_reply)
            receive();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { streamEnded(reply); });
    // Started with the request, so an attempt that never gets an answer is ended as well.
    m_silenceTimer->start(kSilenceLimit);
}

void ChangeFeed::receive()
{
    QNetworkReply* reply = m_reply.data();
    if (!m_streamOpen) {
        // A refusal's body: read past it, its status decides.
        reply->readAll();
        return;
    }
    m_silenceTimer->start(kSilenceLimit);
    const QList<ServerSentEvent> events = m_parser.feed(reply->readAll());
    for (const ServerSentEvent& event : events) {
        bool number = false;
        const qint64 revision = event.lastEventId.toLongLong(&number);
        if (number)
            takeRevision(revision);
        if (reply != m_reply)
            return; // a listener stopped the feed
    }
    if (m_parser.overflowed())
        reply->abort();
}

void ChangeFeed::streamEnded(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    const int status = statusOf(*reply);
    const bool reached = status != 0;
    m_reply = nullptr;
    m_streamOpen = false;
    m_silenceTimer->stop();
    reply->deleteLater();
    if (status == 401) {
        // Stopped before the signal, so a listener may start the feed again with a new token.
        stop();
        emit sessionRejected();
        return;
    }
    // A stream that had an answer leaves the state as it is, so a cut does not show as unreachable
    // unless a later attempt finds no server.
    if (!reached)
        setConnection(Connection::Unreachable);
    retryLater();
}

void ChangeFeed::retryLater()
{
    if (!m_running)
        return;
    m_retryTimer->start(m_nextRetryDelay);
    // The waits run 1, 2, 4, 8, 16 and 30 s, as doubling 16 gives 32, which is capped.
    m_nextRetryDelay = std::min(m_nextRetryDelay * 2, kMaxRetryDelay);
}

void ChangeFeed::setConnection(Connection connection)
{
    if (connection == m_connection)
        return;
    m_connection = connection;
    emit connectionChanged();
}

quint64 ChangeFeed::beginOwnWrite()
{
    m_ownWrites.append(OwnWrite{.id = ++m_lastOwnWrite});
    return m_lastOwnWrite;
}

void ChangeFeed::endOwnWrite(quint64 write, bool applied)
{
    const auto found = std::find_if(m_ownWrites.begin(), m_ownWrites.end(),
                                    [write](const OwnWrite& own) { return own.id == write; });
    // Stopping clears the list, so a reply that arrives later finds nothing here; ids keep
    // counting across sessions and cannot match a newer write.
    if (found == m_ownWrites.end())
        return;
    if (applied && !found->ownsEvent) {
        found->finished = true;
        found->eventDeadline = QDeadlineTimer(kOwnEventWait);
        return;
    }
    // For example, write 1 is still out when revision 8 arrives and takes it; if write 1 is then
    // refused, revision 8 came from elsewhere and is announced now.
    const bool tookOthersEvent = !applied && found->ownsEvent;
    m_ownWrites.erase(found);
    if (tookOthersEvent && m_revision >= 0)
        emit changedElsewhere(m_revision);
}

void ChangeFeed::takeRevision(qint64 revision)
{
    if (revision <= m_revision)
        return;
    m_revision = revision;
    // Expired waits are dropped only here, where they could claim an event, so they need no timer.
    m_ownWrites.removeIf([](const OwnWrite& own) { return own.finished && own.eventDeadline.hasExpired(); });
    const auto waiting = std::find_if(m_ownWrites.begin(), m_ownWrites.end(),
                                      [](const OwnWrite& own) { return !own.ownsEvent; });
    if (waiting != m_ownWrites.end()) {
        // With the reply already in, the pair is complete; otherwise the entry stays until
        // endOwnWrite learns the outcome.
        if (waiting->finished)
            m_ownWrites.erase(waiting);
        else
            waiting->ownsEvent = true;
        return;
    }
    emit changedElsewhere(revision);
}
