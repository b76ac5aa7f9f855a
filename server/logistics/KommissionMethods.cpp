// TLogistikMethodsDM, second half: picking runs, their choices, the picking steps, the handover
// of the picking pallet, pickups, pick lists, picking into boxes and the multi-branch transfer.
// A run belongs to one workplace; every number a client sends is checked against it.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "logistics/Kommission.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

using namespace Lager;

namespace {

using namespace Decl;
using Support::ContractOut;

QVariant Opt(const std::optional<qint64> &v)
{
    return v ? QVariant(*v) : QVariant();
}

const char *const kRight = "Kommissionierung";
constexpr int kMaxBoxes = 100;

// ---------------------------------------------------------------------------------------------
// The picking-step data set

std::vector<TableColumn> StepColumns()
{
    return Support::Columns({{"typ", Int},
                             {"filialen", Int},
                             {"versandtypen", Int},
                             {"lagerkommissionierungnr", Int},
                             {"palette", Text},
                             {"lagerboxnr", Int},
                             {"lagerboxbarcode", Text},
                             {"LagerPlatzUmlagerungNr", Int},
                             {"fuerautomatiklagerplatz", Bool},
                             {"lagerart", Int},
                             {"artnr", Int},
                             {"fabrikat", Text},
                             {"artbez", Text},
                             {"ean", Text},
                             {"gruppenbez", Text},
                             {"farbe", Text},
                             {"aktplatzbez", Text},
                             {"lagerplatznr", Int},
                             {"behaelter", Text},
                             {"menge", Float},
                             {"filbestand", Float},
                             {"verfbestand", Float},
                             {"lpbestand", Float},
                             {"kommissionierhinweis", Text},
                             {"zustand", Int},
                             {"verkser", Text},
                             {"prioritaet", Int}});
}

// One row for the run: its travel command nr, or with nr 0 only the run's own fields (a run
// that has no pallet yet). lknr 0 gives no row.
TableResult StepTable(Database &db, qint64 lknr, qint64 nr)
{
    return Support::All(
            db,
            "SELECT k.typ, "
            "  (SELECT count(*) FROM lagerkomm_auswahl WHERE lknr = k.lknr AND art = 1), "
            "  (SELECT count(*) FROM lagerkomm_auswahl WHERE lknr = k.lknr AND art = 2), "
            "  k.lknr, ifnull(pb.barcode, ''), x.lagerboxnr, bx.barcode, u.lagerplatzumlagerungnr, "
            "  CASE WHEN u.lagerplatzumlagerungnr IS NULL THEN NULL ELSE 0 END, "
            "  CASE WHEN pl.platzart = 1 THEN 1 WHEN pl.platzart IS NULL THEN NULL ELSE 0 END, "
            "  a.artnr, a.fabrikat, a.artbez, a.ean, g.name, a.farbe, pl.bez, pl.lagerplatznr, "
            "  sb.barcode, u.menge, "
            "  (SELECT sum(menge) FROM lagerbestand WHERE artnr = a.artnr), "
            "  (SELECT sum(menge) FROM lagerbestand WHERE artnr = a.artnr) - "
            "  ifnull((SELECT sum(o.menge - o.gebucht) FROM lagerplatzumlagerung o "
            "          WHERE o.status IN (0, 1) AND o.artnr = a.artnr "
            "          AND o.umlagerungtyp NOT IN (0, 7)), 0), "
            "  (SELECT ifnull(sum(s.menge), 0) FROM lagerbestand s WHERE s.artnr = a.artnr "
            "   AND (s.lagerbehaelternr = u.lagerbehaelternr OR (u.lagerbehaelternr IS NULL "
            "        AND s.lagerplatznr = u.von_platz))), "
            "  x.hinweis, CASE WHEN x.kommposnr IS NULL THEN NULL ELSE 0 END, x.sernr, "
            "x.prioritaet "
            "FROM lagerkommissionierung k "
            "LEFT JOIN lagerbehaelter pb ON pb.lagerbehaelternr = k.palette "
            "LEFT JOIN lagerplatzumlagerung u ON u.lagerplatzumlagerungnr = ?2 AND u.lknr = k.lknr "
            "LEFT JOIN kommpos x ON x.kommposnr = u.kommposnr "
            "LEFT JOIN lagerboxen bx ON bx.lagerboxnr = x.lagerboxnr "
            "LEFT JOIN artikel a ON a.artnr = u.artnr "
            "LEFT JOIN gruppenpfad g ON g.gruppe = a.gruppe "
            "LEFT JOIN lagerplaetze pl ON pl.lagerplatznr = u.von_platz "
            "LEFT JOIN lagerbehaelter sb ON sb.lagerbehaelternr = u.lagerbehaelternr "
            "WHERE k.lknr = ?1",
            {lknr, nr}, StepColumns());
}

TableResult NoStep(Database &db)
{
    return StepTable(db, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Inputs shared by the picking methods

Filter ReadFilter(ServerCall &c, const char *personal, const char *exclude, const char *latest)
{
    Filter f;
    f.groupid = c.Int("groupid");
    f.grouplev = c.Int("grouplev");
    if (personal)
        f.personal = IdList(c, personal);
    if (exclude)
        f.exclude = IdList(c, exclude);
    if (latest)
        if (const auto p = Support::NullableInt(c, latest))
            f.latestPlatz = *p;
    return f;
}

Run RequireRun(Database &db, int arbplz)
{
    const auto run = ActiveRun(db, arbplz);
    if (!run)
        Refuse(QStringLiteral("Keine Kommissionierung aktiv."));
    return *run;
}

// A run number sent by the client must be the workplace's active run.
Run RequireOwnRun(Database &db, int arbplz, qint64 lknr)
{
    const Run run = RequireRun(db, arbplz);
    if (run.lknr != lknr)
        Refuse(QStringLiteral("Kommissionierung %1 gehört nicht zu diesem Arbeitsplatz.")
                       .arg(lknr));
    return run;
}

void RequireTyp(qint64 typ)
{
    if (typ != kEPO && typ != kMEPO && typ != kIntercompany && typ != kAbholung
        && typ != kRuecksendung)
        Refuse(QStringLiteral("Ungültige Kommissionierart %1.").arg(typ));
}

qint64 CreateRun(Database &db, int arbplz, qint64 typ, bool pickliste, bool multimepo)
{
    RequireTyp(typ);
    if (ActiveRun(db, arbplz))
        Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung an diesem Arbeitsplatz."));
    return db.Exec("INSERT INTO lagerkommissionierung (arbplz, typ, ispickliste, ismultimepo) "
                   "VALUES (?, ?, ?, ?)",
                   {arbplz, typ, pickliste, multimepo});
}

void Append(Database &db, qint64 lknr, int art, const std::vector<int> &values)
{
    for (int v : values)
        db.Exec("INSERT OR IGNORE INTO lagerkomm_auswahl (lknr, art, wert) VALUES (?, ?, ?)",
                {lknr, art, v});
}

// Sets the run's picking pallet: the scanned one (a new or an empty picking pallet that no
// other run uses), or a new one when none was scanned.
void SetPallet(Database &db, Run &run, const QString &barcode)
{
    qint64 nr = 0;
    if (barcode.isEmpty()) {
        nr = NewContainer(db, QStringLiteral("KP"), QVariant(), true);
    } else if (const auto c = ContainerByBarcode(db, barcode)) {
        nr = c->at(0).toLongLong();
        const bool usedElsewhere = db.QueryOne("SELECT 1 FROM lagerkommissionierung WHERE "
                                               "palette = ? AND status < 3 AND lknr <> ?",
                                               {nr, run.lknr})
                                           .has_value();
        const bool full = db.QueryOne("SELECT 1 FROM lagerbestand WHERE lagerbehaelternr = ?", {nr})
                                  .has_value();
        if (!c->at(4).toBool() || usedElsewhere || (full && run.palette != nr))
            Refuse(QStringLiteral("Palette %1 ist keine freie Kommissionierpalette.").arg(barcode));
        // A pallet taken up again leaves the handover place with the worker.
        db.Exec("UPDATE lagerbehaelter SET lagerplatznr = NULL WHERE lagerbehaelternr = ?", {nr});
    } else {
        if (barcode.size() > kMaxBarcodeChars)
            Refuse(QStringLiteral("Palettennummer zu lang."));
        nr = db.Exec("INSERT INTO lagerbehaelter (barcode, kommpalette) VALUES (?, 1)", {barcode});
    }
    db.Exec("UPDATE lagerkommissionierung SET palette = ? WHERE lknr = ?", {nr, run.lknr});
    run.palette = nr;
}

// The travel command the run holds now; 0 when none.
qint64 HeldCommand(Database &db, int arbplz, const Run &run)
{
    const auto held = HeldRecord(db, arbplz);
    if (!held)
        return 0;
    if (held->at(10).toLongLong() != run.lknr)
        Refuse(QStringLiteral("Bitte zuerst die offene Umlagerung %1 abschließen.")
                       .arg(held->at(0).toLongLong()));
    return held->at(0).toLongLong();
}

// The held command, or the next one claimed; without one the pallet goes to handover.
qint64 CurrentOrNext(Database &db, int arbplz, Run &run, const Filter &f)
{
    if (const qint64 held = HeldCommand(db, arbplz, run))
        return held;
    // A multi-branch run with boxes starts each command by the worker's choice of the
    // article's list, so it goes back to that list instead of on to the next command.
    if (run.typ == kIntercompany && run.multimepo)
        return 0;
    const qint64 nr = ClaimNext(db, arbplz, run, f);
    run.status = nr ? kPicking : kAnUebergabe;
    db.Exec("UPDATE lagerkommissionierung SET status = ? WHERE lknr = ?", {run.status, run.lknr});
    return nr;
}

// Ends the held command without booking it; its position goes back to the pool unless part of
// it is already on the pallet.
void DropCommand(Database &db, qint64 nr, bool park)
{
    db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?", {nr});
    const auto pos = db.QueryOne("SELECT kommposnr FROM lagerplatzumlagerung WHERE "
                                 "lagerplatzumlagerungnr = ?",
                                 {nr});
    if (!pos || pos->at(0).isNull())
        return;
    if (park)
        db.Exec("UPDATE kommpos SET freigegeben = 0, geparkt = 1 WHERE kommposnr = ?",
                {pos->at(0)});
    db.Exec("UPDATE kommpos SET lknr = NULL WHERE kommposnr = ? AND komm_menge = 0 "
            "AND lagerboxnr IS NULL",
            {pos->at(0)});
}

Row RequireHeldCommand(Database &db, int arbplz, const Run &run)
{
    const qint64 nr = HeldCommand(db, arbplz, run);
    if (!nr)
        Refuse(QStringLiteral("Kein offener Fahrbefehl."));
    return RequireHeldRecord(db, arbplz, nr);
}

// Books the held command onto the run's pallet: its quantity from its source.
void BookPick(Database &db, int arbplz, const Run &run, const Row &cmd)
{
    if (!run.palette)
        Refuse(QStringLiteral("Keine Kommissionierpalette gesetzt."));
    const qint64 nr = cmd[0].toLongLong();
    const auto pos = db.QueryOne("SELECT sernr FROM kommpos WHERE kommposnr = ?", {cmd[9]});
    Ort von;
    if (!cmd[3].isNull())
        von.behaelter = cmd[3].toLongLong();
    else
        von.platz = cmd[4].toLongLong();
    const double menge = cmd[6].toDouble();
    Buchen(db, {.arbplz = arbplz,
                .art = "kommission",
                .artnr = cmd[5].toLongLong(),
                .sernr = pos ? pos->at(0).toString() : QString(),
                .menge = menge,
                .von = von,
                .nach = {.behaelter = *run.palette},
                .umlagerungnr = nr});
    db.Exec("UPDATE lagerplatzumlagerung SET status = 2, gebucht = menge, ziel_platz = NULL "
            "WHERE lagerplatzumlagerungnr = ?",
            {nr});
    db.Exec("UPDATE kommpos SET komm_menge = komm_menge + ?1, "
            "status = CASE WHEN komm_menge + ?1 >= menge THEN 2 ELSE 0 END WHERE kommposnr = ?2",
            {menge, cmd[9]});
}

// Whether the scan names the held command: its source container, an EAN of its article, or
// its place when that is a block place.
bool ScanFits(Database &db, const Row &cmd, const QString &scan)
{
    if (scan.isEmpty())
        return false;
    if (!cmd[3].isNull())
        if (const auto c = ContainerByBarcode(db, scan); c && c->at(0) == cmd[3])
            return true;
    if (db.QueryOne("SELECT 1 FROM artikel_ean WHERE ean = ?1 AND artnr = ?2 "
                    "UNION ALL SELECT 1 FROM artikel WHERE ean = ?1 AND artnr = ?2",
                    {scan, cmd[5]}))
        return true;
    const auto place = PlaceByScan(db, scan);
    return place && place->at(0).toLongLong() == cmd[4].toLongLong()
           && place->at(4).toInt() == kBlock;
}

// Confirms the held command by the scan and claims the next; answers the step.
qint64 Confirm(Database &db, int arbplz, Run &run, const QString &scan, const Filter &f)
{
    const Row cmd = RequireHeldCommand(db, arbplz, run);
    if (!ScanFits(db, cmd, scan))
        Refuse(QStringLiteral("Falscher Scan: %1").arg(scan));
    BookPick(db, arbplz, run, cmd);
    return CurrentOrNext(db, arbplz, run, f);
}

// Books the missing quantity (none: all the place holds of the article) off the held command's
// source and serves the rest of the position from elsewhere.
qint64 Shortage(Database &db, int arbplz, Run &run, std::optional<double> missing, const Filter &f)
{
    const Row cmd = RequireHeldCommand(db, arbplz, run);
    Ort von;
    if (!cmd[3].isNull())
        von.behaelter = cmd[3].toLongLong();
    else
        von.platz = cmd[4].toLongLong();
    const qint64 artnr = cmd[5].toLongLong();
    const double there = Menge(db, von, artnr);
    const double menge = missing ? *missing : there;
    if (missing && (!(*missing >= 0) || *missing > there))
        Refuse(QStringLiteral("Fehlmenge ist nicht korrekt! Am Platz sind %1 Stück.").arg(there));
    if (menge > 0)
        Buchen(db, {.arbplz = arbplz,
                    .art = "fehlbestand",
                    .artnr = artnr,
                    .menge = menge,
                    .von = von,
                    .umlagerungnr = cmd[0].toLongLong()});
    db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?",
            {cmd[0]});
    db.Exec("UPDATE kommpos SET fehlmenge = fehlmenge + ? WHERE kommposnr = ?", {menge, cmd[9]});
    return CurrentOrNext(db, arbplz, run, f);
}

// ---------------------------------------------------------------------------------------------
// Run and state

void Kommisionierung(ServerCall &c)
{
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
        if (const auto held = HeldRecord(db, arbplz); held && held->at(10) == run->lknr)
            step = StepTable(db, run->lknr, held->at(0).toLongLong());
    }
    c.Set("kommState", state);
    c.Set("currenttyp", run ? run->typ : -1);
    c.Set("ismultimepo", run && run->multimepo);
    c.Set("ispickliste", run && run->pickliste);
    c.SetTable("", std::move(step));
}

void CreateKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    c.Set("", InTransaction(c.Db(), [&] {
              return CreateRun(c.Db(), arbplz, c.Int("atyp"), false, false);
          }));
}

