// TLogistikMethodsDM, second half: picking runs, their choices, the picking steps, the handover
// of the picking pallet, pickups and quick entry (pick lists, boxes and the multi-branch transfer
// are in KommissionModes.cpp).
// A run belongs to one workplace; every number a client sends is checked against it.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Refusal.h"
#include "logistics/KommissionSteps.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

using namespace Lager;

namespace {

using namespace Decl;
using Support::ContractOut;

// ---------------------------------------------------------------------------------------------
// Run and state

void Kommisionierung(ServerCall &c)
{
    // Reading the state changes nothing: no run is created and no command claimed. The client gets
    // 0 without a run, 1 for a run that is created but not yet picking, and 2 for a run at picking
    // or at handover.
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const auto run = ActiveRun(db, arbplz);
    int state = 0;
    TableResult step = NoStep(db);
    if (run && run->status == kAngelegt) {
        state = 1;
        step = StepTable(db, run->lknr, 0);
    } else if (run) {
        state = 2;
        // Column 10 of the held record is the run it belongs to. A held command of another origin
        // must not appear as a picking step, so the step table then stays empty although the state
        // is 2.
        if (const auto held = HeldRecord(db, arbplz); held && held->at(10) == run->lknr)
            step = StepTable(db, run->lknr, held->at(0).toLongLong());
    }
    c.Set("kommState", state);
    // Without an active run the type is -1, and both flags below are false because the test of run
    // comes first in each.
    c.Set("currenttyp", run ? run->typ : -1);
    c.Set("ismultimepo", run && run->multimepo);
    c.Set("ispickliste", run && run->pickliste);
    c.SetTable("", std::move(step));
}

// The picking screen hides a button without its right; the server refuses its call the same way,
// with a text the worker reads, and keeps the session.
void RequireButtonRight(ServerCall &c, const QString &right)
{
    Support::RequireRight(c, right, QStringLiteral("Keine Berechtigung für %1").arg(right));
}

// The menu offers each mode by its right; a run of a mode is created only with one of them.
void RequireModeRight(ServerCall &c, qint64 typ)
{
    // One right of the list is enough. For type 4, a user who has only Logi_Komm_Komm_MULTIMEPO
    // fails the first test of the loop and passes the second.
    QStringList rights;
    switch (typ) {
    case 3:
        rights = {QStringLiteral("Logi_Komm_Komm_EPO")};
        break;
    case 4:
        rights = {QStringLiteral("Logi_Komm_Komm_MEPO"),
                  QStringLiteral("Logi_Komm_Komm_MULTIMEPO")};
        break;
    case 5:
        rights = {QStringLiteral("Logi_Komm_Komm_FILIAL"),
                  QStringLiteral("Logi_Komm_Komm_MULTIFIL")};
        break;
    case 6:
        rights = {QStringLiteral("Logi_Komm_Komm_Abhol"),
                  QStringLiteral("Logi_Komm_Komm_AbholEinzel")};
        break;
    case 8:
        rights = {QStringLiteral("Logi_Komm_Komm_Rueck")};
        break;
    default:
        // A type without a case, such as 7, is refused here before any right is looked at. A new
        // mode needs its own case, or its runs cannot be created through CreateKommissionierung.
        Refuse(QStringLiteral("Unbekannte Kommissionierart %1.").arg(typ));
    }
    for (const QString &right : rights)
        if (Support::HasRight(c, right))
            return;
    // The text names every right that would have been enough, joined by "oder", so the worker can
    // ask for one of them.
    throw ServerError(
            403,
            QStringLiteral("Keine Berechtigung für %1").arg(rights.join(QStringLiteral(" oder "))));
}

// Creates a run without choosing a pallet or claiming a command. The general picking right is
// checked before the type is read, then the right of the mode. The fourth argument of CreateRun is
// the pick-list flag, as ContinueInKommissionierung passes it, so a run made here is not a
// pick-list run.
void CreateKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const qint64 typ = c.Int("atyp");
    RequireModeRight(c, typ);
    c.Set("", InTransaction(c.Db(), [&] { return CreateRun(c.Db(), arbplz, typ, false, false); }));
}

// Ends the run: the held command and every position not yet on the pallet go back to the pool.
// What is on the pallet stays there.
void EndRun(Database &db, int arbplz, const Run &run, int status)
{
    // The held command is closed only if it belongs to this run. It has to leave status 0 and 1,
    // because kNextSql passes over any position that still has a relocation in one of these, and
    // the position would stay blocked for the next run.
    if (const auto held = HeldRecord(db, arbplz); held && held->at(10).toLongLong() == run.lknr)
        db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?",
                {held->at(0)});
    // Positions with another status keep their run number, so Recipients can still name them after
    // the run has ended. A partly picked position at status 0 goes back with its komm_menge: with
    // 5 ordered and 2 picked, the next claim sees 3.
    db.Exec("UPDATE kommpos SET lknr = NULL, lagerboxnr = NULL WHERE lknr = ? AND status = 0",
            {run.lknr});
    // Callers pass kGeschlossen or kGeloescht. Both are outside the status < 3 that ActiveRun asks
    // for, so the workplace is free for a new run from here on.
    db.Exec("UPDATE lagerkommissionierung SET status = ? WHERE lknr = ?", {status, run.lknr});
}

// Without an active run the call succeeds and changes nothing, so repeating it does no harm. The
// run's row remains with the status kGeloescht.
void DeleteKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    InTransaction(c.Db(), [&] {
        if (const auto run = ActiveRun(c.Db(), arbplz))
            EndRun(c.Db(), arbplz, *run, kGeloescht);
    });
}

