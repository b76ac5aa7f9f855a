// An employee's appointment list on the real screen, offscreen on the logged-in shell against the
// loopback reference server, whose database gets 500 appointments of staff 17 on days after every
// sample (each linked like one of the six sample cards: none, a project, two documents, two
// workshop orders). Ten rounds, each the list turned from an empty day to the first of those days
// and scrolled page by page to its end as fast as the GUI thread paints, then left until every
// drawn card's details have arrived. Reported:
// - opening to settled: median and p95 (aim: p95 at most 2 s);
// - the requests of a round against the cards drawn (aim: 1 + 3 per drawn card) and the cards
//   whose details were fetched more than once (aim: none);
// - the longest GUI-thread task and the tasks over 50 ms (aim: none);
// - the most works queued or running at once, and the requests of a round with the time the
//   server spent on them.

#include "WorkingTimeWorld.h"

#include "app/appointments/TerminListFr.h"
#include "bench/api/BenchTimes.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "TimedApplication.h"

#include <QJsonArray>
#include <QScrollBar>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAppointments = 500;
constexpr int kRounds = 10;
constexpr int kVnr = 17;
// Days after the sample list's day, so that the list from then on holds only these.
constexpr int kFirstDay = 500;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

double FirstDay()
{
    return DayNumber::FromDate(QDate::currentDate().addDays(kFirstDay));
}

// Five appointments a day from 08:00, appointment i linked like sample card 960001 + i % 6.
bool AddAppointments(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    const QString n = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < %1) ")
                              .arg(kAppointments - 1);
    const QString day = QString::number(FirstDay(), 'f', 1);
    return ChangeFromOutside(
                   db, n
                               + QStringLiteral("INSERT INTO termine (nr, beginn, ende, "
                                                "bezeichnung, info, kategorie, status, anlegernr, "
                                                "anlagedatum) SELECT 970000 + i, %1 + i / 5 + (8 "
                                                "+ 2 * (i % 5)) / 24.0, %1 + i / 5 + (9 + 2 * (i "
                                                "% 5)) / 24.0, s.bezeichnung || ' ' || i, s.info, "
                                                "s.kategorie, s.status, 1, %1 - 30 FROM n JOIN "
                                                "termine s ON s.nr = 960001 + i % 6")
                                         .arg(day))
           && ChangeFromOutside(db, QStringLiteral("INSERT INTO termin_personal SELECT nr, %1 "
                                                   "FROM termine WHERE nr BETWEEN 970000 AND %2")
                                            .arg(kVnr)
                                            .arg(970000 + kAppointments - 1))
           && ChangeFromOutside(db, n
                                            + QStringLiteral("INSERT INTO termin_kunden SELECT "
                                                             "970000 + i, k.kundnr FROM n JOIN "
                                                             "termin_kunden k ON k.terminnr = "
                                                             "960001 + i % 6"))
           && ChangeFromOutside(db, n
                                            + QStringLiteral("INSERT INTO projekt_termine SELECT "
                                                             "p.nr, 970000 + i FROM n JOIN "
                                                             "projekt_termine p ON p.terminnr = "
                                                             "960001 + i % 6"))
           && ChangeFromOutside(db, n
                                            + QStringLiteral("INSERT INTO termin_werkstatt "
                                                             "SELECT 970000 + i, w.repnr FROM n "
                                                             "JOIN termin_werkstatt w ON "
                                                             "w.terminnr = 960001 + i % 6"))
           && ChangeFromOutside(db, n
                                            + QStringLiteral("INSERT INTO termin_belege SELECT "
                                                             "970000 + i, b.rechnr FROM n JOIN "
                                                             "termin_belege b ON b.terminnr = "
                                                             "960001 + i % 6"));
}

int Logged(const TRefServer &server, const char *method)
{
    return int(server.LogOf(QLatin1String(method)).size());
}

