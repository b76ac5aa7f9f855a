// TArtikelMethodsDM, second half: related articles and deliveries, monthly sales, data pool and
// market prices, supplier conditions, purchasing and sales histories, serial numbers, texts,
// thumbnails, web shops, documents, properties and the purchase advisor.

#include "analytics/KarteiMethods.h"
#include "articles/ArtikelSupport.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "search/SearchSupport.h"

#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ArtikelSupport;

// ---- related articles and deliveries -------------------------------------------------------

// The columns of related articles: price of the branch's default price list, stock available in
// the branch, the first picture. ?2 is the branch; z the related article.
#define RELATED_COLUMNS                                                                            \
    " z.artnr, z.fabrikat, z.artbez, g.name AS gruppenbez,"                                        \
    " COALESCE(p.brutto, z.brutto) AS plwbrutto,"                                                  \
    " COALESCE((SELECT SUM(s.menge - s.reserviert) FROM bestand s WHERE s.artnr = z.artnr"         \
    " AND s.filiale = ?2), 0) AS verfbestand,"                                                     \
    " (SELECT min(b.bildnr) FROM artikelbilder b WHERE b.artnr = z.artnr) AS image"
// The joins belong to RELATED_COLUMNS and share its ?2. The inner join on gruppenstamm drops an
// article whose group has no row at level 3. The two outer joins keep articles without a branch
// row or price row: an unknown branch falls back to price list 1, and an article missing from the
// chosen list falls back to z.brutto through the COALESCE in the columns.
#define RELATED_JOINS                                                                              \
    " JOIN gruppenstamm g ON g.level = 3 AND g.id = z.gruppe"                                      \
    " LEFT JOIN filialen f ON f.filiale = ?2"                                                      \
    " LEFT JOIN artikelpreis p ON p.artnr = z.artnr AND p.listennr = COALESCE(f.defpreisliste, "   \
    "1)"

// Articles linked to aartnr under one link kind, in the order of the link rows' rowid. The inner
// query works out the stock under the name verfbestand so that the outer WHERE can filter on it.
// With nurverfuegbar set, an article whose stock is fully reserved, say menge 3 and reserviert 3,
// gives 0 and drops out.
void VerbundeneArtikel(ServerCall &c)
{
    const qint64 typ = c.Int("atyp");
    // A kind outside 0 to 13 is an error of its own; without this check it would look like an
    // article with no links.
    if (typ < 0 || typ > 13)
        throw ServerError(500, QStringLiteral("Unbekannte Art verbundener Artikel %1").arg(typ));
    // The column list and the SELECT are matched by position. That is why plwbrutto is selected
    // twice, once for plwbrutto and once for preis, and why the requested kind comes back as liefa
    // through ?3.
    SetRows(c, "",
            {{"artnr", Int},
             {"fabrikat", Text},
             {"artbez", Text},
             {"gruppenbez", Text},
             {"plwbrutto", Float},
             {"preis", Float},
             {"verfbestand", Float},
             {"image", Int},
             {"liefa", Int}},
            "WITH r AS (SELECT v.rowid AS pos," RELATED_COLUMNS " FROM verbundene v "
            "JOIN artikel z ON z.artnr = v.zielartnr" RELATED_JOINS
            " WHERE v.artnr = ?1 AND v.typ = ?3) "
            "SELECT artnr, fabrikat, artbez, gruppenbez, plwbrutto, plwbrutto, verfbestand, image, "
            "?3 FROM r WHERE NOT ?4 OR verfbestand > 0 ORDER BY pos",
            {c.Int("aartnr"), c.Int("afiliale"), typ, int(c.Bool("nurverfuegbar"))});
}

// The delivery articles of any of the given articles, each once.
void Lieferungen(ServerCall &c)
{
    // Link kind 11 marks a delivery article, the same numbering that atyp uses above. The IN
    // subquery yields an article once even when several of the given articles point to it; a plain
    // join to verbundene would repeat it per link. An empty list of articles gives an empty table.
    SetRows(c, "",
            {{"artnr", Int},
             {"fabrikat", Text},
             {"artbez", Text},
             {"gruppenbez", Text},
             {"verfbestand", Float},
             {"plwbrutto", Float}},
            "WITH r AS (SELECT" RELATED_COLUMNS " FROM artikel z" RELATED_JOINS
            " WHERE z.artnr IN (SELECT v.zielartnr FROM verbundene v WHERE v.typ = 11 AND "
            "v.artnr IN (SELECT value FROM json_each(?1)))) "
            "SELECT artnr, fabrikat, artbez, gruppenbez, verfbestand, plwbrutto FROM r "
            "ORDER BY artnr",
            {IntListJson(c, "aartarray"), c.Int("afiliale")});
}

// ---- monthly sales, data pool, market prices ------------------------------------------------

const QDate kDayZero(1899, 12, 30);

// Day number counted from 30 December 1899, the form in which the queries below compare dates. 1
// January 1900 becomes 2. The result is a whole number, meaning midnight of that day.
double Day(const QDate &d)
{
    return double(kDayZero.daysTo(d));
}

// The server's own calendar date as a day number, without a time of day.
double Today()
{
    return Day(QDate::currentDate());
}

// Twelve months from the month of datum against the same months a year earlier: quantities and
// net turnover of the invoices, per month, cumulated from the start and from the end.
void ArtikelMonatsVKMengen(ServerCall &c)
{
    // The cast to qint64 cuts off the time of day, and the next step goes back to the first of the
    // month. A datum of 45000.75 becomes 45000, which is 15 March 2023, so the twelve months start
    // on 1 March 2023.
    const qint64 artnr = c.Int("artnr");
    const QDate start = kDayZero.addDays(qint64(c.DateTime("datum")));
    const QDate first(start.year(), start.month(), 1);
    // One month's quantity and net turnover. Both start at zero, which is what a month without
    // invoices has to show.
    struct Sums
    {
        double menge = 0, umsatz = 0;
    };
    std::map<QString, Sums> byMonth; // "yyyy-MM"
    // One query covers 24 months, from a year before the first month up to, but not including, the
    // month after the twelfth. Adding 2415018.5 turns the day number into the Julian day that
    // strftime expects, since day 0 of the one is 2415018.5 of the other. A filiale of 0 takes in
    // all branches. Months without sales return no row.
    for (const auto &row : c.Db().Query(
                 "SELECT strftime('%Y-%m', vdatum + 2415018.5), SUM(menge), SUM(netto) "
                 "FROM artikel_verkaeufe WHERE artnr = ? AND (? = 0 OR filiale = ?) AND art = 0 "
                 "AND vdatum >= ? AND vdatum < ? GROUP BY 1",
                 {artnr, c.Int("filiale"), c.Int("filiale"), Day(first.addYears(-1)),
                  Day(first.addMonths(12))}))
        byMonth[row[0].toString()] = {row[1].toDouble(), row[2].toDouble()};

    // The order of these columns must match the order of the values pushed for each month below,
    // because the rows carry values without names.
    TableResult t = MakeTable({{"monat", Int},
                               {"monatname", Text},
                               {"monatindex", Int},
                               {"monatrindex", Int},
                               {"menge_j", Float},
                               {"menge_vj", Float},
                               {"menge_kum_j", Float},
                               {"menge_kum_vj", Float},
                               {"menge_rkum_j", Float},
                               {"menge_rkum_vj", Float},
                               {"menge_diff", Float},
                               {"menge_kum_diff", Float},
                               {"menge_rkum_diff", Float},
                               {"numsatz_j", Float},
                               {"numsatz_vj", Float},
                               {"numsatz_diff", Float},
                               {"numsatz_kum_j", Float},
                               {"numsatz_kum_vj", Float},
                               {"numsatz_kum_diff", Float},
                               {"numsatz_rkum_j", Float},
                               {"numsatz_rkum_vj", Float},
                               {"numsatz_rkum_diff", Float}},
                              {});
    // The check separates two cases that look alike in the sales query: an unknown article gets an
    // empty table, while a known article without any sales still gets twelve rows of zeros.
    if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {artnr})) {
        c.SetTable("", std::move(t)); // an unknown article has no months
        return;
    }
    // The current twelve months and the same months a year earlier, lined up by index, so that
    // j[i] and vj[i] are always the same calendar month.
    Sums j[12], vj[12];
    for (int i = 0; i < 12; ++i) {
        const QDate m = first.addMonths(i);
        // Reading through operator[] is deliberate here: a month missing from the map is created
        // with zero sums instead of needing a separate check.
        j[i] = byMonth[m.toString(QStringLiteral("yyyy-MM"))];
        vj[i] = byMonth[m.addYears(-1).toString(QStringLiteral("yyyy-MM"))];
    }
    // Two kinds of running sum. kj and kvj start at zero and grow by each month; rj and rvj start
    // with the whole year's total and lose each month after its row is written. For monthly
    // quantities 5, 3, 2 and then nothing, the first kind shows 5, 8, 10 and the second 10, 5, 2.
    Sums kj, kvj, rj, rvj;
    for (int i = 0; i < 12; ++i) {
        rj.menge += j[i].menge, rj.umsatz += j[i].umsatz;
        rvj.menge += vj[i].menge, rvj.umsatz += vj[i].umsatz;
    }
    // The month names come from a fixed German locale, so they do not depend on the settings of
    // the machine the server runs on.
    const QLocale german(QLocale::German, QLocale::Germany);
    for (int i = 0; i < 12; ++i) {
        const QDate m = first.addMonths(i);
        // The month is added before the row is pushed, so the sum from the start includes the
        // row's own month. The subtraction at the foot of the loop comes after the push for the
        // same reason: the sum to the end must still contain it.
        kj.menge += j[i].menge, kj.umsatz += j[i].umsatz;
        kvj.menge += vj[i].menge, kvj.umsatz += vj[i].umsatz;
        // Rounds to cents for the output only. The running sums stay unrounded, otherwise a
        // rounding difference from each month would add up over the year. Quantities are passed on
        // as they are.
        const auto r2 = [](double v) {
            return std::round(v * 100) / 100;
        };
        // monatindex counts up from 0 and monatrindex down from 11, so the same rows can be put in
        // either direction. Differences are current year minus previous year, so a decline is
        // negative. Turnover differences are rounded after subtracting and can therefore deviate
        // by a cent from the two rounded figures beside them.
        t.rows.push_back({m.month(),
                          german.standaloneMonthName(m.month()),
                          i,
                          11 - i,
                          j[i].menge,
                          vj[i].menge,
                          kj.menge,
                          kvj.menge,
                          rj.menge,
                          rvj.menge,
                          j[i].menge - vj[i].menge,
                          kj.menge - kvj.menge,
                          rj.menge - rvj.menge,
                          r2(j[i].umsatz),
                          r2(vj[i].umsatz),
                          r2(j[i].umsatz - vj[i].umsatz),
                          r2(kj.umsatz),
                          r2(kvj.umsatz),
                          r2(kj.umsatz - kvj.umsatz),
                          r2(rj.umsatz),
                          r2(rvj.umsatz),
                          r2(rj.umsatz - rvj.umsatz)});
        // From the end: what is left from this month on.
        rj.menge -= j[i].menge, rj.umsatz -= j[i].umsatz;
        rvj.menge -= vj[i].menge, rvj.umsatz -= vj[i].umsatz;
    }
    c.SetTable("", std::move(t));
}

