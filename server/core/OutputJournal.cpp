/*
 * Writes output commands as rows of ausgabejournal under the calling session's user, and reads
 * them back as JSON in the order of their nr.
 */
#include "core/OutputJournal.h"

#include "core/Clock.h"
#include "core/Database.h"

#include <QJsonObject>

namespace Support {

void Journal(ServerCall &c, const char *art, const QString &ziel, const QString &inhalt)
{
    // nr is not given here, so the table has to supply it.
    c.Db().Exec("INSERT INTO ausgabejournal (art, ziel, inhalt, usernr, datum) "
                "VALUES (?, ?, ?, ?, ?)",
                {QString::fromLatin1(art), ziel, inhalt, c.GetSession().userNr, NowDay()});
}

QJsonArray JournalEntries(Database &db)
{
    QJsonArray out;
    // The columns are read by position: the indexes below must follow this list. datum is stored
    // but not returned.
    for (const auto &row : db.Query("SELECT nr, art, ziel, inhalt, usernr FROM ausgabejournal "
                                    "ORDER BY nr"))
        out.append(QJsonObject{{QStringLiteral("nr"), row[0].toLongLong()},
                               {QStringLiteral("art"), row[1].toString()},
                               {QStringLiteral("ziel"), row[2].toString()},
                               {QStringLiteral("inhalt"), row[3].toString()},
                               {QStringLiteral("usernr"), row[4].toInt()}});
    return out;
}

} // namespace Support