void BM_ScrollToTheEnd(benchmark::State &state)
{
    TRefServer server;
    if (!AddAppointments(server)) {
        state.SkipWithError("appointments not written");
        return;
    }
    WorkingTimeWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    world.form->resize(400, 720);
    // The most works queued or running at once: counted where the shell hears of each new one.
    int peakWorks = 0;
    if (auto *session = dynamic_cast<TDataSnapAccessDM *>(DAAL)) {
        auto shellAdd = session->OnAddWork;
        session->OnAddWork = [shellAdd, &peakWorks](const QStringList &names) {
            if (shellAdd)
                shellAdd(names);
            peakWorks = std::max(peakWorks, int(TNewLoginF::WorkNames().size()));
        };
    }
    auto *list = qobject_cast<TTerminListFr *>(TServicesFr::Host().Open<ITerminListScreen>(
            kTerminListScreen,
            [](ITerminListScreen &l) { l.Init(kVnr, QStringLiteral("Anna Berger"), FirstDay()); }));
    world.Idle();
    if (!list) {
        state.SkipWithError("the list did not open");
        return;
    }
    auto *app = TTimedApplication::Instance();
    std::vector<double> settled, roundRequests, roundServerMs;
    double requestsPerCard = 0, cardsDrawn = 0, longestMs = 0;
    int twice = 0, longTasks = 0, listCalls = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            // An empty day first, so that the round's list is the one it loads.
            list->Init(kVnr, QStringLiteral("Anna Berger"), FirstDay() + 1000);
            if (!QTest::qWaitFor([&] { return list->lvTermin->ItemCount() == 0; }, 20000)
                || !world.Idle()) {
                state.SkipWithError("the empty day did not show");
                return;
            }
            server.ClearLog();
            app->longestMs = 0;
            app->longTasks = 0;
            const auto t0 = Clock::now();
            app->Task([&] { list->Init(kVnr, QStringLiteral("Anna Berger"), FirstDay()); });
            if (!QTest::qWaitFor([&] { return list->lvTermin->ItemCount() == kAppointments; },
                                 20000)) {
                state.SkipWithError("the list did not show the 500 appointments");
                return;
            }
            QScrollBar *bar = list->lvTermin->verticalScrollBar();
            app->Task([&] {
                list->lvTermin->doItemsLayout();
                bar->setValue(0);
            });
            if (bar->maximum() <= 0) {
                state.SkipWithError("the list cannot scroll");
                return;
            }
            while (true) {
                app->Task([&] {
                    bar->setValue(bar->value() + list->lvTermin->viewport()->height());
                    list->lvTermin->viewport()->repaint();
                });
                QCoreApplication::processEvents();
                world.Tick();
                if (bar->value() >= bar->maximum())
                    break;
            }
            if (!world.Idle()) {
                state.SkipWithError("the list did not settle");
                return;
            }
            settled.push_back(Ms(Clock::now() - t0));
            int drawn = 0;
            for (int i = 0; i < list->lvTermin->ItemCount(); ++i)
                drawn += list->lvTermin->ItemData(i, QStringLiteral("dataloaded")).toBool();
            const int requests
                    = Logged(server, "TerminlistOfPersonal")
                      + Logged(server, "TerminInfoOfPersonal") + Logged(server, "IsFolgeTermin")
                      + Logged(server, "ArbZeitHistorie") + Logged(server, "RauftragZeiten");
            listCalls = std::max(listCalls, Logged(server, "TerminlistOfPersonal"));
            double serverMs = 0;
            for (const QJsonValue &e : ScreenRequests(server))
                serverMs += e.toObject().value(QStringLiteral("serverMs")).toDouble();
            roundRequests.push_back(requests);
            roundServerMs.push_back(serverMs);
            QList<int> fetched;
            for (const QJsonValue &e : server.LogOf(QStringLiteral("TerminInfoOfPersonal")))
                fetched << e.toObject().value(QStringLiteral("params")).toArray().at(0).toInt();
            twice = std::max(
                    twice, int(fetched.size() - QSet<int>(fetched.begin(), fetched.end()).size()));
            requestsPerCard
                    = std::max(requestsPerCard, drawn > 0 ? double(requests - 1) / drawn : 0.0);
            cardsDrawn = drawn;
            longestMs = std::max(longestMs, app->longestMs);
            longTasks += app->longTasks;
        }
        state.SetIterationTime(Percentile(settled, 50) / 1000.0);
    }
    ReportTimes(state, settled, 95, "open_to_settled_");
    state.counters["cards_drawn"] = cardsDrawn;
    state.counters["list_calls_per_round"] = listCalls;
    state.counters["requests_per_drawn_card_max"] = requestsPerCard;
    state.counters["cards_fetched_twice"] = twice;
    state.counters["longest_gui_task_ms"] = longestMs;
    state.counters["gui_tasks_over_50ms"] = longTasks;
    state.counters["peak_works"] = peakWorks;
    state.counters["requests_per_round"] = Percentile(roundRequests, 50);
    state.counters["server_ms_per_round"] = Percentile(roundServerMs, 50);
}

} // namespace

BENCHMARK(BM_ScrollToTheEnd)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TTimedApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
