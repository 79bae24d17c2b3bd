/*
 * Checks a month shown as a grid of days: where days fall in each layout, which flags each cell
 * reports, and which signals a change sends. A cell's row number is 7 × week + weekday, counted
 * from 0 with Monday first. Tests set the month, then change the selection, marks or range, and
 * read cells back through roles, with indexOf turning a date into a row. WholeWeeks uses as many
 * weeks as the month needs, while the other two layouts have six; SixWeeksOwnDays leaves cells
 * outside the month empty, where the others show neighbouring days.
 */
#include "core/month_calendar_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using Layout = MonthCalendarModel::Layout;
// Lets the marks be stored as a column of the marksDays table.
Q_DECLARE_METATYPE(DayMarks)

namespace {

// Gives 0 for an empty cell; an invalid QVariant would also convert to 0.
int dayAt(const MonthCalendarModel& model, int row)
{
    return model.index(row).data(MonthCalendarModel::DayNumberRole).toInt();
}

// An invalid QVariant converts to false, so a cell that gives no value for a role reads as unset.
bool flagAt(const MonthCalendarModel& model, int row, int role)
{
    return model.index(row).data(role).toBool();
}

} // namespace

class MonthCalendarModelTest : public QObject {
    Q_OBJECT

private slots:
    // Where the 1st and the last day stand in each layout.
    void laysOutTheMonth_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstCell");   // the cell of the 1st
        QTest::addColumn<int>("lastCell");    // the cell of the last day
        QTest::addColumn<int>("leadingDay");  // the number in cell 0 (0: empty)

