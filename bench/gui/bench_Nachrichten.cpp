// The received messages of a user with 2,000 more messages (half of them RTF of 1-5 KB) on the
// loopback reference server, offscreen, through the farm: Init to the first page painted as
// median and p95, and the GUI work of each page (rows, plain texts, items) as the list is
// scrolled to its end page by page, page 20 against page 1.

#include "../tests/gui/framework/ScreenWorld.h"

#include "app/customers/NachrichtenManagerFr.h"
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
constexpr int kMessages = 2000;
QString gAddress;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Takes its own copy, so sorting leaves the caller's order alone. The rank is q times the count,
// cut to an integer and capped at the last element: with 20 samples the median is index 10 and p95
// is index 19, the slowest run. No samples give 0.
double Quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The messages with a stopwatch on each page's GUI work.
class TTimedNachrichten : public TNachrichtenManagerFr
{
public:
    using TNachrichtenManagerFr::TNachrichtenManagerFr;
    // Milliseconds per page in order of arrival. The benchmarks also poll its size to learn that a
    // page has come in.
    std::vector<double> fills;

protected:
    void AppendPage(TList &list, MemTable &page) override
    {
        // repaint() paints before it returns, and the entry is pushed after it, so a waiter that
        // sees the vector grow knows the page is already on screen.
        const auto start = Clock::now();
        TNachrichtenManagerFr::AppendPage(list, page);
        list.view->viewport()->repaint();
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
    // Runs before the members are destroyed, so the services let go of the caller while it still
    // exists.
    ~TWorld() { TServicesFr::initservices(nullptr); }
};

TTimedNachrichten *NewScreen(TWorld &w)
{
    auto *frame = new TTimedNachrichten(&w.world.mainForm);
    frame->setGeometry(0, TestMainForm::kTopBarHeight, 1024, 768 - TestMainForm::kTopBarHeight);
    // The frame has to be visible, because Qt ignores repaint() on a hidden widget and the paint
    // would be missing from the times.
    frame->show();
    return frame;
}

void BM_NachrichtenInitToFirstPaint(benchmark::State &state)
{
    TWorld w;
    std::vector<double> times;
    for (auto _ : state) {
        // A new frame per round starts with an empty fills, which the wait below depends on; the
        // login and main form are shared by all rounds.
        TTimedNachrichten *frame = NewScreen(w);
        const auto start = Clock::now();
        frame->Init();
        if (!QTest::qWaitFor([&] { return !frame->fills.empty(); }, 30000)) {
            state.SkipWithError("the first page did not arrive");
            delete frame;
            break;
        }
        times.push_back(Ms(Clock::now() - start));
        delete frame;
    }
    state.counters["median_ms"] = Quantile(times, 0.5);
    state.counters["p95_ms"] = Quantile(times, 0.95);
}
BENCHMARK(BM_NachrichtenInitToFirstPaint)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

void BM_NachrichtenPage20(benchmark::State &state)
{
    for (auto _ : state) {
        TWorld w;
        TTimedNachrichten *frame = NewScreen(w);
        frame->Init();
        if (!QTest::qWaitFor([&] { return frame->fills.size() == 1; }, 30000)) {
            state.SkipWithError("the first page did not arrive");
            delete frame;
            return;
        }
        while (frame->fills.size() < 20 && !frame->lvEmpfang->GetAllLoaded()) {
            // Read before scrolling, so a page that arrives during the repaint still counts as
            // progress. Scrolling to the end and painting is what prompts the next page; nothing
            // here requests it directly.
            const size_t before = frame->fills.size();
            frame->lvEmpfang->scrollToBottom();
            frame->lvEmpfang->viewport()->repaint();
            if (!QTest::qWaitFor([&] { return frame->fills.size() > before; }, 30000))
                break;
        }
        // Each round overwrites the counters, so the last one is reported. If the list ends or
        // stalls before 20 pages, the page20 values describe the last page reached, and this
        // counter tells which.
        state.counters["pages"] = double(frame->fills.size());
        state.counters["gui_page1_ms"] = frame->fills.front();
        state.counters["gui_page20_ms"] = frame->fills.back();
        state.counters["page20_to_page1"] = frame->fills.back() / frame->fills.front();
        delete frame;
    }
}
BENCHMARK(BM_NachrichtenPage20)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// An RTF text of about size bytes with umlaut escapes and paragraphs.
QString RtfText(int n, int size)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
                                 "{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 ");
    // Whole paragraphs are appended, so the text ends up to one paragraph over size. The escapes
    // are hex bytes of code page 1252: fc is ü, e4 is ä.
    while (rtf.size() < size)
        rtf += QStringLiteral("Nachricht %1: Bitte die K\\'fchlger\\'e4te pr\\'fcfen, "
                              "{\\b wichtig} bis Freitag.\\par ")
                       .arg(n);
    return rtf + QLatin1Char('}');
}

bool MakeDatabase(const QString &db)
{
    // Has to run first: it creates the database with the table that the inserts below fill.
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
            sql.transaction();
            QSqlQuery insert(sql);
            // Times are days since 1899-12-30, and message n is n minutes old. Dividing by 1440.0
            // keeps the fraction: 90 minutes give 0.0625, where integer division would give 0.
            insert.prepare(QStringLiteral(
                    "INSERT INTO nachrichten (absender, empfaenger, betreff, text, gesendet, "
                    "gelesen) VALUES (2, 1, ?, ?, julianday('now', 'localtime') - 2415018.5 - "
                    "? / 1440.0, NULL)"));
            ok = true;
            for (int n = 1; n <= kMessages && ok; ++n) {
                insert.addBindValue(QStringLiteral("Mitteilung %1").arg(n));
                // Odd numbers get RTF with a target of 1000 to 4999 characters, 1037 for n = 1;
                // even ones get two short plain lines.
                insert.addBindValue(n % 2 ? RtfText(n, 1000 + (n * 37) % 4000)
                                          : QStringLiteral("Kurzer Text %1\nzweite Zeile").arg(n));
                insert.addBindValue(n);
                ok = insert.exec();
            }
            // A failed insert ends the loop and skips the commit, and the function returns false.
            ok = ok && sql.commit();
            sql.close();
        }
    }
    // The query and connection objects must be gone by now, hence the inner block; Qt warns about
    // a connection still in use otherwise.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    return ServedBench::Run(argc, argv, MakeDatabase, gAddress);
}
