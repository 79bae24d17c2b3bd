// The home page and the calendar page in one window, against the real plenora-server: tasks
// due yesterday, today and next week show in the statistics, on the mini calendar and on
// the calendar page; completing today's task from the calendar page turns its dot green.
#include "providers/access_code_notifier.h"
#include "screens/calendar/project_calendar_view_model.h"
#include "screens/dashboard/dashboard_content_view_model.h"
#include "screens/dashboard/stat_card_row.h"
#include "services/auth_api_service.h"
#include "services/http_exchange.h"
#include "services/project_api_service.h"
#include "support/direct_write.h"
#include "support/plenora_server_process.h"
#include "support/quick_window_fixture.h"
#include "shell/toast_service.h"

#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <QtQml/QQmlExtensionPlugin>

#include <memory>
#include <optional>

// Registers the statically linked QML plugin by naming it. Nothing else in the C++ refers to it,
// so without this line its types could be missing when kBothPages is loaded.
Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

namespace {

// Two pages of 640 fill the 1280 pixels of the window that initTestCase builds. Under one root,
// home() and calendar() can each find their view model with the same kind of search.
const QByteArray kBothPages = R"(
Row {
    DashboardContent { width: 640; height: 900 }
    ProjectCalendarScreen { width: 640; height: 900 }
}
)";

const QString kPassword = QStringLiteral("motdepasse-1");

} // namespace

class DashboardPagesServerTest : public QObject {
    Q_OBJECT

    PlenoraServerProcess m_server;
    // Built at the end of initTestCase, once the server holds the tasks, so the first load of each
    // page already finds them. As it is declared after m_server it is destroyed first, and the
    // window never outlives the server it talks to.
    std::unique_ptr<QuickWindowFixture> m_ui;
    // Read once when the test object is built: the due dates and the expectations on them all
    // count from this one day.
    QDate m_today = QDate::currentDate();

    // Searches the whole tree under the root and gives null while there is no such object. The
    // last wait of initTestCase checks for that, so the tests use the result directly.
    DashboardContentViewModel* home() const { return m_ui->root->findChild<DashboardContentViewModel*>(); }
    ProjectCalendarViewModel* calendar() const { return m_ui->root->findChild<ProjectCalendarViewModel*>(); }

    // Looks a card up by its title, so the order of the cards does not matter. An unknown title
    // gives an empty string, which then fails the comparison with a number.
    QString cardValue(const QString& title) const
    {
        for (int row = 0; row < home()->statCards()->count(); ++row) {
            const auto card = home()->statCards()->row<StatCardRow>(row);
            if (card.title == title)
                return card.value;
        }
        return {};
    }

