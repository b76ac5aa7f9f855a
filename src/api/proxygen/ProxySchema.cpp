/*
 * Reads the text of a schema file into a Schema: one proxy line, include lines and one line per
 * remote method. Parse goes through the text once, cuts words off a line with TakeWord and lets
 * TypeOf translate type names into C++ types. Comment lines are held back until the declaration
 * they belong to is reached. The first error ends the parse with a SchemaError carrying file and
 * line, so a caller never receives a half-read schema.
 */
#include "ProxySchema.h"

#include <cctype>
#include <set>
#include <sstream>

namespace ProxySchema {

namespace {

constexpr int kBoolean = 4, kInt32 = 6, kDouble = 7, kDateTime = 11, kInt64 = 18, kTable = 23,
              kWideString = 26, kBinaryBlob = 33, kJSONValue = 37;

// The carriage return is in the set because getline leaves it at the end of lines with Windows
// line ends.
std::string Trim(const std::string &s)
{
    const auto begin = s.find_first_not_of(" \t\r");
    // For blank text begin is npos, and substr would throw with it.
    if (begin == std::string::npos)
        return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

bool IsIdentifier(const std::string &s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            return false;
    return true;
}

// An empty piece between two separators is kept, so Parse can reject it for its missing colon.
// Empty text gives no pieces, and a separator at the very end adds none.
std::vector<std::string> Split(const std::string &s, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, separator))
        parts.push_back(Trim(part));
    return parts;
}

// The first whitespace-separated word of rest, removed from it.
std::string TakeWord(std::string &rest)
{
    // From "GET reads (a: int)" the word is "GET" and " reads (a: int)" remains; the next call
    // trims the blank. Only blanks and tabs end a word, so "reads(" would be taken as one. When
    // nothing is left the word is empty, which the callers' checks reject.
    rest = Trim(rest);
    const auto end = rest.find_first_of(" \t");
    std::string word = rest.substr(0, end);
    rest = end == std::string::npos ? std::string() : rest.substr(end);
    return word;
}

// Contract objects and generic lists also carry kJSONValue, so they count as body types along with
// plain JSON.
bool TravelsInBody(int dbxType)
{
    return dbxType == kTable || dbxType == kBinaryBlob || dbxType == kJSONValue;
}

} // namespace

// The text has the form "file:12: message"; the line number is also kept on its own in fline.
SchemaError::SchemaError(const std::string &file, int line, const std::string &message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message)
    , fline(line)
{}

// An inout parameter counts as an output as well as an input.
bool Method::HasOutputs() const
{
    if (hasResult)
        return true;
    for (const Param &p : params)
        if (p.direction != Direction::In)
            return true;
    return false;
}

