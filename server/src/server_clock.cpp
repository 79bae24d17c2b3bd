/*
 * Formats instants as UTC text and implements both clocks, one reading the operating system and
 * one set by hand. The instant and the calendar day are separate readings, so around midnight a
 * UTC timestamp and the local today() can name different days.
 */
#include "server_clock.h"

#include <cstdio>
#include <ctime>

namespace plenora::server {

std::string ServerClock::timestamp() const
{
    return timestamp(now());
}

std::string ServerClock::timestamp(std::chrono::system_clock::time_point moment)
{
    using namespace std::chrono;
    const auto instant = time_point_cast<milliseconds>(moment);
    // floor rounds towards the past, so an instant before 1970 still leaves a time of day that is
    // not negative: -1 ms becomes 1969-12-31 and 23:59:59.999.
    const auto day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss time{instant - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<int>(time.subseconds().count()));
    return text;
}

std::chrono::system_clock::time_point SystemServerClock::now() const
{
    return std::chrono::system_clock::now();
}

CalendarDate SystemServerClock::today() const
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    // std::tm counts years from 1900 and months from 0: March 2025 arrives as 125 and 2.
    return CalendarDate::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

FixedServerClock::FixedServerClock(std::chrono::system_clock::time_point now, CalendarDate today)
    : m_now(now), m_today(today)
{
}

std::chrono::system_clock::time_point FixedServerClock::now() const
{
    std::lock_guard lock(m_mutex);
    return m_now;
}

CalendarDate FixedServerClock::today() const
{
    std::lock_guard lock(m_mutex);
    return m_today;
}

void FixedServerClock::setToday(CalendarDate today)
{
    std::lock_guard lock(m_mutex);
    m_today = today;
}

void FixedServerClock::advance(std::chrono::milliseconds step)
{
    std::lock_guard lock(m_mutex);
    // Moves the instant alone; m_today stays until setToday, even when the step crosses midnight.
    m_now += step;
}

} // namespace plenora::server
