// TLogistikMethodsDM, first half: the warehouse vehicle, put-away, manual relocation,
// replenishment and ordered relocation, and the pick-up signal of the main frame. Picking is in
// KommissionMethods.cpp. Every handler works for the calling workplace only.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Refusal.h"
#include "logistics/Kommission.h"
#include "logistics/Warehouse.h"

using namespace Lager;

namespace {

using namespace Decl;
using Support::ContractOut;

// ---------------------------------------------------------------------------------------------
// Vehicle and session

void IsLogistikWithoutPalette(ServerCall &c)
{
    Workplace(c);
    // The result is dereferenced at once, so lagereinstellungen must hold a row.
    c.Set("", c.Db().QueryOne("SELECT ohnepalette FROM lagereinstellungen")->at(0).toBool());
}

// Answers the login state of the workplace. Two independent lookups run first: the vehicle it is
// logged on to now, and a vehicle whose automatik_arbplz names this workplace. The second matters
// only when the first finds nothing.
void IsFahrzeugLogged(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const auto logged = c.Db().QueryOne(
            "SELECT f.fahrzeugnr, f.barcode, f.bez FROM lagerfahrzeug_anmeldung a "
            "JOIN lagerfahrzeuge f ON f.fahrzeugnr = a.fahrzeugnr WHERE a.arbplz = ?",
            {arbplz});
    const auto automatic = c.Db().QueryOne(
            "SELECT fahrzeugnr FROM lagerfahrzeuge WHERE automatik_arbplz = ?", {arbplz});
    // Without a login the out parameters still get values: number 0 and two empty strings. The
    // return value tells the two cases apart.
    c.Set("fahrzeugnr", logged ? logged->at(0) : QVariant(0));
    c.Set("barcode", logged ? logged->at(1).toString() : QString());
    c.Set("bez", logged ? logged->at(2).toString() : QString());
    ContractOut json;
    // The automatic vehicle is offered only while nothing is logged on; the client can then pass
    // its number to AutoLagerfahrzeugeAnmelden. In any other case the value is a bare JSON null,
    // not an object with fisnull set to true.
    c.SetJson("autologinfahrzeugnr",
              !logged && automatic
                      ? json.Object("BaseDSSharedU.TNullableInteger",
                                    {{"fvalue", ContractOut::Num(automatic->at(0).toDouble())},
                                     {"fisnull", ContractOut::Boolean(false)}})
                      : QByteArray("null"));
    c.Set("", logged.has_value());
}

// Logs the workplace on to the vehicle with the areas; a vehicle serves one workplace at a time.
void LogOn(Database &db, int arbplz, qint64 fahrzeugnr, const std::vector<int> &bereiche)
{
    // The test for another workplace, the removal of the old login and the new rows belong in one
    // transaction. Otherwise a second workplace could take the vehicle between the test and the
    // insert, or a failure could leave a login without its areas.
    InTransaction(db, [&] {
        // The workplace's own login is left out of the test, so logging on again to the same
        // vehicle, for instance with other areas, passes.
        const auto other = db.QueryOne(
                "SELECT arbplz FROM lagerfahrzeug_anmeldung WHERE fahrzeugnr = ? AND arbplz <> ?",
                {fahrzeugnr, arbplz});
        if (other)
            Refuse(QStringLiteral("Fahrzeug %1 ist an einem anderen Arbeitsplatz angemeldet.")
                           .arg(fahrzeugnr));
        // A new login replaces the old one: a workplace on vehicle 3 that logs on to vehicle 5
        // needs no logout first. The areas are stored per workplace, not per vehicle, so those of
        // the old vehicle have to go as well.
        db.Exec("DELETE FROM lagerfahrzeug_anmeldung WHERE arbplz = ?", {arbplz});
        db.Exec("DELETE FROM lagerfahrzeug_anmeldung_bereiche WHERE arbplz = ?", {arbplz});
        db.Exec("INSERT INTO lagerfahrzeug_anmeldung (arbplz, fahrzeugnr) VALUES (?, ?)",
                {arbplz, fahrzeugnr});
        // OR IGNORE skips an area that is already stored for this workplace under a unique key, so
        // a repeated number in the list does not abort the login.
        for (int b : bereiche)
            db.Exec("INSERT OR IGNORE INTO lagerfahrzeug_anmeldung_bereiche (arbplz, "
                    "lagerbereichnr) VALUES (?, ?)",
                    {arbplz, b});
    });
}

void AutoLagerfahrzeugeAnmelden(ServerCall &c)
{
    const int arbplz = Workplace(c);
    // Only the vehicle that the workplace itself drives automatically logs on without a scan.
    const auto v = c.Db().QueryOne("SELECT fahrzeugnr, barcode, bez FROM lagerfahrzeuge "
                                   "WHERE fahrzeugnr = ? AND automatik_arbplz = ?",
                                   {c.Int("fahrzeugnr"), arbplz});
    // v is dereferenced from here on, so the code relies on Refuse not returning. The same holds
    // for the other checks here that refuse on an empty result.
    if (!v)
        Refuse(QStringLiteral("Fahrzeug %1 ist kein Automatikfahrzeug dieses Arbeitsplatzes.")
                       .arg(c.Int("fahrzeugnr")));
    // An automatic login takes every area assigned to the vehicle, whereas LagerfahrzeugeAnmelden
    // takes the worker's choice.
    std::vector<int> areas;
    for (const Row &r :
         c.Db().Query("SELECT lagerbereichnr FROM lagerfahrzeug_bereiche WHERE fahrzeugnr = ?",
                      {v->at(0)}))
        areas.push_back(r[0].toInt());
    LogOn(c.Db(), arbplz, v->at(0).toLongLong(), areas);
    c.Set("fahrzeugbarcode", v->at(1).toString());
    c.Set("fahrzeugbez", v->at(2).toString());
}

void IsFahrzeugBarcode(ServerCall &c)
{
    Workplace(c);
    // A lookup that changes nothing: an unknown barcode is answered with number 0, an empty name
    // and false instead of a refusal, so the client can simply ask for another scan.
    const auto v = c.Db().QueryOne("SELECT fahrzeugnr, bez FROM lagerfahrzeuge WHERE barcode = ?",
                                   {Scan(c, "barcode")});
    c.Set("fahrzeugnr", v ? v->at(0) : QVariant(0));
    c.Set("bez", v ? v->at(1).toString() : QString());
    c.Set("", v.has_value());
}

void LagerfahrzeugBereiche(ServerCall &c)
{
    Workplace(c);
    // The inner join drops an assignment whose area does not exist in lagerbereiche. An unknown
    // vehicle number gives an empty table.
    Support::SetRows(
            c, "", {{"lagerbereichnr", Int}, {"barcode", Text}, {"bezeichnung", Text}},
            "SELECT b.lagerbereichnr, b.barcode, b.bezeichnung FROM lagerfahrzeug_bereiche f "
            "JOIN lagerbereiche b ON b.lagerbereichnr = f.lagerbereichnr "
            "WHERE f.fahrzeugnr = ? ORDER BY b.lagerbereichnr",
            {c.Int("fahrzeugnr")});
}

void LagerfahrzeugeAnmelden(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const qint64 fahrzeugnr = c.Int("fahrzeugnr");
    const std::vector<int> bereiche = IdList(c, "bereiche");
    // A login without areas is refused here, before LogOn would delete the old one.
    if (bereiche.empty())
        Refuse(QStringLiteral("Bereiche leer."));
    // The list comes from the client, so each area is checked against the vehicle's own
    // assignment. The first foreign one refuses the whole login; nothing has been written by then.
    for (int b : bereiche)
        if (!c.Db().QueryOne("SELECT 1 FROM lagerfahrzeug_bereiche WHERE fahrzeugnr = ? AND "
                             "lagerbereichnr = ?",
                             {fahrzeugnr, b}))
            Refuse(QStringLiteral("Bereich %1 gehört nicht zu Fahrzeug %2.")
                           .arg(b)
                           .arg(fahrzeugnr));
    LogOn(c.Db(), arbplz, fahrzeugnr, bereiche);
}

void LagerfahrzeugeAbmelden(ServerCall &c)
{
    const int arbplz = Workplace(c);
    InTransaction(c.Db(), [&] {
        // The vehicle number has to match the present login. A client with an outdated vehicle
        // number is refused instead of ending the login to a different vehicle.
        if (!c.Db().QueryOne("SELECT 1 FROM lagerfahrzeug_anmeldung WHERE arbplz = ? AND "
                             "fahrzeugnr = ?",
                             {arbplz, c.Int("fahrzeugnr")}))
            Refuse(QStringLiteral("Fahrzeug %1 ist an diesem Arbeitsplatz nicht angemeldet.")
                           .arg(c.Int("fahrzeugnr")));
        // Both deletes go by workplace: LogOn keeps one login per workplace, and the check above
        // has established that it is for this vehicle.
        c.Db().Exec("DELETE FROM lagerfahrzeug_anmeldung WHERE arbplz = ?", {arbplz});
        c.Db().Exec("DELETE FROM lagerfahrzeug_anmeldung_bereiche WHERE arbplz = ?", {arbplz});
    });
}

// ---------------------------------------------------------------------------------------------
// Put-away and relocation

// The right of the screen kind a relocation record belongs to.
const char *RightOf(const Row &record)
{
    // Columns of a relocation record as used in these handlers: 0 number, 1 type, 2 status, 3
    // container, 4 source place, 5 article, 6 quantity, 7 target place, 8 the goods receipt flag.
    // Container and target can be null.
    switch (record[1].toInt()) {
    case kNachschub:
        return "UmlagerungNachschuebe";
    case kAuftrag:
        return "Umlagerungbeauftragt";
    case kUmlagerung:
        // Put-away and manual relocation share one type. The flag stored when the record was
        // opened separates them, so a container opened through Umlagern while it stood at goods
        // receipt needs the put-away right from then on.
        return record[8].toBool() ? "EinlagerungvonWE" : "Umlagerungmanuell";
    default:
        // Types other than the three above are the travel commands of picking.
        return "Kommissionierung";
    }
}

// The prefix of the put-away screen's button rights for the kind a relocation record belongs to.
QString ButtonRightPrefix(const Row &record)
{
    // Must stay in step with RightOf: that one names the right for the whole screen, this one the
    // start of the rights for its buttons, to which callers append a suffix such as Abbruch or
    // ManuellerLP.
    switch (record[1].toInt()) {
    case kNachschub:
        return QStringLiteral("Logi_Nachsch_");
    case kAuftrag:
        return QStringLiteral("Logi_UmlBea_");
    default:
        return record[8].toBool() ? QStringLiteral("Logi_Einlagerung_")
                                  : QStringLiteral("Logi_UmlMan_");
    }
}

// Put-away (Einlagern) and manual relocation (Umlagern) of a scanned container: opens the
// workplace's relocation record and proposes a target. Answers the record, or no row for a
// container that is unknown, on no place, a picking pallet or held by another workplace.
void OpenRelocation(ServerCall &c, bool putAway)
{
    const int arbplz = Workplace(c);
    RequireRight(c, putAway ? "EinlagerungvonWE" : "Umlagerungmanuell");
    const QString barcode = Scan(c, "behaelterbarcode");
    // Only Einlagern declares this parameter, so it is read for a put-away alone. When it holds a
    // number, that number picks the container and the barcode is not looked up.
    const std::optional<int> automatik
            = putAway ? Support::NullableInt(c, "aAutomatikPalette") : std::nullopt;
    Database &db = c.Db();
    int result = 0; // zpNotFound
    bool crossDock = false;
    // Looking for a held record, checking the container and inserting the new record form one
    // unit. Split up, two workplaces could each open a relocation for the same container.
    const qint64 nr = InTransaction(db, [&]() -> qint64 {
        const auto container
                = automatik ? ContainerByNr(db, *automatik) : ContainerByBarcode(db, barcode);
        // Container column 2 is its place and column 4 marks a picking pallet. Returning 0 here
        // leaves result at 0, and record number 0 later gives a table without a row.
        if (!container || container->at(2).isNull() || container->at(4).toBool())
            return 0;
        const qint64 behaelter = container->at(0).toLongLong();
        if (const auto held = HeldRecord(db, arbplz)) {
            // Scanning the held container again resumes its record.
            if (held->at(1).toInt() == kUmlagerung && held->at(3).toLongLong() == behaelter) {
                // Resuming reports the record's present state: 1 when it has a target, 0 when the
                // target is still open. No new place is searched, and crossDock stays false on
                // this path.
                result = held->at(7).isNull() ? 0 : 1;
                return held->at(0).toLongLong();
            }
            // A workplace works on one record at a time. Anything but the same container in a
            // relocation, including a held replenishment or picking command, has to be finished or
            // given up first.
            Refuse(QStringLiteral("Bitte zuerst die offene Umlagerung %1 abschließen.")
                           .arg(held->at(0).toLongLong()));
        }
        // Only records with a workplace block the container. An order still waiting in the pool
        // has arbplz NULL and does not stop the relocation.
        if (db.QueryOne("SELECT 1 FROM lagerplatzumlagerung WHERE status IN (0, 1) AND "
                        "arbplz IS NOT NULL AND lagerbehaelternr = ?",
                        {behaelter}))
            return 0;
        // A record carries one article, so a mixed container is represented by the one with the
        // largest total. With 40 of article 7 and two rows of 25 of article 9, article 9 wins with
        // 50; on a tie the lower article number does.
        const auto main = db.QueryOne("SELECT artnr, sum(menge) AS m FROM lagerbestand "
                                      "WHERE lagerbehaelternr = ? GROUP BY artnr "
                                      "ORDER BY m DESC, artnr LIMIT 1",
                                      {behaelter});
        if (!main) {
            result = 3; // zpPaletteLeer
            return 0;
        }
        const auto place = db.QueryOne("SELECT platzart FROM lagerplaetze WHERE lagerplatznr = ?",
                                       {container->at(2)});
        // Stored with the record as isinwe. RightOf and ButtonRightPrefix read it later, so the
        // rights follow from where the container stood at this moment.
        const bool inWE = place && place->at(0).toInt() == kWareneingang;
        const std::vector<int> areas = VehicleAreas(db, arbplz);
        const std::optional<qint64> mass = OptOf(container->at(3));
        QVariant target;
        // The first search covers the vehicle's areas and its hit becomes the target. The second
        // one runs only if the vehicle has areas; its hit is merely noted as result 2 and the
        // target stays null, because this vehicle does not serve that place.
        if (const auto p = FreePlace(db, mass, areas, {})) {
            target = p->at(0);
            result = 1; // zpFound
        } else if (!areas.empty() && FreePlace(db, mass, {}, areas)) {
            result = 2; // zpFoundButWrongLagerzone: the worker chooses a place himself
        }
        // The record is created even when no place was found, with ziel_platz NULL. The target can
        // then come from UpdateUmlagerungZiel or from zielPlatzNr in ZielPlatzBestaetigen. Artnr
        // and menge describe the main article only, though the whole container moves.
        const qint64 id = db.Exec(
                "INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, "
                "lagerbehaelternr, von_platz, artnr, menge, ziel_platz, isinwe) "
                "VALUES (0, 0, ?, ?, ?, ?, ?, ?, ?)",
                {arbplz, behaelter, container->at(2), main->at(0), main->at(1), target, inWE});
        // Cross docking is suggested when four things hold: it is a put-away, the container stands
        // at goods receipt, its main article is awaited by picking, and an unlocked place of
        // platzart 3 exists. Nothing is reserved; CrossDocking looks everything up again.
        crossDock = putAway && inWE && WaitingForPicking(db, main->at(0).toLongLong())
                    && db.QueryOne("SELECT 1 FROM lagerplaetze WHERE platzart = 3 AND "
                                   "sperrstatus = 0");
        return id;
    });
    c.Set("outputres", result);
    // Umlagern is registered without aCrossDock, so the value may be set for a put-away only.
    if (putAway)
        c.Set("aCrossDock", crossDock);
    c.SetTable("", RelocationTable(db, nr));
}

void Einlagern(ServerCall &c)
{
    OpenRelocation(c, true);
}

void Umlagern(ServerCall &c)
{
    OpenRelocation(c, false);
}

double RequireMenge(double menge)
{
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, while a test
    // for menge <= 0 would let it through.
    if (!(menge > 0) || menge > kMaxMenge)
        Refuse(QStringLiteral("Einzulagernde Menge ist sehr hoch oder ungültig: %1").arg(menge));
    return menge;
}

int RequireArticle(Database &db, const QString &code)
{
    const auto artnr = ArticleByCode(db, code);
    if (!artnr)
        Refuse(QStringLiteral("Artikel %1 nicht gefunden.").arg(code));
    return *artnr;
}

// Books goods onto an empty pallet, either a scanned one or a new one. The return value tells
// which: -1 for the scanned pallet, otherwise the number of the container just created.
void EinlagernWithLeerPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "EinlagerungvonWE");
    Database &db = c.Db();
    const QString barcode = Scan(c, "behaelterbarcode");
    const int artnr = RequireArticle(db, Scan(c, "artnr"));
    const double menge = RequireMenge(c.Float("menge"));
    c.Set("", InTransaction(db, [&]() -> qint64 {
              if (!barcode.isEmpty()) {
                  const auto container = ContainerByBarcode(db, barcode);
                  if (!container || container->at(2).isNull() || container->at(4).toBool())
                      Refuse(QStringLiteral("Palette %1 steht auf keinem Lagerplatz.")
                                     .arg(barcode));
                  const qint64 nr = container->at(0).toLongLong();
                  // Any stock row counts as content, whatever its quantity. The check keeps the
                  // entered goods from being mixed with stock that the books still show on this
                  // pallet.
                  if (db.QueryOne("SELECT 1 FROM lagerbestand WHERE lagerbehaelternr = ?", {nr}))
                      Refuse(QStringLiteral("Palette %1 ist nicht leer.").arg(barcode));
                  // The booking has a destination but no source: the quantity is added to stock,
                  // not moved from elsewhere.
                  Buchen(db, {.arbplz = arbplz,
                              .art = "leerpalette",
                              .artnr = artnr,
                              .menge = menge,
                              .nach = {.behaelter = nr}});
                  return -1;
              }
              // Without a barcode the goods get a new container at goods receipt.
              const auto we = db.QueryOne("SELECT lagerplatznr FROM lagerplaetze WHERE "
                                          "platzart = 2 ORDER BY lagerplatznr LIMIT 1");
              if (!we)
                  Refuse(QStringLiteral("Kein Wareneingangsplatz vorhanden."));
              // The new container stands on the goods receipt place with the lowest number. It has
              // to exist before the booking, which uses its number as the destination.
              const qint64 nr = NewContainer(db, QStringLiteral("AP"), we->at(0), false);
              Buchen(db, {.arbplz = arbplz,
                          .art = "leerpalette",
                          .artnr = artnr,
                          .menge = menge,
                          .nach = {.behaelter = nr}});
              return nr;
          }));
}