// Ends the run: the held command and every position not yet on the pallet go back to the pool.
// What is on the pallet stays there.
void EndRun(Database &db, int arbplz, const Run &run, int status)
{
    if (const auto held = HeldRecord(db, arbplz); held && held->at(10).toLongLong() == run.lknr)
        db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?",
                {held->at(0)});
    db.Exec("UPDATE kommpos SET lknr = NULL, lagerboxnr = NULL WHERE lknr = ? AND status = 0",
            {run.lknr});
    db.Exec("UPDATE lagerkommissionierung SET status = ? WHERE lknr = ?", {status, run.lknr});
}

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
    const auto run = ActiveRun(c.Db(), arbplz);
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
    QStringList names;
    for (const Row &r : db.Query("SELECT DISTINCT b.empfaenger FROM kommpos p "
                                 "JOIN kommbelege b ON b.belegnr = p.belegnr WHERE p.lknr = ? "
                                 "ORDER BY b.empfaenger",
                                 {lknr}))
        names << r[0].toString();
    return names.join(QStringLiteral(", "));
}

void Empfaenger(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto run = ActiveRun(c.Db(), arbplz);
    c.Set("", run ? Recipients(c.Db(), run->lknr) : QString());
}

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
    const auto run = ActiveRun(c.Db(), arbplz);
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

