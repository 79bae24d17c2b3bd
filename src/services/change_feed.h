#pragma once

#include "core/one_shot_timer.h"
#include "services/event_stream_parser.h"

#include <QDeadlineTimer>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>

class QNetworkReply;

// Holds the server's change feed (GET /api/events, a server-sent event stream whose events
// carry the account's data revision as their id) while the client is signed in. A cut stream
// is opened again with Last-Event-ID, after 1 s, then 2, 4, ... up to 30 s while attempts keep
// failing; a stream silent for longer than the server's pings allow is taken as cut. A 401
// ends the feed: the token is no longer valid.
//
// It tells apart the changes of this device from the others: every write the client sends is
// announced (beginOwnWrite, endOwnWrite). The revisions of the writes are not in their replies,
// but the server sends one event per committed change, so each write of this device owns the
// first new event that arrives after it was sent. A write refused or lost owns none: the event
// it took is passed on after all. A write that changed nothing owns no event, so an accepted
// write whose event has not come within kOwnEventWait no longer waits for one.
class ChangeFeed : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool online READ online NOTIFY connectionChanged)
    Q_PROPERTY(bool unreachable READ unreachable NOTIFY connectionChanged)

public:
    enum class Connection {
        Stopped,
        // Signed in, the outcome of the current attempt not known yet.
        Connecting,
        // The server answered: the stream is open, or the server refused it with a status.
        Online,
        // The last attempt found no server (refused, reset, timed out, name or TLS failure).
        Unreachable,
    };

    static constexpr std::chrono::milliseconds kFirstRetryDelay{1'000};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{30'000};
    // The server pings every 25 s.
    static constexpr std::chrono::milliseconds kSilenceLimit{60'000};
    static constexpr std::chrono::milliseconds kOwnEventWait{2'000};

    // The timers wait between attempts and watch for silence; tests pass timers they fire.
    ChangeFeed(QUrl serverBaseUrl, std::unique_ptr<OneShotTimer> retryTimer,
               std::unique_ptr<OneShotTimer> silenceTimer, QObject* parent = nullptr);
    explicit ChangeFeed(QUrl serverBaseUrl, QObject* parent = nullptr);
    ~ChangeFeed() override;

    // A feed already running opens its stream again on the new server, from no revision.
    void setServerBaseUrl(const QUrl& serverBaseUrl);
    // Opens the stream with this bearer token (a running feed starts over with it).
    void start(const QString& apiToken);
    // Closes the stream and forgets the revision: the next start is a new session.
    void stop();

    Connection connection() const { return m_connection; }
    bool online() const { return m_connection == Connection::Online; }
    bool unreachable() const { return m_connection == Connection::Unreachable; }
    // The newest revision the stream announced, or -1 before its first event.
    qint64 revision() const { return m_revision; }

    // A write of this device goes out; its id is given back to endOwnWrite once it completed,
    // `applied` when the server accepted it.
    quint64 beginOwnWrite();
    void endOwnWrite(quint64 write, bool applied);

signals:
    void connectionChanged();
    // The account's data changed through another device (or in a way this one cannot tell
    // from its own writes).
    void changedElsewhere(qint64 revision);
    // The server refused the token.
    void sessionRejected();

private:
    struct OwnWrite {
        quint64 id = 0;
        bool finished = false;
        bool ownsEvent = false;
        QDeadlineTimer eventDeadline;
    };

    void connectStream();
    void closeStream();
    void receive();
    void streamEnded(QNetworkReply* reply);
    void retryLater();
    void setConnection(Connection connection);
    void takeRevision(qint64 revision);

    // Made when the first stream opens: until a session starts, there is none to hold.
    QNetworkAccessManager* m_network = nullptr;
    QUrl m_serverBaseUrl;
    QString m_apiToken;
    bool m_running = false;
    std::unique_ptr<OneShotTimer> m_retryTimer;
    std::unique_ptr<OneShotTimer> m_silenceTimer;
    std::chrono::milliseconds m_nextRetryDelay = kFirstRetryDelay;
    QPointer<QNetworkReply> m_reply;
    bool m_streamOpen = false;
    EventStreamParser m_parser;
    Connection m_connection = Connection::Stopped;
    qint64 m_revision = -1;
    quint64 m_lastOwnWrite = 0;
    QList<OwnWrite> m_ownWrites;
};
