#pragma once

#include "gui/framework/ScreenName.h"

// The door of the shell (main form, main frame, main menu, frames): the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
