/*
 * Forwards beacon enter and exit events from one source to the registered subscribers. Both source
 * callbacks lead into Notify, and adding or removing a subscriber ends in
 * CheckAndUpdateBeaconStatus, which switches the source to match. The first module constructed
 * publishes itself in the global pointer until its destructor clears it.
 */
#include "services/BeaconDM.h"

#include "framework/Exception.h"
#include "framework/HelperDebug.h"
#include "platform/beacons/BluetoothBeaconSource.h"

#include <QCoreApplication>

TBeaconDM *BeaconDM = nullptr;

namespace {

std::unique_ptr<IBeaconSource> DefaultSource()
{
    if (THelperDebug::kDeveloperBuild && !TBluetoothBeaconSource::AdapterPresent()) {
        // The sample store's two beacons, so the browser can be tried at a desk.
        auto simulated = std::make_unique<TSimulatedBeaconSource>();
        simulated->Enter(1, 1, 1.5);
        simulated->Enter(1, 2, 4.0);
        return simulated;
    }
    return std::make_unique<TBluetoothBeaconSource>();
}

} // namespace

TBeaconDM::TBeaconDM(std::unique_ptr<IBeaconSource> source, QObject *parent)
    : QObject(parent)
    , fBeacon1(source ? std::move(source) : DefaultSource())
{
    fBeacon1->OnBeaconEnter = [this](const IBeacon &b, const TBeaconList &l) {
        Notify(b, l);
    };
    fBeacon1->OnBeaconExit = [this](const IBeacon &b, const TBeaconList &l) {
        Notify(b, l);
    };
    if (!BeaconDM)
        BeaconDM = this;
}

TBeaconDM::~TBeaconDM()
{
    // Switched off while the members still exist, because the source's callbacks capture this and
    // reach the subscriber map through Notify.
    fBeacon1->SetEnabled(false);
    if (BeaconDM == this)
        BeaconDM = nullptr;
}

void TBeaconDM::AddBeaconFoundEventHandler(const QObject *aRegisterObj,
                                           TBeaconFoundEvent aBeaconFoundEvent)
{
    // Checked before the assignment below, which would silently replace the handler already
    // registered.
    if (fBeaconFoundDict.count(aRegisterObj))
        throw Exception(QStringLiteral("Duplikate nicht zulässig"));
    fBeaconFoundDict[aRegisterObj] = std::move(aBeaconFoundEvent);
    CheckAndUpdateBeaconStatus();
}

void TBeaconDM::RemoveBeaconFoundEventHandler(const QObject *aRegisterObj)
{
    fBeaconFoundDict.erase(aRegisterObj);
    CheckAndUpdateBeaconStatus();
}

void TBeaconDM::CheckAndUpdateBeaconStatus()
{
    const bool wanted = !fBeaconFoundDict.empty();
    if (fBeacon1->Enabled() != wanted)
        fBeacon1->SetEnabled(wanted);
}

bool TBeaconDM::TryGetNearestBeacon(const TBeaconList &aBeacons, IBeacon &aNearestBeacon)
{
    IBeacon candidate;
    for (const IBeacon &b : aBeacons) {
        if (!b)
            continue;
        if (!candidate || candidate->distance == -1 || b->distance < candidate->distance)
            candidate = b;
    }
    if (!candidate)
        return false;
    // Written only on success: with an empty list, or one of null entries alone, the caller's
    // variable keeps its value.
    aNearestBeacon = candidate;
    return true;
}

void TBeaconDM::Notify(const IBeacon &beacon, const TBeaconList &inRange)
{
    // A subscriber may unsubscribe from inside its event.
    const auto subscribers = fBeaconFoundDict;
    // The loop runs over the copy, while the lookup in the live map skips a subscriber removed
    // earlier in the same round. One added during the round is first called at the next event.
    for (const auto &[obj, event] : subscribers)
        if (fBeaconFoundDict.count(obj) && event)
            event(beacon, inRange);
}

TBeaconDM &EnsureBeaconDM()
{
    if (!BeaconDM)
        new TBeaconDM(nullptr, QCoreApplication::instance());
    return *BeaconDM;
}