void AppendChoice(ServerCall &c, int art)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const std::vector<int> values = IdList(c, "aselection");
    if (values.empty())
        Refuse(QStringLiteral("Nichts ausgewählt."));
    InTransaction(c.Db(), [&] {
        const Run run = RequireOwnRun(c.Db(), arbplz, c.Int("lagerkommissionierungnr"));
        Append(c.Db(), run.lknr, art, values);
    });
}

// ---------------------------------------------------------------------------------------------
// Picking steps

// Answers the step of the run after a change: the command nr, or no row.
void AnswerStep(ServerCall &c, qint64 lknr, qint64 nr)
{
    c.SetTable("", nr ? StepTable(c.Db(), lknr, nr) : NoStep(c.Db()));
}

void ContinueInKommissionierung(ServerCall &c)
{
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
        if (!active)
            CreateRun(db, arbplz, typ, c.Bool("ispickliste"), false),
                    active = ActiveRun(db, arbplz);
        run = *active;
        if (run.typ != typ)
            Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung anderer Art."));
        Append(db, run.lknr, 1, filialen);
        Append(db, run.lknr, 2, versand);
        if (!run.palette || !palette.isEmpty() || run.status == kAnUebergabe)
            SetPallet(db, run, palette);
        return CurrentOrNext(db, arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

void FirstUmlagerungKommission(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString palette = Scan(c, "aPalette");
    const std::optional<int> beleg = Support::NullableInt(c, "belegnr");
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (beleg) {
            db.Exec("UPDATE lagerkommissionierung SET belegnr = ? WHERE lknr = ?",
                    {*beleg, run.lknr});
            run.belegnr = *beleg;
        }
        SetPallet(db, run, palette);
        return CurrentOrNext(db, arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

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

std::optional<double> NullableMenge(ServerCall &c, const char *name)
{
    const QJsonObject f = Support::Fields(c, name);
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return std::nullopt;
    const double v = f.value(QStringLiteral("fvalue")).toDouble();
    if (!(v >= 0) || v > kMaxMenge)
        Refuse(QStringLiteral("Fehlmenge ist nicht korrekt!"));
    return v;
}

void FehlBestand(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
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
    const Filter f = ReadFilter(c, exclude ? "terminpersonals" : nullptr, exclude,
                                exclude ? "latestLPNR" : nullptr);
    Run run;
    const qint64 nr = InTransaction(c.Db(), [&] {
        run = RequireRun(c.Db(), arbplz);
        const Row cmd = RequireHeldCommand(c.Db(), arbplz, run);
        if (!park)
            Append(c.Db(), run.lknr, 5, {cmd[9].toInt()});
        DropCommand(c.Db(), cmd[0].toLongLong(), park);
        return CurrentOrNext(c.Db(), arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

void UeberspringenUmlagerung(ServerCall &c)
{
    Pass(c, false, "aExcludeUmlag");
}

void NichtFreigegeben(ServerCall &c)
{
    Pass(c, true, "aExcludeUmlag");
}

// The places the held command's article could be taken from instead.
void AvailableKommLagerplaetze(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto held = HeldRecord(c.Db(), arbplz);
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
             {"symbol", Text}},
            "SELECT s.lagerbehaelternr, a.artnr, pl.lagerplatznr, sum(s.menge), pl.bez, pl.lkbez, "
            "a.artbez, a.fabrikat, g.name, a.ean, b.barcode, "
            "CASE pl.platzart WHEN 1 THEN 'Block' ELSE 'Regal' END "
            "FROM lagerbestand s JOIN artikel a ON a.artnr = s.artnr "
            "LEFT JOIN gruppenpfad g ON g.gruppe = a.gruppe "
            "LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "WHERE s.artnr = ? AND pl.platzart IN (0, 1, 3) AND pl.sperrstatus = 0 "
            "AND ifnull(b.kommpalette, 0) = 0 "
            "GROUP BY s.lagerbehaelternr, pl.lagerplatznr ORDER BY pl.wegfolge",
            {held && held->at(9).isValid() && !held->at(9).isNull() ? held->at(5) : QVariant(0)});
}

void UpdateFahrbefehlLagerplatz(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    Run run;
    const qint64 nr = InTransaction(c.Db(), [&] {
        run = RequireRun(c.Db(), arbplz);
        const Row cmd = RequireHeldCommand(c.Db(), arbplz, run);
        const auto source = c.Db().QueryOne(
                "SELECT b.lagerplatznr, sum(s.menge) FROM lagerbehaelter b "
                "JOIN lagerbestand s ON s.lagerbehaelternr = b.lagerbehaelternr "
                "JOIN lagerplaetze pl ON pl.lagerplatznr = b.lagerplatznr "
                "WHERE b.lagerbehaelternr = ? AND s.artnr = ? AND b.kommpalette = 0 "
                "AND pl.platzart IN (0, 1, 3) AND pl.sperrstatus = 0 GROUP BY b.lagerbehaelternr",
                {c.Int("behaelter"), cmd[5]});
        if (!source)
            Refuse(QStringLiteral("Behälter %1 hält den Artikel nicht.").arg(c.Int("behaelter")));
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
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    InTransaction(c.Db(), [&] {
        const Run run = RequireRun(c.Db(), arbplz);
        if (const qint64 held = HeldCommand(c.Db(), arbplz, run))
            DropCommand(c.Db(), held, false);
        c.Db().Exec("UPDATE lagerkommissionierung SET status = 2 WHERE lknr = ?", {run.lknr});
    });
}

// Open positions the run could still take after this pallet.
qint64 OpenAfter(Database &db, const Run &run)
{
    return db
            .QueryOne("SELECT count(*) FROM kommpos WHERE typ = ? AND status = 0 AND "
                      "freigegeben = 1 AND (lknr IS NULL OR lknr = ?) "
                      "AND (picklistenr IS NULL) = (? = 0)",
                      {run.typ, run.lknr, run.pickliste})
            ->at(0)
            .toLongLong();
}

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

void KommissionUbergabePlatz(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString scan = Scan(c, "uebergabeplatzbarcode");
    Database &db = c.Db();
    std::vector<QByteArray> fails;
    const qint64 open = InTransaction(db, [&] {
        const Run run = RequireRun(db, arbplz);
        const auto place = PlaceByScan(db, scan);
        if (!place || place->at(4).toInt() != kUebergabe || place->at(6).toInt() != 0)
            Refuse(QStringLiteral("%1 ist kein Übergabeplatz.").arg(scan));
        if (!run.palette)
            Refuse(QStringLiteral("Keine Kommissionierpalette gesetzt."));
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
        db.Exec("UPDATE lagerkommissionierung SET uebergabeplatz = ? WHERE lknr = ?",
                {place->at(0), run.lknr});
        EndRun(db, arbplz, run, kGeschlossen);
        return OpenAfter(db, run);
    });
    ContractOut json;
    c.SetJson("failLPNRs", json.Values("BaseDSSharedU.TIntegerArray", fails));
    c.Set("", open);
}

// ---------------------------------------------------------------------------------------------
// Pickups and quick entry

void IsEnoughMengeForAbholung(ServerCall &c)
{
    Workplace(c);
    Database &db = c.Db();
    const qint64 beleg = c.Int("belegnr");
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
    bool anyReleased = false, anyStock = false, enough = true;
    QStringList missing;
    for (const Row &r : positions) {
        anyReleased |= r[3].toBool();
        anyStock |= r[4].toDouble() > 0;
        if (r[4].toDouble() < r[2].toDouble()) {
            enough = false;
            missing << QStringLiteral("%1: %2 von %3")
                               .arg(r[1].toString())
                               .arg(r[4].toDouble())
                               .arg(r[2].toDouble());
        }
    }
    c.Set("wrongbeleg", positions.empty());
    c.Set("keinAusgabefreigabe", !positions.empty() && !anyReleased);
    c.Set("nothingInLager", !positions.empty() && anyReleased && !anyStock);
    c.Set("artikelstatus", missing.join(QLatin1Char('\n')));
    c.Set("", !positions.empty() && anyReleased && anyStock && enough);
}

// Goods waiting for a run; the column lagerplatzumlagerungnr names the waiting position, which
// StartQuickKommissionierung takes (a position gets its travel command only when claimed).
void KommisionierendenWare(ServerCall &c)
{
    Workplace(c);
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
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
            "SELECT a.artbez, p.artnr, p.menge - p.komm_menge, a.ean, "
            "  (SELECT pl.barcodegegenscan FROM lagerbestand s "
            "   LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "   JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "   WHERE s.artnr = p.artnr AND pl.platzart IN (0, 1, 3) ORDER BY pl.wegfolge LIMIT "
            "1), "
            "  CASE p.typ WHEN 3 THEN 'EPO' WHEN 4 THEN 'MEPO' WHEN 5 THEN 'Filialumlagerung' "
            "    WHEN 6 THEN 'Abholung' ELSE 'Rücksendung' END, v.name, k.paketdienst, "
            "  k.empfaenger, p.belegnr, "
            "  (SELECT s.lagerbehaelternr FROM lagerbestand s WHERE s.artnr = p.artnr "
            "   AND s.lagerbehaelternr IS NOT NULL ORDER BY s.lagerbehaelternr LIMIT 1), "
            "  p.kommposnr "
            "FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
            "JOIN kommbelege k ON k.belegnr = p.belegnr "
            "LEFT JOIN versandtypen v ON v.nr = p.versandtyp "
            "WHERE p.status = 0 AND p.freigegeben = 1 AND p.lknr IS NULL AND p.picklistenr IS NULL "
            "AND (?1 = -1 OR ?2 = -1 OR CASE ?2 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe "
            "     WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?1) "
            "AND (?3 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?3))) "
            "ORDER BY p.prioritaet, p.kommposnr LIMIT 1000",
            {f.groupid, f.grouplev, IdListJson(f.personal)});
}

// A run for the workplace: the active one, else a new one of the type with a new pallet.
Run RunFor(Database &db, int arbplz, qint64 typ)
{
    if (auto run = ActiveRun(db, arbplz)) {
        if (run->typ != typ)
            Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung anderer Art."));
        return *run;
    }
    CreateRun(db, arbplz, typ, false, false);
    Run run = *ActiveRun(db, arbplz);
    SetPallet(db, run, QString());
    return run;
}

void StartQuickKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    f.onlyPosition = c.Int("lagerplatzumlagerungnr");
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        const auto pos = db.QueryOne("SELECT typ, belegnr FROM kommpos WHERE kommposnr = ? AND "
                                     "status = 0 AND freigegeben = 1 AND lknr IS NULL",
                                     {*f.onlyPosition});
        if (!pos)
            Refuse(QStringLiteral("Die Position wird nicht mehr zur Kommissionierung angeboten."));
        run = RunFor(db, arbplz, pos->at(0).toLongLong());
        if (c.Bool("isabholung") && !run.belegnr) {
            db.Exec("UPDATE lagerkommissionierung SET belegnr = ? WHERE lknr = ?",
                    {pos->at(1), run.lknr});
            run.belegnr = pos->at(1).toLongLong();
        }
        if (HeldCommand(db, arbplz, run))
            Refuse(QStringLiteral("Bitte zuerst den offenen Fahrbefehl abschließen."));
        const qint64 claimed = ClaimNext(db, arbplz, run, f);
        if (!claimed)
            Refuse(QStringLiteral("Für die Position ist kein Bestand auf einem Lagerplatz."));
        db.Exec("UPDATE lagerkommissionierung SET status = 1 WHERE lknr = ?", {run.lknr});
        return claimed;
    });
    AnswerStep(c, run.lknr, nr);
}

void SetIntArray(ServerCall &c, const char *name, const std::vector<Row> &rows)
{
    std::vector<QByteArray> values;
    for (const Row &r : rows)
        values.push_back(QByteArray::number(r[0].toLongLong()));
    ContractOut json;
    c.SetJson(name, json.Values("BaseDSSharedU.TIntegerArray", values));
}

// Quick entry: single-position picking of every staff member's orders.
void SchnelleinstiegKommissionierung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const Filter f = ReadFilter(c, nullptr, nullptr, nullptr);
    Database &db = c.Db();
    Run run;
    std::vector<Row> staff;
    const qint64 nr = InTransaction(db, [&] {
        run = RunFor(db, arbplz, kEPO);
        staff = db.Query("SELECT DISTINCT terminpersonal FROM kommpos WHERE typ = ? AND "
                         "status = 0 AND freigegeben = 1 AND lknr IS NULL ORDER BY 1",
                         {run.typ});
        return CurrentOrNext(db, arbplz, run, f);
    });
    SetIntArray(c, "termpers", staff);
    AnswerStep(c, run.lknr, nr);
}

// ---------------------------------------------------------------------------------------------
// Pick lists

void OffenePickliste(ServerCall &c)
{
    Workplace(c);
    Support::SetRows(c, "", {{"picklistenr", Int}, {"bez", Text}},
                     "SELECT l.picklistenr, l.bez FROM picklisten l WHERE EXISTS (SELECT 1 "
                     "FROM kommpos p WHERE p.picklistenr = l.picklistenr AND p.status = 0 "
                     "AND p.freigegeben = 1 AND p.lknr IS NULL) ORDER BY l.picklistenr");
}

void CreateKommissionierungWithPickListe(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const std::vector<int> lists = IdList(c, "picklistenrs");
    if (lists.empty())
        Refuse(QStringLiteral("Nichts ausgewählt."));
    c.Set("", InTransaction(c.Db(), [&] {
              for (int nr : lists)
                  if (!c.Db().QueryOne("SELECT 1 FROM picklisten WHERE picklistenr = ?", {nr}))
                      Refuse(QStringLiteral("Pickliste %1 existiert nicht.").arg(nr));
              const qint64 lknr = CreateRun(c.Db(), arbplz, kEPO, true, false);
              Append(c.Db(), lknr, 4, lists);
              return lknr;
          }));
}

// The pick-list run's next step, with a new pallet when it has none.
void PicklistStep(ServerCall &c,
                  const std::function<qint64(Database &, Run &, const Filter &)> &step)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const Filter f = ReadFilter(c, nullptr, nullptr, nullptr);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (!run.pickliste)
            Refuse(QStringLiteral("Die Kommissionierung ist keine Picklisten-Kommissionierung."));
        if (!run.palette)
            SetPallet(db, run, QString());
        return step(db, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

void NextPicklisteFahrbefehle(ServerCall &c)
{
    const int arbplz = Workplace(c);
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        return CurrentOrNext(db, arbplz, run, f);
    });
}

void KommissionPicklisteBestaetige(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const QString scan = Scan(c, "aLPOrEAN");
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        return Confirm(db, arbplz, run, scan, f);
    });
}

