// The sales editor offscreen on the logged-in shell against the loopback reference server, on
// documents of 200 and of 500 positions: a saved document opened until its list is painted; a
// position deleted and a quantity edited, each until the list and the totals show the server's
// answer; and 100 EANs typed into the scan box at five per second, each scan's time from its
// Enter to its row shown. Reported: median and p95 of each, and for the refreshes the GUI
// thread's busy time per refresh, its longest single task and the server's processor time per
// refresh (aims: refresh p95 at most 150 ms at 200 positions and 300 ms at 500, no GUI-thread
// task over 50 ms; a scan's p95 at most 250 ms, none lost). And "Speichern" of 500 positions to
// the number shown (aim: a save's p95 at most 400 ms). And "Drucken" of a saved 500-position
// document until the viewer is given the written file (aim: the GUI thread's longest task at most
// 50 ms; the viewer is the frames area's screen and stands in here, noting the file it gets).

#include "SalesWorld.h"
#include "doors/shell/ShellDoor.h"

#include "app/sales/InvoiceSettingsDM.h"
#include "bench/api/BenchTimes.h"
#include "framework/DayNumber.h"
#include "gui/blocks/search/ArtikelSearchBoxFr.h"
#include "gui/components/RichListView.h"
#include "shared/BaseTypes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <chrono>
#include <time.h>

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

// The application of this benchmark times every event it delivers on the GUI thread: each
// outermost delivery is one task of the thread. While watching it sums the tasks' wall time and
// the thread's processor time in them and keeps the longest task of each; on a loaded machine
// the wall time also holds the time the thread waited for a processor.
class TTimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!fwatching || fdepth > 0 || QThread::currentThread() != thread())
            return Deliver(receiver, event);
        const double cpu0 = ThreadCpuMs();
        const auto t0 = Clock::now();
        struct TAdd
        {
            TTimedApplication &app;
            double cpu0;
            Clock::time_point t0;
            ~TAdd() { app.AddTask(Ms(Clock::now() - t0), ThreadCpuMs() - cpu0); }
        } add{*this, cpu0, t0};
        return Deliver(receiver, event);
    }

    void Watch()
    {
        busy = cpu = longest = longestCpu = 0;
        fwatching = true;
    }
    void Stop() { fwatching = false; }
    // Work done outside any delivery (the benchmark's own call into the screen) counts as a task.
    void AddTask(double wall, double cpuMs)
    {
        busy += wall;
        cpu += cpuMs;
        longest = std::max(longest, wall);
        longestCpu = std::max(longestCpu, cpuMs);
    }
    static double ThreadCpuMs()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
    }

    double busy = 0, cpu = 0, longest = 0, longestCpu = 0;

private:
    bool Deliver(QObject *receiver, QEvent *event)
    {
        ++fdepth;
        struct TLeave
        {
            int &depth;
            ~TLeave() { --depth; }
        } leave{fdepth};
        return QApplication::notify(receiver, event);
    }

    bool fwatching = false;
    int fdepth = 0;
};

TTimedApplication &App()
{
    return *static_cast<TTimedApplication *>(QCoreApplication::instance());
}

// The times of a series of refreshes, reported together.
struct TRefreshTimes
{
    std::vector<double> ms, gui, guiCpu, server;
    double longest = 0, longestCpu = 0;

    void Report(benchmark::State &state, const std::string &prefix = std::string()) const
    {
        ReportTimes(state, ms, 95, prefix);
        ReportTimes(state, gui, 95, prefix + "gui_");
        ReportTimes(state, guiCpu, 95, prefix + "gui_cpu_");
        ReportTimes(state, server, 95, prefix + "server_cpu_");
        state.counters[prefix + "gui_longest_ms"] = longest;
        state.counters[prefix + "gui_longest_cpu_ms"] = longestCpu;
    }
};

