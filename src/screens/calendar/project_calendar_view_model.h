#pragma once

#include "screens/calendar/day_task_list_model.h"
#include "core/month_calendar_model.h"
#include "screens/common/page_view_model.h"
#include "services/calendar_task.h"

class Clock;
class HierarchyRepository;
class ProjectApiService;
class ToastService;

// The calendar page: one month of tasks by due date, fetched with one request for its first
// to last day, and the tasks of the selected day, which can be completed (after a
// confirmation) or reopened. Only the reply for the month on screen is applied: after two
// quick month changes the older month's reply is dropped. Keys: arrows move the selected day
// (into the neighbouring month when they leave this one), Page Up / Down change month,
// Home returns to today.
class ProjectCalendarViewModel : public PageViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MonthCalendarModel* days READ days CONSTANT)
    Q_PROPERTY(DayTaskListModel* dayTasks READ dayTasks CONSTANT)
    // "décembre 2026".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // "mardi 15 décembre" and "2 tâche(s)".
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY selectionChanged)

public:
    struct Services {
        ProjectApiService* api = nullptr;
        HierarchyRepository* repository = nullptr;
        ToastService* toasts = nullptr;
        const Clock* clock = nullptr;
    };

    explicit ProjectCalendarViewModel(QObject* parent = nullptr);
    ProjectCalendarViewModel(Services services, QObject* parent = nullptr);
    void setServices(Services services);

    MonthCalendarModel* days() const { return m_days; }
    DayTaskListModel* dayTasks() const { return m_dayTasks; }
    QDate month() const { return m_days->month(); }
    QString monthTitle() const;
    bool hasSelection() const { return m_days->selectedDate().isValid(); }
    QDate selectedDate() const { return m_days->selectedDate(); }
    QString selectedTitle() const;
    QString countText() const;

    // Another month: the selection is forgotten and the month is fetched.
    Q_INVOKABLE void previousMonth() { changeMonth(-1); }
    Q_INVOKABLE void nextMonth() { changeMonth(1); }
    Q_INVOKABLE void changeMonth(int months);
    // Selects the day of a cell; an empty cell does nothing.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void moveDays(int days);
    Q_INVOKABLE void goToToday();
    // Completes a pending task of the selected day after a confirmation, or reopens a
    // completed one at once; the month is fetched again once the server agreed.
    Q_INVOKABLE void toggleTask(qint64 id);

signals:
    void monthChanged();
    void selectionChanged();
    // Another day was chosen (not the same one reloaded): its list starts at the top.
    void daySelected();

protected:
    void load() override;

private:
    QDate today() const;
    void showMonth(const QDate& day);
    void select(const QDate& date);
    void applyTasks(TasksByDay tasks);

    Services m_services;
    MonthCalendarModel* m_days;
    DayTaskListModel* m_dayTasks;
    TasksByDay m_tasksByDay;
};
