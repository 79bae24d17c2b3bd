#pragma once

#include <QObject>

#include <chrono>

// A one-shot timer, also for long waits (minutes up to a year, beyond QTimer's range).
// The session's inactivity lock and the toasts use it; tests hand in a timer they fire by hand.
class OneShotTimer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Starts (or restarts) the timer: timeout() is emitted once, `interval` from now.
    virtual void start(std::chrono::milliseconds interval) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void timeout();
};
