// TArtikelMethodsDM: article rows, stock, prices, labels, shelves, watch lists, texts, images.
// The relations, histories, documents, properties and the purchase advisor are in
// ArtikelMethods2.cpp.

#include "analytics/ArticleRanks.h"
#include "articles/ArtikelSupport.h"
#include "core/Database.h"
#include "core/RefServer.h"
#include "core/ServerCore.h"
#include "search/SearchSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <cstring>

namespace {

using namespace ArtikelSupport;

// One wide row per article serves all article row sets: every caller finds its columns, the
// others are the server's extras. ?1 article, ?2 branch (0: all), ?3 price list (0: default).
const char *const kArtikelSql = R"(
WITH b AS (
  SELECT a.*, COALESCE((SELECT p.brutto FROM artikelpreis p WHERE p.artnr = a.artnr
                        AND p.listennr = ?3), a.brutto) AS pbrutto,
         COALESCE((SELECT p.normalbrutto FROM artikelpreis p WHERE p.artnr = a.artnr
                   AND p.listennr = ?3), a.brutto) AS pnormal,
         (SELECT COALESCE(SUM(menge), 0) FROM bestand s WHERE s.artnr = a.artnr
          AND (?2 = 0 OR s.filiale = ?2)) AS sbestand,
         (SELECT COALESCE(SUM(reserviert), 0) FROM bestand s WHERE s.artnr = a.artnr
          AND (?2 = 0 OR s.filiale = ?2)) AS sres,
         (SELECT COALESCE(SUM(bestellt), 0) FROM bestand s WHERE s.artnr = a.artnr
          AND (?2 = 0 OR s.filiale = ?2)) AS sbestellt
  FROM artikel a WHERE a.artnr = ?1)
SELECT b.artnr, b.artbez, b.fabrikat, b.farbe, b.ean, b.pbrutto, round(b.pbrutto / (1 + b.mwst / 100), 2),
  b.pnormal, round(b.pnormal - b.pbrutto, 2), b.uvp, b.mwst, b.gruppe, g.name, b.sortiment,
  b.sbestand, b.sres, b.sbestellt, b.sbestand - b.sres, b.langtext, b.minbestellmenge, b.vpe,
  b.vpepflicht, b.sernrrequired, b.listenek * 0.97, 45000 + b.artnr % 200, 5, b.listenek * 0.98,
  b.epreis, b.listenek, b.listenek, b.listenek * 0.97, b.listenek * 0.95, b.listenek,
  b.listenek * 0.97, b.listenek * 0.95, b.listenek, b.listenek * 0.97, b.listenek * 0.95,
  b.lieferant, 'Standardkondition', 1, b.kontonr, b.artnr, b.bnummer1, 3, 20, 1, 'Stück', 1,
  NULL, NULL, '', '', b.mbes, b.sollbes, max(b.sollbes - (b.sbestand - b.sres) - b.sbestellt, 0),
  b.lbalter, round(b.vm30 / 4), b.vm30, b.vm30 * 2, b.vm30 * 3, b.vm30 * 12, b.infozeile,
  round((b.pbrutto / (1 + b.mwst / 100) - b.epreis) / (b.pbrutto / (1 + b.mwst / 100)) * 100, 2),
  round((b.pbrutto / (1 + b.mwst / 100) - b.epreis * 0.97) / (b.pbrutto / (1 + b.mwst / 100)) * 100, 2),
  round(b.pbrutto / (1 + b.mwst / 100) - b.epreis * 0.97, 2), b.rabattfaehig, COALESCE(k.anzahl, 0),
  k.tagebisauslauf, 0, 0, (q.rpreis * 5 + q.n - 1) / q.n, COALESCE(k.praemie, 0),
  CASE WHEN b.sbestand <= 0 THEN NULL WHEN b.lbalter <= 90 THEN 1 WHEN b.lbalter <= 180 THEN 2
       WHEN b.lbalter <= 365 THEN 3 ELSE 4 END,
  CASE WHEN b.sbestand <= 0 THEN NULL WHEN b.lbalter <= 90 THEN 9301389 WHEN b.lbalter <= 180
       THEN 194551 WHEN b.lbalter <= 365 THEN 2073560 ELSE 5987277 END,
  COALESCE(k.stockindicator, CASE WHEN b.sbestand - b.sres <= 0 THEN 'Red'
           WHEN b.sbestand - b.sres <= b.mbes THEN 'Yellow' ELSE 'Green' END),
  b.auslauf_dat, (SELECT x.auslist_dat FROM artikel_auslistung x WHERE x.artnr = b.artnr),
  b.drucknr, e.bez,
  COALESCE((SELECT n.nos FROM artikel_nos n WHERE n.artnr = b.artnr AND n.filiale = ?2), 0),
  0, 14, b.vm30 * 3, round(b.vm30 / 2), 50, 0, 0, 500, b.ishandy
FROM b JOIN gruppenstamm g ON g.level = 3 AND g.id = b.gruppe LEFT JOIN etiketten e ON e.drucknr = b.drucknr
LEFT JOIN artikel_karte k ON k.artnr = b.artnr
-- The article's rank in its goods group by price (1 = highest); the quintile above is
-- (rank * 5 + n - 1) / n, so the top fifth is 1 and the last fifth 5. The gross-profit and margin
-- quintiles (0, 0 above) come from the sales ranking, filled in by ArtikelRows.
-- CROSS JOIN keeps the article first: SQLite otherwise walks the whole group index of the
-- catalogue and looks the article up for each entry (a million steps per row).
JOIN (SELECT COUNT(*) AS n, 1 + SUM(x.brutto > b1.brutto) AS rpreis
      FROM b b1 CROSS JOIN artikel x ON x.gruppe = b1.gruppe) q)";

