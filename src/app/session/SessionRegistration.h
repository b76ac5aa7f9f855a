#pragma once

// Registers the session area's screens: the connection screens, the login page and the
// branch-and-store list. Call once at start-up, before the main form is created (it builds its
// login pages from the registry).
void RegisterSessionScreens();
