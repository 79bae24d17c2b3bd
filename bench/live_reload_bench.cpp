// Two devices signed in to one account on a real plenora-server (PLENORA_SERVER_BINARY, on
// loopback, SQLite): one renames a project, the other shows it on its project list through the
// change feed (event, in-place reload, list model updated). Side by side, from the moment the
// rename is sent:
// - "other_device_page:0": until the writing device has the server's reply (the yardstick:
//   what any change costs the device that makes it);
// - "other_device_page:1": until the other device's list shows the new name; goal: 1 s.
// Milliseconds; each figure is repeated, and the median and the spread (standard deviation,
// minimum, maximum) are printed.
#include "bench_support.h"
#include "services/auth_api_service.h"
#include "services/hierarchy_write.h"
#include "services/http_exchange.h"
#include "support/plenora_server_process.h"
#include "support/project_list_device.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

using BenchSupport::waitFor;

const QString kPassword = QStringLiteral("motdepasse-1");

// One change sent as the outbox sends it, under a key of its own; `targetId` is the item, or
// for a creation its parent.
void send(ProjectApiService& api, const HierarchyWrite& change, qint64 targetId, std::function<void(const WriteReply&)> done)
{
    const ReplicaEdit& edit = change.edit;
    const bool creates = edit.kind == ReplicaEdit::Kind::Create;
    api.sendWrite(HierarchyWrite::method(edit.kind), HierarchyWrite::path(edit.kind, edit.level, targetId), change.body,
                  QUuid::createUuid().toString(QUuid::WithoutBraces),
                  creates ? std::optional<HierarchyLevel>(HierarchyLevel(edit.level)) : std::nullopt, nullptr,
                  std::move(done));
}

// The server, the two devices and the project they share, set up once.
struct Pair {
    PlenoraServerProcess server;
    std::unique_ptr<ProjectListDevice> writer;
    std::unique_ptr<ProjectListDevice> reader;
    qint64 project = 0;
    QString error;

    std::optional<QString> token(AuthApiService& auth, bool registering)
    {
        std::optional<Result<SignIn>> signedIn;
        const auto done = [&](const Result<SignIn>& result) { signedIn = result; };
        if (registering)
            auth.registerAccount(QStringLiteral("lea@example.org"), QStringLiteral("Léa"), kPassword, kPassword, nullptr,
                                 [&](const Result<SignIn>& result, const FieldErrors&) { done(result); });
        else
            auth.login(QStringLiteral("lea@example.org"), kPassword, nullptr, done);
        if (!waitFor([&] { return signedIn.has_value(); }) || !signedIn->ok())
            return std::nullopt;
        return signedIn->value().token;
    }

    bool setUp()
    {
        if (!server.available() || !server.start()) {
            error = server.available() ? server.error() : QStringLiteral("PLENORA_SERVER_BINARY is not set");
            return false;
        }
        HttpExchange http;
        AuthApiService auth(&http, server.baseUrl());
        const std::optional<QString> first = token(auth, true);
        const std::optional<QString> second = token(auth, false);
        if (!first || !second) {
            error = QStringLiteral("sign-in failed");
            return false;
        }
        writer = std::make_unique<ProjectListDevice>(server.baseUrl(), *first);
        reader = std::make_unique<ProjectListDevice>(server.baseUrl(), *second);
        std::optional<WriteReply> created;
        send(writer->api, HierarchyWrite::createProject({.name = QStringLiteral("Nom 0")}), 0,
             [&](const WriteReply& reply) { created = reply; });
        if (!waitFor([&] { return created.has_value(); }) || !created->createdId) {
            error = QStringLiteral("the project could not be created");
            return false;
        }
        project = *created->createdId;
        writer->page.start();
        reader->page.start();
        if (!waitFor([&] {
                return writer->feed.online() && reader->feed.online() && !reader->page.loading()
                       && reader->firstName() == QStringLiteral("Nom 0");
            })) {
            error = QStringLiteral("the devices did not settle");
            return false;
        }
        return true;
    }
};

Pair& pair()
{
    static Pair shared;
    static const bool ready = shared.setUp();
    Q_UNUSED(ready);
    return shared;
}

void renameReachesTheOtherDevice(benchmark::State& state)
{
    Pair& devices = pair();
    if (!devices.writer) {
        state.SkipWithError(qPrintable(devices.error));
        return;
    }
    const bool otherDevice = state.range(0) == 1;
    static int renames = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("Nom %1").arg(++renames);
        bool replied = false;
        QElapsedTimer timer;
        timer.start();
        send(devices.writer->api, HierarchyWrite::updateProject(devices.project, {.name = name}, {}), devices.project,
             [&](const WriteReply&) { replied = true; });
        if (!waitFor([&] { return replied; })) {
            state.SkipWithError("no reply");
            return;
        }
        const qint64 reply = timer.nsecsElapsed();
        if (!waitFor([&] { return devices.reader->firstName() == name && !devices.reader->page.loading(); })) {
            state.SkipWithError("the other device did not show the change");
            return;
        }
        state.SetIterationTime(double(otherDevice ? timer.nsecsElapsed() : reply) / 1e9);
    }
}

} // namespace

BENCHMARK(renameReachesTheOtherDevice)
    ->Name("rename")
    ->ArgName("other_device_page")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->Apply(BenchSupport::reportSpread);

int main(int argc, char** argv)
{
    return BenchSupport::runInGuiApplication(argc, argv);
}
