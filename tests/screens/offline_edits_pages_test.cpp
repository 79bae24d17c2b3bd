// The detail pages' changes while the server is out of reach, against the real
// plenora-server: each shows at once, computed as the server computes it, with the toast
// "Enregistré hors ligne"; once the server answers again the pages load from it and show the
// same, a page of an item created offline following the id the server gave it.

#include "platform/clock.h"
#include "screens/projects/item_detail_view_model.h"
#include "screens/projects/item_form_view_model.h"
#include "services/auth_api_service.h"
#include "services/hierarchy_repository.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "shell/navigator.h"
#include "shell/toast_service.h"
#include "support/manual_one_shot_timer.h"
#include "support/plenora_server_process.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Long enough for the account password minimum of 8 characters.
const QString kPassword = QStringLiteral("motdepasse-1");
// A local port where no server is expected, so requests fail quickly and the app behaves as if
// offline.
const QUrl kNowhere(QStringLiteral("http://127.0.0.1:1"));

// What is compared of a row before and after synchronization. The id is left out because it
// changes when the server gives an offline item its own.
struct Row {
    QString title;
    bool completed = false;
    bool operator==(const Row&) const = default;
};

} // namespace

class OfflineEditsPagesTest : public QObject {
    Q_OBJECT

    PlenoraServerProcess m_server;
    HttpExchange m_http;
    SystemClock m_clock;
    // One toast service for all the pages, so change() can watch it whichever page acts.
    ToastService m_toasts;
    Navigator m_navigator{Routes::Dashboard};

    // Keeps the model's order, so comparing two lists checks the order of the rows as well.
    static QList<Row> rowsOf(const ItemDetailViewModel& page)
    {
        QList<Row> rows;
        const HierarchyRowModel* model = page.rows();
        for (int i = 0; i < model->rowCount(); ++i)
            rows.append({model->index(i).data(HierarchyRowModel::TitleRole).toString(),
                         model->index(i).data(HierarchyRowModel::CompletedRole).toBool()});
        return rows;
    }

    // Id of the first row with this title, or 0 if there is none. Server ids are above 0 and
    // offline ids below, so a missing row fails either check.
    static qint64 rowId(const ItemDetailViewModel& page, const QString& title)
    {
        const HierarchyRowModel* model = page.rows();
        for (int i = 0; i < model->rowCount(); ++i) {
            if (model->index(i).data(HierarchyRowModel::TitleRole).toString() == title)
                return model->index(i).data(HierarchyRowModel::IdRole).toLongLong();
        }
        return 0;
    }

    std::unique_ptr<ItemDetailViewModel> openPage(ProjectApiService& api, HierarchyRepository& repository,
                                                  ItemDetailViewModel::Level level, qint64 id)
    {
        auto page = std::make_unique<ItemDetailViewModel>(
            ItemDetailViewModel::Services{&api, &repository, &m_toasts, &m_navigator, &m_clock, {}});
        // The level and the id say what to load, so they are set before start.
        page->setLevel(level);
        page->setItemId(id);
        page->setItemName(QStringLiteral("Page"));
        page->start();
        // QVERIFY cannot be used in a function that returns a value, hence qFail. The wait ends
        // when loading does, with or without an error, so callers check error() where it matters.
        if (!QTest::qWaitFor([&] { return !page->loading(); }, 10000))
            QTest::qFail("the page did not load", __FILE__, __LINE__);
        return page;
    }

    // A change made on the page: the toast it ends with, once the page has loaded again.
    QString change(ItemDetailViewModel& page, const std::function<void()>& act)
    {
        // Created before the action, so it also catches a toast shown at once, while one still on
        // screen from the previous change does not count.
        QSignalSpy toasts(&m_toasts, &ToastService::toastChanged);
        act();
        // A deletion asks first; the other changes skip this step.
        if (page.confirming())
            page.answerConfirmation(true);
        // The toast may come before the page has finished loading again. Waiting for all three
        // lets the caller read the rows straight away.
        if (!QTest::qWaitFor([&] { return !toasts.isEmpty() && !page.loading() && !page.busy(); }, 10000))
            QTest::qFail("the change did not end", __FILE__, __LINE__);
        return m_toasts.message();
    }

