#pragma once

#include "shared/BaseDSShared.h"
#include "shared/ContractObjectList.h"
#include "shared/VelkoraTypen.h"

// An article's property tree and the product comparison of several articles.

// A property's value; strvalue is its text form, the other kinds add the typed value.
class TPropertyValueDS : public TContractObject
{
    VCONTRACT(TPropertyValueDS)
public:
    TPropertyValueDS() = default;
    // Stores the value's text form (Booleans as "True" and "False").
    explicit TPropertyValueDS(const QVariant &value);

    // A new value of the kind that typ calls for, owned by the caller; nullptr for a null value.
    static std::unique_ptr<TPropertyValueDS> Save(THierarchieWertTyp typ, const QVariant &value);

    QString strvalue;
};

class TPropertyValueStringDS : public TPropertyValueDS
{
    VCONTRACT(TPropertyValueStringDS)
public:
    using TPropertyValueDS::TPropertyValueDS;
};

class TPropertyValueBooleanDS : public TPropertyValueDS
{
    VCONTRACT(TPropertyValueBooleanDS)
public:
    TPropertyValueBooleanDS() = default;
    explicit TPropertyValueBooleanDS(const QVariant &value);

    bool value = false;
};

class TPropertyValueFloatDS : public TPropertyValueDS
{
    VCONTRACT(TPropertyValueFloatDS)
public:
    TPropertyValueFloatDS() = default;
    explicit TPropertyValueFloatDS(const QVariant &value);

    double value = 0;
};

class TPropertyValueDateTimeDS : public TPropertyValueDS
{
    VCONTRACT(TPropertyValueDateTimeDS)
public:
    TPropertyValueDateTimeDS() = default;
    explicit TPropertyValueDateTimeDS(const QVariant &value);

    double value = 0; // day number
};

class TPropertyNodeDS;

// A heading of the tree; with nodes it is a branch, without a leaf.
class THierarchieDS : public TContractObject
{
    VCONTRACT(THierarchieDS)
public:
    THierarchieDS();
    ~THierarchieDS() override;

    // Creates nodes on first use and appends the node, which the heading then owns.
    TPropertyNodeDS *AddNode(std::unique_ptr<TPropertyNodeDS> node);

    QString name;
    std::unique_ptr<TRObjArray<TPropertyNodeDS>> nodes;
};

class TPropertyNodeDS : public THierarchieDS
{
    VCONTRACT(TPropertyNodeDS)
public:
    TPropertyNodeDS();
    ~TPropertyNodeDS() override;

    std::unique_ptr<TPropertyValueDS> propertyvalue;
};

// The top headings of an article's property tree.
class TPropertyTreeDS : public TRObjArray<THierarchieDS>
{
    VCONTRACT(TPropertyTreeDS)
};

struct TPropertyDS
{
    VRECORD()
    qint32 id = 0;
    QString name;
};

// A product's value of one property.
struct TPropertyValue2DS
{
    VRECORD()
    qint32 id = 0;
    QString value;
};

class TPropertyCategoryDS : public TContractObject
{
    VCONTRACT(TPropertyCategoryDS)
public:
    TPropertyCategoryDS();

    qint32 id = 0;
    QString name;
    std::unique_ptr<TGenericList<TPropertyDS>> properties;
};

class TProductInfoDS : public TContractObject
{
    VCONTRACT(TProductInfoDS)
public:
    TProductInfoDS();

    qint32 artnr = 0;
    QString fabrikat;
    QString artbez;
    QString color;
    QString imageid;
    QString description;
    double brutto = 0;
    std::unique_ptr<TGenericList<TPropertyValue2DS>> propertyValues;
};

class TProductCompareDS : public TContractObject
{
    VCONTRACT(TProductCompareDS)
public:
    TProductCompareDS();

    std::unique_ptr<TGenericObjectList<TPropertyCategoryDS>> propertyCategories;
    std::unique_ptr<TGenericObjectList<TProductInfoDS>> productInfos;
};
