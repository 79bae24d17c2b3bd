#include "shell/navigator.h"
// The project pages in a window over a scripted server: the keys and buttons people use,
// through QML to the requests they send.
#include "screens/projects/item_detail_view_model.h"
#include "support/fake_http_server.h"
#include "support/quick_window_fixture.h"
#include "support/sample_hierarchy.h"
#include "support/type_text.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

using Reply = FakeHttpServer::Reply;
using namespace SampleHierarchy;

namespace {

// A page of the project hierarchy in a window whose server answers with the sample projects.
struct ProjectPages {
    FakeHttpServer server;
    QuickWindowFixture ui;

    explicit ProjectPages(QSize size = {1280, 800}) : ui(size, {}, server.baseUrl()) { serve(server); }

    // Shows the page and waits for its data; the window is active, so shortcuts reach it.
    bool show(const QByteArray& qml, const QVariantMap& properties = {})
    {
        if (!ui.show(qml, properties))
            return false;
        ui.window.requestActivate();
        if (!QTest::qWaitForWindowActive(&ui.window))
            return false;
        return loaded();
    }

    bool loaded()
    {
        QObject* page = pageModel();
        const bool done = page && QTest::qWaitFor([page] { return !page->property("loading").toBool(); }, 5000);
        QQuickTest::qWaitForPolish(&ui.window);
        return done;
    }

    QObject* pageModel() const
    {
        if (QObject* list = ui.object(QStringLiteral("projectListModel")))
            return list;
        return ui.object(QStringLiteral("itemDetailModel"));
    }

    bool dialogOpen(const char* name) const
    {
        QObject* dialog = ui.object(QLatin1String(name));
        return dialog && dialog->property("opened").toBool();
    }

    // Requests other than the pages' loads.
    QList<FakeHttpServer::Request> changes() const
    {
        QList<FakeHttpServer::Request> sent;
        for (const FakeHttpServer::Request& request : server.requests()) {
            if (request.method != "GET")
                sent << request;
        }
        return sent;
    }

    qsizetype loadsOf(const QString& path) const
    {
        qsizetype count = 0;
        for (const FakeHttpServer::Request& request : server.requests())
            count += request.method == "GET" && request.path == path ? 1 : 0;
        return count;
    }

    // The row of the detail page that shows the child `id`.
    QQuickItem* row(qint64 id) const
    {
        QQuickItem* rows = ui.find(QStringLiteral("itemRows"));
        if (!rows)
            return nullptr;
        auto* content = rows->property("contentItem").value<QQuickItem*>();
        for (QQuickItem* child : content->childItems()) {
            if (child->property("itemId").toLongLong() == id)
                return child;
        }
        return nullptr;
    }

    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&ui.window, Qt::Key(key), modifiers);
    }

    // The project card that has the keyboard, if one has.
    QQuickItem* focusedCard() const
    {
        QQuickItem* focused = ui.window.activeFocusItem();
        return focused && focused->objectName() == u"projectCard" ? focused : nullptr;
    }

    // Whether a project card shows that it has the keyboard, with the ring of its face.
    static bool showsFocus(QQuickItem* card)
    {
        auto* background = card->property("background").value<QQuickItem*>();
        return background && !background->childItems().isEmpty()
               && background->childItems().first()->property("focused").toBool();
    }

    // Tab from the search bar until a project card has the keyboard.
    QQuickItem* tabToACard()
    {
        ui.find(QStringLiteral("projectSearch"))->forceActiveFocus(Qt::TabFocusReason);
        for (int tab = 0; tab < 10 && !focusedCard(); ++tab)
            press(Qt::Key_Tab);
        return focusedCard();
    }

    // Clicks a button of an open dialog once its layout is placed.
    void clickWhenShown(const char* name)
    {
        QQuickItem* button = nullptr;
        QVERIFY2(QTest::qWaitFor([&] { return (button = ui.find(QLatin1String(name))) != nullptr; }, 2000), name);
        QQuickTest::qWaitForPolish(&ui.window);
        ui.click(button);
    }
};

