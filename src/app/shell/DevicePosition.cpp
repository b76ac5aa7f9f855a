/*
 * Picks one position source, a recorded NMEA file or else the platform's default, and passes its
 * valid positions on as PositionUpdated.
 */
#include "app/shell/DevicePosition.h"

#include "services/AppFolder.h"
#include "services/IniFile.h"

#include <QFile>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>

#include <exception>

namespace {

// The NMEA file the settings name; empty when none is named or there is no settings file.
QString NmeaFileSetting()
{
    // A failure while loading or reading counts as no file named, so Start goes on to the
    // platform's source.
    try {
        return IniFile::Load(AppFolder::FilePath(QStringLiteral("Settings.ini")))
                .ReadString(QStringLiteral("Karte"), QStringLiteral("NmeaFile"))
                .trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

} // namespace

TDevicePosition::TDevicePosition(QObject *parent)
    : QObject(parent)
{}

bool TDevicePosition::Start()
{
    if (fstarted)
        return true;
    QGeoPositionInfoSource *source = nullptr;
    const QString nmea = NmeaFileSetting();
    if (!nmea.isEmpty()) {
        auto *file = new QFile(nmea, this);
        if (file->open(QIODevice::ReadOnly)) {
            // Simulation mode replays the recording at the pace of its time stamps instead of all
            // at once.
            auto *fromFile = new QNmeaPositionInfoSource(
                    QNmeaPositionInfoSource::UpdateMode::SimulationMode, this);
            fromFile->setDevice(file);
            source = fromFile;
        } else {
            // A file that cannot be opened leaves source null, which leads to the default source
            // below.
            delete file;
        }
    }
    if (!source)
        source = QGeoPositionInfoSource::createDefaultSource(this);
    if (!source)
        return false;
    // Set only once a source exists, so a call that returned false can be repeated.
    fstarted = true;
    connect(source, &QGeoPositionInfoSource::positionUpdated, this,
            [this](const QGeoPositionInfo &info) {
                if (info.isValid())
                    Q_EMIT PositionUpdated(info.coordinate().latitude(),
                                           info.coordinate().longitude());
            });
    source->startUpdates();
    return true;
}
