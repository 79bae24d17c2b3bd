#include "support/fake_http_server.h"

#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace {

constexpr qint64 kChunkBytes = 256 * 1024;

// A self-signed identity for 127.0.0.1 and localhost, valid from 2000 to 2125; for tests only.
constexpr char kTlsCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBtzCCAV2gAwIBAgIBATAKBggqhkjOPQQDAjArMRIwEAYDVQQDDAkxMjcuMC4w
LjExFTATBgNVBAoMDFBsZW5vcmEgdGVzdDAgFw0wMDAxMDEwMDAwMDBaGA8yMTI1
MDEwMTAwMDAwMFowKzESMBAGA1UEAwwJMTI3LjAuMC4xMRUwEwYDVQQKDAxQbGVu
b3JhIHRlc3QwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAASVTGrfYn5yaE29cP5y
+ZotLKI6kwcjdwl7DYqMH8pwFH1GPU7ZsFwDsdvEVqGCf7Y3FKhk/PlV7jhFaO16
UnYMo3AwbjAPBgNVHRMBAf8EBTADAQH/MBoGA1UdEQQTMBGHBH8AAAGCCWxvY2Fs
aG9zdDALBgNVHQ8EBAMCAoQwEwYDVR0lBAwwCgYIKwYBBQUHAwEwHQYDVR0OBBYE
FAnvkqCIMmw9WeLI15fLKCh4wTwIMAoGCCqGSM49BAMCA0gAMEUCIQD5YwmJ5VlX
3WFW1DLgKFCMnOb9MvmyG2XkxVBdybmLvgIgRnDtFVd3Sexvq7UmKRSYrorsNcHv
LhddqgwIoGq4Azw=
-----END CERTIFICATE-----
)";
constexpr char kTlsPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgK+7hDbBJp8iGJ1be
Jkyjvyh1DM+PG1wZoPtu9VbT9VehRANCAASVTGrfYn5yaE29cP5y+ZotLKI6kwcj
dwl7DYqMH8pwFH1GPU7ZsFwDsdvEVqGCf7Y3FKhk/PlV7jhFaO16UnYM
-----END PRIVATE KEY-----
)";

QByteArray reasonFor(int status)
{
    if (status >= 200 && status < 300)
        return "OK";
    if (status == 599)
        return "Unscripted Request";
    return "Scripted Status";
}

} // namespace

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

std::optional<QString> FakeHttpServer::Request::jsonText(const char* key) const
{
    const auto document = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    if (!document.is_object())
        return std::nullopt;
    const auto member = document.find(key);
    if (member == document.end() || !member->is_string())
        return std::nullopt;
    return QString::fromStdString(member->get<std::string>());
}