// Plain names are looked up first, since TJSONObject, TJSONValue and TObject also start with T and
// would otherwise be taken for contract classes. Throws std::invalid_argument for an unknown name,
// as it knows no line number.
TypeInfo TypeOf(const std::string &name)
{
    struct Plain
    {
        const char *schema;
        int dbx;
        const char *in;
        const char *out;
    };
    static const Plain kPlain[] = {
            {"bool", kBoolean, "bool", "bool"},
            {"int", kInt32, "int", "int"},
            {"int64", kInt64, "qint64", "qint64"},
            {"float", kDouble, "double", "double"},
            {"datetime", kDateTime, "double", "double"},
            {"text", kWideString, "const QString &", "QString"},
            {"table", kTable, "const MemTable *", "std::unique_ptr<MemTable>"},
            {"stream", kBinaryBlob, "const QByteArray &", "QByteArray"},
            // JSON values that are no contract travel as their text.
            {"TJSONObject", kJSONValue, "const TJsonText &", "TJsonText"},
            {"TJSONValue", kJSONValue, "const TJsonText &", "TJsonText"},
            {"TObject", kJSONValue, "const TJsonText &", "TJsonText"},
    };
    for (const Plain &p : kPlain)
        if (name == p.schema)
            return {name, p.dbx, p.in, p.out, false, {}};
    // The platform's generic lists: of texts, of integers, or of contract objects, which the
    // list then owns.
    std::string cppClass;
    // These spellings need their own C++ element type, so they are matched whole before the
    // general list of T classes.
    if (name == "TList<string>")
        cppClass = "TGenericList<QString>";
    else if (name == "TRArray<Byte>")
        cppClass = "TRArray<quint8>";
    else if (name == "TList<int>")
        cppClass = "TGenericList<qint32>";
    else if (name == "TList<double>")
        cppClass = "TGenericList<double>";
    else if (name.rfind("TList<", 0) == 0 && name.back() == '>'
             && IsIdentifier(name.substr(6, name.size() - 7)) && name[6] == 'T') {
        // Records travel by value as their fields; contract objects are owned by the list.
        static const std::set<std::string> kRecords = {"TBestellungItem"};
        // Strips the six characters of "TList<" and the closing bracket: "TList<TFoo>" has 11
        // characters, and 4 from position 6 give "TFoo". Nested or empty lists fail the identifier
        // test above and end as unknown types.
        const std::string item = name.substr(6, name.size() - 7);
        cppClass = kRecords.count(item) ? "TGenericList<" + item + ">"
                                        : "TGenericList<std::unique_ptr<" + item + ">>";
    } else if (IsIdentifier(name) && name[0] == 'T')
        cppClass = name;
    else
        throw std::invalid_argument("unknown type \"" + name + "\"");
    // An input is a pointer to a const object that the signature does not take over; an output is
    // a unique_ptr and belongs to the receiver.
    return {name, kJSONValue, "const " + cppClass + " *", "std::unique_ptr<" + cppClass + ">",
            true, cppClass};
}

