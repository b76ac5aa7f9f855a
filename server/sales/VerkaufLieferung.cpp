// TVerkaufMethodsDM, delivery: parcel services, shipping types and the delivery articles that
// stand for them, appointment containers with their day plan, the work a delivery needs, the
// delivery staff, and where a delivered or collected article comes from.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using namespace Decl;
using namespace Sales;
using Support::ContractOut;

namespace {

// TVerkaufLieferArt ordinals that decide where the goods come from.
enum : int { kAbholung = 1, kAuslieferung = 2, kStreckenlieferung = 4 };

// The article positions of a TList<TArtikelItem> ({"FListHelper": [...]}); null is empty.
std::vector<Position> ReadItemList(const QByteArray &json, const char *parameter)
{
    std::vector<Position> out;
    const QJsonObject fields = Support::Fields(json, parameter);
    for (const QJsonValue item : fields.value(QStringLiteral("FListHelper")).toArray())
        if (auto p = ReadArtikelItem(QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact),
                                     parameter))
            out.push_back(std::move(*p));
    return out;
}

// Minutes of work the positions need: each article's work value times its quantity.
double WorkMinutes(Database &db, const std::vector<Position> &positions)
{
    double minutes = 0;
    for (const Position &p : positions) {
        if (p.text)
            continue;
        const auto row = db.QueryOne("SELECT minuten FROM artikel_arbeitswerte WHERE artnr = ?",
                                     {p.Artnr()});
        if (row)
            minutes += row->at(0).toDouble() * std::fabs(p.Menge());
    }
    return minutes;
}

// The nullable integer member of a position's fields; nothing when null.
std::optional<int> NullableMember(const QJsonObject &fields, const char *name)
{
    const QJsonObject f = fields.value(QLatin1String(name))
                                  .toObject()
                                  .value(QStringLiteral("fields"))
                                  .toObject();
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return std::nullopt;
    return f.value(QStringLiteral("fvalue")).toInt();
}

void VersandTypOfLieferArtikel(ServerCall &c)
{
    const auto row = c.Db().QueryOne("SELECT tcnr FROM lieferartikel WHERE artnr = ?",
                                     {c.Int("lieferartnr")});
    c.SetJson("tcnr",
              WriteNullableInt(row && !row->at(0).isNull() ? std::optional<int>(row->at(0).toInt())
                                                           : std::nullopt));
    Support::SetRows(
            c, "", {{"nr", Int}, {"bez", Text}, {"paketdienstID", Int}, {"termin_kategorie", Int}},
            "SELECT v.nr, v.bez, v.paketdienstID, coalesce(tc.terminkategorie, "
            "v.termin_kategorie) FROM lieferartikel l JOIN versandtypen_verkauf v ON "
            "v.nr = l.versandtyp LEFT JOIN termincontainer tc ON tc.tcnr = l.tcnr "
            "WHERE l.artnr = ?",
            {c.Int("lieferartnr")});
}

