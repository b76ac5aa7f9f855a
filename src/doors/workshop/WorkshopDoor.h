#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

#include <QString>

// The door of the workshop: the screens other areas open or embed, each with the interface through
// which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kWerkstattSucheScreen | the main menu ("Service", empty search); the main frame's search box |
// | | (opens the order found) |
// | kWerkstattDetailScreen | the customer relations' screens (an order by its number) |
// | kKundWerkstattFrame | embedded by the customer record (the customer's repair history) |
// | kServicePlatformScreen | the card's action panel ("Serviceplattform") |

// A workshop order, opened by its number.
class IWerkstattDetailScreen
{
public:
    virtual ~IWerkstattDetailScreen() = default;
    virtual void Init(int repnr) = 0;
};

// A customer's repair orders, which the customer record embeds; a tapped order opens the order
// screen.
class IKundWerkstattFrame
{
public:
    virtual ~IKundWerkstattFrame() = default;
    virtual void Init(int kundnr) = 0;
};

// The service platform's links for an article and its make, loaded in the background.
class IServicePlatformScreen
{
public:
    virtual ~IServicePlatformScreen() = default;
    virtual void Init(int artnr, const QString &fabrikat) = 0;
};

inline const TScreenName<ISearchScreen> kWerkstattSucheScreen("TWerkstattSucheFr");
inline const TScreenName<IWerkstattDetailScreen> kWerkstattDetailScreen("TWerkstattDetailFr");
inline const TScreenName<IKundWerkstattFrame> kKundWerkstattFrame("TKundWerkstattFr");
inline const TScreenName<IServicePlatformScreen> kServicePlatformScreen("TServicePlatormFr");
