// The sales editor offscreen on the logged-in shell against the loopback reference server:
// a quantity edit on a document of 200 and of 500 positions, from the typed quantity to the list
// and totals refreshed with the server's answer; and 100 EANs typed into the scan box at five per
// second, each scan's time from its Enter to its row shown; and "Speichern" of 500 positions to
// the number shown. Reported: median and p95 (aims: a scan's p95 at most 250 ms, none lost; a
// save's p95 at most 400 ms).

#include "SalesWorld.h"

#include "app/sales/InvoiceSettingsDM.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/RichListView.h"
#include "shared/BaseTypes.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the deferred queue and waits for the calls until both are quiet.
void Settle(SalesWorld &world)
{
    for (int i = 0; i < 50; ++i) {
        world.Tick();
        SalesWorld::Idle();
        if (!ThreadDM->HasPendingXCalls(world.form) && TNewLoginF::WorkNames().isEmpty())
            return;
    }
}

QStringList Eans(const TRefServer &server, int count)
{
    QStringList result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bench-eans");
        db.setDatabaseName(server.DatabaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery q(db);
        q.exec(QStringLiteral("SELECT a.ean FROM artikel a WHERE a.verkaufsperre = 0 AND a.ean "
                              "IS NOT NULL AND a.artnr NOT IN (SELECT artnr FROM kettartikel) "
                              "AND (SELECT count(*) FROM artikel_ean e WHERE e.ean = a.ean) = 1 "
                              "ORDER BY a.artnr LIMIT %1")
                       .arg(count));
        while (q.next())
            result << q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-eans"));
    return result;
}

void BM_QuantityEdit(benchmark::State &state)
{
    const int positions = int(state.range(0));
    TRefServer server;
    SalesWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TInvoiceDetailFr *editor = world.NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    auto list = std::make_unique<TArtObjListWrapper>();
    for (int i = 0; i < positions; ++i)
        list->Append(std::make_unique<TArtikelItem>(100001 + i % 300, 1.0));
    editor->UpdatePricesAndSums(std::move(list));
    Settle(world);
    if (editor->Positions().Count() != positions) {
        state.SkipWithError("document not written");
        return;
    }
    std::vector<double> ms;
    int menge = 2;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            editor->List()->setCurrentIndex(editor->List()->model()->index(i * 7 % positions, 0));
            const QString shown = editor->LSumme->text();
            const auto t0 = Clock::now();
            editor->MengeChanged(QString::number(menge++));
            QElapsedTimer limit;
            limit.start();
            while (editor->LSumme->text() == shown && limit.elapsed() < 30000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            editor->List()->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
            Settle(world);
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

void BM_ScansAtFivePerSecond(benchmark::State &state)
{
    TRefServer server;
    SalesWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    const QStringList eans = Eans(server, 100);
    InvoiceSettingsDM().SetScanModeActive(true);
    TInvoiceDetailFr *editor = world.NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    editor->ScanModeActive(true);
    Settle(world);
    auto *box = editor->findChild<TArtikelSearchBoxFr *>(QStringLiteral("ArtikelSearchBoxFr1"));
    std::vector<double> ms;
    for (auto _ : state) {
        // The deferred queue runs on its own timer here, as in the program.
        world.threadDM.timerXCall()->start(50);
        std::vector<Clock::time_point> sent;
        QElapsedTimer clock;
        clock.start();
        int shownBefore = 0;
        for (int i = 0; i < eans.size() || shownBefore < eans.size();) {
            if (i < eans.size() && clock.elapsed() >= i * 200) {
                sent.push_back(Clock::now());
                QTest::keyClicks(box->editSearchArtikel, eans[i]);
                QTest::keyClick(box->editSearchArtikel, Qt::Key_Return);
                ++i;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const int shown = editor->List()->ItemCount();
            for (; shownBefore < shown && shownBefore < int(sent.size()); ++shownBefore)
                ms.push_back(Ms(Clock::now() - sent[size_t(shownBefore)]));
            if (clock.elapsed() > 120000)
                break;
        }
        state.counters["lost"] = double(eans.size() - editor->List()->ItemCount());
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    world.threadDM.timerXCall()->stop();
    InvoiceSettingsDM().SetScanModeActive(false);
    ReportTimes(state, ms, 95);
}

// "Speichern" of a document of 500 positions, from the press to the saved number shown: the
// payment popover is answered at once; reported beside the total is the GUI thread's own time
// (the press, the choice and the completion), which the server's work does not count in.
void BM_Save(benchmark::State &state)
{
    const int positions = int(state.range(0));
    TRefServer server;
    SalesWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TInvoiceDetailFr *editor = world.NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    TKundeData kunde;
    kunde.nr = 20002;
    editor->KundeSelected(kunde);
    auto list = std::make_unique<TArtObjListWrapper>();
    for (int i = 0; i < positions; ++i)
        list->Append(std::make_unique<TArtikelItem>(100001 + i % 300, 1.0));
    editor->UpdatePricesAndSums(std::move(list));
    Settle(world);
    if (editor->Positions().Count() != positions) {
        state.SkipWithError("document not written");
        return;
    }
    std::vector<double> ms, gui;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            editor->lblInvoiceNr->clear();
            const auto t0 = Clock::now();
            editor->BSpeichern->click();
            editor->PaymentSelected(QVariant(1), QStringLiteral("Sofort bar"));
            double own = Ms(Clock::now() - t0);
            QElapsedTimer limit;
            limit.start();
            while (editor->lblInvoiceNr->text().isEmpty() && limit.elapsed() < 30000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            }
            const auto shown = Clock::now();
            editor->repaint();
            own += Ms(Clock::now() - shown);
            ms.push_back(Ms(Clock::now() - t0));
            gui.push_back(own);
            Settle(world);
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    state.counters["gui_p50_ms"] = Percentile(gui, 50);
    state.counters["gui_p95_ms"] = Percentile(gui, 95);
    ReportTimes(state, ms, 95);
}

} // namespace

BENCHMARK(BM_Save)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_QuantityEdit)
        ->Arg(200)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
BENCHMARK(BM_ScansAtFivePerSecond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
