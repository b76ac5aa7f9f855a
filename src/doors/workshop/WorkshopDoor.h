#pragma once

#include "gui/framework/ScreenHost.h"
#include "gui/framework/ScreenName.h"
#include "gui/framework/ServicesFr.h"
#include "gui/framework/ShellScreens.h"

#include <QString>

#include <functional>

// The door of the workshop: the screens other areas open or embed, each with the interface through
// which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kWerkstattSucheScreen | the main menu ("Service", empty search); the main frame's search box |
// | | (opens the order found); as a picker (OpenWerkstattPicker) the appointment detail |
// | kWerkstattDetailScreen | the customer relations' screens (an order by its number) |
// | kKundWerkstattFrame | embedded by the customer record (the customer's repair history) |
// | kServicePlatformScreen | the card's action panel ("Serviceplattform") |
// | kWerkstattAnnahmeScreen | the search's tile "Neuen Auftrag anlegen" (a new repair order) |

// A workshop order: an existing one by its number, or a new, empty one. The prints run in the
// background; afterAction follows a finished print.
class IWerkstattDetailScreen
{
public:
    virtual ~IWerkstattDetailScreen() = default;
    virtual void Init(int repnr) = 0;
    virtual void Init() = 0;
    virtual void PrintPDF(int subtype, std::function<void()> afterAction) = 0;
    virtual void PrintEtikett() = 0;
    // Called once, on the GUI thread, when the order given to Init(repnr) has first arrived,
    // failed to, or the card closed before: work that may wait for the card (a new order's
    // photos going up) starts then and does not hold the card back.
    virtual void SetOnLoaded(std::function<void()> handler)
    {
        if (handler)
            handler();
    }
};

// The workshop search as a picker: a tapped order is handed over by its number and the search
// stays open; the receiver closes it.
class IWerkstattPicker
{
public:
    using TOnItemSelected = std::function<void(int repnr)>;

    virtual ~IWerkstattPicker() = default;
    virtual void SetOnItemSelected(TOnItemSelected handler) = 0;
};

// The working time of one repair order, opened from the list of running bookings; mode 0 shows
// the order's bookings.
class IRepairOrderWorkingTime
{
public:
    virtual ~IRepairOrderWorkingTime() = default;
    virtual void Init(int repnr, int kundnr, int mode) = 0;
};

// A customer's repair orders, which the customer record embeds (it creates the frame by its class
// name); a tapped order opens the order screen.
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
// Takes a new repair order in, step by step; Init starts an empty intake.
inline const TScreenName<IInitScreen> kWerkstattAnnahmeScreen("TWerkstattAnnahmeFr");

// Opens the workshop search as a picker (an empty search); null when the screen is not there or
// not granted.
inline TServicesFr *OpenWerkstattPicker(IScreenHost &host, IWerkstattPicker::TOnItemSelected picked)
{
    return host.OpenFrame(kWerkstattSucheScreen.ClassName(),
                          [picked = std::move(picked)](TServicesFr *screen) {
                              if (auto *picker = dynamic_cast<IWerkstattPicker *>(screen))
                                  picker->SetOnItemSelected(picked);
                              if (auto *search = dynamic_cast<ISearchScreen *>(screen))
                                  search->InitSearch(QString(), false);
                          });
}
