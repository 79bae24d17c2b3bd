#include "services/reachability_monitor.h"

#include <QNetworkInformation>

#include <algorithm>

ReachabilityMonitor::ReachabilityMonitor(Probe probe, std::unique_ptr<OneShotTimer> timer, QObject* parent)
    : QObject(parent), m_probe(std::move(probe)), m_timer(std::move(timer))
{
    m_timer->setParent(this);
    connect(m_timer.get(), &OneShotTimer::timeout, this, &ReachabilityMonitor::probeNow);
}

void ReachabilityMonitor::watchSystemReachability()
{
    // The system's report only matters while offline, and its backend costs libraries and a
    // thread (GLib's, or a D-Bus connection): it is loaded the first time the server is out
    // of reach, not at start.
    if (m_watchingSystem)
        return;
    m_watchingSystem = true;
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (!m_online && reachability != QNetworkInformation::Reachability::Disconnected)
                    probeNow();
            });
}

void ReachabilityMonitor::reportUnreachable()
{
    if (!m_online)
        return;
    setOnline(false);
    m_timer->start(kFirstDelay);
    m_delay = kFirstDelay * 2;
}

void ReachabilityMonitor::reportAnswered()
{
    m_timer->stop();
    m_delay = kFirstDelay;
    setOnline(true);
}

void ReachabilityMonitor::probeNow()
{
    if (m_probing)
        return;
    m_probing = true;
    m_timer->stop();
    m_probe(this, [this](bool answered) {
        m_probing = false;
        if (answered) {
            reportAnswered();
            return;
        }
        setOnline(false);
        m_timer->start(m_delay);
        m_delay = std::min(m_delay * 2, kLongestDelay);
    });
}

void ReachabilityMonitor::setOnline(bool online)
{
    if (online == m_online)
        return;
    m_online = online;
    if (!online)
        watchSystemReachability();
    emit onlineChanged(online);
}
