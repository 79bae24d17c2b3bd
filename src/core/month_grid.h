#pragma once

#include <QDate>
#include <QList>

// The days of a month laid out in whole weeks from Monday, as a calendar shows them: the
// first row starts on the Monday on or before the 1st, and the days of the neighbouring
// months that complete the rows are included and marked as such.
namespace MonthGrid {

struct Cell {
    QDate date;
    bool inCurrentMonth = false;

    friend bool operator==(const Cell&, const Cell&) = default;
};

// Just the weeks the month touches: 4 to 6 rows of 7 cells. Empty for an invalid month.
QList<Cell> weeks(int year, int month);

// Always 6 rows (42 cells), so that a calendar keeps its height from month to month.
QList<Cell> sixWeeks(int year, int month);

} // namespace MonthGrid
