#include "data/database/app_database.h"
#include "data/database/database_connection.h"
#include "providers/access_code_notifier.h"
#include "data/database/database_provider.h"
#include "providers/server_address_notifier.h"
#include "providers/settings_provider.h"
#include "screens/auth/login_field_errors.h"
#include "screens/projects/item_detail_view_model.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "shell/toast_service.h"
#include "support/fake_http_server.h"
#include "support/quick_window_fixture.h"
#include "support/refusing_url.h"
#include "support/sample_hierarchy.h"
#include "support/screen_reader.h"
#include "support/sqlite_file.h"
#include "support/type_text.h"

#include <QAccessible>
#include <QCursor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QThread>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// One picture of the tour: a page, and what to do to it once shown.
struct Scene {
    QString name;
    QByteArray qml;
    std::function<void(QuickWindowFixture&)> prepare;
    bool narrowOnly = false;
    // What is stored before the page shows.
    std::function<void(RegistryFixture&)> stored = {};
    // What the server answers besides the sample projects (scripted first, so it wins).
    std::function<void(FakeHttpServer&)> served = {};
    // A window height of its own, for a page whose end only shows in a tall window.
    int height = 0;
    // A width of its own for the narrow pictures, for a layout that only shows below it.
    int narrowWidth = 0;
    // How long the picture waits after `prepare` (-1: long enough for pop-ups to open).
    int settleMs = -1;
    // The properties the page is built with.
    QVariantMap properties = {};
    // Window sizes besides the usual wide and narrow ones, for a layout that changes with them.
    QList<QSize> alsoAt = {};
};

using Reply = FakeHttpServer::Reply;
using namespace SampleHierarchy;

void invoke(QuickWindowFixture& ui, const QString& object, const char* method)
{
    QObject* target = ui.object(object);
    if (!target)
        qFatal("no object %s in the scene", qPrintable(object));
    QMetaObject::invokeMethod(target, method);
}

std::function<void(QuickWindowFixture&)> selectPage(int index)
{
    return [index](QuickWindowFixture& ui) { ui.object("shellModel")->setProperty("currentIndex", index); };
}

// An object of the scene by name, in the item tree (pages loaded by a Loader or created by
// the page frame) or among the non-visual objects; waits for pages that are still building.
QObject* named(QuickWindowFixture& ui, const QString& name)
{
    const auto lookUp = [&]() -> QObject* {
        if (QQuickItem* item = ui.find(name))
            return item;
        if (QObject* object = ui.object(name))
            return object;
        for (QQuickItem* item : ui.window.contentItem()->findChildren<QQuickItem*>()) {
            if (QObject* found = item->findChild<QObject*>(name))
                return found;
        }
        return nullptr;
    };
    QObject* found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = lookUp()) != nullptr; }, 5000))
        qFatal("no object %s in the scene", qPrintable(name));
    return found;
}

// Waits until the page's view model has its data (or its error).
void awaitPage(QuickWindowFixture& ui, const char* viewModel)
{
    QObject* page = named(ui, QLatin1String(viewModel));
    if (!QTest::qWaitFor([page] { return !page->property("loading").toBool(); }, 5000))
        qFatal("%s did not load", viewModel);
    QQuickTest::qWaitForPolish(&ui.window);
}

// The project list inside the shell, loaded, then `then` done to it.
std::function<void(QuickWindowFixture&)> projectList(std::function<void(QuickWindowFixture&)> then = {})
{
    return [then](QuickWindowFixture& ui) {
        selectPage(1)(ui);
        awaitPage(ui, "projectListModel");
        if (then)
            then(ui);
    };
}

// Calls a page's QML function or a view model's method, given an id or nothing.
void call(QuickWindowFixture& ui, const char* object, const char* method, std::optional<qint64> id = {})
{
    QObject* target = named(ui, QLatin1String(object));
    const QMetaObject* type = target->metaObject();
    const bool takesVariant = type->indexOfMethod(QByteArray(method) + "(QVariant)") >= 0;
    const bool called = !id ? QMetaObject::invokeMethod(target, method)
                        : takesVariant ? QMetaObject::invokeMethod(target, method, Q_ARG(QVariant, *id))
                                       : QMetaObject::invokeMethod(target, method, Q_ARG(qint64, *id));
    if (!called)
        qFatal("%s has no method %s", object, method);
}

// The drop-down list `name` opened, as a click on it opens it.
void openDropDown(QuickWindowFixture& ui, const char* name)
{
    QObject* popup = named(ui, QLatin1String(name))->property("popup").value<QObject*>();
    if (!popup)
        qFatal("%s has no list", name);
    QMetaObject::invokeMethod(popup, "open");
}

// The list or grid of `view` scrolled to its end; the step that shows ten more starts there.
void scrollToEnd(QuickWindowFixture& ui, const char* view)
{
    QMetaObject::invokeMethod(named(ui, QLatin1String(view)), "positionViewAtEnd");
}

// Every row of `list` (a paged model, property of the view model `viewModel`) shown and
// `view` at its very end, where the floating button must leave the last row visible.
void scrollToLastRow(QuickWindowFixture& ui, const char* viewModel, const char* list, const char* view)
{
    QObject* rows = named(ui, QLatin1String(viewModel))->property(list).value<QObject*>();
    for (int step = 0; step < 10 && (rows->property("more").toBool() || rows->property("loadingMore").toBool()); ++step) {
        scrollToEnd(ui, view);
        if (!QTest::qWaitFor([rows] { return !rows->property("loadingMore").toBool(); }, 5000))
            qFatal("%s did not show more rows", list);
    }
    QQuickTest::qWaitForPolish(&ui.window);
    // As far as a wheel or a drag goes: past the rows by the view's bottom margin.
    QObject* flickable = named(ui, QLatin1String(view));
    flickable->setProperty("contentY", flickable->property("originY").toReal() + flickable->property("contentHeight").toReal()
                                           + flickable->property("bottomMargin").toReal()
                                           - flickable->property("height").toReal());
}

// A detail page inside the page frame, pushed as its opener pushes it.
// The initial properties of the page frame, as the page stack builds it from its arguments.
QVariantMap detailFrame(HierarchyLevel level, qint64 id, const QString& name, const QStringList& breadcrumbs)
{
    return Routes::properties(
        QVariant::fromValue(ItemDetailViewModel::frameFor(level, id, name, QColor::fromRgba(0xFF3B82F6), breadcrumbs)));
}