void CrossDocking(ServerCall &c)
{
    // Sends a container straight to a cross-docking place instead of into storage. False means
    // that it stayed where it was; currmenge then reports the quantity found, and 0 after a
    // successful move.
    const int arbplz = Workplace(c);
    RequireRight(c, "EinlagerungvonWE");
    Database &db = c.Db();
    const QString barcode = Scan(c, "behaelterbarcode");
    const std::optional<int> automatik = Support::NullableInt(c, "FAutomatikBehaelter");
    double rest = 0;
    const bool done = InTransaction(db, [&] {
        // As in OpenRelocation, a given automatic number takes precedence over the barcode.
        const auto container
                = automatik ? ContainerByNr(db, *automatik) : ContainerByBarcode(db, barcode);
        if (!container || container->at(2).isNull())
            Refuse(QStringLiteral("Palette oder Behälter %1 nicht gefunden.").arg(barcode));
        const qint64 nr = container->at(0).toLongLong();
        const auto main = db.QueryOne("SELECT artnr, sum(menge) FROM lagerbestand "
                                      "WHERE lagerbehaelternr = ? GROUP BY artnr LIMIT 1",
                                      {nr});
        rest = main ? main->at(1).toDouble() : 0;
        // Of the unlocked cross-docking places the first on the route is taken. Whether it already
        // holds containers is not tested.
        const auto place = db.QueryOne("SELECT lagerplatznr FROM lagerplaetze WHERE platzart = 3 "
                                       "AND sperrstatus = 0 ORDER BY wegfolge LIMIT 1");
        // The conditions are checked anew, since the suggestion from Einlagern may be outdated:
        // the demand can be gone or the place locked. The answer is then false without any change,
        // and an open put-away record can be carried on normally.
        if (!main || !place || !WaitingForPicking(db, main->at(0).toLongLong()))
            return false;
        // The container goes to cross docking whole; picking takes from it there.
        const auto held = HeldRecord(db, arbplz);
        // An open record for this very container ends unbooked with status 3, because the move
        // below replaces it. Left open, it would keep the workplace occupied and point to a place
        // the container has left. A record for a different container is not touched.
        if (held && held->at(3).toLongLong() == nr)
            db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?",
                    {held->at(0)});
        // The move carries no relocation number, unlike the one in ZielPlatzBestaetigen, as it
        // does not complete a record.
        BehaelterBewegen(db, arbplz, nr, place->at(0).toLongLong(), std::nullopt);
        rest = 0;
        return true;
    });
    c.Set("currmenge", rest);
    c.Set("", done);
}

