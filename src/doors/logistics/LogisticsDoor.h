#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QString>

#include <functional>

class QObject;

// The door of warehouse logistics, serial numbers and goods issue: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kLogistikScreen | the main menu |
// | kWarenAusgabeScreen | the main menu |
// | kLogistikInfoScreen | the card's action panel ("Lagerbestände", with a logged-in vehicle) |
// | WarehouseVehicle | the card's action panel |

// The warehouse information of an article (needs a logged-in vehicle); it reports when the
// article is on no storage place.
class ILogistikInfoScreen
{
public:
    virtual ~ILogistikInfoScreen() = default;
    virtual void InitWith(const QString &artnr) = 0;
    virtual void SetOnNoInfoFound(std::function<void(QObject *Sender)> handler) = 0;
};

inline const TScreenName<IInitScreen> kLogistikScreen("TLogistikMenuFr");
inline const TScreenName<IInitScreen> kWarenAusgabeScreen("TWarenAusgabeFr");
inline const TScreenName<ILogistikInfoScreen> kLogistikInfoScreen("TLogistikInfoFr");

// Whether a warehouse vehicle is logged in on this device. Warehouse logistics answers it
// once it is part of the program; until then no vehicle is ever logged in.
namespace WarehouseVehicle {
namespace Detail {
inline std::function<bool()> &Query()
{
    static std::function<bool()> query;
    return query;
}
} // namespace Detail

inline bool IsLoggedIn()
{
    return Detail::Query() && Detail::Query()();
}

// The logistics area (and tests) set the question; an empty function answers no.
inline void SetIsLoggedInQuery(std::function<bool()> query)
{
    Detail::Query() = std::move(query);
}
} // namespace WarehouseVehicle
