/*
 * Checks date texts, writes them back and shifts a date by a number of days. Parsing is where
 * ranges are checked; the other ways to make a date take the numbers as given, so their callers
 * must pass a day that exists. Shifting goes through a count of days since 1970-01-01, which
 * leaves month ends and leap years to the two conversions.
 */
#include "calendar_date.h"

#include <cstdio>

namespace plenora::server {

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 and back (Howard Hinnant's civil calendar algorithms).
long long daysFromCivil(int year, int month, int day)
{
    // Years start in March here, so a leap day comes last: 2024-03-01 is day 0 of its year and
    // gives 5 * 146097 + 8766 - 719468 = 19783.
    year -= month <= 2 ? 1 : 0;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(long long days, int& year, int& month, int& day)
{
    days += 719468;
    // Division truncates towards zero, so negative counts are shifted first to round down.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    // The corrections take out leap days: day 1460 stays in year 3, where 1460 / 365 would give 4.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool readDigits(std::string_view text, int& value)
{
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::optional<CalendarDate> CalendarDate::parse(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(text.substr(0, 4), year) || !readDigits(text.substr(5, 2), month)
        || !readDigits(text.substr(8, 2), day))
        return std::nullopt;
    // The month is checked before daysInMonth uses it.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return CalendarDate(year, month, day);
}

CalendarDate CalendarDate::fromYmd(int year, int month, int day)
{
    return CalendarDate(year, month, day);
}

CalendarDate CalendarDate::addDays(int days) const
{
    int year = 0;
    int month = 0;
    int day = 0;
    civilFromDays(daysFromCivil(m_year, m_month, m_day) + days, year, month, day);
    return CalendarDate(year, month, day);
}

std::string CalendarDate::toString() const
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", m_year, m_month, m_day);
    return text;
}

} // namespace plenora::server