// Who may deliver the position: the staff of its container; without one, the delivery staff of
// the parcel service (sent in the shipping-type field) at the branch (sent in the store field);
// without either, every delivery person.
void BelegTerminPersonal(ServerCall &c)
{
    const std::optional<Position> p = ReadArtikelItem(c.Json("aai"), "aai");
    const std::optional<int> tcnr = p ? NullableMember(p->fields, "fcontainer") : std::nullopt;
    const std::optional<int> dienst = p ? NullableMember(p->fields, "fversandtyp") : std::nullopt;
    const std::optional<int> filiale = p ? NullableMember(p->fields, "flager") : std::nullopt;
    const auto value = [](const std::optional<int> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    Database &db = c.Db();
    const auto rows
            = tcnr     ? db.Query("SELECT DISTINCT p.vnr, trim(p.vorname || ' ' || p.name) FROM "
                                      "lieferpersonal l JOIN personal p ON p.vnr = l.vnr WHERE l.tcnr = ? "
                                      "ORDER BY p.vnr",
                                  {*tcnr})
              : dienst ? db.Query("SELECT DISTINCT p.vnr, trim(p.vorname || ' ' || p.name) FROM "
                                  "paketdienst_personal d JOIN personal p ON p.vnr = d.vnr WHERE "
                                  "d.paketdienst = ?1 AND (?2 IS NULL OR d.filiale = ?2) ORDER BY "
                                  "p.vnr",
                                  {*dienst, value(filiale)})
                       : db.Query(
                               "SELECT DISTINCT p.vnr, trim(p.vorname || ' ' || p.name) FROM "
                               "(SELECT vnr FROM lieferpersonal UNION SELECT vnr FROM "
                               "paketdienst_personal) l JOIN personal p ON p.vnr = l.vnr ORDER BY "
                               "p.vnr");
    ContractOut out;
    std::vector<QByteArray> items;
    for (const auto &row : rows)
        items.push_back(out.Object("BaseDSSharedU.TKeyValue",
                                   {{"Key", ContractOut::Str(row[0].toString())},
                                    {"Value", ContractOut::Str(row[1].toString())}}));
    c.SetJson("", out.Object("BaseDSSharedU.TKeyValueList",
                             {{"DefaultKey", "null"}, {"Values", ContractOut::Array(items)}}));
}

// The days booked by saved positions of delivery appointments of a container on one day (their
// duration, or the work their articles need): either into one slot, or, with slot null, into the
// day without a slot.
double BookedDays(Database &db, qint64 tcnr, double day, const QVariant &slot)
{
    const auto row = db.QueryOne(
            "SELECT coalesce(sum(coalesce(CASE WHEN json_extract(bp.item, "
            "'$.fdauer.fields.fisnull') THEN NULL ELSE json_extract(bp.item, "
            "'$.fdauer.fields.fvalue') END, (SELECT a.minuten FROM artikel_arbeitswerte a WHERE "
            "a.artnr = bp.artnr) * abs(bp.menge) / 1440.0, 0)), 0) FROM belegpositionen bp JOIN "
            "belege b ON b.rechnr = bp.rechnr WHERE b.storniertvon IS NULL AND b.stornozu IS NULL "
            "AND json_extract(bp.item, '$.fcontainer.fields.fvalue') = ?1 AND "
            "NOT coalesce(json_extract(bp.item, '$.fcontainer.fields.fisnull'), 0) AND "
            "floor(json_extract(bp.item, '$.fLieferVon.fields.fvalue')) = ?2 AND CASE WHEN ?3 IS "
            "NULL THEN coalesce(json_extract(bp.item, '$.fzeitraum.fields.fisnull'), 1) OR "
            "json_extract(bp.item, '$.fzeitraum.fields.fvalue') IS NULL ELSE NOT "
            "coalesce(json_extract(bp.item, '$.fzeitraum.fields.fisnull'), 0) AND "
            "json_extract(bp.item, '$.fzeitraum.fields.fvalue') = ?3 END",
            {tcnr, day, slot});
    return row ? row->at(0).toDouble() : 0;
}

// One entry per day from von: each slot's capacity and the days already booked into it, and the
// day's capacity with the days booked into the container that day without a slot. The client
// adds the slots to the day itself, so the day's used time must not count them again.
void TermincontainerPlanung(ServerCall &c)
{
    Database &db = c.Db();
    const qint64 tcnr = c.Int("tcnr");
    const qint64 count = c.Int("count");
    if (!db.QueryOne("SELECT 1 FROM termincontainer WHERE tcnr = ?", {tcnr}))
        throw Support::Refusal(QStringLiteral("Terminbehälter %1 nicht gefunden.").arg(tcnr));
    if (count < 1 || count > 366)
        throw Support::Refusal(QStringLiteral("Ungültige Anzahl Tage %1.").arg(count));
    const double first = std::floor(c.DateTime("von"));
    ContractOut out;
    std::vector<QByteArray> days;
    for (qint64 d = 0; d < count; ++d) {
        const double day = first + double(d);
        std::vector<QByteArray> slots;
        double total = 0;
        // On its day of rest a container offers its slots without capacity. Day 1 was a Sunday;
        // weekdays count from Sunday as 0.
        const qint64 weekday = (qint64(day) + 6) % 7;
        const bool closed = db.QueryOne("SELECT 1 FROM termincontainer_ruhetage WHERE tcnr = ? "
                                        "AND wochentag = ?",
                                        {tcnr, weekday})
                                    .has_value();
        for (const auto &z : db.Query("SELECT tczeitraumnr, name, von, bis, totaltime FROM "
                                      "termincontainer_zeitraeume WHERE tcnr = ? ORDER BY von",
                                      {tcnr})) {
            const double capacity = closed ? 0 : z[4].toDouble();
            total += capacity;
            slots.push_back(
                    out.Object("VerkaufDSSharedU.TTermincontainerZeitraum",
                               {{"tczeitraumnr", ContractOut::Num(z[0].toInt())},
                                {"name", ContractOut::Str(z[1].toString())},
                                {"von", ContractOut::Num(day + z[2].toDouble())},
                                {"bis", ContractOut::Num(day + z[3].toDouble())},
                                {"totaltime", ContractOut::Num(capacity)},
                                {"usedtime", ContractOut::Num(BookedDays(db, tcnr, day, z[0]))}}));
        }
        days.push_back(out.Object(
                "VerkaufDSSharedU.TTermincontainerDay",
                {{"datum", ContractOut::Num(day)},
                 {"totaltime", ContractOut::Num(total)},
                 {"usedtime", ContractOut::Num(BookedDays(db, tcnr, day, QVariant()))},
                 {"zeitraum",
                  out.Values("BaseDSSharedU.TRObjArray<VerkaufDSSharedU.TTermincontainerZeitraum>",
                             slots)}}));
    }
    c.SetJson("", out.Values("VerkaufDSSharedU.TTermincontainerPlanung", days));
}

// Pick-up: a branch that has the article in stock, the caller's own first. Delivery: the
// central store. Other kinds take no store of their own.
void TryGetFilialeAndLager(ServerCall &c)
{
    Database &db = c.Db();
    const qint64 art = c.Int("lieferarttyp");
    std::optional<Database::Row> row;
    if (art == kAbholung)
        row = db.QueryOne("SELECT filiale, lager FROM bestand WHERE artnr = ? AND menge - "
                          "reserviert > 0 ORDER BY filiale <> ?, filiale, lager LIMIT 1",
                          {c.Int("artnr"), c.GetSession().filiale});
    else if (art == kAuslieferung || art == kStreckenlieferung)
        row = db.QueryOne("SELECT filiale, lager FROM zentrallager LIMIT 1");
    c.Set("filiale", row ? row->at(0).toInt() : 0);
    c.Set("lager", row ? row->at(1).toInt() : 0);
    c.Set("", bool(row));
}

} // namespace

