#include "analytics/ArticleRanks.h"

#include "analytics/AuswertungSupport.h"
#include "core/ServerCore.h"

#include <algorithm>
#include <cmath>

namespace ArticleRanks {

namespace {

// The number of articles in a group of level 0 to 2, counted over the product-group index alone
// (a business area of a large catalogue holds hundreds of thousands).
const char *const kGroupCount[] = {
        "SELECT count(*) FROM artikel a WHERE a.gruppe IN"
        " (SELECT p.gruppe FROM gruppenpfad p WHERE p.gbereich = ?1)",
        "SELECT count(*) FROM artikel a WHERE a.gruppe IN"
        " (SELECT p.gruppe FROM gruppenpfad p WHERE p.obergruppe = ?1)",
        "SELECT count(*) FROM artikel a WHERE a.gruppe IN"
        " (SELECT p.gruppe FROM gruppenpfad p WHERE p.untergruppe = ?1)",
        "SELECT count(*) FROM artikel a WHERE a.gruppe = ?1",
};

// An article's groups by level, from the product-group tree the group sizes are counted over
// (the article's own columns where its goods group is not in the tree).
#define ARTICLE_GROUPS                                                                             \
    " coalesce(p.gbereich, a.gbereich), coalesce(p.obergruppe, a.obergruppe),"                     \
    " coalesce(p.untergruppe, a.untergruppe), a.gruppe"
#define ARTICLE_TREE " LEFT JOIN gruppenpfad p ON p.gruppe = a.gruppe"

// 1 for the best; articles without positions in the range count as having sold nothing.
qint64 RankOf(const std::vector<const Figures *> &sold, qint64 groupSize, double own,
              double (*value)(const Figures &))
{
    qint64 better = 0;
    for (const Figures *f : sold)
        better += value(*f) > own;
    if (own < 0)
        better += groupSize - qint64(sold.size());
    return 1 + better;
}

} // namespace

double Figures::Db() const
{
    return netto == 0 ? 0.0 : std::round(100.0 * 100.0 * roh / netto) / 100.0;
}

Sales::Sales(Database &db, int days, qint64 filiale, qint64 firma)
{
    const double end = ausw::LastDay(db);
    for (const auto &r :
         db.QueryKept("SELECT s.artnr," ARTICLE_GROUPS ","
                      " sum(s.brutto), sum(s.netto), sum(s.netto - s.ek), sum(s.menge)"
                      " FROM sales s JOIN artikel a ON a.artnr = s.artnr" ARTICLE_TREE
                      " WHERE s.datum >= ?1 AND s.datum < ?2 AND (?3 <= 0 OR s.filiale = ?3)"
                      " AND (?4 <= 0 OR s.firma = ?4) GROUP BY s.artnr",
                      {end - days, end, filiale, firma}))
        frows.push_back(
                {r[0].toLongLong(),
                 {r[1].toLongLong(), r[2].toLongLong(), r[3].toLongLong(), r[4].toLongLong()},
                 {r[5].toDouble(), r[6].toDouble(), r[7].toDouble(), r[8].toDouble()}});
}

Ranker::Ranker(Database &db, qint64 artnr, const Sales &sales)
    : fdb(db)
    , fsales(sales)
{
    const auto row = db.QueryOne(
            "SELECT" ARTICLE_GROUPS " FROM artikel a" ARTICLE_TREE " WHERE a.artnr = ?", {artnr});
    if (!row)
        throw ServerError(500, QStringLiteral("Artikel %1 nicht gefunden.").arg(artnr));
    for (size_t i = 0; i < fgroups.size(); ++i)
        fgroups[i] = row->at(i).toLongLong();
    for (const Sales::Sold &s : sales.frows)
        if (s.artnr == artnr)
            fown = s.figures;
}

Ranking Ranker::In(int level) const
{
    const bool all = level < 0 || level > 3;
    std::vector<const Figures *> sold;
    Ranking out;
    for (const Sales::Sold &s : fsales.frows)
        if (all || s.groups[size_t(level)] == fgroups[size_t(level)]) {
            sold.push_back(&s.figures);
            out.groupBrutto += s.figures.brutto;
        }
    // A business area of a large catalogue counts hundreds of thousands of index entries; every
    // article of the area asks the same count.
    const auto counted = all ? fdb.QueryKept("SELECT count(*) FROM artikel", {})
                             : fdb.QueryKept(kGroupCount[level], {fgroups[size_t(level)]});
    const qint64 size = counted.front().front().toLongLong();
    out.own = fown;
    auto place = [&](double (*value)(const Figures &)) {
        return Place{RankOf(sold, size, value(fown), value), size};
    };
    out.umsatz = place([](const Figures &f) { return f.brutto; });
    out.menge = place([](const Figures &f) { return f.menge; });
    out.roh = place([](const Figures &f) { return f.roh; });
    out.db = place([](const Figures &f) { return f.Db(); });
    return out;
}

int Quintile(qint64 rang, qint64 anzahl)
{
    if (anzahl <= 0)
        return 0;
    // As the card computes it from the rank lists: only the division is in floating point, and
    // the first ranks of a group of more than 1,000 articles stay in the top fifth.
    return std::max(rang > 0 ? 1 : 0, int((double(rang * 100) / double(anzahl) + 19.9) / 20.0));
}

} // namespace ArticleRanks
