// Hostile and malformed requests: each gets a 4xx with the envelope, never a 500, a crash
// or a partial write; text that looks like code is stored and returned as it was sent.
#include "test_server.h"

#include <QTest>

using nlohmann::json;

namespace {

// The envelope every reply carries, errors included.
void verifyEnvelope(const ApiReply& reply)
{
    // This check comes first because the lines below index the body as an object. A failing macro
    // returns from this helper only, and the calling test goes on with the failure recorded.
    QVERIFY2(reply.body.is_object(), reply.text.c_str());
    // The exact size refuses an extra key as well as a missing one.
    QCOMPARE_JSON(reply.body.size(), 3);
    QCOMPARE_JSON(reply.body["status"], reply.status);
    QVERIFY(reply.body["message"].is_string() && !reply.body["message"].get<std::string>().empty());
    QVERIFY(reply.body.contains("data"));
}

// Counts pieces, not bytes: 256 times "é" is 256 characters but 512 bytes in UTF-8. A count of
// zero or less gives an empty string.
std::string repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

// The table of hostile requests. Kept out of the test class: moc cannot read the raw string
// literals with unbalanced braces that the rows need.
void addHostileRequestRows()
{
    // The columns must keep the order and types in which the row lambda streams its values, and
    // the names that the test fetches.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("field");

    const QString projects = "/api/projects";
    // The ids exist only once the test has created its items, so the rows carry placeholders that
    // the test replaces just before sending.
    const QString project = "/api/projects/{project}";
    const QString task = "/api/tasks/{task}";
    const QString tasks = "/api/sub-actions/{sub}/tasks";
    // The field stays empty for rows that expect no error on a particular field.
    auto row = [](const char* name, const QString& method, const QString& path, const QByteArray& body, int status,
                  const QString& field = {}) { QTest::newRow(name) << method << path << body << status << field; };

    row("truncated JSON", "POST", projects, R"({"name":)", 400);
    row("trailing garbage", "POST", projects, R"({"name":"x"} x)", 400);
    row("array body", "POST", projects, "[]", 400);
    row("string body", "PUT", project, R"("name")", 400);
    row("name is a number", "POST", projects, R"({"name":42})", 400);
    row("name is null", "PUT", project, R"({"name":null})", 400);
    row("colour is an object", "PUT", project, R"({"color":{"r":1}})", 400);
    row("description is an array", "POST", tasks, R"({"name":"t","description":["x"]})", 400);
    // The byte C3 opens a two-byte UTF-8 sequence, but 28 is a plain "(" and cannot continue it.
    // An ordinary literal is needed here, since a raw one would send the escapes as text.
    row("invalid UTF-8", "POST", projects, "{\"name\":\"\xC3\x28\"}", 400);
    // The raw literal leaves the escape for the JSON parser. The body is therefore valid JSON, and
    // it is the decoded NUL that must be refused.
    row("NUL character in a name", "POST", projects, R"({"name":"avant\u0000après"})", 400);
    row("NUL character in a description", "POST", tasks, R"({"name":"t","description":"a\u0000b"})", 400);
    // All 40 arrays are closed, so the syntax is right and only the depth can cause the refusal.
    row("nested too deep", "POST", projects,
        QByteArray::fromStdString(R"({"name":"x","extra":)" + repeated("[", 40) + repeated("]", 40) + "}"), 400);
    row("complete with malformed body", "POST", "/api/tasks/{task}/complete", "{", 400);

    // From here to the dates the bodies are well-formed JSON with values of the right type, or
    // with the name left out. They get 422 and an error under the field's name, where the rows
    // above get a plain 400.
    row("missing name", "POST", projects, R"({"color":"#112233"})", 422, "name");
    row("empty name", "POST", projects, R"({"name":""})", 422, "name");
    // The escape decodes to a tab, so the name is three characters of white space: not empty, yet
    // still refused.
    row("blank name", "PUT", project, R"({"name":" \t "})", 422, "name");
    row("name of 256 characters", "POST", projects,
        QByteArray::fromStdString(json{{"name", std::string(256, 'a')}}.dump()), 422, "name");
    // Together with longestNameIsAccepted this shows that the limit counts characters: 255 times
    // "é" passes with 510 bytes, while 256 ASCII letters fail with 256 bytes.
    row("name of 256 two-byte characters", "POST", projects,
        QByteArray::fromStdString(json{{"name", repeated("é", 256)}}.dump()), 422, "name");
    row("colour name", "POST", projects, R"({"name":"p","color":"blue"})", 422, "color");
    row("colour too short", "PUT", project, R"({"color":"#12345"})", 422, "color");
    row("colour not hexadecimal", "PUT", project, R"({"color":"#GG0000"})", 422, "color");
    // Seven characters, as long as a valid "#112233", so a check of the length alone would let it
    // through.
    row("colour without hash", "PUT", project, R"({"color":"1234567"})", 422, "color");
    // The shape is right but the day does not exist, so matching the digits is not enough. The
    // next row does the same with a leap day, as 2025 is not a leap year.
    row("30 February", "POST", tasks, R"({"name":"t","due_date":"2025-02-30"})", 422, "due_date");
    row("29 February of a common year", "PUT", task, R"({"due_date":"2025-02-29"})", 422, "due_date");
    row("month 13", "PUT", task, R"({"due_date":"2025-13-01"})", 422, "due_date");
    row("unpadded date", "PUT", task, R"({"due_date":"2025-6-1"})", 422, "due_date");
    row("date-time", "PUT", task, R"({"due_date":"2025-06-01T10:00:00Z"})", 422, "due_date");
    row("bad end date", "PUT", project, R"({"estimated_end_date":"31/12/2025"})", 422, "estimated_end_date");

    row("letters for an id", "GET", "/api/projects/abc", "", 404);
    // With id 7 the path ends in "7abc". A parser that stops at the first non-digit would find the
    // real project and answer 200.
    row("id with a suffix", "GET", "/api/projects/{project}abc", "", 404);
    row("negative id", "DELETE", "/api/projects/-1", "", 404);
    row("zero id", "GET", "/api/tasks/0", "", 404);
    // Far above 9223372036854775807, the largest signed 64-bit value, so the conversion has to
    // report overflow instead of wrapping or failing with a 500.
    row("id beyond 64 bits", "GET", "/api/actions/99999999999999999999999", "", 404);
    row("injection in the id", "GET", "/api/tasks/1%20OR%201=1", "", 404);
    // The body is valid, which leaves the unknown id as the only reason to refuse.
    row("unknown id", "PUT", "/api/sub-actions/424242", R"({"name":"x"})", 404);
    row("unknown route", "GET", "/api/nothing", "", 404);
    row("unknown sub-route", "POST", "/api/projects/{project}/nothing", "{}", 404);
}

} // namespace

// The table-driven test sends one bad request per row to a server holding one item of each level,
// then compares the project with its state before. The other tests cover the body size, the
// longest name, text that resembles code and parallel writes. They go through the HTTP API alone,
// so stored state is judged by what later reads return.
class ServerRobustnessTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this function with the test by its _data suffix and runs the test once for
    // each row added here.
    void hostileRequestsGetAnEnvelopedClientError_data()
    {
        addHostileRequestRows();
    }

    void hostileRequestsGetAnEnvelopedClientError()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, field);
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Intact"}, {"color", "#3B82F6"}});
        const auto action = server.createAction(token, project, "Action");
        const auto sub = server.createSubAction(token, action, "Sous-action");
        const auto task = server.createTask(token, sub, "Tâche", "2025-06-20");
        // Kept whole, so that the comparison at the end catches a change to any part of this
        // reply, not just to the field the row attacks.
        const auto before = server.get("/api/projects/" + std::to_string(project), token).body;

        std::string target = path.toStdString();
        for (const auto& [name, id] : {std::pair{"{project}", project}, {"{sub}", sub}, {"{task}", task}}) {
            const auto at = target.find(name);
            // A path without the placeholder is left alone. Replacing the first match is enough,
            // as no row uses the same placeholder twice.
            if (at != std::string::npos)
                target.replace(at, std::string(name).size(), std::to_string(id));
        }
        // The body goes out as raw text, because many rows are not valid JSON and could not be
        // built as a json value.
        const auto reply = server.send(method.toStdString(), target, body.toStdString(), token);
        QCOMPARE(reply.status, status);
        verifyEnvelope(reply);
        if (!field.isEmpty())
            QVERIFY2(reply.data()["errors"][field.toStdString()].is_array(), reply.text.c_str());

        // Nothing was written, and the server still answers.
        QCOMPARE_JSON(server.get("/api/projects/" + std::to_string(project), token).body, before);
        // Catches a refused POST that still created a project, which the comparison of the
        // existing one would miss.
        QCOMPARE_JSON(server.get("/api/projects", token).data()["projects"].size(), 1);
    }