    // Adds an item one level below the page: an action on a project, a sub-action on an action, a
    // task on a sub-action. The id 0 means a new item. The form is destroyed on return, perhaps
    // before the change ends, so saveForm must have read it by then.
    void create(ItemDetailViewModel& page, const QString& name)
    {
        ItemFormViewModel form(ItemFormViewModel::Services{&m_clock});
        page.prepareForm(&form, 0);
        form.setName(name);
        page.saveForm(&form, 0);
    }

private slots:
    void pagesShowOfflineChangesAndThenTheServersSame()
    {
        // Without the real server there is nothing to compare with, so the test is skipped and not
        // failed.
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        ProjectApiService api(&m_http, m_server.baseUrl());
        AuthApiService auth(&m_http, m_server.baseUrl());
        std::optional<Result<SignIn>> signedIn;
        auth.registerAccount(QStringLiteral("ana@example.org"), QStringLiteral("Ana"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& r, const auto&) { signedIn = r; });
        // The callback fills the optional: having a value means the call ended, and ok() that it
        // succeeded.
        QVERIFY(QTest::qWaitFor([&] { return signedIn.has_value(); }, 10000));
        QVERIFY(signedIn->ok());
        api.setApiToken(signedIn->value().token);
        QTemporaryDir dataDir;
        // The directory is declared first so that it outlives the repository using it. The retry
        // timer is never fired here, so it starts no retry by itself; synchronization waits for
        // retryNow.
        HierarchyRepository repository(&api, m_clock, dataDir.path(), nullptr, std::make_unique<ManualOneShotTimer>());
        repository.openAccount(QStringLiteral("ana@example.org"));

        std::optional<ApiResult<WriteOutcome>> made;
        repository.write(HierarchyWrite::createProject(NewProject{QStringLiteral("Maison")}), nullptr,
                         [&](const ApiResult<WriteOutcome>& r) { made = r; });
        QVERIFY(QTest::qWaitFor([&] { return made.has_value(); }, 10000));
        std::optional<ApiResult<QList<HierarchyItem>>> list;
        // The project's id is read from the list. The account is new, so its only project comes
        // first.
        repository.getProjects(nullptr, [&](const ApiResult<QList<HierarchyItem>>& r) { list = r; });
        QVERIFY(QTest::qWaitFor([&] { return list.has_value(); }, 10000));
        const qint64 projectId = list->value().value(0).id;

        auto projectPage = openPage(api, repository, ItemDetailViewModel::ProjectLevel, projectId);
        // Still online: this toast differs from the offline one expected further down.
        QCOMPARE(change(*projectPage, [&] { create(*projectPage, QStringLiteral("Cuisine")); }),
                 QStringLiteral("Action créée avec succès"));
        const qint64 kitchen = rowId(*projectPage, QStringLiteral("Cuisine"));
        QVERIFY(kitchen > 0);

        // Out of reach: an action created offline, then its page, its sub-action and tasks.
        api.setServerBaseUrl(kNowhere);
        QCOMPARE(change(*projectPage, [&] { create(*projectPage, QStringLiteral("Jardin")); }),
                 QStringLiteral("Enregistré hors ligne"));
        QVERIFY(projectPage->offline());
        QCOMPARE(rowsOf(*projectPage), (QList<Row>{{QStringLiteral("Cuisine"), false}, {QStringLiteral("Jardin"), false}}));
        const qint64 garden = rowId(*projectPage, QStringLiteral("Jardin"));
        // An item created offline has a negative id until the server gives it one.
        QVERIFY(garden < 0);

        // Opened by its offline id, which the server does not know: the page has to load from what
        // is kept locally.
        auto gardenPage = openPage(api, repository, ItemDetailViewModel::ActionLevel, garden);
        QVERIFY(gardenPage->error().isEmpty());
        QCOMPARE(change(*gardenPage, [&] { create(*gardenPage, QStringLiteral("Haie")); }),
                 QStringLiteral("Enregistré hors ligne"));
        auto hedgePage = openPage(api, repository, ItemDetailViewModel::SubActionLevel, rowId(*gardenPage, QStringLiteral("Haie")));
        for (const QString& task : {QStringLiteral("Tailler"), QStringLiteral("Ramasser"), QStringLiteral("Brûler")})
            QCOMPARE(change(*hedgePage, [&] { create(*hedgePage, task); }), QStringLiteral("Enregistré hors ligne"));
        // One of the three tasks is done and another is deleted next, leaving one done out of two,
        // hence 50%.
        QCOMPARE(change(*hedgePage, [&] { hedgePage->toggleComplete(rowId(*hedgePage, QStringLiteral("Tailler"))); }),
                 QStringLiteral("Enregistré hors ligne"));
        QCOMPARE(change(*hedgePage, [&] { hedgePage->deleteItem(rowId(*hedgePage, QStringLiteral("Brûler"))); }),
                 QStringLiteral("Enregistré hors ligne"));
        QCOMPARE(rowsOf(*hedgePage), (QList<Row>{{QStringLiteral("Tailler"), true}, {QStringLiteral("Ramasser"), false}}));
        QCOMPARE(hedgePage->progressChipText(), QStringLiteral("50%"));
        // The tasks changed on another page, so the two pages above it load again to show their
        // new progress.
        gardenPage->reload();
        QVERIFY(QTest::qWaitFor([&] { return !gardenPage->loading(); }, 10000));
        // The offline figure is kept to be compared with the server's, so the test does not depend
        // on the formula.
        const QString gardenProgressOffline = gardenPage->progressChipText();
        projectPage->reload();
        QVERIFY(QTest::qWaitFor([&] { return !projectPage->loading(); }, 10000));
        const QString projectProgressOffline = projectPage->progressChipText();
        // The garden, the hedge, three tasks, one completion and one deletion make seven. The
        // deleted task's creation still counts: the deletion does not cancel it.
        QCOMPARE(repository.pendingCount(), 7);

        // The server answers again: every page loads from it, the garden's page under the
        // garden's new id.
        api.setServerBaseUrl(m_server.baseUrl());
        // Created before retryNow, so a signal sent early is not missed.
        QSignalSpy synchronized(&repository, &HierarchyRepository::synchronized);
        repository.retryNow();
        QVERIFY(QTest::qWaitFor([&] { return !synchronized.isEmpty(); }, 20000));
        // The test asks for no reload here: the pages have to load again by themselves after the
        // synchronization.
        QVERIFY(QTest::qWaitFor([&] { return !gardenPage->loading() && !hedgePage->loading() && !projectPage->loading(); }, 10000));
        // The page was opened with a negative id, so a positive one shows that it took over the
        // server's.
        QVERIFY(gardenPage->itemId() > 0);
        QVERIFY(hedgePage->itemId() > 0);
        QVERIFY2(gardenPage->error().isEmpty(), qPrintable(gardenPage->error()));
        QVERIFY(!gardenPage->offline() && !hedgePage->offline() && !projectPage->offline());
        QCOMPARE(rowsOf(*hedgePage), (QList<Row>{{QStringLiteral("Tailler"), true}, {QStringLiteral("Ramasser"), false}}));
        QCOMPARE(hedgePage->progressChipText(), QStringLiteral("50%"));
        // The server's own computation must give the figure shown offline, or the user would see
        // it jump on reconnecting.
        QCOMPARE(gardenPage->progressChipText(), gardenProgressOffline);
        QCOMPARE(projectPage->progressChipText(), projectProgressOffline);
        // The garden is listed once: the server's row took the place of the offline one.
        QCOMPARE(rowsOf(*projectPage), (QList<Row>{{QStringLiteral("Cuisine"), false}, {QStringLiteral("Jardin"), false}}));
    }
};

QTEST_MAIN(OfflineEditsPagesTest)
#include "offline_edits_pages_test.moc"
