// The local replica with 10,000 projects:
// - the project list opened with the server out of reach, from the replica ("from_replica"),
//   side by side with the same page opened from a reply the server keeps ready on loopback
//   ("from_server_reply"): from reload() until the list model holds every project (the page
//   leaves its loading state); goal: 100 ms;
// - the replica updated after a full project list reply, as its database thread does it
//   (the records converted, then written in one transaction): over a replica that already
//   holds the projects ("upsert_existing") and into an empty one ("into_empty"); goal: 50 ms.
// Milliseconds; each figure is repeated, and the median and the spread (standard deviation,
// minimum, maximum) are printed.
#include "bench_support.h"
#include "data/database/local_sqlite_connection.h"
#include "data/replica/replica_schema.h"
#include "data/replica/replica_store.h"
#include "platform/clock.h"
#include "screens/dashboard/project_list_view_model.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "services/replica_records_conversion.h"
#include "shell/navigator.h"
#include "shell/toast_service.h"
#include "support/fake_http_server.h"
#include "support/refusing_url.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using BenchSupport::waitFor;

constexpr int kProjects = 10'000;
using Json = nlohmann::ordered_json;

QByteArray projectsReply()
{
    Json projects = Json::array();
    for (int i = 1; i <= kProjects; ++i) {
        projects.push_back({
            {"id", i},
            {"name", QStringLiteral("Projet numéro %1").arg(i).toStdString()},
            {"description", QStringLiteral("Refonte du site et des supports %1").arg(i % 97).toStdString()},
            {"type", "general"},
            {"color", "#3B82F6"},
            {"status", i % 3 == 0 ? "completed" : "in_progress"},
            {"progress", (i * 37) % 101},
            {"created_at", QStringLiteral("2025-06-%1T10:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toStdString()},
            {"actions", Json::array({Json::object(), Json::object(), Json::object()})},
        });
    }
    return QByteArray::fromStdString(Json{{"status", 200}, {"data", {{"projects", std::move(projects)}}}}.dump());
}

QList<HierarchyItem> projectRecords()
{
    QList<HierarchyItem> items;
    items.reserve(kProjects);
    for (int i = 1; i <= kProjects; ++i) {
        HierarchyItem item;
        item.id = i;
        item.name = QStringLiteral("Projet numéro %1").arg(i);
        item.description = QStringLiteral("Refonte du site et des supports %1").arg(i % 97);
        item.type = QStringLiteral("general");
        item.color = QStringLiteral("#3B82F6");
        item.status = i % 3 == 0 ? QStringLiteral("completed") : QStringLiteral("in_progress");
        item.progress = (i * 37) % 101;
        item.createdAt = QStringLiteral("2025-06-%1T10:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        item.childCount = 3;
        items.append(item);
    }
    return items;
}

// The project list page over a fake server that keeps the 10,000 projects' reply ready, with
// the replica written once from it.
struct ListPage {
    ListPage()
    {
        server.always("GET", "/api/projects", FakeHttpServer::Reply::json(200, projectsReply()));
        repository.openAccount(QStringLiteral("bench@example.org"));
        page.setServices({&api, &repository, &toasts, &navigator, {}});
        QSignalSpy written(&repository, &HierarchyRepository::replicaWritten);
        page.start();
        if (!waitFor([&] { return !page.loading() && written.count() == 1; }))
            qFatal("the project list did not load");
    }

    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    SystemClock clock;
    QTemporaryDir folder;
    HierarchyRepository repository{&api, clock, folder.path()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    ProjectListViewModel page;
};

ListPage& listPage()
{
    static ListPage* page = new ListPage; // lives until the process ends, like the app's pages
    return *page;
}

void openProjectList(benchmark::State& state)
{
    const bool offline = state.range(0) == 1;
    ListPage& list = listPage();
    list.api.setServerBaseUrl(offline ? refusingUrl() : list.server.baseUrl());
    QSignalSpy written(&list.repository, &HierarchyRepository::replicaWritten);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        list.page.reload();
        if (!waitFor([&] { return !list.page.loading(); }))
            qFatal("the project list did not open");
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (list.page.projects()->filteredCount() != kProjects || list.page.offline() != offline)
            qFatal("the project list shows the wrong content");
        // Online, each reply is written to the replica too: let that end before the next.
        if (!offline && !waitFor([&] { return written.count() >= 1; }))
            qFatal("the replica was not written");
        written.clear();
    }
}

void updateReplica(benchmark::State& state)
{
    const bool intoEmpty = state.range(0) == 1;
    const QList<HierarchyItem> projects = projectRecords();
    QTemporaryDir folder;
    int files = 0;
    std::optional<LocalSqliteConnection> connection;
    auto openFresh = [&] {
        connection.reset();
        connection.emplace(LocalSqliteConnection::open(folder.filePath(QStringLiteral("r%1.db").arg(files++)), 1000).value());
        if (!ReplicaSchema::prepare(*connection))
            qFatal("the replica could not be prepared");
    };
    openFresh();
    ReplicaStore::saveProjectList(*connection, ReplicaRecordsConversion::toReplica(projects), 1);
    for (auto _ : state) {
        if (intoEmpty)
            openFresh();
        QElapsedTimer timer;
        timer.start();
        const Result<void> saved =
            ReplicaStore::saveProjectList(*connection, ReplicaRecordsConversion::toReplica(projects), 2);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!saved)
            qFatal("%s", qPrintable(saved.error()));
    }
}

} // namespace

BENCHMARK(openProjectList)
    ->Name("projects_10000/open_list")
    ->ArgName("from_replica")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Apply(BenchSupport::reportSpread);
BENCHMARK(updateReplica)
    ->Name("projects_10000/replica_update")
    ->ArgName("into_empty")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(3)
    ->Apply(BenchSupport::reportSpread);

int main(int argc, char** argv)
{
    return BenchSupport::runInGuiApplication(argc, argv);
}
