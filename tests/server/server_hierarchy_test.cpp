// The project hierarchy through the API: the shapes each read nests, partial updates,
// progress and status, completion with its cascades, reopening, and cascading deletes.
#include "test_server.h"

#include <QTest>

#include <regex>

using nlohmann::json;

namespace {

// The tail is appended as given, so it must bring its own slash: path("actions", 7, "/complete")
// yields "/api/actions/7/complete". The kind is the URL segment itself, plural and hyphenated
// ("sub-actions").
std::string path(const std::string& kind, std::int64_t id, const std::string& tail = {})
{
    return "/api/" + kind + "/" + std::to_string(id) + tail;
}

// One project > one action > two sub-actions (two tasks, then one task).
struct Tree {
    // Token of the account that owns the tree; every read and write on the tree has to send it.
    std::string token;
    std::int64_t project = 0;
    std::int64_t action = 0;
    std::int64_t firstSubAction = 0;
    std::int64_t secondSubAction = 0;
    // In creation order, which the tests index by: 0 and 1 lie under firstSubAction, 2 under
    // secondSubAction.
    std::vector<std::int64_t> tasks;

    // These readers fetch from the server on each call, so they show the writes made since the
    // last one; the struct itself keeps ids only. They drop the HTTP status, which is why tests
    // expecting a 404 call server.get directly.
    json projectJson(TestServer& server) const { return server.get(path("projects", project), token).data()["project"]; }
    json actionJson(TestServer& server) const { return server.get(path("actions", action), token).data()["action"]; }
    json subActionJson(TestServer& server, std::int64_t id) const
    {
        return server.get(path("sub-actions", id), token).data()["sub_action"];
    }
    json taskJson(TestServer& server, std::int64_t id) const
    {
        return server.get(path("tasks", id), token).data()["task"];
    }
};

// Built from the top down, since each creation needs the id of its parent. Everything starts
// uncompleted.
Tree makeTree(TestServer& server)
{
    Tree tree;
    tree.token = server.registerUser("Alice", "alice@example.com");
    // The colour is sent in lower case and to the project alone, so a read that shows "#10B981" on
    // a task proves both the upper-casing and the inheritance through two levels.
    tree.project = server.createProject(tree.token, {{"name", "Site web"}, {"color", "#10b981"}});
    tree.action = server.createAction(tree.token, tree.project, "Maquettes");
    tree.firstSubAction = server.createSubAction(tree.token, tree.action, "Accueil");
    tree.secondSubAction = server.createSubAction(tree.token, tree.action, "Contact");
    tree.tasks.push_back(server.createTask(tree.token, tree.firstSubAction, "Esquisse", "2025-06-20"));
    tree.tasks.push_back(server.createTask(tree.token, tree.firstSubAction, "Revue", "2025-06-21"));
    tree.tasks.push_back(server.createTask(tree.token, tree.secondSubAction, "Formulaire", "2025-06-22"));
    return tree;
}

} // namespace