void LagerBestandMass(ServerCall &c)
{
    Workplace(c);
    Support::SetRows(c, "", {{"barcode", Text}, {"bezeichnung", Text}, {"lagermassnr", Int}},
                     "SELECT barcode, bezeichnung, lagermassnr FROM lagermasse "
                     "ORDER BY lagermassnr");
}

void TryGetZielPlatzBy(ServerCall &c)
{
    const int arbplz = Workplace(c);
    // The storage measure is a control of the screen kind, guarded by that kind's own right.
    static const char *const kMassRight[]
            = {"Logi_Einlagerung_Lagerbestandsmass", "Logi_UmlMan_Lagerbestandsmass",
               "Logi_Nachsch_Lagerbestandsmass", "Logi_UmlBea_Lagerbestandsmass"};
    const int kind = c.Int("umlagerungtyp");
    // The number indexes kMassRight, so the range test has to come first. These are screen kinds
    // in the order of that table, not the stored umlagerungtyp: here 1 is manual relocation, while
    // in lagerplatzumlagerung 1 is replenishment.
    if (kind < 0 || kind > 3)
        Refuse(QStringLiteral("Unbekannte Umlagerungsart %1.").arg(kind));
    // Refused as a message the worker reads, as the screen's other button rights; the session
    // stays.
    if (!Support::HasRight(c, QString::fromLatin1(kMassRight[kind])))
        Refuse(QStringLiteral("Keine Berechtigung für %1")
                       .arg(QString::fromLatin1(kMassRight[kind])));
    Database &db = c.Db();
    // Record number 0 asks for a place without a record. Any other number must be the record this
    // workplace holds.
    if (c.Int("lagerplatzumlagerungnr") != 0)
        RequireHeldRecord(db, arbplz, c.Int("lagerplatzumlagerungnr"));
    std::optional<Row> p;
    // An unknown measure skips the search and is answered like a search without a hit: false,
    // place 0 and an empty barcode.
    if (db.QueryOne("SELECT 1 FROM lagermasse WHERE lagermassnr = ?", {c.Int("massNr")})) {
        // Places in the vehicle's areas come first; the second call drops that limit. Unlike
        // OpenRelocation, this handler then does offer a place outside the areas. The proposal is
        // just returned, not written to a record.
        p = FreePlace(db, c.Int("massNr"), VehicleAreas(db, arbplz), {});
        if (!p)
            p = FreePlace(db, c.Int("massNr"), {}, {});
    }
    c.Set("zielplatzbarcode", p ? p->at(1).toString() : QString());
    c.Set("zielplatznr", p ? p->at(0) : QVariant(0));
    c.Set("lagerart", 0); // a free place for a container is always a fixed shelf
    c.Set("", p.has_value());
}

