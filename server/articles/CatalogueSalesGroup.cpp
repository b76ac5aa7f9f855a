/*
 * Turns the highest-numbered articles of the generated catalogue into one goods group and writes
 * paid invoices for them. Add sends two SQL batches through Exec. The first creates the group and
 * moves the articles, and the second builds the temporary table gruppe_verkauf, one row per sale,
 * from which invoice headers, positions and the yearly number counters are filled. The order
 * inside the second batch matters: the positions find their invoice by taking the highest rechnr
 * after the headers went in and subtracting the number of sales.
 */
#include "articles/CatalogueSalesGroup.h"

#include "core/ServerCore.h"

#include <QString>

#include <sqlite3.h>

#include <algorithm>

namespace CatalogueSalesGroup {

namespace {

// Runs a whole batch of statements separated by semicolons. SQLite stops at the first one that
// fails, and what ran before it stays in the open transaction, so the caller has to roll back when
// this throws.
void Exec(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The text belongs to SQLite, so it is copied into a QString before sqlite3_free and the
        // throw.
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw ServerError(
                500, QStringLiteral("Datenbankfehler (Katalog, Verkaufsgruppe): %1").arg(message));
    }
}

} // namespace

// Nothing here is random, so the same articles and sales days give the same invoices. Article
// 148001, for example, gets 1 + 148001 % 5 = 2 sales; the first has 1 + (148001 * 7 + 1) % 4 = 1
// piece and lies (148001 * 13 + 29) % 85 = 67 days before the newest sales day. Articles whose
// number ends in 9 get none.
void Add(sqlite3 *db, qint64 count)
{
    // 50000 articles give min(2000, 5000) = 2000, 5000 give 500, and fewer than ten give 0, which
    // leaves the catalogue without this group.
    const qint64 size = std::min(kArticles, count / 10);
    if (size < 1)
        return;
    const QByteArray gruppe = QByteArray::number(kGruppe);
    // Relies on article numbers running without gaps from 100001 to 100000 + count: with count
    // 50000 and size 2000 the first one moved is 148001.
    const QByteArray first = QByteArray::number(100000 + count - size + 1);
    // The group sits beside the over-ear headphones (or the first goods group of a tree without
    // them); the articles keep their make and model behind the group's name.
    Exec(db, "INSERT INTO gruppenstamm (level, id, parent, name) SELECT 3, " + gruppe
                     + ", untergruppe, 'True-Wireless-Kopfhörer' FROM gruppenpfad"
                       " ORDER BY gruppe = 1222 DESC, gruppe LIMIT 1;"
                       "UPDATE artikel SET artbez = 'True-Wireless-Kopfhörer'"
                       " || substr(artbez, 1 + length((SELECT g.name FROM gruppenstamm g"
                       " WHERE g.level = 3 AND g.id = artikel.gruppe))),"
                       " gruppe = p.gruppe, untergruppe = p.untergruppe,"
                       " obergruppe = p.obergruppe, gbereich = p.gbereich"
                       " FROM gruppenpfad p WHERE p.gruppe = "
                     + gruppe + " AND artikel.artnr >= " + first + ";");
    // One invoice of one position per sale, as the sample year has them: one to five sales
    // of one to four pieces per article on days spread over the last 85, in every branch.
    Exec(db,
         "CREATE TEMP TABLE gruppe_verkauf AS"
         " WITH RECURSIVE n(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM n WHERE j < 5),"
         " last AS (SELECT floor(max(b.redatzeit)) AS tag FROM belege b WHERE b.art IN (1, 2, 3)),"
         " f AS (SELECT filiale, firma, row_number() OVER (ORDER BY filiale) - 1 AS i,"
         " count(*) OVER () AS anzahl FROM filialen)"
         " SELECT row_number() OVER (ORDER BY a.artnr, n.j) AS nr, a.artnr, a.artbez,"
         " a.brutto AS preis, 1 + (a.artnr * 7 + n.j) % 4 AS menge, a.epreis,"
         " last.tag - (a.artnr * 13 + n.j * 29) % 85 + 0.5 AS datum, f.filiale, f.firma"
         " FROM artikel a JOIN n ON n.j <= 1 + a.artnr % 5"
         " JOIN f ON f.i = (a.artnr + n.j) % f.anzahl, last"
         " WHERE a.gruppe = "
                 + gruppe
                 + " AND a.artnr % 10 <> 9 AND last.tag IS NOT NULL;"
                   "INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale,"
                   " lager, firma, vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme,"
                   " erledigt, vatlist)"
                   " SELECT m.rechnr + v.nr, 1, 'R' || v.jahr || '-'"
                   " || printf('%05d', coalesce(bn.letzte, 0)"
                   " + row_number() OVER (PARTITION BY v.jahr ORDER BY v.nr)),"
                   " v.datum, v.datum, v.filiale, 1, v.firma, 1, v.brutto, v.netto,"
                   " v.netto - v.ek, v.ek, 1, v.brutto, 1,"
                   " json_array(json_array(19, round(v.brutto - v.netto, 2)))"
                   " FROM (SELECT nr, datum, filiale, firma, menge * preis AS brutto,"
                   " round(menge * preis / 1.19, 2) AS netto, menge * epreis AS ek,"
                   " CAST(strftime('%Y', datum + 2415018.5) AS INTEGER) AS jahr"
                   " FROM gruppe_verkauf) v"
                   " JOIN (SELECT coalesce(max(rechnr), 0) AS rechnr FROM belege) m"
                   " LEFT JOIN belegnummern bn ON bn.kurz = 'R' AND bn.jahr = v.jahr;"
                   "INSERT INTO belegpositionen (bpnr, rechnr, posnr, sort, artnr, text,"
                   " menge, preis, mwst, brutto, netto, ek, lieferart, liefertyp, filiale,"
                   " lager)"
                   " SELECT p.bpnr + v.nr, r.rechnr + v.nr, 1, 1, v.artnr, v.artbez, v.menge,"
                   " v.preis, 19, v.menge * v.preis, round(v.menge * v.preis / 1.19, 2),"
                   " v.menge * v.epreis, 1, 0, v.filiale, 1 FROM gruppe_verkauf v"
                   " JOIN (SELECT coalesce(max(bpnr), 0) AS bpnr FROM belegpositionen) p"
                   " JOIN (SELECT coalesce(max(rechnr), 0) - (SELECT count(*) FROM"
                   " gruppe_verkauf) AS rechnr FROM belege) r;"
                   "INSERT OR REPLACE INTO belegnummern (kurz, jahr, letzte)"
                   " SELECT 'R', CAST(substr(rechnr2, 2, 4) AS INTEGER),"
                   " max(CAST(substr(rechnr2, 7) AS INTEGER)) FROM belege"
                   " WHERE art = 1 AND rechnr2 GLOB 'R[0-9][0-9][0-9][0-9]-*'"
                   " GROUP BY substr(rechnr2, 2, 4);"
                   "DROP TABLE gruppe_verkauf;");
}

} // namespace CatalogueSalesGroup