    static QModelIndex cellOf(const MonthCalendarModel* days, const QDate& date) { return days->index(days->indexOf(date)); }

private slots:
    // Qt Test runs this once before the other slots, and they do not run if it fails or skips.
    // They share the server and the window and run in declared order: the counts of the first
    // tests hold because the task is completed in the last one.
    void initTestCase()
    {
        if (!m_server.available())
            QSKIP("plenora-server is not built (PLENORA_SERVER_BINARY is not set)");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));

        // Both API services are given this exchange by pointer. It is declared before them and so
        // outlives them.
        HttpExchange http;
        AuthApiService auth(&http, m_server.baseUrl());
        // Filled by the callback when the reply arrives. The wait below keeps the event loop
        // running, without which no reply would be delivered.
        std::optional<Result<SignIn>> registered;
        auth.registerAccount(QStringLiteral("lea@example.org"), QStringLiteral("Léa"), kPassword, kPassword, nullptr,
                             [&](const Result<SignIn>& result, const FieldErrors&) { registered = result; });
        QTRY_VERIFY_WITH_TIMEOUT(registered.has_value(), 10000);
        QVERIFY2(registered->ok(), qPrintable(registered->ok() ? QString() : registered->error()));
        QVERIFY(registered->value().token);

        // A project down to three tasks: due yesterday, today and in a week.
        ProjectApiService api(&http, m_server.baseUrl());
        // The token comes from the registration above and must be set before the writes that
        // follow, which are made in that account's name.
        api.setApiToken(*registered->value().token);
        // Each creation's reply gives the created item's id.
        const auto createdId = [](const WriteReply& created) { return created.createdId.value_or(0); };
        // A write that gives no id becomes 0 through createdId, so the plain QVERIFY after each
        // creation stops the setup before a false parent id is used.
        const qint64 project = createdId(sendDirectWrite(
            api, HierarchyWrite::createProject(NewProject{QStringLiteral("Déménagement"), {}, {}, QStringLiteral("#8B5CF6"), {}})));
        QVERIFY(project);
        // Each level needs the id of the one above it: project, action, sub-action, then tasks.
        // The creations cannot change places.
        const qint64 action =
            createdId(sendDirectWrite(api, HierarchyWrite::createItem(HierarchyLevel::Action, project, NewItem{QStringLiteral("Cartons")})));
        QVERIFY(action);
        const qint64 subAction = createdId(
            sendDirectWrite(api, HierarchyWrite::createItem(HierarchyLevel::SubAction, action, NewItem{QStringLiteral("Cuisine")})));
        QVERIFY(subAction);
        // Offsets in days from m_today. If today is 10 March, the tasks are due on 9, 10 and 17
        // March: one late, one for today, one to come.
        const std::pair<const char*, int> tasks[] = {{"Vaisselle", -1}, {"Épices", 0}, {"Four", 7}};
        for (const auto& [name, days] : tasks) {
            const WriteReply created = sendDirectWrite(
                api, HierarchyWrite::createTask(subAction, NewTask{QString::fromUtf8(name), {}, m_today.addDays(days), {}}));
            // Tests that an id is present and prints the server's message otherwise, so a refused
            // task is named at the point where it fails.
            QVERIFY2(created.createdId, qPrintable(created.message));
        }

        m_ui = std::make_unique<QuickWindowFixture>(QSize(1280, 900), QString(), m_server.baseUrl());
        // The tasks are dated from the real day, so the fixture's clock is set to real time before
        // the pages are shown.
        m_ui->registry.clock->set(QDateTime::currentDateTime());
        m_ui->wireSession();
        // The session takes its token from the credential store, so the token is put there under
        // the notifier's own key. Showing the pages waits until the session counts as logged in.
        m_ui->registry.credentials->seed(AccessCodeNotifier::kApiTokenKey, *registered->value().token);
        QTRY_VERIFY(m_ui->registry.context.accessCodeProvider()->isLoggedInToApi());
        QVERIFY(m_ui->show(kBothPages));
        m_ui->window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&m_ui->window));
        // The null checks come first, as the view models may not exist during the first tries.
        // After this wait both pages have finished loading.
        QTRY_VERIFY_WITH_TIMEOUT(home() && !home()->loading() && calendar() && !calendar()->loading(), 10000);
    }

    void statisticsCountTheOverdueTask()
    {
        QCOMPARE(home()->error(), QString());
        QCOMPARE(cardValue(QStringLiteral("Tâches")), QStringLiteral("3"));
        // Only yesterday's task is late; the one due today does not count as overdue yet.
        QCOMPARE(cardValue(QStringLiteral("En retard")), QStringLiteral("1"));
        QCOMPARE(cardValue(QStringLiteral("Projets")), QStringLiteral("1"));
        QCOMPARE(home()->projects()->count(), 1);
    }

    // The upcoming tasks (today and next week) are marked; today's is listed at once.
    void theMiniCalendarMarksTheUpcomingTasks()
    {
        DashboardCalendarModel* mini = home()->calendar();
        QCOMPARE(mini->selectedDate(), m_today);
        QCOMPARE(mini->selectedTasks()->count(), 1);
        QCOMPARE(mini->selectedTasks()->row<CalendarDayTaskRow>(0).name, QStringLiteral("Épices"));
        // Seven days on is the due date of the last task, so the list again holds exactly one, and
        // the cell of that day must agree with it.
        mini->moveDays(7);
        QCOMPARE(mini->selectedTasks()->count(), 1);
        QCOMPARE(cellOf(mini->days(), m_today.addDays(7)).data(MonthCalendarModel::TaskCountRole).toInt(), 1);
        // Puts the selection back on today, because the next test uses the same window.
        mini->goToToday();
    }

    // The calendar page shows this month's tasks; Home selects today, Enter goes to its task,
    // Enter again asks for confirmation; once confirmed the month is fetched again and the
    // day's dot turns green.
    void completingFromTheCalendarPageChangesTheDot()
    {
        ProjectCalendarViewModel* page = calendar();
        const QModelIndex today = cellOf(page->days(), m_today);
        QVERIFY(today.data(MonthCalendarModel::HasPendingRole).toBool());
        QVERIFY(!today.data(MonthCalendarModel::HasCompletedRole).toBool());
        const QDate yesterday = m_today.addDays(-1);
        // On the first of a month yesterday belongs to the month before, so the check is left out.
        // On 1 March, for example, it would concern a day of February.
        if (yesterday.month() == m_today.month())
            QCOMPARE(cellOf(page->days(), yesterday).data(MonthCalendarModel::TaskCountRole).toInt(), 1);

        QQuickItem* grid = m_ui->find(QStringLiteral("calendarGrid"));
        // The key presses below go to the item with the focus, so the grid must have it first.
        grid->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&m_ui->window, Qt::Key_Home);
        QCOMPARE(page->selectedDate(), m_today);
        QCOMPARE(page->countText(), QStringLiteral("1 tâche(s)"));
        QTest::keyClick(&m_ui->window, Qt::Key_Return);
        QTRY_VERIFY(m_ui->find(QStringLiteral("dayTaskList"))->hasActiveFocus());
        QTest::keyClick(&m_ui->window, Qt::Key_Return);
        QTRY_VERIFY(page->confirming());
        QCOMPARE(page->confirmMessage(), QStringLiteral("Marquer \"Épices\" comme exécutée ?"));
        QTRY_VERIFY(m_ui->find(QStringLiteral("confirmAccept")));
        // Item positions are settled in the polish step. Waiting for it makes the click land where
        // the button really is.
        QQuickTest::qWaitForPolish(&m_ui->window);
        m_ui->click(m_ui->find(QStringLiteral("confirmAccept")));

        // Two waits in this order: the toast tells that the completion went through, then the end
        // of loading tells that the month has been read again. Checking the cell earlier could
        // still find the old state.
        QTRY_VERIFY_WITH_TIMEOUT(m_ui->registry.context.toastService()->message() == QStringLiteral("Tâche terminée"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->loading(), 10000);
        // Looked up again instead of reusing the index taken at the start, since a plain
        // QModelIndex must not be kept across a change of its model.
        const QModelIndex after = cellOf(page->days(), m_today);
        QVERIFY(after.data(MonthCalendarModel::HasCompletedRole).toBool());
        QVERIFY(!after.data(MonthCalendarModel::HasPendingRole).toBool());
        QCOMPARE(page->selectedDate(), m_today);
        QCOMPARE(page->dayTasks()->index(0).data(DayTaskListModel::StatusRole).toString(), QStringLiteral("completed"));

        // The home page counts it once reloaded.
        home()->reload();
        QTRY_VERIFY_WITH_TIMEOUT(!home()->loading(), 10000);
        // cardValue() returns only the large figure, so the line under it is read with a loop of
        // its own.
        QString subtitle;
        for (int row = 0; row < home()->statCards()->count(); ++row) {
            const auto card = home()->statCards()->row<StatCardRow>(row);
            if (card.title == QStringLiteral("Tâches"))
                subtitle = card.subtitle;
        }
        QCOMPARE(subtitle, QStringLiteral("1 terminées"));
    }
};

QTEST_MAIN(DashboardPagesServerTest)
#include "dashboard_pages_server_test.moc"
