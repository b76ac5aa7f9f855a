/*
 * Turns a method declaration into a prepared command and carries single calls through it. The
 * command settles once which inputs go into the URL and which place each output has in the
 * "result" array. For a call, the Put methods encode the inputs to text, Execute joins them into
 * path and body and sends them, and ReadAnswer parses the answer into elements that the Get
 * methods convert on demand. The order is therefore Put, Execute, Get. The parser is shared by the
 * calls of a thread, and the elements live only as long as its current document.
 */
#include "datasnap/DSRestCommand.h"

#include "datasnap/ContractJsonSimd.h"
#include "datasnap/DSRestConnection.h"
#include "datasnap/RestEncoding.h"
#include "datasnap/RestErrors.h"
#include "datasnap/TableForm.h"
#include "datasnap/WireDateTime.h"
#include "framework/Exception.h"
#include "platform/DayParts.h"

#include <QUrl>

#include <simdjson.h>

#include <limits>

namespace dom = simdjson::dom;

namespace {

// Groups type codes that share a wire form, so that the Put and Get methods check a parameter
// against a family and not against single codes.
enum class Kind { Text, Integer, Float, DateTime, Boolean, Json, Stream, Table, Other };

Kind KindOf(int type)
{
    switch (type) {
    case DBX::AnsiString:
    case DBX::WideString:
    case DBX::CharArray:
        return Kind::Text;
    case DBX::Int8:
    case DBX::Int16:
    case DBX::Int32:
    case DBX::Int64:
    case DBX::UInt8:
    case DBX::UInt16:
    case DBX::UInt32:
    case DBX::UInt64:
        return Kind::Integer;
    case DBX::Double:
    case DBX::Single:
    case DBX::BCD:
    case DBX::Currency:
        return Kind::Float;
    case DBX::Date:
    case DBX::Time:
    case DBX::DateTime:
    case DBX::TimeStamp:
        return Kind::DateTime;
    case DBX::Boolean:
        return Kind::Boolean;
    case DBX::JSONValue:
        return Kind::Json;
    case DBX::BinaryBlob:
    case DBX::Blob:
    case DBX::Bytes:
    case DBX::VarBytes:
        return Kind::Stream;
    case DBX::Table:
        return Kind::Table;
    // Codes that end here fail at the first Put or Get, since no CheckKind list contains Other.
    default:
        return Kind::Other;
    }
}

QString Name(const DSParam &p)
{
    return QString::fromLatin1(p.name && *p.name ? p.name : "Rückgabewert");
}

// Whether the method's one and only output (or return value) is a stream.
bool OnlyOutputIsStream(const TDSRestCommand &command)
{
    if (command.ResultCount() != 1)
        return false;
    // The loop includes ParamCount() itself, the ordinal that stands for the return value. With
    // exactly one result its index is 0, so the first ordinal with that index is the one to judge.
    for (int ordinal = 0; ordinal <= command.ParamCount(); ++ordinal) {
        if (command.ResultIndex(ordinal) != 0)
            continue;
        const DSParam &p
                = ordinal == command.ParamCount() ? *command.ReturnParam() : command.Param(ordinal);
        return KindOf(p.type) == Kind::Stream;
    }
    return false;
}

// The per-thread reader. Documents stay valid until the thread's next parse; a call reads its
// outputs right after its own request, so one parser per thread serves every call.
thread_local dom::parser tParser;
// True while a call on this thread holds elements of tParser's document; Impl's destructor clears
// it.
thread_local bool tParserBusy = false;
// Counts the calls on this thread that changed data or may have done so. It only grows, so a rise
// between two readings is what tells a caller that something may have happened.
thread_local quint64 tChangesMayHaveRun = 0;

} // namespace

// ---------------------------------------------------------------------------------------------
// TDSRestCommand

