#pragma once

#include "datasnap/ContractTypes.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The writer and reader state that codecs work with, the codecs of the value types, and the
// builders with which a unit describes its classes and records.

// Writes one JSON value. Member order is kept as written (QJsonObject would sort keys).
class WriteContext
{
public:
    // Named: the name-based form used for the mobile-contract text of a sales position: objects
    // are plain JSON objects whose member names drop a leading "F"/"f" and start lower case.
    explicit WriteContext(bool named = false);

    QByteArray &Out() { return fout; }
    bool Named() const { return fnamed; }

    void Null() { fout.append("null", 4); }
    void Bool(bool value);
    void Int(qint64 value);
    void UInt(quint64 value);
    // Shortest general form with up to 15 significant digits and "." as decimal separator.
    // Infinite or NaN values have no JSON form and raise an EConversionError.
    void Double(double value);
    void String(const QString &value);
    void Latin1(const QByteArray &ascii); // a JSON string of text that needs no escaping
    void Char(char c) { fout.append(c); }

    // An object reference: null, a reference to an object already written in this value, or the
    // object in full with the next id.
    void Object(const TContractObject *obj);
    void Record(const RecordInfo &info, const void *record);

    static void FormatDouble(double value, QByteArray &out);

private:
    void ObjectNamed(const TContractObject &obj);

    QByteArray fout;
    bool fnamed;
    std::unordered_map<const TContractObject *, int> fids;
    int flastid = 0;
};

// The member name of a field in the name-based form: "fhandydata" -> "handydata".
QByteArray NamedMember(const QByteArray &fieldname);

// A view of one value of a parsed JSON document; valid only while the reader runs. The parser
// stays hidden behind it so that contract headers need not include it.
class JsonIn
{
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind GetKind() const;
    bool IsNull() const { return GetKind() == Kind::Null; }
    // Each raises an EConversionError (through ctx) when the value has another kind or does not
    // fit the range.
    bool Bool(ReadContext &ctx) const;
    qint64 Int(ReadContext &ctx, qint64 min, qint64 max) const;
    double Double(ReadContext &ctx) const;
    std::string_view StringView(ReadContext &ctx) const;
    QString String(ReadContext &ctx) const;
    std::vector<JsonIn> Array(ReadContext &ctx) const;
    std::vector<std::pair<std::string_view, JsonIn>> Members(ReadContext &ctx) const;

    // Raw storage of the parser's element; set up by the reader.
    alignas(8) unsigned char fimpl[16];
};

// The reader's state for one value: objects read so far by id, nesting depth, and where in the
// contract the reader is, for error messages.
class ReadContext
{
public:
    // Deeper JSON than this is refused before it can exhaust the stack.
    static constexpr int kMaxDepth = 64;

    explicit ReadContext(bool named = false);

    bool Named() const { return fnamed; }

    // Reads an object of class declared, or of a registered descendant, into a new instance that
    // the caller owns. JSON null gives nullptr. A reference ("ref") is refused here: an owning
    // slot that shared an object with another would free it twice.
    std::unique_ptr<TContractObject> NewObject(const JsonIn &json, const ClassInfo &declared);
    // For slots that do not own their object: null or a reference to an object read before.
    TContractObject *Reference(const JsonIn &json, const ClassInfo &declared);
    void Record(const JsonIn &json, const RecordInfo &info, void *record);

    [[noreturn]] void Fail(const QString &detail) const;
    // Errors outside any field name the class that was asked for.
    void SetTop(const ClassInfo &expected) { fwhere.classname = &expected.QualifiedName(); }

    // Depth guard for arrays and objects.
    class Nest
    {
    public:
        explicit Nest(ReadContext &ctx);
        ~Nest() { --fctx.fdepth; }

    private:
        ReadContext &fctx;
    };

private:
    // Points into the static class descriptions, so keeping track costs nothing per field.
    struct Where
    {
        const QByteArray *classname = nullptr;
        const QByteArray *member = nullptr;
        const QByteArray *recfield = nullptr;
    };
    struct Known
    {
        TContractObject *obj;
        const ClassInfo *cls;
    };

    void ReadFields(const JsonIn &fields, TContractObject *obj, const ClassInfo &cls);
    void ReadFieldsNamed(const JsonIn &json, TContractObject *obj, const ClassInfo &cls);
    void ReadOldListForm(const JsonIn &helper, const JsonIn &items, TContractObject *obj,
                         const ClassInfo &cls);
    const ClassInfo &ResolveType(std::string_view type, const ClassInfo &declared);

    bool fnamed;
    int fdepth = 0;
    Where fwhere;
    // Objects read so far by id. Writers number objects 1, 2, 3, ... in the order they write
    // them; those sit in a plain list at index id - 1, and only other ids need the map, which
    // on a long document would otherwise grow and rehash again and again.
    bool Remember(qint64 id, Known known);
    const Known *FindKnown(qint64 id) const;
    std::vector<Known> fnumbered;
    std::unordered_map<qint64, Known> fknown;
};

