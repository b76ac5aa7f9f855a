#pragma once

namespace ApiVersion {
// The API version stamp that the log-on compares with the server's: a date and a time of day
// run together without a blank.
inline constexpr char VERSION[] = "17.10.202515:52:08,56";
} // namespace ApiVersion
