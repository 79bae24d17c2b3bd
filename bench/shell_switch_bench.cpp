// Frames of the main shell with the software renderer: for each page, the longest frame of
// a switch to it (the event that selects the page, the building of the page and every frame
// of the next 300 ms), the same for the theme settings page opened over the shell, and for
// a switch of dark mode on the theme page. Reported in milliseconds; the goal is 16 ms.
#include "frame_probe.h"

#include "app/app_context.h"
#include "widgets/frame/sliced_incubation_controller.h"
#include "platform/memory_credential_store.h"
#include "platform/memory_preference_store.h"
#include "providers/theme_provider.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/QQmlExtensionPlugin>

#include <benchmark/benchmark.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// The shell in a 1280 × 800 window over a registry of in-memory stores.
struct ShellWindow {
    QTemporaryDir dataDir;
    std::unique_ptr<AppContext> context;
    SlicedIncubationController incubation;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQuickItem> shell;
    QObject* shellModel = nullptr;

    ShellWindow()
    {
        PlatformAdapters adapters;
        adapters.preferences = std::make_shared<MemoryPreferenceStore>();
        adapters.credentials = std::make_shared<MemoryCredentialStore>();
        adapters.clock = std::make_shared<SystemClock>();
        adapters.dataDir = dataDir.path();
        context = std::make_unique<AppContext>(std::move(adapters));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        context->attachTo(&engine);
        // As the root view does: asynchronous pages are built a slice at a time.
        engine.setIncubationController(&incubation);
        shell.reset(create("DashboardScreen {}"));
        shell->setParentItem(window.contentItem());
        window.resize(1280, 800);
        shell->setSize(window.size());
        window.show();
        shellModel = shell->findChild<QObject*>(QStringLiteral("shellModel"));
        FrameProbe::run(500);
    }

    ~ShellWindow()
    {
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QQuickItem* create(const QByteArray& qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Plenora\n" + qml, QUrl(QStringLiteral("qrc:/ShellBench.qml")));
        auto* item = qobject_cast<QQuickItem*>(component.create());
        if (!item)
            qFatal("%s", qPrintable(component.errorString()));
        return item;
    }

};

// Built in main() once the application exists; shared by every benchmark.
ShellWindow* g_shell = nullptr;

ShellWindow* shellWindow()
{
    return g_shell;
}

// Home (or, for the home page, projects) → page `index` of the shell; the page's own data (if any) loads after the frame.
void switchShellPage(benchmark::State& state)
{
    ShellWindow* ui = shellWindow();
    const int index = int(state.range(0));
    std::vector<double> longest;
    const int from = index == 0 ? 1 : 0;
    for (auto _ : state) {
        ui->shellModel->setProperty("currentIndex", from);
        FrameProbe::run(150);
        const double ms = FrameProbe::longestFrameOf([&] { ui->shellModel->setProperty("currentIndex", index); });
        state.SetIterationTime(ms / 1000.0);
        longest.push_back(ms);
    }
    FrameProbe::report(state, longest);
}
BENCHMARK(switchShellPage)->DenseRange(0, 7)->ArgName("page")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The theme settings page opened over the shell, as from the top bar's menu.
void openThemeSettingsOverTheShell(benchmark::State& state)
{
    ShellWindow* ui = shellWindow();
    std::vector<double> longest;
    for (auto _ : state) {
        std::unique_ptr<QQuickItem> page;
        const double ms = FrameProbe::longestFrameOf([&] {
            page.reset(ui->create("ThemeSettingsScreen { showBackButton: true }"));
            page->setParentItem(ui->window.contentItem());
            page->setSize(ui->window.size());
        });
        state.SetIterationTime(ms / 1000.0);
        longest.push_back(ms);
        page.reset();
        FrameProbe::run(50);
    }
    FrameProbe::report(state, longest);
}
BENCHMARK(openThemeSettingsOverTheShell)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Light → dark → light from the rail's switch while the theme page is shown: the window
// theme animates over 200 ms.
void toggleDarkModeOnTheThemePage(benchmark::State& state)
{
    ShellWindow* ui = shellWindow();
    ui->shellModel->setProperty("currentIndex", 4);
    FrameProbe::run(100);
    ThemeNotifier* theme = ui->context->themeProvider();
    std::vector<double> longest;
    for (auto _ : state) {
        const double ms = FrameProbe::longestFrameOf([&] { theme->toggleDarkMode(); });
        state.SetIterationTime(ms / 1000.0);
        longest.push_back(ms);
    }
    FrameProbe::report(state, longest);
}
BENCHMARK(toggleDarkModeOnTheThemePage)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The software renderer: frame costs without a GPU, the same on every machine.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ShellWindow shell;
    g_shell = &shell;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
