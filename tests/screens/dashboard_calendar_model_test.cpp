#include "core/french_dates.h"
#include "core/month_calendar_model.h"
#include "screens/dashboard/dashboard_calendar_model.h"

#include <QTest>

namespace {

CalendarTask task(qint64 id, const QString& name, const QString& status, const std::optional<QDate>& day)
{
    CalendarTask task;
    task.id = id;
    task.name = name;
    task.status = status;
    task.dueDay = day;
    return task;
}

} // namespace

class DashboardCalendarModelTest : public QObject {
    Q_OBJECT

private slots:
    // The dashboard's calendar: today selected with its tasks, date-times on their day,
    // undated tasks nowhere; months browse without losing the selection.
    void dashboardCalendarBrowsesItsTasks()
    {
        DashboardCalendarModel calendar;
        const QDate today(2025, 1, 15);
        CalendarTask dated = task(1, "Maquettes", "pending", today);
        CalendarTask timed = task(2, "Relecture", "completed", FrenchDates::parseIsoDay(u"2025-01-15T23:30:00"));
        CalendarTask undated = task(3, "Sans date", "pending", std::nullopt);
        CalendarTask next = task(4, "Livraison", "pending", QDate(2025, 2, 2));
        calendar.restart({dated, timed, undated, next}, today);

        QCOMPARE(calendar.monthTitle(), QStringLiteral("Janvier 2025"));
        QCOMPARE(calendar.selectedTitle(), QStringLiteral("15 janvier"));
        QCOMPARE(calendar.selectedTasks().size(), 2);
        QCOMPARE(calendar.selectedTasks().at(1).toMap().value("completed").toBool(), true);
        MonthCalendarModel* days = calendar.days();
        QCOMPARE(days->index(days->indexOf(today)).data(MonthCalendarModel::TaskCountRole).toInt(), 2);

        // A faint day of the next month: selected and listed, the month stays.
        const int february2 = days->indexOf(QDate(2025, 2, 2));
        QVERIFY(february2 > 0);
        QVERIFY(!days->index(february2).data(MonthCalendarModel::InMonthRole).toBool());
        calendar.choose(february2);
        QCOMPARE(calendar.selectedTasks().size(), 1);
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Janvier 2025"));

        // Back from January: December of the year before, the selection kept.
        calendar.showPreviousMonth();
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Décembre 2024"));
        QCOMPARE(calendar.selectedDate(), QDate(2025, 2, 2));

        // A day without tasks lists nothing (the panel invites to pick a date).
        calendar.goToToday();
        calendar.moveDays(1);
        QCOMPARE(calendar.selectedDate(), QDate(2025, 1, 16));
        QVERIFY(calendar.selectedTasks().isEmpty());
        // Arrows leaving the month take the month along.
        calendar.moveDays(17);
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Février 2025"));
        QCOMPARE(calendar.selectedTasks().size(), 1);
    }
};

QTEST_GUILESS_MAIN(DashboardCalendarModelTest)
#include "dashboard_calendar_model_test.moc"
