/*
 * Drives a HierarchyRepository against a fake HTTP server and a temporary folder, and checks which
 * replica files are on disk as accounts are opened, loaded and removed. The test opens an account,
 * loads the project list, and looks at the folder only once replicaWritten has been seen.
 */
#include "platform/clock.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/fake_http_server.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using Reply = FakeHttpServer::Reply;

namespace {

struct Repository {
    // Loads the project list once, so that the replica has been written.
    bool loadsProjects()
    {
        server.on("GET", "/api/projects", Reply::json(200, R"({"data":{"projects":[{"id":1,"name":"Site"}]}})"));
        // Created before the request, so that the signal cannot be missed.
        QSignalSpy written(&repository, &HierarchyRepository::replicaWritten);
        bool answered = false;
        repository.getProjects(nullptr, [&](const ApiResult<QList<HierarchyItem>>& read) { answered = read.ok(); });
        // Needs both a successful read and exactly one replicaWritten; a failed read leaves
        // answered false, and the wait gives up after 10 s.
        return QTest::qWaitFor([&] { return answered && written.count() == 1; }, 10000);
    }

    // Declaration order matters: the api needs http and the server's address, and the repository
    // needs the api, the clock and the folder. Destruction runs in reverse, so the repository goes
    // first.
    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    ManualClock clock;
    QTemporaryDir folder;
    HierarchyRepository repository{&api, clock, folder.path()};
};

} // namespace

class HierarchyRepositoryTest : public QObject {
    Q_OBJECT

private slots:
    // One file per account, readable and writable by its owner only, apart from the local
    // store; removing the account deletes its file and nothing else.
    void oneOwnerOnlyFilePerAccountRemovedWithIt()
    {
        Repository replica;
        QFile localStore(QDir(replica.folder.path()).filePath("plenora_database.db"));
        QVERIFY(localStore.open(QIODevice::WriteOnly));
        localStore.close();

        replica.repository.openAccount(QStringLiteral("Lea@Example.org"));
        QVERIFY(replica.loadsProjects());
        const QString lea = replica.repository.replicaPath();
        // Opened with capitals, compared in lower case: the file name must not depend on the case
        // of the address.
        QCOMPARE(QFileInfo(lea).fileName(), HierarchyRepository::fileNameFor(QStringLiteral("lea@example.org")));
        QVERIFY(!lea.contains(QStringLiteral("lea"), Qt::CaseInsensitive));
        for (const QString& file : {lea, lea + "-wal", lea + "-shm"}) {
            QVERIFY2(QFileInfo::exists(file) || file != lea, qPrintable(file));
            // Qt may also report the current user's rights as the User bits, so these are masked
            // out before comparing.
            if (QFileInfo::exists(file))
                QCOMPARE(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                         QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }

        replica.repository.openAccount(QStringLiteral("marc@example.org"));
        QVERIFY(replica.loadsProjects());
        const QString marc = replica.repository.replicaPath();
        QVERIFY(marc != lea);

        replica.repository.removeAccount();
        // The deletion may finish after removeAccount() returns, hence the wait.
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(marc), 10000);
        QVERIFY(replica.repository.replicaPath().isEmpty());
        QVERIFY(QFileInfo::exists(lea));
        QVERIFY(localStore.exists());
        for (const QString& suffix : {"-wal", "-shm", "-journal"})
            QVERIFY(!QFileInfo::exists(marc + suffix));

        // Nothing is kept for a removed account until one is opened again; then it starts anew.
        QVERIFY(replica.loadsProjects());
        // The load above still reports replicaWritten, yet no file may appear.
        QVERIFY(!QFileInfo::exists(marc));
        replica.repository.openAccount(QStringLiteral("marc@example.org"));
        QVERIFY(replica.loadsProjects());
        QCOMPARE(replica.repository.replicaPath(), marc);
        QVERIFY(QFileInfo::exists(marc));
    }
};

QTEST_GUILESS_MAIN(HierarchyRepositoryTest)
#include "hierarchy_repository_test.moc"
