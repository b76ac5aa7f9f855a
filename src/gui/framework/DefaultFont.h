#pragma once

#include <QString>

// The default font may be replaced by a file "fontik" in the documents folder: its text is the
// family name every widget then uses, at the default size. Call once when the program starts,
// before any window is created. Returns the family installed, empty when there is no file.
namespace DefaultFont {

static constexpr auto kFileName = "fontik";
static constexpr int kPixelSize = 16;

QString Install();

} // namespace DefaultFont
