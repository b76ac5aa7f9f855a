#pragma once

#include "platform/beacons/BeaconSource.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>

// The beacon scanner and its subscribers: every beacon entering or leaving the range is passed
// to each subscriber with all beacons then in range. The scanner runs exactly while someone is
// subscribed. Made once, by the first opening of the beacon browser; GUI thread only.
class TBeaconDM : public QObject
{
    Q_OBJECT

public:
    using TBeaconFoundEvent
            = std::function<void(const IBeacon &currentbeacon, const TBeaconList &beacons)>;

    // Without a source: the Bluetooth scanner (in a developer build on a machine without an
    // adapter, a simulated source instead).
    explicit TBeaconDM(std::unique_ptr<IBeaconSource> source = nullptr, QObject *parent = nullptr);
    ~TBeaconDM() override;

    // A subscriber object already present is refused with "Duplikate nicht zulässig"; the first
    // subscription stays in force.
    void AddBeaconFoundEventHandler(const QObject *aRegisterObj,
                                    TBeaconFoundEvent aBeaconFoundEvent);
    void RemoveBeaconFoundEventHandler(const QObject *aRegisterObj);
    void CheckAndUpdateBeaconStatus();
    int SubscriberCount() const { return int(fBeaconFoundDict.size()); }

    // The first beacon, replaced by a later one when the candidate's distance is exactly -1 or
    // the later one is nearer; ties keep the earlier. False for an empty list.
    static bool TryGetNearestBeacon(const TBeaconList &aBeacons, IBeacon &aNearestBeacon);

    IBeaconSource &Beacon1() { return *fBeacon1; }

private:
    void Notify(const IBeacon &beacon, const TBeaconList &inRange);

    std::unique_ptr<IBeaconSource> fBeacon1;
    std::map<const QObject *, TBeaconFoundEvent> fBeaconFoundDict;
};

// The one beacon module while it exists; null before.
extern TBeaconDM *BeaconDM;
// Makes the module when there is none yet (owned by the application object).
TBeaconDM &EnsureBeaconDM();