TDSRestCommand::TDSRestCommand(TDSRestConnection *connection, const DSMethod &method)
    : fconnection(connection)
    , fmethod(method)
{
    // The split below and the !InUrl assertions of the Put methods rely on this check: under a
    // wrongly declared GET, inBody would never be set and a data set would be placed in the URL.
    VASSERT_MSG(DSVerbRule(method) == method.verb,
                QStringLiteral("Verb von %1.%2 widerspricht den Parametern")
                        .arg(QLatin1String(method.serverClass), QLatin1String(method.name)));
    // Inputs before the first one that must travel in the body go in the URL; for a GET that
    // is every input.
    bool inBody = false;
    // Outputs are numbered in declaration order with the return value last. For In, Out, InOut,
    // Return the Out gets 0, the InOut 1 and the return value 2, and fresultcount becomes 3.
    int resultIndex = 0;
    for (const DSParam &p : method.params) {
        if (p.dir == DSDir::Return) {
            VASSERT_MSG(!freturn, QStringLiteral("Zwei Rückgabewerte"));
            // Points into the declaration's own parameter list, as the slots do, which is why
            // declarations need static storage.
            freturn = &p;
            continue;
        }
        // The return value must come last because its ordinal is ParamCount(), one past the slots.
        VASSERT_MSG(!freturn, QStringLiteral("Rückgabewert nicht am Ende"));
        Slot slot{&p};
        if (p.dir == DSDir::In || p.dir == DSDir::InOut) {
            // Once set, inBody stays set. For the inputs Int32, JSONValue, Int32 the first goes
            // into the URL and the other two into the body, although the last would fit a URL.
            if (method.verb == DSVerb::Post && DSTravelsInBody(p.type))
                inBody = true;
            slot.inUrl = !inBody;
        }
        if (p.dir == DSDir::Out || p.dir == DSDir::InOut)
            slot.resultIndex = resultIndex++;
        fparams.push_back(slot);
    }
    if (freturn)
        freturnindex = resultIndex++;
    fresultcount = resultIndex;

    // A POST puts the method name in encoded quotes, as in Class/%22Method%22/, while a GET gives
    // Class/Method/. Execute appends the URL inputs directly, so the trailing slash is needed.
    fpathprefix = QByteArray(method.serverClass) + '/';
    if (method.verb == DSVerb::Post)
        fpathprefix += "%22" + QByteArray(method.name) + "%22/";
    else
        fpathprefix += QByteArray(method.name) + '/';
}

QString TDSRestCommand::Text() const
{
    const QString name = QString::fromLatin1(fmethod.name);
    return QString::fromLatin1(fmethod.serverClass) + QLatin1Char('.')
           + (fmethod.verb == DSVerb::Post ? QLatin1Char('"') + name + QLatin1Char('"') : name);
}

// An in-out parameter counts as input here and as output in IsOutput. The ordinal must be that of
// a slot; the return value has none, so ParamCount() is out of range in both.
bool TDSRestCommand::IsInput(int ordinal) const
{
    const DSDir d = fparams[ordinal].param->dir;
    return d == DSDir::In || d == DSDir::InOut;
}

bool TDSRestCommand::IsOutput(int ordinal) const
{
    const DSDir d = fparams[ordinal].param->dir;
    return d == DSDir::Out || d == DSDir::InOut;
}

// Unlike IsInput and IsOutput, this also takes ParamCount(), for the return value.
int TDSRestCommand::ResultIndex(int ordinal) const
{
    if (ordinal == ParamCount())
        return freturnindex;
    return fparams[ordinal].resultIndex;
}

// ---------------------------------------------------------------------------------------------
// TDSCall

struct TDSCall::Impl
{
    // Either the thread's tParser or ownParser; null after a raw answer, which needs no parsing.
    dom::parser *parser = nullptr;
    std::unique_ptr<dom::parser> ownParser; // only when calls nest on one thread
    // Handles into the parser's document, in the order of the "result" array, so ResultIndex()
    // indexes them directly.
    std::vector<dom::element> results;
    QByteArray rawStream; // a stream sent raw as the only output
    bool raw = false;

    // A nested call with its own parser must leave the flag alone, as the outer call still holds
    // tParser. Since &tParser names the current thread's parser, a call has to be destroyed on the
    // thread that executed it, or the flag would stay set there.
    ~Impl()
    {
        if (parser == &tParser)
            tParserBusy = false;
    }
};

