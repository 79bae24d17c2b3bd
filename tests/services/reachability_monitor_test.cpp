// The probes that tell when the server is back: paced 1 s, doubling to 30 s, and answered.

#include "services/reachability_monitor.h"
#include "support/manual_one_shot_timer.h"

#include <QNetworkInformation>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class ReachabilityMonitorTest : public QObject {
    Q_OBJECT

private slots:
    // First, while no monitor has been offline in this process.
    void theSystemsReachabilityIsWatchedOnlyOnceOffline()
    {
        ReachabilityMonitor monitor([](QObject*, std::function<void(bool)> done) { done(false); },
                                    std::make_unique<ManualOneShotTimer>());
        monitor.reportAnswered();
        QVERIFY(!QNetworkInformation::instance());
        monitor.reportUnreachable();
        if (QNetworkInformation::availableBackends().isEmpty())
            QSKIP("no reachability backend on this system");
        QVERIFY(QNetworkInformation::instance());
    }

    void probesBackOffFromOneSecondToThirtyAndStopOnceAnswered()
    {
        int probes = 0;
        bool answers = false;
        auto timer = std::make_unique<ManualOneShotTimer>();
        ManualOneShotTimer* clock = timer.get();
        ReachabilityMonitor monitor(
            [&](QObject*, std::function<void(bool)> done) {
                ++probes;
                done(answers);
            },
            std::move(timer));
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

    void aProbeAskedForRunsAtOnce()
    {
        int probes = 0;
        ReachabilityMonitor monitor(
            [&](QObject*, std::function<void(bool)> done) {
                ++probes;
                done(true);
            },
            std::make_unique<ManualOneShotTimer>());
        monitor.reportUnreachable();
        QCOMPARE(probes, 0);
        monitor.probeNow();
        QCOMPARE(probes, 1);
        QVERIFY(monitor.online());
    }
};

QTEST_GUILESS_MAIN(ReachabilityMonitorTest)
#include "reachability_monitor_test.moc"
