#pragma once

#include <QString>
#include <QUrl>

#include <vector>

// The map page of the technicians' positions: a page template whose marker list is filled in.
// The captions are names from the server; they go into the page's script as JSON strings, so
// no name can end the string or the script.
struct TMarker
{
    QString Caption;
    double latitude = 0;
    double longitude = 0;
};

namespace GeoMarkers {

inline constexpr const char *kPlaceholder = "!!!!MARKERS_PLACEHOLDER!!!!";

// A coordinate with up to 15 significant digits and "." as the decimal point, whatever the
// user's number format.
QString Number(double value);
// A text as a JavaScript string literal that is safe inside a script element of an HTML page.
QString ScriptString(const QString &text);
// The template with the markers' entries [caption, latitude, longitude] in place of the
// placeholder, separated by ","; nothing for no markers.
QString InjectMarkers(const QString &mapHtml, const std::vector<TMarker> &markers);
// The page template; the map script and the web font come from these hosts (https).
QString PageTemplate(const QUrl &mapHost, const QUrl &fontHost);
// The map page of one position on the map host: "<host>/maps?q=<latitude>,<longitude>". Only
// the position goes into the address, built as a query, so nothing can change its host.
QUrl MarkerUrl(const QUrl &mapHost, const TMarker &marker);

} // namespace GeoMarkers
