#pragma once

// Registers the screens of sales analytics with the screen registry, among them the table of a
// chart's figures that every chart's menu opens.
void RegisterAnalyticsScreens();
