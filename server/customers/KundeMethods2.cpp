// TKundeMethodsDM, part two: contact persons, delivery addresses, the history lists in pages,
// projects, documents and uploads, workshop orders.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Decl;
using KundeSupport::RequireKunde;
using KundeSupport::RequireKundenRecht;
using Support::ContractOut;
using Support::SetRows;

namespace {

// ---- contact persons and delivery addresses ----------------------------------------------

void AnsprechpartnerList(ServerCall &c)
{
    // The roles come from a correlated subquery instead of a join, so a contact with several roles
    // stays one row with them joined as "A, B". A contact without roles still appears, with NULL
    // in rolle, because group_concat over no rows gives NULL. Columns are matched to the SELECT by
    // position, so both lists must change together.
    SetRows(c, "",
            {{"ansprechnr", Int},
             {"vorname", Text},
             {"name", Text},
             {"funktion", Text},
             {"email", Text},
             {"rolle", Text},
             {"telefon", Text},
             {"mobiltel", Text}},
            "SELECT p.ansprechnr, p.vorname, p.name, p.funktion, p.email, (SELECT group_concat("
            "r.rolle, ', ') FROM ansprech_rollen r WHERE r.kundnr = p.kundnr AND r.ansprechnr = "
            "p.ansprechnr), p.telefon, p.mobiltel FROM ansprechpartner p WHERE p.kundnr = ? "
            "ORDER BY p.ansprechnr",
            {c.Int("kundnr")});
}

// Fills three results for one contact: the master row as the return value, the roles as a second
// table and the pictures as a text packet. All three use the same pair of customer and contact
// number, since ansprechpartner is looked up by both together. An unknown pair gives an empty
// master table, not an error raised here.
void AnsprechDetail(ServerCall &c)
{
    const qint64 kundnr = c.Int("kundnr"), ansprechnr = c.Int("ansprechnr");
    SetRows(c, "", {{"kundnr", Int},   {"ansprechnr", Int}, {"anrede", Int},
                    {"vorname", Text}, {"name", Text},      {"funktion", Text},
                    {"info", Text},    {"telefon", Text},   {"mobiltel", Text},
                    {"fax", Text},     {"skype", Text},     {"email", Text},
                    {"strasse", Text}, {"plz", Text},       {"ort", Text},
                    {"zusatz", Text},  {"zusatz2", Text},   {"geburtstag", DateTime},
                    {"iln", Text},     {"ausweisnr", Text}},
            "SELECT kundnr, ansprechnr, anrede, vorname, name, funktion, info, telefon, mobiltel, "
            "fax, skype, email, strasse, plz, ort, zusatz, zusatz2, geburtstag, iln, ausweisnr "
            "FROM ansprechpartner WHERE kundnr = ? AND ansprechnr = ?",
            {kundnr, ansprechnr});
    // Here the roles are separate rows, unlike the joined string in AnsprechpartnerList. Sorting
    // by rowid normally gives the order in which they were inserted and keeps it steady between
    // calls.
    SetRows(c, "rollen", {{"rolle", Text}},
            "SELECT rolle FROM ansprech_rollen WHERE kundnr = ? AND ansprechnr = ? ORDER BY rowid",
            {kundnr, ansprechnr});
    c.Set("images_ds", KundeSupport::ImagesPacket(c, kundnr, ansprechnr));
}

// Lists all addresses of one customer. The LEFT JOIN keeps an address whose salutation number has
// no row in anreden, and coalesce then turns the missing text into an empty string. Street and
// house number are stored apart and joined for display: "Ring" and "5" give "Ring 5", while an
// empty house number leaves "Ring" because trim drops the trailing blank.
void LieferAdresseList(ServerCall &c)
{
    SetRows(c, "",
            {{"adressenr", Int},
             {"kundnr", Int},
             {"anredestr", Text},
             {"titel", Text},
             {"vorname", Text},
             {"name", Text},
             {"zusatz", Text},
             {"zusatz2", Text},
             {"strasse", Text},
             {"PLZ", Text},
             {"ort", Text},
             {"ortsteil", Text},
             {"telefon", Text},
             {"telefon2", Text}},
            "SELECT l.adressenr, l.kundnr, coalesce(a.anrede, ''), l.titel, l.vorname, l.name, "
            "l.zusatz, l.zusatz2, trim(l.strassenname || ' ' || l.hausnummer), l.plz, l.ort, "
            "l.ortsteil, l.telefon, l.telefon2 FROM lieferadressen l LEFT JOIN anreden a ON "
            "a.nr = l.anrede WHERE "
            "l.kundnr = ? ORDER BY l.adressenr",
            {c.Int("kundnr")});
}

// The address must match both the customer and its own number, so a number that belongs to another
// customer yields an empty table. The street is put together the same way as in LieferAdresseList.
void LieferAdresseDetail(ServerCall &c)
{
    SetRows(c, "",
            {{"adressenr", Int},
             {"name", Text},
             {"vorname", Text},
             {"strasse", Text},
             {"ort", Text},
             {"plz", Text},
             {"telefon", Text},
             {"telefon2", Text}},
            "SELECT adressenr, name, vorname, trim(strassenname || ' ' || hausnummer), ort, plz, "
            "telefon, telefon2 FROM lieferadressen WHERE kundnr = ? AND adressenr = ?",
            {c.Int("kundnr"), c.Int("adrnr")});
}

// Adds an address and answers with the value Exec returns for the insert. The right and the
// customer are checked before the input is read, and the required fields before anything is
// written, so a refused call leaves no row behind.
void AddLieferAdresse(ServerCall &c)
{
    RequireKundenRecht(c);
    const qint64 kundnr = c.Int("kundnr");
    RequireKunde(c, kundnr);
    const QJsonObject a = Support::Fields(c, "adresse");
    // A member that is missing or not a string becomes an empty string here, and surrounding
    // blanks are cut. An input of only blanks therefore counts as empty in the check for name and
    // place.
    const auto s = [&](const char *member) {
        return a.value(QLatin1String(member)).toString().trimmed();
    };
    if (s("name").isEmpty() || s("ortsname").isEmpty())
        throw ServerError(500, QStringLiteral("Eine Lieferadresse braucht Name und Ort."));
    // The JSON members don't all carry the column names: the place comes from "ortsname" and the
    // postal code from "PLZ", and QJsonObject keys are case-sensitive. A missing or non-numeric
    // "anrede" is stored as 0. The fifteen values must stay in the order of the column list.
    c.Set("", c.Db().Exec("INSERT INTO lieferadressen (kundnr, anrede, titel, vorname, name, "
                          "strassenname, hausnummer, plz, ort, ortsteil, telefon, email, "
                          "mobiltel, zusatz, zusatz2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                          "?, ?, ?, ?)",
                          {kundnr, a.value(QStringLiteral("anrede")).toInt(), s("titel"),
                           s("vorname"), s("name"), s("strassenname"), s("hausnummer"), s("PLZ"),
                           s("ortsname"), s("ortsteil"), s("telefon"), s("email"), s("mobiltel"),
                           s("zusatz"), s("zusatz2")}));
}

