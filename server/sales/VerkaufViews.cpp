// TVerkaufMethodsDM: the read-only views of saved documents: the lookup by number, the header,
// the lines and one line. The kind text "art" starts with the kind's letter, which the client
// maps back to the kind.

#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"

using namespace Decl;
using namespace Sales;

namespace {

// The joins every header view reads: kind, customer, terms of payment, staff.
#define BELEG_FROM                                                                                 \
    " FROM belege b JOIN verkaufarten v ON v.belegart = b.art"                                     \
    " LEFT JOIN verkauf_kunden k ON k.kundnr = b.kundnr"                                           \
    " LEFT JOIN zahlungsbedingungen z ON z.zbnr = b.zbnr"                                          \
    " LEFT JOIN benutzer u ON u.usernr = b.bearbeiter"                                             \
    " LEFT JOIN sales_persons sp ON sp.vnr = b.vnr "
// The spaces inside the quotes let the macro follow SELECT or a comma directly. It needs
// verkaufarten joined under the alias v, whether through BELEG_FROM or by a query's own joins. The
// short code has to stay first, because the client reads the kind from the start of this text.
#define BELEG_ART " v.kurz || ' ' || v.bez "
// The sales person's full name wins, then the login name of the user who handled the document,
// then an empty text. coalesce passes over NULL only, so an empty komplettname is returned as it
// is. Both sp and u must be joined.
#define BELEG_VERKAEUFER " coalesce(sp.komplettname, u.username, '') "
// A position's state by how much of it has left: nothing, a part, all of it.
#define POSITION_ERLEDIGT_BILD                                                                     \
    " CASE WHEN p.menge <> 0 AND p.abgegangen >= p.menge THEN 3"                                   \
    " WHEN p.abgegangen > 0 THEN 1 ELSE 0 END"
// Same conditions as POSITION_ERLEDIGT_BILD, as words; change both together or text and picture
// disagree. With menge 5, abgegangen 5 gives 'erledigt', 2 gives 'teilweise' and 0 gives 'offen'.
// Without the test for menge <> 0, a line of quantity 0 with nothing gone would meet 0 >= 0 and
// count as done.
#define POSITION_ERLEDIGT                                                                          \
    " CASE WHEN p.menge <> 0 AND p.abgegangen >= p.menge THEN 'erledigt'"                          \
    " WHEN p.abgegangen > 0 THEN 'teilweise' ELSE 'offen' END"

// Answers all three kinds of match with one statement, so a document that fits in several ways
// still appears once. Unlike the other views it does not call RequireDocument: a number that fits
// nothing is a normal search result with no rows.
void BelegSuche(ServerCall &c)
{
    RequireUser(c);
    // A typed number finds the document of that number, the documents whose yearly number ends
    // in it ("R2025-00042" for 42) and those with it as external number.
    const qint64 nr = c.Int("rechnr");
    // Column names and SELECT list correspond by position, here and in the views below, so a new
    // column goes into both at the same place. ?1 is bound once and used in every condition. For
    // 42, printf gives '00042', which is compared with what follows the first dash of rechnr2; the
    // padding is a minimum width, so 123456 stays whole. Zero and negative input skip that
    // comparison. The external number must equal the plain digits, so '0042' is not found for 42.
    // The newest documents come first, which decides what the limit of 200 drops.
    Support::SetRows(
            c, "",
            {{"rechnr", Int},
             {"rechnr2", Text},
             {"art", Text},
             {"redatzeit", DateTime},
             {"summe", Float},
             {"erledigt", Int},
             {"bezahlt", Bool},
             {"verkaeufer", Text},
             {"nachname", Text},
             {"vorname", Text},
             {"extbelegnr", Text}},
            "SELECT b.rechnr, b.rechnr2," BELEG_ART ", b.redatzeit, b.summe, b.erledigt, "
            "b.bezahlt," BELEG_VERKAEUFER ", coalesce(k.name, ''), coalesce(k.vorname, ''), "
            "b.extbelegnr" BELEG_FROM
            "WHERE b.rechnr = ?1 OR (?1 > 0 AND substr(b.rechnr2, instr(b.rechnr2, '-') + 1) = "
            "printf('%05d', ?1)) OR (b.extbelegnr <> '' AND b.extbelegnr = CAST(?1 AS TEXT)) "
            "ORDER BY b.redatzeit DESC, b.rechnr DESC LIMIT 200",
            {nr});
}

// Reads one header through BELEG_FROM. The kind is an inner join, so a document needs its row in
// verkaufarten to appear; customer, terms and staff are left joins, and their absence only leaves
// fields NULL or empty.
void BelegDetail(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("rechnr"));
    // Has to come before the query, which by itself would just yield no row for an unknown number.
    RequireDocument(c.Db(), rechnr);
    // Payment state is worked out from the amounts, apart from the stored bezahlt flag: a
    // difference below half a cent counts as settled, so 100.00 against 99.996 is 'bezahlt' and
    // against 99.99 'offen'. erfolgproc is gross profit as a percentage of net, 25 on 80 giving
    // 31.25, and a net of 0 gives 0 instead of a division. wkurs, dod_kassenr, kassierer, termin
    // and fibuueber are constants that keep their places in the list. In the header's erledigt, 2
    // means partly done, unlike the picture codes of the positions.
    Support::SetRows(
            c, "",
            {{"art", Text},
             {"rechnr", Int},
             {"redatzeit", DateTime},
             {"filiale", Int},
             {"erledigt", Int},
             {"vertriebskanal", Text},
             {"repnr", Int},
             {"extbelegnr", Text},
             {"rechnr2", Text},
             {"kundnr", Int},
             {"vorname", Text},
             {"nachname", Text},
             {"plzgebiet", Text},
             {"summe", Float},
             {"bezahlt", Bool},
             {"zahlsumme", Float},
             {"operledigt", Bool},
             {"belegrabatt", Float},
             {"belegrabattbez", Text},
             {"zbnr", Int},
             {"zahlbed", Text},
             {"faktarttext", Text},
             {"finanzierungtext", Text},
             {"wkurs", Float},
             {"arbplatz", Int},
             {"bearbeiter", Int},
             {"bearbeitername", Text},
             {"vnr", Int},
             {"verkaufer", Text},
             {"dod_kassenr", Int},
             {"kassierer", Text},
             {"termin", DateTime},
             {"anl_dat", DateTime},
             {"fibuueber", Bool},
             {"storniertvon", Int},
             {"stornozu", Int},
             {"info", Text},
             {"betreff", Text},
             {"erfolgproc", Float},
             {"isinternet", Bool},
             {"zahlungstatus_bild", Text},
             {"erledigbar_bild", Text}},
            "SELECT" BELEG_ART ", b.rechnr, b.redatzeit, b.filiale, b.erledigt, "
            "CASE b.vkanal WHEN 1 THEN 'Filiale' WHEN 2 THEN 'Online' WHEN 3 THEN 'Telefon' "
            "ELSE '' END, b.repnr, b.extbelegnr, b.rechnr2, b.kundnr, k.vorname, k.name, "
            "substr(k.plz, 1, 2), b.summe, b.bezahlt, b.zahlsumme, abs(b.summe - b.zahlsumme) < "
            "0.005, "
            "b.belegrabatt, b.belegrabattbez, b.zbnr, z.kurztext, "
            "CASE WHEN b.faktrechnr IS NOT NULL THEN 'aus Auftrag ' || b.faktrechnr ELSE '' END, "
            "CASE WHEN b.zbnr = 5 THEN 'Finanzierung' ELSE '' END, 1.0, b.arbplatz, b.bearbeiter, "
            "u.username, b.vnr," BELEG_VERKAEUFER ", NULL, '', NULL, b.anl_dat, 0, b.storniertvon, "
            "b.stornozu, b.info, b.betreff, CASE WHEN b.netto = 0 THEN 0 ELSE "
            "round(b.rohertrag / b.netto * 100, 2) END, b.vkanal = 2, "
            "CASE WHEN abs(b.summe - b.zahlsumme) < 0.005 THEN 'bezahlt' ELSE 'offen' END, "
            "CASE b.erledigt WHEN 1 THEN 'erledigt' WHEN 2 THEN 'teilweise' ELSE 'offen' "
            "END" BELEG_FROM "WHERE b.rechnr = ?",
            {rechnr});
}

