/*
 * Drives a date picker: the selected date, its bounds and the month grid that shows them. The
 * selection is computed on demand from the date the user moved to, else the initial date, else
 * today, and is then clamped to the bounds. Each accepted change ends in refresh(), which brings
 * the grid in line and emits changed.
 */
#include "widgets/date_picker_model.h"

#include "core/french_dates.h"

#include <algorithm>

DatePickerModel::DatePickerModel(QObject* parent)
    : QObject(parent),
      m_today(QDate::currentDate()),
      m_days(new MonthCalendarModel(MonthCalendarModel::Layout::SixWeeks, this))
{
    refresh();
}

void DatePickerModel::setInitialDate(const QDate& date)
{
    if (date == m_initial)
        return;
    m_initial = date;
    // A new initial date discards the user's own move, so the selection starts from it again.
    m_moved.reset();
    refresh();
}

void DatePickerModel::setMinimumDate(const QDate& date)
{
    if (date == m_minimum)
        return;
    // The moved date is kept as it is and clamped only when read, so widening the bounds again can
    // bring an earlier choice back.
    m_minimum = date;
    refresh();
}

void DatePickerModel::setMaximumDate(const QDate& date)
{
    if (date == m_maximum)
        return;
    m_maximum = date;
    refresh();
}

void DatePickerModel::setToday(const QDate& date)
{
    // Today stands in for a missing initial date, so it must stay valid.
    if (date == m_today || !date.isValid())
        return;
    m_today = date;
    refresh();
}

QDate DatePickerModel::lowerBound() const
{
    if (!m_minimum.isValid() || !m_initial.isValid())
        return m_minimum;
    // The bound stretches to take in the initial date: with a minimum of 10 March and an initial
    // date of 5 March, days from 5 March on can be chosen. An invalid minimum means no limit.
    return std::min(m_minimum, m_initial);
}

QDate DatePickerModel::upperBound() const
{
    if (!m_maximum.isValid() || !m_initial.isValid())
        return m_maximum;
    return std::max(m_maximum, m_initial);
}

QDate DatePickerModel::selectedDate() const
{
    return clamped(m_moved.value_or(startDate()));
}

int DatePickerModel::selectedIndex() const
{
    return m_days->selectedIndex();
}

QString DatePickerModel::selectedTitle() const
{
    return FrenchDates::capitalized(FrenchDates::format(selectedDate(), u"dddd d MMMM yyyy"));
}

QString DatePickerModel::monthTitle() const
{
    return FrenchDates::capitalized(FrenchDates::format(selectedDate(), u"MMMM yyyy"));
}

bool DatePickerModel::canShowPreviousMonth() const
{
    const QDate selected = selectedDate();
    const QDate lower = lowerBound();
    // Some day before this month must be allowed: with March shown, a bound of 1 March gives false
    // and one of 28 February gives true.
    return !lower.isValid() || lower < QDate(selected.year(), selected.month(), 1);
}

bool DatePickerModel::canShowNextMonth() const
{
    const QDate selected = selectedDate();
    const QDate upper = upperBound();
    return !upper.isValid() || upper > QDate(selected.year(), selected.month(), selected.daysInMonth());
}

QStringList DatePickerModel::weekdayLetters()
{
    return FrenchDates::weekdayLetters();
}

QStringList DatePickerModel::weekdayNames()
{
    return FrenchDates::weekdayNames();
}

void DatePickerModel::restart()
{
    m_moved.reset();
    refresh();
}

void DatePickerModel::moveDays(int days)
{
    moveTo(selectedDate().addDays(days));
}

void DatePickerModel::moveMonths(int months)
{
    // addMonths() shortens the day where needed, so 31 January plus one month gives the last day
    // of February. The bounds may then pull the result further.
    moveTo(selectedDate().addMonths(months));
}

void DatePickerModel::moveToToday()
{
    moveTo(m_today);
}

void DatePickerModel::choose(int row)
{
    const QDate date = m_days->dateAt(row);
    // A day outside the bounds is ignored here, whereas moveTo() alone would jump to the nearest
    // bound.
    if (date.isValid() && selectable(date))
        moveTo(date);
}

QDate DatePickerModel::startDate() const
{
    return m_initial.isValid() ? m_initial : m_today;
}

QDate DatePickerModel::clamped(const QDate& date) const
{
    const QDate lower = lowerBound();
    const QDate upper = upperBound();
    if (upper.isValid() && date > upper)
        return upper;
    if (lower.isValid() && date < lower)
        return lower;
    return date;
}

bool DatePickerModel::selectable(const QDate& date) const
{
    return clamped(date) == date;
}

void DatePickerModel::moveTo(const QDate& date)
{
    const QDate target = clamped(date);
    // Compared after clamping, so stepping past a bound already reached changes nothing and emits
    // nothing.
    if (target == selectedDate())
        return;
    m_moved = target;
    refresh();
}

void DatePickerModel::refresh()
{
    const QDate shown = selectedDate();
    m_days->setMonth(shown);
    m_days->setToday(m_today);
    m_days->setSelectableRange(lowerBound(), upperBound());
    m_days->setSelectedDate(shown);
    // Emitted last, because selectedIndex() is read from the grid and listeners need its new
    // value.
    emit changed();
}
