#pragma once

// Registers the screens of sales analytics with the screen registry.
void RegisterAnalyticsScreens();
