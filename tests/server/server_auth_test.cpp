// Accounts and bearer tokens: registration, its validation, login, logout, the token
// lifetime, and the 401 of every protected route without a valid token, a token revoked
// through another instance included.
#include "test_server.h"

#include <QTest>

#include <regex>

using nlohmann::json;

namespace {

// Builds the body of a registration without checking anything, so that the tests can send values
// the server must refuse. Its member names are also the keys under which the server reports
// errors.
json registration(const std::string& name, const std::string& email, const std::string& password,
                  const std::string& confirmation)
{
    return {{"name", name}, {"email", email}, {"password", password}, {"password_confirmation", confirmation}};
}

} // namespace

class ServerAuthTest : public QObject {
    Q_OBJECT

private slots:
    void registerGivesUserAndWorkingToken()
    {
        TestServer server;
        const auto reply =
            server.post("/api/auth/register", registration("Alice Martin", " Alice@Example.COM ", "motdepasse", "motdepasse"));
        QCOMPARE(reply.status, 201);
        // The HTTP status is repeated inside the body, and refusals do the same; clients may read
        // either.
        QCOMPARE_JSON(reply.body["status"], 201);
        QVERIFY(reply.body["message"].is_string());
        const auto& user = reply.data()["user"];
        QVERIFY(user["id"].is_number_integer());
        QCOMPARE_JSON(user["name"], "Alice Martin");
        QCOMPARE_JSON(user["email"], "alice@example.com");
        const auto token = reply.data()["token"].get<std::string>();
        // 64 lower-case hexadecimal digits, that is 32 bytes.
        QVERIFY(std::regex_match(token, std::regex("[0-9a-f]{64}")));
        // Registering is enough to get in; no login is needed after it.
        QCOMPARE(server.get("/api/projects", token).status, 200);
    }

    void loginGivesAnotherWorkingToken()
    {
        TestServer server;
        const auto first = server.registerUser("Alice", "alice@example.com");
        // The address is matched whatever its case, in line with the lower-case form given back at
        // registration.
        const auto reply = server.post("/api/auth/login", {{"email", "ALICE@example.com"}, {"password", "motdepasse"}});
        QCOMPARE(reply.status, 200);
        QCOMPARE_JSON(reply.data()["user"]["name"], "Alice");
        const auto second = reply.data()["token"].get<std::string>();
        QVERIFY(second != first);
        // The older token must outlive a new login: an account can hold several at once, for
        // instance one per device.
        QCOMPARE(server.get("/api/projects", first).status, 200);
        QCOMPARE(server.get("/api/projects", second).status, 200);
    }

