// Export and import of a large local store: 1,000 projects, 10,000 sections, 100,000 tasks,
// 200,000 subtasks and 100,000 history rows. Each figure is the time from the call to its
// completion on the user-interface thread; "ui_longest_stall_ms" is the longest that thread
// went without handling a 1 ms timer meanwhile (a window would have dropped frames beyond 16),
// and "ui_longest_busy_ms" the longest processor time the thread itself spent within one such
// gap: the part of a stall that is its own work, not a wait for a processor that other
// programs keep busy. The projects, their statistics and the overall statistics are followed
// as the reports page follows them, so that after an import the stall is measured until they
// have all been recomputed.
#include "app/app_context.h"
#include "data/models/app_settings.h"
#include "data/database/schema.h"
#include "data/database/local_sqlite_connection.h"
#include "platform/fixed_documents_directory.h"
#include "platform/memory_preference_store.h"
#include "platform/scripted_file_chooser.h"
#include "providers/dashboard_stats_provider.h"
#include "data/database/database_provider.h"
#include "providers/project_provider.h"
#include "providers/project_stats_provider.h"
#include "providers/settings_provider.h"
#include "services/backup_contents.h"
#include "services/backup_document.h"
#include "services/backup_file.h"
#include "services/backup_reader.h"
#include "services/backup_text_writer.h"
#include "services/data_service.h"
#include "services/pending_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <array>
#include <ctime>
#include <memory>
#include <optional>

namespace {

// Reads a clock that advances only while the calling thread runs, so sleep and waits for a
// processor leave no trace. Only differences between two readings on the same thread mean
// something: 2 s and 500,000,000 ns give 2500 ms.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The two maxima are kept apart and may come from different gaps, so they should not be read as
// one event.
struct Stall {
    double longestMs = 0;
    double longestBusyMs = 0;

