#pragma once

#include "datasnap/ContractCodecs.h"
#include "datasnap/ContractGenericList.h"

#include <QIODevice>
#include <QVariant>

#include <memory>
#include <vector>

// The base contracts every contract unit builds on: array wrappers, key-value pairs, nullable
// scalars, integer and string arrays, the stream wrapper, typed field values and query
// parameters, and the small serializable records of the sales position.

// An index outside a list's range.
class EArgumentOutOfRange : public Exception
{
public:
    EArgumentOutOfRange();
};

// Variant conversions as the contracts need them: text under the user's locale (falling back to
// the C form), date-times as day numbers. A value that does not convert raises an Exception.
namespace VariantConvert {
bool IsNull(const QVariant &v);
double ToDouble(const QVariant &v);
qint32 ToInt(const QVariant &v);
QString ToString(const QVariant &v);
} // namespace VariantConvert

// Lets a dynamic array travel as a JSON object with the one member "Values".
template<class T>
class TRArray : public TContractObject
{
public:
    static const ClassInfo &StaticClass()
    {
        static const ClassInfo *info
                = ClassBuilder<TRArray>("BaseDSSharedU",
                                        QByteArray("TRArray<" + CodecOf<T>().TypeName() + ">"))
                          .template Field<&TRArray::Values>("Values")
                          .Build();
        return *info;
    }
    const ClassInfo &ContractClass() const override { return StaticClass(); }

    int Count() const { return int(Values.size()); }
    // Callers keep the index within 0 to Count()-1.
    T &Item(int index)
    {
        VASSERT(index >= 0 && index < Count());
        return Values[size_t(index)];
    }
    const T &Item(int index) const
    {
        VASSERT(index >= 0 && index < Count());
        return Values[size_t(index)];
    }
    void SetItem(int index, T value) { Item(index) = std::move(value); }

    virtual void ClearItems() { Values.clear(); }
    virtual void Add(T item) { Values.push_back(std::move(item)); }
    void Clear() { ClearItems(); }
    // 0 to Count(); outside that range raises EArgumentOutOfRange and changes nothing.
    void Insert(int index, T item)
    {
        if (index < 0 || index > Count())
            throw EArgumentOutOfRange();
        Values.insert(Values.begin() + index, std::move(item));
    }
    // Removes the first element equal to item; an absent element changes nothing.
    void Extract(const T &item)
    {
        const auto it = std::find(Values.begin(), Values.end(), item);
        if (it != Values.end())
            Values.erase(it);
    }
    void AddRange(const std::vector<T> &items)
    {
        Values.insert(Values.end(), items.begin(), items.end());
    }

    std::vector<T> Values;
};

// A TRArray that owns its items: clearing or freeing it frees them.
template<class T>
class TRObjArray : public TRArray<std::unique_ptr<T>>
{
    using Base = TRArray<std::unique_ptr<T>>;

public:
    static const ClassInfo &StaticClass()
    {
        static const ClassInfo *info
                = ClassBuilder<TRObjArray>(
                          "BaseDSSharedU",
                          QByteArray("TRObjArray<" + T::StaticClass().QualifiedName() + ">"))
                          .template Base<Base>()
                          .Build();
        return *info;
    }
    const ClassInfo &ContractClass() const override { return StaticClass(); }

    // Appends and returns the item, which the array now owns.
    T *Append(std::unique_ptr<T> item)
    {
        T *raw = item.get();
        this->Add(std::move(item));
        return raw;
    }
    // Takes the item out without freeing it: ownership goes back to the caller. nullptr when the
    // item is not in the array.
    std::unique_ptr<T> Extract(const T *item)
    {
        auto &values = this->Values;
        for (auto it = values.begin(); it != values.end(); ++it) {
            if (it->get() == item) {
                std::unique_ptr<T> out = std::move(*it);
                values.erase(it);
                return out;
            }
        }
        return nullptr;
    }
    T *operator[](int index) const { return this->Item(index).get(); }
};

// Appends to a dynamic array and returns the stored value.
template<class T>
struct TAppender
{
    static T &Append(std::vector<T> &arr, T value)
    {
        arr.push_back(std::move(value));
        return arr.back();
    }
};

class TKeyValue : public TContractObject
{
    VCONTRACT(TKeyValue)
public:
    TKeyValue() = default;
    TKeyValue(QString akey, QString avalue)
        : Key(std::move(akey))
        , Value(std::move(avalue))
    {}
    static std::unique_ptr<TKeyValue> createfrom(const QString &akey, const QString &avalue);
    std::unique_ptr<TKeyValue> Copy() const;

    QString Key;
    QString Value;
};

class TKeyValueList : public TRObjArray<TKeyValue>
{
    VCONTRACT(TKeyValueList)
public:
    // Owned; freed before the items.
    std::unique_ptr<TKeyValue> DefaultKey;
};

class TIntegerKeyValue : public TContractObject
{
    VCONTRACT(TIntegerKeyValue)
public:
    TIntegerKeyValue() = default;
    TIntegerKeyValue(qint32 akey, QString avalue)
        : Key(akey)
        , Value(std::move(avalue))
    {}

    qint32 Key = 0;
    QString Value;
};

class TIntegerKeyValueList : public TRObjArray<TIntegerKeyValue>
{
    VCONTRACT(TIntegerKeyValueList)
};

