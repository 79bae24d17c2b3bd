// Reads served again from memory must never be stale: every write, by this server or by
// another process sharing the database, and the change of day show in the next read.
#include "test_server.h"

#include "access_token.h"
#include "store_location.h"

#include <QTest>

using nlohmann::json;
using plenora::server::CalendarDate;
using plenora::server::ItemFields;
using plenora::server::StoreLocation;

// Each test starts its own TestServer and compares replies around a change or between two users.
// The change comes over HTTP, from the test clock, or through a second store opened on the same
// database, which the server under test gets no request about. Order matters: a read has to come
// before the change, since otherwise there would be no earlier reply that could wrongly be served
// again.
class ServerReplyCacheTest : public QObject {
    Q_OBJECT

private slots:
    void everyWriteShowsInTheNextRead()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Avant"}});
        const auto action = server.createAction(token, project, "Action");
        const auto sub = server.createSubAction(token, action, "Sous-action");
        const auto task = server.createTask(token, sub, "Tâche", "2025-06-01");
        // These are functions, not values, so every comparison below sends a fresh request.
        const auto projects = [&] { return server.get("/api/projects", token).data()["projects"]; };
        const auto stats = [&] { return server.get("/api/dashboard/stats", token).data()["stats"]; };
        const auto overdue = [&] { return server.get("/api/dashboard/upcoming", token).data()["overdue_tasks"]; };

        // These first reads give the server replies to keep. The task was due on 2025-06-01,
        // before the test clock's day, so it starts as overdue.
        QCOMPARE_JSON(projects()[0]["name"], "Avant");
        QCOMPARE_JSON(stats()["overdue_tasks"], 1);
        QCOMPARE_JSON(overdue().size(), 1);

        server.put("/api/projects/" + std::to_string(project), {{"name", "Après"}}, token);
        QCOMPARE_JSON(projects()[0]["name"], "Après");

        // Completing the only task moves progress to 100 (1 of 1) and takes it out of both overdue
        // results, so one write has to show in three different replies.
        server.post("/api/tasks/" + std::to_string(task) + "/complete", json::object(), token);
        QCOMPARE_JSON(projects()[0]["progress"], 100);
        QCOMPARE_JSON(stats()["overdue_tasks"], 0);
        QCOMPARE_JSON(overdue().size(), 0);

        // The last stats reply was read while the task was complete, so serving it again would not
        // give 0 here.
        server.post("/api/tasks/" + std::to_string(task) + "/uncomplete", json::object(), token);
        QCOMPARE_JSON(stats()["completed_tasks"], 0);

