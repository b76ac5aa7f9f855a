#pragma once

// Reading the contract objects a client sends: the "fields" of an object, the values of the
// array contracts and nullable values. Malformed objects are refused alike in every server
// class; null stands for "nothing sent".

#include "core/ServerCore.h"

#include <QByteArray>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace Support {

// The "fields" of a contract object as sent; an empty object for JSON null. 500 when the text
// is no contract object.
QJsonObject Fields(const QByteArray &json, const char *parameter);
// The same for the input parameter `name` of the call.
QJsonObject Fields(const ServerCall &c, const char *name);

// The "Values" of a TIntegerArray parameter; empty for null.
std::vector<int> IntList(const ServerCall &c, const char *name);
// The same as a JSON array text, for json_each in a statement ("[]" for null).
QByteArray IntListJson(const ServerCall &c, const char *name);
// The "Values" of a TStringArray parameter as a JSON array text ("[]" for null).
QByteArray StrListJson(const ServerCall &c, const char *name);

// A TNullableInteger parameter; nothing for null or a null value.
std::optional<int> NullableInt(const ServerCall &c, const char *name);

} // namespace Support
