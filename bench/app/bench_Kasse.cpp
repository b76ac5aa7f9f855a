// The till and the scan check offscreen on the logged-in shell against the loopback reference
// server.
//
// BM_ScanCheckScans: the scan check on a document of 300 positions (980101, articles 100001 to
// 100300, one piece each, gone out), 1,000 EAN scans typed into its input; per scan the GUI work
// from Enter to the list painted again. Aim: p95 at most 16 ms.
// BM_TillFinish: a till basket of 50 positions paid in cash; from the last payment's accept to
// the reset till (saved as a paid invoice, receipt sent). Aim: p95 at most 300 ms; the median is
// reported too.

#include "TillWorld.h"

#include "app/till/PositionKontrolleFr.h"
#include "app/till/SuperkassePopupFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/ListView.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// MakeDocument writes this number and BM_ScanCheckScans types it into the input to open the
// document, so both have to use the same constant.
constexpr int kRechnr = 980101;
constexpr int kScans = 1000;
constexpr int kSales = 30;
constexpr int kBasket = 50;

// Keeps the fraction of a millisecond: 1,500 microseconds become 1.5.
double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Returns false as soon as one insert fails; the positions are only tried once the document's head
// is written. Position and sort numbers come from the article number: article 100001 becomes
// position 1, article 100300 position 300. The rows are selected from artikel, so an article
// number without a record leaves no position; the caller's check for 300 rows catches that.
bool MakeDocument(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    return ChangeFromOutside(db,
                             QStringLiteral("INSERT INTO belege (rechnr, art, rechnr2, redatzeit, "
                                            "anl_dat, filiale, lager, firma, vnr, kundnr, summe, "
                                            "netto, rohertrag, ek) VALUES (%1, 2, 'PK-%1', 46000, "
                                            "46000, 1, 1, 1, 1, 20004, 0, 0, 0, 0)")
                                     .arg(kRechnr))
           && ChangeFromOutside(
                   db, QStringLiteral("INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, "
                                      "text, menge, lieferart, liefertyp, filiale, lager, "
                                      "abgegangen) SELECT %1, artnr - 100000, artnr - 100000, "
                                      "artnr, artbez, 1, 1, 1, 1, 1, 1 FROM artikel WHERE artnr "
                                      "BETWEEN 100001 AND 100300")
                               .arg(kRechnr));
}

