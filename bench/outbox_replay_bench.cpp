// 1,000 changes kept while the server was out of reach, sent to a real plenora-server on
// loopback once it answers ("from_outbox": from the probe that finds it until the outbox is
// empty, temporary ids replaced as creations come back), side by side with the same 1,000
// writes sent straight, one after another, each under its own key ("direct"); goal: 5 s.
// The changes: 250 actions created under one project, a sub-action under each (its parent
// known only by its temporary id until its creation is sent), each sub-action renamed, then
// completed. Milliseconds; each figure is repeated, and the median and the spread (standard
// deviation, minimum, maximum) are printed.
//
//     PLENORA_SERVER_BINARY=build/server/plenora-server build/bench/outbox_replay_bench
#include "bench_support.h"
#include "platform/clock.h"
#include "services/auth_api_service.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/manual_one_shot_timer.h"
#include "support/plenora_server_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// Times two ways of getting the same set of writes to one server process, and ends the process
// with qFatal as soon as a checked step fails. Both benchmarks share the Bench that bench()
// builds, and each run starts with signUp, which sets the address and token of the shared api.
// runUntil turns asynchronous calls into blocking ones, and await wraps it for callbacks that
// deliver an ApiResult. fromOutbox queues through a HierarchyRepository and times only the later
// sending, while direct calls the api itself. Each action accounts for four writes, so 250 give
// 1,000.
constexpr int kActions = 250;
const QUrl kNowhere(QStringLiteral("http://127.0.0.1:1"));
const QString kPassword = QStringLiteral("motdepasse-1");

// Members are destroyed in reverse order, so api goes before the http object whose pointer it was
// given.
struct Bench {
    PlenoraServerProcess server;
    HttpExchange http;
    SystemClock clock;
    std::unique_ptr<ProjectApiService> api;
    QString email;
    int users = 0;

    Bench()
    {
        if (!server.available())
            qFatal("PLENORA_SERVER_BINARY names no plenora-server");
        if (!server.start())
            qFatal("%s", qPrintable(server.error()));
        api = std::make_unique<ProjectApiService>(&http, server.baseUrl());
    }

    // A new account for each run, so that every run starts from the same empty one.
    void signUp()
    {
        AuthApiService auth(&http, server.baseUrl());
        // The counter goes up before use and is never reset, so no address comes back within one
        // process, even across the two benchmarks.
        email = QStringLiteral("bench%1@example.org").arg(++users);
        std::optional<Result<SignIn>> signedIn;
        runUntil([&] { return signedIn.has_value(); }, [&](std::function<void()> quit) {
            auth.registerAccount(email, QStringLiteral("Banc"), kPassword, kPassword, nullptr,
                                 [&signedIn, quit](const Result<SignIn>& r, const auto&) {
                                     signedIn = r;
                                     quit();
                                 });
        });
        if (!signedIn->ok())
            qFatal("registration failed");
        // The api outlives each run and fromOutbox changes its address, so both address and token
        // are set again here.
        api->setServerBaseUrl(server.baseUrl());
        api->setApiToken(signedIn->value().token);
    }

    // Runs the event loop until `done` says so (no polling pause between the completions).
    static void runUntil(const std::function<bool()>& done, const std::function<void(std::function<void()>)>& start)
    {
        QEventLoop loop;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [] { qFatal("no answer within 60 s"); });
        limit.start(60000);
        start([&loop] { loop.quit(); });
        // A callback may run inside start itself. Its quit() would then come before exec() and
        // have no effect, and the loop would wait until the 60 s limit aborts the process.
        if (!done())
            loop.exec();
    }

    // T can't be deduced from the arguments and has to be named by the caller. Dereferencing at
    // the end is valid because quit is called only after received is set.
    template <typename T, typename Start>
    ApiResult<T> await(Start start)
    {
        std::optional<ApiResult<T>> received;
        runUntil([&] { return received.has_value(); }, [&](std::function<void()> quit) {
            start([&received, quit](const ApiResult<T>& result) {
                received = result;
                quit();
            });
        });
        return *received;
    }

    // The account is new, so the first project listed is the one just created. The id is read from
    // the list because the write's outcome is dropped.
    qint64 newProject(HierarchyRepository& repository)
    {
        await<WriteOutcome>([&](auto done) {
            repository.write(HierarchyWrite::createProject(NewProject{QStringLiteral("Banc")}), nullptr, done);
        });
        const ApiResult<QList<HierarchyItem>> list =
            await<QList<HierarchyItem>>([&](auto done) { repository.getProjects(nullptr, done); });
        if (!list || list.value().isEmpty())
            qFatal("no project");
        return list.value().first().id;
    }
};

Bench& bench()
{
    // Built on the first call, which comes from a running benchmark, so the server starts after
    // main has created the QCoreApplication.
    static Bench instance;
    return instance;
}

