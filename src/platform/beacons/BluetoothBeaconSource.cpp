/*
 * Runs an open-ended Bluetooth LE scan and turns what it hears into enter and exit reports. New
 * and updated devices both end in Heard, which silently refreshes a known beacon or adds and
 * reports a new one; a timer calls DropSilent, which removes and reports those gone quiet. fSeen,
 * keyed by identity, and fOrder, the list given to listeners, hold the same beacons and must
 * change together.
 */
#include "platform/beacons/BluetoothBeaconSource.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QDateTime>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>

namespace {
Q_LOGGING_CATEGORY(lcBeacons, "velkora.beacons")
}

TBluetoothBeaconSource::TBluetoothBeaconSource(QObject *parent)
    : QObject(parent)
    , fExitTimer(new QTimer(this))
{
    // Silence is checked once a second, so an exit is noticed up to about a second after
    // kExitAfterMs has passed.
    fExitTimer->setInterval(1000);
    connect(fExitTimer, &QTimer::timeout, this, &TBluetoothBeaconSource::DropSilent);
}

TBluetoothBeaconSource::~TBluetoothBeaconSource() = default;

bool TBluetoothBeaconSource::AdapterPresent()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

TBeaconList TBluetoothBeaconSource::InRange() const
{
    return fOrder;
}

void TBluetoothBeaconSource::SetEnabled(bool enabled)
{
    if (enabled == fEnabled)
        return;
    fEnabled = enabled;
    // Switching off forgets the beacons without exit reports; after switching on again, each one
    // heard counts as a new entry.
    if (!enabled) {
        if (fAgent)
            fAgent->stop();
        fExitTimer->stop();
        fSeen.clear();
        fOrder.clear();
        return;
    }
    if (!fAgent) {
        fAgent = new QBluetoothDeviceDiscoveryAgent(this);
        // 0: scan until stopped.
        fAgent->setLowEnergyDiscoveryTimeout(0);
        connect(fAgent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                &TBluetoothBeaconSource::Heard);
        connect(fAgent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                [this](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) {
                    Heard(info);
                });
        connect(fAgent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                [this](QBluetoothDeviceDiscoveryAgent::Error) {
                    qCInfo(lcBeacons) << "beacon scan stopped:" << fAgent->errorString();
                });
    }
    fAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    fExitTimer->start();
}

void TBluetoothBeaconSource::Heard(const QBluetoothDeviceInfo &info)
{
    // A device signal that still arrives after switching off must not refill the cleared lists.
    if (!fEnabled)
        return;
    const auto advert = ParseIBeaconAdvert(info.manufacturerData(kAppleCompanyId));
    if (!advert)
        return;
    const TKey key{advert->uuid, advert->major, advert->minor};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    auto it = fSeen.find(key);
    if (it != fSeen.end()) {
        // The object is updated in place, so listeners that hold it see the new distance without a
        // report.
        it->second.lastHeard = now;
        it->second.beacon->rssi = info.rssi();
        it->second.beacon->distance = BeaconDistance(info.rssi(), advert->measuredPower);
        return;
    }
    auto beacon = std::make_shared<TBeacon>();
    beacon->uuid = advert->uuid;
    beacon->major = advert->major;
    beacon->minor = advert->minor;
    beacon->rssi = info.rssi();
    beacon->measuredPower = advert->measuredPower;
    beacon->distance = BeaconDistance(info.rssi(), advert->measuredPower);
    fSeen[key] = TSeen{beacon, now};
    fOrder.push_back(beacon);
    if (OnBeaconEnter)
        OnBeaconEnter(beacon, fOrder);
}

void TBluetoothBeaconSource::DropSilent()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto it = fSeen.begin(); it != fSeen.end();) {
        // Last heard at 0 ms, a beacon stays at 9999 ms and goes at 10000 ms.
        if (now - it->second.lastHeard < kExitAfterMs) {
            ++it;
            continue;
        }
        // This copy keeps the beacon alive for the report once both containers have let go of it.
        const IBeacon gone = it->second.beacon;
        it = fSeen.erase(it);
        fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), gone), fOrder.end());
        if (OnBeaconExit)
            OnBeaconExit(gone, fOrder);
    }
}
