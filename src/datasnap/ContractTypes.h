#pragma once

#include "framework/ConversionError.h"
#include "framework/Exception.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The description of contract classes, records and enumerations that the one JSON writer and the
// one reader walk. A contract class lists its fields once (wire name and member, the value type
// follows from the member) in ContractClass(); nothing else about its JSON form is written by
// hand. Codecs exist per value type, not per class.

class ClassInfo;
class RecordInfo;
class ValueCodec;
class WriteContext;
class ReadContext;
class JsonIn;

// Root of every contract class. Contract objects are plain data, never copied implicitly (a copy
// would slice and lose ownership); classes that need copying offer CopyFrom.
class TContractObject
{
public:
    TContractObject() = default;
    virtual ~TContractObject() = default;
    TContractObject(const TContractObject &) = delete;
    TContractObject &operator=(const TContractObject &) = delete;

    // The actual class of the object; its qualified name is the JSON "type".
    virtual const ClassInfo &ContractClass() const = 0;
    // "System.TObject": the root, from which every contract class inherits.
    static const ClassInfo &StaticClass();
};

// One field of a class or record: its wire name, the codec of its type and the way from the
// owning object (a TContractObject * for classes, the record itself for records) to the member.
struct FieldInfo
{
    FieldInfo(const char *wirename, const ValueCodec *c, void *(*a)(void *))
        : name(wirename)
        , key('"' + name + "\":")
        , codec(c)
        , access(a)
    {}
    QByteArray name;
    QByteArray key; // "name": as the writer puts it before the value
    const ValueCodec *codec;
    void *(*access)(void *owner);
};

class ClassInfo
{
public:
    enum Flag : unsigned {
        // Derived from the platform's reference-counted base: "FRefCount" follows all fields.
        RefCounted = 1,
        // The platform's generic list: its one field is "FListHelper"; the reader also accepts
        // the older form with the item count in "FListHelper" followed by "FItems".
        GenericList = 2,
    };

    ClassInfo(const QByteArray &unit, const QByteArray &name, const ClassInfo *parent,
              std::vector<FieldInfo> ownfields, TContractObject *(*create)(), unsigned flags);
    ClassInfo(const ClassInfo &) = delete;
    ClassInfo &operator=(const ClassInfo &) = delete;

    // Unit, a point and the class name: "BaseDSSharedU.TKeyValue".
    const QByteArray &QualifiedName() const { return fqualified; }
    const ClassInfo *Parent() const { return fparent; }
    // The class's own fields in declaration order, then the parent's, and so on up the chain.
    const std::vector<FieldInfo> &Fields() const { return fallfields; }
    // Index into Fields(), or -1.
    int FieldIndex(std::string_view name) const;
    bool InheritsFrom(const ClassInfo &other) const;
    bool IsRefCounted() const { return fflags & RefCounted; }
    bool IsGenericList() const { return fflags & GenericList; }
    // A new default-constructed instance; nullptr for classes that cannot be created.
    TContractObject *Create() const { return fcreate ? fcreate() : nullptr; }

private:
    QByteArray fqualified;
    const ClassInfo *fparent;
    std::vector<FieldInfo> fallfields;
    std::unordered_map<std::string_view, int> findex; // views into fallfields' names
    TContractObject *(*fcreate)();
    unsigned fflags;
};

class RecordInfo
{
public:
    RecordInfo(const QByteArray &unit, const QByteArray &name, std::vector<FieldInfo> fields);
    RecordInfo(const RecordInfo &) = delete;
    RecordInfo &operator=(const RecordInfo &) = delete;

    const QByteArray &QualifiedName() const { return fqualified; }
    const std::vector<FieldInfo> &Fields() const { return ffields; }

private:
    QByteArray fqualified;
    std::vector<FieldInfo> ffields;
};

// An extra name that the reader accepts for an enumeration value (written is always the
// declared name).
struct EnumAlias
{
    const char *name;
    int value;
};

// Value names of an enumeration in ordinal order. Built from the enumerator list as written in
// the VENUM declaration, so names and values cannot drift apart.
class EnumInfo
{
public:
    EnumInfo(const char *typename_, const char *enumerators, const EnumAlias *aliases = nullptr,
             int aliascount = 0);

    const QByteArray &TypeName() const { return ftypename; }
    // The declared name of a value; empty for a value outside the enumeration.
    QByteArray Name(int value) const;
    // The value of a declared or extra name; false when the name is unknown.
    bool Value(std::string_view name, int &value) const;
    int First() const { return ffirst; }
    int Count() const { return int(fnames.size()); }

private:
    QByteArray ftypename;
    std::vector<QByteArray> fnames;
    int ffirst = 0;
    std::vector<std::pair<QByteArray, int>> faliases;
};

// Declares a scoped enumeration and its value names in one go. Value names keep the spelling
// given, since they travel on the wire and screens build labels from them.
#define VENUM(Name, ...)                                                                           \
    enum class Name : int { __VA_ARGS__ };                                                         \
    inline const EnumInfo &EnumInfoOf(Name)                                                        \
    {                                                                                              \
        static const EnumInfo info(#Name, #__VA_ARGS__);                                           \
        return info;                                                                               \
    }

// The same with extra accepted names (an EnumAlias array declared before).
#define VENUM_ALIASED(Name, Aliases, ...)                                                          \
    enum class Name : int { __VA_ARGS__ };                                                         \
    inline const EnumInfo &EnumInfoOf(Name)                                                        \
    {                                                                                              \
        static const EnumInfo info(#Name, #__VA_ARGS__, Aliases,                                   \
                                   int(sizeof(Aliases) / sizeof(Aliases[0])));                     \
        return info;                                                                               \
    }

template<class E>
concept ContractEnum = std::is_enum_v<E> && requires(E e)
{
    {
        EnumInfoOf(e)
        } -> std::same_as<const EnumInfo &>;
};

// The declared name of an enumeration value, as it travels on the wire.
template<ContractEnum E>
QString EnumName(E value)
{
    return QString::fromLatin1(EnumInfoOf(E{}).Name(int(value)));
}

// The codec of one value type. The pointer arguments point at a value of that type.
class ValueCodec
{
public:
    virtual ~ValueCodec() = default;
    // The type's qualified name as it appears inside generic class names ("System.Integer").
    virtual QByteArray TypeName() const = 0;
    virtual void Write(const void *value, WriteContext &ctx) const = 0;
    virtual void Read(const JsonIn &json, void *value, ReadContext &ctx) const = 0;
};

// Declares a contract class's description. Put at the start of the class body; define
// StaticClass() in the unit's .cpp with ClassBuilder and register it with VREGISTER_CONTRACT.
#define VCONTRACT(Class)                                                                           \
public:                                                                                            \
    static const ClassInfo &StaticClass();                                                         \
    const ClassInfo &ContractClass() const override                                                \
    {                                                                                              \
        return Class::StaticClass();                                                               \
    }                                                                                              \
                                                                                                   \
private:

#define VRECORD() static const RecordInfo &StaticRecord();

template<class R>
concept ContractRecord = requires
{
    {
        R::StaticRecord()
        } -> std::same_as<const RecordInfo &>;
};

template<class C>
concept ContractClassType = std::is_base_of_v<TContractObject, C> && requires
{
    {
        C::StaticClass()
        } -> std::same_as<const ClassInfo &>;
};