// Qt Test runs each private slot as a separate test, and each builds its own TestServer, which
// lets them all register the same e-mail address. A failed QCOMPARE or QVERIFY returns from the
// slot at once, so later steps may count on earlier ones.
class ServerHierarchyTest : public QObject {
    Q_OBJECT

private slots:
    // The depth grows as the read narrows: the list stops at actions, a project's read at
    // sub-actions, and an action's read goes down to tasks. Where a level is cut off, a count
    // stands in for the children.
    void eachReadNestsWhatItsPageNeeds()
    {
        TestServer server;
        const auto tree = makeTree(server);

        const auto list = server.get("/api/projects", tree.token);
        QCOMPARE(list.status, 200);
        const auto& listed = list.data()["projects"][0];
        QCOMPARE_JSON(listed["id"], tree.project);
        QCOMPARE_JSON(listed["actions"].size(), 1);
        // The key must be absent, not merely an empty array, which would read as an action without
        // children.
        QVERIFY(!listed["actions"][0].contains("sub_actions"));
        QCOMPARE_JSON(listed["actions"][0]["sub_actions_count"], 2);

        const auto project = tree.projectJson(server);
        QCOMPARE_JSON(project["name"], "Site web");
        QCOMPARE_JSON(project["type"], "general");
        QCOMPARE_JSON(project["color"], "#10B981");
        // A description that was never sent reads as null, not as an empty string.
        QCOMPARE_JSON(project["description"], nullptr);
        // regex_match must cover the whole string: a UTC time ending in Z, with either no fraction
        // or exactly three digits, so "2025-06-20T08:00:00Z" and "2025-06-20T08:00:00.250Z" both
        // pass.
        QVERIFY(std::regex_match(project["created_at"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{3})?Z)")));
        const auto& action = project["actions"][0];
        QCOMPARE_JSON(action["sub_actions"].size(), 2);
        QVERIFY(!action["sub_actions"][0].contains("tasks"));
        QCOMPARE_JSON(action["sub_actions"][0]["tasks_count"], 2);

        const auto actionRead = tree.actionJson(server);
        QCOMPARE_JSON(actionRead["project_id"], tree.project);
        QCOMPARE_JSON(actionRead["sub_actions"][0]["tasks"].size(), 2);
        // Children come in creation order: index 1 is "Contact", whose one task is "Formulaire".
        QCOMPARE_JSON(actionRead["sub_actions"][1]["tasks"][0]["name"], "Formulaire");

        const auto subAction = tree.subActionJson(server, tree.firstSubAction);
        QCOMPARE_JSON(subAction["tasks"].size(), 2);
        const auto& task = subAction["tasks"][1];
        QCOMPARE_JSON(task["id"], tree.tasks[1]);
        QCOMPARE_JSON(task["due_date"], "2025-06-21");
        QCOMPARE_JSON(task["status"], "pending");
        // Colours not given are inherited from the parent.
        QCOMPARE_JSON(task["color"], "#10B981");
    }

    void projectsComeNewestFirst()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        for (const char* name : {"Premier", "Deuxième", "Troisième"}) {
            server.createProject(token, {{"name", name}});
            // Puts a second between creations, so that the times cannot tie and the strict
            // comparison of created_at below has something to measure.
            server.clock().advance(std::chrono::seconds(1));
        }
        const auto projects = server.get("/api/projects", token).data()["projects"];
        QCOMPARE_JSON(projects.size(), 3);
        QCOMPARE_JSON(projects[0]["name"], "Troisième");
        QCOMPARE_JSON(projects[2]["name"], "Premier");
        // Comparing the texts is enough: the fields run from year to second at fixed widths, and
        // these two stamps differ by whole seconds, before any optional fraction.
        QVERIFY(projects[0]["created_at"].get<std::string>() > projects[2]["created_at"].get<std::string>());
    }

