// The workshop-order search offscreen in the logged-in shell against the loopback reference server
// with 200,000 generated repair orders (the sample's customers, order types, devices and fault
// texts spread over them; anna received every fifth).
//
// BM_EnterToFirstPage: from Enter in the search edit to the first page painted, for a customer
// name prefix, a word of the fault text, "Meine" and a filter on two order types. Aim: p95 at most
// 150 ms; the median and p99 are reported, the first (cold) search apart.
// BM_PagesTo20: all orders, then the last row drawn until page 20 is in. A page's GUI work is the
// time the GUI thread was busy from the last-row draw that asked for it to the page painted
// (page 1: from Enter). Aim: page 20's at most twice page 1's.
// BM_RowToCard: a tap on a row up to the order card painted with its record. Aim: p95 at most
// 100 ms.

#include "WorkshopWorld.h"

#include "app/workshop/WerkstattDetailFr.h"
#include "app/workshop/WerkstattSucheFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/blocks/pickers/CustomSelFr.h"
#include "gui/components/Grids.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOrders = 200000;

TRefServer *gServer = nullptr;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

TTimedApplication *App()
{
    return TTimedApplication::Instance();
}

// The generated orders replace the sample's 450: customers, order types, devices and fault texts
// taken round-robin from the sample, received over the last ten years.
bool MakeOrders(const QString &db)
{
    return ChangeFromOutside(db, QStringLiteral("DELETE FROM werkstatt_statushistorie"))
           && ChangeFromOutside(db, QStringLiteral("DELETE FROM werkstatt_zeiten"))
           && ChangeFromOutside(db, QStringLiteral("DELETE FROM werkstatt"))
           && ChangeFromOutside(
                   db,
                   QStringLiteral(
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1), k AS (SELECT kundnr, row_number() OVER (ORDER BY kundnr) - 1 "
                           "AS r FROM suchkunden), f AS (SELECT fehlerinfo, row_number() OVER "
                           "(ORDER BY nr) - 1 AS r FROM werkstatt_fehlerinfo), g AS (SELECT "
                           "geraeteart, gerartnr, row_number() OVER (ORDER BY gerartnr) - 1 AS r "
                           "FROM werkstatt_geraetearten) "
                           "INSERT INTO werkstatt (repnr, repnr2, kundnr, atyp, vdatum, artikel, "
                           "fabrikat, fehlerinfo, gernr, technikernr, annehmernr, repart, status, "
                           "filiale, geraeteart, gerartnr, lager) "
                           "SELECT i, 'R' || i, k.kundnr, 1 + i % 4, 46000 + i * 0.018, "
                           "'Gerät ' || (i % 997), substr('BoschMieleSiemensAEG', 1 + (i % 4) * 5, "
                           "5), f.fehlerinfo, 'SN' || (i * 7919), CASE WHEN i % 10 = 9 THEN 17 "
                           "ELSE 1 + i % 40 END, CASE WHEN i % 5 = 0 THEN 17 ELSE 1 + (i * 3) % "
                           "40 END, substr('GKLRWNVOEDT', 1 + i % 11, 1), 1 + i % 5, 1 + i % 2, "
                           "g.geraeteart, g.gerartnr, 1 FROM n "
                           "JOIN k ON k.r = i % (SELECT count(*) FROM k) "
                           "JOIN f ON f.r = i % (SELECT count(*) FROM f) "
                           "JOIN g ON g.r = i % (SELECT count(*) FROM g)")
                           .arg(kOrders));
}

// A value the sample data gives: the first column of the query's first row.
QString SampleValue(const QString &sql)
{
    QString value;
    {
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(gServer->DatabaseFile());
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next())
                value = q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return value;
}

// Runs the event loop (and the shell's hand-driven ticks) until done() holds; false after 60 s.
bool Until(WorkshopWorld &world, const std::function<bool()> &done)
{
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        App()->Task([&] { world.shell->threadDM.timerXCallTimer(); });
        QCoreApplication::processEvents();
    }
    return true;
}

