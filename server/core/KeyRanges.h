#pragma once

// Reading one ordered statement over ranges of its key at once, each range on a reading
// connection of its own, for reads that have to go through tens of thousands of rows to find
// the first few: the ranges share that work out over the cores.

#include "core/Database.h"

#include <QByteArray>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace Support {

// The statement and its values for the keys first to last (both included). It orders its rows
// completely and gives the key as the first column.
using RangeStatement
        = std::function<std::pair<QByteArray, std::vector<QVariant>>(qint64 first, qint64 last)>;

// The keys of the first `rows` rows of each of `parts` ranges of about equal width between
// lowest and highest, read at once. The first `rows` rows of the whole statement are among them
// (each of them is among the first `rows` of its own range), so putting just these keys in order
// once more gives the same first rows, ties and all.
std::vector<qint64> LeadingKeys(Database &db, const RangeStatement &statement, qint64 lowest,
                                qint64 highest, int parts, qint64 rows);

} // namespace Support
