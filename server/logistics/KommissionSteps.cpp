#include "logistics/KommissionSteps.h"

#include "core/CallInputs.h"
#include "core/ContractOut.h"

namespace Lager {

using namespace Decl;
using Support::ContractOut;

// ---------------------------------------------------------------------------------------------
// The picking-step data set

namespace {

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

} // namespace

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
            "  x.hinweis, x.zustand, x.sernr, "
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

namespace {

void RequireTyp(qint64 typ)
{
    if (typ != kEPO && typ != kMEPO && typ != kIntercompany && typ != kAbholung
        && typ != kRuecksendung)
        Refuse(QStringLiteral("Ungültige Kommissionierart %1.").arg(typ));
}

} // namespace

qint64 CreateRun(Database &db, int arbplz, qint64 typ, bool pickliste, bool multimepo)
{
    RequireTyp(typ);
    if (ActiveRun(db, arbplz))
        Refuse(QStringLiteral("Es läuft bereits eine Kommissionierung an diesem Arbeitsplatz."));
    return db.Exec("INSERT INTO lagerkommissionierung (arbplz, typ, ispickliste, ismultimepo, "
                   "erstell_dat) VALUES (?, ?, ?, ?, julianday('now', 'localtime') - 2415018.5)",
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
        db.Exec("UPDATE lagerbestand SET standort = NULL WHERE lagerbehaelternr = ?", {nr});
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

namespace {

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

} // namespace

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

// Answers the step of the run after a change: the command nr, or no row.
void AnswerStep(ServerCall &c, qint64 lknr, qint64 nr)
{
    c.SetTable("", nr ? StepTable(c.Db(), lknr, nr) : NoStep(c.Db()));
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

void SetIntArray(ServerCall &c, const char *name, const std::vector<Row> &rows)
{
    std::vector<QByteArray> values;
    for (const Row &r : rows)
        values.push_back(QByteArray::number(r[0].toLongLong()));
    ContractOut json;
    c.SetJson(name, json.Values("BaseDSSharedU.TIntegerArray", values));
}

} // namespace Lager
