// The task overview of a user with 2,000 more open tasks (half of them with an RTF info of
// 1-5 KB) on the loopback reference server, offscreen: "Anzeigen" to the list painted as median
// and p95; and the RTF reader's throughput over those infos.

#include "../tests/gui/framework/ScreenWorld.h"

#include "app/customers/AufgabenFr.h"
#include "framework/RtfToPlainText.h"
#include "gui/components/ListView.h"
#include "services/DSCall.h"
#include "support/RefServer.h"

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
// Both benchmarks build on this count: MakeDatabase inserts tasks 1 to 2000, and the RTF benchmark
// rebuilds the odd-numbered ones.
constexpr int kTasks = 2000;
// Empty until ServedBench::Run has started the server; TWorld copies it into its caller, so a
// TWorld may only be made inside a benchmark.
QString gAddress;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Sorts its own copy and takes one element without interpolating. With 20 times, q 0.5 gives index
// 10, the 11th smallest, and q 0.95 gives index 19, the largest. The cap keeps q = 1 inside the
// vector; no values give 0.
double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// An RTF text of about size bytes with umlaut escapes, groups and paragraphs.
QString RtfText(int n, int size)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
                                 "{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    // Whole sentences are appended until size is reached, so the result overshoots by up to one
    // sentence and the closing brace.
    while (rtf.size() < size)
        rtf += QStringLiteral("Aufgabe %1: K\\'fchlger\\'e4t beim Kunden pr\\'fcfen, "
                              "{\\b dringend} bis Freitag.\\par ")
                       .arg(n);
    return rtf + QLatin1Char('}');
}

// The overview with a stopwatch on the list's fill.
class TTimedAufgaben : public TAufgabenFr
{
public:
    using TAufgabenFr::TAufgabenFr;
    // Milliseconds per FillList call. A non-empty vector is also the benchmark's signal that a
    // list has arrived and been painted.
    std::vector<double> fills;

protected:
    void FillList(MemTable &rows) override
    {
        const auto start = Clock::now();
        TAufgabenFr::FillList(rows);
        // repaint() paints before it returns, where update() would only queue the paint and leave
        // it out of the time.
        lvAufgaben->viewport()->repaint();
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
    // The destructor body runs before the members go, so the services let go of caller while it
    // still exists.
    ~TWorld() { TServicesFr::initservices(nullptr); }
};

void BM_AufgabenAnzeigenToPaint(benchmark::State &state)
{
    TWorld w;
    auto *frame = new TTimedAufgaben(&w.world.mainForm);
    frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
    frame->show();
    frame->Init();
    // The list that follows Init is awaited here, outside the measured loop, so first-time costs
    // stay out of the times.
    if (!QTest::qWaitFor([&] { return !frame->fills.empty(); }, 60000)) {
        state.SkipWithError("the first list did not arrive");
        delete frame;
        return;
    }
    std::vector<double> times;
    // Where the time goes: the list's fill and paint on the GUI thread, the rest is the server's
    // answer, its transfer and its parsing on the worker.
    std::vector<double> fills;
    int rows = 0;
    for (auto _ : state) {
        // Without this the wait below would end at once on the previous round's fill.
        frame->fills.clear();
        const auto start = Clock::now();
        frame->LoadList(); // what "Anzeigen" runs
        if (!QTest::qWaitFor([&] { return !frame->fills.empty(); }, 60000)) {
            state.SkipWithError("the list did not arrive");
            break;
        }
        times.push_back(Ms(Clock::now() - start));
        fills.push_back(frame->fills.front());
        rows = frame->lvAufgaben->ItemCount();
    }
    delete frame;
    state.counters["rows"] = rows;
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
    state.counters["fill_median_ms"] = Quantile(fills, 0.5);
    state.counters["fill_p95_ms"] = Quantile(fills, 0.95);
}
// Real time, because the wait for the server's answer costs this process hardly any processor
// time.
BENCHMARK(BM_AufgabenAnzeigenToPaint)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RtfToPlainText(benchmark::State &state)
{
    QStringList texts;
    qint64 bytes = 0;
    for (int n = 1; n <= kTasks; n += 2) {
        // The same formula as in MakeDatabase, so these are the infos the database holds. Sizes
        // run from 1000 to 4999: n = 1 gives 1037, n = 109 gives 1000 + 4033 % 4000 = 1033.
        texts << RtfText(n, 1000 + (n * 37) % 4000);
        bytes += texts.last().size();
    }
    qint64 chars = 0;
    for (auto _ : state)
        for (const QString &rtf : texts)
            chars += RtfToPlainText(rtf).size();
    // Keeps the compiler from dropping the conversions as unused work.
    benchmark::DoNotOptimize(chars);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_RtfToPlainText)->Unit(benchmark::kMillisecond);

// Runs before the server starts; the generator must come first, since the inserts need its tables.
bool MakeDatabase(const QString &db)
{
    if (QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                          {QStringLiteral("--generate-customers"), QStringLiteral("1"),
                           QStringLiteral("--db"), db})
        != 0)
        return false;
    bool ok = false;
    {
        QSqlDatabase sql
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        sql.setDatabaseName(db);
        if (sql.open()) {
            // One transaction for all 4000 inserts; otherwise SQLite would commit each one to disk
            // separately.
            sql.transaction();
            QSqlQuery task(sql);
            task.prepare(QStringLiteral(
                    "INSERT INTO aufgaben (nr, bez, prioritaet, status, kategorie, erledigt, "
                    "info, anlegernr, anlagedatum) VALUES (?, ?, 1, 1, 1, 0, ?, 17, "
                    "julianday('now', 'localtime') - 2415018.5)"));
            QSqlQuery staff(sql);
            staff.prepare(QStringLiteral(
                    "INSERT INTO aufgaben_personal (aufgabenr, vnr, pos) VALUES (?, 17, 1)"));
            ok = true;
            for (int n = 1; n <= kTasks && ok; ++n) {
                const int nr = 100000 + n;
                task.addBindValue(nr);
                task.addBindValue(QStringLiteral("Generierte Aufgabe %1").arg(n));
                // Odd tasks get RTF, even ones a short plain text of two lines.
                task.addBindValue(n % 2 ? RtfText(n, 1000 + (n * 37) % 4000)
                                        : QStringLiteral("Kurzer Text %1\nzweite Zeile").arg(n));
                staff.addBindValue(nr);
                // The first failed insert ends the loop and skips the commit, so the function
                // returns false.
                ok = task.exec() && staff.exec();
            }
            ok = ok && sql.commit();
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
