#pragma once

// Picking: the run of a workplace, the choice of its next travel command and the bookings of a
// pick. The handlers are in KommissionMethods.cpp.

#include "logistics/Warehouse.h"

#include <optional>
#include <vector>

namespace Lager {

// A picking run (lagerkommissionierung).
struct Run
{
    qint64 lknr = 0;
    int typ = 0;
    int status = 0; // 0 created, 1 picking, 2 handover, 3 closed, 4 deleted
    std::optional<qint64> palette;
    bool pickliste = false;
    bool multimepo = false;
    std::optional<qint64> erloesfiliale;
    std::optional<qint64> belegnr;
};

enum RunStatus : int {
    kAngelegt = 0,
    kPicking = 1,
    kAnUebergabe = 2,
    kGeschlossen = 3,
    kGeloescht = 4
};

// The workplace's active run (status below 3).
std::optional<Run> ActiveRun(Database &db, int arbplz);

// What narrows the choice of the next travel command besides the run's own choices.
struct Filter
{
    qint64 groupid = -1;
    qint64 grouplev = -1;
    std::vector<int> personal; // the call's appointment staff; empty: all
    std::vector<int> exclude;  // relocation numbers the worker skipped
    std::optional<qint64> latestPlatz;
    std::optional<qint64> onlyPosition; // a position the worker chose
    std::optional<qint64> onlyArticle;
};

// Claims the next travel command of the run for the workplace: the released position of the
// run's type and choices that no other run holds, not excluded, by priority, then from the
// first source place on the route from the last place. Returns its relocation number, 0 when
// nothing is left. Runs inside the caller's transaction, so two workplaces never claim the
// same position.
qint64 ClaimNext(Database &db, int arbplz, const Run &run, const Filter &filter);

// Whether an open, released position of the article waits for a run.
bool WaitingForPicking(Database &db, qint64 artnr);

} // namespace Lager

void RegisterKommissionMethods(MethodRegistry &registry);
// Goods receipt; stock-taking counts; block storage, loading lists and information.
void RegisterWareneingangMethods(MethodRegistry &registry);
void RegisterZaehlungMethods(MethodRegistry &registry);
void RegisterBlockInfoMethods(MethodRegistry &registry);