// Waits for the search's answer that fills the table up to `rows`: the grid works on it first
// (the request may start only at the next tick) and is done once the rows are in.
bool PageIn(WorkshopWorld &world, TWerkstattSucheFr *search, int rows)
{
    bool seenWorking = search->gridData->GetIsWorking();
    return Until(world, [&] {
        seenWorking = seenWorking || search->gridData->GetIsWorking();
        return seenWorking && search->VirtualTable1.RecordCount() >= rows
               && !search->gridData->GetIsWorking() && TNewLoginF::WorkNames().isEmpty();
    });
}

TWerkstattSucheFr *OpenSearch(WorkshopWorld &world)
{
    auto *search = qobject_cast<TWerkstattSucheFr *>(TServicesFr::Host().Open<ISearchScreen>(
            kWerkstattSucheScreen, [](ISearchScreen &s) { s.InitSearch(QString(), false); }));
    if (search && !Until(world, [&] {
            return search->cmbKriterium->count() > 0 && TNewLoginF::WorkNames().isEmpty();
        }))
        return nullptr;
    return search;
}

// From the trigger (Enter, or the "Meine" tap) up to the first page painted, in milliseconds;
// negative when no page came.
double EnterToFirstPage(WorkshopWorld &world, TWerkstattSucheFr *search, bool mine = false)
{
    const auto t0 = Clock::now();
    App()->Task([&] {
        if (mine)
            search->btnMeineClick();
        else
            QTest::keyClick(search->editSearch, Qt::Key_Return);
    });
    if (!PageIn(world, search, 1))
        return -1;
    App()->Task([&] { search->gridData->viewport()->repaint(); });
    return Ms(Clock::now() - t0);
}

enum Case { kNamePrefix, kFaultWord, kMine, kTypes };
const char *const kCaseNames[]
        = {"Namensanfang", "Wort der Fehlerbeschreibung", "Meine", "zwei Auftragstypen"};

bool SelectCriterion(TWerkstattSucheFr *search, const QString &name)
{
    search->cmbKriterium->setCurrentIndex(search->cmbKriterium->findText(name));
    return search->cmbKriterium->currentText() == name;
}

bool Prepare(WorkshopWorld &world, TWerkstattSucheFr *search, Case c)
{
    switch (c) {
    case kNamePrefix:
        search->editSearch->setText(SampleValue(QStringLiteral(
                "SELECT substr(name, 1, 3) FROM suchkunden GROUP BY 1 ORDER BY count(*) DESC")));
        return SelectCriterion(search, QStringLiteral("Kunde"));
    case kFaultWord:
        search->editSearch->setText(SampleValue(QStringLiteral(
                "SELECT substr(fehlerinfo, 1, instr(fehlerinfo || ' ', ' ') - 1) FROM "
                "werkstatt_fehlerinfo ORDER BY nr")));
        return SelectCriterion(search, QStringLiteral("Fehlerbeschreibung"));
    case kMine: // each tap on "Meine" is one search of the user's own orders
        return true;
    case kTypes:
        App()->Task([&] { search->btnRepArtenClick(); });
        if (!Until(world, [&] { return search->FRepArtSel->ItemsCount() > 0; }))
            return false;
        search->FRepArtSel->SetSelectedIntegerValues({2, 4});
        App()->Task([&] { search->FRepArtSel->btnOK->click(); });
        return PageIn(world, search, 1) && search->RepArtFilter().size() == 2;
    }
    return false;
}

