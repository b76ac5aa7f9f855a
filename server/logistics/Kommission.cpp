#include "logistics/Kommission.h"

namespace Lager {

namespace {

QVariant Opt(const std::optional<qint64> &v)
{
    return v ? QVariant(*v) : QVariant();
}

std::optional<qint64> OptOf(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// The candidates of the next travel command, best first. One statement with fixed text; every
// choice is a bound value.
//  ?1 type, ?2 run, ?3 group id, ?4 group level, ?5 staff (JSON), ?6 excluded relocations
//  (JSON), ?7 pick-list run, ?8 pickup document, ?9 chosen position, ?10 route position of the
//  last place (-1: none), ?11 a document stays on one pallet, ?12 only the run's own positions
//  (boxes), ?13 revenue branch, ?14 chosen article, ?15 priority.
const char *const kNextSql
        = "SELECT p.kommposnr, p.artnr, p.menge - p.komm_menge, s.lagerbehaelternr, "
          "       pl.lagerplatznr, "
          "       sum(s.menge) - ifnull((SELECT sum(u.menge - u.gebucht) "
          "           FROM lagerplatzumlagerung u WHERE u.status IN (0, 1) "
          "           AND u.umlagerungtyp NOT IN (0, 7) AND u.artnr = p.artnr "
          "           AND u.von_platz = pl.lagerplatznr "
          "           AND ifnull(u.lagerbehaelternr, 0) = ifnull(s.lagerbehaelternr, 0)), 0) "
          "         AS frei "
          "FROM kommpos p "
          "JOIN artikel a ON a.artnr = p.artnr "
          "JOIN lagerbestand s ON s.artnr = p.artnr AND (p.sernr IS NULL OR s.sernr = p.sernr) "
          "LEFT JOIN lagerbehaelter b ON b.lagerbehaelternr = s.lagerbehaelternr "
          "JOIN lagerplaetze pl ON pl.lagerplatznr = coalesce(s.lagerplatznr, b.lagerplatznr) "
          "WHERE p.typ = ?1 AND p.status = 0 AND p.freigegeben = 1 AND p.prioritaet = ?15 "
          "AND (p.lknr IS NULL OR p.lknr = ?2) AND (?12 = 0 OR p.lknr = ?2) "
          "AND pl.platzart IN (0, 1, 3) AND pl.sperrstatus = 0 AND ifnull(b.kommpalette, 0) = 0 "
          "AND NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung h WHERE h.kommposnr = p.kommposnr "
          "                AND h.status IN (0, 1)) "
          "AND NOT EXISTS (SELECT 1 FROM lagerplatzumlagerung h WHERE h.status IN (0, 1) "
          "                AND h.umlagerungtyp IN (0, 7) "
          "                AND h.lagerbehaelternr = s.lagerbehaelternr) "
          "AND p.kommposnr NOT IN (SELECT h.kommposnr FROM lagerplatzumlagerung h "
          "    WHERE h.lagerplatzumlagerungnr IN (SELECT value FROM json_each(?6)) "
          "    AND h.kommposnr IS NOT NULL) "
          "AND p.kommposnr NOT IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = 5) "
          "AND (?3 = -1 OR ?4 = -1 OR CASE ?4 WHEN 0 THEN a.gbereich WHEN 1 THEN a.obergruppe "
          "     WHEN 2 THEN a.untergruppe ELSE a.gruppe END = ?3) "
          "AND (?5 = '[]' OR p.terminpersonal IN (SELECT value FROM json_each(?5))) "
          "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?2 AND x.art = 1) "
          "     OR p.filiale IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = 1)) "
          "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?2 AND x.art = 2) "
          "     OR p.versandtyp IN (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = "
          "2)) "
          "AND (NOT EXISTS (SELECT 1 FROM lagerkomm_auswahl x WHERE x.lknr = ?2 AND x.art = 3) "
          "     OR p.terminpersonal IN (SELECT wert FROM lagerkomm_auswahl "
          "                             WHERE lknr = ?2 AND art = 3)) "
          "AND ((?7 = 0 AND p.picklistenr IS NULL) OR (?7 = 1 AND p.picklistenr IN "
          "     (SELECT wert FROM lagerkomm_auswahl WHERE lknr = ?2 AND art = 4))) "
          "AND (?8 IS NULL OR p.belegnr = ?8) AND (?9 IS NULL OR p.kommposnr = ?9) "
          "AND (?13 IS NULL OR p.erloesfiliale = ?13) AND (?14 IS NULL OR p.artnr = ?14) "
          "AND (?1 <> 5 OR NOT EXISTS (SELECT 1 FROM lagerboxen x WHERE x.lknr = ?2) "
          "     OR p.filiale IN (SELECT filiale FROM lagerboxen WHERE lknr = ?2 AND voll = 0)) "
          "AND (?11 = 0 OR NOT EXISTS (SELECT 1 FROM kommpos q WHERE q.belegnr = p.belegnr "
          "     AND q.lknr IS NOT NULL AND q.lknr <> ?2)) "
          "GROUP BY p.kommposnr, s.lagerbehaelternr, pl.lagerplatznr "
          "HAVING frei > 0 "
          "ORDER BY (SELECT reihenfolge FROM lagerboxen x WHERE x.lagerboxnr = p.lagerboxnr), "
          "  CASE WHEN ?11 = 1 AND EXISTS (SELECT 1 FROM kommpos q WHERE q.belegnr = p.belegnr "
          "       AND q.lknr = ?2 AND q.komm_menge > 0) THEN 0 ELSE 1 END, "
          "  pl.wegfolge < ?10, pl.wegfolge, p.kommposnr, s.lagerbehaelternr "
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

qint64 ClaimNext(Database &db, int arbplz, const Run &run, const Filter &f)
{
    qint64 weg = -1;
    if (f.latestPlatz)
        if (const auto p = db.QueryOne("SELECT wegfolge FROM lagerplaetze WHERE lagerplatznr = ?",
                                       {*f.latestPlatz}))
            weg = p->at(0).toLongLong();
    const bool oneDocument = run.typ == kMEPO || run.typ == kRuecksendung;
    // Priority first: each priority is a narrow slice of the open positions (an index), so the
    // join with the stock stays small however many positions wait.
    for (int prio = 1; prio <= 3; ++prio) {
        const auto best = db.QueryOne(
                kNextSql, {run.typ, run.lknr, f.groupid, f.grouplev, IdListJson(f.personal),
                           IdListJson(f.exclude), run.pickliste, Opt(run.belegnr),
                           Opt(f.onlyPosition), weg, oneDocument, run.multimepo && run.typ == kMEPO,
                           Opt(run.erloesfiliale), Opt(f.onlyArticle), prio});
        if (!best)
            continue;
        const double menge = std::min(best->at(2).toDouble(), best->at(5).toDouble());
        const qint64 nr
                = db.Exec("INSERT INTO lagerplatzumlagerung (umlagerungtyp, status, arbplz, "
                          "lagerbehaelternr, von_platz, artnr, menge, kommposnr, lknr) "
                          "VALUES (?, 0, ?, ?, ?, ?, ?, ?, ?)",
                          {run.typ, arbplz, best->at(3), best->at(4), best->at(1), menge,
                           best->at(0), run.lknr});
        db.Exec("UPDATE kommpos SET lknr = ? WHERE kommposnr = ?", {run.lknr, best->at(0)});
        return nr;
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