    // The list is written as it is read, in a path of its own: byte for byte, it is each
    // project as its own read shows it (without what lies beneath its actions), in the
    // envelope the JSON library writes, whatever the texts hold.
    void listIsEveryProjectAsItsOwnReadShowsIt()
    {
        TestServer server;
        // Gives another account a project before Claire's are made; a further one follows them, so
        // a list that leaked other accounts' rows would differ at either end.
        const auto tree = makeTree(server);
        const auto token = server.registerUser("Claire", "claire@example.com");
        const auto empty = server.createProject(token, {{"name", "Vide \"entre guillemets\"\n\t\u0001"},
                                                        {"description", "Tâche élevée — 😀 \\ /"},
                                                        {"estimated_end_date", "2025-09-30"}});
        const auto filled = server.createProject(token, {{"name", "Rempli"}, {"type", "personnel"}});
        // The expected order, newest first: "filled" was created after "empty". The clock is not
        // advanced between them, so this order has to hold even if both bear the same time.
        std::vector<std::int64_t> projects{filled, empty};
        for (const char* name : {"Première", "Deuxième \"bis\"", "Troisième"}) {
            const auto action = server.createAction(token, filled, name);
            const auto subAction = server.createSubAction(token, action, "Sous-action");
            server.createTask(token, subAction, "Tâche", "2025-06-20");
            // Converted to std::string because comparing two char pointers would compare
            // addresses, not text. Completing one action of three gives the list differing
            // statuses and progress to write.
            if (std::string(name) == "Première")
                server.post(path("actions", action, "/complete"), json::object(), token);
        }
        server.createProject(tree.token, {{"name", "D'un autre compte"}});

        // ordered_json keeps keys in the order they were read or inserted. The plain json type
        // sorts them, and the byte comparison at the end would then fail on key order alone.
        nlohmann::ordered_json listed = nlohmann::ordered_json::array();
        for (const auto id : projects) {
            // Parsed from the raw reply text to keep the server's key order. The project is copied
            // out before the temporary document is destroyed at the end of the statement.
            auto project = nlohmann::ordered_json::parse(server.get(path("projects", id), token).text)["data"]["project"];
            // A project's own read nests sub-actions where the list does not; removing that one
            // key leaves the counts in place, to be compared too.
            for (auto& action : project["actions"])
                action.erase("sub_actions");
            listed.push_back(std::move(project));
        }
        // Insertion order is the order written: status, message, data.
        nlohmann::ordered_json envelope = nlohmann::ordered_json::object();
        envelope["status"] = 200;
        envelope["message"] = "Projets récupérés.";
        envelope["data"] = nlohmann::ordered_json{{"projects", std::move(listed)}};
        const auto list = server.get("/api/projects", token);
        QCOMPARE(list.status, 200);
        // Dumped compactly, with non-ASCII text left as UTF-8, and with invalid bytes replaced
        // instead of raising an exception.
        QCOMPARE(list.text, envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }

    // A key left out keeps its stored value, while a key sent empty clears it; each step sends few
    // keys and then reads the others back.
    void updateChangesOnlyTheKeysItIsSent()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto id = server.createProject(token, {{"name", "Ancien"},
                                                     {"description", "Texte"},
                                                     {"type", "formation"},
                                                     {"color", "#EF4444"},
                                                     {"estimated_end_date", "2025-12-31"}});
        auto reply = server.put(path("projects", id), {{"name", "Nouveau"}}, token);
        QCOMPARE(reply.status, 200);
        auto project = server.get(path("projects", id), token).data()["project"];
        QCOMPARE_JSON(project["name"], "Nouveau");
        QCOMPARE_JSON(project["description"], "Texte");
        QCOMPARE_JSON(project["type"], "formation");
        QCOMPARE_JSON(project["color"], "#EF4444");
        QCOMPARE_JSON(project["estimated_end_date"], "2025-12-31");

        // The empty description must read back as null. Had the key been left out, "Texte" would
        // have stayed, as it did after the first update.
        reply = server.put(path("projects", id), {{"description", ""}, {"estimated_end_date", "2026-01-15"}}, token);
        QCOMPARE(reply.status, 200);
        project = server.get(path("projects", id), token).data()["project"];
        QCOMPARE_JSON(project["description"], nullptr);
        QCOMPARE_JSON(project["estimated_end_date"], "2026-01-15");
        QCOMPARE_JSON(project["name"], "Nouveau");

        const auto actionId = server.createAction(token, id, "Action");
        const auto subActionId = server.createSubAction(token, actionId, "Sous-action");
        const auto taskId = server.createTask(token, subActionId, "Tâche", "2025-07-01");
        QCOMPARE(server.put(path("tasks", taskId), {{"due_date", "2025-07-04"}}, token).status, 200);
        // Sent on its own after the due date was changed, so the later read shows whether this
        // second update kept 2025-07-04.
        QCOMPARE(server.put(path("tasks", taskId), {{"description", "Détails"}}, token).status, 200);
        const auto task = server.get(path("tasks", taskId), token).data()["task"];
        QCOMPARE_JSON(task["name"], "Tâche");
        QCOMPARE_JSON(task["due_date"], "2025-07-04");
        QCOMPARE_JSON(task["description"], "Détails");
        // Updates upper-case a colour just as creation does.
        QCOMPARE(server.put(path("actions", actionId), {{"color", "#8b5cf6"}}, token).status, 200);
        const auto action = server.get(path("actions", actionId), token).data()["action"];
        QCOMPARE_JSON(action["color"], "#8B5CF6");
        QCOMPARE_JSON(action["name"], "Action");
    }

