/*
 * Turns iBeacon advertisement bytes into a beacon's identity, estimates distance from signal
 * strength, and keeps the simulated source's list of beacons in range. Enter and Exit change that
 * list first and report afterwards, so a listener sees it as it stands after the change.
 */
#include "platform/beacons/BeaconSource.h"

#include <algorithm>
#include <cmath>

QString TBeacon::ProximityUUIDText() const
{
    return uuid.toString(QUuid::WithBraces).toUpper();
}

std::optional<TBeaconAdvert> ParseIBeaconAdvert(const QByteArray &data, const QUuid &region)
{
    constexpr int kLength = 23;
    // 0x15 is 21, the count of bytes that follow: 16 of UUID, 2 of major, 2 of minor and 1 of
    // power. With the two bytes checked here that makes 23.
    if (data.size() != kLength || quint8(data[0]) != 0x02 || quint8(data[1]) != 0x15)
        return std::nullopt;
    const QUuid uuid = QUuid::fromRfc4122(QByteArrayView(data.constData() + 2, 16));
    if (uuid != region)
        return std::nullopt;
    const auto u16 = [&data](int at) {
        return quint16((quint8(data[at]) << 8) | quint8(data[at + 1]));
    };
    TBeaconAdvert advert;
    advert.uuid = uuid;
    advert.major = u16(18);
    advert.minor = u16(20);
    // The power byte is signed: 0xC5 reads as -59.
    advert.measuredPower = qint8(data[22]);
    return advert;
}

double BeaconDistance(int rssi, int measuredPower, double propagationConstant)
{
    if (rssi == 0 || propagationConstant <= 0)
        return -1;
    // Equal powers give 1 metre. With measured -59, rssi -69 and a constant of 0.5 the exponent is
    // 10 / 5 = 2, so 100 metres.
    return std::pow(10.0, double(measuredPower - rssi) / (10.0 * propagationConstant));
}

IBeacon TSimulatedBeaconSource::Find(const QUuid &uuid, quint16 major, quint16 minor) const
{
    for (const IBeacon &b : fInRange)
        if (b->uuid == uuid && b->major == major && b->minor == minor)
            return b;
    return nullptr;
}

IBeacon TSimulatedBeaconSource::Enter(quint16 major, quint16 minor, double distance,
                                      const QUuid &uuid)
{
    if (IBeacon known = Find(uuid, major, minor)) {
        known->distance = distance;
        return known;
    }
    auto beacon = std::make_shared<TBeacon>();
    beacon->uuid = uuid;
    beacon->major = major;
    beacon->minor = minor;
    beacon->distance = distance;
    fInRange.push_back(beacon);
    if (fEnabled && OnBeaconEnter)
        OnBeaconEnter(beacon, fInRange);
    return beacon;
}

void TSimulatedBeaconSource::Exit(quint16 major, quint16 minor, const QUuid &uuid)
{
    IBeacon gone = Find(uuid, major, minor);
    if (!gone)
        return;
    fInRange.erase(std::remove(fInRange.begin(), fInRange.end(), gone), fInRange.end());
    if (fEnabled && OnBeaconExit)
        OnBeaconExit(gone, fInRange);
}