TDSCall::TDSCall(TDSRestCommand &command, const QString &requestFilter)
    : fcommand(command)
    , ffilter(requestFilter)
    , finputs(command.ParamCount())
{}

TDSCall::~TDSCall() = default;

const DSParam &TDSCall::InputParam(int ordinal, const char *what) const
{
    VASSERT(ordinal >= 0 && ordinal < fcommand.ParamCount());
    VASSERT_MSG(fcommand.IsInput(ordinal),
                QStringLiteral("%1 ist kein Eingabeparameter").arg(Name(fcommand.Param(ordinal))));
    Q_UNUSED(what);
    return fcommand.Param(ordinal);
}

// Stores just the form that the parameter's place needs. The URL form is encoded as one path
// segment without its slash, which Execute adds; the JSON form must already be complete, quotes
// included.
void TDSCall::PutEncoded(int ordinal, const QByteArray &urlText, const QByteArray &jsonText)
{
    if (fcommand.InUrl(ordinal)) {
        QByteArray segment;
        RestEncoding::AppendSegment(segment, urlText);
        finputs[ordinal] = segment;
    } else {
        finputs[ordinal] = jsonText;
    }
}

// Throws when the C++ type used by the proxy does not fit the declared type, for example PutInt on
// a WideString parameter.
static void CheckKind(const DSParam &p, std::initializer_list<Kind> kinds)
{
    const Kind k = KindOf(p.type);
    for (Kind allowed : kinds)
        if (k == allowed)
            return;
    throw EAssertionFailed(
            QStringLiteral("Parameter %1: Typ %2 passt nicht zum Aufruf").arg(Name(p)).arg(p.type),
            __FILE__, __LINE__);
}

void TDSCall::PutText(int ordinal, const QString &value)
{
    const DSParam &p = InputParam(ordinal, "text");
    CheckKind(p, {Kind::Text});
    if (fcommand.InUrl(ordinal)) {
        // The JSON form can stay empty because PutEncoded ignores it for a URL parameter.
        PutEncoded(ordinal, value.toUtf8(), {});
    } else {
        QByteArray json;
        RestEncoding::AppendJsonString(json, value);
        finputs[ordinal] = json;
    }
}

void TDSCall::PutInt(int ordinal, qint64 value)
{
    CheckKind(InputParam(ordinal, "int"), {Kind::Integer});
    const QByteArray text = QByteArray::number(value);
    PutEncoded(ordinal, text, text);
}

// The declared type decides what the number means: a plain number for the Float kinds, a day
// number for the DateTime kinds.
void TDSCall::PutDouble(int ordinal, double value)
{
    const DSParam &p = InputParam(ordinal, "double");
    CheckKind(p, {Kind::Float, Kind::DateTime});
    if (KindOf(p.type) == Kind::DateTime) {
        // Refused before anything is sent, so the caller learns of the bad date without the method
        // having run.
        if (!DayParts::IsRepresentable(value))
            throw EDSConversionError(QStringLiteral("%1: %2 ist kein Datum zwischen den Jahren 1 "
                                                    "und 9999.")
                                             .arg(fcommand.Text(), Name(p)));
        const QByteArray text = WireDateTime::Format(value);
        // JSON has no date type, so the body form is a quoted string; the URL form goes without
        // quotes.
        PutEncoded(ordinal, text, '"' + text + '"');
    } else {
        const QByteArray text = RestEncoding::FormatDouble(value);
        PutEncoded(ordinal, text, text);
    }
}

void TDSCall::PutBool(int ordinal, bool value)
{
    CheckKind(InputParam(ordinal, "bool"), {Kind::Boolean});
    const QByteArray text = value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    PutEncoded(ordinal, text, text);
}

