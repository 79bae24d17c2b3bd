/*
 * Sends real requests through HttpExchange to a local fake server and checks what reaches the
 * completion: a response, or a failure with a French message. ExchangeRun starts the exchange in
 * its constructor and records the outcome, and wait() turns the event loop until that outcome is
 * there. A test therefore builds the server's replies first, then the run, then waits before it
 * reads the outcome. An HTTP error status counts as a success carrying a response; isUnreachable()
 * tells a server that gave no usable connection or answer from one that answered too much.
 */
#include "services/http_exchange.h"
#include "support/fake_http_server.h"
#include "support/gzipped.h"

#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <optional>

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

namespace {

// Runs one exchange and waits for its outcome.
class ExchangeRun {
public:
    // Sends at once. The completion captures this, so the run must stay alive at the same address
    // until the completion has run or can no longer come.
    ExchangeRun(HttpExchange& exchange, HttpRequest request, QObject* context = nullptr)
    {
        exchange.send(request, context, [this](Result<HttpResponse> result) {
            ++calls;
            outcome.emplace(std::move(result));
        });
    }

    // Returns false when the time runs out with no outcome; the outcome must not be dereferenced
    // then.
    bool wait(int timeoutMs = 5000) { return QTest::qWaitFor([this] { return outcome.has_value(); }, timeoutMs); }

    // Counts completions, which shows both a call made too early, inside send(), and a second one
    // made after the outcome was settled.
    int calls = 0;
    // Empty until the completion runs.
    std::optional<Result<HttpResponse>> outcome;
};

// Joins the two as text, so the base must not end with a slash and the path must start with one.
HttpRequest get(const QUrl& base, const QString& path)
{
    HttpRequest request;
    request.method = "GET";
    request.url = QUrl(base.toString() + path);
    return request;
}

} // namespace

// Each test makes its own exchange, so a limit set in one does not reach another. The default TLS
// configuration is the exception: it belongs to the whole process, and the test that changes it
// puts it back.
class HttpExchangeTest : public QObject {
    Q_OBJECT

private slots:
    void theDefaultTimeLimitIsThirtySeconds()
    {
        HttpExchange exchange;
        QCOMPARE(exchange.timeLimit(), 30s);
        // The test of a huge body sends 50,000,000 bytes under the default limit, so that limit
        // has to be lower.
        QVERIFY(exchange.maxBodyBytes() < 50'000'000);
    }

