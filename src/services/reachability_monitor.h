#pragma once

#include "core/one_shot_timer.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

// Tells when the server is back after a request found it out of reach: it asks the server's
// health route 1 s later, then after twice as long each time up to 30 s, and at once when
// `network` (the system's reachability, where Qt has a backend for it) reports the network
// there; `network` is first listened to when the server is first out of reach.
class NetworkReachability;

class ReachabilityMonitor : public QObject {
    Q_OBJECT

public:
    // Asks the server whether it answers; completes on this thread.
    using Probe = std::function<void(QObject* context, std::function<void(bool answered)> done)>;

    static constexpr std::chrono::milliseconds kFirstDelay{1000};
    static constexpr std::chrono::milliseconds kLongestDelay{30'000};

    // Without `network`, only the probes' pace and the reports tell.
    ReachabilityMonitor(Probe probe, std::unique_ptr<OneShotTimer> timer, NetworkReachability* network = nullptr,
                        QObject* parent = nullptr);

    bool online() const { return m_online; }
    // The delay before the next probe, while offline.
    std::chrono::milliseconds nextDelay() const { return m_delay; }
    // A request found the server out of reach: probing starts.
    void reportUnreachable();
    // A request was answered: the server is there.
    void reportAnswered();
    // Probes now (the network came back, the user asked to retry).
    void probeNow();

signals:
    void onlineChanged(bool online);

private:
    void setOnline(bool online);
    void watchNetwork();

    Probe m_probe;
    std::unique_ptr<OneShotTimer> m_timer;
    QPointer<NetworkReachability> m_network;
    bool m_watchingNetwork = false;
    bool m_online = true;
    bool m_probing = false;
    std::chrono::milliseconds m_delay = kFirstDelay;
};
