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
// Content-Length, which is how the client sends every body.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

#include <memory>

class QTcpSocket;

class RecordingRelay : public QObject {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QString path; // without the query
    };

    explicit RecordingRelay(const QUrl& target, QObject* parent = nullptr);
    ~RecordingRelay() override;

    // "http://127.0.0.1:<port>", without a trailing slash.
    QUrl baseUrl() const;
    const QList<Request>& requests() const { return m_requests; }

private:
    struct Connection;

    void accept();
    void readRequests(Connection& connection, const QByteArray& bytes);

    QUrl m_target;
    QTcpServer m_server;
    QList<std::shared_ptr<Connection>> m_connections;
    QList<Request> m_requests;
};