// These names and types pair with the SELECT list of kArtikelSql by position alone, so a column
// added, dropped or moved in one must change in the other at the same place, or the values after
// it land under wrong names. Two derived values as examples: with a sollbes of 20, a stock of 8, 3
// reserved and 5 on order, bestellvorschlag is 20 - (8 - 3) - 5 = 10, and max() keeps it from
// going below 0. The third-highest price among 10 articles of a group gives a qpreis of (3 * 5 +
// 9) / 10 = 2 in integer division.
const std::initializer_list<Col> kArtikelCols = {{"artnr", Int},
                                                 {"artbez", Text},
                                                 {"fabrikat", Text},
                                                 {"farbe", Text},
                                                 {"ean", Text},
                                                 {"brutto", Float},
                                                 {"netto", Float},
                                                 {"normalbrutto", Float},
                                                 {"ersparnis", Float},
                                                 {"uvp", Float},
                                                 {"mwst", Float},
                                                 {"gruppennr", Int},
                                                 {"gruppenbez", Text},
                                                 {"sortiment", Text},
                                                 {"bestand", Float},
                                                 {"reserviert", Float},
                                                 {"bestellt", Float},
                                                 {"verfbestand", Float},
                                                 {"langtext", Text},
                                                 {"minbestellmenge", Float},
                                                 {"VPE", Float},
                                                 {"VPEPFLICHT", Float},
                                                 {"sernrrequired", Int},
                                                 {"letztzugangpreis", Float},
                                                 {"letztzugangdatum", DateTime},
                                                 {"letztzugangmenge", Float},
                                                 {"letztbestellpreis", Float},
                                                 {"durchEK", Float},
                                                 {"listenEK", Float},
                                                 {"listenEK_BE", Float},
                                                 {"rechEK_BE", Float},
                                                 {"nettoEK_BE", Float},
                                                 {"listenEKproeinheit", Float},
                                                 {"rpreisproeinheit", Float},
                                                 {"npreisproeinheit", Float},
                                                 {"eckpreis_verpackung", Float},
                                                 {"rpreis_verpackung", Float},
                                                 {"npreis_verpackung", Float},
                                                 {"lieferant", Text},
                                                 {"kondbez", Text},
                                                 {"kondnr", Int},
                                                 {"kontonr", Int},
                                                 {"preisangnr", Int},
                                                 {"bnummer1", Text},
                                                 {"LIEFERTAGE", Int},
                                                 {"lieferantenbestand_verpackung", Float},
                                                 {"preiseinheit", Float},
                                                 {"verpackung", Text},
                                                 {"verpackung_inhalt", Float},
                                                 {"LieferantenBestand_Datum", DateTime},
                                                 {"LieferantenBestand_LieferDatum", DateTime},
                                                 {"LieferantenBestand_Info", Text},
                                                 {"info", Text},
                                                 {"meldebestand", Float},
                                                 {"hoechstbestand", Float},
                                                 {"bestellvorschlag", Float},
                                                 {"lbalter", Int},
                                                 {"vm7", Float},
                                                 {"vm30", Float},
                                                 {"vm60", Float},
                                                 {"vm90", Float},
                                                 {"vm360", Float},
                                                 {"artikel_infozeile_1", Text},
                                                 {"db", Float},
                                                 {"dbinklverbesserung", Float},
                                                 {"rohertraginklverbesserung", Float},
                                                 {"rabattfaehig", Bool},
                                                 {"anzahl", Int},
                                                 {"tagebisauslauf", Int},
                                                 {"qrohertrag", Int},
                                                 {"qdb", Int},
                                                 {"qpreis", Int},
                                                 {"praemie", Float},
                                                 {"Altersklasse", Int},
                                                 {"AKFarbe", Int},
                                                 {"stockindicator", Text},
                                                 {"auslauf_dat", DateTime},
                                                 {"auslist_dat", DateTime},
                                                 {"drucknr", Int},
                                                 {"druckbez", Text},
                                                 {"nos", Bool},
                                                 {"bestellanf", Float},
                                                 {"bestellrhytmus_tage", Float},
                                                 {"absatzsum", Float},
                                                 {"bestellprognose", Float},
                                                 {"mbeswert", Float},
                                                 {"mbeswertpflicht", Bool},
                                                 {"mbeswertzuschlag", Float},
                                                 {"FreiHausGrenze", Float},
                                                 {"ishandy", Bool}};

// Gives the zero-based place of a column in kArtikelCols, which is also its place in a row read
// with kArtikelSql: "artnr" is 0, "brutto" is 5. SetSalesQuintiles uses it instead of fixed
// numbers, so new columns can go in front of the ones it fills.
size_t ColumnIndex(const char *name)
{
    size_t i = 0;
    for (const Col &col : kArtikelCols) {
        // The comparison is case-sensitive, and the list mixes spellings ("VPE", "LIEFERTAGE",
        // "listenEK"), so a caller must write the name exactly as it stands there.
        if (std::strcmp(col.name, name) == 0)
            return i;
        ++i;
    }
    // A name that is not in the list ends the request with an error. Returning some index instead
    // would make the caller overwrite an unrelated column.
    throw ServerError(500, QStringLiteral("Spalte %1 fehlt.").arg(QLatin1String(name)));
}

// The gross-profit and margin quintiles are those of the card's rank lists for its first
// statistics group (goods group, 90 days) in the row's branch, so both show the same.
void SetSalesQuintiles(Database &db, const ArticleRanks::Sales &sales, qint64 artnr,
                       Database::Row &row)
{
    // Both places are looked up on the first call and kept for the life of the process, since the
    // column list is constant. If the lookup throws, the statics stay uninitialised and the next
    // call tries again.
    static const size_t roh = ColumnIndex("qrohertrag"), margin = ColumnIndex("qdb");
    const ArticleRanks::Ranking r
            = ArticleRanks::Ranker(db, artnr, sales).In(ArticleRanks::kRowLevel);
    // Replaces the 0 that the SQL put there as a placeholder. A row that skips this function would
    // therefore go out with quintile 0.
    row[roh] = ArticleRanks::Quintile(r.roh.rang, r.roh.anzahl);
    row[margin] = ArticleRanks::Quintile(r.db.rang, r.db.anzahl);
}

// Common end of the article row sets: the callers differ in the articles, the branch and the price
// list they pass. The rows come out in the order of artnrs, and a number given twice gives two
// rows. An article that does not exist, or whose goods group is not in gruppenstamm at level 3,
// gives no row and no error, so the table can be shorter than the list.
void ArtikelRows(ServerCall &c, const std::vector<int> &artnrs, qint64 filiale, qint64 liste)
{
    std::vector<Database::Row> rows;
    // Built once for the branch and shared by the whole loop, so that the articles of one request
    // are ranked against the same sales and the object is not set up again per article.
    const ArticleRanks::Sales sales(c.Db(), ArticleRanks::kRowDays, filiale, 0);
    for (int artnr : artnrs)
        for (auto &row : c.Db().Query(kArtikelSql, {artnr, filiale, liste})) {
            // The quintiles must be written while row still holds its values, because the next
            // statement moves it into the result.
            SetSalesQuintiles(c.Db(), sales, artnr, row);
            rows.push_back(std::move(row));
        }
    // The empty name is the method's return value, matching the {"", Ret, Table} entry in the
    // registration. The table is set even when no article was found, so the client gets the
    // columns with zero rows.
    c.SetTable("", MakeTable(kArtikelCols, std::move(rows)));
}

