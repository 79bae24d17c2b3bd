/*
 * Drives the detail view model through real HTTP exchanges against a fake server and checks its
 * rows, chips, confirmations, toasts and navigation at the project, action and sub-action levels.
 * A Page wires the services to one server and one clock; a test starts the model, waits for
 * loading to end, acts on a row, then reads the recorded requests and the model's state. Requests
 * are counted in order, the first load being the first of them, so an extra or lacking reload
 * shows up as a wrong count. Where a test needs failing or slow replies, it swaps in another
 * server through setServices before the load concerned.
 */
#include "shell/item_detail_arguments.h"
#include "shell/navigator.h"
#include "platform/clock.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/item_form_view_model.h"
#include "services/http_exchange.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "support/fake_http_server.h"
#include "support/manual_one_shot_timer.h"
#include "shell/toast_service.h"

#include <QSignalSpy>
#include <QTest>

using Reply = FakeHttpServer::Reply;

namespace {

using Level = ItemDetailViewModel::Level;

// What a detail page of each level loads, and the rows it shows.
struct LevelRoutes {
    QString load;       // the page's own item
    QByteArray reply;   // its body, with two children: 11 pending, 12 completed
    QString children;   // path segment of the children: "actions", "sub-actions", "tasks"
    QString createPath; // where a new child is posted
};

// Builds the same scenario for each level: item 5 at 40% with child 11 pending and child 12
// completed. Only the paths, the JSON keys and the children's details differ, so one test body can
// run on the three levels. The empty objects in child 11 matter only by their number, which the
// row's subtitle shows.
LevelRoutes routesOf(Level level)
{
    switch (level) {
    case Level::ProjectLevel:
        return {QStringLiteral("/api/projects/5"),
                R"({"data":{"project":{"id":5,"progress":40,"actions":[
                    {"id":11,"name":"Conception","status":"pending","sub_actions":[{},{},{}]},
                    {"id":12,"name":"Recette","status":"completed","progress":100}]}}})",
                QStringLiteral("actions"), QStringLiteral("/api/projects/5/actions")};
    case Level::ActionLevel:
        return {QStringLiteral("/api/actions/5"),
                R"({"data":{"action":{"id":5,"progress":40,"sub_actions":[
                    {"id":11,"name":"Conception","status":"pending","tasks":[{},{},{}]},
                    {"id":12,"name":"Recette","status":"completed","progress":100}]}}})",
                QStringLiteral("sub-actions"), QStringLiteral("/api/actions/5/sub-actions")};
    case Level::SubActionLevel:
        return {QStringLiteral("/api/sub-actions/5"),
                R"({"data":{"sub_action":{"id":5,"progress":40,"tasks":[
                    {"id":11,"name":"Conception","status":"pending","due_date":"2025-06-20"},
                    {"id":12,"name":"Recette","status":"completed","due_date":"2025-06-01"}]}}})",
                QStringLiteral("tasks"), QStringLiteral("/api/sub-actions/5/tasks")};
    }
    // Reached only with a value outside the three enumerators; the empty routes it gives would
    // match no request.
    return {};
}

// A detail page on a fake server, with the clock at 15 June 2025 10:00.
struct Page {
    // Leaves the model with its inputs set but not started, so that a test can still register
    // replies, move the clock or replace the services before the first load.
    explicit Page(Level level) : routes(routesOf(level)), api(&http, server.baseUrl())
    {
        // Registered to answer repeatedly, since the reload after a change asks for this same path
        // again.
        server.always("GET", routes.load, Reply::json(200, routes.reply));
        auto timer = std::make_unique<ManualOneShotTimer>();
        // The raw pointer is taken before the factory below moves the timer out, because ownership
        // then passes to the factory's caller.
        step = timer.get();
        ItemDetailViewModel::Services services{&api, &repository, &toasts, &navigator, &clock, {}};
        services.newTimer = [&timer]() -> std::unique_ptr<OneShotTimer> { return std::move(timer); };
        model = std::make_unique<ItemDetailViewModel>(services);
        model->setLevel(level);
        model->setItemId(5);
        model->setItemName(QStringLiteral("Refonte"));
        model->setPageColor(QColor::fromRgba(0xFF8B5CF6));
    }

