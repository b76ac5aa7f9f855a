#pragma once

#include "gui/framework/ScreenName.h"

// The door of warehouse logistics, serial numbers and goods issue: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