        // February 2021 starts on a Monday and has 28 days, so it fills exactly four weeks, cells
        // 0 to 27. The 10th is passed to show that a day within the month is enough to choose it.
        QTest::newRow("whole weeks, February 2021") << int(Layout::WholeWeeks) << QDate(2021, 2, 10) << 4 << 0 << 27 << 1;
        // 1 August 2021 is a Sunday, cell 6, so the 31st is at 6 + 30 = 36. That makes 37 cells,
        // hence six weeks, and cell 0 is Monday 26 July.
        QTest::newRow("whole weeks, begins on a Sunday") << int(Layout::WholeWeeks) << QDate(2021, 8, 1) << 6 << 6 << 36 << 26;
        // 1 February 2024 is a Thursday, cell 3, and the 29th is at 3 + 28 = 31: 32 cells need
        // five weeks. Cell 0 is 29 January.
        QTest::newRow("whole weeks, leap February") << int(Layout::WholeWeeks) << QDate(2024, 2, 29) << 5 << 3 << 31 << 29;
        QTest::newRow("six weeks, February 2021") << int(Layout::SixWeeksOwnDays) << QDate(2021, 2, 1) << 6 << 0 << 27 << 1;
        // Same positions as with whole weeks, but the days of July are left out, so cell 0 has no
        // number.
        QTest::newRow("six weeks, begins on a Sunday") << int(Layout::SixWeeksOwnDays) << QDate(2021, 8, 1) << 6 << 6 << 36 << 0;
        QTest::newRow("six weeks, leap February") << int(Layout::SixWeeksOwnDays) << QDate(2024, 2, 1) << 6 << 3 << 31 << 0;
        QTest::newRow("six weeks, February 2025") << int(Layout::SixWeeksOwnDays) << QDate(2025, 2, 1) << 6 << 5 << 32 << 0;
        // Six weeks even where four would do: cells 28 to 41 hold 1 to 14 March.
        QTest::newRow("picker, February 2021") << int(Layout::SixWeeks) << QDate(2021, 2, 1) << 6 << 0 << 27 << 1;
        QTest::newRow("picker, begins on a Sunday") << int(Layout::SixWeeks) << QDate(2021, 8, 1) << 6 << 6 << 36 << 26;
        QTest::newRow("picker, February 2025") << int(Layout::SixWeeks) << QDate(2025, 2, 1) << 6 << 5 << 32 << 27;
    }

    void laysOutTheMonth()
    {
        QFETCH(int, layout);
        QFETCH(QDate, month);
        QFETCH(int, rows);
        QFETCH(int, firstCell);
        QFETCH(int, lastCell);
        QFETCH(int, leadingDay);

        // The layout travels through the table as an int and is turned back into the enum here.
        MonthCalendarModel model{Layout(layout)};
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setMonth(month);
        QCOMPARE(model.weekCount(), rows);
        QCOMPARE(model.rowCount(), rows * 7);
        // Whatever day was passed, the model keeps the first of its month.
        QCOMPARE(model.month(), QDate(month.year(), month.month(), 1));
        QCOMPARE(dayAt(model, firstCell), 1);
        QVERIFY(flagAt(model, firstCell, MonthCalendarModel::InMonthRole));
        QCOMPARE(dayAt(model, lastCell), month.daysInMonth());
        QCOMPARE(dayAt(model, 0), leadingDay);
        // The page's grid shows no neighbouring day: an empty cell has no date and does nothing.
        if (Layout(layout) == Layout::SixWeeksOwnDays) {
            // This cell always exists: the 1st is at cell 6 at the latest and a month has at most
            // 31 days, so the last day is at cell 36 or before, out of 42.
            QCOMPARE(dayAt(model, lastCell + 1), 0);
            QVERIFY(!model.dateAt(lastCell + 1).isValid());
            // The day before the 1st has no cell in this layout, and -1 says so.
            QCOMPARE(model.indexOf(QDate(month.year(), month.month(), 1).addDays(-1)), -1);
        } else {
            // Neighbouring days fill the weeks, marked as outside the month.
            QVERIFY(flagAt(model, rows * 7 - 1, MonthCalendarModel::HasDayRole));
            // Cell 0 belongs to the month just when the 1st falls on a Monday.
            QCOMPARE(flagAt(model, 0, MonthCalendarModel::InMonthRole), firstCell == 0);
            // True for February 2021 in whole weeks, where the 28th is in cell 27 = 4 * 7 - 1;
            // elsewhere the last cell is a day of the next month.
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
        // Created after the first selection, so it records just the move from the 3rd to the 15th.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.setSelectedDate(QDate(2026, 12, 15));
        QCOMPARE(changed.size(), 2);
        // Equal corners mean that each signal covers a single cell; one signal spanning both days
        // would redraw those in between.
        for (const QList<QVariant>& signal : changed)
            QCOMPARE(signal.at(0).toModelIndex(), signal.at(1).toModelIndex());
        const int today = model.indexOf(QDate(2026, 12, 15));
        // Being selected and being today are separate flags, and one cell can carry both.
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

        // Without a task, the spoken name is the date alone, with no count.
        QTest::newRow("no task") << DayMarks{} << false << false << "15 décembre 2026";
        // The marks hold the number of tasks, whether some are pending and whether some are done.
        // The noun is singular for 1 and plural from 2.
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
        // Marks are given by date, not by cell, so the cell is looked up afterwards.
        model.setMarks({{QDate(2026, 12, 15), marks}});
        const int row = model.indexOf(QDate(2026, 12, 15));
        QCOMPARE(flagAt(model, row, MonthCalendarModel::HasPendingRole), pending);
        QCOMPARE(flagAt(model, row, MonthCalendarModel::HasCompletedRole), completed);
        QCOMPARE(model.index(row).data(MonthCalendarModel::AccessibleNameRole).toString(), name);
    }

    // The days a picker may not choose: outside the range, or, in a page's grid, no day.
    void aRangeLeavesTheDaysOutsideItUnselectable()
    {
        MonthCalendarModel picker{Layout::SixWeeks};
        QAbstractItemModelTester tester(&picker, QAbstractItemModelTester::FailureReportingMode::QtTest);
        picker.setMonth(QDate(2026, 12, 1));
        QVERIFY(flagAt(picker, 0, MonthCalendarModel::SelectableRole)); // no range: every day
        QSignalSpy changed(&picker, &QAbstractItemModel::dataChanged);
        // An invalid QDate leaves that end of the range open: here, any day from the 3rd on.
        picker.setSelectableRange(QDate(2026, 12, 3), QDate());
        QCOMPARE(changed.size(), 1);
        // Argument 2 lists the roles that changed, so a view need not read the day numbers or
        // marks again.
        QCOMPARE(changed.at(0).at(2).value<QList<int>>(), QList<int>{MonthCalendarModel::SelectableRole});
        QVERIFY(!flagAt(picker, picker.indexOf(QDate(2026, 12, 2)), MonthCalendarModel::SelectableRole));
        // The lower end belongs to the range.
        QVERIFY(flagAt(picker, picker.indexOf(QDate(2026, 12, 3)), MonthCalendarModel::SelectableRole));
        // 1 December 2026 is a Tuesday, cell 1, so 10 January is in cell 41, the last one. A
        // neighbouring day can be chosen when the range allows it.
        QVERIFY(flagAt(picker, picker.indexOf(QDate(2027, 1, 10)), MonthCalendarModel::SelectableRole));
        // With both ends on the 3rd, the range is a single day, and the 4th falls outside it.
        picker.setSelectableRange(QDate(2026, 12, 3), QDate(2026, 12, 3));
        QCOMPARE(changed.size(), 2);
        QVERIFY(!flagAt(picker, picker.indexOf(QDate(2026, 12, 4)), MonthCalendarModel::SelectableRole));

        MonthCalendarModel page{Layout::SixWeeksOwnDays};
        page.setMonth(QDate(2026, 12, 1));
        QVERIFY(!flagAt(page, 0, MonthCalendarModel::SelectableRole)); // 30 November: an empty cell
        // Cell 1 is 1 December, a day of the month, selectable as no range is set on this model.
        QVERIFY(flagAt(page, 1, MonthCalendarModel::SelectableRole));
    }
};

QTEST_GUILESS_MAIN(MonthCalendarModelTest)
#include "month_calendar_model_test.moc"
