// What only a PostgreSQL database shared by several server instances has: its migrations,
// instances that see each other's writes, tokens and throttling at once, concurrent
// completions and deletions that never leave a cascade half done, a database outage, and
// the binary reading its URI from the environment, opening the connections it is told to
// and never showing the password.
#include "test_server.h"

#include "pg_error.h"
#include "pg_schema_migrations.h"
#include "pg_store.h"
#include "postgres_cluster.h"
#include "sqlite_schema_migrations.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTest>

#include <atomic>
#include <future>
#include <latch>
#include <mutex>
#include <random>
#include <set>
#include <thread>

using nlohmann::json;
using plenora::server::FixedServerClock;
using plenora::server::PgError;
using plenora::server::PgSchemaMigrations;
using plenora::server::PgStore;
using plenora::server::SqliteSchemaMigrations;

namespace {

FixedServerClock someClock()
{
    return FixedServerClock(std::chrono::system_clock::now(), *plenora::server::CalendarDate::parse("2025-06-15"));
}

std::string onlyValue(const std::string& location, const std::string& sql)
{
    const auto values = TestDatabase::columnValues(location, sql);
    return values.size() == 1 ? values[0] : std::string("(" + std::to_string(values.size()) + " rows)");
}

// Rows the hierarchy's rules forbid: an action counted done with work left beneath it, and
// counters that disagree with the rows they count. Each query gives one count.
const char* const inconsistencies[] = {
    "SELECT count(*) FROM actions a WHERE a.completed = 1 AND EXISTS "
    "(SELECT 1 FROM sub_actions s WHERE s.action_id = a.id AND s.completed = 0)",
    "SELECT count(*) FROM actions a WHERE a.completed = 1 AND EXISTS "
    "(SELECT 1 FROM tasks t WHERE t.action_id = a.id AND t.completed = 0)",
    "SELECT count(*) FROM sub_actions s WHERE s.completed = 1 AND EXISTS "
    "(SELECT 1 FROM tasks t WHERE t.sub_action_id = s.id AND t.completed = 0)",
    "SELECT count(*) FROM sub_actions s WHERE NOT EXISTS (SELECT 1 FROM actions a WHERE a.id = s.action_id)",
    "SELECT count(*) FROM tasks t WHERE NOT EXISTS (SELECT 1 FROM sub_actions s WHERE s.id = t.sub_action_id)",
    "SELECT count(*) FROM projects p WHERE p.action_count <> (SELECT count(*) FROM actions a WHERE a.project_id = p.id)"
    " OR p.done_action_count <> (SELECT count(*) FROM actions a WHERE a.project_id = p.id AND a.completed = 1)"
    " OR p.task_count <> (SELECT count(*) FROM tasks t WHERE t.project_id = p.id)"
    " OR p.done_task_count <> (SELECT count(*) FROM tasks t WHERE t.project_id = p.id AND t.completed = 1)"
    " OR p.done_sub_action_count <> (SELECT count(*) FROM sub_actions s WHERE s.project_id = p.id AND s.completed = 1)",
    "SELECT count(*) FROM actions a WHERE a.task_count <> (SELECT count(*) FROM tasks t WHERE t.action_id = a.id)"
    " OR a.done_task_count <> (SELECT count(*) FROM tasks t WHERE t.action_id = a.id AND t.completed = 1)"
    " OR a.sub_action_count <> (SELECT count(*) FROM sub_actions s WHERE s.action_id = a.id)",
    "SELECT count(*) FROM sub_actions s WHERE s.task_count <> (SELECT count(*) FROM tasks t WHERE t.sub_action_id = s.id)"
    " OR s.done_task_count <> (SELECT count(*) FROM tasks t WHERE t.sub_action_id = s.id AND t.completed = 1)",
};

// Whether, within ten seconds, exactly one lock of the kind `lockCondition` names is waited
// for in the database at `location`. Returns rather than fails, so that a test can let its
// threads go before it checks.
bool oneLockIsWaitedFor(const std::string& location, const std::string& lockCondition)
{
    const std::string query = "SELECT count(*) FROM pg_locks WHERE NOT granted AND " + lockCondition;
    for (int i = 0; i < 1000; ++i) {
        if (onlyValue(location, query) == "1")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

class ServerPostgresqlTest : public QObject {
    Q_OBJECT

private slots:
    void schemaIsMigratedOnceAndANewerOneRefused()
    {
        QCOMPARE(PgSchemaMigrations::latestVersion(), SqliteSchemaMigrations::latestVersion());
        const std::string location = TestDatabase::cluster().createDatabase();
        auto clock = someClock();
        {
            // Servers starting together on an empty database: one migrates, the other waits.
            std::vector<std::thread> starting;
            std::atomic<int> failures = 0;
            for (int i = 0; i < 3; ++i)
                starting.emplace_back([&] {
                    try {
                        PgStore store(location, clock, 1);
                    } catch (const PgError&) {
                        ++failures;
                    }
                });
            for (auto& thread : starting)
                thread.join();
            QCOMPARE(failures.load(), 0);
        }
        QCOMPARE(onlyValue(location, "SELECT version FROM schema_version"),
                 std::to_string(PgSchemaMigrations::latestVersion()));
        {
            PgStore store(location, clock, 1);
            QVERIFY(store.accounts().createUser({"Alice", "alice@example.com", "hash"}).has_value());
        }
        // Opened again: the data stays, nothing is migrated twice.
        PgStore reopened(location, clock, 1);
        QVERIFY(reopened.accounts().credentialsByEmail("alice@example.com").has_value());

        plenora::server::PgConnection(location).execute("UPDATE schema_version SET version = 99");
        QVERIFY_THROWS_EXCEPTION(PgError, PgStore(location, clock, 1));
    }

    // The last statement of a write may carry its COMMIT: the caller gets that statement's
    // result, the write is durable once it has it, and a failure of that statement leaves
    // nothing behind.
    void aWriteCanCommitWithItsLastStatement()
    {
        using plenora::server::PgConnection;
        using plenora::server::PgTransaction;
        const std::string location = TestDatabase::cluster().createDatabase();
        PgConnection db(location);
        db.execute("CREATE TABLE marks (value INTEGER)");
        {
            PgTransaction transaction(db, "BEGIN");
            db.statement("INSERT INTO marks VALUES (?1)").bind(1, std::int64_t{1}).run();
            db.commitWithNextWait();
            db.statement("INSERT INTO marks SELECT value + 1 FROM marks").run();
            QCOMPARE(db.changes(), 1);
            // Seen from another connection before commit() is called.
            QCOMPARE(onlyValue(location, "SELECT count(*) FROM marks"), std::string("2"));
            QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                     db.statement("INSERT INTO marks VALUES (?1)").bind(1, std::int64_t{9}).run());
            transaction.commit();
        }
        {
            PgTransaction transaction(db, "BEGIN");
            db.statement("INSERT INTO marks VALUES (?1)").bind(1, std::int64_t{5}).run();
            db.commitWithNextWait();
            auto failing = db.statement("SELECT 1 / (?1 - ?1)");
            failing.bind(1, std::int64_t{1});
            QVERIFY_THROWS_EXCEPTION(PgError, failing.step());
        }
        // The connection goes on as usual.
        {
            PgTransaction transaction(db, "BEGIN");
            db.statement("INSERT INTO marks VALUES (?1)").bind(1, std::int64_t{7}).run();
            transaction.commit();
        }
        QCOMPARE(onlyValue(location, "SELECT string_agg(value::text, ',' ORDER BY value) FROM marks"),
                 std::string("1,2,7"));
    }

    // Under load a connection handed back goes to the thread that has waited longest, not
    // to one that asks at that moment: a request never waits behind later ones.
    void connectionsGoToTheThreadsInTheOrderTheyAsked()
    {
        plenora::server::ChangeFeed changes;
        plenora::server::PgConnectionPool pool(changes, TestDatabase::cluster().createDatabase(), 1);
        std::mutex mutex;
        std::vector<std::string> served;
        auto serve = [&](const std::string& name) {
            const auto lease = pool.acquire();
            const std::lock_guard lock(mutex);
            served.push_back(name);
        };
        std::vector<std::thread> waiting;
        {
            const auto held = pool.acquire();
            for (const char* name : {"first", "second"}) {
                const auto before = pool.waitingCount();
                waiting.emplace_back(serve, name);
                QTRY_COMPARE(pool.waitingCount(), before + 1);
            }
        }
        // Asks just as the connection comes back, while the two are still waiting.
        serve("latecomer");
        for (auto& thread : waiting)
            thread.join();
        QCOMPARE(served, (std::vector<std::string>{"first", "second", "latecomer"}));
    }

    // A transaction that another got in the way of runs again a few times, then gives up
    // with an error the routes answer 503 to; other errors are not retried.
    void collidingWritesAreRetriedABoundedNumberOfTimes_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("failuresBeforeSuccess");
        QTest::addColumn<int>("expectedRuns");
        QTest::addColumn<bool>("succeeds");
        const int limit = plenora::server::PgConnectionPool::maximumAttempts;
        QTest::newRow("serialisation failure, then success") << "40001" << 2 << 3 << true;
        QTest::newRow("deadlock, then success") << "40P01" << 1 << 2 << true;
        QTest::newRow("serialisation failure every time") << "40001" << 100 << limit << false;
        QTest::newRow("unique violation: not retried") << "23505" << 100 << 1 << false;
    }

    void collidingWritesAreRetriedABoundedNumberOfTimes()
    {
        QFETCH(QString, failure);
        QFETCH(int, failuresBeforeSuccess);
        QFETCH(int, expectedRuns);
        QFETCH(bool, succeeds);
        const std::string location = TestDatabase::cluster().createDatabase();
        plenora::server::ChangeFeed changes;
        plenora::server::PgConnectionPool pool(changes, location, 1);
        pool.write([](auto& db) { db.execute("CREATE TABLE marks (value INTEGER)"); });
        int runs = 0;
        try {
            pool.write([&](auto& db) {
                db.execute("INSERT INTO marks VALUES (1)");
                if (++runs <= failuresBeforeSuccess)
                    throw PgError(failure.toStdString(), "collision");
            });
            QVERIFY(succeeds);
        } catch (const PgError& error) {
            QVERIFY(!succeeds);
            QCOMPARE(error.isTransient(), failure != "23505");
        }
        QCOMPARE(runs, expectedRuns);
        // Only the run that committed left its row.
        QCOMPARE(onlyValue(location, "SELECT count(*) FROM marks"), std::string(succeeds ? "1" : "0"));
    }

    // One user's task writes share the user's turn, so that they wait for the disk together;
    // any other write of the user's data waits until they are done. Each moves the user's
    // revision once, whichever session it ran in.
    void taskWritesShareTheUsersTurnAndOtherWritesWaitForThem()
    {
        using namespace std::chrono_literals;
        const std::string location = TestDatabase::cluster().createDatabase();
        auto clock = someClock();
        PgStore store(location, clock, 1);
        const std::int64_t user = store.accounts().createUser({"Alice", "alice@example.com", "hash"})->id;
        store.accounts().addAccessToken(user, "token");
        const auto revision = [&] { return store.accounts().userByAccessToken("token", "")->dataRevision; };
        const auto before = revision();
        plenora::server::ChangeFeed changes;
        plenora::server::PgConnectionPool pool(changes, location, 3);

        std::promise<void> firstHoldsTheTurn, firstMayEnd;
        std::thread first([&] {
            pool.writeUserTask(user, [&](auto& db) {
                db.statement("SELECT 1").step(); // the turn is taken once the statements sent so far ran
                firstHoldsTheTurn.set_value();
                firstMayEnd.get_future().wait();
            });
        });
        firstHoldsTheTurn.get_future().wait();
        auto second = std::async(std::launch::async, [&] { pool.writeUserTask(user, [](auto&) {}); });
        const bool secondWentThrough = second.wait_for(10s) == std::future_status::ready;

        std::atomic<bool> otherWriteRan = false;
        std::thread other([&] {
            pool.writeUserData(user, [&](auto& db) {
                db.statement("SELECT 1").step();
                otherWriteRan = true;
            });
        });
        const bool otherWriteWaited
            = oneLockIsWaitedFor(location, "locktype = 'advisory' AND database = (SELECT oid FROM pg_database "
                                           "WHERE datname = current_database())")
            && !otherWriteRan;
        firstMayEnd.set_value();
        first.join();
        second.wait();
        other.join();

        QVERIFY(secondWentThrough);
        QVERIFY(otherWriteWaited);
        QVERIFY(otherWriteRan);
        QCOMPARE(revision(), before + 3);
    }

    // Each database session counts its writes in a revision slot that no other live session
    // holds, again once it was opened anew after its connection was lost: one user's writes
    // in several sessions never queue on one counter row through each other's commits.
    void sessionsCountRevisionsInSlotsOfTheirOwn()
    {
        const std::string location = TestDatabase::cluster().createDatabase();
        std::int64_t user = 0;
        {
            auto clock = someClock();
            PgStore store(location, clock, 1);
            user = store.accounts().createUser({"Alice", "alice@example.com", "hash"})->id;
        }
        plenora::server::ChangeFeed changes;
        plenora::server::PgConnectionPool pool(changes, location, 3);
        const auto slotsOfThePool = [&] {
            auto first = pool.acquire();
            auto second = pool.acquire();
            auto third = pool.acquire();
            std::set<std::string> numbers;
            for (const auto* lease : {&first, &second, &third})
                numbers.insert(std::to_string(lease->revisionSlot()));
            return numbers;
        };
        const auto slotsIn = [&](const std::string& query) {
            const auto values = TestDatabase::columnValues(location, query);
            return std::set<std::string>(values.begin(), values.end());
        };
        const std::string heldSlots = "SELECT ((classid::bigint << 32) | objid::bigint) - 7316240912 FROM pg_locks "
                                      "WHERE locktype = 'advisory' AND objsubid = 1 AND granted AND database = "
                                      "(SELECT oid FROM pg_database WHERE datname = current_database())";

        const auto claimed = slotsOfThePool();
        QCOMPARE(claimed.size(), 3u);
        QCOMPARE(slotsIn(heldSlots), claimed);

        std::latch allWriting(3);
        std::vector<std::thread> writers;
        for (int i = 0; i < 3; ++i)
            writers.emplace_back([&] { pool.writeUserTask(user, [&](auto&) { allWriting.arrive_and_wait(); }); });
        for (auto& writer : writers)
            writer.join();
        QCOMPARE(slotsIn("SELECT session_slot FROM data_revisions WHERE user_id = " + std::to_string(user)), claimed);

        TestDatabase::columnValues(location, "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                             "datname = current_database() AND pid <> pg_backend_pid()");
        QTRY_VERIFY(slotsIn(heldSlots).empty());
        {
            // A session learns that its connection was lost when it next uses it.
            auto first = pool.acquire();
            auto second = pool.acquire();
            auto third = pool.acquire();
            for (const auto* lease : {&first, &second, &third})
                QVERIFY_THROWS_EXCEPTION(PgError, (*lease)->execute("SELECT 1"));
        }
        const auto reopened = slotsOfThePool();
        QCOMPARE(reopened.size(), 3u);
        QCOMPARE(slotsIn(heldSlots), reopened);
    }

    void instancesShareWritesTokensAndThrottling()
    {
        TestServer first;
        TestServer second({.workerThreads = 8}, first.databaseLocation());
        const auto registered = first.registerUser("Alice", "alice@example.com");
        const auto login = second.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}});
        QCOMPARE(login.status, 200);
        const auto token = login.data()["token"].get<std::string>();

