// Frames of the project pages with the software renderer, their data served on loopback by
// the tests' scripted server:
// - typing "numéro 12" into the project list's search field, then erasing it, with 10,000
//   projects loaded: the longest frame of each keystroke (the key event, the filtering and
//   sorting, the cards that change and every frame of the next 100 ms);
// - opening a project with 1,000 actions in the page frame, as the list does, in the app's
//   page stack with its transitions: the longest frame from the push until 300 ms after the
//   rows show ("until_rows_shown", which holds the decoding of the reply on the UI thread),
//   and with the reply withheld ("page_only": the frame and the page alone, data loading
//   excluded); closing the page again, until it is destroyed, is reported apart
//   ("closing_...").
// Reported in milliseconds; the goal is 16 ms.
#include "frame_probe.h"

#include "app/app_context.h"
#include "shell/navigator.h"
#include "widgets/frame/sliced_incubation_controller.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/projects/item_detail_view_model.h"
#include "support/fake_http_server.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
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

constexpr qint64 kProjectId = 1;
constexpr qint64 kWithheldProjectId = 2;

using Json = nlohmann::ordered_json;

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QByteArray envelope(const char* key, Json value)
{
    return QByteArray::fromStdString(Json{{"status", 200}, {"data", {{key, std::move(value)}}}}.dump());
}

