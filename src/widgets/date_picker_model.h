#pragma once

#include "core/month_calendar_model.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The state of the date picker: the chosen day, the range it may take, and the six weeks
// around it as the cells of a month calendar (`days`, Monday first, the neighbouring
// months' days included).
//
// The picker opens on `initialDate` (or on today, brought into the range, when there is
// none). An initial date outside [minimumDate, maximumDate] widens the range to include it,
// so that reopening an overdue date does not force a new one; an invalid bound is open.
// Every move keeps the chosen day within the widened range, and the month shown is always
// the chosen day's.
class DatePickerModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MonthCalendarModel* days READ days CONSTANT)
    Q_PROPERTY(QDate initialDate READ initialDate WRITE setInitialDate NOTIFY changed)
    Q_PROPERTY(QDate minimumDate READ minimumDate WRITE setMinimumDate NOTIFY changed)
    Q_PROPERTY(QDate maximumDate READ maximumDate WRITE setMaximumDate NOTIFY changed)
    // The current day, from the caller's clock.
    Q_PROPERTY(QDate today READ today WRITE setToday NOTIFY changed)
    // The range widened to include the initial date.
    Q_PROPERTY(QDate lowerBound READ lowerBound NOTIFY changed)
    Q_PROPERTY(QDate upperBound READ upperBound NOTIFY changed)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY changed)
    // The row of the chosen day.
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY changed)
    // "Mercredi 5 mars 2025" and "Mars 2025".
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY changed)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY changed)
    Q_PROPERTY(bool canShowPreviousMonth READ canShowPreviousMonth NOTIFY changed)
    Q_PROPERTY(bool canShowNextMonth READ canShowNextMonth NOTIFY changed)
    // The column headers ("L" … "D") and their names for screen readers ("lundi" …).
    Q_PROPERTY(QStringList weekdayLetters READ weekdayLetters CONSTANT)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames CONSTANT)

public:
    explicit DatePickerModel(QObject* parent = nullptr);

    MonthCalendarModel* days() const { return m_days; }

    QDate initialDate() const { return m_initial; }
    void setInitialDate(const QDate& date);
    QDate minimumDate() const { return m_minimum; }
    void setMinimumDate(const QDate& date);
    QDate maximumDate() const { return m_maximum; }
    void setMaximumDate(const QDate& date);
    QDate today() const { return m_today; }
    void setToday(const QDate& date);

    QDate lowerBound() const;
    QDate upperBound() const;
    QDate selectedDate() const;
    int selectedIndex() const;
    QString selectedTitle() const;
    QString monthTitle() const;
    bool canShowPreviousMonth() const;
    bool canShowNextMonth() const;
    static QStringList weekdayLetters();
    static QStringList weekdayNames();

    // Back to the day the picker opens on, forgetting every move.
    Q_INVOKABLE void restart();
    // By `days` (arrow keys: ±1, ±7), stopping at the ends of the range.
    Q_INVOKABLE void moveDays(int days);
    // By `months` (Page Up / Down, the month buttons), keeping the day of the month where
    // that month has it, else its last day, and stopping at the ends of the range.
    Q_INVOKABLE void moveMonths(int months);
    // To today, brought into the range.
    Q_INVOKABLE void moveToToday();
    // To the day of the cell at `row`, when it may be chosen.
    Q_INVOKABLE void choose(int row);

signals:
    void changed();

private:
    QDate startDate() const;
    QDate clamped(const QDate& date) const;
    bool selectable(const QDate& date) const;
    void moveTo(const QDate& date);
    // Shows the chosen day's month, today and the range in the cells, and tells the views.
    void refresh();

    QDate m_initial;
    QDate m_minimum;
    QDate m_maximum;
    QDate m_today;
    // Where the moves have led; none until the first move after a (re)start.
    std::optional<QDate> m_moved;
    MonthCalendarModel* m_days;
};
