#pragma once

#include "gui/framework/ScreenName.h"

// The door of customers, tasks, staff, projects and communication: the screens other areas open or
// embed, each with the interface through which they initialise it.
//
// | entry | opened or embedded by |
// |---|---|
