/*
 * Tracks whether the server is in reach and, while it is not, probes it on a one-shot timer with
 * growing delays. The timer, a returning network and direct calls all end in probeNow(), whose
 * answer either stops the cycle or arms the next wait.
 */
#include "services/reachability_monitor.h"

#include "platform/network_reachability.h"

#include <algorithm>

ReachabilityMonitor::ReachabilityMonitor(Probe probe, std::unique_ptr<OneShotTimer> timer, NetworkReachability* network,
                                         QObject* parent)
    : QObject(parent), m_probe(std::move(probe)), m_timer(std::move(timer)), m_network(network)
{
    m_timer->setParent(this);
    connect(m_timer.get(), &OneShotTimer::timeout, this, &ReachabilityMonitor::probeNow);
}

void ReachabilityMonitor::watchNetwork()
{
    // The system's word only matters while offline, and asking for it loads Qt's backend
    // (GLib's or NetworkManager's, with their libraries and threads): not before the server
    // is first out of reach.
    if (!m_network || m_watchingNetwork)
        return;
    m_watchingNetwork = true;
    connect(m_network, &NetworkReachability::changed, this, [this](bool reachable) {
        if (!m_online && reachable)
            probeNow();
    });
}

void ReachabilityMonitor::reportUnreachable()
{
    if (!m_online)
        return;
    setOnline(false);
    m_timer->start(kFirstDelay);
    // m_delay holds the wait after the one just armed: the timer runs 1 s while 2 s is stored, so
    // failed probes then arm 2, 4, 8, 16 and 30 s.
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
    // Stored before the signal, so a slot that calls online() reads the new state.
    m_online = online;
    if (!online)
        watchNetwork();
    emit onlineChanged(online);
}
