#pragma once

#include "gui/framework/ScreenName.h"

// The door of the article card and its action screens: the screens other areas open or embed,
// each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