QVariantMap projectPage()
{
    return detailFrame(HierarchyLevel::Project, kProjectId, QStringLiteral("Refonte du site web"),
                       {"Accueil", "Projets", "Refonte du site web"});
}

QVariantMap emptyProjectPage()
{
    return detailFrame(HierarchyLevel::Project, kEmptyProjectId, QStringLiteral("Campagne de rentrée"),
                       {"Accueil", "Projets", "Campagne de rentrée"});
}

QVariantMap actionPage()
{
    return detailFrame(HierarchyLevel::Action, kActionId, QStringLiteral("Maquettes"),
                       {"Accueil", "Projets", "Refonte du site web", "Maquettes"});
}

QVariantMap subActionPage()
{
    return detailFrame(HierarchyLevel::SubAction, kSubActionId, QStringLiteral("Page d'accueil"),
                       {"Accueil", "Projets", "Maquettes", "Page d'accueil"});
}

// The detail page loaded, then `then` done to it.
std::function<void(QuickWindowFixture&)> detailPage(std::function<void(QuickWindowFixture&)> then = {})
{
    return [then](QuickWindowFixture& ui) {
        awaitPage(ui, "itemDetailModel");
        if (then)
            then(ui);
    };
}

// A session whose account keeps a replica, on 2 January 2027 at 11:02.
void offlineSession(RegistryFixture& stored)
{
    stored.clock->set(QDateTime(QDate(2027, 1, 2), QTime(11, 2)));
    stored.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
    stored.preferences->seed(AccessCodeNotifier::kEmailKey, QStringLiteral("ana@example.org"));
}

// The page loaded from the server, then, once `reread` has its reply in the replica, loaded
// again with the server out of reach: it shows the replica's copy under the offline banner.
void goOffline(QuickWindowFixture& ui, const char* viewModel, const std::function<void(HierarchyRepository*)>& reread)
{
    HierarchyRepository* replica = ui.registry.context.hierarchyRepository();
    QSignalSpy written(replica, &HierarchyRepository::replicaWritten);
    reread(replica);
    QVERIFY(written.wait(5000));
    ui.registry.context.projectApiService()->setServerBaseUrl(refusingUrl());
    call(ui, viewModel, "reload");
    awaitPage(ui, viewModel);
    QVERIFY(named(ui, QLatin1String(viewModel))->property("offline").toBool());
}

void serveError(FakeHttpServer& server, const QString& path)
{
    server.always("GET", path,
                  Reply::json(500, R"({"status":500,"message":"Erreur interne du serveur. Réessayez plus tard."})"));
}

