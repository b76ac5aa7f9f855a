#pragma once

#include <QString>

#include <optional>

// Texts of values the way the platform's data sets show them, in the program's German settings:
// decimal comma, thousands dot, dates as dd.MM.yyyy, times as hh:mm:ss, money in euro.
// Date-times are day numbers (days since 1899-12-30, the time of day as the fraction).
namespace ValueText {

// Plain text of a float: up to 15 significant digits, no trailing zeros ("2,5", "7", "1E20").
QString FromFloat(double value);
// A number through a display format: '0' digit, '#' optional digit, '.' decimal mark, ',' in the
// integer part for thousands grouping, quoted text and anything else literal, and up to three
// sections "positive;negative;zero". An empty format gives FromFloat.
QString FormatFloat(const QString &format, double value);
// Money: "#,##0.00 €".
QString FromCurrency(double value);

// "dd.MM.yyyy hh:mm:ss", the time left out at midnight.
QString FromDateTime(double dayNumber);
// A date-time through a display format (letter case ignored): d dd ddd dddd, m mm mmm mmmm
// (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, c (FromDateTime), t, tt,
// '/' as the date separator '.', quoted text literal. An empty format gives FromDateTime.
QString FormatDateTime(const QString &format, double dayNumber);

// Reading texts back: a number with ',' or '.' as the decimal mark; a date-time as
// "dd.MM.yyyy[ hh:mm[:ss]]" or "yyyy-MM-dd[ |T]hh:mm[:ss[.zzz]]". Nothing on anything else.
std::optional<double> ToFloat(const QString &text);
std::optional<double> ToDateTime(const QString &text);

} // namespace ValueText