// The price list of the session's branch, or list 1 when the branch has no row in filialen. An
// article without a price on the chosen list is still shown with a price, since kArtikelSql then
// falls back to the article's own brutto.
qint64 DefaultListe(ServerCall &c)
{
    const auto row = c.Db().QueryOne("SELECT defpreisliste FROM filialen WHERE filiale = ?",
                                     {c.GetSession().filiale});
    return row ? row->at(0).toLongLong() : 1;
}

// Stands behind three registered names, because the wide row already carries the margin and order
// forecast columns that the other two names ask for. Stock and prices are those of the session's
// branch.
void ArtikelDataSet(ServerCall &c)
{
    ArtikelRows(c, IntList(c, "artnrlist"), c.GetSession().filiale, DefaultListe(c));
}
// The given branch decides the stock figures, the nos flag and the sales quintiles. The prices
// still come from the default list of the session's branch, so a user comparing branches sees the
// same price in each. Branch 0 adds up the stock of all branches.
void ArtikelDataSetFiliale(ServerCall &c)
{
    ArtikelRows(c, IntList(c, "artnrlist"), c.Int("filiale"), DefaultListe(c));
}
// The reverse of ArtikelDataSetFiliale: the branch is the session's and the price list is the
// caller's. Net price, saving and margins are calculated from that list's price, so they change
// with the list as well.
void ArtikelInclDBPreisliste(ServerCall &c)
{
    ArtikelRows(c, IntList(c, "artnrlist"), c.GetSession().filiale, c.Int("preisliste"));
}
// Same row as the list methods, for a single article number that is wrapped into a list of one.
void ArtikelWithBestellPrognose(ServerCall &c)
{
    ArtikelRows(c, {int(c.Int("artnr"))}, c.GetSession().filiale, DefaultListe(c));
}

// The stock, value and sales figures of an article per branch of a firm (0: every firm), one
// row per branch that keeps stock rows of it. The branches' stock adds up to the article's. The
// stock counts ten days older from branch to branch; a branch without stock has no age.
void ArtikelFilialWerte(ServerCall &c)
{
    // The stock, sales and price parts are each reduced to one row per branch before they are
    // joined; joining raw stock and sales rows would multiply the sums. Subtracting 2415018.5
    // turns a Julian day into the day count from 30 December 1899 in which vdatum is stored. The
    // opening stock is worked backwards so that the movement adds up: 10 in stock and 4 sold last
    // year give 14 + 0 - 4 = 10. An age of 30 days shows as 30 in branch 1 and 50 in branch 3.
    SetRows(c, "", {{"filiale", Int},          {"matchcode", Text},
                    {"gesabes", Float},        {"geszu", Float},
                    {"gesab", Float},          {"gesbestand", Float},
                    {"epreis", Float},         {"bestellt", Float},
                    {"reserviert", Float},     {"geliefert", Float},
                    {"disponiert", Float},     {"kommissionsbestand", Float},
                    {"verfbestand", Float},    {"verfbestandb", Float},
                    {"transitbestand", Float}, {"gepreis", Float},
                    {"resanf", Float},         {"umlreserviert", Float},
                    {"umlbestellt", Float},    {"umlresanf", Float},
                    {"brutto", Float},         {"db", Float},
                    {"rohertrag", Float},      {"abverkaufletztgjahr", Float},
                    {"abverkaufmonat", Float}, {"abverkaufletztmonat", Float},
                    {"sperrbestand", Float},   {"thbestand", Float},
                    {"provstueck", Float},     {"lbalter", Int}},
            "WITH s AS (SELECT s.filiale, SUM(s.menge) AS menge, SUM(s.reserviert) AS res, "
            "SUM(s.bestellt) AS bes FROM bestand s WHERE s.artnr = ?1 GROUP BY s.filiale), "
            "v AS (SELECT filiale, "
            "SUM(CASE WHEN vdatum >= julianday('now', 'start of month') - 2415018.5 THEN menge "
            "ELSE 0 END) AS monat, "
            "SUM(CASE WHEN vdatum >= julianday('now', 'start of month', '-1 month') - 2415018.5 "
            "AND vdatum < julianday('now', 'start of month') - 2415018.5 THEN menge ELSE 0 END) "
            "AS vormonat, "
            "SUM(CASE WHEN vdatum >= julianday('now', 'start of year', '-1 year') - 2415018.5 "
            "AND vdatum < julianday('now', 'start of year') - 2415018.5 THEN menge ELSE 0 END) "
            "AS vorjahr FROM artikel_verkaeufe WHERE artnr = ?1 GROUP BY filiale), "
            "x AS (SELECT f.filiale, f.bez, s.menge, s.res, s.bes, a.epreis, a.lbalter, "
            "COALESCE(p.brutto, a.brutto) AS brutto, "
            "COALESCE(p.brutto, a.brutto) / (1 + a.mwst / 100) AS netto, "
            "COALESCE(v.monat, 0) AS monat, COALESCE(v.vormonat, 0) AS vormonat, "
            "COALESCE(v.vorjahr, 0) AS vorjahr FROM artikel a "
            "JOIN s JOIN filialen f ON f.filiale = s.filiale "
            "LEFT JOIN artikelpreis p ON p.artnr = a.artnr AND p.listennr = f.defpreisliste "
            "LEFT JOIN v ON v.filiale = s.filiale "
            "WHERE a.artnr = ?1 AND (?2 = 0 OR f.firma = ?2)) "
            "SELECT filiale, bez, menge + vorjahr, 0, vorjahr, menge, epreis, bes, res, 0, 0, 0, "
            "menge - res, menge - res + bes, 0, round(epreis * menge, 2), 0, 0, 0, 0, brutto, "
            "round((netto - epreis) / netto * 100, 2), round(netto - epreis, 2), vorjahr, monat, "
            "vormonat, 0, menge - res + bes, round(netto * 0.02, 2), "
            "CASE WHEN menge > 0 THEN lbalter + 10 * (filiale - 1) ELSE 0 END "
            "FROM x ORDER BY filiale",
            {c.Int("artnr"), c.Int("firmennr")});
}