void Datenpool(ServerCall &c)
{
    // One row per partner, worked out from the article's own figures: stock over all branches and
    // vm30 are scaled by mengenfaktor, the price by preisfaktor. The older prices add 1, 2, 3 and
    // 5 percent, and the longer sales periods are vm30 times 2, 3 and 6. The date is today minus
    // the partner number, so partner 3 shows the day three days ago. An unknown article, or one of
    // group 11, leaves the first part empty and the cross join then yields nothing.
    SetRows(c, "",
            {{"unternehmen", Text},
             {"ort", Text},
             {"bestand", Float},
             {"vkpreis", Float},
             {"vkpreis30", Float},
             {"vkpreis60", Float},
             {"vkpreis90", Float},
             {"vkpreis180", Float},
             {"vm30", Float},
             {"vm60", Float},
             {"vm90", Float},
             {"vm180", Float},
             {"datum", DateTime},
             {"chart", Bool}},
            "WITH a AS (SELECT artnr, brutto, vm30, (SELECT COALESCE(SUM(menge), 0) FROM bestand s "
            "WHERE s.artnr = artikel.artnr) AS bestand FROM artikel WHERE artnr = ?1 "
            "AND gruppe <> 11) "
            "SELECT p.unternehmen, p.ort, round(a.bestand * p.mengenfaktor), "
            "round(a.brutto * p.preisfaktor, 2), round(a.brutto * p.preisfaktor * 1.01, 2), "
            "round(a.brutto * p.preisfaktor * 1.02, 2), round(a.brutto * p.preisfaktor * 1.03, 2), "
            "round(a.brutto * p.preisfaktor * 1.05, 2), round(a.vm30 * p.mengenfaktor), "
            "round(a.vm30 * 2 * p.mengenfaktor), round(a.vm30 * 3 * p.mengenfaktor), "
            "round(a.vm30 * 6 * p.mengenfaktor), ?2 - p.partnernr, p.chart "
            "FROM a CROSS JOIN datenpool_partner p ORDER BY p.partnernr",
            {c.Int("artnr"), Today()});
}

// The web shops' offers, and on request the own price lists, the KORVANIS reference price and
// the current price of the branch's default list, cheapest first.
void TivomarkMarktpreise(ServerCall &c)
{
    // The price list of the branch the user is logged in to, not of a branch passed by the client.
    // If the branch has no row, list 1 is used further down.
    const auto liste = c.Db().QueryOne("SELECT defpreisliste FROM filialen WHERE filiale = ?",
                                       {c.GetSession().filiale});
    // A shop's price is the article's price times the shop's factor, shifted by -3 to +3 percent
    // depending on article and shop number. Article 1000 in shop 2 has 1002 % 7 = 1, hence -2
    // percent, and 1002 % 5 = 2, hence a date two days back. The flags arrive as 0 or 1 and switch
    // a whole UNION part on or off. DB is the margin in percent of the price without tax: 100 net
    // with epreis 80 gives 20. A price of 0 gives NULL, since SQLite answers a division by zero
    // with NULL.
    SetRows(c, "",
            {{"PMPWebshop", Text},
             {"PMPProductPrice", Float},
             {"PMPCurrency", Text},
             {"PMPProductDescription", Text},
             {"DB", Float},
             {"PMPDate", DateTime},
             {"PMPURL", Text}},
            "WITH a AS (SELECT * FROM artikel WHERE artnr = ?1 AND gruppe <> 11), "
            "o AS (SELECT s.name AS w, round(a.brutto * s.faktor * (1 + ((a.artnr + s.shopnr) % 7 "
            "- 3) / 100.0), 2) AS preis, s.url || a.artnr AS url, (a.artnr + s.shopnr) % 5 AS alt "
            "FROM a CROSS JOIN marktpreis_shops s "
            "UNION ALL SELECT 'Preisliste ' || l.name, p.brutto, '', 0 FROM a "
            "JOIN artikelpreis p ON p.artnr = a.artnr JOIN preislisten l ON l.listennr = "
            "p.listennr WHERE ?2 "
            "UNION ALL SELECT 'KORVANIS', round(COALESCE(a.uvp, a.brutto) * 0.93, 2), '', 1 FROM a "
            "WHERE ?3 "
            "UNION ALL SELECT 'Aktueller Preis', COALESCE((SELECT p.brutto FROM artikelpreis p "
            "WHERE p.artnr = a.artnr AND p.listennr = ?4), a.brutto), '', 0 FROM a WHERE ?5) "
            "SELECT o.w, o.preis, 'EUR', a.fabrikat || ' ' || a.artbez, "
            "round((o.preis / (1 + a.mwst / 100) - a.epreis) / (o.preis / (1 + a.mwst / 100)) "
            "* 100, 2), ?6 - o.alt, o.url FROM o CROSS JOIN a ORDER BY o.preis, o.w",
            {c.Int("artnr"), int(c.Bool("ShowOwnPricelist")), int(c.Bool("ShowKORVANIS")),
             liste ? liste->at(0).toLongLong() : 1, int(c.Bool("ShowDefPricelist")), Today()});
}

// ---- procurement and card indexes ------------------------------------------------------------

