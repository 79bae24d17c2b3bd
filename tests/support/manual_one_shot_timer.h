#pragma once

#include "core/one_shot_timer.h"

#include <optional>

// A OneShotTimer that a test fires by hand; it remembers the interval it was started with.
class ManualOneShotTimer : public OneShotTimer {
    Q_OBJECT

public:
    using OneShotTimer::OneShotTimer;

    void start(std::chrono::milliseconds interval) override
    {
        m_interval = interval;
        m_active = true;
        ++m_starts;
    }
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }

    std::optional<std::chrono::milliseconds> interval() const { return m_interval; }
    int starts() const { return m_starts; }
    // Expires the running timer, as if its interval had passed.
    void fire()
    {
        if (!m_active)
            return;
        m_active = false;
        emit timeout();
    }

private:
    std::optional<std::chrono::milliseconds> m_interval;
    bool m_active = false;
    int m_starts = 0;
};
