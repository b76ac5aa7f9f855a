#pragma once

// Registers the screens of purchasing, goods receipt, stock-taking and the price check with the
// screen registry; the start-up calls it once.
void RegisterPurchasingScreens();
