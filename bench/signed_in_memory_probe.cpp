// The application's memory once signed in, for signed_in_memory_bench.sh: the start-up of
// main() (real platform adapters over the given folders, the given server), the login page,
// then the session the login page would open with the given token, the home page and the
// project list. Prints one line of figures:
//   login=MiB home=MiB list=MiB peak=MiB home_longest_ms=ms list_longest_ms=ms
//   reload_longest_ms=ms threads=N replica_file=MiB
// where each page's memory is read SETTLE ms after its data is shown, peak is the highest
// resident memory from the opening of the home page to the end (the sign-in before it hashes
// the password with a large transient buffer of its own), and *_longest_ms the longest time
// the UI thread was kept from its event loop while that page was built and loaded (no frame
// can be drawn meanwhile); reload_longest_ms is that time while the project list, already
// built, loads its projects again (F5): the reply alone fetched, read and shown.
// With --without-replica the session is opened without the account's address, which is what
// names the account's replica: the pages' replies are then kept in none (the client as it
// was before it kept one), the yardstick of the replica's memory.
//
//   signed_in_memory_probe --server URL --token TOKEN --projects N --config-dir D --data-dir D
//                          [--settle MS] [--without-replica]
#include "app/app_context.h"
#include "services/hierarchy_repository.h"
#include "app/app_startup.h"
#include "shell/navigator.h"
#include "app/platform_setup.h"
#include "frame_probe.h"
#include "providers/access_code_notifier.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/dashboard/stat_card_row.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// A field of /proc/self/status in MiB (or as a count for "Threads").
double status(const char* field)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(field)) {
            const double value = line.mid(qstrlen(field)).simplified().split(' ').value(0).toDouble();
            return qstrcmp(field, "Threads:") == 0 ? value : value / 1024;
        }
    }
    return -1;
}

// Starts the peak of resident memory afresh from the current figure.
void resetPeak()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "signed_in_memory_probe: %s\n", what);
    std::exit(1);
}

template <typename T>
T* find(QQuickWindow* window, const char* objectName)
{
    return window->findChild<T*>(QString::fromLatin1(objectName));
}

} // namespace

int main(int argc, char* argv[])
{
    AppStartup::configureApplication();
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    for (const char* name : {"server", "token", "projects", "config-dir", "data-dir", "settle"})
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringLiteral("without-replica")));
    parser.process(app);
    const bool withReplica = !parser.isSet(QStringLiteral("without-replica"));
    const int projects = parser.value(QStringLiteral("projects")).toInt();
    const int settle = parser.isSet(QStringLiteral("settle")) ? parser.value(QStringLiteral("settle")).toInt() : 3000;

    StartupOptions options;
    options.serverUrl = QUrl(parser.value(QStringLiteral("server")));
    options.configDir = parser.value(QStringLiteral("config-dir"));
    options.dataDir = parser.value(QStringLiteral("data-dir"));
    AppStartup startup(makePlatformAdapters(options));
    startup.start();
    QQuickWindow* window = startup.window();
    if (!window)
        fail("no window");
    AppContext& context = startup.context();
    Navigator& navigator = *context.navigator();
    const auto pageSettled = [&](Routes::Route page) {
        auto* stack = find<QQuickItem>(window, "rootStack");
        return navigator.currentRoute() == page && stack && !stack->property("busy").toBool();
    };

    if (!FrameProbe::waitFor([&] { return pageSettled(Routes::Login); }))
        fail("no login page");
    FrameProbe::run(settle);
    const double login = status("VmRSS:");

    // What the login page does once the server has accepted the password.
    bool registered = false;
    context.accessCodeProvider()->registerUser(parser.value(QStringLiteral("token")), QStringLiteral("banc-d-essai"),
                                               withReplica ? QStringLiteral("banc@example.org") : QString(),
                                               QStringLiteral("Banc d'essai"), &app, [&](bool ok) { registered = ok; });
    if (!FrameProbe::waitFor([&] { return registered; }))
        fail("no session");

    FrameProbe::run(settle);
    resetPeak();
    const auto homeShown = [&] {
        auto* model = find<DashboardContentViewModel>(window, "dashboardModel");
        return pageSettled(Routes::Dashboard) && model && !model->loading()
               && model->projects()->count() == std::min(projects, DashboardContentViewModel::kShownProjects)
               && model->statCards()->count() > 0
               && model->statCards()->row<StatCardRow>(0).value.toInt() == projects;
    };
    const double homeLongest = FrameProbe::longestFrameOf([&] { navigator.resetTo(Routes::Dashboard); }, homeShown);
    FrameProbe::run(settle);
    const double home = status("VmRSS:");

    const auto listShown = [&] {
        auto* model = find<ProjectListViewModel>(window, "projectListModel");
        return model && !model->loading() && model->projects()->rowCount() == std::min(projects, 10)
               && (projects > 0 || model->empty());
    };
    const double listLongest = FrameProbe::longestFrameOf(
        [&] { QMetaObject::invokeMethod(find<QObject>(window, "shellModel"), "select", Q_ARG(int, 1)); }, listShown);
    FrameProbe::run(settle);
    const double list = status("VmRSS:");
    const double peak = status("VmHWM:");

    auto* listModel = find<ProjectListViewModel>(window, "projectListModel");
    bool reloading = false;
    const double reloadLongest = FrameProbe::longestFrameOf(
        [&] {
            listModel->reload();
            reloading = listModel->loading();
        },
        [&] { return !listModel->loading() && listShown(); });
    if (!reloading && projects > 0)
        fail("the list did not reload");

    // The replica's file and its write-ahead log, to show it holds the pages' data.
    const QString replica = context.hierarchyRepository()->replicaPath();
    if (withReplica == replica.isEmpty())
        fail(withReplica ? "no replica was opened" : "a replica was opened");
    const double replicaMiB =
        replica.isEmpty() ? 0 : double(QFileInfo(replica).size() + QFileInfo(replica + QStringLiteral("-wal")).size()) / (1 << 20);

    std::printf("login=%.1f home=%.1f list=%.1f peak=%.1f home_longest_ms=%.1f list_longest_ms=%.1f "
                "reload_longest_ms=%.1f threads=%.0f replica_file=%.1f\n",
                login, home, list, peak, homeLongest, listLongest, reloadLongest, status("Threads:"), replicaMiB);
    return 0;
}
