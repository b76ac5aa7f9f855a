#pragma once

// Registers the screens of sales analytics with the screen registry.
void RegisterAnalyticsScreens();
// The chart menu every chart gets through the door (AttachChartMenu, ResetChartMenu); part of
// the above.
void RegisterChartMenu();