// The stock of an article per store, the store's branch named.
void ArtikelLagerBestaende(ServerCall &c)
{
    // One row per branch and store, not summed as in ArtikelFilialWerte. With the movements in and
    // out at 0, the opening stock equals the current one. The safety stock is the article's mbes
    // repeated on every row, so it must not be added up over the stores. The inner joins leave out
    // a stock row whose store or branch has no master record.
    SetRows(c, "",
            {{"matchcode", Text},
             {"filiale", Int},
             {"lager", Int},
             {"lagerbez", Text},
             {"abes", Float},
             {"zu", Float},
             {"ab", Float},
             {"bestand", Float},
             {"verfbestand", Float},
             {"reserviert", Float},
             {"kommissionsbestand", Float},
             {"lpsperrmenge", Float},
             {"sicherheitsbestand", Float}},
            "SELECT f.bez, s.filiale, s.lager, l.bez, s.menge, 0, 0, s.menge, "
            "s.menge - s.reserviert, s.reserviert, 0, 0, a.mbes FROM bestand s "
            "JOIN lager l ON l.filiale = s.filiale AND l.lager = s.lager "
            "JOIN filialen f ON f.filiale = s.filiale JOIN artikel a ON a.artnr = s.artnr "
            "WHERE s.artnr = ? ORDER BY s.filiale, s.lager",
            {c.Int("artnr")});
}

// Lists the article's price on each list that has a row for it in artikelpreise; a list without
// such a row is left out instead of showing the default price. The flags aenderbar and zugrifftyp
// are the ones UpdatePreis tests before it accepts a new price, and realtimepl counts the lists
// that follow this one, 0 meaning none.
void ArtikelPreislisten(ServerCall &c)
{
    // The net prices are rounded to cents in the inner query first, so that profit and margin
    // agree with the net price on show. For 119 gross at 19 percent VAT and an epreis of 60, net
    // is 100, the profit 40 and the margin 40 percent. The "inklverbesserung" columns take 3
    // percent off epreis: 100 - 58.2 gives 41.8 for both. A net price of 0 makes the margins null,
    // as SQLite returns null for a division by zero.
    SetRows(c, "",
            {{"listennr", Int},
             {"name", Text},
             {"brutto", Float},
             {"normalbrutto", Float},
             {"netto", Float},
             {"normalnetto", Float},
             {"steuerprozent", Float},
             {"rohertrag", Float},
             {"normalrohertrag", Float},
             {"rohertraginklverbesserung", Float},
             {"normalrohertraginklverbesserung", Float},
             {"db", Float},
             {"normaldb", Float},
             {"dbinklverbesserung", Float},
             {"normaldbinklverbesserung", Float},
             {"grundpreis", Float},
             {"preiseinheit", Float},
             {"brpreise", Text},
             {"bismituhrzeit", DateTime},
             {"aenderbar", Bool},
             {"zugrifftyp", Int},
             {"realtimepl", Int}},
            "WITH x AS (SELECT l.listennr, l.name, p.brutto, p.normalbrutto, a.mwst, a.epreis, "
            "l.aenderbar, l.zugrifftyp, round(p.brutto / (1 + a.mwst / 100), 2) AS n, "
            "round(p.normalbrutto / (1 + a.mwst / 100), 2) AS nn FROM artikelpreis p "
            "JOIN preislisten l ON l.listennr = p.listennr JOIN artikel a ON a.artnr = p.artnr "
            "WHERE p.artnr = ?) "
            "SELECT listennr, name, brutto, normalbrutto, n, nn, mwst, round(n - epreis, 2), "
            "round(nn - epreis, 2), round(n - epreis * 0.97, 2), round(nn - epreis * 0.97, 2), "
            "round((n - epreis) / n * 100, 2), round((nn - epreis) / nn * 100, 2), "
            "round((n - epreis * 0.97) / n * 100, 2), round((nn - epreis * 0.97) / nn * 100, 2), "
            "brutto, 1, '', NULL, aenderbar, zugrifftyp, (SELECT COUNT(*) FROM preisliste_folge f "
            "WHERE f.listennr = x.listennr) FROM x ORDER BY listennr",
            {c.Int("artnr")});
}

// A nullable date-time contract's value; fallback when it is null or has no value.
double NullableDate(const ServerCall &c, const char *name, double fallback)
{
    const QJsonObject f = Fields(c, name);
    return f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool()
                   ? fallback
                   : f.value(QStringLiteral("fvalue")).toDouble(fallback);
}

// Fills two tables for the same period: the history of one list's price and the prices that sales
// were made at. The first depends on listennr and the second does not, so the two curves can
// differ without an error in either.
void Verkaufspreisentwicklung(ServerCall &c)
{
    // Dates are day counts, so an open start becomes day 0 and an open end becomes day 10,000,000,
    // far beyond any real date. The queries can then use plain range conditions without a special
    // case for null.
    const double von = NullableDate(c, "von", 0);
    const double bis = NullableDate(c, "bis", 1e7);
    // BETWEEN includes both ends exactly as given. With a bis of 45000, a list price that starts
    // at 45000.5 is left out here, while a sale at 45000.5 is still in the second table because
    // that one compares with bis + 1.
    SetRows(c, "listenpreise",
            {{"von", DateTime},
             {"plwneunormalbrutto", Float},
             {"neuplwaktionsbruttodirekt", Float},
             {"plwneubrutto", Float}},
            "SELECT von, brutto, NULL, brutto FROM preishistorie WHERE artnr = ? AND listennr = ? "
            "AND von BETWEEN ? AND ? ORDER BY von",
            {c.Int("artnr"), c.Int("listennr"), von, bis});
    // What the invoices actually charged per piece, whatever the list; the period's last day
    // counts whole.
    SetRows(c, "verkaufspreise", {{"vdatum", DateTime}, {"brutto", Float}},
            "SELECT vdatum, round(brutto / menge, 2) FROM artikel_verkaeufe WHERE artnr = ? "
            "AND art = 0 AND menge <> 0 AND vdatum >= ? AND vdatum < ? + 1 ORDER BY vdatum",
            {c.Int("artnr"), von, bis});
}

// Watch lists belong to the logged-on user.
void RequireMerkliste(ServerCall &c)
{
    // Number and owner are tested in one query, so another user's list gets the same answer as one
    // that does not exist. The methods that take a merklistenr call this first, because their own
    // statements filter by the list number and not by the user.
    if (!c.Db().QueryOne("SELECT 1 FROM merklisten WHERE merklistenr = ? AND usernr = ?",
                         {c.Int("merklistenr"), c.GetSession().userNr}))
        throw ServerError(500,
                          QStringLiteral("Merkliste %1 existiert nicht").arg(c.Int("merklistenr")));
}

