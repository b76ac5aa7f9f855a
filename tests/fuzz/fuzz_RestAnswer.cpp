// The answers of the server, as any server or proxy in the path may send them, for methods with
// every kind of output, and the error reader of a failed call. Reading an answer either succeeds
// or raises EDSConversionError; each output then reads as its declared type or raises the same
// error: a date-time has a four-digit year, a table writes and reads back, a raw stream is the
// body as sent. The error reader keeps the body and shows its "error" text after the status.

#include "FuzzSupport.h"

#include "datasnap/DSRestCommand.h"
#include "datasnap/RestErrors.h"
#include "datasnap/TableForm.h"
#include "platform/DayParts.h"

namespace {

using namespace DSDecl;
// clang-format off
const DSMethod kEveryKind{"TFuzz", "EveryKind", GET, ReadsOnly, {{"t", Out, Text}, {"i", Out, Int}, {"l", Out, Int64}, {"d", Out, DateTime}, {"f", Out, Float}, {"b", Out, Bool}, {"j", Out, Json}, {"x", Out, Table}, {"s", Out, Stream}, {"", Ret, Text}}};
const DSMethod kOneText{"TFuzz", "OneText", GET, ReadsOnly, {{"", Ret, Text}}};
const DSMethod kOneStream{"TFuzz", "OneStream", GET, ReadsOnly, {{"", Ret, Stream}}};
const DSMethod kOneTable{"TFuzz", "OneTable", GET, ReadsOnly, {{"", Ret, Table}}};
// clang-format on

// Reads one output; a conversion error is an answer, anything else escapes and is a finding.
template<typename Get>
void Output(Get get)
{
    try {
        get();
    } catch (const EDSConversionError &) {
    }
}

void ReadEveryOutput(TDSCall &call, const QByteArray &contentType, const QByteArray &body)
{
    const TDSRestCommand &cmd = call.Command();
    for (int ordinal = 0; ordinal <= cmd.ParamCount(); ++ordinal) {
        const DSParam &p = ordinal == cmd.ParamCount() ? *cmd.ReturnParam() : cmd.Param(ordinal);
        switch (p.type) {
        case Text:
            Output([&] { call.GetText(ordinal); });
            break;
        case Int:
        case Int64:
            Output([&] {
                const qint64 v = call.GetInt(ordinal);
                FUZZ_CHECK(p.type == Int64 || (v >= INT32_MIN && v <= INT32_MAX));
            });
            break;
        case DateTime:
            Output([&] { FUZZ_CHECK(DayParts::IsRepresentable(call.GetDouble(ordinal))); });
            break;
        case Float:
            Output([&] { call.GetDouble(ordinal); });
            break;
        case Bool:
            Output([&] { call.GetBool(ordinal); });
            break;
        case Json:
            Output([&] { call.GetJson(ordinal); });
            break;
        case Table:
            Output([&] {
                try {
                    const auto table = call.GetTable(ordinal);
                    const QByteArray written = WriteTableForm(*table);
                    FUZZ_CHECK(WriteTableForm(*ReadTableForm(std::string_view(
                                       written.constData(), size_t(written.size()))))
                               == written);
                } catch (const ETableFormError &) {
                }
            });
            break;
        case Stream:
            Output([&] {
                const QByteArray bytes = call.GetStream(ordinal);
                if (contentType.startsWith("application/octet-stream"))
                    FUZZ_CHECK(bytes == body);
            });
            break;
        default:
            FuzzFail("output type without a check");
        }
    }
}

void Answer(const DSMethod &method, const QByteArray &contentType, const QByteArray &body)
{
    TDSRestCommand command(nullptr, method);
    TDSCall call(command, QString());
    try {
        call.ReadAnswer({200, contentType, body});
    } catch (const EDSConversionError &) {
        return;
    }
    ReadEveryOutput(call, contentType, body);
}

void ErrorBody(const QByteArray &body)
{
    const EDSRestProtocolError e(500, QStringLiteral("Internal Server Error"), body);
    FUZZ_CHECK(e.ResponseBody() == body);
    FUZZ_CHECK(e.Message().startsWith(QLatin1String("Internal Server Error")));
    FUZZ_CHECK(e.ErrorText().isEmpty() || e.Message().endsWith(e.ErrorText()));
    // The body as text: UTF-8 where it is valid (a leading byte order mark is no text), every
    // byte one character otherwise.
    const QString text = e.ResponseText();
    const QByteArray bom("\xEF\xBB\xBF");
    if (text.toUtf8() != body && bom + text.toUtf8() != body)
        FUZZ_CHECK(text == QString::fromLatin1(body));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the content type, the rest is the body.
    if (size == 0)
        return 0;
    const QByteArray contentType = data[0] & 1 ? QByteArrayLiteral("application/octet-stream")
                                               : QByteArrayLiteral("application/json");
    const QByteArray body = FuzzBytes(data + 1, size - 1);
    for (const DSMethod *m : {&kEveryKind, &kOneText, &kOneStream, &kOneTable})
        Answer(*m, contentType, body);
    ErrorBody(body);
    return 0;
}
