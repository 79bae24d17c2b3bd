// Two devices signed in to one account through the real plenora-server: a change made on one
// reaches the page of the other through the change feed, and the device that made it loads
// it once. On SQLite both devices use the one instance; on PostgreSQL each has an instance of
// its own over one shared database, so the change crosses from one instance to the other.
#include "screens/dashboard/project_list_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "support/direct_write.h"
#include "support/plenora_server_process.h"
#include "support/project_list_device.h"
#include "support/recording_relay.h"

#include "postgres_cluster.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>

namespace {

const QString kEmail = QStringLiteral("lea@example.org");
const QString kPassword = QStringLiteral("motdepasse-1");

// The time from its creation until the device's list first shows `name` at its top, taken
// when the list model says it changed. The wait runs the event loop until then (a poll
// between pauses would add its pauses to the figure).
class FirstNameWatch : public QObject {
public:
    FirstNameWatch(const ProjectListDevice& device, QString name) : m_device(device), m_name(std::move(name))
    {
        const QAbstractItemModel* rows = device.page.projects();
        connect(rows, &QAbstractItemModel::modelReset, this, &FirstNameWatch::check);
        connect(rows, &QAbstractItemModel::layoutChanged, this, &FirstNameWatch::check);
        connect(rows, &QAbstractItemModel::rowsInserted, this, &FirstNameWatch::check);
        connect(rows, &QAbstractItemModel::dataChanged, this, &FirstNameWatch::check);
        m_timer.start();
    }

    // The time it took, or nothing when the list had not shown it within `timeoutMs`.
    std::optional<qint64> waitMs(int timeoutMs)
    {
        if (!m_elapsedMs) {
            QTimer::singleShot(timeoutMs, &m_loop, &QEventLoop::quit);
            m_loop.exec();
        }
        return m_elapsedMs;
    }

private:
    void check()
    {
        if (m_elapsedMs || m_device.firstName() != m_name)
            return;
        m_elapsedMs = m_timer.elapsed();
        m_loop.quit();
    }

    const ProjectListDevice& m_device;
    const QString m_name;
    QElapsedTimer m_timer;
    QEventLoop m_loop;
    std::optional<qint64> m_elapsedMs;
};

// One or two plenora-server instances over one database: a SQLite file of the first
// instance's own, or a database of a throwaway PostgreSQL cluster.
struct Instances {
    std::unique_ptr<PostgresCluster> cluster;
    std::unique_ptr<PlenoraServerProcess> first;
    std::unique_ptr<PlenoraServerProcess> second;

    QUrl laptopServer() const { return first->baseUrl(); }
    QUrl desktopServer() const { return (second ? second : first)->baseUrl(); }
};

} // namespace

class LiveReloadServerTest : public QObject {
    Q_OBJECT

private slots:
    void aChangeOnOneDeviceReachesTheOther_data()
    {
        QTest::addColumn<bool>("postgresql");
        QTest::newRow("SQLite, one instance") << false;
        QTest::newRow("PostgreSQL, two instances") << true;
    }

