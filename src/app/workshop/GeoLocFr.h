#pragma once

#include "app/workshop/GeoMarkers.h"
#include "gui/components/VelkoraFr.h"

#include <QUrl>

#include <vector>

class QPlainTextEdit;

// The map of named positions: the page template with the markers put in, written to "geo.html"
// in the home folder and shown. The page is the one the program builds itself; it is shown with
// the map host as its origin, not as a local file.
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

    // The page last shown.
    const QString &Page() const { return fpage; }

    QWidget *WebBrowser1;
    QPlainTextEdit *Memo1;

private:
    void ShowPage(const QString &html);
    QString fpage;
};
