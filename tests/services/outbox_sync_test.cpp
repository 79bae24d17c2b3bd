// Changes made while the server is out of reach, against the real plenora-server: kept in the
// replica with the server's rules, then sent once, in order, by a new repository on the same
// data folder (the client restarted).

#include "platform/clock.h"
#include "services/auth_api_service.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/plenora_server_process.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kPassword = QStringLiteral("motdepasse-1");
// Nothing listens there: every request is refused at once.
const QUrl kNowhere(QStringLiteral("http://127.0.0.1:1"));

template <typename T, typename Start>
ApiResult<T> await(Start start)
{
    std::optional<ApiResult<T>> received;
    start([&](const ApiResult<T>& result) { received = result; });
    if (!QTest::qWaitFor([&] { return received.has_value(); }, 10000))
        return Error{QStringLiteral("no answer within 10 s")};
    return *received;
}

} // namespace

class OutboxSyncTest : public QObject {
    Q_OBJECT

    PlenoraServerProcess m_server;
    HttpExchange m_http;
    SystemClock m_clock;
    QTemporaryDir m_dataDir;

    WriteOutcome write(HierarchyRepository& repository, const HierarchyWrite& change)
    {
        const ApiResult<WriteOutcome> done = await<WriteOutcome>([&](auto finish) { repository.write(change, nullptr, finish); });
        if (!done)
            QTest::qFail(qPrintable(done.error()), __FILE__, __LINE__);
        return done ? done.value() : WriteOutcome{};
    }

    HierarchyItem item(HierarchyRepository& repository, HierarchyLevel level, qint64 id)
    {
        const ApiResult<std::optional<HierarchyItem>> read = await<std::optional<HierarchyItem>>(
            [&](auto finish) { repository.getItem(level, id, nullptr, finish); });
        if (!read || !read.value()) {
            QTest::qFail(qPrintable(read ? QStringLiteral("nothing read") : read.error()), __FILE__, __LINE__);
            return {};
        }
        return *read.value();
    }

private slots:
    void offlineEditsOfEveryLevelReachTheServerOnceAfterARestart()
    {
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        AuthApiService auth(&m_http, m_server.baseUrl());
        std::optional<Result<SignIn>> signedIn;
        auth.registerAccount(QStringLiteral("ana@example.org"), QStringLiteral("Ana"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& r) { signedIn = r; });
        QVERIFY(QTest::qWaitFor([&] { return signedIn.has_value(); }, 10000));
        QVERIFY(signedIn->ok() && signedIn->value().token);
        const QString email = QStringLiteral("ana@example.org");

        ProjectApiService api(&m_http, m_server.baseUrl());
        api.setApiToken(signedIn->value().token);
        QVERIFY(m_dataDir.isValid());

        HierarchyItem shownOffline;
        qint64 projectId = 0;
        {
            HierarchyRepository repository(&api, m_clock, m_dataDir.path());
            repository.openAccount(email);
            // Online: the project and a first action with a sub-action and one task.
            QVERIFY(!write(repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Maison")})).savedOffline);
            const ApiResult<QList<HierarchyItem>> list =
                await<QList<HierarchyItem>>([&](auto finish) { repository.getProjects(nullptr, finish); });
            QVERIFY(list && list.value().size() == 1);
            projectId = list.value().first().id;
            QVERIFY(projectId > 0);
            QVERIFY(!write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, projectId,
                                                                 NewItem{QStringLiteral("Cuisine")})).savedOffline);
            const qint64 kitchen = item(repository, HierarchyLevel::Project, projectId).children.value(0).id;
            write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, kitchen, NewItem{QStringLiteral("Peinture")}));
            const qint64 painting = item(repository, HierarchyLevel::Action, kitchen).children.value(0).id;
            write(repository, HierarchyWrite::createTask(painting, NewTask{QStringLiteral("Acheter")}));
            write(repository, HierarchyWrite::createTask(painting, NewTask{QStringLiteral("Poncer")}));
            const HierarchyItem paintingPage = item(repository, HierarchyLevel::SubAction, painting);
            QCOMPARE(paintingPage.children.size(), 2);
            const qint64 buy = paintingPage.children.value(0).id;
            const qint64 sand = paintingPage.children.value(1).id;
            item(repository, HierarchyLevel::Project, projectId);

