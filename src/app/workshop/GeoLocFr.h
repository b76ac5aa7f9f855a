#pragma once

#include "app/workshop/GeoMarkers.h"
#include "gui/components/VelkoraFr.h"

#include <QUrl>

#include <vector>

class IWebpageScreen;
class QListWidget;
class QPlainTextEdit;

// The map of named positions: the page template with the markers put in is written to
// "geo.html" in the home folder and shown in the web page screen as a map page, with the map
// host as its base (that page alone runs the map service's script). Without a web page screen
// the screen lists the markers itself: a tap on one opens its position's map page on the map
// host in the system browser.
class TGeoLocFr : public TVelkoraFr
{
    Q_OBJECT

public:
    explicit TGeoLocFr(QWidget *owner = nullptr);
    ~TGeoLocFr() override;

    void Init(const std::vector<TMarker> &aMarkers);
    QString FrameCaption() override;

    static QString MapFilePath();
    static QString GetFileURL();
    // The hosts of the map script and the web font: settings, https only (a setting of another
    // scheme is not used).
    static QUrl MapHost();
    static QUrl FontHost();

    // The page last built.
    const QString &Page() const { return fpage; }
    // A tap on the marker in that row of the list.
    void MarkerTapped(int row);

    // The map page; null when no web page screen is registered.
    IWebpageScreen *MapPage = nullptr;
    // Without a map page: the markers, one row each: the caption, then the position.
    QListWidget *WebBrowser1;
    QPlainTextEdit *Memo1;

private:
    void ShowMarkers(const std::vector<TMarker> &aMarkers);
    QString fpage;
};
