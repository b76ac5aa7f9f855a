#pragma once

#include "platform/beacons/BeaconSource.h"

#include <QDateTime>
#include <QObject>

#include <map>
#include <tuple>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class QTimer;

// Beacons heard over Bluetooth LE: a continuous scan reads the iBeacon advertisements of the
// region; a beacon not heard for kExitAfterMs has left the range. Only what the strict parser
// accepts (ParseIBeaconAdvert) becomes a beacon. Without an adapter the scan reports nothing.
class TBluetoothBeaconSource : public QObject, public IBeaconSource
{
    Q_OBJECT

public:
    static constexpr int kExitAfterMs = 10000;
    static constexpr int kAppleCompanyId = 0x004C;

    explicit TBluetoothBeaconSource(QObject *parent = nullptr);
    ~TBluetoothBeaconSource() override;

    void SetEnabled(bool enabled) override;
    bool Enabled() const override { return fEnabled; }
    TBeaconList InRange() const override;

    // Whether this machine has a Bluetooth adapter at all.
    static bool AdapterPresent();

private:
    using TKey = std::tuple<QUuid, quint16, quint16>;
    struct TSeen
    {
        IBeacon beacon;
        qint64 lastHeard = 0;
    };

    void Heard(const QBluetoothDeviceInfo &info);
    void DropSilent();

    QBluetoothDeviceDiscoveryAgent *fAgent = nullptr; // child, made on first start
    QTimer *fExitTimer;                               // child
    bool fEnabled = false;
    std::map<TKey, TSeen> fSeen;
    TBeaconList fOrder; // in order of entry
};
