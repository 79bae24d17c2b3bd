/*
 * Drives the calendar view model against a fake HTTP server and checks both what it asks for and
 * what it then shows. CalendarPage owns the services, a clock set by hand and the model; a test
 * registers replies, calls start() or another action, waits with settles() and reads the model or
 * the server's list of requests. Replies must be registered before the action that fetches them.
 * Those given with on() are used up in order, while always() keeps answering.
 */
#include "platform/clock.h"
#include "screens/calendar/project_calendar_view_model.h"
#include "services/http_exchange.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"
#include "support/fake_http_server.h"
#include "shell/toast_service.h"

#include <QSignalSpy>
#include <QTest>

using Reply = FakeHttpServer::Reply;
using namespace std::chrono_literals;

namespace {

// The path without its query; the dates are checked apart, through lastRange().
const QString kCalendar = QStringLiteral("/api/dashboard/calendar");

// June 2025: the 15th holds a pending task of a blue project and a completed one without
// project; the 20th only a completed task.
const QByteArray kJune = R"({"data":{"tasks_by_date":{
    "2025-06-15":[
        {"id":7,"name":"Maquettes","status":"pending",
         "sub_action":{"action":{"project":{"name":"Site web","color":"#3B82F6"}}}},
        {"id":8,"status":"completed","sub_action":{"action":{}}}],
    "2025-06-20":[{"id":9,"name":"Recette","status":"completed",
         "sub_action":{"action":{"project":{"name":"Site web","color":"bleu"}}}}],
    "pas une date":[{"id":10}]}}})";

// One task on one day. Varying the date and the status lets a test tell which reply was drawn.
QByteArray dayReply(const QString& day, const QString& status)
{
    return QStringLiteral(R"({"data":{"tasks_by_date":{"%1":[{"id":1,"name":"T","status":"%2"}]}}})")
        .arg(day, status)
        .toUtf8();
}

// The calendar page on a fake server, on 15 June 2025.
struct CalendarPage {
    CalendarPage()
    {
        // Made in the constructor's body, once the members it points to are initialised.
        model = std::make_unique<ProjectCalendarViewModel>(ProjectCalendarViewModel::Services{&api, &repository, &toasts, &clock});
    }

    // Runs the event loop for up to 5 seconds. It says nothing of a change in progress, since
    // busy() is separate from loading().
    bool settles() { return QTest::qWaitFor([&] { return !model->loading(); }, 5000); }

    // The server must have received a request before this is called, because last() needs a list
    // that isn't empty. The pairs keep the query's order, so a comparison also fixes start_date
    // before end_date.
    QList<std::pair<QString, QString>> lastRange() const
    {
        return server.requests().last().queryItems();
    }

    // Follows the month on screen: the same day number can give another cell after a month change,
    // so ask again instead of keeping the index.
    int cellOf(int day) const { return model->days()->indexOf(QDate(model->month().year(), model->month().month(), day)); }

    qsizetype calls(const QByteArray& method) const
    {
        qsizetype count = 0;
        for (const FakeHttpServer::Request& request : server.requests())
            count += request.method == method ? 1 : 0;
        return count;
    }

    // The model is declared last and so destroyed first, before the services it points to.
    FakeHttpServer server;
    HttpExchange http;
    ProjectApiService api{&http, server.baseUrl()};
    ToastService toasts;
    // The 15th is also the day with two tasks in kJune, so it serves as today and as the busiest
    // day.
    ManualClock clock{QDateTime(QDate(2025, 6, 15), QTime(10, 0))};
    HierarchyRepository repository{&api, clock, QString()};
    std::unique_ptr<ProjectCalendarViewModel> model;
};

} // namespace

