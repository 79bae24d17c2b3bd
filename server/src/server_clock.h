#pragma once

#include "calendar_date.h"

#include <chrono>
#include <mutex>
#include <string>

namespace plenora::server {

// Where the server reads the time: timestamps of records, and "today" for overdue and
// upcoming tasks. Tests hand in a FixedServerClock.
class ServerClock {
public:
    virtual ~ServerClock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
    // The calendar day of the machine's local time zone: the day its user lives in.
    virtual CalendarDate today() const = 0;

    // now() in ISO 8601 UTC with milliseconds, e.g. "2025-03-05T14:03:07.123Z".
    std::string timestamp() const;
    // Any instant in that form; such texts sort in the order of their instants.
    static std::string timestamp(std::chrono::system_clock::time_point instant);
};

class SystemServerClock : public ServerClock {
public:
    std::chrono::system_clock::time_point now() const override;
    CalendarDate today() const override;
};

class FixedServerClock : public ServerClock {
public:
    FixedServerClock(std::chrono::system_clock::time_point now, CalendarDate today);

    std::chrono::system_clock::time_point now() const override;
    CalendarDate today() const override;
    void setToday(CalendarDate today);
    void advance(std::chrono::milliseconds step);

private:
    mutable std::mutex m_mutex;
    std::chrono::system_clock::time_point m_now;
    CalendarDate m_today;
};

} // namespace plenora::server