void ArtikelLieferanten(ServerCall &c)
{
    // Purchase prices are derived in two steps from the list price: rechEK takes off rabatt,
    // nettoEK then takes off skonto as well. A listenek of 200.0 with rabatt 10.0 and skonto 2.0
    // gives 180 and 176.40. The second figure starts again from the unrounded value. The
    // comparison in ORDER BY yields 0 for the supplier entered on the article itself, so its
    // conditions come first, followed by the others in the order of preisangnr.
    SetRows(c, "",
            {{"artnr", Int},
             {"preisangnr", Int},
             {"fabrikat", Text},
             {"artbez", Text},
             {"lieferant", Text},
             {"kondbez", Text},
             {"listenEK", Float},
             {"kontonr", Int},
             {"kondnr", Int},
             {"rechEK", Float},
             {"nettoEK", Float},
             {"mbeswert", Float},
             {"mbeswertpflicht", Bool},
             {"mbeswertzuschlag", Float},
             {"FreiHausGrenze", Float}},
            "SELECT a.artnr, k.preisangnr, a.fabrikat, a.artbez, l.name, k.kondbez, k.listenek, "
            "k.kontonr, k.kondnr, round(k.listenek * (1 - k.rabatt / 100), 2), "
            "round(k.listenek * (1 - k.rabatt / 100) * (1 - k.skonto / 100), 2), l.mbeswert, "
            "l.mbeswertpflicht, l.mbeswertzuschlag, l.freihausgrenze "
            "FROM artikel_lieferanten k JOIN artikel a ON a.artnr = k.artnr "
            "JOIN lieferanten l ON l.kontonr = k.kontonr WHERE k.artnr = ? "
            "ORDER BY k.kontonr <> a.kontonr, k.preisangnr",
            {c.Int("artnr")});
}

// One of the code's own ORDER BY expressions, picked by the sort-key ordinal the client sends.
QByteArray OrderBy(ServerCall &c, const std::vector<const char *> &keys, const char *tieBreak)
{
    // The client sends only an index into keys; its input never becomes part of the statement
    // text. The check has to come before the cast to size_t, where a negative number would turn
    // into a huge index.
    const qint64 key = c.Int("orderby");
    if (key < 0 || key >= qint64(keys.size()))
        throw ServerError(500, QStringLiteral("Unbekannte Sortierung %1").arg(key));
    // The direction is put behind both the sort key and the tie-break, so descending order is the
    // exact reverse of ascending order.
    const char *dir = c.Bool("orderbydesc") ? " DESC" : "";
    // The tie-break gives rows with equal sort keys a fixed order. Paging relies on it: without
    // it, a row could show up on two pages or on none. Key 6 in descending order gives
    // BeschaffungNeu the ending ORDER BY p.menge DESC, p.nr DESC.
    return QByteArray(" ORDER BY ") + keys[size_t(key)] + dir + ", " + tieBreak + dir;
}

// The longest page a paged article list hands out, whatever the client asks for.
constexpr qint64 kMaxPageLength = 500;

// The purchasing movements of the article: the positions of the purchase documents the
// purchasing methods write, paged, sorted by one of the fifteen columns in the order of the sort
// keys. Empty firm, branch or kind lists do not restrict; bis is exclusive. rechnr is the
// purchase document's number.
void BeschaffungNeu(ServerCall &c)
{
    // The position in this list is the number the client sends, so entries must not be reordered
    // or inserted in between. art2, lidatum, orechnr and termin are names given in the SELECT, the
    // rest are table columns. Since orechnr and termin are NULL in each row, sorting by them
    // leaves the order to the tie-break.
    static const std::vector<const char *> keys{"b.filiale", "e.name",   "art2",    "b.lsnr",
                                                "lidatum",   "l.name",   "p.menge", "p.eckpreis",
                                                "p.rpreis",  "p.npreis", "orechnr", "termin",
                                                "b.anl_dat", "b.vnr",    "b.nr"};
    // Document kinds 0 and 21 count as delivery notes, 1, 9 and 20 as stock orders, and the
    // remaining ones as inquiries; lidatum is filled only for the first group. Numbered parameters
    // let each list be bound once and used twice, for the length test and for the membership test.
    // The inner joins mean that a position shows up only if its document kind, supplier and branch
    // exist.
    QByteArray sql
            = "SELECT b.filiale, e.name, CASE WHEN b.art IN (0, 21) THEN 'Lieferschein' WHEN b.art "
              "IN (1, 9, 20) THEN 'Lagerbestellung' ELSE 'Anfrage' END AS art2, nullif(b.lsnr, "
              "''), "
              "CASE WHEN b.art IN (0, 21) THEN b.anl_dat END AS lidatum, l.name, p.menge, "
              "p.eckpreis, p.rpreis, p.npreis, NULL AS orechnr, NULL AS termin, b.anl_dat, b.vnr, "
              "b.nr FROM einkaufpositionen p JOIN einkaufbelege b ON b.nr = p.belegnr "
              "JOIN einkaufsarten e ON e.art = b.art JOIN lieferanten l ON l.kontonr = b.kontonr "
              "JOIN filialen f ON f.filiale = b.filiale WHERE p.artnr = ?1 "
              "AND (json_array_length(?2) = 0 OR f.firma IN (SELECT value FROM json_each(?2))) "
              "AND (json_array_length(?3) = 0 OR b.filiale IN (SELECT value FROM "
              "json_each(?3))) AND b.anl_dat >= ?4 AND b.anl_dat < ?5 "
              "AND (json_array_length(?6) = 0 OR b.art IN (SELECT value FROM json_each(?6)))";
    // Goes on last, because the statement so far ends in its WHERE clause.
    sql += OrderBy(c, keys, "p.nr");
    bool more = false;
    // Page adds the paging to the statement, so the SQL above carries no limit. The values follow
    // ?1 to ?6 in order, and the columns follow the SELECT by position: the document number b.nr
    // is therefore delivered under the name rechnr.
    TableResult page
            = Support::Page(c.Db(), sql,
                            {c.Int("artnr"), IntListJson(c, "firmen"), IntListJson(c, "filialen"),
                             c.DateTime("von"), c.DateTime("bis"), IntListJson(c, "typen")},
                            Columns({{"filiale", Int},
                                     {"art", Text},
                                     {"art2", Text},
                                     {"lsnr", Text},
                                     {"lidatum", DateTime},
                                     {"lieferant", Text},
                                     {"menge", Float},
                                     {"eckpreis", Float},
                                     {"rpreis", Float},
                                     {"npreis", Float},
                                     {"orechnr", Int},
                                     {"termin", DateTime},
                                     {"anl_dat", DateTime},
                                     {"vnr", Int},
                                     {"rechnr", Int}}),
                            std::min(c.Int("pagelength"), kMaxPageLength), c.Int("page"), more);
    // Must follow the call above, which fills more through its last argument.
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
}

// The article's positions in the sales documents the sales methods write, read from the
// documents themselves (the analyses' view leaves out documents dated by the clock), with the
// document's customer: names from the analyses' customers or the searchable ones, coordinates
// only from the former. s carries the columns the filter contract reads there. ?1 article,
// ?2 firms, ?3 branches, ?4 von, ?5 bis (exclusive), then the filter contract's clauses.
// The unary plus keeps SQLite from walking every document of the period by its date index and
// looking for the article in each: the article's own positions are far fewer, so the statement
// starts from them (20,000 positions among 250,000 documents: half the time).
#define KARTEI_FROM_WHERE                                                                          \
    " FROM (SELECT p.bpnr AS posnr, b.redatzeit AS datum, b.filiale, b.firma,"                     \
    " coalesce(b.vnr, 0) AS vnr, coalesce(b.kundnr, 0) AS kundnr, p.artnr, b.vkanal"               \
    " FROM belegpositionen p JOIN belege b ON b.rechnr = p.rechnr WHERE p.artnr = ?1) s"           \
    " JOIN belegpositionen p ON p.bpnr = s.posnr"                                                  \
    " JOIN belege b ON b.rechnr = p.rechnr JOIN artikel a ON a.artnr = s.artnr"                    \
    " LEFT JOIN sales_customers k ON k.kundnr = s.kundnr"                                          \
    " LEFT JOIN suchkunden c ON c.kundnr = s.kundnr"                                               \
    " LEFT JOIN verkaufarten v ON v.belegart = b.art"                                              \
    " WHERE (json_array_length(?2) = 0 OR s.firma IN (SELECT value FROM json_each(?2)))"           \
    " AND (json_array_length(?3) = 0 OR s.filiale IN (SELECT value FROM json_each(?3)))"           \
    " AND +s.datum >= ?4 AND +s.datum < ?5"

