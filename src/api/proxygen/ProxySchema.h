#pragma once

#include <stdexcept>
#include <string>
#include <vector>

// The proxy schema: one file per server class, one line per remote method. The build turns each
// file into the proxy's header and source (ProxyWriter.h), the way Qt turns a D-Bus interface
// description into a proxy. The format:
//
//   # comment lines before "proxy": the class comment of the generated header
//   proxy TLogonMethodsClient TLogonMethods
//   include shared/CommonDSShared.h
//   # comment lines right before a method: that method's comment; followed by a blank line:
//   # a comment of their own between the methods (a section heading)
//   IsVersionEqual GET reads (aClientVer: int, out aDBVer: int) -> bool
//   CreateArbplatz GET changes (bez: text, filiale: int)
//
// A method line is name, verb (GET or POST), effect (reads: the method only reads and may be
// repeated after a failure whose outcome is unknown; changes: it may change data), the
// parameters in ordinal order ("out" or "inout" before an output), and "-> type" for a return
// value. Types: bool, int, int64, float, datetime, text, table, stream, TJSONObject,
// TJSONValue, TObject (JSON passed through as text), or a contract class name.
namespace ProxySchema {

enum class Direction { In, Out, InOut };
enum class Verb { Get, Post };
enum class Effect { Changes, ReadsOnly };

// What a schema type becomes: its DBX code, the C++ type of an input and of an output, and
// whether it is a contract class (read and written by the contract layer).
struct TypeInfo
{
    std::string schemaName;
    int dbxType = 0;
    std::string inType;  // how an input is passed ("const QString &", "int", "const T *")
    std::string outType; // the type of an output or a return value
    bool contract = false;
    std::string contractClass; // the C++ class to forward-declare, for contracts
};

struct Param
{
    std::string name;
    Direction direction = Direction::In;
    TypeInfo type;
};

struct Method
{
    int line = 0;
    std::string name;
    Verb verb = Verb::Get;
    Effect effect = Effect::Changes;
    std::vector<Param> params;
    bool hasResult = false;
    TypeInfo result;
    std::vector<std::string> comment; // lines without the leading "# "
    // A comment block that stands on its own before this method (a section heading).
    std::vector<std::string> sectionComment;

    bool HasOutputs() const;
};

struct Schema
{
    std::string fileName;
    std::string proxyClass;  // TLogonMethodsClient
    std::string serverClass; // TLogonMethods
    std::vector<std::string> classComment;
    std::vector<std::string> includes; // headers the generated source needs (contract units)
    std::vector<Method> methods;
    std::vector<std::string> trailingComment;
};

// A schema that cannot be read: the file, the line (from 1) and what is wrong.
class SchemaError : public std::runtime_error
{
public:
    SchemaError(const std::string &file, int line, const std::string &message);
    int Line() const { return fline; }

private:
    int fline;
};

// The type a schema type name stands for; throws std::invalid_argument for an unknown one.
TypeInfo TypeOf(const std::string &schemaName);

// Reads a schema; throws SchemaError naming the line at the first fault. The verb must follow
// the protocol's rule (POST exactly when an input is a data set, a stream or a JSON value).
Schema Parse(const std::string &text, const std::string &fileName);

} // namespace ProxySchema
