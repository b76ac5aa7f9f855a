// The project search over 20,000 generated projects on the loopback reference server, offscreen:
// Enter (the search started) to the first page painted as median and p95, and the GUI work of
// each page (rows copied, items appended, list painted) as the list is scrolled to its end page
// by page, page 20 against page 1.

#include "../tests/gui/framework/ScreenWorld.h"

#include "app/customers/ProjektSucheFr.h"
#include "gui/components/ListView.h"
#include "services/DSCall.h"
#include "support/RefServer.h"

#include <QComboBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <benchmark/benchmark.h>

#include "ServedBench.h"

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kProjekte = 20000;
// Handed to ServedBench::Run in main and read each time a TWorld is built, so it has to be set
// before the first one.
QString gAddress;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes the list by value because it sorts it; the caller's times keep their order. The index is
// rounded down: of 20 times, q 0.5 gives index 10, the eleventh smallest, and q 0.95 gives index
// 19, the slowest.
double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    // The empty check comes first, since size() - 1 would wrap around on an empty list. The min
    // keeps q = 1 inside the list.
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The search with a stopwatch on each page's GUI work.
class TTimedProjektSuche : public TProjektSucheFr
{
public:
    using TProjektSucheFr::TProjektSucheFr;
    // Milliseconds per page in order of arrival. The waits below also poll its size as the sign
    // that a page is in.
    std::vector<double> fills;

protected:
    void PageArrived(MemTable &page) override
    {
        const auto start = Clock::now();
        TProjektSucheFr::PageArrived(page);
        // repaint() paints at once, so the painting falls inside the measured time; update() would
        // only queue it.
        lvProjekte->viewport()->repaint();
        // Added last, so a wait that sees the new entry knows the page is already painted.
        fills.push_back(Ms(Clock::now() - start));
    }
};

struct TWorld
{
    ScreenWorld world;
    DSCall caller{gAddress,
                  TRefServer::kWebUser,
                  TRefServer::kWebPassword,
                  QStringLiteral("anna"),
                  QStringLiteral("anna123"),
                  QString(),
                  false};
    TWorld()
    {
        TServicesFr::initservices(&caller);
        world.mainForm.resize(1024, 768);
    }
    // The body runs before the members are destroyed, so the services let go of the caller while
    // it still exists.
    ~TWorld() { TServicesFr::initservices(nullptr); }
};

// A search whose criteria have arrived and whose first search has filled its first page.
TTimedProjektSuche *NewSearch(TWorld &w)
{
    auto *frame = new TTimedProjektSuche(&w.world.mainForm);
    frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
    frame->show();
    frame->Init(QString());
    // The wait keeps the event loop running. After 60 s without a page the frame is deleted and
    // the caller gets nullptr; otherwise the caller deletes it.
    if (!QTest::qWaitFor([&] { return !frame->fills.empty(); }, 60000)) {
        delete frame;
        return nullptr;
    }
    return frame;
}

void BM_ProjektSucheEnterToFirstPaint(benchmark::State &state)
{
    TWorld w;
    TTimedProjektSuche *frame = NewSearch(w);
    if (!frame) {
        state.SkipWithError("the first search did not arrive");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        // Emptied before the start, so that the wait ends on this search's page and not on an
        // earlier one.
        frame->fills.clear();
        const auto start = Clock::now();
        frame->StartSearch();
        if (!QTest::qWaitFor([&] { return !frame->fills.empty(); }, 60000)) {
            state.SkipWithError("the first page did not arrive");
            // Leaves only the loop, so the frame is still deleted; with no times at all the
            // counters become 0.
            break;
        }
        times.push_back(Ms(Clock::now() - start));
    }
    // Deleted while w still stands, as the frame is a child of its main form.
    delete frame;
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_ProjektSucheEnterToFirstPaint)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

void BM_ProjektSuchePage20(benchmark::State &state)
{
    for (auto _ : state) {
        TWorld w;
        TTimedProjektSuche *frame = NewSearch(w);
        if (!frame) {
            state.SkipWithError("the first page did not arrive");
            return;
        }
        while (frame->fills.size() < 20 && !frame->lvProjekte->GetAllLoaded()) {
            // Taken before the scroll, so a page that arrives during the repaint counts too.
            const size_t before = frame->fills.size();
            frame->lvProjekte->scrollToBottom();
            frame->lvProjekte->viewport()->repaint();
            if (!QTest::qWaitFor([&] { return frame->fills.size() > before; }, 60000))
                break;
        }
        state.counters["pages"] = double(frame->fills.size());
        state.counters["rows"] = double(frame->lvProjekte->ItemCount());
        state.counters["gui_page1_ms"] = frame->fills.front();
        // The last page reached, which is page 20 only if "pages" says so: the loop ends earlier
        // when the list is fully loaded or a page fails to come.
        state.counters["gui_page20_ms"] = frame->fills.back();
        state.counters["page20_to_page1"] = frame->fills.back() / frame->fills.front();
        delete frame;
    }
}
BENCHMARK(BM_ProjektSuchePage20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

bool MakeDatabase(const QString &db)
{
    if (QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                          {QStringLiteral("--generate-customers"), QStringLiteral("1"),
                           QStringLiteral("--db"), db})
        != 0)
        return false;
    bool ok = false;
    {
        // The inner block destroys the query and the connection object before removeDatabase,
        // which needs the connection to be out of use.
        QSqlDatabase sql
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        sql.setDatabaseName(db);
        if (sql.open()) {
            // arg() fills in the row count, then each doubled percent sign becomes SQL's modulo.
            // Row 4 gets customer 20005, begin 45004 and end 45404; row 15 gets NULL for all
            // three.
            QSqlQuery insert(sql);
            // The sample's projects and 20,000 more, with and without customer, begin and end.
            ok = insert.exec(
                    QStringLiteral(
                            "WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE "
                            "n < "
                            "%1) INSERT INTO projekte (bez, kundnr, startdatum, endedatum, info, "
                            "anlegernr, anlagedatum) SELECT 'Generiertes Projekt ' || n, CASE WHEN "
                            "n %% "
                            "3 <> 0 THEN 20001 + n %% 450 END, CASE WHEN n %% 5 <> 0 THEN 45000 + "
                            "n %% "
                            "700 END, CASE WHEN n %% 2 = 0 THEN 45400 + n %% 700 END, '', 17, "
                            "45000 FROM "
                            "k")
                            .arg(kProjekte)
                            .replace(QStringLiteral("%%"), QStringLiteral("%")));
            sql.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return ServedBench::Run(argc, argv, MakeDatabase, gAddress);
}