class ProjectCalendarViewModelTest : public QObject {
    Q_OBJECT

private slots:
    // One request per month shown, for its first to last day.
    void requestsTheMonthShown_data()
    {
        QTest::addColumn<QDateTime>("now");
        // Passed to changeMonth(); 0 means that the month opened by start() is the one checked.
        QTest::addColumn<int>("months");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");

        QTest::newRow("this month") << QDateTime(QDate(2025, 6, 15), QTime(10, 0)) << 0 << "juin 2025" << "2025-06-01" << "2025-06-30";
        // One month back from January must also take one off the year.
        QTest::newRow("January back to December") << QDateTime(QDate(2025, 1, 10), QTime(8, 0)) << -1 << "décembre 2024"
                                                  << "2024-12-01" << "2024-12-31";
        QTest::newRow("December on to January") << QDateTime(QDate(2025, 12, 31), QTime(23, 0)) << 1 << "janvier 2026"
                                                << "2026-01-01" << "2026-01-31";
        // There is no 31 February, so stepping on from 31 January must not slip into March. 2024
        // is a leap year, hence the 29th.
        QTest::newRow("leap February") << QDateTime(QDate(2024, 1, 31), QTime(8, 0)) << 1 << "février 2024"
                                       << "2024-02-01" << "2024-02-29";
        // The same trap going back, from 31 March to a February of 28 days.
        QTest::newRow("common February") << QDateTime(QDate(2025, 3, 31), QTime(8, 0)) << -1 << "février 2025"
                                         << "2025-02-01" << "2025-02-28";
    }

