// The delivery planning pages of the package manager, offscreen against the loopback reference
// server on a store with 40 more delivery staff of the own fleet at branch 1 and 400 appointments
// of theirs on the planned day:
// - the staff's day: from asking who delivers to the painted day with their appointments (aim:
//   p95 at most 150 ms);
// - a container day of twelve slots with one chosen: the GUI work of one key in the minutes field,
//   which recalculates the chosen cell and the day (aim: at most 8 ms).

#include "AppointmentsWorld.h"

#include "app/appointments/LieferOptionsFr.h"
#include "app/appointments/PaketTerminFr.h"
#include "app/appointments/TerminContainerFr.h"
#include "app/appointments/TerminContainerOptFr.h"
#include "app/appointments/TerminContainersFr.h"
#include "bench/api/BenchTimes.h"
#include "gui/components/Planner.h"

#include <benchmark/benchmark.h>

#include "OffscreenBench.h"

#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStaff = 40;
// Ten for each of the 40 staff. The rows are dealt out by dividing by kStaff, so a count that is
// no multiple of it would leave some staff with fewer.
constexpr int kAppointments = 400;
constexpr int kSlots = 12;
constexpr int kContainer = 9;

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The planned day: far enough ahead that nothing else of the sample lies on it.
QDate PlannedDay()
{
    return QDate::currentDate().addDays(500);
}

bool Exec(QSqlQuery &q, const QString &sql)
{
    return q.exec(sql);
}

// Lets the reference server's program generate the sample database, then adds the bench's rows
// through a separate connection. They form one transaction and each step hangs on ok, so after a
// failure the later statements are skipped, nothing is committed and false is returned.
bool MakeDatabase(const QString &db)
{
    // execute waits for the program to end and returns its exit code, or a negative number if it
    // crashed or could not start, so the comparison with 0 covers these cases too.
    if (QProcess::execute(QStringLiteral(VELKORA_REFSERVER_PATH),
                          {QStringLiteral("--generate-customers"), QStringLiteral("1"),
                           QStringLiteral("--db"), db})
        != 0)
        return false;
    bool ok = false;
    {
        // The connection's objects live inside this block because sql and q have to be gone before
        // removeDatabase, which otherwise warns that the connection is still in use.
        QSqlDatabase sql
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        sql.setDatabaseName(db);
        if (sql.open()) {
            sql.transaction();
            QSqlQuery q(sql);
            // Times are stored as days since 30 December 1899 with the time of day as the
            // fraction: 08:00 adds 480 / 1440 = 0.333 to the day's number.
            const double day = double(QDate(1899, 12, 30).daysTo(PlannedDay()));
            // Adds staff 100 to 139. OR IGNORE passes over a row that already exists, where a
            // plain insert would fail the whole set-up.
            ok = Exec(q, QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 100 UNION ALL SELECT n + "
                                        "1 FROM k WHERE n < %1) INSERT OR IGNORE INTO "
                                        "paketdienst_personal SELECT 4, 1, n FROM k")
                                 .arg(100 + kStaff - 1));
            // Ten appointments per staff member, half an hour each from 08:00.
            ok = ok
                 && Exec(q, QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n "
                                           "+ 1 FROM k WHERE n < %1) INSERT INTO termine (nr, "
                                           "beginn, ende, bezeichnung, kategorie, anlagedatum) "
                                           "SELECT 800000 "
                                           "+ n, %2 + (8 * 60 + (n / %3) * 45) / 1440.0, %2 + (8 "
                                           "* 60 + (n / %3) * 45 + 30) / 1440.0, 'Lieferung ' || "
                                           "n, 2, %2 - 1 FROM k")
                                    .arg(kAppointments - 1)
                                    .arg(day, 0, 'f', 1)
                                    .arg(kStaff));
            // Must split the numbers as the insert above does: there n / 40 sets the round, here
            // the remainder picks the staff member, so nobody gets two appointments at once.
            // Number 800085 is in round 2, from 09:30 to 10:00, and goes to staff 105. BETWEEN
            // leaves other appointments alone.
            ok = ok
                 && Exec(q, QStringLiteral("INSERT INTO termin_personal SELECT nr, 100 + (nr - "
                                           "800000) % %1 FROM termine WHERE nr BETWEEN 800000 AND "
                                           "%2")
                                    .arg(kStaff)
                                    .arg(800000 + kAppointments - 1));
            ok = ok
                 && Exec(q, QStringLiteral("INSERT INTO termincontainer VALUES (%1, 'Zwölf "
                                           "Fenster', 2)")
                                    .arg(kContainer));
            // Slot n runs from 7 + n to 8 + n o'clock: n = 0 is 07:00 to 08:00 and n = 11 is 18:00
            // to 19:00. The divisor needs its .0, since SQLite would cut the integer quotients
            // down to 0.
            ok = ok
                 && Exec(q, QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n "
                                           "+ 1 FROM k WHERE n < %1) INSERT INTO "
                                           "termincontainer_zeitraeume (tcnr, name, von, bis, "
                                           "totaltime) SELECT %2, 'Fenster ' || (n + 1), (7 + n) "
                                           "/ 24.0, (8 + n) / 24.0, 1 / 24.0 FROM k")
                                    .arg(kSlots - 1)
                                    .arg(kContainer));
            ok = ok && sql.commit();
            sql.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return ok;
}

