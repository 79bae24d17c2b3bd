/*
 * Accepts client connections on loopback, gives each its own socket to the target, and copies
 * bytes both ways while noting the requests. Client bytes go through readRequests first, which
 * fills the request list and the connection's state, and are then written to the target or held
 * until it is connected. The reply handler uses that state to call the watchers or to cut the
 * client off. The lambdas hold a raw Connection pointer, so handlers must be detached before the
 * shared owner in m_connections goes.
 */
#include "support/recording_relay.h"

#include <QTcpSocket>

#include <optional>

// One client connection and its own connection to the target.
struct RecordingRelay::Connection {
    QTcpSocket* client = nullptr;
    QTcpSocket* upstream = nullptr;
    QByteArray unsent;   // from the client, waiting for the upstream connection
    QByteArray unparsed; // from the client, not yet told apart into requests
    qint64 bodyLeft = 0; // bytes of the current request's body still to come
    bool loseReply = false; // the reply to the last request is not passed on
    // The last request, while its reply has not started to come back (the client sends one
    // request at a time on a connection).
    std::optional<Request> unanswered;
};

RecordingRelay::RecordingRelay(const QUrl& target, QObject* parent) : QObject(parent), m_target(target)
{
    connect(&m_server, &QTcpServer::newConnection, this, &RecordingRelay::accept);
    // No port is given, so the system picks a free one; baseUrl() reads it back from the server.
    m_server.listen(QHostAddress::LocalHost);
}

RecordingRelay::~RecordingRelay()
{
    // The members are destroyed before the QObject base drops its connections. Sockets closing at
    // that point would otherwise run handlers on connections already freed.
    for (const std::shared_ptr<Connection>& connection : m_connections) {
        connection->client->disconnect(this);
        connection->upstream->disconnect(this);
    }
}

QUrl RecordingRelay::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void RecordingRelay::accept()
{
    // One newConnection signal can stand for several waiting clients, so the queue is emptied.
    while (QTcpSocket* client = m_server.nextPendingConnection()) {
        auto connection = std::make_shared<Connection>();
        connection->client = client;
        // As a child of the client socket, the upstream one is deleted along with it.
        connection->upstream = new QTcpSocket(client);
        m_connections << connection;
        Connection* c = connection.get();

        connect(c->upstream, &QTcpSocket::connected, this, [c] {
            c->upstream->write(std::exchange(c->unsent, {}));
        });
        connect(client, &QTcpSocket::readyRead, this, [this, c] {
            const QByteArray bytes = c->client->readAll();
            // Parsing comes before forwarding, so the request is recorded and loseReply decided
            // before the server can answer.
            readRequests(*c, bytes);
            if (c->upstream->state() == QAbstractSocket::ConnectedState)
                c->upstream->write(bytes);
            else
                c->unsent += bytes;
        });
        connect(c->upstream, &QTcpSocket::readyRead, this, [this, c] {
            const QByteArray reply = c->upstream->readAll();
            // Taking the request out here makes the watchers run once per reply: later pieces of
            // the same reply find nullopt.
            const std::optional<Request> answered = std::exchange(c->unanswered, std::nullopt);
            if (answered && m_replyArriving)
                m_replyArriving(*answered);
            if (c->loseReply) {
                // abort() emits disconnected at once, and that handler frees the connection, so c
                // must not be touched afterwards.
                c->client->abort();
                return;
            }
            c->client->write(reply);
            if (answered && m_replyPassedOn) {
                // Pushes the bytes towards the system first, so that a watcher that stops the
                // client does not find them still in the socket's buffer.
                c->client->flush();
                m_replyPassedOn(*answered);
            }
        });
        connect(c->upstream, &QTcpSocket::disconnected, this, [c] { c->client->disconnectFromHost(); });
        connect(client, &QTcpSocket::disconnected, this, [this, c] {
            // Both sockets are detached before closing, so neither can call back with c once
            // removeIf below has released it.
            c->upstream->disconnect(this);
            c->client->disconnect(this);
            c->upstream->disconnectFromHost();
            c->client->deleteLater();
            m_connections.removeIf([c](const std::shared_ptr<Connection>& held) { return held.get() == c; });
        });
        // The target URL needs an explicit port, since QUrl::port() gives -1 without one.
        c->upstream->connectToHost(m_target.host(), static_cast<quint16>(m_target.port()));
    }
}

void RecordingRelay::readRequests(Connection& connection, const QByteArray& bytes)
{
    connection.unparsed += bytes;
    while (!connection.unparsed.isEmpty()) {
        // A body may span several reads: with a length of 5 arriving as 3 and 2 bytes, bodyLeft
        // goes 5, 2, 0, and what follows is the next header.
        if (connection.bodyLeft > 0) {
            const qint64 taken = std::min<qint64>(connection.bodyLeft, connection.unparsed.size());
            connection.unparsed.remove(0, taken);
            connection.bodyLeft -= taken;
            continue;
        }
        const qsizetype headerEnd = connection.unparsed.indexOf("\r\n\r\n");
        // An incomplete header stays in unparsed until more bytes arrive.
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = connection.unparsed.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QByteArray target = requestLine.value(1);
        const qsizetype question = target.indexOf('?');
        // "/api/projects?page=2" is recorded as "/api/projects"; the bytes sent on keep the query.
        Request request{requestLine.value(0), QUrl::fromPercentEncoding(question < 0 ? target : target.left(question)),
                        {}};
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = colon > 0 ? line.left(colon).trimmed().toLower() : QByteArray();
            // bodyLeft is 0 on reaching this point, so a request without the header counts as
            // having no body.
            if (name == "content-length")
                connection.bodyLeft = line.mid(colon + 1).trimmed().toLongLong();
            else if (name == "idempotency-key")
                request.idempotencyKey = line.mid(colon + 1).trimmed();
        }
        connection.loseReply = m_lose && m_lose(request);
        m_requests << request;
        connection.unanswered = request;
        connection.unparsed.remove(0, headerEnd + 4);
    }
}