// Runs action and waits until done() holds, then paints the list as the screen would; records the
// time from the action to the painted list, the GUI thread's tasks in it and the server's
// processor time.
void TimeRefresh(TRefServer &server, TInvoiceDetailFr *editor, TRefreshTimes &times,
                 const std::function<void()> &action, const std::function<bool()> &done)
{
    const double serverBefore = ProcessCpuMs(server.ProcessId());
    App().Watch();
    const auto t0 = Clock::now();
    {
        const double cpu0 = TTimedApplication::ThreadCpuMs();
        action();
        App().AddTask(Ms(Clock::now() - t0), TTimedApplication::ThreadCpuMs() - cpu0);
    }
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    {
        const auto p0 = Clock::now();
        const double cpu0 = TTimedApplication::ThreadCpuMs();
        editor->List()->viewport()->repaint();
        App().AddTask(Ms(Clock::now() - p0), TTimedApplication::ThreadCpuMs() - cpu0);
    }
    times.ms.push_back(Ms(Clock::now() - t0));
    App().Stop();
    times.gui.push_back(App().busy);
    times.guiCpu.push_back(App().cpu);
    times.longest = std::max(times.longest, App().longest);
    times.longestCpu = std::max(times.longestCpu, App().longestCpu);
    times.server.push_back(ProcessCpuMs(server.ProcessId()) - serverBefore);
}

// A new order written with `positions` articles, priced by the server.
TInvoiceDetailFr *WrittenDocument(SalesWorld &world, int positions)
{
    TInvoiceDetailFr *editor = world.NewEditor();
    editor->Init(TVerkaufTyp::vtAuftrag, QStringLiteral("Auftrag"), TInitFromTyp::iftInvoice);
    auto list = std::make_unique<TArtObjListWrapper>();
    for (int i = 0; i < positions; ++i)
        list->Append(std::make_unique<TArtikelItem>(100001 + i % 300, 1.0));
    editor->UpdatePricesAndSums(std::move(list));
    Settle(world);
    return editor->Positions().Count() == positions ? editor : nullptr;
}

// The written document saved on the server as a user would have saved it; its number.
int SavedDocument(SalesWorld &world, int positions)
{
    TInvoiceDetailFr *editor = WrittenDocument(world, positions);
    if (!editor)
        return 0;
    const std::unique_ptr<TArtikelList> items = editor->Positions().Dataset2Artikeln(std::nullopt);
    delete editor;
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20001);
    return ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            2, items.get(), &kunde, DayNumber::Now(), 0, QString(), nullptr, nullptr, 0, nullptr,
            QString(), nullptr, QString(), &payments, false, QString(),
            &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(), &vouchers,
            &coupons, &down, &TNullableInteger::NullNullableInt());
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

void BM_OpenDocument(benchmark::State &state)
{
    const int positions = int(state.range(0));
    TRefServer server;
    SalesWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    const int nr = SavedDocument(world, positions);
    if (nr <= 0) {
        state.SkipWithError("document not saved");
        return;
    }
    TRefreshTimes times;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            TInvoiceDetailFr *editor = world.NewEditor();
            Settle(world);
            TimeRefresh(
                    server, editor, times,
                    [&] {
                        editor->Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone,
                                     TInitFromTyp::iftInvoice);
                    },
                    [&] {
                        return editor->List()->ItemCount() == positions
                               && !editor->LSumme->text().isEmpty();
                    });
            Settle(world);
            delete editor;
        }
        state.SetIterationTime(Percentile(times.ms, 50) / 1000.0);
    }
    times.Report(state);
}

