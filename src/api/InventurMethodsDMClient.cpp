/*
 * Calls the remote methods of TInventurMethodsDM that read and change scan lists and fetch the
 * tables belonging to them. Each function pairs one constant descriptor with one Invoke call,
 * whose template argument matches the Ret entry of the descriptor, or is void where there is none.
 * Reads hand back a table the caller owns, a number or a bool. The two calls that send a whole
 * table use POST, the others GET.
 */
#include "api/InventurMethodsDMClient.h"

// clang-format off
namespace {
using namespace DSDecl;

// TInventurMethodsDM, one line per remote method.
const DSMethod kGetScanlisten{"TInventurMethodsDM", "GetScanlisten", GET, ReadsOnly, {{"", Ret, Table}}};
// Marked Changes although it goes by GET, as are the other calls here that alter a list; the verb
// alone does not tell whether a call is a mere read.
const DSMethod kcreatescanliste{"TInventurMethodsDM", "createscanliste", GET, Changes, {{"name", In, Text}, {"", Ret, Int}}};
// No Ret entry, so the wrapper calls Invoke with void and nothing comes back to the caller.
const DSMethod kclosescanliste{"TInventurMethodsDM", "closescanliste", GET, Changes, {{"scanlistenr", In, Int}}};
const DSMethod kGetScanliste{"TInventurMethodsDM", "GetScanliste", GET, ReadsOnly, {{"scanlistenr", In, Int}, {"", Ret, Table}}};
const DSMethod kdeletescanlistedetail{"TInventurMethodsDM", "deletescanlistedetail", GET, Changes, {{"scanlistenr", In, Int}, {"nr", In, Int}}};
// The Int result has to agree with Invoke<int> in the wrapper, and the four inputs with its
// argument order; ean and sernr are both Text, so an exchange of the two would go unnoticed by the
// compiler.
const DSMethod kAddscanlistedetail{"TInventurMethodsDM", "Addscanlistedetail", GET, Changes, {{"scanlistenr", In, Int}, {"artnr", In, Int}, {"ean", In, Text}, {"sernr", In, Text}, {"", Ret, Int}}};
const DSMethod kChangeScanListeDetailMenge{"TInventurMethodsDM", "ChangeScanListeDetailMenge", GET, Changes, {{"scanlistenr", In, Int}, {"nr", In, Int}, {"menge", In, Float}}};
// One input, three outputs and the Bool result. The outputs come back through the references that
// the wrapper passes in this same order.
const DSMethod kSearchEAN{"TInventurMethodsDM", "SearchEAN", GET, ReadsOnly, {{"ean", In, Text}, {"artnr", Out, Int}, {"sernrrequired", Out, Bool}, {"ean_found", Out, Text}, {"", Ret, Bool}}};
const DSMethod kScanlisteBy{"TInventurMethodsDM", "ScanlisteBy", GET, ReadsOnly, {{"scangroupnr", In, Int}, {"regalnr", In, Int}, {"", Ret, Table}}};
// The table travels from client to server, as the In entry says; this and the next descriptor are
// the ones that use POST.
const DSMethod kinsertscanlistedetail{"TInventurMethodsDM", "insertscanlistedetail", POST, Changes, {{"q", In, Table}}};
const DSMethod kdeletefromscanlistedetail{"TInventurMethodsDM", "deletefromscanlistedetail", POST, Changes, {{"q", In, Table}}};
const DSMethod kArtStamm{"TInventurMethodsDM", "ArtStamm", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kRegalVerwaltung{"TInventurMethodsDM", "RegalVerwaltung", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kEANNummern{"TInventurMethodsDM", "EANNummern", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kFarben{"TInventurMethodsDM", "Farben", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kGetscanlistegruppen{"TInventurMethodsDM", "Getscanlistegruppen", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kGetscanlistekopf{"TInventurMethodsDM", "Getscanlistekopf", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kGetscanlistezuordnung{"TInventurMethodsDM", "Getscanlistezuordnung", GET, ReadsOnly, {{"", Ret, Table}}};
const DSMethod kGetCountFromScanlisteNr{"TInventurMethodsDM", "GetCountFromScanlisteNr", GET, ReadsOnly, {{"scanlistenr", In, Int}, {"", Ret, Int}}};

} // namespace

// clang-format on

const std::vector<const DSMethod *> &TInventurMethodsDMClient::Methods()
{
    // Lists the descriptors in the order of their declaration above. Nothing ties the two
    // together, so a new remote method needs its constant, its wrapper and an entry here. The list
    // is built on the first call, and callers share the one instance by reference.
    static const std::vector<const DSMethod *> all{&kGetScanlisten,
                                                   &kcreatescanliste,
                                                   &kclosescanliste,
                                                   &kGetScanliste,
                                                   &kdeletescanlistedetail,
                                                   &kAddscanlistedetail,
                                                   &kChangeScanListeDetailMenge,
                                                   &kSearchEAN,
                                                   &kScanlisteBy,
                                                   &kinsertscanlistedetail,
                                                   &kdeletefromscanlistedetail,
                                                   &kArtStamm,
                                                   &kRegalVerwaltung,
                                                   &kEANNummern,
                                                   &kFarben,
                                                   &kGetscanlistegruppen,
                                                   &kGetscanlistekopf,
                                                   &kGetscanlistezuordnung,
                                                   &kGetCountFromScanlisteNr};
    return all;
}

std::unique_ptr<MemTable> TInventurMethodsDMClient::GetScanlisten(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetScanlisten, ARequestFilter);
}

// The int result is the server's answer to the creation; the other calls on a single list take
// such an int as scanlistenr.
int TInventurMethodsDMClient::createscanliste(const QString &name, const QString &ARequestFilter)
{
    return Invoke<int>(kcreatescanliste, ARequestFilter, name);
}

void TInventurMethodsDMClient::closescanliste(int scanlistenr)
{
    // The second argument of Invoke is the request filter. Functions without a filter parameter
    // pass QString() to hold that place, so that scanlistenr is taken as the first remote
    // argument.
    Invoke<void>(kclosescanliste, QString(), scanlistenr);
}

std::unique_ptr<MemTable> TInventurMethodsDMClient::GetScanliste(int scanlistenr,
                                                                 const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetScanliste, ARequestFilter, scanlistenr);
}

// A single entry is addressed by two numbers, the list and nr within the call; both are ints, so
// their order matters. To remove entries given as a table, use deletefromscanlistedetail.
void TInventurMethodsDMClient::deletescanlistedetail(int scanlistenr, int nr)
{
    Invoke<void>(kdeletescanlistedetail, QString(), scanlistenr, nr);
}

int TInventurMethodsDMClient::Addscanlistedetail(int scanlistenr, int artnr, const QString &ean,
                                                 const QString &sernr,
                                                 const QString &ARequestFilter)
{
    // The filter comes last in the C++ signature, where it can have a default, but before the
    // remote arguments in Invoke.
    return Invoke<int>(kAddscanlistedetail, ARequestFilter, scanlistenr, artnr, ean, sernr);
}

// menge is a double and is declared Float, so fractional amounts such as 2.5 can be passed. No
// value is returned; a caller that shows the list has to read it again to see what the server
// stored.
void TInventurMethodsDMClient::ChangeScanListeDetailMenge(int scanlistenr, int nr, double menge)
{
    Invoke<void>(kChangeScanListeDetailMenge, QString(), scanlistenr, nr, menge);
}

// ean and ean_found must be different variables: ean is a reference, so with the same string for
// both, the clear below would wipe the code before it is sent. Only ean_found is reset here; give
// artnr and sernrrequired a starting value if they are read after a failure.
bool TInventurMethodsDMClient::SearchEAN(const QString &ean, int &artnr, bool &sernrrequired,
                                         QString &ean_found, const QString &ARequestFilter)
{
    // Callers test ean_found after a failure too; it must not keep an earlier code.
    ean_found.clear();
    return Invoke<bool>(kSearchEAN, ARequestFilter, ean, artnr, sernrrequired, ean_found);
}

// Selects by scangroupnr and regalnr instead of by list number as GetScanliste does, and likewise
// returns a table that the caller owns.
std::unique_ptr<MemTable> TInventurMethodsDMClient::ScanlisteBy(int scangroupnr, int regalnr,
                                                                const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kScanlisteBy, ARequestFilter, scangroupnr, regalnr);
}

// q is only read, as its const pointer says, and stays the property of the caller, who must keep
// it alive until the call returns.
void TInventurMethodsDMClient::insertscanlistedetail(const MemTable *q)
{
    Invoke<void>(kinsertscanlistedetail, QString(), q);
}

// Takes its rows the same way as insertscanlistedetail; the two differ only in the descriptor, so
// the descriptor alone decides between adding and deleting.
void TInventurMethodsDMClient::deletefromscanlistedetail(const MemTable *q)
{
    Invoke<void>(kdeletefromscanlistedetail, QString(), q);
}

// Takes no selecting argument, so ARequestFilter is the one thing a caller can vary. The same
// holds for the table reads that follow. Each call asks anew, since nothing is kept here between
// calls.
std::unique_ptr<MemTable> TInventurMethodsDMClient::ArtStamm(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kArtStamm, ARequestFilter);
}

std::unique_ptr<MemTable> TInventurMethodsDMClient::RegalVerwaltung(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kRegalVerwaltung, ARequestFilter);
}

std::unique_ptr<MemTable> TInventurMethodsDMClient::EANNummern(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kEANNummern, ARequestFilter);
}

std::unique_ptr<MemTable> TInventurMethodsDMClient::Farben(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kFarben, ARequestFilter);
}

std::unique_ptr<MemTable>
TInventurMethodsDMClient::Getscanlistegruppen(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetscanlistegruppen, ARequestFilter);
}

std::unique_ptr<MemTable> TInventurMethodsDMClient::Getscanlistekopf(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetscanlistekopf, ARequestFilter);
}

std::unique_ptr<MemTable>
TInventurMethodsDMClient::Getscanlistezuordnung(const QString &ARequestFilter)
{
    return Invoke<std::unique_ptr<MemTable>>(kGetscanlistezuordnung, ARequestFilter);
}

// Returns just a number, so a caller that needs no rows can avoid fetching the table with
// GetScanliste.
int TInventurMethodsDMClient::GetCountFromScanlisteNr(int scanlistenr,
                                                      const QString &ARequestFilter)
{
    return Invoke<int>(kGetCountFromScanlisteNr, ARequestFilter, scanlistenr);
}
