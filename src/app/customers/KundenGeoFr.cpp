#include "app/customers/KundenGeoFr.h"

#include "app/customers/KundenGeoRules.h"
#include "gui/framework/DeviceLinks.h"
#include "gui/framework/SourcesDM.h"
#include "gui/framework/Style.h"
#include "gui/framework/UserQuestions.h"
#include "services/AppFolder.h"
#include "services/IniFile.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QGeoPositionInfoSource>
#include <QLabel>
#include <QNmeaPositionInfoSource>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TPositionState
{
    std::optional<std::pair<double, double>> testing;
    std::pair<double, double> last{0.0, 0.0};
    bool started = false;
};

TPositionState &Position()
{
    static TPositionState state;
    return state;
}

// Starts the position source once for the program's life; it lives on the application object.
void StartPositionSource()
{
    TPositionState &state = Position();
    if (state.started || !QCoreApplication::instance())
        return;
    state.started = true;
    QGeoPositionInfoSource *source = nullptr;
    QString nmea;
    try {
        nmea = IniFile::Load(AppFolder::FilePath(QStringLiteral("Settings.ini")))
                       .ReadString(QStringLiteral("Karte"), QStringLiteral("NmeaFile"))
                       .trimmed();
    } catch (const std::exception &) {
        // No settings file to read: the platform's source only.
    }
    if (!nmea.isEmpty()) {
        auto *file = new QFile(nmea, QCoreApplication::instance());
        if (file->open(QIODevice::ReadOnly)) {
            auto *fromFile = new QNmeaPositionInfoSource(
                    QNmeaPositionInfoSource::UpdateMode::SimulationMode, file);
            fromFile->setDevice(file);
            source = fromFile;
        }
    }
    if (!source)
        source = QGeoPositionInfoSource::createDefaultSource(QCoreApplication::instance());
    if (!source)
        return;
    QObject::connect(
            source, &QGeoPositionInfoSource::positionUpdated, [](const QGeoPositionInfo &info) {
                if (info.isValid())
                    Position().last = {info.coordinate().latitude(), info.coordinate().longitude()};
            });
    source->startUpdates();
}

} // namespace

std::pair<double, double> TKundenGeoFr::LastPosition()
{
    TPositionState &state = Position();
    if (state.testing)
        return *state.testing;
    StartPositionSource();
    return state.last;
}

void TKundenGeoFr::SetPositionForTesting(std::optional<std::pair<double, double>> position)
{
    Position().testing = position;
}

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
    layout->addWidget(lblRoute);
    btnOpen = new QPushButton(QStringLiteral("Route im Browser öffnen"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnOpen->setMinimumHeight(Style::Metrics().touchTarget);
    btnOpen->setEnabled(false);
    layout->addWidget(btnOpen);
    layout->addStretch(1);
    connect(btnOpen, &QPushButton::clicked, this, &TKundenGeoFr::btnOpenClick);
    // The source starts with the first map, so a position may be there by the first route.
    if (!Position().testing)
        StartPositionSource();
}

void TKundenGeoFr::Init(const QString &astrasse, const QString &aplz, const QString &aort,
                        const QString &aland)
{
    FStrasse = astrasse;
    FPLZ = aplz;
    FOrt = aort;
    FLand = aland;
    lblAdresse->setText(QStringLiteral("%1\n%2 %3\n%4").arg(astrasse, aplz, aort, aland).trimmed());
    ShowRoute();
}

void TKundenGeoFr::ShowRoute()
{
    const auto [latitude, longitude] = LastPosition();
    if (latitude == 0.0 && longitude == 0.0) {
        Questions().ShowMessage(QStringLiteral("GPS location not ready yet. Is GPS on?"),
                                QStringLiteral("Info"));
        return;
    }
    FURL = KundenGeoRules::RouteUrl(KundenGeoRules::MapHost(), latitude, longitude, FStrasse, FPLZ,
                                    FOrt, FLand);
    lblRoute->setText(FURL.toString(QUrl::FullyEncoded));
    btnOpen->setEnabled(FURL.isValid() && !FURL.isEmpty());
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
