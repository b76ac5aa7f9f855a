#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

// The door of customers, tasks, staff, projects and communication: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kKundenSucheScreen | the main menu; the main frame's search box |
// | kPersonalSucheScreen | the main menu |
// | kKommunikationScreen | the main menu |

inline const TScreenName<ISearchScreen> kKundenSucheScreen("TKundenSucheFr");
inline const TScreenName<ISearchScreen> kPersonalSucheScreen("TPersonalSucheFr");
inline const TScreenName<IInitScreen> kKommunikationScreen("TKommunikationsZentrumMenuFr");
