#pragma once

// Registers the screens of the customer area (the customer search and the customer record) in
// the screen registry. Called once at start-up.
void RegisterCustomersScreens();
