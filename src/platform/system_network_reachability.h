#pragma once

#include "platform/network_reachability.h"

// The reachability Qt's network information backend reports, where the platform has one
// (NetworkManager on Linux); where it has none, nothing is ever reported. The backend is
// loaded when something first listens, not at start-up.
class SystemNetworkReachability : public NetworkReachability {
    Q_OBJECT

public:
    using NetworkReachability::NetworkReachability;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    bool m_watching = false;
};