// ---- history lists ------------------------------------------------------------------------

// A page of `count` rows of one customer's list, newest first; `moreresults` tells whether more
// follow.
void HistoryPage(ServerCall &c, const char *sql, std::initializer_list<Support::Col> cols)
{
    bool more = false;
    // Each caller's statement needs exactly one placeholder, for the customer number, and carries
    // no LIMIT, as paging is left to Support::Page. It must also end its ORDER BY with a unique
    // number: if two rows share the same time and nothing breaks the tie, they could change places
    // between two calls and show up twice or not at all. Page sets `more` by reference, so it has
    // to run before moreresults is set.
    TableResult t = Support::Page(c.Db(), sql, {c.Int("kundnr")}, Support::Columns(cols),
                                  c.Int("count"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(t));
}

// Sorted by time and then by anrufnr, both descending, so contacts with the same time keep a fixed
// order across pages.
void KontaktList(ServerCall &c)
{
    HistoryPage(c,
                "SELECT anrufnr, bezeichnung, kontaktgrund, datzeit, typ_text FROM kontakte "
                "WHERE kundnr = ? ORDER BY datzeit DESC, anrufnr DESC",
                {{"anrufnr", Int},
                 {"bezeichnung", Text},
                 {"kontaktgrund", Text},
                 {"datzeit", DateTime},
                 {"typ_text", Text}});
}

// The table gets its column names from the declared list, which is why ANRUFER and ANGERUFENER
// appear in capitals although the SELECT writes them in lower case.
void KontaktDetail(ServerCall &c)
{
    SetRows(c, "",
            {{"anrufnr", Int},
             {"bezeichnung", Text},
             {"kontaktgrund", Text},
             {"datzeit", DateTime},
             {"ANRUFER", Text},
             {"ANGERUFENER", Text},
             {"naechster_kontakt", DateTime},
             {"prioritat_text", Text},
             {"typ_text", Text},
             {"zusatzinfo", Text}},
            "SELECT anrufnr, bezeichnung, kontaktgrund, datzeit, anrufer, angerufener, "
            "naechster_kontakt, prioritat_text, typ_text, zusatzinfo FROM kontakte WHERE anrufnr "
            "= ?",
            {c.Int("anrufnr")});
}

// Appointments are tied to customers through termin_kunden, so one appointment can appear in the
// lists of several customers. The customer filter sits on the link table, the sort on the
// appointment itself.
void TerminList(ServerCall &c)
{
    HistoryPage(c,
                "SELECT t.nr, t.bezeichnung, t.beginn, t.ende FROM termin_kunden tk "
                "JOIN termine t ON t.nr = tk.terminnr WHERE tk.kundnr = ? ORDER BY "
                "t.beginn DESC, t.nr DESC",
                {{"nr", Int}, {"bezeichnung", Text}, {"beginn", DateTime}, {"ende", DateTime}});
}

// Returns the appointment as the main table and its staff as a second one. Both queries use the
// same number, so an unknown one leaves both without a match in termine.
void TerminDetail(ServerCall &c)
{
    const qint64 nr = c.Int("nr");
    SetRows(c, "",
            {{"nr", Int},
             {"bezeichnung", Text},
             {"beginn", DateTime},
             {"ende", DateTime},
             {"info", Text}},
            "SELECT nr, bezeichnung, beginn, ende, info FROM termine WHERE nr = ?", {nr});
    // The inner join leaves out entries whose personalnr has no row in personal. Sorting uses the
    // composed name, so it goes by first name before surname; trim removes the blank left when one
    // of the two is empty.
    SetRows(c, "mitarbeiter", {{"vnr", Int}, {"komplettname", Text}},
            "SELECT p.vnr, trim(p.vorname || ' ' || p.name) AS komplettname FROM termin_personal t "
            "JOIN personal p ON p.vnr = t.personalnr WHERE t.terminnr = ? ORDER BY komplettname",
            {nr});
}

void RufjournalList(ServerCall &c)
{
    HistoryPage(c,
                "SELECT originalanrufid, name, startzeit FROM rufjournal WHERE kundnr = ? ORDER "
                "BY startzeit DESC, originalanrufid DESC",
                {{"originalanrufid", Int}, {"name", Text}, {"startzeit", DateTime}});
}

// The input name is spelled "OriginalAnrufID", as in the registration below, while the returned
// column is "originalanrufid". The two spellings have to be kept apart when either is changed.
void RufjournalDetail(ServerCall &c)
{
    SetRows(c, "",
            {{"originalanrufid", Int},
             {"AnruferNummer", Text},
             {"AnruferName", Text},
             {"angerufenernummer", Text},
             {"angerufenername", Text},
             {"annehmernummer", Text},
             {"annehmername", Text},
             {"startzeit", DateTime},
             {"endezeit", DateTime},
             {"info", Text}},
            "SELECT originalanrufid, anrufernummer, anrufername, angerufenernummer, "
            "angerufenername, annehmernummer, annehmername, startzeit, endezeit, info FROM "
            "rufjournal WHERE originalanrufid = ?",
            {c.Int("OriginalAnrufID")});
}

// Sorted by the start `von`, latest first, with werbungnr deciding between equal dates.
void WerbungList(ServerCall &c)
{
    HistoryPage(c,
                "SELECT werbungnr, bez, von FROM werbung WHERE kundnr = ? ORDER BY von DESC, "
                "werbungnr DESC",
                {{"werbungnr", Int}, {"bez", Text}, {"von", DateTime}});
}

void WerbungDetail(ServerCall &c)
{
    SetRows(c, "",
            {{"werbungnr", Int},
             {"bez", Text},
             {"von", DateTime},
             {"bismituhrzeit", DateTime},
             {"anl_dat", DateTime},
             {"werbungart", Text},
             {"medium", Text},
             {"filiale", Int}},
            "SELECT werbungnr, bez, von, bismituhrzeit, anl_dat, werbungart, medium, filiale "
            "FROM werbung WHERE werbungnr = ?",
            {c.Int("werbungnr")});
}

// Unlike the other paged lists, this one runs in ascending order of faelligkeit, so the earliest
// due task comes first. A task whose status has no row in aufgaben_status is left out by the inner
// join.
void AufgabenList(ServerCall &c)
{
    // The innermost SELECT sorts the staff by ap.pos before group_concat joins the names, giving
    // for example "A B, C D". With nobody assigned group_concat yields NULL, which coalesce turns
    // into an empty string. Two selected columns are called bez, so only their position tells the
    // task's title from the status text.
    HistoryPage(c,
                "SELECT a.nr, a.bez, a.faelligkeit, s.bez, "
                "coalesce((SELECT group_concat(n, ', ') FROM "
                "  (SELECT trim(p.vorname || ' ' || p.name) AS n FROM aufgaben_personal ap "
                "   JOIN personal p ON p.vnr = ap.vnr WHERE ap.aufgabenr = a.nr ORDER BY ap.pos)),"
                " '') "
                "FROM aufgaben a JOIN aufgaben_status s ON s.nr = a.status WHERE a.kundnr = ? "
                "ORDER BY a.faelligkeit, a.nr",
                {{"aufgabenr", Int},
                 {"bez", Text},
                 {"faelligkeit", DateTime},
                 {"status", Text},
                 {"bearbeiter", Text}});
}

// A project belongs to the customer either directly through projekte.kundnr or through
// projekt_kunden. Testing the link with IN instead of a join keeps a project that matches both
// ways to a single row. ?1 is used twice, so one bound value serves both places.
void ProjektList(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"bez", Text}, {"startdatum", DateTime}, {"Endedatum", DateTime}},
            "SELECT nr, bez, startdatum, endedatum FROM projekte WHERE kundnr = ?1 "
            "OR nr IN (SELECT nr FROM projekt_kunden WHERE kundnr = ?1) "
            "ORDER BY startdatum DESC, nr",
            {c.Int("kundnr")});
}