// The page frame's initial properties, as the page stack builds it from its arguments.
QVariantMap subActionPage()
{
    return Routes::properties(QVariant::fromValue(ItemDetailViewModel::frameFor(HierarchyLevel::SubAction, kSubActionId, QStringLiteral("Page d'accueil"),
                                         QColor::fromRgba(0xFF3B82F6),
                                         {"Accueil", "Projets", "Maquettes", "Page d'accueil"})));
}

QVariantMap projectPage()
{
    return Routes::properties(QVariant::fromValue(
        ItemDetailViewModel::frameFor(HierarchyLevel::Project, kProjectId, QStringLiteral("Refonte du site web"),
                                      QColor::fromRgba(0xFF3B82F6), {"Accueil", "Projets", "Refonte du site web"})));
}

const QByteArray kProjectList = "ProjectListScreen {}";
const QByteArray kFrame = "PageWithSidebar {}";

} // namespace

class ProjectPagesTest : public QObject {
    Q_OBJECT

private slots:
    // Ctrl+N opens the form with the name focused; Enter on a blank name shows the error and
    // sends nothing; Enter on a name creates the project, closes the form and reloads.
    void enterSubmitsTheProjectFormAndABlankNameIsRefused()
    {
        ProjectPages pages;
        pages.server.on("POST", "/api/projects", Reply::json(201, R"({"data":{"project":{"id":13}}})"));
        QVERIFY(pages.show(kProjectList));

        pages.press(Qt::Key_N, Qt::ControlModifier);
        QTRY_VERIFY(pages.dialogOpen("projectFormDialog"));
        QQuickItem* name = pages.ui.find("projectName");
        QTRY_VERIFY(name->hasActiveFocus());

        typeText(&pages.ui.window, QStringLiteral("   "));
        pages.press(Qt::Key_Return);
        QQuickItem* error = pages.ui.find("fieldError");
        QVERIFY(error);
        QCOMPARE(error->property("text").toString(), QStringLiteral("Le nom du projet est requis"));
        QVERIFY(pages.dialogOpen("projectFormDialog"));

        typeText(&pages.ui.window, QStringLiteral("Site vitrine "));
        pages.press(Qt::Key_Return);
        QTRY_COMPARE(pages.changes().size(), 1);
        QCOMPARE(pages.changes().at(0).path, QStringLiteral("/api/projects"));
        QCOMPARE(pages.changes().at(0).jsonText("name"), QStringLiteral("Site vitrine"));
        QTRY_VERIFY(!pages.dialogOpen("projectFormDialog"));
        QTRY_COMPARE(pages.loadsOf("/api/projects"), 2);
        FAKE_HTTP_VERIFY(pages.server);
    }

    // Escape closes each dialog of the pages, a filled-in form included, and nothing is sent.
    void escapeClosesADialogWithoutSending_data()
    {
        QTest::addColumn<QByteArray>("qml");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QByteArray>("dialog");
        QTest::addColumn<QString>("field"); // typed into before Escape; empty for none

        QTest::newRow("project form") << kProjectList << false << QByteArray("projectFormDialog") << "projectName";
        QTest::newRow("task form") << kFrame << true << QByteArray("itemFormDialog") << "itemName";
        QTest::newRow("confirmation") << kFrame << true << QByteArray("confirmDialog") << QString();
    }

    void escapeClosesADialogWithoutSending()
    {
        QFETCH(QByteArray, qml);
        QFETCH(bool, detail);
        QFETCH(QByteArray, dialog);
        QFETCH(QString, field);
        ProjectPages pages;
        QVERIFY(pages.show(qml, detail ? subActionPage() : QVariantMap()));

        if (field.isEmpty()) {
            QMetaObject::invokeMethod(pages.pageModel(), "deleteItem", Q_ARG(qint64, kOverdueTaskId));
        } else {
            pages.press(Qt::Key_N, Qt::ControlModifier);
            QTRY_VERIFY(pages.ui.find(field) && pages.ui.find(field)->hasActiveFocus());
            typeText(&pages.ui.window, QStringLiteral("Brouillon"));
        }
        QTRY_VERIFY(pages.dialogOpen(dialog.constData()));

        pages.press(Qt::Key_Escape);
        QTRY_VERIFY(!pages.dialogOpen(dialog.constData()));
        QVERIFY(!pages.pageModel()->property("confirming").toBool());
        QTest::qWait(100);
        QVERIFY(pages.changes().isEmpty());
        FAKE_HTTP_VERIFY(pages.server);
    }

