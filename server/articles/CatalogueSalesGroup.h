#pragma once

#include <QtGlobal>

struct sqlite3;

// The generated catalogue's goods group whose every article has a record of sales: the card's
// rank lists and comparison charts need a group with figures, and the catalogue's other groups
// are far larger and hardly sold.
namespace CatalogueSalesGroup {

// The group's number (goods group level) and the most articles it takes.
constexpr qint64 kGruppe = 1223;
constexpr qint64 kArticles = 2000;

// Moves the last articles of the catalogue (kArticles, or a tenth of a smaller catalogue) into
// the group, named after it, and gives nine in ten of them invoices in the 85 days before the
// newest sales day, so that the rolling day ranges find them. Runs inside the generator's
// transaction, after the sales year moved onto the new articles.
void Add(sqlite3 *db, qint64 count);

} // namespace CatalogueSalesGroup
