// The project pages in a window, against the real plenora-server: a user builds a project
// down to its tasks with the keyboard, then completes an action, reopens a task or deletes the
// project. A relay in front of the server counts what the pages send.
#include "shell/navigator.h"
#include "providers/access_code_notifier.h"
#include "screens/dashboard/project_list_view_model.h"
#include "screens/projects/item_detail_view_model.h"
#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "support/plenora_server_process.h"
#include "support/quick_window_fixture.h"
#include "support/recording_relay.h"
#include "support/type_text.h"

#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>
#include <optional>

// Links the statically built QML module into the test executable, so that the pages loaded from
// qrc:/qt/qml/Plenora find their types.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// The pages' part of the root view: a page stack that follows the Navigator, starting on the
// project list.
const QByteArray kPageStack = R"(
Item {
    StackView {
        id: stack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: Routes.urlOf(Routes.Projects)
    }
    Connections {
        target: Navigator
        function onPushed(route, pageArguments) { stack.push(Routes.urlOf(route), Routes.propertiesOf(pageArguments)) }
        function onPopped() { stack.pop() }
    }
}
)";

const QString kPassword = QStringLiteral("motdepasse-1");

} // namespace

class ProjectPagesServerTest : public QObject {
    Q_OBJECT

    PlenoraServerProcess m_server;
    std::unique_ptr<RecordingRelay> m_relay;
    std::unique_ptr<QuickWindowFixture> m_ui;
    int m_users = 0;
    // Ids given by the server, 0 until created. Later slots check them first, so a failed build
    // stops them at once instead of sending them after rows that do not exist.
    qint64 m_projectId = 0;
    qint64 m_actionId = 0;
    qint64 m_subActionId = 0;
    qint64 m_taskIds[2] = {0, 0};

    // Read from the stack at each call, because every push or pop changes the answer.
    QQuickItem* currentPage() const
    {
        QQuickItem* stack = m_ui->find(QStringLiteral("pageStack"));
        return stack ? stack->property("currentItem").value<QQuickItem*>() : nullptr;
    }

    // Searches the page's object tree by type. It returns null when the page on top holds no such
    // model, which deletingTheProject uses to tell the list from a detail page.
    template <typename ViewModel>
    ViewModel* pageModel() const
    {
        QQuickItem* page = currentPage();
        return page ? page->findChild<ViewModel*>() : nullptr;
    }

    // The page on top has finished coming in and has its data.
    bool settled() const
    {
        // The wait keeps the event loop running, so transitions and replies advance. The page is
        // looked up again on each try, since the one on top can change meanwhile.
        const bool done = QTest::qWaitFor(
            [this] {
                QQuickItem* stack = m_ui->find(QStringLiteral("pageStack"));
                auto* page = currentPage() ? currentPage()->findChild<PageViewModel*>() : nullptr;
                // The stack is busy during its transition. Data can arrive before the transition
                // ends or after it, so both conditions are needed.
                return !stack->property("busy").toBool() && page && !page->loading();
            },
            10000);
        // New data creates delegates that are laid out at the next polish; clicks need their final
        // positions.
        QQuickTest::qWaitForPolish(&m_ui->window);
        return done;
    }

    // The requests of the pages, without the change feed's attempts to open its stream.
    QList<RecordingRelay::Request> pageRequests() const
    {
        QList<RecordingRelay::Request> requests;
        for (const RecordingRelay::Request& request : m_relay->requests()) {
            if (request.path != QLatin1String("/api/events"))
                requests.append(request);
        }
        return requests;
    }
    QList<RecordingRelay::Request> sentSince(qsizetype start) const { return pageRequests().mid(start); }

    // One line per request, such as "GET /api/projects/7", so a comparison checks methods, paths
    // and order together.
    static QStringList describe(const QList<RecordingRelay::Request>& requests)
    {
        QStringList lines;
        for (const RecordingRelay::Request& request : requests)
            lines << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        return lines;
    }

    // Ctrl+N on the page on top, `name` typed into the form's focused name field, Enter; then
    // the page's reload.
    void createWithTheForm(const char* field, const QString& name)
    {
        QTest::keyClick(&m_ui->window, Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(m_ui->find(QLatin1String(field)) && m_ui->find(QLatin1String(field))->hasActiveFocus());
        typeText(&m_ui->window, name);
        const qsizetype before = pageRequests().size();
        QTest::keyClick(&m_ui->window, Qt::Key_Return);
        QTRY_VERIFY(pageRequests().size() >= before + 2); // the creation, then the reload
        QVERIFY(settled());
        QCOMPARE(sentSince(before).at(0).method, QByteArray("POST"));
    }

    // The id of the row titled `title` on the detail page on top, or 0.
    qint64 rowTitled(const QString& title) const
    {
        // The rows come from the last reload, so a match shows that the server stored the item.
        // The first match wins; the titles used here are distinct.
        const HierarchyRowModel* rows = pageModel<ItemDetailViewModel>()->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            if (rows->index(i).data(HierarchyRowModel::TitleRole).toString() == title)
                return rows->index(i).data(HierarchyRowModel::IdRole).toLongLong();
        }
        return 0;
    }