void FehlBestand_Pickliste(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const std::optional<double> menge = NullableMenge(c, "amenge");
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        return Shortage(db, arbplz, run, menge, f);
    });
}

void UeberspringenCurrentPicklisteUmlagerung(ServerCall &c)
{
    const int arbplz = Workplace(c);
    PicklistStep(c, [&](Database &db, Run &run, const Filter &f) {
        const Row cmd = RequireHeldCommand(db, arbplz, run);
        Append(db, run.lknr, 5, {cmd[9].toInt()});
        DropCommand(db, cmd[0].toLongLong(), false);
        return CurrentOrNext(db, arbplz, run, f);
    });
}

// ---------------------------------------------------------------------------------------------
// Picking into boxes

// A box name: 1 to 50 characters that no other active run uses.
QString CheckBoxName(Database &db, const QString &raw, qint64 ownRun)
{
    const QString name = raw.trimmed();
    if (name.isEmpty() || name.size() > kMaxBarcodeChars)
        Refuse(QStringLiteral("Ein Boxname hat 1 bis %1 Zeichen.").arg(kMaxBarcodeChars));
    if (db.QueryOne("SELECT 1 FROM lagerboxen x JOIN lagerkommissionierung k ON k.lknr = x.lknr "
                    "WHERE x.barcode = ? AND k.status < 3 AND k.lknr <> ?",
                    {name, ownRun}))
        Refuse(QStringLiteral("Box %1 wird bereits in einer anderen Kommissionierung verwendet.")
                       .arg(name));
    return name;
}

