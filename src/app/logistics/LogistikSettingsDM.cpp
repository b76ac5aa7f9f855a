/*
 * Keeps the device's session state in memory and publishes it through the global pointer and the
 * vehicle query, both of which the destructor withdraws because the query's lambda captures the
 * object.
 */
#include "app/logistics/LogistikSettingsDM.h"

#include "doors/logistics/LogisticsDoor.h"
#include "framework/Exception.h"

TLogistikSettingsDM *LogistikSettingsDM = nullptr;

TLogistikSettingsDM::TLogistikSettingsDM()
{
    BelegNr = Null();
    fFahrzeugNr = Null();
    ZielPlatzNr = Null();
    BehaelterNr = Null();
    LagerPlatzUmlagerungNr = Null();
    LogistikSettingsDM = this;
    // The article card's action panel asks through the door whether a vehicle is logged in.
    WarehouseVehicle::SetIsLoggedInQuery([this] { return IsLogged(); });
}

TLogistikSettingsDM::~TLogistikSettingsDM()
{
    WarehouseVehicle::SetIsLoggedInQuery({});
    if (LogistikSettingsDM == this)
        LogistikSettingsDM = nullptr;
}

int TLogistikSettingsDM::FahrzeugNr() const
{
    // Holds for an unassigned field too, since IsNull is true for an assigned null only; the
    // constructor's Null() is what makes a new session count as logged out.
    VASSERT(IsLogged());
    return AsInt(fFahrzeugNr);
}

void TLogistikSettingsDM::Logout()
{
    fFahrzeugNr = Null();
    FahrzeugBez.clear();
    FahrzeugBarcode.clear();
}

void TLogistikSettingsDM::ResetToBehaelterState()
{
    IsManuellZielplatz = false;
    ZielPlatzNr = Null();
    BehaelterNr = Null();
    ARTNR = Null();
    LagerPlatzUmlagerungNr = Null();
}