QStringList FakeHttpServer::Request::jsonKeysInOrder() const
{
    QStringList keys;
    const auto document = nlohmann::ordered_json::parse(body.toStdString(), nullptr, false);
    if (!document.is_object())
        return keys;
    for (const auto& item : document.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

QList<std::pair<QString, QString>> FakeHttpServer::Request::queryItems() const
{
    QList<std::pair<QString, QString>> items;
    const QUrlQuery parsed(QString::fromLatin1(query));
    for (const auto& [key, value] : parsed.queryItems(QUrl::FullyDecoded))
        items.append({key, value});
    return items;
}

FakeHttpServer::Reply FakeHttpServer::Reply::json(int status, QByteArray body, QByteArray contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = std::move(body);
    if (!contentType.isEmpty())
        reply.headers.append({"Content-Type", std::move(contentType)});
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::Reply::raw(int status, QByteArray contentType, QByteArray body)
{
    return json(status, std::move(body), std::move(contentType));
}

FakeHttpServer::Reply FakeHttpServer::Reply::neverAnswer()
{
    Reply reply;
    reply.kind = Kind::NeverAnswer;
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::Reply::closeConnection()
{
    Reply reply;
    reply.kind = Kind::CloseConnection;
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::Reply::eventStream(QByteArray first)
{
    Reply reply;
    reply.kind = Kind::Stream;
    reply.headers = {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}};
    reply.body = std::move(first);
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::Reply::generated(qint64 bytes, bool announceLength)
{
    Reply reply = json(200, {}, "application/json");
    reply.generatedBodyBytes = bytes;
    reply.announceLength = announceLength;
    return reply;
}

FakeHttpServer::Reply FakeHttpServer::Reply::delayedBy(std::chrono::milliseconds wait) const
{
    Reply copy = *this;
    copy.delay = wait;
    return copy;
}

FakeHttpServer::FakeHttpServer(Transport transport, QObject* parent) : QObject(parent), m_transport(transport)
{
    if (transport == Transport::Tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(tlsCertificate());
        configuration.setPrivateKey(QSslKey(QByteArray(kTlsPrivateKey), QSsl::Ec));
        server->setSslConfiguration(configuration);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Emitted once a connection is ready to read: after the handshake when TLS is on.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FakeHttpServer::acceptConnections);
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("FakeHttpServer: cannot listen on 127.0.0.1");
}

QSslCertificate FakeHttpServer::tlsCertificate()
{
    return QSslCertificate(QByteArray(kTlsCertificate));
}

FakeHttpServer::~FakeHttpServer()
{
    if (!m_unscripted.isEmpty() && !m_unscriptedAllowed)
        QTest::qFail(qPrintable(unscriptedReport()), __FILE__, __LINE__);
    for (QTcpSocket* socket : m_connections.keys()) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

QUrl FakeHttpServer::baseUrl() const
{
    const QString scheme = m_transport == Transport::Tls ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(scheme).arg(m_server->serverPort()));
}

void FakeHttpServer::on(const QByteArray& method, const QString& path, Reply reply)
{
    m_routes.append({method, path, std::move(reply), true});
}

void FakeHttpServer::always(const QByteArray& method, const QString& path, Reply reply)
{
    m_routes.append({method, path, std::move(reply), false});
}

QString FakeHttpServer::unscriptedReport() const
{
    QStringList lines;
    for (const Request& request : m_unscripted) {
        lines << QStringLiteral("unscripted request: %1 %2%3")
                     .arg(QString::fromLatin1(request.method), request.path,
                          request.query.isEmpty() ? QString() : QStringLiteral("?") + QString::fromLatin1(request.query));
    }
    return lines.join(QLatin1Char('\n'));
}

bool FakeHttpServer::waitForRequests(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

bool FakeHttpServer::waitForOpenStreams(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_streams.size() >= count; }, timeoutMs);
}

void FakeHttpServer::sendOnStreams(const QByteArray& bytes)
{
    for (QTcpSocket* socket : std::as_const(m_streams))
        socket->write(bytes);
}

void FakeHttpServer::closeStreams()
{
    const QList<QTcpSocket*> streams = std::exchange(m_streams, {});
    for (QTcpSocket* socket : streams) {
        socket->disconnectFromHost();
        countAnswers(1);
    }
}

bool FakeHttpServer::waitForAnswers(qsizetype count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_answered >= count; }, timeoutMs);
}

void FakeHttpServer::countAnswers(int replies)
{
    m_answered += replies;
    emit answered(m_answered);
}

void FakeHttpServer::flushed(QTcpSocket* socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end() || found->unflushedReplies == 0 || found->generatedLeft > 0
        || socket->bytesToWrite() > 0)
        return;
    countAnswers(std::exchange(found->unflushedReplies, 0));
}

void FakeHttpServer::acceptConnections()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_connections.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
            writeGenerated(socket);
            flushed(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            const auto found = m_connections.find(socket);
            int unflushed = found == m_connections.end() ? 0 : found->unflushedReplies;
            if (m_streams.removeOne(socket))
                ++unflushed; // the client left its stream
            m_connections.remove(socket);
            socket->deleteLater();
            if (unflushed > 0)
                countAnswers(unflushed);
        });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void FakeHttpServer::readFrom(QTcpSocket* socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    found->buffer += socket->readAll();
    Request request;
    while (takeRequest(*found, request)) {
        m_requests.append(request);
        const Reply reply = replyFor(request);
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(reply.delay, this, [this, target, reply] {
            if (target)
                answer(target, reply);
            else if (reply.kind != Reply::Kind::NeverAnswer)
                countAnswers(1);
        });
    }
}

