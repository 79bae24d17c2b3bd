// Changes made while the server is out of reach, against the real plenora-server: kept in the
// replica with the server's rules, then sent once, in order, when the server answers again,
// also by a new repository on the same data folder (the client restarted), also when a reply
// was lost after the server had applied the change.

#include "platform/clock.h"
#include "platform/network_reachability.h"
#include "services/auth_api_service.h"
#include "services/change_feed.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/await_api_result.h"
#include "support/direct_write.h"
#include "support/manual_one_shot_timer.h"
#include "support/plenora_server_process.h"
#include "support/recording_relay.h"
#include "support/refusing_url.h"

#include <QMap>
#include <QSet>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// signUp passes it as both password and confirmation; after that the tests work with the returned
// token alone.
const QString kPassword = QStringLiteral("motdepasse-1");

// What a page shows of an item, by the names from the project down ("Maison/Cuisine/Peinture").
struct Shown {
    // No id is kept here. An item created offline has a negative id in the replica and a positive
    // one once the server has created it, so two snapshots holding ids could not be equal.
    QString status;
    int progress = 0;
    // Taken from the number of children on the item's own page. Tasks get 0, as collect reads no
    // page for them.
    int children = 0;
    // QMap's own comparison relies on it, and so does the QCOMPARE of two snapshots. Being
    // defaulted, it takes in a field added later without further work.
    bool operator==(const Shown&) const = default;
};

// QTest finds this overload by the argument's namespace when it has to print a Shown. A finished
// item with two children reads "completed 100% (2)".
char* toString(const Shown& shown)
{
    // QTest releases the returned text with delete[], which is what qstrdup's allocation calls
    // for; a pointer into the temporary QString would dangle as soon as the function returns.
    return qstrdup(qPrintable(QStringLiteral("%1 %2% (%3)").arg(shown.status).arg(shown.progress).arg(shown.children)));
}

// A repository whose health probes the test paces by hand.
struct Client {
    // Borrowed: the constructor hands the timer itself to the repository. It must not be used once
    // the repository has been destroyed.
    ManualOneShotTimer* probeTimer = nullptr;
    // Declared before the spy that watches it, so it is destroyed after the spy.
    std::unique_ptr<HierarchyRepository> repository;
    // Every time the outbox has been sent whole, from the start.
    std::unique_ptr<QSignalSpy> synchronized;

    // The order of the steps matters: the raw timer pointer is taken before the move, and the spy
    // is in place before openAccount. A client opened on a data folder with changes still waiting
    // may start sending them by itself, and a spy created later could miss the signal. `network`
    // stays null except in the test that plays the system's network reports.
    Client(ProjectApiService* api, const Clock& clock, const QString& dataDir, const QString& email,
           NetworkReachability* network = nullptr)
    {
        auto timer = std::make_unique<ManualOneShotTimer>();
        // After the std::move below, `timer` is null, so this is the last moment to take the
        // pointer.
        probeTimer = timer.get();
        repository = std::make_unique<HierarchyRepository>(api, clock, dataDir, nullptr, std::move(timer), network);
        synchronized = std::make_unique<QSignalSpy>(repository.get(), &HierarchyRepository::synchronized);
        repository->openAccount(email);
    }
};

} // namespace

// Each test gives a repository its own account and data folder, makes changes through write(), and
// reads pages back through item(), projects() or collect(). "Offline" means that the
// ProjectApiService shared with the repository is pointed at refusingUrl(); pointing it back at a
// server ends it. The usual proof is a snapshot taken offline that must equal one taken after the
// sending. Asynchronous calls are turned into return values by waiting in the event loop, so the
// tests read as straight sequences.
class OutboxSyncTest : public QObject {
    Q_OBJECT

    PlenoraServerProcess m_server;
    // Shared by the auth and project services that the tests create as locals; they hold a pointer
    // to it, and as a member it outlives them.
    HttpExchange m_http;
    SystemClock m_clock;
    // Raised before each use, so the accounts are user1, user2 and so on. The tests share one
    // server that keeps its accounts, and a data-driven test signs up once per row, so a name must
    // not come back.
    int m_users = 0;

    // A new account on `server` (this test's server when none is given); its token is set
    // on `api`.
    QString signUp(ProjectApiService& api, const QUrl& server = {})
    {
        AuthApiService auth(&m_http, server.isEmpty() ? m_server.baseUrl() : server);
        const QString email = QStringLiteral("user%1@example.org").arg(++m_users);
        std::optional<Result<SignIn>> signedIn;
        auth.registerAccount(email, QStringLiteral("Ana"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& r, const auto&) { signedIn = r; });
        // The order of the checks matters: there must be an answer before it is dereferenced, and
        // it must be a success before its value is read. A success without a token counts as a
        // failure too.
        if (!QTest::qWaitFor([&] { return signedIn.has_value(); }, 10000) || !signedIn->ok() || !signedIn->value().token) {
            // qFail records the failure but does not leave the function, hence the explicit
            // return. The caller goes on with an empty email, and the test is already marked as
            // failed.
            QTest::qFail("registration failed", __FILE__, __LINE__);
            return {};
        }
        // The repository gets this same `api` by pointer, so the token set here is the one its
        // requests carry.
        api.setApiToken(signedIn->value().token);
        return email;
    }

