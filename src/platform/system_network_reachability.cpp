/*
 * Turns the reachability levels Qt reports into the yes-or-no changed signal, with one
 * subscription however many listeners connect.
 */
#include "platform/system_network_reachability.h"

#include <QMetaMethod>
#include <QNetworkInformation>

void SystemNetworkReachability::connectNotify(const QMetaMethod& signal)
{
    if (m_watching || signal != QMetaMethod::fromSignal(&NetworkReachability::changed))
        return;
    // Set before loading, so a failed load is not tried again.
    m_watching = true;
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                // Every level but Disconnected counts as reachable, Unknown included.
                emit changed(reachability != QNetworkInformation::Reachability::Disconnected);
            });
}