// Lists the lines in the order of p.sort, not of posnr. A document without lines passes the check
// and gives no rows.
void BelegPositionen(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    // posnr is selected twice, the second time as nr, the name under which PositionDetail expects
    // it. A line without its own branch takes the document's. db is the margin on net: netto 80
    // and ek 60 give 25. A cancelled document sets the picture to 4 on each line, while the
    // erledigt text still tells how much has left. The left join keeps lines whose article is not
    // found.
    Support::SetRows(c, "", {{"posnr", Int},         {"artnr", Int},        {"fabrikat", Text},
                             {"artbez", Text},       {"menge", Float},      {"preis", Float},
                             {"rabatt", Float},      {"mwst", Float},       {"brutto", Float},
                             {"netto", Float},       {"db", Float},         {"abgegangen", Float},
                             {"ofrechmenge", Float}, {"rechnr", Int},       {"nr", Int},
                             {"filiale", Int},       {"art2", Text},        {"redatzeit", DateTime},
                             {"erledigt", Text},     {"erledigt_bild", Int}},
                     "SELECT p.posnr, p.artnr, a.fabrikat, p.text, p.menge, p.preis, p.rabatt, "
                     "p.mwst, p.brutto, p.netto, CASE WHEN p.netto = 0 THEN 0 ELSE "
                     "round((p.netto - p.ek) / p.netto * 100, 2) END, p.abgegangen, p.ofrechmenge, "
                     "p.rechnr, p.posnr, coalesce(p.filiale, b.filiale), v.kurz, "
                     "b.redatzeit, " POSITION_ERLEDIGT
                     ", CASE WHEN b.storniertvon IS NOT NULL THEN 4 ELSE" POSITION_ERLEDIGT_BILD
                     " END "
                     "FROM belegpositionen p JOIN belege b ON b.rechnr = p.rechnr "
                     "JOIN verkaufarten v ON v.belegart = b.art "
                     "LEFT JOIN artikel a ON a.artnr = p.artnr "
                     "WHERE p.rechnr = ? ORDER BY p.sort",
                     {rechnr});
}

