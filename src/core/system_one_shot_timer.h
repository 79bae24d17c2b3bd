#pragma once

#include "core/one_shot_timer.h"

#include <QDeadlineTimer>
#include <QTimer>

// The real OneShotTimer: a QTimer re-armed in steps no longer than QTimer allows until the
// monotonic deadline has passed.
class SystemOneShotTimer : public OneShotTimer {
    Q_OBJECT

public:
    explicit SystemOneShotTimer(QObject* parent = nullptr);

    void start(std::chrono::milliseconds interval) override;
    void stop() override;
    bool isActive() const override;

private:
    void arm();

    QTimer m_timer;
    QDeadlineTimer m_deadline;
};