    // Takes the larger value field by field: {20, 3} including {5, 4} becomes {20, 4}. It serves
    // both to add one gap and to merge the result of a whole wait.
    void include(const Stall& other)
    {
        longestMs = std::max(longestMs, other.longestMs);
        longestBusyMs = std::max(longestBusyMs, other.longestBusyMs);
    }
};

// Runs the calling thread's event loop until finished() holds. The condition is tested between
// rounds of events, never during one, so it may read plain variables set by callbacks on this
// thread.
template <typename Finished>
Stall waitMeasuringLongestStall(Finished finished)
{
    QElapsedTimer sinceTick;
    sinceTick.start();
    double cpuAtTick = threadCpuMs();
    Stall stall;
    const auto tick = [&] {
        const double cpu = threadCpuMs();
        stall.include({sinceTick.nsecsElapsed() / 1e6, cpu - cpuAtTick});
        // Both starting points move together, so that wall time and processor time describe the
        // same gap. Time spent in this function is charged to the next one.
        sinceTick.restart();
        cpuAtTick = cpu;
    };
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start();
    // Each round sleeps until an event arrives. The ticker makes sure one does, so a condition
    // that became true without an event of its own is still noticed soon.
    while (!finished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Closes the last gap by hand. If the handler that ends the wait took 40 ms, no timer tick has
    // seen those 40 ms yet, and they would be missing from the result.
    tick();
    return stall;
}

// Run in this order within one transaction, parents before children. The inserts name no columns,
// so each SELECT must follow its table's column order. Integer division assigns the parents, and
// the divisors must agree: task 101 gets section (101 - 1) / 10 + 1 = 11 and project (101 - 1) /
// 100 + 1 = 2, and section 11 itself gets project (11 - 1) / 10 + 1 = 2. The modulo in the last
// two task columns makes them wrap, so that their order differs from that of the ids.
constexpr const char* kFill[] = {
    "BEGIN",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
    "INSERT INTO Project SELECT i, 'Projet ' || i, 'Description du projet numéro ' || i, 4280391411, "
    "1700000000000 + i * 1000, 1700000000000 + i * 1000 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
    "INSERT INTO Section SELECT i, (i - 1) / 10 + 1, CASE i % 4 WHEN 0 THEN 'Terminé' WHEN 1 THEN 'À faire' "
    "WHEN 2 THEN 'En cours' ELSE 'Done' END, 4283215696, 'folder', i % 10 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
    "INSERT INTO Task SELECT i, (i - 1) / 10 + 1, (i - 1) / 100 + 1, 'Tâche numéro ' || i, "
    "CASE i % 3 WHEN 0 THEN '' ELSE 'Une description de tâche « ' || i || ' »' END, 'urgent,client', "
    "CASE i % 5 WHEN 0 THEN 'Note : rappeler le client' || char(10) || 'avant vendredi' ELSE '' END, "
    "CASE i % 2 WHEN 0 THEN NULL ELSE 1710000000000 + i END, i % 10, 1700000000000 + (i * 7919) % 100000000, "
    "1700000000000 + (i * 7919) % 100000000 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
    "INSERT INTO Subtask SELECT i, (i - 1) / 2 + 1, 'Sous-tâche ' || i, i % 3 = 0, i % 2 FROM n",
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
    "INSERT INTO TaskHistory SELECT i, i, 'status', 'pending', 'completed', 1700000000000 + i FROM n",
    "COMMIT",
};

struct LargeStore {
    // Blocks until the store is filled and the followed providers have their first values. It runs
    // the event loop meanwhile, so the application object must already exist.
    LargeStore()
    {
        QDir().mkpath(documents());
        PlatformAdapters adapters;
        adapters.preferences = std::make_shared<MemoryPreferenceStore>();
        adapters.clock = std::make_shared<SystemClock>();
        adapters.dataDir = dir.filePath(QStringLiteral("data"));
        adapters.documents = std::make_shared<FixedDocumentsDirectory>(documents());
        // The context shares this chooser with the member, which is how a benchmark can queue
        // answers after the context has been built.
        adapters.fileChooser = chooser;
        context = std::make_unique<AppContext>(std::move(adapters));

        // The store and its settings row, as the start screen creates them.
        bool ready = false;
        // The read answers later, through the event loop. The callback writes to a local variable,
        // so the constructor must not go on before it has run.
        context->dbAppSettingsProvider()->read(nullptr, [&](const auto&) { ready = true; });
        waitMeasuringLongestStall([&] { return ready; });
        // The rows go in through a second connection, straight into the file and past the
        // context's services. It is opened only after the read above has completed, when the store
        // exists.
        Result<LocalSqliteConnection> connection = LocalSqliteConnection::open(
            dir.filePath(QStringLiteral("data/") + QString::fromLatin1(Schema::kFileName)), 1000);
        for (const char* sql : kFill)
            connection.value().execute(sql);

        // Followed only after the fill, so that the first load already sees the full tables.
        follow(context->projectsProvider());
        follow(context->projectStatsProvider());
        follow(context->dashboardStatsProvider());
        // Lets the first load finish here, otherwise its work would count as a stall of the first
        // benchmark.
        waitMeasuringLongestStall([&] { return recomputed(); });
    }

    template <typename T>
    static void follow(AsyncProvider<T>* provider)
    {
        // Asks for the value again at each invalidation. This is needed because recomputed() only
        // looks at the values and starts no load itself. The provider is also the connection's
        // context object, so the connection ends with it.
        QObject::connect(provider, &AsyncProviderBase::invalidated, provider, [provider] { provider->ensureLoaded(); });
        provider->ensureLoaded();
    }

    // Must name the providers the constructor passes to follow(). One listed here but not followed
    // might never load again, and every wait on recomputed() would then go on forever.
    std::array<AsyncProviderBase*, 3> followed() const
    {
        return {context->projectsProvider(), context->projectStatsProvider(), context->dashboardStatsProvider()};
    }

    bool recomputed() const
    {
        for (const AsyncProviderBase* provider : followed()) {
            if (!provider->hasValue())
                return false;
        }
        return true;
    }

    QString documents() const { return dir.filePath(QStringLiteral("documents")); }

    // Declared before the context and so destroyed after it: the directory is deleted once the
    // context working inside it is gone.
    QTemporaryDir dir;
    std::shared_ptr<ScriptedFileChooser> chooser = std::make_shared<ScriptedFileChooser>();
    std::unique_ptr<AppContext> context;
    // Path of the last successful export, which the import benchmarks read. Empty until
    // BM_ExportToFile has succeeded once.
    QString lastBackup;
};

// Built in main(), so that it goes away while the application object still exists.
std::unique_ptr<LargeStore> largeStoreInstance;

// Builds the store at the first call and shares it among the benchmarks, so changes made by one
// are seen by those that run after it.
LargeStore& largeStore()
{
    if (!largeStoreInstance)
        largeStoreInstance = std::make_unique<LargeStore>();
    return *largeStoreInstance;
}

void reportStall(benchmark::State& state, const Stall& stall)
{
    state.counters["ui_longest_stall_ms"] = stall.longestMs;
    state.counters["ui_longest_busy_ms"] = stall.longestBusyMs;
}

// Runs one asynchronous operation per iteration, timing it to its completion; the stalls are
// measured until the followed providers hold their values again.
template <typename Start>
void measure(benchmark::State& state, Start start)
{
    Stall stall;
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bool finished = false;
        // The callback refers to locals of this iteration. That holds because the wait below does
        // not return before the callback has set `finished`.
        start([&](const QString& failure) {
            finished = true;
            // The reported time stops here, while the stall measurement continues through the
            // recomputation that follows.
            state.SetIterationTime(timer.nsecsElapsed() / 1e9);
            if (!failure.isEmpty())
                state.SkipWithError(failure.toStdString().c_str());
        });
        // Both conditions are needed: the providers still hold their old values when the operation
        // starts, so recomputed() alone could end the wait before anything has happened.
        stall.include(waitMeasuringLongestStall([&] { return finished && largeStore().recomputed(); }));
    }
    reportStall(state, stall);
    // Processor time of every thread of the process, per operation: what the operation costs
    // when the machine has nothing else to do.
    state.counters["cpu_ms_all_threads"] =
        1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC / double(state.iterations());
}

void BM_ExportToFile(benchmark::State& state)
{
    LargeStore& store = largeStore();
    measure(state, [&](auto finished) {
        store.context->dataService()->exportToFile(nullptr, [&store, finished](Result<QString> path) {
            // A failed export leaves the previous path in place.
            if (path)
                store.lastBackup = path.value();
            finished(path ? QString() : path.error());
        });
    });
    state.counters["file_mb"] = double(QFileInfo(store.lastBackup).size()) / 1e6;
}
// Benchmarks run in the order they are registered, so this one has to stay above the two imports
// that need its file. Manual time makes the library use the value given to SetIterationTime.
BENCHMARK(BM_ExportToFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The counts of the backup page, over the large store.
void BM_DataStatistics(benchmark::State& state)
{
    LargeStore& store = largeStore();
    measure(state, [&](auto finished) {
        store.context->dataService()->getDataStatistics(nullptr, [finished](Result<DataService::Statistics> counts) {
            finished(counts ? QString() : counts.error());
        });
    });
}
BENCHMARK(BM_DataStatistics)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Replaces the whole store by the backup just written: deletes and inserts 411,000 rows.
void BM_ImportFromFile(benchmark::State& state)
{
    LargeStore& store = largeStore();
    if (store.lastBackup.isEmpty()) {
        state.SkipWithError("needs BM_ExportToFile first");
        return;
    }
    measure(state, [&](auto finished) {
        // importFromFile takes no path and gets its file from the chooser, so one answer is queued
        // for each iteration, before the call.
        store.chooser->addAnswer(store.lastBackup);
        store.context->dataService()->importFromFile(
            nullptr, [finished](Result<void> imported) { finished(imported ? QString() : imported.error()); });
    });
}
BENCHMARK(BM_ImportFromFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the object already parsed.
void BM_ImportData(benchmark::State& state)
{
    // Has its own loop instead of using measure(), because each iteration needs a copy of the
    // document that must not be timed.
    LargeStore& store = largeStore();
    QFile file(store.lastBackup);
    // Also covers a missing export: an empty file name cannot be opened.
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("needs BM_ExportToFile first");
        return;
    }
    const QByteArray bytes = file.readAll();
    const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd());
    Stall stall;
    std::clock_t cpu = 0;
    for (auto _ : state) {
        // The import takes the document over by move, so `parsed` is kept intact for the next
        // iteration. Both clocks start after this copy.
        nlohmann::ordered_json document = parsed;
        const std::clock_t cpuStart = std::clock();
        QElapsedTimer timer;
        timer.start();
        bool finished = false;
        store.context->dataService()->importData(std::move(document), nullptr, [&](Result<void> imported) {
            finished = true;
            state.SetIterationTime(timer.nsecsElapsed() / 1e9);
            if (!imported)
                state.SkipWithError(imported.error().toStdString().c_str());
        });
        stall.include(waitMeasuringLongestStall([&] { return finished && store.recomputed(); }));
        // Summed per iteration to leave the copies out, whereas measure() takes one span around
        // its whole loop.
        cpu += std::clock() - cpuStart;
    }
    reportStall(state, stall);
    // With CLOCKS_PER_SEC at 1,000,000, a sum of 6,000,000 over 3 iterations gives 2000 ms each.
    state.counters["cpu_ms_all_threads"] = 1000.0 * double(cpu) / CLOCKS_PER_SEC / double(state.iterations());
}
BENCHMARK(BM_ImportData)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The steps of the two operations one by one, on this thread, over a connection of its own.
struct Steps {
    // Prepares the inputs of the steps once. The document is parsed from the text, and the text is
    // written from the same store as the contents, so the steps work on the same data in different
    // forms.
    Steps()
    {
        // Going through largeStore() creates the store if only step benchmarks were selected.
        const QString path =
            largeStore().dir.filePath(QStringLiteral("data/") + QString::fromLatin1(Schema::kFileName));
        connection.emplace(std::move(LocalSqliteConnection::open(path, 5000)).value());
        contents = std::move(BackupContents::readFrom(*connection)).value();
        text = BackupTextWriter::write(*connection, BackupDocument::exportDate(0)).value();
        document = nlohmann::ordered_json::parse(text);
    }
    std::optional<LocalSqliteConnection> connection;
    BackupContents contents;
    nlohmann::ordered_json document;
    std::string text;
};

// Holds a connection to a file in the large store's directory, so it has to be released before
// that store.
std::unique_ptr<Steps> stepsInstance;

Steps& steps()
{
    if (!stepsInstance)
        stepsInstance = std::make_unique<Steps>();
    return *stepsInstance;
}

void BM_Step_ReadStore(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupContents::readFrom(*steps().connection));
}
BENCHMARK(BM_Step_ReadStore)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Step_WriteTextFromRows(benchmark::State& state)
{
    // The callback drops the text it is handed, so the cost of keeping the whole backup in memory
    // stays out of this figure.
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupTextWriter::write(*steps().connection, QString(), [](std::string_view) {}));
}
BENCHMARK(BM_Step_WriteTextFromRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Step_Encode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupFile::encode(steps().document));
}
BENCHMARK(BM_Step_Encode)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Step_WriteFile(benchmark::State& state)
{
    const QString path = largeStore().documents() + QStringLiteral("/steps.json");
    for (auto _ : state) {
        // A new object per iteration, since each one is written and committed once. They share one
        // path, so after a successful commit the next iteration finds a file already there.
        PendingFile file(path);
        file.write(steps().text);
        benchmark::DoNotOptimize(file.commit());
    }
}
BENCHMARK(BM_Step_WriteFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Step_Decode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupFile::decode(steps().text));
}
BENCHMARK(BM_Step_Decode)->Unit(benchmark::kMillisecond)->Iterations(3);

// Starts from the same text as BM_Step_Decode but goes through BackupReader. Compare it with
// BM_Step_Decode and BM_Step_ConvertDocument together, the way that passes through a JSON
// document.
void BM_Step_ReadRecordsDirectly(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupReader::read(steps().text, 0));
}
BENCHMARK(BM_Step_ReadRecordsDirectly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Step_ConvertDocument(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BackupDocument::fromJson(steps().document, 0));
}
BENCHMARK(BM_Step_ConvertDocument)->Unit(benchmark::kMillisecond)->Iterations(3);

// Writes back the contents that Steps read from this same store, so each iteration replaces it
// with the same rows. Registered last, after the steps that only read the store.
void BM_Step_ReplaceStore(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(steps().contents.replaceStore(*steps().connection));
}
BENCHMARK(BM_Step_ReplaceStore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The order matters: first the steps' connection, then the store with its directory, both
    // while `app` is still alive.
    stepsInstance.reset();
    largeStoreInstance.reset();
    return 0;
}
