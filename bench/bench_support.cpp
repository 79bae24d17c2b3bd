/*
 * Pumps Qt's event loop until a condition holds, and gives hand-timed benchmarks a common report
 * format and a common main routine.
 */
#include "bench_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <vector>

namespace {

double minimum(const std::vector<double>& values)
{
    // Needs at least one value, as there is nothing to dereference in an empty list.
    return *std::min_element(values.begin(), values.end());
}

double maximum(const std::vector<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

} // namespace

bool BenchSupport::waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is tested before the limit, so one that already holds gives true even with a
    // limit of 0.
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    return true;
}

void BenchSupport::reportSpread(benchmark::internal::Benchmark* bench)
{
    bench->UseManualTime()
        ->Repetitions(9)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMillisecond);
}

int BenchSupport::runInGuiApplication(int argc, char** argv)
{
    // Has to precede the application object, which reads the variable when constructed. An empty
    // value counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