// The statement's values; the filter contract's clauses go to `where`.
std::vector<QVariant> KarteiBinds(ServerCall &c, std::string &where)
{
    // The first five values stand for ?1 to ?5 of KARTEI_FROM_WHERE, and their order is fixed by
    // those numbers. The list is then handed to FilterContractSql together with the request, so
    // the filter's own values must come after these five.
    std::vector<QVariant> binds{c.Int("artnr"), IntListJson(c, "firmen"),
                                IntListJson(c, "filialen"), c.DateTime("von"), c.DateTime("bis")};
    where = kartei::FilterContractSql(c, binds);
    // Returned only after the filter contract has seen the list. Text and values belong together:
    // a statement that uses the returned list must also append where.
    return binds;
}

// The sales positions of the article, sorted by one of the sixteen sort keys; not paged.
void KarteiOB(ServerCall &c)
{
    // Sixteen keys, again addressed by position. vorname, nachname, db and plz stand without a
    // table prefix on purpose: they refer to the names given in the SELECT, so sorting uses the
    // merged value that is displayed and not the column of just one of the two customer tables.
    static const std::vector<const char *> keys{
            "s.filiale", "b.erledigt", "v.bez", "s.datum", "vorname",     "nachname",
            "p.menge",   "p.brutto",   "db",    "s.vnr",   "p.liefertyp", "b.rechnr",
            "c.strasse", "c.ort",      "plz",   "c.land"};
    std::string where;
    // Has to run before the statement is put together, since it also fills where.
    std::vector<QVariant> binds = KarteiBinds(c, where);
    // Names and postcode come from sales_customers first and from suchkunden when that has none;
    // street, town and country only from the latter. An example for the figures: netto 95, ek 70,
    // preis 59.50, menge 2 and mwst 19 give a db of 26.32 percent, a gross profit of 25, and a
    // deviation of 95 - 119 / 1.19 = -5 from the regular price. nullif turns a netto of 0 into
    // NULL, so db is empty for it.
    QByteArray sql = "SELECT s.filiale, b.erledigt, coalesce(v.bez, ''), s.datum, "
                     "coalesce(k.vorname, c.vorname) AS vorname, coalesce(k.name, c.name) AS "
                     "nachname, p.menge, p.brutto, round(100.0 * (p.netto - p.ek) / "
                     "nullif(p.netto, 0), 2) AS db, s.vnr, p.liefertyp, b.rechnr, c.strasse, "
                     "c.ort, coalesce(c.plz, k.plz) AS plz, c.land, p.netto, round(p.netto - "
                     "p.preis * p.menge / (1 + p.mwst / 100.0), 2), round(p.netto - p.ek, 2), "
                     "s.kundnr, a.fabrikat, a.artbez" KARTEI_FROM_WHERE
                     + QByteArray::fromStdString(where);
    // Position numbers settle ties, so rows with the same sort value keep the same order from one
    // call to the next.
    sql += OrderBy(c, keys, "s.posnr");
    // Matches the SELECT by position. The net amounts, the customer number and the article's names
    // at the end have no sort key of their own.
    c.SetTable("", MakeTable({{"filiale", Int},      {"erledigt", Int},  {"art", Text},
                              {"vdatum", DateTime},  {"vorname", Text},  {"nachname", Text},
                              {"menge", Float},      {"brutto", Float},  {"db", Float},
                              {"vnr", Int},          {"lieferart", Int}, {"rechnr", Int},
                              {"strasse", Text},     {"ort", Text},      {"plz", Text},
                              {"land", Text},        {"netto", Float},   {"nabw", Float},
                              {"erohertrag", Float}, {"kundnr", Int},    {"fabrikat", Text},
                              {"artbez", Text}},
                             c.Db().Query(sql, binds)));
}

// The located customers among the buyers of the article in the period, one row each.
void KundenGeoPosition(ServerCall &c)
{
    std::string where;
    // Same article, firms, branches, period and filter as KarteiOB, so for equal input the map
    // shows buyers out of the positions that list shows.
    std::vector<QVariant> binds = KarteiBinds(c, where);
    // The customers are joined with a LEFT JOIN, so a position without a row in sales_customers
    // has NULL coordinates and falls out through the two conditions. GROUP BY reduces a customer
    // with several purchases to one row. The conditions go behind the filter's clauses and the
    // grouping behind both, because SQL demands that order.
    c.SetTable("", MakeTable({{"vorname", Text},
                              {"name", Text},
                              {"latitude", Float},
                              {"longitude", Float},
                              {"kundnr", Int}},
                             c.Db().Query(
                                     "SELECT k.vorname, k.name, k.latitude, k.longitude, "
                                     "k.kundnr" KARTEI_FROM_WHERE
                                             + QByteArray::fromStdString(where)
                                             + " AND k.latitude IS NOT NULL AND k.longitude IS NOT "
                                               "NULL GROUP BY k.kundnr ORDER BY k.kundnr",
                                     binds)));
}

// ---- serial numbers ----------------------------------------------------------------------------

// New serial numbers in the article's pattern that are neither on stock nor among those the
// caller has already entered. Nothing is reserved: the numbers become real when a booking
// stores them. Only a user with the purchase form's right to generate serials may ask, the same
// right the client asks before it offers the button.
void GenerateSerialNumbers(ServerCall &c)
{
    // The right is checked first, before the article or the quantity is looked at. Hiding the
    // button in the client is not enough, as the method can also be called without it. A missing
    // right is raised as a Refusal and not as a ServerError, unlike the bad quantity below.
    if (!c.Db().QueryOne("SELECT 1 FROM formrechte WHERE usernr = ? AND module = 'TEinkaufZugF' "
                         "AND key = 'ASerNrGen'",
                         {c.GetSession().userNr}))
        throw Support::Refusal(QStringLiteral("Keine Berechtigung zum Generieren von "
                                              "Seriennummern."));
    const qint64 artnr = c.Int("artnr");
    const qint64 menge = c.Int("menge");
    RequireArtikel(c, artnr);
    // The upper bound limits the work and the size of the answer for one call. Zero is allowed and
    // yields an empty list, since the loop below then does not run.
    if (menge < 0 || menge > 1000)
        throw ServerError(500, QStringLiteral("Ungültige Anzahl Seriennummern: %1").arg(menge));
    // Collects the numbers that must not be handed out again, from two sources: what the caller
    // has entered but not yet booked, and what is stored. A set is used because each candidate is
    // looked up in it.
    QSet<QString> taken;
    // If neither list form is present, the array is empty and only the stored numbers are
    // excluded.
    const QJsonObject list = Fields(c, "serials");
    // The older list form carries the items in "FItems".
    const QJsonArray entered = list.contains(QStringLiteral("FItems"))
                                       ? list.value(QStringLiteral("FItems")).toArray()
                                       : list.value(QStringLiteral("FListHelper")).toArray();
    for (const QJsonValue v : entered)
        taken.insert(v.toString());
    // Takes in each number stored for this article, whatever else its row says, so a number is not
    // given out a second time for the same article.
    for (const auto &row : c.Db().Query("SELECT sernr FROM sernr WHERE artnr = ?", {artnr}))
        taken.insert(row[0].toString());
    std::vector<QByteArray> out;
    // Counts upwards from 1 and fills gaps. For article 4711 with SN4711-1 and SN4711-3 taken and
    // a menge of 2, the result is SN4711-2 and SN4711-4. The loop ends because taken is finite: at
    // the latest after as many tries as there are taken numbers plus menge. Two calls without a
    // booking in between return the same numbers.
    for (qint64 n = 1; qint64(out.size()) < menge; ++n) {
        const QString candidate = QStringLiteral("SN%1-%2").arg(artnr).arg(n);
        if (!taken.contains(candidate))
            out.push_back(ContractOut::Str(candidate));
    }
    ContractOut json;
    // The numbers go out as a typed string array of the client's contract, not as a bare JSON
    // list.
    c.SetJson("", json.Values("BaseDSSharedU.TStringArray", out));
}

// ---- texts, pictures, web shops, documents ---------------------------------------------------