// Deletes, then quantity edits, on the same document: each until the totals show the answer.
void BM_DeleteAndQuantityEdit(benchmark::State &state)
{
    const int positions = int(state.range(0));
    TRefServer server;
    SalesWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TInvoiceDetailFr *editor = WrittenDocument(world, positions + 20);
    if (!editor) {
        state.SkipWithError("document not written");
        return;
    }
    TRefreshTimes deletes, edits;
    int menge = 2;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            const QString shown = editor->LSumme->text();
            TimeRefresh(
                    server, editor, deletes, [&] { editor->DeleteRecord(i * 7 % positions); },
                    [&] { return editor->LSumme->text() != shown; });
            Settle(world);
        }
        for (int i = 0; i < 20; ++i) {
            editor->List()->setCurrentIndex(editor->List()->model()->index(i * 7 % positions, 0));
            const QString shown = editor->LSumme->text();
            TimeRefresh(
                    server, editor, edits, [&] { editor->MengeChanged(QString::number(menge++)); },
                    [&] { return editor->LSumme->text() != shown; });
            Settle(world);
        }
        state.SetIterationTime(Percentile(edits.ms, 50) / 1000.0);
    }
    deletes.Report(state);
    // The edits under names of their own beside the deletes.
    edits.Report(state, "edit_");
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
    std::vector<double> ms, gui, serverCpu;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            editor->lblInvoiceNr->clear();
            const double serverBefore = ProcessCpuMs(server.ProcessId());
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
            serverCpu.push_back(ProcessCpuMs(server.ProcessId()) - serverBefore);
            Settle(world);
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    state.counters["gui_p50_ms"] = Percentile(gui, 50);
    state.counters["gui_p95_ms"] = Percentile(gui, 95);
    ReportTimes(state, serverCpu, 95, "server_cpu_");
    ReportTimes(state, ms, 95);
}

// The PDF viewer: notes the file it was given; the benchmark's clock stops there.
class TViewerStandIn : public TVelkoraFr, public IAddressScreen
{
public:
    using TVelkoraFr::TVelkoraFr;
    static inline QString shown;
    void Init(const QString &address) override { shown = address; }
};

// "Drucken" of a saved document of 500 positions, from the press to the viewer given the file:
// the server renders, the worker inflates and writes the file, the GUI thread only opens it.
void BM_Print(benchmark::State &state)
{
    const int positions = int(state.range(0));
    TRefServer server;
    SalesWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    world.rights.LoadAccessRights({QStringLiteral("TPDFViewerFr")});
    TScreenRegistry::Instance().RegisterStandIn<TViewerStandIn>(kPDFViewerScreen);
    TArtikelList items;
    for (int i = 0; i < positions; ++i)
        items.Add(std::make_unique<TArtikelItem>(100001 + i % 300, 1.0));
    const TZahlungList payments;
    const TGutscheinList vouchers;
    const TCouponList coupons;
    const TAnzahlung down;
    const TNullableInteger kunde(20002);
    const int nr = ClientModule2->GetVerkaufMethodsDMClient()->BelegAnlegen(
            2, &items, &kunde, DayNumber::Now(), 0, QString(), &TNullableInteger::NullNullableInt(),
            nullptr, 0, nullptr, QString(), nullptr, QString(), &payments, false, QString(),
            &TNullableInteger::NullNullableInt(), &TNullableInteger::NullNullableInt(), &vouchers,
            &coupons, &down, &TNullableInteger::NullNullableInt());
    TInvoiceDetailFr *editor = world.NewEditor();
    editor->Init(nr, TInitMode::imNormal, TVerkaufTyp::vtNone, TInitFromTyp::iftInvoice);
    Settle(world);
    if (editor->Positions().Count() != positions) {
        state.SkipWithError("document not opened");
        return;
    }
    std::vector<double> ms;
    double longest = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) {
            TViewerStandIn::shown.clear();
            App().Watch();
            const auto t0 = Clock::now();
            const double cpu0 = TTimedApplication::ThreadCpuMs();
            editor->btnPrint->click();
            App().AddTask(Ms(Clock::now() - t0), TTimedApplication::ThreadCpuMs() - cpu0);
            QElapsedTimer limit;
            limit.start();
            while (TViewerStandIn::shown.isEmpty() && limit.elapsed() < 30000) {
                world.Tick();
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            }
            ms.push_back(Ms(Clock::now() - t0));
            App().Stop();
            longest = std::max(longest, App().longest);
            if (TViewerStandIn::shown.isEmpty()) {
                state.SkipWithError("viewer not opened");
                return;
            }
            world.form->CloseFree();
            Settle(world);
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    state.counters["gui_longest_ms"] = longest;
    ReportTimes(state, ms, 95);
}

} // namespace

BENCHMARK(BM_Print)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_Save)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_OpenDocument)
        ->Arg(200)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
BENCHMARK(BM_DeleteAndQuantityEdit)
        ->Arg(200)
        ->Arg(500)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
BENCHMARK(BM_ScansAtFivePerSecond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