    // Makes one change and waits for its outcome. A refusal or an error fails the running test at
    // once, so callers may ignore the returned value; they look at savedOffline where they need to
    // know which way the change went. After a failure they get a default outcome.
    WriteOutcome write(HierarchyRepository& repository, const HierarchyWrite& change)
    {
        const ApiResult<WriteOutcome> done = awaitApiResult<WriteOutcome>([&](auto finish) { repository.write(change, nullptr, finish); });
        if (!done)
            QTest::qFail(qPrintable(done.error()), __FILE__, __LINE__);
        return done ? done.value() : WriteOutcome{};
    }

    // Reads one page. A failed call and a successful call without an item are both failures here,
    // and the test goes on with a default item. Tests use it as well to learn the id of an item
    // just created, by its position among its parent's children.
    HierarchyItem item(HierarchyRepository& repository, HierarchyLevel level, qint64 id)
    {
        const ApiResult<std::optional<HierarchyItem>> read = awaitApiResult<std::optional<HierarchyItem>>(
            [&](auto finish) { repository.getItem(level, id, nullptr, finish); });
        if (!read || !read.value()) {
            QTest::qFail(qPrintable(read ? QStringLiteral("nothing read") : read.error()), __FILE__, __LINE__);
            return {};
        }
        return *read.value();
    }

    // Gives an empty list after a failure, which is why callers take value(0) rather than an
    // index: on an empty list it yields a default item instead of reading out of range.
    QList<HierarchyItem> projects(HierarchyRepository& repository)
    {
        const ApiResult<QList<HierarchyItem>> list =
            awaitApiResult<QList<HierarchyItem>>([&](auto finish) { repository.getProjects(nullptr, finish); });
        if (!list)
            QTest::qFail(qPrintable(list.error()), __FILE__, __LINE__);
        return list ? list.value() : QList<HierarchyItem>();
    }

    // Every item of the project, as its pages show it, by its path of names.
    void collect(HierarchyRepository& repository, HierarchyLevel level, qint64 id, const QString& path,
                 QMap<QString, Shown>& shown)
    {
        // Walks down from one item, reading a page per project, action and sub-action. Paths are
        // the keys, so two siblings of the same name would share one entry; the tests give
        // siblings different names. Should a change be applied twice, the map would still show it,
        // through the parent's child count.
        const HierarchyItem page = item(repository, level, id);
        shown.insert(path, {page.status, page.progress, int(page.children.size())});
        // A sub-action's children are tasks, and their figures come from the sub-action's page.
        // Any other child is entered by the recursive call, from its own page, so the lists and
        // the pages are both exercised.
        for (const HierarchyItem& child : page.children) {
            const QString childPath = path + QLatin1Char('/') + child.name.value_or(QString());
            if (level == HierarchyLevel::SubAction)
                shown.insert(childPath, {child.status, child.progress, 0});
            else
                collect(repository, childLevel(level), child.id, childPath, shown);
        }
    }