void ArtikelTexte(ServerCall &c)
{
    // Fills five separate outputs and has no return value. The tables are set even when they are
    // empty, so an unknown article simply yields empty texts.
    const qint64 artnr = c.Int("artnr");
    SetRows(c, "langtexte", {{"lknr", Int}, {"langtexthtml", Text}},
            "SELECT lknr, text FROM artikel_langtexte WHERE artnr = ? ORDER BY lknr", {artnr});
    SetRows(c, "marketingtexte", {{"text", Text}, {"kurztext", Text}},
            "SELECT langtext, kurztext FROM marketingtexte WHERE artnr = ?", {artnr});
    // The picture numbers are cast to text because the contract declares imageid as text.
    SetRows(c, "marketingtextebilder", {{"imageid", Text}},
            "SELECT CAST(bildnr AS TEXT) FROM artikelbilder WHERE artnr = ? ORDER BY bildnr",
            {artnr});
    // The HTML text holds no pictures of its own.
    c.SetTable("langtexthtmlbilder", MakeTable({{"imageid", Text}}, {}));

    // The standard text as a small page, the technical text as a list below it.
    QString html;
    // Needed for the heading, and also tells whether the article exists at all.
    const auto head = c.Db().QueryOne("SELECT artbez FROM artikel WHERE artnr = ?", {artnr});
    // Only the texts with lknr 1 and 3 go into the page, while the table langtexte above holds all
    // of them. The sort order puts the standard text before the technical one.
    const auto texts = c.Db().Query(
            "SELECT lknr, text FROM artikel_langtexte WHERE artnr = ? AND lknr IN (1, 3) "
            "ORDER BY lknr",
            {artnr});
    // Without the article, or without at least one of the two texts, no heading is written and the
    // output stays an empty string.
    if (head && !texts.empty()) {
        // The article name is escaped, since characters such as < in it would otherwise be read as
        // markup.
        html = QStringLiteral("<h3>%1</h3>").arg(head->at(0).toString().toHtmlEscaped());
        for (const auto &t : texts) {
            const QString text = t[1].toString().toHtmlEscaped();
            if (t[0].toInt() == 1)
                html += QStringLiteral("<p>%1</p>").arg(text);
            else
                html += QStringLiteral("<ul><li>%1</li></ul>")
                                .arg(text.split(QStringLiteral("; "))
                                             .join(QStringLiteral("</li><li>")));
        }
    }
    c.Set("langtexthtml", html);
}

void ArtikelMarketingmedien(ServerCall &c)
{
    // The same pictures in the same order as marketingtextebilder in ArtikelTexte, here together
    // with their descriptions. The numbers are text here too, whereas ArtikelImages2 returns them
    // as integers.
    SetRows(c, "", {{"imageid", Text}, {"bezeichnung", Text}},
            "SELECT CAST(bildnr AS TEXT), bezeichnung FROM artikelbilder WHERE artnr = ? "
            "ORDER BY bildnr",
            {c.Int("artnr")});
}

