/*
 * Gives the logistics handlers checked client input, lookups of places, containers, articles and
 * relocation records, and changes of stock. The lookups answer rows whose columns are read by
 * position, so a SELECT list and its readers must change together. Problems leave as exceptions:
 * Refuse for texts meant for the worker, a plain ServerError for the rest. Stock is kept in
 * lagerbestand per spot, article and serial number. Buchen splits a booking into such rows,
 * Aendern changes each and Journal records it, all inside a transaction the caller already holds.
 * BehaelterBewegen changes a container's place and leaves the quantities alone.
 */
#include "logistics/Warehouse.h"

#include "core/CallInputs.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace Lager {

using namespace Decl;

namespace {

// The client shows a server text that carries this marker as it stands.
const QString kBusinessMarker = QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647");

} // namespace

// An absent number has to reach the database as a null, because the queries here test for it with
// "?1 IS NULL" or ifnull(?1, 0).
QVariant Opt(const std::optional<qint64> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// The null test comes first because toLongLong turns a null into 0, and "no container" would then
// look like container number 0.
std::optional<qint64> OptOf(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// Checks each named column in full before the table is handed out, so IntAt and TextAt can read it
// without checks of their own. Columns that are not listed are not checked, so a handler that
// reads a further column must add it to its list.
Support::SentTable SentRows(ServerCall &c, const char *param,
                            std::initializer_list<SentColumn> columns)
{
    Support::SentTable t = Support::ReadSentTable(c.Json(param), param);
    // The size is tested before the loops below, which visit every row once per column.
    if (t.rows > kMaxSentRows)
        throw ServerError(400, QStringLiteral("Datensatz %1: zu viele Zeilen (höchstens %2)")
                                       .arg(QLatin1String(param))
                                       .arg(kMaxSentRows));
    for (const SentColumn &col : columns) {
        // Asked outside the row loop, so a data set with no rows still has to carry the column.
        if (!t.Has(QLatin1String(col.name)))
            throw ServerError(400, QStringLiteral("Datensatz %1: Spalte \"%2\" fehlt")
                                           .arg(QLatin1String(param), QLatin1String(col.name)));
        for (qsizetype i = 0; i < t.rows; ++i) {
            const QJsonValue v = t.At(col.name, i);
            // A Bool may also come as a number. JSON has one number type, so an Int is a double
            // without a fraction: 12 passes, 12.5 fails because floor gives 12. The bound of 1e15
            // lies below 2^53 (about 9e15), up to which a double holds each whole number exactly,
            // so the cast in IntAt loses nothing.
            const bool ok = v.isNull() || v.isUndefined() || (col.type == Text && v.isString())
                            || (col.type == Bool && (v.isBool() || v.isDouble()))
                            || (col.type == Float && v.isDouble())
                            || (col.type == Int && v.isDouble()
                                && v.toDouble() == std::floor(v.toDouble())
                                && std::fabs(v.toDouble()) < 1e15);
            if (!ok)
                throw ServerError(400, QStringLiteral("Datensatz %1: ungültiger Wert in Spalte "
                                                      "\"%2\", Zeile %3")
                                               .arg(QLatin1String(param), QLatin1String(col.name))
                                               .arg(i + 1));
        }
    }
    return t;
}

qint64 IntAt(const Support::SentTable &t, const char *name, qsizetype row)
{
    return qint64(t.At(name, row).toDouble());
}

// A null cell reads as an empty string.
QString TextAt(const Support::SentTable &t, const char *name, qsizetype row)
{
    return t.At(name, row).toString().trimmed();
}

// The entries sit in the array "FListHelper" of the sent object; if that field is absent or not an
// array, the result is an empty list and not an error.
QJsonArray ListItems(ServerCall &c, const char *name)
{
    const QJsonArray items
            = Support::Fields(c, name).value(QStringLiteral("FListHelper")).toArray();
    if (items.size() > kMaxListEntries)
        throw ServerError(500, QStringLiteral("Liste %1 zu lang (höchstens %2 Einträge)")
                                       .arg(QLatin1String(name))
                                       .arg(kMaxListEntries));
    return items;
}

double Quantity(double menge, bool zeroAllowed)
{
    // Written as !(menge >= 0) and not as menge < 0 so that NaN, which fails every comparison, is
    // refused too. The upper bound itself is allowed: 100000 passes, 100000.5 does not.
    if (!(menge >= 0) || menge > kMaxMenge || (!zeroAllowed && menge == 0))
        Refuse(QStringLiteral("Ungültige Menge %1").arg(menge));
    return menge;
}

// The join also demands platzart 2, so a setting that points to a place of another kind counts as
// no setting.
qint64 StandardWEPlatz(Database &db)
{
    const auto r = db.QueryOne("SELECT p.lagerplatznr FROM lagereinstellungen e JOIN lagerplaetze "
                               "p ON p.lagerplatznr = e.standardweplatz AND p.platzart = 2");
    if (!r)
        Refuse(QStringLiteral("Es ist kein Standard-Wareneingangsplatz eingerichtet."));
    return r->at(0).toLongLong();
}

// The left join keeps a container that has no place, which an inner join would drop. An unknown
// container number finds no row and answers false.
bool AtGoodsReceipt(Database &db, qint64 behaelter)
{
    return db
            .QueryOne("SELECT 1 FROM lagerbehaelter b LEFT JOIN lagerplaetze p ON "
                      "p.lagerplatznr = b.lagerplatznr WHERE b.lagerbehaelternr = ? AND "
                      "(b.lagerplatznr IS NULL OR p.platzart = 2)",
                      {behaelter})
            .has_value();
}

// Does not return, and callers rely on that: StandardWEPlatz and RequireHeldRecord read their
// optional right after the check without an else branch.
void Refuse(const QString &text)
{
    throw ServerError(500, kBusinessMarker + text);
}

// The user check runs before the session is read. A workplace number of 0 means that none is
// logged on.
int Workplace(ServerCall &c)
{
    RequireUser(c);
    const int arbplz = c.GetSession().arbplz;
    if (arbplz == 0 || c.workplaceHeader.isEmpty())
        throw ServerError(500, QStringLiteral("Kein Arbeitsplatz angemeldet"));
    return arbplz;
}

// The right is looked up at each call and not kept in the session, so a change in benutzer_rechte
// counts from the next call on.
void RequireRight(ServerCall &c, const char *right)
{
    if (!c.Db().QueryOne("SELECT 1 FROM benutzer_rechte WHERE usernr = ? AND recht = ?",
                         {c.GetSession().userNr, QString::fromLatin1(right)}))
        throw ServerError(403, QStringLiteral("Keine Berechtigung für %1").arg(right));
}

QString Scan(ServerCall &c, const char *name)
{
    // Trimmed before it is measured, so blanks or a line end sent by a scanner do not count
    // towards the limit. An empty result is passed on; PlaceByScan, ContainerByBarcode and
    // ArticleByCode treat it as unknown.
    const QString text = c.Text(name).trimmed();
    if (text.size() > kMaxBarcodeChars)
        Refuse(QStringLiteral("Eingabe zu lang (höchstens %1 Zeichen)").arg(kMaxBarcodeChars));
    return text;
}

std::vector<int> IdList(ServerCall &c, const char *name)
{
    std::vector<int> ids = Support::IntList(c, name);
    if (ids.size() > size_t(kMaxListEntries))
        throw ServerError(500, QStringLiteral("Liste %1 zu lang (höchstens %2 Einträge)")
                                       .arg(QLatin1String(name))
                                       .arg(kMaxListEntries));
    return ids;
}

// Turns the ids into one text for json_each, so a list of any length fits a single query
// parameter: 3 and 7 become [3,7]. The compact form matters, because FreePlace recognises an empty
// list by comparing with exactly '[]'.
QByteArray IdListJson(const std::vector<int> &ids)
{
    QJsonArray a;
    for (int id : ids)
        a.append(id);
    return QJsonDocument(a).toJson(QJsonDocument::Compact);
}

std::vector<int> VehicleAreas(Database &db, int arbplz)
{
    std::vector<int> out;
    for (const Row &r : db.Query("SELECT lagerbereichnr FROM lagerfahrzeug_anmeldung_bereiche "
                                 "WHERE arbplz = ? ORDER BY lagerbereichnr",
                                 {arbplz}))
        out.push_back(r[0].toInt());
    return out;
}

std::optional<Row> PlaceByScan(Database &db, const QString &scan)
{
    // Without this an empty scan could match a place whose barcode or check code is stored as
    // empty text.
    if (scan.isEmpty())
        return std::nullopt;
    return db.QueryOne("SELECT lagerplatznr, barcode, barcodegegenscan, bez, platzart, "
                       "lagerbereichnr, sperrstatus FROM lagerplaetze "
                       "WHERE barcode = ?1 OR barcodegegenscan = ?1",
                       {scan});
}

std::optional<Row> ContainerByBarcode(Database &db, const QString &barcode)
{
    if (barcode.isEmpty())
        return std::nullopt;
    return db.QueryOne("SELECT lagerbehaelternr, barcode, lagerplatznr, lagermassnr, kommpalette "
                       "FROM lagerbehaelter WHERE barcode = ?",
                       {barcode});
}

std::optional<Row> ContainerByNr(Database &db, qint64 nr)
{
    return db.QueryOne("SELECT lagerbehaelternr, barcode, lagerplatznr, lagermassnr, kommpalette "
                       "FROM lagerbehaelter WHERE lagerbehaelternr = ?",
                       {nr});
}

// The EAN table is asked first, so a code that is both an EAN and an article number yields the
// article with that EAN.
std::optional<int> ArticleByCode(Database &db, const QString &code)
{
    if (code.isEmpty())
        return std::nullopt;
    if (const auto r = db.QueryOne("SELECT artnr FROM artikel_ean WHERE ean = ?", {code}))
        return r->at(0).toInt();
    bool ok = false;
    const qint64 nr = code.toLongLong(&ok);
    // The lookup uses the full 64-bit number and narrows to int only after a hit. A long unknown
    // EAN is therefore simply not found, where an earlier cast could wrap it onto some other
    // article's number.
    if (ok && db.QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {nr}))
        return int(nr);
    return std::nullopt;
}

// A missing massnr drops the size condition, and an empty inAreas drops the area restriction. Both
// lists apply together: inAreas 3 and 7 with notInAreas 7 leaves area 3. A place without an area
// fails as soon as either list has entries, since SQL compares its NULL as unknown. Nothing is
// reserved here: the same place is found again until stock, a container or an open record's
// ziel_platz claims it.
std::optional<Row> FreePlace(Database &db, std::optional<qint64> massnr,
                             const std::vector<int> &inAreas, const std::vector<int> &notInAreas)
{
    return db.QueryOne(
            "SELECT p.lagerplatznr, p.barcode, p.bez, p.lagerbereichnr FROM lagerplaetze p "
            "WHERE p.platzart = 0 AND p.sperrstatus = 0 AND p.kommartnr IS NULL "
            "AND (?1 IS NULL OR p.lagermassnr = ?1) "
            "AND (?2 = '[]' OR p.lagerbereichnr IN (SELECT value FROM json_each(?2))) "
            "AND p.lagerbereichnr NOT IN (SELECT value FROM json_each(?3)) "
            "AND NOT EXISTS (SELECT 1 FROM lagerbehaelter b WHERE b.lagerplatznr = p.lagerplatznr) "
            "AND NOT EXISTS (SELECT 1 FROM lagerbestand s WHERE s.lagerplatznr = p.lagerplatznr) "
            "AND NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung u WHERE u.status IN (0, 1) "
            "                AND u.ziel_platz = p.lagerplatznr) "
            "ORDER BY p.wegfolge, p.lagerplatznr LIMIT 1",
            {Opt(massnr), IdListJson(inAreas), IdListJson(notInAreas)});
}

// The column list at the end names the selected values by position, so both must keep the same
// order. The stock figure counts the record's container if it has one, otherwise the rows lying
// directly on von_platz; a record without an article shows 0. The left joins keep the record's row
// when its article, places or container are missing.
TableResult RelocationTable(Database &db, qint64 nr)
{
    // The article of a container is its largest stock row; a record names its article itself.
    return Support::All(
            db,
            "SELECT u.lagerplatzumlagerungnr, u.umlagerungtyp, u.isinwe, u.status, "
            "       von.bez, ziel.bez, u.ziel_platz, u.lagerbehaelternr, a.artnr, a.artbez, "
            "       a.fabrikat, m.barcode, u.menge, "
            "       (SELECT ifnull(sum(s.menge), 0) FROM lagerbestand s WHERE s.artnr = u.artnr "
            "        AND (s.lagerbehaelternr = u.lagerbehaelternr OR (u.lagerbehaelternr IS NULL "
            "             AND s.lagerplatznr = u.von_platz))), "
            "       a.ean, g.name, b.barcode "
            "FROM lagerplatzumlagerung u LEFT JOIN artikel a ON a.artnr = u.artnr "
            "LEFT JOIN gruppenpfad g ON g.gruppe = a.gruppe "
            "LEFT JOIN lagerplaetze von ON von.lagerplatznr = u.von_platz "
            "LEFT JOIN lagerplaetze ziel ON ziel.lagerplatznr = u.ziel_platz "
            "LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = u.lagerbehaelternr "
            "LEFT JOIN lagermasse m ON m.lagermassnr = b.lagermassnr "
            "WHERE u.lagerplatzumlagerungnr = ?",
            {nr},
            Support::Columns({{"lagerplatzumlagerungnr", Int},
                              {"umlagerungtyp", Int},
                              {"isinWE", Bool},
                              {"status", Int},
                              {"aktplatzbez", Text},
                              {"zielplatzbez", Text},
                              {"zielplatznr", Int},
                              {"lagerbehaelternr", Int},
                              {"artnr", Int},
                              {"artbez", Text},
                              {"fabrikat", Text},
                              {"massbarcode", Text},
                              {"menge", Float},
                              {"bestand", Float},
                              {"ean", Text},
                              {"gruppenbez", Text},
                              {"behaelter", Text}}));
}

std::optional<Row> HeldRecord(Database &db, int arbplz)
{
    return db.QueryOne("SELECT lagerplatzumlagerungnr, umlagerungtyp, status, lagerbehaelternr, "
                       "von_platz, artnr, menge, ziel_platz, isinwe, kommposnr, lknr "
                       "FROM lagerplatzumlagerung WHERE arbplz = ? AND status IN (0, 1)",
                       {arbplz});
}

// Handlers use this before they act on a number from a screen. If the workplace holds record 17
// and the screen still sends 16, the call is refused and record 17 stays untouched.
Row RequireHeldRecord(Database &db, int arbplz, qint64 nr)
{
    const auto held = HeldRecord(db, arbplz);
    if (!held || held->at(0).toLongLong() != nr)
        Refuse(QStringLiteral("Umlagerung %1 gehört nicht zu diesem Arbeitsplatz oder ist "
                              "abgeschlossen")
                       .arg(nr));
    return *held;
}

qint64 NewContainer(Database &db, const QString &prefix, const QVariant &platz, bool kommpalette)
{
    // On an empty table max is null, so numbering starts at 1. With 41 as the highest number, the
    // next container is 42 and its barcode is the prefix followed by -42.
    const qint64 nr = db.QueryOne("SELECT ifnull(max(lagerbehaelternr), 0) + 1 FROM "
                                  "lagerbehaelter")
                              ->at(0)
                              .toLongLong();
    db.Exec("INSERT INTO lagerbehaelter (lagerbehaelternr, barcode, lagerplatznr, kommpalette) "
            "VALUES (?, ?, ?, ?)",
            {nr, QStringLiteral("%1-%2").arg(prefix).arg(nr), platz, kommpalette});
    return nr;
}

// Both halves of the spot must match, and an absent half matches only rows where it is absent too.
// Asking with just a place therefore leaves out stock in containers standing there. The sum is 0
// when there is no row, so a result row always exists.
double Menge(Database &db, const Ort &ort, qint64 artnr)
{
    const auto r = db.QueryOne("SELECT ifnull(sum(menge), 0) FROM lagerbestand WHERE artnr = ?3 "
                               "AND ifnull(lagerbehaelternr, 0) = ifnull(?1, 0) "
                               "AND ifnull(lagerplatznr, 0) = ifnull(?2, 0)",
                               {Opt(ort.behaelter), Opt(ort.platz), artnr});
    return r->at(0).toDouble();
}

namespace {

// Adds (or with a negative quantity takes) stock of one serial number at one spot.
void Aendern(Database &db, const Ort &ort, qint64 artnr, const QString &sernr, double delta)
{
    const QVariant beh = Opt(ort.behaelter), platz = Opt(ort.platz);
    const auto row = db.QueryOne(
            "SELECT lagerbestandnr, menge FROM lagerbestand WHERE artnr = ?3 AND sernr = ?4 "
            "AND ifnull(lagerbehaelternr, 0) = ifnull(?1, 0) "
            "AND ifnull(lagerplatznr, 0) = ifnull(?2, 0)",
            {beh, platz, artnr, sernr});
    const double before = row ? row->at(1).toDouble() : 0;
    const double after = before + delta;
    // Quantities are sums of typed decimals; a remainder below this is rounding, not stock.
    constexpr double kEpsilon = 1e-9;
    // The tolerance works on both sides of zero. Taking 0.1 and then 0.2 from 0.3 leaves about
    // -3e-17 in floating point; that is not a shortage, and the branch below deletes the row
    // instead of storing the remainder.
    if (after < -kEpsilon)
        Refuse(QStringLiteral("Bestand reicht nicht: Artikel %1 hat hier nur %2 Stück")
                       .arg(artnr)
                       .arg(before));
    if (row && after <= kEpsilon)
        db.Exec("DELETE FROM lagerbestand WHERE lagerbestandnr = ?", {row->at(0)});
    else if (row)
        db.Exec("UPDATE lagerbestand SET menge = ? WHERE lagerbestandnr = ?", {after, row->at(0)});
    else if (after > kEpsilon)
        db.Exec("INSERT INTO lagerbestand (lagerbehaelternr, lagerplatznr, artnr, sernr, menge, "
                "standort) VALUES (?1, ?2, ?3, ?4, ?5, coalesce(?2, (SELECT lagerplatznr FROM "
                "lagerbehaelter WHERE lagerbehaelternr = ?1)))",
                {beh, platz, artnr, sernr, after});
}

void Journal(Database &db, const Buchung &b, const QString &sernr, double menge)
{
    db.Exec("INSERT INTO lagerjournal (arbplz, art, artnr, sernr, menge, von_behaelter, "
            "von_platz, nach_behaelter, nach_platz, lagerplatzumlagerungnr) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {b.arbplz, QString::fromLatin1(b.art), b.artnr, sernr, menge, Opt(b.von.behaelter),
             Opt(b.von.platz), Opt(b.nach.behaelter), Opt(b.nach.platz), Opt(b.umlagerungnr)});
}

} // namespace