    // Space on a focused pending row asks first ("Annuler" sends nothing, "Terminer" completes);
    // Space on a completed row reopens it at once.
    void spaceOnAFocusedRowTogglesCompletion()
    {
        ProjectPages pages;
        pages.server.on("POST", QStringLiteral("/api/tasks/%1/complete").arg(kOverdueTaskId),
                        Reply::json(200, R"({"data":{}})"));
        pages.server.on("POST", QStringLiteral("/api/tasks/%1/uncomplete").arg(kCompletedTaskId),
                        Reply::json(200, R"({"data":{}})"));
        QVERIFY(pages.show(kFrame, subActionPage()));
        const QString path = QStringLiteral("/api/sub-actions/%1").arg(kSubActionId);

        pages.row(kOverdueTaskId)->forceActiveFocus(Qt::TabFocusReason);
        pages.press(Qt::Key_Space);
        QTRY_VERIFY(pages.dialogOpen("confirmDialog"));
        QCOMPARE(pages.ui.object("confirmDialog")->property("title").toString(), QStringLiteral("Terminer la tâche"));
        QCOMPARE(pages.ui.find("confirmMessage")->property("text").toString(),
                 QStringLiteral("Voulez-vous marquer \"Valider les maquettes avec le client\" comme exécutée ?"));
        pages.clickWhenShown("confirmCancel");
        QTRY_VERIFY(!pages.dialogOpen("confirmDialog"));
        QTest::qWait(100);
        QVERIFY(pages.changes().isEmpty());

        pages.row(kOverdueTaskId)->forceActiveFocus(Qt::TabFocusReason);
        pages.press(Qt::Key_Space);
        QTRY_VERIFY(pages.dialogOpen("confirmDialog"));
        pages.clickWhenShown("confirmAccept");
        QTRY_COMPARE(pages.changes().size(), 1);
        QCOMPARE(pages.changes().at(0).path, QStringLiteral("/api/tasks/%1/complete").arg(kOverdueTaskId));
        QTRY_COMPARE(pages.loadsOf(path), 2);
        QVERIFY(pages.loaded());

        pages.row(kCompletedTaskId)->forceActiveFocus(Qt::TabFocusReason);
        pages.press(Qt::Key_Space);
        QTRY_COMPARE(pages.changes().size(), 2);
        QCOMPARE(pages.changes().at(1).path, QStringLiteral("/api/tasks/%1/uncomplete").arg(kCompletedTaskId));
        QVERIFY(!pages.dialogOpen("confirmDialog"));
        QTRY_COMPARE(pages.loadsOf(path), 3);
        FAKE_HTTP_VERIFY(pages.server);
    }

    // In a window large enough for ten cards and the footer: "Charger plus" shows the spinner,
    // then, after the 300 ms step, the two remaining projects and no footer.
    void loadMoreShowsTheNextProjectsAfterItsStep()
    {
        ProjectPages pages({1700, 1000});
        QVERIFY(pages.show(kProjectList));
        QQuickItem* grid = pages.ui.find("projectGrid");
        QCOMPARE(grid->property("count").toInt(), 10);
        QQuickItem* loadMore = pages.ui.find("loadMore");
        QVERIFY(loadMore);

        QElapsedTimer step;
        pages.ui.click(loadMore);
        step.start();
        QVERIFY(!pages.ui.find("loadMore"));
        QCOMPARE(grid->property("count").toInt(), 10);

        QTRY_COMPARE(grid->property("count").toInt(), kRowsPerLevel);
        // The step is a coarse timer, which may fire up to 5 % early.
        QVERIFY2(step.elapsed() >= 285, qPrintable(QString::number(step.elapsed())));
        QQuickTest::qWaitForPolish(&pages.ui.window);
        QVERIFY(!pages.ui.find("loadMore"));
        QVERIFY(!pages.ui.find("allShown"));
        QCOMPARE(pages.loadsOf("/api/projects"), 1);
    }

