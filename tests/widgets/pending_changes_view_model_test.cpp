// The top bar's chip and the list of pending changes: rows in the order the changes go out,
// then those the server refused with its message, and every text in the language chosen,
// again after the language changes.

#include "platform/clock.h"
#include "platform/memory_preference_store.h"
#include "providers/locale_notifier.h"
#include "providers/translation_lookup.h"
#include "services/hierarchy_repository.h"
#include "services/hierarchy_write.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "services/translation_service.h"
#include "support/fake_http_server.h"
#include "support/manual_one_shot_timer.h"
#include "support/refusing_url.h"
#include "widgets/pending_changes_model.h"
#include "widgets/pending_changes_view_model.h"

#include <QTemporaryDir>
#include <QTest>

using Reply = FakeHttpServer::Reply;

namespace {

// The label lookup of the application over an in-memory preference store, in French.
struct Labels {
    MemoryPreferenceStore preferences;
    TranslationService service;
    LocaleNotifier locale{preferences, service};
    TranslationLookup lookup{service, locale};
};

QStringList shown(const PendingChangesModel& model)
{
    QStringList rows;
    for (const PendingChangesModel::Row& row : model.rows())
        rows << (row.refused ? QStringLiteral("[refused] %1 — %2").arg(row.text, row.message) : row.text);
    return rows;
}

} // namespace

class PendingChangesViewModelTest : public QObject {
    Q_OBJECT

private slots:
    void rowsAndTextsFollowTheLanguage()
    {
        // The server, once back, refuses the first change for good and cannot tell about the
        // second: it stays pending, with the one after it.
        FakeHttpServer server;
        server.always("GET", "/api/health", Reply::json(200, R"({"status":200})"));
        server.always("PUT", "/api/actions/7", Reply::json(404, R"({"status":404,"message":"Action introuvable"})"));
        server.always("POST", "/api/projects", Reply::json(503, R"({"status":503,"message":"Occupé"})"));

        HttpExchange http;
        ProjectApiService api(&http, refusingUrl());
        ManualClock clock;
        QTemporaryDir dataDir;
        HierarchyRepository repository(&api, clock, dataDir.path(), nullptr, std::make_unique<ManualOneShotTimer>());
        repository.openAccount(QStringLiteral("ana@example.org"));
        const auto write = [&](const HierarchyWrite& change) {
            bool kept = false;
            repository.write(change, nullptr, [&](const ApiResult<WriteOutcome>& done) { kept = done && done.value().savedOffline; });
            QVERIFY(QTest::qWaitFor([&] { return kept; }, 5000));
        };
        write(HierarchyWrite::updateItem(HierarchyLevel::Action, 7, ItemChanges{QStringLiteral("Légumes")}, QStringLiteral("Potager")));
        write(HierarchyWrite::createProject(NewProject{QStringLiteral("Bureau")}));
        write(HierarchyWrite::complete(HierarchyLevel::Task, 9, QStringLiteral("Courses")));

        Labels labels;
        PendingChangesViewModel chip({&repository, &labels.lookup});
        QTRY_COMPARE(shown(*chip.changes()),
                     (QStringList{"Modification : Légumes", "Création : Bureau", "Terminé : Courses"}));
        QVERIFY(chip.shown());
        QCOMPARE(chip.offlineText(), QStringLiteral("Hors ligne"));
        QCOMPARE(chip.pendingText(), QStringLiteral("3 modifications en attente"));

        api.setServerBaseUrl(server.baseUrl());
        chip.retry();
        const QStringList french{"Création : Bureau", "Terminé : Courses", "[refused] Modification : Légumes — Action introuvable"};
        QTRY_COMPARE(shown(*chip.changes()), french);
        QTRY_VERIFY(chip.offline());
        QCOMPARE(chip.refusedCount(), 1);
        QCOMPARE(chip.accessibleName(), QStringLiteral("Hors ligne, 2 modifications en attente, 1 non appliquée(s)"));

        // The server's message stays as it wrote it.
        QVERIFY(labels.locale.setLocale(QStringLiteral("en")).ok());
        QTRY_COMPARE(shown(*chip.changes()),
                     (QStringList{"Created: Bureau", "Completed: Courses", "[refused] Edited: Légumes — Action introuvable"}));
        QCOMPARE(chip.offlineText(), QStringLiteral("Offline"));
        QCOMPARE(chip.pendingText(), QStringLiteral("2 pending changes"));
        QCOMPARE(chip.accessibleName(), QStringLiteral("Offline, 2 pending changes, 1 not applied"));

        QVERIFY(labels.locale.setLocale(QStringLiteral("fr")).ok());
        QTRY_COMPARE(shown(*chip.changes()), french);
        QCOMPARE(chip.pendingText(), QStringLiteral("2 modifications en attente"));
    }
};

QTEST_GUILESS_MAIN(PendingChangesViewModelTest)
#include "pending_changes_view_model_test.moc"
