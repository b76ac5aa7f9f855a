#pragma once

// The customer settings the record reads: the tab to show once when a record opens (set by the
// sales-history screens before they open it). The settings store of the customer area is made
// elsewhere; until it is there, the value lives here for the program's run.
namespace KundSettingsSeam {

int InitTabIndex();
void SetInitTabIndex(int index);

} // namespace KundSettingsSeam
