// The appointment calendar on the real screen, offscreen on the logged-in shell against the
// loopback reference server, on a generated year of 3,500 appointments of 40 staff (201 to 240,
// every third one with a second staff member: about 4,700 rows), written into the server's
// database before the screen opens:
// - "Jahr" with 12 months and all 40 staff checked: from the "Termine" answer in the table to
//   the view painted (aim: p95 at most 300 ms; median reported), beside the whole reload from
//   the tap;
// - "Tag-MA" paging through the staff by one: from the arrow's tap to the next window painted
//   (aim: p95 at most 150 ms);
// - the resident memory after 50 reloads of the year against the first (aim: within 10 MB).

#include "AppointmentsWorld.h"

#include "app/appointments/AnsichtViews.h"
#include "app/appointments/CalendarFr.h"
#include "app/appointments/JahresAnsOptFr.h"
#include "bench/api/BenchTimes.h"
#include "support/OutsideChange.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <chrono>
#include <fstream>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAppointments = 3500;
constexpr int kStaff = 40;
constexpr int kFirstStaff = 201;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The first day of the generated year: the first of a month 600 days ahead, beyond the sample's
// own appointments.
double YearStart()
{
    const QDate d = QDate::currentDate().addDays(600);
    return DayNumber::FromDate(QDate(d.year(), d.month(), 1));
}

bool MakeYear(const TRefServer &server)
{
    const QString db = server.DatabaseFile();
    const QString numbers
            = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                             "FROM n WHERE i < %1) ")
                      .arg(kAppointments - 1);
    // Spread over 365 days between 08:00 and 17:00, one to two hours long.
    const QString start = QString::number(qint64(YearStart()));
    return ChangeFromOutside(
                   db,
                   numbers
                           + QStringLiteral(
                                     "INSERT INTO termine (nr, beginn, ende, bezeichnung, info, "
                                     "kategorie, status, anlegernr, anlagedatum) SELECT "
                                     "800000 + i, %1 + (i * 7919) % 365 + (8 + i % 9) / 24.0, "
                                     "%1 + (i * 7919) % 365 + (9 + i % 9 + i % 2) / 24.0, "
                                     "'Termin ' || i, 'Notiz ' || i, 1 + i % 5, 1, 1, %1 - 30 "
                                     "FROM n")
                                     .arg(start))
           && ChangeFromOutside(db, numbers
                                            + QStringLiteral("INSERT INTO termin_personal SELECT "
                                                             "800000 + i, %1 + i % %2 FROM n")
                                                      .arg(kFirstStaff)
                                                      .arg(kStaff))
           && ChangeFromOutside(db, numbers
                                            + QStringLiteral("INSERT OR IGNORE INTO "
                                                             "termin_personal SELECT 800000 + i, "
                                                             "%1 + (i * 7 + 3) % %2 FROM n WHERE "
                                                             "i % 3 = 0")
                                                      .arg(kFirstStaff)
                                                      .arg(kStaff));
}

std::vector<int> AllStaff()
{
    std::vector<int> staff;
    for (int i = 0; i < kStaff; ++i)
        staff.push_back(kFirstStaff + i);
    return staff;
}

double ResidentMb()
{
    std::ifstream in("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    in >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct TCalendarBench
{
    explicit TCalendarBench(TRefServer &server)
        : world(server, QStringLiteral("anna"), QStringLiteral("anna123"))
    {
        world.form->resize(1024, 768);
        calendar = qobject_cast<TCalendarFr *>(TServicesFr::Host().Open<ICalendarScreen>(
                kCalendarScreen, [](ICalendarScreen &c) { c.Init(YearStart(), AllStaff()); }));
        AppointmentsWorld::Idle();
    }
    // Every load of the current view: the time from the rows in the table to the view painted.
    void TimeLoads(std::vector<double> &into)
    {
        TAnsichtBaseFr *view = calendar->CurrentAnsicht();
        TAnsichtBaseFr::TOnLoadData load = view->OnLoadData;
        view->OnLoadData = [view, load, &into] {
            const auto t0 = Clock::now();
            load();
            view->GetPlanner()->repaint();
            into.push_back(Ms(Clock::now() - t0));
        };
    }

    AppointmentsWorld world;
    TCalendarFr *calendar = nullptr;
};

void BM_YearOfAllStaff(benchmark::State &state)
{
    TRefServer server;
    if (!MakeYear(server)) {
        state.SkipWithError("year not written");
        return;
    }
    TCalendarBench bench(server);
    if (!bench.calendar) {
        state.SkipWithError("calendar not opened");
        return;
    }
    bench.calendar->btnJahresansicht->click();
    AppointmentsWorld::Idle();
    auto *year = qobject_cast<TJahresAnsichtFr *>(bench.calendar->CurrentAnsicht());
    year->OptionsFrame()->TrackBar1->setValue(12);
    year->OptionsSaving();
    std::vector<double> painted;
    std::vector<double> whole;
    bench.TimeLoads(painted);
    double firstMb = 0;
    double lastMb = 0;
    int rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < 51; ++i) {
            const auto t0 = Clock::now();
            bench.calendar->btnRefresh->click();
            AppointmentsWorld::Idle();
            whole.push_back(Ms(Clock::now() - t0));
            bench.world.Tick();
            if (i == 0) {
                firstMb = ResidentMb();
                rows = bench.calendar->vtData.RecordCount();
            }
        }
        lastMb = ResidentMb();
        state.SetIterationTime(Percentile(painted, 50) / 1000.0);
    }
    ReportTimes(state, painted, 95, "answer_to_painted_");
    ReportTimes(state, whole, 95, "tap_to_painted_");
    state.counters["rows"] = rows;
    state.counters["months"] = year->GetPlanner()->PositionCount();
    state.counters["rss_first_mb"] = firstMb;
    state.counters["rss_growth_mb_after_50"] = lastMb - firstMb;
}

void BM_StaffDayPaging(benchmark::State &state)
{
    TRefServer server;
    if (!MakeYear(server)) {
        state.SkipWithError("year not written");
        return;
    }
    TCalendarBench bench(server);
    if (!bench.calendar || !qobject_cast<TTagMitarbFr *>(bench.calendar->CurrentAnsicht())) {
        state.SkipWithError("staff day view not shown");
        return;
    }
    TPlanner *planner = bench.calendar->CurrentAnsicht()->GetPlanner();
    std::vector<double> steps;
    for (auto _ : state) {
        // Through all 40 staff and back: 35 steps each way.
        for (const bool forward : {true, false})
            for (int i = 0; i < kStaff - TAnsichtBaseFr::PositionsLimit; ++i) {
                const auto t0 = Clock::now();
                planner->Navigate(forward);
                AppointmentsWorld::Idle();
                planner->repaint();
                steps.push_back(Ms(Clock::now() - t0));
            }
        state.SetIterationTime(Percentile(steps, 50) / 1000.0);
    }
    ReportTimes(state, steps, 95, "step_");
}

} // namespace

BENCHMARK(BM_YearOfAllStaff)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_StaffDayPaging)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