// Table is accepted too, so a data set can be passed as ready-made JSON text. The text goes into
// the body unchanged and must be valid JSON by itself.
void TDSCall::PutJson(int ordinal, const TJsonText &value)
{
    CheckKind(InputParam(ordinal, "json"), {Kind::Json, Kind::Table});
    // Holds for both kinds, because DSTravelsInBody names them and the constructor has checked
    // that the verb is POST.
    VASSERT(!fcommand.InUrl(ordinal));
    finputs[ordinal] = value.IsNull() ? QByteArrayLiteral("null") : value.Text();
}

void TDSCall::PutTable(int ordinal, const MemTable *value)
{
    CheckKind(InputParam(ordinal, "table"), {Kind::Table});
    VASSERT(!fcommand.InUrl(ordinal));
    // The data set stays the caller's; its rows are written now.
    finputs[ordinal] = value ? WriteTableForm(*value) : QByteArrayLiteral("null");
}

// Sends the bytes as a JSON array of numbers: the two bytes 0x01 0xFF become [1,255], and an empty
// stream becomes [].
void TDSCall::PutStream(int ordinal, const QByteArray &value)
{
    CheckKind(InputParam(ordinal, "stream"), {Kind::Stream});
    // Blob, Bytes and VarBytes also count as Kind::Stream, but DSTravelsInBody does not name them.
    // They pass here only when an earlier input has already moved the rest into the body.
    VASSERT(!fcommand.InUrl(ordinal));
    QByteArray json;
    // Upper bound: three digits and a comma for each byte, plus the two brackets.
    json.reserve(value.size() * 4 + 2);
    json.append('[');
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (i)
            json.append(',');
        // Without the cast, 0xFF would print as -1 where char is signed.
        json.append(QByteArray::number(static_cast<unsigned char>(value[i])));
    }
    json.append(']');
    finputs[ordinal] = json;
}

void TDSCall::Execute()
{
    TDSRestRequest request;
    request.verb = fcommand.RequestType();
    request.effect = fcommand.Method().effect;
    request.path = fcommand.PathPrefix();
    QByteArray body;
    for (int i = 0; i < fcommand.ParamCount(); ++i) {
        if (!fcommand.IsInput(i))
            continue;
        if (fcommand.InUrl(i)) {
            request.path += finputs[i] + '/';
        } else {
            // An empty body marks the first body input, which opens the array; later ones add a
            // comma. The inputs 5 and true give {"_parameters":[5,true]}.
            body += body.isEmpty() ? QByteArrayLiteral("{\"_parameters\":[")
                                   : QByteArrayLiteral(",");
            // An input that was never put still takes its place as null, because the parameters
            // are matched by position and a gap would shift the later ones.
            body += finputs[i].isEmpty() ? QByteArrayLiteral("null") : finputs[i];
        }
    }
    if (request.verb == DSVerb::Post)
        request.body = body.isEmpty() ? QByteArrayLiteral("{\"_parameters\":[]}") : body + "]}";
    // The characters = , and & stay as they are, since they structure the filter; the rest is
    // percent-encoded as needed.
    if (!ffilter.isEmpty())
        request.path += '?' + QUrl::toPercentEncoding(ffilter, "=,&");

    const bool changes = fcommand.Method().effect != DSEffect::ReadsOnly;
    TDSRestResponse response;
    try {
        response = fcommand.Connection()->Execute(request);
    } catch (EDSRestNetworkError &e) {
        // The connection's error gets the method's effect attached here, so a handler further up
        // can tell whether repeating the call could double a change.
        e.SetMethodReadsOnly(!changes);
        // A request that never left cannot have changed anything, so it is not counted. Exceptions
        // of other types pass through without touching the counter.
        if (changes && e.RequestSent())
            ++tChangesMayHaveRun;
        throw;
    }
    // A 2xx answer: the method ran, even when what follows cannot read its answer.
    if (changes)
        ++tChangesMayHaveRun;
    ReadAnswer(std::move(response));
}

