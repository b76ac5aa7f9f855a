#include "analytics/SalesGenerator.h"

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace SalesGenerator {

namespace {

// Documents and positions numbered after the sample's (from 2,000,000), spread evenly over the
// 730 days before 2 February 2026, rotating through the sample's articles, branches, staff,
// customers, document kinds, done states and delivery types.
constexpr const char *kDocuments
        = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 - 1) "
          "INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, "
          "vnr, kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt, "
          "vatlist) "
          "SELECT 2000000 + i, 1 + i % 3, 'G' || (2000000 + i), "
          "46055 - 730 + (i * 730.0) / ?1 + (9 + i % 9) / 24.0, 46055 - 730, 1 + i % 3, 1, 1, "
          "CASE WHEN i % 2 = 0 THEN 17 ELSE 1 + i % 4 END, 1 + i % 8, 1 + i % 3, 0, 0, 0, 0, "
          "i % 3 = 0, 0, i % 3, '[]' FROM n";
constexpr const char *kPositions
        = "INSERT INTO belegpositionen (bpnr, rechnr, posnr, sort, artnr, text, menge, preis, "
          "mwst, brutto, netto, ek, lieferart, liefertyp, filiale, lager) "
          "SELECT b.rechnr, b.rechnr, 1, 1, a.artnr, a.artbez, 1 + b.rechnr % 2, a.brutto, 19, "
          "(1 + b.rechnr % 2) * a.brutto, round((1 + b.rechnr % 2) * a.brutto / 1.19, 2), "
          "(1 + b.rechnr % 2) * a.epreis, 1 + b.rechnr % 3, b.rechnr % 5, b.filiale, 1 "
          "FROM belege b JOIN artikel a ON a.artnr = 1 + b.rechnr % 12 WHERE b.rechnr >= 2000000";

// A second firm of 300 branches (1001 to 1300) with their sales areas and staff, for measuring
// the branch analysis on a large firm; every tenth document is sold in one of them.
constexpr const char *kBranches
        = "INSERT INTO firmen (firma, bez) VALUES (90, 'Velkora Filialnetz GmbH');"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
          "INSERT INTO filialen (filiale, firma, bez) "
          "SELECT 1001 + i, 90, 'Filiale ' || (1001 + i) FROM n;"
          "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299) "
          "INSERT INTO sales_branch_facts (filiale, flaeche, flaechevj, mitarbeiter, "
          "mitarbeitervj) "
          "SELECT 1001 + i, 200 + i % 50 * 10, 200 + i % 40 * 10, 3 + i % 7, 3 + i % 5 FROM n;"
          "UPDATE belege SET filiale = 1001 + (rechnr / 10) % 300, firma = 90 "
          "WHERE rechnr >= 2000000 AND rechnr % 10 = 9;"
          "UPDATE belegpositionen SET filiale = (SELECT b.filiale FROM belege b "
          "WHERE b.rechnr = belegpositionen.rechnr) WHERE rechnr >= 2000000 AND rechnr % 10 = 9";

} // namespace

void Generate(const QString &path, qint64 count)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        throw ServerError(500, QStringLiteral("Die Verkäufe brauchen eine Datenbankdatei (--db)"));
    if (QFileInfo::exists(path))
        throw ServerError(500, QStringLiteral("Die Datei %1 gibt es schon").arg(path));
    if (count < 1 || count > 5000000)
        throw ServerError(
                500, QStringLiteral("Die Zahl der Verkäufe muss zwischen 1 und 5.000.000 liegen"));
    {
        Database sample; // the sample store the sales are added to
        sample.Open(path);
    }
    sqlite3 *db = nullptr;
    bool done = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK;
    done = done
           && sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr)
                      == SQLITE_OK;
    sqlite3_stmt *st = nullptr;
    done = done && sqlite3_prepare_v2(db, kDocuments, -1, &st, nullptr) == SQLITE_OK;
    done = done && sqlite3_bind_int64(st, 1, count) == SQLITE_OK && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    done = done && sqlite3_exec(db, kPositions, nullptr, nullptr, nullptr) == SQLITE_OK;
    done = done && sqlite3_exec(db, kBranches, nullptr, nullptr, nullptr) == SQLITE_OK;
    done = done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Without statistics of the documents and positions the planner walks the few articles and
    // their positions, then sorts every sale of the period; with them it reads the period from
    // the date index, in the order the card index and the turnover comparison ask for.
    done = done && sqlite3_exec(db, "ANALYZE", nullptr, nullptr, nullptr) == SQLITE_OK;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    sqlite3_close(db);
    if (!done) {
        QFile::remove(path); // no half-made store for the server to start on
        throw ServerError(500,
                          QStringLiteral("Die Verkäufe wurden nicht angelegt: %1").arg(message));
    }
}

} // namespace SalesGenerator
