#pragma once

#include "core/month_grid.h"

#include <QAbstractListModel>
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// What a calendar marks on a day: how many tasks are due, and whether some are still to do
// and some done.
struct DayMarks {
    int count = 0;
    bool pending = false;
    bool completed = false;
};

// The cells of a month calendar, one row per cell from Monday, for every calendar of the
// application: the whole weeks the month touches (four to six rows, the neighbouring months'
// days included), always six weeks where only the month's own days are shown, or always six
// weeks with the neighbours' days (the date picker). Each cell knows whether it is today, the
// selected day or a day that may be chosen, and what its tasks are; selecting a day, marking
// days or changing the range changes only the cells concerned, so a view redraws just those.
class MonthCalendarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each calendar owns its cells.")
    Q_PROPERTY(int weekCount READ weekCount NOTIFY monthChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    // The column headers "Lun" … "Dim", and their names for screen readers.
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels CONSTANT)
    Q_PROPERTY(QStringList weekdayNames READ weekdayNames CONSTANT)

public:
    enum class Layout { WholeWeeks, SixWeeksOwnDays, SixWeeks };

    enum Role {
        DayNumberRole = Qt::UserRole + 1, // 0 for a cell without a day
        HasDayRole,
        InMonthRole,
        IsTodayRole,
        IsSelectedRole,
        TaskCountRole,
        HasPendingRole,
        HasCompletedRole,
        AccessibleNameRole,
        SelectableRole, // a shown day within the range
    };

    explicit MonthCalendarModel(Layout layout, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The first day of the month shown.
    QDate month() const { return m_month; }
    // Shows the month of `day`.
    void setMonth(const QDate& day);
    void setToday(const QDate& today);
    QDate today() const { return m_today; }
    // An invalid date selects nothing.
    void setSelectedDate(const QDate& date);
    QDate selectedDate() const { return m_selected; }
    void setMarks(QHash<QDate, DayMarks> marks);
    // The days that may be chosen, bounds included; an invalid bound is open.
    void setSelectableRange(const QDate& lower, const QDate& upper);

    int weekCount() const { return static_cast<int>(m_cells.size() / 7); }
    // The row of the selected day; -1 when it is not shown.
    int selectedIndex() const { return indexOf(m_selected); }
    // The day of a row; invalid for a row without a day.
    QDate dateAt(int row) const;
    int indexOf(const QDate& date) const;

    static QStringList weekdayLabels();
    static QStringList weekdayNames();
    // "15 décembre 2026, 2 tâches".
    static QString accessibleName(const QDate& date, int taskCount);

signals:
    void monthChanged();
    void selectionChanged();

private:
    bool shows(const MonthGrid::Cell& cell) const;
    bool selectable(const MonthGrid::Cell& cell) const;
    void changedEverywhere(const QList<int>& roles);
    void changedAt(int row, const QList<int>& roles);

    Layout m_layout;
    QDate m_month;
    QDate m_today;
    QDate m_selected;
    QDate m_lower;
    QDate m_upper;
    QHash<QDate, DayMarks> m_marks;
    QList<MonthGrid::Cell> m_cells;
};