// The project list, the project form, the three detail pages and their dialogs.
QList<Scene> projectPageScenes()
{
    QList<Scene> all;
    const auto list = [](const QString& name, std::function<void(QuickWindowFixture&)> then = {}) {
        return Scene{name, "DashboardScreen {}", projectList(std::move(then))};
    };
    all << list("projects_sort_menu", [](QuickWindowFixture& ui) {
        ui.click(ui.find("sortButton"));
        QTRY_VERIFY(ui.find("sort_name"));
        ui.click(ui.find("sort_name"));
        ui.click(ui.find("sortButton"));
    });
    // Ten cards and "Charger plus" fit in a tall window.
    Scene footer = list("projects_load_more");
    footer.height = 1300;
    all << footer;
    // Scrolling to the end starts the step: the spinner shows for 300 ms.
    Scene step = list("projects_loading_more", [](QuickWindowFixture& ui) {
        scrollToEnd(ui, ui.find("projectGrid") ? "projectGrid" : "projectColumn");
    });
    step.settleMs = 100;
    all << step;
    all << list("projects_end", [](QuickWindowFixture& ui) {
        scrollToLastRow(ui, "projectListModel", "projects", ui.find("projectGrid") ? "projectGrid" : "projectColumn");
    });
    // The keyboard on the second card, reached by Tab and an arrow: its ring shows.
    all << list("projects_card_keyboard", [](QuickWindowFixture& ui) {
        ui.find("projectSearch")->forceActiveFocus(Qt::TabFocusReason);
        for (int tab = 0; tab < 10 && ui.window.activeFocusItem()->objectName() != u"projectCard"; ++tab)
            QTest::keyClick(&ui.window, Qt::Key_Tab);
        QTest::keyClick(&ui.window, ui.find("projectGrid") ? Qt::Key_Right : Qt::Key_Down);
    });
    all << list("projects_no_result", [](QuickWindowFixture& ui) {
        ui.click(ui.find("projectSearch"));
        typeText(&ui.window, QStringLiteral("ZZZ"));
    });
    Scene empty = list("projects_empty");
    empty.served = [](FakeHttpServer& server) {
        server.always("GET", "/api/projects", Reply::json(200, R"({"status":200,"data":{"projects":[]}})"));
    };
    all << empty;
    Scene failed = list("projects_error");
    failed.served = [](FakeHttpServer& server) { serveError(server, "/api/projects"); };
    all << failed;
    // The server stops answering: the list read before shows under the offline banner.
    Scene offline = list("projects_offline", [](QuickWindowFixture& ui) {
        goOffline(ui, "projectListModel", [](HierarchyRepository* replica) { replica->getProjects(nullptr, {}); });
    });
    offline.stored = offlineSession;
    all << offline;
    // A change made offline: the top bar's chip counts it, and opens the list of changes.
    const auto changeOffline = [](QuickWindowFixture& ui) {
        goOffline(ui, "projectListModel", [](HierarchyRepository* replica) { replica->getProjects(nullptr, {}); });
        HierarchyRepository* replica = ui.registry.context.hierarchyRepository();
        QSignalSpy queued(replica, &HierarchyRepository::outboxChanged);
        replica->write(HierarchyWrite::updateProject(kProjectId, ProjectChanges{QStringLiteral("Refonte du site")}, {}),
                       nullptr, {});
        QVERIFY(queued.wait(5000));
        QTRY_VERIFY(ui.find("pendingChangesChip") && ui.find("pendingChangesChip")->isVisible());
    };
    Scene pending = list("projects_offline_pending_chip", changeOffline);
    pending.stored = offlineSession;
    all << pending;
    Scene pendingList = list("pending_changes_list", [changeOffline](QuickWindowFixture& ui) {
        changeOffline(ui);
        ui.click(ui.find("pendingChangesChip"));
        QTRY_VERIFY(ui.find("pendingChangesList"));
    });
    pendingList.stored = offlineSession;
    all << pendingList;
    // Once the server answers again it refuses one change (the action was deleted on another
    // device): the list shows it under "Modifications non appliquées" with the server's
    // message, below the change still waiting, the server gone again.
    Scene refusedList = list("pending_changes_refused", [](QuickWindowFixture& ui) {
        goOffline(ui, "projectListModel", [](HierarchyRepository* replica) { replica->getProjects(nullptr, {}); });
        HierarchyRepository* replica = ui.registry.context.hierarchyRepository();
        // Both kept offline before the server is back (a change sent while the repository
        // still took the server for there completes once that sending found it gone): a
        // change the server refuses while its page waits goes to a toast, not to the list.
        const auto kept = std::make_shared<int>(0);
        const auto keptOffline = [kept](const ApiResult<WriteOutcome>& done) { *kept += done && done.value().savedOffline; };
        replica->write(HierarchyWrite::updateItem(HierarchyLevel::Action, kActionId, ItemChanges{QStringLiteral("Maquettes mobiles")},
                                                  QStringLiteral("Maquettes")),
                       nullptr, keptOffline);
        replica->write(HierarchyWrite::updateProject(kProjectId, ProjectChanges{QStringLiteral("Refonte du site")}, {}), nullptr,
                       keptOffline);
        QTRY_COMPARE(*kept, 2);
        QCOMPARE(replica->pendingCount(), 2);
        ui.registry.context.projectApiService()->setServerBaseUrl(ui.registry.context.serverAddressProvider()->address());
        replica->retryNow();
        QTRY_VERIFY(replica->pendingCount() == 1 && !replica->online());
        QTRY_COMPARE(named(ui, QStringLiteral("pendingChangesModel"))->property("refusedCount").toInt(), 1);
        ui.click(ui.find("pendingChangesChip"));
        QTRY_VERIFY(ui.find("pendingChangesList"));
    });
    refusedList.stored = offlineSession;
    refusedList.served = [](FakeHttpServer& server) {
        const QByteArray unavailable = R"({"status":503,"message":"Service indisponible."})";
        server.on("GET", "/api/health", Reply::json(200, R"({"status":200})"));
        server.always("GET", "/api/health", Reply::json(503, unavailable));
        server.always("PUT", QStringLiteral("/api/actions/%1").arg(kActionId),
                      Reply::json(404, R"({"status":404,"message":"Action introuvable."})"));
        server.always("PUT", QStringLiteral("/api/projects/%1").arg(kProjectId), Reply::json(503, unavailable));
    };
    all << refusedList;
    Scene loading{"projects_loading", "DashboardScreen {}", selectPage(1)};
    loading.served = [](FakeHttpServer& server) { server.always("GET", "/api/projects", Reply::neverAnswer()); };
    all << loading;
    all << list("project_form_new", [](QuickWindowFixture& ui) { QTest::keyClick(&ui.window, Qt::Key_N, Qt::ControlModifier); });
    all << list("project_form_type_list", [](QuickWindowFixture& ui) {
        call(ui, "projectListScreen", "createProject");
        openDropDown(ui, "projectType");
    });
    all << list("project_form_unknown_type", [](QuickWindowFixture& ui) {
        call(ui, "projectListScreen", "editProject", kUnknownTypeProjectId);
    });
    all << list("project_form_blank_name", [](QuickWindowFixture& ui) {
        call(ui, "projectListScreen", "createProject");
        QTRY_VERIFY(ui.find("formConfirm"));
        QQuickTest::qWaitForPolish(&ui.window);
        ui.click(ui.find("formConfirm"));
    });
    all << list("project_form_date_picker", [](QuickWindowFixture& ui) {
        call(ui, "projectListScreen", "createProject");
        QTRY_VERIFY(ui.find("projectEndDate"));
        QQuickTest::qWaitForPolish(&ui.window);
        ui.click(ui.find("projectEndDate"));
    });
    all << list("project_delete_confirm", [](QuickWindowFixture& ui) {
        call(ui, "projectListModel", "deleteProject", kProjectId);
    });

    const auto detail = [](const QString& name, const QVariantMap& frame,
                           std::function<void(QuickWindowFixture&)> then = {}) {
        Scene scene{name, "PageWithSidebar {}", detailPage(std::move(then))};
        scene.properties = frame;
        return scene;
    };
    const std::pair<const char*, QVariantMap> levels[] = {
        {"project", projectPage()}, {"action", actionPage()}, {"subaction", subActionPage()}};
    for (const auto& [level, page] : levels) {
        all << detail(QStringLiteral("detail_%1").arg(level), page);
        Scene end = detail(QStringLiteral("detail_%1_load_more").arg(level), page);
        end.height = 1300;
        all << end;
    }
    all << detail("detail_subaction_end", subActionPage(),
                  [](QuickWindowFixture& ui) { scrollToLastRow(ui, "itemDetailModel", "rows", "itemRows"); });
    // The keyboard on the second row, as the page opened on its first row and an arrow moved it.
    all << detail("detail_subaction_row_keyboard", subActionPage(), [](QuickWindowFixture& ui) {
        call(ui, "itemDetailScreen", "focusContent");
        QTest::keyClick(&ui.window, Qt::Key_Down);
    });
    all << detail("detail_project_empty", emptyProjectPage());
    Scene pageFailed = detail("detail_subaction_error", subActionPage());
    pageFailed.served = [](FakeHttpServer& server) {
        serveError(server, QStringLiteral("/api/sub-actions/%1").arg(kSubActionId));
    };
    all << pageFailed;
    Scene pageOffline = detail("detail_subaction_offline", subActionPage(), [](QuickWindowFixture& ui) {
        goOffline(ui, "itemDetailModel", [](HierarchyRepository* replica) {
            replica->getItem(HierarchyLevel::SubAction, kSubActionId, nullptr, {});
        });
    });
    pageOffline.stored = offlineSession;
    all << pageOffline;
    all << detail("action_form_new", projectPage(), [](QuickWindowFixture& ui) { call(ui, "itemDetailScreen", "createItem"); });
    all << detail("subaction_form_edit", actionPage(),
                  [](QuickWindowFixture& ui) { call(ui, "itemDetailScreen", "editItem", kSubActionId + 1); });
    all << detail("task_form_edit_overdue", subActionPage(),
                  [](QuickWindowFixture& ui) { call(ui, "itemDetailScreen", "editItem", kOverdueTaskId); });
    all << detail("task_form_date_picker", subActionPage(), [](QuickWindowFixture& ui) {
        call(ui, "itemDetailScreen", "createItem");
        QTRY_VERIFY(ui.find("itemDueDate"));
        QQuickTest::qWaitForPolish(&ui.window);
        ui.click(ui.find("itemDueDate"));
    });
    all << detail("action_complete_confirm", projectPage(),
                  [](QuickWindowFixture& ui) { call(ui, "itemDetailModel", "toggleComplete", kPendingActionId); });
    all << detail("task_delete_confirm", subActionPage(),
                  [](QuickWindowFixture& ui) { call(ui, "itemDetailModel", "deleteItem", kOverdueTaskId); });
    return all;
}

