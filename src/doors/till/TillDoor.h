#pragma once

#include "gui/framework/ScreenName.h"
#include "gui/framework/ShellScreens.h"

// The door of the till, the phone-contract wizard and the add-on sales: the screens other areas
// open or embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
// | kSuperkasseScreen | the main menu |

inline const TScreenName<IInitScreen> kSuperkasseScreen("TSuperkasseFr");