void BM_EnterToFirstPage(benchmark::State &state)
{
    const auto c = Case(state.range(0));
    state.SetLabel(kCaseNames[c]);
    WorkshopWorld world(*gServer);
    TWerkstattSucheFr *search = OpenSearch(world);
    if (!search || !Prepare(world, search, c)) {
        state.SkipWithError("Suche nicht bereit");
        return;
    }
    std::vector<double> ms, gui;
    for (auto _ : state) {
        const double busy = App()->busyMs;
        const double one = EnterToFirstPage(world, search, c == kMine);
        gui.push_back(App()->busyMs - busy);
        if (one < 0 || search->VirtualTable1.RecordCount() == 0) {
            state.SkipWithError("keine erste Seite");
            return;
        }
        ms.push_back(one);
        state.SetIterationTime(one / 1000.0);
    }
    state.counters["first_ms"] = ms.front();
    const std::vector<double> warm(ms.begin() + 1, ms.end());
    ReportTimes(state, warm, 95);
    state.counters["p99_ms"] = Percentile(warm, 99);
    state.counters["gui_median_ms"] = Percentile(gui, 50);
    state.counters["rows"] = search->VirtualTable1.RecordCount();
}

BENCHMARK(BM_EnterToFirstPage)
        ->DenseRange(kNamePrefix, kTypes)
        ->Iterations(41)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);

void BM_PagesTo20(benchmark::State &state)
{
    constexpr int kPages = 20;
    constexpr int kPage = 200;
    WorkshopWorld world(*gServer);
    TWerkstattSucheFr *search = OpenSearch(world);
    if (!search) {
        state.SkipWithError("Suche nicht bereit");
        return;
    }
    std::vector<double> page1, page20;
    for (auto _ : state) {
        App()->longestMs = 0;
        std::vector<double> gui;
        double busy = App()->busyMs;
        if (EnterToFirstPage(world, search) < 0) {
            state.SkipWithError("keine erste Seite");
            return;
        }
        gui.push_back(App()->busyMs - busy);
        for (int page = 2; page <= kPages; ++page) {
            busy = App()->busyMs;
            App()->Task([&] {
                search->gridData->scrollToBottom();
                search->gridData->viewport()->repaint();
            });
            if (!PageIn(world, search, page * kPage)) {
                state.SkipWithError("Seite kam nicht");
                return;
            }
            App()->Task([&] { search->gridData->viewport()->repaint(); });
            gui.push_back(App()->busyMs - busy);
        }
        page1.push_back(gui.front());
        page20.push_back(gui.back());
        state.counters["rows"] = search->VirtualTable1.RecordCount();
    }
    state.counters["page1_gui_ms"] = Percentile(page1, 50);
    state.counters["page20_gui_ms"] = Percentile(page20, 50);
    state.counters["page20_to_page1"] = Percentile(page20, 50) / Percentile(page1, 50);
    state.counters["longest_task_ms"] = App()->longestMs;
}

BENCHMARK(BM_PagesTo20)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RowToCard(benchmark::State &state)
{
    WorkshopWorld world(*gServer);
    TWerkstattSucheFr *search = OpenSearch(world);
    if (!search || EnterToFirstPage(world, search) < 0) {
        state.SkipWithError("Suche nicht bereit");
        return;
    }
    std::vector<double> ms;
    int row = 0;
    for (auto _ : state) {
        row = row % 200 + 1;
        const auto t0 = Clock::now();
        App()->Task([&] { search->RepItemClicked(row); });
        TWerkstattDetailFr *card = nullptr;
        if (!Until(world, [&] {
                card = world.CurrentAs<TWerkstattDetailFr>();
                return card && card->vtData.RecordCount() == 1 && TNewLoginF::WorkNames().isEmpty();
            })) {
            state.SkipWithError("Karte kam nicht");
            return;
        }
        App()->Task([&] { card->repaint(); });
        ms.push_back(Ms(Clock::now() - t0));
        state.SetIterationTime(ms.back() / 1000.0);
        App()->Task([&] { TServicesFr::Host().CloseFree(); });
        world.Release();
    }
    ReportTimes(state, ms, 95);
}

BENCHMARK(BM_RowToCard)->Iterations(41)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    TRefServer server;
    gServer = &server;
    if (!MakeOrders(server.DatabaseFile())) {
        std::fprintf(stderr, "Aufträge des Benchmarks nicht angelegt\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
