#include "analytics/DaySales.h"

#include "core/Database.h"
#include "core/ServerCore.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <initializer_list>

namespace DaySales {

namespace {

// Day numbers count days since 1899-12-30, as the documents' dates do.

// Whether any document of the analyses was dated on day ?1.
constexpr const char *kSoldOn = "SELECT count(*) FROM sales WHERE datum >= ?1 AND datum < ?1 + 1";

// Documents for day ?1 numbered from ?2: two per article of the sample's sales (1 to 12) in
// two branches, rotating through document kinds, done states, channels and delivery kinds.
constexpr const char *kBaseDocuments
        = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 23), "
          "d AS (SELECT n.i, a.artnr, a.artbez, 1 + n.i / 12 + (n.i % 12) % 2 AS filiale, "
          "1 + (n.i % 12) % 2 AS menge, a.brutto, a.epreis FROM n "
          "JOIN artikel a ON a.artnr = 1 + n.i % 12) "
          "INSERT INTO day_sales SELECT ?2 + i, 1 + i % 3, ?1 + (9 + i % 9) / 24.0, filiale, 1, "
          "1 + i % 4, 1 + i % 8, 1 + i % 3, i % 3, artnr, artbez, menge, 1 + i % 3, "
          "CASE i % 3 WHEN 0 THEN 0 WHEN 1 THEN 2 ELSE 4 END, menge * brutto, menge * epreis "
          "FROM d";

// The positions of the analyses' documents of day ?2, each in a document of its own on day
// ?1 numbered from ?3, at its price changed by its article's percentage.
constexpr const char *kDayFromWeekBefore
        = "INSERT INTO day_sales SELECT ?3 + row_number() OVER (ORDER BY p.bpnr) - 1, b.art, "
          "b.redatzeit - ?2 + ?1, b.filiale, b.firma, b.vnr, b.kundnr, b.vkanal, b.erledigt, "
          "p.artnr, p.text, p.menge, p.lieferart, p.liefertyp, "
          "round(p.brutto * (1 + CASE p.artnr WHEN 1 THEN 0 WHEN 2 THEN -0.005 "
          "WHEN 3 THEN -0.015 WHEN 4 THEN 0.05 WHEN 5 THEN 0.05 "
          "ELSE (CASE p.artnr % 2 WHEN 0 THEN 0.02 ELSE -0.03 END) END), 2), p.ek "
          "FROM belegpositionen p JOIN belege b ON b.rechnr = p.rechnr "
          "WHERE b.art IN (1, 2, 3) AND p.artnr IS NOT NULL "
          "AND b.redatzeit >= ?2 AND b.redatzeit < ?2 + 1";

// The staged sales into the document store, one position per document.
constexpr const char *kStage
        = "CREATE TEMP TABLE day_sales (rechnr INTEGER PRIMARY KEY, art INTEGER, datum REAL, "
          "filiale INTEGER, firma INTEGER, vnr INTEGER, kundnr INTEGER, vkanal INTEGER, "
          "erledigt INTEGER, artnr INTEGER, text TEXT, menge REAL, lieferart INTEGER, "
          "liefertyp INTEGER, brutto REAL, ek REAL)";
constexpr const char *kDocuments
        = "INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, firma, "
          "vnr, kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, zahlsumme, erledigt, "
          "vatlist) "
          "SELECT rechnr, art, 'T' || rechnr, datum, floor(datum), filiale, 1, firma, vnr, kundnr, "
          "vkanal, brutto, round(brutto / 1.19, 2), round(brutto / 1.19, 2) - ek, ek, art = 1, "
          "CASE WHEN art = 1 THEN brutto ELSE 0 END, erledigt, "
          "json_array(json_array(19, round(brutto - brutto / 1.19, 2))) FROM day_sales";
constexpr const char *kPositions
        = "INSERT INTO belegpositionen (bpnr, rechnr, posnr, sort, artnr, text, menge, preis, "
          "mwst, brutto, netto, ek, lieferart, liefertyp, filiale, lager) "
          "SELECT rechnr, rechnr, 1, 1, artnr, text, menge, round(brutto / menge, 2), 19, brutto, "
          "round(brutto / 1.19, 2), ek, lieferart, liefertyp, filiale, 1 FROM day_sales";

// Numbered after everything else the sample and the generators use.
constexpr qint64 kFirstDocument = 3000001;

class Connection
{
public:
    explicit Connection(const QString &path)
    {
        fok = sqlite3_open(QFile::encodeName(path).constData(), &fdb) == SQLITE_OK;
    }
    ~Connection() { sqlite3_close(fdb); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Runs the statement with the values bound in order; the first row's first column, or 0.
    qint64 Run(const char *sql, std::initializer_list<double> values = {})
    {
        if (!fok)
            return 0;
        sqlite3_stmt *st = nullptr;
        fok = sqlite3_prepare_v2(fdb, sql, -1, &st, nullptr) == SQLITE_OK;
        int at = 1;
        for (const double value : values)
            fok = fok && sqlite3_bind_double(st, at++, value) == SQLITE_OK;
        const int step = fok ? sqlite3_step(st) : SQLITE_ERROR;
        fok = fok && (step == SQLITE_ROW || step == SQLITE_DONE);
        const qint64 first = step == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return first;
    }
    bool Ok() const { return fok; }
    QString Error() const { return fdb ? QString::fromUtf8(sqlite3_errmsg(fdb)) : QString(); }

private:
    sqlite3 *fdb = nullptr;
    bool fok = false;
};

} // namespace

void Generate(const QString &path, const QDate &today)
{
    if (path.isEmpty() || path == QLatin1String(":memory:"))
        throw ServerError(500,
                          QStringLiteral("Die Tagesverkäufe brauchen eine Datenbankdatei (--db)"));
    if (QFileInfo::exists(path))
        throw ServerError(500, QStringLiteral("Die Datei %1 gibt es schon").arg(path));
    {
        Database sample; // the sample store the day's sales are added to
        sample.Open(path);
    }
    const QDate epoch(1899, 12, 30);
    const double day = double(epoch.daysTo(today));
    const double weekBefore = day - 364; // the same weekday 52 weeks back
    const double dateBefore = double(epoch.daysTo(today.addYears(-1)));
    QString message;
    {
        Connection db(path);
        db.Run("BEGIN");
        db.Run(kStage);
        // On a day the sample sold on, the day's figures would be the sample's and the copy's.
        if (db.Run(kSoldOn, {day}) > 0) {
            message = QStringLiteral("Am %1 hat die Beispielfirma schon verkauft")
                              .arg(today.toString(QStringLiteral("dd.MM.yyyy")));
        } else {
            double next = kFirstDocument;
            for (const double before : {weekBefore, dateBefore})
                if (db.Run(kSoldOn, {before}) == 0) {
                    db.Run(kBaseDocuments, {before, next});
                    next += 100;
                }
            db.Run(kDocuments);
            db.Run(kPositions);
            db.Run("DELETE FROM day_sales");
            db.Run(kDayFromWeekBefore, {day, weekBefore, next});
            db.Run(kDocuments);
            db.Run(kPositions);
            db.Run("COMMIT");
            if (!db.Ok())
                message = QStringLiteral("Die Tagesverkäufe wurden nicht angelegt: %1")
                                  .arg(db.Error());
        }
    }
    if (message.isEmpty())
        return;
    QFile::remove(path); // no half-made store for the server to start on
    throw ServerError(500, message);
}

} // namespace DaySales
