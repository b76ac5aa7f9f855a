// The sample web shops' product pages, the consumer-credit lender's form and the map service's
// route page. The demo and the tests need pages that carry the links back into the program, and
// no outside network: the server plays the shops, the lender and the map service itself.

#include "common/RouteMapPage.h"
#include "core/Database.h"
#include "core/RefServer.h"
#include "core/ServerCore.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString HtmlText(const QVariant &value)
{
    // Escapes the double quote as well as the angle brackets and the ampersand, so the result fits
    // between tags and inside double-quoted attributes.
    return value.toString().toHtmlEscaped();
}

// Fixed heights keep the page the same on every device: the two app links sit right under the
// shop's bar, each a full-width touch target.
const char *const kStyle
        = "body{margin:0;font-family:sans-serif;color:#222}"
          "header{height:48px;line-height:48px;padding:0 16px;background:#24466b;color:#fff;"
          "font-weight:bold;white-space:nowrap;overflow:hidden}"
          "a.app{display:block;height:48px;line-height:48px;margin:8px 16px;padding:0 16px;"
          "background:#e8eef5;color:#24466b;text-decoration:none;white-space:nowrap;"
          "overflow:hidden}"
          "main{padding:0 16px}.preis{font-size:1.6em;font-weight:bold}"
          "th{text-align:left;padding-right:12px}td{word-break:break-all}";

QByteArray Page(const QString &title, const QString &shop, const QString &content)
{
    // Title and shop name are escaped here and must arrive as plain text; content is inserted as
    // it is, so the caller must have escaped all data in it. The single arg call replaces
    // everything in one pass, so a "%1" within the content stays as it is.
    return QStringLiteral("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\">"
                          "<title>%1</title><style>%2</style></head><body><header>%3</header>"
                          "%4</body></html>")
            .arg(title.toHtmlEscaped(), QLatin1String(kStyle), shop.toHtmlEscaped(), content)
            .toUtf8();
}

// The article's page: both links into the program first (take it into a new order; show an
// article that goes with it, the shop's next one), then what a shop shows of it.
WebshopPage ArticlePage(Database &db, qint64 shopnr, const QString &shop, qint64 artnr)
{
    // The join asks for the article within this shop's range. An article that exists but is not
    // sold here gets the same 404 page as an unknown number.
    const auto article = db.QueryOne(
            "SELECT a.artbez, a.fabrikat, a.brutto, coalesce(a.langtext, '') FROM webshop_artikel "
            "w JOIN artikel a ON a.artnr = w.artnr WHERE w.shopnr = ? AND w.artnr = ?",
            {shopnr, artnr});
    if (!article)
        return {404, Page(QStringLiteral("Nicht gefunden"), shop,
                          QStringLiteral("<main><h1>Dieser Artikel ist in diesem Shop nicht "
                                         "erhältlich.</h1></main>"))};
    // The suggested article is the one with the next higher number in the same shop. With 10, 20
    // and 30 in the shop, the page of 10 points to 20.
    auto next = db.QueryOne("SELECT w.artnr, a.artbez FROM webshop_artikel w JOIN artikel a ON "
                            "a.artnr = w.artnr WHERE w.shopnr = ? AND w.artnr > ? ORDER BY "
                            "w.artnr LIMIT 1",
                            {shopnr, artnr});
    // After the highest number the search wraps round to the lowest, so 30 points to 10. This
    // query finds at least the current article, which the first query has shown to be in the shop,
    // so next can be used without a test. A shop with a single article points to itself.
    if (!next)
        next = db.QueryOne("SELECT w.artnr, a.artbez FROM webshop_artikel w JOIN artikel a ON "
                           "a.artnr = w.artnr WHERE w.shopnr = ? ORDER BY w.artnr LIMIT 1",
                           {shopnr});
    const QString price
            = QLocale(QLocale::German, QLocale::Germany).toString(article->at(2).toDouble(), 'f', 2)
              + QStringLiteral(" €");
    // %1 is the number of this article, used in the order link and again in the text; %2 and %3
    // belong to the suggested one. All texts are escaped here because Page does not escape its
    // content.
    const QString content
            = QStringLiteral("<a class=\"app\" id=\"auftrag\" href=\"zoqapp://?belegartikel=%1\">"
                             "In den Auftrag übernehmen</a>"
                             "<a class=\"app\" id=\"zubehoer\" href=\"zoqapp://?artikel=%2\">"
                             "Passend dazu: %3</a>"
                             "<main><h1>%4</h1><p>%5 · Art.-Nr. %1</p><p class=\"preis\">%6</p>"
                             "<p>%7</p></main>")
                      .arg(QString::number(artnr), next->at(0).toString(), HtmlText(next->at(1)),
                           HtmlText(article->at(0)), HtmlText(article->at(1)),
                           price.toHtmlEscaped(), HtmlText(article->at(3)));
    // The name goes in unescaped, since Page escapes the title; escaping it here as well would
    // show entities in the browser's title.
    return {200, Page(article->at(0).toString() + QStringLiteral(" – ") + shop, shop, content)};
}

} // namespace

