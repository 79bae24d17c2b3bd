#include "core/french_dates.h"
#include "core/month_calendar_model.h"
#include "screens/dashboard/dashboard_calendar_model.h"
#include "support/quick_window_fixture.h"

#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(PlenoraPlugin)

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
        QCOMPARE(calendar.selectedTasks()->count(), 2);
        QCOMPARE(calendar.selectedTasks()->row<CalendarDayTaskRow>(1).completed, true);
        MonthCalendarModel* days = calendar.days();
        QCOMPARE(days->index(days->indexOf(today)).data(MonthCalendarModel::TaskCountRole).toInt(), 2);

        // A faint day of the next month: selected and listed, the month stays.
        const int february2 = days->indexOf(QDate(2025, 2, 2));
        QVERIFY(february2 > 0);
        QVERIFY(!days->index(february2).data(MonthCalendarModel::InMonthRole).toBool());
        calendar.choose(february2);
        QCOMPARE(calendar.selectedTasks()->count(), 1);
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Janvier 2025"));

        // Back from January: December of the year before, the selection kept.
        calendar.showPreviousMonth();
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Décembre 2024"));
        QCOMPARE(calendar.selectedDate(), QDate(2025, 2, 2));

        // A day without tasks lists nothing (the panel invites to pick a date).
        calendar.goToToday();
        calendar.moveDays(1);
        QCOMPARE(calendar.selectedDate(), QDate(2025, 1, 16));
        QCOMPARE(calendar.selectedTasks()->count(), 0);
        // Arrows leaving the month take the month along.
        calendar.moveDays(17);
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Février 2025"));
        QCOMPARE(calendar.selectedTasks()->count(), 1);
    }

    // The keyboard's place in the day's tasks: kept when the same day gets other tasks, back
    // to the first task on another day, as after a restart of the calendar.
    void theDaysTaskListKeepsItsPlaceOnlyForTheSameDay()
    {
        const QDate today(2025, 1, 15);
        const QList<CalendarTask> three{task(1, "Maquettes", "pending", today), task(2, "Relecture", "pending", today),
                                        task(3, "Livraison", "pending", today),
                                        task(4, "Archives", "pending", today.addDays(1)),
                                        task(5, "Bilan", "pending", today.addDays(1))};
        DashboardCalendarModel calendar;
        calendar.restart(three, today);
        QuickWindowFixture ui({900, 500});
        QVERIFY(ui.show("DashboardCalendar {}", {{"calendar", QVariant::fromValue(&calendar)}}));
        ui.window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&ui.window));
        QQuickItem* list = ui.find(QStringLiteral("miniDayTasks"));
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 3);
        list->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&ui.window, Qt::Key_Down);
        QTest::keyClick(&ui.window, Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 2);

        // One task of the day completed elsewhere, one added: the place stays.
        QList<CalendarTask> changed = three;
        changed[0].status = QStringLiteral("completed");
        changed.append(task(6, "Recette", "pending", today));
        calendar.updateTasks(changed);
        QCOMPARE(list->property("count").toInt(), 4);
        QCOMPARE(list->property("currentIndex").toInt(), 2);
        QCOMPARE(calendar.selectedTasks()->row<CalendarDayTaskRow>(0).accessibleName,
                 QStringLiteral("Maquettes, terminée"));

        // The next day: its list from the top.
        calendar.moveDays(1);
        QCOMPARE(list->property("count").toInt(), 2);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
        QTest::keyClick(&ui.window, Qt::Key_Down);
        QCOMPARE(list->property("currentIndex").toInt(), 1);
        calendar.restart(changed, today);
        QCOMPARE(list->property("count").toInt(), 4);
        QCOMPARE(list->property("currentIndex").toInt(), 0);
    }
};

QTEST_MAIN(DashboardCalendarModelTest)
#include "dashboard_calendar_model_test.moc"
