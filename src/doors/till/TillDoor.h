#pragma once

#include "gui/framework/ScreenName.h"

// The door of the till, the phone-contract wizard and add-on sales: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
