// TVerkaufMethodsDM, the till: payment accounts, the key schemes, the receipt (written to the
// output journal, 80 columns wide), handing a basket to the cash lane, and the scan check of a
// document's positions.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/OutputJournal.h"
#include "core/RefServer.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"

#include <QDate>

using namespace Decl;
using namespace Sales;

namespace {

// Serves the till's calls. Each handler takes a ServerCall, reads its inputs by name, works on the
// database and sets its outputs by name, with the empty name standing for the return value.
// RegisterVerkaufKasse ties the handlers to their public names and parameter lists, so a parameter
// name has to match in both places. The handlers share no state except the database and the
// journal. SaveCashLine leans on another registered method, BelegAnlegen, to do the saving, and
// adds its own row afterwards.
constexpr int kReceiptWidth = 80;

QString Money(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A receipt line: the text on the left, the amount on the right, cut to the receipt's width.
QString ReceiptLine(const QString &left, const QString &right = {})
{
    // An amount takes its own length plus one separating space. With "12,50" the text gets 80 - 5
    // - 1 = 74 columns and is padded to them, so amounts end flush in column 80. Without an amount
    // the text may fill all 80 and is not padded.
    const int room = kReceiptWidth - int(right.size()) - (right.isEmpty() ? 0 : 1);
    // QString::left returns the whole string for a negative length, so the room is held at 0 or
    // above.
    QString text = left.left(std::max(room, 0));
    return right.isEmpty() ? text : text.leftJustified(room) + QLatin1Char(' ') + right;
}

// The flag AUTOTELECASHUEBER tells whether the account has a row in zahlkonto_karten. The left
// join keeps an account without one, with the flag false.
void KontoInfo(ServerCall &c)
{
    Support::SetRows(c, "", {{"kontonr", Int}, {"bez", Text}, {"AUTOTELECASHUEBER", Bool}},
                     "SELECT z.kontonr, z.bez, k.kontonr IS NOT NULL FROM zahlkonten z "
                     "LEFT JOIN zahlkonto_karten k ON k.kontonr = z.kontonr WHERE z.kontonr = ?",
                     {c.Int("kontonr")});
}

// A kind without a scheme answers no keys and an empty grid.
void SuperkasseScheme(ServerCall &c)
{
    Database &db = c.Db();
    const qint64 art = c.Int("aType");
    // The row may be missing, so each use of scheme below supplies its own fallback.
    const auto scheme = db.QueryOne(
            "SELECT cols, rows, hauptbarkonto FROM kasse_schemata WHERE art = ?", {art});
    c.Set("cols", scheme ? scheme->at(0).toInt() : 0);
    c.Set("rows", scheme ? scheme->at(1).toInt() : 0);
    // The main cash account is JSON null both when the kind has no scheme and when the scheme
    // names no account. It is not sent as 0, which would read as an account number.
    c.SetJson("hauptbarkonto", WriteNullableInt(scheme && !scheme->at(2).isNull()
                                                        ? std::optional<int>(scheme->at(2).toInt())
                                                        : std::nullopt));
    // The column list and the SELECT are matched by position, so both must change together. The
    // keys come page by page, top to bottom and left to right, with nr settling ties.
    Support::SetRows(c, "",
                     {{"aktion", Text},
                      {"artnr", Int},
                      {"barkonto", Int},
                      {"barzurueckmoeglich", Bool},
                      {"bez", Text},
                      {"breite", Float},
                      {"hoehe", Float},
                      {"startx", Float},
                      {"starty", Float},
                      {"seite", Int},
                      {"topage", Int},
                      {"farbe", Int},
                      {"hinterfarbe", Int}},
                     "SELECT aktion, artnr, barkonto, barzurueckmoeglich, bez, breite, hoehe, "
                     "startx, starty, seite, topage, farbe, hinterfarbe FROM kasse_tasten "
                     "WHERE art = ? ORDER BY seite, starty, startx, nr",
                     {art});
}

// Builds the receipt from the saved document and its positions. Received money and change are
// printed as the caller sends them, while the total comes from the document header.
void BonDruck(ServerCall &c)
{
    Database &db = c.Db();
    const int rechnr = int(c.Int("RechNr"));
    // Must come before the query for the head: the head row is used below without a test, which
    // relies on the document being there.
    const DocumentHeader doc = RequireDocument(db, rechnr);
    const auto head = db.QueryOne(
            "SELECT coalesce(f.bez, ''), b.redatzeit FROM belege b LEFT JOIN filialen f ON "
            "f.filiale = b.filiale WHERE b.rechnr = ?",
            {rechnr});
    QStringList lines;
    // Dates are stored as days since 30.12.1899 with the time as the fraction. The cast drops the
    // time: 45292.75 prints as 01.01.2024.
    lines << ReceiptLine(head->at(0).toString())
          << ReceiptLine(QStringLiteral("Beleg ") + doc.rechnr2,
                         QDate(1899, 12, 30)
                                 .addDays(qint64(head->at(1).toDouble()))
                                 .toString(QStringLiteral("dd.MM.yyyy")))
          << QString(kReceiptWidth, QLatin1Char('-'));
    for (const auto &row :
         db.Query("SELECT text, menge, brutto FROM belegpositionen WHERE rechnr = ? ORDER BY sort",
                  {rechnr})) {
        // A position with quantity 0 prints its text alone, without quantity or amount. Quantity
        // 2, text "Stuhl" and gross 59.9 give "2 x Stuhl" on the left and "59,90" on the right.
        const double menge = row[1].toDouble();
        lines << ReceiptLine(
                (menge != 0 ? QString::number(menge) + QStringLiteral(" x ") : QString())
                        + row[0].toString(),
                menge != 0 ? Money(row[2].toDouble()) : QString());
    }
    lines << QString(kReceiptWidth, QLatin1Char('-'))
          << ReceiptLine(QStringLiteral("Summe EUR"), Money(doc.summe))
          << ReceiptLine(QStringLiteral("Erhalten"), Money(c.Float("Erhalten")))
          << ReceiptLine(QStringLiteral("Zurueck"), Money(c.Float("Zurueck")));
    // The receipt goes out as one journal entry, its lines joined by line breaks.
    Support::Journal(c, "druck", QStringLiteral("Beleg %1").arg(rechnr),
                     lines.join(QLatin1Char('\n')));
}

// The basket goes to the cash lane as an unpaid order, saved exactly as BelegAnlegen saves one,
// and is noted as waiting there.
void SaveCashLine(ServerCall &c)
{
    // The method is looked up at the time of the call, and the result is used at once, so
    // BelegAnlegen must be registered under this class name by then.
    const ServerMethod *save = c.State().registry.Find(QStringLiteral("TVerkaufMethodsDM"),
                                                       QStringLiteral("BelegAnlegen"));
    // The inner call has inputs and outputs of its own but runs under the same session and server
    // state, so the order is saved for the same user.
    ServerCall inner(*save, c.GetSession(), c.State());
    // Nullable JSON parameters expect the literal null, not an empty byte array.
    const QByteArray null("null");
    // The names are those of BelegAnlegen and differ in part from the caller's: aKunde goes in as
    // kundnr, betreff as aBetreff, kundeKarteNr as kundekartenr. The order is unpaid because
    // bezahlt is false and zahlunglist is null.
    const std::vector<std::pair<const char *, QVariant>> inputs{
            {"belegart", int(kAuftrag)},
            {"artikellist", c.Json("artikellist")},
            {"kundnr", c.Json("aKunde")},
            {"datum", 0.0},
            {"nettobeleg", 0},
            {"info", QString()},
            {"zbnr", null},
            {"belegrabatt", null},
            {"belegrabatttyp", 0},
            {"editrechnr", null},
            {"belegrabattbez", QString()},
            {"repnr", null},
            {"aBetreff", c.Text("betreff")},
            {"zahlunglist", null},
            {"bezahlt", false},
            {"extbelegnr", QString()},
            {"VertriebskanalNr", null},
            {"kundekartenr", c.Json("kundeKarteNr")},
            {"gutscheinlist", null},
            {"couponList", null},
            {"Anzahlung", c.Json("Anzahlung")},
            {"faktrechnr", null}};
    // Values are placed by name, so the order of the list above is free. A name that BelegAnlegen
    // does not declare is skipped without an error, so a renamed parameter there must be renamed
    // here too.
    for (const auto &[name, value] : inputs)
        for (size_t i = 0; i < save->params.size(); ++i)
            if (qstrcmp(save->params[i].name, name) == 0)
                inner.inputs[i] = value;
    save->handler(inner);
    // Takes the last output as the new document number, which holds as long as BelegAnlegen
    // declares its return value last.
    const int rechnr = inner.outputs.back().toInt();
    // Runs after the save has returned. If the handler throws, no waiting entry is written.
    c.Db().Exec("INSERT INTO kasse_cashlane (rechnr, datum) VALUES (?, ?)", {rechnr, Now()});
    c.Set("", rechnr);
}

// Customer, kind and terms are left-joined, so a document lacking one of them still gives its row,
// with empty text in those columns.
void BelegInfo(ServerCall &c)
{
    Support::SetRows(c, "",
                     {{"vorname", Text},
                      {"nachname", Text},
                      {"art", Text},
                      {"rechnr", Int},
                      {"redatzeit", DateTime},
                      {"zahlbed", Text},
                      {"arbplatz", Int},
                      {"bezahlt", Bool}},
                     "SELECT coalesce(k.vorname, ''), coalesce(k.name, ''), coalesce(v.kurz, ''), "
                     "b.rechnr, b.redatzeit, coalesce(z.kurztext, ''), b.arbplatz, b.bezahlt "
                     "FROM belege b LEFT JOIN verkaufarten v ON v.belegart = b.art "
                     "LEFT JOIN verkauf_kunden k ON k.kundnr = b.kundnr "
                     "LEFT JOIN zahlungsbedingungen z ON z.zbnr = b.zbnr WHERE b.rechnr = ?",
                     {c.Int("rechnr")});
}

void PositionskontrolleAnlegen(ServerCall &c)
{
    // The right is tested before the document is looked up, so a user without it gets that refusal
    // even for an unknown number.
    Support::RequireRight(c, QStringLiteral("TPositionKontrolleFr"),
                          QStringLiteral("Keine Berechtigung für die Positionskontrolle."));
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    const bool ok = c.Bool("iserfolgreich");
    // Every check adds a row, failed ones included. Earlier checks of the same document stay as
    // they were.
    c.Db().Exec("INSERT INTO beleg_positionskontrollen (rechnr, erfolgreich, usernr, datum) "
                "VALUES (?, ?, ?, ?)",
                {rechnr, ok, c.GetSession().userNr, Now()});
    Support::Journal(c, "geraet", QStringLiteral("Beleg %1").arg(rechnr),
                     ok ? QStringLiteral("Positionskontrolle erfolgreich")
                        : QStringLiteral("Positionskontrolle mit Abweichungen"));
}

} // namespace

// Called from RegisterVerkaufMethods. A parameter list here is what the handler's reads by name
// depend on, and the entry with the empty name is the return value.
void RegisterVerkaufKasse(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    r.Add({cls, "KontoInfo", {{"kontonr", In, Int}, {"", Ret, Table}}, Access::User, KontoInfo});
    r.Add({cls,
           "SuperkasseScheme",
           {{"aType", In, Int},
            {"cols", Out, Int},
            {"rows", Out, Int},
            {"hauptbarkonto", Out, Json},
            {"", Ret, Table}},
           Access::User,
           SuperkasseScheme});
    r.Add({cls,
           "BonDruck",
           {{"RechNr", In, Int}, {"Erhalten", In, Float}, {"Zurueck", In, Float}},
           Access::User,
           BonDruck});
    r.Add({cls,
           "SaveCashLine",
           {{"aKunde", In, Json},
            {"betreff", In, Text},
            {"artikellist", In, Json},
            {"kundeKarteNr", In, Json},
            {"Anzahlung", In, Json},
            {"", Ret, Int}},
           Access::User,
           SaveCashLine});
    r.Add({cls, "BelegInfo", {{"rechnr", In, Int}, {"", Ret, Table}}, Access::User, BelegInfo});
    r.Add({cls,
           "PositionskontrolleAnlegen",
           {{"rechnr", In, Int}, {"iserfolgreich", In, Bool}},
           Access::User,
           PositionskontrolleAnlegen});
}
