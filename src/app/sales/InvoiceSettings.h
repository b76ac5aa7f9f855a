#pragma once

#include <QString>

// The device's sales switches in the local settings database (table "belegsettings", one row
// under the key "zoq"): whether an added article opens its options first, whether the quantity
// is asked for after adding, and whether the editor works in scan mode. The shell keeps its
// margin switch in the same row, so the table is declared here exactly as there, and every
// change reads the row afresh before it writes it: a switch the other side changed meanwhile
// is kept. GUI thread only.
namespace InvoiceSettings {

inline constexpr auto kEditPosition = "editpos";
inline constexpr auto kEditMenge = "editmenge";
inline constexpr auto kScanModeActive = "scanmodeactive";

// The stored value; false when the settings database cannot be read.
bool Value(const char *column);
// Stores the value; false when the settings database cannot be written (the switch then holds
// for this run only).
bool SetValue(const char *column, bool value);

} // namespace InvoiceSettings
