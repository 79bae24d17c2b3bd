/*
 * Runs three offline scenarios over six kinds of page, with a fake HTTP server as the source and a
 * replica on disk as the fallback. kindOf() turns a row's name into a PageKind, OfflinePage builds
 * the services and the page from it, and the tests drive start() and reload() before reading
 * error(), offline() and the amount shown. Two of the scenarios need loadsOnline() to succeed
 * first, since they rely on the replica holding data. The connection is cut by pointing the API at
 * a refusing URL while the fake server keeps running.
 */
#include "platform/clock.h"
#include "screens/calendar/project_calendar_view_model.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "screens/dashboard/stat_card_row.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/projects/item_detail_view_model.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "shell/navigator.h"
#include "shell/toast_service.h"
#include "support/fake_http_server.h"
#include "support/refusing_url.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using Reply = FakeHttpServer::Reply;
using Level = ItemDetailViewModel::Level;

namespace {

// One kind of page: the replies it loads, how to build it and how much content it shows.
struct PageKind {
    // Path and JSON body of each reply. loadsOnline() also takes the size as the number of replica
    // writes to wait for, so the list has to match the requests that one load makes.
    QList<std::pair<QString, QByteArray>> routes;
    // The page receives pointers to these services, so they must outlive it.
    std::function<std::unique_ptr<PageViewModel>(ProjectApiService&, HierarchyRepository&, ToastService&, Navigator&,
                                                 const Clock&)>
        build;
    // Downcasts to the concrete type that build made, so the two functions of one kind must agree.
    // It has to give more than 0 after an online load.
    std::function<int(PageViewModel&)> shown;
    // False where a failure leaves error() empty. The tests apply it to a 500 reply as well as to
    // a refused connection.
    bool errorViewOnRefusal = true;
};

// Builds the page shared by the three detail levels. Level and id are set before the caller runs
// start(), and id 5 matches the 5 that ends the detail routes.
std::unique_ptr<PageViewModel> detailPage(Level level, ProjectApiService& api, HierarchyRepository& repository,
                                          ToastService& toasts, Navigator& navigator, const Clock& clock)
{
    auto page = std::make_unique<ItemDetailViewModel>(
        ItemDetailViewModel::Services{&api, &repository, &toasts, &navigator, &clock, {}});
    page->setLevel(level);
    page->setItemId(5);
    return page;
}

// A name that matches no branch falls through to the home page, so a new kind needs its own branch
// above the last return.
PageKind kindOf(const QString& name)
{
    auto rowsOf = [](PageViewModel& page) { return static_cast<ItemDetailViewModel&>(page).rows()->rowCount(); };
    if (name == "project list")
        return {{{"/api/projects", R"({"data":{"projects":[{"id":1,"name":"Site"},{"id":2,"name":"Budget"}]}})"}},
                [](auto& api, auto& repository, auto& toasts, auto& navigator, const Clock&) {
                    // The lambda returns a pointer to the derived page; std::function converts it
                    // to the std::unique_ptr<PageViewModel> that build promises.
                    return std::make_unique<ProjectListViewModel>(
                        ProjectListViewModel::Services{&api, &repository, &toasts, &navigator, {}});
                },
                [](PageViewModel& page) { return static_cast<ProjectListViewModel&>(page).projects()->rowCount(); }};
    // The pack passes the services on in build's order. auto& binds the const clock too, because
    // auto is then deduced as const Clock.
    if (name == "project")
        return {{{"/api/projects/5", R"({"data":{"project":{"id":5,"actions":[{"id":1,"name":"A"},{"id":2}]}}})"}},
                [](auto&... services) { return detailPage(Level::ProjectLevel, services...); }, rowsOf};
    if (name == "action")
        return {{{"/api/actions/5", R"({"data":{"action":{"id":5,"sub_actions":[{"id":1,"name":"S"}]}}})"}},
                [](auto&... services) { return detailPage(Level::ActionLevel, services...); }, rowsOf};
    if (name == "sub-action")
        return {{{"/api/sub-actions/5", R"({"data":{"sub_action":{"id":5,"tasks":[{"id":1,"name":"T"}]}}})"}},
                [](auto&... services) { return detailPage(Level::SubActionLevel, services...); }, rowsOf};
    if (name == "calendar")
        return {{{"/api/dashboard/calendar",
                  R"({"data":{"tasks_by_date":{"2027-01-02":[{"id":7,"name":"Relire"},{"id":8}]}}})"}},
                [](auto& api, auto& repository, auto& toasts, auto&, const Clock& clock) {
                    return std::make_unique<ProjectCalendarViewModel>(
                        ProjectCalendarViewModel::Services{&api, &repository, &toasts, &clock});
                },
                [](PageViewModel& page) {
                    auto& calendar = static_cast<ProjectCalendarViewModel&>(page);
                    // The tasks are counted in the day panel, so a day has to be chosen first. Its
                    // cell exists because the clock stays in January 2027, even after the refusal
                    // test moves it to the 3rd.
                    calendar.choose(calendar.days()->indexOf(QDate(2027, 1, 2)));
                    return calendar.dayTasks()->rowCount();
                }};
    // The home page: a refused or failed call is silent there, whatever the replica holds.
    return {{{"/api/dashboard/stats", R"({"data":{"stats":{"total_tasks":3}}})"},
             {"/api/dashboard/upcoming", R"({"data":{"upcoming_tasks":[{"id":7,"due_date":"2027-01-04"}]}})"},
             {"/api/projects", R"({"data":{"projects":[{"id":1,"name":"Site"}]}})"}},
            [](auto& api, auto& repository, auto& toasts, auto& navigator, const Clock& clock) {
                return std::make_unique<DashboardContentViewModel>(
                    DashboardContentViewModel::Services{&api, &repository, &toasts, &navigator, &clock});
            },
            [](PageViewModel& page) {
                auto& home = static_cast<DashboardContentViewModel&>(page);
                // Adds up two sources, the project list and the first stat card, so the comparison
                // covers more than one of the replies.
                return home.projects()->count() + home.statCards()->row<StatCardRow>(0).value.toInt();
            },
            false};
}

// A page of one kind, with a replica in a folder of its own, on 2 January 2027 at 11:02.
struct OfflinePage {
    explicit OfflinePage(const QString& kindName) : kind(kindOf(kindName))
    {
        repository.openAccount(QStringLiteral("lea@example.org"));
        // Built last, in the constructor's body, when the services it points to exist.
        page = kind.build(api, repository, toasts, navigator, clock);
    }