// The box names of a TList<string> input, in the order entered.
QStringList BoxNames(ServerCall &c, const char *name)
{
    const QJsonArray items
            = Support::Fields(c, name).value(QStringLiteral("FListHelper")).toArray();
    if (items.size() > kMaxBoxes)
        Refuse(QStringLiteral("Zu viele Boxen (höchstens %1).").arg(kMaxBoxes));
    QStringList out;
    for (const QJsonValue &v : items)
        out << v.toString();
    return out;
}

void RegisterBoxes(Database &db, const Run &run, const QStringList &names)
{
    if (names.isEmpty())
        Refuse(QStringLiteral("Es gibt keinen Box."));
    QStringList seen;
    int order = db.QueryOne("SELECT ifnull(max(reihenfolge), 0) FROM lagerboxen WHERE lknr = ?",
                            {run.lknr})
                        ->at(0)
                        .toInt();
    for (const QString &raw : names) {
        const QString name = CheckBoxName(db, raw, run.lknr);
        if (seen.contains(name))
            Refuse(QStringLiteral("Box %1 ist doppelt.").arg(name));
        seen << name;
        if (!db.QueryOne("SELECT 1 FROM lagerboxen WHERE lknr = ? AND barcode = ?",
                         {run.lknr, name}))
            db.Exec("INSERT INTO lagerboxen (lknr, barcode, reihenfolge) VALUES (?, ?, ?)",
                    {run.lknr, name, ++order});
    }
}

