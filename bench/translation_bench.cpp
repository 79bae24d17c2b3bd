// Cost of one label lookup, and proof that it allocates nothing: the global allocation
// functions are replaced in this binary so every heap allocation inside the timed loop
// is counted and reported as the "allocs" counter (allocations per lookup).
#include "services/translation_service.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

using namespace Qt::StringLiterals;

// Runs `lookup` in the timed loop and reports the allocations it made per call.
template <typename Lookup>
void measure(benchmark::State& state, const char* language, Lookup lookup)
{
    TranslationService service;
    service.setCurrentLanguage(QString::fromLatin1(language));
    benchmark::DoNotOptimize(lookup(service)); // builds the key index before timing
    const long long before = g_allocations.load();
    for (auto _ : state)
        benchmark::DoNotOptimize(lookup(service));
    const long long allocations = g_allocations.load() - before;
    state.counters["allocs"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_KnownKeyWithFallback(benchmark::State& state)
{
    const QString fallback = u"Niveaux d'exécution"_s;
    measure(state, "fr", [&](const TranslationService& s) { return s.t(u"execution_levels", fallback); });
}

void BM_KnownKeyEnglish(benchmark::State& state)
{
    measure(state, "en", [](const TranslationService& s) { return s.t(u"language_change_info"); });
}

void BM_MissingKeyWithFallback(benchmark::State& state)
{
    const QString fallback = u"Gérez vos projets avec efficacité"_s;
    measure(state, "en", [&](const TranslationService& s) { return s.t(u"app_slogan", fallback); });
}

void BM_UnknownLanguage(benchmark::State& state)
{
    measure(state, "de", [](const TranslationService& s) { return s.t(u"cancel"); });
}

// A key held in a QString built at run time, as a view model would pass it.
void BM_RuntimeKey(benchmark::State& state)
{
    const QString key = QString::fromLatin1("search_project_hint");
    measure(state, "fr", [&](const TranslationService& s) { return s.t(key); });
}

} // namespace

BENCHMARK(BM_KnownKeyWithFallback);
BENCHMARK(BM_KnownKeyEnglish);
BENCHMARK(BM_MissingKeyWithFallback);
BENCHMARK(BM_UnknownLanguage);
BENCHMARK(BM_RuntimeKey);
BENCHMARK_MAIN();