    // Runs the event loop until loading ends and gives false after 10 seconds. It returns at once
    // if nothing is loading, so call it after start() or reload().
    bool settles() { return QTest::qWaitFor([&] { return !page->loading(); }, 10000); }

    // Loads from the server and waits until every reply is in the replica.
    bool loadsOnline()
    {
        for (const auto& [path, body] : kind.routes)
            server.on("GET", path, Reply::json(200, body));
        // Created before start() so that no write is missed. The end of loading doesn't show that
        // the replica is written, hence the second wait: three writes for the home page, one for
        // the other kinds.
        QSignalSpy written(&repository, &HierarchyRepository::replicaWritten);
        page->start();
        return settles() && page->error().isEmpty() && !page->offline()
               && QTest::qWaitFor([&] { return written.count() >= kind.routes.size(); }, 10000);
    }

    // Declared in order of dependence: the API needs the exchange and the server's URL, the
    // repository needs the API, the clock and the folder. The page comes last and is therefore
    // destroyed first, while its services still exist.
    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    ManualClock clock{QDateTime(QDate(2027, 1, 2), QTime(11, 2))};
    // Removed with its contents on destruction, so one row's replica can't serve the next.
    QTemporaryDir folder;
    HierarchyRepository repository{&api, clock, folder.path()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    PageKind kind;
    std::unique_ptr<PageViewModel> page;
};

} // namespace

class OfflinePagesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test doesn't run a slot whose name ends in _data as a test, so this one can be shared by
    // the three data slots below.
    void pageKinds_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"project list", "project", "action", "sub-action", "calendar", "home"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }

    // Refused: the page shows what it last received, under a banner dated with when that
    // was; the banner's "Réessayer" is a reload, and an answer brings the page back online.
    void aRefusedConnectionShowsTheReplica_data() { pageKinds_data(); }
    void aRefusedConnectionShowsTheReplica()
    {
        QFETCH(QString, kind);
        OfflinePage offline(kind);
        QVERIFY(offline.loadsOnline());
        const int shownOnline = offline.kind.shown(*offline.page);
        // With nothing shown online, the later comparison would pass on an empty page.
        QVERIFY(shownOnline > 0);

        // Moving the clock to the next day proves that the banner's date and time come from the
        // earlier load and not from the present.
        offline.clock.set(QDateTime(QDate(2027, 1, 3), QTime(9, 30)));
        offline.api.setServerBaseUrl(refusingUrl());
        offline.page->reload();
        QVERIFY(offline.settles());
        QCOMPARE(offline.page->error(), QString());
        QVERIFY(offline.page->offline());
        QCOMPARE(offline.page->offlineDay(), QStringLiteral("2 janvier 2027"));
        QCOMPARE(offline.page->offlineTime(), QStringLiteral("11:02"));
        QCOMPARE(offline.kind.shown(*offline.page), shownOnline);

        offline.api.setServerBaseUrl(offline.server.baseUrl());
        // Registered again because loadsOnline() has used up the first replies.
        for (const auto& [path, body] : offline.kind.routes)
            offline.server.on("GET", path, Reply::json(200, body));
        offline.page->reload();
        QVERIFY(offline.settles());
        QVERIFY(!offline.page->offline());
        QCOMPARE(offline.page->offlineDay(), QString());
    }

    // A server that answers, even with a failure, is not out of reach: no replica, and the
    // page's usual failure (the error view; silence on the home page).
    void aServerErrorIsNoReasonForTheReplica_data() { pageKinds_data(); }
    void aServerErrorIsNoReasonForTheReplica()
    {
        QFETCH(QString, kind);
        OfflinePage offline(kind);
        // Fills the replica first; otherwise offline() could be false just because there was
        // nothing to show.
        QVERIFY(offline.loadsOnline());
        for (const auto& [path, body] : offline.kind.routes)
            offline.server.on("GET", path, Reply::json(500, R"({"message":"Erreur interne"})"));
        offline.page->reload();
        QVERIFY(offline.settles());
        QVERIFY(!offline.page->offline());
        QCOMPARE(offline.page->error(),
                 offline.kind.errorViewOnRefusal ? QStringLiteral("Erreur interne") : QString());
    }

    // Out of reach with nothing received yet: the error view as ever.
    void withoutReplicaDataTheErrorViewShows_data() { pageKinds_data(); }
    void withoutReplicaDataTheErrorViewShows()
    {
        QFETCH(QString, kind);
        OfflinePage offline(kind);
        // Set before the first start(), so no reply has reached this row's new folder.
        offline.api.setServerBaseUrl(refusingUrl());
        offline.page->start();
        QVERIFY(offline.settles());
        QVERIFY(!offline.page->offline());
        // Compares two booleans, which covers both outcomes: the prefix must be there for pages
        // with an error view and absent for the home page. The text after the prefix is left open.
        QCOMPARE(offline.page->error().startsWith(QStringLiteral("Erreur de connexion: ")),
                 offline.kind.errorViewOnRefusal);
    }
};

QTEST_MAIN(OfflinePagesTest)
#include "offline_pages_test.moc"
