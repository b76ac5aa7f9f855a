#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QUrl>

class QLabel;
class QPushButton;

// The route from the device's position to an address. The route address of the map page is
// built here; this program has no map view of its own, so the frame shows the route address and
// hands it to the system browser (the one https address that leaves the program). The header's
// special button shows the route again from the position then current. GUI thread only.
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

private:
    QString FStrasse, FPLZ, FOrt, FLand;
    QUrl FURL;
};