void TryGetZielPlatzByGegenscan(ServerCall &c)
{
    Workplace(c);
    const auto p = PlaceByScan(c.Db(), Scan(c, "gegenscan"));
    // Column 6 must be 0 for a place to be offered, the same condition ZielPlatzBestaetigen
    // applies before it books. A place that fails it is answered like an unknown scan.
    const bool usable = p && p->at(6).toInt() == 0;
    c.Set("zielplatznr", usable ? p->at(0) : QVariant(0));
    c.Set("ziel", usable ? p->at(3).toString() : QString());
    c.Set("", usable);
}

void UpdateUmlagerungZiel(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    // Null is a valid input and clears the target; a number sets it.
    const std::optional<int> ziel = Support::NullableInt(c, "zielplatz");
    InTransaction(db, [&] {
        const Row record = RequireHeldRecord(db, arbplz, c.Int("lagerplatzumlagerungnr"));
        RequireRight(c, RightOf(record));
        // Clearing the target is the screen's "Manueller LP", a button with a right of its own.
        // Refused as a message the worker reads; the session stays.
        if (!ziel
            && !Support::HasRight(c, ButtonRightPrefix(record) + QStringLiteral("ManuellerLP")))
            Refuse(QStringLiteral("Keine Berechtigung für %1ManuellerLP")
                           .arg(ButtonRightPrefix(record)));
        // A place that does not exist and one that is locked get the same refusal. The test covers
        // existence and lock only, not whether the place is free.
        if (ziel) {
            const auto p = db.QueryOne("SELECT sperrstatus FROM lagerplaetze WHERE "
                                       "lagerplatznr = ?",
                                       {*ziel});
            if (!p || p->at(0).toInt() != 0)
                Refuse(QStringLiteral("Lagerplatz %1 ist nicht verfügbar.").arg(*ziel));
        }
        // An empty QVariant writes NULL, which ZielPlatzBestaetigen takes as the sign to use the
        // client's zielPlatzNr.
        db.Exec("UPDATE lagerplatzumlagerung SET ziel_platz = ? WHERE lagerplatzumlagerungnr = ?",
                {ziel ? QVariant(*ziel) : QVariant(), record[0]});
    });
}

