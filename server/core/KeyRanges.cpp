/*
 * Splits a key span into adjoining ranges, runs the caller's statement on each in a thread of its
 * own, and gathers the first column of the rows in range order.
 */
#include "core/KeyRanges.h"

#include <future>

namespace Support {

std::vector<qint64> LeadingKeys(Database &db, const RangeStatement &statement, qint64 lowest,
                                qint64 highest, int parts, qint64 rows)
{
    // No more parts than keys, so no range is empty; a highest below lowest still gives one part.
    parts = int(std::max<qint64>(1, std::min<qint64>(parts, highest - lowest + 1)));
    std::vector<std::future<std::vector<Database::Row>>> reads;
    for (int i = 0; i < parts; ++i) {
        // Whole numbers of the span in parts: together they cover lowest to highest once.
        const qint64 span = highest - lowest + 1;
        // Keys 1 to 10 in three parts give 1 to 3, 4 to 6 and 7 to 10.
        const qint64 first = lowest + span * i / parts;
        const qint64 last = lowest + span * (i + 1) / parts - 1;
        auto [sql, binds] = statement(first, last);
        sql += " LIMIT ?";
        binds.emplace_back(rows);
        reads.push_back(std::async(std::launch::async,
                                   [&db, sql = std::move(sql), binds = std::move(binds)] {
                                       return db.Query(sql, binds);
                                   }));
    }
    std::vector<qint64> keys;
    // get() rethrows the exception of a failed read.
    for (auto &read : reads)
        for (const Database::Row &row : read.get())
            keys.push_back(row.at(0).toLongLong());
    return keys;
}

} // namespace Support