QByteArray projectsReply(int count)
{
    Json projects = Json::array();
    for (int i = 1; i <= count; ++i) {
        projects.push_back({
            {"id", i},
            {"name", utf8(QStringLiteral("Projet numéro %1").arg(i))},
            {"description", utf8(QStringLiteral("Refonte du site et des supports %1").arg(i % 97))},
            {"type", "general"},
            {"color", "#3B82F6"},
            {"status", i % 3 == 0 ? "completed" : "in_progress"},
            {"progress", (i * 37) % 101},
            {"created_at", utf8(QStringLiteral("2025-06-%1T10:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')))},
        });
    }
    return envelope("projects", std::move(projects));
}

QByteArray projectReply(int actions)
{
    Json list = Json::array();
    for (int i = 1; i <= actions; ++i) {
        list.push_back({
            {"id", 1000 + i},
            {"name", utf8(QStringLiteral("Action %1").arg(i))},
            {"status", i % 4 == 0 ? "completed" : "pending"},
            {"progress", i % 101},
            {"sub_actions", Json::array({{{"id", i}}})},
        });
    }
    return envelope("project", {{"id", kProjectId}, {"name", "Refonte"}, {"progress", 40}, {"actions", std::move(list)}});
}

// The pages of the root view (a stack that follows the Navigator, starting on the shell with
// the project list) in a 1280 × 800 window, over in-memory stores and the scripted server.
struct PagesWindow {
    FakeHttpServer server;
    QTemporaryDir dataDir;
    std::unique_ptr<AppContext> context;
    SlicedIncubationController incubation;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> root;

    PagesWindow()
    {
        server.always("GET", QStringLiteral("/api/projects"), FakeHttpServer::Reply::json(200, projectsReply(10'000)));
        server.always("GET", QStringLiteral("/api/projects/%1").arg(kProjectId),
                      FakeHttpServer::Reply::json(200, projectReply(1'000)));
        server.always("GET", QStringLiteral("/api/projects/%1").arg(kWithheldProjectId),
                      FakeHttpServer::Reply::neverAnswer());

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

        // The app's own page stack and transitions, on the shell as after signing in.
        context->navigator()->resetTo(Routes::Dashboard);
        QQmlComponent component(&engine);
        component.setData("import Plenora\nPageStack {}", QUrl(QStringLiteral("qrc:/PagesBench.qml")));
        root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
        root->setParentItem(window.contentItem());
        window.resize(1280, 800);
        root->setSize(window.size());
        window.show();
        FrameProbe::run(300);
        root->findChild<QObject*>(QStringLiteral("shellModel"))->setProperty("currentIndex", 1);
        ProjectListViewModel* list = nullptr;
        const bool loaded = FrameProbe::waitFor([&] {
            list = root->findChild<ProjectListViewModel*>();
            return list && !list->loading();
        });
        if (!loaded || list->projects()->filteredCount() != 10'000)
            qFatal("the project list did not load its 10,000 projects");
        FrameProbe::run(300);
    }

    ~PagesWindow()
    {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

};

PagesWindow* g_pages = nullptr;

// One key at a time into the focused search field, then back to empty; each keystroke is
// one sample.
void typeInTheSearchField(benchmark::State& state)
{
    PagesWindow& pages = *g_pages;
    QQuickItem* field = nullptr;
    for (QQuickItem* item : pages.root->findChildren<QQuickItem*>()) {
        if (item->objectName() == QLatin1String("projectSearch"))
            field = item;
    }
    if (!field)
        qFatal("no search field");
    field->forceActiveFocus();
    const QString typed = QStringLiteral("numéro 12");
    std::vector<double> longest;
    const auto key = [&](Qt::Key code, const QString& text) {
        const double ms = FrameProbe::longestFrameOf(
            [&] {
                QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
                QCoreApplication::sendEvent(&pages.window, &press);
            },
            [] { return true; }, 100);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QCoreApplication::sendEvent(&pages.window, &release);
        longest.push_back(ms);
        return ms;
    };
    for (auto _ : state) {
        double iteration = 0;
        for (const QChar character : typed) {
            const Qt::Key code = character.unicode() < 0x80 ? Qt::Key(character.toUpper().unicode()) : Qt::Key_unknown;
            iteration = std::max(iteration, key(code, QString(character)));
        }
        if (field->property("text").toString() != typed)
            qFatal("the keys did not reach the search field");
        for (qsizetype i = 0; i < typed.size(); ++i)
            iteration = std::max(iteration, key(Qt::Key_Backspace, QString()));
        state.SetIterationTime(iteration / 1000.0);
    }
    if (!field->property("text").toString().isEmpty())
        qFatal("the search field was not emptied");
    FrameProbe::report(state, longest);
}
BENCHMARK(typeInTheSearchField)
    ->Name("project_list_10000/keystroke_in_search")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The project page pushed in its frame over the shell, as the list opens it; popped again
// between samples.
void openProject(benchmark::State& state, qint64 id)
{
    PagesWindow& pages = *g_pages;
    Navigator* navigator = pages.context->navigator();
    const DetailFrameArguments frame = ItemDetailViewModel::frameFor(HierarchyLevel::Project, id, QStringLiteral("Refonte"),
                                                            QColor::fromRgba(0xFF3B82F6),
                                                            {"Accueil", "Projets", "Refonte"});
    const auto currentItem = [&] { return pages.root->property("currentItem").value<QQuickItem*>(); };
    const auto shownPage = [&]() -> ItemDetailViewModel* {
        QQuickItem* page = currentItem();
        return page ? page->findChild<ItemDetailViewModel*>() : nullptr;
    };
    std::vector<double> longest;
    std::vector<double> closing;
    for (auto _ : state) {
        const double ms = FrameProbe::longestFrameOf(
            [&] { navigator->push(Routes::DetailFrame, frame); },
            [&] {
                ItemDetailViewModel* page = shownPage();
                return page && (id == kWithheldProjectId || (!page->loading() && page->rows()->count() == 10));
            },
            300);
        if (id == kProjectId && shownPage()->rows()->filteredCount() != 1'000)
            qFatal("the project page did not show its 1,000 actions");
        state.SetIterationTime(ms / 1000.0);
        longest.push_back(ms);
        // Closing the page is measured apart, until the page is destroyed, so that the next
        // sample does not hold the destruction of this one.
        QPointer<QQuickItem> page = currentItem();
        closing.push_back(FrameProbe::longestFrameOf([&] { navigator->pop(); }, [&] { return page.isNull(); }, 100));
        FrameProbe::run(300);
    }
    FrameProbe::report(state, longest);
    FrameProbe::report(state, closing, "closing_");
}
BENCHMARK_CAPTURE(openProject, until_rows_shown, kProjectId)
    ->Name("project_1000_actions/open_until_rows_shown")
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(openProject, page_only, kWithheldProjectId)
    ->Name("project_1000_actions/open_page_only")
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
    PagesWindow pages;
    g_pages = &pages;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