template<class T>
struct Tag
{
};

// Codecs of the scalar types.
const ValueCodec &CodecFor(Tag<QString>);
const ValueCodec &CodecFor(Tag<qint32>);
const ValueCodec &CodecFor(Tag<qint64>);
const ValueCodec &CodecFor(Tag<quint8>);
const ValueCodec &CodecFor(Tag<double>);
const ValueCodec &CodecFor(Tag<bool>);

// An enumeration in a field of its own type travels as its value name.
class EnumCodec : public ValueCodec
{
public:
    explicit EnumCodec(const EnumInfo &info)
        : finfo(info)
    {}
    QByteArray TypeName() const override { return finfo.TypeName(); }
    void Write(const void *value, WriteContext &ctx) const override;
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override;

private:
    const EnumInfo &finfo;
};

template<ContractEnum E>
const ValueCodec &CodecFor(Tag<E>)
{
    static_assert(std::is_same_v<std::underlying_type_t<E>, int>);
    static const EnumCodec codec(EnumInfoOf(E{}));
    return codec;
}

// A record travels as the JSON array of its field values in declaration order.
class RecordCodec : public ValueCodec
{
public:
    explicit RecordCodec(const RecordInfo &(*info)())
        : finfo(info)
    {}
    QByteArray TypeName() const override { return finfo().QualifiedName(); }
    void Write(const void *value, WriteContext &ctx) const override { ctx.Record(finfo(), value); }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        ctx.Record(json, finfo(), value);
    }

private:
    const RecordInfo &(*finfo)();
};

template<ContractRecord R>
const ValueCodec &CodecFor(Tag<R>)
{
    static const RecordCodec codec(&R::StaticRecord);
    return codec;
}

// An owned object (std::unique_ptr<C>). The class is looked up lazily, so that a class may hold
// fields of its own type.
class OwnedObjectCodec : public ValueCodec
{
public:
    using Get = TContractObject *(*)(const void *slot);
    using Set = void (*)(void *slot, TContractObject *obj);
    OwnedObjectCodec(const ClassInfo &(*declared)(), Get get, Set set)
        : fdeclared(declared)
        , fget(get)
        , fset(set)
    {}
    QByteArray TypeName() const override;
    void Write(const void *value, WriteContext &ctx) const override { ctx.Object(fget(value)); }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        fset(value, ctx.NewObject(json, fdeclared()).release());
    }

private:
    const ClassInfo &(*fdeclared)();
    Get fget;
    Set fset;
};

template<ContractClassType C>
const ValueCodec &CodecFor(Tag<std::unique_ptr<C>>)
{
    static const OwnedObjectCodec codec(
            &C::StaticClass,
            [](const void *slot) -> TContractObject * {
                return static_cast<const std::unique_ptr<C> *>(slot)->get();
            },
            [](void *slot, TContractObject *obj) {
                static_cast<std::unique_ptr<C> *>(slot)->reset(static_cast<C *>(obj));
            });
    return codec;
}

// An object held without ownership (C *): written like any object, read only as null or a
// reference to an object that an owning slot of the same value holds.
class BorrowedObjectCodec : public ValueCodec
{
public:
    explicit BorrowedObjectCodec(const ClassInfo &(*declared)(),
                                 void (*set)(void *slot, TContractObject *obj))
        : fdeclared(declared)
        , fset(set)
    {}
    QByteArray TypeName() const override;
    void Write(const void *value, WriteContext &ctx) const override
    {
        ctx.Object(*static_cast<TContractObject *const *>(value));
    }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        fset(value, ctx.Reference(json, fdeclared()));
    }

private:
    const ClassInfo &(*fdeclared)();
    void (*fset)(void *slot, TContractObject *obj);
};

template<ContractClassType C>
const ValueCodec &CodecFor(Tag<C *>)
{
    static const BorrowedObjectCodec codec(&C::StaticClass, [](void *slot, TContractObject *obj) {
        *static_cast<C **>(slot) = static_cast<C *>(obj);
    });
    return codec;
}

// A dynamic array travels as a JSON array of its elements.
class ArrayCodecBase : public ValueCodec
{
public:
    QByteArray TypeName() const override;
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        ReadContext::Nest nest(ctx);
        const std::vector<JsonIn> items = json.Array(ctx);
        ReadItems(items, items.size(), value, ctx);
    }
    // Replaces the array's content with the first count of items.
    virtual void ReadItems(const std::vector<JsonIn> &items, size_t count, void *value,
                           ReadContext &ctx) const = 0;

protected:
    explicit ArrayCodecBase(const ValueCodec &item)
        : fitem(item)
    {}
    const ValueCodec &fitem;
};

