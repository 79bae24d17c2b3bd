// Frames of the reports page with the software renderer, over a local store of 1,000
// projects, 10,000 sections and 100,000 tasks:
// - "values_to_frame": pulling the page down recomputes its three providers; the time from
//   the moment the last of them holds its value until the page, having taken the values in,
//   is polished and drawn into an image (goal: 50 ms);
// - "longest_frame": the longest time the UI thread is kept from its event loop from the
//   pull until 300 ms after that frame (goal: 16 ms).
// Reported in milliseconds.
#include "frame_probe.h"

#include "app/app_context.h"
#include "widgets/frame/sliced_incubation_controller.h"
#include "core/async_provider.h"
#include "data/database/schema.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"
#include "providers/dashboard_stats.h"
#include "providers/project_stats.h"
#include "screens/dashboard/reports_view_model.h"
#include "support/sqlite_file.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// 1,000 projects, ten sections each (the last one done) and ten tasks per section.
const QStringList kStore{
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                   "INSERT INTO Project SELECT i, 'Projet ' || i, '', 4282090230, 1750000000000 - i, 0 FROM n"),
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                   "INSERT INTO Section SELECT i, (i - 1) / 10 + 1, CASE WHEN i % 10 = 0 THEN 'Terminé' "
                   "ELSE 'Étape' END, 0, 'inbox', i % 10 FROM n"),
    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                   "INSERT INTO Task SELECT i, (i - 1) / 10 + 1, (i - 1) / 100 + 1, 'Tâche ' || i, '', '', '', "
                   "NULL, i % 10, i, i FROM n"),
};

struct ReportsWindow {
    QTemporaryDir dataDir;
    std::unique_ptr<AppContext> context;
    SlicedIncubationController incubation;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;
    ReportsViewModel* reports = nullptr;

    ReportsWindow()
    {
        PlatformAdapters adapters;
        adapters.preferences = std::make_shared<MemoryPreferenceStore>();
        adapters.credentials = std::make_shared<MemoryCredentialStore>();
        adapters.clock = std::make_shared<SystemClock>();
        adapters.dataDir = dataDir.path();
        context = std::make_unique<AppContext>(std::move(adapters));
        bool opened = false;
        context->databaseProvider()->read(nullptr, [&](const auto& result) { opened = result.ok(); });
        if (!FrameProbe::waitFor([&] { return opened; }))
            qFatal("the local store did not open");
        SqliteFile::execute(context->adapters().dataDir + QLatin1Char('/') + QString::fromLatin1(Schema::kFileName), kStore);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        context->attachTo(&engine);
        // As the root view does: asynchronous pages are built a slice at a time.
        engine.setIncubationController(&incubation);

        QQmlComponent component(&engine);
        component.setData("import Plenora\nReportsScreen {}", QUrl(QStringLiteral("qrc:/ReportsBench.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.resize(1280, 800);
        root->setSize(window.size());
        window.show();
        reports = root->findChild<ReportsViewModel*>();
        if (!reports || !FrameProbe::waitFor([&] { return settled(); }, 60'000))
            qFatal("the reports page did not load");
        if (reports->progressRows()->count() != 5 || reports->totalTasks() != QLatin1String("100000"))
            qFatal("the reports page does not show the store");
        FrameProbe::run(300);
    }

    ~ReportsWindow()
    {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    bool settled() const
    {
        return context->projectsProvider()->hasValue() && context->projectStatsProvider()->hasValue()
               && context->dashboardStatsProvider()->hasValue();
    }

};

ReportsWindow* g_window = nullptr;

void pullToRefresh(benchmark::State& state)
{
    ReportsWindow& page = *g_window;
    std::vector<double> toFrame;
    std::vector<double> longest;
    for (auto _ : state) {
        QElapsedTimer clock;
        double lastFree = 0;
        double worst = 0;
        double valuesAt = -1;
        double frameAt = -1;
        QTimer probe;
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const double now = clock.nsecsElapsed() / 1e6;
            worst = std::max(worst, now - lastFree);
            lastFree = now;
        });
        // The moment the last provider settles; then, once the page has taken the values in,
        // the page polished and drawn into an image, as the next frame would draw it (the
        // offscreen platform shows no frames of its own while nothing animates).
        const auto noteValues = [&] {
            if (valuesAt >= 0 || !page.settled())
                return;
            valuesAt = clock.nsecsElapsed() / 1e6;
            QTimer::singleShot(0, &page.window, [&] {
                if (page.window.grabWindow().isNull())
                    qFatal("the page could not be drawn");
                frameAt = clock.nsecsElapsed() / 1e6;
            });
        };
        QMetaObject::Connection watches[] = {
            QObject::connect(page.context->projectsProvider(), &AsyncProviderBase::stateChanged, noteValues),
            QObject::connect(page.context->projectStatsProvider(), &AsyncProviderBase::stateChanged, noteValues),
            QObject::connect(page.context->dashboardStatsProvider(), &AsyncProviderBase::stateChanged, noteValues),
        };
        clock.start();
        probe.start();
        page.reports->refresh();
        if (!FrameProbe::waitFor([&] { return frameAt >= 0; }))
            qFatal("the refreshed page was never drawn");
        FrameProbe::run(300);
        probe.stop();
        for (const QMetaObject::Connection& watch : watches)
            QObject::disconnect(watch);
        toFrame.push_back(frameAt - valuesAt);
        longest.push_back(worst);
        state.SetIterationTime((frameAt - valuesAt) / 1000.0);
    }
    std::sort(toFrame.begin(), toFrame.end());
    std::sort(longest.begin(), longest.end());
    state.counters["values_to_frame_ms_max"] = toFrame.back();
    state.counters["values_to_frame_ms_median"] = toFrame[toFrame.size() / 2];
    state.counters["longest_frame_ms"] = longest.back();
    state.counters["median_longest_frame_ms"] = longest[longest.size() / 2];
}
BENCHMARK(pullToRefresh)
    ->Name("reports_1000_projects_100000_tasks/pull_to_refresh")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The software renderer: frame costs without a GPU, the same on every machine.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ReportsWindow window;
    g_window = &window;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
