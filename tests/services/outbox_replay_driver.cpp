// A client process for outbox_replay_kill_test, which kills it (SIGKILL) while it sends its
// outbox and starts it again. The account's token comes in PLENORA_DRIVER_TOKEN.
//
//     outbox_replay_driver queue  <server> <data folder> <email>
//         With the server: reads the project list, creates "Maison" and its action "Cuisine".
//         Then, the server out of reach, records a fixed sequence of changes of every kind at
//         every level (children of items created offline among them) and prints
//         "pending <count>".
//     outbox_replay_driver replay <server> <data folder> <email>
//         Sends the outbox; once it is empty prints "refused <label>\t<message>" for each
//         refused change and exits 0 (1 when it cannot within 60 s).

#include "platform/clock.h"
#include "services/hierarchy_repository.h"
#include "services/hierarchy_write.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/refusing_url.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

#include <functional>
#include <optional>

namespace {

// Bounds each waitFor() call on its own, not the whole run: replay() alone can wait three times in
// a row.
constexpr int kTimeLimitMs = 60'000;

// One stream shared by the whole process. Lines are ended with Qt::endl, which flushes, so the
// parent process gets each one at once.
QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Returns the exit code, so a caller can leave with "return fail(...)". The text goes to stderr
// because the test compares stdout line by line.
int fail(const QString& why)
{
    QTextStream(stderr) << why << Qt::endl;
    return 1;
}

// Runs the event loop until done() holds, which lets the repository's callbacks arrive while the
// calling code stays sequential. The condition is tested first, so a callback that has already run
// costs no wait. False means the time limit passed.
bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > kTimeLimitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

class Driver {
public:
    Driver(const QUrl& server, const QString& dataDir, const QString& email)
        : m_api(&m_http, server), m_repository(&m_api, m_clock, dataDir)
    {
        // The token and the connection come before openAccount(), because opening starts the
        // sending: a synchronized signal emitted early would otherwise be missed.
        m_api.setApiToken(qEnvironmentVariable("PLENORA_DRIVER_TOKEN"));
        QObject::connect(&m_repository, &HierarchyRepository::synchronized, [this] { m_synchronized = true; });
        m_repository.openAccount(email);
    }

    int queue()
    {
        const std::optional<QList<HierarchyItem>> listed = projects();
        // A failed read (nullopt) and a list that already has projects both stop here.
        if (!listed || !listed->isEmpty())
            return fail(QStringLiteral("the account is not new"));
        if (!write(HierarchyWrite::createProject(NewProject{QStringLiteral("Maison")})))
            return 1;
        // A failed read becomes an empty list, for which idNamed() gives 0, so the check below
        // covers that case too.
        const qint64 house = idNamed(projects().value_or(QList<HierarchyItem>()), QStringLiteral("Maison"));
        if (house <= 0 || !write(HierarchyWrite::createItem(HierarchyLevel::Action, house, NewItem{QStringLiteral("Cuisine")})))
            return fail(QStringLiteral("the online items were not created"));
        const qint64 kitchen = idNamed(children(HierarchyLevel::Project, house), QStringLiteral("Cuisine"));
        if (kitchen <= 0)
            return fail(QStringLiteral("the online action is missing"));

        // The repository holds a pointer to this same m_api, so every later write goes through the
        // refusing address and has to be recorded instead of sent.
        m_api.setServerBaseUrl(refusingUrl());
        // Seven writes a round, two more in round 1 and one more in round 3, make 31; the three
        // after the loop bring the offline writes to 34. The test wants at least 30 queued.
        for (int i = 0; i < 4; ++i) {
            const QString project = QStringLiteral("Projet %1").arg(i);
            if (!write(HierarchyWrite::createProject(NewProject{project})))
                return 1;
            // The id is read back by name, as write() returns only success. This has to happen
            // before the rename to "... bis" further down.
            const qint64 projectId = idNamed(projects().value_or(QList<HierarchyItem>()), project);
            const QString action = QStringLiteral("Action %1").arg(i);
            // Results are ignored from here on: write() keeps any failure in m_failed, which is
            // checked once at the end.
            write(HierarchyWrite::createItem(HierarchyLevel::Action, projectId, NewItem{action}));
            const qint64 actionId = idNamed(children(HierarchyLevel::Project, projectId), action);
            const QString step = QStringLiteral("Étape %1").arg(i);
            write(HierarchyWrite::createItem(HierarchyLevel::SubAction, actionId, NewItem{step}));
            const qint64 stepId = idNamed(children(HierarchyLevel::Action, actionId), step);
            const QString first = QStringLiteral("Tâche %1.a").arg(i);
            const QString second = QStringLiteral("Tâche %1.b").arg(i);
            // The due day follows the round: i = 1 gives 2027-02-02, the date the test expects on
            // "Tâche 1.a".
            write(HierarchyWrite::createTask(stepId, NewTask{first, {}, QDate(2027, 2, 1 + i), {}}));
            write(HierarchyWrite::createTask(stepId, NewTask{second}));
            const QList<HierarchyItem> tasks = children(HierarchyLevel::SubAction, stepId);
            write(HierarchyWrite::complete(HierarchyLevel::Task, idNamed(tasks, first), first));
            write(HierarchyWrite::updateProject(projectId, ProjectChanges{project + QStringLiteral(" bis")}, project));
            // The order counts: the step is completed first and its second task reopened after, so
            // the test finds "Tâche 1.b" pending and "Tâche 1.a" still completed.
            if (i == 1) {
                write(HierarchyWrite::complete(HierarchyLevel::SubAction, stepId, step));
                write(HierarchyWrite::reopen(HierarchyLevel::Task, idNamed(tasks, second), second));
            }
            // Removes an action whose step and tasks were themselves created offline; the test
            // then expects "Projet 3 bis" to have no children.
            if (i == 3)
                write(HierarchyWrite::remove(HierarchyLevel::Action, actionId, action));
        }
        // The test has another device delete this action before the outbox is sent.
        write(HierarchyWrite::updateItem(HierarchyLevel::Action, kitchen, ItemChanges{QStringLiteral("Cuisine rénovée")},
                                         QStringLiteral("Cuisine")));
        write(HierarchyWrite::updateProject(house, ProjectChanges{QStringLiteral("Maison de campagne")}, {}));
        write(HierarchyWrite::createItem(HierarchyLevel::Action, house, NewItem{QStringLiteral("Garage")}));
        if (m_failed)
            return 1;
        out() << "pending " << m_repository.pendingCount() << Qt::endl;
        return 0;
    }