bool FakeHttpServer::takeRequest(Connection& connection, Request& request)
{
    const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    Request parsed;
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    parsed.method = requestLine.value(0);
    const QByteArray target = requestLine.value(1);
    const qsizetype question = target.indexOf('?');
    parsed.path = QUrl::fromPercentEncoding(question < 0 ? target : target.left(question));
    parsed.query = question < 0 ? QByteArray() : target.mid(question + 1);
    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        parsed.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
            contentLength = value.toLongLong();
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (connection.buffer.size() - bodyStart < contentLength)
        return false;
    parsed.body = connection.buffer.mid(bodyStart, contentLength);
    connection.buffer.remove(0, bodyStart + contentLength);
    request = std::move(parsed);
    return true;
}

FakeHttpServer::Reply FakeHttpServer::replyFor(const Request& request)
{
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        const Route& route = m_routes[i];
        if (!route.once || route.method != request.method || route.path != request.path)
            continue;
        Reply reply = route.reply;
        m_routes.removeAt(i);
        return reply;
    }
    for (const Route& route : m_routes) {
        if (route.method == request.method && route.path == request.path)
            return route.reply;
    }
    m_unscripted.append(request);
    return Reply::raw(599, "text/plain", "unscripted request: " + request.method + ' ' + request.path.toUtf8());
}

void FakeHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    if (reply.kind == Reply::Kind::NeverAnswer)
        return;
    auto found = m_connections.find(socket);
    if (found == m_connections.end()) {
        countAnswers(1); // the client left before its reply was due
        return;
    }
    switch (reply.kind) {
    case Reply::Kind::NeverAnswer:
        return;
    case Reply::Kind::CloseConnection:
        socket->abort();
        countAnswers(1);
        return;
    case Reply::Kind::Stream: {
        QByteArray head = "HTTP/1.1 200 OK\r\n";
        for (const auto& [name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        socket->write(head + "Connection: close\r\n\r\n" + reply.body);
        m_streams.append(socket);
        return;
    }
    case Reply::Kind::Respond:
        break;
    }
    const bool generated = reply.generatedBodyBytes >= 0;
    const qint64 length = generated ? reply.generatedBodyBytes : reply.body.size();
    const bool announce = !generated || reply.announceLength;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
    for (const auto& [name, value] : reply.headers)
        head += name + ": " + value + "\r\n";
    if (announce)
        head += "Content-Length: " + QByteArray::number(length) + "\r\nConnection: keep-alive\r\n";
    else
        head += "Connection: close\r\n";
    head += "\r\n";
    socket->write(head);
    ++found->unflushedReplies;
    if (generated) {
        found->generatedLeft = length;
        found->closeWhenWritten = !announce;
        writeGenerated(socket);
    } else {
        socket->write(reply.body);
    }
}

void FakeHttpServer::writeGenerated(QTcpSocket* socket)
{
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    // Keeps only a few chunks queued, so a huge body is never held in memory whole.
    while (found->generatedLeft > 0 && socket->bytesToWrite() < 4 * kChunkBytes) {
        const qint64 size = std::min(kChunkBytes, found->generatedLeft);
        socket->write(QByteArray(size, ' '));
        found->generatedLeft -= size;
    }
    if (found->generatedLeft == 0 && found->closeWhenWritten && socket->bytesToWrite() == 0) {
        found->closeWhenWritten = false;
        socket->disconnectFromHost();
    }
}
