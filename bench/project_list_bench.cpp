// The project list with 10,000 projects: what one keystroke in the search field costs
// (filtering and sorting the whole list and updating the ten rows shown; goal: 8 ms median),
// and a change of the sort key.
#include "screens/dashboard/project_list_model.h"

#include <benchmark/benchmark.h>

namespace {

QList<HierarchyItem> projects(int count)
{
    QList<HierarchyItem> items;
    items.reserve(count);
    for (int i = 1; i <= count; ++i) {
        HierarchyItem item;
        item.id = i;
        item.name = QStringLiteral("Projet numéro %1").arg(i);
        item.description = QStringLiteral("Refonte complète du site et des supports de communication %1").arg(i % 97);
        item.progress = (i * 37) % 101;
        item.createdAt = QStringLiteral("2025-06-%1T10:00:00.000Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        item.childCount = 3;
        items.append(item);
    }
    return items;
}

// Types "numéro 12" one key at a time, then erases it, under each sort key.
void typing(benchmark::State& state)
{
    ProjectListModel model;
    model.setProjects(projects(10'000));
    model.setSortKey(static_cast<ProjectListModel::SortKey>(state.range(0)));
    const QString typed = QStringLiteral("numéro 12");
    int keystrokes = 0;
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length, ++keystrokes)
            model.setSearchText(typed.left(length));
        for (qsizetype length = typed.size() - 1; length >= 0; --length, ++keystrokes)
            model.setSearchText(typed.left(length));
    }
    state.counters["per_keystroke_ms"] =
        benchmark::Counter(keystrokes / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void sorting(benchmark::State& state)
{
    ProjectListModel model;
    model.setProjects(projects(10'000));
    int flips = 0;
    for (auto _ : state) {
        model.setSortKey(ProjectListModel::SortKey::Name);
        model.setSortKey(ProjectListModel::SortKey::Progress);
        model.setSortKey(ProjectListModel::SortKey::Date);
        flips += 3;
    }
    state.counters["per_sort_ms"] =
        benchmark::Counter(flips / 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(typing)->Name("projects_10000/typing_sorted_by")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(sorting)->Name("projects_10000/change_sort")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
