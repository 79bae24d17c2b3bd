// The real clients against the real plenora-server: what the pages rely on, end to end.

#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/direct_write.h"
#include "support/plenora_server_process.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Also the right password in the lockout test, where it must be refused after five wrong ones.
const QString kPassword = QStringLiteral("motdepasse-1");
// Ten characters, the same length as the left(10) that cuts the due dates to their day before they
// are compared.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Waits for the callback of one request. No answer at all fails the test, so that a request
// expected to be refused cannot pass by timing out.
template <typename Response, typename Start>
std::optional<Response> awaitCallback(Start start)
{
    // Filled from the callback with a copy of the response. It stays empty until then, so a
    // refusal, which is also a response, is not mistaken for silence.
    std::optional<Response> received;
    // `start` gets the callback and makes the request with it; the wait then runs the event loop
    // that lets the reply come in.
    start([&](const Response& response) { received = response; });
    if (!QTest::qWaitFor([&] { return received.has_value(); }, 10000))
        QTest::qFail("no response within 10 s", __FILE__, __LINE__);
    return received;
}

// The result of one call of the project client; no answer at all is a failure.
template <typename T, typename Start>
ApiResult<T> await(Start start)
{
    // Turns silence into an error result, so callers have one type to look at. The failure has
    // already been recorded by awaitCallback, which matters for the tests that expect an error.
    return awaitCallback<ApiResult<T>>(start).value_or(Error{QStringLiteral("no response within 10 s")});
}

// The outcome of a call whose value is not looked at.
template <typename Start>
ApiResult<void> awaitDone(Start start)
{
    return await<void>(start);
}

using Item = std::optional<HierarchyItem>;
using Items = QList<HierarchyItem>;

// The item a getProject/getAction/getSubAction call read; a failure fails the test.
HierarchyItem itemOf(const ApiResult<Item>& read)
{
    // Separates a failed call, whose error is printed, from a reply without an item. Either way
    // the test is marked as failed and goes on with a default item.
    if (!read || !read.value()) {
        QTest::qFail(qPrintable(read ? QStringLiteral("no item in the reply") : read.error()), __FILE__, __LINE__);
        return {};
    }
    return *read.value();
}

// Returns a pointer into `items`, valid for as long as that list lives, or null when the id is
// absent.
const HierarchyItem* withId(const Items& items, qint64 id)
{
    const auto found = std::find_if(items.cbegin(), items.cend(), [id](const HierarchyItem& item) { return item.id == id; });
    return found == items.cend() ? nullptr : &*found;
}

// Gives the first match, or -1 when there is none. An item without a name matches no text, as an
// empty optional is not equal to a string.
qint64 idNamed(const Items& items, const QString& name)
{
    const auto found =
        std::find_if(items.cbegin(), items.cend(), [&](const HierarchyItem& item) { return item.name == name; });
    return found == items.cend() ? -1 : found->id;
}

// Keeps the order of the list, so comparing the result with expected ids checks their order and
// their number too.
QList<qint64> idsOf(const Items& items)
{
    QList<qint64> ids;
    for (const HierarchyItem& item : items)
        ids << item.id;
    return ids;
}

QList<qint64> idsOf(const QList<CalendarTask>& tasks)
{
    QList<qint64> ids;
    for (const CalendarTask& task : tasks)
        ids << task.id;
    return ids;
}

} // namespace

// A macro and not a function, because QVERIFY2 has to return from the test itself and report its
// line. The argument is evaluated once, into `checked`; that is needed since it is often a call
// that sends a request. The do/while makes it a single statement.
#define QVERIFY_SUCCESS(response)                                                                                      \
    do {                                                                                                               \
        const auto& checked = (response);                                                                              \
        QVERIFY2(checked.ok(), qPrintable(checked.ok() ? QString() : checked.error()));                                \
    } while (false)

// A change sent as the outbox sends it (under an idempotency key) is applied.
#define QVERIFY_APPLIED(change)                                                                                        \
    do {                                                                                                               \
        const WriteReply reply = (change);                                                                             \
        QVERIFY2(reply.outcome == WriteReply::Outcome::Applied, qPrintable(reply.message));                            \
    } while (false)