    // True means that loading ended within five seconds, not that it succeeded: a load answered
    // with 404 also returns true, and the caller has to look at error().
    bool loadsIn()
    {
        model->start();
        return QTest::qWaitFor([&] { return !model->loading(); }, 5000);
    }

    // Counts the GET requests this page's own server received, whatever their path. Changes go out
    // as POST, PUT or DELETE, so the figure is the number of loads: 2 after a change and its
    // reload.
    qsizetype loadsOf() const
    {
        qsizetype count = 0;
        for (const FakeHttpServer::Request& request : server.requests())
            count += request.method == "GET" ? 1 : 0;
        return count;
    }

    // The order of these members matters. They are built from top to bottom, so the server exists
    // before the API takes its base URL, and the API and clock exist before the repository uses
    // them. The model comes last and is therefore destroyed first, while the services declared
    // here are still alive.
    FakeHttpServer server;
    LevelRoutes routes;
    HttpExchange http;
    ProjectApiService api;
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    HierarchyRepository repository{&api, clock, QString()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    ManualOneShotTimer* step = nullptr;
    std::unique_ptr<ItemDetailViewModel> model;
};

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// test of the same name. Levels are stored as int columns and cast back when the page is built.
class ItemDetailViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void loadsTheItemAndItsRows_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("firstSubtitle");
        QTest::addColumn<int>("firstProgress");

