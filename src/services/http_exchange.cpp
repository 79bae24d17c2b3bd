#include "services/http_exchange.h"

#include "core/guarded_callback.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

// The state of one exchange, shared by the handlers of its reply.
struct Exchange {
    // Guarded by the caller's context object.
    HttpExchange::Completion done;
    QByteArray body;
    // Why the exchange was cut short (time limit, size limit), when it was.
    std::optional<Error> abandonedWith;
    bool settled = false;

    // Marks the exchange settled before running the completion, so a call that comes back in from
    // there returns at once. The callback is moved to a local, so what it captured is released
    // when this returns.
    void settle(Result<HttpResponse> result)
    {
        if (settled)
            return;
        settled = true;
        auto completion = std::move(done);
        completion(std::move(result));
    }
};

// port() is -1 when the URL names no port, so the message shows "host:8080" for an explicit port
// and just "host" otherwise.
QString hostOf(const QUrl& url)
{
    return url.port() >= 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
}

QString oneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed();
}

QString describeFailure(const QNetworkReply& reply)
{
    const QString host = hostOf(reply.request().url());
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connexion refusée par %1").arg(host);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("le serveur %1 a fermé la connexion").arg(host);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("serveur %1 introuvable").arg(host);
    case QNetworkReply::TimeoutError:
        return QStringLiteral("le serveur %1 ne répond pas").arg(host);
    case QNetworkReply::SslHandshakeFailedError:
        // The two-argument arg() fills both places in one pass, so a "%1" inside the error text is
        // not taken for a placeholder.
        return QStringLiteral("échec de la connexion sécurisée avec %1 (%2)").arg(host, oneLine(reply.errorString()));
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("redirection refusée (%1)").arg(oneLine(reply.errorString()));
    default:
        return oneLine(reply.errorString());
    }
}

// Errors that mean no complete response arrived. The others that QNetworkReply reports
// (content, server and authentication errors) only repeat a 4xx/5xx status whose body is
// complete and is the server's answer.
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError)
        return false;
    if (error < QNetworkReply::ProxyConnectionRefusedError)
        return true; // network layer: refused, closed, timed out, TLS, redirects, ...
    if (error <= QNetworkReply::UnknownProxyError)
        return true;
    // ProtocolInvalidOperationError is left out on purpose: Qt reports it for a 400 status, which
    // is an answer from the server.
    return error == QNetworkReply::ProtocolUnknownError || error == QNetworkReply::ProtocolFailure;
}

// Failures after which the server is out of reach, not answering: its address does not
// resolve, nothing accepts the connection, the connection breaks or stays silent, TLS cannot
// be set up. A refused redirect or a broken protocol is an answer, if a bad one.
bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return true;
    default:
        return false;
    }
}

// 30000 ms gives "30 secondes"; 1500 ms is not a whole number of seconds and gives "1500 ms".
QString durationText(std::chrono::milliseconds limit)
{
    if (limit.count() % 1000 == 0)
        return QStringLiteral("%1 secondes").arg(limit.count() / 1000);
    return QStringLiteral("%1 ms").arg(limit.count());
}

} // namespace

HttpExchange::HttpExchange(QObject* parent) : QObject(parent) {}

HttpExchange::~HttpExchange() = default;

QNetworkAccessManager& HttpExchange::network()
{
    // Made at the first request: a page that sends none (the login page before its form is
    // sent) leaves the network stack unused, its proxy and cookie machinery unbuilt.
    if (!m_network) {
        m_network = std::make_unique<QNetworkAccessManager>();
        m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
        connect(m_network.get(), &QNetworkAccessManager::finished, this, &HttpExchange::exchangeEnded);
    }
    return *m_network;
}

void HttpExchange::send(const HttpRequest& request, QObject* context, Completion done)
{
    auto exchange = std::make_shared<Exchange>();
    exchange->done = guardedBy(context, std::move(done));

    QNetworkRequest networkRequest(request.url);
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name, value);
    // With an Accept-Encoding of ours the network stack leaves the body as it comes; else it
    // asks for gzip itself and inflates the whole body on this thread before handing it over.
    const bool keepsCompressed = request.keepsBodyCompressed;
    if (keepsCompressed)
        networkRequest.setRawHeader("Accept-Encoding", "gzip");
    QNetworkReply* reply = request.body ? network().sendCustomRequest(networkRequest, request.method, *request.body)
                                        : network().sendCustomRequest(networkRequest, request.method);

    const qint64 maxBytes = m_maxBodyBytes;
    const std::chrono::milliseconds limit = m_timeLimit;
    // abort() emits `finished` at once; that handler settles with the reason given here. Nothing
    // touches the reply after abort(): the completion it runs may release anything.
    auto fail = [exchange, reply](const QString& message, bool unreachable) {
        if (exchange->settled || exchange->abandonedWith)
            return;
        exchange->abandonedWith = Error{message, unreachable};
        exchange->body.clear();
        reply->abort();
        exchange->settle(*exchange->abandonedWith);
    };

    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, reply, [fail, limit] {
        fail(QStringLiteral("pas de réponse complète du serveur en %1").arg(durationText(limit)), true);
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [exchange, reply, fail, maxBytes] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!announced.isValid())
            return;
        if (announced.toLongLong() > maxBytes)
            fail(HttpResponse::tooLargeMessage(maxBytes), false);
        else if (exchange->body.isEmpty())
            exchange->body.reserve(announced.toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, reply, [exchange, reply, fail, maxBytes] {
        if (exchange->settled || exchange->abandonedWith)
            return;
        if (exchange->body.size() + reply->bytesAvailable() > maxBytes) {
            fail(HttpResponse::tooLargeMessage(maxBytes), false);
            return;
        }
        exchange->body += reply->readAll();
    });
    connect(reply, &QNetworkReply::finished, reply, [exchange, reply, maxBytes, keepsCompressed] {
        reply->deleteLater();
        if (exchange->abandonedWith) {
            exchange->settle(*exchange->abandonedWith);
            return;
        }
        if (exchange->settled)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || isTransportFailure(reply->error())) {
            exchange->settle(Error{describeFailure(*reply), isUnreachable(reply->error())});
            return;
        }
        if (exchange->body.size() + reply->bytesAvailable() > maxBytes) {
            exchange->settle(Error{HttpResponse::tooLargeMessage(maxBytes)});
            return;
        }
        exchange->body += reply->readAll();
        HttpResponse response;
        response.statusCode = status.toInt();
        response.contentType = reply->rawHeader("Content-Type");
        if (keepsCompressed)
            response.contentEncoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
        response.body = std::move(exchange->body);
        exchange->settle(std::move(response));
    });
    timer->start(limit);
}