    // Progress is completed tasks over all tasks beneath the item, as a whole percentage with the
    // fraction dropped: 1 of 3 gives 33, and 2 of 3 gives 66 where rounding to nearest would give
    // 67.
    void progressIsTheShareOfCompletedTasksRoundedDown()
    {
        TestServer server;
        const auto tree = makeTree(server);
        QCOMPARE_JSON(tree.projectJson(server)["progress"], 0);
        QCOMPARE_JSON(tree.projectJson(server)["status"], "pending");

        QCOMPARE(server.post(path("tasks", tree.tasks[0], "/complete"), json::object(), tree.token).status, 200);
        QCOMPARE_JSON(tree.taskJson(server, tree.tasks[0])["status"], "completed");
        const auto sub = tree.subActionJson(server, tree.firstSubAction);
        QCOMPARE_JSON(sub["progress"], 50);
        QCOMPARE_JSON(sub["status"], "in_progress");
        const auto action = tree.actionJson(server);
        // Tasks are counted directly, 1 of 3. Averaging the two sub-actions, at 50 and 0, would
        // give 25.
        QCOMPARE_JSON(action["progress"], 33);
        QCOMPARE_JSON(action["status"], "in_progress");
        QCOMPARE_JSON(action["sub_actions"][1]["status"], "pending");
        const auto project = tree.projectJson(server);
        QCOMPARE_JSON(project["progress"], 33);
        QCOMPARE_JSON(project["status"], "in_progress");
        // The list must report the same figure as the single reads.
        QCOMPARE_JSON(server.get("/api/projects", tree.token).data()["projects"][0]["actions"][0]["progress"], 33);

        server.post(path("tasks", tree.tasks[1], "/complete"), json::object(), tree.token);
        QCOMPARE_JSON(tree.actionJson(server)["progress"], 66);
        // Every task done is 100 %, but the sub-action stays open until it is completed itself.
        QCOMPARE_JSON(tree.subActionJson(server, tree.firstSubAction)["progress"], 100);
        QCOMPARE_JSON(tree.subActionJson(server, tree.firstSubAction)["status"], "in_progress");
    }

    // With no tasks there is nothing to divide by, and progress is 0 whatever the status: an item
    // can be completed at 0 %.
    void emptyContainersHaveZeroProgress()
    {
        TestServer server;
        const auto token = server.registerUser("Alice", "alice@example.com");
        const auto project = server.createProject(token, {{"name", "Vide"}});
        const auto action = server.createAction(token, project, "Sans sous-action");
        QCOMPARE(server.post(path("actions", action, "/complete"), json::object(), token).status, 200);
        const auto read = server.get(path("actions", action), token).data()["action"];
        QCOMPARE_JSON(read["status"], "completed");
        QCOMPARE_JSON(read["progress"], 0);
        // A project whose every action is completed is completed.
        QCOMPARE_JSON(server.get(path("projects", project), token).data()["project"]["status"], "completed");
    }

    // The cascade reaches both levels below, and the project's status follows from its actions.
    void completingAnActionCompletesEverythingBeneathIt()
    {
        TestServer server;
        const auto tree = makeTree(server);
        const auto reply = server.post(path("actions", tree.action, "/complete"), json::object(), tree.token);
        QCOMPARE(reply.status, 200);
        QCOMPARE_JSON(reply.data()["action"]["status"], "completed");
        // Read again, since the reply above only shows what the write returned, not what later
        // reads see.
        const auto action = tree.actionJson(server);
        QCOMPARE_JSON(action["status"], "completed");
        QCOMPARE_JSON(action["progress"], 100);
        for (const auto& subAction : action["sub_actions"]) {
            QCOMPARE_JSON(subAction["status"], "completed");
            for (const auto& task : subAction["tasks"])
                QCOMPARE_JSON(task["status"], "completed");
        }
        QCOMPARE_JSON(tree.projectJson(server)["status"], "completed");
        QCOMPARE_JSON(tree.projectJson(server)["progress"], 100);

        // Reopening leaves the action open and its children as they are.
        QCOMPARE(server.post(path("actions", tree.action, "/uncomplete"), json::object(), tree.token).status, 200);
        const auto reopened = tree.actionJson(server);
        // Reopened is in_progress, not pending: the three tasks beneath are still completed, which
        // also keeps progress at 100.
        QCOMPARE_JSON(reopened["status"], "in_progress");
        QCOMPARE_JSON(reopened["progress"], 100);
        QCOMPARE_JSON(reopened["sub_actions"][0]["status"], "completed");
        QCOMPARE_JSON(tree.projectJson(server)["status"], "in_progress");
    }