        // The first instance caches the empty list; a creation through the second shows at once.
        QCOMPARE_JSON(first.get("/api/projects", token).data()["projects"].size(), 0);
        second.createProject(token, {{"name", "Partagé"}});
        QCOMPARE_JSON(first.get("/api/projects", token).data()["projects"].size(), 1);
        QCOMPARE_JSON(first.get("/api/dashboard/stats", registered).data()["stats"]["total_projects"], 1);

        // Logging out through one instance closes the token on both.
        QCOMPARE(second.post("/api/auth/logout", json::object(), registered).status, 200);
        QCOMPARE(first.get("/api/projects", registered).status, 401);

        // Failed sign-ins through either instance count together.
        const json wrong{{"email", "alice@example.com"}, {"password", "mauvais-mot"}};
        for (int i = 0; i < 5; ++i)
            QCOMPARE((i % 2 ? first : second).post("/api/auth/login", wrong).status, 401);
        QCOMPARE(first.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}}).status,
                 429);
    }

    // Two instances complete and delete the same actions at the same moment, many times:
    // each request is one transaction, so every action ends deleted, or completed with all
    // beneath it, and every counter agrees with the rows.
    void concurrentCompletionAndDeletionNeverHalfApply()
    {
        TestServer first;
        TestServer second({.workerThreads = 8}, first.databaseLocation());
        const auto token = first.registerUser("Alice", "alice@example.com");
        const auto project = first.createProject(token, {{"name", "Course"}});
        constexpr int rounds = 40;
        for (int round = 0; round < rounds; ++round) {
            const auto action = first.createAction(token, project, "Action " + std::to_string(round));
            for (int s = 0; s < 2; ++s) {
                const auto subAction = first.createSubAction(token, action, "Sous-action");
                for (int t = 0; t < 3; ++t)
                    first.createTask(token, subAction, "Tâche");
            }
            const std::string path = "/api/actions/" + std::to_string(action);
            int completeStatus = 0;
            int deleteStatus = 0;
            std::thread completing([&] { completeStatus = first.post(path + "/complete", json::object(), token).status; });
            std::thread deleting([&] { deleteStatus = second.remove(path, token).status; });
            completing.join();
            deleting.join();
            QCOMPARE(deleteStatus, 200);
            QVERIFY2(completeStatus == 200 || completeStatus == 404, std::to_string(completeStatus).c_str());
        }
        QCOMPARE(onlyValue(first.databaseLocation(), "SELECT count(*) FROM actions"), std::string("0"));
        for (const char* query : inconsistencies)
            QVERIFY2(onlyValue(first.databaseLocation(), query) == "0", query);

        // The same race with completion against the deletion of one sub-action: what stays
        // is consistent too.
        for (int round = 0; round < rounds; ++round) {
            const auto action = first.createAction(token, project, "Action");
            const auto kept = first.createSubAction(token, action, "Gardée");
            const auto removed = first.createSubAction(token, action, "Supprimée");
            first.createTask(token, kept, "Tâche");
            first.createTask(token, removed, "Tâche");
            std::thread completing([&] {
                first.post("/api/actions/" + std::to_string(action) + "/complete", json::object(), token);
            });
            std::thread deleting([&] { second.remove("/api/sub-actions/" + std::to_string(removed), token); });
            completing.join();
            deleting.join();
        }
        QCOMPARE(onlyValue(first.databaseLocation(), "SELECT count(*) FROM actions WHERE completed = 1"),
                 std::to_string(rounds));
        for (const char* query : inconsistencies)
            QVERIFY2(onlyValue(first.databaseLocation(), query) == "0", query);
    }

    // A task's reopening takes its task's row before the rows above it, as a completion
    // does: while its task holds it up, it holds nothing above that another task write needs.
    void taskReopeningTakesItsTaskBeforeTheRowsAboveIt()
    {
        using plenora::server::PgConnection;
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto action = server.createAction(token, server.createProject(token, {{"name", "Course"}}), "Action");
        const auto subAction = server.createSubAction(token, action, "Sous-action");
        const auto task = server.createTask(token, subAction, "Tâche");
        QCOMPARE(server.post("/api/sub-actions/" + std::to_string(subAction) + "/complete", json::object(), token).status,
                 200);

        PgConnection holder(server.databaseLocation());
        int reopenStatus = 0;
        bool reopeningWaited = false;
        bool subActionWasFree = false;
        std::thread reopening;
        {
            plenora::server::PgTransaction holding(holder, "BEGIN");
            holder.statement("SELECT id FROM tasks WHERE id = ?1 FOR NO KEY UPDATE").bind(1, task).step();
            reopening = std::thread([&] {
                reopenStatus = server.post("/api/tasks/" + std::to_string(task) + "/uncomplete", json::object(), token)
                                   .status;
            });
            reopeningWaited = oneLockIsWaitedFor(server.databaseLocation(), "locktype = 'transactionid'");
            try {
                PgConnection(server.databaseLocation())
                    .statement("SELECT id FROM sub_actions WHERE id = ?1 FOR NO KEY UPDATE NOWAIT")
                    .bind(1, subAction)
                    .step();
                subActionWasFree = true;
            } catch (const PgError&) {
            }
        }
        reopening.join();
        QVERIFY(reopeningWaited);
        QVERIFY(subActionWasFree);
        QCOMPARE(reopenStatus, 200);
        QCOMPARE(onlyValue(server.databaseLocation(), "SELECT completed FROM sub_actions"), std::string("0"));
    }

    // One user's task writes through two instances at once (completions, reopenings,
    // additions and edits, all in one small branch) beside completions of the branch itself:
    // none deadlocks or fails, and the completion rules and counters hold afterwards.
    void concurrentTaskWritesNeverDeadlock()
    {
        std::string location;
        {
            TestServer first;
            TestServer second({.workerThreads = 8}, first.databaseLocation());
            location = first.databaseLocation();
            const auto token = first.registerUser("Alice", "alice@example.com");
            const auto project = first.createProject(token, {{"name", "Course"}});
            const auto action = first.createAction(token, project, "Action");
            std::vector<std::int64_t> subActions, tasks;
            for (int s = 0; s < 2; ++s) {
                subActions.push_back(first.createSubAction(token, action, "Sous-action"));
                for (int t = 0; t < 3; ++t)
                    tasks.push_back(first.createTask(token, subActions.back(), "Tâche"));
            }
            std::mutex mutex;
            std::vector<std::string> failures;
            std::vector<std::thread> writers;
            for (int writer = 0; writer < 8; ++writer)
                writers.emplace_back([&, writer] {
                    TestServer& server = writer % 2 ? second : first;
                    std::minstd_rand random(writer + 1);
                    for (int i = 0; i < 25; ++i) {
                        const std::string task = "/api/tasks/" + std::to_string(tasks[random() % tasks.size()]);
                        const std::string subAction
                            = "/api/sub-actions/" + std::to_string(subActions[random() % subActions.size()]);
                        std::string request;
                        ApiReply reply;
                        switch (random() % 5) {
                        case 0:
                            request = task + "/complete";
                            reply = server.post(request, json::object(), token);
                            break;
                        case 1:
                            request = task + "/uncomplete";
                            reply = server.post(request, json::object(), token);
                            break;
                        case 2:
                            request = subAction + "/tasks";
                            reply = server.post(request, {{"name", "Ajoutée"}}, token);
                            break;
                        case 3:
                            request = task;
                            reply = server.put(request, {{"name", "Revue"}}, token);
                            break;
                        default:
                            // The branch itself, completed whole: a write that takes the user's turn alone.
                            request = writer % 4 ? subAction + "/complete" : "/api/actions/" + std::to_string(action) + "/complete";
                            reply = server.post(request, json::object(), token);
                        }
                        if (reply.status != 200 && reply.status != 201) {
                            const std::lock_guard lock(mutex);
                            failures.push_back(request + ": " + std::to_string(reply.status));
                        }
                    }
                });
            for (auto& writer : writers)
                writer.join();
            QCOMPARE(failures, std::vector<std::string>{});
        }
        // Once the instances' database sessions have ended, their statistics are in.
        QTRY_COMPARE(onlyValue(location, "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                         "AND backend_type = 'client backend' AND pid <> pg_backend_pid()"),
                     std::string("0"));
        QCOMPARE(QString::fromStdString(
                     onlyValue(location, "SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()")),
                 QStringLiteral("0"));
        for (const char* query : inconsistencies)
            QVERIFY2(onlyValue(location, query) == "0", query);
    }

    void databaseOutageAnswers503UntilItIsBack()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        QCOMPARE(server.get("/api/health").status, 200);

        TestDatabase::cluster().stop();
        const auto health = server.get("/api/health");
        QCOMPARE(health.status, 503);
        QCOMPARE_JSON(health.body["message"], "Base de données injoignable.");
        const auto read = server.get("/api/projects", token);
        QCOMPARE(read.status, 503);
        QCOMPARE_JSON(read.body["status"], 503);
        QCOMPARE_JSON(read.body["message"], "Le serveur est momentanément occupé, veuillez réessayer.");

        TestDatabase::cluster().start();
        QCOMPARE(server.get("/api/health").status, 200);
        QCOMPARE(server.get("/api/projects", token).status, 200);
        server.createProject(token, {{"name", "Après la panne"}});
    }

    void binaryTakesItsUriFromTheEnvironmentOpensItsConnectionsAndNeverShowsThePassword()
    {
        const QString binary = qEnvironmentVariable("PLENORA_SERVER_BINARY");
        if (binary.isEmpty())
            QSKIP("PLENORA_SERVER_BINARY is not set");
        const QString location = QString::fromStdString(TestDatabase::cluster().createDatabase());
        QProcess server;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLENORA_DB_URL"), location);
        server.setProcessEnvironment(environment);
        server.start(binary, {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--db-connections"),
                              QStringLiteral("3")});
        QVERIFY(server.waitForReadyRead(20000));
        const auto match = QRegularExpression(QStringLiteral("listening on http://127.0.0.1:(\\d+)"))
                               .match(QString::fromUtf8(server.readAllStandardOutput()));
        QVERIFY(match.hasMatch());
        // Before the first health check opens its own connection.
        QCOMPARE(onlyValue(location.toStdString(),
                           "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                           "AND application_name = 'plenora-server' AND pid <> pg_backend_pid()"),
                 "3");
        httplib::Client client("127.0.0.1", match.captured(1).toInt());
        const auto health = client.Get("/api/health");
        QVERIFY(health);
        QCOMPARE(health->status, 200);
        server.terminate();
        QVERIFY(server.waitForFinished(10000));
        QCOMPARE(server.exitCode(), 0);

        // A database that is not there: the server says so and stops, the password masked.
        QString missing = location;
        missing.replace(QStringLiteral("postgresql://plenora@"), QStringLiteral("postgresql://plenora:s3cr3t-mdp@"));
        missing += QStringLiteral("_absente");
        QProcess failing;
        failing.start(binary, {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--db"), missing});
        QVERIFY(failing.waitForFinished(20000));
        QCOMPARE(failing.exitCode(), 1);
        const QString error = QString::fromUtf8(failing.readAllStandardError());
        QVERIFY2(error.contains(QStringLiteral("plenora:***@")), qPrintable(error));
        QVERIFY2(!error.contains(QStringLiteral("s3cr3t")), qPrintable(error));
    }
};

PLENORA_SERVER_TEST_MAIN(ServerPostgresqlTest)
#include "server_postgresql_test.moc"
