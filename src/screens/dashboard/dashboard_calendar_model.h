#pragma once

#include "core/gadget_list_model.h"
#include "core/month_calendar_model.h"
#include "screens/dashboard/calendar_day_task_row.h"
#include "services/calendar_task.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The month calendar of the dashboard: it marks the days of the upcoming tasks the dashboard
// fetched and lists the selected day's tasks. It fetches nothing; a month outside the
// server's upcoming window shows no marks. Keys: arrows move the selected day (the month
// follows it), Page Up / Down show the neighbouring months, Home returns to today.
class DashboardCalendarModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The dashboard owns its calendar.")
    Q_PROPERTY(MonthCalendarModel* days READ days CONSTANT)
    // "Décembre 2026".
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY monthChanged)
    // "15 décembre".
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectionChanged)
    // The selected day's tasks, rows of CalendarDayTaskRow. Another day replaces the list
    // whole (a view starts again at its first row); new tasks for the same day change only
    // the rows that differ, so a view keeps its place.
    Q_PROPERTY(GadgetListModel* selectedTasks READ selectedTasks CONSTANT)

public:
    explicit DashboardCalendarModel(QObject* parent = nullptr);

    MonthCalendarModel* days() const { return m_days; }
    QString monthTitle() const;
    QString selectedTitle() const;
    GadgetListModel* selectedTasks() const { return m_selectedTasks; }
    QDate selectedDate() const { return m_days->selectedDate(); }

    // A calendar drawn anew: today's month, today selected, these tasks marked.
    void restart(const QList<CalendarTask>& tasks, const QDate& today);
    // New tasks on the calendar as it is: the month shown and the selected day stay.
    void updateTasks(const QList<CalendarTask>& tasks);

    Q_INVOKABLE void showPreviousMonth() { showMonths(-1); }
    Q_INVOKABLE void showNextMonth() { showMonths(1); }
    // Shows the month `months` away; the selected day stays.
    Q_INVOKABLE void showMonths(int months);
    // Selects the day of a cell, a neighbouring month's too; the month shown stays.
    Q_INVOKABLE void choose(int row);
    Q_INVOKABLE void moveDays(int days);
    Q_INVOKABLE void goToToday();

signals:
    void monthChanged();
    void selectionChanged();

private:
    void select(const QDate& date);
    void markTasks(const QList<CalendarTask>& tasks);
    // The selected day's tasks, as rows.
    QList<CalendarDayTaskRow> selectedRows() const;

    MonthCalendarModel* m_days;
    TasksByDay m_tasksByDay;
    GadgetListModel* m_selectedTasks;
};