// Calls a view model's method with an integer.
void callWith(QObject* target, const char* method, int value)
{
    if (!QMetaObject::invokeMethod(target, method, Q_ARG(int, value)))
        qFatal("no method %s", method);
}

// The home page, its mini calendar, its speed dial and task dialog, and the calendar page.
QList<Scene> dashboardScenes()
{
    QList<Scene> all;
    const auto home = [](const QString& name, std::function<void(QuickWindowFixture&)> then = {}) {
        return Scene{name, "DashboardScreen {}", [then](QuickWindowFixture& ui) {
                         selectPage(0)(ui);
                         awaitPage(ui, "dashboardModel");
                         if (then)
                             then(ui);
                     }};
    };
    const auto serveNothing = [](FakeHttpServer& server) {
        server.always("GET", "/api/dashboard/stats", Reply::json(200, R"({"data":{"stats":{}}})"));
        server.always("GET", "/api/dashboard/upcoming", Reply::json(200, R"({"data":{"upcoming_tasks":[]}})"));
        server.always("GET", "/api/projects", Reply::json(200, R"({"data":{"projects":[]}})"));
    };
    all << home("dashboard_data");
    // The mini calendar on June 2025, which begins on a Sunday: today (the 15th) outlined,
    // the 10th selected with its two tasks.
    Scene tall = home("dashboard_mini_calendar_selected", [](QuickWindowFixture& ui) {
        QObject* calendar = named(ui, "dashboardModel")->property("calendar").value<QObject*>();
        callWith(calendar, "moveDays", -5);
        QObject* flick = named(ui, "dashboardFlick");
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->property("height").toReal());
    });
    tall.height = 1300;
    all << tall;
    Scene empty = home("dashboard_no_data");
    empty.served = serveNothing;
    all << empty;
    Scene loading{"dashboard_placeholder", "DashboardScreen {}", selectPage(0)};
    loading.served = [](FakeHttpServer& server) { server.always("GET", "/api/dashboard/stats", Reply::neverAnswer()); };
    all << loading;
    Scene failed = home("dashboard_error");
    failed.served = [](FakeHttpServer& server) {
        server.always("GET", "/api/dashboard/stats", Reply::json(200, R"({"data":{"stats":"indisponible"}})"));
    };
    all << failed;
    all << home("dashboard_speed_dial_open", [](QuickWindowFixture& ui) { named(ui, "speedDial")->setProperty("open", true); });
    all << home("dashboard_task_dialog", [](QuickWindowFixture& ui) { QMetaObject::invokeMethod(named(ui, "taskProjectDialog"), "open"); });
    Scene noProjects = home("dashboard_task_dialog_no_projects",
                            [](QuickWindowFixture& ui) { QMetaObject::invokeMethod(named(ui, "taskProjectDialog"), "open"); });
    noProjects.served = serveNothing;
    all << noProjects;

    const auto calendar = [](const QString& name, std::function<void(QObject*)> then = {}) {
        return Scene{name, "DashboardScreen {}", [then](QuickWindowFixture& ui) {
                         selectPage(2)(ui);
                         awaitPage(ui, "calendarModel");
                         if (then)
                             then(named(ui, "calendarModel"));
                     }};
    };
    all << calendar("calendar_no_selection");
    // The 10th holds a completed and a pending task.
    Scene selectedDay = calendar("calendar_selected_day", [](QObject* model) {
        QMetaObject::invokeMethod(model, "goToToday");
        callWith(model, "moveDays", -5);
    });
    // Below 900 the day's tasks go under the month, the two sharing the height.
    selectedDay.alsoAt = {QSize(800, 600), QSize(1024, 768), QSize(1920, 1080)};
    all << selectedDay;
    all << calendar("calendar_empty_day", [](QObject* model) {
        QMetaObject::invokeMethod(model, "goToToday");
        callWith(model, "moveDays", 1);
    });
    Scene calendarFailed = calendar("calendar_error");
    calendarFailed.served = [](FakeHttpServer& server) { serveError(server, "/api/dashboard/calendar"); };
    all << calendarFailed;
    return all;
}

// The local store opened, then `statements` run on its file.
std::function<void(RegistryFixture&)> localStore(QStringList statements)
{
    return [statements](RegistryFixture& stored) {
        if (!readProvider(stored.context.databaseProvider()).ok())
            qFatal("the local store did not open");
        SqliteFile::execute(stored.databasePath(), statements);
    };
}