void TDSCall::ReadAnswer(TDSRestResponse response)
{
    // From here on the getters regard the call as executed, because they test fimpl. It is also
    // set before the parser is taken, so that Impl's destructor releases the parser when a check
    // below throws.
    fimpl = std::make_unique<Impl>();
    // A stream as the only output may come raw. Raw bytes for any other output are no answer
    // this method can give: its getters would have no value to read.
    if (response.contentType.startsWith("application/octet-stream")) {
        if (!OnlyOutputIsStream(fcommand))
            throw EDSConversionError(
                    QStringLiteral("Die Antwort des Servers auf %1 ist ein Datenstrom statt JSON.")
                            .arg(fcommand.Text()));
        // The results stay empty in this case, so GetStream has to look at raw before it touches
        // them.
        fimpl->raw = true;
        fimpl->rawStream = std::move(response.body);
        return;
    }

    QByteArray &body8 = response.body;
    // simdjson rejects invalid UTF-8, so such an answer is read as Latin-1 and encoded anew: a
    // lone byte 0xFC becomes 0xC3 0xBC.
    if (!simdjson::validate_utf8(body8.constData(), size_t(body8.size())))
        body8 = QString::fromLatin1(body8).toUtf8();
    // Another call on this thread still holds elements of tParser's document, and a new parse
    // would invalidate them. This call therefore brings its own parser.
    if (tParserBusy) {
        fimpl->ownParser = std::make_unique<dom::parser>();
        fimpl->parser = fimpl->ownParser.get();
    } else {
        tParserBusy = true;
        fimpl->parser = &tParser;
    }
    const QString method = fcommand.Text();
    dom::element root;
    // The DOM keeps its own copy of the strings, so the results remain valid after the response
    // body is gone; they depend on the parser alone.
    if (fimpl->parser->parse(body8.constData(), size_t(body8.size())).get(root)
        != simdjson::SUCCESS)
        throw EDSConversionError(
                QStringLiteral("Die Antwort des Servers auf %1 ist kein gültiges JSON.")
                        .arg(method));
    dom::array result;
    // An answer that is no object, one without the key and one whose "result" is no array all end
    // in this error.
    if (root["result"].get_array().get(result) != simdjson::SUCCESS)
        throw EDSConversionError(
                QStringLiteral("Die Antwort des Servers auf %1 enthält kein \"result\".")
                        .arg(method));
    for (dom::element e : result)
        fimpl->results.push_back(e);
    // Surplus values are tolerated and ignored, but too few are refused here, which lets the
    // getters index the results without a bounds check.
    if (int(fimpl->results.size()) < fcommand.ResultCount())
        throw EDSConversionError(
                QStringLiteral("Die Antwort des Servers auf %1 enthält %2 statt %3 Werte.")
                        .arg(method)
                        .arg(fimpl->results.size())
                        .arg(fcommand.ResultCount()));
}

namespace {

// Never returns, so a switch branch that ends in this call needs no value and cannot fall into the
// next one.
[[noreturn]] void BadValue(const TDSRestCommand &cmd, int ordinal, const char *expected)
{
    const DSParam &p = ordinal == cmd.ParamCount() ? *cmd.ReturnParam() : cmd.Param(ordinal);
    throw EDSConversionError(QStringLiteral("%1: Der Wert von %2 ist kein gültiger Wert (%3).")
                                     .arg(cmd.Text(), Name(p), QLatin1String(expected)));
}

// The view points into the parser's document and must not outlive the call. A non-string gives an
// empty view, so the callers test the element type first.
std::string_view StringOf(dom::element e)
{
    std::string_view s;
    if (e.get_string().get(s) == simdjson::SUCCESS)
        return s;
    return {};
}

} // namespace

// Shared start of the getters: it declares p, the parameter, and e, its element, in the calling
// method. The checks come before the index, since results holds nothing for an input or before
// Execute. A kind list with a comma needs parentheses around it, as in GetDouble, because the
// preprocessor does not treat braces as grouping.
#define VELKORA_OUTPUT(ordinal, kinds)                                                             \
    const DSParam &p = ordinal == fcommand.ParamCount() ? *fcommand.ReturnParam()                  \
                                                        : fcommand.Param(ordinal);                 \
    VASSERT_MSG(fimpl, QStringLiteral("Aufruf nicht ausgeführt"));                                 \
    VASSERT_MSG(fcommand.ResultIndex(ordinal) >= 0,                                                \
                QStringLiteral("%1 ist kein Ausgabeparameter").arg(Name(p)));                      \
    CheckKind(p, kinds);                                                                           \
    const dom::element e = fimpl->results[fcommand.ResultIndex(ordinal)];

