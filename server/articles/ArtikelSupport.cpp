/*
 * Turns a missing article row into an exception.
 */
#include "articles/ArtikelSupport.h"

namespace ArtikelSupport {

void RequireArtikel(ServerCall &c, qint64 artnr)
{
    // Selects a constant because only the row's existence matters.
    if (!c.Db().QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {artnr}))
        throw ServerError(500, QStringLiteral("Artikel %1 existiert nicht").arg(artnr));
}

} // namespace ArtikelSupport