// Open positions per type: released, not done, and not held by another workplace's run.
void OffeneKommissionierauftraege(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    // The run's own claimed positions still count as open. Without a run, ?4 is NULL, the
    // comparison p.lknr = ?4 is then never true, and only positions without a run are counted.
    const auto run = ActiveRun(c.Db(), arbplz);
    // Each p.typ = n yields 0 or 1, so its sum is a count; ifnull turns the NULL of an empty set
    // into 0. The group filter works only when id and level are both set: id 12 at level 1 keeps
    // articles whose obergruppe is 12. An empty staff list arrives as '[]' and switches that
    // filter off.
    Support::SetRows(
            c, "", {{"3", Int}, {"4", Int}, {"5", Int}, {"6", Int}, {"8", Int}, {"total", Int}},
            "SELECT ifnull(sum(p.typ = 3), 0), ifnull(sum(p.typ = 4), 0), "
            "ifnull(sum(p.typ = 5), 0), ifnull(sum(p.typ = 6), 0), ifnull(sum(p.typ = 8), 0), "
            "count(*) FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
            "WHERE p.status = 0 AND p.freigegeben = 1 AND (p.lknr IS NULL OR p.lknr = ?4) "
            "AND (?1 = -1 OR ?2 = -1 OR CASE ?2 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe "
            "     WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?1) "
            "AND (?3 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?3)))",
            {f.groupid, f.grouplev, IdListJson(f.personal),
             run ? QVariant(run->lknr) : QVariant()});
}

// Counts documents, not positions: three open positions on two documents give 2. Without a run the
// type kMEPO is assumed. Positions that other runs hold are included. An aggregate without GROUP
// BY yields exactly one row, which is why the result is read without a test.
void Offenekommissioniermengebeleg(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto run = ActiveRun(c.Db(), arbplz);
    c.Set("", c.Db().QueryOne("SELECT count(DISTINCT belegnr) FROM kommpos WHERE typ = ? AND "
                              "status = 0 AND freigegeben = 1",
                              {run ? run->typ : kMEPO})
                      ->at(0));
}

// The recipients of what is on the run's pallet (or of what it holds now).
QString Recipients(Database &db, qint64 lknr)
{
    // DISTINCT and the sort give each recipient once and in a stable order, however many positions
    // or documents the run has for them. The link is kommpos.lknr, so positions that EndRun has
    // released no longer count.
    QStringList names;
    for (const Row &r : db.Query("SELECT DISTINCT b.empfaenger FROM kommpos p "
                                 "JOIN kommbelege b ON b.belegnr = p.belegnr WHERE p.lknr = ? "
                                 "ORDER BY b.empfaenger",
                                 {lknr}))
        names << r[0].toString();
    return names.join(QStringLiteral(", "));
}

// Works on the active run of the workplace and gives an empty text when there is none, where
// EmpfaengerOfKommPalette takes a run number from the client.
void Empfaenger(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto run = ActiveRun(c.Db(), arbplz);
    c.Set("", run ? Recipients(c.Db(), run->lknr) : QString());
}

// The run number comes from the client, so it must belong to this workplace before any name is
// given out. The check does not look at the status: a closed run can still be asked for, for
// example after its pallet was handed over.
void EmpfaengerOfKommPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const qint64 lknr = c.Int("lpkomnr");
    if (!c.Db().QueryOne("SELECT 1 FROM lagerkommissionierung WHERE lknr = ? AND arbplz = ?",
                         {lknr, arbplz}))
        Refuse(QStringLiteral("Kommissionierung %1 gehört nicht zu diesem Arbeitsplatz.")
                       .arg(lknr));
    c.Set("", Recipients(c.Db(), lknr));
}

// Looks up the epop number of the held command's article, which is column 5 of the held record. No
// held command, an unknown article and a NULL number all end as 0, and the answer is true only for
// a number above 0.
void IsEPOPAvailable(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto held = HeldRecord(c.Db(), arbplz);
    const auto epop
            = held ? c.Db().QueryOne("SELECT epop FROM artikel WHERE artnr = ?", {held->at(5)})
                   : std::nullopt;
    const int id = epop ? epop->at(0).toInt() : 0;
    c.Set("epopid", id);
    c.Set("", id > 0);
}

// ---------------------------------------------------------------------------------------------
// Choices of the run

// The conditions of an open position waiting for a run (after the joins): ?1 type, ?2 group id,
// ?3 group level, ?4 pick lists (-1 either, 0 without, 1 with).
#define VK_WAITING                                                                                 \
    "WHERE p.typ = ?1 AND p.status = 0 AND p.freigegeben = 1 AND p.lknr IS NULL "                  \
    "AND (?2 = -1 OR ?3 = -1 OR CASE ?3 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe "          \
    "     WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?2) "                                      \
    "AND (?4 = -1 OR (?4 = 0 AND p.picklistenr IS NULL) "                                          \
    "     OR (?4 = 1 AND p.picklistenr IS NOT NULL)) "

// Offers the branches that have waiting positions of the given type, with the number of positions,
// not documents. VK_WAITING needs the aliases p and a from the joins, and its ?1 to ?4 are bound
// in the order of the list below. The final -1 switches the pick-list condition off. A position
// whose branch is not in filialen drops out through the inner join.
void Filialen(ServerCall &c)
{
    Workplace(c);
    Support::SetRows(c, "", {{"filiale", Int}, {"bez", Text}, {"cnt", Int}},
                     "SELECT f.filiale, f.bez, count(*) FROM kommpos p "
                     "JOIN artikel a ON a.artnr = p.artnr "
                     "JOIN filialen f ON f.filiale = p.filiale " VK_WAITING
                     "GROUP BY f.filiale ORDER BY f.filiale",
                     {c.Int("aUmlTyp"), c.Int("groupid"), c.Int("grouplev"), -1});
}

// Same as Filialen except for the join on erloesfiliale, so positions without a revenue branch are
// not counted. kNextSql makes the same distinction: once a run has a revenue branch, the chosen
// branches are compared with erloesfiliale instead of filiale.
void ErloesFilialen(ServerCall &c)
{
    Workplace(c);
    Support::SetRows(c, "", {{"filiale", Int}, {"bez", Text}, {"cnt", Int}},
                     "SELECT f.filiale, f.bez, count(*) FROM kommpos p "
                     "JOIN artikel a ON a.artnr = p.artnr "
                     "JOIN filialen f ON f.filiale = p.erloesfiliale " VK_WAITING
                     "GROUP BY f.filiale ORDER BY f.filiale",
                     {c.Int("aUmlTyp"), c.Int("groupid"), c.Int("grouplev"), -1});
}