void Merklisten(ServerCall &c)
{
    SetRows(c, "", {{"merklistenr", Int}, {"name", Text}},
            "SELECT merklistenr, name FROM merklisten WHERE usernr = ? ORDER BY merklistenr",
            {c.GetSession().userNr});
}
// Shows the entries in the order they were added, which rowid keeps; raising the quantity of an
// entry updates its row and does not move it. The price is the article's own brutto, not that of
// the branch's price list.
void MerklisteArtikel(ServerCall &c)
{
    RequireMerkliste(c);
    SetRows(c, "",
            {{"artnr", Int},
             {"menge", Float},
             {"artbez", Text},
             {"fabrikat", Text},
             {"brutto", Float},
             {"info", Text}},
            "SELECT m.artnr, m.menge, a.artbez, a.fabrikat, a.brutto, m.info FROM "
            "merkliste_artikel m "
            "JOIN artikel a ON a.artnr = m.artnr WHERE m.merklistenr = ? ORDER BY m.rowid",
            {c.Int("merklistenr")});
}
void CreateMerkliste(ServerCall &c)
{
    // The value Exec returns for the INSERT goes back to the client as the number of the new list,
    // which it needs for the calls that add entries.
    c.Set("", c.Db().Exec("INSERT INTO merklisten (usernr, name) VALUES (?, ?)",
                          {c.GetSession().userNr, c.Text("name")}));
}
void DeleteMerkliste(ServerCall &c)
{
    // Neither DELETE below names the user, so this check has to come before both of them.
    RequireMerkliste(c);
    // The entries go before the list itself. A failure between the two steps then leaves at most
    // an empty list that can be deleted again, not entries that belong to no list.
    c.Db().Exec("DELETE FROM merkliste_artikel WHERE merklistenr = ?", {c.Int("merklistenr")});
    c.Db().Exec("DELETE FROM merklisten WHERE merklistenr = ?", {c.Int("merklistenr")});
}
// Puts one article on the list named by the request's merklistenr; the caller must have run
// RequireMerkliste. An article already on the list is not entered twice: its quantity grows, so 2
// and then 3 make 5, and the info text stored first stays.
void AddEntry(ServerCall &c, qint64 artnr, double menge, const QString &info)
{
    RequireArtikel(c, artnr);
    c.Db().Exec("INSERT INTO merkliste_artikel (merklistenr, artnr, menge, info) VALUES (?1, ?2, "
                "?3, ?4) "
                "ON CONFLICT (merklistenr, artnr) DO UPDATE SET menge = menge + ?3",
                {c.Int("merklistenr"), artnr, menge, info});
}
void AddToMerkliste(ServerCall &c)
{
    RequireMerkliste(c);
    AddEntry(c, c.Int("artnr"), c.Float("menge"), c.Text("infotext"));
}
// Sets the quantity to the given value, where AddToMerkliste adds to it: 3 on an entry of 2 gives
// 3 here and 5 there. If the article is not on the list, nothing changes and no error is raised.
void UpdateInMerkliste(ServerCall &c)
{
    RequireMerkliste(c);
    c.Db().Exec("UPDATE merkliste_artikel SET menge = ? WHERE merklistenr = ? AND artnr = ?",
                {c.Float("menge"), c.Int("merklistenr"), c.Int("artnr")});
}
// Deleting an article that is not on the list is no error, so a repeated call does no harm.
void DeleteFromMerkliste(ServerCall &c)
{
    RequireMerkliste(c);
    c.Db().Exec("DELETE FROM merkliste_artikel WHERE merklistenr = ? AND artnr = ?",
                {c.Int("merklistenr"), c.Int("artnr")});
}
// The list arrives as a JSON object whose "Values" array holds objects that each wrap their data
// in a "fields" object. The articles go through AddEntry one at a time, so an article that appears
// twice in the request has its quantities added together.
void AddMultiArtikelToMerkliste(ServerCall &c)
{
    RequireMerkliste(c);
    for (const QJsonValue v : Fields(c, "artlist").value(QStringLiteral("Values")).toArray()) {
        const QJsonObject f = v.toObject().value(QStringLiteral("fields")).toObject();
        // A field that is missing or of the wrong JSON type reads as 0 or as empty text. An entry
        // without a number therefore reaches the article check in AddEntry as article 0.
        AddEntry(c, f.value(QStringLiteral("ArtNr")).toInt(),
                 f.value(QStringLiteral("Menge")).toDouble(),
                 f.value(QStringLiteral("Info")).toString());
    }
}