            // The server goes out of reach.
            api.setServerBaseUrl(kNowhere);
            QVERIFY(write(repository, HierarchyWrite::complete(HierarchyLevel::Task, buy, QStringLiteral("Acheter"))).savedOffline);
            QVERIFY(!repository.online());
            write(repository, HierarchyWrite::updateTask(sand, TaskChanges{QStringLiteral("Poncer les murs")}, {}));
            write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, projectId, NewItem{QStringLiteral("Jardin")}));
            const HierarchyItem projectOffline = item(repository, HierarchyLevel::Project, projectId);
            QCOMPARE(projectOffline.children.size(), 2);
            const qint64 garden = projectOffline.children.value(1).id;
            QVERIFY2(garden < 0, "an item created offline has a temporary id");
            write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, garden, NewItem{QStringLiteral("Haie")}));
            const qint64 hedge = item(repository, HierarchyLevel::Action, garden).children.value(0).id;
            QVERIFY(hedge < 0);
            write(repository, HierarchyWrite::createTask(hedge, NewTask{QStringLiteral("Tailler")}));
            write(repository, HierarchyWrite::complete(HierarchyLevel::SubAction, hedge, QStringLiteral("Haie")));
            write(repository, HierarchyWrite::complete(HierarchyLevel::Action, kitchen, QStringLiteral("Cuisine")));
            write(repository, HierarchyWrite::reopen(HierarchyLevel::Task, sand, QStringLiteral("Poncer les murs")));
            write(repository, HierarchyWrite::updateProject(projectId, ProjectChanges{QStringLiteral("Maison de campagne")}, {}));
            QCOMPARE(repository.pendingCount(), 9);
            shownOffline = item(repository, HierarchyLevel::Project, projectId);
            QVERIFY(shownOffline.name == QStringLiteral("Maison de campagne"));
        }

        // The client starts again, and the server is back.
        api.setServerBaseUrl(m_server.baseUrl());
        HierarchyRepository repository(&api, m_clock, m_dataDir.path());
        QSignalSpy synchronized(&repository, &HierarchyRepository::synchronized);
        repository.openAccount(email);
        QVERIFY(QTest::qWaitFor([&] { return !synchronized.isEmpty(); }, 20000));
        QCOMPARE(repository.pendingCount(), 0);

        const HierarchyItem onServer = item(repository, HierarchyLevel::Project, projectId);
        QCOMPARE(onServer.name, shownOffline.name);
        QCOMPARE(onServer.status, shownOffline.status);
        QCOMPARE(onServer.progress, shownOffline.progress);
        QCOMPARE(onServer.taskCount, shownOffline.taskCount);
        QCOMPARE(onServer.doneTaskCount, shownOffline.doneTaskCount);
        QCOMPARE(onServer.children.size(), shownOffline.children.size());
        for (qsizetype i = 0; i < onServer.children.size(); ++i) {
            QCOMPARE(onServer.children[i].name, shownOffline.children[i].name);
            QCOMPARE(onServer.children[i].status, shownOffline.children[i].status);
            QCOMPARE(onServer.children[i].progress, shownOffline.children[i].progress);
        }
        // Each change applied once: one garden, one hedge, one task under it.
        const qint64 garden = onServer.children.value(1).id;
        QVERIFY(garden > 0);
        const HierarchyItem gardenPage = item(repository, HierarchyLevel::Action, garden);
        QCOMPARE(gardenPage.children.size(), 1);
        QCOMPARE(item(repository, HierarchyLevel::SubAction, gardenPage.children.value(0).id).children.size(), 1);
    }
};

QTEST_MAIN(OutboxSyncTest)
#include "outbox_sync_test.moc"
