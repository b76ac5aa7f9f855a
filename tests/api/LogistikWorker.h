#pragma once

// A scanner workplace of the reference server's warehouse for the logistics tests, the server's
// database read behind the API, and the stock balance every warehouse flow ends with.

#include "api/ClientModule2.h"
#include "datasnap/RestErrors.h"
#include "shared/BaseDSShared.h"
#include "support/RefServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

// A scanner workplace: a client module logged on as a user at the device's workplace, which it
// names in the workplace header.
struct Worker
{
    Worker(const TRefServer &server, const QString &device, const QString &user = "anna",
           const QString &password = "anna123")
        : fdevice(device)
        , fuser(user)
        , fpassword(password)
    {
        module = std::make_unique<TClientModule2>();
        module->InitConnection(server.Address(), TRefServer::kWebUser, TRefServer::kWebPassword);
        LogOn();
        lg = module->GetLogistikMethodsDMClient();
    }

    // The connection forgets its session after an error answer; the program logs on again and
    // so does a test that goes on.
    void LogOn()
    {
        int usernr = 0;
        double auslist = 0;
        QVERIFY(module->GetLogonMethodsClient()->Login(TJsonText::EmptyObject(), fuser, fpassword,
                                                       usernr, auslist));
        if (fdevice.isEmpty())
            return;
        int fil = 0, firma = 0, lager = 0, arbplz = 0, auswahl = 0;
        QString filbez, firbez, arbplzbez;
        double ausl = 0;
        QVERIFY(module->GetLogonMethodsClient()->SelectArbplatz(fdevice, fil, firma, lager, arbplz,
                                                                filbez, firbez, arbplzbez, auswahl,
                                                                false, ausl, QString()));
        module->SetArbPlatzNr(arbplz);
    }

    // The call fails with a server text containing `text`; the worker logs on again.
    void Refused(const std::function<void()> &call, const QString &text)
    {
        try {
            call();
            QFAIL(qPrintable("not refused: " + text));
        } catch (const EDSRestProtocolError &e) {
            QVERIFY2(e.ErrorText().contains(text), qPrintable(e.ErrorText()));
        }
        LogOn();
    }

    std::unique_ptr<TClientModule2> module;
    TLogistikMethodsDMClient *lg = nullptr;

private:
    QString fdevice, fuser, fpassword;
};

inline std::unique_ptr<TIntegerArray> Ints(const std::vector<qint32> &values = {})
{
    return TIntegerArray::CreateFrom(values);
}

// Reads the server's database behind the API, for checks the API cannot make.
class ServerDb
{
public:
    explicit ServerDb(const TRefServer &server)
        : fname(QStringLiteral("serverdb-%1").arg(++counter))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), fname);
        db.setDatabaseName(server.DatabaseFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qFatal("server database not readable");
    }
    ~ServerDb() { QSqlDatabase::removeDatabase(fname); }

    QVariant Value(const QString &sql, const QVariantList &binds = {}) const
    {
        QSqlQuery q(QSqlDatabase::database(fname));
        q.prepare(sql);
        for (const QVariant &b : binds)
            q.addBindValue(b);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
    QMap<int, double> Map(const QString &sql) const
    {
        QMap<int, double> out;
        QSqlQuery q(QSqlDatabase::database(fname));
        if (!q.exec(sql))
            qFatal("bad query");
        while (q.next())
            out[q.value(0).toInt()] = q.value(1).toDouble();
        return out;
    }
    QMap<int, double> Totals() const
    {
        return Map(QStringLiteral("SELECT artnr, sum(menge) FROM lagerbestand GROUP BY artnr"));
    }

private:
    static inline int counter = 0;
    QString fname;
};

// What each article has now is its opening stock plus what entered the warehouse (goods
// received, empty pallets filled, counts above the stock) minus what left it (shortages, counts
// below the stock, immediate transfers to other branches), as journaled.
inline void VerifyStockBalance(const ServerDb &db, const QMap<int, double> &opening)
{
    const QMap<int, double> now = db.Totals();
    const QMap<int, double> in = db.Map(QStringLiteral(
            "SELECT artnr, sum(menge) FROM lagerjournal WHERE von_behaelter IS NULL AND "
            "von_platz IS NULL GROUP BY artnr"));
    const QMap<int, double> out = db.Map(QStringLiteral(
            "SELECT artnr, sum(menge) FROM lagerjournal WHERE nach_behaelter IS NULL AND "
            "nach_platz IS NULL GROUP BY artnr"));
    QSet<int> articles;
    for (const QMap<int, double> *m : {&now, &opening, &in, &out})
        for (auto it = m->begin(); it != m->end(); ++it)
            articles.insert(it.key());
    for (int artnr : articles)
        QVERIFY2(qFuzzyCompare(1 + now.value(artnr),
                               1 + opening.value(artnr) + in.value(artnr) - out.value(artnr)),
                 qPrintable(QStringLiteral("Artikel %1").arg(artnr)));
}

// Changes a setting in the server's database as an administrator would, for a test that runs the
// warehouse in another configuration.
inline void ChangeServerSetting(const TRefServer &server, const QString &sql)
{
    const QString name = QStringLiteral("serverdb-write");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(server.DatabaseFile());
        if (!db.open() || !QSqlQuery(db).exec(sql))
            qFatal("server setting not changed");
    }
    QSqlDatabase::removeDatabase(name);
}