// The customer's repair orders from the workshop's own order store, newest first, with what the
// intake needs to take an earlier device again: order type, sales document and position, serial
// number, purchase date, device kind and the article's group levels.
void WerkstattHistorie(ServerCall &c)
{
    // Several columns are renamed by position: fabrikat goes out as typenbez, artikel as type and
    // rechpos as nr. The LEFT JOINs keep an order whose status, order type or article is not
    // found, with NULL in those columns. NULLIF turns an atyp of 0 and an empty geraeteart into
    // NULL, so "not set" has one form for the reader.
    SetRows(c, "", {{"repnr", Int},           {"filiale", Int},        {"vdatum", DateTime},
                    {"repart", Text},         {"typenbez", Text},      {"type", Text},
                    {"statusbez", Text},      {"artnr", Int},          {"atyp", Int},
                    {"Auftragstypbez", Text}, {"rechnr", Int},         {"nr", Int},
                    {"gernr", Text},          {"kaufdatum", DateTime}, {"gruppe", Int},
                    {"untergruppe", Int},     {"obergruppe", Int},     {"gbereich", Int},
                    {"gerartnr", Int},        {"geraet", Text}},
            "SELECT w.repnr, w.filiale, w.vdatum, w.repart, w.fabrikat, w.artikel, s.bez, w.artnr, "
            "NULLIF(w.atyp, 0), t.bez, w.rechnr, w.rechpos, w.gernr, w.kaufdatum, a.gruppe, "
            "a.untergruppe, "
            "a.obergruppe, a.gbereich, w.gerartnr, NULLIF(w.geraeteart, '') "
            "FROM werkstatt w "
            "LEFT JOIN werkstatt_status s ON s.status = w.status "
            "LEFT JOIN werkstatt_auftragstypen t ON t.atyp = w.atyp "
            "LEFT JOIN artikel a ON a.artnr = w.artnr "
            "WHERE w.kundnr = ? ORDER BY w.vdatum DESC, w.repnr DESC",
            {c.Int("kundnr")});
}

