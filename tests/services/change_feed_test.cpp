#include "services/change_feed.h"
#include "support/fake_http_server.h"
#include "support/manual_one_shot_timer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <chrono>

using Reply = FakeHttpServer::Reply;
using namespace std::chrono_literals;

namespace {

QByteArray revisionEvent(int revision)
{
    const QByteArray number = QByteArray::number(revision);
    return "id: " + number + "\ndata: {\"revision\": " + number + "}\n\n";
}

// A feed whose timers the test fires, on the fake server or on a given address.
struct Feed {
    explicit Feed(const QUrl& server)
    {
        auto retryTimer = std::make_unique<ManualOneShotTimer>();
        auto silenceTimer = std::make_unique<ManualOneShotTimer>();
        retry = retryTimer.get();
        silence = silenceTimer.get();
        feed = std::make_unique<ChangeFeed>(server, std::move(retryTimer), std::move(silenceTimer));
    }

    // Waits for the next retry to be scheduled (its timer started once more).
    bool retryScheduled(int starts) { return QTest::qWaitFor([&] { return retry->starts() == starts; }, 5000); }

    ManualOneShotTimer* retry = nullptr;
    ManualOneShotTimer* silence = nullptr;
    std::unique_ptr<ChangeFeed> feed;
};

QList<qint64> revisionsOf(const QSignalSpy& spy)
{
    QList<qint64> revisions;
    for (const QList<QVariant>& arguments : spy)
        revisions.append(arguments.at(0).toLongLong());
    return revisions;
}

} // namespace

class ChangeFeedTest : public QObject {
    Q_OBJECT

private slots:
    // A cut stream, and one gone silent, are opened again from the last revision seen: the
    // server then sends at once what was missed.
    void resumesFromTheLastRevisionAfterACut()
    {
        FakeHttpServer server;
        server.on("GET", "/api/events", Reply::eventStream(": ping\n\n"));
        server.on("GET", "/api/events", Reply::eventStream(revisionEvent(43)));
        server.on("GET", "/api/events", Reply::eventStream());
        Feed live(server.baseUrl());
        QSignalSpy changes(live.feed.get(), &ChangeFeed::changedElsewhere);
        live.feed->start(QStringLiteral("jeton"));
        QVERIFY(server.waitForOpenStreams(1));
        const FakeHttpServer::Request& first = server.requests().at(0);
        QCOMPARE(first.header("Authorization"), QByteArray("Bearer jeton"));
        QCOMPARE(first.header("Accept"), QByteArray("text/event-stream"));
        QVERIFY(!first.hasHeader("Last-Event-ID"));
        QTRY_VERIFY(live.feed->online());

        server.sendOnStreams(revisionEvent(41));
        QTRY_COMPARE(revisionsOf(changes), QList<qint64>{41});
        server.sendOnStreams(revisionEvent(42).left(10));
        server.closeStreams();
        QVERIFY(live.retryScheduled(1));
        QCOMPARE(live.retry->interval(), std::optional(1000ms));
        live.retry->fire();
        QVERIFY(server.waitForRequests(2));
        QCOMPARE(server.requests().at(1).header("Last-Event-ID"), QByteArray("41"));
        QTRY_COMPARE(revisionsOf(changes), (QList<qint64>{41, 43}));

        // Nothing, not even a ping, for too long: the connection is dead without a word.
        QVERIFY(live.silence->isActive());
        QCOMPARE(live.silence->interval(), std::optional(ChangeFeed::kSilenceLimit));
        live.silence->fire();
        QVERIFY(live.retryScheduled(2));
        QCOMPARE(live.retry->interval(), std::optional(1000ms));
        live.retry->fire();
        QVERIFY(server.waitForRequests(3));
        QCOMPARE(server.requests().at(2).header("Last-Event-ID"), QByteArray("43"));
        FAKE_HTTP_VERIFY(server);
    }

    // While the server cannot be reached the feed says so and waits 1 s, then twice as long
    // each time, up to 30 s; once a stream opens, the next cut waits 1 s again.
    void backsOffWhileTheServerIsUnreachable()
    {
        FakeHttpServer server;
        server.always("GET", "/api/events", Reply::closeConnection());
        Feed live(server.baseUrl());
        QSignalSpy connection(live.feed.get(), &ChangeFeed::connectionChanged);
        live.feed->start(QStringLiteral("jeton"));
        const QList<std::chrono::milliseconds> delays{1s, 2s, 4s, 8s, 16s, 30s, 30s};
        for (int attempt = 0; attempt < delays.size(); ++attempt) {
            QVERIFY(live.retryScheduled(attempt + 1));
            QCOMPARE(live.retry->interval(), std::optional(delays.at(attempt)));
            QVERIFY(live.feed->unreachable());
            if (attempt + 1 == delays.size())
                server.on("GET", "/api/events", Reply::eventStream());
            live.retry->fire();
        }
        QVERIFY(server.waitForOpenStreams(1));
        QTRY_VERIFY(live.feed->online());
        // Connecting, unreachable, online: no flicker between the attempts.
        QCOMPARE(connection.size(), 3);
        server.closeStreams();
        QVERIFY(live.retryScheduled(delays.size() + 1));
        QCOMPARE(live.retry->interval(), std::optional(1000ms));
    }