    // Also false when no row has this id, so a false answer alone does not show that the row is
    // there.
    bool rowCompleted(qint64 id) const
    {
        const HierarchyRowModel* rows = pageModel<ItemDetailViewModel>()->rows();
        for (int i = 0; i < rows->rowCount(); ++i) {
            if (rows->index(i).data(HierarchyRowModel::IdRole).toLongLong() == id)
                return rows->index(i).data(HierarchyRowModel::CompletedRole).toBool();
        }
        return false;
    }

    // The delegate of the item `id` in the list or grid `view` of the page on top.
    QQuickItem* delegateOf(const char* view, qint64 id) const
    {
        // Searched from the current page and not from the window, because the pages below stay in
        // the stack and can hold a view of the same name.
        QQuickItem* list = QuickWindowFixture::find(currentPage(), QLatin1String(view));
        if (!list)
            return nullptr;
        // The content item holds the delegates that exist now, and possibly other items. Those
        // without an `itemId` read as 0 and never match a real id.
        for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems()) {
            if (child->property("itemId").toLongLong() == id)
                return child;
        }
        return nullptr;
    }

    // Gives the keyboard focus to the row of `id` and presses `key` on it.
    void pressOnRow(qint64 id, Qt::Key key)
    {
        QQuickItem* row = delegateOf("itemRows", id);
        QVERIFY2(row, qPrintable(QString::number(id)));
        // The key event is sent to the window, which hands it to the item with active focus, so
        // the focus has to move first.
        row->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&m_ui->window, key);
    }

    void openRow(qint64 id)
    {
        // If the key opened nothing, settled() would still hold on the old page; the id comparison
        // below is what proves the move.
        pressOnRow(id, Qt::Key_Return);
        QVERIFY(settled());
        QCOMPARE(pageModel<ItemDetailViewModel>()->itemId(), id);
    }

    void back()
    {
        // Each stacked page can have its own back button; only the one on top is to be clicked.
        // Waiting for the pop to end lets callers go back several times in a row.
        m_ui->click(QuickWindowFixture::find(currentPage(), QStringLiteral("frameBack")));
        QVERIFY(settled());
    }

    void confirm()
    {
        QTRY_VERIFY(m_ui->find(QStringLiteral("confirmAccept")));
        // The button can exist before the dialog has placed it, and the click needs its position.
        // Nothing is awaited after the click: callers count requests before it and wait for them
        // afterwards.
        QQuickTest::qWaitForPolish(&m_ui->window);
        m_ui->click(m_ui->find(QStringLiteral("confirmAccept")));
    }

    // On the project list, with the keyboard: a project, an action in it, a sub-action in
    // that and two tasks in that, ending on the sub-action's page.
    void buildAProject()
    {
        createWithTheForm("projectName", QStringLiteral("Refonte du site web"));
        ProjectListModel* projects = pageModel<ProjectListViewModel>()->projects();
        QCOMPARE(projects->count(), 1);
        m_projectId = projects->index(0).data(ProjectListModel::IdRole).toLongLong();

        m_ui->click(delegateOf("projectGrid", m_projectId));
        QVERIFY(settled());
        QCOMPARE(pageModel<ItemDetailViewModel>()->itemId(), m_projectId);
        createWithTheForm("itemName", QStringLiteral("Maquettes"));
        m_actionId = rowTitled(QStringLiteral("Maquettes"));
        QVERIFY(m_actionId > 0);

        openRow(m_actionId);
        createWithTheForm("itemName", QStringLiteral("Page d'accueil"));
        m_subActionId = rowTitled(QStringLiteral("Page d'accueil"));
        QVERIFY(m_subActionId > 0);

        openRow(m_subActionId);
        createWithTheForm("itemName", QStringLiteral("Choisir les photos"));
        createWithTheForm("itemName", QStringLiteral("Relire les textes"));
        m_taskIds[0] = rowTitled(QStringLiteral("Choisir les photos"));
        m_taskIds[1] = rowTitled(QStringLiteral("Relire les textes"));
        QVERIFY(m_taskIds[0] > 0 && m_taskIds[1] > 0);
    }

