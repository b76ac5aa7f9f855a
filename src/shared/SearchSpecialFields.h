/*
 * Provides small value templates that convert typed search settings to plain integers and back. A
 * constructor casts the enumerations to ordinals, StaticRecord describes the fields for the codec,
 * and the getters cast the ordinals back to the enumeration given as T. There are no setters, so
 * code that wants a change replaces the whole entry. The contracts keep these records in vectors,
 * where the position of a sort record is its priority.
 */
#pragma once

#include "datasnap/ContractCodecs.h"
#include "shared/QueryFilterTypen.h"

// The generic records inside the search filter and sort contracts. Enumerations are stored as
// ordinals in integer fields (the field kind as one byte, everything else as 32 bits), so each
// record travels as a JSON array of numbers, texts and Booleans.

template<class T, class V>
class TSearchField
{
public:
    // Built once for each combination of T and V, on the first call, and shared from then on. The
    // record name is the same for all combinations, so it does not tell which enumeration ftype
    // belongs to.
    static const RecordInfo &StaticRecord()
    {
        // The record travels as an array without field names, so the order of the Field calls
        // decides what each position means.
        static const RecordInfo *info
                = RecordBuilder<TSearchField>("SearchSpecialFieldsU", "TSearchField")
                          .template Field<&TSearchField::ftype>("ftype")
                          .template Field<&TSearchField::fcomparetype>("fcomparetype")
                          .template Field<&TSearchField::fvalue>("fvalue")
                          .Build();
        return *info;
    }

    TSearchField() = default;
    // For example saffBrutto, ctGreater and 100 are stored as 5, 2 and 100. The kind must have an
    // ordinal of at most 255, since 256 would wrap to 0 in the byte.
    TSearchField(T atype, TCompareType acomparetype, V avalue)
        : ftype(quint8(atype))
        , fcomparetype(qint32(acomparetype))
        , fvalue(std::move(avalue))
    {}
    // The cast checks no range: an ordinal outside the list gives a T that matches none of its
    // names.
    T gettype() const { return T(ftype); }
    TCompareType getcomparetype() const { return TCompareType(fcomparetype); }
    const V &getvalue() const { return fvalue; }

private:
    // A default record is not marked as empty; its zeros read as the first value of T and as
    // ctStartingWith.
    quint8 ftype = 0;
    qint32 fcomparetype = 0;
    V fvalue{};
};

// Has the fields of TSearchField in the same order and adds the parameter at the end, but is a
// separate type, not derived from it.
template<class T, class V, class P>
class TSearchField_AdditParam
{
public:
    static const RecordInfo &StaticRecord()
    {
        static const RecordInfo *info
                = RecordBuilder<TSearchField_AdditParam>("SearchSpecialFieldsU",
                                                         "TSearchField_AdditParam")
                          .template Field<&TSearchField_AdditParam::ftype>("ftype")
                          .template Field<&TSearchField_AdditParam::fcomparetype>("fcomparetype")
                          .template Field<&TSearchField_AdditParam::fvalue>("fvalue")
                          .template Field<&TSearchField_AdditParam::fadditparam>("fadditparam")
                          .Build();
        return *info;
    }

    TSearchField_AdditParam() = default;
    // For example sasffUmsatz, ctGreaterEqual, 500 and instance 3 are stored as 17, 5, 500 and 3.
    TSearchField_AdditParam(T atype, TCompareType acomparetype, V avalue, P aadditparam)
        : ftype(quint8(atype))
        , fcomparetype(qint32(acomparetype))
        , fvalue(avalue)
        , fadditparam(aadditparam)
    {}
    T gettype() const { return T(ftype); }
    TCompareType getcomparetype() const { return TCompareType(fcomparetype); }
    const V &getvalue() const { return fvalue; }
    const P &getadditparam() const { return fadditparam; }

private:
    quint8 ftype = 0;
    qint32 fcomparetype = 0;
    V fvalue{};
    P fadditparam{};
};

// Names an extra result column. Unlike the filter records it holds the field in 32 bits, and it
// has neither comparison nor value.
template<class T>
class TSearchField_AdditField
{
public:
    static const RecordInfo &StaticRecord()
    {
        static const RecordInfo *info
                = RecordBuilder<TSearchField_AdditField>("SearchSpecialFieldsU",
                                                         "TSearchField_AdditField")
                          .template Field<&TSearchField_AdditField::ffield>("ffield")
                          .template Field<&TSearchField_AdditField::finstanceid>("finstanceid")
                          .template Field<&TSearchField_AdditField::fname>("fname")
                          .Build();
        return *info;
    }

    TSearchField_AdditField() = default;
    TSearchField_AdditField(T afield, qint32 ainstanceid, QString name)
        : ffield(qint32(afield))
        , finstanceid(ainstanceid)
        , fname(std::move(name))
    {}
    T getfield() const { return T(ffield); }
    qint32 getinstanceid() const { return finstanceid; }
    const QString &getname() const { return fname; }

private:
    qint32 ffield = 0;
    // Its meaning depends on the list holding the record: a statistics instance id, the lknr of a
    // long text or the kategnr of a feature.
    qint32 finstanceid = 0;
    QString fname;
};

// One sort key. It holds no rank of its own, so moving it within its vector changes the sort
// order.
template<class T>
class TOrderByField
{
public:
    static const RecordInfo &StaticRecord()
    {
        static const RecordInfo *info
                = RecordBuilder<TOrderByField>("SearchSpecialFieldsU", "TOrderByField")
                          .template Field<&TOrderByField::ffield>("ffield")
                          .template Field<&TOrderByField::fdesc>("fdesc")
                          .Build();
        return *info;
    }

    TOrderByField() = default;
    // For example aobbrutto descending is stored as 3 and true.
    TOrderByField(T afield, bool adesc)
        : ffield(qint32(afield))
        , fdesc(adesc)
    {}
    T GetField() const { return T(ffield); }
    bool IsDesc() const { return fdesc; }

private:
    qint32 ffield = 0;
    bool fdesc = false;
};

// A sort key that also needs a parameter, such as the statistics instance. The parameter comes
// last, after the direction.
template<class T, class P>
class TOrderByField_AdditParam
{
public:
    static const RecordInfo &StaticRecord()
    {
        static const RecordInfo *info
                = RecordBuilder<TOrderByField_AdditParam>("SearchSpecialFieldsU",
                                                          "TOrderByField_AdditParam")
                          .template Field<&TOrderByField_AdditParam::ffield>("ffield")
                          .template Field<&TOrderByField_AdditParam::fdesc>("fdesc")
                          .template Field<&TOrderByField_AdditParam::fadditparam>("fadditparam")
                          .Build();
        return *info;
    }

    TOrderByField_AdditParam() = default;
    // Uses the ordinals of its own T: aobsfUmsatz is stored as 16, while the filter value
    // sasffUmsatz is 17.
    TOrderByField_AdditParam(T afield, bool adesc, P aadditparam)
        : ffield(qint32(afield))
        , fdesc(adesc)
        , fadditparam(aadditparam)
    {}
    T GetField() const { return T(ffield); }
    bool IsDesc() const { return fdesc; }
    const P &GetAdditParam() const { return fadditparam; }

private:
    qint32 ffield = 0;
    bool fdesc = false;
    // Stays at the default of P, 0 for qint32, in a default record.
    P fadditparam{};
};
