// Opening an existing store, and the statistics of the reports page over a large store.
#include "app/app_context.h"
#include "data/database/app_database.h"
#include "data/database/database_connections.h"
#include "data/database/schema.h"
#include "data/database/local_sqlite_connection.h"
#include "platform/memory_preference_store.h"
#include "providers/dashboard_stats_provider.h"
#include "data/database/database_provider.h"
#include "providers/project_stats_provider.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>

namespace {

// Spins the event loop until `finished` holds; reports the longest the user-interface thread
// went without handling a 1 ms timer meanwhile.
template <typename Finished>
double waitMeasuringLongestStallMs(Finished finished)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    // Holds the widest gap between two ticks, in milliseconds. Ticks at 1, 2 and 45 ms give 43; an
    // idle loop still gives about 1, the timer's own period.
    double longest = 0;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticker.start();
    // The condition is tested before any waiting, so work that finished synchronously returns at
    // once. The ticker also wakes the blocking processEvents call, so the condition is tested
    // again even when no other event arrives.
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Counts the time since the last tick too: a long handler that makes the condition true ends
    // the loop before another tick could record it.
    return std::max(longest, sinceTick.nsecsElapsed() / 1e6);
}

// Writes rows straight into the file through a connection of its own. The tables must already
// exist, so callers first let an AppContext open the store.
void fill(const QString& path, int projects, int sections, int tasks)
{
    Result<LocalSqliteConnection> connection = LocalSqliteConnection::open(path, 1000);
    LocalSqliteConnection& db = connection.value();
    // A single transaction for all the rows; otherwise SQLite would commit each insert separately,
    // which is far slower for 100,000 tasks.
    db.execute("BEGIN");
    for (int i = 1; i <= projects; ++i) {
        auto insert = db.prepare("INSERT INTO Project (id, name, description, color, createdAt, updatedAt) "
                                 "VALUES (:id, :name, 'Description du projet', 4280391411, :id, :id)");
        insert.value().bindInteger("id", qint64(i));
        insert.value().bindText("name", QStringLiteral("Projet %1").arg(i));
        insert.value().run();
    }
    const QStringList names{"À faire", "En cours", "Terminé", "Done"};
    for (int i = 1; i <= sections; ++i) {
        auto insert = db.prepare("INSERT INTO Section (id, projectId, name, color, icon, position) "
                                 "VALUES (:id, :projectId, :name, 0, 'folder', :id)");
        insert.value().bindInteger("id", qint64(i));
        // The remainder plus one stays within the ids 1 to projects inserted above: with 100
        // projects, section 10 goes to project 11.
        insert.value().bindInteger("projectId", qint64(i % projects + 1));
        insert.value().bindText("name", names[i % names.size()]);
        insert.value().run();
    }
    for (int i = 1; i <= tasks; ++i) {
        auto insert = db.prepare("INSERT INTO Task (sectionId, projectId, title, description, labels, notes, deadline, "
                                 "position, createdAt, updatedAt) VALUES (:sectionId, :projectId, :title, "
                                 "'Une description de tâche', 'urgent,client', '', NULL, :position, :createdAt, :createdAt)");
        insert.value().bindInteger("sectionId", qint64(i % sections + 1));
        insert.value().bindInteger("projectId", qint64(i % projects + 1));
        insert.value().bindText("title", QStringLiteral("Tâche numéro %1").arg(i));
        insert.value().bindInteger("position", qint64(i % 50));
        // Spreads the creation times so that they do not follow the ids: task 12 gets an offset of
        // 95028, task 13 one of 2947. The product is computed as an int, which holds up to 271,181
        // tasks.
        insert.value().bindInteger("createdAt", qint64(1700000000000) + (i * 7919) % 100000);
        insert.value().run();
    }
    db.execute("COMMIT");
}

// Preferences stay in memory, so contexts made on the same directory share only what is stored in
// that directory.
std::unique_ptr<AppContext> makeContext(const QString& dataDir)
{
    PlatformAdapters adapters;
    adapters.preferences = std::make_shared<MemoryPreferenceStore>();
    adapters.clock = std::make_shared<SystemClock>();
    adapters.dataDir = dataDir;
    return std::make_unique<AppContext>(std::move(adapters));
}