QString WebshopAddress(const QString &stored, const QString &ownAddress)
{
    // A leading slash marks a shop served by this program: "/shop/" becomes the own address
    // followed by "/shop/". The own address must therefore not end in a slash. Complete addresses
    // are returned unchanged.
    return stored.startsWith(QLatin1Char('/')) ? ownAddress + stored : stored;
}

std::optional<WebshopPage> WebshopPageFor(ServerState &state, const QString &path)
{
    // Ten digits at most always fit into 64 bits, so the later conversion to a number cannot
    // overflow.
    static const QRegularExpression articleNumber(QStringLiteral("^[0-9]{1,10}$"));
    // Only shops with a path as their address are played here, the same ones that WebshopAddress
    // completes with the server's address.
    for (const Database::Row &shop : state.db.Query(
                 "SELECT shopnr, name, baseurl FROM webshops WHERE substr(baseurl, 1, 1) = '/'")) {
        const QString base = shop[2].toString();
        // The first shop whose base starts the path decides, and a bad remainder then gives a 404
        // instead of a try with the next shop. No base may therefore be the beginning of another
        // one. With the base "/shop/" the path "/shop/17" leaves "17" as the article number.
        if (!path.startsWith(base))
            continue;
        const QString rest = path.mid(base.size());
        if (!articleNumber.match(rest).hasMatch())
            return WebshopPage{404, Page(QStringLiteral("Nicht gefunden"), shop[1].toString(),
                                         QStringLiteral("<main><h1>Diese Seite gibt es nicht."
                                                        "</h1></main>"))};
        return ArticlePage(state.db, shop[0].toLongLong(), shop[1].toString(), rest.toLongLong());
    }
    return std::nullopt;
}

