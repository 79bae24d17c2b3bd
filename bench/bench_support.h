#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// What the benchmarks timed by hand over Qt's event loop share.
namespace BenchSupport {

// Runs the event loop until `done` holds; false once `timeoutMs` have gone by.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 30'000);

// Nine repetitions of times taken by hand, printed in milliseconds as their mean and median
// and their spread (standard deviation, minimum, maximum) only. For `->Apply(...)`; a later `->Repetitions()`
// sets another count.
void reportSpread(benchmark::internal::Benchmark* bench);

// Runs the benchmarks the command line names inside a QGuiApplication, on the offscreen
// platform unless QT_QPA_PLATFORM names another; what `main` returns.
int runInGuiApplication(int argc, char** argv);

} // namespace BenchSupport
