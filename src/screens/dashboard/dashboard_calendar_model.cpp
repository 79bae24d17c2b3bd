/*
 * Keeps a month grid and the list of one day's tasks in step. Tasks come in through restart or
 * updateTasks, are grouped by due day in markTasks and held in m_tasksByDay, the source of both
 * the grid's marks and the rows of the selected day. Changes of day end in select, which builds
 * the new rows before it emits selectionChanged.
 */
#include "screens/dashboard/dashboard_calendar_model.h"

#include "core/french_dates.h"

DashboardCalendarModel::DashboardCalendarModel(QObject* parent)
    : QObject(parent), m_days(new MonthCalendarModel(MonthCalendarModel::Layout::WholeWeeks, this)),
      m_selectedTasks(new GadgetListModel(CalendarDayTaskRow::staticMetaObject, this))
{
}

QString DashboardCalendarModel::monthTitle() const
{
    return FrenchDates::capitalized(FrenchDates::format(m_days->month(), u"MMMM yyyy"));
}

QString DashboardCalendarModel::selectedTitle() const
{
    return FrenchDates::format(m_days->selectedDate(), u"d MMMM");
}

void DashboardCalendarModel::restart(const QList<CalendarTask>& tasks, const QDate& today)
{
    m_days->setToday(today);
    m_days->setMonth(today);
    // Must come before select, which builds the day's rows from the groups made here.
    markTasks(tasks);
    // The same day with other tasks lists them anew.
    m_days->setSelectedDate({});
    select(today);
    emit monthChanged();
}

void DashboardCalendarModel::updateTasks(const QList<CalendarTask>& tasks)
{
    markTasks(tasks);
    m_selectedTasks->setRows(selectedRows());
}

void DashboardCalendarModel::markTasks(const QList<CalendarTask>& tasks)
{
    m_tasksByDay = groupByDueDay(tasks);
    QHash<QDate, DayMarks> marks;
    for (auto it = m_tasksByDay.cbegin(); it != m_tasksByDay.cend(); ++it) {
        // A day with two tasks, one completed and one not, gets a count of 2 and both flags set.
        DayMarks& day = marks[it.key()];
        day.count = static_cast<int>(it.value().size());
        for (const CalendarTask& task : it.value())
            (task.isCompleted() ? day.completed : day.pending) = true;
    }
    m_days->setMarks(std::move(marks));
}

void DashboardCalendarModel::showMonths(int months)
{
    m_days->setMonth(m_days->month().addMonths(months));
    emit monthChanged();
}

void DashboardCalendarModel::choose(int row)
{
    const QDate date = m_days->dateAt(row);
    if (date.isValid())
        select(date);
}

void DashboardCalendarModel::moveDays(int days)
{
    // With no day selected yet, the step counts from today.
    const QDate from = m_days->selectedDate().isValid() ? m_days->selectedDate() : m_days->today();
    const QDate to = from.addDays(days);
    // The selected day may lie outside the month shown: with December shown and 2 January chosen,
    // one day forward gives 3 January and brings January into view.
    if (to.year() != m_days->month().year() || to.month() != m_days->month().month()) {
        m_days->setMonth(to);
        emit monthChanged();
    }
    select(to);
}

void DashboardCalendarModel::goToToday()
{
    const QDate today = m_days->today();
    if (today.month() != m_days->month().month() || today.year() != m_days->month().year()) {
        m_days->setMonth(today);
        emit monthChanged();
    }
    // Does nothing if today is already selected, though the month shown has still returned to it.
    select(today);
}

void DashboardCalendarModel::select(const QDate& date)
{
    if (!date.isValid() || date == m_days->selectedDate())
        return;
    // The date is set first because selectedRows reads it back from m_days.
    m_days->setSelectedDate(date);
    m_selectedTasks->resetRows(selectedRows());
    emit selectionChanged();
}

QList<CalendarDayTaskRow> DashboardCalendarModel::selectedRows() const
{
    QList<CalendarDayTaskRow> rows;
    // A day without tasks yields an empty list, which empties the rows.
    for (const CalendarTask& task : m_tasksByDay.value(m_days->selectedDate())) {
        const QString name = task.name.value_or(QString());
        rows.append({name, task.isCompleted(),
                     name + (task.isCompleted() ? QStringLiteral(", terminée") : QStringLiteral(", en attente"))});
    }
    return rows;
}
