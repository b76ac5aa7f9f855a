/*
 * Shows named positions on one of two paths, which the constructor settles: if a web page screen
 * is registered it is embedded and gets a finished map page, otherwise a plain list stands in.
 * Init fills the template held in the hidden memo, writes the result to disk and passes it on from
 * memory, or fills the list. Rows of the list carry their own address, which MarkerTapped hands to
 * the system browser.
 */
#include "app/workshop/GeoLocFr.h"

#include "app/workshop/GeoSettings.h"
#include "doors/shell/ShellDoor.h"
#include "framework/Exception.h"
#include "framework/HelperSystem.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/Style.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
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
    // The hosts are read into the template once here. Init takes a filled copy and leaves the
    // placeholder in this text, so it can be called again with other markers.
    Memo1->setPlainText(GeoMarkers::PageTemplate(MapHost(), FontHost()));
    Memo1->hide();
    TServicesFr *page = nullptr;
    // The return value is the interface Init talks to; page receives the same screen as a widget
    // for the layout.
    MapPage = CreateRegisteredFrame(kWebpageScreen, this, page);
    if (page) {
        page->setObjectName(QStringLiteral("MapPage"));
        layout->addWidget(page, 1);
    }
    WebBrowser1 = new QListWidget(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setWordWrap(true);
    // Holds because ShowMarkers gives each row, the notice for an empty list included, the same
    // size hint.
    WebBrowser1->setUniformItemSizes(true);
    layout->addWidget(WebBrowser1);
    WebBrowser1->setVisible(!page);
    connect(WebBrowser1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { MarkerTapped(WebBrowser1->row(item)); });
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
    // A failed write is only reported: the page is still shown, since it is handed over from
    // memory.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        file.write(html.toUtf8());
    else
        ShowError(QStringLiteral("Die Karte konnte nicht gespeichert werden: ")
                  + file.errorString());
    fpage = html;
    if (MapPage)
        MapPage->InitMapPage(html, MapHost().toString());
    else
        ShowMarkers(aMarkers);
}

void TGeoLocFr::ShowMarkers(const std::vector<TMarker> &aMarkers)
{
    WebBrowser1->clear();
    const QUrl host = MapHost();
    // Two lines of text at finger height.
    const QSize size(0, qMax(Style::Metrics().touchTarget, 2 * fontMetrics().height() + 16));
    for (const TMarker &m : aMarkers) {
        // The caption is a name from the server: shown as plain text, never as markup.
        auto *item = new QListWidgetItem(
                m.Caption + QLatin1Char('\n') + GeoMarkers::Number(m.latitude)
                        + QStringLiteral(", ") + GeoMarkers::Number(m.longitude),
                WebBrowser1);
        // The markers are not kept, so the row carries all that a later tap needs.
        item->setData(Qt::UserRole, GeoMarkers::MarkerUrl(host, m));
        item->setSizeHint(size);
    }
    if (aMarkers.empty()) {
        auto *item = new QListWidgetItem(QStringLiteral("Keine Positionen in den letzten Stunden."),
                                         WebBrowser1);
        // The notice cannot be selected and has no address stored, so MarkerTapped would stop at
        // its validity check.
        item->setFlags(Qt::NoItemFlags);
        item->setSizeHint(size);
    }
}

void TGeoLocFr::MarkerTapped(int row)
{
    QListWidgetItem *item = WebBrowser1->item(row);
    if (!item)
        return;
    const QUrl url = item->data(Qt::UserRole).toUrl();
    // Only the map host's https address built here leaves the program.
    if (!url.isValid() || url.scheme() != QLatin1String("https"))
        return;
    // This runs from a Qt signal, and an exception must not escape into Qt's event loop.
    try {
        DeviceLinks::OpenURL(url.toString(QUrl::FullyEncoded), true);
    } catch (const Exception &e) {
        ExceptionHandling(e);
    }
}
