/*
 * Checks how a month becomes a grid of day cells, seven to a week starting on Monday, and how
 * selection, task marks and browsing act on it. Most tests drive MonthCalendarModel directly and
 * read it through its roles, while the last one drives DashboardCalendarModel, which offers such a
 * model through days(). Cell numbers depend on the month shown, so the month is set first and
 * cells are looked up afterwards.
 */
#include "screens/common/month_calendar_model.h"
#include "core/french_dates.h"
#include "screens/dashboard/dashboard_calendar_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Layout = MonthCalendarModel::Layout;
// Lets the marks serve as a column type in the marksDays() table.
Q_DECLARE_METATYPE(DayMarks)

namespace {

int dayAt(const MonthCalendarModel& model, int row)
{
    // Cells count from 0 at the top left. An empty cell reads as 0, which no real day uses.
    return model.index(row).data(MonthCalendarModel::DayNumberRole).toInt();
}

bool flagAt(const MonthCalendarModel& model, int row, int role)
{
    // A role without data also reads as false, so only a check for true proves that the role is
    // answered.
    return model.index(row).data(role).toBool();
}

CalendarTask task(qint64 id, const QString& name, const QString& status, const std::optional<QDate>& day)
{
    CalendarTask task;
    task.id = id;
    task.name = name;
    task.status = status;
    // An empty optional makes an undated task, which the dashboard must list under no day.
    task.dueDay = day;
    return task;
}

} // namespace

class MonthCalendarModelTest : public QObject {
    Q_OBJECT

private slots:
    // Where the 1st and the last day stand in each layout.
    void laysOutTheMonth_data()
    {
        // The layout travels as an int and is cast back in the test, so the enum needs no
        // meta-type registration.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstCell");   // the cell of the 1st
        QTest::addColumn<int>("lastCell");    // the cell of the last day
        QTest::addColumn<int>("leadingDay");  // the number in cell 0 (0: empty)

        // 1 February 2021 is a Monday and the month has 28 days, so it fills cells 0 to 27,
        // exactly four weeks. Passing the 10th shows that any day may name the month.
        QTest::newRow("whole weeks, February 2021") << int(Layout::WholeWeeks) << QDate(2021, 2, 10) << 4 << 0 << 27 << 1;
        // 1 August 2021 is a Sunday, the seventh cell of its week. The 31st then falls in cell 6 +
        // 30 = 36, which takes six weeks, and cell 0 is six days before the 1st: 26 July.
        QTest::newRow("whole weeks, begins on a Sunday") << int(Layout::WholeWeeks) << QDate(2021, 8, 1) << 6 << 6 << 36 << 26;
        // The month starts on a Thursday, cell 3, and its 29 days end in cell 3 + 28 = 31. Cell 0
        // shows 29 January.
        QTest::newRow("whole weeks, leap February") << int(Layout::WholeWeeks) << QDate(2024, 2, 29) << 5 << 3 << 31 << 29;
        // The month that needs four weeks above still gets six here, so this layout keeps its
        // height from month to month.
        QTest::newRow("six weeks, February 2021") << int(Layout::SixWeeksOwnDays) << QDate(2021, 2, 1) << 6 << 0 << 27 << 1;
        QTest::newRow("six weeks, begins on a Sunday") << int(Layout::SixWeeksOwnDays) << QDate(2021, 8, 1) << 6 << 6 << 36 << 0;
        QTest::newRow("six weeks, leap February") << int(Layout::SixWeeksOwnDays) << QDate(2024, 2, 1) << 6 << 3 << 31 << 0;
        QTest::newRow("six weeks, February 2025") << int(Layout::SixWeeksOwnDays) << QDate(2025, 2, 1) << 6 << 5 << 32 << 0;
    }