// `count` local projects, each with a "À faire" and a "Terminé" section and a different
// number of tasks, some of them done.
QStringList localProjects(int count)
{
    static const char* const names[] = {"Refonte du site web", "Application mobile", "Campagne de rentrée",
                                        "Migration des serveurs", "Formation des équipes",
                                        "Audit de sécurité et conformité RGPD", "Salon professionnel"};
    static const quint32 colors[] = {0xFF3B82F6, 0xFF10B981, 0xFFF59E0B, 0xFFEF4444,
                                     0xFF8B5CF6, 0xFFEC4899, 0xFF06B6D4};
    static const int totals[] = {24, 9, 0, 41, 3, 17, 12};
    QStringList statements;
    for (int index = 0; index < count; ++index) {
        const int project = index + 1;
        statements << QStringLiteral("INSERT INTO Project VALUES (%1, '%2', '', %3, %4, %4)")
                          .arg(project)
                          .arg(QString::fromUtf8(names[index]).replace(QLatin1Char('\''), QStringLiteral("''")))
                          .arg(colors[index])
                          .arg(1750000000000LL - index * 1000);
        statements << QStringLiteral("INSERT INTO Section VALUES (%1, %2, 'À faire', 0, 'inbox', 0)").arg(project * 2 - 1).arg(project);
        statements << QStringLiteral("INSERT INTO Section VALUES (%1, %2, 'Terminé', 0, 'check', 1)").arg(project * 2).arg(project);
        for (int task = 0; task < totals[index]; ++task) {
            const int section = task % 3 == 0 ? project * 2 : project * 2 - 1;
            statements << QStringLiteral("INSERT INTO Task (sectionId, projectId, title, description, labels, notes, "
                                         "position, createdAt, updatedAt) VALUES (%1, %2, 'Tâche', '', '', '', %3, 0, 0)")
                              .arg(section)
                              .arg(project)
                              .arg(task);
        }
    }
    return statements;
}

// Holds the database thread for a while: what the pages ask of the store meanwhile waits.
void holdDatabase(QuickWindowFixture& ui, int ms)
{
    const Result<std::shared_ptr<AppDatabase>> opened = readProvider(ui.registry.context.databaseProvider());
    if (!opened)
        qFatal("the local store did not open");
    opened.value()->connection().run<bool>(
        nullptr,
        [ms](LocalSqliteConnection&) -> Result<bool> {
            QThread::msleep(ms);
            return true;
        },
        [](Result<bool>) {});
}

// The reports page inside the shell, once its sections have their values (or errors).
std::function<void(QuickWindowFixture&)> reportsPage()
{
    return [](QuickWindowFixture& ui) {
        selectPage(3)(ui);
        QObject* reports = named(ui, QStringLiteral("reportsModel"));
        if (!QTest::qWaitFor([reports] {
                return reports->property("figuresState").toString() != QLatin1String("loading")
                       && reports->property("projectsState").toString() != QLatin1String("loading");
            }, 5000))
            qFatal("the reports page did not load");
        QQuickTest::qWaitForPolish(&ui.window);
    };
}

// The data page inside the shell, its counts read, then `then` done to it.
std::function<void(QuickWindowFixture&)> dataPage(std::function<void(QuickWindowFixture&)> then = {})
{
    return [then](QuickWindowFixture& ui) {
        selectPage(5)(ui);
        QObject* data = named(ui, QStringLiteral("dataModel"));
        if (!QTest::qWaitFor([data] { return data->property("countsRead").toBool(); }, 5000))
            qFatal("the data page did not read its counts");
        QQuickTest::qWaitForPolish(&ui.window);
        if (then)
            then(ui);
    };
}

// The data page with its notice lifted, then `then` done to it.
std::function<void(QuickWindowFixture&)> dataPageContinued(std::function<void(QuickWindowFixture&)> then = {})
{
    return dataPage([then](QuickWindowFixture& ui) {
        call(ui, "dataModel", "continueVisit");
        if (then)
            then(ui);
    });
}

void awaitIdle(QuickWindowFixture& ui)
{
    QObject* data = named(ui, QStringLiteral("dataModel"));
    if (!QTest::qWaitFor([data] { return !data->property("busy").toBool(); }, 5000))
        qFatal("the data page stayed busy");
    QQuickTest::qWaitForPolish(&ui.window);
}

// The reports page with 0, 1 and 7 local projects, loading and failed; the data page with
// its notice, after "Continuer", after an export, after a failed import, asking, and busy.
QList<Scene> localDataScenes()
{
    QList<Scene> all;
    for (int count : {0, 1, 7}) {
        Scene reports{QStringLiteral("reports_%1_projects").arg(count), "DashboardScreen {}", reportsPage()};
        reports.stored = localStore(localProjects(count));
        // Tall enough for the chart under the progress list.
        reports.height = 1400;
        all << reports;
    }
    Scene narrow{"reports_7_projects_narrow", "DashboardScreen {}", reportsPage(), true};
    narrow.stored = localStore(localProjects(7));
    narrow.narrowWidth = 560;
    all << narrow;
    Scene loading{"reports_loading", "DashboardScreen {}", [](QuickWindowFixture& ui) {
                      holdDatabase(ui, 2000);
                      selectPage(3)(ui);
                  }};
    all << loading;
    Scene failed{"reports_error", "DashboardScreen {}", reportsPage()};
    failed.stored = localStore({QStringLiteral("DROP TABLE Project"), QStringLiteral("DROP TABLE Task")});
    all << failed;

    // The counts read 0 while the store is busy, under the notice.
    Scene countsPending{"data_counts_pending", "DashboardScreen {}", [](QuickWindowFixture& ui) {
                            holdDatabase(ui, 2000);
                            selectPage(5)(ui);
                        }};
    countsPending.stored = localStore(localProjects(7));
    all << countsPending;
    Scene notice{"data_notice", "DashboardScreen {}", dataPage()};
    notice.stored = localStore(localProjects(7));
    all << notice;
    Scene continued{"data_continued", "DashboardScreen {}", dataPage([](QuickWindowFixture& ui) {
                        ui.click(ui.find("noticeContinue"));
                    })};
    continued.stored = localStore(localProjects(7));
    all << continued;
    Scene exported{"data_exported", "DashboardScreen {}", dataPageContinued([](QuickWindowFixture& ui) {
                       call(ui, "dataModel", "exportData");
                       awaitIdle(ui);
                   })};
    Scene asking{"data_import_confirm", "DashboardScreen {}",
                 dataPageContinued([](QuickWindowFixture& ui) { call(ui, "dataModel", "importData"); })};
    // The chooser is dismissed: the import fails with the reading message.
    Scene importFailed{"data_import_failed", "DashboardScreen {}", dataPageContinued([](QuickWindowFixture& ui) {
                           call(ui, "dataModel", "importData");
                           QMetaObject::invokeMethod(named(ui, QStringLiteral("dataModel")), "answerConfirmation",
                                                     Q_ARG(bool, true));
                           awaitIdle(ui);
                       })};
    Scene busy{"data_busy", "DashboardScreen {}", dataPageContinued([](QuickWindowFixture& ui) {
                   holdDatabase(ui, 2000);
                   call(ui, "dataModel", "exportData");
               })};
    busy.settleMs = 400;
    for (Scene* scene : {&exported, &asking, &importFailed, &busy}) {
        scene->stored = localStore(localProjects(7));
        all << *scene;
    }
    return all;
}

