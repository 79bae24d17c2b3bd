// How the session meets the server's tokens: logging out revokes the token on the server
// and deletes the account's replica of server data (a lock keeps both), and a token the
// server refuses ends the session with a message on the login page.
#include "shell/navigator.h"
#include "app/session_wiring.h"
#include "providers/access_code_notifier.h"
#include "providers/locale_notifier.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "support/fake_http_server.h"
#include "support/registry_fixture.h"
#include "shell/toast_service.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using Reply = FakeHttpServer::Reply;

namespace {

const QString kCode = QStringLiteral("motdepasse");

// The requests other than the change feed's.
QList<FakeHttpServer::Request> apiRequests(const FakeHttpServer& server)
{
    QList<FakeHttpServer::Request> requests;
    for (const FakeHttpServer::Request& request : server.requests()) {
        if (request.path != QLatin1String("/api/events"))
            requests.append(request);
    }
    return requests;
}

// A registry whose server clients talk to a fake server, with the session wired as start-up
// wires it, and a user logged in with `token`, its token already in the project client and
// its change feed open.
struct LoggedIn {
    explicit LoggedIn(FakeHttpServer& server, const QString& token) : registry({.serverBaseUrl = server.baseUrl()})
    {
        server.on("GET", "/api/events", Reply::eventStream());
        wiring = std::make_unique<SessionWiring>(registry.context);
        api = registry.context.projectApiService();
        session = registry.context.accessCodeProvider();
        bool stored = false;
        session->registerUser(token, kCode, QStringLiteral("ana@example.org"), QStringLiteral("Ana"), nullptr,
                              [&](bool) { stored = true; });
        QTRY_VERIFY(stored);
        QTRY_COMPARE(api->apiToken(), std::optional<QString>(token));
        QVERIFY(server.waitForOpenStreams(1));
        registry.context.navigator()->resetTo(Routes::Dashboard);
    }

    RegistryFixture registry;
    ProjectApiService* api = nullptr;
    AccessCodeNotifier* session = nullptr;
    std::unique_ptr<SessionWiring> wiring;
};

} // namespace

class SessionEndTest : public QObject {
    Q_OBJECT

private slots:
    void loggingOutRevokesTheTokenOnTheServer()
    {
        FakeHttpServer server;
        server.on("POST", "/api/auth/logout", Reply::json(200, R"({"status":200,"message":"ok","data":null})"));
        LoggedIn user(server, QStringLiteral("tok-1"));
        user.session->logoutCompletely();
        QTRY_COMPARE(apiRequests(server).size(), 1);
        QCOMPARE(apiRequests(server).at(0).header("Authorization"), QByteArray("Bearer tok-1"));
        QTRY_COMPARE(server.openStreamCount(), 0);
        QTRY_COMPARE(user.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        QCOMPARE(user.api->apiToken(), std::nullopt);
        FAKE_HTTP_VERIFY(server);
    }

    void theReplicaOutlivesALockButNotALogout()
    {
        FakeHttpServer server;
        server.on("GET", "/api/projects", Reply::json(200, R"({"data":{"projects":[{"id":1,"name":"Site"}]}})"));
        server.on("POST", "/api/auth/logout", Reply::json(200, R"({"data":null})"));
        LoggedIn user(server, QStringLiteral("tok-1"));
        HierarchyRepository* replica = user.registry.context.hierarchyRepository();
        QSignalSpy written(replica, &HierarchyRepository::replicaWritten);
        replica->getProjects(nullptr, {});
        QVERIFY(written.wait(10000));
        const QString file = replica->replicaPath();
        QCOMPARE(QFileInfo(file).fileName(), HierarchyRepository::fileNameFor(QStringLiteral("ana@example.org")));
        QVERIFY(QFileInfo::exists(file));

        user.session->lockScreen();
        QTRY_COMPARE(user.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Unlock});
        QCOMPARE(replica->replicaPath(), file);
        QVERIFY(QFileInfo::exists(file));

        user.session->logoutCompletely();
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(file), 10000);
        QCOMPARE(replica->replicaPath(), QString());
        QTRY_COMPARE(apiRequests(server).size(), 2);
        FAKE_HTTP_VERIFY(server);
    }

    void logoutEndsTheSessionWhenTheServerIsUnreachable()
    {
        FakeHttpServer server;
        // Closed twice: the network layer tries a closed connection a second time.
        server.on("POST", "/api/auth/logout", Reply::closeConnection());
        server.on("POST", "/api/auth/logout", Reply::closeConnection());
        LoggedIn user(server, QStringLiteral("tok-1"));
        user.session->logoutCompletely();
        QTRY_COMPARE(user.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        QVERIFY(!user.session->isLoggedInToApi());
        QTRY_COMPARE(apiRequests(server).size(), 2);
        FAKE_HTTP_VERIFY(server);
    }

    void aRefusedTokenSendsTheUserToTheLoginPage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("French") << "fr" << "Votre session a expiré. Veuillez vous reconnecter.";
        QTest::newRow("English") << "en" << "Your session has expired. Please sign in again.";
    }

    void aRefusedTokenSendsTheUserToTheLoginPage()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        FakeHttpServer server;
        const QByteArray refusal = R"({"status":401,"message":"Authentification requise","data":null})";
        server.always("GET", "/api/projects", Reply::json(401, refusal));
        // The best-effort revocation of the dead token is refused too; that changes nothing.
        server.on("POST", "/api/auth/logout", Reply::json(401, refusal));
        LoggedIn user(server, QStringLiteral("tok-1"));
        QVERIFY(user.registry.context.localeProvider()->setLocale(language));
        // Two pages load at the same moment: the session ends once.
        int completions = 0;
        user.api->getProjects(nullptr, [&](const auto&) { ++completions; });
        user.api->getProjects(nullptr, [&](const auto&) { ++completions; });
        QTRY_COMPARE(completions, 2);
        QTRY_COMPARE(user.registry.context.navigator()->routes(), QList<Routes::Route>{Routes::Login});
        QVERIFY(!user.session->isLoggedInToApi());
        ToastService* toasts = user.registry.context.toastService();
        QCOMPARE(toasts->kind(), ToastService::Kind::Error);
        QCOMPARE(toasts->message(), message);
        QTRY_COMPARE(apiRequests(server).size(), 3);
        QCOMPARE(user.api->apiToken(), std::nullopt);
        FAKE_HTTP_VERIFY(server);
    }
};

QTEST_MAIN(SessionEndTest)
#include "session_end_test.moc"
