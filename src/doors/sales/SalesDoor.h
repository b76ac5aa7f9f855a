#pragma once

#include "gui/framework/ScreenName.h"

// The door of the sales document editor and the sales hub: the screens other areas open or embed,
// each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
