#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plenora::server {

// A day of the proleptic Gregorian calendar, written "yyyy-MM-dd" on the wire and in the
// store, so that comparing the texts compares the days.
class CalendarDate {
public:
    // Accepts exactly four-digit year, two-digit month and day of a date that exists
    // ("2025-02-30" and "2025-2-3" are refused).
    static std::optional<CalendarDate> parse(std::string_view text);
    static CalendarDate fromYmd(int year, int month, int day);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }

    CalendarDate addDays(int days) const;
    std::string toString() const;

    auto operator<=>(const CalendarDate&) const = default;

private:
    CalendarDate(int year, int month, int day) : m_year(year), m_month(month), m_day(day) {}

    int m_year = 1970;
    int m_month = 1;
    int m_day = 1;
};

} // namespace plenora::server
