/*
 * Builds the text of the map page and the address of a single position, without any state of its
 * own. PageTemplate leaves a placeholder inside a script array, and InjectMarkers later puts the
 * entries there, with captions passing through ScriptString and coordinates through Number.
 * MarkerUrl uses the same number format for a query, so a position reads alike in both.
 */
#include "app/workshop/GeoMarkers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <QUrlQuery>

namespace GeoMarkers {

// Fifteen digits hide the rounding tail of a double: 0.1 stays 0.1, where 17 digits would give
// 0.10000000000000001. Trailing zeros go as well, so 13.0 becomes 13, and 0.00001 becomes 1e-05,
// which a script still reads as a number.
QString Number(double value)
{
    // Formatted without the locale, so no group separator appears; a decimal comma, should a
    // format bring one, still becomes a point.
    QString text = QString::asprintf("%.15g", value);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

// The JSON writer does the quoting of quotes, backslashes and control characters. It accepts only
// an array or object at the top, hence the array of one element.
QString ScriptString(const QString &text)
{
    // Compact form matters for the cut below: the text A"B gives ["A\"B"], and dropping exactly
    // the first and last byte leaves the literal. Indented output would leave line breaks and
    // spaces around it.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Strip the array's brackets: what is left is the quoted string.
    QString literal = QString::fromUtf8(json.mid(1, json.size() - 2));
    // "<", ">" and "&" as escapes, so "</script>" or "<!--" cannot end or change the script;
    // the two line separators end a line in older script engines.
    literal.replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
    literal.replace(QLatin1Char('>'), QStringLiteral("\\u003e"));
    literal.replace(QLatin1Char('&'), QStringLiteral("\\u0026"));
    literal.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    literal.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return literal;
}

// Two markers, A at 52.5/13.4 and B at 48.1/11.6, become ["A",52.5,13.4],["B",48.1,11.6]. The
// page's script reads the entries by index, so this order must match its markers[i][0] to
// markers[i][2].
QString InjectMarkers(const QString &mapHtml, const std::vector<TMarker> &markers)
{
    QStringList entries;
    entries.reserve(qsizetype(markers.size()));
    for (const TMarker &m : markers)
        entries << QLatin1Char('[') + ScriptString(m.Caption) + QLatin1Char(',')
                           + Number(m.latitude) + QLatin1Char(',') + Number(m.longitude)
                           + QLatin1Char(']');
    QString html = mapHtml;
    // Inserted text is not searched again, so a caption that happens to contain the placeholder
    // stays as it is.
    html.replace(QLatin1String(kPlaceholder), entries.join(QLatin1Char(',')));
    return html;
}

QString PageTemplate(const QUrl &mapHost, const QUrl &fontHost)
{
    // The paths appended below begin with a slash, so a configured path such as /a/ is cut to /a
    // first.
    const QString map = mapHost.toString(QUrl::StripTrailingSlash);
    const QString font = fontHost.toString(QUrl::StripTrailingSlash);
    // The order of the lines counts: the library's script element stands before the inline script,
    // and initializeMaps runs only on the body's load event, when the map_canvas element exists.
    // The click handler is made by a function called at once with marker and i, because var gives
    // the loop a single i; without it each click would read the index left after the last round.
    const QStringList lines = {
            QStringLiteral("<!DOCTYPE html>"),
            QStringLiteral("<html>"),
            QStringLiteral("<head>"),
            QStringLiteral("<meta charset=\"utf-8\">"),
            QStringLiteral("<title>Google maps Multiple Marker</title>"),
            QStringLiteral("<script type=\"text/javascript\"></script>"),
            QStringLiteral("<link href=\"") + font
                    + QStringLiteral("/css?family=Terminal+Dosis:800,600\" rel=\"stylesheet\" "
                                     "type=\"text/css\">"),
            QStringLiteral("<style>"),
            QStringLiteral("body { font-family: 'Terminal Dosis', sans-serif; font-size: 18px; "
                           "color: #333; background: #CCC; padding: 0; margin: 10px 0px; "
                           "overflow-y: scroll; }"),
            QStringLiteral("</style>"),
            QStringLiteral("<script type=\"text/javascript\" src=\"") + map
                    + QStringLiteral("/maps/api/js?sensor=false\"></script>"),
            QStringLiteral("<script type=\"text/javascript\">"),
            QStringLiteral("var markers = ["),
            QString::fromLatin1(kPlaceholder),
            QStringLiteral("];"),
            QStringLiteral("function initializeMaps() {"),
            // Without the map library (the map host out of reach) the page says so instead of
            // failing in its script.
            QStringLiteral("  if (typeof google === 'undefined') { "
                           "document.getElementById('map_canvas').textContent = "
                           "'Der Kartendienst ist nicht erreichbar.'; return; }"),
            QStringLiteral("  var map = new google.maps.Map(document.getElementById('map_canvas'), "
                           "{ mapTypeId: google.maps.MapTypeId.ROADMAP, mapTypeControl: false, "
                           "zoom: 8 });"),
            QStringLiteral("  var infowindow = new google.maps.InfoWindow();"),
            QStringLiteral("  var bounds = new google.maps.LatLngBounds();"),
            QStringLiteral("  for (var i = 0; i < markers.length; i++) {"),
            QStringLiteral("    var pos = new google.maps.LatLng(markers[i][1], markers[i][2]);"),
            QStringLiteral("    bounds.extend(pos);"),
            QStringLiteral("    var marker = new google.maps.Marker({ position: pos, map: map });"),
            // The caption goes in as the text of an element, never as markup.
            QStringLiteral(
                    "    google.maps.event.addListener(marker, 'click', (function(marker, i) "
                    "{ return function() { var caption = document.createElement('div'); "
                    "caption.textContent = markers[i][0]; infowindow.setContent(caption); "
                    "infowindow.open(map, marker); } })(marker, i));"),
            QStringLiteral("  }"),
            QStringLiteral("  map.fitBounds(bounds);"),
            QStringLiteral("}"),
            QStringLiteral("</script>"),
            QStringLiteral("</head>"),
            QStringLiteral("<body onload=\"initializeMaps()\">"),
            QStringLiteral("<div id=\"map_canvas\" style=\"width: 100%; height: 100%; font-size: "
                           "16px;\">Karte wird vorbereitet...</div>"),
            QStringLiteral("</body>"),
            QStringLiteral("</html>"),
    };
    return lines.join(QLatin1Char('\n'));
}

// Only scheme, host and port come from the setting; a path or query in it is dropped.
QUrl MarkerUrl(const QUrl &mapHost, const TMarker &marker)
{
    QUrl url;
    url.setScheme(mapHost.scheme());
    url.setHost(mapHost.host());
    // Without an explicit port this passes -1, which leaves the port out of the address.
    url.setPort(mapHost.port());
    url.setPath(QStringLiteral("/maps"));
    QUrlQuery query;
    // Latitude 52.5 and longitude 13.4 give /maps?q=52.5,13.4.
    query.addQueryItem(QStringLiteral("q"),
                       Number(marker.latitude) + QLatin1Char(',') + Number(marker.longitude));
    url.setQuery(query);
    return url;
}

} // namespace GeoMarkers