        // Child 11 carries no progress in its JSON, hence the expected 0.
        QTest::newRow("project") << int(Level::ProjectLevel) << "2 actions" << "3 sous-actions" << 0;
        QTest::newRow("action") << int(Level::ActionLevel) << "2 sous-actions" << "3 tâches" << 0;
        // A task has neither children nor progress: its subtitle is its due date and its progress
        // role is -1, which keeps it distinct from a row at 0%.
        QTest::newRow("sub-action") << int(Level::SubActionLevel) << "2 tâches" << "20 juin 2025" << -1;
    }

    void loadsTheItemAndItsRows()
    {
        QFETCH(int, level);
        QFETCH(QString, chip);
        QFETCH(QString, firstSubtitle);
        QFETCH(int, firstProgress);

        Page page{Level(level)};
        // The model reports loading even before start(), so the page never passes for an empty
        // list while it waits for its inputs.
        QVERIFY(page.model->loading());
        QVERIFY(page.server.requests().isEmpty()); // nothing before the inputs are complete
        QVERIFY(page.loadsIn());
        QCOMPARE(page.model->countChipText(), chip);
        QCOMPARE(page.model->progressChipText(), QStringLiteral("40%"));
        const HierarchyRowModel* rows = page.model->rows();
        QCOMPARE(rows->rowCount(), 2);
        QCOMPARE(rows->index(0).data(HierarchyRowModel::SubtitleRole).toString(), firstSubtitle);
        QCOMPARE(rows->index(0).data(HierarchyRowModel::ProgressRole).toInt(), firstProgress);
        QCOMPARE(rows->index(1).data(HierarchyRowModel::CompletedRole).toBool(), true);
        FAKE_HTTP_VERIFY(page.server);
    }

    // Each change: its request, its confirmation (or none), its toast, and one reload.
    void changesSendOneRequestThenReload_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("confirmTitle"); // empty: asks nothing
        QTest::addColumn<QString>("toast");

        // The strings are read by position: 0 the base path of a child, 1 the title confirming
        // completion, 2 the toast for completion, 3 for reopening, 4 the title confirming
        // deletion, 5 the toast for deletion, 6 for an edit, 7 for a creation. A string inserted
        // in the middle would shift all those after it.
        const QList<std::pair<Level, QStringList>> levels{
            {Level::ProjectLevel, {"/api/actions/", "Terminer l'action", "Action terminée !", "Action réouverte",
                                   "Supprimer l'action", "Action supprimée", "Action modifiée", "Action créée avec succès"}},
            {Level::ActionLevel, {"/api/sub-actions/", "Terminer la sous-action", "Sous-action terminée !",
                                  "Sous-action réouverte", "Supprimer la sous-action", "Sous-action supprimée",
                                  "Sous-action modifiée", "Sous-action créée"}},
            {Level::SubActionLevel, {"/api/tasks/", "Terminer la tâche", "Tâche terminée !", "Tâche réouverte",
                                     "Supprimer la tâche", "Tâche supprimée", "Tâche modifiée", "Tâche créée"}},
        };
        for (const auto& [level, t] : levels) {
            const QByteArray name = QMetaEnum::fromType<Level>().valueToKey(level);
            const QString base = t.at(0);
            // Completing targets child 11, which is pending, and reopening targets child 12, which
            // is completed. At project level this gives /api/actions/11/complete and
            // /api/actions/12/uncomplete.
            QTest::newRow((name + " complete").constData()) << int(level) << "complete" << QByteArray("POST") << base + "11/complete"
                                              << t.at(1) << t.at(2);
            QTest::newRow((name + " reopen").constData()) << int(level) << "reopen" << QByteArray("POST") << base + "12/uncomplete"
                                            << QString() << t.at(3);
            QTest::newRow((name + " delete").constData()) << int(level) << "delete" << QByteArray("DELETE") << base + "11" << t.at(4)
                                            << t.at(5);
            QTest::newRow((name + " edit").constData()) << int(level) << "edit" << QByteArray("PUT") << base + "11" << QString()
                                          << t.at(6);
            // A creation is posted under the parent, for example /api/projects/5/actions, and not
            // under the children's base path used by the other changes.
            QTest::newRow((name + " create").constData()) << int(level) << "create" << QByteArray("POST")
                                            << routesOf(level).createPath << QString() << t.at(7);
        }
    }

    void changesSendOneRequestThenReload()
    {
        QFETCH(int, level);
        QFETCH(QString, change);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, confirmTitle);
        QFETCH(QString, toast);

        Page page{Level(level)};
        // Registered before the load, so the reply is ready whenever the change goes out.
        page.server.on(method, path, Reply::json(change == "create" ? 201 : 200, R"({"data":null})"));
        QVERIFY(page.loadsIn());

        ItemFormViewModel form(ItemFormViewModel::Services{&page.clock});
        if (change == "complete")
            page.model->toggleComplete(11);
        else if (change == "reopen")
            page.model->toggleComplete(12);
        else if (change == "delete")
            page.model->deleteItem(11);
        else {
            // Id 0 stands for a new child; 11 opens the existing row. The same id has to be given
            // to saveForm, as it decides between a POST and a PUT.
            page.model->prepareForm(&form, change == "edit" ? 11 : 0);
            // The spaces around the name are deliberate: the request must carry "Nouveau nom"
            // without them.
            form.setName(QStringLiteral("  Nouveau nom "));
            page.model->saveForm(&form, change == "edit" ? 11 : 0);
        }

        // Only completing and deleting ask first; reopening, editing and creating have an empty
        // title in the table and send at once.
        QCOMPARE(page.model->confirming(), !confirmTitle.isEmpty());
        if (page.model->confirming()) {
            QCOMPARE(page.model->confirmTitle(), confirmTitle);
            QVERIFY(page.model->confirmMessage().contains(QStringLiteral("\"Conception\"")));
            QCOMPARE(page.server.requests().size(), 1); // nothing sent before the answer
            page.model->answerConfirmation(true);
        }
        QVERIFY(page.model->loading()); // the placeholder covers the rows from the request on
        // Both conditions are needed. The model is already loading while the change itself runs,
        // so the second GET proves that the reload was sent, and the end of loading that it was
        // handled.
        QVERIFY(QTest::qWaitFor([&] { return page.loadsOf() == 2 && !page.model->loading(); }, 5000));

        // The three are the first load, the change and the reload, which is why the change is read
        // at index 1.
        QCOMPARE(page.server.requests().size(), 3);
        const FakeHttpServer::Request& sent = page.server.requests().at(1);
        QCOMPARE(sent.method, method);
        QCOMPARE(sent.path, path);
        if (change == "create" || change == "edit") {
            QCOMPARE(sent.jsonText("name"), QStringLiteral("Nouveau nom"));
            // The row has no colour of its own: the page colour, in upper-case #RRGGBB.
            QCOMPARE(sent.jsonText("color"), QStringLiteral("#8B5CF6"));
        }
        QCOMPARE(page.toasts.kind(), ToastService::Kind::Success);
        QCOMPARE(page.toasts.message(), toast);
        FAKE_HTTP_VERIFY(page.server);
    }

    void aRefusedConfirmationSendsNothing()
    {
        Page page(Level::ProjectLevel);
        QVERIFY(page.loadsIn());
        page.model->deleteItem(11);
        page.model->answerConfirmation(false);
        QVERIFY(!page.model->confirming());
        QVERIFY(!page.model->loading());
        // A reload after the refusal: once it is answered, a deletion would have been sent too.
        page.model->reload();
        QVERIFY(page.server.waitForAnswers(2));
        // The first load and the explicit reload make two; a deletion sent despite the refusal
        // would make three.
        QCOMPARE(page.server.requests().size(), 2);
        QCOMPARE(page.server.requests().at(1).method, QByteArray("GET"));
    }

    // A change that fails leaves the list usable: the server's message goes to a toast, while
    // error(), which would replace the rows with the error view, stays empty.
    void aFailedChangeShowsTheServerMessageAndKeepsTheRows()
    {
        Page page(Level::ActionLevel);
        page.server.on("POST", "/api/sub-actions/12/uncomplete",
                       Reply::json(422, R"({"message":"Impossible de rouvrir"})"));
        QVERIFY(page.loadsIn());
        page.model->toggleComplete(12);
        // Waits for loading alone, as no second GET is expected here.
        QVERIFY(QTest::qWaitFor([&] { return !page.model->loading(); }, 5000));
        QCOMPARE(page.toasts.kind(), ToastService::Kind::Error);
        QCOMPARE(page.toasts.message(), QStringLiteral("Impossible de rouvrir"));
        QCOMPARE(page.model->rows()->rowCount(), 2);
        QCOMPARE(page.model->error(), QString());
        // The first load and the refused POST.
        QCOMPARE(page.server.requests().size(), 2); // no reload
    }

    void aFailedLoadShowsTheErrorView()
    {
        Page page(Level::SubActionLevel);
        FakeHttpServer failing;
        failing.on("GET", "/api/sub-actions/5", Reply::json(404, R"({"message":"Sous-action introuvable"})"));
        ProjectApiService api(&page.http, failing.baseUrl());
        HierarchyRepository repository(&api, page.clock, QString());
        // Done before loadsIn(), so the very first load goes to the failing server and the page's
        // own server receives nothing.
        page.model->setServices({&api, &repository, &page.toasts, &page.navigator, &page.clock, {}});
        QVERIFY(page.loadsIn());
        QCOMPARE(page.model->error(), QStringLiteral("Sous-action introuvable"));
        // A failed load is told in the page itself, so no toast repeats it.
        QVERIFY(!page.toasts.visible());
    }

    void lateResultsAreDropped()
    {
        // A newer load wins over an older one still under way.
        Page page(Level::ProjectLevel);
        FakeHttpServer slow;
        // Two replies for one path are used in order: the first request gets the slow one without
        // children, the second gets the prompt one with two. The row count then tells which reply
        // the model kept.
        slow.on("GET", "/api/projects/5", Reply::json(200, R"({"data":{"project":{"id":5,"actions":[]}}})")
                                              .delayedBy(std::chrono::milliseconds(300)));
        slow.on("GET", "/api/projects/5", Reply::json(200, routesOf(Level::ProjectLevel).reply));
        ProjectApiService api(&page.http, slow.baseUrl());
        HierarchyRepository repository(&api, page.clock, QString());
        page.model->setServices({&api, &repository, &page.toasts, &page.navigator, &page.clock, {}});
        page.model->start();
        // The first request must have arrived before the reload is made; otherwise the replies
        // could go to the wrong loads.
        QVERIFY(slow.waitForRequests(1));
        page.model->reload();
        QVERIFY(QTest::qWaitFor([&] { return !page.model->loading(); }, 5000));
        QVERIFY(slow.waitForAnswers(2)); // the first reply is sent last, and must change nothing
        // Two rows come from the newer load; had the late reply been applied, there would be none.
        QCOMPARE(page.model->rows()->rowCount(), 2);

        // A page closed while its request runs drops the reply.
        FakeHttpServer later;
        later.on("GET", "/api/projects/5", Reply::json(200, routesOf(Level::ProjectLevel).reply)
                                               .delayedBy(std::chrono::milliseconds(100)));
        ProjectApiService laterApi(&page.http, later.baseUrl());
        HierarchyRepository laterRepository(&laterApi, page.clock, QString());
        page.model->setServices({&laterApi, &laterRepository, &page.toasts, &page.navigator, &page.clock, {}});
        page.model->reload();
        // Makes sure that the request is really under way when the model is destroyed.
        QVERIFY(later.waitForRequests(1));
        QPointer<ItemDetailViewModel> gone(page.model.get());
        page.model.reset();
        QVERIFY(!gone);
        // Keeps the event loop going until the delayed reply is sent, so that it comes after the
        // model's end and a callback still using the model would have its chance to run.
        QVERIFY(later.waitForAnswers(1));
    }

    void openingARowPushesItsPageAndReloadsOnReturn_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("breadcrumbs");
        QTest::newRow("project") << int(Level::ProjectLevel)
                                 << QStringList{"Accueil", "Projets", "Refonte", "Conception"};
        QTest::newRow("action") << int(Level::ActionLevel)
                                << QStringList{"Accueil", "Projets", "Refonte", "Conception"};
    }

    void openingARowPushesItsPageAndReloadsOnReturn()
    {
        QFETCH(int, level);
        QFETCH(QStringList, breadcrumbs);

        Page page{Level(level)};
        QVERIFY(page.loadsIn());
        page.model->openItem(11);
        // The starting route and the frame just pushed.
        QCOMPARE(page.navigator.depth(), 2);
        QCOMPARE(page.navigator.currentRoute(), Routes::DetailFrame);
        const auto frame = page.navigator.stack().last().arguments.value<DetailFrameArguments>();
        QCOMPARE(frame.name, QStringLiteral("Conception"));
        QCOMPARE(frame.breadcrumbs, breadcrumbs);
        QCOMPARE(frame.detailRoute, Routes::ItemDetail);
        const auto child = frame.detailArguments.value<ItemDetailArguments>();
        // Relies on the enumerators following one another from parent to child: a project's row
        // opens at action level, an action's row at sub-action level.
        QCOMPARE(child.level, level + 1);
        QCOMPARE(child.itemId, 11);
        QCOMPARE(child.pageColor.rgba(), QRgb(0xFF8B5CF6)); // the page colour, not the row's

        page.navigator.pop();
        QVERIFY(QTest::qWaitFor([&] { return page.loadsOf() == 2 && !page.model->loading(); }, 5000));
        // This page was not opened from a row, so coming back from it must not trigger a load.
        page.navigator.push(Routes::Translations);
        page.navigator.pop();
        // It reloads once, for its own page only: once a later reload is answered, a second
        // reload on return would have been sent too.
        page.model->reload();
        QVERIFY(page.server.waitForAnswers(3));
        // The first load, the return from the row's page and the explicit reload; a reload on the
        // return from Translations would make four.
        QCOMPARE(page.loadsOf(), 3);
    }

    // Tasks are the last level and have no detail page, so asking to open one leaves the navigator
    // on its starting route.
    void tasksOfTheSubActionPageCannotBeOpened()
    {
        Page page(Level::SubActionLevel);
        QVERIFY(page.loadsIn());
        QVERIFY(!page.model->rowsOpen());
        page.model->openItem(11);
        QCOMPARE(page.navigator.depth(), 1);
    }

    void dueDatesAndOverdueMarks_data()
    {
        QTest::addColumn<QString>("dueDate"); // "-" for none
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overdue");

        // Now: 15 June 2025 10:00 local time.
        QTest::newRow("yesterday") << "2025-06-14" << "pending" << "14 juin 2025" << true;
        QTest::newRow("yesterday, done") << "2025-06-14" << "completed" << "14 juin 2025" << false;
        QTest::newRow("today is not late") << "2025-06-15" << "pending" << "15 juin 2025" << false;
        QTest::newRow("tomorrow") << "2025-06-16" << "pending" << "16 juin 2025" << false;
        // A due date with a time is compared to the minute, unlike a bare date, which is late only
        // once its day is over. The text shows the day alone in both cases.
        QTest::newRow("a time today that has passed") << "2025-06-15T09:59:00" << "pending" << "15 juin 2025" << true;
        QTest::newRow("a time today to come") << "2025-06-15T10:01:00" << "pending" << "15 juin 2025" << false;
        QTest::newRow("none") << "-" << "pending" << "Date non définie" << false;
        QTest::newRow("unreadable") << "demain" << "pending" << "Date non définie" << false;
        // Well formed, but February has no 30th, so it is treated like a missing date.
        QTest::newRow("impossible") << "2025-02-30" << "pending" << "Date non définie" << false;
    }

    // Calls the date rule directly with a fixed time, without a page or a server, so that a
    // failure here points to the rule and not to loading.
    void dueDatesAndOverdueMarks()
    {
        QFETCH(QString, dueDate);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(bool, overdue);

        HierarchyItem task;
        task.level = HierarchyLevel::Task;
        task.status = status;
        // With "-" the optional is left unset, which is not the same input as an unreadable
        // string.
        if (dueDate != "-")
            task.dueDate = dueDate;
        const auto due = HierarchyRowModel::dueDateOf(task, QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
        // The text is the bare date even when overdue; the "• En retard" ending is seen only in
        // the row's subtitle.
        QCOMPARE(due.text, text);
        QCOMPARE(due.overdue, overdue);
    }

    void anOverdueTaskRowIsMarkedInRed()
    {
        Page page(Level::SubActionLevel);
        // Midnight on 21 June is the first moment after row 11's due day, 20 June, so it checks
        // the very edge of being late.
        page.clock.set(QDateTime(QDate(2025, 6, 21), QTime(0, 0)));
        QVERIFY(page.loadsIn());
        const QModelIndex late = page.model->rows()->index(0);
        QCOMPARE(late.data(HierarchyRowModel::SubtitleRole).toString(), QStringLiteral("20 juin 2025 • En retard"));
        QCOMPARE(late.data(HierarchyRowModel::AccentRole).value<QColor>().rgba(), QRgb(0xFFEF4444));
        const QModelIndex done = page.model->rows()->index(1);
        // Row 12 was due even earlier, on 1 June, but it is completed and so keeps the page
        // colour.
        QCOMPARE(done.data(HierarchyRowModel::AccentRole).value<QColor>().rgba(), QRgb(0xFF8B5CF6));
    }
};

// Runs with a QCoreApplication: the tests need an event loop for the network and the waits, but no
// display.
QTEST_GUILESS_MAIN(ItemDetailViewModelTest)
#include "item_detail_view_model_test.moc"