template<class T>
class VectorCodec : public ArrayCodecBase
{
    static_assert(!std::is_same_v<T, bool>, "std::vector<bool> has no addressable elements");

public:
    VectorCodec()
        : ArrayCodecBase(CodecFor(Tag<T>{}))
    {}
    void Write(const void *value, WriteContext &ctx) const override
    {
        const auto &v = *static_cast<const std::vector<T> *>(value);
        ctx.Char('[');
        for (size_t i = 0; i < v.size(); ++i) {
            if (i)
                ctx.Char(',');
            fitem.Write(&v[i], ctx);
        }
        ctx.Char(']');
    }
    void ReadItems(const std::vector<JsonIn> &items, size_t count, void *value,
                   ReadContext &ctx) const override
    {
        auto &v = *static_cast<std::vector<T> *>(value);
        v.clear();
        v.resize(count);
        for (size_t i = 0; i < count; ++i)
            fitem.Read(items[i], &v[i], ctx);
    }
};

template<class T>
const ValueCodec &CodecFor(Tag<std::vector<T>>)
{
    static const VectorCodec<T> codec;
    return codec;
}

template<class T>
const ValueCodec &CodecOf()
{
    return CodecFor(Tag<T>{});
}

namespace ContractDetail {
template<class M>
struct MemberTraits;
template<class O, class T>
struct MemberTraits<T O::*>
{
    using Owner = O;
    using Type = T;
};
} // namespace ContractDetail

// Describes a contract class: ClassBuilder<TKeyValue>("BaseDSSharedU", "TKeyValue")
//     .Field<&TKeyValue::Key>("Key").Field<&TKeyValue::Value>("Value").Build()
// Fields are listed in declaration order; Base<P>() names the parent class whose fields follow.
template<class C>
class ClassBuilder
{
public:
    ClassBuilder(const char *unit, const char *name)
        : funit(unit)
        , fname(name)
    {}
    ClassBuilder(const char *unit, QByteArray name)
        : funit(unit)
        , fname(std::move(name))
    {}

    template<class P>
    ClassBuilder &Base()
    {
        static_assert(std::is_base_of_v<P, C>);
        fparent = &P::StaticClass();
        return *this;
    }

    template<auto M>
    ClassBuilder &Field(const char *wirename)
    {
        using Traits = ContractDetail::MemberTraits<decltype(M)>;
        using Owner = typename Traits::Owner;
        static_assert(std::is_base_of_v<Owner, C>);
        ffields.push_back(
                {wirename, &CodecOf<typename Traits::Type>(), [](void *obj) -> void * {
                     return &(static_cast<Owner *>(static_cast<TContractObject *>(obj))->*M);
                 }});
        return *this;
    }

    ClassBuilder &Flags(unsigned flags)
    {
        fflags |= flags;
        return *this;
    }

    const ClassInfo *Build()
    {
        TContractObject *(*create)() = nullptr;
        if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
            create = []() -> TContractObject * {
                return new C();
            };
        return new ClassInfo(funit, fname, fparent ? fparent : &TContractObject::StaticClass(),
                             std::move(ffields), create, fflags);
    }

private:
    QByteArray funit;
    QByteArray fname;
    const ClassInfo *fparent = nullptr;
    std::vector<FieldInfo> ffields;
    unsigned fflags = 0;
};

template<class R>
class RecordBuilder
{
public:
    RecordBuilder(const char *unit, const char *name)
        : funit(unit)
        , fname(name)
    {}

    template<auto M>
    RecordBuilder &Field(const char *wirename)
    {
        using Traits = ContractDetail::MemberTraits<decltype(M)>;
        using Owner = typename Traits::Owner;
        static_assert(std::is_base_of_v<Owner, R>);
        ffields.push_back({wirename, &CodecOf<typename Traits::Type>(), [](void *rec) -> void * {
                               return &(static_cast<Owner *>(static_cast<R *>(rec))->*M);
                           }});
        return *this;
    }

    const RecordInfo *Build() { return new RecordInfo(funit, fname, std::move(ffields)); }

private:
    QByteArray funit;
    QByteArray fname;
    std::vector<FieldInfo> ffields;
};

// Defines Class::StaticClass() from a builder expression; the description lives for the whole
// run (leaked on purpose, like the classes' RTTI it stands for).
#define VDEFINE_CONTRACT(Class, ...)                                                               \
    const ClassInfo &Class::StaticClass()                                                          \
    {                                                                                              \
        static const ClassInfo *info = __VA_ARGS__.Build();                                        \
        return *info;                                                                              \
    }

#define VDEFINE_RECORD(Record, ...)                                                                \
    const RecordInfo &Record::StaticRecord()                                                       \
    {                                                                                              \
        static const RecordInfo *info = __VA_ARGS__.Build();                                       \
        return *info;                                                                              \
    }
