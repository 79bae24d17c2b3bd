// The real clients against the real plenora-server: what the pages rely on, end to end.

#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/plenora_server_process.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

namespace {

const QString kPassword = QStringLiteral("motdepasse-1");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Waits for the callback of one request. No answer at all fails the test, so that a request
// expected to be refused cannot pass by timing out.
template <typename Response, typename Start>
std::optional<Response> awaitCallback(Start start)
{
    std::optional<Response> received;
    start([&](const Response& response) { received = response; });
    if (!QTest::qWaitFor([&] { return received.has_value(); }, 10000))
        QTest::qFail("no response within 10 s", __FILE__, __LINE__);
    return received;
}

template <typename Start>
ApiResponse await(Start start)
{
    return awaitCallback<ApiResponse>(start).value_or(ApiResponse::error(QStringLiteral("no response within 10 s")));
}

QJsonObject member(const ApiResponse& response, const char* key)
{
    return response.data.value_or(QJsonObject()).value(QLatin1String(key)).toObject();
}

QJsonArray list(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toArray();
}

QJsonObject withId(const QJsonArray& items, qint64 id)
{
    for (const QJsonValue& item : items) {
        if (item.toObject().value(QLatin1String("id")).toInteger() == id)
            return item.toObject();
    }
    return {};
}

QList<qint64> idsOf(const QJsonArray& items)
{
    QList<qint64> ids;
    for (const QJsonValue& item : items)
        ids << item.toObject().value(QLatin1String("id")).toInteger();
    return ids;
}

qint64 idOf(const ApiResponse& response, const char* key)
{
    return member(response, key).value(QLatin1String("id")).toInteger(-1);
}

} // namespace

#define QVERIFY_SUCCESS(response)                                                                                      \
    do {                                                                                                               \
        const ApiResponse& checked = (response);                                                                       \
        QVERIFY2(checked.success, qPrintable(checked.message));                                                        \
    } while (false)

class ProjectApiContractTest : public QObject {
    Q_OBJECT

private:
    std::optional<AuthResult> registerUser(const QString& email, const QString& name)
    {
        return awaitCallback<AuthResult>(
            [&](auto done) { m_auth->registerAccount(email, name, kPassword, kPassword, nullptr, done); });
    }

    PlenoraServerProcess m_server;
    HttpExchange m_http;
    std::unique_ptr<AuthApiService> m_auth;
    std::unique_ptr<ProjectApiService> m_api;
    QDate m_today = QDate::currentDate();
    int m_users = 0;
    QString m_email; // the user of the running test function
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
        m_auth = std::make_unique<AuthApiService>(&m_http, m_server.baseUrl());
        m_api = std::make_unique<ProjectApiService>(&m_http, m_server.baseUrl());

        const std::optional<AuthResult> registered = registerUser(QStringLiteral("ana@example.org"), QStringLiteral("Ana"));
        QVERIFY(registered.has_value());
        QVERIFY2(registered->success, qPrintable(registered->message));
        QVERIFY(registered->token.has_value());
        QCOMPARE(registered->user->value("name").toString(), QStringLiteral("Ana"));

