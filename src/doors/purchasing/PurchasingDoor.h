#pragma once

#include "gui/framework/ScreenName.h"

// The door of purchasing, goods receipt, stock-taking and the price check: the screens other areas
// open or embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
