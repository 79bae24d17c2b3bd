// Dashboard counts, upcoming and overdue tasks, and the calendar, against a fixed today
// (2025-06-15) that the test moves.
#include "test_server.h"

#include "pg_connection.h"
#include "pg_schema_migrations.h"
#include "sqlite_connection.h"
#include "sqlite_schema_migrations.h"
#include "store_location.h"

#include <QTemporaryDir>

#include <QTest>

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using nlohmann::json;
using plenora::server::CalendarDate;

namespace {

// Checks the dashboard replies against a small, hand-counted set of tasks. makeAgenda fills a
// fresh server through the API and returns an Agenda with the token and the ids that tests use
// later; the tests then read the stats, upcoming or calendar address and compare whole lists or
// counts. The due dates have meaning only relative to the server's current day, so changing a task
// or a date in makeAgenda changes the expected numbers in several tests. Each test has its own
// TestServer, so a moved clock or a completed task does not reach another test.
struct Agenda {
    std::string token;
    std::int64_t firstProject = 0;
    std::int64_t secondProject = 0;
    std::int64_t overdueTask = 0;
};

// Two projects; tasks due around today (2025-06-15), one completed, one without a date.
Agenda makeAgenda(TestServer& server)
{
    Agenda agenda;
    agenda.token = server.registerUser("Alice", "alice@example.com");
    agenda.firstProject = server.createProject(agenda.token, {{"name", "Site"}, {"color", "#3B82F6"}});
    const auto action = server.createAction(agenda.token, agenda.firstProject, "Maquettes");
    const auto sub = server.createSubAction(agenda.token, action, "Accueil");
    // Five days late and left open: the only overdue task at the start. Its id is kept so that
    // overdueFollowsToday can complete it.
    agenda.overdueTask = server.createTask(agenda.token, sub, "En retard", "2025-06-10");
    // Also past its date, but completed by the next request, so it must stay out of the overdue
    // count.
    const auto doneLate = server.createTask(agenda.token, sub, "Faite", "2025-06-14");
    server.post("/api/tasks/" + std::to_string(doneLate) + "/complete", json::object(), agenda.token);
    // Due today is upcoming, not overdue; it becomes overdue when the clock reaches the 16th.
    server.createTask(agenda.token, sub, "Aujourd'hui", "2025-06-15");
    // Counts in the totals but belongs to no dated list.
    server.createTask(agenda.token, sub, "Sans date");

    agenda.secondProject = server.createProject(agenda.token, {{"name", "Livre"}, {"color", "#EF4444"}});
    const auto chapter = server.createAction(agenda.token, agenda.secondProject, "Chapitre 1");
    const auto draft = server.createSubAction(agenda.token, chapter, "Brouillon");
    // 15 June plus 30 days is 15 July, the last day the upcoming list includes. The next task, one
    // day later, falls just outside it.
    server.createTask(agenda.token, draft, "Dans trente jours", "2025-07-15");
    server.createTask(agenda.token, draft, "Dans trente et un jours", "2025-07-16");
    // Created last and in the other project, but due the same day as "Aujourd'hui", which fixes
    // the expected order for equal dates.
    server.createTask(agenda.token, draft, "Même jour, après", "2025-06-15");
    return agenda;
}

// Keeps the order of the array, so comparing the result checks order as well as content. A null
// value gives an empty list.
std::vector<std::string> names(const json& tasks)
{
    std::vector<std::string> result;
    for (const auto& task : tasks)
        result.push_back(task["name"].get<std::string>());
    return result;
}

// The dashboard's counts of the user with this e-mail address, counted from the rows
// themselves behind the server's back (not from any counter), with today 2025-06-15.
json recountedStats(const std::string& location, const std::string& email)
{
    const std::string user = "(SELECT id FROM users WHERE email = '" + email + "')";
    const auto count = [&](const std::string& sql) {
        return std::stoll(TestDatabase::columnValues(location, "SELECT count(*) " + sql).at(0));
    };
    const auto tasks = count("FROM tasks WHERE user_id = " + user);
    const auto completedTasks = count("FROM tasks WHERE completed = 1 AND user_id = " + user);
    return json{
        {"total_projects", count("FROM projects WHERE user_id = " + user)},
        {"completed_projects",
         count("FROM projects WHERE user_id = " + user
               + " AND EXISTS (SELECT 1 FROM actions WHERE actions.project_id = projects.id)"
                 " AND NOT EXISTS (SELECT 1 FROM actions WHERE actions.project_id = projects.id"
                 " AND actions.completed = 0)")},
        {"total_tasks", tasks},
        {"completed_tasks", completedTasks},
        {"pending_tasks", tasks - completedTasks},
        {"overdue_tasks",
         count("FROM tasks WHERE completed = 0 AND due_date < '2025-06-15' AND user_id = " + user)},
    };
}

} // namespace

