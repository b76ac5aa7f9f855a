#pragma once

#include "datasnap/ContractJson.h"
#include "datasnap/DSRestClient.h"

// How contracts travel through the invoker. Kept out of DSRestClient.h so that a proxy's header
// needs no contract header: only the proxy's source, where Invoke is instantiated, includes it.
// A contract goes in as a pointer the caller keeps (null travels as JSON null), and comes back
// as a new object the caller owns, or null where the server sent null.
template<ContractClassType T>
struct DSArg<const T *>
{
    static void Put(TDSCall &c, int i, const T *v)
    {
        c.PutJson(i, TJsonText(ContractJson::Write(v)));
    }
};
template<ContractClassType T>
struct DSArg<std::unique_ptr<T>>
{
    static std::unique_ptr<T> Get(const TDSCall &c, int i)
    {
        return std::unique_ptr<T>(static_cast<T *>(c.GetContract(i, T::StaticClass()).release()));
    }
};