private slots:
    void initTestCase()
    {
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_relay = std::make_unique<RecordingRelay>(m_server.baseUrl());
    }

    // Every test function starts on the empty project list of a user of its own, signed in as
    // the session remembers one.
    void init()
    {
        HttpExchange http;
        AuthApiService auth(&http, m_server.baseUrl());
        std::optional<Result<SignIn>> registered;
        const QString email = QStringLiteral("user%1@example.org").arg(++m_users);
        auth.registerAccount(email, QStringLiteral("Ana"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& result, const FieldErrors&) { registered = result; });
        QTRY_VERIFY_WITH_TIMEOUT(registered.has_value(), 10000);
        QVERIFY2(registered->ok(), qPrintable(registered->ok() ? QString() : registered->error()));
        QVERIFY(registered->value().token);

        m_ui = std::make_unique<QuickWindowFixture>(QSize(1280, 800), QString(), m_relay->baseUrl());
        m_ui->wireSession();
        m_ui->registry.credentials->seed(AccessCodeNotifier::kApiTokenKey, *registered->value().token);
        QTRY_VERIFY(m_ui->registry.context.accessCodeProvider()->isLoggedInToApi());

        QVERIFY(m_ui->show(kPageStack));
        m_ui->window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_ui->window));
        QVERIFY(settled());
        QCOMPARE(pageModel<ProjectListViewModel>()->emptyTitle(), QStringLiteral("Aucun projet"));
    }

    void cleanup() { m_ui.reset(); }

    void buildsAProjectDownToItsTasks()
    {
        buildAProject();
        QCOMPARE(pageModel<ItemDetailViewModel>()->countChipText(), QStringLiteral("2 tâches"));
        QVERIFY(!rowCompleted(m_taskIds[0]) && !rowCompleted(m_taskIds[1]));
    }

    // From the project page, after confirmation: one request, and the server completes the
    // action's tasks with it.
    void completingTheActionSendsOneRequest()
    {
        buildAProject();
        back();
        back();
        QCOMPARE(pageModel<ItemDetailViewModel>()->itemId(), m_projectId);

        const qsizetype before = pageRequests().size();
        pressOnRow(m_actionId, Qt::Key_Space);
        confirm();
        QTRY_VERIFY(sentSince(before).size() >= 2);
        QVERIFY(settled());
        const QStringList sent = describe(sentSince(before));
        QCOMPARE(sent, (QStringList{QStringLiteral("POST /api/actions/%1/complete").arg(m_actionId),
                                    QStringLiteral("GET /api/projects/%1").arg(m_projectId)}));
        QVERIFY(rowCompleted(m_actionId));

        openRow(m_actionId);
        QVERIFY(rowCompleted(m_subActionId));
        openRow(m_subActionId);
        QVERIFY(rowCompleted(m_taskIds[0]));
        QVERIFY(rowCompleted(m_taskIds[1]));
    }

    // Space on a completed task reopens it at once, without a confirmation.
    void reopeningATask()
    {
        buildAProject();
        for (const qint64 task : m_taskIds) {
            const qsizetype sent = pageRequests().size();
            pressOnRow(task, Qt::Key_Space);
            confirm();
            QTRY_VERIFY(sentSince(sent).size() >= 2); // the completion, then the reload
            QVERIFY(settled());
            QVERIFY(rowCompleted(task));
        }

        const qsizetype before = pageRequests().size();
        pressOnRow(m_taskIds[1], Qt::Key_Space);
        QTRY_VERIFY(sentSince(before).size() >= 2);
        QVERIFY(settled());
        QCOMPARE(describe(sentSince(before)),
                 (QStringList{QStringLiteral("POST /api/tasks/%1/uncomplete").arg(m_taskIds[1]),
                              QStringLiteral("GET /api/sub-actions/%1").arg(m_subActionId)}));
        QVERIFY(!rowCompleted(m_taskIds[1]));
        QVERIFY(rowCompleted(m_taskIds[0]));
    }

    // Back on the list (which reloads), the card's delete button and the confirmation.
    void deletingTheProject()
    {
        buildAProject();
        back();
        back();
        back();
        QVERIFY(pageModel<ProjectListViewModel>());
        QCOMPARE(pageModel<ProjectListViewModel>()->projects()->count(), 1);

        const qsizetype before = pageRequests().size();
        QQuickItem* deleteButton = QuickWindowFixture::find(currentPage(), QStringLiteral("cardDelete"));
        QVERIFY(deleteButton);
        m_ui->click(deleteButton);
        confirm();
        QTRY_VERIFY(sentSince(before).size() >= 2);
        QVERIFY(settled());
        QCOMPARE(describe(sentSince(before)), (QStringList{QStringLiteral("DELETE /api/projects/%1").arg(m_projectId),
                                                          QStringLiteral("GET /api/projects")}));
        QCOMPARE(pageModel<ProjectListViewModel>()->projects()->count(), 0);
        QCOMPARE(pageModel<ProjectListViewModel>()->emptyTitle(), QStringLiteral("Aucun projet"));
    }
};

// The windows need a GUI application, which this main creates.
QTEST_MAIN(ProjectPagesServerTest)
#include "project_pages_server_test.moc"
