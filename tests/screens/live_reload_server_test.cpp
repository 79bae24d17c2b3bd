// Two devices signed in to one account through the real plenora-server: a change made on one
// reaches the page of the other through the change feed, and the device that made it loads
// it once.
#include "platform/clock.h"
#include "screens/dashboard/project_list_model.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/projects/project_form_view_model.h"
#include "services/auth_api_service.h"
#include "services/change_feed.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "shell/navigator.h"
#include "shell/toast_service.h"
#include "support/direct_write.h"
#include "support/plenora_server_process.h"
#include "support/recording_relay.h"

#include <QTest>

#include <memory>

namespace {

const QString kEmail = QStringLiteral("lea@example.org");
const QString kPassword = QStringLiteral("motdepasse-1");

// One signed-in device showing the project list, its requests going through `server`.
struct Device {
    Device(const QUrl& server, const QString& token) : api(&http, server), feed(server)
    {
        api.setChangeFeed(&feed);
        api.setApiToken(token);
        page.setServices({.api = &api, .repository = &repository, .toasts = &toasts, .navigator = &navigator});
        page.followChanges(&feed);
    }

    QString firstName() const
    {
        const QAbstractItemModel* rows = page.projects();
        return rows->rowCount() > 0 ? rows->index(0, 0).data(ProjectListModel::NameRole).toString() : QString();
    }

    HttpExchange http;
    ProjectApiService api;
    ChangeFeed feed;
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    HierarchyRepository repository{&api, clock, QString()};
    ToastService toasts;
    Navigator navigator{Routes::Dashboard};
    ProjectListViewModel page;
};

} // namespace

class LiveReloadServerTest : public QObject {
    Q_OBJECT

private slots:
    void aChangeOnOneDeviceReachesTheOther()
    {
        PlenoraServerProcess server;
        if (!server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(server.start(), qPrintable(server.error()));
        HttpExchange http;
        AuthApiService auth(&http, server.baseUrl());
        std::optional<Result<SignIn>> first;
        auth.registerAccount(kEmail, QStringLiteral("Léa"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& result, const FieldErrors&) { first = result; });
        QTRY_VERIFY_WITH_TIMEOUT(first.has_value(), 10000);
        QVERIFY2(first->ok() && first->value().token, qPrintable(first->ok() ? QString() : first->error()));
        std::optional<Result<SignIn>> second;
        auth.login(kEmail, kPassword, nullptr, [&](const Result<SignIn>& result) { second = result; });
        QTRY_VERIFY_WITH_TIMEOUT(second.has_value(), 10000);
        QVERIFY2(second->ok() && second->value().token, qPrintable(second->ok() ? QString() : second->error()));

        // The laptop's requests are counted on their way.
        RecordingRelay relay(server.baseUrl());
        Device laptop(relay.baseUrl(), *first->value().token);
        Device desktop(server.baseUrl(), *second->value().token);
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
        laptop.page.saveForm(&form);
        QTRY_COMPARE_WITH_TIMEOUT(desktop.firstName(), QStringLiteral("Déménagement"), 10000);
        QVERIFY(!desktop.page.loading());
        QTRY_VERIFY_WITH_TIMEOUT(laptop.feed.revision() == desktop.feed.revision() && !laptop.page.loading(), 10000);
        QCOMPARE(laptop.firstName(), QStringLiteral("Déménagement"));

        // Renamed on the desktop: the laptop reloads in place for it, and has loaded the list
        // three times in all: the first load, its own creation's reload, this change.
        const qint64 id = desktop.page.projects()->index(0, 0).data(ProjectListModel::IdRole).toLongLong();
        bool renamed = false;
        sendDirectWrite(desktop.api, HierarchyWrite::updateProject(id, ProjectChanges{.name = QStringLiteral("Emménagement")}, {}),
                        [&](const WriteReply& reply) { renamed = reply.outcome == WriteReply::Outcome::Applied; });
        QTRY_VERIFY_WITH_TIMEOUT(renamed, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(laptop.firstName(), QStringLiteral("Emménagement"), 10000);
        QCOMPARE(laptopListLoads(), 3);
    }
};

QTEST_MAIN(LiveReloadServerTest)
#include "live_reload_server_test.moc"