    // A refused token ends the feed: no retry, and the session hears of it. A server that
    // answers with another refusal is reachable, and is tried again later.
    void aRefusedTokenStopsTheFeed()
    {
        FakeHttpServer server;
        server.on("GET", "/api/events", Reply::json(503, R"({"message":"Occupé"})"));
        server.on("GET", "/api/events", Reply::json(401, R"({"message":"Non authentifié"})"));
        Feed live(server.baseUrl());
        QSignalSpy rejected(live.feed.get(), &ChangeFeed::sessionRejected);
        live.feed->start(QStringLiteral("périmé"));
        QVERIFY(live.retryScheduled(1));
        QVERIFY(live.feed->online());
        live.retry->fire();
        QTRY_COMPARE(rejected.size(), 1);
        QCOMPARE(live.feed->connection(), ChangeFeed::Connection::Stopped);
        QVERIFY(!live.retry->isActive());
        QCOMPARE(live.retry->starts(), 1);
    }

    // Stopping (logout) closes the stream and forgets the revision: the next session starts
    // without Last-Event-ID.
    void stopClosesTheStream()
    {
        FakeHttpServer server;
        server.on("GET", "/api/events", Reply::eventStream(revisionEvent(5)));
        server.on("GET", "/api/events", Reply::eventStream());
        Feed live(server.baseUrl());
        QSignalSpy changes(live.feed.get(), &ChangeFeed::changedElsewhere);
        live.feed->start(QStringLiteral("jeton"));
        QTRY_COMPARE(changes.size(), 1);
        live.feed->stop();
        QTRY_COMPARE(server.openStreamCount(), 0);
        QCOMPARE(live.feed->connection(), ChangeFeed::Connection::Stopped);
        QVERIFY(!live.retry->isActive());
        live.feed->start(QStringLiteral("autre"));
        QVERIFY(server.waitForRequests(2));
        QVERIFY(!server.requests().at(1).hasHeader("Last-Event-ID"));
        QCOMPARE(server.requests().at(1).header("Authorization"), QByteArray("Bearer autre"));
    }

    // Each write of this device owns the first new event after it was sent, whether that
    // event comes before or after the write's reply; a refused write owns none, so the event
    // it held is passed on; events owned by nobody are changes made elsewhere.
    void ownWritesAreToldApartFromOthers()
    {
        FakeHttpServer server;
        server.on("GET", "/api/events", Reply::eventStream());
        Feed live(server.baseUrl());
        ChangeFeed& feed = *live.feed;
        QSignalSpy changes(&feed, &ChangeFeed::changedElsewhere);
        feed.start(QStringLiteral("jeton"));
        QVERIFY(server.waitForOpenStreams(1));
        const auto eventArrives = [&](int revision) {
            server.sendOnStreams(revisionEvent(revision));
            return QTest::qWaitFor([&] { return feed.revision() == revision; }, 5000);
        };

        const quint64 echoedBeforeReply = feed.beginOwnWrite();
        QVERIFY(eventArrives(10));
        feed.endOwnWrite(echoedBeforeReply, true);
        const quint64 echoedAfterReply = feed.beginOwnWrite();
        feed.endOwnWrite(echoedAfterReply, true);
        QVERIFY(eventArrives(11));
        QVERIFY(changes.isEmpty());

        QVERIFY(eventArrives(12));
        QCOMPARE(revisionsOf(changes), QList<qint64>{12});

        const quint64 refused = feed.beginOwnWrite();
        QVERIFY(eventArrives(13));
        QCOMPARE(changes.size(), 1);
        feed.endOwnWrite(refused, false);
        QCOMPARE(revisionsOf(changes), (QList<qint64>{12, 13}));

        // Two writes in flight, three events: the third is someone else's.
        const quint64 first = feed.beginOwnWrite();
        const quint64 second = feed.beginOwnWrite();
        QVERIFY(eventArrives(14));
        QVERIFY(eventArrives(15));
        QVERIFY(eventArrives(16));
        feed.endOwnWrite(second, true);
        feed.endOwnWrite(first, true);
        QCOMPARE(revisionsOf(changes), (QList<qint64>{12, 13, 16}));

        // A repeated or older id is no change.
        QVERIFY(eventArrives(16));
        server.sendOnStreams(revisionEvent(15) + revisionEvent(17));
        QTRY_COMPARE(revisionsOf(changes), (QList<qint64>{12, 13, 16, 17}));
    }
};

QTEST_MAIN(ChangeFeedTest)
#include "change_feed_test.moc"
