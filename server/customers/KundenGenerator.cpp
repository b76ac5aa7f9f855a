/*
 * Creates a new database file with the sample store and adds a chosen number of generated
 * customers to it. The Database class builds the store first; a plain SQLite connection then
 * inserts all customers with one recursive statement in one transaction. The values depend on the
 * row number alone, so the same count gives the same customers on the same sample store. If a step
 * of the insert fails, the file is removed.
 */
#include "customers/KundenGenerator.h"

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace KundenGenerator {

namespace {

// Names, streets and towns combine by the row number, so that some names are frequent and a few
// (the last of each list, every 997th row) are rare.
constexpr const char *kInsert
        = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
          "INSERT INTO suchkunden (kundnr, firma, name, vorname, strasse, strassenname, "
          "hausnummer, "
          "plz, ort, ortnr, land, telefon1, mobiltel, email, rechnungsversand, liefersperre2) "
          "SELECT (SELECT max(kundnr) FROM suchkunden) + i, "
          "CASE WHEN i % 12 = 0 THEN 'Handel ' || i ELSE '' END, "
          "CASE WHEN i % 997 = 0 THEN 'Quastenberg' ELSE json_extract('[\"Müller\",\"Schmidt\","
          "\"Schneider\",\"Fischer\",\"Weber\",\"Meyer\",\"Wagner\",\"Becker\",\"Schulz\","
          "\"Hoffmann\",\"Koch\",\"Richter\",\"Klein\",\"Wolf\",\"Schröder\",\"Neumann\","
          "\"Schwarz\",\"Zimmermann\",\"Braun\",\"Krüger\"]', '$[' || (i % 20) || ']') END, "
          "json_extract('[\"Anna\",\"Ben\",\"Clara\",\"David\",\"Emma\",\"Felix\",\"Greta\","
          "\"Hannes\",\"Ida\",\"Jonas\",\"Karla\",\"Lukas\"]', '$[' || (i % 12) || ']'), "
          "'Weg ' || (i % 500) || ' ' || (1 + i % 97), 'Weg ' || (i % 500), 1 + i % 97, "
          "printf('%05d', 10000 + (i * 37) % 89999), "
          "json_extract('[\"Hamburg\",\"Lübeck\",\"Kiel\",\"Bremen\",\"Hannover\",\"Schwerin\","
          "\"Lüneburg\",\"Rostock\"]', '$[' || (i % 8) || ']'), 1 + i % 8, 'D', "
          "printf('040 %07d', i * 7321 % 10000000), printf('0170 %07d', i * 3557 % 10000000), "
          "'kunde' || i || '@example.de', i % 4, i % 45 = 0 FROM n";

} // namespace

void Generate(const QString &path, qint64 count)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        throw ServerError(500, QStringLiteral("Die Kunden brauchen eine Datenbankdatei (--db)"));
    // Besides protecting existing data, this makes sure that the removal after a failure deletes a
    // file created by this call.
    if (QFileInfo::exists(path))
        throw ServerError(500, QStringLiteral("Die Datei %1 gibt es schon").arg(path));
    if (count < 1 || count > 10000000)
        throw ServerError(500,
                          QStringLiteral("Die Kundenzahl muss zwischen 1 und 10.000.000 liegen"));
    {
        // The block ends the life of this object before the second connection opens the same file.
        Database sample; // the sample store the customers are added to
        sample.Open(path);
    }
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    done = done
           && sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr)
                      == SQLITE_OK;
    done = done && sqlite3_prepare_v2(db, kInsert, -1, &st, nullptr) == SQLITE_OK;
    done = done && sqlite3_bind_int64(st, 1, count) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    // Runs after failures too, and accepts null. An unfinalized statement would make sqlite3_close
    // refuse to close.
    sqlite3_finalize(st);
    done = done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the connection and has to be copied before closing it.
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    if (!done) {
        QFile::remove(path); // no half-made store for the server to start on
        throw ServerError(500, QStringLiteral("Die Kunden wurden nicht angelegt: %1").arg(message));
    }
}

} // namespace KundenGenerator
