#pragma once

#include <QDateTime>

#include <chrono>

// Where the program reads "now". Tests hand in a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    // Microseconds since the Unix epoch, for the few stamps that show them.
    virtual qint64 nowUs() const { return nowMs() * 1000; }
    QDate today() const { return now().toLocalTime().date(); }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    qint64 nowUs() const override
    {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
};

class ManualClock : public Clock {
public:
    explicit ManualClock(QDateTime now = QDateTime(QDate(2025, 6, 15), QTime(10, 0))) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void set(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now;
};