void ZielPlatzBestaetigen(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const QString scan = Scan(c, "aZielPlatzBarcode");
    // Check, stock booking and closing the record share one transaction, so stock cannot move
    // while the record stays open, nor the other way round.
    c.Set("", InTransaction(db, [&] {
              const Row record = RequireHeldRecord(db, arbplz, c.Int("lagerplatzumlagerungnr"));
              RequireRight(c, RightOf(record));
              const int typ = record[1].toInt();
              if (typ != kUmlagerung && typ != kNachschub && typ != kAuftrag)
                  Refuse(QStringLiteral("Umlagerung %1 ist ein Fahrbefehl der Kommissionierung.")
                                 .arg(record[0].toLongLong()));
              // Orders pass through the source confirmation first, set by IsBehaelterBestaetigt,
              // NachschubWithLeerPalette or UpdateUmlagerungStatus. A put-away or manual
              // relocation needs none, since it was opened by naming the container itself.
              if ((typ == kNachschub || typ == kAuftrag) && record[2].toInt() != kQuelleBestaetigt)
                  Refuse(QStringLiteral("Bitte zuerst den Quellplatz bestätigen."));
              // The stored target takes precedence; the client's number counts only where the
              // record has none. With target 120 stored and zielPlatzNr 130 sent, 120 has to be
              // scanned.
              QVariant ziel = record[7];
              if (ziel.isNull() && c.Int("zielPlatzNr") > 0)
                  ziel = c.Int("zielPlatzNr");
              const auto place = PlaceByScan(db, scan);
              // Only the target's own barcode or check code books.
              if (ziel.isNull() || !place || place->at(0).toLongLong() != ziel.toLongLong()
                  || place->at(6).toInt() != 0)
                  return false;
              const qint64 nr = record[0].toLongLong();
              const qint64 zielNr = ziel.toLongLong();
              // Replenishment moves a quantity of one article onto the place itself, and the
              // source container stays where it is. The other two types move the whole container
              // with everything on it.
              if (typ == kNachschub) {
                  // The source is the container if the record names one, otherwise the stock lying
                  // directly on the source place. Just one of the two fields is set.
                  Ort von;
                  if (!record[3].isNull())
                      von.behaelter = record[3].toLongLong();
                  else
                      von.platz = record[4].toLongLong();
                  // Stock may have changed since the order was made, so no more than the source
                  // still holds is booked: an order for 30 with 22 left moves 22. If nothing is
                  // left, the booking is skipped, yet the order still ends below.
                  const double menge
                          = std::min(record[6].toDouble(), Menge(db, von, record[5].toLongLong()));
                  if (menge > 0)
                      Buchen(db, {.arbplz = arbplz,
                                  .art = "nachschub",
                                  .artnr = record[5].toLongLong(),
                                  .menge = menge,
                                  .von = von,
                                  .nach = {.platz = zielNr},
                                  .umlagerungnr = nr});
              } else {
                  BehaelterBewegen(db, arbplz, record[3].toLongLong(), zielNr, nr);
              }
              // Status 2 marks the record as completed. The target is written again because it may
              // have come from zielPlatzNr and not yet be in the record.
              db.Exec("UPDATE lagerplatzumlagerung SET status = 2, ziel_platz = ? "
                      "WHERE lagerplatzumlagerungnr = ?",
                      {zielNr, nr});
              return true;
          }));
}

// Gives up the held record: a put-away or manual relocation ends, an order goes back to the
// pool for the next worker.
void GiveUp(ServerCall &c, const char *nrParam, std::initializer_list<int> typen)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    InTransaction(db, [&] {
        // nrParam is the name under which the calling method registered its number parameter; the
        // record must be the one held by this workplace.
        const Row record = RequireHeldRecord(db, arbplz, c.Int(nrParam));
        const int typ = record[1].toInt();
        // Keeps each delete method to its own kinds: DeleteCurrentNachschub cannot drop an ordered
        // relocation, and none of the three can drop a travel command of picking.
        if (std::find(typen.begin(), typen.end(), typ) == typen.end())
            Refuse(QStringLiteral("Umlagerung %1 ist von anderer Art.")
                           .arg(record[0].toLongLong()));
        RequireRight(c, RightOf(record));
        // Both the abort and the close button drop the relocation; either right allows it.
        const QString prefix = ButtonRightPrefix(record);
        if (!Support::HasRight(c, prefix + QStringLiteral("Abbruch"))
            && !Support::HasRight(c, prefix + QStringLiteral("Schliessen")))
            Refuse(QStringLiteral("Keine Berechtigung für %1Abbruch oder %1Schliessen")
                           .arg(prefix));
        // An order returns to the pool with status 0, so a source confirmation already made is
        // lost and the next worker has to confirm again. A put-away or manual relocation has no
        // pool to return to and ends with status 3. No stock moves in either case.
        if (typ == kUmlagerung)
            db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?",
                    {record[0]});
        else
            db.Exec("UPDATE lagerplatzumlagerung SET status = 0, arbplz = NULL "
                    "WHERE lagerplatzumlagerungnr = ?",
                    {record[0]});
    });
}

void DeleteLagerPlatzUmlagerung(ServerCall &c)
{
    GiveUp(c, "lagerplatzumlagerungnr", {kUmlagerung, kNachschub, kAuftrag});
}

void DeleteCurrentNachschub(ServerCall &c)
{
    // The capital L matches the name registered for this method and for DeleteCurrentBeauftragt;
    // DeleteLagerPlatzUmlagerung uses a lower-case one.
    GiveUp(c, "Lagerplatzumlagerungnr", {kNachschub});
}

void DeleteCurrentBeauftragt(ServerCall &c)
{
    GiveUp(c, "Lagerplatzumlagerungnr", {kAuftrag});
}

void IsBehaelterBestaetigt(ServerCall &c)
{
    const int arbplz = Workplace(c);
    Database &db = c.Db();
    const QString scan = Scan(c, "aBehBarcode");
    const qint64 typ = c.Int("umlagerungtyp");
    c.Set("", InTransaction(db, [&] {
              const auto held = HeldRecord(db, arbplz);
              // Besides a missing record this refuses a type sent by the client that differs from
              // the held one, so a screen cannot confirm the source of another screen's order. The
              // other types have no source to confirm here.
              if (!held || held->at(1).toInt() != typ || (typ != kNachschub && typ != kAuftrag))
                  Refuse(QStringLiteral("Kein offener Auftrag dieser Art."));
              RequireRight(c, RightOf(*held));
              const auto container = ContainerByBarcode(db, scan);
              const auto place = PlaceByScan(db, scan);
              // The scan is tried both as a container and as a place. Either the ordered container
              // or the source place matches; for an order without a container the place alone
              // counts.
              const bool matches
                      = (container && !held->at(3).isNull()
                         && container->at(0).toLongLong() == held->at(3).toLongLong())
                        || (place && place->at(0).toLongLong() == held->at(4).toLongLong());
              // A scan that does not match returns false and leaves the status alone, including a
              // confirmation made earlier.
              if (matches)
                  db.Exec("UPDATE lagerplatzumlagerung SET status = 1 "
                          "WHERE lagerplatzumlagerungnr = ?",
                          {held->at(0)});
              return matches;
          }));
}

// ---------------------------------------------------------------------------------------------
// Replenishment and ordered relocation

