// Filling and scrolling the program's grid and rich list view with 100,000 rows of 10 columns,
// offscreen, against a stock QTableView on the plain MemTable model adapter. Reported per view:
// the fill, the time from binding to the end of the first paint, and the median and worst frame
// while the view scrolls from top to bottom one page per frame.

#include "gui/components/Grids.h"
#include "gui/components/RichListView.h"
#include "platform/MemTableModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWindow>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 100000;
constexpr int kColumns = 10;
constexpr QSize kScreen(1024, 768);

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// CPU time of this thread: a frame's own cost, without the time the machine gave to others.
double ThreadCpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

std::unique_ptr<MemTable> BigTable()
{
    auto t = std::make_unique<MemTable>();
    t->AddField(QStringLiteral("artnr"), FieldType::Integer);
    t->AddField(QStringLiteral("bez"), FieldType::String, 60);
    t->AddField(QStringLiteral("preis"), FieldType::Float).SetCurrency(true);
    t->AddField(QStringLiteral("bestand"), FieldType::Integer);
    for (int c = 4; c < kColumns; ++c)
        t->AddField(QStringLiteral("info%1").arg(c), FieldType::String, 20);
    t->BeginLoad();
    for (int r = 0; r < kRows; ++r) {
        t->Field(0).Column().AppendInteger(100000 + r);
        t->Field(1).Column().AppendString(QStringLiteral("Artikel Nummer %1 mit Namen").arg(r));
        t->Field(2).Column().AppendFloat(4.95 + (r % 997) * 0.35);
        t->Field(3).Column().AppendInteger(r % 250);
        for (int c = 4; c < kColumns; ++c)
            t->Field(c).Column().AppendString(QStringLiteral("W%1-%2").arg(c).arg(r % 9973));
    }
    t->EndLoad();
    return t;
}

// Scrolls one page per frame and records each frame's paint.
void ScrollFrames(QAbstractItemView *view, std::vector<double> &frames, std::vector<double> &cpu)
{
    QScrollBar *bar = view->verticalScrollBar();
    const int step = std::max(1, bar->pageStep());
    for (int pos = bar->minimum(); pos <= bar->maximum(); pos += step) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        bar->setValue(pos);
        view->viewport()->repaint();
        frames.push_back(Ms(Clock::now() - t0));
        cpu.push_back(ThreadCpuMs() - c0);
        if (qEnvironmentVariableIsSet("VELKORA_BENCH_TRACE") && frames.back() > 16)
            qInfo("slow frame at %d of %d: %.1f ms", pos, bar->maximum(), frames.back());
        if (pos + step > bar->maximum() && pos != bar->maximum())
            pos = bar->maximum() - step; // the last frame shows the very end
    }
}

template<class Setup>
void RunView(benchmark::State &state, Setup setup)
{
    auto table = BigTable();
    for (auto _ : state) {
        QWidget window;
        window.resize(kScreen);
        const auto t0 = Clock::now();
        QAbstractItemView *view = setup(&window, table.get());
        const auto t1 = Clock::now();
        view->resize(kScreen);
        window.show();
        while (!window.windowHandle() || !window.windowHandle()->isExposed())
            QCoreApplication::processEvents();
        view->viewport()->repaint();
        const auto t2 = Clock::now();
        std::vector<double> frames, cpu;
        ScrollFrames(view, frames, cpu);
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        state.SetIterationTime(Ms(t2 - t0) / 1000.0);
        state.counters["fill_ms"] = Ms(t1 - t0);
        state.counters["first_paint_ms"] = Ms(t2 - t0);
        state.counters["median_frame_ms"] = frames[frames.size() / 2];
        state.counters["worst_frame_ms"] = frames.back();
        state.counters["median_frame_cpu_ms"] = cpu[cpu.size() / 2];
        state.counters["p99_frame_cpu_ms"] = cpu[cpu.size() * 99 / 100];
        state.counters["worst_frame_cpu_ms"] = cpu.back();
        state.counters["frames"] = double(frames.size());
    }
}

void BM_StockTableView(benchmark::State &state)
{
    RunView(state, [](QWidget *window, MemTable *table) {
        auto *view = new QTableView(window);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(48);
        view->setModel(new MemTableModel(table, view));
        return view;
    });
}

void BM_TZOQFGrid(benchmark::State &state)
{
    RunView(state, [](QWidget *window, MemTable *table) {
        auto *grid = new TZOQFGrid(window);
        grid->SetDataSource(table);
        grid->ColumnsFromDataSource();
        grid->AutoSize();
        return grid;
    });
}

void BM_TRichListView(benchmark::State &state)
{
    RunView(state, [](QWidget *window, MemTable *table) {
        auto *list = new TRichListView(window);
        list->resize(kScreen);
        for (int c = 0; c < table->FieldCount(); ++c) {
            TColumnItem &col = list->Columns().Add();
            col.fFieldName = table->Field(c).FieldName();
            col.fSizeStyle = TSizeStyle::ssPercent;
            col.fSize = 10;
            col.fIsNumber = table->Field(c).DataType() != FieldType::String;
        }
        list->SetShowGridLines(true);
        list->Fill(*table, true);
        return list;
    });
}

// Refill alone, without a window: where the rich list's time to first paint goes.
void BM_TRichListViewFillOnly(benchmark::State &state)
{
    auto table = BigTable();
    TRichListView list;
    for (int c = 0; c < table->FieldCount(); ++c)
        list.Columns().Add().fFieldName = table->Field(c).FieldName();
    for (auto _ : state)
        list.Fill(*table, true);
}

// The first fill of a new list, as a screen that opens does it: a refill reuses the memory of
// the one before and hides what a first fill costs.
void BM_TRichListViewFirstFill(benchmark::State &state)
{
    auto table = BigTable();
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_unique<TRichListView>();
        for (int c = 0; c < table->FieldCount(); ++c)
            list->Columns().Add().fFieldName = table->Field(c).FieldName();
        state.ResumeTiming();
        list->Fill(*table, true);
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_TRichListViewFillOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TRichListViewFirstFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockTableView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TZOQFGrid)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TRichListView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