    // The grid hands cells that leave with a search or sort change to the cells coming in,
    // and new cells take cards built ahead: each card on screen still shows its own row,
    // whichever cell or card it was before.
    void cardsShowTheirOwnRowsAfterSearchAndSortChanges()
    {
        ProjectPages pages({1700, 1000});
        QVERIFY(pages.show(kProjectList));
        QQuickItem* grid = pages.ui.find("projectGrid");
        QObject* list = pages.pageModel();
        auto* shown = qobject_cast<QAbstractItemModel*>(list->property("projects").value<QObject*>());
        QVERIFY(shown);
        const int nameRole = shown->roleNames().key("name");
        const auto cardsShowTheirRows = [&] {
            QQuickTest::qWaitForPolish(&pages.ui.window);
            for (int row = 0; row < shown->rowCount(); ++row) {
                QQuickItem* cell = nullptr;
                QMetaObject::invokeMethod(grid, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, cell), Q_ARG(int, row));
                QQuickItem* card = cell ? cell->childItems().value(0) : nullptr;
                if (!card || !card->isVisible() || card->width() <= 0
                    || card->property("name") != shown->index(row, 0).data(nameRole))
                    return false;
            }
            return true;
        };
        QCOMPARE(shown->rowCount(), 10);
        QVERIFY(cardsShowTheirRows());

        pages.ui.find("projectSearch")->forceActiveFocus();
        typeText(&pages.ui.window, QStringLiteral("arch"));
        QTRY_COMPARE(shown->rowCount(), 1);
        QCOMPARE(shown->index(0, 0).data(nameRole).toString(), QStringLiteral("Archives"));
        QVERIFY(cardsShowTheirRows());

        pages.ui.click(pages.ui.find("clearSearch"));
        QTRY_COMPARE(shown->rowCount(), 10);
        QVERIFY(cardsShowTheirRows());

