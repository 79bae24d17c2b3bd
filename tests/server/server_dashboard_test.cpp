// Dashboard counts, upcoming and overdue tasks, and the calendar, against a fixed today
// (2025-06-15) that the test moves.
#include "test_server.h"

#include <QTest>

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
