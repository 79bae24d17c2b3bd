// A client process killed (SIGKILL) at points of the replay of its outbox and started again,
// against the real plenora-server: once its outbox is empty, the server holds what the same
// changes give when sent without a kill, each change applied once, and the change the
// server refused is in the client's list with the server's message. The client is
// outbox_replay_driver; the kill points are chosen by watching its replies go through a
// relay.

#include "services/auth_api_service.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/await_api_result.h"
#include "support/direct_write.h"
#include "support/plenora_server_process.h"
#include "support/recording_relay.h"
#include "support/sqlite_file.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString kPassword = QStringLiteral("motdepasse-1");
constexpr int kRunLimitMs = 90'000;

struct Account {
    QString email;
    QString token;
};

// Where the client is killed: once the server's reply to its n-th write of the test (counted
// over every run, repeats included) comes back, before the client gets it (the server has
// applied the change and the client never learns it) or just after it was passed on (the
// client may be writing it down).
struct KillPoint {
    int reply;
    bool passedOn;
};

} // namespace

class OutboxReplayKillTest : public QObject {
    Q_OBJECT

    PlenoraServerProcess m_server;
    HttpExchange m_http;
    QString m_driver = qEnvironmentVariable("PLENORA_OUTBOX_DRIVER");
    int m_users = 0;

    Account signUp()
    {
        AuthApiService auth(&m_http, m_server.baseUrl());
        const QString email = QStringLiteral("replay%1@example.org").arg(++m_users);
        std::optional<Result<SignIn>> signedIn;
        auth.registerAccount(email, QStringLiteral("Ana"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& r, const auto&) { signedIn = r; });
        if (!QTest::qWaitFor([&] { return signedIn.has_value(); }, 10000) || !signedIn->ok() || !signedIn->value().token)
            return {};
        return {email, *signedIn->value().token};
    }

    std::unique_ptr<QProcess> startDriver(const QString& mode, const QUrl& server, const QString& dataDir,
                                          const Account& account)
    {
        auto driver = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLENORA_DRIVER_TOKEN"), account.token);
        driver->setProcessEnvironment(environment);
        driver->start(m_driver, {mode, server.toString(), dataDir, account.email});
        return driver;
    }

