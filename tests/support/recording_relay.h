#pragma once

// A loopback relay in front of a real HTTP server that notes the method and path of every
// request passing through, so that a test against the real plenora-server can count what
// the client sent:
//
//     RecordingRelay relay(server.baseUrl());
//     ProjectApiService api(&exchange, relay.baseUrl());
//     ... act ...
//     QCOMPARE(relay.requests().size(), 1);
//
// Bytes are passed on unchanged in both directions; requests are told apart by their
// Content-Length, which is how the client sends every body. A test may have the replies to
// chosen requests lost: the request reaches the server, which answers, and the relay cuts
// the client's connection instead of passing the answer on. A test may also watch each reply
// as it comes back from the server, just before it is passed on and just after (to stop the
// client at that point, for instance).

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <functional>
#include <memory>

class QTcpSocket;

class RecordingRelay : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QString path; // without the query
        QByteArray idempotencyKey; // empty when the request had none
    };

    explicit RecordingRelay(const QUrl& target, QObject* parent = nullptr);
    ~RecordingRelay() override;

    // "http://127.0.0.1:<port>", without a trailing slash.
    QUrl baseUrl() const;
    const QList<Request>& requests() const { return m_requests; }
    // The reply to each request for which `lose` says so is not passed on (none by default).
    void loseRepliesTo(std::function<bool(const Request&)> lose) { m_lose = std::move(lose); }
    // Called with the request a reply answers when the first bytes of that reply come from
    // the server: `arriving` before they are passed on, `passedOn` once they have been
    // written to the client's connection.
    void watchReplies(std::function<void(const Request&)> arriving, std::function<void(const Request&)> passedOn)
    {
        m_replyArriving = std::move(arriving);
        m_replyPassedOn = std::move(passedOn);
    }

private:
    struct Connection;

    void accept();
    void readRequests(Connection& connection, const QByteArray& bytes);

    QUrl m_target;
    QTcpServer m_server;
    QList<std::shared_ptr<Connection>> m_connections;
    QList<Request> m_requests;
    std::function<bool(const Request&)> m_lose;
    std::function<void(const Request&)> m_replyArriving;
    std::function<void(const Request&)> m_replyPassedOn;
};
