#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

// What the frame benchmarks measure: how long the UI thread is kept from its event loop.
namespace FrameProbe {

// Runs the event loop for `ms` milliseconds.
void run(int ms);

// Runs the event loop until `done` holds; false after `timeoutMs` without it.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 30'000);

// The longest time the UI thread is kept from its event loop while `act` runs and until
// `finished` holds, then for `tail` ms more: a 1 ms probe timer notes each time the loop is
// free; no frame can be shown between two such moments. Aborts if `finished` never holds.
double longestFrameOf(
    const std::function<void()>& act, const std::function<bool()>& finished = [] { return true; }, int tail = 300);

// The longest and the median of the samples, as the benchmark's counters
// ("<prefix>longest_frame_ms", "<prefix>median_longest_frame_ms").
void report(benchmark::State& state, std::vector<double> longest, const std::string& prefix = {});

} // namespace FrameProbe