    // Runs the driver to its end; its output, or nothing (the test failed) when it did not
    // end well.
    std::optional<QStringList> runDriver(const QString& mode, const QUrl& server, const QString& dataDir,
                                         const Account& account)
    {
        const std::unique_ptr<QProcess> driver = startDriver(mode, server, dataDir, account);
        const bool ended = QTest::qWaitFor([&] { return driver->state() == QProcess::NotRunning; }, kRunLimitMs);
        if (!ended || driver->exitStatus() != QProcess::NormalExit || driver->exitCode() != 0) {
            QTest::qFail(qPrintable(QStringLiteral("outbox_replay_driver %1 failed: %2")
                                        .arg(mode, QString::fromUtf8(driver->readAllStandardError()))),
                         __FILE__, __LINE__);
            return std::nullopt;
        }
        return QString::fromUtf8(driver->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static qint64 pending(const QString& replica)
    {
        return SqliteFile::query(replica, QStringLiteral("SELECT COUNT(*) FROM outbox")).value(0).toLongLong();
    }

    // Everything the account holds on the server, by the path of names from the project down
    // ("Projet 1 bis/Action 1/Étape 1/Tâche 1.b"): status, progress, children and due day.
    QMap<QString, QString> serverData(const QString& token)
    {
        ProjectApiService api(&m_http, m_server.baseUrl());
        api.setApiToken(token);
        QMap<QString, QString> data;
        const ApiResult<QList<HierarchyItem>> listed =
            awaitApiResult<QList<HierarchyItem>>([&](auto done) { api.getProjects(nullptr, done); });
        if (!listed) {
            QTest::qFail(qPrintable(listed.error()), __FILE__, __LINE__);
            return data;
        }
        const std::function<void(HierarchyLevel, qint64, const QString&)> collect =
            [&](HierarchyLevel level, qint64 id, const QString& path) {
                using Read = std::optional<HierarchyItem>;
                const ApiResult<Read> read = awaitApiResult<Read>([&](auto done) {
                    if (level == HierarchyLevel::Project)
                        api.getProject(id, nullptr, done);
                    else if (level == HierarchyLevel::Action)
                        api.getAction(id, nullptr, done);
                    else
                        api.getSubAction(id, nullptr, done);
                });
                if (!read || !read.value()) {
                    QTest::qFail(qPrintable(QStringLiteral("%1 not read").arg(path)), __FILE__, __LINE__);
                    return;
                }
                const HierarchyItem& item = *read.value();
                data.insert(path, QStringLiteral("%1 %2% (%3)").arg(item.status).arg(item.progress).arg(item.children.size()));
                for (const HierarchyItem& child : item.children) {
                    const QString childPath = path + QLatin1Char('/') + child.name.value_or(QString());
                    if (level == HierarchyLevel::SubAction)
                        data.insert(childPath, QStringLiteral("%1 %2").arg(child.status, child.dueDate.value_or(QString()).left(10)));
                    else
                        collect(childLevel(level), child.id, childPath);
                }
            };
        for (const HierarchyItem& project : listed.value())
            collect(HierarchyLevel::Project, project.id, project.name.value_or(QString()));
        return data;
    }

    // Queues the driver's changes for the account, and has another device delete the action
    // one of them renames. The server's message for that action, as a read of it gets it.
    QString prepare(const QString& dataDir, const Account& account, qint64* queued)
    {
        const std::optional<QStringList> output = runDriver(QStringLiteral("queue"), m_server.baseUrl(), dataDir, account);
        if (!output)
            return {};
        *queued = output->value(0).section(QLatin1Char(' '), 1).toLongLong();
        ProjectApiService other(&m_http, m_server.baseUrl());
        other.setApiToken(account.token);
        const ApiResult<QList<HierarchyItem>> listed =
            awaitApiResult<QList<HierarchyItem>>([&](auto done) { other.getProjects(nullptr, done); });
        const qint64 house = listed ? listed.value().value(0).id : 0;
        const ApiResult<std::optional<HierarchyItem>> project =
            awaitApiResult<std::optional<HierarchyItem>>([&](auto done) { other.getProject(house, nullptr, done); });
        const qint64 kitchen = project && project.value() ? project.value()->children.value(0).id : 0;
        if (sendDirectWrite(other, HierarchyWrite::remove(HierarchyLevel::Action, kitchen, {})).outcome
            != WriteReply::Outcome::Applied) {
            QTest::qFail("the other device could not delete the action", __FILE__, __LINE__);
            return {};
        }
        const ApiResult<std::optional<HierarchyItem>> gone =
            awaitApiResult<std::optional<HierarchyItem>>([&](auto done) { other.getAction(kitchen, nullptr, done); });
        return gone ? QString() : gone.error();
    }

private slots:
    void initTestCase()
    {
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        if (m_driver.isEmpty())
            QSKIP("outbox_replay_driver is not built (PLENORA_OUTBOX_DRIVER is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void aClientKilledDuringItsReplayAppliesEveryChangeOnce()
    {
        // The same changes, sent without a kill on another account: what the server should hold.
        const Account reference = signUp();
        QVERIFY(!reference.token.isEmpty());
        QTemporaryDir referenceDir;
        qint64 referenceQueued = 0;
        const QString referenceMessage = prepare(referenceDir.path(), reference, &referenceQueued);
        QVERIFY(!referenceMessage.isEmpty());
        const std::optional<QStringList> referenceOutput =
            runDriver(QStringLiteral("replay"), m_server.baseUrl(), referenceDir.path(), reference);
        QVERIFY(referenceOutput);
        const QMap<QString, QString> expected = serverData(reference.token);

        const Account account = signUp();
        QVERIFY(!account.token.isEmpty());
        QTemporaryDir dataDir;
        qint64 queued = 0;
        const QString message = prepare(dataDir.path(), account, &queued);
        QCOMPARE(message, referenceMessage);
        QCOMPARE(queued, referenceQueued);
        QVERIFY(queued >= 30);
        const QString replica = QDir(dataDir.path()).filePath(HierarchyRepository::fileNameFor(account.email));
        QCOMPARE(pending(replica), queued);

        RecordingRelay relay(m_server.baseUrl());
        int replies = 0;
        QProcess* running = nullptr;
        std::optional<KillPoint> killAt;
        bool killed = false;
        const auto watch = [&](bool passedOn) {
            return [&, passedOn](const RecordingRelay::Request& request) {
                if (request.method == "GET")
                    return;
                if (!passedOn)
                    ++replies;
                if (running && killAt && !killed && replies >= killAt->reply && killAt->passedOn == passedOn) {
                    running->kill();
                    running->waitForFinished(10000);
                    killed = true;
                }
            };
        };
        relay.watchReplies(watch(false), watch(true));

        const KillPoint points[] = {{1, false}, {3, true}, {6, false}, {10, true}, {15, false}, {21, true}, {27, false}};
        qint64 left = queued;
        for (const KillPoint& point : points) {
            killAt = point;
            killed = false;
            const std::unique_ptr<QProcess> driver =
                startDriver(QStringLiteral("replay"), relay.baseUrl(), dataDir.path(), account);
            running = driver.get();
            QVERIFY(QTest::qWaitFor([&] { return killed || driver->state() == QProcess::NotRunning; }, kRunLimitMs));
            running = nullptr;
            QVERIFY2(killed, qPrintable(QStringLiteral("the driver ended before reply %1: %2")
                                            .arg(point.reply)
                                            .arg(QString::fromUtf8(driver->readAllStandardError()))));
            QCOMPARE(driver->exitStatus(), QProcess::CrashExit);
            const qint64 now = pending(replica);
            QVERIFY2(now <= left, "the outbox grew");
            left = now;
        }
        // Killed in the middle: some of it sent, some not.
        QVERIFY2(left > 0 && left < queued, qPrintable(QStringLiteral("%1 of %2 left").arg(left).arg(queued)));

        const std::optional<QStringList> output = runDriver(QStringLiteral("replay"), relay.baseUrl(), dataDir.path(), account);
        QVERIFY(output);
        QCOMPARE(pending(replica), 0);
        // The refused rename, listed once with the server's message.
        QCOMPARE(*output, QStringList{QStringLiteral("refused Cuisine rénovée\t") + message});
        QCOMPARE(*referenceOutput, *output);

        // Each change was sent under its own key, some of them again after a kill.
        QMap<QByteArray, int> sentPerKey;
        for (const RecordingRelay::Request& request : relay.requests()) {
            if (request.method == "GET")
                continue;
            QVERIFY2(!request.idempotencyKey.isEmpty(), qPrintable(request.path));
            ++sentPerKey[request.idempotencyKey];
        }
        QCOMPARE(sentPerKey.size(), queued);
        QVERIFY(std::any_of(sentPerKey.cbegin(), sentPerKey.cend(), [](int times) { return times > 1; }));

        // The server holds each change once: what the run without kills left, which is what
        // the changes make.
        const QMap<QString, QString> data = serverData(account.token);
        QCOMPARE(data, expected);
        QStringList projects;
        for (auto it = data.cbegin(); it != data.cend(); ++it) {
            if (!it.key().contains(QLatin1Char('/')))
                projects << it.key();
        }
        QCOMPARE(projects, (QStringList{QStringLiteral("Maison de campagne"), QStringLiteral("Projet 0 bis"),
                                        QStringLiteral("Projet 1 bis"), QStringLiteral("Projet 2 bis"),
                                        QStringLiteral("Projet 3 bis")}));
        QCOMPARE(data.value(QStringLiteral("Maison de campagne")), QStringLiteral("pending 0% (1)"));
        QVERIFY(data.contains(QStringLiteral("Maison de campagne/Garage")));
        QCOMPARE(data.value(QStringLiteral("Projet 3 bis")), QStringLiteral("pending 0% (0)"));
        QCOMPARE(data.value(QStringLiteral("Projet 0 bis/Action 0/Étape 0")), QStringLiteral("in_progress 50% (2)"));
        QCOMPARE(data.value(QStringLiteral("Projet 0 bis/Action 0/Étape 0/Tâche 0.a")),
                 QStringLiteral("completed 2027-02-01"));
        // Completed, then one of its tasks reopened: the sub-action is open again.
        QCOMPARE(data.value(QStringLiteral("Projet 1 bis/Action 1/Étape 1/Tâche 1.a")), QStringLiteral("completed 2027-02-02"));
        QCOMPARE(data.value(QStringLiteral("Projet 1 bis/Action 1/Étape 1/Tâche 1.b")), QStringLiteral("pending "));
        QCOMPARE(data.size(), 1 + 1 + 4 + 3 * 4);
    }
};

QTEST_GUILESS_MAIN(OutboxReplayKillTest)
#include "outbox_replay_kill_test.moc"
