// A gallery of 2,000 pictures from the loopback reference server in the tablet layout, scrolled
// from top to bottom one page per frame while the pictures arrive. Reported: the requests beside
// the cells drawn, the time from taking the rows to the end of the first paint, the median and
// worst frame (a frame: the arrived pictures taken in, then one paint), the bytes kept per
// picture beside a cell's own size, and the process's peak memory.

#include "ShellWorld.h"

#include "gui/blocks/lists/ImageGalleryFr.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 2000;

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

// The process's peak resident memory in MB (VmHWM).
double PeakMemoryMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

void BM_GalleryScroll(benchmark::State &state)
{
    TRefServer server;
    RegisterShellScreens();
    for (auto _ : state) {
        ShellWorld world(server);
        world.form->resize(1024, 768); // a tablet
        auto *gallery = new TImageGalleryFr;
        world.form->ShowFrame(gallery);
        while (!world.form->windowHandle() || !world.form->windowHandle()->isExposed())
            QCoreApplication::processEvents();
        MemTable rows(QStringLiteral("vtBilder"));
        rows.AddField(QStringLiteral("imageid"), FieldType::String, 10);
        rows.BeginLoad();
        for (int i = 0; i < kPictures; ++i)
            rows.Field(0).Column().AppendString(QString::number(i % 5 + 1));
        rows.EndLoad();
        server.ClearLog();

        const auto t0 = Clock::now();
        gallery->InitImages(rows);
        gallery->GridImage()->viewport()->repaint();
        const auto t1 = Clock::now();

        std::vector<double> frames, cpu;
        QScrollBar *bar = gallery->GridImage()->verticalScrollBar();
        const int step = std::max(1, bar->pageStep());
        for (int pos = 0;; pos = std::min(pos + step, bar->maximum())) {
            const auto f0 = Clock::now();
            const double c0 = ThreadCpuMs();
            QCoreApplication::processEvents(); // pictures that arrived meanwhile
            bar->setValue(pos);
            gallery->GridImage()->viewport()->repaint();
            frames.push_back(Ms(Clock::now() - f0));
            cpu.push_back(ThreadCpuMs() - c0);
            if (qEnvironmentVariableIsSet("VELKORA_BENCH_TRACE") && frames.back() > 16)
                qInfo("slow frame at %d of %d: %.1f ms", pos, bar->maximum(), frames.back());
            if (pos == bar->maximum())
                break;
        }
        // Every picture asked for has arrived (or the server stopped answering).
        const bool arrived = QTest::qWaitFor(
                [&] {
                    for (int i = 0; i < gallery->ItemCount(); ++i)
                        if (gallery->Item(i)->IsImageLoaded && gallery->Item(i)->Image.isNull())
                            return false;
                    return true;
                },
                60000);
        if (!arrived)
            state.SkipWithError("the pictures asked for did not arrive");

        int drawn = 0;
        double pictureBytes = 0;
        int pictures = 0;
        for (int i = 0; i < gallery->ItemCount(); ++i) {
            const TImageItem *item = gallery->Item(i);
            drawn += item->IsImageLoaded ? 1 : 0;
            if (!item->Image.isNull()) {
                pictureBytes += double(item->Image.sizeInBytes());
                ++pictures;
            }
        }
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        state.SetIterationTime(Ms(t1 - t0) / 1000.0);
        state.counters["cells"] = gallery->ItemCount();
        state.counters["cells_drawn"] = drawn;
        state.counters["requests"] = double(server.LogOf(QStringLiteral("GetImageStream")).size());
        state.counters["first_paint_ms"] = Ms(t1 - t0);
        state.counters["frames"] = double(frames.size());
        state.counters["median_frame_ms"] = frames[frames.size() / 2];
        state.counters["worst_frame_ms"] = frames.back();
        state.counters["median_frame_cpu_ms"] = cpu[cpu.size() / 2];
        state.counters["p99_frame_cpu_ms"] = cpu[cpu.size() * 99 / 100];
        state.counters["worst_frame_cpu_ms"] = cpu.back();
        state.counters["kb_per_picture"] = pictures ? pictureBytes / pictures / 1024.0 : 0;
        state.counters["kb_per_cell_size"]
                = gallery->ImageSize() * gallery->ImageSize() * 4 / 1024.0;
        state.counters["peak_mb"] = PeakMemoryMb();
    }
}

} // namespace

BENCHMARK(BM_GalleryScroll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
