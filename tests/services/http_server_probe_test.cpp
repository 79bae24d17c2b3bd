/*
 * Points HttpServerProbe at a fake server that gives one chosen answer, and at a closed port, then
 * checks the outcome it reports. The outcome comes through a callback, so each test starts the
 * probe and lets the event loop run until an optional is filled. An answer in the expected JSON
 * envelope identifies the server even when it is a refusal.
 */
#include "services/http_server_probe.h"
#include "support/fake_http_server.h"

#include <QTest>

#include <optional>

using Reply = FakeHttpServer::Reply;
using Outcome = ServerProbe::Outcome;
// Test tables store their cells by meta-type, so Outcome needs one to be a column.
Q_DECLARE_METATYPE(Outcome)

// What the server dialog learns from an address: whether a Plenora server answers there.
class HttpServerProbeTest : public QObject {
    Q_OBJECT

private slots:
    // The kind is an index into replies[] in the test below, so the two lists must keep the same
    // order.
    void theAnswerTellsAPlenoraServerApart_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<Outcome>("expected");
        QTest::newRow("refusal in the envelope") << 0 << Outcome::Plenora;
        QTest::newRow("web page") << 1 << Outcome::NotPlenora;
        // This reply is a successful JSON answer with a status, but it lacks the message and data
        // of the envelope.
        QTest::newRow("other JSON") << 2 << Outcome::NotPlenora;
        QTest::newRow("connection closed") << 3 << Outcome::Unreachable;
        QTest::newRow("no answer in time") << 4 << Outcome::Unreachable;
    }

    void theAnswerTellsAPlenoraServerApart()
    {
        QFETCH(int, kind);
        QFETCH(Outcome, expected);
        const Reply replies[] = {
            Reply::json(401, R"({"status":401,"message":"Non authentifié","data":null})"),
            Reply::raw(200, "text/html", "<html><body>It works!</body></html>"),
            Reply::json(200, R"({"status":"ok"})"),
            Reply::closeConnection(),
            Reply::neverAnswer(),
        };
        FakeHttpServer server;
        // always: the network layer sends a request again once when its connection closes.
        server.always("GET", "/api/projects", replies[kind]);
        HttpServerProbe probe;
        // The silent server is only given up on at this limit, which must stay below the five
        // seconds QTRY_VERIFY waits.
        probe.setTimeLimit(std::chrono::milliseconds(300));
        std::optional<Outcome> outcome;
        probe.probe(server.baseUrl(), nullptr, [&](Outcome o) { outcome = o; });
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, expected);
        // The address may belong to an unknown server, so the probe must not send credentials.
        QVERIFY(!server.requests().at(0).hasHeader("Authorization"));
        FAKE_HTTP_VERIFY(server);
    }

    void aClosedPortIsUnreachable()
    {
        HttpServerProbe probe;
        std::optional<Outcome> outcome;
        // This relies on nothing listening on the local port.
        probe.probe(QUrl(QStringLiteral("http://127.0.0.1:9")), nullptr, [&](Outcome o) { outcome = o; });
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, Outcome::Unreachable);
    }
};

QTEST_GUILESS_MAIN(HttpServerProbeTest)
#include "http_server_probe_test.moc"
