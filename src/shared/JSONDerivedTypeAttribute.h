#pragma once

#include <QString>

// Names, on a polymorphic contract base class, one concrete class that may stand in its place
// ("VerkaufDSSharedU.TArtikelItem"). Kept for the declarations' sake: the JSON "type" already
// names the concrete class, and the reader checks descendants through the contract registry.
class JSONDerivedTypeAttribute
{
public:
    explicit JSONDerivedTypeAttribute(QString aderivedclass)
        : FDerivedClass(std::move(aderivedclass))
    {}
    const QString &DerivedClass() const { return FDerivedClass; }

private:
    QString FDerivedClass;
};