// Every page and dialog of the application. Add a row for each new page.
QList<Scene> scenes()
{
    QList<Scene> all;
    // The entrance animation has ended; the spinner's arc is well into its cycle.
    all << Scene{"splash", "SplashScreen {}", [](QuickWindowFixture&) { QTest::qWait(1500); }};
    all << Scene{"login_sign_in", "LoginScreen {}", {}};
    all << Scene{"login_register", "LoginScreen {}", [](QuickWindowFixture& ui) { ui.click(ui.find("registerTab")); }};
    Scene refused{"login_register_refused", "LoginScreen {}", [](QuickWindowFixture& ui) {
                      ui.click(ui.find("registerTab"));
                      QObject* form = named(ui, "loginModel");
                      form->setProperty("email", "ana@example.org");
                      form->setProperty("username", "Ana");
                      form->setProperty("password", "secret12");
                      form->setProperty("confirmation", "secret12");
                      QMetaObject::invokeMethod(form, "submit");
                      QTRY_VERIFY(!form->property("fieldErrors").value<LoginFieldErrors>().email.isEmpty());
                  }};
    refused.served = [](FakeHttpServer& server) {
        server.always("POST", "/api/auth/register",
                      Reply::json(422, R"({"status":422,"message":"Les données envoyées ne sont pas valides.","data":{"errors":{)"
                                       R"("email":["Cette adresse e-mail est déjà utilisée."],)"
                                       R"("password":["Le mot de passe doit contenir au moins 8 caractères."]}}})"));
    };
    all << refused;
    all << Scene{"login_error_toast",
                 "Item { LoginScreen { anchors.fill: parent } ToastHost { anchors.fill: parent } }",
                 [](QuickWindowFixture& ui) {
                     ui.registry.context.toastService()->error(
                         QStringLiteral("Erreur de connexion: le serveur ne répond pas"));
                 }};
    all << Scene{"login_server_dialog", "LoginScreen {}",
                 [](QuickWindowFixture& ui) { invoke(ui, "changeServerButton", "clicked"); }};
    all << Scene{"login_server_dialog_invalid", "LoginScreen {}", [](QuickWindowFixture& ui) {
                     invoke(ui, "changeServerButton", "clicked");
                     QTRY_VERIFY(ui.find("serverAddressField") && ui.find("serverAddressField")->hasActiveFocus());
                     typeText(&ui.window, QStringLiteral("pas une adresse"));
                     QTest::keyClick(&ui.window, Qt::Key_Return);
                 }};
    const auto lockedSession = [](RegistryFixture& stored) {
        stored.credentials->seed(AccessCodeNotifier::kApiTokenKey, QStringLiteral("tok"));
        stored.preferences->seed(AccessCodeNotifier::kUsernameKey, QStringLiteral("Ana Martin"));
    };
    all << Scene{"unlock", "UnlockScreen {}", {}, false, lockedSession};
    all << Scene{"unlock_logout_confirm", "UnlockScreen {}",
                 [](QuickWindowFixture& ui) { invoke(ui, "logoutDialog", "open"); }, false, lockedSession};
    const char* const pageNames[] = {"home", "projects", "calendar", "reports",
                                     "theme", "data", "translations", "account"};
    for (int index = 0; index < 8; ++index)
        all << Scene{QStringLiteral("shell_%1_%2").arg(index).arg(pageNames[index]), "DashboardScreen {}",
                     selectPage(index)};
    all << Scene{"shell_session_dialog", "DashboardScreen {}",
                 [](QuickWindowFixture& ui) {
                     QObject* bar = ui.object("shellTopBar");
                     QMetaObject::invokeMethod(bar->findChild<QObject*>("sessionDialog"), "open");
                 }};
    all << Scene{"shell_language_dialog", "DashboardScreen {}",
                 [](QuickWindowFixture& ui) { invoke(ui, "languageDialog", "open"); }};
    all << Scene{"shell_language_list", "DashboardScreen {}", [](QuickWindowFixture& ui) {
                     invoke(ui, "languageDialog", "open");
                     openDropDown(ui, "languageCombo");
                 }};
    all << Scene{"shell_menu", "DashboardScreen {}", [](QuickWindowFixture& ui) { invoke(ui, "navBarMenu", "open"); }};
    all << Scene{"shell_navigation_panel", "DashboardScreen {}",
                 [](QuickWindowFixture& ui) { invoke(ui, "navigationPanel", "open"); }, true};
    all << Scene{"profile_pushed_form_error", "ProfileScreen { showBackButton: true }", [](QuickWindowFixture& ui) {
                     invoke(ui, "profileModel", "openForm");
                     ui.object("profileModel")->setProperty("newCode", "abc");
                     invoke(ui, "profileModel", "save");
                 }};
    all << Scene{"theme_settings_pushed", "ThemeSettingsScreen { showBackButton: true }", {}};
    // Tall enough for the auto-lock row at the end of the page.
    Scene lockDelays{"theme_settings_lock_delay_list", "ThemeSettingsScreen {}",
                     [](QuickWindowFixture& ui) { openDropDown(ui, "lockDelayCombo"); }};
    lockDelays.height = 1400;
    all << lockDelays;
    all << Scene{"translations_route", "TranslationManagementScreen {}", {}};
    all << projectPageScenes();
    all << dashboardScenes();
    all << localDataScenes();
    all << Scene{"frame_list_placeholder",
                 R"(PageWithSidebar {
                        name: "Refonte du site web"
                        breadcrumbs: ["Accueil", "Projets", "Refonte du site web"]
                        SkeletonLoading { kind: SkeletonType.List }
                    })",
                 {}};
    all << Scene{"frame_grid_placeholder",
                 R"(PageWithSidebar {
                        name: "Projets"
                        breadcrumbs: ["Accueil"]
                        SkeletonLoading { kind: SkeletonType.Grid }
                    })",
                 {}};
    // The date picker as a form dialog opens it: today ringed, the chosen day filled and
    // focused, the days before the earliest allowed one dimmed.
    all << Scene{"date_picker_over_dialog",
                 R"(Item {
                        AppDialog {
                            objectName: "taskDialog"
                            title: "Nouvelle tâche"
                            iconName: "calendar"
                            contentItem: Label { text: "Échéance"; color: Theme.onSurface }
                        }
                        DatePicker {
                            objectName: "datePicker"
                            today: new Date(2026, 11, 15)
                            minimumDate: new Date(2026, 11, 3)
                            selectedDate: new Date(2026, 11, 18)
                        }
                    })",
                 [](QuickWindowFixture& ui) {
                     invoke(ui, "taskDialog", "open");
                     invoke(ui, "datePicker", "open");
                     // Back from the buttons by keyboard: the chosen day shows its focus ring.
                     QTest::keyClick(&ui.window, Qt::Key_Tab);
                     QTest::keyClick(&ui.window, Qt::Key_Backtab, Qt::ShiftModifier);
                 }};
    return all;
}

