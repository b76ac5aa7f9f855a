#pragma once

#include "datasnap/ContractCodecs.h"

// The platform's generic list as a contract: "System.Generics.Collections.TList<T>" with the
// single member "FListHelper", the items in list order. A named descendant (a unit's own
// TList<T> subclass) travels under its own name.
template<class T>
class TGenericList : public TContractObject
{
public:
    static const ClassInfo &StaticClass()
    {
        static const ClassInfo *info
                = ClassBuilder<TGenericList>("System.Generics.Collections",
                                             QByteArray("TList<" + CodecOf<T>().TypeName() + ">"))
                          .template Field<&TGenericList::Items>("FListHelper")
                          .Flags(ClassInfo::GenericList)
                          .Build();
        return *info;
    }
    const ClassInfo &ContractClass() const override { return StaticClass(); }

    int Count() const { return int(Items.size()); }
    void Add(T item) { Items.push_back(std::move(item)); }

    std::vector<T> Items;
};
