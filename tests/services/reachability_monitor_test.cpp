// The probes that tell when the server is back: paced 1 s, doubling to 30 s, sent at once when
// the system reports the network back, and answered.

#include "platform/network_reachability.h"
#include "services/reachability_monitor.h"
#include "support/manual_one_shot_timer.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A monitor whose probes are counted and answered as `answers` says, on a timer the test fires.
struct ProbedMonitor {
    int probes = 0;
    bool answers = false;
    ManualOneShotTimer* clock = nullptr;
    ReachabilityMonitor monitor;

    explicit ProbedMonitor(NetworkReachability* network = nullptr)
        : monitor(
              [this](QObject*, std::function<void(bool)> done) {
                  ++probes;
                  done(answers);
              },
              timer(), network)
    {
    }

private:
    std::unique_ptr<ManualOneShotTimer> timer()
    {
        auto made = std::make_unique<ManualOneShotTimer>();
        clock = made.get();
        return made;
    }
};

// A network that tells whether anyone listens to it.
class WatchedNetwork : public NetworkReachability {
public:
    bool listened() const { return isSignalConnected(QMetaMethod::fromSignal(&NetworkReachability::changed)); }
};

} // namespace

class ReachabilityMonitorTest : public QObject {
    Q_OBJECT

private slots:
    // Listening to the system's reachability loads Qt's backend for it: the monitor listens
    // only once the server has been out of reach.
    void listensToTheNetworkOnlyOnceOffline()
    {
        WatchedNetwork network;
        ReachabilityMonitor monitor([](QObject*, std::function<void(bool)> done) { done(false); },
                                    std::make_unique<ManualOneShotTimer>(), &network);
        monitor.reportAnswered();
        QVERIFY(!network.listened());
        monitor.reportUnreachable();
        QVERIFY(network.listened());
    }

    void probesBackOffFromOneSecondToThirtyAndStopOnceAnswered()
    {
        ProbedMonitor probed;
        auto& [probes, answers, clock, monitor] = probed;
        QSignalSpy changes(&monitor, &ReachabilityMonitor::onlineChanged);
        QVERIFY(monitor.online());

        monitor.reportUnreachable();
        QVERIFY(!monitor.online());
        QCOMPARE(changes.size(), 1);
        QList<std::chrono::milliseconds> waits;
        for (int i = 0; i < 8; ++i) {
            QVERIFY(clock->isActive());
            waits << *clock->interval();
            clock->fire();
        }
        QCOMPARE(waits, (QList<std::chrono::milliseconds>{1s, 2s, 4s, 8s, 16s, 30s, 30s, 30s}));
        QCOMPARE(probes, 8);
        // A second failure report while offline does not restart the pace.
        monitor.reportUnreachable();
        QCOMPARE(*clock->interval(), 30s);

        answers = true;
        clock->fire();
        QVERIFY(monitor.online());
        QVERIFY(!clock->isActive());
        QCOMPARE(changes.size(), 2);

        // Out of reach again: the pace starts over.
        monitor.reportUnreachable();
        QCOMPARE(*clock->interval(), 1s);
    }

    // The system's reachability signal probes at once, only while the server is out of reach
    // and only for a network there; the pace then goes on from where it was.
    void theNetworkReportedBackProbesAtOnce()
    {
        NetworkReachability network;
        ProbedMonitor probed(&network);
        auto& [probes, answers, clock, monitor] = probed;
        emit network.changed(true);
        QCOMPARE(probes, 0);

        monitor.reportUnreachable();
        emit network.changed(false);
        QCOMPARE(probes, 0);
        emit network.changed(true);
        QCOMPARE(probes, 1);
        QVERIFY(!monitor.online());
        QCOMPARE(*clock->interval(), 2s);

        answers = true;
        emit network.changed(true);
        QCOMPARE(probes, 2);
        QVERIFY(monitor.online());
        QVERIFY(!clock->isActive());
    }

    void aProbeAskedForRunsAtOnce()
    {
        ProbedMonitor probed;
        probed.answers = true;
        auto& [probes, answers, clock, monitor] = probed;
        monitor.reportUnreachable();
        QCOMPARE(probes, 0);
        monitor.probeNow();
        QCOMPARE(probes, 1);
        QVERIFY(monitor.online());
    }
};

QTEST_GUILESS_MAIN(ReachabilityMonitorTest)
#include "reachability_monitor_test.moc"
