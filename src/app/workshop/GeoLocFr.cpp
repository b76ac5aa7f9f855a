#include "app/workshop/GeoLocFr.h"

#include "app/workshop/GeoSettings.h"
#include "framework/HelperSystem.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TGeoLocFr::TGeoLocFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    setObjectName(QStringLiteral("GeoLocFr"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setPlainText(GeoMarkers::PageTemplate(MapHost(), FontHost()));
    Memo1->hide();
    // The page runs the map script, which the program's web view does not run yet for pages
    // the program builds; until it does, the screen says so instead of showing a blank page.
    auto *note = new QLabel(QStringLiteral("Die Karte kann auf diesem Gerät nicht angezeigt "
                                           "werden: die Web-Ansicht für Karten fehlt noch."),
                            this);
    note->setObjectName(QStringLiteral("WebBrowser1"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setMargin(16);
    layout->addWidget(note);
    WebBrowser1 = note;
}

TGeoLocFr::~TGeoLocFr() = default;

QString TGeoLocFr::FrameCaption()
{
    return QStringLiteral("Karte");
}

QString TGeoLocFr::MapFilePath()
{
    return QDir(THelperSystem::GetHomeDir()).filePath(QStringLiteral("geo.html"));
}

QString TGeoLocFr::GetFileURL()
{
    return QStringLiteral("file:///") + MapFilePath();
}

QUrl TGeoLocFr::MapHost()
{
    return GeoSettings::HttpsHost(GeoSettings::kMapHost);
}

QUrl TGeoLocFr::FontHost()
{
    return GeoSettings::HttpsHost(GeoSettings::kFontHost);
}

void TGeoLocFr::Init(const std::vector<TMarker> &aMarkers)
{
    const QString html = GeoMarkers::InjectMarkers(Memo1->toPlainText(), aMarkers);
    // The file is written anew each time, as before; the view does not load it from there.
    QFile file(MapFilePath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(html.toUtf8());
    else
        ShowError(QStringLiteral("Die Karte konnte nicht gespeichert werden: ")
                  + file.errorString());
    ShowPage(html);
}

void TGeoLocFr::ShowPage(const QString &html)
{
    fpage = html;
}
