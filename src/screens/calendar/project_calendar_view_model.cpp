/*
 * Shows a month of tasks as marks on a grid and lists the tasks of the selected day. load()
 * fetches the month shown, and applyTasks() keeps the result in m_tasksByDay and fills both models
 * from it, so selecting another day of that month needs no request. Moving to another month
 * changes the grid first and reloads last, because load() takes its range from the grid.
 */
#include "screens/calendar/project_calendar_view_model.h"

#include "core/french_dates.h"
#include "platform/clock.h"
#include "services/hierarchy_repository.h"
#include "services/project_api_service.h"

namespace {

// The value is in alpha, red, green, blue order; the leading FF makes the colour opaque.
const QColor kCompleteColor = QColor::fromRgba(0xFF10B981);

bool sameMonth(const QDate& a, const QDate& b)
{
    // The year counts too: January 2024 and January 2025 are different months.
    return a.year() == b.year() && a.month() == b.month();
}

} // namespace

ProjectCalendarViewModel::ProjectCalendarViewModel(QObject* parent)
    : PageViewModel(parent),
      m_days(new MonthCalendarModel(MonthCalendarModel::Layout::SixWeeksOwnDays, this)),
      m_dayTasks(new DayTaskListModel(this))
{
    m_days->setToday(QDate::currentDate());
    m_days->setMonth(QDate::currentDate());
}

ProjectCalendarViewModel::ProjectCalendarViewModel(Services services, QObject* parent)
    : ProjectCalendarViewModel(parent)
{
    setServices(services);
}

void ProjectCalendarViewModel::setServices(Services services)
{
    m_services = services;
    setToastService(services.toasts);
    reloadWhenSynchronized(services.repository);
    m_days->setToday(today());
    // The constructor had only the system date, which can differ from the clock's. Once the page
    // has started, the month the user is looking at is kept.
    if (!started())
        showMonth(today());
}

QDate ProjectCalendarViewModel::today() const
{
    return m_services.clock ? m_services.clock->today() : QDate::currentDate();
}

QString ProjectCalendarViewModel::monthTitle() const
{
    return FrenchDates::format(m_days->month(), u"MMMM yyyy");
}

QString ProjectCalendarViewModel::selectedTitle() const
{
    return FrenchDates::format(m_days->selectedDate(), u"dddd d MMMM");
}

QString ProjectCalendarViewModel::countText() const
{
    return QString::number(m_dayTasks->count()) + QStringLiteral(" tâche(s)");
}

void ProjectCalendarViewModel::load()
{
    const QDate first = m_days->month();
    // With a first day of 1 February 2024, adding a month gives 1 March and going back a day gives
    // 29 February, so month lengths and leap years need no special case.
    const QDate last = first.addMonths(1).addDays(-1);
    HierarchyRepository* repository = m_services.repository;
    runLoad<TasksByDay>(
        [repository, first, last](QObject* context, auto done) {
            repository->getCalendar(first, last, context, std::move(done));
        },
        [this](const TasksByDay& tasks) { applyTasks(tasks); });
}

void ProjectCalendarViewModel::applyTasks(TasksByDay tasks)
{
    m_tasksByDay = std::move(tasks);
    QHash<QDate, DayMarks> marks;
    for (auto it = m_tasksByDay.cbegin(); it != m_tasksByDay.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        // A day with three tasks, one of them completed, gets a count of 3 and both flags; days
        // without tasks get no entry.
        DayMarks& day = marks[it.key()];
        day.count = static_cast<int>(it.value().size());
        for (const CalendarTask& task : it.value())
            (task.isCompleted() ? day.completed : day.pending) = true;
    }
    m_days->setMarks(std::move(marks));
    m_dayTasks->setTasks(m_tasksByDay.value(m_days->selectedDate()));
    // Emitted although the date is the same, since the tasks listed for it may have changed.
    emit selectionChanged();
}

void ProjectCalendarViewModel::showMonth(const QDate& day)
{
    // Moves the grid only. Callers that change the month reload afterwards.
    if (sameMonth(day, m_days->month()))
        return;
    m_days->setMonth(day);
    emit monthChanged();
}

void ProjectCalendarViewModel::changeMonth(int months)
{
    showMonth(m_days->month().addMonths(months));
    // An invalid date clears the selection, so no day of the previous month stays selected.
    select({});
    reload();
}

void ProjectCalendarViewModel::choose(int row)
{
    const QDate date = m_days->dateAt(row);
    if (date.isValid())
        select(date);
}

void ProjectCalendarViewModel::moveDays(int days)
{
    QDate target;
    if (hasSelection())
        target = selectedDate().addDays(days);
    else
        target = sameMonth(today(), m_days->month()) ? today() : m_days->month();
    if (!sameMonth(target, m_days->month())) {
        // From 31 January, one day forward shows February, selects the 1st and then loads that
        // month's tasks.
        showMonth(target);
        select(target);
        reload();
        return;
    }
    select(target);
}

void ProjectCalendarViewModel::goToToday()
{
    // Must be read before showMonth(), after which the months are always equal.
    const bool otherMonth = !sameMonth(today(), m_days->month());
    showMonth(today());
    select(today());
    if (otherMonth)
        reload();
}

void ProjectCalendarViewModel::select(const QDate& date)
{
    if (date == m_days->selectedDate())
        return;
    m_days->setSelectedDate(date);
    m_dayTasks->setTasks(m_tasksByDay.value(date));
    emit selectionChanged();
    emit daySelected();
}

void ProjectCalendarViewModel::toggleTask(qint64 id)
{
    const CalendarTask* task = m_dayTasks->task(id);
    if (!task)
        return;
    // The name is copied because the confirmation can be answered later, when the list may have
    // been replaced and the task pointer no longer holds.
    const QString name = task->name.value_or(QStringLiteral("Tâche"));
    // Reopening is written at once; completing asks first.
    if (task->isCompleted()) {
        runWrite(m_services.repository, HierarchyWrite::reopen(HierarchyLevel::Task, id, name), QStringLiteral("Tâche réouverte"),
                 WhileChanging::KeepContent);
        return;
    }
    askConfirmation(QStringLiteral("Terminer la tâche"), QStringLiteral("Marquer \"%1\" comme exécutée ?").arg(name),
                    QStringLiteral("Terminer"), kCompleteColor, [this, id, name] {
                        runWrite(m_services.repository, HierarchyWrite::complete(HierarchyLevel::Task, id, name),
                                 QStringLiteral("Tâche terminée"), WhileChanging::KeepContent);
                    });
}