    void laysOutTheMonth()
    {
        QFETCH(int, layout);
        QFETCH(QDate, month);
        QFETCH(int, rows);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        QFETCH(int, leadingDay);

        MonthCalendarModel model{Layout(layout)};
        // Reports a breach of Qt's model rules as a test failure. It is attached before setMonth()
        // so that it also watches the change of rows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMonth(month);
        QCOMPARE(model.weekCount(), rows);
        QCOMPARE(model.rowCount(), rows * 7);
        // The model keeps the first of the month, whatever day was passed.
        QCOMPARE(model.month(), QDate(month.year(), month.month(), 1));
        QCOMPARE(dayAt(model, firstCell), 1);
        QVERIFY(flagAt(model, firstCell, MonthCalendarModel::InMonthRole));
        QCOMPARE(dayAt(model, lastCell), month.daysInMonth());
        QCOMPARE(dayAt(model, 0), leadingDay);
        // The page's grid shows no neighbouring day: an empty cell has no date and does nothing.
        if (Layout(layout) == Layout::SixWeeksOwnDays) {
            // This cell exists in every row of the table: the grid has 42 cells and the last day
            // stands in cell 36 at most.
            QCOMPARE(dayAt(model, lastCell + 1), 0);
            QVERIFY(!model.dateAt(lastCell + 1).isValid());
            QCOMPARE(model.indexOf(QDate(month.year(), month.month(), 1).addDays(-1)), -1);
        } else {
            // Neighbouring days fill the weeks, marked as outside the month.
            QVERIFY(flagAt(model, rows * 7 - 1, MonthCalendarModel::HasDayRole));
            // The corner cells belong to the month only when its first or last day stands there:
            // both do in February 2021, neither does in August 2021.
            QCOMPARE(flagAt(model, 0, MonthCalendarModel::InMonthRole), firstCell == 0);
            QCOMPARE(flagAt(model, rows * 7 - 1, MonthCalendarModel::InMonthRole), lastCell == rows * 7 - 1);
        }
    }

    // Selecting a day redraws the cell it leaves and the one it takes, nothing else.
    void selectionChangesOnlyTwoCells()
    {
        MonthCalendarModel model{Layout::SixWeeksOwnDays};
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMonth(QDate(2026, 12, 1));
        model.setToday(QDate(2026, 12, 15));
        model.setSelectedDate(QDate(2026, 12, 3));
        // Attached after the 3rd was selected, so it records only the move to the 15th.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setSelectedDate(QDate(2026, 12, 15));
        QCOMPARE(changed.size(), 2);
        // Equal corners mean that each signal covers one cell. A single range from the 3rd to the
        // 15th would redraw the days between.
        for (const QList<QVariant>& signal : changed)
            QCOMPARE(signal.at(0).toModelIndex(), signal.at(1).toModelIndex());
        const int today = model.indexOf(QDate(2026, 12, 15));
        // The 15th is also today, so its cell has to carry both flags at once.
        QVERIFY(flagAt(model, today, MonthCalendarModel::IsSelectedRole));
        QVERIFY(flagAt(model, today, MonthCalendarModel::IsTodayRole));
        QVERIFY(!flagAt(model, model.indexOf(QDate(2026, 12, 3)), MonthCalendarModel::IsSelectedRole));
        QCOMPARE(model.selectedIndex(), today);
    }

    // The dots of a day and what a screen reader says of it.
    void marksDays_data()
    {
        QTest::addColumn<DayMarks>("marks");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("name");

        // In DayMarks the task count comes first, then the pending flag, then the completed one. A
        // count of zero leaves only the date in the spoken name, and one task takes the singular.
        QTest::newRow("no task") << DayMarks{} << false << false << "15 décembre 2026";
        QTest::newRow("one pending") << DayMarks{1, true, false} << true << false << "15 décembre 2026, 1 tâche";
        QTest::newRow("pending and done") << DayMarks{2, true, true} << true << true << "15 décembre 2026, 2 tâches";
        QTest::newRow("only done") << DayMarks{3, false, true} << false << true << "15 décembre 2026, 3 tâches";
    }