class ServerDashboardTest : public QObject {
    Q_OBJECT

private slots:
    void statsCountTheUsersWork()
    {
        TestServer server;
        const auto agenda = makeAgenda(server);
        const auto reply = server.get("/api/dashboard/stats", agenda.token);
        QCOMPARE(reply.status, 200);
        // Four tasks in the first project and three in the second make 7; one is completed, which
        // leaves 6 pending. The outer parentheses keep the commas inside the braces from splitting
        // the macro's arguments.
        QCOMPARE_JSON(reply.data()["stats"], (json{{"total_projects", 2},
                                                   {"completed_projects", 0},
                                                   {"total_tasks", 7},
                                                   {"completed_tasks", 1},
                                                   {"pending_tasks", 6},
                                                   {"overdue_tasks", 1}}));
    }

    void overdueFollowsToday()
    {
        TestServer server;
        const auto agenda = makeAgenda(server);
        server.clock().setToday(*CalendarDate::parse("2025-06-16"));
        // Due on the 10th and twice on the 15th; the completed task of the 14th never counts.
        QCOMPARE_JSON(server.get("/api/dashboard/stats", agenda.token).data()["stats"]["overdue_tasks"], 3);
        // Completing one of the three overdue tasks must bring the count down to 2.
        server.post("/api/tasks/" + std::to_string(agenda.overdueTask) + "/complete", json::object(), agenda.token);
        QCOMPARE_JSON(server.get("/api/dashboard/stats", agenda.token).data()["stats"]["overdue_tasks"], 2);
    }

    void completedProjectsAreCounted()
    {
        TestServer server;
        const auto agenda = makeAgenda(server);
        const auto project = server.get("/api/projects/" + std::to_string(agenda.secondProject), agenda.token);
        // The Agenda holds no action ids, so the project's only action is found by reading the
        // project.
        const auto actionId = project.data()["project"]["actions"][0]["id"].get<std::int64_t>();
        server.post("/api/actions/" + std::to_string(actionId) + "/complete", json::object(), agenda.token);
        const auto stats = server.get("/api/dashboard/stats", agenda.token).data()["stats"];
        // Completing its only action completes the second project. Its three tasks join "Faite",
        // so 4 of 7 are completed and 3 remain.
        QCOMPARE_JSON(stats["completed_projects"], 1);
        QCOMPARE_JSON(stats["completed_tasks"], 4);
        QCOMPARE_JSON(stats["pending_tasks"], 3);
    }

    void upcomingAndOverdueListsComeByDate()
    {
        TestServer server;
        const auto agenda = makeAgenda(server);
        const auto reply = server.get("/api/dashboard/upcoming", agenda.token);
        QCOMPARE(reply.status, 200);
        const auto upcoming = reply.data()["upcoming_tasks"];
        // The two tasks of 15 June come in creation order, then the one of 15 July. This check
        // also ensures that index 2 exists before it is read below.
        QVERIFY(names(upcoming) == (std::vector<std::string>{"Aujourd'hui", "Même jour, après", "Dans trente jours"}));
        QVERIFY(names(reply.data()["overdue_tasks"]) == std::vector<std::string>{"En retard"});
        const auto& context = upcoming[2]["sub_action"];
        QCOMPARE_JSON(context["name"], "Brouillon");
        QCOMPARE_JSON(context["action"]["name"], "Chapitre 1");
        QCOMPARE_JSON(context["action"]["project"]["name"], "Livre");
        QCOMPARE_JSON(context["action"]["project"]["color"], "#EF4444");
        QCOMPARE_JSON(context["action"]["project"]["id"], agenda.secondProject);
    }

