#pragma once

// An article's place among the articles of one of its product groups by what they sold in a
// rolling day range. The card's rank lists, its turnover share and the gross-profit and margin
// quintiles of the article row all read it, so that the same article shows the same rank
// everywhere.
//
// Only the positions of the day range and the article's own row are read, never the whole
// catalogue: an article without positions in the range sold nothing, and the group's size is a
// count over the product-group index.

#include "core/Database.h"

#include <array>
#include <vector>

namespace ArticleRanks {

// What the positions of the day range add up to for one article.
struct Figures
{
    double brutto = 0, netto = 0, roh = 0, menge = 0;
    // The margin in percent of the net turnover, two decimals (0 without turnover).
    double Db() const;
};

struct Place
{
    qint64 rang = 0, anzahl = 0; // 1 is the best; anzahl counts the group's articles
};

struct Ranking
{
    Figures own;
    double groupBrutto = 0; // the group's gross turnover
    Place umsatz, menge, roh, db;
};

// The article row's quintiles rank the goods group over 90 days, the card's first statistics
// group.
constexpr int kRowLevel = 3;
constexpr int kRowDays = 90;

// The positions of the `days` days up to the newest sales day in the branch and the company (0
// or less: all), added up per article, with the article's groups.
class Sales
{
public:
    Sales(Database &db, int days, qint64 filiale, qint64 firma);

private:
    friend class Ranker;
    struct Sold
    {
        qint64 artnr;
        std::array<qint64, 4> groups;
        Figures figures;
    };
    std::vector<Sold> frows;
};

class Ranker
{
public:
    // Throws a ServerError when the article does not exist. sales must outlive the ranker.
    Ranker(Database &db, qint64 artnr, const Sales &sales);

    // The ranking in the article's group of level 0 (business area) to 3 (goods group); any
    // other level ranks among all articles.
    Ranking In(int level) const;
    // The article's group id at level 0 to 3.
    qint64 Group(int level) const { return fgroups[size_t(level)]; }

private:
    Database &fdb;
    const Sales &fsales;
    std::array<qint64, 4> fgroups{};
    Figures fown;
};

// The quintile the card shows for a rank: the top fifth is 1, the last 5; 0 without a group.
int Quintile(qint64 rang, qint64 anzahl);

} // namespace ArticleRanks