        list->setProperty("sortKey", QStringLiteral("name"));
        QVERIFY(cardsShowTheirRows());
    }

    // A new search shows its list from the top, even when the grid's current card ends up
    // lower down: the grid keeps its current card in view, which would leave the first
    // cards above the window.
    void aNewSearchShowsTheListFromTheTop()
    {
        ProjectPages pages({1000, 600});
        QVERIFY(pages.show(kProjectList));
        QQuickItem* grid = pages.ui.find("projectGrid");
        pages.ui.find("projectSearch")->forceActiveFocus();
        grid->setProperty("currentIndex", 9); // as when the last card had the keyboard
        typeText(&pages.ui.window, QStringLiteral("salon")); // the last of the ten
        QTRY_COMPARE(grid->property("count").toInt(), 1);
        pages.ui.click(pages.ui.find("clearSearch"));
        QTRY_COMPARE(grid->property("count").toInt(), 10);
        QQuickTest::qWaitForPolish(&pages.ui.window);
        QCOMPARE(grid->property("contentY").toReal(), grid->property("originY").toReal());
    }

    // The refresh button of the page frame loads the detail page again.
    // A detail page's empty view can be pulled down to reload; its error view cannot (it has
    // its "Réessayer" button).
    void onlyTheEmptyViewIsPulledToRefresh_data()
    {
        QTest::addColumn<QVariantMap>("page");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("failing");
        const QVariantMap emptyProject = Routes::properties(QVariant::fromValue(
            ItemDetailViewModel::frameFor(HierarchyLevel::Project, kEmptyProjectId, QStringLiteral("Campagne de rentrée"),
                                          QColor::fromRgba(0xFF3B82F6), {"Accueil", "Projets", "Campagne de rentrée"})));
        QTest::newRow("empty project") << emptyProject << QStringLiteral("/api/projects/%1").arg(kEmptyProjectId) << false;
        QTest::newRow("failed project") << projectPage() << QStringLiteral("/api/projects/%1").arg(kProjectId) << true;
        QTest::newRow("failed sub-action") << subActionPage() << QStringLiteral("/api/sub-actions/%1").arg(kSubActionId)
                                           << true;
    }

    void onlyTheEmptyViewIsPulledToRefresh()
    {
        QFETCH(QVariantMap, page);
        QFETCH(QString, path);
        QFETCH(bool, failing);
        ProjectPages pages;
        if (failing)
            pages.server.on("GET", path, Reply::json(500, R"({"message":"Erreur interne du serveur."})"));
        QVERIFY(pages.show(kFrame, page));
        QCOMPARE(pages.pageModel()->property("error").toString().isEmpty(), !failing);
        QQuickItem* message = pages.ui.find(QStringLiteral("scaffoldMessage"));
        QVERIFY(message);
        QCOMPARE(message->property("interactive").toBool(), !failing);
    }

    // A row's buttons name the item they act on, and a done row's toggle says it reopens.
    void rowButtonsNameTheirItem_data()
    {
        QTest::addColumn<qint64>("task");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("complete") << kOverdueTaskId << "tileToggle" << "Terminer « Valider les maquettes avec le client »";
        QTest::newRow("reopen") << kCompletedTaskId << "tileToggle" << "Réouvrir « Rédiger le cahier des charges »";
        QTest::newRow("edit") << kOverdueTaskId << "tileEdit" << "Modifier « Valider les maquettes avec le client »";
        QTest::newRow("delete") << kCompletedTaskId << "tileDelete" << "Supprimer « Rédiger le cahier des charges »";
    }

    void rowButtonsNameTheirItem()
    {
        QFETCH(qint64, task);
        QFETCH(QString, button);
        QFETCH(QString, name);
        ProjectPages pages;
        QVERIFY(pages.show(kFrame, subActionPage()));
        QQuickItem* row = pages.row(task);
        QVERIFY(row);
        QQuickItem* found = QuickWindowFixture::find(row, button);
        QVERIFY(found);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(found);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // A detail page opened puts the keyboard on its first row; one opened from a row and
    // closed (Escape) gives the keyboard back to that row, not to the navigation rail. The
    // row with the keyboard shows it, also once reached by an arrow.
    void aDetailPageTakesTheFocusAndGivesItBackToItsRow()
    {
        ProjectPages pages;
        Navigator* navigator = pages.ui.registry.context.navigator();
        navigator->replace(Routes::DetailFrame, DetailFrameArguments{.name = QStringLiteral("Accueil")});
        QQuickItem* stack = pages.ui.show("PageStack {}");
        QVERIFY(stack);
        pages.ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&pages.ui.window));
        const auto focusedRow = [&pages] {
            QQuickItem* focused = pages.ui.window.activeFocusItem();
            while (focused && focused->metaObject()->indexOfProperty("itemId") < 0)
                focused = focused->parentItem();
            return focused;
        };
        const auto rowId = [&] { return focusedRow() ? focusedRow()->property("itemId").toLongLong() : -1; };
        const auto ringShown = [&] {
            QQuickItem* frame = focusedRow() ? QuickWindowFixture::find(focusedRow(), QStringLiteral("tileFrame")) : nullptr;
            return frame && frame->property("showsFocus").toBool();
        };

        QTRY_VERIFY(!stack->property("busy").toBool());
        navigator->push(Routes::DetailFrame,
                        ItemDetailViewModel::frameFor(HierarchyLevel::Project, kProjectId,
                                                      QStringLiteral("Refonte du site web"), QColor::fromRgba(0xFF3B82F6),
                                                      {"Accueil", "Projets", "Refonte du site web"}));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_COMPARE(rowId(), kActionId);
        QVERIFY(ringShown());
        const qint64 opener = kActionId;

        pages.press(Qt::Key_Return);
        QTRY_COMPARE(stack->property("depth").toInt(), 3);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QTRY_VERIFY(focusedRow() && focusedRow()->property("index").toInt() == 0);
        QVERIFY(rowId() != opener);
        QVERIFY(ringShown());
        QQuickItem* firstRow = focusedRow();
        pages.press(Qt::Key_Down);
        QTRY_VERIFY(focusedRow() && focusedRow() != firstRow);
        QVERIFY(ringShown());

        pages.press(Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QTRY_COMPARE(rowId(), opener);
        QVERIFY(ringShown());
    }

    // The project cards take the keyboard: Tab from the search bar reaches the first card,
    // the arrows go from card to card, the card with the keyboard shows it, and Enter opens
    // its project. In the grid and in the single column alike.
    void theCardsTakeTheKeyboard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("nextKey");
        QTest::newRow("grid") << QSize(1280, 800) << int(Qt::Key_Right);
        QTest::newRow("column") << QSize(700, 900) << int(Qt::Key_Down);
    }

    void theCardsTakeTheKeyboard()
    {
        QFETCH(QSize, size);
        QFETCH(int, nextKey);
        ProjectPages pages(size);
        QVERIFY(pages.show(kProjectList));
        QQuickItem* first = pages.tabToACard();
        QVERIFY(first);
        QCOMPARE(first->property("name").toString(), QStringLiteral("Refonte du site web"));
        QVERIFY(pages.showsFocus(first));

        pages.press(nextKey);
        QQuickItem* second = pages.focusedCard();
        QVERIFY(second && second != first);
        QVERIFY(pages.showsFocus(second));
        QVERIFY(!pages.showsFocus(first));
        const QString opened = second->property("name").toString();

        pages.press(Qt::Key_Return);
        const QList<Navigator::Page>& stack = pages.ui.registry.context.navigator()->stack();
        QVERIFY(!stack.isEmpty());
        QCOMPARE(stack.last().arguments.value<DetailFrameArguments>().name, opened);
    }

    // A project opened from its card and closed (Escape) gives the keyboard back to that
    // card, which shows it.
    void aClosedProjectGivesTheFocusBackToItsCard()
    {
        ProjectPages pages;
        Navigator* navigator = pages.ui.registry.context.navigator();
        navigator->replace(Routes::Dashboard);
        QQuickItem* stack = pages.ui.show("PageStack {}");
        QVERIFY(stack);
        pages.ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&pages.ui.window));
        QTRY_VERIFY(!stack->property("busy").toBool());
        QObject* shell = nullptr;
        QTRY_VERIFY((shell = stack->findChild<QObject*>(QStringLiteral("shellModel"))) != nullptr);
        shell->setProperty("currentIndex", 1);
        QTRY_VERIFY(pages.ui.find("projectGrid") && pages.ui.find("projectGrid")->property("count").toInt() == 10);
        QQuickTest::qWaitForPolish(&pages.ui.window);
        QVERIFY(pages.tabToACard());
        pages.press(Qt::Key_Right);
        QQuickItem* opener = pages.focusedCard();
        QVERIFY(opener);
        const QString name = opener->property("name").toString();

        pages.press(Qt::Key_Return);
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        QTRY_VERIFY(!stack->property("busy").toBool());
        pages.press(Qt::Key_Escape);
        QTRY_COMPARE(stack->property("depth").toInt(), 1);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QTRY_VERIFY(pages.focusedCard() && pages.focusedCard()->property("name").toString() == name);
        QVERIFY(pages.showsFocus(pages.focusedCard()));
    }

    // A dialog closed gives the keyboard back to the control that opened it.
    void aClosedDialogGivesTheFocusBack()
    {
        ProjectPages pages;
        QVERIFY(pages.show(kProjectList));
        QQuickItem* opener = pages.ui.find(QStringLiteral("newProject"));
        opener->forceActiveFocus(Qt::TabFocusReason);
        pages.press(Qt::Key_Space);
        QTRY_VERIFY(pages.dialogOpen("projectFormDialog"));
        QTRY_VERIFY(pages.ui.find("projectName")->hasActiveFocus());

        pages.press(Qt::Key_Escape);
        QTRY_VERIFY(!pages.dialogOpen("projectFormDialog"));
        QTRY_VERIFY(opener->hasActiveFocus());
    }

    void theFrameRefreshButtonReloadsTheDetailPage()
    {
        ProjectPages pages;
        QVERIFY(pages.show(kFrame, projectPage()));
        const QString path = QStringLiteral("/api/projects/%1").arg(kProjectId);
        QCOMPARE(pages.loadsOf(path), 1);

        pages.ui.click(pages.ui.find("frameRefresh"));
        QTRY_COMPARE(pages.loadsOf(path), 2);
        QVERIFY(pages.loaded());
        QCOMPARE(pages.pageModel()->property("error").toString(), QString());
        FAKE_HTTP_VERIFY(pages.server);
    }
};

QTEST_MAIN(ProjectPagesTest)
#include "project_pages_test.moc"