// The contacts as contract objects (nothing in the client asks for them).
void Kontakte(ServerCall &c)
{
    ContractOut out;
    std::vector<QByteArray> items;
    // Only the 100 newest contacts are returned, with no paging. Times go out as plain numbers,
    // and a missing next contact becomes 0 through coalesce.
    for (const auto &k : c.Db().Query(
                 "SELECT datzeit, coalesce(naechster_kontakt, 0), bezeichnung, kontaktgrund, "
                 "anrufer, angerufener, typ_text FROM kontakte WHERE kundnr = ? ORDER BY datzeit "
                 "DESC LIMIT 100",
                 {c.Int("id")}))
        items.push_back(out.Object("KundeDSSharedU.TKontakt",
                                   {{"Datum", ContractOut::Num(k[0].toDouble())},
                                    {"Naechster_kontakt", ContractOut::Num(k[1].toDouble())},
                                    {"Bezeichnung", ContractOut::Str(k[2].toString())},
                                    {"Kontaktgrund", ContractOut::Str(k[3].toString())},
                                    {"Anrufer", ContractOut::Str(k[4].toString())},
                                    {"Angerufener", ContractOut::Str(k[5].toString())},
                                    {"Typ", ContractOut::Str(k[6].toString())},
                                    {"Prioritat", "0"}}));
    // Every row was built as an object first; the collected items are now wrapped into one
    // TKontakte value. A customer without contacts passes an empty list.
    c.SetJson("", out.Values("KundeDSSharedU.TKontakte", items));
}

