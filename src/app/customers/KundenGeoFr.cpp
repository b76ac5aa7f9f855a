/*
 * Shows the way to one address as text or as an embedded map and opens it in the system's browser
 * on request. Init stores the address parts and calls ShowRoute, which joins them with the host's
 * last position into FURL and then updates the label, the button and the map. The button and the
 * map's callback both end in btnOpenClick, which reads FURL at that moment. Init has to come
 * before a special button click, since ShowRoute takes the address from the stored parts.
 */
#include "app/customers/KundenGeoFr.h"

#include "app/customers/KundenGeoRules.h"
#include "doors/shell/ShellDoor.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenRegistry.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointF>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>

TKundenGeoFr::TKundenGeoFr(QWidget *owner)
    : TVelkoraFr(owner)
{
    const int pad = Style::Metrics().padding;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(pad, pad, pad, pad);
    lblAdresse = new QLabel(this);
    lblAdresse->setObjectName(QStringLiteral("lblAdresse"));
    lblAdresse->setWordWrap(true);
    layout->addWidget(lblAdresse);
    lblRoute = new QLabel(this);
    lblRoute->setObjectName(QStringLiteral("lblRoute"));
    lblRoute->setWordWrap(true);
    lblRoute->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The encoded address has long runs without a space; the label wraps inside the window
    // instead of widening it.
    QSizePolicy routePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A new QSizePolicy has this flag off; without it the layout would not ask the wrapped label
    // how tall it gets at the given width, and long routes could be cut off.
    routePolicy.setHeightForWidth(true);
    lblRoute->setSizePolicy(routePolicy);
    layout->addWidget(lblRoute);
    TServicesFr *page = nullptr;
    WebBrowser1 = CreateRegisteredFrame(kWebpageScreen, this, page);
    if (page) {
        page->setObjectName(QStringLiteral("WebBrowser1"));
        // The map shows the route; its address is only for the screen without one.
        lblRoute->hide();
        layout->addWidget(page, 1);
    }
    btnOpen = new QPushButton(QStringLiteral("Route im Browser öffnen"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setMinimumHeight(Style::Metrics().touchTarget);
    // Stays disabled until ShowRoute has built a valid address.
    btnOpen->setEnabled(false);
    layout->addWidget(btnOpen);
    if (!page)
        layout->addStretch(1);
    connect(btnOpen, &QPushButton::clicked, this, &TKundenGeoFr::btnOpenClick);
}

void TKundenGeoFr::Init(const QString &astrasse, const QString &aplz, const QString &aort,
                        const QString &aland)
{
    FStrasse = astrasse;
    FPLZ = aplz;
    FOrt = aort;
    FLand = aland;
    // The four-argument arg() replaces all places in one pass, so a "%1" inside a street name is
    // left alone. trimmed() drops the line break that an empty country would leave at the end.
    lblAdresse->setText(QStringLiteral("%1\n%2 %3\n%4").arg(astrasse, aplz, aort, aland).trimmed());
    ShowRoute();
}

void TKundenGeoFr::ShowRoute()
{
    // The point carries the latitude in x and the longitude in y, the reverse of the usual map
    // axes.
    const QPointF position = Host().LastLocation();
    const double latitude = position.x();
    const double longitude = position.y();
    if (latitude == 0.0 && longitude == 0.0) {
        Questions().ShowMessage(QStringLiteral("GPS location not ready yet. Is GPS on?"),
                                QStringLiteral("Info"));
        return;
    }
    FURL = KundenGeoRules::RouteUrl(KundenGeoRules::MapHost(), latitude, longitude, FStrasse, FPLZ,
                                    FOrt, FLand);
    // Line breaks may fall after each parameter and comma of the address.
    QString shown = FURL.toString(QUrl::FullyEncoded);
    // U+200B is a zero-width space, which allows a line break without being visible. It goes into
    // the label's copy only; the map and the browser get FURL without it.
    shown.replace(QLatin1Char('&'), QStringLiteral("&\u200B"));
    shown.replace(QLatin1Char(','), QStringLiteral(",\u200B"));
    lblRoute->setText(shown);
    // RouteUrl answers a host it refuses with an empty URL; the button is then disabled and the
    // map is not loaded.
    btnOpen->setEnabled(FURL.isValid() && !FURL.isEmpty());
    if (WebBrowser1 && btnOpen->isEnabled())
        WebBrowser1->InitRouteMap(FURL.toString(QUrl::FullyEncoded), [this] { btnOpenClick(); });
}

void TKundenGeoFr::btnOpenClick()
{
    // Only the route address built here goes outside, and only as https.
    if (FURL.isValid() && FURL.scheme() == QLatin1String("https"))
        DeviceLinks::OpenURL(FURL.toString(QUrl::FullyEncoded), true);
}

void TKundenGeoFr::InitSpecButt(QAbstractButton *Button)
{
    Button->setText(QString());
    Button->setToolTip(QStringLiteral("Route neu"));
    if (SourcesDM)
        Button->setIcon(QIcon(SourcesDM->GetSourceBitmap(52)));
}

void TKundenGeoFr::SpecButtClicked(QAbstractButton *)
{
    ShowRoute();
}