// The picture list and a thumbnail of the first picture that fits into width x height, as
// Base64 PNG text; empty when the article has no picture that can be read.
void ArtikelImages2(ServerCall &c)
{
    // Both sizes are checked before any query runs. Since they are at most 2048, the later casts
    // to int cannot overflow.
    const qint64 width = c.Int("width"), height = c.Int("height");
    // A thumbnail, not a poster: the bound keeps a request from making the server draw a
    // picture of any size.
    if (width < 1 || height < 1 || width > 2048 || height > 2048)
        throw ServerError(500,
                          QStringLiteral("Ungültige Bildgröße %1 x %2").arg(width).arg(height));
    const qint64 artnr = c.Int("artnr");
    // The list is the return value and does not depend on the thumbnail: if the first picture
    // cannot be read, the list is still complete.
    SetRows(c, "", {{"image", Int}, {"dateiname", Text}, {"bezeichnung", Text}},
            "SELECT bildnr, dateiname, bezeichnung FROM artikelbilder WHERE artnr = ? ORDER BY "
            "bildnr",
            {artnr});
    QString img;
    // Uses the same sort order as the list, so the thumbnail belongs to the list's first row. Only
    // this one picture's data is loaded.
    const auto first = c.Db().QueryOne(
            "SELECT data FROM artikelbilder WHERE artnr = ? ORDER BY bildnr LIMIT 1", {artnr});
    QImage picture;
    // The data is stored as Base64 text and has to be decoded before QImage works out the format
    // from the bytes. The test for first must stand on the left, since there is no row to read
    // when the article has no pictures. If later pictures are readable but the first is not, img
    // stays empty; they are not tried.
    if (first && picture.loadFromData(QByteArray::fromBase64(first->at(0).toString().toLatin1()))) {
        // The PNG is written to memory. The buffer must be open for writing before save is called,
        // and the format is named explicitly because a buffer has no file name to derive it from.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The picture keeps its proportions, so usually only one side reaches the requested size:
        // 800 x 600 asked for at 200 x 200 becomes 200 x 150. A picture smaller than the box is
        // enlarged to it.
        picture.scaled(int(width), int(height), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(&buffer, "PNG");
        img = QString::fromLatin1(buffer.data().toBase64());
    }
    c.Set("img", img);
}

void ArtikelWebshopURL(ServerCall &c)
{
    // One row per shop that offers the article. The rows are not const because the address in the
    // third column is rewritten in place below.
    std::vector<Database::Row> rows = c.Db().Query(
            "SELECT s.name, s.shopnr, s.baseurl || w.artnr FROM webshop_artikel w "
            "JOIN webshops s ON s.shopnr = w.shopnr WHERE w.artnr = ? ORDER BY s.shopnr",
            {c.Int("artnr")});
    // The stored base address is passed through WebshopAddress together with the server's own
    // address, the same treatment as in WebshopArtikelURL, so both methods give one shop's article
    // the same address.
    for (Database::Row &row : rows)
        row[2] = WebshopAddress(row[2].toString(), c.ownAddress);
    // The rows are moved into the table, so they must not be used after this point.
    c.SetTable("", MakeTable({{"webshop", Text}, {"shopnr", Int}, {"URL", Text}}, std::move(rows)));
}

// Empty when the shop does not offer the article.
void WebshopArtikelURL(ServerCall &c)
{
    // Needs both the offer and the shop itself; if either row is missing there is no result.
    const auto row = c.Db().QueryOne(
            "SELECT s.baseurl || w.artnr FROM webshop_artikel w JOIN webshops s ON s.shopnr = "
            "w.shopnr WHERE w.artnr = ? AND w.shopnr = ?",
            {c.Int("artnr"), c.Int("shopnr")});
    c.Set("url", row ? WebshopAddress(row->at(0).toString(), c.ownAddress) : QString());
}

void EingebundeneDokumente(ServerCall &c)
{
    // Lists the documents without their contents; filen is the length of the data column as it is
    // stored. The outer join keeps a document whose category does not exist, and Extensions is
    // then NULL.
    SetRows(c, "",
            {{"nr", Int},
             {"filen", Int},
             {"dateiname", Text},
             {"bezeichnung", Text},
             {"info", Text},
             {"katnr", Int},
             {"Extensions", Text}},
            "SELECT d.nr, length(d.data), d.dateiname, d.bezeichnung, d.info, d.katnr, "
            "k.extensions FROM artikel_dokumente d LEFT JOIN dateikategorien k ON k.katnr = "
            "d.katnr WHERE d.artnr = ? ORDER BY d.nr",
            {c.Int("artnr")});
}

// ---- properties and the product comparison ---------------------------------------------------

constexpr const char *kTreeUnit = "PropertyTreeDSSharedU.";

// Puts the unit name in front of a type name: THierarchieDS becomes
// PropertyTreeDSSharedU.THierarchieDS. The client's contract names types in this full form.
QByteArray TreeType(const char *name)
{
    return QByteArray(kTreeUnit) + name;
}

// A property value as the screens show it: German numbers and dates, "Ja"/"Nein".
QString ShownValue(const QString &kind, const QString &value)
{
    // Values of all kinds are stored as text, and kind decides how the text is read. As a float,
    // 2.5 is shown as 2,5; as a date, 45000 is shown as 15.03.2023. Fifteen significant digits
    // keep the noise of binary fractions out of the display. An unknown kind is returned
    // unchanged, like plain text.
    const QLocale german(QLocale::German, QLocale::Germany);
    if (kind == QLatin1String("bool"))
        return value.toInt() ? QStringLiteral("Ja") : QStringLiteral("Nein");
    if (kind == QLatin1String("float"))
        return german.toString(value.toDouble(), 'g', 15);
    if (kind == QLatin1String("date"))
        return kDayZero.addDays(qint64(value.toDouble())).toString(QStringLiteral("dd.MM.yyyy"));
    return value;
}

// The typed value object of the property tree.
QByteArray ValueObject(ContractOut &json, const QString &kind, const QString &value)
{
    // For a boolean, strvalue is True or False, not the Ja or Nein of ShownValue, so the two
    // functions must not be merged for this kind.
    if (kind == QLatin1String("bool"))
        return json.Object(
                TreeType("TPropertyValueBooleanDS"),
                {{"value", ContractOut::Boolean(value.toInt() != 0)},
                 {"strvalue", ContractOut::Str(value.toInt() ? QStringLiteral("True")
                                                             : QStringLiteral("False"))}});
    // Numbers and dates share this branch because both are stored as a number. value carries it
    // raw, for a date the day number, and strvalue carries the German display form.
    if (kind == QLatin1String("float") || kind == QLatin1String("date"))
        return json.Object(TreeType(kind == QLatin1String("float") ? "TPropertyValueFloatDS"
                                                                   : "TPropertyValueDateTimeDS"),
                           {{"value", ContractOut::Num(value.toDouble())},
                            {"strvalue", ContractOut::Str(ShownValue(kind, value))}});
    // Whatever is neither bool, float nor date is treated as text, and such an object has no
    // separate value field.
    return json.Object(TreeType("TPropertyValueStringDS"), {{"strvalue", ContractOut::Str(value)}});
}

// The article's properties under one heading per category; a property of a section sits under
// a heading of the section's name inside its category, and a property stored empty has no
// value. No object for an unknown article or one without properties.
void Eigenschaften(ServerCall &c)
{
    // The sort order is what makes the grouping below work: it relies on rows of one category, and
    // within it of one section, standing next to each other. A property without a section gets an
    // empty section name, which sorts first, so these properties come before the sections in their
    // category.
    const auto rows = c.Db().Query(
            "SELECT k.name, e.name, e.wertart, w.wert, COALESCE(s.name, '') FROM "
            "artikel_eigenschaften w JOIN eigenschaften e ON e.eigenschaftnr = w.eigenschaftnr "
            "JOIN eigenschaft_kategorien k ON k.katnr = e.katnr LEFT JOIN eigenschaft_abschnitte "
            "s ON s.eigenschaftnr = e.eigenschaftnr WHERE w.artnr = ? "
            "ORDER BY k.katnr, COALESCE(s.name, ''), e.eigenschaftnr",
            {c.Int("artnr")});
    // The client receives a JSON null here and not a tree without headings.
    if (rows.empty()) {
        c.SetJson("", "null");
        return;
    }
    ContractOut json;
    const QByteArray nodeList = "BaseDSSharedU.TRObjArray<PropertyTreeDSSharedU.TPropertyNodeDS>";
    // Builds the node of a single property. An empty or NULL value gives a propertyvalue of null;
    // without this test, an empty number would go out as 0 and an empty boolean as False. A leaf
    // has no children, so nodes is null.
    auto leaf = [&](const Database::Row &row) {
        const QString value = row[3].toString();
        return json.Object(
                TreeType("TPropertyNodeDS"),
                {{"propertyvalue", value.isEmpty() ? QByteArray("null")
                                                   : ValueObject(json, row[2].toString(), value)},
                 {"name", ContractOut::Str(row[1].toString())},
                 {"nodes", "null"}});
    };
    std::vector<QByteArray> headings;
    // The loop header does not advance i; the loops inside do. Take four rows: Maße without a
    // section, Maße with section Korpus twice, Farbe without a section. The first pass takes row 0
    // as a leaf and rows 1 and 2 as one node Korpus, leaving i at 3; the second pass takes row 3
    // under Farbe. Each pass uses up at least one row, so the loop ends.
    for (size_t i = 0; i < rows.size();) {
        const QString category = rows[i][0].toString();
        std::vector<QByteArray> nodes;
        while (i < rows.size() && rows[i][0].toString() == category) {
            const QString section = rows[i][4].toString();
            // A property without a section hangs directly under the category heading.
            if (section.isEmpty()) {
                nodes.push_back(leaf(rows[i++]));
                continue;
            }
            std::vector<QByteArray> inner;
            // The category is tested again along with the section, so a section of the same name
            // in the next category starts a node of its own.
            for (; i < rows.size() && rows[i][0].toString() == category
                   && rows[i][4].toString() == section;
                 ++i)
                inner.push_back(leaf(rows[i]));
            // A section is the opposite of a leaf: it has children and no value, and it is told
            // apart from a property only by that.
            nodes.push_back(json.Object(TreeType("TPropertyNodeDS"),
                                        {{"propertyvalue", "null"},
                                         {"name", ContractOut::Str(section)},
                                         {"nodes", json.Values(nodeList, inner)}}));
        }
        // A category uses a different type from the nodes below it, one with just a name and its
        // children.
        headings.push_back(
                json.Object(TreeType("THierarchieDS"), {{"name", ContractOut::Str(category)},
                                                        {"nodes", json.Values(nodeList, nodes)}}));
    }
    c.SetJson("", json.Values(TreeType("TPropertyTreeDS"), headings));
}

// The properties of the given articles side by side: the categories and properties any of them
// has, and per article its data and values. No object when none of the articles is known.
void ProductCompare(ServerCall &c)
{
    // The list is kept as JSON text, because two queries below bind it and let json_each take it
    // apart.
    const QByteArray artnrs = IntListJson(c, "artnrs");
    // Sorting by the position in the JSON list keeps the articles in the order the caller gave.
    // Unknown numbers drop out in the join, and a number given twice appears twice. The price
    // follows the default list of the session's branch, then list 1 if the branch is unknown, and
    // the article's own price if the list has no entry. Missing texts become empty strings.
    const auto products = c.Db().Query(
            "SELECT a.artnr, a.fabrikat, a.artbez, COALESCE(a.farbe, ''), COALESCE((SELECT "
            "CAST(min(b.bildnr) AS TEXT) FROM artikelbilder b WHERE b.artnr = a.artnr), ''), "
            "COALESCE(a.langtext, ''), COALESCE(p.brutto, a.brutto) FROM json_each(?1) j "
            "JOIN artikel a ON a.artnr = j.value LEFT JOIN filialen f ON f.filiale = ?2 "
            "LEFT JOIN artikelpreis p ON p.artnr = a.artnr AND p.listennr = "
            "COALESCE(f.defpreisliste, 1) ORDER BY j.key",
            {artnrs, c.GetSession().filiale});
    if (products.empty()) {
        c.SetJson("", "null");
        return;
    }
    ContractOut json;
    // DISTINCT is needed because articles being compared often share a property, which would
    // otherwise be listed once per article. Sorting by katnr first keeps the rows of a category
    // together for the loop below.
    const auto properties = c.Db().Query(
            "SELECT DISTINCT k.katnr, k.name, e.eigenschaftnr, e.name FROM artikel_eigenschaften w "
            "JOIN eigenschaften e ON e.eigenschaftnr = w.eigenschaftnr "
            "JOIN eigenschaft_kategorien k ON k.katnr = e.katnr "
            "WHERE w.artnr IN (SELECT value FROM json_each(?)) ORDER BY k.katnr, e.eigenschaftnr",
            {artnrs});
    std::vector<QByteArray> categories;
    // As in Eigenschaften, the inner loop moves i forward. It always takes at least the row from
    // which katnr was just read, so the outer loop cannot stall.
    for (size_t i = 0; i < properties.size();) {
        const int katnr = properties[i][0].toInt();
        const QString name = properties[i][1].toString();
        std::vector<QByteArray> items;
        // A property is sent as an array of number and name. The reader goes by position, so the
        // order of the two is part of the contract.
        for (; i < properties.size() && properties[i][0].toInt() == katnr; ++i)
            items.push_back(ContractOut::Array({QByteArray::number(properties[i][2].toInt()),
                                                ContractOut::Str(properties[i][3].toString())}));
        categories.push_back(json.Object(
                TreeType("TPropertyCategoryDS"),
                {{"id", QByteArray::number(katnr)},
                 {"name", ContractOut::Str(name)},
                 {"properties",
                  json.ListHelper("System.Generics.Collections.TList<PropertyTreeDSSharedU."
                                  "TPropertyDS>",
                                  items)}}));
    }
    std::vector<QByteArray> infos;
    for (const auto &p : products) {
        std::vector<QByteArray> values;
        // One query per article. Each value goes out with its property number, which is how it is
        // matched to the rows of the category list; an article lacking a property simply has no
        // entry for it, so positions alone must not be compared.
        for (const auto &v : c.Db().Query(
                     "SELECT e.eigenschaftnr, e.wertart, w.wert FROM artikel_eigenschaften w "
                     "JOIN eigenschaften e ON e.eigenschaftnr = w.eigenschaftnr WHERE w.artnr = ? "
                     "ORDER BY e.katnr, e.eigenschaftnr",
                     {p[0]}))
            values.push_back(ContractOut::Array(
                    {QByteArray::number(v[0].toInt()),
                     ContractOut::Str(ShownValue(v[1].toString(), v[2].toString()))}));
        // Field values follow the columns of the products query by index, so a change to that
        // SELECT has to be carried over here. imageid is an empty string when the article has no
        // picture.
        infos.push_back(json.Object(
                TreeType("TProductInfoDS"),
                {{"artnr", QByteArray::number(p[0].toInt())},
                 {"fabrikat", ContractOut::Str(p[1].toString())},
                 {"artbez", ContractOut::Str(p[2].toString())},
                 {"color", ContractOut::Str(p[3].toString())},
                 {"imageid", ContractOut::Str(p[4].toString())},
                 {"description", ContractOut::Str(p[5].toString())},
                 {"brutto", ContractOut::Num(p[6].toDouble())},
                 {"propertyValues",
                  json.ListHelper("System.Generics.Collections.TList<PropertyTreeDSSharedU."
                                  "TPropertyValue2DS>",
                                  values)}}));
    }
    // Two lists side by side: the categories describe the lines of the comparison, the product
    // infos its columns.
    c.SetJson("", json.Object(TreeType("TProductCompareDS"),
                              {{"propertyCategories",
                                json.ListHelper("System.Generics.Collections.TObjectList<"
                                                "PropertyTreeDSSharedU.TPropertyCategoryDS>",
                                                categories)},
                               {"productInfos",
                                json.ListHelper("System.Generics.Collections.TObjectList<"
                                                "PropertyTreeDSSharedU.TProductInfoDS>",
                                                infos)}}));
}

// ---- purchase advisor ------------------------------------------------------------------------

const char *AdvisorKind(int typ)
{
    // Type 1 is the percent advisor, and any other value counts as absolute. Kaufberater makes the
    // same distinction with its own test, so a new type has to be added in both places.
    return typ == 1 ? "kbtPercent" : "kbtAbsolute";
}

void KaufberaterList(ServerCall &c)
{
    std::vector<QByteArray> advisors;
    // The subquery counts the articles of the advisor's group. This is the number available before
    // any question is answered.
    for (const auto &b : c.Db().Query(
                 "SELECT b.beraternr, b.name, b.info, b.typ, b.gruppennr, (SELECT count(*) FROM "
                 "artikel a WHERE a.gruppe = b.gruppennr) FROM kaufberater b ORDER BY "
                 "b.beraternr")) {
        std::vector<QByteArray> steps;
        // Steps are listed by prio and then by number, the same order in which Kaufberater looks
        // for the next question. The last two fields are sent as an empty string and 0.
        for (const auto &s : c.Db().Query("SELECT schrittnr, name, prio FROM kaufberater_schritte "
                                          "WHERE beraternr = ? ORDER BY prio, schrittnr",
                                          {b[0]}))
            steps.push_back(ContractOut::Array(
                    {QByteArray::number(s[0].toInt()), ContractOut::Str(s[1].toString()),
                     QByteArray::number(s[2].toInt()), ContractOut::Str(QString()), "0"}));
        const QByteArray count = QByteArray::number(b[5].toInt());
        // A list of groups with a single entry, the pair of group number and article count; hence
        // the two nested arrays.
        const QByteArray group = ContractOut::Array(
                {ContractOut::Array({QByteArray::number(b[4].toInt()), count})});
        // The advisor goes out as an array without field names, so the reader depends on the
        // position of each entry. The three empty lists must stay, or the group and the steps
        // would move forward. The article count appears twice, here and within the group.
        advisors.push_back(ContractOut::Array(
                {QByteArray::number(b[0].toInt()), ContractOut::Str(b[1].toString()),
                 ContractOut::Str(b[2].toString()), count,
                 ContractOut::Str(QString::fromLatin1(AdvisorKind(b[3].toInt()))), "[]", "[]", "[]",
                 group, ContractOut::Array(steps)}));
    }
    ContractOut json;
    c.SetJson("", json.Object("ArtikelDSSharedU.TKaufberaterListWrapper",
                              {{"KaufberaterList", ContractOut::Array(advisors)}}));
}

// One step of an advisor. The articles of the advisor's group are narrowed by the route: an
// article fits a step when one of the chosen answers stands for it. An absolute advisor keeps the
// articles that fit every answered step (rating 100), a percent advisor those that fit at least
// one, rated by the share of steps they fit. The next step is the first of the plan not yet
// answered; with none left the advice is complete (the advisor's finishing result, not 0) and
// there is no next step.
void Kaufberater(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    // typ selects the way of rating, gruppennr the articles, and ergebnis is the number returned
    // when the advice is complete.
    const auto advisor = c.Db().QueryOne(
            "SELECT typ, gruppennr, ergebnis FROM kaufberater WHERE beraternr = ?", {nr});
    if (!advisor)
        throw ServerError(500, QStringLiteral("Kaufberater %1 existiert nicht").arg(nr));
    const bool percent = advisor->at(0).toInt() == 1;

    // The route: step -> chosen answers. Answers of another step or advisor are refused.
    const QJsonObject list = Fields(c, "route")
                                     .value(QStringLiteral("Antworts"))
                                     .toObject()
                                     .value(QStringLiteral("fields"))
                                     .toObject();
    // The route is read in either list form, as in GenerateSerialNumbers. If it is missing, the
    // array is empty and the advice starts from the beginning with the whole group.
    const QJsonArray route = list.contains(QStringLiteral("FItems"))
                                     ? list.value(QStringLiteral("FItems")).toArray()
                                     : list.value(QStringLiteral("FListHelper")).toArray();
    // A set per step, so an answer sent twice counts once, and several entries for the same step
    // are merged.
    std::map<int, std::set<int>> chosen;
    for (const QJsonValue entry : route) {
        const QJsonArray a = entry.toArray();
        // An entry consists of the step number followed by the array of chosen answer ids.
        const int schritt = a.at(0).toInt();
        for (const QJsonValue id : a.at(1).toArray()) {
            // The answer must match both the advisor and the step. An id from elsewhere would
            // otherwise be counted as an answered step that few or no articles can fit.
            if (!c.Db().QueryOne("SELECT 1 FROM kaufberater_antworten WHERE antwortid = ? AND "
                                 "beraternr = ? AND schrittnr = ?",
                                 {id.toInt(), nr, schritt}))
                throw ServerError(500, QStringLiteral("Antwort %1 gehört nicht zu Schritt %2")
                                               .arg(id.toInt())
                                               .arg(schritt));
            // The step is entered only together with an answer. A step sent with an empty list of
            // answers therefore stays unanswered, does not count in the rating, and is asked
            // again.
            chosen[schritt].insert(id.toInt());
        }
    }

    // Which answers stand for which article of the group.
    std::map<int, std::set<int>> answersOf;
    // The bare access creates an empty set for each article of the group. This keeps articles that
    // no answer stands for in the result as long as no step has been answered.
    for (const auto &a : c.Db().Query("SELECT artnr FROM artikel WHERE gruppe = ? ORDER BY "
                                      "artnr",
                                      {advisor->at(1)}))
        answersOf[a[0].toInt()];
    // Adds the answers that stand for each article, over all steps of this advisor at once; rate
    // picks out the ones belonging to the route.
    for (const auto &r : c.Db().Query(
                 "SELECT x.artnr, x.antwortid FROM kaufberater_antwort_artikel x "
                 "JOIN kaufberater_antworten k ON k.antwortid = x.antwortid WHERE k.beraternr = ?",
                 {nr}))
        answersOf[r[0].toInt()].insert(r[1].toInt());

    // Rates the articles under a route; only those that remain.
    const auto rate = [&](const std::map<int, std::set<int>> &steps) {
        // Takes the route as a parameter and does not use chosen directly, because it is also
        // called for trial routes with one more answer.
        std::vector<std::pair<int, double>> out;
        for (const auto &[artnr, answers] : answersOf) {
            int fits = 0;
            // A step adds 1 at most, however many of its chosen answers fit: answers within a step
            // are alternatives. The capture with an initializer is needed because C++17 does not
            // let a lambda capture a structured binding by name.
            for (const auto &[schritt, ids] : steps)
                fits += std::any_of(ids.begin(), ids.end(),
                                    [&answers = answers](int id) { return answers.count(id) > 0; });
            // With three steps of which an article fits two, an absolute advisor drops it, while a
            // percent advisor keeps it with a rating of 67. With no step answered, all articles
            // stay at 100; this case is tested first and also avoids dividing by zero.
            const int total = int(steps.size());
            if (total == 0 || (percent ? fits > 0 : fits == total))
                out.emplace_back(artnr, total == 0 ? 100.0 : std::round(100.0 * fits / total));
        }
        // Best rating first. The map delivers the articles by ascending number and the stable sort
        // preserves that, so articles with equal ratings stay in number order.
        std::stable_sort(out.begin(), out.end(),
                         [](const auto &a, const auto &b) { return a.second > b.second; });
        return out;
    };
    // Turns the rated articles into pairs of article number and rating, used for the current list
    // as well as for the list of each answer.
    const auto ratings = [](const std::vector<std::pair<int, double>> &rated) {
        std::vector<QByteArray> out;
        for (const auto &[artnr, rating] : rated)
            out.push_back(
                    ContractOut::Array({QByteArray::number(artnr), ContractOut::Num(rating)}));
        return ContractOut::Array(out);
    };

    // The articles left under the answers given so far. They are sent before the next step is
    // looked for, so artikellist is also filled when the advice is complete.
    const auto remaining = rate(chosen);
    ContractOut json;
    c.SetJson("artikellist",
              json.Object("ArtikelDSSharedU.TArtikelRatingWrapper", {{"val", ratings(remaining)}}));

    std::optional<Database::Row> next;
    // Runs through the plan in order and stops at the first step missing from chosen. The answered
    // steps need not be a closed run: if an earlier step was left out, it is the one asked next.
    for (const auto &s : c.Db().Query("SELECT schrittnr, frage, info, typ FROM "
                                      "kaufberater_schritte WHERE beraternr = ? ORDER BY prio, "
                                      "schrittnr",
                                      {nr}))
        if (!chosen.count(s[0].toInt())) {
            next = s;
            break;
        }
    // Every step of the plan is answered, which also holds for an advisor without steps. The
    // return value is the advisor's own result number, and nextstep must be set to null
    // explicitly.
    if (!next) {
        c.SetJson("nextstep", "null");
        c.Set("", advisor->at(2).toInt());
        return;
    }
    const int schritt = next->at(0).toInt();
    std::vector<QByteArray> answers;
    // Each answer is tried out in advance, so the client can show how many articles it would leave
    // without a further call.
    for (const auto &a : c.Db().Query("SELECT antwortid, antwort, info, imageid FROM "
                                      "kaufberater_antworten "
                                      "WHERE beraternr = ? AND schrittnr = ? ORDER BY antwortid",
                                      {nr, schritt})) {
        // The articles left should the user also choose this answer.
        auto with = chosen;
        // Sets the step to this single answer on a copy, so the trials do not affect each other.
        // An absolute advisor can only lose articles this way. A percent advisor can gain some
        // once steps have been answered, namely articles that fit only this new answer.
        with[schritt] = {a[0].toInt()};
        const auto rated = rate(with);
        // Again an array read by position: id, text, info, picture, a fixed 0, the number of
        // articles left, their ratings, and a fixed false.
        answers.push_back(ContractOut::Array(
                {QByteArray::number(a[0].toInt()), ContractOut::Str(a[1].toString()),
                 ContractOut::Str(a[2].toString()), ContractOut::Str(a[3].toString()), "0",
                 QByteArray::number(qint64(rated.size())), ratings(rated), "false"}));
    }
    // A step of typ 1 is shown with checkboxes, where several answers can be chosen, and any other
    // with radio buttons. The count and ratings here are those before this step is answered, in
    // contrast to the ones inside each answer.
    const QByteArray step = ContractOut::Array(
            {QByteArray::number(schritt), ContractOut::Str(next->at(1).toString()),
             ContractOut::Str(next->at(2).toString()),
             ContractOut::Str(next->at(3).toInt() == 1 ? QStringLiteral("katCheckboxes")
                                                       : QStringLiteral("katRadiobuttons")),
             ContractOut::Str(QStringLiteral("kltVertical")),
             QByteArray::number(qint64(remaining.size())), ratings(remaining),
             ContractOut::Array(answers)});
    c.SetJson("nextstep", json.Object("ArtikelDSSharedU.TKaufberaterSchrittWrapper",
                                      {{"KaufberaterSchritt", step}}));
    // Zero tells the caller that the advice goes on and nextstep holds a question.
    c.Set("", 0);
}

} // namespace

