#pragma once

// The steps every picking mode shares: the picking-step data set, the run of the workplace and
// its pallet, the held travel command, and booking a pick or a shortage. Each works inside the
// caller's transaction.

#include "logistics/Kommission.h"

#include <QString>

#include <optional>
#include <vector>

namespace Lager {

// The right every picking method needs.
inline constexpr const char *kRight = "Kommissionierung";

// One row for the run: its travel command nr, or with nr 0 only the run's own fields (a run
// that has no pallet yet). lknr 0 gives no row.
TableResult StepTable(Database &db, qint64 lknr, qint64 nr);
TableResult NoStep(Database &db);
// Answers the step of the run after a change: the command nr, or no row.
void AnswerStep(ServerCall &c, qint64 lknr, qint64 nr);

// The shared arguments of a call, by their parameter names (nullptr: the method has none).
Filter ReadFilter(ServerCall &c, const char *personal, const char *exclude, const char *latest);
// A TNullableDouble quantity; nothing for null. Refused outside 0 to kMaxMenge.
std::optional<double> NullableMenge(ServerCall &c, const char *name);
// Sets an out TIntegerArray from the first column of the rows.
void SetIntArray(ServerCall &c, const char *name, const std::vector<Row> &rows);

Run RequireRun(Database &db, int arbplz);
// A run number sent by the client must be the workplace's active run.
Run RequireOwnRun(Database &db, int arbplz, qint64 lknr);
qint64 CreateRun(Database &db, int arbplz, qint64 typ, bool pickliste, bool multimepo);
// Adds choices of one kind (lagerkomm_auswahl.art) to the run.
void Append(Database &db, qint64 lknr, int art, const std::vector<int> &values);
// Sets the run's picking pallet: the scanned one (a new or an empty picking pallet that no
// other run uses), or a new one when none was scanned.
void SetPallet(Database &db, Run &run, const QString &barcode);

// The travel command the run holds now; 0 when none.
qint64 HeldCommand(Database &db, int arbplz, const Run &run);
Row RequireHeldCommand(Database &db, int arbplz, const Run &run);
// The held command, or the next one claimed; without one the pallet goes to handover.
qint64 CurrentOrNext(Database &db, int arbplz, Run &run, const Filter &f);
// Ends the held command without booking it; its position goes back to the pool unless part of
// it is already on the pallet. park: the position is no longer released.
void DropCommand(Database &db, qint64 nr, bool park);
// Books the held command onto the run's pallet: its quantity from its source.
void BookPick(Database &db, int arbplz, const Run &run, const Row &cmd);
// Confirms the held command by the scan (its source container, an EAN of its article, or its
// place when that is a block place) and claims the next; refuses any other scan, naming it.
qint64 Confirm(Database &db, int arbplz, Run &run, const QString &scan, const Filter &f);
// Books the missing quantity (none: all the source holds of the article) off the held
// command's source and serves the rest of the position from elsewhere.
qint64 Shortage(Database &db, int arbplz, Run &run, std::optional<double> missing, const Filter &f);

} // namespace Lager

void RegisterKommissionModes(MethodRegistry &registry);
