/*
 * Exercises the project API client over HTTP against a fake server, checking the requests that
 * leave it and the results that come back. Most tests script the server's answers, point a Fixture
 * at its address, run a Call and examine the Outcome that a Recorder took from the completion.
 * Writes go through sendDirectWrite and end as a WriteReply, which is folded into the same Outcome
 * where the test needs no more than that. Completions arrive through the event loop of the calling
 * thread, so a test has to keep that loop turning until they come. The last tests cover ordering,
 * threads and the registry that shares one client per service.
 */
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "providers/server_address_notifier.h"
#include "services/auth_api_service.h"
#include "services/project_api_replies.h"
#include "services/server_address.h"
#include "services/server_url.h"
#include "support/direct_write.h"
#include "support/error_message.h"
#include "support/fake_http_server.h"
#include "support/gzipped.h"
#include "support/registry_fixture.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <functional>
#include <optional>

using namespace std::chrono_literals;
using Reply = FakeHttpServer::Reply;

// How a call ended, whatever the type of its value.
struct Outcome {
    bool ok = false;
    QString message; // of a failure
    // Taken from isUnreadable() for a read. A write made through sent() reports false here
    // whatever its reply was.
    bool unreadable = false;
};

// A completion for any call of the client: it reports the outcome.
struct Recorder {
    // Must be set before use, since calling an empty std::function throws. Being copyable, a
    // Recorder can be kept by value in a completion that outlives the call, or wrapped inside
    // another Recorder.
    std::function<void(const Outcome&)> report;

    // A template, so that one Recorder fits calls with different value types, ApiResult<void>
    // included: the value itself is never touched.
    template <typename T>
    void operator()(const ApiResult<T>& result) const
    {
        // error() is asked for just when the call failed; a success reports an empty message.
        report({result.ok(), result.ok() ? QString() : result.error(), result.isUnreadable()});
    }
};

// (Bodies holding a '#' are plain string literals: moc misreads such raw strings.)
using Call = std::function<void(ProjectApiService&, Recorder)>;
// Lets a Call be a column of a test table, where values are stored and fetched by their meta-type.
// The macro has to stand outside any namespace, hence its place before the anonymous one.
Q_DECLARE_METATYPE(Call)

namespace {

// Starts the message of a failed exchange or of a body that is no valid envelope. A message sent
// by the server itself comes without it, as "Projet introuvable" does below.
const QString kPrefix = QStringLiteral("Erreur de connexion: ");
const QDate kJuly1(2025, 7, 1);

// One client on a fresh exchange, pointed at a fake server.
struct Fixture {
    explicit Fixture(const QUrl& base) : api(&http, base) {}

    // Starts the call and waits up to five seconds for its completion. An empty optional means
    // that nothing came back in time, which is different from an Outcome whose ok is false;
    // callers check for it before reading the Outcome.
    std::optional<Outcome> run(const Call& call)
    {
        std::optional<Outcome> outcome;
        call(api, Recorder{[&](const Outcome& result) { outcome = result; }});
        // qWaitFor processes events while it waits. The completion is delivered on this thread, so
        // a blocking wait would hold it back until the time ran out.
        if (!QTest::qWaitFor([&] { return outcome.has_value(); }, 5000))
            return std::nullopt;
        return outcome;
    }

    // Declared before api, which receives its address: members are built in this order and
    // destroyed in reverse, so the client is gone before the exchange it points to.
    HttpExchange http;
    ProjectApiService api;
};

// The null first argument of the client's call stands where other tests pass a page object, whose
// end drops the completion. With null, no such object cuts the call short.
Call getProjects()
{
    return [](ProjectApiService& api, auto done) { api.getProjects(nullptr, done); };
}

// A change sent the way the outbox sends it, under a new idempotency key.
Call sent(const HierarchyWrite& change)
{
    // The change is captured by copy because the Call is stored in a test table and runs long
    // after the argument of sent() is gone.
    return [change](ProjectApiService& api, Recorder done) {
        sendDirectWrite(api, change, [done](const WriteReply& reply) {
            // Applied is the one outcome that counts as ok. Refused, Unsure, SessionEnded and
            // Unreachable all become a failure carrying the reply's message; a test that must tell
            // them apart uses the WriteReply directly.
            done.report({reply.outcome == WriteReply::Outcome::Applied, reply.message, false});
        });
    };
}

constexpr HierarchyLevel kProject = HierarchyLevel::Project;
constexpr HierarchyLevel kAction = HierarchyLevel::Action;
constexpr HierarchyLevel kSubAction = HierarchyLevel::SubAction;
constexpr HierarchyLevel kTask = HierarchyLevel::Task;

} // namespace