    void aChangeOnOneDeviceReachesTheOther()
    {
        QFETCH(bool, postgresql);
        if (qEnvironmentVariableIsEmpty("PLENORA_SERVER_BINARY"))
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        Instances servers;
        QString database;
        if (postgresql) {
            if (PostgresCluster::binaryFolder().isEmpty())
                QSKIP("PostgreSQL is not installed (no initdb and pg_ctl under /usr/lib/postgresql/*/bin)");
            try {
                servers.cluster = std::make_unique<PostgresCluster>();
                database = QString::fromStdString(servers.cluster->createDatabase());
            } catch (const std::exception& error) {
                QFAIL(error.what());
            }
        }
        servers.first = std::make_unique<PlenoraServerProcess>(database);
        QVERIFY2(servers.first->start(), qPrintable(servers.first->error()));
        if (postgresql) {
            // Started once the first has created the schema.
            servers.second = std::make_unique<PlenoraServerProcess>(database);
            QVERIFY2(servers.second->start(), qPrintable(servers.second->error()));
        }
        HttpExchange http;
        AuthApiService auth(&http, servers.laptopServer());
        std::optional<Result<SignIn>> first;
        auth.registerAccount(kEmail, QStringLiteral("Léa"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& result, const FieldErrors&) { first = result; });
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 10000);
        QVERIFY2(first->ok() && first->value().token, qPrintable(first->ok() ? QString() : first->error()));
        std::optional<Result<SignIn>> second;
        AuthApiService desktopAuth(&http, servers.desktopServer());
        desktopAuth.login(kEmail, kPassword, nullptr, [&](const Result<SignIn>& result) { second = result; });
        QTRY_VERIFY_WITH_TIMEOUT(second.has_value(), 10000);
        QVERIFY2(second->ok() && second->value().token, qPrintable(second->ok() ? QString() : second->error()));

        // The laptop's requests are counted on their way.
        RecordingRelay relay(servers.laptopServer());
        ProjectListDevice laptop(relay.baseUrl(), *first->value().token);
        ProjectListDevice desktop(servers.desktopServer(), *second->value().token);
        QTRY_VERIFY_WITH_TIMEOUT(laptop.feed.online() && desktop.feed.online(), 10000);
        laptop.page.start();
        desktop.page.start();
        QTRY_VERIFY_WITH_TIMEOUT(!laptop.page.loading() && !desktop.page.loading(), 10000);
        const auto laptopListLoads = [&] {
            int loads = 0;
            for (const RecordingRelay::Request& request : relay.requests())
                loads += request.method == "GET" && request.path == QLatin1String("/api/projects");
            return loads;
        };
        QCOMPARE(laptopListLoads(), 1);

        // Created on the laptop, through its page: the desktop's list shows it once its event came.
        ProjectFormViewModel form(ProjectFormViewModel::Services{&laptop.clock});
        laptop.page.prepareForm(&form);
        form.setName(QStringLiteral("Déménagement"));
        QVERIFY(form.submit());
        FirstNameWatch created(desktop, QStringLiteral("Déménagement"));
        laptop.page.saveForm(&form);
        const std::optional<qint64> createdMs = created.waitMs(10000);
        QVERIFY2(createdMs, "the creation did not reach the desktop's list");
        QVERIFY(!desktop.page.loading());
        qInfo("created on the laptop, shown on the desktop's list after %lld ms", *createdMs);
        QTRY_VERIFY_WITH_TIMEOUT(laptop.feed.revision() == desktop.feed.revision() && !laptop.page.loading(), 10000);
        QCOMPARE(laptop.firstName(), QStringLiteral("Déménagement"));

        // Renamed on the desktop: the laptop reloads in place for it, and has loaded the list
        // three times in all: the first load, its own creation's reload, this change.
        const qint64 id = desktop.page.projects()->index(0, 0).data(ProjectListModel::IdRole).toLongLong();
        bool renamed = false;
        FirstNameWatch renaming(laptop, QStringLiteral("Emménagement"));
        sendDirectWrite(desktop.api, HierarchyWrite::updateProject(id, ProjectChanges{.name = QStringLiteral("Emménagement")}, {}),
                        [&](const WriteReply& reply) { renamed = reply.outcome == WriteReply::Outcome::Applied; });
        const std::optional<qint64> renamedMs = renaming.waitMs(10000);
        QVERIFY2(renamedMs, "the rename did not reach the laptop's list");
        QTRY_VERIFY_WITH_TIMEOUT(renamed, 10000);
        qInfo("renamed on the desktop, shown on the laptop's list after %lld ms", *renamedMs);
        QCOMPARE(laptopListLoads(), 3);
    }
};

QTEST_MAIN(LiveReloadServerTest)
#include "live_reload_server_test.moc"