void BM_OpenExistingVersion8Store(benchmark::State& state)
{
    QTemporaryDir dir;
    {
        // This context exists only to create the store. It is destroyed at the end of the block,
        // before the first timed opening.
        auto context = makeContext(dir.path());
        bool ready = false;
        context->databaseProvider()->read(nullptr, [&](const auto&) { ready = true; });
        waitMeasuringLongestStallMs([&] { return ready; });
        fill(dir.filePath(QString::fromLatin1(Schema::kFileName)), 100, 10, 1000);
    }
    for (auto _ : state) {
        // Each iteration opens through new connections. They are destroyed after the time has been
        // set, so closing them is not part of the figure.
        DatabaseConnections connections;
        QElapsedTimer timer;
        timer.start();
        bool opened = false;
        AppDatabase::open(connections, dir.path(), QString::fromLatin1(Schema::kFileName), Schema::registeredMigrations(),
                          nullptr, [&](Result<std::shared_ptr<AppDatabase>> result) { opened = result.ok(); });
        // Only the wait matters here; the stall it returns is not reported.
        waitMeasuringLongestStallMs([&] { return opened; });
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_OpenExistingVersion8Store)->UseManualTime()->Unit(benchmark::kMillisecond);

// 1,000 projects, 100 sections, 100,000 tasks.
struct LargeStore {
    LargeStore()
    {
        context = makeContext(dir.path());
        bool ready = false;
        context->databaseProvider()->read(nullptr, [&](const auto&) { ready = true; });
        waitMeasuringLongestStallMs([&] { return ready; });
        fill(dir.filePath(QString::fromLatin1(Schema::kFileName)), 1000, 100, 100000);
    }
    // Declared before the context so that it is destroyed after it: the directory is removed only
    // once the context that uses its files is gone.
    QTemporaryDir dir;
    std::unique_ptr<AppContext> context;
};

// Built in main(), so that it goes away while the application object still exists.
std::unique_ptr<LargeStore> largeStoreInstance;

LargeStore& largeStore()
{
    // Built on first use, so a run filtered to other benchmarks does not pay for it, and kept
    // because the library may call a benchmark function several times while choosing its iteration
    // count.
    if (!largeStoreInstance)
        largeStoreInstance = std::make_unique<LargeStore>();
    return *largeStoreInstance;
}

template <typename Provider>
void measureProvider(benchmark::State& state, Provider* provider)
{
    double longestStall = 0;
    // Processor time adds up over threads, so the figure can exceed the elapsed time. It covers
    // the whole loop, invalidation and event handling included: 3 s over 10 iterations is reported
    // as 300 ms.
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        // Comes before the timer starts, so its own cost stays out of the iteration time.
        provider->invalidate();
        QElapsedTimer timer;
        timer.start();
        bool settled = false;
        provider->read(nullptr, [&](const auto& result) {
            // Set on failure as well, or the wait below would not end. That wait also keeps the
            // captured locals alive until the callback has run.
            settled = true;
            if (!result.ok())
                state.SkipWithError(result.error().toStdString().c_str());
        });
        longestStall = std::max(longestStall, waitMeasuringLongestStallMs([&] { return settled; }));
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["ui_longest_stall_ms"] = longestStall;
    // Processor time of every thread of the process, per computation.
    state.counters["cpu_ms_all_threads"] =
        1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(state.iterations());
}

void BM_ProjectStatsProvider_100kTasks(benchmark::State& state)
{
    // The store is built while this argument is evaluated, before measureProvider starts its
    // clocks.
    measureProvider(state, largeStore().context->projectStatsProvider());
}
BENCHMARK(BM_ProjectStatsProvider_100kTasks)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DashboardStatsProvider_100kTasks(benchmark::State& state)
{
    measureProvider(state, largeStore().context->dashboardStatsProvider());
}
BENCHMARK(BM_DashboardStatsProvider_100kTasks)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The timers and the event loop that the measurements rely on need an application object, so
    // it comes before any benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    largeStoreInstance.reset();
    return 0;
}