void RefreshNachschubPlaetze(ServerCall &c)
{
    Workplace(c);
    RequireRight(c, "UmlagerungNachschuebe");
    Database &db = c.Db();
    InTransaction(db, [&] {
        // Picking places under their minimum without an order yet, each from the reserve
        // container nearest on the route that no other order uses.
        const auto short_ = db.Query(
                "SELECT p.lagerplatznr, p.kommartnr, p.wegfolge FROM lagerplaetze p "
                "WHERE p.kommartnr IS NOT NULL AND p.sperrstatus = 0 "
                "AND (SELECT ifnull(sum(s.menge), 0) FROM lagerbestand s "
                "     WHERE s.lagerplatznr = p.lagerplatznr AND s.artnr = p.kommartnr) "
                "    < p.mindestbestand "
                "AND NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung u WHERE u.umlagerungtyp = 1 "
                "                AND u.status IN (0, 1) AND u.ziel_platz = p.lagerplatznr) "
                "ORDER BY p.wegfolge");
        // The inserts of earlier rounds are visible to the source query of later ones, because
        // they run in the same transaction. That keeps one reserve container from being ordered
        // for two picking places in a single run.
        for (const Row &p : short_) {
            // Nearness is the difference in wegfolge: for a picking place at 50, reserves at 42
            // and 61 are 8 and 11 away, so 42 is taken. Places with a picking article of their own
            // are not used as reserve, nor are locked places and picking pallets.
            const auto source = db.QueryOne(
                    "SELECT b.lagerbehaelternr, b.lagerplatznr, sum(s.menge) FROM lagerbestand s "
                    "JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
                    "JOIN lagerplaetze q ON q.lagerplatznr = b.lagerplatznr "
                    "WHERE s.artnr = ?1 AND q.platzart = 0 AND q.kommartnr IS NULL "
                    "AND q.sperrstatus = 0 AND b.kommpalette = 0 "
                    "AND NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung u WHERE u.status IN (0, 1) "
                    "                AND u.lagerbehaelternr = b.lagerbehaelternr) "
                    "GROUP BY b.lagerbehaelternr ORDER BY abs(q.wegfolge - ?2), b.lagerbehaelternr "
                    "LIMIT 1",
                    {p[1], p[2]});
            // Without a reserve the place gets no order. It is still under its minimum, so a later
            // refresh tries it again.
            if (!source)
                continue;
            // The order covers all the container holds of the article, not the shortfall: with a
            // minimum of 20, a stock of 5 and 80 in reserve, 80 are ordered. With arbplz NULL it
            // goes into the pool that NextOrder draws from.
            db.Exec("INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, "
                    "lagerbehaelternr, von_platz, artnr, menge, ziel_platz) "
                    "VALUES (1, 0, NULL, ?, ?, ?, ?, ?)",
                    {source->at(0), source->at(1), p[1], source->at(2), p[0]});
        }
    });
}

void Nachschubauftraege(ServerCall &c)
{
    const int arbplz = Workplace(c);
    // Counts what this workplace could work on: the pool plus the order it holds. Orders held by
    // other workplaces are left out.
    c.Set("", c.Db().QueryOne("SELECT count(*) FROM lagerplatzumlagerung WHERE umlagerungtyp = 1 "
                              "AND status IN (0, 1) AND (arbplz IS NULL OR arbplz = ?)",
                              {arbplz})
                      ->at(0));
}

// Hands out the workplace's order of the kind: the one it holds, else the next of the pool by
// route, excluded numbers skipped. None in the pool at all is a refusal (the screen closes); all
// of them excluded is an empty answer.
qint64 NextOrder(Database &db, int arbplz, int typ, const std::vector<int> &exclude,
                 const QString &noneText)
{
    // Asking again returns the order already held, even if its number is in the exclude list, so a
    // repeated call does not collect several orders. A held record of another type has to be
    // finished first.
    if (const auto held = HeldRecord(db, arbplz)) {
        if (held->at(1).toInt() == typ)
            return held->at(0).toLongLong();
        Refuse(QStringLiteral("Bitte zuerst die offene Umlagerung %1 abschließen.")
                       .arg(held->at(0).toLongLong()));
    }
    // Tested without the exclude list on purpose: this separates an empty pool, which refuses,
    // from one whose orders were all skipped, which returns 0 further down.
    if (!db.QueryOne("SELECT 1 FROM lagerplatzumlagerung WHERE umlagerungtyp = ? AND status = 0 "
                     "AND arbplz IS NULL",
                     {typ}))
        Refuse(noneText);
    // The left join keeps orders whose source place is missing. Their wegfolge is NULL, which
    // SQLite sorts first. The record number settles equal positions on the route.
    const auto next
            = db.QueryOne("SELECT u.lagerplatzumlagerungnr FROM lagerplatzumlagerung u "
                          "LEFT JOIN lagerplaetze p ON p.lagerplatznr = u.von_platz "
                          "WHERE u.umlagerungtyp = ? AND u.status = 0 AND u.arbplz IS NULL "
                          "AND u.lagerplatzumlagerungnr NOT IN (SELECT value FROM json_each(?)) "
                          "ORDER BY p.wegfolge, u.lagerplatzumlagerungnr LIMIT 1",
                          {typ, IdListJson(exclude)});
    if (!next)
        return 0;
    // The condition on arbplz is repeated so that the update cannot take over an order that
    // already belongs to a workplace.
    db.Exec("UPDATE lagerplatzumlagerung SET arbplz = ? WHERE lagerplatzumlagerungnr = ? AND "
            "arbplz IS NULL",
            {arbplz, next->at(0)});
    return next->at(0).toLongLong();
}

const QString kKeinNachschub = QStringLiteral("Keine Nachschubaufträge vorhanden.");
const QString kKeinAuftrag = QStringLiteral("Keine Umlagerungsaufträge vorhanden.");

void NachschubPlatz(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "UmlagerungNachschuebe");
    const std::vector<int> exclude = IdList(c, "aExcludeNachschub");
    const qint64 nr = InTransaction(
            c.Db(), [&] { return NextOrder(c.Db(), arbplz, kNachschub, exclude, kKeinNachschub); });
    // Number 0, returned when every order is excluded, gives a table without a row.
    c.SetTable("", RelocationTable(c.Db(), nr));
}

void UeberspringenNachschub(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "UmlagerungNachschuebe");
    if (!Support::HasRight(c, QStringLiteral("Logi_Nachsch_Ueberspringen")))
        Refuse(QStringLiteral("Keine Berechtigung für Logi_Nachsch_Ueberspringen"));
    const std::vector<int> exclude = IdList(c, "aExcludeNachschub");
    Database &db = c.Db();
    // The held order is released before the next is sought, as NextOrder would otherwise hand it
    // straight back. For the same reason the client has to include its number in
    // aExcludeNachschub, or it can be drawn from the pool again.
    const qint64 nr = InTransaction(db, [&] {
        if (const auto held = HeldRecord(db, arbplz); held && held->at(1).toInt() == kNachschub)
            db.Exec("UPDATE lagerplatzumlagerung SET status = 0, arbplz = NULL "
                    "WHERE lagerplatzumlagerungnr = ?",
                    {held->at(0)});
        return NextOrder(db, arbplz, kNachschub, exclude, kKeinNachschub);
    });
    c.SetTable("", RelocationTable(db, nr));
}

