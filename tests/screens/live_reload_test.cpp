/*
 * Checks that an open page refreshes itself when the change feed reports a change made elsewhere
 * or finds the server again. A fake HTTP server holds scripted replies for each path, served in
 * the order they were added, and pushes revision events down an open stream; the feed reads them,
 * and the page following it asks for its data again. Each test lets the first load end before it
 * records the page's loading state, so the recorded values concern the reloads alone. Replies have
 * to be scripted before the step that triggers their request.
 */
#include "platform/clock.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "screens/dashboard/stat_card_row.h"
#include "screens/dashboard/project_list_view_model.h"
#include "services/change_feed.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "shell/navigator.h"
#include "shell/toast_service.h"
#include "support/fake_http_server.h"
#include "support/manual_one_shot_timer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Reply = FakeHttpServer::Reply;

namespace {

// One server-sent event as it travels on the stream. For revision 3 it is an id line with 3, a
// data line with a JSON object holding 3, then an empty line. The empty line ends the event:
// without it the reader would go on waiting for more fields.
QByteArray revisionEvent(int revision)
{
    const QByteArray number = QByteArray::number(revision);
    return "id: " + number + "\ndata: {\"revision\": " + number + "}\n\n";
}

// Body of a project list reply, with the rows in the order given, since the tests look at row
// positions. Names go into the JSON unescaped, so they must hold no quote or backslash. An empty
// list gives an empty array.
QByteArray projectList(const QList<std::pair<int, const char*>>& projects)
{
    // Still empty at the first project, which therefore gets no comma before it.
    QByteArray rows;
    for (const auto& [id, name] : projects)
        rows += (rows.isEmpty() ? "" : ",") + QByteArray(R"({"id":)") + QByteArray::number(id) + R"(,"name":")"
                + name + R"(","progress":0})";
    return R"({"data":{"projects":[)" + rows + "]}}";
}

// The client of one signed-in device: its API client and change feed on the fake server,
// whose event stream is open.
struct Device {
    Device()
    {
        // The stream's reply is scripted before the token is set, so it is ready whenever the feed
        // connects.
        server.on("GET", "/api/events", Reply::eventStream());
        api.setChangeFeed(&feed);
        api.setApiToken(QStringLiteral("jeton"));
    }

    bool streamOpen() { return server.waitForOpenStreams(1); }
    // The server sends the event of a change; the feed has read it once this returns true.
    bool eventArrives(int revision)
    {
        server.sendOnStreams(revisionEvent(revision));
        // Waits for equality, so each call needs a new revision: repeating the current one would
        // succeed at once and prove nothing about the event's arrival.
        return QTest::qWaitFor([&] { return feed.revision() == revision; }, 5000);
    }
    // Counts requests the server has received, which may be ahead of what the page has read, so a
    // count alone does not show that the page is up to date.
    int gets(const QString& path) const
    {
        int count = 0;
        for (const FakeHttpServer::Request& request : server.requests())
            count += request.method == "GET" && request.path == path;
        return count;
    }

    // Declaration order matters: the API client and the feed take the server's base URL as they
    // are built, and the repository takes the client and the clock. Destruction runs the other
    // way, so nothing outlives what it points to.
    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    ChangeFeed feed{server.baseUrl(), std::make_unique<ManualOneShotTimer>(), std::make_unique<ManualOneShotTimer>()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    // No account open: nothing is kept in a replica.
    HierarchyRepository repository{&api, clock, QString()};
};

} // namespace