QString TDSCall::GetText(int ordinal) const
{
    VELKORA_OUTPUT(ordinal, {Kind::Text})
    switch (e.type()) {
    case dom::element_type::STRING: {
        const std::string_view s = StringOf(e);
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case dom::element_type::NULL_VALUE:
        return {};
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
    case dom::element_type::BOOL:
        // Numbers and booleans are accepted as text in their JSON spelling, so 12 gives "12" and
        // true gives "true". Arrays and objects are refused.
        return QString::fromStdString(simdjson::minify(e));
    default:
        BadValue(fcommand, ordinal, "Text");
    }
}

qint64 TDSCall::GetInt(int ordinal) const
{
    VELKORA_OUTPUT(ordinal, {Kind::Integer})
    qint64 value = 0;
    switch (e.type()) {
    case dom::element_type::INT64:
        value = int64_t(e);
        break;
    case dom::element_type::UINT64: {
        const uint64_t u = uint64_t(e);
        if (u > uint64_t(std::numeric_limits<qint64>::max()))
            BadValue(fcommand, ordinal, "Ganzzahl");
        value = qint64(u);
        break;
    }
    case dom::element_type::DOUBLE: {
        const double d = double(e);
        // Accepts 12.0 as 12 and refuses 12.5. The limit lies just below 2^53 (about 9.007e15), up
        // to which a double holds whole numbers exactly.
        if (d != std::trunc(d) || std::fabs(d) > 9.0e15)
            BadValue(fcommand, ordinal, "Ganzzahl");
        value = qint64(d);
        break;
    }
    case dom::element_type::STRING: {
        const std::string_view s = StringOf(e);
        bool ok = false;
        // A number sent as a string may have blanks around it, so " 42 " gives 42; an empty string
        // fails the conversion and is refused.
        value = QByteArray(s.data(), qsizetype(s.size())).trimmed().toLongLong(&ok);
        if (!ok)
            BadValue(fcommand, ordinal, "Ganzzahl");
        break;
    }
    // A JSON null reads as 0, so the caller cannot tell it from a real zero.
    case dom::element_type::NULL_VALUE:
        break;
    default:
        BadValue(fcommand, ordinal, "Ganzzahl");
    }
    // A 32-bit declaration must hold a 32-bit value.
    if (p.type != DBX::Int64 && p.type != DBX::UInt64 && p.type != DBX::UInt32
        && (value < std::numeric_limits<qint32>::min()
            || value > std::numeric_limits<qint32>::max()))
        BadValue(fcommand, ordinal, "32-Bit-Ganzzahl");
    // UInt32 is exempt from the check above because its upper half, 2147483648 to 4294967295, does
    // not fit a qint32.
    return value;
}

namespace {

// Reads the number behind GetDouble; dateTime decides how a string is tried and which word the
// error uses. A null gives 0.0.
double NumberOf(const TDSRestCommand &command, dom::element e, int ordinal, bool dateTime)
{
    switch (e.type()) {
    case dom::element_type::INT64:
        return double(int64_t(e));
    case dom::element_type::UINT64:
        return double(uint64_t(e));
    case dom::element_type::DOUBLE:
        return double(e);
    case dom::element_type::NULL_VALUE:
        return 0.0;
    case dom::element_type::STRING: {
        const std::string_view s = StringOf(e);
        const QByteArrayView text(s.data(), qsizetype(s.size()));
        std::optional<double> v;
        if (dateTime)
            v = WireDateTime::Parse(s);
        // Reached for plain numbers and for date strings that WireDateTime did not accept, which
        // get a second try as a numeric day value.
        if (!v)
            v = RestEncoding::ParseDouble(text);
        if (!v)
            BadValue(command, ordinal, dateTime ? "Datum/Uhrzeit" : "Zahl");
        return *v;
    }
    default:
        BadValue(command, ordinal, dateTime ? "Datum/Uhrzeit" : "Zahl");
    }
}

} // namespace

double TDSCall::GetDouble(int ordinal) const
{
    VELKORA_OUTPUT(ordinal, (std::initializer_list<Kind>{Kind::Float, Kind::DateTime}))
    const bool dateTime = KindOf(p.type) == Kind::DateTime;
    // A bare number for a DateTime parameter is taken as the day number itself, so the range check
    // that follows is needed for it as well as for parsed text.
    const double value = NumberOf(fcommand, e, ordinal, dateTime);
    // A day number without a date would break the first display or write of it.
    if (dateTime && !DayParts::IsRepresentable(value))
        BadValue(fcommand, ordinal, "Datum/Uhrzeit");
    return value;
}

// Takes a JSON boolean or the words true and false in upper or lower case; null reads as false.
// Numbers are refused, so 0 and 1 do not count as booleans.
bool TDSCall::GetBool(int ordinal) const
{
    VELKORA_OUTPUT(ordinal, {Kind::Boolean})
    switch (e.type()) {
    case dom::element_type::BOOL:
        return bool(e);
    case dom::element_type::NULL_VALUE:
        return false;
    case dom::element_type::STRING: {
        const QByteArray s
                = QByteArray(StringOf(e).data(), qsizetype(StringOf(e).size())).toLower();
        if (s == "true")
            return true;
        if (s == "false")
            return false;
        BadValue(fcommand, ordinal, "Boolean");
    }
    default:
        BadValue(fcommand, ordinal, "Boolean");
    }
}

TJsonText TDSCall::GetJson(int ordinal) const
{
    VELKORA_OUTPUT(ordinal, {Kind::Json})
    if (e.is_null())
        return TJsonText();
    // The text is a copy in compact form, so it stays valid after the call and its parser are
    // gone.
    return TJsonText(QByteArray::fromStdString(simdjson::minify(e)));
}

std::unique_ptr<TContractObject> TDSCall::GetContract(int ordinal, const ClassInfo &expected) const
{
    VELKORA_OUTPUT(ordinal, {Kind::Json})
    if (e.is_null())
        return nullptr;
    // The class passed here matters beyond the reading: DSArg casts the returned object to that
    // type with static_cast, which checks nothing at run time.
    return ContractJson::ReadElement(e, expected);
}

std::unique_ptr<MemTable> TDSCall::GetTable(int ordinal) const
{
    VELKORA_OUTPUT(ordinal, {Kind::Table})
    return ReadTableForm(e);
}

QByteArray TDSCall::GetStream(int ordinal) const
{
    VASSERT_MSG(fimpl, QStringLiteral("Aufruf nicht ausgeführt"));
    // Must come before the macro, which would index the results that a raw answer leaves empty.
    if (fimpl->raw)
        return fimpl->rawStream;
    VELKORA_OUTPUT(ordinal, {Kind::Stream})
    if (e.is_null())
        return {};
    dom::array bytes;
    if (e.get_array().get(bytes) != simdjson::SUCCESS)
        BadValue(fcommand, ordinal, "Bytefolge");
    QByteArray out;
    out.reserve(qsizetype(bytes.size()));
    for (dom::element b : bytes) {
        int64_t v;
        // The order of the conditions matters, as v has a value only after a successful get. One
        // element outside 0 to 255 refuses the whole stream, so no partial data is returned.
        if (b.get_int64().get(v) != simdjson::SUCCESS || v < 0 || v > 255)
            BadValue(fcommand, ordinal, "Bytefolge");
        out.append(char(v));
    }
    return out;
}

#undef VELKORA_OUTPUT

// Sees the calling thread's calls only. The count also rises for a changing call whose answer
// could not be read, since the method had run by then.
quint64 DSChangesMayHaveRun()
{
    return tChangesMayHaveRun;
}