    void invalidRegistrationIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        // The member of the errors object under which the refusal must appear.
        QTest::addColumn<QString>("field");
        QTest::newRow("e-mail without @") << "Bob" << "bob.example.com" << "motdepasse" << "motdepasse" << "email";
        QTest::newRow("e-mail without domain") << "Bob" << "bob@" << "motdepasse" << "motdepasse" << "email";
        QTest::newRow("e-mail with a space") << "Bob" << "bob @example.com" << "motdepasse" << "motdepasse" << "email";
        // Collides with the account that the test creates first, since case is ignored. The
        // password differs from Alice's on purpose: with hers, the login at the end of the test
        // would succeed through her account.
        QTest::newRow("duplicate e-mail, other case") << "Bob" << "ALICE@example.com" << "autre-secret" << "autre-secret"
                                                      << "email";
        // One character short: a password of eight is accepted by
        // passwordLengthCountsCharacters().
        QTest::newRow("password of 7 characters") << "Bob" << "bob@example.com" << "abcdefg" << "abcdefg" << "password";
        // The error belongs to the confirmation and not to the password, which is valid by itself.
        QTest::newRow("confirmation differs") << "Bob" << "bob@example.com" << "motdepasse" << "motdepasses"
                                              << "password_confirmation";
        // Not empty, but nothing is left once the spaces are ignored.
        QTest::newRow("blank name") << "   " << "bob@example.com" << "motdepasse" << "motdepasse" << "name";
    }

    void invalidRegistrationIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, field);
        TestServer server;
        // Needed by the duplicate row; the other rows fail for reasons of their own.
        server.registerUser("Alice", "alice@example.com");
        const auto reply = server.post("/api/auth/register", registration(name.toStdString(), email.toStdString(),
                                                                          password.toStdString(),
                                                                          confirmation.toStdString()));
        QCOMPARE(reply.status, 422);
        const auto& errors = reply.data()["errors"];
        QVERIFY2(errors.is_object(), reply.text.c_str());
        // Each refused member holds a list of messages, which must have at least one entry. The
        // raw reply is printed when this fails.
        QVERIFY2(errors[field.toStdString()].is_array() && !errors[field.toStdString()].empty(), reply.text.c_str());
        QVERIFY(errors[field.toStdString()][0].is_string());
        // Nothing was created: the account cannot log in.
        const auto login = server.post("/api/auth/login", {{"email", email.toStdString()}, {"password", password.toStdString()}});
        // Either status shows that no account opened: 401 for credentials that match nothing, 422
        // where the login's own validation stops the request.
        QVERIFY(login.status == 401 || login.status == 422);
    }

    void passwordLengthCountsCharacters()
    {
        TestServer server;
        // In UTF-8 each é takes two bytes, so this password is 8 characters long in 16 bytes.
        const auto reply =
            server.post("/api/auth/register", registration("Zoé", "zoe@example.com", "éééééééé", "éééééééé"));
        QCOMPARE(reply.status, 201);
    }

    void wrongPasswordAndUnknownEmailLookTheSame()
    {
        TestServer server;
        server.registerUser("Alice", "alice@example.com");
        const auto wrongPassword = server.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "mauvais-mot"}});
        const auto unknownEmail = server.post("/api/auth/login", {{"email", "nobody@example.com"}, {"password", "motdepasse"}});
        QCOMPARE(wrongPassword.status, 401);
        QCOMPARE(unknownEmail.status, 401);
        // The whole bodies are compared, not only the statuses: a different message would tell the
        // caller whether the address has an account.
        QCOMPARE_JSON(wrongPassword.body, unknownEmail.body);
        QVERIFY(!wrongPassword.body["message"].get<std::string>().empty());
    }

    void loginWithoutMembersIsAValidationError()
    {
        TestServer server;
        // Both absent members are reported in one reply. The status is 422 and not 401 because no
        // credentials were there to be checked.
        const auto reply = server.post("/api/auth/login", json::object());
        QCOMPARE(reply.status, 422);
        QVERIFY(reply.data()["errors"].contains("email"));
        QVERIFY(reply.data()["errors"].contains("password"));
    }

    void protectedRoutesNeedAValidBearerToken_data()
    {
        QTest::addColumn<QString>("authorization");
        // Empty text makes the test leave the header out, which is not the same request as a
        // header with no token in it.
        QTest::newRow("no header") << QString();
        QTest::newRow("scheme only") << "Bearer ";
        // Has the form of a real token, 64 hexadecimal digits, but was never issued; only a lookup
        // can refuse it.
        QTest::newRow("unknown token") << "Bearer " + QString(64, QLatin1Char('a'));
        // Quotes and spaces must be taken as just another unknown token, giving the same 401 and
        // not a server error.
        QTest::newRow("malformed token") << "Bearer ' OR 1=1 --";
        QTest::newRow("basic scheme") << "Basic YWxpY2U6bW90ZGVwYXNzZQ==";
    }

    void protectedRoutesNeedAValidBearerToken()
    {
        QFETCH(QString, authorization);
        TestServer server;
        // The valid token serves to create the project and to look at it afterwards; the requests
        // under test never carry it.
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto projectId = server.createProject(token, {{"name", "Secret"}});
        httplib::Headers headers;
        if (!authorization.isEmpty())
            headers.emplace("Authorization", authorization.toStdString());
        const std::string project = "/api/projects/" + std::to_string(projectId);
        // Reads, a deletion and an update, on lists as well as on one existing project: the 401
        // must come first even where the target exists.
        for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
                 {"GET", "/api/projects"}, {"GET", project}, {"DELETE", project}, {"PUT", project},
                 {"GET", "/api/dashboard/stats"}, {"GET", "/api/dashboard/upcoming"}}) {
            const auto reply = server.sendWithHeaders(method, path, method == "PUT" ? R"({"name":"x"})" : "", headers);
            QCOMPARE(reply.status, 401);
            QCOMPARE_JSON(reply.body["status"], 401);
            // The member is present in a refusal too, so that clients can parse every reply in the
            // same way.
            QVERIFY(reply.body.contains("data"));
        }
        // Neither the DELETE nor the PUT took effect: the project is still there and is not called
        // "x".
        QCOMPARE_JSON(server.get(project, token).data()["project"]["name"], "Secret");
    }

    void logoutRevokesOnlyItsToken()
    {
        TestServer server;
        const auto first = server.registerUser("Alice", "alice@example.com");
        const auto second =
            server.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}}).data()["token"].get<std::string>();
        const auto logout = server.post("/api/auth/logout", json::object(), first);
        QCOMPARE(logout.status, 200);
        QCOMPARE_JSON(logout.body["status"], 200);
        QVERIFY(logout.body["data"].is_null());
        QCOMPARE(server.get("/api/projects", first).status, 401);
        // A token that has logged out is unknown from then on, so a second logout is refused and
        // not quietly accepted.
        QCOMPARE(server.post("/api/auth/logout", json::object(), first).status, 401);
        QCOMPARE(server.get("/api/projects", second).status, 200);
        // Two tokens were issued and one row is left: logging out removes the row and does not
        // just mark it.
        QCOMPARE(TestDatabase::columnValues(server.databaseLocation(), "SELECT token_hash FROM access_tokens").size(), std::size_t{1});
    }

    void logoutNeedsAToken()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        QCOMPARE(server.post("/api/auth/logout", json::object()).status, 401);
        // The refused logout must not have closed the session of anyone else.
        QCOMPARE(server.get("/api/projects", token).status, 200);
    }

    void tokensExpireAfterTheirLifetime_data()
    {
        QTest::addColumn<int>("lifetimeDays");
        // Time moved forward between the token's issue and its use.
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<int>("status");
        constexpr int day = 24 * 60;
        // Zero days means no limit and not immediate expiry. Ten years make 3650 × 1440 =
        // 5,256,000 minutes, well within an int.
        QTest::newRow("no lifetime, ten years later") << 0 << 3650 * day << 200;
        QTest::newRow("30 days, a minute before the end") << 30 << 30 * day - 1 << 200;
        // The limit itself is included: 30 days are 43,200 minutes, so 43,199 and 43,200 still
        // open the account and 43,201 does not.
        QTest::newRow("30 days, at the end") << 30 << 30 * day << 200;
        QTest::newRow("30 days, a minute after the end") << 30 << 30 * day + 1 << 401;
        QTest::newRow("1 day, two days later") << 1 << 2 * day << 401;
    }

    void tokensExpireAfterTheirLifetime()
    {
        QFETCH(int, lifetimeDays);
        QFETCH(int, ageMinutes);
        QFETCH(int, status);
        TestServer server({.workerThreads = 8, .tokenLifetime = std::chrono::days(lifetimeDays)});
        const auto token = server.registerUser("Alice", "alice@example.com");
        // Seen to open the account before it ages, so that the server knows it.
        QCOMPARE(server.get("/api/dashboard/stats", token).status, 200);
        // Only the server's own clock moves, so that years pass without any waiting.
        server.clock().advance(std::chrono::minutes(ageMinutes));
        // A creation answers 201 where a read answers 200, hence the translation of the expected
        // status. When it succeeds, it also means that the read below follows a write; the case
        // with no write in between is tested by aKnownTokenEndsWithItsLifetime().
        QCOMPARE(server.post("/api/projects", {{"name", "Plus tard"}}, token).status, status == 200 ? 201 : 401);
        QCOMPARE(server.get("/api/projects", token).status, status);
        // Signing in again gives a token that works.
        const auto fresh = server.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}});
        // The new token counts its lifetime from the advanced clock, so it works even in the rows
        // where the old one has ended.
        QCOMPARE(server.get("/api/projects", fresh.data()["token"].get<std::string>()).status, 200);
    }

    // A token the server has seen open the account, with nothing written since, is known
    // without asking the database; it still ends with its lifetime, on every kind of route.
    void aKnownTokenEndsWithItsLifetime_data()
    {
        QTest::addColumn<std::string>("path");
        QTest::addColumn<int>("ageMinutes");
        QTest::addColumn<int>("status");
        constexpr int lifetime = 30 * 24 * 60;
        // Three paths with two ages each make six rows; the path goes into the row name to keep
        // the names distinct.
        for (const std::string path :
             {"/api/projects", "/api/dashboard/stats", "/api/dashboard/calendar?start_date=2025-06-01&end_date=2025-06-30"}) {
            // The same inclusive limit as for other tokens, 43,200 minutes: being known must
            // neither lengthen nor shorten the lifetime.
            QTest::addRow("%s, at the end", path.c_str()) << path << lifetime << 200;
            QTest::addRow("%s, a minute after the end", path.c_str()) << path << lifetime + 1 << 401;
        }
    }

    void aKnownTokenEndsWithItsLifetime()
    {
        QFETCH(std::string, path);
        QFETCH(int, ageMinutes);
        QFETCH(int, status);
        TestServer server({.workerThreads = 8, .tokenLifetime = std::chrono::days(30)});
        const auto token = server.registerUser("Alice", "alice@example.com");
        for (int i = 0; i < 2; ++i)
            QCOMPARE(server.get(path, token).status, 200);
        // No request that writes may come between the reads above and the one below, or the token
        // would no longer count as known.
        server.clock().advance(std::chrono::minutes(ageMinutes));
        // Asks for the very path that was just answered twice, so an answer kept from before must
        // not outlive the token either.
        QCOMPARE(server.get(path, token).status, status);
    }

    // The token is known to the first instance, which has seen it open the account; logging
    // out through the second closes it for every kind of route on the first, including
    // those that would have stopped before the database, and nothing is changed.
    void aTokenRevokedThroughAnotherInstanceOpensNothing_data()
    {
        QTest::addColumn<std::string>("method");
        // The names in braces stand for ids that exist only once the test has created its records;
        // it fills them in before sending.
        QTest::addColumn<std::string>("path");
        QTest::addColumn<std::string>("body");
        QTest::newRow("cached read") << std::string("GET") << std::string("/api/projects") << std::string();
        QTest::newRow("read") << std::string("GET") << std::string("/api/tasks/{task}") << std::string();
        // The token is judged before the record is looked for: 401 is expected, not "not found".
        QTest::newRow("read of nothing") << std::string("GET") << std::string("/api/tasks/999999") << std::string();
        QTest::newRow("calendar") << std::string("GET")
                                  << std::string("/api/dashboard/calendar?start_date=2025-06-01&end_date=2025-06-30")
                                  << std::string();
        QTest::newRow("update") << std::string("PUT") << std::string("/api/tasks/{task}")
                                << std::string(R"({"name":"Changée"})");
        // Likewise, the empty name must not earn a validation error while the token is no longer
        // valid.
        QTest::newRow("invalid update") << std::string("PUT") << std::string("/api/tasks/{task}")
                                        << std::string(R"({"name":""})");
        QTest::newRow("completion") << std::string("POST") << std::string("/api/tasks/{task}/complete")
                                    << std::string("{}");
        QTest::newRow("creation") << std::string("POST") << std::string("/api/sub-actions/{sub-action}/tasks")
                                  << std::string(R"({"name":"Nouvelle"})");
        // Aims at the project that contains the task, so a deletion that slipped through would
        // show when the task is read again.
        QTest::newRow("deletion") << std::string("DELETE") << std::string("/api/projects/{project}") << std::string();
        QTest::newRow("logout") << std::string("POST") << std::string("/api/auth/logout") << std::string("{}");
    }

    void aTokenRevokedThroughAnotherInstanceOpensNothing()
    {
        QFETCH(std::string, method);
        QFETCH(std::string, path);
        QFETCH(std::string, body);
        TestServer first;
        // Opened on the database of the first instance: the two share what is stored, but each has
        // its own memory of the tokens it has seen.
        TestServer second({.workerThreads = 8}, first.databaseLocation());
        const auto token = first.registerUser("Alice", "alice@example.com");
        const auto projectId = first.createProject(token, {{"name", "Projet"}});
        const auto subActionId = first.createSubAction(token, first.createAction(token, projectId, "Action"), "Sous-action");
        const auto taskId = first.createTask(token, subActionId, "Tâche");
        const std::string task = "/api/tasks/" + std::to_string(taskId);
        // Makes the token known to the first instance. Without this request the test would only
        // cover tokens it has to look up anyway.
        QCOMPARE(first.get(task, token).status, 200);

        // The first instance receives no request between this logout and the one it must refuse,
        // so it has to notice the change by itself.
        QCOMPARE(second.post("/api/auth/logout", json::object(), token).status, 200);
        // Replaces the first occurrence of each name: with id 7,
        // "/api/sub-actions/{sub-action}/tasks" becomes "/api/sub-actions/7/tasks". Paths without
        // a name in braces stay as they are.
        for (const auto& [name, id] : {std::pair{std::string("{task}"), taskId}, {"{sub-action}", subActionId},
                                       {"{project}", projectId}}) {
            if (const auto at = path.find(name); at != std::string::npos)
                path.replace(at, name.size(), std::to_string(id));
        }
        const auto refused = first.send(method, path, body, token);
        QCOMPARE(refused.status, 401);
        QCOMPARE_JSON(refused.body["status"], 401);

        // Signing in through the second instance also checks the reverse: the first must accept a
        // token that it did not issue.
        const auto other = second.post("/api/auth/login", {{"email", "alice@example.com"}, {"password", "motdepasse"}});
        const auto fresh = other.data()["token"].get<std::string>();
        const auto unchanged = first.get(task, fresh);
        QCOMPARE(unchanged.status, 200);
        // Would read "Changée" if the update had gone through; the status checked next would no
        // longer be pending after the completion.
        QCOMPARE_JSON(unchanged.data()["task"]["name"], "Tâche");
        QCOMPARE_JSON(unchanged.data()["task"]["status"], "pending");
        // Only the task made at the start; the refused creation would have brought the count to 2.
        QCOMPARE_JSON(first.get("/api/sub-actions/" + std::to_string(subActionId), fresh).data()["sub_action"]["tasks_count"], 1);
        // The row left is that of the new login, the revoked one being gone.
        QCOMPARE(TestDatabase::columnValues(first.databaseLocation(), "SELECT token_hash FROM access_tokens").size(),
                 std::size_t{1});
    }

    void secretsAreStoredOnlyAsHashes()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto hashes = TestDatabase::columnValues(server.databaseLocation(), "SELECT password_hash FROM users");
        QCOMPARE(hashes.size(), std::size_t{1});
        // rfind() with position 0 looks only at the start, which makes it a test for the prefix
        // that encoded Argon2id hashes carry.
        QVERIFY(hashes[0].rfind("$argon2id$", 0) == 0);
        QVERIFY(hashes[0].find("motdepasse") == std::string::npos);
        const auto tokens = TestDatabase::columnValues(server.databaseLocation(), "SELECT token_hash FROM access_tokens");
        QCOMPARE(tokens.size(), std::size_t{1});
        // The column holds 32 bytes, and a token is 64 characters long: it cannot be there as it
        // was handed out.
        QCOMPARE(tokens[0].size(), std::size_t{32});
        QVERIFY(tokens[0].find(token) == std::string::npos);
    }
};

PLENORA_SERVER_TEST_MAIN(ServerAuthTest)
#include "server_auth_test.moc"
