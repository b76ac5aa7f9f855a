#include "articles/CatalogueGeneratorSalesFlags.h"

#include "core/ServerCore.h"

#include <QString>

#include <sqlite3.h>

namespace CatalogueGenerator {

void FillSalesFlags(sqlite3 *db)
{
    // One pass over the new rows, spread by article number so that every few thousand articles
    // hold each case and the same count always gives the same catalogue. Dates are day numbers
    // from the day the catalogue is made, as the sample's are.
    static const char kSql[]
            = "UPDATE artikel SET "
              "verkaufsperre = (artnr % 397 = 0), "
              "anzahl = CASE WHEN artnr % 11 = 0 THEN 0 WHEN artnr % 13 = 0 THEN 3 ELSE 1 END, "
              "auslist_dat = CASE artnr % 211 "
              "WHEN 0 THEN CAST(julianday('now') - 2415018.5 AS INTEGER) - 1 - artnr % 200 "
              "WHEN 1 THEN CAST(julianday('now') - 2415018.5 AS INTEGER) + 1 + artnr % 90 END";
    char *error = nullptr;
    if (sqlite3_exec(db, kSql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw ServerError(500, QStringLiteral("Datenbankfehler (Katalog): %1").arg(message));
    }
}

} // namespace CatalogueGenerator
