#include "logistics/Kommission.h"

#include <limits>

namespace Lager {

namespace {

// The first candidate of the next travel command on one stretch of the route. The statement
// walks the places in route order (a CROSS JOIN keeps SQLite's loop order) and stops at the
// first stock that an open position can take, so its cost does not grow with the number of
// open positions. Every choice is a bound value.
//  ?1 type, ?2 run, ?3 group id, ?4 group level, ?5 staff (JSON), ?6 excluded relocations
//  (JSON), ?7 pick-list run, ?8 pickup document, ?9 chosen position, ?10 and ?11 the stretch of
//  the route [from, to), ?12 a document stays on one pallet, ?13 only the run's own positions
//  (boxes), ?14 revenue branch, ?15 chosen article, ?16 priority, ?17 only orders already on
//  the pallet, ?18 only this box.
const char *const kNextSql
        = "SELECT p.kommposnr, p.artnr, p.menge - p.komm_menge, s.lagerbehaelternr, "
          "       pl.lagerplatznr, "
          "       (SELECT sum(x.menge) FROM lagerbestand x WHERE x.standort = pl.lagerplatznr "
          "        AND x.artnr = p.artnr "
          "        AND ifnull(x.lagerbehaelternr, 0) = ifnull(s.lagerbehaelternr, 0)) "
          "       - ifnull((SELECT sum(u.menge - u.gebucht) FROM lagerplatzumlagerung u "
          "           WHERE u.von_platz = pl.lagerplatznr AND u.artnr = p.artnr "
          "           AND u.status IN (0, 1) AND u.umlagerungtyp NOT IN (0, 7) "
          "           AND ifnull(u.lagerbehaelternr, 0) = ifnull(s.lagerbehaelternr, 0)), 0) "
          "         AS frei "
          "FROM lagerplaetze pl CROSS JOIN lagerbestand s CROSS JOIN kommpos p "
          "JOIN artikel a ON a.artnr = p.artnr "
          "LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
          "WHERE pl.wegfolge >= ?10 AND pl.wegfolge < ?11 AND pl.platzart IN (0, 1, 3) "
          "AND pl.sperrstatus = 0 AND s.standort = pl.lagerplatznr "
          "AND ifnull(b.kommpalette, 0) = 0 "
          "AND p.artnr = s.artnr AND p.typ = ?1 AND p.status = 0 AND p.prioritaet = ?16 "
          "AND p.freigegeben = 1 AND (p.sernr IS NULL OR s.sernr = p.sernr) "
          "AND (p.lknr IS NULL OR p.lknr = ?2) AND (?13 = 0 OR p.lknr = ?2) "
          "AND (?18 IS NULL OR p.lagerboxnr = ?18) "
          "AND NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung h WHERE h.kommposnr = p.kommposnr "
          "                AND h.status IN (0, 1)) "
          "AND (s.lagerbehaelternr IS NULL OR NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung h "
          "     WHERE h.lagerbehaelternr = s.lagerbehaelternr AND h.status IN (0, 1) "
          "     AND h.umlagerungtyp IN (0, 7))) "
          "AND p.kommposnr NOT IN (SELECT h.kommposnr FROM lagerplatzumlagerung h "
          "    WHERE h.lagerplatzumlagerungnr IN (SELECT value FROM json_each(?6)) "
          "    AND h.kommposnr IS NOT NULL) "
          "AND p.kommposnr NOT IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = 5) "
          "AND (?3 = -1 OR ?4 = -1 OR CASE ?4 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe "
          "     WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?3) "
          "AND (?5 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?5))) "
          // In a multi-branch run (a revenue branch set) the chosen branch is the revenue
          // branch; the boxes name the receiving ones.
          "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?2 AND x.art = 1) "
          "     OR CASE WHEN ?14 IS NULL THEN p.filiale ELSE p.erloesfiliale END "
          "        IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = 1)) "
          "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?2 AND x.art = 2) "
          "     OR p.versandtyp IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = "
          "2)) "
          "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?2 AND x.art = 3) "
          "     OR p.terminpersonal IN (SELECT wert FROM lagerkomm_auswahl "
          "                             WHERE lknr = ?2 AND art = 3)) "
          "AND ((?7 = 0 AND p.picklistenr IS NULL) OR (?7 = 1 AND p.picklistenr IN "
          "     (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = 4))) "
          "AND (?8 IS NULL OR p.belegnr = ?8) AND (?9 IS NULL OR p.kommposnr = ?9) "
          "AND (?14 IS NULL OR p.erloesfiliale = ?14) AND (?15 IS NULL OR p.artnr = ?15) "
          "AND (?1 <> 5 OR NOT EXISTS (SELECT 1 FROM lagerboxen x WHERE x.lknr = ?2) "
          "     OR p.filiale IN (SELECT filiale FROM lagerboxen WHERE lknr = ?2 AND voll = 0)) "
          // CASE, not OR: SQLite may evaluate the terms of an OR in any order, and these look
          // at every position of the order.
          "AND CASE WHEN ?12 = 0 THEN 1 ELSE NOT EXISTS (SELECT 1 FROM kommpos q "
          "     WHERE q.belegnr = p.belegnr AND q.lknr IS NOT NULL AND q.lknr <> ?2) END "
          "AND CASE WHEN ?17 = 0 THEN 1 ELSE EXISTS (SELECT 1 FROM kommpos q "
          "     WHERE q.belegnr = p.belegnr AND q.lknr = ?2 AND q.komm_menge > 0) END "
          "AND frei > 0 "
          "ORDER BY pl.wegfolge, pl.lagerplatznr, p.kommposnr "
          "LIMIT 1";

} // namespace

std::optional<Run> ActiveRun(Database &db, int arbplz)
{
    const auto r = db.QueryOne("SELECT lknr, typ, status, palette, ispickliste, ismultimepo, "
                               "erloesfiliale, belegnr FROM lagerkommissionierung "
                               "WHERE arbplz = ? AND status < 3",
                               {arbplz});
    if (!r)
        return std::nullopt;
    return Run{.lknr = r->at(0).toLongLong(),
               .typ = r->at(1).toInt(),
               .status = r->at(2).toInt(),
               .palette = OptOf(r->at(3)),
               .pickliste = r->at(4).toBool(),
               .multimepo = r->at(5).toBool(),
               .erloesfiliale = OptOf(r->at(6)),
               .belegnr = OptOf(r->at(7))};
}

namespace {

// Makes the candidate the workplace's travel command and the position the run's.
qint64 Claim(Database &db, int arbplz, const Run &run, const Row &best)
{
    const double menge = std::min(best[2].toDouble(), best[5].toDouble());
    const qint64 nr
            = db.Exec("INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, "
                      "lagerbehaelternr, von_platz, artnr, menge, kommposnr, lknr) "
                      "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?)",
                      {run.typ, arbplz, best[3], best[4], best[1], menge, best[0], run.lknr});
    db.Exec("UPDATE kommpos SET lknr = ? WHERE kommposnr = ?", {run.lknr, best[0]});
    return nr;
}

} // namespace

qint64 ClaimNext(Database &db, int arbplz, const Run &run, const Filter &f)
{
    qint64 weg = 0;
    if (f.latestPlatz)
        if (const auto p = db.QueryOne("SELECT wegfolge FROM lagerplaetze WHERE lagerplatznr = ?",
                                       {*f.latestPlatz}))
            weg = p->at(0).toLongLong();
    const bool oneDocument = run.typ == kMEPO || run.typ == kRuecksendung;
    const bool ownOnly = run.multimepo && run.typ == kMEPO;
    // Boxes are filled in the order the worker entered them.
    std::vector<QVariant> boxes;
    if (ownOnly)
        for (const Row &r : db.Query("SELECT lagerboxnr FROM lagerboxen WHERE lknr = ? AND "
                                     "voll = 0 ORDER BY reihenfolge",
                                     {run.lknr}))
            boxes.push_back(r[0]);
    else
        boxes.push_back(QVariant());
    constexpr qint64 kEnd = std::numeric_limits<qint64>::max();
    for (const QVariant &box : boxes) {
        for (int prio = 1; prio <= 3; ++prio) {
            if (!db.QueryOne("SELECT 1 FROM kommpos WHERE typ = ? AND status = 0 AND "
                             "freigegeben = 1 AND prioritaet = ? AND (lknr IS NULL OR lknr = ?) "
                             "LIMIT 1",
                             {run.typ, prio, run.lknr}))
                continue;
            // An order already on the pallet first, then any; each time on along the route
            // from the last place, then from its start.
            for (const bool onPallet : {true, false}) {
                if (onPallet && !oneDocument)
                    continue;
                for (const auto &[from, to] :
                     {std::pair<qint64, qint64>{weg, kEnd}, std::pair<qint64, qint64>{0, weg}}) {
                    if (from >= to)
                        continue;
                    const auto best = db.QueryOne(
                            kNextSql,
                            {run.typ, run.lknr, f.groupid, f.grouplev, IdListJson(f.personal),
                             IdListJson(f.exclude), run.pickliste, Opt(run.belegnr),
                             Opt(f.onlyPosition), from, to, oneDocument, ownOnly,
                             Opt(run.erloesfiliale), Opt(f.onlyArticle), prio, onPallet, box});
                    if (best)
                        return Claim(db, arbplz, run, *best);
                }
            }
        }
    }
    return 0;
}

bool WaitingForPicking(Database &db, qint64 artnr)
{
    return db
            .QueryOne("SELECT 1 FROM kommpos WHERE artnr = ? AND status = 0 AND freigegeben = 1 "
                      "AND lknr IS NULL LIMIT 1",
                      {artnr})
            .has_value();
}

} // namespace Lager
