#pragma once

#include "doors/customers/CustomersDoor.h"
#include "gui/components/VelkoraFr.h"
#include "gui/framework/VelkoraInterfaces.h"

#include <QUrl>

#include <optional>
#include <utility>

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

    // Builds the route from the last known position; (0, 0) is no position yet.
    void ShowRoute();
    void btnOpenClick();
    QUrl Url() const { return FURL; }

    // The last position the device reported, (0, 0) while none is known. Positions come from the
    // platform's source, or from the NMEA file of [Karte] NmeaFile in "Settings.ini" where the
    // platform has none.
    static std::pair<double, double> LastPosition();
    // Tests set the position; nullopt returns to the device's.
    static void SetPositionForTesting(std::optional<std::pair<double, double>> position);

    QLabel *lblAdresse;
    QLabel *lblRoute;
    QPushButton *btnOpen;

private:
    QString FStrasse, FPLZ, FOrt, FLand;
    QUrl FURL;
};