// Makes the handlers above callable under the class name TArtikelMethodsDM. Names, directions and
// types of the parameters form the contract with the client, and the handlers fetch their values
// by these same names, so renaming a parameter means changing both places. An empty name stands
// for the return value.
void RegisterArtikelMethods2(MethodRegistry &r)
{
    const char *cls = "TArtikelMethodsDM";
    // Spares the entries the class name and the access level: each method added here requires
    // Access::User. The parameter list and handler are moved on to the registry.
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("VerbundeneArtikel", {{"aartnr", In, Int}, {"afiliale", In, Int}, {"atyp", In, Int}, {"nurverfuegbar", In, Bool}, {"", Ret, Table}}, VerbundeneArtikel);
    add("Lieferungen", {{"aartarray", In, Json}, {"afiliale", In, Int}, {"", Ret, Table}}, Lieferungen);
    add("ProductCompare", {{"artnrs", In, Json}, {"", Ret, Json}}, ProductCompare);
    add("Eigenschaften", {{"artnr", In, Int}, {"", Ret, Json}}, Eigenschaften);
    add("ArtikelMonatsVKMengen", {{"artnr", In, Int}, {"filiale", In, Int}, {"datum", In, DateTime}, {"", Ret, Table}}, ArtikelMonatsVKMengen);
    add("Datenpool", {{"artnr", In, Int}, {"", Ret, Table}}, Datenpool);
    add("TivomarkMarktpreise", {{"artnr", In, Int}, {"ShowOwnPricelist", In, Bool}, {"ShowKORVANIS", In, Bool}, {"ShowDefPricelist", In, Bool}, {"", Ret, Table}}, TivomarkMarktpreise);
    // Registered with the same access level as its neighbours; the additional right to generate
    // serials is checked by the handler itself.
    add("GenerateSerialNumbers", {{"artnr", In, Int}, {"menge", In, Int}, {"serials", In, Json}, {"", Ret, Json}}, GenerateSerialNumbers);
    add("ArtikelLieferanten", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelLieferanten);
    // moreresults is an output next to the returned page and tells the client whether to ask for
    // another one.
    add("BeschaffungNeu", {{"artnr", In, Int}, {"page", In, Int}, {"pagelength", In, Int}, {"firmen", In, Json}, {"filialen", In, Json}, {"von", In, DateTime}, {"bis", In, DateTime}, {"typen", In, Json}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"moreresults", Out, Bool}, {"", Ret, Table}}, BeschaffungNeu);
    add("KarteiOB", {{"artnr", In, Int}, {"firmen", In, Json}, {"filialen", In, Json}, {"filter", In, Json}, {"von", In, DateTime}, {"bis", In, DateTime}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"", Ret, Table}}, KarteiOB);
    // Takes the same parameters as KarteiOB except for the sorting, since the result has a fixed
    // order by customer number.
    add("KundenGeoPosition", {{"artnr", In, Int}, {"firmen", In, Json}, {"filialen", In, Json}, {"filter", In, Json}, {"von", In, DateTime}, {"bis", In, DateTime}, {"", Ret, Table}}, KundenGeoPosition);
    add("ArtikelTexte", {{"artnr", In, Int}, {"langtexte", Out, Table}, {"marketingtexte", Out, Table}, {"marketingtextebilder", Out, Table}, {"langtexthtmlbilder", Out, Table}, {"langtexthtml", Out, Text}}, ArtikelTexte);
    add("ArtikelMarketingmedien", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelMarketingmedien);
    add("ArtikelImages2", {{"artnr", In, Int}, {"width", In, Int}, {"height", In, Int}, {"img", Out, Text}, {"", Ret, Table}}, ArtikelImages2);
    add("ArtikelWebshopURL", {{"artnr", In, Int}, {"", Ret, Table}}, ArtikelWebshopURL);
    add("WebshopArtikelURL", {{"artnr", In, Int}, {"shopnr", In, Int}, {"url", Out, Text}}, WebshopArtikelURL);
    add("EingebundeneDokumente", {{"artnr", In, Int}, {"", Ret, Table}}, EingebundeneDokumente);
    add("KaufberaterList", {{"", Ret, Json}}, KaufberaterList);
    // Three results in one call: the return value says whether the advice is complete, nextstep
    // carries the question, and artikellist the articles that remain.
    add("Kaufberater", {{"nr", In, Int}, {"route", In, Json}, {"nextstep", Out, Json}, {"artikellist", Out, Json}, {"", Ret, Int}}, Kaufberater);
    // clang-format on
}