// The pick-list flag becomes 1 or 0 and never -1, so the counts cover either pick-list positions
// or the others, not both together. Shipping types without a waiting position are not listed.
void VersandTypen(ServerCall &c)
{
    Workplace(c);
    Support::SetRows(
            c, "", {{"nr", Int}, {"name", Text}, {"bez", Text}, {"cnt", Int}},
            "SELECT v.nr, v.name, v.bez, count(*) FROM kommpos p "
            "JOIN artikel a ON a.artnr = p.artnr "
            "JOIN versandtypen v ON v.nr = p.versandtyp " VK_WAITING "GROUP BY v.nr ORDER BY v.nr",
            {c.Int("aUmlTyp"), c.Int("groupid"), c.Int("grouplev"), c.Bool("ispickliste") ? 1 : 0});
}

// Staff of every open type: the screen asks before it knows the run's type.
void TerminPersonals(ServerCall &c)
{
    const int arbplz = Workplace(c);
    // With an active run the list is limited to its type. Without one, ?1 is NULL and the type
    // condition is switched off; VK_WAITING could not be used for that, since its p.typ = ?1
    // matches nothing for NULL.
    const auto run = ActiveRun(c.Db(), arbplz);
    // The left join keeps staff numbers that lagerpersonal does not know, with an empty name.
    // Positions without a staff number form one group of their own, because GROUP BY puts NULLs
    // together.
    Support::SetRows(c, "", {{"vnr", Int}, {"komplettname", Text}, {"cnt", Int}},
                     "SELECT p.terminpersonal, ifnull(l.komplettname, ''), count(*) "
                     "FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
                     "LEFT JOIN lagerpersonal l ON l.vnr = p.terminpersonal "
                     "WHERE (?1 IS NULL OR p.typ = ?1) AND p.status = 0 AND p.freigegeben = 1 "
                     "AND p.lknr IS NULL "
                     "AND (?2 = -1 OR ?3 = -1 OR CASE ?3 WHEN 0 THEN a.gbereich "
                     "     WHEN 1 THEN a.obergruppe WHEN 2 THEN a.untergruppe ELSE a.gruppe END "
                     "     = ?2) "
                     "AND ((?4 = 0 AND p.picklistenr IS NULL) OR "
                     "     (?4 = 1 AND p.picklistenr IS NOT NULL)) "
                     "GROUP BY p.terminpersonal ORDER BY p.terminpersonal",
                     {run ? QVariant(run->typ) : QVariant(), c.Int("groupid"), c.Int("grouplev"),
                      c.Bool("ispickliste") ? 1 : 0});
}

// Adds values to one kind of choice of the run: 1 branches, 2 shipping types, 3 appointment staff,
// the numbers kNextSql reads from lagerkomm_auswahl. As long as a kind has no row, kNextSql does
// not restrict by it; the first value added limits the run to the listed ones. That makes an empty
// selection meaningless, and it is refused.
void AppendChoice(ServerCall &c, int art)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const std::vector<int> values = IdList(c, "aselection");
    if (values.empty())
        Refuse(QStringLiteral("Nichts ausgewählt."));
    InTransaction(c.Db(), [&] {
        // The run number sent by the client is checked in the same transaction that writes the
        // choice, so the run cannot be ended by another call between the two.
        const Run run = RequireOwnRun(c.Db(), arbplz, c.Int("lagerkommissionierungnr"));
        Append(c.Db(), run.lknr, art, values);
    });
}

// ---------------------------------------------------------------------------------------------
// Picking steps

void ContinueInKommissionierung(ServerCall &c)
{
    // Resumes the run of the workplace or starts one, then answers with a travel command. The
    // order inside the transaction matters: the old run is closed, a run is created if needed, the
    // choices are stored, the pallet is set, and only then is a command looked for, because the
    // search depends on all of these.
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const qint64 typ = c.Int("atyp");
    const QString palette = Scan(c, "aPalette");
    const std::vector<int> versand = IdList(c, "aVersandTypen");
    const std::vector<int> filialen = IdList(c, "aFilialen");
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        auto active = ActiveRun(db, arbplz);
        // A run at handover with an empty pallet is over; the next pallet starts a new one.
        if (active && active->status == kAnUebergabe && active->typ != typ)
            EndRun(db, arbplz, *active, kGeschlossen), active.reset();
        // Noted before CreateRun fills active again, since the cleanup further down must touch
        // only a run that this very call has created.
        const bool created = !active;
        if (created)
            CreateRun(db, arbplz, typ, c.Bool("ispickliste"), false),
                    active = ActiveRun(db, arbplz);
        // The run is declared outside the transaction because AnswerStep needs its number after
        // the lambda has returned.
        run = *active;
        // Only a run that is created or at picking can fail here, as one of another type at
        // handover was closed above. A run at handover of the same type goes on and is given a
        // pallet below.
        if (run.typ != typ)
            Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung anderer Art."));
        // Kinds 1 and 2 are branches and shipping types. They must be stored before CurrentOrNext,
        // as the search reads them from the table and not from the Run.
        Append(db, run.lknr, 1, filialen);
        Append(db, run.lknr, 2, versand);
        // A run at picking that has its pallet keeps it when the worker resumes without a scan. A
        // run without a pallet, a new scan, or a run whose last pallet went to handover each need
        // the pallet to be set.
        if (!run.palette || !palette.isEmpty() || run.status == kAnUebergabe)
            SetPallet(db, run, palette);
        const qint64 step = CurrentOrNext(db, arbplz, run, f);
        // A new run that finds nothing it can take (open positions without stock) has nothing
        // to hand over; left open, it would refuse every other mode and send an empty pallet
        // to the handover on the next resume.
        if (created && step == 0)
            EndRun(db, arbplz, run, kGeloescht);
        return step;
    });
    AnswerStep(c, run.lknr, nr);
}

