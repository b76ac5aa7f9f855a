#pragma once

// All helpers without widgets in one include. The widget, image and device helpers are in
// gui/framework/HelperControls.h, gui/framework/HelperImage.h and
// gui/framework/PlatformFunctions.h.
#include "framework/HelperArray.h"
#include "framework/HelperColor.h"
#include "framework/HelperDate.h"
#include "framework/HelperDebug.h"
#include "framework/HelperJson.h"
#include "framework/HelperNumber.h"
#include "framework/HelperStrings.h"
#include "framework/HelperSystem.h"