// Gives each empty box of a multi-position run the next whole order: all its positions
// released, open and held by no run, by priority and order number.
void FillBoxes(Database &db, const Run &run, const Filter &f)
{
    for (const Row &box : db.Query("SELECT lagerboxnr FROM lagerboxen WHERE lknr = ? AND "
                                   "belegnr IS NULL AND voll = 0 ORDER BY reihenfolge",
                                   {run.lknr})) {
        const auto beleg = db.QueryOne(
                "SELECT p.belegnr FROM kommpos p JOIN artikel a ON a.artnr = p.artnr "
                "WHERE p.typ = 4 AND p.status = 0 AND p.freigegeben = 1 AND p.lknr IS NULL "
                "AND NOT EXISTS (SELECT 1 FROM kommpos q WHERE q.belegnr = p.belegnr "
                "    AND (q.lknr IS NOT NULL OR q.freigegeben = 0)) "
                "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?1 AND x.art = "
                "2) "
                "     OR p.versandtyp IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?1 "
                "                         AND art = 2)) "
                "AND (?2 = -1 OR ?3 = -1 OR CASE ?3 WHEN 0 THEN a.gbereich WHEN 1 THEN "
                "     a.obergruppe WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?2) "
                "AND (?4 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?4))) "
                "ORDER BY p.prioritaet, p.belegnr LIMIT 1",
                {run.lknr, f.groupid, f.grouplev, IdListJson(f.personal)});
        if (!beleg)
            return;
        db.Exec("UPDATE lagerboxen SET belegnr = ? WHERE lagerboxnr = ?", {beleg->at(0), box[0]});
        db.Exec("UPDATE kommpos SET lknr = ?, lagerboxnr = ? WHERE belegnr = ? AND typ = 4",
                {run.lknr, box[0], beleg->at(0)});
    }
}

void CreateMultiMepoKommissionierungAndPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QString palette = Scan(c, "aPalette");
    InTransaction(c.Db(), [&] {
        auto run = ActiveRun(c.Db(), arbplz);
        if (run && (run->typ != kMEPO || run->status != kAngelegt))
            Refuse(QStringLiteral(
                    "Es läuft bereits eine Kommissionierung an diesem Arbeitsplatz."));
        if (!run)
            CreateRun(c.Db(), arbplz, kMEPO, false, true), run = ActiveRun(c.Db(), arbplz);
        c.Db().Exec("UPDATE lagerkommissionierung SET ismultimepo = 1 WHERE lknr = ?", {run->lknr});
        SetPallet(c.Db(), *run, palette);
    });
}

void CheckMultiMepoBoxName(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto run = ActiveRun(c.Db(), arbplz);
    CheckBoxName(c.Db(), c.Text("boxname"), run ? run->lknr : 0);
}

qint64 StartBoxes(ServerCall &c, Run &run, const std::vector<int> &versand, const Filter &f,
                  std::vector<Row> *staff)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const QStringList boxes = BoxNames(c, "boxes");
    return InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (run.typ != kMEPO || !run.multimepo || !run.palette)
            Refuse(QStringLiteral("Die Kommissionierung mit Boxen braucht zuerst eine Palette."));
        Append(db, run.lknr, 2, versand);
        RegisterBoxes(db, run, boxes);
        FillBoxes(db, run, f);
        if (staff)
            *staff = db.Query("SELECT DISTINCT terminpersonal FROM kommpos WHERE lknr = ? "
                              "ORDER BY 1",
                              {run.lknr});
        return CurrentOrNext(db, arbplz, run, Filter{.groupid = f.groupid, .grouplev = f.grouplev});
    });
}

void MultiMepoStart(ServerCall &c)
{
    RequireRight(c, kRight);
    const std::vector<int> versand = IdList(c, "aVersandTypen");
    const Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    Run run;
    const qint64 nr = StartBoxes(c, run, versand, f, nullptr);
    AnswerStep(c, run.lknr, nr);
}

void MultiMepoStartSchnell(ServerCall &c)
{
    RequireRight(c, kRight);
    const Filter f = ReadFilter(c, nullptr, nullptr, nullptr);
    Run run;
    std::vector<Row> staff;
    const qint64 nr = StartBoxes(c, run, {}, f, &staff);
    SetIntArray(c, "termpers", staff);
    AnswerStep(c, run.lknr, nr);
}

// The box of the held command is full: what of its order is not in it goes back to the pool.
void BoxIsFull(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const Filter f = ReadFilter(c, "terminpersonals", "aExcludeUmlag", nullptr);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        const Row cmd = RequireHeldCommand(db, arbplz, run);
        const auto box
                = db.QueryOne("SELECT lagerboxnr FROM kommpos WHERE kommposnr = ?", {cmd[9]});
        if (!box || box->at(0).isNull())
            Refuse(QStringLiteral("Die Kommissionierung hat keine Box offen."));
        DropCommand(db, cmd[0].toLongLong(), false);
        db.Exec("UPDATE lagerboxen SET voll = 1 WHERE lagerboxnr = ?", {box->at(0)});
        db.Exec("UPDATE kommpos SET lknr = NULL, lagerboxnr = NULL WHERE lagerboxnr = ? AND "
                "komm_menge = 0",
                {box->at(0)});
        return CurrentOrNext(db, arbplz, run, f);
    });
    AnswerStep(c, run.lknr, nr);
}

