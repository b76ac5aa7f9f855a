// The article search's overview and list on 2,000 result rows of a generated catalogue from the
// loopback reference server, in the tablet layout. Reported: the time to rebuild the overview
// and the list (the deferred work and the first paint); then the list scrolled from top to
// bottom one page per frame while pictures and texts arrive: the picture and text requests
// beside the rows reached, the median and worst frame (a frame: the deferred works and the
// arrived answers taken in, then one paint), and the time from the draw of the list's last row
// to the start of the next search page on a worker, while the pictures still load.

#include "ShellWorld.h"

#include "app/articles/ArticlesRegistration.h"
#include "app/articles/ArtikelSucheFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/article/ArtikelSettingsDM.h"
#include "gui/components/Grids.h"
#include "gui/components/ListView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRows = 2000;
constexpr qint64 kCatalogue = 20000; // "er " finds about a third of it

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The search as it is, with a mark of the moment a page's request leaves its worker.
class TTimedSearch : public TArtikelSucheFr
{
public:
    std::atomic<Clock::rep> pageStarted{0};

protected:
    TPageDemand ComposeSearchPage(const QString &AKritID, const QString &ASearchText,
                                  int APage) override
    {
        TPageDemand demand = TArtikelSucheFr::ComposeSearchPage(AKritID, ASearchText, APage);
        return [this, demand](int page, bool &more) {
            pageStarted = Clock::now().time_since_epoch().count();
            return demand(page, more);
        };
    }
};