constexpr HierarchyLevel kAction = HierarchyLevel::Action;
constexpr HierarchyLevel kSubAction = HierarchyLevel::SubAction;
constexpr HierarchyLevel kTask = HierarchyLevel::Task;

// Works on AuthApiService and ProjectApiService directly, without a repository or replica.
// initTestCase starts the server once and checks signing in; then, before each test function, init
// registers a fresh user, signs m_api in as that user and builds the same small project, whose ids
// the members keep. Tests may therefore rename, complete or delete freely, and none depends on
// what another left behind. Each check reads the state back from the server instead of trusting
// the reply to the change.
class ProjectApiContractTest : public QObject {
    Q_OBJECT

private:
    std::optional<Result<SignIn>> registerUser(const QString& email, const QString& name)
    {
        // registerAccount reports with two arguments and awaitCallback takes one, so the field
        // errors are dropped here. initTestCase, which looks at them, makes the call itself.
        return awaitCallback<Result<SignIn>>(
            [&](auto done) {
                // `done` is captured by copy: the parameter it comes from is gone by the time the
                // reply arrives.
                m_auth->registerAccount(email, name, kPassword, kPassword, nullptr,
                                        [done](const Result<SignIn>& result, const FieldErrors&) { done(result); });
            });
    }

    // Takes the service as a parameter because it is also used for a second user's; the helpers
    // below read as the signed-in user of m_api.
    Items projects(ProjectApiService& api)
    {
        const ApiResult<Items> read = await<Items>([&](auto done) { api.getProjects(nullptr, done); });
        if (!read)
            QTest::qFail(qPrintable(read.error()), __FILE__, __LINE__);
        return read ? read.value() : Items();
    }
    // Asks the server at each call, as do action() and subAction(), so a result kept in a variable
    // does not follow later changes.
    HierarchyItem project() { return itemOf(await<Item>([&](auto done) { m_api->getProject(m_projectId, nullptr, done); })); }
    HierarchyItem action(qint64 id) { return itemOf(await<Item>([&](auto done) { m_api->getAction(id, nullptr, done); })); }
    // Returns the reply unjudged: some tests want the change applied, others want it refused.
    WriteReply write(const HierarchyWrite& change) { return sendDirectWrite(*m_api, change); }
    HierarchyItem subAction() { return itemOf(await<Item>([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); })); }

    PlenoraServerProcess m_server;
    // Declared before the two services, which hold a pointer to it, so that it is destroyed after
    // them.
    HttpExchange m_http;
    std::unique_ptr<AuthApiService> m_auth;
    std::unique_ptr<ProjectApiService> m_api;
    // Read once for the whole run, so the due dates written by init and the days the tests ask for
    // are counted from the same date.
    QDate m_today = QDate::currentDate();
    // Raised for each test function: the server keeps its accounts for the whole run, and a second
    // registration of the same email is refused.
    int m_users = 0;
    QString m_email; // the user of the running test function
    // This id and those below are set by init before each test function; -1 marks them as not
    // created yet.
    qint64 m_projectId = -1;
    qint64 m_actionIds[2] = {-1, -1};
    qint64 m_subActionId = -1;
    qint64 m_taskIds[3] = {-1, -1, -1}; // due in 3 days, in 10 days, 3 days ago

