// The checked tree picker with 5,000 goods groups in four levels (1 root, 10 business areas, 100
// main groups, 1,000 sub groups, 3,889 goods groups), offscreen: LoadFrom with the first paint,
// and checking the root, which checks every node below it.

#include "gui/blocks/pickers/CheckTreeSelFr.h"

#include <QApplication>
#include <QStandardItem>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>
#include <optional>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGroups = 5000;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Parents before children: level by level, each node under the node of the level above whose
// number it divides into.
std::unique_ptr<MemTable> Groups()
{
    // Ids carry a different offset per level (1, 100, 1000, 10000, 100000), so the ranges never
    // overlap and a parent id can be computed instead of looked up.
    auto t = std::make_unique<MemTable>();
    t->AddField(QStringLiteral("name"), FieldType::String);
    t->AddField(QStringLiteral("id"), FieldType::Integer);
    t->AddField(QStringLiteral("parent"), FieldType::Integer);
    t->BeginLoad();
    auto add = [&](int id, std::optional<int> parent, const QString &name) {
        t->Field(0).Column().AppendString(name);
        t->Field(1).Column().AppendInteger(id);
        // Only the root passes no parent; its null marks the top of the tree.
        if (parent)
            t->Field(2).Column().AppendInteger(*parent);
        else
            t->Field(2).Column().AppendNull();
    };
    add(1, std::nullopt, QStringLiteral("Alle Warengruppen"));
    // Starts at 1 for the root already added, and stands at 1 + 10 + 100 + 1,000 = 1,111 when the
    // last loop begins.
    int count = 1;
    for (int gb = 0; gb < 10; ++gb, ++count)
        add(100 + gb, 1, QStringLiteral("Geschäftsbereich %1").arg(gb + 1));
    for (int og = 0; og < 100; ++og, ++count)
        add(1000 + og, 100 + og / 10, QStringLiteral("Obergruppe %1").arg(og + 1));
    for (int ug = 0; ug < 1000; ++ug, ++count)
        add(10000 + ug, 1000 + ug / 10, QStringLiteral("Untergruppe %1").arg(ug + 1));
    // Fills up to kGroups, so 3,889 leaves. The modulo deals them out in turn: wg 0 and wg 1000
    // both go under 10000, and every sub group gets three or four, so none is itself a leaf.
    for (int wg = 0; count < kGroups; ++wg, ++count)
        add(100000 + wg, 10000 + wg % 1000, QStringLiteral("Warengruppe %1").arg(wg + 1));
    t->EndLoad();
    return t;
}

void BM_CheckTreeLoadPaintAndCheckRoot(benchmark::State &state)
{
    auto groups = Groups();
    for (auto _ : state) {
        TCheckTreeSelFr tree;
        tree.resize(768, 1024);
        tree.show();
        // The table is shared by the iterations, so it is put back on its first row before the
        // clock starts.
        groups->First();
        const auto t0 = Clock::now();
        tree.LoadFrom(*groups, QStringLiteral("name"), QStringLiteral("id"),
                      QStringLiteral("parent"));
        tree.fncTreeView->expandAll();
        // repaint() paints at once, which keeps the painting inside the measured time; update()
        // would leave it to the event loop.
        tree.fncTreeView->viewport()->repaint();
        const double load = Ms(Clock::now() - t0);
        const auto t1 = Clock::now();
        tree.UserCheck(tree.Root(), true);
        tree.fncTreeView->viewport()->repaint();
        const double check = Ms(Clock::now() - t1);
        // The 1,111 nodes of the upper levels all have children, leaving 5000 - 1111 = 3,889
        // leaves to be checked.
        if (!tree.IsAllChecked() || tree.CheckedLeafs().size() != size_t(kGroups - 1111))
            state.SkipWithError("the root's check did not reach every leaf");
        // Counters are assigned, not summed: the report shows the last iteration.
        state.counters["nodes"] = tree.LDictItems.size();
        state.counters["load_and_paint_ms"] = load;
        state.counters["check_root_ms"] = check;
    }
}
BENCHMARK(BM_CheckTreeLoadPaintAndCheckRoot)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
