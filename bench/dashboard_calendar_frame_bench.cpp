// Frames of the home page and the calendar page with the software renderer, their data
// served on loopback by the tests' scripted server, in one 1280 × 800 window each:
// - the calendar page on a month holding 3,000 tasks (about a hundred a day): the longest
//   frame from the reload until the month is drawn ("month_reply_to_drawn": the reply's
//   decoding, the cells and their dots, and the next frames), and the longest frame of each
//   change of the selected day with the arrow keys (the day's hundred rows replace the last);
// - the home page with 1,000 projects and 500 upcoming tasks: the longest frame from the
//   reload until the content is drawn, the last of the three replies included.
// Reported in milliseconds; the goals are 50 ms (month), 16 ms (day change), 30 ms (home).
#include "frame_probe.h"

#include "app/app_context.h"
#include "widgets/frame/sliced_incubation_controller.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"
#include "screens/calendar/project_calendar_view_model.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "support/fake_http_server.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

const QDate kToday = QDate::currentDate();

using Json = nlohmann::ordered_json;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QByteArray envelope(Json data)
{
    return QByteArray::fromStdString(Json{{"status", 200}, {"data", std::move(data)}}.dump());
}

Json task(int id, const QDate& day)
{
    const Json project{{"id", 1 + id % 20}, {"name", utf8(QStringLiteral("Projet %1").arg(1 + id % 20))}, {"color", "#8B5CF6"}};
    return Json{
        {"id", id},
        {"name", utf8(QStringLiteral("Tâche numéro %1").arg(id))},
        {"status", id % 3 == 0 ? "completed" : "pending"},
        {"due_date", utf8(day.toString(Qt::ISODate))},
        {"sub_action", {{"id", id / 10}, {"name", "Lot"}, {"action", {{"id", id / 100}, {"project", project}}}}},
    };
}

// 3,000 tasks spread over the days of the current month.
QByteArray calendarReply()
{
    const QDate first(kToday.year(), kToday.month(), 1);
    QList<Json> days(first.daysInMonth(), Json::array());
    for (int id = 1; id <= 3000; ++id)
        days[id % first.daysInMonth()].push_back(task(id, first.addDays(id % first.daysInMonth())));
    Json byDate = Json::object();
    for (int day = 0; day < days.size(); ++day)
        byDate[utf8(first.addDays(day).toString(Qt::ISODate))] = std::move(days[day]);
    return envelope({{"tasks_by_date", std::move(byDate)}});
}

QByteArray upcomingReply()
{
    Json tasks = Json::array();
    for (int id = 1; id <= 500; ++id)
        tasks.push_back(task(id, kToday.addDays(id % 30)));
    return envelope({{"upcoming_tasks", std::move(tasks)}, {"overdue_tasks", Json::array()}});
}

QByteArray projectsReply()
{
    Json projects = Json::array();
    for (int i = 1; i <= 1000; ++i) {
        projects.push_back({{"id", i},
                            {"name", utf8(QStringLiteral("Projet numéro %1").arg(i))},
                            {"color", "#3B82F6"},
                            {"status", "in_progress"},
                            {"progress", (i * 37) % 101},
                            {"actions", Json::array({{{"id", i}}})}});
    }
    return envelope({{"projects", std::move(projects)}});
}

QByteArray statsReply()
{
    return envelope({{"stats", {{"total_projects", 1000}, {"total_tasks", 3000}, {"overdue_tasks", 12}}}});
}