class LiveReloadTest : public QObject {
    Q_OBJECT

private slots:
    // A change made elsewhere reloads the list without the placeholder, with row signals
    // only; a failed reload keeps the rows; the device's own change reloads once, however
    // late its event comes.
    void theProjectListReloadsInPlace()
    {
        Device device;
        const QString projects = QStringLiteral("/api/projects");
        // The five list replies are used up in this order: first load, event 1, event 2 (the
        // failure), the reload after the deletion, event 4.
        device.server.on("GET", projects, Reply::json(200, projectList({{1, "Site web"}, {2, "Budget"}})));
        device.server.on("GET", projects, Reply::json(200, projectList({{3, "Nouveau"}, {1, "Site web"}, {2, "Budget"}})));
        device.server.on("GET", projects, Reply::json(500, R"({"message":"indisponible"})"));
        device.server.on("DELETE", "/api/projects/2", Reply::json(200, R"({"data":{}})"));
        device.server.on("GET", projects, Reply::json(200, projectList({{3, "Nouveau"}, {1, "Site web"}})));
        device.server.on("GET", projects, Reply::json(200, projectList({{3, "Renommé"}, {1, "Site web"}})));
        ProjectListViewModel page;
        page.setServices({.api = &device.api, .repository = &device.repository, .toasts = &device.toasts,
                          .navigator = &device.navigator});
        page.followChanges(&device.feed);
        QVERIFY(device.streamOpen());
        page.start();
        QTRY_VERIFY(!page.loading());
        QAbstractItemModel* rows = page.projects();
        // Checks the model's signals against its contents at each change and reports a mismatch as
        // a test failure.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created after the first load, so filling the empty list is not counted.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QList<bool> loading;
        connect(&page, &PageViewModel::pageStateChanged, this, [&] { loading.append(page.loading()); });

        QVERIFY(device.eventArrives(1));
        QTRY_COMPARE(rows->rowCount(), 3);
        QCOMPARE(inserted.size(), 1);
        // Argument 1 of rowsInserted is the first new row: 0 means the new project went in above
        // the two others, which stayed in place.
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(rows->index(0, 0).data(ProjectListModel::NameRole).toString(), QStringLiteral("Nouveau"));

        QVERIFY(device.eventArrives(2));
        QVERIFY(device.server.waitForAnswers(3));
        // The rows do not change on a failed reload, so the end is recognised by the third request
        // and the page no longer being busy.
        QTRY_VERIFY(device.gets(projects) == 3 && !page.busy());
        QCOMPARE(page.error(), QString());
        QCOMPARE(rows->rowCount(), 3);
        // Checked before the deletion, so it covers just the two reloads caused by events.
        QVERIFY(!loading.contains(true));

        // Deleting here: its own reload follows; its event comes only once that is done.
        page.deleteProject(2);
        // deleteProject only asks; the request goes out once the question is answered.
        page.answerConfirmation(true);
        QTRY_VERIFY(device.gets(projects) == 4 && !page.loading());
        QCOMPARE(rows->rowCount(), 2);
        QVERIFY(device.eventArrives(3));
        // Event 3 stands for the deletion already shown and must cause no request. Event 4 is
        // somebody else's change and brings the renamed project.
        QVERIFY(device.eventArrives(4));
        QTRY_COMPARE(rows->index(0, 0).data(ProjectListModel::NameRole).toString(), QStringLiteral("Renommé"));
        QVERIFY(device.server.waitForAnswers(6));
        // Two GETs for events 1 and 2, one for the first load, one for the deletion and one for
        // event 4 make five; a reload on event 3 would make six. With the DELETE, the server gives
        // six answers.
        QCOMPARE(device.gets(projects), 5);
        QCOMPARE(resets.size(), 0);
        FAKE_HTTP_VERIFY(device.server);
    }

