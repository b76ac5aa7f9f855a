#pragma once

#include "ProxySchema.h"

#include <string>
#include <vector>

// Writes the C++ of a proxy schema: readable code, headed as generated, that declares one
// DSMethod per schema line and forwards each proxy method to the one invoker
// (TDSAdminRestClient::Invoke). Outputs are cleared before the request, so a failed call never
// leaves an earlier value in them.
namespace ProxyWriter {

// unit: the name of the generated files without extension ("LogonMethodsClient"); they are
// included as "api/<unit>.h".
std::string Header(const ProxySchema::Schema &schema, const std::string &unit);
std::string Source(const ProxySchema::Schema &schema, const std::string &unit);

// The getters of TClientModule2, one per schema in the given order, and the list of every
// proxy's method declarations.
std::string Getters(const std::vector<ProxySchema::Schema> &schemas,
                    const std::vector<std::string> &units);

} // namespace ProxyWriter