// Qt Test runs the private slots in turn. A slot whose name ends in _data is no test: it fills the
// table for the slot of the same name, which then runs once per row.
class ProjectApiServiceTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a call with the exact request it must cause. The columns are fetched by name
    // in the test, while the row helper fills them by position, so the two lists have to keep the
    // same order.
    void everyEndpointSendsItsRequest_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body"); // exactly as sent; empty: no body at all

        // Leaving out the last argument gives an empty body, which the test takes as "no body
        // sent". That differs from "{}", which a few calls below do send.
        auto row = [](const char* name, Call call, const char* method, const char* path, const char* body = "") {
            QTest::newRow(name) << call << QByteArray(method) << QString::fromUtf8(path) << QByteArray(body);
        };
        // Paths are written as the server sees them, with the /api that the client puts in front
        // of its own "/projects".
        row("getProjects", getProjects(), "GET", "/api/projects");
        row("getProject", [](auto& api, auto done) { api.getProject(5, nullptr, done); }, "GET", "/api/projects/5");
        // The body is compared byte for byte, so this row also fixes the order of the members, the
        // absence of spaces and the ISO form of the date.
        row("createProject, every member",
            sent(HierarchyWrite::createProject({.name = "Site", .type = "web", .description = "Refonte",
                                                .color = "#3B82F6", .estimatedEndDate = kJuly1})),
            "POST", "/api/projects",
            "{\"name\":\"Site\",\"type\":\"web\",\"description\":\"Refonte\",\"color\":\"#3B82F6\",\"estimated_end_date\":\"2025-07-01\"}");
        // Members left unset are left out of the JSON altogether, rather than sent as null or as
        // empty strings.
        row("createProject, name only", sent(HierarchyWrite::createProject({.name = "Site"})),
            "POST", "/api/projects", R"({"name":"Site"})");
        // The third argument, "Ancien", appears nowhere in the expected request: the body holds
        // the changed member alone.
        row("updateProject, name only",
            sent(HierarchyWrite::updateProject(5, {.name = "Nouveau"}, "Ancien")), "PUT",
            "/api/projects/5", R"({"name":"Nouveau"})");
        // An empty string is a value and is sent, which is how a description gets cleared.
        // Treating empty like unset would turn this update into one that changes nothing.
        row("updateProject, description cleared",
            sent(HierarchyWrite::updateProject(5, {.description = ""}, "Site")), "PUT",
            "/api/projects/5", R"({"description":""})");
        // The values are given by position here, so this row also depends on the order in which
        // the record declares its members.
        row("updateProject, every member",
            sent(HierarchyWrite::updateProject(5, {"N", "event", "D", "#10B981", kJuly1}, "Site")),
            "PUT", "/api/projects/5",
            "{\"name\":\"N\",\"type\":\"event\",\"description\":\"D\",\"color\":\"#10B981\",\"estimated_end_date\":\"2025-07-01\"}");
        row("deleteProject", sent(HierarchyWrite::remove(kProject, 5, "Site")), "DELETE",
            "/api/projects/5");

        row("getAction", [](auto& api, auto done) { api.getAction(12, nullptr, done); }, "GET", "/api/actions/12");
        row("createAction",
            sent(HierarchyWrite::createItem(kAction, 5, {.name = "Maquettes", .description = "Écrans", .color = "#F59E0B"})),
            "POST", "/api/projects/5/actions", "{\"name\":\"Maquettes\",\"description\":\"Écrans\",\"color\":\"#F59E0B\"}");
        row("createAction, name only", sent(HierarchyWrite::createItem(kAction, 5, {.name = "A"})),
            "POST", "/api/projects/5/actions", R"({"name":"A"})");
        row("updateAction", sent(HierarchyWrite::updateItem(kAction, 12, {.color = "#000000"}, "A")),
            "PUT", "/api/actions/12", "{\"color\":\"#000000\"}");
        row("deleteAction", sent(HierarchyWrite::remove(kAction, 12, "A")), "DELETE",
            "/api/actions/12");
        // Completing and reopening post an empty JSON object, whereas a deletion has no body at
        // all.
        row("completeAction", sent(HierarchyWrite::complete(kAction, 12, "A")), "POST",
            "/api/actions/12/complete", "{}");
        row("uncompleteAction", sent(HierarchyWrite::reopen(kAction, 12, "A")), "POST",
            "/api/actions/12/uncomplete", "{}");

        row("getSubAction", [](auto& api, auto done) { api.getSubAction(30, nullptr, done); }, "GET",
            "/api/sub-actions/30");
        row("createSubAction",
            sent(HierarchyWrite::createItem(kSubAction, 12, {.name = "S", .description = "d"})),
            "POST", "/api/actions/12/sub-actions", R"({"name":"S","description":"d"})");
        row("updateSubAction",
            sent(HierarchyWrite::updateItem(kSubAction, 30, {.name = "S2", .description = ""}, "S")),
            "PUT", "/api/sub-actions/30", R"({"name":"S2","description":""})");
        row("deleteSubAction", sent(HierarchyWrite::remove(kSubAction, 30, "S")), "DELETE",
            "/api/sub-actions/30");
        row("completeSubAction", sent(HierarchyWrite::complete(kSubAction, 30, "S")), "POST",
            "/api/sub-actions/30/complete", "{}");
        row("uncompleteSubAction", sent(HierarchyWrite::reopen(kSubAction, 30, "S")), "POST",
            "/api/sub-actions/30/uncomplete", "{}");

        // The initialisers name the due date before the color, yet the JSON has color first: the
        // order on the wire comes from the code that writes the body, not from the caller.
        row("createTask, every member",
            sent(HierarchyWrite::createTask(30, {.name = "Tâche", .description = "x", .dueDate = kJuly1, .color = "#EF4444"})),
            "POST", "/api/sub-actions/30/tasks",
            "{\"name\":\"Tâche\",\"description\":\"x\",\"color\":\"#EF4444\",\"due_date\":\"2025-07-01\"}");
        row("createTask, name only", sent(HierarchyWrite::createTask(30, {.name = "T"})),
            "POST", "/api/sub-actions/30/tasks", R"({"name":"T"})");
        // The date is padded to two digits, so 9 January 2026 becomes 2026-01-09 and not 2026-1-9.
        row("updateTask, due date only",
            sent(HierarchyWrite::updateTask(7, {.dueDate = QDate(2026, 1, 9)}, "T")), "PUT",
            "/api/tasks/7", R"({"due_date":"2026-01-09"})");
        row("deleteTask", sent(HierarchyWrite::remove(kTask, 7, "T")), "DELETE", "/api/tasks/7");
        row("completeTask", sent(HierarchyWrite::complete(kTask, 7, "T")), "POST",
            "/api/tasks/7/complete", "{}");
        row("uncompleteTask", sent(HierarchyWrite::reopen(kTask, 7, "T")), "POST",
            "/api/tasks/7/uncomplete", "{}");

        row("getDashboardStats", [](auto& api, auto done) { api.getDashboardStats(nullptr, done); }, "GET",
            "/api/dashboard/stats");
        row("getUpcomingTasks", [](auto& api, auto done) { api.getUpcomingTasks(nullptr, done); }, "GET",
            "/api/dashboard/upcoming");
        // The path column leaves out the query string. The test compares the two dates separately
        // when the path ends in /calendar.
        row("getCalendar",
            [](auto& api, auto done) { api.getCalendar(QDate(2025, 6, 1), QDate(2025, 6, 30), nullptr, done); }, "GET",
            "/api/dashboard/calendar");
        row("logout", [](auto& api, auto done) { api.logout(nullptr, done); }, "POST", "/api/auth/logout", "{}");
    }

    void everyEndpointSendsItsRequest()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);

        // Declared before the fixture, so the server is still there when the client is destroyed.
        FakeHttpServer server;
        // The created item of every level, for the create calls; the other calls read past it.
        server.on(method, path, Reply::json(200, R"({"status":200,"message":"ok","data":{"project":{"id":9},
            "action":{"id":9},"sub_action":{"id":9},"task":{"id":9}}})"));
        Fixture fixture(server.baseUrl());
        const std::optional<Outcome> response = fixture.run(call);
        QVERIFY(response.has_value());
        FAKE_HTTP_VERIFY(server);
        QVERIFY2(response->ok, qPrintable(response->message));

        const FakeHttpServer::Request& request = server.requests().at(0);
        QCOMPARE(request.body, body);
        // An absent Content-Length and one of zero both say that there is no body, so either is
        // accepted.
        if (body.isEmpty())
            QVERIFY(request.header("Content-Length").isNull() || request.header("Content-Length") == "0");
        // Every change carries a key of its own; reads and the logout none.
        const bool change = method != "GET" && !path.endsWith(QLatin1String("/logout"));
        // QUuid::fromString gives a null id for a missing or malformed text. A change must
        // therefore carry a well-formed UUID: a PUT without the header gives isNull() true against
        // an expected false, and the row fails.
        QCOMPARE(QUuid::fromString(QString::fromLatin1(request.header("Idempotency-Key"))).isNull(), !change);
        // The order of the two parameters is part of the check. For the other endpoints a query
        // string of any kind is a failure.
        if (path.endsWith(QLatin1String("/calendar")))
            QCOMPARE(request.query, QByteArray("start_date=2025-06-01&end_date=2025-06-30"));
        else
            QVERIFY(request.query.isEmpty());
    }

    void headersCarryTheTokenOnlyWhenSet()
    {
        FakeHttpServer server;
        // Three requests go to the same path in this test, hence a standing answer instead of one
        // scripted per request.
        server.always("GET", "/api/projects", Reply::json(200, "{}"));
        Fixture fixture(server.baseUrl());

        // This asks only that the call ended in time: an optional holding a failed Outcome is
        // still true. What matters here is the request the server received.
        QVERIFY(fixture.run(getProjects()));
        QVERIFY(!server.requests().at(0).hasHeader("Authorization"));

        // The token holds characters that URL or Base64 handling might alter; it has to reach the
        // header unchanged.
        fixture.api.setApiToken(QStringLiteral("tok-123/+="));
        QVERIFY(fixture.run(getProjects()));
        // Keeps the three headers of interest and ignores the others. Comparing the whole list
        // checks their spelling, their relative order and that none is sent twice. It also shows
        // that Content-Type is sent with a GET that has no body.
        QStringList names;
        for (const auto& [name, value] : server.requests().at(1).headers) {
            if (name == "Content-Type" || name == "Accept" || name == "Authorization")
                names << QString::fromLatin1(name + ": " + value);
        }
        QCOMPARE(names, (QStringList{"Content-Type: application/json", "Accept: application/json",
                                     "Authorization: Bearer tok-123/+="}));

        // Clearing the token must remove the header entirely; a "Bearer" with nothing after it
        // would still count as a header and fail.
        fixture.api.setApiToken(std::nullopt);
        QVERIFY(fixture.run(getProjects()));
        QVERIFY(!server.requests().at(2).hasHeader("Authorization"));
        FAKE_HTTP_VERIFY(server);
    }

    // The rows fix how a reply is judged. The HTTP status decides between success and failure, but
    // the body must first be a JSON object in which status, when present, is an integer, message a
    // string and data an object; null counts as absent. A body that breaks this is a connection
    // error even with a 200.
    void repliesBecomeResults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message"); // of a failure; the prefix alone: a connection error, its description unchecked
        QTest::addColumn<QList<qint64>>("projects"); // the ids read from a success

        const QByteArray json = "application/json";
        const QList<qint64> none;
        QTest::newRow("404 with message and data")
            << 404 << json << QByteArray(R"({"status":404,"message":"Projet introuvable","data":{"id":9}})") << false
            << "Projet introuvable" << none;
        QTest::newRow("404 without data") << 404 << json << QByteArray(R"({"message":"Projet introuvable"})") << false
                                          << "Projet introuvable" << none;
        // A failure whose body has no message gives an empty error text; no text is made up from
        // the status.
        QTest::newRow("500 without message") << 500 << json << QByteArray(R"({"status":500})") << false << "" << none;
        QTest::newRow("200 empty body") << 200 << json << QByteArray() << false << kPrefix << none;
        QTest::newRow("200 html page") << 200 << QByteArray("text/html; charset=utf-8")
                                       << QByteArray("<!DOCTYPE html><html></html>") << false << kPrefix << none;
        QTest::newRow("200 array") << 200 << json << QByteArray(R"([{"id":1}])") << false << kPrefix << none;
        QTest::newRow("data an array") << 200 << json << QByteArray(R"({"data":[]})") << false << kPrefix << none;
        QTest::newRow("message an object") << 200 << json << QByteArray(R"({"message":{}})") << false << kPrefix << none;
        QTest::newRow("status a string") << 200 << json << QByteArray(R"({"status":"ok","data":{}})") << false << kPrefix
                                         << none;
        // Numbers are judged by value, not by spelling: 200.5 is refused because it is no integer,
        // while 2e2 in a later row passes because it equals 200.
        QTest::newRow("status with a fraction") << 200 << json << QByteArray(R"({"status":200.5})") << false << kPrefix
                                                << none;
        QTest::newRow("status an integer") << 200 << json
                                           << QByteArray(R"({"status":200,"data":{"projects":[{"id":1},{"id":2}]}})")
                                           << true << "" << QList<qint64>{1, 2};
        QTest::newRow("status written with an exponent") << 200 << json << QByteArray(R"({"status":2e2,"data":{}})")
                                                         << true << "" << none;
        QTest::newRow("no status, no message") << 200 << json << QByteArray(R"({"data":{"projects":[{"id":1}]}})")
                                               << true << "" << QList<qint64>{1};
        QTest::newRow("null members") << 200 << json << QByteArray(R"({"status":null,"message":null,"data":null})")
                                      << true << "" << none;
        QTest::newRow("201 is a success") << 201 << json << QByteArray(R"({"message":"Projet créé"})") << true << ""
                                          << none;
        // The HTTP status is 400 and the envelope claims 200. The call fails, so the status inside
        // the body has no say in it.
        QTest::newRow("envelope success is not what decides")
            << 400 << json << QByteArray(R"({"status":200,"message":"non"})") << false << "non" << none;
        // C3 A2 is "â" in UTF-8. The literal is cut in two because a hex escape takes in the hex
        // digits that follow it: without the cut, the "c" of "che" would become part of the
        // escape.
        QTest::newRow("utf-8 without charset") << 400 << json << QByteArray("{\"message\":\"T\xC3\xA2" "che\"}") << false
                                               << "Tâche" << none;
        // E2 opens a three-byte sequence, and the "c" after it cannot continue one. The body is
        // rejected as a whole instead of being read with a replacement character.
        QTest::newRow("invalid utf-8") << 200 << json << QByteArray("{\"message\":\"T\xE2" "che\"}") << false << kPrefix
                                       << none;
        // Without a content type the same two bytes are read one character each: C3 becomes "Ã"
        // and A2 becomes "¢", so the message reads "TÃ¢che". The JSON rows above name their type
        // and are read as UTF-8.
        QTest::newRow("no content type is latin1") << 400 << QByteArray() << QByteArray("{\"message\":\"T\xC3\xA2" "che\"}")
                                                   << false << QString::fromLatin1("T\xC3\xA2" "che") << none;
    }

    void repliesBecomeResults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(QList<qint64>, projects);

        FakeHttpServer server;
        server.on("GET", "/api/projects", Reply::raw(status, contentType, body));
        Fixture fixture(server.baseUrl());
        std::optional<ApiResult<QList<HierarchyItem>>> result;
        // Calls the client directly, since run() would reduce the result to an Outcome and lose
        // the projects that have to be compared.
        fixture.api.getProjects(nullptr, [&](const auto& read) { result = read; });
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        FAKE_HTTP_VERIFY(server);

        QCOMPARE(result->ok(), success);
        // Holds for failures too: a broken envelope is a connection error. Unreadable is kept for
        // a sound envelope whose data lacks the shape that the call needs.
        QVERIFY(!result->isUnreadable());
        if (!success) {
            QVERIFY2(isExpectedError(result->error(), message, kPrefix), qPrintable(result->error()));
            // A failed result has no value to read, so the ids below are compared for successes
            // alone.
            return;
        }
        QList<qint64> ids;
        for (const HierarchyItem& project : result->value())
            ids.append(project.id);
        QCOMPARE(ids, projects);
    }

    // An accepted call whose data has not the shape its record needs is told apart from a
    // failed call: the home page shows the first and keeps quiet about the second.
    void dataOfTheWrongShapeIsUnreadable_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message"); // empty: a success

        const Call stats = [](auto& api, auto done) { api.getDashboardStats(nullptr, done); };
        const Call upcoming = [](auto& api, auto done) { api.getUpcomingTasks(nullptr, done); };
        const Call leading = [](auto& api, auto done) { api.getLeadingProjects(2, nullptr, done); };
        const Call list = [](auto& api, auto done) { api.getProjects(nullptr, done); };
        // Not kPrefix: the exchange went well here, and it is the loading of the data that failed.
        const QString load = QStringLiteral("Erreur de chargement: réponse illisible: ");
        QTest::newRow("stats not an object") << stats << QByteArray("/api/dashboard/stats") << QByteArray(R"({"stats":[]})")
                                             << load + "« stats » n'est pas un objet";
        // A missing "stats" is a success, while one of the wrong type, as in the row above, is
        // unreadable.
        QTest::newRow("stats absent") << stats << QByteArray("/api/dashboard/stats") << QByteArray("{}") << QString();
        QTest::newRow("upcoming not an array") << upcoming << QByteArray("/api/dashboard/upcoming")
                                               << QByteArray(R"({"upcoming_tasks":{}})")
                                               << load + "« upcoming_tasks » n'est pas un tableau";
        // One element that is not an object spoils the whole list, even though the first could
        // have been read.
        QTest::newRow("upcoming holding a number") << upcoming << QByteArray("/api/dashboard/upcoming")
                                                   << QByteArray(R"({"upcoming_tasks":[{"id":1},2]})")
                                                   << load + "« upcoming_tasks » n'est pas un tableau d'objets";
        QTest::newRow("leading projects not an array") << leading << QByteArray("/api/projects")
                                                       << QByteArray(R"({"projects":"x"})")
                                                       << load + "« projects » n'est pas un tableau";
        // The call asks for two projects and the second element is a number, so the reply is
        // unreadable. In the next row the number comes third, beyond the two that are read, and
        // the call succeeds.
        QTest::newRow("leading projects holding a number") << leading << QByteArray("/api/projects")
                                                           << QByteArray(R"({"projects":[{"id":1},2]})")
                                                           << load + "« projects » n'est pas un tableau d'objets";
        QTest::newRow("only the leading projects are read") << leading << QByteArray("/api/projects")
                                                            << QByteArray(R"({"projects":[{"id":1},{"id":2},3]})")
                                                            << QString();
        // The full list is more lenient than the leading projects: the same data that fails there
        // is a success here.
        QTest::newRow("the list takes what it can") << list << QByteArray("/api/projects")
                                                    << QByteArray(R"({"projects":[{"id":1},2]})") << QString();
    }

    void dataOfTheWrongShapeIsUnreadable()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, data);
        QFETCH(QString, message);

        FakeHttpServer server;
        server.on("GET", QString::fromLatin1(path), Reply::json(200, R"({"status":200,"data":)" + data + "}"));
        Fixture fixture(server.baseUrl());
        const std::optional<Outcome> outcome = fixture.run(call);
        QVERIFY(outcome.has_value());
        FAKE_HTTP_VERIFY(server);
        // The server accepts each of these calls, which leaves two endings: a success, or a
        // failure marked unreadable. The two flags are thus opposites in every row.
        QCOMPARE(outcome->ok, message.isEmpty());
        QCOMPARE(outcome->unreadable, !message.isEmpty());
        QCOMPARE(outcome->message, message);
    }

    // Replies come compressed and are inflated on the reader thread; one that cannot be
    // inflated fails like any unreadable body, and one that inflates beyond the exchange's
    // size limit like a body too large.
    void compressedRepliesAreInflatedWhereTheyAreRead_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // empty: the projects are read

        QByteArray projects = R"({"status":200,"data":{"projects":[)";
        // Builds ids 1 to 300, with a comma before each but the first. The finished text is a
        // little over 3,200 bytes, far below the limit that the test sets.
        for (int id = 1; id <= 300; ++id)
            projects += (id > 1 ? "," : "") + QByteArray(R"({"id":)") + QByteArray::number(id) + "}";
        projects += "]}}";
        QByteArray damaged = gzipped(projects);
        // Flips four bits of the middle byte. That lies beyond the gzip header, in the compressed
        // data, so the damage shows during the inflation and not as an unknown format.
        damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x55);
        QTest::newRow("gzip") << gzipped(projects) << QString();
        QTest::newRow("damaged gzip") << damaged << QStringLiteral("réponse illisible");
        // Spaces after the closing brace are valid JSON, so size is the one thing wrong with this
        // body. They shrink to very little when compressed: the reply arrives well under 65,536
        // bytes and passes the limit only as it is inflated.
        QTest::newRow("inflating beyond the limit") << gzipped(projects + QByteArray(70'000, ' '))
                                                    << QStringLiteral("réponse du serveur trop volumineuse");
    }

    void compressedRepliesAreInflatedWhereTheyAreRead()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        FakeHttpServer server;
        Reply reply = Reply::raw(200, "application/json; charset=utf-8", body);
        // The body is compressed already, so the header is added by hand to announce it.
        reply.headers.append({QByteArray("Content-Encoding"), QByteArray("gzip")});
        server.on("GET", "/api/projects", reply);
        Fixture fixture(server.baseUrl());
        // Set before the call and low enough for the padded row to go past it, while the plain row
        // stays well within.
        fixture.http.setMaxBodyBytes(64 * 1024);
        std::optional<ApiResult<QList<HierarchyItem>>> result;
        fixture.api.getProjects(nullptr, [&](const auto& read) { result = read; });
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 5000));
        FAKE_HTTP_VERIFY(server);
        QCOMPARE(server.requests().at(0).header("Accept-Encoding"), QByteArray("gzip"));

        QCOMPARE(result->ok(), failure.isEmpty());
        if (!failure.isEmpty()) {
            // The start of the message is enough; what may follow the fixed text is left open.
            QVERIFY2(result->error().startsWith(kPrefix + failure), qPrintable(result->error()));
            // The server did answer and the envelope could not be obtained, so the failure is
            // neither of the two special kinds: not unreadable data, and not an unreachable
            // server.
            QVERIFY(!result->isUnreadable());
            QVERIFY(!result->isUnreachable());
            return;
        }
        QCOMPARE(result->value().size(), 300);
        // Together with the size, this shows that the list was inflated to its very end.
        QCOMPARE(result->value().last().id, 300);
    }

    // How a write's reply is taken: applied (a creation with the id the server gave it, none
    // when its reply lacks the created item), refused for good with the server's message, of
    // unknown outcome (sent again later under the same key), or the end of the session.
    void writeRepliesAreClassified_data()
    {
        QTest::addColumn<int>("level"); // of the creation sent
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<qint64>("createdId"); // 0: none
        QTest::addColumn<QString>("message");

        using O = WriteReply::Outcome;
        const int project = int(kProject);
        const int task = int(kTask);
        const auto row = [](const char* name, int level, int status, const char* data, O outcome, qint64 id,
                            const char* message = "") {
            QTest::newRow(name) << level << status << QByteArray(data) << int(outcome) << id << QString::fromUtf8(message);
        };
        // Each level's created item sits under a key of its own: project, action, sub_action or
        // task. The id is taken from the key that matches the level sent, and 200 serves as well
        // as 201.
        row("project", project, 201, R"({"project":{"id":41,"name":"Créé"}})", O::Applied, 41);
        row("action", int(kAction), 201, R"({"action":{"id":42,"name":"Créé"}})", O::Applied, 42);
        row("sub-action", int(kSubAction), 201, R"({"sub_action":{"id":43,"name":"Créé"}})", O::Applied, 43);
        row("task", task, 200, R"({"task":{"id":44,"name":"Créé"}})", O::Applied, 44);
        // From here to "not an object" the server has accepted the creation but the reply gives no
        // usable id. The outcome stays Applied, because the change has been made whether or not
        // its id can be told.
        row("no data", project, 201, "null", O::Applied, 0);
        row("another level's item", task, 201, R"({"action":{"id":44}})", O::Applied, 0);
        row("no id", project, 201, R"({"project":{"name":"Créé"}})", O::Applied, 0);
        row("not an object", project, 201, R"({"project":[44]})", O::Applied, 0);
        // The status alone separates the failures, since their data is null throughout. 400, 404
        // and 422 are final answers about this change. 408, 429 and the 5xx codes may end
        // differently another time, and 401 concerns the session, not the change.
        row("404", task, 404, "null", O::Refused, 0, "Refusé");
        row("422", task, 422, "null", O::Refused, 0, "Refusé");
        row("400", task, 400, "null", O::Refused, 0, "Refusé");
        row("408", task, 408, "null", O::Unsure, 0, "Refusé");
        row("429", task, 429, "null", O::Unsure, 0, "Refusé");
        row("500", task, 500, "null", O::Unsure, 0, "Refusé");
        row("503", project, 503, "null", O::Unsure, 0, "Refusé");
        row("401", project, 401, "null", O::SessionEnded, 0, "Refusé");
    }

    void writeRepliesAreClassified()
    {
        QFETCH(int, level);
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        QFETCH(int, outcome);
        QFETCH(qint64, createdId);
        QFETCH(QString, message);

        // Indexed by the level's numeric value, so the order here must follow the enumeration,
        // starting with the project at 0. The parent id 1 in the paths is the one given to the
        // creations below.
        const QString paths[] = {QStringLiteral("/api/projects"), QStringLiteral("/api/projects/1/actions"),
                                 QStringLiteral("/api/actions/1/sub-actions"), QStringLiteral("/api/sub-actions/1/tasks")};
        // A success carries a text as well, yet the Applied rows expect an empty message: the
        // server's words are passed on for the failures alone.
        const QByteArray text = status < 300 ? QByteArray("Créé.") : QByteArray("Refusé");
        FakeHttpServer server;
        server.on("POST", paths[level],
                  Reply::json(status, QByteArray(R"({"status":)") + QByteArray::number(status) + R"(,"message":")" + text
                                          + R"(","data":)" + data + "}"));
        HttpExchange http;
        ProjectApiService api(&http, server.baseUrl());
        api.setApiToken(QStringLiteral("tok"));
        // A project has no parent and a task has a record of its own, so each has its own factory.
        // The two levels in between share createItem, which takes the level as an argument.
        const HierarchyWrite change = HierarchyLevel(level) == kProject
                                          ? HierarchyWrite::createProject({.name = "Créé"})
                                      : HierarchyLevel(level) == kTask
                                          ? HierarchyWrite::createTask(1, {.name = "Créé"})
                                          : HierarchyWrite::createItem(HierarchyLevel(level), 1, {.name = "Créé"});
        // Called without a completion, sendDirectWrite hands back the reply itself, so no Fixture
        // or waiting is needed here.
        const WriteReply reply = sendDirectWrite(api, change);
        FAKE_HTTP_VERIFY(server);
        QCOMPARE(int(reply.outcome), outcome);
        QCOMPARE(reply.createdId.value_or(0), createdId);
        QCOMPARE(reply.message, message);
    }

    void aWriteTheServerNeverGetsIsUnreachable()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        // Port 0 let the system choose a free port. It has to be read before close(), after which
        // serverPort() returns 0. Nothing listens there any more, so a connection to that address
        // is refused.
        const QUrl refusing(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        HttpExchange http;
        ProjectApiService api(&http, refusing);
        const WriteReply reply = sendDirectWrite(api, HierarchyWrite::complete(kTask, 3, QStringLiteral("T")));
        QCOMPARE(reply.outcome, WriteReply::Outcome::Unreachable);
        // A write's message starts directly with the reason. The same failure of a read, in the
        // next test, has kPrefix in front.
        QVERIFY2(reply.message.startsWith(QStringLiteral("connexion refusée")), qPrintable(reply.message));
    }

    void exchangeFailuresAreConnectionErrors()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QUrl refusing(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        Fixture refused(refusing);
        std::optional<Outcome> response = refused.run(getProjects());
        QVERIFY(response && !response->ok && !response->unreadable);
        QVERIFY2(response->message.startsWith(kPrefix + QStringLiteral("connexion refusée")), qPrintable(response->message));

        FakeHttpServer server;
        // Two answers are scripted for one path and used in order: the first call waits in vain,
        // the second receives 50 million bytes.
        server.on("GET", "/api/projects", Reply::neverAnswer());
        server.on("GET", "/api/projects", Reply::generated(50'000'000, true));
        Fixture fixture(server.baseUrl());
        // Short, so that the unanswered call ends by the client's own limit long before run()
        // gives up after five seconds.
        fixture.http.setTimeLimit(200ms);
        response = fixture.run(getProjects());
        QVERIFY(response && !response->ok);
        QVERIFY2(response->message.startsWith(kPrefix + QStringLiteral("pas de réponse")), qPrintable(response->message));
        // Back to the usual limit, so that the large reply fails for its size and is not cut off
        // by the 200 ms.
        fixture.http.setTimeLimit(HttpExchange::kDefaultTimeLimit);
        response = fixture.run(getProjects());
        QVERIFY(response && !response->ok);
        QVERIFY2(response->message.startsWith(kPrefix + QStringLiteral("réponse du serveur trop volumineuse")),
                 qPrintable(response->message));
        FAKE_HTTP_VERIFY(server);
    }

    // A 401 to a request that carried the token means the server no longer knows it.
    void aRefusedTokenEndsTheSession_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rejections");
        QTest::newRow("401 with a token") << getProjects() << QByteArray("GET") << "/api/projects" << true << 401 << 1;
        // No token was sent, so the 401 says nothing about a session. The call fails with the
        // server's message and no signal follows.
        QTest::newRow("401 without a token") << getProjects() << QByteArray("GET") << "/api/projects" << false << 401 << 0;
        QTest::newRow("403 with a token") << getProjects() << QByteArray("GET") << "/api/projects" << true << 403 << 0;
        QTest::newRow("404 with a token") << getProjects() << QByteArray("GET") << "/api/projects" << true << 404 << 0;
        QTest::newRow("401 to a change")
            << sent(HierarchyWrite::remove(kTask, 3, "T")) << QByteArray("DELETE")
            << "/api/tasks/3" << true << 401 << 1;
        // A logout already gives the session up, so its own 401 raises no signal although the
        // token was sent.
        QTest::newRow("401 to the logout itself")
            << Call([](auto& api, auto done) { api.logout(nullptr, done); }) << QByteArray("POST") << "/api/auth/logout"
            << true << 401 << 0;
    }

    void aRefusedTokenEndsTheSession()
    {
        QFETCH(Call, call);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(bool, withToken);
        QFETCH(int, status);
        QFETCH(int, rejections);
        FakeHttpServer server;
        // The envelope says 401 in every row, including those answered with 403 or 404. Their
        // expected count of 0 shows that the HTTP status is what raises the signal.
        server.on(method, path, Reply::json(status, R"({"status":401,"message":"Jeton invalide","data":null})"));
        Fixture fixture(server.baseUrl());
        if (withToken)
            fixture.api.setApiToken(QStringLiteral("tok"));
        QSignalSpy rejected(&fixture.api, &ProjectApiService::sessionRejected);
        bool completedFirst = false;
        // Checks the order: by the time the signal comes, the caller's completion must have run.
        // In the rows that expect no rejection this lambda is not called.
        connect(&fixture.api, &ProjectApiService::sessionRejected, this, [&] { QVERIFY(completedFirst); });
        // Wraps the row's call so that the completion can be noted before it is passed on. The
        // inner lambda copies done, because this outer function returns long before the reply
        // arrives.
        const std::optional<Outcome> response = fixture.run([&](ProjectApiService& api, Recorder done) {
            call(api, Recorder{[&, done](const Outcome& outcome) {
                     completedFirst = true;
                     done.report(outcome);
                 }});
        });
        QVERIFY(response && !response->ok);
        QCOMPARE(response->message, QStringLiteral("Jeton invalide"));
        // No further waiting here: the signal has to be out by the time run() returns with the
        // outcome.
        QCOMPARE(rejected.size(), rejections);
        FAKE_HTTP_VERIFY(server);
    }

    void aRefusedTokenEndsTheSessionEvenWhenItsPageIsGone()
    {
        FakeHttpServer server;
        // The delay keeps the reply away until the page below has been destroyed.
        server.on("GET", "/api/projects", Reply::json(401, R"({"message":"Jeton invalide"})").delayedBy(50ms));
        Fixture fixture(server.baseUrl());
        fixture.api.setApiToken(QStringLiteral("tok"));
        QSignalSpy rejected(&fixture.api, &ProjectApiService::sessionRejected);
        bool completed = false;
        {
            // Lives only to the end of this block, so it is destroyed while the request is still
            // under way.
            QObject page;
            fixture.api.getProjects(&page, [&](const auto&) { completed = true; });
        }
        // The end of the session concerns the whole client, so the signal must come even though
        // nobody is left to receive the completion.
        QTRY_COMPARE(rejected.size(), 1);
        // Checked after the signal, because a completion that was going to run would have done so
        // before it.
        QVERIFY(!completed);
        FAKE_HTTP_VERIFY(server);
    }

    void anUnsupportedMethodFailsWithoutARequest()
    {
        FakeHttpServer server;
        Fixture fixture(server.baseUrl());
        // "get" is a supported method in the wrong case, which shows that method names are matched
        // exactly.
        for (const QString method : {QStringLiteral("PATCH"), QStringLiteral("get")}) {
            bool returned = false;
            const std::optional<Outcome> response = fixture.run([&](ProjectApiService& api, Recorder done) {
                api._request<void>(method, QStringLiteral("/projects"), std::nullopt, {}, readAcknowledgement, nullptr,
                                   [&, done](const ApiResult<void>& result) {
                                       QVERIFY(returned); // never completes inside the call
                                       done(result);
                                   });
                // Set once _request has returned. A completion run from inside the call would find
                // it still false and fail the check above.
                returned = true;
            });
            QVERIFY(response && !response->ok);
            QCOMPARE(response->message, kPrefix + QStringLiteral("Méthode HTTP non supportée: ") + method);
        }
        // The method is refused before anything is sent, so the server has seen no request from
        // either round.
        QVERIFY(server.requests().isEmpty());
    }

    void callsInFlightTogetherEachGetTheirOwnResponse()
    {
        FakeHttpServer server;
        // The delays run against the order of the calls: the first asked is answered last, after
        // 60 ms, and the third at once. A client that matched replies to calls by order would hand
        // them to the wrong completions.
        server.on("GET", "/api/dashboard/stats",
                  Reply::json(200, R"({"data":{"stats":{"total_projects":3}}})").delayedBy(60ms));
        server.on("GET", "/api/dashboard/upcoming",
                  Reply::json(200, R"({"data":{"upcoming_tasks":[{"id":1}],"overdue_tasks":[]}})").delayedBy(30ms));
        server.on("GET", "/api/projects", Reply::json(200, R"({"data":{"projects":[{"id":4}]}})"));
        Fixture fixture(server.baseUrl());
        std::optional<ApiResult<std::optional<DashboardFigures>>> stats;
        std::optional<ApiResult<QList<CalendarTask>>> upcoming;
        std::optional<ApiResult<QList<HierarchyItem>>> projects;
        fixture.api.getDashboardStats(nullptr, [&](const auto& r) { stats = r; });
        fixture.api.getUpcomingTasks(nullptr, [&](const auto& r) { upcoming = r; });
        fixture.api.getProjects(nullptr, [&](const auto& r) { projects = r; });
        QTRY_VERIFY(stats && upcoming && projects);
        // The value is itself optional, as a reply may lack the stats, so the arrow reaches
        // through it to the figures.
        QCOMPARE(stats->value()->totalProjects, 3);
        QCOMPARE(upcoming->value().size(), 1);
        QCOMPARE(projects->value().at(0).id, 4);
        FAKE_HTTP_VERIFY(server);
    }

    // Replies are read away from the thread that asked, one at a time in the order the
    // exchanges ended, and the completions come back to the asking thread in that order; a
    // completion whose page went away during the reading is dropped.
    void repliesAreReadOffTheCallingThreadInOrder()
    {
        FakeHttpServer server;
        // Delays of 0, 30 and 60 ms make the exchanges end in a known order: first, second, third.
        server.on("GET", "/api/first", Reply::json(200, R"({"data":null})"));
        server.on("GET", "/api/second", Reply::json(200, R"({"data":null})").delayedBy(30ms));
        server.on("GET", "/api/third", Reply::json(200, R"({"data":null})").delayedBy(60ms));
        Fixture fixture(server.baseUrl());
        QThread* const caller = QThread::currentThread();
        // The first reading holds the reader until the test lets it go: the later replies
        // have arrived by then and wait their turn.
        QSemaphore release;
        // Filled on the reader thread without a lock. This relies on the readings running one at a
        // time, and on the test looking at the list only after the completion of the third, which
        // is read last.
        QList<QThread*> readers;
        QStringList completions;
        // Makes a reader that gives back its own name, so the completions show which reply each
        // belongs to. The name and the flag are copied because these parameters end with this
        // call, while the lists and the semaphore are shared by reference.
        const auto readerNamed = [&](const QString& name, bool holds) {
            return [&, name, holds](const Result<HttpResponse>& exchanged) {
                // Bounded: a reading on the calling thread would otherwise never see the release.
                if (holds)
                    release.tryAcquire(1, 5000);
                readers.append(QThread::currentThread());
                // A failed exchange gives its error text, which would then turn up in the list of
                // completions in place of the name.
                return exchanged ? ApiResult<QString>(name) : ApiResult<QString>(Error{exchanged.error()});
            };
        };
        const auto completion = [&](const ApiResult<QString>& result) {
            QCOMPARE(QThread::currentThread(), caller);
            completions.append(result.ok() ? result.value() : result.error());
        };
        // Held by pointer so that the test can destroy it at a chosen moment, between the arrival
        // of the second reply and its reading.
        auto page = std::make_unique<QObject>();
        fixture.api._request<QString>(QStringLiteral("GET"), QStringLiteral("/first"), std::nullopt, {},
                                      readerNamed(QStringLiteral("first"), true), nullptr, completion);
        fixture.api._request<QString>(QStringLiteral("GET"), QStringLiteral("/second"), std::nullopt, {},
                                      readerNamed(QStringLiteral("second"), false), page.get(), completion);
        fixture.api._request<QString>(QStringLiteral("GET"), QStringLiteral("/third"), std::nullopt, {},
                                      readerNamed(QStringLiteral("third"), false), nullptr, completion);
        // Whatever happens, the reader is let go: the client's end waits for it.
        const auto unblock = qScopeGuard([&] { release.release(); });
        // The first reading is still held at this point, so the second and third replies can do no
        // more than queue behind it.
        QVERIFY(server.waitForAnswers(3));
        // The second's page goes while its reply waits to be read.
        page.reset();
        release.release();
        QTRY_COMPARE(completions, (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
        // Three readings against two completions: the second reply was still read, and only the
        // delivery to its vanished page was dropped.
        QCOMPARE(readers.size(), 3);
        for (QThread* reader : std::as_const(readers))
            QVERIFY(reader != caller);
        FAKE_HTTP_VERIFY(server);
    }

    void theRegistryHoldsOneClientForTheConfiguredServer()
    {
        QCOMPARE(serverApiUrl(defaultServerUrl(), QStringLiteral("/projects")),
                 QUrl(QStringLiteral("http://127.0.0.1:8080/api/projects")));

        FakeHttpServer server;
        server.on("GET", "/api/projects", Reply::json(200, "{}"));
        server.on("GET", "/api/events", Reply::eventStream());
        RegistryFixture registry({.serverBaseUrl = server.baseUrl()});
        AppContext& context = registry.context;
        ProjectApiService* api = context.projectApiService();
        // Asking again must give the same object. A second client would not have the token that is
        // set below on the first.
        QCOMPARE(context.projectApiService(), api);
        QCOMPARE(context.authApiService(), context.authApiService());
        api->setApiToken(QStringLiteral("t"));
        bool done = false;
        context.projectApiService()->getProjects(nullptr, [&](const auto& r) { done = r.ok(); });
        QTRY_VERIFY(done);
        // Waits for the event stream to open, so that its request is among those whose token is
        // checked next.
        QVERIFY(server.waitForOpenStreams(1));
        for (const FakeHttpServer::Request& request : server.requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer t"));
        FAKE_HTTP_VERIFY(server);

        // Both clients follow a change of the server address.
        FakeHttpServer other;
        other.on("GET", "/api/projects", Reply::json(200, "{}"));
        other.on("POST", "/api/auth/login", Reply::json(401, R"({"status":401,"message":"Non"})"));
        other.on("GET", "/api/events", Reply::eventStream());
        // The client pointer obtained earlier stays in use after this: the address changes inside
        // the existing clients, and they are not replaced.
        QVERIFY(context.serverAddressProvider()->setAddress(other.baseUrl()).ok());
        done = false;
        api->getProjects(nullptr, [&](const auto& r) { done = r.ok(); });
        QTRY_VERIFY(done);
        QString refusal;
        // A refusal is enough to show that the login reached the new server, since that is where
        // the answer "Non" is scripted.
        context.authApiService()->login(QStringLiteral("a@b.c"), QStringLiteral("pass"), nullptr,
                                        [&](const Result<SignIn>& r) { refusal = r.error(); });
        QTRY_COMPARE(refusal, QStringLiteral("Non"));
        QVERIFY(other.waitForOpenStreams(1));
        // The stream must move with the address: one opens at the new server, and the one at the
        // old server is closed.
        QTRY_COMPARE(server.openStreamCount(), 0);
        // The list of projects and the event stream, both from before the change. A request sent
        // to the old address afterwards would make it three.
        QCOMPARE(server.requests().size(), 2);
        FAKE_HTTP_VERIFY(other);
    }
};

// Runs the tests under a QCoreApplication: there is an event loop for the network and the waits,
// but no display is needed. The .moc include below is required because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(ProjectApiServiceTest)
#include "project_api_service_test.moc"