// Sets the pallet of a run that exists already and answers with its first command; unlike
// ContinueInKommissionierung it does not create a run. With a document number the run is bound to
// that one pickup document, and without one it keeps the document it has.
void FirstUmlagerungKommission(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString palette = Scan(c, "aPalette");
    const std::optional<int> beleg = Support::NullableInt(c, "belegnr");
    // A run for one pickup document is the menu's "Abholung Einzelbeleg", offered by this right.
    if (beleg)
        RequireRight(c, "Logi_Komm_Komm_AbholEinzel");
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (beleg) {
            db.Exec("UPDATE lagerkommissionierung SET belegnr = ? WHERE lknr = ?",
                    {*beleg, run.lknr});
            // ClaimNext takes the document from the Run it is given, not from the table. Without
            // this line the row would be right, but the first command could still come from
            // another document.
            run.belegnr = *beleg;
        }
        SetPallet(db, run, palette);
        return CurrentOrNext(db, arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

// Sets the pallet of the active run without looking for a command, so the call returns no step. A
// run must exist.
void CreatePalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString palette = Scan(c, "aPalette");
    InTransaction(c.Db(), [&] {
        Run run = RequireRun(c.Db(), arbplz);
        SetPallet(c.Db(), run, palette);
    });
}

// Confirms a step with one scan, which can be a pallet or an EAN; Confirm tells them apart and
// returns the relocation to answer with. The filter carries the skipped relocations and the last
// place. With a last place at wegfolge 40, ClaimNext searches from 40 to the end of the route
// first and then from 0 up to 40.
void KommissionBestaetige(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString scan = Scan(c, "aPaletteOrEAN");
    const Filter f = ReadFilter(c, "terminpersonals", "aExcludeUmlag", "latestLPNR");
    Run run;
    const qint64 nr = InTransaction(c.Db(), [&] {
        run = RequireRun(c.Db(), arbplz);
        return Confirm(c.Db(), arbplz, run, scan, f);
    });
    AnswerStep(c, run.lknr, nr);
}

// Reports a shortage on the held command. The amount is optional, so a missing amount reaches
// Shortage as such and is not mistaken for 0. The button right is required on top of the general
// picking right.
void FehlBestand(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    RequireButtonRight(c, QStringLiteral("Logi_Komm_Fehlbestand"));
    const std::optional<double> menge = NullableMenge(c, "amenge");
    const Filter f = ReadFilter(c, "terminpersonals", "aExcludeUmlag", "latestLPNR");
    Run run;
    const qint64 nr = InTransaction(c.Db(), [&] {
        run = RequireRun(c.Db(), arbplz);
        return Shortage(c.Db(), arbplz, run, menge, f);
    });
    AnswerStep(c, run.lknr, nr);
}

// Skip (the position goes back to the pool, this run passes it by) or park (it is no longer
// released); then the next command.
void Pass(ServerCall &c, bool park, const char *exclude)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    RequireButtonRight(c, park ? QStringLiteral("Logi_Komm_Parken")
                               : QStringLiteral("Logi_Komm_Ueberspringen"));
    const Filter f = ReadFilter(c, exclude ? "terminpersonals" : nullptr, exclude,
                                exclude ? "latestLPNR" : nullptr);
    Run run;
    const qint64 nr = InTransaction(c.Db(), [&] {
        run = RequireRun(c.Db(), arbplz);
        // The command is taken from the server's own record for this workplace and run. Column 0
        // is its relocation number and column 9 the position it serves.
        const Row cmd = RequireHeldCommand(c.Db(), arbplz, run);
        // Kind 5 lists the positions this run passes by. It has to be written before the next
        // search, which would otherwise find the same position again at the same place. The list
        // belongs to the run number, so another run can still take the position.
        if (!park)
            Append(c.Db(), run.lknr, 5, {cmd[9].toInt()});
        // Must come before CurrentOrNext, which would otherwise find this command still open for
        // the workplace.
        DropCommand(c.Db(), cmd[0].toLongLong(), park);
        return CurrentOrNext(c.Db(), arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

// The position remains released and is open to other runs; only this run leaves it out from now
// on.
void UeberspringenUmlagerung(ServerCall &c)
{
    Pass(c, false, "aExcludeUmlag");
}

// Reaches further than skipping: kNextSql takes only positions with freigegeben = 1, so a parked
// one is offered to no run. That is why nothing is added to the run's own list of passed
// positions.
void NichtFreigegeben(ServerCall &c)
{
    Pass(c, true, "aExcludeUmlag");
}

// The containers the held command's article could be taken from instead. A choice names its
// container, so loose stock on a shelf is not offered: it could not be taken. The symbol is the
// place's category symbol (1-11), as the information screen shows it.
void AvailableKommLagerplaetze(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto held = HeldRecord(c.Db(), arbplz);
    // The place is that of the stock row if it has one, else that of its container. Amounts are
    // summed because a container can hold the article in several stock rows. The place types, the
    // lock and the exclusion of picking pallets match the conditions of
    // UpdateFahrbefehlLagerplatz. Without a held command, or with one that serves no position,
    // article 0 is bound instead of the command's article.
    Support::SetRows(
            c, "",
            {{"lagerbehaelternr", Int},
             {"artnr", Int},
             {"lagerplatznr", Int},
             {"bestand", Float},
             {"aktplatzbez", Text},
             {"lkbez", Text},
             {"artbez", Text},
             {"fabrikat", Text},
             {"gruppenbez", Text},
             {"ean", Text},
             {"lbbarcode", Text},
             {"symbol", Int}},
            "SELECT s.lagerbehaelternr, a.artnr, pl.lagerplatznr, sum(s.menge), pl.bez, pl.lkbez, "
            "a.artbez, a.fabrikat, g.name, a.ean, b.barcode, pl.symbol "
            "FROM lagerbestand s JOIN artikel a ON a.artnr = s.artnr "
            "LEFT JOIN gruppenpfad g ON g.gruppe = a.gruppe "
            "LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "WHERE s.artnr = ? AND pl.platzart IN (0, 1, 3) AND pl.sperrstatus = 0 "
            "AND s.lagerbehaelternr IS NOT NULL AND ifnull(b.kommpalette, 0) = 0 "
            "GROUP BY s.lagerbehaelternr, pl.lagerplatznr ORDER BY pl.wegfolge",
            {held && held->at(9).isValid() && !held->at(9).isNull() ? held->at(5) : QVariant(0)});
}

// Points the held command at another container chosen by the worker. Position, article and
// relocation number stay the same; source container, source place and, if needed, the amount
// change.
void UpdateFahrbefehlLagerplatz(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    Run run;
    const qint64 nr = InTransaction(c.Db(), [&] {
        run = RequireRun(c.Db(), arbplz);
        const Row cmd = RequireHeldCommand(c.Db(), arbplz, run);
        // The client's choice is checked afresh, since the stock may have moved after the list was
        // shown. The container must hold the command's article, stand on an unlocked place of type
        // 0, 1 or 3, and not be a picking pallet. The GROUP BY yields no row when nothing fits, so
        // a missing result means refusal.
        const auto source = c.Db().QueryOne(
                "SELECT b.lagerplatznr, sum(s.menge) FROM lagerbehaelter b "
                "JOIN lagerbestand s ON s.lagerbehaelternr = b.lagerbehaelternr "
                "JOIN lagerplaetze pl ON pl.lagerplatznr = b.lagerplatznr "
                "WHERE b.lagerbehaelternr = ? AND s.artnr = ? AND b.kommpalette = 0 "
                "AND pl.platzart IN (0, 1, 3) AND pl.sperrstatus = 0 GROUP BY b.lagerbehaelternr",
                {c.Int("behaelter"), cmd[5]});
        if (!source)
            Refuse(QStringLiteral("Behälter %1 hält den Artikel nicht.").arg(c.Int("behaelter")));
        // The amount can only shrink. A command for 10 becomes 6 when the container holds 6, and
        // stays 10 when it holds 25. The position is not touched, so in the first case the other 4
        // remain open in menge - komm_menge.
        c.Db().Exec("UPDATE lagerplatzumlagerung SET lagerbehaelternr = ?, von_platz = ?, "
                    "menge = min(menge, ?) WHERE lagerplatzumlagerungnr = ?",
                    {c.Int("behaelter"), source->at(0), source->at(1), cmd[0]});
        return cmd[0].toLongLong();
    });
    AnswerStep(c, run.lknr, nr);
}

// ---------------------------------------------------------------------------------------------
// Handover

void PaletteVoll(ServerCall &c)
{
    // Sends the run to handover. It stays the active run, because status 2 is below 3, until
    // KommissionUbergabePlatz closes it.
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    InTransaction(c.Db(), [&] {
        const Run run = RequireRun(c.Db(), arbplz);
        // The open command is given up without parking, so its position stays released and can be
        // claimed again. HeldCommand gives 0 when there is none.
        if (const qint64 held = HeldCommand(c.Db(), arbplz, run))
            DropCommand(c.Db(), held, false);
        c.Db().Exec("UPDATE lagerkommissionierung SET status = 2 WHERE lknr = ?", {run.lknr});
    });
}

// Open positions the run could still take after this pallet.
qint64 OpenAfter(Database &db, const Run &run)
{
    // The last condition compares two truth values. For a pick-list run ? = 0 is false, so
    // picklistenr must be set; for any other run it is true, so picklistenr must be NULL. Neither
    // stock nor the run's chosen branches, shipping types or staff are considered, so the count
    // can include positions for which ClaimNext finds nothing.
    return db
            .QueryOne("SELECT count(*) FROM kommpos WHERE typ = ? AND status = 0 AND "
                      "freigegeben = 1 AND (lknr IS NULL OR lknr = ?) "
                      "AND (picklistenr IS NULL) = (? = 0)",
                      {run.typ, run.lknr, run.pickliste})
            ->at(0)
            .toLongLong();
}

// Tells the client whether there is anything to hand over and whether work is left. Stock rows on
// the pallet decide if it is empty, not the state of the positions. Without a run both answers are
// true; without a pallet the run counts as empty. The tests rely on short-circuit order, as run
// and palette are dereferenced after being checked.
void CheckIfEmptyPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const auto run = ActiveRun(db, arbplz);
    const bool empty = !run || !run->palette
                       || !db.QueryOne("SELECT 1 FROM lagerbestand WHERE lagerbehaelternr = ?",
                                       {*run->palette});
    c.Set("kommissionierungFinished", !run || OpenAfter(db, *run) == 0);
    c.Set("", empty);
}

// Moves the pallet to a handover place and closes the run. All steps share one transaction, so the
// pallet's place, the pickups at the counter and the end of the run are booked together. Returns
// the number of positions still open for this kind of run.
void KommissionUbergabePlatz(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString scan = Scan(c, "uebergabeplatzbarcode");
    Database &db = c.Db();
    std::vector<QByteArray> fails;
    const qint64 open = InTransaction(db, [&] {
        const Run run = RequireRun(db, arbplz);
        // Column 4 of the place is its type, and column 6 must be 0. An unknown scan gets the same
        // refusal as a place of the wrong type, since the worker has to scan again in either case.
        const auto place = PlaceByScan(db, scan);
        if (!place || place->at(4).toInt() != kUebergabe || place->at(6).toInt() != 0)
            Refuse(QStringLiteral("%1 ist kein Übergabeplatz.").arg(scan));
        if (!run.palette)
            Refuse(QStringLiteral("Keine Kommissionierpalette gesetzt."));
        // Drops a command that is still open before the pallet leaves, so that no travel command
        // stays bound to a run that is about to close.
        if (const qint64 held = HeldCommand(db, arbplz, run))
            DropCommand(db, held, false);
        BehaelterBewegen(db, arbplz, *run.palette, place->at(0).toLongLong(), std::nullopt);
        // Pickup positions picked short: their travel commands moved less than was ordered.
        if (run.typ == kAbholung)
            for (const Row &r :
                 db.Query("SELECT u.lagerplatzumlagerungnr FROM lagerplatzumlagerung u "
                          "JOIN kommpos p ON p.kommposnr = u.kommposnr "
                          "WHERE u.lknr = ? AND u.status = 2 AND p.komm_menge <> p.menge "
                          "ORDER BY u.lagerplatzumlagerungnr",
                          {run.lknr}))
                fails.push_back(QByteArray::number(r[0].toLongLong()));
        // Pickups on the pallet are ready at the counter.
        if (run.typ == kAbholung)
            db.Exec("INSERT OR REPLACE INTO abholungen (nr, filiale, lager, kunde, bereit, "
                    "ausgegeben) SELECT DISTINCT p.belegnr, b.filiale, 1, b.empfaenger, 1, 0 "
                    "FROM kommpos p JOIN kommbelege b ON b.belegnr = p.belegnr "
                    "WHERE p.lknr = ? AND p.komm_menge > 0",
                    {run.lknr});
        // The pickups above have to be written before EndRun. They are found through kommpos.lknr,
        // which EndRun clears for positions at status 0; a position at that status with 3 of 5
        // picked would then be missing at the counter.
        db.Exec("UPDATE lagerkommissionierung SET uebergabeplatz = ? WHERE lknr = ?",
                {place->at(0), run.lknr});
        EndRun(db, arbplz, run, kGeschlossen);
        // Counted after EndRun, so positions just given back to the pool are part of the number
        // the client sees.
        return OpenAfter(db, run);
    });
    ContractOut json;
    // For run types other than pickup the list was never filled, and the client receives an empty
    // array.
    c.SetJson("failLPNRs", json.Values("BaseDSSharedU.TIntegerArray", fails));
    c.Set("", open);
}

// ---------------------------------------------------------------------------------------------
// Pickups and quick entry

void IsEnoughMengeForAbholung(ServerCall &c)
{
    // Checks before a pickup whether a document can be picked in full. It only reads: nothing is
    // reserved, so the answer describes the stock at this moment.
    Workplace(c);
    Database &db = c.Db();
    const qint64 beleg = c.Int("belegnr");
    // Each open pickup position comes with its remaining amount, its release flag and the
    // article's stock on unlocked places of type 0, 1 or 3, leaving out picking pallets. The
    // ifnull makes an article without stock 0, so it shows up as missing below.
    const auto positions = db.Query(
            "SELECT p.artnr, a.artbez, p.menge - p.komm_menge, p.freigegeben, "
            "  ifnull((SELECT sum(s.menge) FROM lagerbestand s "
            "   LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "   JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "   WHERE s.artnr = p.artnr AND pl.platzart IN (0, 1, 3) AND pl.sperrstatus = 0 "
            "   AND ifnull(b.kommpalette, 0) = 0), 0) "
            "FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
            "WHERE p.belegnr = ? AND p.typ = 6 AND p.status = 0 ORDER BY p.posnr",
            {beleg});
    // enough starts as true and is cleared by the first short position. For a document without
    // positions it stays true, which is why the result below also tests that there are some.
    bool anyReleased = false, anyStock = false, enough = true;
    QStringList missing;
    for (const Row &r : positions) {
        anyReleased |= r[3].toBool();
        anyStock |= r[4].toDouble() > 0;
        // Compared with what is still to be picked, not with what was ordered: with 5 ordered, 1
        // picked and 3 in stock, the line reads "3 von 4".
        if (r[4].toDouble() < r[2].toDouble()) {
            enough = false;
            missing << QStringLiteral("%1: %2 von %3")
                               .arg(r[1].toString())
                               .arg(r[4].toDouble())
                               .arg(r[2].toDouble());
        }
    }
    // The three flags exclude one another: no open pickup position, else none released, else no
    // stock for any. If there is some stock but not enough, all three are false, the result is
    // false, and artikelstatus lists the short articles.
    c.Set("wrongbeleg", positions.empty());
    c.Set("keinAusgabefreigabe", !positions.empty() && !anyReleased);
    c.Set("nothingInLager", !positions.empty() && anyReleased && !anyStock);
    c.Set("artikelstatus", missing.join(QLatin1Char('\n')));
    c.Set("", !positions.empty() && anyReleased && anyStock && enough);
}

// Goods waiting for a run; the column lagerplatzumlagerungnr names the waiting position, which
// StartQuickKommissionierung takes (a position gets its travel command only when claimed).
// Every waiting line is answered: the picker chooses from the whole list. The source place and
// container are looked up once per article of the waiting lines, not once per line, since
// thousands of lines share a few articles.
void KommisionierendenWare(ServerCall &c)
{
    Workplace(c);
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    // offen holds the waiting lines, arts their distinct articles, and quelle one row per article;
    // MATERIALIZED makes SQLite compute that row once instead of for every joined line. platz is
    // the first place on the route and beh the lowest container number. Both are NULL for an
    // article without stock, but its lines still appear because quelle has a row for it. The order
    // by priority follows ClaimNext, which goes through priorities 1 to 3.
    Support::SetRows(
            c, "",
            {{"bez", Text},
             {"artnr", Int},
             {"menge", Float},
             {"ean", Text},
             {"barcodegegenscan", Text},
             {"umlagerungtypstr", Text},
             {"versandart", Text},
             {"paketdienst", Text},
             {"empfaenger", Text},
             {"verkaufrechnr", Int},
             {"lagerbehaelternr", Int},
             {"lagerplatzumlagerungnr", Int}},
            "WITH offen AS ("
            "  SELECT p.* FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
            "  WHERE p.status = 0 AND p.freigegeben = 1 AND p.lknr IS NULL "
            "  AND p.picklistenr IS NULL "
            "  AND (?1 = -1 OR ?2 = -1 OR CASE ?2 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe "
            "       WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?1) "
            "  AND (?3 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?3)))), "
            "arts AS (SELECT DISTINCT artnr FROM offen), "
            "quelle AS MATERIALIZED (SELECT t.artnr, "
            "  (SELECT pl.barcodegegenscan FROM lagerbestand s "
            "   LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "   JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "   WHERE s.artnr = t.artnr AND pl.platzart IN (0, 1, 3) ORDER BY pl.wegfolge LIMIT "
            "1) AS platz, "
            "  (SELECT s.lagerbehaelternr FROM lagerbestand s WHERE s.artnr = t.artnr "
            "   AND s.lagerbehaelternr IS NOT NULL ORDER BY s.lagerbehaelternr LIMIT 1) AS beh "
            "  FROM arts t) "
            "SELECT a.artbez, p.artnr, p.menge - p.komm_menge, a.ean, q.platz, "
            "  CASE p.typ WHEN 3 THEN 'EPO' WHEN 4 THEN 'MEPO' WHEN 5 THEN 'Filialumlagerung' "
            "    WHEN 6 THEN 'Abholung' ELSE 'Rücksendung' END, v.name, k.paketdienst, "
            "  k.empfaenger, p.belegnr, q.beh, p.kommposnr "
            "FROM offen p JOIN artikel a ON a.artnr = p.artnr "
            "JOIN kommbelege k ON k.belegnr = p.belegnr "
            "JOIN quelle q ON q.artnr = p.artnr "
            "LEFT JOIN versandtypen v ON v.nr = p.versandtyp "
            "ORDER BY p.prioritaet, p.kommposnr",
            {f.groupid, f.grouplev, IdListJson(f.personal)});
}

// A run for the workplace: the active one, else a new one of the type with a new pallet.
Run RunFor(Database &db, int arbplz, qint64 typ)
{
    if (auto run = ActiveRun(db, arbplz)) {
        // A workplace has one run at a time, so an active run of another type is not replaced but
        // refused. The worker has to finish or delete it first.
        if (run->typ != typ)
            Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung anderer Art."));
        return *run;
    }
    CreateRun(db, arbplz, typ, false, false);
    // Read back after CreateRun so that the caller gets the run as stored. The dereference relies
    // on CreateRun having left an active run for this workplace; both happen in the caller's
    // transaction.
    Run run = *ActiveRun(db, arbplz);
    // The empty scan stands for a pallet that the worker has not named.
    SetPallet(db, run, QString());
    return run;
}

// Starts picking with one position the worker chose from the list of waiting goods. The parameter
// lagerplatzumlagerungnr carries a position number here, the value KommisionierendenWare puts in
// the column of that name.
void StartQuickKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    f.onlyPosition = c.Int("lagerplatzumlagerungnr");
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        // The list on the screen may be out of date, so the position must still be open, released
        // and without a run. The check shares the transaction with the claim, so no other
        // workplace can take the position in between.
        const auto pos = db.QueryOne("SELECT typ, belegnr FROM kommpos WHERE kommposnr = ? AND "
                                     "status = 0 AND freigegeben = 1 AND lknr IS NULL",
                                     {*f.onlyPosition});
        if (!pos)
            Refuse(QStringLiteral("Die Position wird nicht mehr zur Kommissionierung angeboten."));
        run = RunFor(db, arbplz, pos->at(0).toLongLong());
        // A pickup binds the run to the document of the first chosen position; a run that already
        // has a document keeps it. Row and Run are both updated, since ClaimNext below reads the
        // document from the Run.
        if (c.Bool("isabholung") && !run.belegnr) {
            db.Exec("UPDATE lagerkommissionierung SET belegnr = ? WHERE lknr = ?",
                    {pos->at(1), run.lknr});
            run.belegnr = pos->at(1).toLongLong();
        }
        // ClaimNext adds a command without looking for an open one, so this test keeps the
        // workplace from holding two.
        if (HeldCommand(db, arbplz, run))
            Refuse(QStringLiteral("Bitte zuerst den offenen Fahrbefehl abschließen."));
        // With onlyPosition set, the search can return this position or nothing. The place,
        // container and amount are still chosen by ClaimNext: the first usable stock on the route,
        // and the smaller of open and free amount.
        const qint64 claimed = ClaimNext(db, arbplz, run, f);
        if (!claimed)
            Refuse(QStringLiteral("Für die Position ist kein Bestand auf einem Lagerplatz."));
        // ClaimNext leaves the run's status alone. If it stayed at 0, Kommisionierung would report
        // state 1 and answer with step 0 instead of the claimed command.
        db.Exec("UPDATE lagerkommissionierung SET status = 1 WHERE lknr = ?", {run.lknr});
        return claimed;
    });
    AnswerStep(c, run.lknr, nr);
}