    // Waits until the client has sent its whole outbox once the server answers again.
    bool synchronize(Client& client)
    {
        // A spy of its own, not client.synchronized: that one counts from the start and may
        // already hold a signal from an earlier sending. It is created before retryNow so that the
        // new signal cannot be missed.
        QSignalSpy synchronized(client.repository.get(), &HierarchyRepository::synchronized);
        client.repository->retryNow();
        // Both conditions are needed: the signal tells that a sending has ended, and the count
        // that nothing waits any more. A change the server refused no longer counts as pending.
        // After 20 seconds the answer is false, which the callers verify.
        return QTest::qWaitFor([&] { return !synchronized.isEmpty() && client.repository->pendingCount() == 0; }, 20000);
    }

private slots:
    // Runs once, before the tests. A skip or a failed check here keeps QTest from running any of
    // them, so they may take a started m_server for granted.
    void initTestCase()
    {
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    // Thirteen changes at all four levels are made offline by one client, which is then destroyed.
    // A second client on the same folder sends them, and the pages read from the server must equal
    // those the first client showed.
    void offlineEditsOfEveryLevelReachTheServerOnceAfterARestart()
    {
        QTemporaryDir dataDir;
        ProjectApiService api(&m_http, m_server.baseUrl());
        const QString email = signUp(api);
        QMap<QString, Shown> shownOffline;
        qint64 projectId = 0;
        {
            Client client(&api, m_clock, dataDir.path(), email);
            HierarchyRepository& repository = *client.repository;
            // Online: the project, an action with a sub-action and two tasks.
            QVERIFY(!write(repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Maison")})).savedOffline);
            projectId = projects(repository).value(0).id;
            QVERIFY(projectId > 0);
            write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, projectId, NewItem{QStringLiteral("Cuisine")}));
            const qint64 kitchen = item(repository, HierarchyLevel::Project, projectId).children.value(0).id;
            write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, kitchen, NewItem{QStringLiteral("Peinture")}));
            const qint64 painting = item(repository, HierarchyLevel::Action, kitchen).children.value(0).id;
            write(repository, HierarchyWrite::createTask(painting, NewTask{QStringLiteral("Acheter")}));
            write(repository, HierarchyWrite::createTask(painting, NewTask{QStringLiteral("Poncer")}));
            const HierarchyItem paintingPage = item(repository, HierarchyLevel::SubAction, painting);
            QCOMPARE(paintingPage.children.size(), 2);
            const qint64 buy = paintingPage.children.value(0).id;
            const qint64 sand = paintingPage.children.value(1).id;
            // The values of these two reads are dropped; they are made for what they leave with
            // the repository while the server can still be reached.
            projects(repository);
            item(repository, HierarchyLevel::Project, projectId);

            // The server goes out of reach.
            api.setServerBaseUrl(refusingUrl());
            // The repository is not told that the address has changed. It finds out through this
            // first write, which must end as saved offline rather than as an error, and from then
            // on online() is false.
            QVERIFY(write(repository, HierarchyWrite::complete(HierarchyLevel::Task, buy, QStringLiteral("Acheter"))).savedOffline);
            QVERIFY(!repository.online());
            write(repository, HierarchyWrite::updateTask(sand, TaskChanges{QStringLiteral("Poncer les murs")}, {}));
            write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, projectId, NewItem{QStringLiteral("Jardin")}));
            // Cuisine comes first and the action just created second, hence position 1.
            const qint64 garden = item(repository, HierarchyLevel::Project, projectId).children.value(1).id;
            QVERIFY2(garden < 0, "an item created offline has a temporary id");
            // The parent is an item the server does not know yet. Its negative id is good enough
            // for the replica, but the change can only be applied once the parent has been created
            // and its real id is known, so the order of the sending is essential.
            write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, garden, NewItem{QStringLiteral("Haie")}));
            const qint64 hedge = item(repository, HierarchyLevel::Action, garden).children.value(0).id;
            QVERIFY(hedge < 0);
            write(repository, HierarchyWrite::createTask(hedge, NewTask{QStringLiteral("Tailler")}));
            write(repository, HierarchyWrite::createTask(hedge, NewTask{QStringLiteral("Ramasser")}));
            // Completes an offline sub-action together with its two offline tasks. The next line
            // does the same to Cuisine, which has tasks the server knows; the reopening of one of
            // them then has to undo the completion of the items above it.
            write(repository, HierarchyWrite::complete(HierarchyLevel::SubAction, hedge, QStringLiteral("Haie")));
            write(repository, HierarchyWrite::complete(HierarchyLevel::Action, kitchen, QStringLiteral("Cuisine")));
            write(repository, HierarchyWrite::reopen(HierarchyLevel::Task, sand, QStringLiteral("Poncer les murs")));
            write(repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Bureau")}));
            // The project created offline is listed ahead of Maison. The check for a negative id
            // below would catch a list in the other order, where position 0 would be Maison.
            const qint64 office = projects(repository).value(0).id;
            QVERIFY(office < 0);
            write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, office, NewItem{QStringLiteral("Rangement")}));
            write(repository, HierarchyWrite::remove(HierarchyLevel::Task, buy, QStringLiteral("Acheter")));
            write(repository, HierarchyWrite::updateProject(projectId, ProjectChanges{QStringLiteral("Maison de campagne")}, {}));
            // One entry per write since the server went away: 4 changes to existing tasks, 1 to
            // Cuisine, 1 to the project's name, 6 creations and the completion of Haie. Nothing is
            // merged: the completion of Acheter stays although the task is removed later.
            QCOMPARE(repository.pendingCount(), 13);
            collect(repository, HierarchyLevel::Project, projectId, QStringLiteral("Maison de campagne"), shownOffline);
            collect(repository, HierarchyLevel::Project, office, QStringLiteral("Bureau"), shownOffline);
            // Completing Cuisine completed this task, and the reopening set it back. The only
            // other task, Acheter, was completed and then removed, so a single pending task is
            // left, and Cuisine, checked next, is pending as well instead of in progress.
            QCOMPARE(shownOffline.value(QStringLiteral("Maison de campagne/Cuisine/Peinture/Poncer les murs")).status,
                     QStringLiteral("pending"));
            QCOMPARE(shownOffline.value(QStringLiteral("Maison de campagne/Cuisine")).status, QStringLiteral("pending"));
        }

        // The client starts again, and the server is back.
        api.setServerBaseUrl(m_server.baseUrl());
        Client client(&api, m_clock, dataDir.path(), email);
        QVERIFY(synchronize(client));
        const QList<HierarchyItem> onServer = projects(*client.repository);
        // Maison de campagne and Bureau. A creation applied twice would make it three; the
        // comparison of the maps alone would not show that, as equal names share a path.
        QCOMPARE(onServer.size(), 2);
        // It ends with ten paths: the 2 projects, the actions Cuisine, Jardin and Rangement, the
        // sub-actions Peinture and Haie, and the tasks Poncer les murs, Tailler and Ramasser.
        QMap<QString, Shown> shownOnline;
        for (const HierarchyItem& project : onServer) {
            QVERIFY(project.id > 0);
            collect(*client.repository, HierarchyLevel::Project, project.id, project.name.value_or(QString()), shownOnline);
        }
        // Each change applied once, and the server shows what the replica showed.
        QCOMPARE(shownOnline, shownOffline);
    }

    // Three changes wait in order: create a project, add an action to it, rename the project. The
    // relay loses the reply to the second, the client goes away, and a new one must send it again
    // without a second action appearing.
    void aLostReplyIsSentAgainUnderItsKeyAndAppliedOnce()
    {
        QTemporaryDir dataDir;
        RecordingRelay relay(m_server.baseUrl());
        // Signing up and the first read go straight to the server. The relay comes in only when
        // the sending starts, so its record holds none of that earlier traffic.
        ProjectApiService api(&m_http, m_server.baseUrl());
        const QString email = signUp(api);
        auto client = std::make_unique<Client>(&api, m_clock, dataDir.path(), email);
        QVERIFY(projects(*client->repository).isEmpty());
        api.setServerBaseUrl(refusingUrl());
        QVERIFY(write(*client->repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Voyage")})).savedOffline);
        const qint64 trip = projects(*client->repository).value(0).id;
        write(*client->repository, HierarchyWrite::createItem(HierarchyLevel::Action, trip, NewItem{QStringLiteral("Billets")}));
        write(*client->repository, HierarchyWrite::updateProject(trip, ProjectChanges{QStringLiteral("Voyage en Italie")}, {}));

        // The server applies the action's creation, and its reply is lost (every time: Qt's
        // network stack itself sends a request again once when its connection is cut); the
        // client is then killed before it learns anything.
        bool cutting = true;
        int lost = 0;
        // Only the creation of the action is hit; the project's creation before it gets its reply.
        // `lost` counts the hits, since the number of attempts is not fixed, and `cutting` is
        // captured by reference so that the test can stop the losses later.
        relay.loseRepliesTo([&](const RecordingRelay::Request& request) {
            const bool lose = cutting && request.method == "POST" && request.path.endsWith(QLatin1String("/actions"));
            lost += lose ? 1 : 0;
            return lose;
        });
        api.setServerBaseUrl(relay.baseUrl());
        client->repository->retryNow();
        // Waits for both: a reply lost in the relay, and the client having noticed that its
        // request failed. Only then is the pending count settled.
        QVERIFY(QTest::qWaitFor([&] { return lost >= 1 && !client->repository->online(); }, 10000));
        // Of the three changes, the project's creation has been answered. The action's creation
        // stays, and the rename behind it must not overtake it.
        QCOMPARE(client->repository->pendingCount(), 2);
        // The client goes before the losses end, so it has no chance to get the reply itself; what
        // is known of the unanswered change is then only what the data folder holds.
        client.reset();
        cutting = false;

        client = std::make_unique<Client>(&api, m_clock, dataDir.path(), email);
        // No retryNow here: a client that opens an account with changes waiting must send them on
        // its own. The spy inside Client was set up before the account was opened, so it sees the
        // signal.
        QVERIFY(QTest::qWaitFor([&] { return !client->synchronized->isEmpty(); }, 10000));
        QCOMPARE(client->repository->pendingCount(), 0);
        const QList<HierarchyItem> onServer = projects(*client->repository);
        QCOMPARE(onServer.size(), 1);
        QCOMPARE(onServer.value(0).name, QStringLiteral("Voyage en Italie"));
        // The creation reached the server at least twice, yet there is one action.
        QCOMPARE(item(*client->repository, HierarchyLevel::Project, onServer.value(0).id).children.size(), 1);

        QList<QByteArray> actionKeys;
        QList<QByteArray> otherKeys;
        for (const RecordingRelay::Request& request : relay.requests()) {
            // Reads change nothing and are left out; each request that does change something must
            // carry a key.
            if (request.method == "GET")
                continue;
            QVERIFY2(!request.idempotencyKey.isEmpty(), qPrintable(request.path));
            (request.path.endsWith(QLatin1String("/actions")) ? actionKeys : otherKeys) << request.idempotencyKey;
        }
        // The lost attempts and the one that got its answer, all under one key.
        QCOMPARE(actionKeys.size(), lost + 1);
        QCOMPARE(QSet<QByteArray>(actionKeys.cbegin(), actionKeys.cend()).size(), 1);
        // The project's creation and its rename, sent once each. Their keys differ from each other
        // and from the action's, since a key stands for one change.
        QCOMPARE(otherKeys.size(), 2);
        QVERIFY(!otherKeys.contains(actionKeys[0]) && otherKeys[0] != otherKeys[1]);
    }

    // A change that can no longer be applied must not block those behind it: it leaves the outbox
    // for a list of refused changes, from which the user's side can dismiss it.
    void aRefusedChangeIsListedWithTheServersMessageAndTheRestGoesOn()
    {
        QTemporaryDir dataDir;
        ProjectApiService api(&m_http, m_server.baseUrl());
        const QString email = signUp(api);
        Client client(&api, m_clock, dataDir.path(), email);
        HierarchyRepository& repository = *client.repository;
        write(repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Jardin")}));
        const qint64 garden = projects(repository).value(0).id;
        write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, garden, NewItem{QStringLiteral("Potager")}));
        const qint64 vegetables = item(repository, HierarchyLevel::Project, garden).children.value(0).id;
        item(repository, HierarchyLevel::Action, vegetables);

        api.setServerBaseUrl(refusingUrl());
        // Made first, so it stands ahead of the project's rename in the outbox; that the rename
        // arrives shows the refusal did not stop the sending.
        write(repository, HierarchyWrite::updateItem(HierarchyLevel::Action, vegetables, ItemChanges{QStringLiteral("Légumes")},
                                                    QStringLiteral("Potager")));
        write(repository, HierarchyWrite::updateProject(garden, ProjectChanges{QStringLiteral("Grand jardin")}, {}));

        // Meanwhile another device deletes the action.
        ProjectApiService other(&m_http, m_server.baseUrl());
        // Same token, hence same account, but a service the repository knows nothing of: the
        // deletion stays hidden from the replica until the outbox is sent.
        other.setApiToken(api.apiToken());
        QCOMPARE(sendDirectWrite(other, HierarchyWrite::remove(HierarchyLevel::Action, vegetables, {})).outcome,
                 WriteReply::Outcome::Applied);
        // Reads the deleted action to obtain the server's own message for it. It serves as the
        // expected text further down, so the wording need not be repeated in the test.
        const ApiResult<std::optional<HierarchyItem>> gone =
            awaitApiResult<std::optional<HierarchyItem>>([&](auto done) { other.getAction(vegetables, nullptr, done); });
        QVERIFY(!gone);

        api.setServerBaseUrl(m_server.baseUrl());
        QSignalSpy changed(&repository, &HierarchyRepository::outboxChanged);
        QVERIFY(synchronize(client));
        QCOMPARE(projects(repository).value(0).name, QStringLiteral("Grand jardin"));
        // The optional tells "no answer yet" from "an empty list", which is the expected answer at
        // the end.
        std::optional<QList<RefusedChange>> refused;
        repository.loadRefusedChanges(nullptr, [&](const QList<RefusedChange>& list) { refused = list; });
        QVERIFY(QTest::qWaitFor([&] { return refused.has_value(); }, 5000));
        QCOMPARE(refused->size(), 1);
        // The label is the new name held by the change, not the earlier name Potager passed along
        // with it.
        QCOMPARE(refused->value(0).label, QStringLiteral("Légumes"));
        QCOMPARE(refused->value(0).kind, ReplicaEdit::Kind::Update);
        QCOMPARE(refused->value(0).message, gone.error());

        repository.dismissRefusedChange(refused->value(0).seq);
        // Emptied so that the wait below needs a fresh answer; with the old list still there it
        // would end at once. The seq has been read by then.
        refused.reset();
        repository.loadRefusedChanges(nullptr, [&](const QList<RefusedChange>& list) { refused = list; });
        QVERIFY(QTest::qWaitFor([&] { return refused.has_value(); }, 5000));
        QVERIFY(refused->isEmpty());
    }

    void theChangeFeedConnectingSendsTheOutboxAtOnce()
    {
        QTemporaryDir dataDir;
        ProjectApiService api(&m_http, m_server.baseUrl());
        const QString email = signUp(api);
        Client client(&api, m_clock, dataDir.path(), email);
        QVERIFY(projects(*client.repository).isEmpty());
        api.setServerBaseUrl(refusingUrl());
        QVERIFY(write(*client.repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Lecture")})).savedOffline);

        // Comes before the feed starts: the feed's connection sets off the sending, which uses
        // this service and would otherwise meet the refusing address.
        api.setServerBaseUrl(m_server.baseUrl());
        ChangeFeed feed(m_server.baseUrl());
        // The repository follows the feed before it starts, so that it is there to hear of the
        // connection.
        client.repository->followChangeFeed(&feed);
        feed.start(*api.apiToken());
        // The probe's timer was never fired: the stream's connection alone tells that the
        // server is back, and the probes stop.
        QVERIFY(QTest::qWaitFor([&] { return !client.synchronized->isEmpty(); }, 10000));
        // The one start dates from the write that found the server out of reach. A second would
        // mean that another probe had been scheduled.
        QCOMPARE(client.probeTimer->starts(), 1);
        QVERIFY(!client.probeTimer->isActive());
        QCOMPARE(projects(*client.repository).value(0).name, QStringLiteral("Lecture"));
        feed.stop();
    }

    // The system reporting the network back has the server asked at once, without waiting
    // for the next probe; its reports while the server answers, or of no network, send nothing.
    void theNetworkComingBackSendsTheOutboxAtOnce()
    {
        // A server of its own: the server takes only so many registrations from one address
        // in a quarter of an hour.
        PlenoraServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        QTemporaryDir dataDir;
        ProjectApiService api(&m_http, server.baseUrl());
        const QString email = signUp(api, server.baseUrl());
        // Declared before the client, which gets a pointer to it, so it outlives the client.
        NetworkReachability network;
        Client client(&api, m_clock, dataDir.path(), email, &network);
        QVERIFY(projects(*client.repository).isEmpty());
        // A report of a network while the server answers: the client stays online, and the check
        // of starts() below shows that it set off no probe timer either.
        emit network.changed(true);
        QVERIFY(client.repository->online());
        api.setServerBaseUrl(refusingUrl());
        QVERIFY(write(*client.repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Courrier")})).savedOffline);
        QCOMPARE(client.probeTimer->starts(), 1);

        api.setServerBaseUrl(server.baseUrl());
        // The server can be reached again by now, yet a report of no network must not bring the
        // client back online. Only the report that follows may do so.
        emit network.changed(false);
        QVERIFY(!client.repository->online());
        emit network.changed(true);
        // The probe's timer was never fired.
        QVERIFY(QTest::qWaitFor([&] { return !client.synchronized->isEmpty(); }, 10000));
        QCOMPARE(client.probeTimer->starts(), 1);
        QVERIFY(!client.probeTimer->isActive());
        QCOMPARE(client.repository->pendingCount(), 0);
        QCOMPARE(projects(*client.repository).value(0).name, QStringLiteral("Courrier"));
    }

    // Offline, the upcoming tasks and the calendar list what the server lists once the
    // changes reach it: tasks created offline (under items created offline too), by their
    // day, without the ones completed offline among the upcoming tasks.
    void tasksChangedOfflineShowInTheCalendarAndTheUpcomingTasks()
    {
        // A server of its own: the server takes only so many registrations from one address
        // in a quarter of an hour.
        PlenoraServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.error()));
        QTemporaryDir dataDir;
        ProjectApiService api(&m_http, server.baseUrl());
        const QString email = signUp(api, server.baseUrl());
        Client client(&api, m_clock, dataDir.path(), email);
        HierarchyRepository& repository = *client.repository;
        // Taken from the clock the repository uses too, so both mean the same day.
        const QDate today = m_clock.today();
        write(repository, HierarchyWrite::createProject(NewProject{QStringLiteral("Agenda"), {}, {}, QStringLiteral("#8B5CF6"), {}}));
        const qint64 project = projects(repository).value(0).id;
        write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, project, NewItem{QStringLiteral("Semaine")}));
        const qint64 week = item(repository, HierarchyLevel::Project, project).children.value(0).id;
        write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, week, NewItem{QStringLiteral("Lundi")}));
        const qint64 monday = item(repository, HierarchyLevel::Action, week).children.value(0).id;
        write(repository, HierarchyWrite::createTask(monday, NewTask{QStringLiteral("Courses"), {}, today.addDays(3), {}}));
        write(repository, HierarchyWrite::createTask(monday, NewTask{QStringLiteral("Sport"), {}, today.addDays(4), {}}));
        const QList<HierarchyItem> tasks = item(repository, HierarchyLevel::SubAction, monday).children;
        QCOMPARE(tasks.size(), 2);

        // Each list as a page shows it: day, name, status, project.
        const auto shown = [](const QList<CalendarTask>& list) {
            QStringList rows;
            for (const CalendarTask& task : list)
                rows << QStringLiteral("%1 %2 %3 %4")
                            .arg(task.dueDay.value_or(QDate()).toString(Qt::ISODate), task.name.value_or("?"), task.status,
                                 task.projectName.value_or("?"));
            return rows;
        };
        // The range has to hold every due day used below, from today to 40 days ahead.
        const QDate first = today.addDays(-2);
        const QDate last = today.addDays(45);
        // Reads both lists and insists on their source: replicaTime() is set when the answer came
        // from the replica and unset when it came from the server. Without this, the final
        // comparison could set the replica against itself. An unexpected source fails the test and
        // gives no rows.
        const auto lists = [&](bool fromReplica) {
            const ApiResult<QList<CalendarTask>> upcoming =
                awaitApiResult<QList<CalendarTask>>([&](auto done) { repository.getUpcomingTasks(nullptr, done); });
            const ApiResult<TasksByDay> calendar =
                awaitApiResult<TasksByDay>([&](auto done) { repository.getCalendar(first, last, nullptr, done); });
            if (!upcoming || !calendar || bool(upcoming.replicaTime()) != fromReplica
                || bool(calendar.replicaTime()) != fromReplica) {
                QTest::qFail("the lists were not read from where they should", __FILE__, __LINE__);
                return QStringList();
            }
            QStringList rows = shown(upcoming.value());
            // One row per day, both ends included, 48 in all. Days without a task leave the bare
            // prefix, and those rows are removed just below.
            for (QDate day = first; day <= last; day = day.addDays(1))
                rows += QStringLiteral("calendar ") + shown(calendar.value().value(day)).join(QStringLiteral(" | "));
            rows.removeAll(QStringLiteral("calendar "));
            return rows;
        };
        const QStringList before = lists(false);
        // Courses and Sport, each once among the upcoming tasks and once on its day in the
        // calendar.
        QCOMPARE(before.size(), 4);

        api.setServerBaseUrl(refusingUrl());
        write(repository, HierarchyWrite::createTask(monday, NewTask{QStringLiteral("Pharmacie"), {}, today.addDays(3), {}}));
        write(repository, HierarchyWrite::createTask(monday, NewTask{QStringLiteral("Vacances"), {}, today.addDays(40), {}}));
        write(repository, HierarchyWrite::complete(HierarchyLevel::Task, tasks.value(1).id, QStringLiteral("Sport")));
        // Only the due date is set, so the name stays. Courses leaves the third day, which
        // Pharmacie has just taken, for tomorrow; a replica that added the new day without
        // clearing the old one would show it twice.
        write(repository, HierarchyWrite::updateTask(tasks.value(0).id, TaskChanges{.dueDate = today.addDays(1)}, {}));
        write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, project, NewItem{QStringLiteral("Mois")}));
        const qint64 month = item(repository, HierarchyLevel::Project, project).children.value(1).id;
        write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, month, NewItem{QStringLiteral("Factures")}));
        const qint64 bills = item(repository, HierarchyLevel::Action, month).children.value(0).id;
        QVERIFY(month < 0 && bills < 0);
        write(repository, HierarchyWrite::createTask(bills, NewTask{QStringLiteral("Loyer"), {}, today, {}}));
        // Each row carries the project's name, so the rename has to reach the tasks already there
        // as well as those created offline.
        write(repository, HierarchyWrite::updateProject(project, ProjectChanges{QStringLiteral("Agenda 2027")}, {}));
        const QStringList offline = lists(true);
        // Loyer hangs from three items, two of them still with temporary ids, and is the task most
        // easily lost on the way.
        QVERIFY2(offline.join(QLatin1Char('\n')).contains(QStringLiteral("Loyer")), qPrintable(offline.join(QLatin1Char('\n'))));

        api.setServerBaseUrl(server.baseUrl());
        QVERIFY(synchronize(client));
        QCOMPARE(offline, lists(false));
    }

    // One row per seed. The seed is in the row's name, so a failing sequence can be run again by
    // itself.
    void randomOfflineSequencesShowWhatTheServerComputes_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 7u, 42u, 2027u, 31337u, 9001u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    void randomOfflineSequencesShowWhatTheServerComputes()
    {
        QFETCH(quint32, seed);
        // The same seed gives the same sequence as long as the draws below keep their order and
        // number; one more draw anywhere changes all that follow.
        QRandomGenerator random(seed);
        QTemporaryDir dataDir;
        ProjectApiService api(&m_http, m_server.baseUrl());
        const QString email = signUp(api);
        Client client(&api, m_clock, dataDir.path(), email);
        HierarchyRepository& repository = *client.repository;

        // Online: two actions of two sub-actions of two tasks, every page read once.
        write(repository, HierarchyWrite::createProject(NewProject{QStringLiteral("P")}));
        const qint64 project = projects(repository).value(0).id;
        for (int a = 0; a < 2; ++a)
            write(repository, HierarchyWrite::createItem(HierarchyLevel::Action, project, NewItem{QStringLiteral("A%1").arg(a)}));
        for (const HierarchyItem& action : item(repository, HierarchyLevel::Project, project).children) {
            for (int s = 0; s < 2; ++s)
                write(repository, HierarchyWrite::createItem(HierarchyLevel::SubAction, action.id,
                                                            NewItem{QStringLiteral("S%1").arg(s)}));
            for (const HierarchyItem& sub : item(repository, HierarchyLevel::Action, action.id).children) {
                for (int t = 0; t < 2; ++t)
                    write(repository, HierarchyWrite::createTask(sub.id, NewTask{QStringLiteral("T%1").arg(t)}));
            }
        }
        // Reads seven pages and enters 15 items: 1 project, 2 actions, 4 sub-actions and 8 tasks.
        QMap<QString, Shown> before;
        collect(repository, HierarchyLevel::Project, project, QStringLiteral("P"), before);
        const ApiResult<std::optional<DashboardFigures>> figuresOnline =
            awaitApiResult<std::optional<DashboardFigures>>([&](auto done) { repository.getDashboardStats(nullptr, done); });
        QVERIFY(figuresOnline && figuresOnline.value());

        api.setServerBaseUrl(refusingUrl());
        // Raised at each step, including those that create nothing. Names may skip numbers but do
        // not repeat, which the paths of collect depend on.
        int created = 0;
        for (int step = 0; step < 25; ++step) {
            // The items the replica shows now, level by level.
            QList<HierarchyItem> levels[4];
            const HierarchyItem projectPage = item(repository, HierarchyLevel::Project, project);
            levels[1] = projectPage.children;
            for (const HierarchyItem& action : levels[1])
                levels[2] += item(repository, HierarchyLevel::Action, action.id).children;
            for (const HierarchyItem& sub : levels[2])
                levels[3] += item(repository, HierarchyLevel::SubAction, sub.id).children;
            const int level = 1 + int(random.bounded(3));
            // Of ten values, 0 to 2 create, 3 to 5 complete, 6 to 8 reopen and 9 removes. A level
            // without items turns any of them into a creation, so the pick of a target below has
            // something to choose from.
            const int kind = int(random.bounded(10));
            const QString name = QStringLiteral("N%1").arg(++created);
            if (kind < 3 || levels[level].isEmpty()) {
                // A new item under a random parent of the level above.
                const QList<HierarchyItem>& parents = level == 1 ? QList<HierarchyItem>{projectPage} : levels[level - 1];
                // Happens when removals have emptied the level above. The step is then given up,
                // so a sequence may hold fewer than 25 changes.
                if (parents.isEmpty())
                    continue;
                const qint64 parent = parents[random.bounded(parents.size())].id;
                write(repository, level == 3 ? HierarchyWrite::createTask(parent, NewTask{name})
                                             : HierarchyWrite::createItem(HierarchyLevel(level), parent, NewItem{name}));
                continue;
            }
            const HierarchyItem& target = levels[level][random.bounded(levels[level].size())];
            const QString label = target.name.value_or(QString());
            if (kind < 6)
                write(repository, HierarchyWrite::complete(HierarchyLevel(level), target.id, label));
            else if (kind < 9)
                write(repository, HierarchyWrite::reopen(HierarchyLevel(level), target.id, label));
            else
                write(repository, HierarchyWrite::remove(HierarchyLevel(level), target.id, label));
        }
        // Taken while the server is still out of reach; after the sending it could no longer be
        // told what the replica had computed alone.
        QMap<QString, Shown> offline;
        collect(repository, HierarchyLevel::Project, project, QStringLiteral("P"), offline);
        const ApiResult<std::optional<DashboardFigures>> figuresOffline =
            awaitApiResult<std::optional<DashboardFigures>>([&](auto done) { repository.getDashboardStats(nullptr, done); });
        // replicaTime() must be set, so these figures come from the replica; the figures read
        // after the sending must lack it. Only then does comparing the two say anything about the
        // replica's counting.
        QVERIFY(figuresOffline && figuresOffline.value() && figuresOffline.replicaTime());

        api.setServerBaseUrl(m_server.baseUrl());
        QVERIFY(synchronize(client));
        QMap<QString, Shown> online;
        collect(repository, HierarchyLevel::Project, project, QStringLiteral("P"), online);
        QCOMPARE(offline, online);
        const ApiResult<std::optional<DashboardFigures>> figuresAfter =
            awaitApiResult<std::optional<DashboardFigures>>([&](auto done) { repository.getDashboardStats(nullptr, done); });
        QVERIFY(figuresAfter && figuresAfter.value() && !figuresAfter.replicaTime());
        const DashboardFigures& shown = *figuresOffline.value();
        const DashboardFigures& server = *figuresAfter.value();
        QCOMPARE(shown.totalProjects, server.totalProjects);
        QCOMPARE(shown.completedProjects, server.completedProjects);
        QCOMPARE(shown.totalTasks, server.totalTasks);
        QCOMPARE(shown.completedTasks, server.completedTasks);
        QCOMPARE(shown.pendingTasks, server.pendingTasks);
    }
};

// Supplies main() and the application object whose event loop the waits need. The class has
// Q_OBJECT in a .cpp file, which is why its moc output is included after it.
QTEST_MAIN(OutboxSyncTest)
#include "outbox_sync_test.moc"
