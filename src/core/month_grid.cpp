/*
 * Finds the Monday that opens the first row and counts days on from it; the public functions
 * differ only in how many cells they request.
 */
#include "core/month_grid.h"

namespace MonthGrid {

namespace {

QList<Cell> cellsFrom(const QDate& first, int month, int count)
{
    QList<Cell> cells;
    cells.reserve(count);
    // dayOfWeek() is 1 on Monday, so a 1st on Thursday (4) goes back 3 days and a Monday stays.
    const QDate monday = first.addDays(1 - first.dayOfWeek());
    for (int i = 0; i < count; ++i) {
        const QDate date = monday.addDays(i);
        cells.append({date, date.month() == month});
    }
    return cells;
}

} // namespace

QList<Cell> weeks(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    const int leading = first.dayOfWeek() - 1;
    // Adding 6 rounds up to whole weeks: 3 leading days and 31 days give 40 / 7 = 5 rows.
    const int rows = (leading + first.daysInMonth() + 6) / 7;
    return cellsFrom(first, month, rows * 7);
}

QList<Cell> sixWeeks(int year, int month)
{
    const QDate first(year, month, 1);
    if (!first.isValid())
        return {};
    return cellsFrom(first, month, 42);
}

} // namespace MonthGrid
