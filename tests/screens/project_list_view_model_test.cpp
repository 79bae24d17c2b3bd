/*
 * Runs the project list's view model with its services against a fake HTTP server, and checks the
 * requests sent, the toasts and the navigation that result. A test waits for the first load with
 * loadsIn, acts on the model, then waits for the reload before it looks at the recorded requests.
 * Saving takes three calls in order: prepareForm fills the form, submit must accept it, and
 * saveForm sends it.
 */
#include "shell/item_detail_arguments.h"
#include "shell/navigator.h"
#include "platform/clock.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/http_exchange.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "support/fake_http_server.h"
#include "shell/toast_service.h"

#include <QTest>

using Reply = FakeHttpServer::Reply;

namespace {

const QByteArray kTwoProjects = R"({"data":{"projects":[
    {"id":1,"name":"Site web","description":"Refonte","color":"#10B981","progress":40,"actions":[{},{}]},
    {"id":2,"name":"Budget","progress":100}]}})";

struct ListPage {
    ListPage()
    {
        server.always("GET", "/api/projects", Reply::json(200, kTwoProjects));
        model.setServices({&api, &repository, &toasts, &navigator, {}});
    }

    bool loadsIn()
    {
        model.start();
        return QTest::qWaitFor([&] { return !model.loading(); }, 5000);
    }

    // Here loads is the total number of GETs including the first, so 2 means one reload. The count
    // must match exactly: once a third GET is recorded, the wait can only time out. Waiting for
    // loading to end as well matters because the server records a request before the model has
    // handled its reply.
    bool reloadedTimes(int loads)
    {
        return QTest::qWaitFor(
            [&] {
                int count = 0;
                for (const auto& request : server.requests())
                    count += request.method == "GET";
                return count == loads && !model.loading();
            },
            5000);
    }

    // The order of these members matters: api needs the server's address and http, and repository
    // needs api and clock. The model comes last so that it is destroyed first, while the services
    // it points to still exist.
    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    HierarchyRepository repository{&api, clock, QString()};
    ProjectListViewModel model;
};

} // namespace

class ProjectListViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void createsWithTheEndDateAndWithoutAnEmptyDescription()
    {
        ListPage page;
        page.server.on("POST", "/api/projects", Reply::json(201, R"({"data":{"project":{"id":3}}})"));
        QVERIFY(page.loadsIn());
        ProjectFormViewModel form(ProjectFormViewModel::Services{&page.clock});
        page.model.prepareForm(&form);
        form.setName(QStringLiteral(" Nouveau "));
        form.setTypeIndex(6);
        form.pickEndDate(QDate(2025, 12, 31));
        QVERIFY(form.submit());
        page.model.saveForm(&form);
        QVERIFY(page.reloadedTimes(2));
        // Request 0 is the first load, 1 the creation and 2 the reload.
        const FakeHttpServer::Request& sent = page.server.requests().at(1);
        // The description was left empty, so its key must be absent, not sent as "".
        QCOMPARE(sent.jsonKeysInOrder(), (QStringList{"name", "type", "color", "estimated_end_date"}));
        QCOMPARE(sent.jsonText("estimated_end_date"), QStringLiteral("2025-12-31"));
        QCOMPARE(sent.jsonText("type"), QStringLiteral("finance"));
        QCOMPARE(page.toasts.message(), QStringLiteral("Projet créé avec succès"));
        FAKE_HTTP_VERIFY(page.server);
    }

    void editingSendsAnEmptiedDescriptionSoThatItIsCleared()
    {
        ListPage page;
        page.server.on("PUT", "/api/projects/1", Reply::json(200, R"({"data":{}})"));
        QVERIFY(page.loadsIn());
        ProjectFormViewModel form(ProjectFormViewModel::Services{&page.clock});
        page.model.prepareForm(&form, 1);
        QCOMPARE(form.name(), QStringLiteral("Site web"));
        QCOMPARE(form.color().rgba(), QRgb(0xFF10B981));
        form.setDescription(QString());
        QVERIFY(form.submit());
        page.model.saveForm(&form, 1);
        QVERIFY(page.reloadedTimes(2));
        // The expected optional holds an empty string, which is not equal to an empty optional:
        // the key must be sent with "". Creation differs, since there an empty description is left
        // out.
        QCOMPARE(page.server.requests().at(1).jsonText("description"), std::optional<QString>(QString()));
        QCOMPARE(page.toasts.message(), QStringLiteral("Projet modifié"));
    }

    void aFailedDeleteKeepsTheCardsAndShowsTheServerMessage()
    {
        ListPage page;
        page.server.on("DELETE", "/api/projects/2", Reply::json(500, R"({"message":"Base indisponible"})"));
        QVERIFY(page.loadsIn());
        page.model.deleteProject(2);
        QCOMPARE(page.model.confirmTitle(), QStringLiteral("Supprimer le projet"));
        QCOMPARE(page.model.confirmMessage(), QStringLiteral("Voulez-vous vraiment supprimer \"Budget\" ?"));
        page.model.answerConfirmation(true);
        // The two requests are the first load and the DELETE. A failed delete is not followed by a
        // reload, so reloadedTimes(2) would time out here.
        QVERIFY(QTest::qWaitFor([&] { return page.server.requests().size() == 2 && !page.model.loading(); }, 5000));
        QCOMPARE(page.toasts.kind(), ToastService::Kind::Error);
        QCOMPARE(page.toasts.message(), QStringLiteral("Base indisponible"));
        QCOMPARE(page.model.projects()->rowCount(), 2);
    }

    void emptyAndNoResultViews()
    {
        ListPage page;
        QVERIFY(page.loadsIn());
        QVERIFY(!page.model.empty());
        page.model.setSearchText(QStringLiteral("zzz"));
        QVERIFY(page.model.empty());
        QCOMPARE(page.model.emptyTitle(), QStringLiteral("Aucun résultat"));
        QCOMPARE(page.model.emptyMessage(), QStringLiteral("Essayez une autre recherche"));
        page.model.setSearchText(QString());
        QVERIFY(!page.model.empty());
        // The title depends on whether a search is set, not on the list being empty: two projects
        // are shown at this point.
        QCOMPARE(page.model.emptyTitle(), QStringLiteral("Aucun projet"));
    }

    void openingAProjectPushesItsPageAndReloadsOnReturn()
    {
        ListPage page;
        QVERIFY(page.loadsIn());
        page.model.openProject(1);
        // If the page held arguments of another type, value() would return a default-constructed
        // object and the comparisons below would fail.
        const auto frame = page.navigator.stack().last().arguments.value<DetailFrameArguments>();
        QCOMPARE(frame.breadcrumbs, (QStringList{"Accueil", "Projets", "Site web"}));
        QCOMPARE(frame.detailArguments.value<ItemDetailArguments>().pageColor.rgba(), QRgb(0xFF10B981));
        page.navigator.pop();
        QVERIFY(page.reloadedTimes(2));
    }
};

QTEST_GUILESS_MAIN(ProjectListViewModelTest)
#include "project_list_view_model_test.moc"
