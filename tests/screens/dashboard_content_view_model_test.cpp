/*
 * Drives the dashboard's content view model over real HTTP exchanges with a fake server and checks
 * what its cards, project list and calendar hold afterwards. A Home fixture builds the server,
 * services and model; a test scripts replies per path, starts or reloads the model, waits for
 * loading() to fall, then reads the result. The cases cover a normal load, failed calls,
 * unreadable replies, overlapping loads, project creation and opening a project. Replies have to
 * be registered before the load that needs them, and the clock is fixed so that "today" matches
 * the due dates in the sample bodies.
 */
#include "screens/dashboard/dashboard_project_row.h"
#include "screens/dashboard/stat_card_row.h"
#include "shell/item_detail_arguments.h"
#include "shell/navigator.h"
#include "platform/clock.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "services/http_exchange.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "support/fake_http_server.h"
#include "shell/toast_service.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Reply = FakeHttpServer::Reply;
using namespace std::chrono_literals;

namespace {

const QString kStats = QStringLiteral("/api/dashboard/stats");
const QString kUpcoming = QStringLiteral("/api/dashboard/upcoming");
const QString kProjects = QStringLiteral("/api/projects");

// The six numbers all differ, so a card that reads the wrong field shows up in the expected texts.
const QByteArray kStatsBody = R"({"data":{"stats":{"total_projects":7,"completed_projects":2,"total_tasks":30,
    "completed_tasks":12,"pending_tasks":18,"overdue_tasks":3}}})";
// Three shapes of due date: a plain day, a date-time on the same day, and none at all. The two
// dated tasks fall on the fixture clock's day, hence the count of 2 in the calendar checks.
const QByteArray kUpcomingBody = R"({"data":{"upcoming_tasks":[
    {"id":1,"name":"Maquettes","status":"pending","due_date":"2025-06-15"},
    {"id":2,"name":"Relecture","status":"completed","due_date":"2025-06-15T09:30:00"},
    {"id":3,"name":"Sans date","status":"pending"}],"overdue_tasks":[]}})";
// Seven entries, of which the page keeps four. Within those four, the second has no colour, the
// third has no name and a colour that cannot be parsed, and the fourth has no progress, so the
// fallbacks are exercised by the rows that stay visible.
const QByteArray kSevenProjects = R"({"data":{"projects":[
    {"id":1,"name":"Un","color":"#10B981","progress":0},{"id":2,"name":"Deux","progress":100},
    {"id":3,"color":"pas une couleur","progress":40},{"id":4,"name":"Quatre"},
    {"id":5,"name":"Cinq"},{"id":6,"name":"Six"},{"id":7,"name":"Sept"}]}})";

