/*
 * Checks the calendar logic of the date picker without any QML: dates and bounds go in through
 * setters, and the results are read from the picker model and from the list of day cells it
 * exposes through days(). The tests cover what each cell reports, which change signals a move
 * sends, and how the choice and the range adjust to each other. Each test builds its own model, so
 * no state passes between them.
 */
#include "widgets/date_picker_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

// Reads a cell the way a view does, through an index and a role, where row 0 is the top left day
// of the grid.
QVariant roleOf(const DatePickerModel& model, int row, MonthCalendarModel::Role role)
{
    return model.days()->index(row).data(role);
}

} // namespace

class DatePickerModelTest : public QObject {
    Q_OBJECT

private slots:
    void cellsDescribeTheChosenDaysMonth()
    {
        DatePickerModel model;
        // Watches the model's signals for the rest of the test and reports any breach of the item
        // model contract as a test failure.
        QAbstractItemModelTester tester(model.days(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setToday(QDate(2026, 12, 15));
        model.setMinimumDate(QDate(2026, 12, 3));
        model.setInitialDate(QDate(2026, 12, 18));

        // December 2026 begins on a Tuesday: the grid starts on Monday 30 November.
        QCOMPARE(model.days()->rowCount(), 42);
        // With 30 November at row 0, row n is n December up to row 31, so the 18th sits at row 18.
        QCOMPARE(model.selectedIndex(), 18);
        QCOMPARE(roleOf(model, 0, MonthCalendarModel::DayNumberRole), QVariant(30));
        QCOMPARE(roleOf(model, 0, MonthCalendarModel::InMonthRole), QVariant(false));
        QCOMPARE(roleOf(model, 0, MonthCalendarModel::SelectableRole), QVariant(false));
        // Row 2 is 2 December, one day below the minimum, and row 3 is the minimum itself, which
        // can be chosen.
        QCOMPARE(roleOf(model, 2, MonthCalendarModel::SelectableRole), QVariant(false));
        QCOMPARE(roleOf(model, 3, MonthCalendarModel::SelectableRole), QVariant(true));
        QCOMPARE(roleOf(model, 15, MonthCalendarModel::IsTodayRole), QVariant(true));
        QCOMPARE(roleOf(model, 15, MonthCalendarModel::IsSelectedRole), QVariant(false));
        QCOMPARE(roleOf(model, 18, MonthCalendarModel::IsSelectedRole), QVariant(true));
        QCOMPARE(roleOf(model, 18, MonthCalendarModel::AccessibleNameRole), QVariant(QStringLiteral("18 décembre 2026")));
        // Row 41 is 10 January 2027: outside the month shown, yet selectable because no maximum is
        // set.
        QCOMPARE(roleOf(model, 41, MonthCalendarModel::InMonthRole), QVariant(false));
        QCOMPARE(roleOf(model, 41, MonthCalendarModel::SelectableRole), QVariant(true));
        QCOMPARE(model.selectedTitle(), QStringLiteral("Vendredi 18 décembre 2026"));
        QCOMPARE(model.monthTitle(), QStringLiteral("Décembre 2026"));
        // The minimum of 3 December leaves no day to choose in November, while the months ahead
        // are unbounded.
        QVERIFY(!model.canShowPreviousMonth());
        QVERIFY(model.canShowNextMonth());
    }

    // A move within the month redraws the two cells of the old and the new choice; a move
    // into another month redraws the cells in place, never rebuilds them.
    void movesChangeCellsInPlace()
    {
        DatePickerModel model;
        QAbstractItemModelTester tester(model.days(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setInitialDate(QDate(2026, 1, 30));
        // The spies are attached after the initial date is set, so they count only what the moves
        // cause.
        QSignalSpy resets(model.days(), &QAbstractItemModel::modelReset);
        QSignalSpy removals(model.days(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changes(model.days(), &QAbstractItemModel::dataChanged);

        model.moveDays(1);
        QCOMPARE(model.selectedDate(), QDate(2026, 1, 31));
        QCOMPARE(changes.count(), 2);
        // The first two arguments are the top left and bottom right of the changed block; being
        // equal, they show that each signal covers a single cell.
        for (const QList<QVariant>& change : changes)
            QCOMPARE(change.at(0).toModelIndex(), change.at(1).toModelIndex());

        model.moveDays(1);
        QCOMPARE(model.selectedDate(), QDate(2026, 2, 1));
        // 1 February 2026 is a Sunday, so the grid now starts on Monday 26 January and the chosen
        // day is its seventh cell.
        QCOMPARE(roleOf(model, 0, MonthCalendarModel::DayNumberRole), QVariant(26));
        QCOMPARE(roleOf(model, model.selectedIndex(), MonthCalendarModel::IsSelectedRole), QVariant(true));
        QCOMPARE(resets.count(), 0);
        QCOMPARE(removals.count(), 0);
    }

    void changedBoundsKeepTheChoiceInTheRangeAndRestartForgetsMoves()
    {
        DatePickerModel model;
        model.setInitialDate(QDate(2026, 5, 10));
        model.moveDays(20);
        QCOMPARE(model.selectedDate(), QDate(2026, 5, 30));
        // The choice of 30 May now lies past the maximum and is pulled back to 20 May.
        model.setMaximumDate(QDate(2026, 5, 20));
        QCOMPARE(model.selectedDate(), QDate(2026, 5, 20));
        QVERIFY(!model.canShowNextMonth());

        model.restart();
        QCOMPARE(model.selectedDate(), QDate(2026, 5, 10));
        // The initial date itself is never cut off: it widens the range instead.
        model.setMinimumDate(QDate(2026, 5, 15));
        QCOMPARE(model.lowerBound(), QDate(2026, 5, 10));
        QCOMPARE(model.selectedDate(), QDate(2026, 5, 10));
        // The bounds asked for are kept apart from the widened ones: with 2 June as initial date
        // the lower bound returns to the requested 15 May, and the upper one stretches from 20 May
        // to 2 June.
        model.setInitialDate(QDate(2026, 6, 2));
        QCOMPARE(model.lowerBound(), QDate(2026, 5, 15));
        QCOMPARE(model.upperBound(), QDate(2026, 6, 2));
    }
};

QTEST_APPLESS_MAIN(DatePickerModelTest)
#include "date_picker_model_test.moc"