// Reads one line together with its document and customer. The position number counts only within
// its document, so both numbers are needed to find it.
void PositionDetail(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("rechnr"));
    const int nr = int(c.Int("nr"));
    RequireDocument(c.Db(), rechnr);
    // Checked separately so that a wrong position number in an existing document raises an error
    // naming both numbers, where the query below would only return nothing.
    if (!c.Db().QueryOne("SELECT 1 FROM belegpositionen WHERE rechnr = ? AND posnr = ?",
                         {rechnr, nr}))
        throw ServerError(
                500, QStringLiteral("Position %1 in Beleg %2 nicht gefunden.").arg(nr).arg(rechnr));
    // Writes its own joins because it starts from belegpositionen, but keeps the aliases v and p
    // that the shared macros rely on. Margin and branch follow the same rules as in
    // BelegPositionen and should change with them.
    Support::SetRows(c, "",
                     {{"art", Text},
                      {"rechnr", Int},
                      {"redatzeit", DateTime},
                      {"filiale", Int},
                      {"fabrikat", Text},
                      {"artnr", Int},
                      {"artbez", Text},
                      {"kundnr", Int},
                      {"vorname", Text},
                      {"nachname", Text},
                      {"menge", Float},
                      {"brutto", Float},
                      {"netto", Float},
                      {"db", Float},
                      {"erledigt", Text}},
                     "SELECT" BELEG_ART ", b.rechnr, b.redatzeit, coalesce(p.filiale, b.filiale), "
                     "a.fabrikat, p.artnr, p.text, b.kundnr, k.vorname, k.name, p.menge, "
                     "p.brutto, p.netto, CASE WHEN p.netto = 0 THEN 0 ELSE "
                     "round((p.netto - p.ek) / p.netto * 100, 2) END," POSITION_ERLEDIGT
                     " FROM belegpositionen p JOIN belege b ON b.rechnr = p.rechnr"
                     " JOIN verkaufarten v ON v.belegart = b.art"
                     " LEFT JOIN verkauf_kunden k ON k.kundnr = b.kundnr"
                     " LEFT JOIN artikel a ON a.artnr = p.artnr"
                     " WHERE p.rechnr = ? AND p.posnr = ?",
                     {rechnr, nr});
}

} // namespace

// The handlers sit in the unnamed namespace, so this registration is what makes them reachable
// from outside. The parameter names given here must match those the handlers pass to c.Int, and
// the unnamed table result matches the empty name given to SetRows.
void RegisterVerkaufViews(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    r.Add({cls, "BelegSuche", {{"rechnr", In, Int}, {"", Ret, Table}}, Access::User, BelegSuche});
    r.Add({cls, "BelegDetail", {{"rechnr", In, Int}, {"", Ret, Table}}, Access::User, BelegDetail});
    r.Add({cls,
           "BelegPositionen",
           {{"rechnr", In, Int}, {"", Ret, Table}},
           Access::User,
           BelegPositionen});
    r.Add({cls,
           "PositionDetail",
           {{"rechnr", In, Int}, {"nr", In, Int}, {"", Ret, Table}},
           Access::User,
           PositionDetail});
}