    // A page that could not reach the server loads again, in place, once the feed reaches it.
    void theServerBackReloadsAPageInError()
    {
        // Set up by hand because Device scripts a stream that opens, and here the first connection
        // has to fail.
        FakeHttpServer server;
        // Twice each: the network layer tries a closed connection a second time.
        for (const QString path : {QStringLiteral("/api/events"), QStringLiteral("/api/projects")}) {
            server.on("GET", path, Reply::closeConnection());
            server.on("GET", path, Reply::closeConnection());
        }
        HttpExchange http;
        ProjectApiService api(&http, server.baseUrl());
        auto retryTimer = std::make_unique<ManualOneShotTimer>();
        // The feed takes ownership of the timer, so this plain pointer is kept to fire it and is
        // valid only as long as the feed lives.
        ManualOneShotTimer* retry = retryTimer.get();
        ChangeFeed feed(server.baseUrl(), std::move(retryTimer), std::make_unique<ManualOneShotTimer>());
        api.setChangeFeed(&feed);
        api.setApiToken(QStringLiteral("jeton"));
        ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
        HierarchyRepository repository{&api, clock, QString()};
        ToastService toasts;
        Navigator navigator{Routes::Dashboard};
        ProjectListViewModel page;
        page.setServices({.api = &api, .repository = &repository, .toasts = &toasts, .navigator = &navigator});
        page.followChanges(&feed);
        page.start();
        // Both failures must be over before the good replies are added and the recording starts.
        QTRY_VERIFY(!page.loading() && feed.unreachable());
        QVERIFY(!page.error().isEmpty());

        server.on("GET", "/api/events", Reply::eventStream());
        server.on("GET", "/api/projects", Reply::json(200, projectList({{1, "Site web"}})));
        QList<bool> loading;
        connect(&page, &PageViewModel::pageStateChanged, this, [&] { loading.append(page.loading()); });
        // Stands for the end of the retry delay, so the test does not wait for real time.
        retry->fire();
        QTRY_VERIFY(feed.online());
        QTRY_COMPARE(page.projects()->rowCount(), 1);
        QCOMPARE(page.error(), QString());
        QVERIFY(!loading.contains(true));
        FAKE_HTTP_VERIFY(server);
    }

    // On the home page, a change made elsewhere keeps the month and the day the user chose.
    void theHomePageKeepsTheChosenDay()
    {
        Device device;
        const QByteArray stats = R"({"data":{"stats":{"total_projects":1}}})";
        const QByteArray moreStats = R"({"data":{"stats":{"total_projects":2}}})";
        const QByteArray upcoming = R"({"data":{"upcoming_tasks":[
            {"id":1,"name":"Maquettes","status":"pending","due_date":"2025-07-02"}]}})";
        const QByteArray moreUpcoming = R"({"data":{"upcoming_tasks":[
            {"id":1,"name":"Maquettes","status":"pending","due_date":"2025-07-02"},
            {"id":2,"name":"Relecture","status":"pending","due_date":"2025-07-02"}]}})";
        // Two rounds of replies, one for the first load and one for the reload: the project total
        // goes from 1 to 2 and the tasks of 2 July from one to two.
        for (const auto& [figures, tasks] : {std::pair{stats, upcoming}, std::pair{moreStats, moreUpcoming}}) {
            device.server.on("GET", "/api/dashboard/stats", Reply::json(200, figures));
            device.server.on("GET", "/api/dashboard/upcoming", Reply::json(200, tasks));
            device.server.on("GET", "/api/projects", Reply::json(200, projectList({{1, "Site web"}})));
        }
        DashboardContentViewModel page({.api = &device.api, .repository = &device.repository, .toasts = &device.toasts,
                                        .navigator = &device.navigator, .clock = &device.clock});
        page.followChanges(&device.feed);
        QVERIFY(device.streamOpen());
        page.start();
        QTRY_VERIFY(!page.loading());
        DashboardCalendarModel* calendar = page.calendar();
        calendar->showNextMonth();
        // The clock says 15 June, and 17 days later is 2 July: showing the next month leaves the
        // selected day where it was.
        calendar->moveDays(17);
        QCOMPARE(calendar->selectedDate(), QDate(2025, 7, 2));
        QCOMPARE(calendar->selectedTasks()->count(), 1);
        QList<bool> loading;
        connect(&page, &PageViewModel::pageStateChanged, this, [&] { loading.append(page.loading()); });

        QVERIFY(device.eventArrives(1));
        QTRY_COMPARE(page.statCards()->row<StatCardRow>(0).value.toInt(), 2);
        // Checked without waiting: once the card shows 2, the calendar must already be up to date.
        QCOMPARE(calendar->days()->month(), QDate(2025, 7, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2025, 7, 2));
        // Two tasks show that the new data reached the chosen day, not merely that the selection
        // survived.
        QCOMPARE(calendar->selectedTasks()->count(), 2);
        QVERIFY(!loading.contains(true));
        FAKE_HTTP_VERIFY(device.server);
    }
};

QTEST_MAIN(LiveReloadTest)
#include "live_reload_test.moc"