void Etiketten(ServerCall &c)
{
    SetRows(c, "", {{"drucknr", Int}, {"bez", Text}},
            "SELECT drucknr, bez FROM etiketten ORDER BY drucknr");
}
// Appends labels to an existing list, for both the create and the add method. EAN and price are
// stored as they came in the request and not read from the article, so a later price change leaves
// stored labels as they are.
void AddEtiketten(ServerCall &c, qint64 liste)
{
    for (const QJsonValue v : Fields(c, "artlist").value(QStringLiteral("Values")).toArray()) {
        const QJsonObject f = v.toObject().value(QStringLiteral("fields")).toObject();
        // The INSERT names no columns, so these values rely on the column order of
        // etikettliste_artikel: list, article, EAN, quantity, number of labels, price.
        c.Db().Exec("INSERT INTO etikettliste_artikel VALUES (?, ?, ?, ?, ?, ?)",
                    {liste, f.value(QStringLiteral("ArtNr")).toInt(),
                     f.value(QStringLiteral("EAN")).toString(),
                     f.value(QStringLiteral("Menge")).toDouble(),
                     f.value(QStringLiteral("EtikettAnzahl")).toDouble(),
                     f.value(QStringLiteral("Brutto")).toDouble()});
    }
}
// Stores a new label list and returns its number. A return of 0 means that no list was created,
// which happens for an empty request and for an article noted in etikettliste_nullantwort. Both
// cases are settled before the first INSERT, so a 0 leaves no list without labels behind.
void CreateEtikettliste(ServerCall &c)
{
    const QJsonArray items = Fields(c, "artlist").value(QStringLiteral("Values")).toArray();
    if (items.isEmpty()) {
        c.Set("", 0); // nothing to store
        return;
    }
    for (const QJsonValue v : items) {
        const int artnr = v.toObject()
                                  .value(QStringLiteral("fields"))
                                  .toObject()
                                  .value(QStringLiteral("ArtNr"))
                                  .toInt();
        // An article noted in this table makes the call answer 0 once. The note is deleted on the
        // way out, so the same request goes through next time. The loop stops at the first such
        // article: with two noted articles in a request, two calls return 0 and the third stores
        // the list.
        if (c.Db().QueryOne("SELECT 1 FROM etikettliste_nullantwort WHERE artnr = ?", {artnr})) {
            c.Db().Exec("DELETE FROM etikettliste_nullantwort WHERE artnr = ?", {artnr});
            c.Set("", 0);
            return;
        }
    }
    // The list row has to exist first, because its number is the key under which AddEtiketten
    // stores the labels.
    const qint64 nr
            = c.Db().Exec("INSERT INTO etikettlisten (name, filiale, lager) VALUES (?, ?, ?)",
                          {c.Text("name"), c.Int("filiale"), c.Int("lager")});
    AddEtiketten(c, nr);
    c.Set("", nr);
}
void AddToEtikettliste(ServerCall &c)
{
    AddEtiketten(c, c.Int("etikettlistenr"));
}
void UpdateArtikelEtikett(ServerCall &c)
{
    RequireArtikel(c, c.Int("artnr"));
    const qint64 nr = c.Int("drucknr_neu");
    // A form number of 0 means "no form" and is stored as null. The article rows then show no form
    // name, since their join to etiketten finds nothing.
    c.Db().Exec("UPDATE artikel SET drucknr = ? WHERE artnr = ?",
                {nr == 0 ? QVariant() : QVariant(nr), c.Int("artnr")});
}
// Puts a print job into etikettdruck. The row is selected from artikel so that the article's
// current form can be used within the same statement; any form number other than 0 is taken as
// given. The form is bound twice because plain question marks cannot be reused.
void PrintArtikelEtikett(ServerCall &c)
{
    RequireArtikel(c, c.Int("artnr"));
    // Form 0: the article's own label form.
    c.Db().Exec("INSERT INTO etikettdruck (artnr, menge, drucknr) SELECT artnr, ?, "
                "CASE WHEN ? = 0 THEN drucknr ELSE ? END FROM artikel WHERE artnr = ?",
                {c.Int("menge"), c.Int("etikett"), c.Int("etikett"), c.Int("artnr")});
}
void PrintArtikelListEtikett(ServerCall &c)
{
    // One label per article in its own form. A number that matches no article selects no row and
    // so adds no job, without stopping the rest of the list, and a number given twice adds two
    // jobs.
    for (int artnr : IntList(c, "artnrs"))
        c.Db().Exec("INSERT INTO etikettdruck (artnr, menge, drucknr) SELECT artnr, 1, drucknr "
                    "FROM artikel WHERE artnr = ?",
                    {artnr});
}
void UpdateAuslaufdatum(ServerCall &c)
{
    // The date is the current time in UTC as a day count, for example Julian day 2460000.5 becomes
    // 44982. Setting the flag again on an article that already has a date moves that date to now,
    // and clearing it removes the date.
    c.Db().Exec("UPDATE artikel SET auslauf_dat = CASE WHEN ? THEN julianday('now') - 2415018.5 "
                "ELSE NULL END WHERE artnr = ?",
                {c.Bool("isausgelaufen"), c.Int("artnr")});
}
void UpdateNOS(ServerCall &c)
{
    // The flag is kept per article and branch, and the upsert needs a unique key on that pair.
    // Clearing it stores a 0 and does not delete the row, which reads the same as having no row,
    // since kArtikelSql takes 0 for a missing one.
    c.Db().Exec(
            "INSERT INTO artikel_nos VALUES (?1, ?2, ?3) ON CONFLICT (artnr, filiale) DO UPDATE "
            "SET nos = ?3",
            {c.Int("artnr"), c.Int("filiale"), c.Bool("nos")});
}

// The shelves of an article in one store, the main shelf first and the rest by number. The three
// methods that change shelves end with this call, so the client gets the new state without asking
// again.
void Regale(ServerCall &c)
{
    SetRows(c, "", {{"regalnr", Int}, {"hauptregal", Bool}},
            "SELECT regalnr, haupt FROM regale WHERE artnr = ? AND filiale = ? AND lager = ? "
            "ORDER BY haupt DESC, regalnr",
            {c.Int("artnr"), c.Int("filiale"), c.Int("lager")});
}
// Moves the main mark in a single statement over all shelves of the article in the store: the
// comparison gives 1 for the chosen shelf and 0 for the others. With shelves 3, 7 and 9, choosing
// 7 stores 0, 1 and 0, so two main shelves cannot arise. A number that is not among them leaves
// the article without a main shelf.
void SetHaupt(ServerCall &c)
{
    c.Db().Exec(
            "UPDATE regale SET haupt = (regalnr = ?) WHERE artnr = ? AND filiale = ? AND lager = ?",
            {c.Int("regalnr"), c.Int("artnr"), c.Int("filiale"), c.Int("lager")});
}
void SetHauptArtikelRegal(ServerCall &c)
{
    SetHaupt(c);
    Regale(c);
}
void DeleteArtikelRegal(ServerCall &c)
{
    // Deleting the main shelf does not promote another one; the remaining shelves stay unmarked
    // until SetHaupt runs again.
    c.Db().Exec("DELETE FROM regale WHERE artnr = ? AND regalnr = ? AND filiale = ? AND lager = ?",
                {c.Int("artnr"), c.Int("regalnr"), c.Int("filiale"), c.Int("lager")});
    Regale(c);
}
void AddArtikelRegal(ServerCall &c)
{
    RequireArtikel(c, c.Int("artnr"));
    // A shelf the article already has is left alone, with its main mark, instead of causing an
    // error. A new one starts with the mark at 0.
    c.Db().Exec("INSERT OR IGNORE INTO regale VALUES (?, ?, ?, ?, 0)",
                {c.Int("artnr"), c.Int("filiale"), c.Int("lager"), c.Int("regalnr")});
    // This must follow the INSERT, because SetHaupt updates existing rows and would otherwise
    // clear the old main shelf without marking the new one. A false flag leaves the current main
    // shelf as it is.
    if (c.Bool("ishauptregal"))
        SetHaupt(c);
    Regale(c);
}

// The numbers returned here are the ones SaveBestandKorrektur accepts as korrekturart.
void BestandKorrekturArten(ServerCall &c)
{
    SetRows(c, "", {{"bestandkorrekturartnr", Int}, {"name", Text}},
            "SELECT bestandkorrekturartnr, name FROM bestandkorrekturarten ORDER BY 1");
}
// These are the pieces in stock: SaveBestandKorrektur inserts a row for a serial number that comes
// in and deletes it when the piece leaves.
void ArtikelSerNr(ServerCall &c)
{
    SetRows(c, "", {{"sernr", Text}}, "SELECT sernr FROM sernr WHERE artnr = ? ORDER BY sernr",
            {c.Int("artnr")});
}

