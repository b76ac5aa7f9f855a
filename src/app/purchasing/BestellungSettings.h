#pragma once

#include <QVariant>

class IScreenHost;

// The device's purchasing options in the local settings database (table "bestellungsettings",
// one row under the key "zoq", shared by everyone who logs in on the device): whether the
// quantity of a single added article is asked for, the view of a new order, whether its info
// panel shows, and whether the order forecast is the first quantity. Each change reads the row
// afresh and writes it at once. GUI thread only.
namespace BestellungSettings {

inline constexpr auto kEditMenge = "editmenge";
inline constexpr auto kViewMode = "viewmode";
inline constexpr auto kShowInfoPnl = "showinfopnl";
inline constexpr auto kUseBVBR = "usebvbr";

// The stored value, or the default (off, view 0) when the database cannot be read.
QVariant Value(const char *column);
// False when the database cannot be written; the option then holds for this run only.
bool SetValue(const char *column, const QVariant &value);

// A session-wide flag of the main form ("mengerequired", "showkeyboard", ...); off while the
// main form has not set it.
bool GlobalFlag(IScreenHost &host, const char *key);

} // namespace BestellungSettings