    void calendarGroupsTasksUnderTheirDate()
    {
        TestServer server;
        const auto agenda = makeAgenda(server);
        const auto reply =
            server.get("/api/dashboard/calendar?start_date=2025-06-01&end_date=2025-06-30", agenda.token);
        QCOMPARE(reply.status, 200);
        const auto byDate = reply.data()["tasks_by_date"];
        // The keys are the 10th, 14th and 15th of June: a day without tasks gets no key, and the
        // July tasks are out of range.
        QCOMPARE_JSON(byDate.size(), 3);
        QVERIFY(names(byDate["2025-06-10"]) == std::vector<std::string>{"En retard"});
        // Completed tasks stay on the calendar, where they can be reopened.
        QCOMPARE_JSON(byDate["2025-06-14"][0]["status"], "completed");
        QVERIFY(names(byDate["2025-06-15"]) == (std::vector<std::string>{"Aujourd'hui", "Même jour, après"}));
        QCOMPARE_JSON(byDate["2025-06-15"][1]["sub_action"]["action"]["project"]["name"], "Livre");

        // With the same day as start and end, finding its task shows that both bounds are
        // included.
        const auto edges = server.get("/api/dashboard/calendar?start_date=2025-07-15&end_date=2025-07-15", agenda.token);
        QCOMPARE_JSON(edges.data()["tasks_by_date"].size(), 1);
        const auto empty = server.get("/api/dashboard/calendar?start_date=2024-01-01&end_date=2024-12-31", agenda.token);
        // With no tasks the reply must still be an empty object, not an empty array or null.
        QCOMPARE_JSON(empty.data()["tasks_by_date"], json::object());
    }

