#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QUrl>

class IWebpageScreen;
class QLabel;
class QPushButton;

// The route from the device's position to an address on the map service's route page, shown in
// the shell's web page screen embedded here. The route address is built here and is the one
// https address that leaves the program: when the map page hands over to a map app, or the user
// taps "Route im Browser öffnen", the system opens it. The header's special button shows the
// route again from the position then current. Without the web page screen (or its browser
// engine) the frame shows the route address instead. GUI thread only.
class TKundenGeoFr : public TVelkoraFr, public IKundenGeoFrame, public ISpecialButton
{
    Q_OBJECT

public:
    explicit TKundenGeoFr(QWidget *owner = nullptr);

    void Init(const QString &astrasse, const QString &aplz, const QString &aort,
              const QString &aland) override;
    void InitSpecButt(QAbstractButton *Button) override;
    void SpecButtClicked(QAbstractButton *Button) override;

    // Builds the route from the host's last known position; (0, 0) is no position yet.
    void ShowRoute();
    void btnOpenClick();
    QUrl Url() const { return FURL; }

    QLabel *lblAdresse;
    QLabel *lblRoute;
    QPushButton *btnOpen;
    // The embedded web page screen; null where none is registered.
    IWebpageScreen *WebBrowser1 = nullptr;

private:
    QString FStrasse, FPLZ, FOrt, FLand;
    QUrl FURL;
};
