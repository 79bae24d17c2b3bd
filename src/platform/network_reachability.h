#pragma once

#include <QObject>

// The system's word on whether the network is there, for the probes that tell when the
// server is back. This base never speaks on its own: SystemNetworkReachability relays Qt's
// reachability backend, and a test emits `changed` itself.
class NetworkReachability : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // `reachable` is false only when the system says there is no network at all.
    void changed(bool reachable);
};