// The sign of menge carries no direction; von and nach alone say whether stock enters, moves or
// leaves. One booking can write several journal lines, one for each serial number it touches.
void Buchen(Database &db, const Buchung &b)
{
    // A booking is one step of a larger change; it never stands outside its transaction.
    if (!db.Lock().HeldByThisThread())
        throw ServerError(500, QStringLiteral("Buchung außerhalb einer Transaktion"));
    if (!(b.menge > 0) || b.menge > kMaxMenge)
        Refuse(QStringLiteral("Ungültige Menge %1").arg(b.menge));
    // Stock that enters has no source rows to split, so it goes in as one row under the serial
    // number given, which may be empty.
    if (b.von.IsNone()) {
        Aendern(db, b.nach, b.artnr, b.sernr, b.menge);
        Journal(db, b, b.sernr, b.menge);
        return;
    }
    // Without a serial number the rows of the source are taken in order, so an article kept
    // with serial numbers moves with them.
    std::vector<std::pair<QString, double>> parts;
    double rest = b.menge;
    // An empty serial number selects every row of the article at the source, a given one only its
    // own. The rows are read in full before Aendern updates or deletes them in the same table.
    const auto rows = db.Query("SELECT sernr, menge FROM lagerbestand WHERE artnr = ?3 "
                               "AND ifnull(lagerbehaelternr, 0) = ifnull(?1, 0) "
                               "AND ifnull(lagerplatznr, 0) = ifnull(?2, 0) "
                               "AND (?4 = '' OR sernr = ?4) ORDER BY sernr",
                               {Opt(b.von.behaelter), Opt(b.von.platz), b.artnr, b.sernr});
    for (const Row &r : rows) {
        if (rest <= 0)
            break;
        // With 3 pieces under serial number A and 5 under B, a booking of 4 takes 3 from A and 1
        // from B.
        const double take = std::min(rest, r[1].toDouble());
        parts.emplace_back(r[0].toString(), take);
        rest -= take;
    }
    // Tested before the first change, so a shortage is refused with nothing written yet: 3 pieces
    // in stock and 5 wanted reports 2 missing. The tolerance equals kEpsilon in Aendern, and the
    // two should stay equal.
    if (rest > 1e-9)
        Refuse(QStringLiteral("Bestand reicht nicht: Artikel %1 fehlen %2 Stück")
                       .arg(b.artnr)
                       .arg(rest));
    for (const auto &[sernr, menge] : parts) {
        Aendern(db, b.von, b.artnr, sernr, -menge);
        // Without a destination the stock is only taken from the source, and the journal line
        // carries an empty target.
        if (!b.nach.IsNone())
            Aendern(db, b.nach, b.artnr, sernr, menge);
        Journal(db, b, sernr, menge);
    }
}

