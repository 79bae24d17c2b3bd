// Isolation between accounts: another user's items answer 404 on every route that names
// them, reads and writes alike, change nothing, and appear in none of the lists or counts.
#include "test_server.h"

#include <QTest>

using nlohmann::json;

namespace {

// One branch of the hierarchy, project down to task, with the tokens of the account that owns it
// and of the account that must not reach it. Each id stays 0 until makeOwned fills it.
struct Owned {
    std::string owner;
    std::string intruder;
    std::int64_t project = 0;
    std::int64_t action = 0;
    std::int64_t subAction = 0;
    std::int64_t task = 0;
};

// The order is fixed: each creation needs the id the one before it returned, all under the owner's
// token. The task's date has to lie before the server's current day, because the list test expects
// the owner to have one overdue task.
Owned makeOwned(TestServer& server)
{
    Owned owned;
    owned.owner = server.registerUser("Alice", "alice@example.com");
    owned.intruder = server.registerUser("Mallory", "mallory@example.com");
    owned.project = server.createProject(owned.owner, {{"name", "Privé"}});
    owned.action = server.createAction(owned.owner, owned.project, "Action privée");
    owned.subAction = server.createSubAction(owned.owner, owned.action, "Sous-action privée");
    owned.task = server.createTask(owned.owner, owned.subAction, "Tâche privée", "2025-06-10");
    return owned;
}

} // namespace

// Qt Test runs the private slots and pairs a slot with the one of the same name ending in _data,
// so the two must be renamed together. Q_OBJECT in a .cpp file also needs the .moc include at the
// end.
class ServerOwnershipTest : public QObject {
    Q_OBJECT

private slots:
    // Gives 30 rows: 4 kinds by 3 methods, then 9 routes in each of the two states. The tail is
    // what follows the id in the path.
    void everyRouteNamingAnotherUsersItemIsNotFound_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("body");
        // Whether the owner completed everything first: adding, completing and reopening
        // change items around the one named, and what they would change depends on it.
        QTest::addColumn<bool>("ownerCompleted");
        // Differs from "Privé", so a rename of the project that got through would show in the last
        // check.
        const QString rename = R"({"name":"Pris"})";
        for (const char* kind : {"projects", "actions", "sub-actions", "tasks"}) {
            QTest::addRow("GET %s", kind) << "GET" << kind << "" << "" << false;
            QTest::addRow("PUT %s", kind) << "PUT" << kind << "" << rename << false;
            QTest::addRow("DELETE %s", kind) << "DELETE" << kind << "" << "" << false;
        }
        for (const bool completed : {false, true}) {
            const char* state = completed ? "completed" : "open";
            QTest::addRow("create action, %s", state) << "POST" << "projects" << "/actions" << rename << completed;
            QTest::addRow("create sub-action, %s", state)
                << "POST" << "actions" << "/sub-actions" << rename << completed;
            QTest::addRow("create task, %s", state) << "POST" << "sub-actions" << "/tasks" << rename << completed;
            for (const char* kind : {"actions", "sub-actions", "tasks"}) {
                QTest::addRow("complete %s, %s", kind, state) << "POST" << kind << "/complete" << "{}" << completed;
                QTest::addRow("uncomplete %s, %s", kind, state) << "POST" << kind << "/uncomplete" << "{}" << completed;
            }
        }
    }

    void everyRouteNamingAnotherUsersItemIsNotFound()
    {
        QFETCH(QString, method);
        QFETCH(QString, kind);
        QFETCH(QString, tail);
        QFETCH(QString, body);
        QFETCH(bool, ownerCompleted);
        // Built anew for each row, as makeOwned registers the same two addresses every time.
        TestServer server;
        const auto owned = makeOwned(server);
        // Completing the action completes what lies beneath it, so one request puts the whole
        // branch in the other state.
        if (ownerCompleted)
            server.post("/api/actions/" + std::to_string(owned.action) + "/complete", json::object(), owned.owner);
        // A stamp given by the intruder's request would differ from every earlier one.
        server.clock().advance(std::chrono::seconds(5));
        // Keys are the path segments used in the rows; at() throws on a kind missing here.
        const std::map<QString, std::int64_t> ids{{"projects", owned.project},
                                                  {"actions", owned.action},
                                                  {"sub-actions", owned.subAction},
                                                  {"tasks", owned.task}};
        // With kind "sub-actions", id 3 and tail "/tasks" this gives /api/sub-actions/3/tasks.
        const std::string path = "/api/" + kind.toStdString() + "/" + std::to_string(ids.at(kind)) + tail.toStdString();
        // Taken after the owner's completion and before the intruder's request, so that any
        // difference later comes from the latter.
        const auto before = server.get("/api/actions/" + std::to_string(owned.action), owned.owner).body;

        const auto reply = server.send(method.toStdString(), path, body.toStdString(), owned.intruder);
        QCOMPARE(reply.status, 404);
        // The same answer as for an id that does not exist at all.
        const std::string missing = "/api/" + kind.toStdString() + "/999999" + tail.toStdString();
        // Method, tail and body stay the same and the id alone differs, so a reply that told "not
        // yours" from "not there" would fail here.
        QCOMPARE_JSON(reply.body, server.send(method.toStdString(), missing, body.toStdString(), owned.intruder).body);

        QCOMPARE_JSON(server.get("/api/actions/" + std::to_string(owned.action), owned.owner).body, before);
        QCOMPARE_JSON(server.get("/api/projects/" + std::to_string(owned.project), owned.owner).data()["project"]["name"],
                      "Privé");
    }

    void listsCountsAndCalendarShowOnlyOwnData()
    {
        TestServer server;
        const auto owned = makeOwned(server);
        // Gives the intruder one project without tasks: an empty answer would fail as surely as a
        // leak, which would count 2 projects or 1 task.
        const auto own = server.createProject(owned.intruder, {{"name", "Le mien"}});

        const auto projects = server.get("/api/projects", owned.intruder).data()["projects"];
        QCOMPARE_JSON(projects.size(), 1);
        QCOMPARE_JSON(projects[0]["id"], own);

        const auto stats = server.get("/api/dashboard/stats", owned.intruder).data()["stats"];
        QCOMPARE_JSON(stats["total_projects"], 1);
        QCOMPARE_JSON(stats["total_tasks"], 0);
        QCOMPARE_JSON(stats["overdue_tasks"], 0);

        const auto upcoming = server.get("/api/dashboard/upcoming", owned.intruder).data();
        QCOMPARE_JSON(upcoming["overdue_tasks"], json::array());
        // The range includes 2025-06-10, the day of the owner's task, so a leak would add that
        // date to the object.
        const auto calendar =
            server.get("/api/dashboard/calendar?start_date=2025-01-01&end_date=2025-12-31", owned.intruder);
        QCOMPARE_JSON(calendar.data()["tasks_by_date"], json::object());

        // The owner still sees everything.
        QCOMPARE_JSON(server.get("/api/dashboard/stats", owned.owner).data()["stats"]["overdue_tasks"], 1);
    }
};

PLENORA_SERVER_TEST_MAIN(ServerOwnershipTest)
#include "server_ownership_test.moc"