    void calendarRefusesBadRanges_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("field");
        QTest::newRow("no start") << "end_date=2025-06-30" << "start_date";
        QTest::newRow("no end") << "start_date=2025-06-01" << "end_date";
        // Well formed but not a real day; the end date is valid, so the error must name the start.
        QTest::newRow("day that does not exist") << "start_date=2025-02-30&end_date=2025-03-31" << "start_date";
        QTest::newRow("not a date") << "start_date=2025-06-01&end_date=demain" << "end_date";
        // Each date is valid alone; the error for the pair is reported on the end date.
        QTest::newRow("end before start") << "start_date=2025-06-30&end_date=2025-06-01" << "end_date";
    }

    void calendarRefusesBadRanges()
    {
        QFETCH(QString, query);
        QFETCH(QString, field);
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto reply = server.get("/api/dashboard/calendar?" + query.toStdString(), token);
        QCOMPARE(reply.status, 422);
        // Other fields may also be listed; only the expected one is required. The raw reply is
        // printed on failure.
        QVERIFY2(reply.data()["errors"].contains(field.toStdString()), reply.text.c_str());
    }

    // The counts are kept as the data changes: after each write of every kind, at every
    // level, cascades included, they equal a count of the rows, for the writer and for
    // another user whose data the writes never touch.
    void keptCountsEqualARecountAfterEveryKindOfWrite()
    {
        TestServer server;
        const std::string location = server.databaseLocation();
        const auto bob = server.registerUser("Bob", "bob@example.com");
        const auto bobsProject = server.createProject(bob, {{"name", "À Bob"}});
        const auto bobsSub = server.createSubAction(bob, server.createAction(bob, bobsProject, "A"), "S");
        server.createTask(bob, bobsSub, "Sienne", "2025-06-01");

        const auto alice = server.registerUser("Alice", "alice@example.com");
        std::map<std::string, std::int64_t> ids;
        const auto path = [&](const char* level, const std::string& name, const char* suffix = "") {
            return std::string("/api/") + level + "/" + std::to_string(ids.at(name)) + suffix;
        };
        const auto ok = [](const ApiReply& reply) {
            QVERIFY2(reply.status == 200 || reply.status == 201, reply.text.c_str());
        };
        const std::vector<std::pair<const char*, std::function<void()>>> writes{
            {"create a project", [&] { ids["P1"] = server.createProject(alice, {{"name", "Site"}}); }},
            {"create an action", [&] { ids["A1"] = server.createAction(alice, ids["P1"], "Maquettes"); }},
            {"create a sub-action", [&] { ids["S1"] = server.createSubAction(alice, ids["A1"], "Accueil"); }},
            {"create an overdue task", [&] { ids["T1"] = server.createTask(alice, ids["S1"], "Retard", "2025-06-01"); }},
            {"create a task due later", [&] { ids["T2"] = server.createTask(alice, ids["S1"], "Plus tard", "2025-07-01"); }},
            {"create a task without date", [&] { ids["T3"] = server.createTask(alice, ids["S1"], "Un jour"); }},
            {"complete a task", [&] { ok(server.post(path("tasks", "T1", "/complete"), json::object(), alice)); }},
            {"complete it again", [&] { ok(server.post(path("tasks", "T1", "/complete"), json::object(), alice)); }},
            {"reopen a task", [&] { ok(server.post(path("tasks", "T1", "/uncomplete"), json::object(), alice)); }},
            {"move a due date into the past", [&] { ok(server.put(path("tasks", "T2"), {{"due_date", "2025-06-02"}}, alice)); }},
            {"clear a due date", [&] { ok(server.put(path("tasks", "T1"), {{"due_date", ""}}, alice)); }},
            {"complete a sub-action and its tasks", [&] { ok(server.post(path("sub-actions", "S1", "/complete"), json::object(), alice)); }},
            {"reopen a sub-action", [&] { ok(server.post(path("sub-actions", "S1", "/uncomplete"), json::object(), alice)); }},
            {"complete the only action: the project is completed", [&] { ok(server.post(path("actions", "A1", "/complete"), json::object(), alice)); }},
            {"a new task reopens what is above it", [&] { ids["T4"] = server.createTask(alice, ids["S1"], "Nouvelle", "2025-06-03"); }},
            {"complete the action again", [&] { ok(server.post(path("actions", "A1", "/complete"), json::object(), alice)); }},
            {"a new action", [&] { ids["A2"] = server.createAction(alice, ids["P1"], "Contenu"); }},
            {"delete the open action: completed again", [&] { ok(server.remove(path("actions", "A2"), alice)); }},
            {"reopen a task beneath a completed action", [&] { ok(server.post(path("tasks", "T4", "/uncomplete"), json::object(), alice)); }},
            {"reopen the action", [&] { ok(server.post(path("actions", "A1", "/uncomplete"), json::object(), alice)); }},
            {"edit every level", [&] {
                 ok(server.put(path("projects", "P1"), {{"name", "Site 2"}, {"estimated_end_date", "2025-09-01"}}, alice));
                 ok(server.put(path("actions", "A1"), {{"name", "Maquettes 2"}}, alice));
                 ok(server.put(path("sub-actions", "S1"), {{"description", "Page"}}, alice));
                 ok(server.put(path("tasks", "T3"), {{"name", "Un jour peut-être"}}, alice));
             }},
            {"delete a task", [&] { ok(server.remove(path("tasks", "T3"), alice)); }},
            {"a second project, filled", [&] {
                 ids["P2"] = server.createProject(alice, {{"name", "Livre"}});
                 ids["A3"] = server.createAction(alice, ids["P2"], "Chapitre");
                 ids["S2"] = server.createSubAction(alice, ids["A3"], "Brouillon");
                 ids["S3"] = server.createSubAction(alice, ids["A3"], "Relecture");
                 for (const char* due : {"2025-05-01", "2025-06-14", "2025-06-15", ""})
                     server.createTask(alice, ids["S2"], "Page", due);
                 server.createTask(alice, ids["S3"], "Relire", "2025-06-10");
                 ok(server.post(path("sub-actions", "S3", "/complete"), json::object(), alice));
             }},
            {"delete a sub-action with its tasks", [&] { ok(server.remove(path("sub-actions", "S2"), alice)); }},
            {"complete the second project's action", [&] { ok(server.post(path("actions", "A3", "/complete"), json::object(), alice)); }},
            {"delete an action with all beneath it", [&] { ok(server.remove(path("actions", "A3"), alice)); }},
            {"delete a project with all beneath it", [&] { ok(server.remove(path("projects", "P1"), alice)); }},
            {"delete an empty project", [&] { ok(server.remove(path("projects", "P2"), alice)); }},
        };
        const json bobsStats = recountedStats(location, "bob@example.com");
        for (const auto& [step, write] : writes) {
            write();
            if (QTest::currentTestFailed())
                QFAIL(step);
            const auto stats = server.get("/api/dashboard/stats", alice).data()["stats"];
            const auto recounted = recountedStats(location, "alice@example.com");
            QVERIFY2(stats == recounted, (std::string(step) + ": kept " + stats.dump() + ", recounted "
                                          + recounted.dump()).c_str());
            QCOMPARE_JSON(server.get("/api/dashboard/stats", bob).data()["stats"], bobsStats);
        }
        QCOMPARE_JSON(recountedStats(location, "alice@example.com")["total_projects"], 0);
    }

    // Writes of one user running at once, in several database sessions (on PostgreSQL each
    // counts in a row of its own), add up to the same counts as the rows.
    void keptCountsStayExactUnderSimultaneousWrites()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Chantier"}});
        const auto action = server.createAction(token, project, "Gros œuvre");
        std::vector<std::int64_t> subActions;
        for (int i = 0; i < 4; ++i)
            subActions.push_back(server.createSubAction(token, action, "Lot " + std::to_string(i)));
        constexpr int writers = 6;
        constexpr int tasksEach = 12;
        std::atomic<int> refused = 0;
        std::vector<std::thread> threads;
        for (int writer = 0; writer < writers; ++writer) {
            threads.emplace_back([&, writer] {
                for (int i = 0; i < tasksEach; ++i) {
                    const auto subAction = subActions[static_cast<std::size_t>((writer + i) % subActions.size())];
                    const auto created = server.post("/api/sub-actions/" + std::to_string(subAction) + "/tasks",
                                                     {{"name", "Tâche"}, {"due_date", i % 2 ? "2025-06-01" : "2025-07-01"}},
                                                     token);
                    if (created.status != 201) {
                        ++refused;
                        continue;
                    }
                    const auto id = std::to_string(created.data()["task"]["id"].get<std::int64_t>());
                    if (i % 3 == 0 && server.post("/api/tasks/" + id + "/complete", json::object(), token).status != 200)
                        ++refused;
                    if (i % 4 == 0 && server.remove("/api/tasks/" + id, token).status != 200)
                        ++refused;
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(refused.load(), 0);
        const auto stats = server.get("/api/dashboard/stats", token).data()["stats"];
        QCOMPARE_JSON(stats, recountedStats(server.databaseLocation(), "alice@example.com"));
        QCOMPARE_JSON(stats["total_tasks"], writers * tasksEach * 3 / 4);
    }

    // A database written before the counts were kept gets them from its rows as it is
    // upgraded, and keeps them from then on.
    void upgradeFillsTheCountsOfDataAlreadyThere()
    {
        QTemporaryDir folder;
        const std::string location = TestDatabase::freshLocation(folder);
        // Two accounts: Alice's first project completed (its one action is), her second
        // with an open action; Bob's project empty. Tasks: one completed, two open.
        const char* rows =
            "INSERT INTO users (id, name, email, password_hash, created_at) VALUES "
            "(1, 'Alice', 'alice@example.com', 'x', '2025-01-01T00:00:00.000Z'), "
            "(2, 'Bob', 'bob@example.com', 'x', '2025-01-01T00:00:00.000Z');"
            "INSERT INTO projects (id, user_id, name, type, color, created_at, updated_at) VALUES "
            "(1, 1, 'Fini', 'general', '#3B82F6', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'), "
            "(2, 1, 'En cours', 'general', '#3B82F6', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'), "
            "(3, 2, 'Vide', 'general', '#3B82F6', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');"
            "INSERT INTO actions (id, project_id, user_id, name, color, completed, created_at, updated_at) VALUES "
            "(1, 1, 1, 'A', '#3B82F6', 1, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'), "
            "(2, 2, 1, 'B', '#3B82F6', 0, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');"
            "INSERT INTO sub_actions (id, action_id, project_id, user_id, name, color, completed, created_at, "
            "updated_at) VALUES (1, 1, 1, 1, 'S', '#3B82F6', 1, '2025-01-01T00:00:00.000Z', "
            "'2025-01-01T00:00:00.000Z'), (2, 2, 2, 1, 'S', '#3B82F6', 0, '2025-01-01T00:00:00.000Z', "
            "'2025-01-01T00:00:00.000Z');"
            "INSERT INTO tasks (id, sub_action_id, action_id, project_id, user_id, name, color, due_date, completed, "
            "created_at, updated_at) VALUES "
            "(1, 1, 1, 1, 1, 'T', '#3B82F6', '2025-06-01', 1, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'), "
            "(2, 2, 2, 2, 1, 'T', '#3B82F6', '2025-06-01', 0, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'), "
            "(3, 2, 2, 2, 1, 'T', '#3B82F6', NULL, 0, '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z');";
        constexpr int schemaBeforeTheCounts = 7;
        if (TestDatabase::isPostgresql()) {
            plenora::server::PgConnection db(location);
            plenora::server::PgSchemaMigrations::apply(db, schemaBeforeTheCounts);
            db.execute(rows);
        } else {
            plenora::server::SqliteConnection db(location);
            plenora::server::SqliteSchemaMigrations::apply(db, schemaBeforeTheCounts);
            db.execute(rows);
        }
        const plenora::server::FixedServerClock clock(std::chrono::system_clock::now(), *CalendarDate::parse("2025-06-15"));
        const auto store = plenora::server::StoreLocation(location).open(clock, 2);
        const auto countsOf = [&](std::int64_t userId) {
            const auto counts = store->dashboard().counts(userId, clock.today());
            return std::vector<std::int64_t>{counts.totalProjects, counts.completedProjects, counts.totalTasks,
                                             counts.completedTasks, counts.pendingTasks, counts.overdueTasks};
        };
        QCOMPARE(countsOf(1), (std::vector<std::int64_t>{2, 1, 3, 1, 2, 1}));
        QCOMPARE(countsOf(2), (std::vector<std::int64_t>{1, 0, 0, 0, 0, 0}));
        // Counted on from there: the open task completed completes nothing above it yet.
        QVERIFY(store->tasks().setCompleted(1, 2, true));
        QCOMPARE(countsOf(1), (std::vector<std::int64_t>{2, 1, 3, 2, 1, 0}));
        QVERIFY(store->projects().remove(1, 1));
        QCOMPARE(countsOf(1), (std::vector<std::int64_t>{1, 0, 2, 1, 1, 0}));
    }

    void newAccountHasAnEmptyDashboard()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto stats = server.get("/api/dashboard/stats", token).data()["stats"];
        // items() refers to the object it is called on, so stats has to be a named value that
        // outlives the loop.
        for (const auto& [key, value] : stats.items())
            QCOMPARE_JSON(value, 0);
        const auto upcoming = server.get("/api/dashboard/upcoming", token);
        QCOMPARE_JSON(upcoming.data()["upcoming_tasks"], json::array());
        QCOMPARE_JSON(upcoming.data()["overdue_tasks"], json::array());
    }
};

PLENORA_SERVER_TEST_MAIN(ServerDashboardTest)
#include "server_dashboard_test.moc"