void MepoInfo(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const auto run = ActiveRun(db, arbplz);
    const qint64 lknr = run ? run->lknr : 0;
    c.Set("anyparked",
          db.QueryOne("SELECT 1 FROM kommpos WHERE geparkt = 1 AND status = 0 AND belegnr IN "
                      "(SELECT belegnr FROM kommpos WHERE lknr = ?)",
                      {lknr})
                  .has_value());
    // A handover place that already holds a pallet with goods of the same order.
    QString gegenscan;
    QStringList paletten;
    for (const Row &r :
         db.Query("SELECT DISTINCT pl.barcodegegenscan, b.barcode FROM lagerkommissionierung k "
                  "JOIN lagerbehaelter b ON b.lagerbehaelternr = k.palette "
                  "JOIN lagerplaetze pl ON pl.lagerplatznr = b.lagerplatznr AND pl.platzart = 4 "
                  "WHERE k.lknr <> ?1 AND EXISTS (SELECT 1 FROM kommpos p JOIN "
                  "lagerplatzumlagerung u "
                  "  ON u.kommposnr = p.kommposnr AND u.lknr = k.lknr AND u.status = 2 "
                  "  WHERE p.belegnr IN (SELECT belegnr FROM kommpos WHERE lknr = ?1)) "
                  "ORDER BY 1, 2",
                  {lknr})) {
        if (gegenscan.isEmpty())
            gegenscan = r[0].toString();
        paletten << r[1].toString();
    }
    c.Set("gegenscan", gegenscan);
    c.Set("kommpaletten", paletten.join(QStringLiteral(", ")));
    // Box states: 3 nothing assigned, 2 its order is complete in it, 0 still open.
    Support::SetRows(
            c, "",
            {{"lagerboxnr", Int},
             {"lagerboxbarcode", Text},
             {"elsewhere", Text},
             {"statustyp", Int}},
            "SELECT x.lagerboxnr, x.barcode, "
            "  ifnull((SELECT group_concat(b.barcode, ', ') FROM lagerboxen b "
            "          WHERE b.belegnr = x.belegnr AND b.lagerboxnr <> x.lagerboxnr), ''), "
            "  CASE WHEN x.belegnr IS NULL THEN 3 "
            "       WHEN NOT EXISTS (SELECT 1 FROM kommpos p WHERE p.belegnr = x.belegnr "
            "            AND p.status = 0) THEN 2 "
            "       WHEN x.voll = 1 THEN 1 ELSE 0 END "
            "FROM lagerboxen x WHERE x.lknr = ? ORDER BY x.reihenfolge",
            {lknr});
}

void LagerBoxDetail(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const qint64 box = c.Int("lagerboxnr");
    if (!c.Db().QueryOne("SELECT 1 FROM lagerboxen x JOIN lagerkommissionierung k "
                         "ON k.lknr = x.lknr WHERE x.lagerboxnr = ? AND k.arbplz = ?",
                         {box, arbplz}))
        Refuse(QStringLiteral("Box %1 gehört nicht zu diesem Arbeitsplatz.").arg(box));
    Support::SetRows(c, "", {{"fabrikat", Text}, {"artbez", Text}, {"ean", Text}, {"menge", Float}},
                     "SELECT a.fabrikat, a.artbez, a.ean, p.komm_menge FROM kommpos p "
                     "JOIN artikel a ON a.artnr = p.artnr WHERE p.lagerboxnr = ? "
                     "AND p.komm_menge > 0 ORDER BY p.belegnr, p.posnr",
                     {box});
}

// ---------------------------------------------------------------------------------------------
// Multi-branch transfer with boxes

void ICMultiFilialPrepare(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    const QStringList boxes = BoxNames(c, "boxes");
    const qint64 erloes = c.Int("erloesfiliale");
    Database &db = c.Db();
    InTransaction(db, [&] {
        auto run = ActiveRun(db, arbplz);
        if (!run)
            CreateRun(db, arbplz, kIntercompany, false, true), run = ActiveRun(db, arbplz);
        if (run->typ != kIntercompany)
            Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung anderer Art."));
        if (!db.QueryOne("SELECT 1 FROM filialen WHERE filiale = ?", {erloes}))
            Refuse(QStringLiteral("Filiale %1 existiert nicht.").arg(erloes));
        db.Exec("UPDATE lagerkommissionierung SET erloesfiliale = ?, ismultimepo = 1, status = 1 "
                "WHERE lknr = ?",
                {erloes, run->lknr});
        run->erloesfiliale = erloes;
        if (!run->palette)
            SetPallet(db, *run, QString());
        RegisterBoxes(db, *run, boxes);
        // Each box takes the next receiving branch with open transfers, in the order entered.
        for (const Row &box : db.Query("SELECT lagerboxnr FROM lagerboxen WHERE lknr = ? AND "
                                       "filiale IS NULL ORDER BY reihenfolge",
                                       {run->lknr})) {
            const auto filiale = db.QueryOne(
                    "SELECT p.filiale FROM kommpos p WHERE p.typ = 5 AND p.status = 0 "
                    "AND p.freigegeben = 1 AND p.erloesfiliale = ? AND p.filiale NOT IN "
                    "(SELECT ifnull(filiale, 0) FROM lagerboxen WHERE lknr = ?) "
                    "ORDER BY p.filiale LIMIT 1",
                    {erloes, run->lknr});
            if (!filiale)
                break;
            db.Exec("UPDATE lagerboxen SET filiale = ? WHERE lagerboxnr = ?",
                    {filiale->at(0), box[0]});
        }
    });
}

void ICFahrbefehle(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const QString ean = Scan(c, "ean");
    const auto artnr = ArticleByCode(db, ean);
    const auto run = ActiveRun(db, arbplz);
    c.SetTable("dsArtikel",
               Support::All(db,
                            "SELECT fabrikat, artbez, bnummer1, farbe, ean FROM artikel "
                            "WHERE artnr = ?",
                            {artnr ? QVariant(*artnr) : QVariant(0)},
                            Support::Columns({{"fabrikat", Text},
                                              {"artbez", Text},
                                              {"bnummer1", Text},
                                              {"farbe", Text},
                                              {"ean", Text}})));
    Support::SetRows(
            c, "",
            {{"lagerplatzumlagerungnr", Int},
             {"lpunr", Int},
             {"bez", Text},
             {"filbez", Text},
             {"menge", Float},
             {"barcodegegenscan", Text},
             {"detail", Text},
             {"status", Int},
             {"prioritaet", Int}},
            "SELECT (SELECT max(u.lagerplatzumlagerungnr) FROM lagerplatzumlagerung u "
            "        WHERE u.kommposnr = p.kommposnr), p.kommposnr, "
            "  (SELECT pl.bez FROM lagerbestand s "
            "   LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "   JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "   WHERE s.artnr = p.artnr AND pl.platzart IN (0, 1, 3) ORDER BY pl.wegfolge LIMIT "
            "1), "
            "  f.bez, p.menge, "
            "  (SELECT pl.barcodegegenscan FROM lagerbestand s "
            "   LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
            "   JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
            "   WHERE s.artnr = p.artnr AND pl.platzart IN (0, 1, 3) ORDER BY pl.wegfolge LIMIT "
            "1), "
            "  'Beleg ' || p.belegnr, CASE WHEN p.status = 2 THEN 1 ELSE 0 END, p.prioritaet "
            "FROM kommpos p JOIN filialen f ON f.filiale = p.filiale "
            "WHERE p.typ = 5 AND p.artnr = ?1 AND p.freigegeben = 1 "
            "AND (p.lknr IS NULL OR p.lknr = ?2) AND (?3 IS NULL OR p.erloesfiliale = ?3) "
            "AND (?4 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?4))) "
            "AND (NOT EXISTS (SELECT 1 FROM lagerboxen x WHERE x.lknr = ?2) OR p.filiale IN "
            "     (SELECT filiale FROM lagerboxen WHERE lknr = ?2)) "
            "ORDER BY p.status, p.prioritaet, p.filiale, p.kommposnr",
            {artnr ? QVariant(*artnr) : QVariant(0), run ? QVariant(run->lknr) : QVariant(0),
             run ? Opt(run->erloesfiliale) : QVariant(), IdListJson(IdList(c, "terminpersonals"))});
}