// The source container of the held order was found empty: what the worker scanned and counted
// there goes onto it, and the source counts as confirmed.
void NachschubWithLeerPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "UmlagerungNachschuebe");
    Database &db = c.Db();
    // Article and quantity are checked before the transaction starts, so a bad entry is refused
    // without touching the order.
    const int artnr = RequireArticle(db, Scan(c, "artnrOrEAN"));
    const double menge = RequireMenge(c.Float("menge"));
    c.Set("", InTransaction(db, [&]() -> qint64 {
              const auto held = HeldRecord(db, arbplz);
              // The goods are booked onto the order's container, so an order that takes from a
              // bare place is refused as well.
              if (!held || held->at(1).toInt() != kNachschub || held->at(3).isNull())
                  Refuse(QStringLiteral("Kein offener Nachschubauftrag."));
              const qint64 behaelter = held->at(3).toLongLong();
              // The worker's finding is accepted only if the books agree that the container is
              // empty; stock still recorded there would be added to the counted quantity.
              if (db.QueryOne("SELECT 1 FROM lagerbestand WHERE lagerbehaelternr = ?", {behaelter}))
                  Refuse(QStringLiteral("Palette %1 ist nicht leer.").arg(behaelter));
              Buchen(db, {.arbplz = arbplz,
                          .art = "leerpalette",
                          .artnr = artnr,
                          .menge = menge,
                          .nach = {.behaelter = behaelter},
                          .umlagerungnr = held->at(0).toLongLong()});
              // Article and quantity of the order are replaced by what was found, because
              // ZielPlatzBestaetigen books from these fields. Status 1 lets that step follow
              // without a separate source scan.
              db.Exec("UPDATE lagerplatzumlagerung SET status = 1, artnr = ?, menge = ? "
                      "WHERE lagerplatzumlagerungnr = ?",
                      {artnr, menge, held->at(0)});
              return behaelter;
          }));
}

void UmlagerungsAuftrag(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "Umlagerungbeauftragt");
    // There is no skipping for ordered relocations, hence the empty exclude list. With it
    // NextOrder either hands out an order or refuses.
    const qint64 nr = InTransaction(
            c.Db(), [&] { return NextOrder(c.Db(), arbplz, kAuftrag, {}, kKeinAuftrag); });
    c.SetTable("", RelocationTable(c.Db(), nr));
}

// The container of the held ordered relocation is empty in fact: what the books still hold of
// the scanned article there leaves them, and the order ends.
void BeauftragWithLeerPalette(ServerCall &c)
{
    const int arbplz = Workplace(c);
    RequireRight(c, "Umlagerungbeauftragt");
    Database &db = c.Db();
    const int artnr = RequireArticle(db, Scan(c, "artnrOrEAN"));
    InTransaction(db, [&] {
        const auto held = HeldRecord(db, arbplz);
        if (!held || held->at(1).toInt() != kAuftrag || held->at(3).isNull())
            Refuse(QStringLiteral("Kein offener Umlagerungsauftrag."));
        // Only the article named in the order can be written off here.
        if (held->at(5).toInt() != artnr)
            Refuse(QStringLiteral("Artikel %1 gehört nicht zum Auftrag.").arg(artnr));
        // The quantity comes from the books, not from the worker. The booking has a source but no
        // destination, so the stock leaves altogether; with nothing recorded there is nothing to
        // book.
        const Ort von{.behaelter = held->at(3).toLongLong()};
        const double menge = Menge(db, von, artnr);
        if (menge > 0)
            Buchen(db, {.arbplz = arbplz,
                        .art = "leerpalette",
                        .artnr = artnr,
                        .menge = menge,
                        .von = von,
                        .umlagerungnr = held->at(0).toLongLong()});
        // Status 3 ends the order without a move: the container stays on its place and the order
        // does not return to the pool.
        db.Exec("UPDATE lagerplatzumlagerung SET status = 3 WHERE lagerplatzumlagerungnr = ?",
                {held->at(0)});
    });
    // Record number 0 answers with an empty table, as the workplace holds nothing after this.
    c.SetTable("", RelocationTable(db, 0));
}

void PlatzBarcode(ServerCall &c)
{
    Workplace(c);
    const auto p = c.Db().QueryOne("SELECT barcode FROM lagerplaetze WHERE lagerplatznr = ?",
                                   {c.Int("platznr")});
    // An unknown place number gives an empty string, not a refusal.
    c.Set("", p ? p->at(0).toString() : QString());
}

// Sets the state of the held record back and forth between open and source confirmed; booking
// goes only through ZielPlatzBestaetigen.
void UpdateUmlagerungStatus(ServerCall &c)
{
    const int arbplz = Workplace(c);
    const qint64 status = c.Int("status");
    // Statuses 2 and 3 close a record and are refused here; otherwise a client could mark a
    // relocation as completed although no stock was moved.
    if (status != kOffen && status != kQuelleBestaetigt)
        Refuse(QStringLiteral("Ungültiger Status %1.").arg(status));
    InTransaction(c.Db(), [&] {
        const Row record = RequireHeldRecord(c.Db(), arbplz, c.Int("lagerplatzumlagerungnr"));
        RequireRight(c, RightOf(record));
        // Going back to open means that ZielPlatzBestaetigen refuses a replenishment or ordered
        // relocation until its source is confirmed again.
        c.Db().Exec("UPDATE lagerplatzumlagerung SET status = ? WHERE lagerplatzumlagerungnr = ?",
                    {status, record[0]});
    });
}

void Foo(ServerCall &c)
{
    ContractOut json;
    c.SetJson("", json.Object("LogistikDSSHaredU.TJustFooType", {}));
}

// keepchecking is false for a branch that hands out no pick-ups, so its devices stop asking.
// A pick-up is ready once its picking pallet was handed over (KommissionUbergabePlatz).
void IsAbholungReady(ServerCall &c)
{
    // Uses branch and warehouse of the session instead of a workplace, because the main frame asks
    // this and not a warehouse screen.
    const Session &s = c.GetSession();
    const bool handled
            = c.Db().QueryOne("SELECT 1 FROM abholung_filialen WHERE filiale = ?", {s.filiale})
                      .has_value();
    // The pick-ups are looked up only for a branch listed in abholung_filialen. One that is ready
    // and not yet handed out is enough for true.
    const bool ready = handled
                       && c.Db().QueryOne("SELECT 1 FROM abholungen WHERE filiale = ? AND "
                                          "lager = ? AND bereit = 1 AND ausgegeben = 0 LIMIT 1",
                                          {s.filiale, s.lager})
                                  .has_value();
    c.Set("keepchecking", handled);
    c.Set("", ready);
}

} // namespace

