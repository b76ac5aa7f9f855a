// The service platform's pages. The platform itself is out of reach here: the server plays it
// under the address the client's platform setting names, so that a tapped entry shows a page,
// and a "PDF" entry a document, without an outside network.

#include "core/Database.h"
#include "core/PdfOut.h"
#include "core/RefServer.h"
#include "core/ServerCore.h"

#include <QFont>
#include <QPainter>
#include <QUrlQuery>

namespace {

QByteArray Page(const QString &title, const QString &content)
{
    return QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\">"
                          "<title>%1</title><style>body{margin:0;font-family:sans-serif;"
                          "color:#222}header{height:48px;line-height:48px;padding:0 16px;"
                          "background:#2b5d34;color:#fff;font-weight:bold;white-space:nowrap;"
                          "overflow:hidden}main{padding:0 16px}</style></head><body>"
                          "<header>KORVANIS Serviceplattform</header><main>%2</main></body>"
                          "</html>")
            .arg(title.toHtmlEscaped(), content)
            .toUtf8();
}

WebshopPage NotFound()
{
    return {404,
            Page(QStringLiteral("Nicht gefunden"),
                 QStringLiteral("<h1>Diesen Eintrag gibt es nicht.</h1>")),
            "text/html; charset=utf-8"};
}

// The entry a link names by its token and its node number, which comes Base64-encoded.
WebshopPage Selector(Database &db, const QUrlQuery &query)
{
    const QString token = query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    // The platform reads Nid as plain Base64; a "+" in it is not a space.
    const QByteArray nid
            = query.queryItemValue(QStringLiteral("Nid"), QUrl::FullyDecoded).toLatin1();
    const auto decoded
            = QByteArray::fromBase64Encoding(nid, QByteArray::AbortOnBase64DecodingErrors);
    bool ok = false;
    const qint64 baumnr = decoded ? QString::fromUtf8(*decoded).toLongLong(&ok) : 0;
    if (!ok)
        return NotFound();
    const auto entry = db.QueryOne("SELECT fabrikat, Hauptknoten, Bezeichnung, Note FROM "
                                   "service_platform WHERE Token = ? AND Baumnr = ? AND "
                                   "DataTyp IN ('DATA', 'INFOTIP') ORDER BY nr LIMIT 1",
                                   {token, baumnr});
    if (!entry)
        return NotFound();
    const auto esc = [&entry](int i) {
        return entry->at(i).toString().toHtmlEscaped();
    };
    return {200,
            Page(entry->at(2).toString(),
                 QStringLiteral("<p>%1 · %2</p><h1 id=\"eintrag\">%3</h1><p>Bewertung: %4</p>")
                         .arg(esc(0), esc(1), esc(2), esc(3))),
            "text/html; charset=utf-8"};
}

// A "PDF" entry's document, under the path the entry names.
std::optional<WebshopPage> Document(Database &db, const QString &path)
{
    const auto entry = db.QueryOne("SELECT fabrikat, Bezeichnung FROM service_platform WHERE "
                                   "DataTyp = 'PDF' AND Url = ? ORDER BY nr LIMIT 1",
                                   {path});
    if (!entry)
        return std::nullopt;
    const QString title = entry->at(0).toString() + QStringLiteral(" – ") + entry->at(1).toString();
    Support::PdfOut out(title);
    {
        QPainter p(&out.Writer());
        QFont heading(QStringLiteral("DejaVu Sans"), 15);
        heading.setBold(true);
        p.setFont(heading);
        p.drawText(0, 20, title);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
        p.drawText(0, 50, QStringLiteral("Dokument der KORVANIS Serviceplattform"));
    }
    return WebshopPage{200, out.Bytes(), "application/pdf"};
}

} // namespace

std::optional<WebshopPage> ServicePlatformPageFor(ServerState &state, const QString &path,
                                                  const QString &query)
{
    if (path == QLatin1String("/WebSelector.aspx"))
        return Selector(state.db, QUrlQuery(query));
    return Document(state.db, path);
}