    void requestsTheMonthShown()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, months);
        QFETCH(QString, title);
        QFETCH(QString, start);
        QFETCH(QString, end);

        CalendarPage page;
        page.clock.set(now);
        // The model was built while the clock still read 15 June 2025, so it is given its services
        // again once the row's date is set.
        page.model->setServices({&page.api, &page.repository, &page.toasts, &page.clock});
        // No days in the reply, as this test looks at the request and the title. always() also
        // covers the second fetch in rows that change month.
        page.server.always("GET", kCalendar, Reply::json(200, R"({"data":{}})"));
        page.model->start();
        QVERIFY(page.settles());
        // Skipped for 0, so that the last request is then the one from start().
        if (months)
            page.model->changeMonth(months);
        QVERIFY(page.settles());
        QCOMPARE(page.model->monthTitle(), title);
        const QList<std::pair<QString, QString>> expected{{"start_date", start}, {"end_date", end}};
        QCOMPARE(page.lastRange(), expected);
    }

    // Two quick month changes: only the reply of the month on screen is drawn, whichever
    // answers last.
    void dropsTheReplyOfAMonthNoLongerShown()
    {
        CalendarPage page;
        page.server.on("GET", kCalendar, Reply::json(200, dayReply("2025-06-15", "pending")));
        page.model->start();
        QVERIFY(page.settles());
        // July is held back for 400 ms while August is answered at once, so the replies arrive in
        // the reverse order of the requests.
        page.server.on("GET", kCalendar, Reply::json(200, dayReply("2025-07-15", "pending")).delayedBy(400ms));
        page.server.on("GET", kCalendar, Reply::json(200, dayReply("2025-08-15", "completed")));
        // Both calls run without a return to the event loop, so July can't be answered before
        // August is asked for.
        page.model->nextMonth();
        page.model->nextMonth();
        QVERIFY(page.settles());
        // Loading can end as soon as August is in. Without this wait the checks could run before
        // the late reply had a chance to overwrite it.
        QVERIFY(page.server.waitForAnswers(3)); // July's reply, sent last
        QVERIFY(!page.model->loading());
        QCOMPARE(page.model->monthTitle(), QStringLiteral("août 2025"));
        // Both replies have a task on a 15th, pending in July and completed in August, so these
        // two flags tell which one was drawn.
        const QModelIndex day15 = page.model->days()->index(page.cellOf(15));
        QVERIFY(day15.data(MonthCalendarModel::HasCompletedRole).toBool());
        QVERIFY(!day15.data(MonthCalendarModel::HasPendingRole).toBool());
        FAKE_HTTP_VERIFY(page.server);
    }

    // The dots of each day and the panel of the selected one.
    void showsTheDaysAndTheSelectedDay()
    {
        CalendarPage page;
        // The reply also has a key that isn't a date; the days beside it must still be read.
        page.server.always("GET", kCalendar, Reply::json(200, kJune));
        page.model->start();
        QVERIFY(page.settles());
        MonthCalendarModel* days = page.model->days();
        const QModelIndex day15 = days->index(page.cellOf(15));
        const QModelIndex day20 = days->index(page.cellOf(20));
        QVERIFY(day15.data(MonthCalendarModel::HasPendingRole).toBool());
        QVERIFY(day15.data(MonthCalendarModel::HasCompletedRole).toBool());
        QVERIFY(!day20.data(MonthCalendarModel::HasPendingRole).toBool());
        QVERIFY(day20.data(MonthCalendarModel::HasCompletedRole).toBool());
        QVERIFY(day15.data(MonthCalendarModel::IsTodayRole).toBool());
        QVERIFY(!page.model->hasSelection());

        page.model->choose(page.cellOf(15));
        QCOMPARE(page.model->selectedTitle(), QStringLiteral("dimanche 15 juin"));
        QCOMPARE(page.model->countText(), QStringLiteral("2 tâche(s)"));
        DayTaskListModel* tasks = page.model->dayTasks();
        QCOMPARE(tasks->index(0).data(DayTaskListModel::SubtitleRole).toString(), QStringLiteral("Site web"));
        // The project's #3B82F6 with full opacity, hence the leading FF.
        QCOMPARE(tasks->index(0).data(DayTaskListModel::AccentRole).value<QColor>(), QColor::fromRgba(0xFF3B82F6));
        // Task 8 has neither a name nor a project, so its title, subtitle and colour are all
        // fallbacks.
        QCOMPARE(tasks->index(1).data(DayTaskListModel::TitleRole).toString(), QStringLiteral("Tâche"));
        QCOMPARE(tasks->index(1).data(DayTaskListModel::SubtitleRole).toString(), QStringLiteral("Projet"));
        QCOMPARE(tasks->index(1).data(DayTaskListModel::AccentRole).value<QColor>(), QColor(Qt::gray));

        // This project's colour is "bleu", which isn't a colour name that QColor reads, so the
        // accent falls back to gray.
        page.model->choose(page.cellOf(20));
        QCOMPARE(page.model->dayTasks()->index(0).data(DayTaskListModel::AccentRole).value<QColor>(), QColor(Qt::gray));
        // A day without tasks can still be selected; its panel is empty and the count reads 0.
        page.model->choose(page.cellOf(21));
        QCOMPARE(page.model->countText(), QStringLiteral("0 tâche(s)"));
        QCOMPARE(page.model->dayTasks()->count(), 0);
        // An empty cell before the 1st does nothing.
        page.model->choose(0);
        // Still the 21st, chosen just before. 1 June 2025 is a Sunday, so a week that starts on
        // Monday leaves six blank cells ahead of it.
        QCOMPARE(page.model->selectedDate(), QDate(2025, 6, 21));
        // A month change forgets the day.
        page.model->nextMonth();
        QVERIFY(!page.model->hasSelection());
    }

    // Keys: arrows move the day (into the next month, which is fetched), Home returns.
    void keysMoveTheSelectedDay()
    {
        CalendarPage page;
        page.server.always("GET", kCalendar, Reply::json(200, kJune));
        page.model->start();
        QVERIFY(page.settles());
        page.model->moveDays(1); // nothing selected: today first
        QCOMPARE(page.model->selectedDate(), QDate(2025, 6, 15));
        page.model->moveDays(7);
        page.model->moveDays(7);
        QCOMPARE(page.model->selectedDate(), QDate(2025, 6, 29));
        // 29 + 7 = 36, and June has 30 days, which gives 6 July.
        page.model->moveDays(7);
        QCOMPARE(page.model->selectedDate(), QDate(2025, 7, 6));
        QCOMPARE(page.model->monthTitle(), QStringLiteral("juillet 2025"));
        QVERIFY(page.settles());
        // The first pair is start_date, and its value is the first day of the month entered, not
        // the day selected.
        QCOMPARE(page.lastRange().first().second, QStringLiteral("2025-07-01"));
        page.model->goToToday();
        QVERIFY(page.settles());
        QCOMPARE(page.model->selectedDate(), QDate(2025, 6, 15));
        // The count is back to 2 because going home fetched June again and selected the 15th.
        QCOMPARE(page.model->countText(), QStringLiteral("2 tâche(s)"));
    }

    // Completing asks first (a "no" sends nothing); reopening asks nothing. Success: a toast,
    // the month fetched again, the day still selected. Failure: the server's message, no reload.
    void togglesATask_data()
    {
        QTest::addColumn<qint64>("task");
        QTest::addColumn<bool>("confirm");   // the answer, when asked
        // HTTP status of the reply to the POST, not of the calendar's own requests.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");   // empty: no request
        QTest::addColumn<QString>("toast");

        QTest::newRow("complete, cancelled") << qint64(7) << false << 200 << QString() << QString();
        QTest::newRow("complete") << qint64(7) << true << 200 << "/api/tasks/7/complete" << "Tâche terminée";
        QTest::newRow("reopen") << qint64(8) << true << 200 << "/api/tasks/8/uncomplete" << "Tâche réouverte";
        QTest::newRow("complete refused") << qint64(7) << true << 404 << "/api/tasks/7/complete" << "Tâche introuvable";
    }

    void togglesATask()
    {
        QFETCH(qint64, task);
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QString, path);
        QFETCH(QString, toast);

        CalendarPage page;
        page.server.always("GET", kCalendar, Reply::json(200, kJune));
        // The body holds the same message for 200 and for 404. A success must therefore show the
        // page's own toast, and the refused row the server's text. The cancelled row registers no
        // reply, as no POST is expected.
        if (!path.isEmpty())
            page.server.on("POST", path, Reply::json(status, R"({"message":"Tâche introuvable"})"));
        page.model->start();
        QVERIFY(page.settles());
        page.model->choose(page.cellOf(15));

        page.model->toggleTask(task);
        // Task 7 is pending and task 8 completed in kJune, so toggling 7 means completing it.
        const bool completing = task == 7;
        QCOMPARE(page.model->confirming(), completing);
        if (completing) {
            QCOMPARE(page.model->confirmTitle(), QStringLiteral("Terminer la tâche"));
            QCOMPARE(page.model->confirmMessage(), QStringLiteral("Marquer \"Maquettes\" comme exécutée ?"));
            QCOMPARE(page.model->confirmText(), QStringLiteral("Terminer"));
            QCOMPARE(page.model->confirmColor(), QColor::fromRgba(0xFF10B981));
            page.model->answerConfirmation(confirm);
        }
        if (path.isEmpty()) {
            // A reload afterwards: once it is answered, a change would have been sent too.
            page.model->reload();
            // Two answers: the first load and this reload.
            QVERIFY(page.server.waitForAnswers(2));
            QCOMPARE(page.calls("POST"), 0);
            return;
        }
        // The month stays on screen while the change runs.
        QVERIFY(page.model->busy());
        QVERIFY(!page.model->loading());
        // Waits for the toast, since settles() would return at once while the change is still
        // running.
        QVERIFY(QTest::qWaitFor([&] { return page.toasts.message() == toast; }, 5000));
        // A success starts a new fetch of the month, which has to end before the requests are
        // counted.
        QVERIFY(page.settles());
        // Request 0 is the first load, request 1 the change and, after a success, request 2 the
        // new fetch.
        QCOMPARE(page.server.requests().at(1).path, path);
        QCOMPARE(page.calls("GET"), status == 200 ? 2 : 1);
        QCOMPARE(page.model->selectedDate(), QDate(2025, 6, 15));
        FAKE_HTTP_VERIFY(page.server);
    }

    // A failed load shows the error view with the server's message; "Réessayer" fetches again.
    void aFailedLoadShowsTheError()
    {
        CalendarPage page;
        // Two replies for the same path: the failure goes to start(), the good one to reload().
        page.server.on("GET", kCalendar, Reply::json(500, R"({"message":"Serveur indisponible"})"));
        page.server.on("GET", kCalendar, Reply::json(200, kJune));
        page.model->start();
        QVERIFY(page.settles());
        QCOMPARE(page.model->error(), QStringLiteral("Serveur indisponible"));
        page.model->reload();
        QVERIFY(page.settles());
        QCOMPARE(page.model->error(), QString());
        // An empty error isn't enough: the days of the second reply must be drawn too.
        QVERIFY(page.model->days()->index(page.cellOf(15)).data(MonthCalendarModel::HasPendingRole).toBool());
    }
};

// A core application is enough here: the models are read directly, and QColor needs no GUI
// application.
QTEST_GUILESS_MAIN(ProjectCalendarViewModelTest)
#include "project_calendar_view_model_test.moc"