void fromOutbox(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        b.signUp();
        // Declared before the repository and so removed after it. A new directory for each run
        // keeps one run's stored changes out of the next.
        QTemporaryDir dataDir;
        HierarchyRepository repository(b.api.get(), b.clock, dataDir.path(), nullptr,
                                       std::make_unique<ManualOneShotTimer>());
        repository.openAccount(b.email);
        const qint64 project = b.newProject(repository);
        // The result is dropped. The read is made while the server still answers, because the same
        // one is repeated below with the api pointed at kNowhere.
        b.await<std::optional<HierarchyItem>>(
            [&](auto done) { repository.getItem(HierarchyLevel::Project, project, nullptr, done); });

        b.api->setServerBaseUrl(kNowhere);
        for (int i = 0; i < kActions; ++i) {
            b.await<WriteOutcome>([&](auto done) {
                repository.write(HierarchyWrite::createItem(HierarchyLevel::Action, project,
                                                            NewItem{QStringLiteral("Action %1").arg(i)}),
                                 nullptr, done);
            });
        }
        // Gets the ids of the queued actions, which the loop above did not keep. The page is a
        // local copy, so the writes below don't alter the list being iterated.
        const ApiResult<std::optional<HierarchyItem>> page = b.await<std::optional<HierarchyItem>>(
            [&](auto done) { repository.getItem(HierarchyLevel::Project, project, nullptr, done); });
        for (const HierarchyItem& action : page.value()->children) {
            b.await<WriteOutcome>([&](auto done) {
                repository.write(HierarchyWrite::createItem(HierarchyLevel::SubAction, action.id,
                                                            NewItem{QStringLiteral("Sous-action")}),
                                 nullptr, done);
            });
            const ApiResult<std::optional<HierarchyItem>> actionPage = b.await<std::optional<HierarchyItem>>(
                [&](auto done) { repository.getItem(HierarchyLevel::Action, action.id, nullptr, done); });
            // Each action has just the one sub-action created above, so index 0 is that one.
            const qint64 sub = actionPage.value()->children.value(0).id;
            b.await<WriteOutcome>([&](auto done) {
                repository.write(HierarchyWrite::updateItem(HierarchyLevel::SubAction, sub,
                                                            ItemChanges{QStringLiteral("Renommée")}, {}),
                                 nullptr, done);
            });
            b.await<WriteOutcome>([&](auto done) {
                repository.write(HierarchyWrite::complete(HierarchyLevel::SubAction, sub, {}), nullptr, done);
            });
        }
        // 4 × 250 = 1,000. A lower count would mean that a change was lost, merged or already
        // sent, and the time would no longer compare with direct.
        if (repository.pendingCount() != 4 * kActions)
            qFatal("%d changes queued", repository.pendingCount());

        b.api->setServerBaseUrl(b.server.baseUrl());
        bool sent = false;
        QElapsedTimer timer;
        timer.start();
        Bench::runUntil([&] { return sent; }, [&](std::function<void()> quit) {
            // Connected before retryNow, so that a signal emitted during that call is not missed.
            QObject::connect(&repository, &HierarchyRepository::synchronized, &repository, [&sent, quit] {
                sent = true;
                quit();
            });
            repository.retryNow();
        });
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // Checked after the time is taken, so it adds nothing to the figure. A signal that came
        // with changes still queued aborts the run instead of giving a time that is too short.
        if (repository.pendingCount() != 0)
            qFatal("the outbox was not sent");
    }
}

void direct(benchmark::State& state)
{
    Bench& b = bench();
    for (auto _ : state) {
        b.signUp();
        // Used only to create the project. The timed writes go through b.api and never reach this
        // repository.
        HierarchyRepository repository(b.api.get(), b.clock, QString());
        const qint64 project = b.newProject(repository);
        QElapsedTimer timer;
        timer.start();
        // Blocks until the reply is in, so two writes never overlap. Returns the created id, or 0
        // when the reply has none; the rename and the completion pass no level and ignore the
        // result.
        auto send = [&](const QString& method, const QString& path, const QByteArray& body,
                        std::optional<HierarchyLevel> created) {
            std::optional<WriteReply> reply;
            Bench::runUntil([&] { return reply.has_value(); }, [&](std::function<void()> quit) {
                b.api->sendWrite(method, path, body, QUuid::createUuid().toString(QUuid::WithoutBraces), created, nullptr,
                                 [&reply, quit](const WriteReply& r) {
                                     reply = r;
                                     quit();
                                 });
            });
            if (reply->outcome != WriteReply::Outcome::Applied)
                qFatal("a write failed");
            return reply->createdId.value_or(0);
        };
        for (int i = 0; i < kActions; ++i) {
            const qint64 action = send(QStringLiteral("POST"), QStringLiteral("/projects/%1/actions").arg(project),
                                       QByteArrayLiteral("{\"name\":\"Action\"}"), HierarchyLevel::Action);
            // The path needs the id from the previous reply: an action created as 12 gives
            // /actions/12/sub-actions. Here each action's four writes follow one another, whereas
            // fromOutbox queues all 250 actions first.
            const qint64 sub = send(QStringLiteral("POST"), QStringLiteral("/actions/%1/sub-actions").arg(action),
                                    QByteArrayLiteral("{\"name\":\"Sous-action\"}"), HierarchyLevel::SubAction);
            send(QStringLiteral("PUT"), QStringLiteral("/sub-actions/%1").arg(sub), QByteArrayLiteral("{\"name\":\"Renommée\"}"),
                 std::nullopt);
            send(QStringLiteral("POST"), QStringLiteral("/sub-actions/%1/complete").arg(sub), QByteArrayLiteral("{}"),
                 std::nullopt);
        }
        // The benchmark takes seconds: 2,500,000,000 ns is passed as 2.5, an average of 2.5 ms for
        // each of the 1,000 writes.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

} // namespace

// One iteration for each repetition gives five separate figures to compute the spread from, each
// with its own account.
BENCHMARK(direct)
    ->Name("writes_1000/direct")
    ->Iterations(1)
    ->Apply(BenchSupport::reportSpread)
    ->Repetitions(5);
BENCHMARK(fromOutbox)
    ->Name("writes_1000/from_outbox")
    ->Iterations(1)
    ->Apply(BenchSupport::reportSpread)
    ->Repetitions(5);

int main(int argc, char** argv)
{
    // Has to exist before the benchmarks run, since their event loops and timers depend on it.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