void BM_StaffDay(benchmark::State &state)
{
    // Declared first so that it is destroyed last: the directory is deleted after the page, the
    // world and the server that use its database are gone.
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    if (!MakeDatabase(db)) {
        state.SkipWithError("database not made");
        return;
    }
    TRefServer server(TRefServer::Options{.database = db});
    AppointmentsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TLieferOptionsFr page;
    page.resize(1024, 700);
    page.show();
    page.SetComboTerminTyp(TVerkaufVersandTyp::vvtTerminangabe);
    page.SetVon(DayNumber::FromDate(PlannedDay(), QTime(8, 0)));
    std::vector<double> painted;
    int columns = 0, items = 0;
    for (auto _ : state) {
        for (int round = 0; round < 30; ++round) {
            const auto t0 = Clock::now();
            page.UpdatePaketTermin(4);
            // Lets the answer arrive first; a repaint straight after the request could paint the
            // day without it.
            AppointmentsWorld::Idle();
            page.repaint();
            painted.push_back(Ms(Clock::now() - t0));
        }
        columns = page.PaketTerminFr1->TMSFMXPlanner1->PositionCount();
        items = page.PaketTerminFr1->TMSFMXPlanner1->ItemCount();
        state.SetIterationTime(Percentile(painted, 50) / 1000.0);
    }
    // A day that came up short would paint faster and flatter the times. The test is for at least
    // these counts, so further staff on the day do no harm; the counts are those after the last
    // round.
    if (columns < kStaff || items < kAppointments)
        state.SkipWithError("the day did not show every staff member and appointment");
    ReportTimes(state, painted, 95, "staff_to_painted_");
}

// Times the work that setValue does before it returns. No events are processed between two keys,
// so a queued paint or a later server answer is not part of a sample.
void BM_ContainerKey(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("bench.db"));
    if (!MakeDatabase(db)) {
        state.SkipWithError("database not made");
        return;
    }
    TRefServer server(TRefServer::Options{.database = db});
    AppointmentsWorld world(server, QStringLiteral("anna"), QStringLiteral("anna123"));
    TTerminContainerOptFr page;
    page.resize(1024, 700);
    page.show();
    page.Load({});
    AppointmentsWorld::Idle();
    page.SetContainerNr(kContainer);
    page.InitStrip(kContainer, DayNumber::FromDate(PlannedDay()), 30, QVariant());
    AppointmentsWorld::Idle();
    TTerminContainerFr *day = page.TerminContainersFr1->ActiveContainer();
    // The day holds one cell more than it has slots, so twelve slots make 13 cells. This also
    // ensures that index 5 below exists.
    if (!day || int(day->Cells().size()) != kSlots + 1) {
        state.SkipWithError("the container day has not its twelve slots");
        return;
    }
    // The slot tapped, as the user chooses it; a key recalculates only the chosen cell, so
    // without one it would time nothing.
    page.numZeitdauer->setValue(30);
    QTest::mouseClick(day->Cells()[5]->RMain, Qt::LeftButton);
    if (page.TerminContainersFr1->SelectedCell() != day->Cells()[5]) {
        state.SkipWithError("the slot was not chosen");
        return;
    }
    std::vector<double> keys;
    for (auto _ : state) {
        // A spin box signals a changed value, not a repeated one. Starting from 30, the values 1,
        // 2 and so on up to 300 each differ from the one before, so no key is a repeat.
        for (int minutes = 1; minutes <= 300; ++minutes) {
            const auto t0 = Clock::now();
            page.numZeitdauer->setValue(minutes);
            keys.push_back(Ms(Clock::now() - t0));
        }
        state.SetIterationTime(Percentile(keys, 50) / 1000.0);
    }
    // Checked again because a choice lost on the way would leave later keys with nothing to
    // recalculate and make the times look too good.
    if (page.TerminContainersFr1->SelectedCell() != day->Cells()[5])
        state.SkipWithError("the chosen slot was lost while typing");
    ReportTimes(state, keys, 95, "key_gui_");
}

} // namespace

BENCHMARK(BM_StaffDay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_ContainerKey)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    return OffscreenBench::Run(argc, argv);
}