void Sortimente(ServerCall &c)
{
    SetRows(c, "", {{"SortimentName", Text}}, "SELECT DISTINCT sortiment FROM artikel ORDER BY 1");
}
void RangStat(ServerCall &c)
{
    SetRows(c, "", {{"name", Text}, {"statinstanceid", Int}},
            "SELECT name, statinstanceid FROM statinstanzen ORDER BY statinstanceid");
}
// Pages count from 1, as the screens' paged loading asks for them.
void Fabrikat(ServerCall &c)
{
    // Level 0 is the whole range; levels 1 to 4 are a business area, upper group, sub-group or
    // goods group, whose column the level picks.
    bool more = false;
    const qint64 level = c.Int("level");
    // The check comes before the query because the ELSE of its CASE takes every level it does not
    // name for a goods group. A level of 7 would otherwise return the brands of goods group id
    // without any sign of a mistake.
    if (level < 0 || level > 4)
        throw ServerError(500, QStringLiteral("Ungültige Gruppenebene %1").arg(level));
    // At level 0 the condition is 1 for every article, so id has no effect there; at level 2 with
    // id 15 it becomes obergruppe = 15. The sort by name gives the distinct brands a fixed order,
    // without which successive pages could repeat or miss some.
    TableResult page = Support::Page(
            c.Db(),
            "SELECT DISTINCT fabrikat FROM artikel WHERE CASE ?1 WHEN 0 THEN 1 "
            "WHEN 1 THEN gbereich = ?2 WHEN 2 THEN obergruppe = ?2 WHEN 3 THEN untergruppe = ?2 "
            "ELSE gruppe = ?2 END ORDER BY fabrikat",
            {c.Int("level"), c.Int("id")}, Columns({{"fabrikat", Text}}), c.Int("pagelength"),
            c.Int("page"), more);
    // The flag is filled in by the Page call, so it can be set only after that call has returned.
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
}
void ArtikelKettArtikel(ServerCall &c)
{
    SetRows(c, "", {{"kettartnr", Int}, {"faktor", Int}},
            "SELECT kettartnr, faktor FROM kettartikel WHERE artnr = ? ORDER BY rowid",
            {c.Int("artnr")});
}

void UploadImage(ServerCall &c)
{
    RequireArtikel(c, c.Int("artnr"));
    const QString b64 = Fields(c, "data").value(QStringLiteral("fdata")).toString();
    // Decoding and encoding again brings the text into one standard form: fromBase64 skips
    // characters that are not part of the alphabet, such as line breaks, so what is stored is
    // well-formed even if the input was wrapped.
    const QByteArray bytes = QByteArray::fromBase64(b64.toLatin1());
    // Stored as Base64 text: a byte array would be bound as text and lose every byte that is
    // not valid UTF-8.
    c.Set("", c.Db().Exec("INSERT INTO artikelbilder (artnr, dateiname, bezeichnung, info, data) "
                          "VALUES (?, ?, ?, ?, ?)",
                          {c.Int("artnr"), Support::SafeBaseName(c.Text("dateiname")),
                           c.Text("bezeichnung"), c.Text("info"),
                           QString::fromLatin1(bytes.toBase64())}));
}
void ArtikelImages(ServerCall &c)
{
    // Returns the names without the picture data, which keeps the answer small for articles with
    // many images. The column "image" carries bildnr, the key of the row.
    SetRows(c, "", {{"image", Int}, {"dateiname", Text}, {"bezeichnung", Text}},
            "SELECT bildnr, dateiname, bezeichnung FROM artikelbilder WHERE artnr = ? ORDER BY "
            "bildnr",
            {c.Int("artnr")});
}
void InternetLinks(ServerCall &c)
{
    SetRows(c, "", {{"bez", Text}, {"url", Text}, {"info", Text}},
            "SELECT bez, url, info FROM internetlinks WHERE artnr = ?", {c.Int("artnr")});
}
void ArtikelMarketingtexte(ServerCall &c)
{
    SetRows(c, "", {{"kurztext", Text}, {"langtext", Text}},
            "SELECT kurztext, langtext FROM marketingtexte WHERE artnr = ?", {c.Int("artnr")});
}
void DateiKategorien(ServerCall &c)
{
    SetRows(c, "", {{"katnr", Int}, {"bez", Text}, {"Extensions", Text}},
            "SELECT katnr, bez, extensions FROM dateikategorien ORDER BY katnr");
}
void ArtikelEPOP(ServerCall &c)
{
    // The labels the pairing screen has paired with the article.
    const auto row = c.Db().QueryOne("SELECT 1 FROM epop_etiketten WHERE artnr = ? LIMIT 1",
                                     {c.Int("artnr")});
    // The answer goes into the named output "hasEPOP", not into the return value as in most
    // methods here, and must match the name used in the registration.
    c.Set("hasEPOP", row.has_value());
}
// One row per label of the article; one row with a null "seriennummer" when it has none.
void ArtikelESL(ServerCall &c)
{
    // The query starts from the article so that its brand, name and EAN are there even without a
    // label. For an article number that does not exist the table is empty.
    SetRows(c, "", {{"fabrikat", Text}, {"artbez", Text}, {"ean", Text}, {"seriennummer", Text}},
            "SELECT a.fabrikat, a.artbez, a.ean, e.seriennummer FROM artikel a LEFT JOIN "
            "epop_etiketten e ON e.artnr = a.artnr WHERE a.artnr = ? ORDER BY e.seriennummer",
            {c.Int("artnr")});
}
// Empty where the session's branch has no media asset for the article.
void MediaAssetURL(ServerCall &c)
{
    // The branch comes from the session and not from a parameter, so the same article can give
    // different addresses to users of different branches. The parameter is called "aartnr" here
    // and must be read by that name.
    const auto row = c.Db().QueryOne("SELECT url FROM mediaassets WHERE artnr = ? AND filiale = ?",
                                     {c.Int("aartnr"), c.GetSession().filiale});
    c.Set("", row ? row->at(0).toString() : QString());
}
} // namespace

