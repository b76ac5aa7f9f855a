// The product-group tree with 5,000 goods groups (10 business areas, 100 main groups, 1,000 sub
// groups) offscreen: a "GruppenStamm" answer of 5,000 rows built into the tree and painted once,
// the way the tree's completion does it on the GUI thread (the server's part, one table-form
// answer, is measured by bench_TableForm). Target: under 0.5 s.

#include "gui/blocks/pickers/CheckTreeSelFr.h"
#include "gui/blocks/pickers/GruppenCheckFr.h"
#include "platform/MemTable.h"

#include <QApplication>
#include <QStandardItem>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGoodsGroups = 5000;

// One row per goods group with its area, main and sub group, as the server sends them.
std::unique_ptr<MemTable> Answer()
{
    auto t = std::make_unique<MemTable>(QStringLiteral("gruppen"));
    for (const char *name : {"gbereich", "gb_bez", "obergruppe", "og_bez", "untergruppe", "ug_bez",
                             "gruppe", "gruppenbez"})
        t->AddField(QLatin1String(name),
                    QByteArray(name).contains("bez") ? FieldType::String : FieldType::Integer, 60);
    t->BeginLoad();
    for (int wg = 0; wg < kGoodsGroups; ++wg) {
        const int ug = wg % 1000, og = ug / 10, gb = og / 10;
        const int ids[] = {1 + gb, 100 + og, 10000 + ug, 1000000 + wg};
        const char *names[] = {"Geschäftsbereich", "Obergruppe", "Untergruppe", "Warengruppe"};
        for (int level = 0; level < 4; ++level) {
            t->Field(level * 2).Column().AppendInteger(ids[level]);
            t->Field(level * 2 + 1)
                    .Column()
                    .AppendString(QStringLiteral("%1 %2")
                                          .arg(QLatin1String(names[level]))
                                          .arg(ids[level]));
        }
    }
    t->EndLoad();
    return t;
}

void BM_GruppenCheckFillAndPaint(benchmark::State &state)
{
    auto rows = Answer();
    for (auto _ : state) {
        TGruppenCheckFr tree;
        tree.resize(768, 1024);
        tree.show();
        const auto t0 = Clock::now();
        tree.Fill(*rows);
        tree.CheckTreeSelFr1->fncTreeView->viewport()->repaint();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (tree.CheckTreeSelFr1->Root()->rowCount() != 10)
            state.SkipWithError("the tree lacks its business areas");
        state.counters["fill_and_paint_ms"] = ms;
    }
}
BENCHMARK(BM_GruppenCheckFillAndPaint)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