    int replay()
    {
        // The outbox goes out as the account opens (the repository was made with it): this
        // waits until it has been sent whole.
        std::optional<qsizetype> queued;
        m_repository.loadPendingChanges(nullptr, [&](const QList<OutboxEntry>& entries) { queued = entries.size(); });
        if (!waitFor([&] { return queued.has_value(); }))
            return fail(QStringLiteral("the outbox was not read"));
        // An outbox that was already empty needs no wait. Otherwise both conditions are needed,
        // since m_synchronized is never reset and so says nothing about what is still pending.
        if (*queued > 0 && !waitFor([&] { return m_synchronized && m_repository.pendingCount() == 0; }))
            return fail(QStringLiteral("the outbox was not sent"));
        std::optional<QList<RefusedChange>> refused;
        m_repository.loadRefusedChanges(nullptr, [&](const QList<RefusedChange>& list) { refused = list; });
        if (!waitFor([&] { return refused.has_value(); }))
            return fail(QStringLiteral("the refused changes were not read"));
        for (const RefusedChange& change : *refused)
            out() << "refused " << change.label << '\t' << change.message << Qt::endl;
        return 0;
    }

private:
    // Waits for the repository's answer to one change. A timeout and an error result are treated
    // alike: both set m_failed, which stays set for the rest of the run.
    bool write(const HierarchyWrite& change)
    {
        std::optional<ApiResult<WriteOutcome>> done;
        m_repository.write(change, nullptr, [&](const ApiResult<WriteOutcome>& result) { done = result; });
        if (!waitFor([&] { return done.has_value(); }) || !*done) {
            m_failed = true;
            fail(QStringLiteral("not recorded: %1").arg(change.label));
            return false;
        }
        return true;
    }

    // Gives nullopt for a timeout or a failed read, which keeps them apart from an account without
    // projects; queue() relies on that difference.
    std::optional<QList<HierarchyItem>> projects()
    {
        std::optional<ApiResult<QList<HierarchyItem>>> read;
        m_repository.getProjects(nullptr, [&](const ApiResult<QList<HierarchyItem>>& result) { read = result; });
        if (!waitFor([&] { return read.has_value(); }) || !*read)
            return std::nullopt;
        return read->value();
    }

    // A timeout, an error and a missing item all give an empty list, so a lookup in it with
    // idNamed() ends in 0.
    QList<HierarchyItem> children(HierarchyLevel level, qint64 id)
    {
        std::optional<ApiResult<std::optional<HierarchyItem>>> read;
        m_repository.getItem(level, id, nullptr, [&](const auto& result) { read = result; });
        if (!waitFor([&] { return read.has_value(); }) || !*read || !read->value())
            return {};
        return read->value()->children;
    }

    // The first item with that name wins, so names must differ among siblings. 0 stands for "not
    // found".
    static qint64 idNamed(const QList<HierarchyItem>& items, const QString& name)
    {
        for (const HierarchyItem& item : items) {
            if (item.name == name)
                return item.id;
        }
        return 0;
    }

    // Declaration order is construction order: m_api takes the address of m_http, and m_repository
    // takes m_api and m_clock, so each must come after what it uses. Destruction runs the other
    // way round.
    HttpExchange m_http;
    SystemClock m_clock;
    ProjectApiService m_api;
    HierarchyRepository m_repository;
    bool m_failed = false;
    bool m_synchronized = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Five counts the program name. The mode is checked before the Driver exists, because its
    // constructor already opens the account.
    if (args.size() != 5 || (args[1] != QLatin1String("queue") && args[1] != QLatin1String("replay")))
        return fail(QStringLiteral("usage: outbox_replay_driver queue|replay <server> <data folder> <email>"));
    Driver driver(QUrl(args[2]), args[3], args[4]);
    return args[1] == QLatin1String("queue") ? driver.queue() : driver.replay();
}
