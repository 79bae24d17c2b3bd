// GET /api/events: a stream of the account's data revisions, one event per committed change,
// resumed from the last event a client saw, and ended once its token no longer opens the
// account.
#include "raw_connection.h"
#include "test_server.h"

#include <QRegularExpression>
#include <QTest>

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// A stream whose header has been read.
struct Stream {
    RawConnection connection;
    std::string head;
};

Stream openStream(int port, const std::string& token, const std::string& lastEventId = {})
{
    Stream stream{RawConnection(port), {}};
    std::string request = "GET /api/events HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: text/event-stream\r\n"
                          "Authorization: Bearer "
        + token + "\r\n";
    if (!lastEventId.empty())
        request += "Last-Event-ID: " + lastEventId + "\r\n";
    stream.connection.send(request + "\r\n");
    stream.head = stream.connection.readThrough("\r\n\r\n", 5s).value_or(std::string());
    return stream;
}

struct Event {
    std::int64_t id = -1;
    json data;
};

// The next event of the stream, comments skipped; an id of -1 when none comes in time.
Event nextEvent(Stream& stream, std::chrono::milliseconds timeout = 5s)
{
    static const QRegularExpression event(R"(id: (\d+)\ndata: ([^\n]*)\n\n$)");
    for (;;) {
        const auto frame = stream.connection.readThrough("\n\n", timeout);
        if (!frame)
            return {};
        const auto match = event.match(QString::fromStdString(*frame));
        if (match.hasMatch())
            return {match.captured(1).toLongLong(), json::parse(match.captured(2).toStdString(), nullptr, false)};
    }
}

bool nextIsPing(Stream& stream, std::chrono::milliseconds timeout)
{
    const auto frame = stream.connection.readThrough("\n\n", timeout);
    return frame && frame->ends_with("\r\n: ping\n\n");
}

// Whether the server ends the stream: the last chunk, then the close.
bool ends(Stream& stream, std::chrono::milliseconds timeout)
{
    return stream.connection.readThrough("0\r\n\r\n", timeout) && stream.connection.closesWithin(timeout);
}

} // namespace

class ServerEventsTest : public QObject {
    Q_OBJECT

private slots:
    void eachCommittedChangeSendsTheNewRevision()
    {
        // No pings: only the change feed can bring the events.
        TestServer server({.workerThreads = 8, .eventPingInterval = std::chrono::hours(1)});
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto other = server.registerUser("Bob", "bob@example.com");
        Stream stream = openStream(server.port(), token);
        QVERIFY2(stream.head.starts_with("HTTP/1.1 200"), stream.head.c_str());
        QVERIFY(stream.head.find("Content-Type: text/event-stream") != std::string::npos);
        // Nothing changed since the stream opened: it says nothing yet.
        QCOMPARE(nextEvent(stream, 200ms).id, -1);

        const auto project = server.createProject(token, {{"name", "Suivi"}});
        const Event created = nextEvent(stream);
        QVERIFY(created.id > 0);
        QCOMPARE_JSON(created.data, (json{{"revision", created.id}}));

        server.createProject(other, {{"name", "Pas le mien"}});
        server.put("/api/projects/" + std::to_string(project), {{"name", "Renommé"}}, token);
        const Event renamed = nextEvent(stream);
        QVERIFY2(renamed.id > created.id, std::to_string(renamed.id).c_str());
        QCOMPARE_JSON(renamed.data, (json{{"revision", renamed.id}}));
        // Bob's change reached no stream of Alice's.
        QCOMPARE(nextEvent(stream, 200ms).id, -1);
    }

    void aStreamResumesFromTheLastEventSeen()
    {
        TestServer server({.workerThreads = 8, .eventPingInterval = std::chrono::hours(1)});
        const auto token = server.registerUser("Alice", "alice@example.com");
        server.createProject(token, {{"name", "Premier"}});
        // A client that saw nothing yet is told the current revision at once.
        Event current;
        {
            Stream first = openStream(server.port(), token, "0");
            current = nextEvent(first);
        }
        QVERIFY(current.id > 0);

        // Changes made while it was away: one event, with the revision they reached.
        server.createProject(token, {{"name", "Deuxième"}});
        server.createProject(token, {{"name", "Troisième"}});
        Stream resumed = openStream(server.port(), token, std::to_string(current.id));
        const Event missed = nextEvent(resumed);
        QVERIFY(missed.id > current.id);
        QCOMPARE(nextEvent(resumed, 200ms).id, -1);

        // Nothing moved since the last event seen: nothing at once.
        Stream upToDate = openStream(server.port(), token, std::to_string(missed.id));
        QCOMPARE(nextEvent(upToDate, 200ms).id, -1);
    }

    void logoutEndsTheStream()
    {
        TestServer server({.workerThreads = 8, .eventPingInterval = std::chrono::hours(1)});
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto second = server.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}})
                                .data()["token"]
                                .get<std::string>();
        Stream stream = openStream(server.port(), token);
        Stream otherSession = openStream(server.port(), second);
        QCOMPARE(server.post("/api/auth/logout", json::object(), token).status, 200);
        QVERIFY(ends(stream, 5s));
        // The account's other session keeps its stream.
        server.createProject(second, {{"name", "Encore là"}});
        QVERIFY(nextEvent(otherSession).id > 0);
    }

    void pingsKeepTheStreamAliveUntilTheTokenExpires()
    {
        TestServer server({.workerThreads = 8, .tokenLifetime = std::chrono::days(1),
                           .eventPingInterval = std::chrono::milliseconds(50)});
        const auto token = server.registerUser("Alice", "alice@example.com");
        Stream stream = openStream(server.port(), token);
        for (int i = 0; i < 3; ++i)
            QVERIFY(nextIsPing(stream, 5s));
        server.clock().advance(std::chrono::hours(25));
        QVERIFY(ends(stream, 5s));
    }

    void aStreamNeedsAToken()
    {
        TestServer server;
        for (const std::string& token : {std::string(), std::string(64, 'a')}) {
            Stream stream = openStream(server.port(), token);
            QVERIFY2(stream.head.starts_with("HTTP/1.1 401"), stream.head.c_str());
        }
    }
};

PLENORA_SERVER_TEST_MAIN(ServerEventsTest)
#include "server_events_test.moc"
