// Writes that a client may send again or rely on later: ids never given twice, idempotency
// keys (the write runs once, the reply comes back the same), and committed changes
// published on the change feed, on both engines.
#include "test_server.h"

#include "access_token.h"
#include "database_error.h"
#include "postgres_cluster.h"
#include "store_location.h"

#include <QTest>

#include <condition_variable>
#include <functional>
#include <optional>
#include <thread>
#include <mutex>
#include <vector>

using namespace plenora::server;

namespace {

ApiReply sendKeyed(TestServer& server, const std::string& method, const std::string& path, const nlohmann::json& body,
                   const std::string& token, const std::string& key)
{
    httplib::Headers headers{{"Accept", "application/json"}, {"Authorization", "Bearer " + token}};
    headers.emplace("Idempotency-Key", key);
    return server.sendWithHeaders(method, path, body.is_null() ? std::string() : body.dump(), headers);
}

std::string replayedHeader(const ApiReply& reply)
{
    const auto found = reply.headers.find("Idempotent-Replayed");
    return found == reply.headers.end() ? std::string("(none)") : found->second;
}

std::size_t rowCount(const TestServer& server, const std::string& table)
{
    const auto values = TestDatabase::columnValues(server.databaseLocation(), "SELECT count(*) FROM " + table);
    return values.empty() ? 0 : std::stoul(values.front());
}

// The (user, revision) pairs a change feed publishes, waited for as they come.
class FeedRecorder {
public:
    explicit FeedRecorder(ChangeFeed& feed) : m_feed(feed)
    {
        m_subscription = feed.subscribe([this](std::int64_t userId, std::int64_t revision) {
            {
                const std::lock_guard lock(m_mutex);
                m_published.emplace_back(userId, revision);
            }
            m_arrived.notify_all();
        });
    }
    ~FeedRecorder() { m_feed.unsubscribe(m_subscription); }

    // Whether the user's revision reaches `revision` within ten seconds.
    bool waitFor(std::int64_t userId, std::int64_t revision)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const auto& [user, published] : m_published) {
                if (user == userId && published == revision)
                    return true;
            }
            return false;
        });
    }

    std::vector<std::pair<std::int64_t, std::int64_t>> published()
    {
        const std::lock_guard lock(m_mutex);
        return m_published;
    }

private:
    ChangeFeed& m_feed;
    ChangeFeed::Subscription m_subscription = 0;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::pair<std::int64_t, std::int64_t>> m_published;
};

// Alice in `store` with an access token, and her data's revision as a request with that token
// reads it.
struct SignedInUser {
    std::int64_t id = 0;
    std::function<std::int64_t()> revision;
};

std::optional<SignedInUser> signedInAlice(Store& store)
{
    const auto user = store.accounts().createUser(NewUser{"Alice", "alice@example.com", "hash"});
    if (!user)
        return std::nullopt;
    const std::string tokenHash = AccessToken::digest("jeton");
    store.accounts().addAccessToken(user->id, tokenHash);
    return SignedInUser{user->id,
                        [&store, tokenHash] { return store.accounts().userByAccessToken(tokenHash, "")->dataRevision; }};
}

FixedServerClock storeClock()
{
    return FixedServerClock(std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55),
                            *CalendarDate::parse("2025-06-15"));
}

} // namespace