        std::optional<AuthResult> loggedIn;
        m_auth->login(QStringLiteral("ana@example.org"), kPassword, nullptr, [&](const AuthResult& r) { loggedIn = r; });
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn.has_value(), 10000);
        QVERIFY2(loggedIn->success, qPrintable(loggedIn->message));
        QVERIFY(loggedIn->token.has_value() && !loggedIn->token->isEmpty());
        m_api->setApiToken(loggedIn->token);

        std::optional<AuthResult> refused;
        m_auth->login(QStringLiteral("ana@example.org"), QStringLiteral("mauvais-mot"), nullptr,
                      [&](const AuthResult& r) { refused = r; });
        QTRY_VERIFY_WITH_TIMEOUT(refused.has_value(), 10000);
        QVERIFY(!refused->success);
        QVERIFY(!refused->token);
    }

    void aWholeHierarchyIsCreated()
    {
        const ApiResponse projects = await([&](auto done) { m_api->getProjects(nullptr, done); });
        QVERIFY_SUCCESS(projects);
        const QJsonObject listed = withId(list(*projects.data, "projects"), m_projectId);
        QCOMPARE(listed.value("name").toString(), QStringLiteral("Refonte du site"));
        QCOMPARE(listed.value("type").toString(), QStringLiteral("web"));
        QCOMPARE(listed.value("color").toString(), QStringLiteral("#3B82F6"));
        QCOMPARE(listed.value("estimated_end_date").toString(), m_today.addDays(60).toString(kDateFormat));
        QCOMPARE(listed.value("status").toString(), QStringLiteral("pending"));
        QCOMPARE(list(listed, "actions").size(), 2);

        const ApiResponse detail = await([&](auto done) { m_api->getProject(m_projectId, nullptr, done); });
        QVERIFY_SUCCESS(detail);
        const QJsonObject firstAction = withId(list(member(detail, "project"), "actions"), m_actionIds[0]);
        QCOMPARE(idsOf(list(firstAction, "sub_actions")), QList<qint64>{m_subActionId});

        const ApiResponse sub = await([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); });
        QVERIFY_SUCCESS(sub);
        QCOMPARE(member(sub, "sub_action").value("description").toString(), QStringLiteral("Écrans"));
        const QJsonArray tasks = list(member(sub, "sub_action"), "tasks");
        QCOMPARE(tasks.size(), 3);
        QCOMPARE(withId(tasks, m_taskIds[0]).value("name").toString(), QStringLiteral("Tâche 1"));
        QCOMPARE(withId(tasks, m_taskIds[0]).value("due_date").toString().left(10),
                 m_today.addDays(3).toString(kDateFormat));
    }

    void completingAndReopeningFollowTheHierarchy()
    {
        QVERIFY_SUCCESS(await([&](auto done) { m_api->completeTask(m_taskIds[0], nullptr, done); }));
        ApiResponse sub = await([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); });
        QVERIFY_SUCCESS(sub);
        QCOMPARE(withId(list(member(sub, "sub_action"), "tasks"), m_taskIds[0]).value("status").toString(),
                 QStringLiteral("completed"));
        QCOMPARE(member(sub, "sub_action").value("status").toString(), QStringLiteral("in_progress"));
        QCOMPARE(member(sub, "sub_action").value("progress").toInt(), 33);

        QVERIFY_SUCCESS(await([&](auto done) { m_api->completeAction(m_actionIds[0], nullptr, done); }));
        ApiResponse action = await([&](auto done) { m_api->getAction(m_actionIds[0], nullptr, done); });
        QVERIFY_SUCCESS(action);
        QCOMPARE(member(action, "action").value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(member(action, "action").value("progress").toInt(), 100);
        const QJsonObject completedSub = list(member(action, "action"), "sub_actions").at(0).toObject();
        QCOMPARE(completedSub.value("status").toString(), QStringLiteral("completed"));
        for (const QJsonValue& task : list(completedSub, "tasks"))
            QCOMPARE(task.toObject().value("status").toString(), QStringLiteral("completed"));

        QVERIFY_SUCCESS(await([&](auto done) { m_api->uncompleteAction(m_actionIds[0], nullptr, done); }));
        QVERIFY_SUCCESS(await([&](auto done) { m_api->uncompleteSubAction(m_subActionId, nullptr, done); }));
        QVERIFY_SUCCESS(await([&](auto done) { m_api->uncompleteTask(m_taskIds[1], nullptr, done); }));
        QVERIFY_SUCCESS(await([&](auto done) { m_api->uncompleteTask(m_taskIds[2], nullptr, done); }));
        action = await([&](auto done) { m_api->getAction(m_actionIds[0], nullptr, done); });
        QVERIFY(member(action, "action").value("status").toString() != QStringLiteral("completed"));
        sub = await([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); });
        QVERIFY(member(sub, "sub_action").value("status").toString() != QStringLiteral("completed"));
        const QJsonArray tasks = list(member(sub, "sub_action"), "tasks");
        QCOMPARE(withId(tasks, m_taskIds[0]).value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(withId(tasks, m_taskIds[1]).value("status").toString(), QStringLiteral("pending"));
        QCOMPARE(withId(tasks, m_taskIds[2]).value("status").toString(), QStringLiteral("pending"));
    }

    void editsChangeOnlyWhatIsSentAndAnEmptyDescriptionClears()
    {
        QVERIFY_SUCCESS(await([&](auto done) {
            m_api->updateProject(m_projectId, {.name = QStringLiteral("Refonte 2025")}, nullptr, done);
        }));
        ApiResponse project = await([&](auto done) { m_api->getProject(m_projectId, nullptr, done); });
        QCOMPARE(member(project, "project").value("name").toString(), QStringLiteral("Refonte 2025"));
        QCOMPARE(member(project, "project").value("description").toString(), QStringLiteral("Site vitrine"));

        QVERIFY_SUCCESS(await([&](auto done) {
            m_api->updateProject(m_projectId, {.description = QString()}, nullptr, done);
        }));
        project = await([&](auto done) { m_api->getProject(m_projectId, nullptr, done); });
        QCOMPARE(member(project, "project").value("name").toString(), QStringLiteral("Refonte 2025"));
        QVERIFY(member(project, "project").value("description").toString().isEmpty());

        QVERIFY_SUCCESS(await([&](auto done) {
            m_api->updateTask(m_taskIds[1], {.name = QStringLiteral("Tâche renommée"), .color = "#EF4444"}, nullptr,
                              done);
        }));
        const ApiResponse sub = await([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); });
        const QJsonObject renamed = withId(list(member(sub, "sub_action"), "tasks"), m_taskIds[1]);
        QCOMPARE(renamed.value("name").toString(), QStringLiteral("Tâche renommée"));
        QCOMPARE(renamed.value("due_date").toString().left(10), m_today.addDays(10).toString(kDateFormat));
    }

    void theDashboardAndTheCalendarFollow()
    {
        QVERIFY_SUCCESS(await([&](auto done) { m_api->completeTask(m_taskIds[0], nullptr, done); }));
        QVERIFY_SUCCESS(await([&](auto done) {
            m_api->updateProject(m_projectId, {.name = QStringLiteral("Refonte 2025")}, nullptr, done);
        }));
        const ApiResponse stats = await([&](auto done) { m_api->getDashboardStats(nullptr, done); });
        QVERIFY_SUCCESS(stats);
        const QJsonObject counts = member(stats, "stats");
        QCOMPARE(counts.value("total_projects").toInt(), 1);
        QCOMPARE(counts.value("total_tasks").toInt(), 3);
        QCOMPARE(counts.value("completed_tasks").toInt(), 1);
        QCOMPARE(counts.value("pending_tasks").toInt(), 2);
        QCOMPARE(counts.value("overdue_tasks").toInt(), 1);

        const ApiResponse upcoming = await([&](auto done) { m_api->getUpcomingTasks(nullptr, done); });
        QVERIFY_SUCCESS(upcoming);
        QVERIFY(idsOf(list(*upcoming.data, "upcoming_tasks")).contains(m_taskIds[1]));
        QCOMPARE(idsOf(list(*upcoming.data, "overdue_tasks")), QList<qint64>{m_taskIds[2]});

        const ApiResponse calendar = await([&](auto done) {
            m_api->getCalendar(m_today.addDays(-5), m_today.addDays(15), nullptr, done);
        });
        QVERIFY_SUCCESS(calendar);
        const QJsonObject byDate = member(calendar, "tasks_by_date");
        const QJsonArray dueIn10 = byDate.value(m_today.addDays(10).toString(kDateFormat)).toArray();
        QCOMPARE(idsOf(dueIn10), QList<qint64>{m_taskIds[1]});
        const QJsonObject project =
            dueIn10.at(0).toObject().value("sub_action").toObject().value("action").toObject().value("project").toObject();
        QCOMPARE(project.value("name").toString(), QStringLiteral("Refonte 2025"));
        QCOMPARE(project.value("color").toString(), QStringLiteral("#3B82F6"));
        QCOMPARE(byDate.value(m_today.addDays(-3).toString(kDateFormat)).toArray().size(), 1);

        const ApiResponse outside = await([&](auto done) {
            m_api->getCalendar(m_today.addDays(20), m_today.addDays(25), nullptr, done);
        });
        QVERIFY_SUCCESS(outside);
        QVERIFY(member(outside, "tasks_by_date").isEmpty());
    }

    void aSecondUserSeesNoneOfIt()
    {
        const std::optional<AuthResult> other = registerUser(QStringLiteral("bob-") + m_email, QStringLiteral("Bob"));
        QVERIFY(other && other->success && other->token);
        ProjectApiService bob(&m_http, m_server.baseUrl());
        bob.setApiToken(other->token);

        const ApiResponse projects = await([&](auto done) { bob.getProjects(nullptr, done); });
        QVERIFY_SUCCESS(projects);
        QVERIFY(list(*projects.data, "projects").isEmpty());
        const ApiResponse project = await([&](auto done) { bob.getProject(m_projectId, nullptr, done); });
        QVERIFY(!project.success);
        QVERIFY(!project.message.isEmpty());
        QVERIFY(!project.message.startsWith(QStringLiteral("Erreur de connexion: ")));
        QVERIFY(!await([&](auto done) { bob.completeTask(m_taskIds[1], nullptr, done); }).success);
        QVERIFY(!await([&](auto done) { bob.deleteAction(m_actionIds[0], nullptr, done); }).success);
        QCOMPARE(member(await([&](auto done) { bob.getDashboardStats(nullptr, done); }), "stats")
                     .value("total_tasks")
                     .toInt(),
                 0);
        const ApiResponse calendar =
            await([&](auto done) { bob.getCalendar(m_today.addDays(-5), m_today.addDays(15), nullptr, done); });
        QVERIFY_SUCCESS(calendar);
        QVERIFY(member(calendar, "tasks_by_date").isEmpty());

        ProjectApiService anonymous(&m_http, m_server.baseUrl());
        const ApiResponse refused = await([&](auto done) { anonymous.getProjects(nullptr, done); });
        QVERIFY(!refused.success);
        QVERIFY(!refused.message.startsWith(QStringLiteral("Erreur de connexion: ")));
    }

    void deletesCascadeDownTheHierarchy()
    {
        QVERIFY_SUCCESS(await([&](auto done) { m_api->deleteTask(m_taskIds[2], nullptr, done); }));
        ApiResponse sub = await([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); });
        QCOMPARE(idsOf(list(member(sub, "sub_action"), "tasks")).size(), 2);

        QVERIFY_SUCCESS(await([&](auto done) { m_api->deleteAction(m_actionIds[0], nullptr, done); }));
        sub = await([&](auto done) { m_api->getSubAction(m_subActionId, nullptr, done); });
        QVERIFY(!sub.success);
        QVERIFY(!await([&](auto done) { m_api->completeTask(m_taskIds[0], nullptr, done); }).success);
        ApiResponse project = await([&](auto done) { m_api->getProject(m_projectId, nullptr, done); });
        QCOMPARE(idsOf(list(member(project, "project"), "actions")), QList<qint64>{m_actionIds[1]});

        const ApiResponse lone = await([&](auto done) {
            m_api->createSubAction(m_actionIds[1], {.name = QStringLiteral("Seule")}, nullptr, done);
        });
        QVERIFY_SUCCESS(lone);
        QVERIFY_SUCCESS(await([&](auto done) { m_api->deleteSubAction(idOf(lone, "sub_action"), nullptr, done); }));

        QVERIFY_SUCCESS(await([&](auto done) { m_api->deleteProject(m_projectId, nullptr, done); }));
        const ApiResponse projects = await([&](auto done) { m_api->getProjects(nullptr, done); });
        QVERIFY_SUCCESS(projects);
        QVERIFY(list(*projects.data, "projects").isEmpty());
        project = await([&](auto done) { m_api->getProject(m_projectId, nullptr, done); });
        QVERIFY(!project.success);
        QCOMPARE(member(await([&](auto done) { m_api->getDashboardStats(nullptr, done); }), "stats")
                     .value("total_tasks")
                     .toInt(),
                 0);
    }

    void logoutRevokesOnlyItsToken()
    {
        std::optional<AuthResult> loggedIn;
        m_auth->login(m_email, kPassword, nullptr, [&](const AuthResult& r) { loggedIn = r; });
        QTRY_VERIFY_WITH_TIMEOUT(loggedIn.has_value(), 10000);
        QVERIFY2(loggedIn->success, qPrintable(loggedIn->message));
        ProjectApiService other(&m_http, m_server.baseUrl());
        other.setApiToken(loggedIn->token);
        QSignalSpy rejected(&other, &ProjectApiService::sessionRejected);
        QVERIFY_SUCCESS(await([&](auto done) { other.getProjects(nullptr, done); }));

        QVERIFY_SUCCESS(await([&](auto done) { other.logout(nullptr, done); }));
        QVERIFY(!await([&](auto done) { other.getProjects(nullptr, done); }).success);
        QCOMPARE(rejected.size(), 1);
        // A second logout with the revoked token is refused, and does not count as a rejection.
        QVERIFY(!await([&](auto done) { other.logout(nullptr, done); }).success);
        QCOMPARE(rejected.size(), 1);
        QVERIFY_SUCCESS(await([&](auto done) { m_api->getProjects(nullptr, done); }));
    }

    // It locks this user's sign-in for a quarter of an hour.
    void repeatedWrongPasswordsGetTheServersWaitMessage()
    {
        for (int attempt = 1; attempt <= 5; ++attempt) {
            const auto refused = awaitCallback<AuthResult>([&](auto done) {
                m_auth->login(m_email, QStringLiteral("mauvais-mot"), nullptr, done);
            });
            QVERIFY(refused && !refused->success);
        }
        const auto locked = awaitCallback<AuthResult>(
            [&](auto done) { m_auth->login(m_email, kPassword, nullptr, done); });
        QVERIFY(locked && !locked->success && !locked->token);
        QCOMPARE(locked->message,
                 QStringLiteral("Trop de tentatives de connexion échouées. Réessayez dans 15 minutes."));
    }

    // Every test function starts with a user of its own, signed in, who owns one project: two
    // actions, a sub-action under the first, and three tasks under it.
    void init()
    {
        m_email = QStringLiteral("user%1@example.org").arg(++m_users);
        const std::optional<AuthResult> registered = registerUser(m_email, QStringLiteral("Ana"));
        QVERIFY(registered && registered->success && registered->token);
        m_api->setApiToken(registered->token);

        const ApiResponse project = await([&](auto done) {
            m_api->createProject({.name = QStringLiteral("Refonte du site"), .type = QStringLiteral("web"),
                                  .description = QStringLiteral("Site vitrine"), .color = QStringLiteral("#3B82F6"),
                                  .estimatedEndDate = m_today.addDays(60)},
                                 nullptr, done);
        });
        QVERIFY_SUCCESS(project);
        m_projectId = idOf(project, "project");
        QVERIFY(m_projectId > 0);

        for (int i = 0; i < 2; ++i) {
            const ApiResponse action = await([&](auto done) {
                m_api->createAction(m_projectId, {.name = QStringLiteral("Action %1").arg(i + 1), .color = "#10B981"},
                                    nullptr, done);
            });
            QVERIFY_SUCCESS(action);
            m_actionIds[i] = idOf(action, "action");
        }
        const ApiResponse subAction = await([&](auto done) {
            m_api->createSubAction(m_actionIds[0], {.name = QStringLiteral("Maquettes"), .description = "Écrans"},
                                   nullptr, done);
        });
        QVERIFY_SUCCESS(subAction);
        m_subActionId = idOf(subAction, "sub_action");
        const int dueIn[3] = {3, 10, -3};
        for (int i = 0; i < 3; ++i) {
            const ApiResponse task = await([&](auto done) {
                m_api->createTask(m_subActionId, {.name = QStringLiteral("Tâche %1").arg(i + 1),
                                                  .dueDate = m_today.addDays(dueIn[i])},
                                  nullptr, done);
            });
            QVERIFY_SUCCESS(task);
            m_taskIds[i] = idOf(task, "task");
        }
    }
};

QTEST_GUILESS_MAIN(ProjectApiContractTest)
#include "project_api_contract_test.moc"