private slots:
    void initTestCase()
    {
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        // The services are built after start(), since they take the server's base URL.
        m_auth = std::make_unique<AuthApiService>(&m_http, m_server.baseUrl());
        m_api = std::make_unique<ProjectApiService>(&m_http, m_server.baseUrl());

        const std::optional<Result<SignIn>> registered = registerUser(QStringLiteral("ana@example.org"), QStringLiteral("Ana"));
        QVERIFY(registered.has_value());
        QVERIFY_SUCCESS(*registered);
        QVERIFY(registered->value().token.has_value());
        QCOMPARE(registered->value().userName, QStringLiteral("Ana"));

        std::optional<Result<SignIn>> loggedIn;
        m_auth->login(QStringLiteral("ana@example.org"), kPassword, nullptr, [&](const Result<SignIn>& r) { loggedIn = r; });
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn.has_value(), 10000);
        QVERIFY_SUCCESS(*loggedIn);
        // The login's token replaces nothing the later tests use: init sets the token of a new
        // user before each of them.
        QVERIFY(loggedIn->value().token.has_value() && !loggedIn->value().token->isEmpty());
        m_api->setApiToken(loggedIn->value().token);

        std::optional<Result<SignIn>> refused;
        // A wrong password has to come back as an answer with an error; the wait before the check
        // keeps silence from passing for it.
        m_auth->login(QStringLiteral("ana@example.org"), QStringLiteral("mauvais-mot"), nullptr,
                      [&](const Result<SignIn>& r) { refused = r; });
        QTRY_VERIFY_WITH_TIMEOUT(refused.has_value(), 10000);
        QVERIFY(!refused->ok());

        // A registration the server refuses names its fields; the client reads each message.
        std::optional<Result<SignIn>> refusedRegistration;
        FieldErrors fieldErrors;
        // Two fields are wrong at once: "court" has 5 characters where 8 are required, and the
        // email has been registered just above. Each must get its own message.
        m_auth->registerAccount(QStringLiteral("ana@example.org"), QStringLiteral("Ana"), QStringLiteral("court"),
                                QStringLiteral("court"), nullptr, [&](const Result<SignIn>& r, const FieldErrors& fields) {
                                    refusedRegistration = r;
                                    // Copied in the same callback as the result, so once the
                                    // result is there the fields are there too.
                                    fieldErrors = fields;
                                });
        QTRY_VERIFY_WITH_TIMEOUT(refusedRegistration.has_value(), 10000);
        QVERIFY(!refusedRegistration->ok());
        // The general message stands beside those of the fields. The check on the password only
        // looks for the required length in its text, and the one on the email only that there is a
        // message.
        QCOMPARE(refusedRegistration->error(), QStringLiteral("Les données envoyées ne sont pas valides."));
        QVERIFY2(fieldErrors.value(QStringLiteral("password")).contains(QStringLiteral("8 caractères")),
                 qPrintable(fieldErrors.value(QStringLiteral("password"))));
        QVERIFY(!fieldErrors.value(QStringLiteral("email")).isEmpty());
    }

    void aWholeHierarchyIsCreated()
    {
        // The project comes from init; this test reads it back level by level and compares what
        // was sent with what the pages would show.
        const Items listed = projects(*m_api);
        const HierarchyItem* created = withId(listed, m_projectId);
        QVERIFY(created);
        QCOMPARE(created->name, QStringLiteral("Refonte du site"));
        QCOMPARE(created->type, QStringLiteral("web"));
        QCOMPARE(created->color, QStringLiteral("#3B82F6"));
        QCOMPARE(created->estimatedEndDate, m_today.addDays(60).toString(kDateFormat));
        QCOMPARE(created->status, QStringLiteral("pending"));
        // The two actions; only direct children count, not the sub-action or the tasks below.
        QCOMPARE(created->childCount, 2);

        const HierarchyItem* firstAction = withId(project().children, m_actionIds[0]);
        QVERIFY(firstAction);
        QCOMPARE(firstAction->childCount, 1);
        QCOMPARE(idsOf(action(m_actionIds[0]).children), QList<qint64>{m_subActionId});

        const HierarchyItem sub = subAction();
        QCOMPARE(sub.description, QStringLiteral("Écrans"));
        QCOMPARE(sub.children.size(), 3);
        const HierarchyItem* first = withId(sub.children, m_taskIds[0]);
        QVERIFY(first);
        QCOMPARE(first->name, QStringLiteral("Tâche 1"));
        // Only the day is compared, so a time of day after it in the reply makes no difference.
        QCOMPARE(first->dueDate.value_or(QString()).left(10), m_today.addDays(3).toString(kDateFormat));
    }

    void completingAndReopeningFollowTheHierarchy()
    {
        // One task of three done: the sub-action above it moves to in progress at 33 percent.
        QVERIFY_APPLIED(write(HierarchyWrite::complete(kTask, m_taskIds[0], {})));
        HierarchyItem sub = subAction();
        QCOMPARE(withId(sub.children, m_taskIds[0])->status, QStringLiteral("completed"));
        QCOMPARE(sub.status, QStringLiteral("in_progress"));
        QCOMPARE(sub.progress, 33);

        // Completion goes downwards: the sub-action and its three tasks are completed with the
        // action, though two of the tasks were still open.
        QVERIFY_APPLIED(write(HierarchyWrite::complete(kAction, m_actionIds[0], {})));
        const HierarchyItem completed = action(m_actionIds[0]);
        QCOMPARE(completed.status, QStringLiteral("completed"));
        QCOMPARE(completed.progress, 100);
        QCOMPARE(completed.children.at(0).status, QStringLiteral("completed"));
        for (const HierarchyItem& task : subAction().children)
            QCOMPARE(task.status, QStringLiteral("completed"));

        // Reopening goes from the top down, and the first task is left out. That it is still
        // completed at the end shows that reopening an action or a sub-action does not reopen the
        // tasks under it.
        QVERIFY_APPLIED(write(HierarchyWrite::reopen(kAction, m_actionIds[0], {})));
        QVERIFY_APPLIED(write(HierarchyWrite::reopen(kSubAction, m_subActionId, {})));
        QVERIFY_APPLIED(write(HierarchyWrite::reopen(kTask, m_taskIds[1], {})));
        QVERIFY_APPLIED(write(HierarchyWrite::reopen(kTask, m_taskIds[2], {})));
        QVERIFY(action(m_actionIds[0]).status != QStringLiteral("completed"));
        sub = subAction();
        QVERIFY(sub.status != QStringLiteral("completed"));
        QCOMPARE(withId(sub.children, m_taskIds[0])->status, QStringLiteral("completed"));
        QCOMPARE(withId(sub.children, m_taskIds[1])->status, QStringLiteral("pending"));
        QCOMPARE(withId(sub.children, m_taskIds[2])->status, QStringLiteral("pending"));
    }

    void editsChangeOnlyWhatIsSentAndAnEmptyDescriptionClears()
    {
        // Only the name is given; the other fields stay unset, which means "leave as it is". The
        // description must still be the one from init.
        QVERIFY_APPLIED(write(HierarchyWrite::updateProject(m_projectId, {.name = QStringLiteral("Refonte 2025")}, {})));
        HierarchyItem edited = project();
        QCOMPARE(edited.name, QStringLiteral("Refonte 2025"));
        QCOMPARE(edited.description, QStringLiteral("Site vitrine"));

        // An empty string that is set differs from a field left unset: it asks for the description
        // to be cleared. The name, unset this time, must survive.
        QVERIFY_APPLIED(write(HierarchyWrite::updateProject(m_projectId, {.description = QString()}, {})));
        edited = project();
        QCOMPARE(edited.name, QStringLiteral("Refonte 2025"));
        // Accepts an absent description as well as an empty one.
        QVERIFY(edited.description.value_or(QString()).isEmpty());

        QVERIFY_APPLIED(write(HierarchyWrite::updateTask(m_taskIds[1], {.name = QStringLiteral("Tâche renommée"), .color = "#EF4444"}, {})));
        const HierarchyItem sub = subAction();
        const HierarchyItem* renamed = withId(sub.children, m_taskIds[1]);
        QVERIFY(renamed);
        QCOMPARE(renamed->name, QStringLiteral("Tâche renommée"));
        // The due date was not part of the change, so it must still be the tenth day from today.
        QCOMPARE(renamed->dueDate.value_or(QString()).left(10), m_today.addDays(10).toString(kDateFormat));
    }

    void theDashboardAndTheCalendarFollow()
    {
        // Sets up the figures checked below: of three tasks one is completed and two are pending,
        // and one of those two was due three days ago. The overdue task is thus counted among the
        // pending ones as well.
        QVERIFY_APPLIED(write(HierarchyWrite::complete(kTask, m_taskIds[0], {})));
        // The new name must also be the one the calendar gives with each task.
        QVERIFY_APPLIED(write(HierarchyWrite::updateProject(m_projectId, {.name = QStringLiteral("Refonte 2025")}, {})));
        const auto stats = await<std::optional<DashboardFigures>>([&](auto done) { m_api->getDashboardStats(nullptr, done); });
        QVERIFY_SUCCESS(stats);
        QVERIFY(stats.value());
        const DashboardFigures counts = *stats.value();
        QCOMPARE(counts.totalProjects, 1);
        QCOMPARE(counts.totalTasks, 3);
        QCOMPARE(counts.completedTasks, 1);
        QCOMPARE(counts.pendingTasks, 2);
        QCOMPARE(counts.overdueTasks, 1);

        const auto upcoming = await<QList<CalendarTask>>([&](auto done) { m_api->getUpcomingTasks(nullptr, done); });
        QVERIFY_SUCCESS(upcoming);
        // Due in ten days, so upcoming; the overdue task checked next must be missing although it
        // is still pending.
        QVERIFY(idsOf(upcoming.value()).contains(m_taskIds[1]));
        QVERIFY(!idsOf(upcoming.value()).contains(m_taskIds[2]));

        const auto calendar = await<TasksByDay>([&](auto done) {
            // Wide enough for the three tasks of init, at -3, +3 and +10 days.
            m_api->getCalendar(m_today.addDays(-5), m_today.addDays(15), nullptr, done);
        });
        QVERIFY_SUCCESS(calendar);
        const QList<CalendarTask> dueIn10 = calendar.value().value(m_today.addDays(10));
        QCOMPARE(idsOf(dueIn10), QList<qint64>{m_taskIds[1]});
        QCOMPARE(dueIn10.at(0).projectName, QStringLiteral("Refonte 2025"));
        QCOMPARE(dueIn10.at(0).projectColor, QStringLiteral("#3B82F6"));
        QCOMPARE(calendar.value().value(m_today.addDays(-3)).size(), 1);

        // No task is due in this span. The result must be empty as a whole, so days without tasks
        // have no entry in the map.
        const auto outside = await<TasksByDay>([&](auto done) {
            m_api->getCalendar(m_today.addDays(20), m_today.addDays(25), nullptr, done);
        });
        QVERIFY_SUCCESS(outside);
        QVERIFY(outside.value().isEmpty());
    }

    void aSecondUserSeesNoneOfIt()
    {
        // Built from this function's own email, so it is unique as well.
        const std::optional<Result<SignIn>> other = registerUser(QStringLiteral("bob-") + m_email, QStringLiteral("Bob"));
        QVERIFY(other && other->ok() && other->value().token);
        ProjectApiService bob(&m_http, m_server.baseUrl());
        bob.setApiToken(other->value().token);

        QVERIFY(projects(bob).isEmpty());
        const auto project = await<Item>([&](auto done) { bob.getProject(m_projectId, nullptr, done); });
        // Another user's project is an error, not an empty success. The two checks after it make
        // sure that the error has a text and comes from the server's answer, not from a failed
        // connection.
        QVERIFY(!project.ok());
        QVERIFY(!project.error().isEmpty());
        QVERIFY(!project.error().startsWith(QStringLiteral("Erreur de connexion: ")));
        // Writing is barred as well as reading. The outcome must be a refusal, which tells the
        // outbox that the change was answered and will not be applied.
        QCOMPARE(sendDirectWrite(bob, HierarchyWrite::complete(kTask, m_taskIds[1], {})).outcome, WriteReply::Outcome::Refused);
        QCOMPARE(sendDirectWrite(bob, HierarchyWrite::remove(kAction, m_actionIds[0], {})).outcome,
                 WriteReply::Outcome::Refused);
        const auto stats = await<std::optional<DashboardFigures>>([&](auto done) { bob.getDashboardStats(nullptr, done); });
        QVERIFY_SUCCESS(stats);
        // No figures at all are taken as zero tasks.
        QCOMPARE(stats.value().value_or(DashboardFigures{}).totalTasks, 0);
        const auto calendar =
            await<TasksByDay>([&](auto done) { bob.getCalendar(m_today.addDays(-5), m_today.addDays(15), nullptr, done); });
        QVERIFY_SUCCESS(calendar);
        QVERIFY(calendar.value().isEmpty());

        // Has no token at all, and must be refused by the server itself.
        ProjectApiService anonymous(&m_http, m_server.baseUrl());
        const auto refused = await<Items>([&](auto done) { anonymous.getProjects(nullptr, done); });
        QVERIFY(!refused.ok());
        QVERIFY(!refused.error().startsWith(QStringLiteral("Erreur de connexion: ")));
    }

    void deletesCascadeDownTheHierarchy()
    {
        // A single task goes and its two siblings stay.
        QVERIFY_APPLIED(write(HierarchyWrite::remove(kTask, m_taskIds[2], {})));
        QCOMPARE(subAction().children.size(), 2);

        QVERIFY_APPLIED(write(HierarchyWrite::remove(kAction, m_actionIds[0], {})));
        // The sub-action went with its action, and so did the task in the next check: a change to
        // it is refused. The second action is untouched.
        QVERIFY(!await<Item>([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); }).ok());
        QCOMPARE(write(HierarchyWrite::complete(kTask, m_taskIds[0], {})).outcome, WriteReply::Outcome::Refused);
        QCOMPARE(idsOf(project().children), QList<qint64>{m_actionIds[1]});

        // Gives the second action, empty so far, a child, to show that removing a sub-action
        // leaves its action in place.
        const WriteReply created = write(HierarchyWrite::createItem(kSubAction, m_actionIds[1], {.name = QStringLiteral("Seule")}));
        QVERIFY(created.createdId);
        const qint64 lone = *created.createdId;
        QCOMPARE(idsOf(action(m_actionIds[1]).children), QList<qint64>{lone});
        QVERIFY_APPLIED(write(HierarchyWrite::remove(kSubAction, lone, {})));
        QVERIFY(action(m_actionIds[1]).children.isEmpty());

        // The second action still exists at this point and goes with the project; the dashboard
        // then counts no task.
        QVERIFY_APPLIED(write(HierarchyWrite::remove(HierarchyLevel::Project, m_projectId, {})));
        QVERIFY(projects(*m_api).isEmpty());
        QVERIFY(!await<Item>([&](auto done) { m_api->getProject(m_projectId, nullptr, done); }).ok());
        const auto stats = await<std::optional<DashboardFigures>>([&](auto done) { m_api->getDashboardStats(nullptr, done); });
        QVERIFY_SUCCESS(stats);
        QCOMPARE(stats.value().value_or(DashboardFigures{}).totalTasks, 0);
    }

    void logoutRevokesOnlyItsToken()
    {
        std::optional<Result<SignIn>> loggedIn;
        // A second sign-in of the same user, so two tokens are in use: this one and the one m_api
        // got from the registration.
        m_auth->login(m_email, kPassword, nullptr, [&](const Result<SignIn>& r) { loggedIn = r; });
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn.has_value(), 10000);
        QVERIFY_SUCCESS(*loggedIn);
        ProjectApiService other(&m_http, m_server.baseUrl());
        other.setApiToken(loggedIn->value().token);
        QSignalSpy rejected(&other, &ProjectApiService::sessionRejected);
        // Shows that the token works before the logout, so the refusal after it can only be the
        // logout's doing.
        QVERIFY_SUCCESS(await<Items>([&](auto done) { other.getProjects(nullptr, done); }));

        QVERIFY_SUCCESS(awaitDone([&](auto done) { other.logout(nullptr, done); }));
        QVERIFY(!await<Items>([&](auto done) { other.getProjects(nullptr, done); }).ok());
        // The refused read must be reported once through the signal; the refused logout below must
        // leave the count as it is.
        QCOMPARE(rejected.size(), 1);
        // A second logout with the revoked token is refused, and does not count as a rejection.
        QVERIFY(!awaitDone([&](auto done) { other.logout(nullptr, done); }).ok());
        QCOMPARE(rejected.size(), 1);
        // The same user's other token still works: logging out on one device does not sign out the
        // others.
        QVERIFY_SUCCESS(await<Items>([&](auto done) { m_api->getProjects(nullptr, done); }));
    }

    // It locks this user's sign-in for a quarter of an hour.
    void repeatedWrongPasswordsGetTheServersWaitMessage()
    {
        // Each of the five attempts must be answered and refused. The right password after them
        // gets the waiting message, so the lock comes before the password counts.
        for (int attempt = 1; attempt <= 5; ++attempt) {
            const auto refused = awaitCallback<Result<SignIn>>([&](auto done) {
                m_auth->login(m_email, QStringLiteral("mauvais-mot"), nullptr, done);
            });
            QVERIFY(refused && !refused->ok());
        }
        const auto locked = awaitCallback<Result<SignIn>>(
            [&](auto done) { m_auth->login(m_email, kPassword, nullptr, done); });
        QVERIFY(locked && !locked->ok());
        QCOMPARE(locked->error(), QStringLiteral("Trop de tentatives de connexion échouées. Réessayez dans 15 minutes."));
    }

    // Every test function starts with a user of its own, signed in, who owns one project: two
    // actions, a sub-action under the first, and three tasks under it, each created under an
    // idempotency key as the outbox sends it. Each creation's reply gives the item's id: the
    // one the lists then show.
    void init()
    {
        // QTest calls init before each test function and does not run the function when a check in
        // here fails, so the tests can rely on the ids below.
        m_email = QStringLiteral("user%1@example.org").arg(++m_users);
        const std::optional<Result<SignIn>> registered = registerUser(m_email, QStringLiteral("Ana"));
        QVERIFY(registered && registered->ok() && registered->value().token);
        m_api->setApiToken(registered->value().token);

        const WriteReply created = write(HierarchyWrite::createProject(
            {.name = QStringLiteral("Refonte du site"), .type = QStringLiteral("web"),
             .description = QStringLiteral("Site vitrine"), .color = QStringLiteral("#3B82F6"),
             .estimatedEndDate = m_today.addDays(60)}));
        // The id is optional in the reply, so it is checked before it is read; on a failure the
        // server's message is printed.
        QVERIFY2(created.createdId, qPrintable(created.message));
        m_projectId = *created.createdId;
        QCOMPARE(idNamed(projects(*m_api), QStringLiteral("Refonte du site")), m_projectId);

        for (int i = 0; i < 2; ++i) {
            const WriteReply action = write(
                HierarchyWrite::createItem(kAction, m_projectId, {.name = QStringLiteral("Action %1").arg(i + 1), .color = "#10B981"}));
            QVERIFY2(action.createdId, qPrintable(action.message));
            m_actionIds[i] = *action.createdId;
        }
        // The list must show the actions in the order of their creation. The parentheses keep the
        // macro from splitting the braces at the comma.
        QCOMPARE(idsOf(project().children), (QList<qint64>{m_actionIds[0], m_actionIds[1]}));
        const WriteReply subAction = write(
            HierarchyWrite::createItem(kSubAction, m_actionIds[0], {.name = QStringLiteral("Maquettes"), .description = "Écrans"}));
        QVERIFY2(subAction.createdId, qPrintable(subAction.message));
        m_subActionId = *subAction.createdId;
        QCOMPARE(idNamed(action(m_actionIds[0]).children, QStringLiteral("Maquettes")), m_subActionId);
        // Matches m_taskIds by position: the third task is overdue from the start.
        const int dueIn[3] = {3, 10, -3};
        for (int i = 0; i < 3; ++i) {
            const WriteReply task = write(HierarchyWrite::createTask(
                m_subActionId, {.name = QStringLiteral("Tâche %1").arg(i + 1), .dueDate = m_today.addDays(dueIn[i])}));
            QVERIFY2(task.createdId, qPrintable(task.message));
            m_taskIds[i] = *task.createdId;
        }
        // `this->` is needed because the local reply `subAction` hides the method of that name.
        QCOMPARE(idsOf(this->subAction().children), (QList<qint64>{m_taskIds[0], m_taskIds[1], m_taskIds[2]}));
    }
};

// No window system is needed: a core application gives the event loop on which the network replies
// and the waits depend.
QTEST_GUILESS_MAIN(ProjectApiContractTest)
#include "project_api_contract_test.moc"