// Ties the method names a client calls to the handlers above. The parameter names given here are
// the keys the handlers read through c.Int, c.Text and the like, so a rename has to be made in
// both places. An entry with an empty name and Ret is the return value, which handlers fill with
// Set or SetTable under the name "".
void RegisterArtikelMethods(MethodRegistry &r)
{
    const char *cls = "TArtikelMethodsDM";
    // Keeps class name and access level the same for all methods added through it, so a line below
    // states just the name, the parameters and the handler.
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("ArtikelDataSet", {{"artnrlist", In, Json}, {"", Ret, Table}}, ArtikelDataSet);
    add("ArtikelDataSetFiliale", {{"artnrlist", In, Json}, {"filiale", In, Int}, {"", Ret, Table}}, ArtikelDataSetFiliale);
    // Shares its handler with ArtikelDataSet, as the margin columns are part of every article row.
    // A change to that handler reaches all the names bound to it.
    add("ArtikelInclDB", {{"artnrlist", In, Json}, {"", Ret, Table}}, ArtikelDataSet);
    add("ArtikelInclDBPreisliste", {{"artnrlist", In, Json}, {"preisliste", In, Int}, {"", Ret, Table}}, ArtikelInclDBPreisliste);
    add("ArtikelDataSetWithBestellPrognose", {{"artnrlist", In, Json}, {"bestellrhytmustage", In, Json}, {"", Ret, Table}}, ArtikelDataSet);
    add("ArtikelWithBestellPrognose", {{"artnr", In, Int}, {"liefkontonr", In, Json}, {"bestellrhytmustage", In, Json}, {"", Ret, Table}}, ArtikelWithBestellPrognose);
    add("ArtikelKettArtikel", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelKettArtikel);
    add("Fabrikat", {{"level", In, Int}, {"id", In, Int}, {"page", In, Int}, {"pagelength", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}, Fabrikat);
    add("RangStat", {{"", Ret, Table}}, RangStat);
    add("Sortimente", {{"", Ret, Table}}, Sortimente);
    add("ArtikelPreislisten", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelPreislisten);
    // The two dates are declared as Json because they arrive as nullable objects, which
    // NullableDate takes apart. Both tables are named outputs, so the method has no return value.
    add("Verkaufspreisentwicklung", {{"artnr", In, Int}, {"listennr", In, Int}, {"von", In, Json}, {"bis", In, Json}, {"listenpreise", Out, Table}, {"verkaufspreise", Out, Table}}, Verkaufspreisentwicklung);
    add("ArtikelFilialWerte", {{"artnr", In, Int}, {"firmennr", In, Int}, {"", Ret, Table}}, ArtikelFilialWerte);
    add("ArtikelLagerBestaende", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelLagerBestaende);
    add("BestandKorrekturArten", {{"", Ret, Table}}, BestandKorrekturArten);
    add("ArtikelSerNr", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelSerNr);
    add("Etiketten", {{"", Ret, Table}}, Etiketten);
    // The return value is the number to pass to AddToEtikettliste, or 0 when no list was stored.
    add("CreateEtikettliste", {{"name", In, Text}, {"filiale", In, Int}, {"lager", In, Int}, {"artlist", In, Json}, {"", Ret, Int}}, CreateEtikettliste);
    add("AddToEtikettliste", {{"etikettlistenr", In, Int}, {"artlist", In, Json}}, AddToEtikettliste);
    add("UpdateArtikelEtikett", {{"artnr", In, Int}, {"drucknr_neu", In, Int}}, UpdateArtikelEtikett);
    add("PrintArtikelEtikett", {{"artnr", In, Int}, {"menge", In, Int}, {"etikett", In, Int}}, PrintArtikelEtikett);
    add("PrintArtikelListEtikett", {{"artnrs", In, Json}}, PrintArtikelListEtikett);
    add("UpdateAuslaufdatum", {{"artnr", In, Int}, {"isausgelaufen", In, Bool}}, UpdateAuslaufdatum);
    add("UpdateNOS", {{"artnr", In, Int}, {"filiale", In, Int}, {"nos", In, Bool}}, UpdateNOS);
    add("ArtikelRegale", {{"artnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Table}}, Regale);
    add("SetHauptArtikelRegal", {{"artnr", In, Int}, {"regalnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Table}}, SetHauptArtikelRegal);
    add("DeleteArtikelRegal", {{"artnr", In, Int}, {"regalnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"", Ret, Table}}, DeleteArtikelRegal);
    add("AddArtikelRegal", {{"artnr", In, Int}, {"regalnr", In, Int}, {"filiale", In, Int}, {"lager", In, Int}, {"ishauptregal", In, Bool}, {"", Ret, Table}}, AddArtikelRegal);
    add("ArtikelESL", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelESL);
    add("ArtikelEPOP", {{"artnr", In, Int}, {"hasEPOP", Out, Bool}}, ArtikelEPOP);
    add("Merklisten", {{"", Ret, Table}}, Merklisten);
    add("MerklisteArtikel", {{"merklistenr", In, Int}, {"", Ret, Table}}, MerklisteArtikel);
    add("CreateMerkliste", {{"name", In, Text}, {"", Ret, Int}}, CreateMerkliste);
    add("DeleteMerkliste", {{"merklistenr", In, Int}}, DeleteMerkliste);
    add("AddToMerkliste", {{"merklistenr", In, Int}, {"artnr", In, Int}, {"menge", In, Float}, {"infotext", In, Text}}, AddToMerkliste);
    add("UpdateInMerkliste", {{"merklistenr", In, Int}, {"artnr", In, Int}, {"menge", In, Float}}, UpdateInMerkliste);
    add("DeleteFromMerkliste", {{"merklistenr", In, Int}, {"artnr", In, Int}}, DeleteFromMerkliste);
    add("AddMultiArtikelToMerkliste", {{"merklistenr", In, Int}, {"artlist", In, Json}}, AddMultiArtikelToMerkliste);
    add("ArtikelMarketingtexte", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelMarketingtexte);
    add("ArtikelImages", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelImages);
    add("InternetLinks", {{"artnr", In, Int}, {"", Ret, Table}}, InternetLinks);
    add("MediaAssetURL", {{"aartnr", In, Int}, {"", Ret, Text}}, MediaAssetURL);
    add("DateiKategorien", {{"", Ret, Table}}, DateiKategorien);
    add("UploadImage", {{"artnr", In, Int}, {"dateiname", In, Text}, {"bezeichnung", In, Text}, {"info", In, Text}, {"data", In, Json}, {"", Ret, Int}}, UploadImage);
    // clang-format on
    RegisterArtikelMethods2(r);
    // The reads above and the changes are registered under the same class name, so a client sees
    // them as one class, and a single call of RegisterArtikelMethods brings in all groups. A
    // method name added in one group must therefore not be used in another.
    RegisterArtikelChanges(r);
}