// The home page on a fake server, on 15 June 2025.
struct Home {
    // The model testers are attached before any load, so they also watch the first fill of both
    // lists and report a broken model signal as a test failure.
    Home()
    {
        model = std::make_unique<DashboardContentViewModel>(
            DashboardContentViewModel::Services{&api, &repository, &toasts, &navigator, &clock});
        projectsTester = std::make_unique<QAbstractItemModelTester>(
            model->projects(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        cardsTester = std::make_unique<QAbstractItemModelTester>(
            model->statCards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // Sets the replies of the three dashboard paths for the requests that follow. A body that does
    // not start with '{' stands for a failed call, so an empty QByteArray gives a 500; the delay
    // applies to all three replies, failures included.
    void serve(const QByteArray& stats, const QByteArray& upcoming, const QByteArray& projects,
               std::chrono::milliseconds delay = 0ms)
    {
        auto reply = [delay](const QByteArray& body) {
            return body.startsWith('{') ? Reply::json(200, body).delayedBy(delay)
                                        : Reply::json(500, R"({"message":"indisponible"})").delayedBy(delay);
        };
        server.on("GET", kStats, reply(stats));
        server.on("GET", kUpcoming, reply(upcoming));
        server.on("GET", kProjects, reply(projects));
    }

    // Runs one load to its end and returns false if it is still going after five seconds. The wait
    // tests its condition straight away, so this relies on loading() being true by the time
    // start() or reload() returns.
    bool loads(bool first = true)
    {
        if (first)
            model->start();
        else
            model->reload();
        return QTest::qWaitFor([&] { return !model->loading(); }, 5000);
    }

    // One string per card, value and subtitle joined by a space, so a whole row of cards compares
    // in a single check: 7 projects with 2 completed read "7 2 terminés".
    QStringList cardTexts() const
    {
        QStringList texts;
        for (int row = 0; row < model->statCards()->count(); ++row) {
            const auto card = model->statCards()->row<StatCardRow>(row);
            texts << card.value + " " + card.subtitle;
        }
        return texts;
    }

    QStringList projectNames() const
    {
        QStringList names;
        for (int row = 0; row < model->projects()->count(); ++row)
            names << model->projects()->row<DashboardProjectRow>(row).name;
        return names;
    }

    // Declaration order matters here. Members are initialised from top to bottom, so the server
    // has its base URL before the API service asks for it, and the clock exists before the
    // repository. Destruction runs the other way: the testers go before the model they observe,
    // and the model before the services it was given pointers to.
    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    // A fixed time keeps the expected selection at 15 June 2025 whatever day the tests run.
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    HierarchyRepository repository{&api, clock, QString()};
    std::unique_ptr<DashboardContentViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> projectsTester;
    std::unique_ptr<QAbstractItemModelTester> cardsTester;
};

} // namespace

// Each test builds its own Home, so no replies, requests or toasts carry over. For a slot with a
// matching _data slot, QTest runs the body once per row with a new fixture.
class DashboardContentViewModelTest : public QObject {
    Q_OBJECT

private slots:
    // The three calls go out together; the page changes once, when the slowest has answered.
    void appliesTheThreeRepliesInOneUpdate()
    {
        Home home;
        // The delays make the replies arrive out of step: upcoming first, projects after about 50
        // ms, statistics after 150 ms. A page that updated per reply would emit contentChanged
        // more than once.
        home.server.on("GET", kStats, Reply::json(200, kStatsBody).delayedBy(150ms));
        home.server.on("GET", kUpcoming, Reply::json(200, kUpcomingBody));
        home.server.on("GET", kProjects, Reply::json(200, kSevenProjects).delayedBy(50ms));
        // Both spies are connected before start(), so their counts cover the whole load.
        QSignalSpy content(home.model.get(), &DashboardContentViewModel::contentChanged);
        QSignalSpy state(home.model.get(), &PageViewModel::pageStateChanged);

        home.model->start();
        QVERIFY(home.server.waitForRequests(3));
        QVERIFY(home.model->loading());
        QVERIFY(QTest::qWaitFor([&] { return !home.model->loading(); }, 5000));
        QCOMPARE(content.size(), 1);
        QCOMPARE(state.size(), 1);
        QCOMPARE(home.cardTexts(), (QStringList{"7 2 terminés", "30 12 terminées", "18 à réaliser", "3 tâches"}));
        // The first four projects in the server's order; fallbacks for name and colour.
        QCOMPARE(home.projectNames(), (QStringList{"Un", "Deux", "Projet", "Quatre"}));
        const GadgetListModel* projects = home.model->projects();
        QCOMPARE(projects->row<DashboardProjectRow>(0).accent, QColor::fromRgba(0xFF10B981));
        // The second project has no colour and the third an invalid one; both get the same opaque
        // blue. The leading FF in these values is the alpha.
        QCOMPARE(projects->row<DashboardProjectRow>(1).accent, QColor::fromRgba(0xFF3B82F6));
        QCOMPARE(projects->row<DashboardProjectRow>(2).accent, QColor::fromRgba(0xFF3B82F6));
        QCOMPARE(projects->row<DashboardProjectRow>(0).progress, 0);
        QCOMPARE(projects->row<DashboardProjectRow>(1).progress, 100);
        // Today's two tasks (a plain date and a date-time) are listed; the undated one nowhere.
        QCOMPARE(home.model->calendar()->selectedDate(), QDate(2025, 6, 15));
        QCOMPARE(home.model->calendar()->selectedTasks()->count(), 2);
        FAKE_HTTP_VERIFY(home.server);
    }

    // A failed call is silent: its part keeps what it showed (nothing on the first load).
    void singleFailuresAreSilent_data()
    {
        // An empty body in the first three columns makes that call fail, through serve(). The last
        // three columns give what the page shows after a first load.
        QTest::addColumn<QByteArray>("stats");
        QTest::addColumn<QByteArray>("upcoming");
        QTest::addColumn<QByteArray>("projects");
        QTest::addColumn<QStringList>("cards");
        QTest::addColumn<int>("todaysTasks");
        QTest::addColumn<QStringList>("names");

        const QStringList zeros{"0 0 terminés", "0 0 terminées", "0 à réaliser", "0 tâches"};
        const QStringList full{"7 2 terminés", "30 12 terminées", "18 à réaliser", "3 tâches"};
        const QStringList four{"Un", "Deux", "Projet", "Quatre"};
        QTest::newRow("statistics fail") << QByteArray() << kUpcomingBody << kSevenProjects << zeros << 2 << four;
        QTest::newRow("upcoming fails") << kStatsBody << QByteArray() << kSevenProjects << full << 0 << four;
        QTest::newRow("projects fail") << kStatsBody << kUpcomingBody << QByteArray() << full << 2 << QStringList();
        QTest::newRow("all fail") << QByteArray() << QByteArray() << QByteArray() << zeros << 0 << QStringList();
        // These calls succeed but lack the expected members, or hold null. That counts as nothing
        // to show, not as an unreadable reply, so the result equals the "all fail" row.
        QTest::newRow("members absent") << QByteArray(R"({"data":{}})") << QByteArray(R"({})")
                                        << QByteArray(R"({"data":{"projects":null}})") << zeros << 0 << QStringList();
    }

    void singleFailuresAreSilent()
    {
        QFETCH(QByteArray, stats);
        QFETCH(QByteArray, upcoming);
        QFETCH(QByteArray, projects);
        QFETCH(QStringList, cards);
        QFETCH(int, todaysTasks);
        QFETCH(QStringList, names);

        Home home;
        home.serve(stats, upcoming, projects);
        QVERIFY(home.loads());
        // Silent means both channels stay empty: no error view here and no toast below.
        QCOMPARE(home.model->error(), QString());
        QCOMPARE(home.cardTexts(), cards);
        QCOMPARE(home.model->calendar()->selectedTasks()->count(), todaysTasks);
        QCOMPARE(home.projectNames(), names);
        QCOMPARE(home.toasts.message(), QString());
    }

    // A failure on the second load keeps the first load's values.
    void aFailedCallKeepsThePreviousValues()
    {
        Home home;
        home.serve(kStatsBody, kUpcomingBody, kSevenProjects);
        QVERIFY(home.loads());
        // Statistics and upcoming tasks fail, while projects succeeds with an empty list. The
        // contrast is the point: a failure keeps the old values, but an empty answer is a real one
        // and clears the four names.
        home.serve(QByteArray(), QByteArray(), QByteArray(R"({"data":{"projects":[]}})"));
        QVERIFY(home.loads(false));
        QCOMPARE(home.cardTexts().first(), QStringLiteral("7 2 terminés"));
        QCOMPARE(home.model->calendar()->selectedTasks()->count(), 2);
        QCOMPARE(home.projectNames(), QStringList());
    }

    // A reply the page cannot read turns it into the error view, and "Réessayer" recovers.
    void unreadableRepliesShowTheErrorView_data()
    {
        QTest::addColumn<QByteArray>("stats");
        QTest::addColumn<QByteArray>("upcoming");
        QTest::addColumn<QByteArray>("projects");
        // The JSON member at fault, which the error text has to mention.
        QTest::addColumn<QString>("member");

        QTest::newRow("stats not an object") << QByteArray(R"({"data":{"stats":[1]}})") << kUpcomingBody
                                             << kSevenProjects << "stats";
        // The statistics in this row are valid, yet the cards are still expected at zero: one
        // unreadable reply holds back the good ones of the same load.
        QTest::newRow("a task not an object") << kStatsBody << QByteArray(R"({"data":{"upcoming_tasks":[1]}})")
                                              << kSevenProjects << "upcoming_tasks";
        QTest::newRow("upcoming not an array") << kStatsBody << QByteArray(R"({"data":{"upcoming_tasks":{}}})")
                                               << kSevenProjects << "upcoming_tasks";
        // The first project is well formed and the second is a string; a single bad element makes
        // the whole list unreadable instead of being skipped.
        QTest::newRow("a project not an object") << kStatsBody << kUpcomingBody
                                                 << QByteArray(R"({"data":{"projects":[{"id":1},"deux"]}})") << "projects";
    }

    void unreadableRepliesShowTheErrorView()
    {
        QFETCH(QByteArray, stats);
        QFETCH(QByteArray, upcoming);
        QFETCH(QByteArray, projects);
        QFETCH(QString, member);

        Home home;
        home.serve(stats, upcoming, projects);
        QVERIFY(home.loads());
        QVERIFY(home.model->error().startsWith(QStringLiteral("Erreur de chargement: ")));
        QVERIFY2(home.model->error().contains(member), qPrintable(home.model->error()));
        // Nothing of the unreadable set was applied.
        QCOMPARE(home.cardTexts().first(), QStringLiteral("0 0 terminés"));

        // The same model is reloaded, so this checks that a good load clears the error as well as
        // filling the cards.
        home.serve(kStatsBody, kUpcomingBody, kSevenProjects);
        QVERIFY(home.loads(false));
        QCOMPARE(home.model->error(), QString());
        QCOMPARE(home.cardTexts().first(), QStringLiteral("7 2 terminés"));
    }

    // When a second load starts before the first has finished, only the second one's
    // results are applied, even when the first answers last.
    void onlyTheLatestLoadIsApplied()
    {
        Home home;
        home.serve(kStatsBody, kUpcomingBody, kSevenProjects, 400ms);
        home.model->start();
        // The first load's requests must have reached the server before the replies are swapped,
        // or they could be given the second load's bodies.
        QVERIFY(home.server.waitForRequests(3));
        // Only total_projects is sent, so the completed count falls back to zero and the first
        // card reads "1 0 terminés".
        home.serve(QByteArray(R"({"data":{"stats":{"total_projects":1}}})"), QByteArray(R"({"data":{}})"),
                   QByteArray(R"({"data":{"projects":[{"id":9,"name":"Neuf"}]}})"));
        home.model->reload();
        QVERIFY(QTest::qWaitFor([&] { return !home.model->loading(); }, 5000));
        QCOMPARE(home.projectNames(), QStringList{"Neuf"});
        // Six answers are three per load. Without this wait the checks below could run before the
        // 400 ms replies were sent, and would prove nothing about late results.
        QVERIFY(home.server.waitForAnswers(6)); // the first load's replies, sent last
        QCOMPARE(home.projectNames(), QStringList{"Neuf"});
        QCOMPARE(home.cardTexts().first(), QStringLiteral("1 0 terminés"));
        QVERIFY(!home.model->loading());
    }

    // "Projet" in the speed dial: one creation, its toast, then the dashboard reloads; a
    // failure shows the server's message and does not reload.
    void createsAProjectThenReloads()
    {
        Home home;
        home.serve(kStatsBody, kUpcomingBody, kSevenProjects);
        QVERIFY(home.loads());
        home.server.on("POST", kProjects, Reply::json(201, R"({"data":{"project":{"id":8}}})"));
        home.serve(kStatsBody, kUpcomingBody, kSevenProjects);
        ProjectFormViewModel form;
        home.model->prepareForm(&form);
        // The spaces around the name are deliberate: the request checked below must carry
        // "Lancement" without them.
        form.setName(QStringLiteral(" Lancement "));
        QVERIFY(form.submit());
        home.model->saveForm(&form);
        // The cards stay on screen while the creation runs: the placeholder is for loads.
        QVERIFY(home.model->busy());
        QVERIFY(!home.model->loading());
        // Seven requests are three for the first load, one for the creation and three for the
        // reload. The count is part of the condition because loading() is still false just after
        // saveForm(), so waiting on it alone would end at once.
        QVERIFY(QTest::qWaitFor([&] { return home.server.requests().size() == 7 && !home.model->loading(); }, 5000));
        // Index 3 is the creation, right after the three requests of the first load.
        QCOMPARE(home.server.requests().at(3).jsonText("name"), QStringLiteral("Lancement"));
        QCOMPARE(home.toasts.message(), QStringLiteral("Projet créé avec succès"));

        home.server.on("POST", kProjects, Reply::json(422, R"({"message":"Nom déjà pris"})"));
        home.model->saveForm(&form);
        QVERIFY(QTest::qWaitFor([&] { return home.toasts.message() == QStringLiteral("Nom déjà pris"); }, 5000));
        // Only the second POST was added to the seven earlier requests, so the refused creation
        // started no reload.
        QCOMPARE(home.server.requests().size(), 8);
        FAKE_HTTP_VERIFY(home.server);
    }

    // Choosing a project in the task dialog opens its page in the page frame.
    void openingAProjectForATaskPushesItsPage()
    {
        Home home;
        home.serve(kStatsBody, kUpcomingBody, kSevenProjects);
        QVERIFY(home.loads());
        home.model->openProjectForTask(2);
        QCOMPARE(home.navigator.depth(), 2);
        QCOMPARE(home.navigator.currentRoute(), Routes::DetailFrame);
        // The arguments are nested: the frame's own carry the name and breadcrumbs, and inside
        // them the route and arguments of the page it hosts.
        const auto frame = home.navigator.stack().last().arguments.value<DetailFrameArguments>();
        QCOMPARE(frame.name, QStringLiteral("Deux"));
        QCOMPARE(frame.breadcrumbs, (QStringList{"Accueil", "Projets", "Deux"}));
        QCOMPARE(frame.detailRoute, Routes::ItemDetail);
        QCOMPARE(frame.detailArguments.value<ItemDetailArguments>().itemId, 2);
        home.model->openProjectForTask(5); // not among the four held: nothing
        QCOMPARE(home.navigator.depth(), 2);
    }
};

// The guiless main creates a QCoreApplication, which gives the network and the waits their event
// loop without needing a display.
QTEST_GUILESS_MAIN(DashboardContentViewModelTest)
#include "dashboard_content_view_model_test.moc"