    void sendsTheRequestAsGivenAndDeliversTheResponseLater()
    {
        FakeHttpServer server;
        server.on("PUT", "/api/things/3",
                  Reply::json(200, R"({"ok":true})", "application/json; charset=utf-8").delayedBy(20ms));
        HttpExchange exchange;
        HttpRequest request = get(server.baseUrl(), QStringLiteral("/api/things/3"));
        request.method = "PUT";
        request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}, {"X-Trace", "7"}};
        request.body = QByteArray(R"({"name":"Tâche"})");

        ExchangeRun run(exchange, request);
        // The completion must come from the event loop, not from inside send(), so nothing has
        // been counted before the wait.
        QCOMPARE(run.calls, 0);
        QVERIFY(run.wait());

        QVERIFY(run.outcome->ok());
        const HttpResponse& response = run.outcome->value();
        QCOMPARE(response.statusCode, 200);
        QCOMPARE(response.contentType, QByteArray("application/json; charset=utf-8"));
        QCOMPARE(response.body, QByteArray(R"({"ok":true})"));

        QCOMPARE(server.requests().size(), 1);
        const FakeHttpServer::Request& received = server.requests().at(0);
        QCOMPARE(received.method, QByteArray("PUT"));
        QCOMPARE(received.body, *request.body);
        // The length is in bytes, not characters: the body has 16 characters, but "â" takes two
        // bytes in UTF-8, which makes 17.
        QCOMPARE(received.header("content-length"), QByteArray::number(request.body->size()));
        // The network stack adds headers of its own, so only the three set above are gathered.
        // Comparing them as a list also checks their order and the case of their names.
        QStringList ours;
        for (const auto& [name, value] : received.headers) {
            if (name == "Content-Type" || name == "Accept" || name == "X-Trace")
                ours << QString::fromLatin1(name + ": " + value);
        }
        QCOMPARE(ours, (QStringList{"Content-Type: application/json", "Accept: application/json", "X-Trace: 7"}));
        FAKE_HTTP_VERIFY(server);
    }

    // Asked to keep it compressed, the exchange asks for gzip itself and hands over the body as
    // sent, to be inflated where it is read; otherwise the network stack inflates it.
    void aCompressedBodyIsKeptAsSentOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("keepsCompressed");
        QTest::newRow("kept compressed") << true;
        QTest::newRow("inflated by the network stack") << false;
    }

    void aCompressedBodyIsKeptAsSentOnlyWhenAsked()
    {
        QFETCH(bool, keepsCompressed);
        // The 5000 spaces are legal JSON white space and make the packed body clearly different in
        // size from the plain one.
        const QByteArray plain = R"({"data":{"projects":[)" + QByteArray(5000, ' ') + "]}}";
        const QByteArray packed = gzipped(plain);
        FakeHttpServer server;
        Reply reply = Reply::raw(200, "application/json", packed);
        reply.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        server.on("GET", "/x", reply);
        HttpExchange exchange;
        HttpRequest request = get(server.baseUrl(), QStringLiteral("/x"));
        request.keepsBodyCompressed = keepsCompressed;
        ExchangeRun run(exchange, request);
        QVERIFY(run.wait());
        // The condition inside the message keeps error() from being called on a successful result.
        QVERIFY2(run.outcome->ok(), qPrintable(run.outcome->ok() ? QString() : run.outcome->error()));
        const HttpResponse& response = run.outcome->value();
        // Once the network stack has inflated the body, the encoding must read as empty; otherwise
        // decoded() would try to inflate plain JSON.
        QCOMPARE(response.contentEncoding, keepsCompressed ? QByteArray("gzip") : QByteArray());
        QCOMPARE(response.body, keepsCompressed ? packed : plain);
        // Callers can use decoded() in both cases: it inflates the kept body and passes the plain
        // one through.
        const Result<HttpResponse> decoded = response.decoded(exchange.maxBodyBytes());
        QVERIFY(decoded.ok());
        QCOMPARE(decoded.value().body, plain);
        // Checked in this case only, because otherwise the network stack chooses the header
        // itself.
        if (keepsCompressed)
            QCOMPARE(server.requests().at(0).header("Accept-Encoding"), QByteArray("gzip"));
        FAKE_HTTP_VERIFY(server);
    }

    void errorStatusesAreResponsesWithTheirBody_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("extraHeader");
        QTest::newRow("400") << 400 << QByteArray();
        QTest::newRow("401") << 401 << QByteArray();
        // A challenge can set off the network stack's own authentication handling; the 401 must
        // still arrive as a response with its body.
        QTest::newRow("401 with a challenge") << 401 << QByteArray("WWW-Authenticate");
        QTest::newRow("403") << 403 << QByteArray();
        QTest::newRow("404") << 404 << QByteArray();
        QTest::newRow("409") << 409 << QByteArray();
        QTest::newRow("422") << 422 << QByteArray();
        QTest::newRow("500") << 500 << QByteArray();
        QTest::newRow("503") << 503 << QByteArray();
    }

    void errorStatusesAreResponsesWithTheirBody()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, extraHeader);
        FakeHttpServer server;
        Reply reply = Reply::json(status, R"({"message":"non"})");
        if (!extraHeader.isEmpty())
            reply.headers.append({extraHeader, "Bearer"});
        server.on("GET", "/x", reply);
        HttpExchange exchange;
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        QVERIFY(run.wait());
        // A result that is not ok means that no response was obtained, so even a 500 has to be ok
        // here.
        QVERIFY2(run.outcome->ok(), qPrintable(run.outcome->ok() ? QString() : run.outcome->error()));
        QCOMPARE(run.outcome->value().statusCode, status);
        QCOMPARE(run.outcome->value().body, QByteArray(R"({"message":"non"})"));
        FAKE_HTTP_VERIFY(server);
    }

    void aRefusedConnectionIsAFailure()
    {
        // Listening on port 0 gets a free port from the system; closing the server again leaves a
        // port where nothing listens, so the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const quint16 port = closed.serverPort();
        closed.close();
        HttpExchange exchange;
        ExchangeRun run(exchange, get(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), QStringLiteral("/")));
        QVERIFY(run.wait());
        QVERIFY(!run.outcome->ok());
        QVERIFY2(run.outcome->error().contains(QStringLiteral("connexion refusée")), qPrintable(run.outcome->error()));
        QVERIFY(run.outcome->isUnreachable());
    }

    void aClosedConnectionIsAFailure()
    {
        FakeHttpServer server;
        // The client may retry once on a fresh connection: every attempt is cut.
        server.always("GET", "/x", Reply::closeConnection());
        HttpExchange exchange;
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        QVERIFY(run.wait());
        QVERIFY(!run.outcome->ok());
        QVERIFY(!run.outcome->error().isEmpty());
        // The message has to fit on one line.
        QVERIFY(!run.outcome->error().contains(QLatin1Char('\n')));
        QVERIFY(run.outcome->isUnreachable());
    }

    void aServerThatNeverAnswersFailsAtTheTimeLimitNotBefore()
    {
        FakeHttpServer server;
        server.on("GET", "/x", Reply::neverAnswer());
        HttpExchange exchange;
        exchange.setTimeLimit(300ms);
        QElapsedTimer clock;
        // Started before the request is sent, so the measured time covers the whole wait and
        // cannot come out shorter than the limit.
        clock.start();
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        QVERIFY(run.wait());
        QVERIFY(clock.elapsed() >= 300);
        QVERIFY(!run.outcome->ok());
        // The message names the limit that was set, not the default of 30 s.
        QVERIFY2(run.outcome->error().contains(QStringLiteral("300 ms")), qPrintable(run.outcome->error()));
        QVERIFY(run.outcome->isUnreachable());
    }

    void aReplyAfterTheTimeLimitIsIgnored()
    {
        FakeHttpServer server;
        // The answer comes 300 ms after the limit of 100 ms, so the run has already failed when
        // the server replies.
        server.on("GET", "/x", Reply::json(200, "{}").delayedBy(400ms));
        HttpExchange exchange;
        exchange.setTimeLimit(100ms);
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        QVERIFY(run.wait());
        QVERIFY(!run.outcome->ok());
        // Waits until the late answer has been sent; the completion must not be called a second
        // time, nor the failure replaced by a success.
        QVERIFY(server.waitForAnswers(1));
        QCOMPARE(run.calls, 1);
        QVERIFY(!run.outcome->ok());
    }

    void aHugeBodyIsAbandonedNotBuffered_data()
    {
        QTest::addColumn<bool>("announceLength");
        // With a length announced, the excess is known from the headers; without one, it shows
        // only as the bytes are counted.
        QTest::newRow("announced by Content-Length") << true;
        QTest::newRow("streamed until the connection closes") << false;
    }

    void aHugeBodyIsAbandonedNotBuffered()
    {
        QFETCH(bool, announceLength);
        FakeHttpServer server;
        server.on("GET", "/x", Reply::generated(50'000'000, announceLength));
        HttpExchange exchange;
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        // Allows more than the usual 5 s, since a large part of the body may be transferred before
        // the exchange gives up.
        QVERIFY(run.wait(20000));
        QVERIFY(!run.outcome->ok());
        QVERIFY2(run.outcome->error().contains(QStringLiteral("trop volumineuse")), qPrintable(run.outcome->error()));
        // The server answered, with too much: not out of reach.
        QVERIFY(!run.outcome->isUnreachable());
    }

    void aBodyUpToTheLimitIsKept()
    {
        FakeHttpServer server;
        server.on("GET", "/x", Reply::generated(1000, false));
        HttpExchange exchange;
        // The limit is inclusive: 1000 bytes pass under a limit of 1000. The length is not
        // announced, so the received bytes are what counts.
        exchange.setMaxBodyBytes(1000);
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        QVERIFY(run.wait());
        QVERIFY(run.outcome->ok());
        QCOMPARE(run.outcome->value().body.size(), 1000);
    }

    void httpsChecksTheServerCertificate()
    {
        FakeHttpServer server(FakeHttpServer::Transport::Tls);
        // Registered with always() because two exchanges ask for the same path, one without and
        // one with the certificate accepted.
        server.always("GET", "/x", Reply::json(200, R"({"secure":true})"));
        QVERIFY(server.baseUrl().toString().startsWith(QStringLiteral("https://")));

        {
            // This exchange ends with the block, before the configuration changes, so the second
            // attempt cannot reuse anything from it.
            HttpExchange exchange;
            ExchangeRun untrusted(exchange, get(server.baseUrl(), QStringLiteral("/x")));
            QVERIFY(untrusted.wait());
            QVERIFY(!untrusted.outcome->ok());
            QVERIFY2(untrusted.outcome->error().contains(QStringLiteral("connexion sécurisée")),
                     qPrintable(untrusted.outcome->error()));
            QVERIFY(untrusted.outcome->isUnreachable());
        }

        // Kept so that the process-wide default can be restored below.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificate(FakeHttpServer::tlsCertificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
        // Created after the default has changed, so that it works with the added certificate.
        HttpExchange exchange;
        ExchangeRun trusted(exchange, get(server.baseUrl(), QStringLiteral("/x")));
        // The result is stored rather than verified here: a failing QVERIFY returns from the test
        // at once, which would leave the changed default in place for the tests that follow.
        const bool settled = trusted.wait();
        QSslConfiguration::setDefaultConfiguration(original);
        QVERIFY(settled);
        QVERIFY2(trusted.outcome->ok(), qPrintable(trusted.outcome->ok() ? QString() : trusted.outcome->error()));
        QCOMPARE(trusted.outcome->value().body, QByteArray(R"({"secure":true})"));
        FAKE_HTTP_VERIFY(server);
    }

    void redirectsAreFollowedWithinTheSameOriginOnly()
    {
        FakeHttpServer server;
        // Listens on another port, which is enough to make it another origin, and records whatever
        // reaches it.
        FakeHttpServer elsewhere;
        Reply sameOrigin = Reply::raw(307, "text/plain", "");
        sameOrigin.headers.append({QByteArray("Location"), QByteArray("/moved")});
        server.on("GET", "/x", sameOrigin);
        server.on("GET", "/moved", Reply::json(200, "{}"));
        Reply crossOrigin = Reply::raw(307, "text/plain", "");
        crossOrigin.headers.append({QByteArray("Location"), elsewhere.baseUrl().toEncoded() + "/steal"});
        server.on("GET", "/y", crossOrigin);
        HttpExchange exchange;
        HttpRequest request = get(server.baseUrl(), QStringLiteral("/x"));
        // Credentials travel with the request, which is why following a redirection to another
        // origin would hand them over.
        request.headers = {{"Authorization", "Bearer secret"}};

        ExchangeRun followed(exchange, request);
        QVERIFY(followed.wait());
        QVERIFY(followed.outcome->ok());
        QCOMPARE(followed.outcome->value().statusCode, 200);

        request.url = QUrl(server.baseUrl().toString() + QStringLiteral("/y"));
        ExchangeRun refused(exchange, request);
        QVERIFY(refused.wait());
        QVERIFY(!refused.outcome->ok());
        QVERIFY2(refused.outcome->error().startsWith(QStringLiteral("redirection refusée")),
                 qPrintable(refused.outcome->error()));
        // Refusing after the fact would not do: no request at all may have reached the other
        // server.
        QVERIFY(elsewhere.requests().isEmpty());
        FAKE_HTTP_VERIFY(server);
    }

    void anUnusableAddressFailsLaterNotInsideTheCall()
    {
        HttpExchange exchange;
        HttpRequest request;
        request.method = "GET";
        // No network stack handler exists for this scheme, so the request fails without any
        // connection. The failure must still be delivered through the event loop, like the others.
        request.url = QUrl(QStringLiteral("bogus://127.0.0.1/x"));
        ExchangeRun run(exchange, request);
        QCOMPARE(run.calls, 0);
        QVERIFY(run.wait());
        QVERIFY(!run.outcome->ok());
        QVERIFY(!run.outcome->error().isEmpty());
    }

    void theCompletionIsDroppedWhenItsContextIsGone()
    {
        FakeHttpServer server;
        server.on("GET", "/x", Reply::json(200, "{}").delayedBy(50ms));
        HttpExchange exchange;
        auto context = std::make_unique<QObject>();
        ExchangeRun run(exchange, get(server.baseUrl(), QStringLiteral("/x")), context.get());
        // Destroys the context while the answer is still 50 ms away.
        context.reset();
        // Waits on the server rather than on the run, whose outcome is expected never to come.
        QVERIFY(server.waitForAnswers(1));
        QCOMPARE(run.calls, 0);
    }
};

QTEST_GUILESS_MAIN(HttpExchangeTest)
#include "http_exchange_test.moc"
