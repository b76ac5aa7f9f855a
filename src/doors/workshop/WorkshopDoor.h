#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

// The door of the workshop: the screens other areas open or embed, each with the interface through
// which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kWerkstattSucheScreen | the main menu; the main frame's search box |

inline const TScreenName<ISearchScreen> kWerkstattSucheScreen("TWerkstattSucheFr");
