#include "core/theme/app_theme.h"
#include "core/theme/dynamic_scheme.h"
#include "core/theme/hct.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {
// The eight swatches of the theme settings page.
constexpr std::array<material::Argb, 8> kSeeds{0xFF0052CC, 0xFF6554C0, 0xFF00B8D9, 0xFF36B37E,
                                               0xFFFF5630, 0xFFFFAB00, 0xFFE91E63, 0xFF9C27B0};

// Every role of a tonal-spot scheme from a seed colour, light or dark.
void tonalSpotScheme(benchmark::State& state)
{
    const bool dark = state.range(0) != 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const material::ColorScheme scheme =
            material::DynamicScheme::tonalSpot(kSeeds[i++ % kSeeds.size()], dark).colorScheme();
        benchmark::DoNotOptimize(scheme);
    }
}
BENCHMARK(tonalSpotScheme)->Arg(0)->Arg(1)->ArgName("dark")->Unit(benchmark::kMicrosecond);

// The whole window theme of an appearance record, as on every change of appearance.
void toThemeData(benchmark::State& state)
{
    AppTheme theme;
    std::size_t i = 0;
    for (auto _ : state) {
        theme.primaryColorValue = kSeeds[i % kSeeds.size()];
        theme.isDarkMode = (i++ / kSeeds.size()) % 2 == 1;
        const ThemeData data = theme.toThemeData();
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(toThemeData)->Unit(benchmark::kMicrosecond);

// One HCT to sRGB solve: in gamut, and out of gamut (bisection to the boundary).
void hctSolve(benchmark::State& state)
{
    const double chroma = double(state.range(0));
    double hue = 0.0;
    for (auto _ : state) {
        hue = hue >= 359.0 ? 0.0 : hue + 7.0;
        benchmark::DoNotOptimize(material::Hct::from(hue, chroma, 50.0).toArgb());
    }
}
BENCHMARK(hctSolve)->Arg(16)->Arg(150)->ArgName("chroma")->Unit(benchmark::kNanosecond);
} // namespace

BENCHMARK_MAIN();
