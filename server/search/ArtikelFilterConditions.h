#pragma once

// The one reading of the article search's filter object (TSearchArtikelSpecialFields) as SQL
// conditions, shared by the article search, the price bands and the shelf analysis, so that a
// chooser counts exactly the articles the search then finds.
//
// Field ordinals, compare types, promotion kinds and statistics instances map through the
// server's own lists; anything else is refused with a message that names it. Every value is
// bound; the article table's name comes only from the callers' own constants.

#include "core/Database.h"

#include <QByteArray>
#include <QJsonObject>
#include <QVariant>

#include <optional>
#include <vector>

namespace ArtikelFilter {

// Appends " AND <condition>" for every entry of pars to where, with its values appended to
// binds in the order of their plain "?" placeholders. article names the row of table artikel
// the conditions read ("artikel", or an alias such as "a").
void AddConditions(Database &db, const QJsonObject &pars, const char *article, QByteArray &where,
                   std::vector<QVariant> &binds);

// The SQL value of a float filter field (TSearchArtikelFloatField ordinal) for the article row,
// values appended to binds; none for an unknown ordinal. The search's extra columns ("neuheit",
// "ersparnis", "bvbr") read the same values as their filters.
std::optional<QByteArray> FloatValue(int field, const char *article, std::vector<QVariant> &binds);

// Refuses a statistics instance that RangStat does not list ("Statistikinstanz n ...").
void CheckStatInstance(Database &db, qint64 id);

} // namespace ArtikelFilter