// A scene of the tour on screen: its server, its registry and its window, with the stored
// appearance and language loaded and the scene prepared.
class ShownScene {
public:
    ShownScene(const Scene& shown, bool dark, const QString& language, QSize size)
    {
        if (shown.served)
            shown.served(m_server);
        SampleHierarchy::serve(m_server);
        // A signed-in scene holds the change feed; nothing changes on it during the tour.
        m_server.always("GET", "/api/events", FakeHttpServer::Reply::eventStream());
        m_ui = std::make_unique<QuickWindowFixture>(size, QString(), m_server.baseUrl());
        QuickWindowFixture& ui = *m_ui;
        QObject::connect(&ui.engine, &QQmlEngine::warnings, &ui.engine, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings)
                m_warnings << warning.toString();
        });
        ui.registry.preferences->seed(QStringLiteral("plenora_is_dark_mode"), dark);
        ui.registry.preferences->seed(QStringLiteral("plenora_locale"), language);
        if (shown.stored)
            shown.stored(ui.registry);
        // The session is wired as start-up wires it: the server clients and the replica take
        // the stored session's token.
        ui.wireSession();
        // The stored appearance and settings are loaded before the page shows, as in the
        // running application.
        ui.registry.context.themeProvider();
        ui.registry.context.appSettingsPrefsProvider();
        ui.registry.context.localeProvider();
        ui.registry.context.dbAppSettingsProvider()->ensureLoaded();
        QTRY_VERIFY(ui.registry.context.dbAppSettingsProvider()->hasValue());
        QVERIFY(ui.show(shown.qml, shown.properties));
        if (shown.prepare)
            shown.prepare(ui);
        // Let pop-ups finish opening and selections finish their animation.
        QTest::qWait(shown.settleMs >= 0 ? shown.settleMs : shown.prepare ? 300 : 150);
    }

    QQuickWindow& window() { return m_ui->window; }
    // What the QML engine warned about while the scene was built and prepared: a binding that
    // failed or a property that could not be assigned shows something other than intended.
    const QStringList& warnings() const { return m_warnings; }

private:
    QStringList m_warnings;
    FakeHttpServer m_server;
    std::unique_ptr<QuickWindowFixture> m_ui;
};

// The item of the pop-up (a dialog, a drop-down list, a drawer) that `item` is drawn in, or
// nothing for an item of the page.
QQuickItem* popupItemOf(QQuickItem* item)
{
    while (item && !item->inherits("QQuickPopupItem"))
        item = item->parentItem();
    return item;
}

bool isModalPopupItem(const QQuickItem* popupItem)
{
    const QObject* popup = popupItem ? popupItem->parent() : nullptr;
    return popup && popup->inherits("QQuickPopup") && popup->property("modal").toBool();
}

// Whether a modal pop-up is shown in `item` or an item inside it.
bool showsModalPopup(QQuickItem* item)
{
    if (!item->isVisible())
        return false;
    if (item->inherits("QQuickPopupItem") && isModalPopupItem(item))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(), showsModalPopup);
}

// What a screen reader would trip over in the accessibility tree of a window, as it walks it:
// - a control (a node offered as focusable, or one whose role a user acts on: a button, a
//   scroll bar, an entry of a list, a cell) without a name;
// - a label (a text, a heading, an alert) that takes the keyboard on Tab: Qt Quick 6.4 offers
//   every text as focusable to screen readers, so what counts is what the item does;
// - while a modal pop-up is shown, anything of the page behind it, and, while the keyboard is
//   in a modal pop-up, anything of another modal pop-up beneath it (what nobody can reach);
// - a modal pop-up that does not say it is modal.
// Each is described by its problem, its role and the objectName of its item.
class AccessibilityWalk {
public:
    explicit AccessibilityWalk(QQuickWindow& window)
        : m_modalShown(showsModalPopup(window.contentItem()))
    {
        QQuickItem* focusPopup = popupItemOf(window.activeFocusItem());
        m_keyboardModal = isModalPopupItem(focusPopup) ? focusPopup : nullptr;
        visit(QAccessible::queryAccessibleInterface(&window), 0);
    }

    const QStringList& stumbles() const { return m_stumbles; }
    int controls() const { return m_controls; }
    bool modalShown() const { return m_modalShown; }
    // Whether the walk met a pop-up that reports the modal state.
    bool metModalState() const { return m_metModalState; }

private:
    void visit(QAccessibleInterface* node, int depth)
    {
        if (!node || !node->isValid() || node->state().invisible || depth > 200)
            return;
        const auto describe = [node](const char* problem) {
            return QStringLiteral("%1 %2 \"%3\"").arg(QLatin1String(problem)).arg(int(node->role()))
                .arg(node->object() ? node->object()->objectName() : QString());
        };
        const QAccessible::State state = node->state();
        static const QList<QAccessible::Role> kLabels = {QAccessible::StaticText, QAccessible::Heading,
                                                         QAccessible::AlertMessage};
        static const QList<QAccessible::Role> kControls = {
            QAccessible::PushButton, QAccessible::CheckBox,   QAccessible::RadioButton, QAccessible::ComboBox,
            QAccessible::EditableText, QAccessible::ScrollBar, QAccessible::Slider,    QAccessible::SpinBox,
            QAccessible::PageTab,    QAccessible::MenuItem,   QAccessible::ListItem,    QAccessible::Cell};
        auto* item = qobject_cast<QQuickItem*>(node->object());
        if (kLabels.contains(node->role())) {
            if (item && item->activeFocusOnTab())
                m_stumbles << describe("focusable label");
        } else if (state.focusable || kControls.contains(node->role())) {
            ++m_controls;
            if (node->text(QAccessible::Name).trimmed().isEmpty())
                m_stumbles << describe("unnamed");
        }
        if (item) {
            QQuickItem* popupItem = popupItemOf(item);
            if (m_modalShown && !popupItem)
                m_stumbles << describe("behind a modal pop-up");
            else if (m_keyboardModal && popupItem != m_keyboardModal && isModalPopupItem(popupItem))
                m_stumbles << describe("beneath the modal pop-up with the keyboard");
            if (popupItem == item && isModalPopupItem(item)) {
                if (state.modal)
                    m_metModalState = true;
                else
                    m_stumbles << describe("modal pop-up not reported modal");
            }
        }
        for (int i = 0; i < node->childCount(); ++i)
            visit(node->child(i), depth + 1);
    }