    void marksDays()
    {
        QFETCH(DayMarks, marks);
        QFETCH(bool, pending);
        QFETCH(bool, completed);
        QFETCH(QString, name);

        MonthCalendarModel model{Layout::SixWeeksOwnDays};
        model.setMonth(QDate(2026, 12, 1));
        model.setMarks({{QDate(2026, 12, 15), marks}});
        const int row = model.indexOf(QDate(2026, 12, 15));
        QCOMPARE(flagAt(model, row, MonthCalendarModel::HasPendingRole), pending);
        QCOMPARE(flagAt(model, row, MonthCalendarModel::HasCompletedRole), completed);
        QCOMPARE(model.index(row).data(MonthCalendarModel::AccessibleNameRole).toString(), name);
    }

    // The dashboard's calendar: today selected with its tasks, date-times on their day,
    // undated tasks nowhere; months browse without losing the selection.
    void dashboardCalendarBrowsesItsTasks()
    {
        DashboardCalendarModel calendar;
        const QDate today(2025, 1, 15);
        CalendarTask dated = task(1, "Maquettes", "pending", today);
        // Half an hour before midnight: a time-zone conversion could push this task to the next
        // day, so the day must be taken as written.
        CalendarTask timed = task(2, "Relecture", "completed", FrenchDates::parseIsoDay(u"2025-01-15T23:30:00"));
        CalendarTask undated = task(3, "Sans date", "pending", std::nullopt);
        CalendarTask next = task(4, "Livraison", "pending", QDate(2025, 2, 2));
        calendar.restart({dated, timed, undated, next}, today);

        QCOMPARE(calendar.monthTitle(), QStringLiteral("Janvier 2025"));
        QCOMPARE(calendar.selectedTitle(), QStringLiteral("15 janvier"));
        // Two of the four tasks fall on the 15th; the undated one and the one in February are left
        // out.
        QCOMPARE(calendar.selectedTasks().size(), 2);
        // The second entry is the completed "Relecture", so the tasks keep the order in which they
        // were handed over.
        QCOMPARE(calendar.selectedTasks().at(1).toMap().value("completed").toBool(), true);
        MonthCalendarModel* days = calendar.days();
        QCOMPARE(days->index(days->indexOf(today)).data(MonthCalendarModel::TaskCountRole).toInt(), 2);

        // A faint day of the next month: selected and listed, the month stays.
        const int february2 = days->indexOf(QDate(2025, 2, 2));
        // 1 January 2025 is a Wednesday, cell 2, so the 31st stands in cell 32 and 2 February in
        // cell 34, the last of five weeks. A day not in the grid would give -1.
        QVERIFY(february2 > 0);
        QVERIFY(!days->index(february2).data(MonthCalendarModel::InMonthRole).toBool());
        calendar.choose(february2);
        QCOMPARE(calendar.selectedTasks().size(), 1);
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Janvier 2025"));

        // Back from January: December of the year before, the selection kept.
        calendar.showPreviousMonth();
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Décembre 2024"));
        // The selected day lies outside the grid of December 2024, so the selection must be kept
        // as a date and not as a cell.
        QCOMPARE(calendar.selectedDate(), QDate(2025, 2, 2));

        // A day without tasks lists nothing (the panel invites to pick a date).
        calendar.goToToday();
        // Counts from the selected day, which goToToday() has just set back to the 15th.
        calendar.moveDays(1);
        QCOMPARE(calendar.selectedDate(), QDate(2025, 1, 16));
        QVERIFY(calendar.selectedTasks().isEmpty());
        // Arrows leaving the month take the month along.
        calendar.moveDays(17);
        // 16 January plus 17 days is 2 February. Unlike choose() on a faint day, moving by days
        // changes the month shown.
        QCOMPARE(calendar.monthTitle(), QStringLiteral("Février 2025"));
        QCOMPARE(calendar.selectedTasks().size(), 1);
    }
};

// The models need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(MonthCalendarModelTest)
#include "month_calendar_model_test.moc"
