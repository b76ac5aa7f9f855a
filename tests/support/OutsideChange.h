#pragma once

// A change made to a server's database file by another program beside the server (an admin's
// tool, a second server): the server must answer from it on its next call, whatever it keeps.
// The caller links Qt6::Sql.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

inline bool ChangeFromOutside(const QString &databaseFile, const QString &sql,
                              const QVariantList &binds = {})
{
    const QString name = QStringLiteral("outside");
    bool done = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        QSqlQuery q(db);
        done = db.open() && q.prepare(sql);
        for (const QVariant &v : binds)
            q.addBindValue(v);
        done = done && q.exec();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}
