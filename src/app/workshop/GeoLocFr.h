#pragma once

#include "app/workshop/GeoMarkers.h"
#include "gui/components/VelkoraFr.h"

#include <QUrl>

#include <vector>

class QListWidget;
class QPlainTextEdit;

// The map of named positions: the page template with the markers put in is written to
// "geo.html" in the home folder. The map page runs the map service's script, which the
// program's web view does not run, so the screen lists the markers itself: a tap on one opens
// its position's map page on the map host in the system browser.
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

    // The markers, one row each: the caption, then the position.
    QListWidget *WebBrowser1;
    QPlainTextEdit *Memo1;

private:
    void ShowMarkers(const std::vector<TMarker> &aMarkers);
    QString fpage;
};
