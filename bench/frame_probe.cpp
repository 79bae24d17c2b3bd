/*
 * Measures how long the thread is kept from its event loop by timing the gaps between timeouts of
 * a 1 ms timer. The waiting functions spin nested event loops, so they need an application object
 * and let other events run meanwhile. Benchmarks collect one longest gap per sample and hand the
 * list to the reporting function, which needs at least one sample.
 */
#include "frame_probe.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>

#include <algorithm>

namespace FrameProbe {

void run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        run(2);
    }
    return true;
}

double longestFrameOf(const std::function<void()>& act, const std::function<bool()>& finished, int tail)
{
    QElapsedTimer clock;
    double lastFree = 0;
    double longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        longest = std::max(longest, now - lastFree);
        lastFree = now;
    });
    clock.start();
    probe.start();
    act();
    if (!waitFor(finished))
        qFatal("the change did not finish");
    // When `finished` holds at once, waitFor() never enters the loop. This run then delivers the
    // first timeout, which records the time act() took.
    run(tail);
    probe.stop();
    return longest;
}

void report(benchmark::State& state, std::vector<double> longest, const std::string& prefix)
{
    std::sort(longest.begin(), longest.end());
    state.counters[prefix + "longest_frame_ms"] = longest.back();
    // With ten samples this is index 5, the sixth smallest.
    state.counters[prefix + "median_longest_frame_ms"] = longest[longest.size() / 2];
}

// Nothing happening: what the machine itself adds (timer slack, other processes), to read
// the other figures against. Every frame benchmark that links the probe reports it.
void idleBaseline(benchmark::State& state)
{
    std::vector<double> longest;
    for (auto _ : state) {
        const double ms = longestFrameOf([] {});
        state.SetIterationTime(ms / 1000.0);
        longest.push_back(ms);
    }
    report(state, longest);
}
BENCHMARK(idleBaseline)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace FrameProbe