Schema Parse(const std::string &text, const std::string &fileName)
{
    Schema schema;
    schema.fileName = fileName;
    std::vector<std::string> pending;  // comment lines not yet placed
    std::vector<std::string> sections; // standalone comment blocks waiting for the next method
    std::set<std::string> names;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Always throws, so the code after a failed check may rely on the condition. lineNo is
    // captured by reference and therefore names the line being read.
    auto fail = [&](const std::string &message) {
        throw SchemaError(fileName, lineNo, message);
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty()) {
            // After the proxy line, a blank line detaches the comments above it from the next
            // method and makes them a section block. Before the proxy line they stay pending, so
            // the class comment may contain gaps. The empty entry keeps two section blocks apart.
            if (!pending.empty() && !schema.proxyClass.empty()) {
                if (!sections.empty())
                    sections.emplace_back();
                sections.insert(sections.end(), pending.begin(), pending.end());
                pending.clear();
            }
            continue;
        }
        if (line[0] == '#') {
            std::string comment = line.substr(1);
            // Only one blank after the # is dropped; deeper indentation survives.
            if (!comment.empty() && comment[0] == ' ')
                comment.erase(0, 1);
            pending.push_back(comment);
            continue;
        }
        std::string rest = line;
        const std::string first = TakeWord(rest);
        if (first == "proxy") {
            if (!schema.proxyClass.empty())
                fail("a second \"proxy\" line");
            schema.proxyClass = TakeWord(rest);
            schema.serverClass = TakeWord(rest);
            if (!IsIdentifier(schema.proxyClass) || !IsIdentifier(schema.serverClass)
                || !Trim(rest).empty())
                fail("expected \"proxy <proxy class> <server class>\"");
            schema.classComment = pending;
            pending.clear();
            continue;
        }
        if (schema.proxyClass.empty())
            fail("the \"proxy\" line must come first");
        // Includes may stand anywhere after the proxy line. They leave pending comments alone, so
        // a comment above an include goes to the next method.
        if (first == "include") {
            const std::string header = TakeWord(rest);
            if (header.empty() || !Trim(rest).empty())
                fail("expected \"include <header>\"");
            schema.includes.push_back(header);
            continue;
        }

        Method m;
        m.line = lineNo;
        // Any other first word is a method name, as in "Echo GET reads (Value: text) -> text".
        m.name = first;
        if (!IsIdentifier(m.name))
            fail("\"" + m.name + "\" is no method name");
        if (!names.insert(m.name).second)
            fail("method " + m.name + " is declared twice");
        const std::string verb = TakeWord(rest);
        if (verb == "GET")
            m.verb = Verb::Get;
        else if (verb == "POST")
            m.verb = Verb::Post;
        else
            fail(m.name + ": the verb must be GET or POST, not \"" + verb + "\"");
        const std::string effect = TakeWord(rest);
        if (effect == "reads")
            m.effect = Effect::ReadsOnly;
        else if (effect == "changes")
            m.effect = Effect::Changes;
        else
            fail(m.name + ": the effect must be \"reads\" or \"changes\", not \"" + effect + "\"");
        rest = Trim(rest);
        const auto close = rest.find(')');
        if (rest.empty() || rest[0] != '(' || close == std::string::npos)
            fail(m.name + ": expected the parameters in parentheses");
        // In "(a: int) -> text" the bracket closes at 7, so inner is the 6 characters "a: int" and
        // after becomes "-> text".
        const std::string inner = Trim(rest.substr(1, close - 1));
        std::string after = Trim(rest.substr(close + 1));
        std::set<std::string> paramNames;
        if (!inner.empty()) {
            for (const std::string &item : Split(inner, ',')) {
                Param p;
                const auto colon = item.find(':');
                if (colon == std::string::npos)
                    fail(m.name + ": expected \"name: type\" in \"" + item + "\"");
                std::string head = Trim(item.substr(0, colon));
                const std::string typeName = Trim(item.substr(colon + 1));
                const std::string word = TakeWord(head);
                if (word == "out" || word == "inout") {
                    p.direction = word == "out" ? Direction::Out : Direction::InOut;
                    p.name = Trim(head);
                } else {
                    // Without a direction word the direction keeps its default. Joining the
                    // remainder makes "a b" fail the identifier test instead of silently losing b.
                    p.name = word + head;
                }
                if (!IsIdentifier(p.name))
                    fail(m.name + ": \"" + p.name + "\" is no parameter name");
                if (!paramNames.insert(p.name).second)
                    fail(m.name + ": parameter " + p.name + " appears twice");
                try {
                    // TypeOf's error is caught and reported again with the method name and line.
                    p.type = TypeOf(typeName);
                } catch (const std::invalid_argument &e) {
                    fail(m.name + ": " + e.what());
                }
                m.params.push_back(std::move(p));
            }
        }
        if (!after.empty()) {
            if (after.rfind("->", 0) != 0)
                fail(m.name + ": expected \"-> <result type>\" after the parameters");
            try {
                m.result = TypeOf(Trim(after.substr(2)));
            } catch (const std::invalid_argument &e) {
                fail(m.name + ": " + e.what());
            }
            m.hasResult = true;
        }
        // Only inputs count: a table as the result leaves a method at GET, while a stream, table
        // or JSON going in or inout demands POST. A mismatch either way is an error.
        bool body = false;
        for (const Param &p : m.params)
            body = body || (p.direction != Direction::Out && TravelsInBody(p.type.dbxType));
        if (body != (m.verb == Verb::Post))
            fail(m.name
                 + (body ? ": an input travels in the body, so the verb is POST"
                         : ": no input travels in the body, so the verb is GET"));
        // Both lists are cleared after copying, or the next method would receive the same comments
        // again.
        m.comment = pending;
        m.sectionComment = sections;
        pending.clear();
        sections.clear();
        schema.methods.push_back(std::move(m));
    }
    // Reached without a proxy line only when the text holds nothing but comments and blank lines,
    // since any other line would have failed above.
    if (schema.proxyClass.empty())
        throw SchemaError(fileName, lineNo, "no \"proxy\" line");
    // Comments after the last method have no declaration to attach to and are kept here, so they
    // are not lost.
    schema.trailingComment = sections;
    schema.trailingComment.insert(schema.trailingComment.end(), pending.begin(), pending.end());
    return schema;
}

} // namespace ProxySchema
