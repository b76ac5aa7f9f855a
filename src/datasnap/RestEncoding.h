#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The text forms of scalar values on the wire: URL segments, numbers and JSON strings (date-times:
// WireDateTime.h). One place, so the URL and the request body agree.
namespace RestEncoding {

// UTF-8, every byte outside A-Z a-z 0-9 - . _ ~ percent-encoded (so "/" is %2F, space %20).
void AppendSegment(QByteArray &out, QStringView text);
void AppendSegment(QByteArray &out, const QByteArray &utf8);

// The shortest text that reads back exactly, "." as decimal mark: 2.75, 0.1, 1E20.
// Throws EDSConversionError for NaN and infinities, which no wire form can carry.
QByteArray FormatDouble(double value);
// Reads a number written with "." or "," as the decimal mark.
std::optional<double> ParseDouble(QByteArrayView text);

// Appends text as a JSON string literal.
void AppendJsonString(QByteArray &out, QStringView text);
void AppendJsonStringUtf8(QByteArray &out, QByteArrayView utf8);

} // namespace RestEncoding
