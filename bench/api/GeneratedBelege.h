#pragma once

// The document-search benchmarks' sales documents: 200,000 invoices, orders and quotes of the
// search's customers, spread over the 360 days up to today, in three branches and three
// channels, written into the reference server's database beside the sample's (the server is
// idle meanwhile; SQLite's locking keeps the two processes apart).

#include "framework/DayNumber.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace GeneratedBelege {

inline constexpr int kDocuments = 200000;

// Runs one statement with its values on the database file.
inline void Exec(const QString &file, const QString &sql, const QVariantList &values)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "gen");
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open())
            qFatal("database not writable");
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            qFatal("documents: %s", qPrintable(q.lastError().text()));
        if (!q.exec(QStringLiteral("ANALYZE")))
            qFatal("analyze: %s", qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase("gen");
}

inline void Generate(const QString &file)
{
    const double today = DayNumber::FromDate(QDate::currentDate(), QTime(12, 0));
    Exec(file,
         QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                 "INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, "
                 "firma, vnr, kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, erledigt) "
                 "SELECT 2000000 + i, 1 + i % 3, 'G-' || i, ? - (i % 360) - (i % 7) / 10.0, "
                 "? - (i % 360), 1 + i % 3, 1, 1, 1 + i % 40, 20001 + i % 450, 1 + i % 3, "
                 "round(10 + (i * 37) % 5000, 2), round((10 + (i * 37) % 5000) / 1.19, 2), 0, "
                 "0, i % 3 = 0, i % 3 = 0 FROM n"),
         {kDocuments, today, today});
}

// Adds count invoices on one day (daysBack days before today), a few seconds apart, numbered
// from firstRechnr.
inline void AddDay(const QString &file, int daysBack, int count, int firstRechnr)
{
    const double day = DayNumber::FromDate(QDate::currentDate().addDays(-daysBack), QTime(8, 0));
    Exec(file,
         QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                 "INSERT INTO belege (rechnr, art, rechnr2, redatzeit, anl_dat, filiale, lager, "
                 "firma, vnr, kundnr, vkanal, summe, netto, rohertrag, ek, bezahlt, erledigt) "
                 "SELECT ? + i, 1, 'T-' || (? + i), ? + i / 8640.0, ?, 1 + i % 3, 1, 1, "
                 "1 + i % 40, 20001 + i % 450, 1 + i % 3, round(10 + i % 500, 2), "
                 "round((10 + i % 500) / 1.19, 2), 0, 0, i % 2, i % 3 FROM n"),
         {count, firstRechnr, firstRechnr, day, day});
}

} // namespace GeneratedBelege