void RegisterVerkaufLieferung(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    r.Add({cls, "PaketDienst", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               Support::SetRows(c, "", {{"PDID", Int}, {"name", Text}},
                                "SELECT PDID, name FROM paketdienste ORDER BY PDID");
           }});
    r.Add({cls, "VersandTyp", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               Support::SetRows(c, "",
                                {{"nr", Int},
                                 {"bez", Text},
                                 {"paketdienstID", Int},
                                 {"termin_kategorie", Int}},
                                "SELECT nr, bez, paketdienstID, termin_kategorie FROM "
                                "versandtypen_verkauf ORDER BY nr");
           }});
    r.Add({cls,
           "VersandTypOfLieferArtikel",
           {{"lieferartnr", In, Int}, {"tcnr", Out, Json}, {"", Ret, Table}},
           Access::User,
           VersandTypOfLieferArtikel});
    r.Add({cls,
           "BelegTerminPersonal",
           {{"aai", In, Json}, {"", Ret, Json}},
           Access::User,
           BelegTerminPersonal});
    r.Add({cls, "Termincontainer", {{"", Ret, Table}}, Access::User, [](ServerCall &c) {
               Support::SetRows(c, "", {{"tcnr", Int}, {"bez", Text}},
                                "SELECT tcnr, bez FROM termincontainer ORDER BY tcnr");
           }});
    r.Add({cls,
           "TermincontainerPlanung",
           {{"von", In, DateTime}, {"count", In, Int}, {"tcnr", In, Int}, {"", Ret, Json}},
           Access::User,
           TermincontainerPlanung});
    r.Add({cls,
           "TerminKategorie",
           {{"versandtypid", In, Int}, {"", Ret, Json}},
           Access::User,
           [](ServerCall &c) {
               const auto row = c.Db().QueryOne(
                       "SELECT termin_kategorie FROM versandtypen_verkauf WHERE nr = ?",
                       {c.Int("versandtypid")});
               c.SetJson("", WriteNullableInt(row && !row->at(0).isNull()
                                                      ? std::optional<int>(row->at(0).toInt())
                                                      : std::nullopt));
           }});
    r.Add({cls,
           "ArbeitsWertInMinutes",
           {{"artnrs", In, Json}, {"", Ret, Float}},
           Access::User,
           [](ServerCall &c) {
               c.Set("", WorkMinutes(c.Db(), ReadItemList(c.Json("artnrs"), "artnrs")));
           }});
    r.Add({cls,
           "ArbeitszeitBedarf",
           {{"artikellist", In, Json}, {"", Ret, Float}},
           Access::User,
           [](ServerCall &c) {
               c.Set("", WorkMinutes(c.Db(),
                                     ReadArtikelList(c.Json("artikellist"), "artikellist").items));
           }});
    r.Add({cls,
           "TryGetFilialeAndLager",
           {{"lieferarttyp", In, Int},
            {"artnr", In, Int},
            {"filiale", Out, Int},
            {"lager", Out, Int},
            {"", Ret, Bool}},
           Access::User,
           TryGetFilialeAndLager});
}