// EANs of articles that go into a basket as they are (no linked articles, no insurance offer, no
// serial numbers).
QStringList PlainEans(const TRefServer &server, int count)
{
    QStringList eans;
    {
        // The connection and its query live in this inner block so that both are gone before
        // removeDatabase, which Qt requires to be called with no open use of the connection.
        QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(server.DatabaseFile());
        if (db.open()) {
            QSqlQuery q(db);
            // The count on artikel_ean keeps only EANs listed exactly once there, and the order by
            // article number gives the same basket in each run. If the file does not open, the
            // list stays empty and the caller's size check ends the benchmark.
            q.exec(QStringLiteral(
                           "SELECT a.ean FROM artikel a WHERE a.ean <> '' AND a.wertgarantie = 0 "
                           "AND a.sernrrequired = 0 AND NOT a.verkaufsperre AND a.artnr NOT IN "
                           "(SELECT artnr FROM kettartikel) AND EXISTS (SELECT 1 FROM "
                           "artikelpreis p WHERE p.artnr = a.artnr AND p.listennr = 1) AND "
                           "(SELECT count(*) FROM artikel_ean e WHERE e.ean = a.ean) = 1 ORDER BY "
                           "a.artnr LIMIT ")
                   + QString::number(count));
            while (q.next())
                eans << q.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return eans;
}

void BM_ScanCheckScans(benchmark::State &state)
{
    TRefServer server;
    if (!MakeDocument(server)) {
        state.SkipWithError("document not written");
        return;
    }
    TillWorld world(server);
    world.rights.LoadAccessRights({QStringLiteral("TPositionKontrolleFr")});
    world.form->resize(1024, 768);
    TServicesFr::Host().Open<IInitScreen>(kPositionKontrolleScreen,
                                          [](IInitScreen &s) { s.Init(); });
    world.Release();
    auto *check = world.Current<TPositionKontrolleFr>();
    if (!check) {
        state.SkipWithError("scan check not opened");
        return;
    }
    // Emits the input's returnPressed without a key event and comes back only when no code is
    // waiting any more, so a time taken around it covers the handling of that one code.
    const auto enter = [&](const QString &code) {
        check->Edit1->setText(code);
        QMetaObject::invokeMethod(check->Edit1, "returnPressed");
        while (check->CodesWaiting() > 0)
            QCoreApplication::processEvents();
    };
    // The first code is the document number, which loads the positions; the codes after it are
    // article EANs.
    enter(QString::number(kRechnr));
    world.Idle();
    MemTable &rows = check->Artikel();
    QStringList eans;
    // Record numbers start at 1, and SetRecNo moves the table's own cursor.
    for (int rec = 1; rec <= rows.RecordCount(); ++rec) {
        rows.SetRecNo(rec);
        eans << rows.FieldByName(QStringLiteral("ean")).AsString();
    }
    // Besides proving that the document is loaded, this keeps the modulo in the scan loop from
    // dividing by zero.
    if (eans.size() != 300) {
        state.SkipWithError("document not shown");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        // With 300 EANs, 1,000 scans go round the list three times and then take the first 100
        // once more, so later rounds repeat articles whose single piece was already scanned.
        for (int i = 0; i < kScans; ++i) {
            const auto t0 = Clock::now();
            enter(eans[i % eans.size()]);
            // repaint() paints at once, where update() would only queue it, so the painting falls
            // inside the measured time.
            check->lvArtikels->viewport()->repaint();
            ms.push_back(Ms(Clock::now() - t0));
        }
        world.Idle(); // the state signals
        // The library expects seconds: a median of 8 ms is passed on as 0.008.
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

// Each sale types the same EANs into the same till. Typing and settling stay outside the measured
// time, which starts just before the payment is accepted.
void BM_TillFinish(benchmark::State &state)
{
    TRefServer server;
    TillWorld world(server);
    world.form->resize(1024, 768);
    const QStringList eans = PlainEans(server, kBasket);
    if (eans.size() != kBasket) {
        state.SkipWithError("too few plain articles");
        return;
    }
    TSuperkasseFr *till = world.OpenTill();
    std::vector<double> ms;
    for (auto _ : state) {
        for (int sale = 0; sale < kSales; ++sale) {
            world.Type(till, eans);
            // The till must be idle before the total is read, or positions could still be missing
            // from it.
            world.Idle(till);
            const double total = till->Zahlungen().TargetSum();
            till->BarEventClick(QStringLiteral("B_1000_1"));
            // QLocale writes six significant digits by default, so 12365.67 is typed as 12365.7.
            // The 20 on top keeps the amount above the total, and one payment settles the sale.
            till->SuperkassePopupFr2->Edit1->setText(QLocale().toString(total + 20));
            const auto t0 = Clock::now();
            till->RPaymentInsert->click();
            // An empty basket alone does not end the sale; saving has to be over too. The loop
            // also drives the world's ticks and gives up after 60 seconds.
            while (!till->Basket().vtItems.IsEmpty() || till->Saving()) {
                world.Tick();
                QCoreApplication::processEvents();
                if (Ms(Clock::now() - t0) > 60000) {
                    state.SkipWithError("sale not finished");
                    return;
                }
            }
            till->repaint();
            ms.push_back(Ms(Clock::now() - t0));
            // Waiting here keeps the receipt's work out of this sale's time and out of the next
            // one's.
            world.Idle(till); // the receipt
        }
        state.SetIterationTime(Percentile(ms, 50) / 1000.0);
    }
    ReportTimes(state, ms, 95);
}

} // namespace

// Manual time makes the library report the value set by SetIterationTime. One iteration is enough
// because the benchmark gathers its samples in its own loop.
BENCHMARK(BM_ScanCheckScans)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TillFinish)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