class TNullableDouble : public TContractObject
{
    VCONTRACT(TNullableDouble)
public:
    TNullableDouble() = default;
    explicit TNullableDouble(const QVariant &value) { SetAsVariant(value); }
    static std::unique_ptr<TNullableDouble> CreateNull();
    static std::unique_ptr<TNullableDouble> Null() { return CreateNull(); }

    virtual QVariant GetAsVariant() const;
    // Null sets 0 and the null flag; anything else converts to a float.
    void SetAsVariant(const QVariant &value);
    QVariant AsVariant() const { return GetAsVariant(); }
    // Empty when null, else the value in the user's number format.
    QString ToString() const;

    double fvalue = 0;
    bool fisnull = false;
};

// A date-time as a day number in fvalue.
class TNullableDateTime : public TNullableDouble
{
    VCONTRACT(TNullableDateTime)
public:
    TNullableDateTime() = default;
    explicit TNullableDateTime(const QVariant &value) { SetAsVariant(value); }
    QVariant GetAsVariant() const override;
};

class TNullableInteger : public TContractObject
{
    VCONTRACT(TNullableInteger)
public:
    TNullableInteger() = default;
    explicit TNullableInteger(const QVariant &value) { SetAsVariant(value); }

    QVariant GetAsVariant() const;
    void SetAsVariant(const QVariant &value);
    QVariant AsVariant() const { return GetAsVariant(); }
    // A missing object reads as null.
    static QVariant AsVariantOf(const TNullableInteger *obj)
    {
        return obj ? obj->GetAsVariant() : QVariant();
    }

    // One shared null instance for proxy parameters that must be null. Never changed.
    static const TNullableInteger &NullNullableInt();

    qint32 fvalue = 0;
    bool fisnull = false;
};

class TIntegerArray : public TRArray<qint32>
{
    VCONTRACT(TIntegerArray)
public:
    static std::unique_ptr<TIntegerArray> CreateFrom(const std::vector<qint32> &aarray);
    bool Contains(qint32 val) const;
    // "1,2,3"; empty for an empty array.
    QString JoinedStr() const;
    QVariantList AsVariant() const;
};

class TStringArray : public TRArray<QString>
{
    VCONTRACT(TStringArray)
};

// A byte stream as Base64 text.
class TStreamWrap : public TContractObject
{
    VCONTRACT(TStreamWrap)
public:
    TStreamWrap() = default;
    // The stream's bytes from its current position to its end.
    explicit TStreamWrap(QIODevice &stream);
    QByteArray GetBytes() const;
    void SaveToStream(QIODevice &stream) const;

    QString fdata;
};

VENUM(TValueType, vtNull, vtString, vtInteger, vtFloat, vtDateTime, vtBoolean)

// A typed value: strvalue for vtString, numvalue for every other kind (day numbers for
// date-times, 0 or 1 for Booleans).
struct TFieldValue
{
    VRECORD()
    // Null, string, date-time, Boolean, integer, float, in that order of tests; any other
    // variant raises "unknown variant type".
    static TFieldValue Create(const QVariant &value);
    QVariant AsVariant() const;

    TValueType typ = TValueType::vtNull;
    QString strvalue;
    double numvalue = 0;
};

struct TSQLParam
{
    VRECORD()
    static TSQLParam Create(const QString &aname, const QVariant &avalue);

    QString name;
    TFieldValue value;
};

// The parameters of a query the server built.
class TSqlParamList : public TGenericList<TSQLParam>
{
    VCONTRACT(TSqlParamList)
};

// Optional values of the mobile-contract record: fIsVal says whether fval is set.
template<class V>
struct TSerializable
{
    QVariant GetVal() const { return fIsVal ? QVariant::fromValue(fval) : QVariant(); }
    // Null clears the flag and keeps fval.
    void SetVal(const QVariant &val);

    V fval{};
    bool fIsVal = false;
};

template<class V>
void TSerializable<V>::SetVal(const QVariant &val)
{
    if (VariantConvert::IsNull(val)) {
        fIsVal = false;
        return;
    }
    if constexpr (std::is_same_v<V, QString>)
        fval = VariantConvert::ToString(val);
    else if constexpr (std::is_same_v<V, qint32>)
        fval = VariantConvert::ToInt(val);
    else
        fval = VariantConvert::ToDouble(val);
    fIsVal = true;
}

struct TStringSerializable : TSerializable<QString>
{
    VRECORD()
};
struct TIntSerializable : TSerializable<qint32>
{
    VRECORD()
};
struct TFloatSerializable : TSerializable<double>
{
    VRECORD()
};

// An entry of the session's call log; nothing fills it yet.
struct TLogItem
{
    VRECORD()
    QString Name;
    double ActionStart = 0;
    double ActionEnd = 0;
    double CallBackStart = 0;
    double CallBackEnd = 0;
    double CallBackInnerStart = 0;
    double CallBackInnerEnd = 0;
    double ActionInnerStart = 0;
    double ActionInnerEnd = 0;
    bool IsLogTimeUsed = false;
};

// The contract of a server test method the client never calls.
struct TArtilleryFieldValue
{
    VRECORD()
    TValueType typ = TValueType::vtNull;
    QString strvalue;
    double numvalue = 0;
    double recdate1 = 0;
    double recdate2 = 0;
};

class TArtilleryTestClass : public TContractObject
{
    VCONTRACT(TArtilleryTestClass)
public:
    TArtilleryFieldValue field;
    double date1 = 0;
    double date2 = 0;
};
