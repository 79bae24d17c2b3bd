/*
 * Splits a long wait into timer steps of at most a day; each tick either reports the timeout or
 * arms the next step for the time that remains.
 */
#include "core/system_one_shot_timer.h"

#include <algorithm>

namespace {
// Well under QTimer's limit of INT_MAX milliseconds (about 24.8 days).
constexpr qint64 kLongestStepMs = 24LL * 60 * 60 * 1000;
} // namespace

SystemOneShotTimer::SystemOneShotTimer(QObject* parent) : OneShotTimer(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A coarse timer may fire slightly early, so the deadline decides, not the tick.
        if (m_deadline.hasExpired())
            emit timeout();
        else
            arm();
    });
}

void SystemOneShotTimer::start(std::chrono::milliseconds interval)
{
    // Negative intervals become 0, since QDeadlineTimer takes -1 as forever.
    m_deadline = QDeadlineTimer(std::max<qint64>(0, interval.count()));
    arm();
}

void SystemOneShotTimer::stop()
{
    m_timer.stop();
}

bool SystemOneShotTimer::isActive() const
{
    return m_timer.isActive();
}

void SystemOneShotTimer::arm()
{
    m_timer.start(static_cast<int>(std::clamp<qint64>(m_deadline.remainingTime(), 0, kLongestStepMs)));
}
