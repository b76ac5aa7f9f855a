#pragma once

#include "datasnap/ContractJson.h"

#include <QTest>

#include <QMetaType>

#include <functional>
#include <memory>

// Builds one sample object graph for a round-trip row.
using ContractFactory = std::function<std::unique_ptr<TContractObject>()>;
Q_DECLARE_METATYPE(ContractFactory)

template<class T>
std::unique_ptr<TContractObject> AsContract(std::unique_ptr<T> obj)
{
    return obj;
}

// The JSON text of obj read back as its own class and written again. Equal to the first text
// only when every field, class and ownership came back.
inline QByteArray Rewritten(const QByteArray &json, const ClassInfo &cls)
{
    const std::unique_ptr<TContractObject> back = ContractJson::Read(json, cls);
    return ContractJson::Write(back.get());
}

// Fails the current test unless obj comes back from its JSON text unchanged.
inline void VerifyRoundTrip(const TContractObject &obj)
{
    const QByteArray json = ContractJson::Write(&obj);
    QCOMPARE(Rewritten(json, obj.ContractClass()), json);
}
