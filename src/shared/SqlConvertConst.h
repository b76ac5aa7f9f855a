#pragma once

namespace SqlConvertConst {
// The client's own version number: the session reports it as the current version and shows it
// as the application version.
inline constexpr int MAXDBVERSION = 679;
inline constexpr int MAXSP = 1;
inline constexpr int MAXZOQPROJECTVERSION = 37;
} // namespace SqlConvertConst