// No quantity changes, so this does not go through Buchen and writes its own journal lines, with
// the same container as source and target and only the place differing. An empty container moves
// without leaving a line.
void BehaelterBewegen(Database &db, int arbplz, qint64 behaelter, qint64 platz,
                      std::optional<qint64> umlagerungnr)
{
    const auto from = db.QueryOne(
            "SELECT lagerplatznr FROM lagerbehaelter WHERE lagerbehaelternr = ?", {behaelter});
    if (!from)
        Refuse(QStringLiteral("Behälter %1 existiert nicht").arg(behaelter));
    // Read before the update below, or the journal would show the new place as the origin too. It
    // may be null for a container that stood on no place, which differs from an unknown container,
    // refused above.
    const QVariant fromPlatz = from->at(0);
    db.Exec("UPDATE lagerbehaelter SET lagerplatznr = ? WHERE lagerbehaelternr = ?",
            {platz, behaelter});
    // The stock rows carry the container's place a second time in standort, which Aendern fills
    // when it inserts a row. It has to follow each move, or the two would disagree.
    db.Exec("UPDATE lagerbestand SET standort = ? WHERE lagerbehaelternr = ?", {platz, behaelter});
    // The stock stays in the container; the journal notes where it went.
    for (const Row &r : db.Query("SELECT artnr, sernr, menge FROM lagerbestand "
                                 "WHERE lagerbehaelternr = ?",
                                 {behaelter}))
        db.Exec("INSERT INTO lagerjournal (arbplz, art, artnr, sernr, menge, von_behaelter, "
                "von_platz, nach_behaelter, nach_platz, lagerplatzumlagerungnr) "
                "VALUES (?, 'behaelter', ?, ?, ?, ?, ?, ?, ?, ?)",
                {arbplz, r[0], r[1], r[2], behaelter, fromPlatz, behaelter, platz,
                 Opt(umlagerungnr)});
}

} // namespace Lager
