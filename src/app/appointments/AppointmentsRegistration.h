#pragma once

// Registers the appointment area's screens under the appointments door's names.
void RegisterAppointmentsScreens();