class ServerWriteSafetyTest : public QObject {
    Q_OBJECT

private slots:
    void theIdOfADeletedItemIsNeverGivenAgain_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("project") << "projects";
        QTest::newRow("action") << "actions";
        QTest::newRow("sub-action") << "sub-actions";
        QTest::newRow("task") << "tasks";
    }

    void theIdOfADeletedItemIsNeverGivenAgain()
    {
        QFETCH(QString, level);
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        // Two items at the level, so that the one deleted is the newest but not the only one.
        const auto create = [&]() -> std::int64_t {
            const auto projectId = server.createProject(token, {{"name", "Projet"}});
            if (level == "projects")
                return projectId;
            const auto actionId = server.createAction(token, projectId, "Action");
            if (level == "actions")
                return actionId;
            const auto subActionId = server.createSubAction(token, actionId, "Sous-action");
            if (level == "sub-actions")
                return subActionId;
            return server.createTask(token, subActionId, "Tâche");
        };
        const auto older = create();
        const auto newest = create();
        QVERIFY(newest > older);
        QCOMPARE(server.remove("/api/" + level.toStdString() + "/" + std::to_string(newest), token).status, 200);
        const auto next = create();
        QVERIFY2(next > newest, qPrintable(QStringLiteral("%1 after %2").arg(next).arg(newest)));
    }

    void aCreationSentTwiceWithAKeyRunsOnceAndRepliesTheSame()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const nlohmann::json body{{"name", "Une seule fois"}, {"color", "#10B981"}};
        const auto first = sendKeyed(server, "POST", "/api/projects", body, token, "creation-1");
        const auto again = sendKeyed(server, "POST", "/api/projects", body, token, "creation-1");
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 201);
        QCOMPARE(again.text, first.text);
        QCOMPARE(replayedHeader(first), std::string("(none)"));
        QCOMPARE(replayedHeader(again), std::string("true"));
        QCOMPARE(rowCount(server, "projects"), std::size_t{1});
        // Another key is another write.
        QCOMPARE(sendKeyed(server, "POST", "/api/projects", body, token, "creation-2").status, 201);
        QCOMPARE(rowCount(server, "projects"), std::size_t{2});
    }

    void everyWriteRouteRunsOncePerKey_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // {project}, {action}, {sub-action} and {task} stand for the ids of the items made
        // for the test; deleting twice or reopening after a completion would not give the
        // same reply if the write ran again.
        QTest::newRow("new project") << "POST" << "/api/projects" << R"({"name": "P"})" << 201;
        QTest::newRow("new action") << "POST" << "/api/projects/{project}/actions" << R"({"name": "A"})" << 201;
        QTest::newRow("new sub-action") << "POST" << "/api/actions/{action}/sub-actions" << R"({"name": "S"})" << 201;
        QTest::newRow("new task") << "POST" << "/api/sub-actions/{sub-action}/tasks" << R"({"name": "T"})" << 201;
        QTest::newRow("project edited") << "PUT" << "/api/projects/{project}" << R"({"name": "Q"})" << 200;
        QTest::newRow("task edited") << "PUT" << "/api/tasks/{task}" << R"({"name": "U"})" << 200;
        QTest::newRow("task completed") << "POST" << "/api/tasks/{task}/complete" << "" << 200;
        QTest::newRow("action reopened") << "POST" << "/api/actions/{action}/uncomplete" << "" << 200;
        QTest::newRow("sub-action deleted") << "DELETE" << "/api/sub-actions/{sub-action}" << "" << 200;
        QTest::newRow("project deleted") << "DELETE" << "/api/projects/{project}" << "" << 200;
    }

    void everyWriteRouteRunsOncePerKey()
    {
        QFETCH(QString, method);
        QFETCH(QString, route);
        QFETCH(QString, body);
        QFETCH(int, status);
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto projectId = server.createProject(token, {{"name", "Projet"}});
        const auto actionId = server.createAction(token, projectId, "Action");
        const auto subActionId = server.createSubAction(token, actionId, "Sous-action");
        const auto taskId = server.createTask(token, subActionId, "Tâche");
        // The action done, so that reopening it changes something.
        QCOMPARE(server.post("/api/actions/" + std::to_string(actionId) + "/complete", nlohmann::json::object(), token)
                     .status,
                 200);
        std::string path = route.toStdString();
        for (const auto& [name, id] : {std::pair{"{project}", projectId}, std::pair{"{action}", actionId},
                                       std::pair{"{sub-action}", subActionId}, std::pair{"{task}", taskId}}) {
            if (const auto at = path.find(name); at != std::string::npos)
                path.replace(at, std::string(name).size(), std::to_string(id));
        }
        const nlohmann::json json = body.isEmpty() ? nlohmann::json() : nlohmann::json::parse(body.toStdString());
        const auto counts = [&] {
            return std::vector{rowCount(server, "projects"), rowCount(server, "actions"),
                               rowCount(server, "sub_actions"), rowCount(server, "tasks")};
        };
        const auto first = sendKeyed(server, method.toStdString(), path, json, token, "la-cle");
        QCOMPARE(first.status, status);
        const auto countsAfterFirst = counts();
        const auto again = sendKeyed(server, method.toStdString(), path, json, token, "la-cle");
        QCOMPARE(again.status, status);
        QCOMPARE(again.text, first.text);
        QCOMPARE(replayedHeader(again), std::string("true"));
        QVERIFY(counts() == countsAfterFirst);
    }

    void aKeySentWithAnotherRequestIsRefused()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto projectId = server.createProject(token, {{"name", "Projet"}});
        const std::string actions = "/api/projects/" + std::to_string(projectId) + "/actions";
        QCOMPARE(sendKeyed(server, "POST", actions, {{"name", "Première"}}, token, "k-1").status, 201);
        const auto otherBody = sendKeyed(server, "POST", actions, {{"name", "Autre"}}, token, "k-1");
        const auto otherRoute = sendKeyed(server, "POST", "/api/projects", {{"name", "Première"}}, token, "k-1");
        for (const auto& refused : {otherBody, otherRoute}) {
            QCOMPARE(refused.status, 422);
            QCOMPARE_JSON(refused.body["status"], 422);
            QCOMPARE_JSON(refused.body["message"],
                          "Cette clé d'idempotence a déjà servi pour une autre requête : utilisez-en une nouvelle.");
            QVERIFY(refused.data()["errors"].contains("Idempotency-Key"));
        }
        QCOMPARE(rowCount(server, "actions"), std::size_t{1});
        QCOMPARE(rowCount(server, "projects"), std::size_t{1});
        // Keys are each user's own: another account may send the same one.
        const auto other = server.registerUser("Bob", "bob@example.com");
        QCOMPARE(sendKeyed(server, "POST", "/api/projects", {{"name", "Première"}}, other, "k-1").status, 201);
    }

    void keysOutsideOneTo128VisibleAsciiCharactersAreRefused_data()
    {
        QTest::addColumn<std::string>("key");
        QTest::addColumn<int>("status");
        QTest::newRow("129 characters") << std::string(129, 'k') << 422;
        QTest::newRow("a space") << std::string("deux mots") << 422;
        QTest::newRow("not ASCII") << std::string("clé") << 422;
        QTest::newRow("one character") << std::string("!") << 201;
        QTest::newRow("128 characters") << std::string(128, '~') << 201;
    }

    void keysOutsideOneTo128VisibleAsciiCharactersAreRefused()
    {
        QFETCH(std::string, key);
        QFETCH(int, status);
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto reply = sendKeyed(server, "POST", "/api/projects", {{"name", "P"}}, token, key);
        QCOMPARE(reply.status, status);
        QCOMPARE(rowCount(server, "projects"), std::size_t{status == 201 ? 1u : 0u});
        if (status == 422) {
            QCOMPARE_JSON(reply.body["message"],
                          "L'en-tête Idempotency-Key doit contenir de 1 à 128 caractères ASCII visibles.");
            QVERIFY(reply.data()["errors"].contains("Idempotency-Key"));
        }
    }

    void aKeyIsForgottenAfterADay()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const nlohmann::json body{{"name", "Quotidien"}};
        QCOMPARE(sendKeyed(server, "POST", "/api/projects", body, token, "jour").status, 201);
        QCOMPARE(sendKeyed(server, "POST", "/api/projects", body, token, "une-autre").status, 201);
        QCOMPARE(rowCount(server, "projects"), std::size_t{2});
        server.clock().advance(std::chrono::hours(23));
        QCOMPARE(replayedHeader(sendKeyed(server, "POST", "/api/projects", body, token, "jour")), std::string("true"));
        QCOMPARE(rowCount(server, "projects"), std::size_t{2});
        server.clock().advance(std::chrono::hours(2));
        const auto later = sendKeyed(server, "POST", "/api/projects", body, token, "jour");
        QCOMPARE(later.status, 201);
        QCOMPARE(replayedHeader(later), std::string("(none)"));
        QCOMPARE(rowCount(server, "projects"), std::size_t{3});
        // The keys of more than a day ago are deleted (the one just claimed again stays).
        QCOMPARE(rowCount(server, "idempotency_keys"), std::size_t{1});
        // Even with another body, once the day is over.
        server.clock().advance(std::chrono::hours(25));
        QCOMPARE(sendKeyed(server, "POST", "/api/projects", {{"name", "Autre"}}, token, "jour").status, 201);
    }

    void requestsWithTheSameKeyAtOnceRunOnce()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const nlohmann::json body{{"name", "En même temps"}};
        std::vector<ApiReply> replies(6);
        {
            std::vector<std::jthread> senders;
            for (auto& reply : replies)
                senders.emplace_back([&] { reply = sendKeyed(server, "POST", "/api/projects", body, token, "ensemble"); });
        }
        for (const auto& reply : replies) {
            QCOMPARE(reply.status, 201);
            QCOMPARE(reply.text, replies.front().text);
        }
        QCOMPARE(rowCount(server, "projects"), std::size_t{1});
    }

    void aWriteThatFailsKeepsNeitherItsChangesNorItsKey()
    {
        QTemporaryDir folder;
        const auto clock = storeClock();
        const auto store = StoreLocation(TestDatabase::freshLocation(folder)).open(clock, 2);
        const auto user = store->accounts().createUser(NewUser{"Alice", "alice@example.com", "hash"});
        QVERIFY(user);
        const IdempotentRequest request{user->id, "k", "POST /api/projects", std::string(32, 'h')};
        ProjectFields fields;
        fields.name = "Annulé";
        const auto failing = [&]() -> StoredReply {
            store->projects().create(user->id, fields);
            throw std::runtime_error("the reply cannot be made");
        };
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, store->idempotency().runOnce(request, failing));
        QCOMPARE(store->projects().list(user->id).size(), std::size_t{0});
        const auto result = store->idempotency().runOnce(request, [&] {
            store->projects().create(user->id, fields);
            return StoredReply{201, "{}"};
        });
        QVERIFY(result.outcome == IdempotencyStore::Outcome::Ran);
        QCOMPARE(store->projects().list(user->id).size(), std::size_t{1});
    }

    void aCommittedChangeIsPublishedWithTheRevisionRequestsSee()
    {
        // On PostgreSQL through another instance on the same database; SQLite announces the
        // changes of this instance only.
        QTemporaryDir folder;
        const auto clock = storeClock();
        const std::string location = TestDatabase::freshLocation(folder);
        const auto writer = StoreLocation(location).open(clock, 2);
        const auto otherInstance = TestDatabase::isPostgresql() ? StoreLocation(location).open(clock, 2) : nullptr;
        Store& listened = otherInstance ? *otherInstance : *writer;
        FeedRecorder feed(listened.changes());

        const auto user = signedInAlice(*writer);
        QVERIFY(user);

        ProjectFields fields;
        fields.name = "Publié";
        const auto project = writer->projects().create(user->id, fields);
        QVERIFY(feed.waitFor(user->id, user->revision()));
        ItemFields action;
        action.name = "Action";
        QVERIFY(writer->actions().create(user->id, project.id, action));
        QVERIFY(feed.waitFor(user->id, user->revision()));
        // A write joined to an idempotency key is published once its transaction commits.
        const IdempotentRequest request{user->id, "k", "DELETE /api/projects/1", std::string(32, 'h')};
        writer->idempotency().runOnce(request, [&] {
            if (!writer->projects().remove(user->id, project.id))
                throw std::runtime_error("the project is not there");
            return StoredReply{200, "{}"};
        });
        QVERIFY(feed.waitFor(user->id, user->revision()));
        // Each change once, in order.
        std::int64_t previous = 0;
        for (const auto& [userId, published] : feed.published()) {
            QCOMPARE(userId, user->id);
            QVERIFY(published > previous);
            previous = published;
        }
        QCOMPARE(previous, user->revision());
    }

    void theFeedOfAnotherInstanceComesBackAfterADatabaseOutage()
    {
        if (!TestDatabase::isPostgresql())
            QSKIP("one SQLite instance announces its own changes only");
        QTemporaryDir folder;
        const auto clock = storeClock();
        const std::string location = TestDatabase::freshLocation(folder);
        const auto writer = StoreLocation(location).open(clock, 2);
        const auto otherInstance = StoreLocation(location).open(clock, 2);
        FeedRecorder feed(otherInstance->changes());
        const auto user = signedInAlice(*writer);
        QVERIFY(user);
        ProjectFields fields;
        fields.name = "Avant la panne";
        writer->projects().create(user->id, fields);
        QVERIFY(feed.waitFor(user->id, user->revision()));

        TestDatabase::cluster().stop();
        TestDatabase::cluster().start();
        // Whether the other instance listens again before this write or after, it publishes it.
        fields.name = "Après la panne";
        bool written = false;
        // The writer's first use of each connection the restart closed fails, as it would
        // for a request, which gets a 503.
        for (int attempt = 0; attempt < 4 && !written; ++attempt) {
            try {
                writer->projects().create(user->id, fields);
                written = true;
            } catch (const DatabaseError&) {
            }
        }
        QVERIFY(written);
        QVERIFY(feed.waitFor(user->id, user->revision()));
    }
};

PLENORA_SERVER_TEST_MAIN(ServerWriteSafetyTest)
#include "server_write_safety_test.moc"