// Quick entry: single-position picking of every staff member's orders.
void SchnelleinstiegKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    // The null names mean that neither staff, skipped relocations nor a last place are read from
    // the call; only the group filter can narrow the choice.
    const Filter f = ReadFilter(c, nullptr, nullptr, nullptr);
    Database &db = c.Db();
    Run run;
    std::vector<Row> staff;
    const qint64 nr = InTransaction(db, [&] {
        run = RunFor(db, arbplz, kEPO);
        // Read before CurrentOrNext, because a claim sets lknr. Afterwards, a staff member whose
        // only waiting position was just claimed would be missing from the list.
        staff = db.Query("SELECT DISTINCT terminpersonal FROM kommpos WHERE typ = ? AND "
                         "status = 0 AND freigegeben = 1 AND lknr IS NULL ORDER BY 1",
                         {run.typ});
        return CurrentOrNext(db, arbplz, run, f);
    });
    SetIntArray(c, "termpers", staff);
    AnswerStep(c, run.lknr, nr);
}

} // namespace

// Connects the method names a client calls with the handlers above. Each entry declares its
// parameters by name, direction and type, with the return value last under an empty name. The
// handlers read and set values by these names, so a renamed parameter must be changed in both
// places.
void RegisterKommissionMethods(MethodRegistry &r)
{
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        // All entries get the same access level, a logged-in user. The finer rights are checked in
        // the handlers, so a new handler that changes data has to call RequireRight itself.
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    const std::vector<ServerParam> step{{"", Ret, Table}};
    // Takes the list by value and appends the returned table to the copy. The caller's list stays
    // as it was, which lets passArgs be used for two methods below.
    const auto with = [](std::vector<ServerParam> p) {
        p.push_back({"", Ret, Table});
        return p;
    };
    add("Kommisionierung",
        {{"kommState", Out, Int},
         {"groupid", In, Int},
         {"grouplev", In, Int},
         {"terminpersonals", In, Json},
         {"latestLPNR", In, Json},
         {"currenttyp", Out, Int},
         {"ismultimepo", Out, Bool},
         {"ispickliste", Out, Bool},
         {"", Ret, Table}},
        Kommisionierung);
    add("CreateKommissionierung", {{"atyp", In, Int}, {"", Ret, Int}}, CreateKommissionierung);
    add("DeleteKommissionierung", {{"IsAbholungEinzel", In, Bool}}, DeleteKommissionierung);
    add("OffeneKommissionierauftraege",
        with({{"groupid", In, Int}, {"grouplev", In, Int}, {"terminpersonals", In, Json}}),
        OffeneKommissionierauftraege);
    add("Offenekommissioniermengebeleg", {{"", Ret, Int}}, Offenekommissioniermengebeleg);
    add("Empfaenger", {{"", Ret, Text}}, Empfaenger);
    add("IsEPOPAvailable", {{"epopid", Out, Int}, {"", Ret, Bool}}, IsEPOPAvailable);
    // Gives a warehouse-wide setting but still requires a workplace. The row is read without a
    // test, so lagereinstellungen must hold one.
    add("Blocklagerkommissionierung_bestaetigunglagerplatz", {{"", Ret, Bool}}, [](ServerCall &c) {
        Workplace(c);
        c.Set("",
              c.Db().QueryOne("SELECT blockbestaetigung FROM lagereinstellungen")->at(0).toBool());
    });

    add("Filialen", with({{"aUmlTyp", In, Int}, {"groupid", In, Int}, {"grouplev", In, Int}}),
        Filialen);
    add("ErloesFilialen", with({{"aUmlTyp", In, Int}, {"groupid", In, Int}, {"grouplev", In, Int}}),
        ErloesFilialen);
    add("VersandTypen",
        with({{"aUmlTyp", In, Int},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"ispickliste", In, Bool}}),
        VersandTypen);
    add("TerminPersonals",
        with({{"grouplev", In, Int}, {"groupid", In, Int}, {"ispickliste", In, Bool}}),
        TerminPersonals);
    // The number passed in each of these three lambdas is the kind under which the values are
    // stored, and it must agree with the art value that kNextSql compares for branches, shipping
    // types and staff.
    add("AppendFilialen", {{"lagerkommissionierungnr", In, Int}, {"aselection", In, Json}},
        [](ServerCall &c) { AppendChoice(c, 1); });
    add("AppendVersandTypen", {{"lagerkommissionierungnr", In, Int}, {"aselection", In, Json}},
        [](ServerCall &c) { AppendChoice(c, 2); });
    add("AppendPersonal", {{"lagerkommissionierungnr", In, Int}, {"aselection", In, Json}},
        [](ServerCall &c) { AppendChoice(c, 3); });

    add("ContinueInKommissionierung",
        with({{"atyp", In, Int},
              {"aPalette", In, Text},
              {"aVersandTypen", In, Json},
              {"aFilialen", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json},
              {"ispickliste", In, Bool}}),
        ContinueInKommissionierung);
    add("FirstUmlagerungKommission",
        with({{"aPalette", In, Text},
              {"belegnr", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json}}),
        FirstUmlagerungKommission);
    add("CreatePalette", {{"aPalette", In, Text}}, CreatePalette);
    // The parameters shared by the steps that go on to a next command. The return value is left
    // out here, because the helpers add it after any further parameters.
    const std::vector<ServerParam> stepArgs{{"aExcludeUmlag", In, Json},
                                            {"groupid", In, Int},
                                            {"grouplev", In, Int},
                                            {"terminpersonals", In, Json},
                                            {"latestLPNR", In, Json}};
    // Puts a method's own parameter in front of the shared ones and the returned table at the end:
    // aPaletteOrEAN with the five of stepArgs gives seven entries. rest is a copy, so stepArgs can
    // be used again.
    auto withFirst = [&](ServerParam first, std::vector<ServerParam> rest) {
        rest.insert(rest.begin(), first);
        rest.push_back({"", Ret, Table});
        return rest;
    };
    add("KommissionBestaetige", withFirst({"aPaletteOrEAN", In, Text}, stepArgs),
        KommissionBestaetige);
    add("FehlBestand", withFirst({"amenge", In, Json}, stepArgs), FehlBestand);
    // Skipping and parking declare one more parameter after the shared ones. It goes into a copy,
    // so the lists of KommissionBestaetige and FehlBestand are not affected.
    auto passArgs = stepArgs;
    passArgs.push_back({"aBelegNr", In, Json});
    add("UeberspringenUmlagerung", with(passArgs), UeberspringenUmlagerung);
    add("NichtFreigegeben", with(passArgs), NichtFreigegeben);
    add("AvailableKommLagerplaetze", step, AvailableKommLagerplaetze);
    add("UpdateFahrbefehlLagerplatz", with({{"behaelter", In, Int}}), UpdateFahrbefehlLagerplatz);

    add("PaletteVoll", {}, PaletteVoll);
    add("CheckIfEmptyPalette",
        {{"kommissionierungFinished", Out, Bool},
         {"groupid", In, Int},
         {"grouplev", In, Int},
         {"ismultimepo", In, Bool},
         {"terminpersonal", In, Json},
         {"", Ret, Bool}},
        CheckIfEmptyPalette);
    add("KommissionUbergabePlatz",
        {{"uebergabeplatzbarcode", In, Text},
         {"groupid", In, Int},
         {"grouplev", In, Int},
         {"ismultimepo", In, Bool},
         {"failLPNRs", Out, Json},
         {"terminpersonal", In, Json},
         {"", Ret, Int}},
        KommissionUbergabePlatz);

    add("IsEnoughMengeForAbholung",
        {{"belegnr", In, Int},
         {"wrongbeleg", Out, Bool},
         {"nothingInLager", Out, Bool},
         {"keinAusgabefreigabe", Out, Bool},
         {"artikelstatus", Out, Text},
         {"", Ret, Bool}},
        IsEnoughMengeForAbholung);
    add("KommisionierendenWare",
        with({{"groupid", In, Int}, {"grouplev", In, Int}, {"terminpersonals", In, Json}}),
        KommisionierendenWare);
    add("StartQuickKommissionierung",
        with({{"lagerplatzumlagerungnr", In, Int},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json},
              {"isabholung", In, Bool}}),
        StartQuickKommissionierung);
    add("SchnelleinstiegKommissionierung",
        with({{"groupid", In, Int}, {"grouplev", In, Int}, {"termpers", Out, Json}}),
        SchnelleinstiegKommissionierung);
    add("EmpfaengerOfKommPalette", {{"lpkomnr", In, Int}, {"", Ret, Text}},
        EmpfaengerOfKommPalette);

    RegisterKommissionModes(r);
}