    // The cascade goes down one branch: the sibling and its tasks stay pending, and the action
    // above moves to in_progress with 1 task of 3 done, so 33.
    void completingASubActionCompletesItsTasksOnly()
    {
        TestServer server;
        const auto tree = makeTree(server);
        QCOMPARE(server.post(path("sub-actions", tree.secondSubAction, "/complete"), json::object(), tree.token).status,
                 200);
        const auto action = tree.actionJson(server);
        QCOMPARE_JSON(action["sub_actions"][1]["status"], "completed");
        QCOMPARE_JSON(action["sub_actions"][1]["tasks"][0]["status"], "completed");
        QCOMPARE_JSON(action["sub_actions"][0]["status"], "pending");
        QCOMPARE_JSON(action["sub_actions"][0]["tasks"][0]["status"], "pending");
        QCOMPARE_JSON(action["status"], "in_progress");
        QCOMPARE_JSON(action["progress"], 33);

        QCOMPARE(server.post(path("sub-actions", tree.secondSubAction, "/uncomplete"), json::object(), tree.token).status,
                 200);
        const auto reopened = tree.subActionJson(server, tree.secondSubAction);
        QCOMPARE_JSON(reopened["status"], "in_progress");
        QCOMPARE_JSON(reopened["tasks"][0]["status"], "completed");
    }

    // Reopening climbs from the changed item to its ancestors and leaves other branches alone. The
    // action is completed again before each case, so that there are completed ancestors to reopen.
    void reopeningWorkReopensTheItemsAboveIt()
    {
        TestServer server;
        const auto tree = makeTree(server);
        server.post(path("actions", tree.action, "/complete"), json::object(), tree.token);
        QCOMPARE(server.post(path("tasks", tree.tasks[0], "/uncomplete"), json::object(), tree.token).status, 200);
        auto action = tree.actionJson(server);
        QCOMPARE_JSON(action["status"], "in_progress");
        // Two of three tasks remain completed.
        QCOMPARE_JSON(action["progress"], 66);
        QCOMPARE_JSON(action["sub_actions"][0]["status"], "in_progress");
        QCOMPARE_JSON(action["sub_actions"][1]["status"], "completed");

        // A new task under a completed sub-action is unfinished work: both reopen.
        server.post(path("actions", tree.action, "/complete"), json::object(), tree.token);
        server.createTask(tree.token, tree.secondSubAction, "Ajout tardif", "2025-06-30");
        action = tree.actionJson(server);
        QCOMPARE_JSON(action["status"], "in_progress");
        QCOMPARE_JSON(action["sub_actions"][1]["status"], "in_progress");
        // Completing the action again restored all three tasks, and the late one makes four: 3 of
        // 4 is 75.
        QCOMPARE_JSON(action["progress"], 75);

        // So is a new sub-action under a completed action.
        server.post(path("actions", tree.action, "/complete"), json::object(), tree.token);
        server.createSubAction(tree.token, tree.action, "Nouvelle étape");
        QCOMPARE_JSON(tree.actionJson(server)["status"], "in_progress");
    }

    void completingTwiceChangesNothing()
    {
        TestServer server;
        const auto tree = makeTree(server);
        std::vector<json> stamps;
        for (int i = 0; i < 2; ++i) {
            // Without this advance, equal stamps would prove nothing: a second write at the same
            // instant would carry the same time.
            server.clock().advance(std::chrono::seconds(5));
            const auto reply = server.post(path("tasks", tree.tasks[2], "/complete"), json::object(), tree.token);
            QCOMPARE(reply.status, 200);
            stamps.push_back(reply.data()["task"]["updated_at"]);
        }
        // A task already completed is left as it is; an action is stamped again.
        QCOMPARE_JSON(stamps[1], stamps[0]);
        // Emptied so that indexes 0 and 1 now hold the two stamps of the action.
        stamps.clear();
        for (int i = 0; i < 2; ++i) {
            server.clock().advance(std::chrono::seconds(5));
            const auto reply = server.post(path("actions", tree.action, "/complete"), json::object(), tree.token);
            QCOMPARE(reply.status, 200);
            stamps.push_back(reply.data()["action"]["updated_at"]);
        }
        QVERIFY(stamps[1] != stamps[0]);
        const auto project = tree.projectJson(server);
        // tasks[2] was completed by itself and then covered twice by the action's cascade, yet it
        // must count once: 3, not more.
        QCOMPARE_JSON(project["completed_tasks_count"], 3);
        QCOMPARE_JSON(project["progress"], 100);
    }