void RegisterLogistikMethods(MethodRegistry &r)
{
    // Registers under one class name and one access level; the finer rights are checked inside the
    // handlers. Parameter names must match the strings the handlers read and set, including their
    // case, and the empty name stands for the return value.
    const auto add = [&r](const char *name, std::vector<ServerParam> params,
                          ServerHandler handler) {
        r.Add({"TLogistikMethodsDM", name, std::move(params), Access::User, std::move(handler)});
    };
    add("IsLogistikWithoutPalette", {{"", Ret, Bool}}, IsLogistikWithoutPalette);
    add("IsFahrzeugLogged",
        {{"fahrzeugnr", Out, Int},
         {"barcode", Out, Text},
         {"bez", Out, Text},
         {"autologinfahrzeugnr", Out, Json},
         {"", Ret, Bool}},
        IsFahrzeugLogged);
    add("AutoLagerfahrzeugeAnmelden",
        {{"fahrzeugnr", In, Int}, {"fahrzeugbarcode", Out, Text}, {"fahrzeugbez", Out, Text}},
        AutoLagerfahrzeugeAnmelden);
    add("IsFahrzeugBarcode",
        {{"barcode", In, Text}, {"fahrzeugnr", Out, Int}, {"bez", Out, Text}, {"", Ret, Bool}},
        IsFahrzeugBarcode);
    add("LagerfahrzeugBereiche", {{"fahrzeugnr", In, Int}, {"", Ret, Table}},
        LagerfahrzeugBereiche);
    add("LagerfahrzeugeAnmelden", {{"fahrzeugnr", In, Int}, {"bereiche", In, Json}},
        LagerfahrzeugeAnmelden);
    add("LagerfahrzeugeAbmelden", {{"fahrzeugnr", In, Int}}, LagerfahrzeugeAbmelden);

    // Lets a client pick up its open work again: the record held by the workplace is answered
    // whatever its type, or an empty table if it holds none.
    add("ActiveUmlagerung", {{"", Ret, Table}}, [](ServerCall &c) {
        const int arbplz = Workplace(c);
        const auto held = HeldRecord(c.Db(), arbplz);
        c.SetTable("", RelocationTable(c.Db(), held ? held->at(0).toLongLong() : 0));
    });
    add("BehaelterAufWE", {{"", Ret, Int}}, [](ServerCall &c) {
        Workplace(c);
        // Place type 2 is goods receipt, so this counts the containers still waiting there, empty
        // ones included, since stock is not looked at.
        c.Set("", c.Db().QueryOne("SELECT count(DISTINCT b.lagerbehaelternr) FROM lagerbehaelter b "
                                  "JOIN lagerplaetze p ON p.lagerplatznr = b.lagerplatznr "
                                  "WHERE p.platzart = 2")
                          ->at(0));
    });
    add("Einlagern",
        {{"behaelterbarcode", In, Text},
         {"aAutomatikPalette", In, Json},
         {"outputres", Out, Int},
         {"aCrossDock", Out, Bool},
         {"", Ret, Table}},
        Einlagern);
    add("Umlagern", {{"behaelterbarcode", In, Text}, {"outputres", Out, Int}, {"", Ret, Table}},
        Umlagern);
    add("EinlagernWithLeerPalette",
        {{"behaelterbarcode", In, Text}, {"artnr", In, Text}, {"menge", In, Float}, {"", Ret, Int}},
        EinlagernWithLeerPalette);
    add("CrossDocking",
        {{"behaelterbarcode", In, Text},
         {"FAutomatikBehaelter", In, Json},
         {"currmenge", Out, Float},
         {"", Ret, Bool}},
        CrossDocking);
    add("LagerBestandMass", {{"", Ret, Table}}, LagerBestandMass);
    add("TryGetZielPlatzBy",
        {{"behaelterNr", In, Int},
         {"lagerplatzumlagerungnr", In, Int},
         {"artnr", In, Int},
         {"massNr", In, Int},
         {"umlagerungtyp", In, Int},
         {"zielplatzbarcode", Out, Text},
         {"zielplatznr", Out, Int},
         {"lagerart", Out, Int},
         {"", Ret, Bool}},
        TryGetZielPlatzBy);
    add("TryGetZielPlatzByGegenscan",
        {{"gegenscan", In, Text}, {"zielplatznr", Out, Int}, {"ziel", Out, Text}, {"", Ret, Bool}},
        TryGetZielPlatzByGegenscan);
    add("UpdateUmlagerungZiel", {{"lagerplatzumlagerungnr", In, Int}, {"zielplatz", In, Json}},
        UpdateUmlagerungZiel);
    add("ZielPlatzBestaetigen",
        {{"lagerplatzumlagerungnr", In, Int},
         {"aZielPlatzBarcode", In, Text},
         {"behaelternr", In, Int},
         {"zielPlatzNr", In, Int},
         {"", Ret, Bool}},
        ZielPlatzBestaetigen);
    add("DeleteLagerPlatzUmlagerung", {{"lagerplatzumlagerungnr", In, Int}},
        DeleteLagerPlatzUmlagerung);
    add("IsBehaelterBestaetigt",
        {{"aBehBarcode", In, Text}, {"umlagerungtyp", In, Int}, {"", Ret, Bool}},
        IsBehaelterBestaetigt);

    add("RefreshNachschubPlaetze", {}, RefreshNachschubPlaetze);
    add("Nachschubauftraege", {{"", Ret, Int}}, Nachschubauftraege);
    add("NachschubPlatz", {{"aExcludeNachschub", In, Json}, {"", Ret, Table}}, NachschubPlatz);
    add("UeberspringenNachschub", {{"aExcludeNachschub", In, Json}, {"", Ret, Table}},
        UeberspringenNachschub);
    add("NachschubWithLeerPalette",
        {{"artnrOrEAN", In, Text}, {"menge", In, Float}, {"", Ret, Int}}, NachschubWithLeerPalette);
    add("DeleteCurrentNachschub", {{"Lagerplatzumlagerungnr", In, Int}}, DeleteCurrentNachschub);
    add("UmlagerungsAuftrag", {{"", Ret, Table}}, UmlagerungsAuftrag);
    add("BeauftragWithLeerPalette", {{"artnrOrEAN", In, Text}, {"", Ret, Table}},
        BeauftragWithLeerPalette);
    add("DeleteCurrentBeauftragt", {{"Lagerplatzumlagerungnr", In, Int}}, DeleteCurrentBeauftragt);
    add("PlatzBarcode", {{"platznr", In, Int}, {"", Ret, Text}}, PlatzBarcode);
    add("UpdateUmlagerungStatus", {{"lagerplatzumlagerungnr", In, Int}, {"status", In, Int}},
        UpdateUmlagerungStatus);
    add("Foo", {{"", Ret, Json}}, Foo);
    add("IsAbholungReady", {{"keepchecking", Out, Bool}, {"", Ret, Bool}}, IsAbholungReady);

    // The remaining groups go into the same registry from here, so the caller needs just this one
    // function for all of them.
    RegisterKommissionMethods(r);
    RegisterWareneingangMethods(r);
    RegisterZaehlungMethods(r);
    RegisterBlockInfoMethods(r);
}
