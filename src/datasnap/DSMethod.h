#pragma once

#include <initializer_list>

// The data-type codes of the REST protocol (DBX codes). Only the ones the proxies and the table
// form use are named; the numbers are fixed by the protocol.
namespace DBX {
enum Type : int {
    Unknown = 0,
    AnsiString = 1,
    Date = 2,
    Blob = 3,
    Boolean = 4,
    Int16 = 5,
    Int32 = 6,
    Double = 7,
    BCD = 8,
    Bytes = 9,
    Time = 10,
    DateTime = 11,
    UInt16 = 12,
    UInt32 = 13,
    VarBytes = 15,
    Int64 = 18,
    UInt64 = 19,
    Table = 23,
    TimeStamp = 24,
    Currency = 25,
    WideString = 26,
    Single = 27,
    Int8 = 28,
    UInt8 = 29,
    CharArray = 31,
    BinaryBlob = 33,
    JSONValue = 37,
};
} // namespace DBX

enum class DSDir : unsigned char { In = 1, Out = 2, InOut = 3, Return = 4 };
enum class DSVerb : unsigned char { Get, Post };
// Whether a retry can double a change. Only a method that merely reads may be repeated after a
// failure whose outcome is unknown; every method is taken to change data unless it says so.
enum class DSEffect : unsigned char { Changes, ReadsOnly };

// One parameter of a remote method, in ordinal order; the return value comes last.
struct DSParam
{
    const char *name;
    DSDir dir;
    int type;                       // DBX::Type
    const char *typeName = nullptr; // the contract class for type 37, where it matters
};

// One remote method: the declaration a proxy is written from. Declarations are constants with
// static storage; a prepared command refers to them for the rest of the program.
struct DSMethod
{
    const char *serverClass;
    const char *name;
    DSVerb verb;
    DSEffect effect;
    std::initializer_list<DSParam> params;
};

// True for the types that cannot travel in a URL and so make a method a POST.
constexpr bool DSTravelsInBody(int type)
{
    return type == DBX::Table || type == DBX::BinaryBlob || type == DBX::JSONValue;
}

// The verb rule: POST when any in or in-out parameter is a data set, a stream or a JSON value.
constexpr DSVerb DSVerbRule(const DSMethod &m)
{
    for (const DSParam &p : m.params)
        if ((p.dir == DSDir::In || p.dir == DSDir::InOut) && DSTravelsInBody(p.type))
            return DSVerb::Post;
    return DSVerb::Get;
}

// Short names that keep a method table to one line per method.
namespace DSDecl {
inline constexpr DSDir In = DSDir::In;
inline constexpr DSDir Out = DSDir::Out;
inline constexpr DSDir InOut = DSDir::InOut;
inline constexpr DSDir Ret = DSDir::Return;
inline constexpr DSVerb GET = DSVerb::Get;
inline constexpr DSVerb POST = DSVerb::Post;
inline constexpr DSEffect Changes = DSEffect::Changes;
inline constexpr DSEffect ReadsOnly = DSEffect::ReadsOnly;
inline constexpr int Bool = DBX::Boolean;
inline constexpr int Int = DBX::Int32;
inline constexpr int Int64 = DBX::Int64;
inline constexpr int Float = DBX::Double;
inline constexpr int DateTime = DBX::DateTime;
inline constexpr int Table = DBX::Table;
inline constexpr int Text = DBX::WideString;
inline constexpr int Stream = DBX::BinaryBlob;
inline constexpr int Json = DBX::JSONValue;
} // namespace DSDecl
