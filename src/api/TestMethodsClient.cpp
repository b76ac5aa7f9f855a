/*
 * Sends the calls of TTestMethods to the server and brings back typed answers. A wrapper hands its
 * constant descriptor, the request filter and its own arguments to Invoke, whose template argument
 * is the C++ type of the answer. The descriptors fix server class, method name, HTTP verb, effect
 * and the ordered parameters, so a descriptor and its wrapper have to be changed together.
 * Methods() gives out pointers to these same descriptors.
 */
#include "api/TestMethodsClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TTestMethods, one line per remote method.
const DSMethod kReverseString1{"TTestMethods", "ReverseString1", GET, ReadsOnly, {{"Value", In, Text}, {"", Ret, Text}}};
const DSMethod kReverseString2{"TTestMethods", "ReverseString2", GET, ReadsOnly, {{"Value", In, Text}, {"", Ret, Text}}};
// There is no Ret entry, which goes with Invoke<void> below. ByName would call a method without
// outputs a change; EffectRule lists Sleep as an exception, so it stays ReadsOnly.
const DSMethod kSleep{"TTestMethods", "Sleep", GET, ReadsOnly, {{"ms", In, Int}}};
// The first word "login" is a changing verb for EffectRule, so ReadsOnly here rests on the entry
// in its exceptions.
const DSMethod kLoginAndSearch{"TTestMethods", "LoginAndSearch", GET, ReadsOnly, {{"searchtext", In, Text}, {"", Ret, Table}}};
// The JSON input travels in the body, which is why this one is a POST.
const DSMethod kUploadString{"TTestMethods", "UploadString", POST, Changes, {{"Value", In, Json, "TJSONValue"}, {"", Ret, Int}}};
// A result alone does not make a method a read: the leading verb "make" decides first, so this is
// marked Changes.
const DSMethod kMakeAV{"TTestMethods", "MakeAV", GET, Changes, {{"", Ret, Json, "TJSONValue"}}};
const DSMethod kMakeMemoryLeak{"TTestMethods", "MakeMemoryLeak", GET, Changes, {}};
const DSMethod kPDFTest{"TTestMethods", "PDFTest", GET, ReadsOnly, {{"", Ret, Text}}};
const DSMethod kGetTemporaryFolder{"TTestMethods", "GetTemporaryFolder", GET, ReadsOnly, {{"", Ret, Text}}};
const DSMethod kEcho{"TTestMethods", "Echo", GET, ReadsOnly, {{"Value", In, Text}, {"", Ret, Text}}};
const DSMethod kGutschein{"TTestMethods", "Gutschein", GET, ReadsOnly, {{"nr", In, Text}, {"", Ret, Text}}};
const DSMethod kArtikelProduktBlatt{"TTestMethods", "ArtikelProduktBlatt", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Text}}};
const DSMethod kArtikelProduktBlatt2{"TTestMethods", "ArtikelProduktBlatt2", GET, ReadsOnly, {{"artnr", In, Int}, {"", Ret, Text}}};
// Both inputs are plain text and need no body, hence GET, while the later word "anlegen" makes it
// a change despite the returned Int.
const DSMethod kArbplatzAnlegen{"TTestMethods", "ArbplatzAnlegen", GET, Changes, {{"bez", In, Text}, {"computername", In, Text}, {"", Ret, Int}}};
// JSON goes in both directions, but only the input forces POST. By its name the method would count
// as a read; Changes comes from the exception list.
const DSMethod kArtilleryTest{"TTestMethods", "ArtilleryTest", POST, Changes, {{"obj", In, Json, "TArtilleryTestClass"}, {"", Ret, Json, "TArtilleryTestClass"}}};
const DSMethod kMakeUserException{"TTestMethods", "MakeUserException", GET, Changes, {}};
const DSMethod kMakeInvalidPointerOperation{"TTestMethods", "MakeInvalidPointerOperation", GET, Changes, {}};

} // namespace
// clang-format on

