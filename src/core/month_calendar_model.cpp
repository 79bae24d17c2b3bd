/*
 * Serves a month as a flat list of day cells and answers the roles from a cell's date, compared
 * with the stored today, selection, marks and range. Those are held apart from the cells, so they
 * survive a month change and may be set in any order. Setters store the new value before
 * signalling, because views read back through data() while handling the signal. Until setMonth
 * receives a valid day there are no cells, and dates resolve to no row.
 */
#include "core/month_calendar_model.h"

#include "core/french_dates.h"

MonthCalendarModel::MonthCalendarModel(Layout layout, QObject* parent) : QAbstractListModel(parent), m_layout(layout) {}

int MonthCalendarModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
}

bool MonthCalendarModel::shows(const MonthGrid::Cell& cell) const
{
    // Neighbouring months' cells stay in the list in every layout; SixWeeksOwnDays blanks them
    // here without shifting the rows that follow.
    return cell.inCurrentMonth || m_layout != Layout::SixWeeksOwnDays;
}

bool MonthCalendarModel::selectable(const MonthGrid::Cell& cell) const
{
    return shows(cell) && (!m_lower.isValid() || cell.date >= m_lower) && (!m_upper.isValid() || cell.date <= m_upper);
}

QVariant MonthCalendarModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_cells.size())
        return {};
    const MonthGrid::Cell& cell = m_cells.at(index.row());
    const bool shown = shows(cell);
    switch (role) {
    case DayNumberRole: return shown ? cell.date.day() : 0;
    case HasDayRole: return shown;
    case InMonthRole: return cell.inCurrentMonth;
    case IsTodayRole: return shown && cell.date == m_today;
    case IsSelectedRole: return shown && cell.date == m_selected;
    // A day absent from the marks yields a default DayMarks, hence 0 tasks and both flags false.
    case TaskCountRole: return shown ? m_marks.value(cell.date).count : 0;
    case HasPendingRole: return shown && m_marks.value(cell.date).pending;
    case HasCompletedRole: return shown && m_marks.value(cell.date).completed;
    case AccessibleNameRole: return shown ? accessibleName(cell.date, m_marks.value(cell.date).count) : QString();
    case SelectableRole: return selectable(cell);
    default: return {};
    }
}

QHash<int, QByteArray> MonthCalendarModel::roleNames() const
{
    return {
        {DayNumberRole, "dayNumber"},       {HasDayRole, "hasDay"},
        {InMonthRole, "inMonth"},           {IsTodayRole, "isToday"},
        {IsSelectedRole, "isSelected"},     {TaskCountRole, "taskCount"},
        {HasPendingRole, "hasPending"},     {HasCompletedRole, "hasCompleted"},
        {AccessibleNameRole, "accessibleName"}, {SelectableRole, "selectable"},
    };
}

void MonthCalendarModel::setMonth(const QDate& day)
{
    const QDate first(day.year(), day.month(), 1);
    // An invalid day gives an invalid first and leaves the current month in place; another day of
    // the same month changes nothing either.
    if (!first.isValid() || first == m_month)
        return;
    m_month = first;
    QList<MonthGrid::Cell> cells = m_layout == Layout::WholeWeeks ? MonthGrid::weeks(first.year(), first.month())
                                                                  : MonthGrid::sixWeeks(first.year(), first.month());
    if (cells.size() == m_cells.size()) {
        // Same number of cells: the views keep their delegates and refresh them.
        m_cells = std::move(cells);
        // An empty role list tells views that every role may have changed.
        changedEverywhere({});
    } else {
        beginResetModel();
        m_cells = std::move(cells);
        endResetModel();
    }
    emit monthChanged();
    // The selected date is unchanged, but its row depends on the cells, so selectedIndex must be
    // read again.
    emit selectionChanged();
}

void MonthCalendarModel::setToday(const QDate& today)
{
    if (today == m_today)
        return;
    const QDate previous = std::exchange(m_today, today);
    // The old day loses its flag and the new one gains it; either may be off the grid, where
    // indexOf gives -1 and changedAt stays silent.
    changedAt(indexOf(previous), {IsTodayRole});
    changedAt(indexOf(today), {IsTodayRole});
}

void MonthCalendarModel::setSelectedDate(const QDate& date)
{
    if (date == m_selected)
        return;
    const QDate previous = std::exchange(m_selected, date);
    changedAt(indexOf(previous), {IsSelectedRole});
    changedAt(indexOf(date), {IsSelectedRole});
    emit selectionChanged();
}

void MonthCalendarModel::setMarks(QHash<QDate, DayMarks> marks)
{
    m_marks = std::move(marks);
    // The accessible name is included because it speaks the task count.
    changedEverywhere({TaskCountRole, HasPendingRole, HasCompletedRole, AccessibleNameRole});
}

void MonthCalendarModel::setSelectableRange(const QDate& lower, const QDate& upper)
{
    if (lower == m_lower && upper == m_upper)
        return;
    m_lower = lower;
    m_upper = upper;
    changedEverywhere({SelectableRole});
}

void MonthCalendarModel::changedEverywhere(const QList<int>& roles)
{
    if (!m_cells.isEmpty())
        emit dataChanged(index(0), index(static_cast<int>(m_cells.size()) - 1), roles);
}

QDate MonthCalendarModel::dateAt(int row) const
{
    if (row < 0 || row >= m_cells.size() || !shows(m_cells.at(row)))
        return {};
    return m_cells.at(row).date;
}

int MonthCalendarModel::indexOf(const QDate& date) const
{
    if (!date.isValid() || m_cells.isEmpty())
        return -1;
    // Cells are consecutive days, so the distance from the first is the row. For December 2026 the
    // first cell is Monday 30 November, so 15 December is row 15: third week, second column.
    const qint64 row = m_cells.first().date.daysTo(date);
    if (row < 0 || row >= m_cells.size() || !shows(m_cells.at(row)))
        return -1;
    return static_cast<int>(row);
}

void MonthCalendarModel::changedAt(int row, const QList<int>& roles)
{
    if (row >= 0)
        emit dataChanged(index(row), index(row), roles);
}

QStringList MonthCalendarModel::weekdayLabels()
{
    return {QStringLiteral("Lun"), QStringLiteral("Mar"), QStringLiteral("Mer"), QStringLiteral("Jeu"),
            QStringLiteral("Ven"), QStringLiteral("Sam"), QStringLiteral("Dim")};
}

QStringList MonthCalendarModel::weekdayNames()
{
    return FrenchDates::weekdayNames();
}

QString MonthCalendarModel::accessibleName(const QDate& date, int taskCount)
{
    const QString day = FrenchDates::accessibleDayName(date);
    // A count of 0 leaves just the day, 1 takes the singular, and 2 appends ", 2 tâches".
    if (taskCount == 0)
        return day;
    return day + (taskCount == 1 ? QStringLiteral(", 1 tâche") : QStringLiteral(", %1 tâches").arg(taskCount));
}