// Customers have no property tree in the sample store.
void Eigenschaften(ServerCall &c)
{
    // The answer is the JSON literal null, given without reading kundnr or querying the database.
    c.SetJson("", "null");
}

// ---- documents and uploads ----------------------------------------------------------------

void EingebundeneDokumente(ServerCall &c)
{
    // The size is worked out from the stored Base64 text without decoding it, as four characters
    // stand for three bytes: 8 characters give 8 * 3 / 4 = 6. Padding is counted too, so the
    // figure can be up to two bytes above the real size. The LEFT JOIN keeps documents without a
    // category, such as those from UploadImage, with NULL as extensions.
    SetRows(c, "",
            {{"nr", Int},
             {"filen", Int},
             {"dateiname", Text},
             {"bezeichnung", Text},
             {"info", Text},
             {"katnr", Int},
             {"Extensions", Text},
             {"datum", DateTime}},
            "SELECT d.nr, length(d.data) * 3 / 4, d.dateiname, d.bezeichnung, d.info, d.katnr, "
            "k.extensions, d.erstellt FROM kunde_dokumente d LEFT JOIN dateikategorien k ON "
            "k.katnr = d.katnr WHERE d.kundnr = ? ORDER BY d.nr",
            {c.Int("kundnr")});
}

// Shared insert for both upload methods. It makes no checks of its own: the caller must already
// have verified the right, the customer, any category and the picture. The content is kept as
// Base64 text, which the size calculation in EingebundeneDokumente relies on, and the file name is
// reduced by SafeBaseName before it is stored.
qint64 StoreDocument(ServerCall &c, qint64 kundnr, const QVariant &katnr, const QString &dateiname,
                     const QString &bezeichnung, const QString &info, const QByteArray &base64)
{
    return c.Db().Exec("INSERT INTO kunde_dokumente (kundnr, katnr, dateiname, bezeichnung, info, "
                       "data, erstellt) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {kundnr, katnr, Support::SafeBaseName(dateiname), bezeichnung, info, base64,
                        KundeSupport::Now()});
}

// The photo arrives as {"data": "<Base64 JPEG>"}.
void UploadEingebundeneDokument(ServerCall &c)
{
    RequireKundenRecht(c);
    const qint64 kundnr = c.Int("kundnr"), katnr = c.Int("katnr");
    RequireKunde(c, kundnr);
    // The category must exist before the document is stored. Otherwise the list would find no
    // extensions for it through its join.
    if (!c.Db().QueryOne("SELECT 1 FROM dateikategorien WHERE katnr = ?", {katnr}))
        throw ServerError(500, QStringLiteral("Unbekannte Dateikategorie %1").arg(katnr));
    // Malformed JSON, or JSON that is not an object, raises no error here: Qt then gives an empty
    // object, "data" reads as an empty string, and PictureUpload receives no bytes. Whether that
    // is refused is decided there.
    const QJsonObject json = QJsonDocument::fromJson(c.Json("jsondata")).object();
    const Support::UploadedPicture picture
            = Support::PictureUpload(json.value(QStringLiteral("data")).toString().toLatin1());
    c.Set("", StoreDocument(c, kundnr, katnr, c.Text("dateiname"), c.Text("bezeichnung"), QString(),
                            picture.base64));
}

