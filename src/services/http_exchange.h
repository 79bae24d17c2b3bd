#pragma once

#include "core/result.h"
#include "services/http_response.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// One request as the server clients build it. Headers go out in the order given.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Sent as the request body when present (with its Content-Length).
    std::optional<QByteArray> body;
    // Asks for a gzip body and leaves it compressed as it arrives (HttpResponse::contentEncoding
    // says so), for the caller to inflate with HttpResponse::decoded() where it reads the body,
    // off the thread of the exchange. Otherwise the network stack inflates it as it sees fit.
    bool keepsBodyCompressed = false;
};

// Sends HTTP requests for the server clients, asynchronously on the thread that owns it.
// Every exchange ends exactly once with either the complete response (whatever its status)
// or an Error whose message is a one-line French description of what went wrong: no
// connection, a broken connection, no complete response within the time limit (counted from
// the start of the request), or a body larger than the size limit (abandoned as soon as it
// is known to be too large, never buffered whole; a body kept compressed is held to the limit
// as received, and again by HttpResponse::decoded() once inflated). The Error is marked `unreachable` when
// the server could not be reached at all (refused, reset, silent, unknown name, TLS). `https://` addresses use the platform's
// TLS with certificate checks; redirects are followed only within the same origin.
class HttpExchange : public QObject {
    Q_OBJECT

public:
    using Completion = std::function<void(Result<HttpResponse>)>;

    static constexpr std::chrono::milliseconds kDefaultTimeLimit{30'000};
    static constexpr qint64 kDefaultMaxBodyBytes = 32 * 1024 * 1024;

    explicit HttpExchange(QObject* parent = nullptr);
    ~HttpExchange() override;

    std::chrono::milliseconds timeLimit() const { return m_timeLimit; }
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }
    qint64 maxBodyBytes() const { return m_maxBodyBytes; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBodyBytes = bytes; }

    // Starts the exchange. `done` runs later on this thread, never from inside send(); it is
    // dropped when `context` is given and has been destroyed by then.
    void send(const HttpRequest& request, QObject* context, Completion done);

signals:
    // An exchange ended, its response received or not (its completion may still be to run).
    void exchangeEnded();

private:
    QNetworkAccessManager& network();

    std::unique_ptr<QNetworkAccessManager> m_network;
    std::chrono::milliseconds m_timeLimit = kDefaultTimeLimit;
    qint64 m_maxBodyBytes = kDefaultMaxBodyBytes;
};