void BM_ResultViews(benchmark::State &state)
{
    TRefServer server(TRefServer::Options{.catalogueArticles = kCatalogue});
    RegisterShellScreens();
    RegisterArticlesScreens();
    for (auto _ : state) {
        ShellWorld world(server);
        world.Grant({QStringLiteral("TArtikelSucheFr"),
                     QStringLiteral("ArtikelstammSuchansichtenTabelle"),
                     QStringLiteral("ArtikelstammSuchansichtenUebersicht"),
                     QStringLiteral("ArtikelstammSuchansichtenGalerie"),
                     QStringLiteral("ArtikelstammSuchansichtenListe")});
        world.form->resize(1024, 768); // a tablet
        world.form->SetGlobalProperty(QStringLiteral("gridstandardview"), true);
        world.form->SetGlobalProperty(QStringLiteral("rohdbvisibility"), true);
        TArtikelSettingsDM settings;
        while (!world.form->windowHandle() || !world.form->windowHandle()->isExposed())
            QCoreApplication::processEvents();

        auto *search = new TTimedSearch;
        world.form->ShowFrame(search);
        search->InitSearch(QStringLiteral("er "), false);
        // The table's pages until it holds the rows, as its last row would ask for them.
        while (search->VirtualTable1.RecordCount() < kRows) {
            world.threadDM.timerXCallTimer();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            TZOQFGrid *grid = search->gridData;
            if (grid->GetAllLoaded()) {
                state.SkipWithError("the catalogue has too few hits");
                return;
            }
            if (!grid->GetIsWorking() && grid->GetOnLastRawDraw())
                grid->GetOnLastRawDraw()();
        }
        if (!world.Idle()) {
            state.SkipWithError("the search did not finish");
            return;
        }
        const int rows = search->VirtualTable1.RecordCount();

        // The two rebuilds: the tab shown, the deferred fill, the first paint.
        const auto rebuild = [&](QWidget *tab, TMListView *list) {
            const auto t0 = Clock::now();
            search->TabControl1->setCurrentWidget(tab);
            world.threadDM.timerXCallTimer();
            QCoreApplication::processEvents(); // the list's layout
            list->viewport()->repaint();
            return Ms(Clock::now() - t0);
        };
        const double overviewMs = rebuild(search->tabUebersicht, search->lvUebersicht);
        const int overviewItems = search->lvUebersicht->ItemCount();
        server.ClearLog();
        TMListView *list = search->lvImageList;
        const double listMs = rebuild(search->tabImageList, list);

        // The last row's draw: the list reports it after the paint, in the next frame, so the
        // moment is that paint's.
        Clock::time_point paintedAt{}, lastRowDrawn{};
        const TOnLastRawDraw next = list->GetOnLastRawDraw();
        list->SetOnLastRawDraw([&, next] {
            if (lastRowDrawn == Clock::time_point{})
                lastRowDrawn = paintedAt;
            next();
        });
        search->pageStarted = 0;

        // The server keeps its last 2,000 requests: they are counted at a few pauses on the way
        // down (outside the frames), each once the rows reached so far have what they asked for.
        double pictureRequests = 0, textRequests = 0;
        const auto countRequests = [&] {
            // The world ticks the deferred queue by hand, so the wait ticks it too.
            const bool settled = QTest::qWaitFor(
                    [&] {
                        world.threadDM.timerXCallTimer();
                        return TNewLoginF::WorkNames().isEmpty();
                    },
                    60000);
            if (!settled)
                state.SkipWithError("the list's loads did not finish");
            pictureRequests += double(server.LogOf(QStringLiteral("GetImageStream")).size());
            textRequests += double(server.LogOf(QStringLiteral("ArtikelMarketingtexte")).size());
            server.ClearLog();
        };
        std::vector<double> frames, cpu;
        QScrollBar *bar = list->verticalScrollBar();
        int reached = 0, nextCount = rows / 4;
        for (int pos = 0; lastRowDrawn == Clock::time_point{} && frames.size() < 100000;
             pos = std::min(pos + std::max(1, bar->pageStep()), bar->maximum())) {
            const auto f0 = Clock::now();
            const double c0 = ThreadCpuMs();
            bar->setValue(pos);
            world.threadDM.timerXCallTimer();
            QCoreApplication::processEvents();
            paintedAt = Clock::now();
            list->viewport()->repaint();
            frames.push_back(Ms(Clock::now() - f0));
            cpu.push_back(ThreadCpuMs() - c0);
            reached = std::min(rows, (list->viewport()->height() + pos) / list->ItemHeight() + 1);
            if (qEnvironmentVariableIsSet("VELKORA_BENCH_TRACE") && frames.back() > 16)
                qInfo("slow frame at row %d of %d: %.1f ms (%.1f ms CPU)", reached, rows,
                      frames.back(), cpu.back());
            if (reached >= nextCount && nextCount < rows) {
                countRequests();
                nextCount += rows / 4;
            }
        }
        // The next page's start, while the pictures of the last rows still arrive.
        const bool started = QTest::qWaitFor([&] { return search->pageStarted != 0; }, 10000);
        const double pageStartMs
                = started ? Ms(Clock::time_point(Clock::duration(search->pageStarted.load()))
                               - lastRowDrawn)
                          : -1;
        countRequests();

        int withPicture = 0;
        for (int i = 0; i < reached; ++i)
            withPicture += !list->ItemData(i, QStringLiteral("imgid")).toString().isEmpty();
        std::sort(frames.begin(), frames.end());
        std::sort(cpu.begin(), cpu.end());
        state.SetIterationTime((overviewMs + listMs) / 1000.0);
        state.counters["rows"] = rows;
        state.counters["overview_items"] = overviewItems;
        state.counters["overview_rebuild_ms"] = overviewMs;
        state.counters["list_rebuild_ms"] = listMs;
        state.counters["rows_reached"] = reached;
        state.counters["rows_with_picture"] = withPicture;
        state.counters["picture_requests"] = pictureRequests;
        state.counters["text_requests"] = textRequests;
        state.counters["frames"] = double(frames.size());
        state.counters["median_frame_ms"] = frames[frames.size() / 2];
        state.counters["worst_frame_ms"] = frames.back();
        state.counters["median_frame_cpu_ms"] = cpu[cpu.size() / 2];
        state.counters["worst_frame_cpu_ms"] = cpu.back();
        state.counters["next_page_start_ms"] = pageStartMs;
        world.form->CloseFree();
        world.Release();
    }
}

} // namespace

BENCHMARK(BM_ResultViews)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
