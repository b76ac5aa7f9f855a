#pragma once

#include "datasnap/ContractJson.h"

namespace simdjson::dom {
class element;
}

namespace ContractJson {

// Reads a contract from a value of a document the caller has already parsed (a result inside
// the server's answer array). The element must stay valid during the call.
std::unique_ptr<TContractObject> ReadElement(const simdjson::dom::element &json,
                                             const ClassInfo &expected);

template<ContractClassType T>
std::unique_ptr<T> ReadElement(const simdjson::dom::element &json)
{
    return std::unique_ptr<T>(static_cast<T *>(ReadElement(json, T::StaticClass()).release()));
}

} // namespace ContractJson
