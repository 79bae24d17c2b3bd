/*
 * Checks the day cells that MonthGrid lays out for a month, both fitted to the weeks it touches
 * and padded to six weeks. The rows pin the size and the end dates, then checkShape tests what
 * must hold for either grid.
 */
#include "core/month_grid.h"

#include <QTest>

namespace {

// Every grid, whatever its month: whole weeks from a Monday, consecutive days, and exactly
// the days of the month marked as in it.
void checkShape(const QList<MonthGrid::Cell>& cells, int year, int month)
{
    // An empty list would pass this check and break at first(), so callers compare the size
    // beforehand.
    QCOMPARE(cells.size() % 7, 0);
    QCOMPARE(cells.first().date.dayOfWeek(), 1);
    int inMonth = 0;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QCOMPARE(cells[i].date, cells.first().date.addDays(i));
        const bool sameMonth = cells[i].date.year() == year && cells[i].date.month() == month;
        QCOMPARE(cells[i].inCurrentMonth, sameMonth);
        inMonth += sameMonth ? 1 : 0;
    }
    // The loop only judges cells that are there; this count catches a grid that stops before the
    // month ends.
    QCOMPARE(inMonth, QDate(year, month, 1).daysInMonth());
}

} // namespace

class MonthGridTest : public QObject {
    Q_OBJECT

private slots:
    void laysOutWholeWeeks_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDate>("lastOfSix");
        // 28 days from a Monday fill four weeks exactly; the six-week grid adds 14 days and ends
        // on 14 March.
        QTest::newRow("28 days from a Monday") << 2021 << 2 << 4 << QDate(2021, 2, 1) << QDate(2021, 2, 28)
                                               << QDate(2021, 3, 14);
        // Six days of July come before Sunday 1 August: 6 + 31 = 37 cells, which need six rows, so
        // both grids end alike.
        QTest::newRow("begins on a Sunday") << 2021 << 8 << 6 << QDate(2021, 7, 26) << QDate(2021, 9, 5)
                                            << QDate(2021, 9, 5);
        QTest::newRow("leap February") << 2024 << 2 << 5 << QDate(2024, 1, 29) << QDate(2024, 3, 3)
                                       << QDate(2024, 3, 10);
        QTest::newRow("ends on a Sunday") << 2025 << 8 << 5 << QDate(2025, 7, 28) << QDate(2025, 8, 31)
                                          << QDate(2025, 9, 7);
        QTest::newRow("across the new year") << 2025 << 12 << 5 << QDate(2025, 12, 1) << QDate(2026, 1, 4)
                                             << QDate(2026, 1, 11);
    }

    void laysOutWholeWeeks()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, rows);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDate, lastOfSix);

        const QList<MonthGrid::Cell> fitted = MonthGrid::weeks(year, month);
        QCOMPARE(fitted.size(), rows * 7);
        QCOMPARE(fitted.first().date, first);
        QCOMPARE(fitted.last().date, last);
        checkShape(fitted, year, month);

        const QList<MonthGrid::Cell> six = MonthGrid::sixWeeks(year, month);
        QCOMPARE(six.size(), 42);
        // Padding goes at the end only: the fitted grid is the beginning of the six-week one.
        QCOMPARE(six.mid(0, fitted.size()), fitted);
        QCOMPARE(six.last().date, lastOfSix);
        checkShape(six, year, month);
    }

    void anInvalidMonthHasNoCells()
    {
        QVERIFY(MonthGrid::weeks(2025, 13).isEmpty());
        QVERIFY(MonthGrid::sixWeeks(2025, 0).isEmpty());
    }
};

QTEST_APPLESS_MAIN(MonthGridTest)
#include "month_grid_test.moc"