    void deletingCascadesAndKeepsCountsRight()
    {
        TestServer server;
        const auto tree = makeTree(server);
        // Completes the one task about to be deleted with its sub-action, so that the completed
        // count has to fall along with the total.
        server.post(path("tasks", tree.tasks[2], "/complete"), json::object(), tree.token);

        QCOMPARE(server.remove(path("sub-actions", tree.secondSubAction), tree.token).status, 200);
        QCOMPARE(server.get(path("sub-actions", tree.secondSubAction), tree.token).status, 404);
        QCOMPARE(server.get(path("tasks", tree.tasks[2]), tree.token).status, 404);
        auto project = tree.projectJson(server);
        QCOMPARE_JSON(project["tasks_count"], 2);
        // From 1 of 3 to 0 of 2. A completed count left behind at 1 would show 50 here.
        QCOMPARE_JSON(project["progress"], 0);
        QCOMPARE_JSON(project["actions"][0]["sub_actions_count"], 1);

        QCOMPARE(server.remove(path("tasks", tree.tasks[0]), tree.token).status, 200);
        QCOMPARE_JSON(tree.subActionJson(server, tree.firstSubAction)["tasks"].size(), 1);

        QCOMPARE(server.remove(path("actions", tree.action), tree.token).status, 200);
        QCOMPARE(server.get(path("sub-actions", tree.firstSubAction), tree.token).status, 404);
        QCOMPARE(server.get(path("tasks", tree.tasks[1]), tree.token).status, 404);
        project = tree.projectJson(server);
        QCOMPARE_JSON(project["actions"].size(), 0);
        QCOMPARE_JSON(project["tasks_count"], 0);

        // The first action is already gone, so the project needs a new one to show that its own
        // deletion cascades.
        const auto again = server.createAction(tree.token, tree.project, "Encore");
        QCOMPARE(server.remove(path("projects", tree.project), tree.token).status, 200);
        QCOMPARE(server.get(path("projects", tree.project), tree.token).status, 404);
        QCOMPARE(server.get(path("actions", again), tree.token).status, 404);
        // Deleting twice is not silently accepted: the second attempt finds no project and answers
        // 404.
        QCOMPARE(server.remove(path("projects", tree.project), tree.token).status, 404);
        QCOMPARE_JSON(server.get("/api/projects", tree.token).data()["projects"].size(), 0);
    }

    void writesAnswerWithTheChangedItem()
    {
        TestServer server;
        const auto tree = makeTree(server);
        const auto created = server.post(path("projects", tree.project, "/actions"),
                                         {{"name", "Tests"}, {"description", "Recette"}, {"color", "#F59E0B"}}, tree.token);
        QCOMPARE(created.status, 201);
        // The body's envelope repeats the HTTP status, here 201 for a creation.
        QCOMPARE_JSON(created.body["status"], 201);
        QCOMPARE_JSON(created.data()["action"]["description"], "Recette");
        QCOMPARE_JSON(created.data()["action"]["color"], "#F59E0B");
        const auto deleted = server.remove(path("tasks", tree.tasks[0]), tree.token);
        QCOMPARE(deleted.status, 200);
        // A deletion still answers with the full envelope: the data key is present, whatever it
        // holds, and the message is not empty.
        QVERIFY(deleted.body.contains("data"));
        QVERIFY(!deleted.body["message"].get<std::string>().empty());
    }
};

// The .moc include after this must stay at the end of the source: it holds the meta-object code of
// a Q_OBJECT class defined in a .cpp, and needs that class already declared.
PLENORA_SERVER_TEST_MAIN(ServerHierarchyTest)
#include "server_hierarchy_test.moc"