// The box of the run that collects a branch's goods.
void AssignBox(Database &db, const Run &run, qint64 kommposnr)
{
    db.Exec("UPDATE kommpos SET lagerboxnr = (SELECT x.lagerboxnr FROM lagerboxen x "
            "  WHERE x.lknr = ?1 AND x.filiale = kommpos.filiale) WHERE kommposnr = ?2",
            {run.lknr, kommposnr});
}

void ICFahrbefehlStart(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, kRight);
    Database &db = c.Db();
    Run run;
    const qint64 nr = InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (run.typ != kIntercompany)
            Refuse(QStringLiteral("Die Kommissionierung ist keine Filialumlagerung."));
        if (HeldCommand(db, arbplz, run))
            Refuse(QStringLiteral("Bitte zuerst den offenen Fahrbefehl abschließen."));
        Filter f;
        f.onlyPosition = c.Int("lpunr");
        const qint64 claimed = ClaimNext(db, arbplz, run, f);
        if (!claimed)
            Refuse(QStringLiteral("Fahrbefehl %1 ist nicht mehr offen.").arg(c.Int("lpunr")));
        AssignBox(db, run, c.Int("lpunr"));
        return claimed;
    });
    AnswerStep(c, run.lknr, nr);
}

// Picks every open transfer of the article at once: each claimed and booked in turn.
void ICMultiBestaetigeAll(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "Logi_Komm_MultiICBestAlle");
    Database &db = c.Db();
    const auto artnr = ArticleByCode(db, Scan(c, "ean"));
    if (!artnr)
        Refuse(QStringLiteral("Artikel %1 nicht gefunden.").arg(c.Text("ean")));
    Filter f = ReadFilter(c, "terminpersonals", nullptr, nullptr);
    f.onlyArticle = *artnr;
    Run run;
    InTransaction(db, [&] {
        run = RequireRun(db, arbplz);
        if (run.typ != kIntercompany)
            Refuse(QStringLiteral("Die Kommissionierung ist keine Filialumlagerung."));
        if (HeldCommand(db, arbplz, run))
            Refuse(QStringLiteral("Bitte zuerst den offenen Fahrbefehl abschließen."));
        for (int guard = 0; guard < kMaxListEntries; ++guard) {
            const qint64 nr = ClaimNext(db, arbplz, run, f);
            if (!nr)
                break;
            const Row cmd = RequireHeldRecord(db, arbplz, nr);
            AssignBox(db, run, cmd[9].toLongLong());
            BookPick(db, arbplz, run, cmd);
        }
    });
    AnswerStep(c, run.lknr, 0);
}

} // namespace

void RegisterKommissionMethods(MethodRegistry &r)
{
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    const std::vector<ServerParam> step{{"", Ret, Table}};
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
    const std::vector<ServerParam> stepArgs{{"aExcludeUmlag", In, Json},
                                            {"groupid", In, Int},
                                            {"grouplev", In, Int},
                                            {"terminpersonals", In, Json},
                                            {"latestLPNR", In, Json}};
    auto withFirst = [&](ServerParam first, std::vector<ServerParam> rest) {
        rest.insert(rest.begin(), first);
        rest.push_back({"", Ret, Table});
        return rest;
    };
    add("KommissionBestaetige", withFirst({"aPaletteOrEAN", In, Text}, stepArgs),
        KommissionBestaetige);
    add("FehlBestand", withFirst({"amenge", In, Json}, stepArgs), FehlBestand);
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

    add("OffenePickliste", step, OffenePickliste);
    add("CreateKommissionierungWithPickListe", {{"picklistenrs", In, Json}, {"", Ret, Int}},
        CreateKommissionierungWithPickListe);
    add("NextPicklisteFahrbefehle", with({{"groupid", In, Int}, {"grouplev", In, Int}}),
        NextPicklisteFahrbefehle);
    add("KommissionPicklisteBestaetige",
        with({{"aLPOrEAN", In, Text}, {"groupid", In, Int}, {"grouplev", In, Int}}),
        KommissionPicklisteBestaetige);
    add("FehlBestand_Pickliste",
        with({{"amenge", In, Json}, {"groupid", In, Int}, {"grouplev", In, Int}}),
        FehlBestand_Pickliste);
    add("UeberspringenCurrentPicklisteUmlagerung",
        with({{"groupid", In, Int}, {"grouplev", In, Int}}),
        UeberspringenCurrentPicklisteUmlagerung);

    add("CreateMultiMepoKommissionierungAndPalette", {{"aPalette", In, Text}},
        CreateMultiMepoKommissionierungAndPalette);
    add("CheckMultiMepoBoxName", {{"boxname", In, Text}}, CheckMultiMepoBoxName);
    add("MultiMepoStart",
        with({{"boxes", In, Json},
              {"aVersandTypen", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json}}),
        MultiMepoStart);
    add("MultiMepoStartSchnell",
        with({{"boxes", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"termpers", Out, Json}}),
        MultiMepoStartSchnell);
    add("BoxIsFull",
        with({{"aExcludeUmlag", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"terminpersonals", In, Json}}),
        BoxIsFull);
    add("MepoInfo",
        with({{"anyparked", Out, Bool}, {"gegenscan", Out, Text}, {"kommpaletten", Out, Text}}),
        MepoInfo);
    add("LagerBoxDetail", with({{"lagerboxnr", In, Int}}), LagerBoxDetail);

    add("ICMultiFilialPrepare", {{"boxes", In, Json}, {"erloesfiliale", In, Int}},
        ICMultiFilialPrepare);
    add("ICFahrbefehle",
        with({{"ean", In, Text},
              {"terminpersonals", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int},
              {"dsArtikel", Out, Table}}),
        ICFahrbefehle);
    add("ICFahrbefehlStart", with({{"lpunr", In, Int}}), ICFahrbefehlStart);
    add("ICMultiBestaetigeAll",
        with({{"ean", In, Text},
              {"terminpersonals", In, Json},
              {"groupid", In, Int},
              {"grouplev", In, Int}}),
        ICMultiBestaetigeAll);
}