std::optional<WebshopPage> LenderFormPageFor(const QString &path, const QByteArray &query)
{
    // Only this exact path is answered; for any other the caller gets nothing and no page is
    // built.
    if (path != QLatin1String("/web/ecommerce/gewuenschte-rate"))
        return std::nullopt;
    QString rows;
    QString success;
    QString failure;
    int count = 0;
    for (const QByteArray &pair : query.split('&')) {
        if (pair.isEmpty())
            continue;
        // A part without "=" is kept as a key with an empty value, so it still shows up in the
        // table and in the count.
        const qsizetype eq = pair.indexOf('=');
        const auto decode = [](QByteArray part) {
            // The plus signs must be replaced before the percent codes are decoded, otherwise an
            // encoded plus would turn into a space too: "a+b%2Bc" becomes "a b+c". The part is
            // taken by value because replace changes it in place.
            return QUrl::fromPercentEncoding(part.replace('+', ' '));
        };
        const QString key = decode(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decode(pair.mid(eq + 1));
        // Every non-empty part counts, including repeated keys. Each repetition also gets its own
        // table row, while for successURL and failureURL the last value wins.
        ++count;
        if (key == QLatin1String("successURL"))
            success = value;
        else if (key == QLatin1String("failureURL"))
            failure = value;
        // The key serves as the cell's id too, so a value on the page can be found by the name of
        // its parameter.
        rows += QStringLiteral("<tr><th>%1</th><td id=\"%1\">%2</td></tr>")
                        .arg(key.toHtmlEscaped(), value.toHtmlEscaped());
    }
    // Only the lender's own addresses become links; anything else the query carries is text.
    const auto link = [](const QString &id, const QString &address, const char *text) {
        // The test looks at the scheme alone: a valid http or https address becomes a link,
        // whichever host it names. Another scheme, such as "javascript:", or a parameter that was
        // not sent gives an empty string, and the link is simply absent from the page.
        const QUrl url(address, QUrl::StrictMode);
        const QString scheme = url.scheme();
        if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
            return QString();
        // Two encodings are needed in this order: first the address as a URL, then that text for
        // the attribute, where "&" has to be written as "&amp;".
        return QStringLiteral("<a class=\"app\" id=\"%1\" href=\"%2\">%3</a>")
                .arg(id, url.toString(QUrl::FullyEncoded).toHtmlEscaped(), QString::fromUtf8(text));
    };
    // The paragraph says "Ohne Skript" until the page's own script replaces it, so text and title
    // reveal whether the browser runs scripts. The script stands at the end because the paragraph
    // must exist when it runs.
    const QString content
            = QStringLiteral("<main><h1>Ihre gewünschte Rate</h1>"
                             "<p id=\"skript\">Ohne Skript</p>"
                             "<p>%1 Angaben erhalten</p><table id=\"werte\">%2</table></main>"
                             "%3%4"
                             "<script>document.title = 'Skript aktiv'; "
                             "document.getElementById('skript').textContent = "
                             "'Skript aktiv';</script>")
                      .arg(QString::number(count), rows,
                           link(QStringLiteral("ok"), success, "Finanzierung abschließen"),
                           link(QStringLiteral("abbruch"), failure, "Abbrechen"));
    return WebshopPage{
            200, Page(QStringLiteral("Gewünschte Rate"), QStringLiteral("Kreditgeber"), content)};
}

std::optional<WebshopPage> RouteMapPageFor(const QString &path, const QByteArray &query)
{
    // The comparison is exact, so the script library, whose path also begins with "/maps", is left
    // to MapScriptFor.
    if (path != QLatin1String("/maps"))
        return std::nullopt;
    QString start;
    QString destination;
    // Parts without "=" are skipped, and if a name is repeated the last value counts. A missing
    // start or destination leaves its cell empty; the page is delivered all the same.
    for (const QByteArray &pair : query.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            continue;
        QByteArray value = pair.mid(eq + 1);
        // As on the lender's page, plus signs are replaced before decoding. The names saddr and
        // daddr are compared undecoded.
        const QString text = QUrl::fromPercentEncoding(value.replace('+', ' '));
        if (pair.left(eq) == "saddr")
            start = text;
        else if (pair.left(eq) == "daddr")
            destination = text;
    }
    // The map app link is what a map service offers on a phone; the script shows that the page's
    // own scripts run.
    const QString content
            = QStringLiteral("<a class=\"app\" id=\"app\" href=\"intent://maps/dir/"
                             "#Intent;scheme=https;end\">In der Karten-App öffnen</a>"
                             "<main><h1>Route</h1><p id=\"skript\">Ohne Skript</p>"
                             "<table><tr><th>Start</th><td id=\"saddr\">%1</td></tr>"
                             "<tr><th>Ziel</th><td id=\"daddr\">%2</td></tr></table></main>"
                             "<script>document.title = 'Route aktiv'; "
                             "document.getElementById('skript').textContent = "
                             "'Route berechnet';</script>")
                      .arg(start.toHtmlEscaped(), destination.toHtmlEscaped());
    return WebshopPage{200, Page(QStringLiteral("Route"), QStringLiteral("Karte"), content)};
}

std::optional<WebshopPage> MapScriptFor(const QString &path)
{
    // In the script, a marker adds itself to its map when it is created, so options must already
    // hold map and position, and a marker made after fitBounds is missing from the title.
    // fitBounds ignores the bounds it is given: it runs each marker's click handlers and then
    // collects the texts. trigger calls the stored handlers directly, without a browser event,
    // while a real click reaches them through addEventListener. An info window opens only after
    // setContent.
    if (path != QLatin1String("/maps/api/js"))
        return std::nullopt;
    // Captions reach the page only as text (textContent), as the map page hands them over.
    static const char *const kScript = R"js(
var google = { maps: {} };
(function (maps) {
  maps.MapTypeId = { ROADMAP: 'roadmap' };
  maps.LatLng = function (lat, lng) { this._lat = lat; this._lng = lng; };
  maps.LatLng.prototype.lat = function () { return this._lat; };
  maps.LatLng.prototype.lng = function () { return this._lng; };
  maps.LatLngBounds = function () { this.count = 0; };
  maps.LatLngBounds.prototype.extend = function () { this.count++; };
  maps.Map = function (element, options) {
    this.element = element;
    this.markers = [];
    element.textContent = '';
    element.setAttribute('data-typ', options && options.mapTypeId || '');
  };
  maps.Map.prototype.fitBounds = function () {
    var texts = [];
    for (var i = 0; i < this.markers.length; i++) {
      maps.event.trigger(this.markers[i], 'click');
      texts.push(this.markers[i].element.textContent);
    }
    document.title = 'Karte: ' + texts.join(' | ');
  };
  maps.Marker = function (options) {
    var element = document.createElement('div');
    element.className = 'marker';
    element.style.cssText = 'margin:8px;padding:8px;background:#fff;border-left:6px solid #c0392b';
    var position = document.createElement('span');
    position.className = 'position';
    position.textContent = options.position.lat() + ', ' + options.position.lng();
    element.appendChild(position);
    this.element = element;
    this.listeners = {};
    options.map.element.appendChild(element);
    options.map.markers.push(this);
  };
  maps.InfoWindow = function () { this.content = null; };
  maps.InfoWindow.prototype.setContent = function (node) { this.content = node; };
  maps.InfoWindow.prototype.open = function (map, marker) {
    if (!this.content)
      return;
    // Every marker keeps its own caption open; opening it again replaces it.
    var caption = document.createElement('span');
    caption.className = 'caption';
    caption.style.fontWeight = 'bold';
    caption.textContent = this.content.textContent + ' ';
    if (marker.caption)
      marker.element.removeChild(marker.caption);
    marker.caption = caption;
    marker.element.insertBefore(caption, marker.element.firstChild);
  };
  maps.event = {
    addListener: function (marker, name, handler) {
      (marker.listeners[name] = marker.listeners[name] || []).push(handler);
      marker.element.addEventListener(name, function () { handler(); });
    },
    trigger: function (marker, name) {
      var handlers = marker.listeners[name] || [];
      for (var i = 0; i < handlers.length; i++)
        handlers[i]();
    }
  };
})(google.maps);
)js";
    // The content type is given explicitly here; the HTML pages above leave that member at its
    // default.
    return WebshopPage{200, QByteArray(kScript), "text/javascript; charset=utf-8"};
}
