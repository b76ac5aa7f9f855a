#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One beacon in range: its identity (proximity UUID, major, minor) and how far away it seems.
// A source keeps one object per beacon for as long as the beacon stays in range, so the object's
// identity says "the same beacon" to its listeners.
struct TBeacon
{
    QUuid uuid;
    quint16 major = 0;
    quint16 minor = 0;
    int rssi = 0;          // dBm of the last advertisement; 0 when none was measured
    int measuredPower = 0; // the advertised dBm at one metre
    double distance = -1;  // metres; -1 while unknown

    // The UUID as the server knows it: 32 upper-case hex digits 8-4-4-4-12 inside braces.
    QString ProximityUUIDText() const;
};
using IBeacon = std::shared_ptr<TBeacon>;
using TBeaconList = std::vector<IBeacon>;

// The region every beacon of the stores belongs to.
inline const QUuid kBeaconRegion(QStringLiteral("{01234567-89AB-CDEF-0123-000000000001}"));
// How strongly the signal fades with distance in the log-distance model below.
inline constexpr double kSignalPropagationConstant = 0.5;

// What an iBeacon advertisement carries.
struct TBeaconAdvert
{
    QUuid uuid;
    quint16 major = 0;
    quint16 minor = 0;
    int measuredPower = 0;
};

// Reads the manufacturer data of an advertisement (the bytes after the company id): exactly
// 23 bytes, type 0x02 with length 0x15, then UUID, major and minor (big-endian) and the
// measured power. Anything else, and any other UUID than region, is no beacon of ours.
std::optional<TBeaconAdvert> ParseIBeaconAdvert(const QByteArray &manufacturerData,
                                                const QUuid &region = kBeaconRegion);

// Metres from the received and the measured power: 10^((measured - rssi) / (10 n)); -1 when the
// received power is unknown (0). Only the order of distances matters to the callers.
double BeaconDistance(int rssi, int measuredPower,
                      double propagationConstant = kSignalPropagationConstant);

// Reports beacons of one region entering and leaving the range, on the GUI thread, while it is
// enabled. Each report carries the beacon and every beacon then in range.
class IBeaconSource
{
public:
    using TBeaconEvent = std::function<void(const IBeacon &beacon, const TBeaconList &inRange)>;

    virtual ~IBeaconSource() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual TBeaconList InRange() const = 0;

    TBeaconEvent OnBeaconEnter;
    TBeaconEvent OnBeaconExit;
};

// A source whose beacons are told to it: for tests and for machines without Bluetooth. While it
// is disabled, what it is told is remembered but not reported.
class TSimulatedBeaconSource : public IBeaconSource
{
public:
    void SetEnabled(bool enabled) override { fEnabled = enabled; }
    bool Enabled() const override { return fEnabled; }
    TBeaconList InRange() const override { return fInRange; }

    // A beacon of the region comes into range at that distance (or moves there, when it already
    // is in range: a move is no entry and reports nothing).
    IBeacon Enter(quint16 major, quint16 minor, double distance, const QUuid &uuid = kBeaconRegion);
    void Exit(quint16 major, quint16 minor, const QUuid &uuid = kBeaconRegion);

private:
    IBeacon Find(const QUuid &uuid, quint16 major, quint16 minor) const;

    bool fEnabled = false;
    TBeaconList fInRange;
};