// Differs from UploadEingebundeneDokument in three ways: the picture is read through StreamText
// instead of a JSON member, the caller supplies the info text, and no category is given. The
// checks on right and customer come first in both.
void UploadImage(ServerCall &c)
{
    RequireKundenRecht(c);
    const qint64 kundnr = c.Int("kundnr");
    RequireKunde(c, kundnr);
    const Support::UploadedPicture picture = Support::PictureUpload(Support::StreamText(c, "data"));
    // The empty QVariant stands for "no category", which a number such as 0 could not express as
    // clearly. The stored bytes are picture.base64, the result of PictureUpload, not the text as
    // received.
    c.Set("", StoreDocument(c, kundnr, QVariant(), c.Text("dateiname"), c.Text("bezeichnung"),
                            c.Text("info"), picture.base64));
}

} // namespace

// Connects the method names to the handlers above and then passes the same registry on to
// RegisterKundeUmsatz. The declared parameter names are the ones the handlers read and set, so a
// rename has to be made in both places; the entry with the empty name is the return value.
void KundeSupport::RegisterKundeMethods2(MethodRegistry &r)
{
    const char *cls = "TKundeMethodsDM";
    // Registers every method here with Access::User. Handlers that write data additionally call
    // RequireKundenRecht themselves, so a new writing method needs that call in its own body.
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // Common signature of the lists that go through HistoryPage. It is copied at each use because
    // `add` takes its parameters by value, so moving them into the registry leaves this vector
    // intact for the next list.
    const std::vector<ServerParam> page{{"kundnr", In, Int},
                                        {"count", In, Int},
                                        {"page", In, Int},
                                        {"moreresults", Out, Bool},
                                        {"", Ret, Table}};
    // clang-format off
    add("AnsprechpartnerList", {{"kundnr", In, Int}, {"", Ret, Table}}, AnsprechpartnerList);
    add("AnsprechDetail", {{"kundnr", In, Int}, {"ansprechnr", In, Int}, {"rollen", Out, Table}, {"images_ds", Out, Text}, {"", Ret, Table}}, AnsprechDetail);
    add("LieferAdresseList", {{"kundnr", In, Int}, {"", Ret, Table}}, LieferAdresseList);
    add("LieferAdresseDetail", {{"kundnr", In, Int}, {"adrnr", In, Int}, {"", Ret, Table}}, LieferAdresseDetail);
    add("AddLieferAdresse", {{"kundnr", In, Int}, {"adresse", In, Json}, {"", Ret, Int}}, AddLieferAdresse);
    add("KontaktList", page, KontaktList);
    add("KontaktDetail", {{"anrufnr", In, Int}, {"", Ret, Table}}, KontaktDetail);
    add("TerminList", page, TerminList);
    add("TerminDetail", {{"nr", In, Int}, {"mitarbeiter", Out, Table}, {"", Ret, Table}}, TerminDetail);
    add("RufjournalList", page, RufjournalList);
    add("RufjournalDetail", {{"OriginalAnrufID", In, Int}, {"", Ret, Table}}, RufjournalDetail);
    add("WerbungList", page, WerbungList);
    add("WerbungDetail", {{"werbungnr", In, Int}, {"", Ret, Table}}, WerbungDetail);
    add("AufgabenList", page, AufgabenList);
    add("ProjektList", {{"kundnr", In, Int}, {"", Ret, Table}}, ProjektList);
    add("WerkstattHistorie", {{"kundnr", In, Int}, {"", Ret, Table}}, WerkstattHistorie);
    // The customer number is called "id" for this method, not kundnr, and the handler reads it
    // under that name.
    add("Kontakte", {{"id", In, Int}, {"", Ret, Json}}, Kontakte);
    add("Eigenschaften", {{"kundnr", In, Int}, {"", Ret, Json}}, Eigenschaften);
    add("EingebundeneDokumente", {{"kundnr", In, Int}, {"", Ret, Table}}, EingebundeneDokumente);
    add("UploadEingebundeneDokument", {{"kundnr", In, Int}, {"katnr", In, Int}, {"dateiname", In, Text}, {"bezeichnung", In, Text}, {"jsondata", In, Json}, {"", Ret, Int}}, UploadEingebundeneDokument);
    add("UploadImage", {{"kundnr", In, Int}, {"dateiname", In, Text}, {"bezeichnung", In, Text}, {"info", In, Text}, {"data", In, Json}, {"", Ret, Int}}, UploadImage);
    // clang-format on
    RegisterKundeUmsatz(r);
}