const std::vector<const DSMethod *> &TTestMethodsClient::Methods()
{
    // Built once, on the first call. It holds addresses of constants with static lifetime, so the
    // pointers stay valid after return. A new descriptor has to be entered here as well, or users
    // of the list will not see it.
    static const std::vector<const DSMethod *> all{&kReverseString1,
                                                   &kReverseString2,
                                                   &kSleep,
                                                   &kLoginAndSearch,
                                                   &kUploadString,
                                                   &kMakeAV,
                                                   &kMakeMemoryLeak,
                                                   &kPDFTest,
                                                   &kGetTemporaryFolder,
                                                   &kEcho,
                                                   &kGutschein,
                                                   &kArtikelProduktBlatt,
                                                   &kArtikelProduktBlatt2,
                                                   &kArbplatzAnlegen,
                                                   &kArtilleryTest,
                                                   &kMakeUserException,
                                                   &kMakeInvalidPointerOperation};
    return all;
}

QString TTestMethodsClient::ReverseString1(const QString &Value, const QString &ARequestFilter)
{
    // The filter comes second in Invoke, ahead of the remote arguments, although it is the last
    // parameter of the wrapper.
    return Invoke<QString>(kReverseString1, ARequestFilter, Value);
}

QString TTestMethodsClient::ReverseString2(const QString &Value, const QString &ARequestFilter)
{
    return Invoke<QString>(kReverseString2, ARequestFilter, Value);
}

void TTestMethodsClient::Sleep(int ms)
{
    // This wrapper offers no filter, so a null QString fills that position.
    Invoke<void>(kSleep, QString(), ms);
}

std::unique_ptr<MemTable> TTestMethodsClient::LoginAndSearch(const QString &searchtext,
                                                             const QString &ARequestFilter)
{
    // The table comes back in a unique_ptr, so the caller owns it.
    return Invoke<std::unique_ptr<MemTable>>(kLoginAndSearch, ARequestFilter, searchtext);
}

int TTestMethodsClient::UploadString(const TJsonText &Value, const QString &ARequestFilter)
{
    return Invoke<int>(kUploadString, ARequestFilter, Value);
}

TJsonText TTestMethodsClient::MakeAV(const QString &ARequestFilter)
{
    return Invoke<TJsonText>(kMakeAV, ARequestFilter);
}

void TTestMethodsClient::MakeMemoryLeak()
{
    Invoke<void>(kMakeMemoryLeak, QString());
}

QString TTestMethodsClient::PDFTest(const QString &ARequestFilter)
{
    return Invoke<QString>(kPDFTest, ARequestFilter);
}

QString TTestMethodsClient::GetTemporaryFolder(const QString &ARequestFilter)
{
    return Invoke<QString>(kGetTemporaryFolder, ARequestFilter);
}

QString TTestMethodsClient::Echo(const QString &Value, const QString &ARequestFilter)
{
    return Invoke<QString>(kEcho, ARequestFilter, Value);
}

QString TTestMethodsClient::Gutschein(const QString &nr, const QString &ARequestFilter)
{
    return Invoke<QString>(kGutschein, ARequestFilter, nr);
}

QString TTestMethodsClient::ArtikelProduktBlatt(int artnr, const QString &ARequestFilter)
{
    return Invoke<QString>(kArtikelProduktBlatt, ARequestFilter, artnr);
}

QString TTestMethodsClient::ArtikelProduktBlatt2(int artnr, const QString &ARequestFilter)
{
    return Invoke<QString>(kArtikelProduktBlatt2, ARequestFilter, artnr);
}

int TTestMethodsClient::ArbplatzAnlegen(const QString &bez, const QString &computername,
                                        const QString &ARequestFilter)
{
    // Both arguments are QStrings, so the compiler would not notice a swap; their order has to
    // follow the descriptor, bez before computername.
    return Invoke<int>(kArbplatzAnlegen, ARequestFilter, bez, computername);
}

TJsonText TTestMethodsClient::ArtilleryTest(const TJsonText &obj, const QString &ARequestFilter)
{
    // The contract class is named only in the descriptor. In C++ both sides are plain JSON text,
    // so the compiler checks nothing about its shape.
    return Invoke<TJsonText>(kArtilleryTest, ARequestFilter, obj);
}

void TTestMethodsClient::MakeUserException()
{
    Invoke<void>(kMakeUserException, QString());
}

void TTestMethodsClient::MakeInvalidPointerOperation()
{
    Invoke<void>(kMakeInvalidPointerOperation, QString());
}
