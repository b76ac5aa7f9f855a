#pragma once

#include "datasnap/ContractTypes.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

// Contract objects to and from their JSON form. This is what proxies use: a contract parameter
// goes out as already-written JSON text, a returned contract comes back through Read.
// Each call is a value of its own: ids start at 1 and references never cross calls.
namespace ContractJson {

// The object in its JSON form, or "null" for no object. Raises EConversionError for a value
// that has no JSON form (an infinite price).
QByteArray Write(const TContractObject *obj);
inline QString WriteText(const TContractObject *obj)
{
    return QString::fromUtf8(Write(obj));
}

// Reads an object of class expected or of a registered descendant. JSON null gives nullptr.
// Anything that does not fit raises EConversionError; nothing half-read is returned.
std::unique_ptr<TContractObject> Read(QByteArrayView json, const ClassInfo &expected);

template<ContractClassType T>
std::unique_ptr<T> Read(QByteArrayView json)
{
    return std::unique_ptr<T>(static_cast<T *>(Read(json, T::StaticClass()).release()));
}

// The name-based form: plain objects whose member names are the field names without a leading
// "F"/"f" and starting lower case; no "type", "id" or "fields". Only the mobile-contract text
// of a sales position travels this way.
QByteArray WriteNamed(const TContractObject &obj);
std::unique_ptr<TContractObject> ReadNamed(QByteArrayView json, const ClassInfo &expected);

template<ContractClassType T>
std::unique_ptr<T> ReadNamed(QByteArrayView json)
{
    return std::unique_ptr<T>(static_cast<T *>(ReadNamed(json, T::StaticClass()).release()));
}

} // namespace ContractJson