    const bool m_modalShown;
    QQuickItem* m_keyboardModal = nullptr;
    QStringList m_stumbles;
    int m_controls = 0;
    bool m_metModalState = false;
};

// Whether this process takes the tour's `row`-th row (counted from 0 over one test
// function's rows). PLENORA_TOUR_SHARE="k/n" takes every n-th row from the k-th (1 ≤ k ≤ n),
// so that n processes side by side render the whole tour; without it, every row.
bool inShare(int row)
{
    const QList<QByteArray> share = qgetenv("PLENORA_TOUR_SHARE").split('/');
    if (share.size() != 2)
        return true;
    const int part = share[0].toInt();
    const int parts = share[1].toInt();
    if (parts < 1 || part < 1 || part > parts)
        return true;
    return row % parts == part - 1;
}

} // namespace

// Renders every page in light and dark, French and English, wide and narrow, to PNG files
// under the build directory (visual_tour/), for people to look at.
class VisualTourTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_output = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("visual_tour"));
        QVERIFY(QDir().mkpath(m_output));
    }

    void renderEveryPage_data()
    {
        QTest::addColumn<int>("scene");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QSize>("size");
        const QList<Scene> all = scenes();
        int rowNumber = 0;
        for (int i = 0; i < all.size(); ++i) {
            for (bool dark : {false, true}) {
                for (const QString& language : {QStringLiteral("fr"), QStringLiteral("en")}) {
                    QList<QSize> sizes;
                    for (QSize size : {QSize(1280, 800), QSize(700, 900)}) {
                        if (all[i].narrowOnly && size.width() >= 768)
                            continue;
                        if (all[i].height)
                            size.setHeight(all[i].height);
                        if (all[i].narrowWidth && size.width() < 768)
                            size.setWidth(all[i].narrowWidth);
                        sizes << size;
                    }
                    for (QSize size : sizes + all[i].alsoAt) {
                        const QString row = QStringLiteral("%1_%2_%3_%4x%5")
                                                .arg(all[i].name, dark ? "dark" : "light", language)
                                                .arg(size.width())
                                                .arg(size.height());
                        if (inShare(rowNumber++))
                            QTest::newRow(qPrintable(row)) << i << dark << language << size;
                    }
                }
            }
        }
    }

    void renderEveryPage()
    {
        QFETCH(int, scene);
        QFETCH(bool, dark);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        const Scene shown = scenes().at(scene);
        ShownScene ui(shown, dark, language, size);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(ui.warnings().isEmpty(), qPrintable(ui.warnings().join(QLatin1Char('\n'))));

        const QImage picture = ui.window().grabWindow();
        QVERIFY(!picture.isNull());
        const QString file = QDir(m_output).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png");
        QVERIFY(picture.save(file));
    }

    // Every scene of the tour once, in light mode and French, walked as a screen reader walks
    // it: each control has a name, no label takes the keyboard, and a modal pop-up hides the
    // page behind it (and says it is modal).
    void aScreenReaderFindsNothingToTripOver_data()
    {
        QTest::addColumn<int>("scene");
        const QList<Scene> all = scenes();
        for (int i = 0; i < all.size(); ++i) {
            if (inShare(i))
                QTest::newRow(qPrintable(all[i].name)) << i;
        }
    }

    void aScreenReaderFindsNothingToTripOver()
    {
        // Scenes that show a modal pop-up: the walk must see it open, or it would not check
        // what it hides.
        static const QStringList kModalScenes = {
            "dashboard_task_dialog", "dashboard_task_dialog_no_projects", "project_form_new",
            "project_form_type_list", "project_form_date_picker", "project_delete_confirm",
            "action_form_new", "task_form_edit_overdue", "task_form_date_picker", "action_complete_confirm",
            "task_delete_confirm", "data_import_confirm", "login_server_dialog", "login_server_dialog_invalid",
            "unlock_logout_confirm", "shell_session_dialog", "shell_language_dialog", "shell_language_list",
            "shell_navigation_panel", "pending_changes_list", "date_picker_over_dialog"};
        QFETCH(int, scene);
        const Scene shown = scenes().at(scene);
        ShownScene ui(shown, false, QStringLiteral("fr"), shown.narrowOnly ? QSize(700, 900) : QSize(1280, 800));
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(ui.warnings().isEmpty(), qPrintable(ui.warnings().join(QLatin1Char('\n'))));
        const AccessibilityWalk walk(ui.window());
        // Every scene but the splash screen has controls: none found would mean the walk
        // missed the page.
        QVERIFY(walk.controls() > 0 || shown.name == u"splash");
        QVERIFY2(walk.stumbles().isEmpty(), qPrintable(walk.stumbles().join(QStringLiteral("; "))));
        if (kModalScenes.contains(shown.name))
            QVERIFY2(walk.modalShown(), "no modal pop-up shown");
        QCOMPARE(walk.metModalState(), walk.modalShown());
    }

private:
    QString m_output;
};

int main(int argc, char* argv[])
{
    // The software renderer draws the same pictures on every machine, with or without a GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // The accessibility tree as a screen reader sees it.
    actAsScreenReader();
    // The offscreen platform's pointer rests at (10, 10), where it hovers the narrow pages'
    // back button and shows its tooltip in every picture: keep it away from the windows.
    QCursor::setPos(-1000, -1000);
    // The root window's font, which every page inherits.
    QGuiApplication::setFont(QFont(QStringLiteral("Roboto")));
    VisualTourTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "visual_tour_test.moc"