        // The request names only the sub-action, yet its task must vanish from the stats and from
        // the project's count.
        server.remove("/api/sub-actions/" + std::to_string(sub), token);
        QCOMPARE_JSON(stats()["total_tasks"], 0);
        QCOMPARE_JSON(projects()[0]["tasks_count"], 0);
    }

    void theNextDayShowsInTheNextRead()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Projet"}});
        const auto sub = server.createSubAction(token, server.createAction(token, project, "Action"), "Sous-action");
        server.createTask(token, sub, "Demain", "2025-06-16");
        const auto upcoming = server.get("/api/dashboard/upcoming", token).data();
        QCOMPARE_JSON(upcoming["upcoming_tasks"].size(), 1);
        QCOMPARE_JSON(server.get("/api/dashboard/stats", token).data()["stats"]["overdue_tasks"], 0);

        // Nothing is written between the two rounds of reads; only the date moves. A task due on
        // the 16th is upcoming at first and one day late on the 17th, so upcoming goes from 1 to 0
        // and overdue from 0 to 1.
        server.clock().setToday(*CalendarDate::parse("2025-06-17"));
        const auto later = server.get("/api/dashboard/upcoming", token).data();
        QCOMPARE_JSON(later["upcoming_tasks"].size(), 0);
        QCOMPARE_JSON(later["overdue_tasks"].size(), 1);
        QCOMPARE_JSON(server.get("/api/dashboard/stats", token).data()["stats"]["overdue_tasks"], 1);
    }

    void writesOfAnotherProcessShowInTheNextRead()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Partagé"}});
        // The store call below takes a user id rather than a token, and the login reply supplies
        // it.
        const auto userId = server.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}})
                                .data()["user"]["id"]
                                .get<std::int64_t>();
        QCOMPARE_JSON(server.get("/api/projects", token).data()["projects"][0]["actions"].size(), 0);

        // A second server instance on the same database.
        const auto other = StoreLocation(server.databaseLocation()).open(server.clock(), 1);
        ItemFields fields;
        fields.name = "Ajoutée ailleurs";
        // Checking the result here keeps a failed insert from looking like a stale reply further
        // down.
        QVERIFY(other->actions().create(userId, project, fields).has_value());

        const auto actions = server.get("/api/projects", token).data()["projects"][0]["actions"];
        QCOMPARE_JSON(actions.size(), 1);
        QCOMPARE_JSON(actions[0]["name"], "Ajoutée ailleurs");
    }

    // A kept reply is sent without waiting for the store's pool, but never without the token
    // being checked by the database: one revoked by another process gets the 401, whichever
    // coding the reply was kept in.
    void aTokenRevokedByAnotherProcessIsRefusedForAKeptReply_data()
    {
        QTest::addColumn<QString>("acceptEncoding");
        QTest::newRow("plain") << QString();
        QTest::newRow("gzip") << QStringLiteral("gzip");
    }

    void aTokenRevokedByAnotherProcessIsRefusedForAKeptReply()
    {
        QFETCH(QString, acceptEncoding);
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        // Thirty long names make the body big enough to be compressed, which the gzip row depends
        // on.
        for (int i = 0; i < 30; ++i)
            server.createProject(token, {{"name", "Projet au nom assez long pour être compressé " + std::to_string(i)}});
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        if (!acceptEncoding.isEmpty())
            headers.emplace("Accept-Encoding", acceptEncoding.toStdString());
        const auto read = [&] { return server.sendWithHeaders("GET", "/api/projects", "", headers); };
        QCOMPARE(read().status, 200);
        const auto kept = read();
        QCOMPARE(kept.status, 200);
        // Confirms that the row really exercises its coding: one header for gzip, none for plain.
        QCOMPARE(kept.headers.count("Content-Encoding"), acceptEncoding.isEmpty() ? 0u : 1u);

        const auto other = StoreLocation(server.databaseLocation()).open(server.clock(), 1);
        // The store is given the token's digest, not the token itself.
        other->accounts().revokeAccessToken(plenora::server::AccessToken::digest(token));

        // Same path and headers as the read that just got 200, so only the revocation can change
        // the outcome.
        const auto refused = read();
        QCOMPARE(refused.status, 401);
        // The refusal must not carry over the coding header of the kept gzip reply.
        QCOMPARE(refused.headers.count("Content-Encoding"), 0u);
    }

    void usersDoNotShareReplies()
    {
        TestServer server;
        const auto alice = server.registerUser("Alice", "alice@example.com");
        const auto bob = server.registerUser("Bob", "bob@example.com");
        server.createProject(alice, {{"name", "À Alice"}});
        // Alice reads first, so her reply already exists when Bob asks for the same path. A reply
        // kept by path alone would show him 1 project instead of 0.
        QCOMPARE_JSON(server.get("/api/projects", alice).data()["projects"].size(), 1);
        QCOMPARE_JSON(server.get("/api/projects", bob).data()["projects"].size(), 0);
        QCOMPARE_JSON(server.get("/api/dashboard/stats", alice).data()["stats"]["total_projects"], 1);
        QCOMPARE_JSON(server.get("/api/dashboard/stats", bob).data()["stats"]["total_projects"], 0);
    }
};

// Qt finds the test slots through the meta-object. As the Q_OBJECT class is defined in a .cpp, its
// moc output has to be included after it.
PLENORA_SERVER_TEST_MAIN(ServerReplyCacheTest)
#include "server_reply_cache_test.moc"
