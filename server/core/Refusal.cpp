/*
 * Builds errors meant for the user to read and checks the session user's rights in
 * benutzer_rechte.
 */
#include "core/Refusal.h"
#include "core/CallInputs.h"
#include "core/Database.h"

namespace Support {

ServerError Refusal(const QString &text)
{
    // The marker the client's caller looks for in a server's message.
    static const QString kMarker = QStringLiteral("09661D7E-1D1A-48D7-BF94-4125881D2647");
    return ServerError(500, kMarker + text);
}

bool HasRight(ServerCall &c, const QString &right)
{
    // Only whether a row exists counts; nothing is kept here, so each check asks the database
    // again.
    return bool(c.Db().QueryOne("SELECT 1 FROM benutzer_rechte WHERE usernr = ? AND recht = ?",
                                {c.GetSession().userNr, right}));
}

void RequireRight(ServerCall &c, const QString &right, const QString &refusal)
{
    if (!HasRight(c, right))
        throw Refusal(refusal);
}

} // namespace Support
