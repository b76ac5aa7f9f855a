/*
 * Runs a fresh WriteContext per call and moves its finished buffer out, without copying the text.
 */
#include "datasnap/ContractJson.h"

#include "datasnap/ContractCodecs.h"

QByteArray ContractJson::Write(const TContractObject *obj)
{
    WriteContext ctx;
    ctx.Object(obj);
    return std::move(ctx.Out());
}

QByteArray ContractJson::WriteNamed(const TContractObject &obj)
{
    WriteContext ctx(true);
    ctx.Object(&obj);
    return std::move(ctx.Out());
}