    void oversizedBodyIsRefusedWith413()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        // The description alone is 1,048,576 bytes, and the JSON around it makes the body larger
        // still. The accepted request below carries 1,000,000, so the limit lies between the two.
        const std::string description(1024 * 1024, 'x');
        const auto reply = server.send("POST", "/api/projects", json{{"name", "Gros"}, {"description", description}}.dump(),
                                       token);
        QCOMPARE(reply.status, 413);
        verifyEnvelope(reply);
        QCOMPARE_JSON(server.get("/api/projects", token).data()["projects"].size(), 0);

        // Just under the limit is accepted.
        const auto fits = server.post("/api/projects", {{"name", "Gros"}, {"description", std::string(1000000, 'x')}}, token);
        QCOMPARE(fits.status, 201);
    }

    void longestNameIsAccepted()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto name = repeated("é", 255);
        const auto reply = server.post("/api/projects", {{"name", name}}, token);
        QCOMPARE(reply.status, 201);
        // The name must come back whole, not cut to a number of bytes.
        QCOMPARE_JSON(reply.data()["project"]["name"], name);
    }

    void codeLikeTextIsStoredVerbatim()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const std::vector<std::string> texts{"Robert'); DROP TABLE projects;--",
                                             "\" OR 1=1 --",
                                             "<script>alert('x')</script>",
                                             "{{7*7}} ${HOME} %s%n",
                                             "emoji 🚀 et accents àéîõü"};
        for (const auto& text : texts) {
            // The same text goes into both fields and is read back with a separate request, so the
            // check covers what was stored and not just an echo of the creation.
            const auto created = server.post("/api/projects", {{"name", text}, {"description", text}}, token);
            QCOMPARE(created.status, 201);
            const auto id = created.data()["project"]["id"].get<std::int64_t>();
            const auto read = server.get("/api/projects/" + std::to_string(id), token).data()["project"];
            QCOMPARE_JSON(read["name"], text);
            QCOMPARE_JSON(read["description"], text);
        }
        // One project per text: none was lost, and the table outlived the text that asks to drop
        // it.
        QCOMPARE_JSON(server.get("/api/projects", token).data()["projects"].size(), texts.size());
        const auto login = server.post("/api/auth/login", {{"email", "' OR '1'='1"}, {"password", "' OR '1'='1"}});
        QCOMPARE(login.status, 401);
    }

    // Six threads add 15 tasks each under one sub-action and complete some of them, so that
    // updates of the same counters overlap. A lost update would leave a total too low.
    void concurrentWritesKeepCountsExact()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Parallèle"}});
        const auto action = server.createAction(token, project, "Action");
        const auto sub = server.createSubAction(token, action, "Sous-action");
        constexpr int writers = 6;
        constexpr int tasksEach = 15;
        std::vector<std::thread> threads;
        // A failing QCOMPARE inside a worker would only leave the lambda, so failures are counted
        // here and compared after the join.
        std::atomic<int> failures{0};
        for (int w = 0; w < writers; ++w) {
            // The loop variable is captured by value because it changes while the threads run. The
            // rest is captured by reference and outlives them, since they are joined below.
            threads.emplace_back([&, w] {
                for (int i = 0; i < tasksEach; ++i) {
                    const auto reply = server.post("/api/sub-actions/" + std::to_string(sub) + "/tasks",
                                                   {{"name", "t" + std::to_string(w) + "-" + std::to_string(i)}}, token);
                    if (reply.status != 201)
                        ++failures;
                    else if (i % 3 == 0)
                        server.post("/api/tasks/" + std::to_string(reply.data()["task"]["id"].get<std::int64_t>())
                                        + "/complete",
                                    json::object(), token);
                }
            });
        }
        // Every writer must have finished before the counts are read, or the totals would still be
        // moving.
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        const auto read = server.get("/api/projects/" + std::to_string(project), token).data()["project"];
        QCOMPARE_JSON(read["tasks_count"], writers * tasksEach);
        QCOMPARE_JSON(read["completed_tasks_count"], writers * 5);
        // 30 of 90 tasks are complete, which is 33.3 percent and is reported as 33.
        QCOMPARE_JSON(read["progress"], 33);
    }
};

PLENORA_SERVER_TEST_MAIN(ServerRobustnessTest)
#include "server_robustness_test.moc"
