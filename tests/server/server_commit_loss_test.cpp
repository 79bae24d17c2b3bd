// PostgreSQL only: the connection lost between a write's COMMIT and its outcome. The reply
// says the change may have been saved (it was), and a retry with the same idempotency key
// gets the reply of the write that was saved instead of making it twice.
#include "commit_cutting_proxy.h"
#include "postgres_cluster.h"
#include "test_server.h"

#include <QTest>

namespace {

const char* const outcomeUnknown = "La liaison avec la base de données a été perdue pendant l'enregistrement : la "
                                   "modification a peut-être été enregistrée. Rechargez les données avant de la refaire.";

std::size_t actionCount(const std::string& location)
{
    return std::stoul(TestDatabase::columnValues(location, "SELECT count(*) FROM actions").at(0));
}

} // namespace

class ServerCommitLossTest : public QObject {
    Q_OBJECT

private slots:
    void aWriteWhoseCommitIsLostIsAnsweredAsMaybeSavedAndItsKeyedRetryMakesNothingMore()
    {
        const std::string database = TestDatabase::cluster().createDatabase();
        CommitCuttingProxy proxy(database);
        TestServer server({.workerThreads = 8}, proxy.uri());
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto projectId = server.createProject(token, {{"name", "Projet"}});
        const std::string actions = "/api/projects/" + std::to_string(projectId) + "/actions";
        httplib::Headers headers{{"Authorization", "Bearer " + token}, {"Idempotency-Key", "action-1"}};
        const std::string body = R"({"name": "Une seule fois"})";

        proxy.cutAfterNextCommit();
        const auto lost = server.sendWithHeaders("POST", actions, body, headers);
        QCOMPARE(proxy.cuts(), 1);
        QCOMPARE(lost.status, 503);
        QCOMPARE_JSON(lost.body["status"], 503);
        QCOMPARE_JSON(lost.body["message"], outcomeUnknown);
        // Nothing invites an automatic retry.
        QVERIFY(lost.headers.find("Retry-After") == lost.headers.end());
        QCOMPARE(actionCount(database), std::size_t{1});

        const auto retried = server.sendWithHeaders("POST", actions, body, headers);
        QCOMPARE(retried.status, 201);
        QCOMPARE(retried.headers.find("Idempotent-Replayed")->second, std::string("true"));
        QCOMPARE_JSON(retried.data()["action"]["name"], "Une seule fois");
        QCOMPARE(actionCount(database), std::size_t{1});

        // Without a key the answer is the same, and the change was made all the same.
        proxy.cutAfterNextCommit();
        const auto unkeyed = server.post(actions, {{"name", "Sans clé"}}, token);
        QCOMPARE(proxy.cuts(), 2);
        QCOMPARE(unkeyed.status, 503);
        QCOMPARE_JSON(unkeyed.body["message"], outcomeUnknown);
        QCOMPARE(actionCount(database), std::size_t{2});
        // The server goes on through the connections it opened again.
        QCOMPARE(server.get(actions.substr(0, actions.size() - 8), token).status, 200);
    }
};

PLENORA_SERVER_TEST_MAIN(ServerCommitLossTest)
#include "server_commit_loss_test.moc"
