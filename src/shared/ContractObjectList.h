#pragma once

#include "datasnap/ContractGenericList.h"

// The platform's owning generic list as a contract: "System.Generics.Collections.TObjectList<T>",
// travelling like TList<T> with the single member "FListHelper". It owns its items: clearing or
// freeing it frees them.
template<class T>
class TGenericObjectList : public TGenericList<std::unique_ptr<T>>
{
    using Base = TGenericList<std::unique_ptr<T>>;

public:
    static const ClassInfo &StaticClass()
    {
        static const ClassInfo *info
                = ClassBuilder<TGenericObjectList>(
                          "System.Generics.Collections",
                          QByteArray("TObjectList<" + T::StaticClass().QualifiedName() + ">"))
                          .template Base<Base>()
                          .Build();
        return *info;
    }
    const ClassInfo &ContractClass() const override { return StaticClass(); }

    // Appends and returns the item, which the list now owns.
    T *Append(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        this->Add(std::move(item));
        return raw;
    }
    T *operator[](int index) const
    {
        VASSERT(index >= 0 && index < this->Count());
        return this->Items[size_t(index)].get();
    }
};