// One page in a 1280 × 800 window over in-memory stores and the scripted server.
struct PageWindow {
    FakeHttpServer server;
    QTemporaryDir dataDir;
    std::unique_ptr<AppContext> context;
    SlicedIncubationController incubation;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    explicit PageWindow(const QByteArray& page)
    {
        using Reply = FakeHttpServer::Reply;
        server.always("GET", QStringLiteral("/api/dashboard/calendar"), Reply::json(200, calendarReply()));
        server.always("GET", QStringLiteral("/api/dashboard/upcoming"), Reply::json(200, upcomingReply()));
        server.always("GET", QStringLiteral("/api/dashboard/stats"), Reply::json(200, statsReply()));
        server.always("GET", QStringLiteral("/api/projects"), Reply::json(200, projectsReply()));

        PlatformAdapters adapters;
        adapters.preferences = std::make_shared<MemoryPreferenceStore>();
        adapters.credentials = std::make_shared<MemoryCredentialStore>();
        adapters.clock = std::make_shared<SystemClock>();
        adapters.dataDir = dataDir.path();
        adapters.serverBaseUrl = server.baseUrl();
        context = std::make_unique<AppContext>(std::move(adapters));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        context->attachTo(&engine);
        // As the root view does: asynchronous pages are built a slice at a time.
        engine.setIncubationController(&incubation);

        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Plenora\n" + page + " { anchors.fill: parent }",
                          QUrl(QStringLiteral("qrc:/PageBench.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.resize(1280, 800);
        root->setSize(window.size());
        window.show();
    }

    ~PageWindow()
    {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename ViewModel>
    ViewModel* model() const
    {
        return root->findChild<ViewModel*>();
    }

};

template <typename ViewModel>
void reloadUntilDrawn(benchmark::State& state, const QByteArray& page)
{
    PageWindow window(page);
    ViewModel* model = window.model<ViewModel>();
    if (!FrameProbe::waitFor([&] { return !model->loading(); }))
        qFatal("the page did not load");
    FrameProbe::run(300);
    std::vector<double> longest;
    for (auto _ : state) {
        const double ms = FrameProbe::longestFrameOf([&] { model->reload(); }, [&] { return !model->loading(); }, 100);
        if (!model->error().isEmpty())
            qFatal("%s", qPrintable(model->error()));
        state.SetIterationTime(ms / 1000.0);
        longest.push_back(ms);
    }
    FrameProbe::report(state, longest);
}

void calendarMonth(benchmark::State& state)
{
    reloadUntilDrawn<ProjectCalendarViewModel>(state, "ProjectCalendarScreen");
}
BENCHMARK(calendarMonth)
    ->Name("calendar_3000_tasks/month_reply_to_drawn")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

// The arrow keys on the month grid: each move selects the next day and lists its tasks.
void calendarDayChange(benchmark::State& state)
{
    PageWindow window("ProjectCalendarScreen");
    auto* model = window.model<ProjectCalendarViewModel>();
    if (!FrameProbe::waitFor([&] { return !model->loading(); }))
        qFatal("the page did not load");
    QQuickItem* grid = nullptr;
    for (QQuickItem* item : window.root->findChildren<QQuickItem*>()) {
        if (item->objectName() == QLatin1String("calendarGrid"))
            grid = item;
    }
    grid->forceActiveFocus();
    FrameProbe::run(300);
    const QDate first = model->month();
    std::vector<double> longest;
    for (auto _ : state) {
        // From the 2nd, one press of the right arrow per sample along the next eighteen days.
        model->choose(model->days()->indexOf(first.addDays(1)));
        FrameProbe::run(100);
        double iteration = 0;
        for (int step = 0; step < 18; ++step) {
            const double ms = FrameProbe::longestFrameOf(
                [&] {
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                    QCoreApplication::sendEvent(&window.window, &press);
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
                    QCoreApplication::sendEvent(&window.window, &release);
                },
                [] { return true; }, 50);
            longest.push_back(ms);
            iteration = std::max(iteration, ms);
        }
        if (model->selectedDate() != first.addDays(19))
            qFatal("the keys did not move the selected day");
        if (model->dayTasks()->count() < 90)
            qFatal("the selected day does not list its tasks");
        state.SetIterationTime(iteration / 1000.0);
    }
    FrameProbe::report(state, longest);
}
BENCHMARK(calendarDayChange)
    ->Name("calendar_3000_tasks/select_next_day")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void dashboard(benchmark::State& state)
{
    reloadUntilDrawn<DashboardContentViewModel>(state, "DashboardContent");
}
BENCHMARK(dashboard)
    ->Name("dashboard_1000_projects_500_tasks/replies_to_drawn")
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
