#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

// The door of sales analytics: the screens other areas open or embed, each with the interface
// through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kAuswertungScreen | the main menu |

inline const TScreenName<IInitScreen> kAuswertungScreen("TAuswertungMainMenuFr");
