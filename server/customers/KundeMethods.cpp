// TKundeMethodsDM, part one: the customer master (read, create, edit), its settings and lists,
// the address check and the direct-marketing consents. Contact persons, addresses, history
// lists, documents, turnover and open items are in KundeMethods2.cpp.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"
#include "sales/DocumentStore.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

using namespace Decl;
using Support::ContractOut;
using Support::Fields;
using Support::SetRows;

namespace KundeSupport {

// Answers the remote calls on customer records and on their advertising consents. A handler takes
// a ServerCall, reads its named inputs, runs SQL through c.Db() and stores its outputs by name,
// the empty name being the return value; problems are thrown as ServerError or Refusal. Changes to
// the master record pass through one table of writable columns, then the street is composed and
// mandatory fields are checked, inside one transaction. The consent handlers share one
// kunde_direktmarketing row per customer and firm. RegisterKundeMethods ties handlers to their
// public names and parameters.
bool KundeExists(ServerCall &c, qint64 kundnr)
{
    return bool(c.Db().QueryOne("SELECT 1 FROM suchkunden WHERE kundnr = ?", {kundnr}));
}

// The methods here are registered for any user, so this is the finer check for changing customers.
// Handlers that need it call it first, before they read inputs or touch the database.
void RequireKundenRecht(ServerCall &c)
{
    Support::RequireRight(
            c, QStringLiteral("TKundenSucheFr"),
            QStringLiteral("Keine Berechtigung zum Ändern von Kunden (Kundenstamm)."));
}

// Code that later dereferences a customer's row without testing it relies on this having run
// first.
void RequireKunde(ServerCall &c, qint64 kundnr)
{
    if (!KundeExists(c, kundnr))
        throw ServerError(500, QStringLiteral("Kunde %1 existiert nicht").arg(kundnr));
}

// The current local time as a day number: whole days since 1899-12-30, the zero day of Delphi's
// TDateTime, with the time of day as the fraction. 36 hours after that midnight is 1.5. Timestamps
// written here use this form.
double Now()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    return double(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

// Pictures of the customer (anspnr 0) or of one contact person. The coalesce lets rows stored
// without a contact number count as 0.
QString ImagesPacket(ServerCall &c, qint64 kundnr, qint64 anspnr)
{
    // The left join gives one row per category, so a picture in two categories appears twice, and
    // one in no category still appears once with a null kategnr. The id is cast to text because
    // the packet declares that column as Text.
    const auto rows
            = c.Db().Query("SELECT CAST(k.bildnr AS TEXT), c.kategnr FROM kunde_bilder k LEFT JOIN "
                           "bild_kategorien c ON c.bildnr = k.bildnr WHERE k.kundnr = ? AND "
                           "coalesce(k.anspnr, 0) = ? ORDER BY k.bildnr, c.kategnr",
                           {kundnr, anspnr});
    return Support::DataPacket(Support::Columns({{"image", Text}, {"kategnr", Int}}), rows);
}

} // namespace KundeSupport

namespace {

using KundeSupport::RequireKunde;
using KundeSupport::RequireKundenRecht;

// ---- the master record --------------------------------------------------------------------

// The fields a client may write, with their columns; nothing else of a sent record reaches the
// table. `strasse` follows from street name and house number when either is sent.
struct EditableField
{
    // Used both as the name expected in a sent record and, unquoted, as the column name in the SQL
    // text, so it must be a literal column of suchkunden.
    const char *name;
    // Decides how a sent value is converted and how two values are compared. NullableInteger keeps
    // "no value" apart from 0, which Integer does not.
    enum Kind { Str, Integer, Real, NullableInteger } kind;
};
// An entry here makes the column writable for clients. rang and anlagedatum are read by Kundstamm
// but are not listed, so a card that sends them back changes nothing.
constexpr EditableField kEditable[] = {{"name", EditableField::Str},
                                       {"vorname", EditableField::Str},
                                       {"firma", EditableField::Str},
                                       {"anredenr", EditableField::Integer},
                                       {"titel", EditableField::Str},
                                       {"zusatz", EditableField::Str},
                                       {"zusatz2", EditableField::Str},
                                       {"strasse", EditableField::Str},
                                       {"strassenname", EditableField::Str},
                                       {"hausnummer", EditableField::Str},
                                       {"plz", EditableField::Str},
                                       {"ort", EditableField::Str},
                                       {"ortsteil", EditableField::Str},
                                       {"ortnr", EditableField::Integer},
                                       {"land", EditableField::Str},
                                       {"telefon1", EditableField::Str},
                                       {"telefon2", EditableField::Str},
                                       {"mobiltel", EditableField::Str},
                                       {"fax", EditableField::Str},
                                       {"email", EditableField::Str},
                                       {"skype", EditableField::Str},
                                       {"postfach", EditableField::Str},
                                       {"zahlbed", EditableField::Integer},
                                       {"faktart", EditableField::Integer},
                                       {"kredit_limit", EditableField::Real},
                                       {"rabattlistenr", EditableField::NullableInteger},
                                       {"info", EditableField::Str},
                                       {"rechnungsversand", EditableField::Integer},
                                       {"liefersperre2", EditableField::Integer}};

// The lookup ignores case and returns a pointer into the constant table, so the result stays valid
// for the whole run and may be kept in a FieldValues list. Null means the name is not writable.
const EditableField *Editable(const QString &name)
{
    for (const EditableField &f : kEditable)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// A sent value in the column's own form; null texts and numbers become the column's default.
QVariant ValueOf(const EditableField &f, const QJsonValue &v)
{
    // Clients may send numbers as JSON numbers or as strings, so the numeric kinds accept both.
    switch (f.kind) {
    case EditableField::Str:
        // Going through QVariant also turns a JSON number into text, so a postcode sent as 10115
        // is stored as "10115". Outer blanks are dropped.
        return v.isNull() || v.isUndefined() ? QString() : v.toVariant().toString().trimmed();
    case EditableField::Integer:
        return v.isString() ? v.toString().toLongLong() : qint64(std::llround(v.toDouble()));
    case EditableField::Real:
        // A decimal comma in a string is accepted: "12,5" becomes 12.5.
        return v.isString() ? v.toString().replace(',', '.').toDouble() : v.toDouble();
    case EditableField::NullableInteger:
        // Null, a missing value and the empty string all mean "none" and stay null; 0 remains a
        // real 0.
        if (v.isNull() || v.isUndefined() || (v.isString() && v.toString().isEmpty()))
            return QVariant();
        return v.isString() ? v.toString().toLongLong() : qint64(std::llround(v.toDouble()));
    }
    return {};
}

// Tells whether two values count as equal for the column, which decides both what the card changed
// and whether the stored value has moved on since loading.
bool SameValue(const EditableField &f, const QVariant &a, const QVariant &b)
{
    switch (f.kind) {
    case EditableField::Str:
        // Compares without outer blanks, so a stored text with trailing spaces does not look like
        // a change by another user.
        return a.toString().trimmed() == b.toString().trimmed();
    case EditableField::Real:
        // Limits that went through JSON and back are compared with a small tolerance instead of
        // bit by bit.
        return std::fabs(a.toDouble() - b.toDouble()) < 1e-9;
    default:
        // Null and 0 both convert to 0, so the null state is compared as well; clearing a discount
        // list is then seen as a change.
        return a.isNull() == b.isNull() && a.toLongLong() == b.toLongLong();
    }
}

using FieldValues = std::vector<std::pair<const EditableField *, QVariant>>;

// The editable fields of row 0 of a sent record; the other columns are named in the request log.
FieldValues EditableValues(ServerCall &c, const Support::SentTable &t, const char *parameter)
{
    // Values are taken from row 0 only, so a record with no row or several is refused instead of
    // being partly used.
    if (t.rows != 1)
        throw ServerError(500, QStringLiteral("Der Datensatz %1 muss genau eine Zeile haben")
                                       .arg(QLatin1String(parameter)));
    FieldValues out;
    QStringList ignored;
    // Only columns present in the sent record enter the list; a column the client leaves out is
    // not written at all.
    for (const QString &name : t.names) {
        if (const EditableField *f = Editable(name))
            out.emplace_back(f, ValueOf(*f, t.At(name, 0)));
        else
            ignored << name;
    }
    // Ignored columns do not fail the call. The note lets a maintainer see why a sent value did
    // not arrive.
    if (!ignored.isEmpty())
        c.Note(QStringLiteral("%1: nicht übernommen: %2")
                       .arg(QLatin1String(parameter), ignored.join(QStringLiteral(", "))));
    return out;
}

// The stored value of a field, or nothing for an unknown customer.
std::optional<QVariant> Stored(ServerCall &c, qint64 kundnr, const EditableField &f)
{
    // The name comes from kEditable, never from the client.
    const QByteArray sql = QByteArray("SELECT ") + f.name + " FROM suchkunden WHERE kundnr = ?";
    const auto rows = c.Db().Query(sql, std::vector<QVariant>{kundnr});
    // An empty optional means no such customer, while a customer whose column is NULL gives a null
    // QVariant. Callers have to keep the two apart.
    if (rows.empty())
        return std::nullopt;
    return rows[0][0];
}

// Writes one column. The name is put into the SQL text because a column cannot be bound, which is
// acceptable only as it comes from kEditable; the value is bound.
void WriteField(ServerCall &c, qint64 kundnr, const EditableField &f, const QVariant &value)
{
    const QByteArray sql = QByteArray("UPDATE suchkunden SET ") + f.name + " = ? WHERE kundnr = ?";
    c.Db().Query(sql, std::vector<QVariant>{value, kundnr});
}

// The street is kept whole as well as split; after a change of either half it is put together.
void ComposeStreet(ServerCall &c, qint64 kundnr, const FieldValues &values)
{
    // Acts only when one of the halves is in the list. A caller that sends just strasse, as
    // KundeAnlagen does, keeps that text as it is.
    for (const auto &[f, v] : values)
        if (QLatin1String(f->name) == QLatin1String("strassenname")
            || QLatin1String(f->name) == QLatin1String("hausnummer")) {
            // Reads the stored halves, so it has to run after the fields are written; a change of
            // the number alone is then joined with the street name already there. The trim removes
            // the blank left when one half is empty. It also replaces a strasse sent in the same
            // record.
            c.Db().Exec("UPDATE suchkunden SET strasse = trim(strassenname || ' ' || hausnummer) "
                        "WHERE kundnr = ?",
                        {kundnr});
            // One update covers both halves, so a second match needs no further work.
            return;
        }
}

// The card names the town "ortsname"; the record's column is "ort".
void RequireMandatoryFields(ServerCall &c, qint64 kundnr)
{
    // Checks the stored record and not the sent values, so it must follow the writes. A field the
    // client did not send is checked too, and an edit can be refused over a field that was empty
    // before.
    for (const auto &row : c.Db().Query("SELECT fieldname FROM kunde_pflichtfelder")) {
        const QString field = row[0].toString();
        const QString column = field == QLatin1String("ortsname") ? QStringLiteral("ort") : field;
        const EditableField *f = Editable(column);
        // A configured name that is not a writable column is skipped, as the user could not fill
        // it through these calls.
        if (!f)
            continue;
        const std::optional<QVariant> v = Stored(c, kundnr, *f);
        // Only empty text fails. A number column holding 0 reads as "0" and passes, while a null
        // discount list reads as empty and is refused.
        if (v && v->toString().trimmed().isEmpty())
            // A plain refusal: the record shows the user which field to fill, not an error of
            // the program.
            throw Support::Refusal(
                    QStringLiteral("Das Pflichtfeld \"%1\" ist nicht ausgefüllt.").arg(field));
    }
}

// Replaces the customer's price list per branch by the rows that name a list.
void WriteBranchPriceLists(ServerCall &c, qint64 kundnr, const QByteArray &json)
{
    // No table sent means the lists stay as they are, and so does a table without rows below. To
    // remove all lists, a client sends rows whose listennr is null or 0.
    if (json.isEmpty() || json == "null")
        return;
    const Support::SentTable t = Support::ReadSentTable(json, "_filialepreislisten");
    if (t.rows == 0)
        return;
    t.Require({"filiale", "listennr"});
    // From here the sent rows are the complete new state: a branch that had a list and is not
    // among them loses it. The check below may throw after this delete, so callers run the whole
    // method in a transaction.
    c.Db().Exec("DELETE FROM kunde_filialpreislisten WHERE kundnr = ?", {kundnr});
    for (qsizetype i = 0; i < t.rows; ++i) {
        // Such a row leaves the branch without an entry, and FilialePreisliste then shows the
        // branch's own list for it.
        const QJsonValue liste = t.At("listennr", i);
        if (liste.isNull() || liste.toInt() <= 0)
            continue;
        const int filiale = t.At("filiale", i).toInt();
        // Both numbers are looked up first, so an unknown one is named in the message.
        if (!c.Db().QueryOne("SELECT 1 FROM filialen WHERE filiale = ?", {filiale})
            || !c.Db().QueryOne("SELECT 1 FROM preislisten WHERE listennr = ?", {liste.toInt()}))
            throw ServerError(500, QStringLiteral("Unbekannte Filiale %1 oder Preisliste %2")
                                           .arg(filiale)
                                           .arg(liste.toInt()));
        c.Db().Exec("INSERT OR REPLACE INTO kunde_filialpreislisten (kundnr, filiale, listennr) "
                    "VALUES (?, ?, ?)",
                    {kundnr, filiale, liste.toInt()});
    }
}

// Shared by both create calls, which each run it in a transaction. It adds a blank row and then
// fills it with the same steps an edit uses, so a refusal over a mandatory field comes when the
// row already exists and has to be undone with it.
qint64 CreateKunde(ServerCall &c, const FieldValues &values)
{
    // The result of Exec is taken as the new customer number. The creation date is set here
    // because it is not among the writable fields.
    const qint64 kundnr = c.Db().Exec(
            "INSERT INTO suchkunden (name, vorname, strasse, plz, ort, ortnr, anlagedatum) "
            "VALUES ('', '', '', '', '', 0, ?)",
            {KundeSupport::Now()});
    for (const auto &[f, v] : values)
        WriteField(c, kundnr, *f, v);
    // The order matters: the street needs the halves written above, and the mandatory check below
    // needs the composed street.
    ComposeStreet(c, kundnr, values);
    RequireMandatoryFields(c, kundnr);
    return kundnr;
}

void KundeAnlagenDS(ServerCall &c)
{
    RequireKundenRecht(c);
    // The record is read and checked before the transaction begins, so a malformed one is refused
    // without a database change.
    const FieldValues values
            = EditableValues(c, Support::ReadSentTable(c.Json("_ds"), "_ds"), "_ds");
    qint64 kundnr = 0;
    // Customer and price lists belong to one transaction, so an unknown branch or list fails the
    // creation as a whole.
    InTransaction(c.Db(), [&] {
        kundnr = CreateKunde(c, values);
        WriteBranchPriceLists(c, kundnr, c.Json("_filialepreislisten"));
    });
    // Set after the transaction has ended, so a number is returned only for a customer that was
    // really created.
    c.Set("", kundnr);
}

// The variant with plain text parameters. It builds the same value list as the record form and so
// goes through the same creation and mandatory check.
void KundeAnlagen(ServerCall &c)
{
    RequireKundenRecht(c);
    // Pairs of input name and column; they differ for telefon (telefon1) and mobil (mobiltel).
    // Each column must exist in kEditable, because the pointer returned by Editable is used
    // untested.
    const std::pair<const char *, const char *> inputs[]
            = {{"vorname", "vorname"},  {"name", "name"},      {"strasse", "strasse"},
               {"ort", "ort"},          {"plz", "plz"},        {"land", "land"},
               {"telefon", "telefon1"}, {"mobil", "mobiltel"}, {"email", "email"}};
    FieldValues values;
    for (const auto &[input, column] : inputs)
        values.emplace_back(Editable(QLatin1String(column)), c.Text(input).trimmed());
    qint64 kundnr = 0;
    InTransaction(c.Db(), [&] { kundnr = CreateKunde(c, values); });
    c.Set("", kundnr);
}

// Writes the fields the card changed. A changed field whose stored value is no longer the one
// the card loaded means someone else changed the customer meanwhile: the save is refused rather
// than overwriting that change.
void KundeEditierenDS(ServerCall &c)
{
    RequireKundenRecht(c);
    const qint64 kundnr = c.Int("kundnr");
    const Support::SentTable oldds = Support::ReadSentTable(c.Json("_oldds"), "_oldds");
    const FieldValues values
            = EditableValues(c, Support::ReadSentTable(c.Json("_newds"), "_newds"), "_newds");
    // The old record is read by hand and not through EditableValues, so its row count needs its
    // own check before row 0 is used.
    if (oldds.rows != 1)
        throw ServerError(500, QStringLiteral("Der Datensatz _oldds muss genau eine Zeile haben"));
    InTransaction(c.Db(), [&] {
        // Inside the transaction, so that the existence check, the comparison and the writes see
        // the same state. It also ensures that Stored has a value to dereference below.
        RequireKunde(c, kundnr);
        FieldValues changed;
        for (const auto &[f, v] : values) {
            const QString name = QLatin1String(f->name);
            // A column missing from the old record takes the new value as its old one, so it
            // counts as unchanged and is not written: without the loaded value a conflict could
            // not be noticed.
            const QVariant old = oldds.Has(name) ? ValueOf(*f, oldds.At(name, 0)) : v;
            if (SameValue(*f, old, v))
                continue;
            // Example: the card loaded plz 10115 and sends 10117. If 10115 is still stored, the
            // change is taken; if someone has stored 10119 meanwhile, the save is refused. Fields
            // the card left alone are not compared, so two users may change different fields of
            // one customer.
            if (!SameValue(*f, *Stored(c, kundnr, *f), old))
                throw ServerError(500, QStringLiteral("Der Kunde wurde inzwischen geändert."));
            changed.emplace_back(f, v);
        }
        // Writing starts only after every field has passed the comparison.
        for (const auto &[f, v] : changed)
            WriteField(c, kundnr, *f, v);
        // Gets the changed fields only, so a street that was stored whole is not recomposed when
        // neither half was touched.
        ComposeStreet(c, kundnr, changed);
        RequireMandatoryFields(c, kundnr);
        WriteBranchPriceLists(c, kundnr, c.Json("_filialepreislisten"));
    });
}

// opsummenichtfinanz: the open amount of the customer's invoices (nothing here is financed).
constexpr const char *kKundstammSelect
        = "SELECT k.kundnr, k.name, k.vorname, k.firma, a.anrede, a.briefanrede AS branrede, "
          "k.anredenr, k.titel, k.zusatz, k.zusatz2, k.strasse, k.strassenname, k.hausnummer, "
          "k.plz, k.ort, k.ortsteil, k.ortnr, k.land, k.telefon1, k.telefon2, k.mobiltel, k.fax, "
          "k.email, k.skype, k.postfach, k.zahlbed, k.faktart, k.kredit_limit, k.rabattlistenr, "
          "k.info, k.rechnungsversand, k.liefersperre2, k.rang, k.anlagedatum, "
          "?2 AS opsummenichtfinanz "
          "FROM suchkunden k LEFT JOIN anreden a ON a.nr = k.anredenr WHERE k.kundnr = ?1";

// Returns the master record as a one-row table plus the customer's own pictures.
void Kundstamm(ServerCall &c)
{
    const qint64 kundnr = c.Int("kundnr");
    // The declared columns and the select list are in the same order and must stay so: a column
    // added to one needs the same place in the other. The second bound value is the open amount,
    // which the query passes through as its last column.
    SetRows(c, "info",
            {{"kundnr", Int},
             {"name", Text},
             {"vorname", Text},
             {"firma", Text},
             {"anrede", Text},
             {"branrede", Text},
             {"anredenr", Int},
             {"titel", Text},
             {"zusatz", Text},
             {"zusatz2", Text},
             {"strasse", Text},
             {"strassenname", Text},
             {"hausnummer", Text},
             {"plz", Text},
             {"ort", Text},
             {"ortsteil", Text},
             {"ortnr", Int},
             {"land", Text},
             {"telefon1", Text},
             {"telefon2", Text},
             {"mobiltel", Text},
             {"fax", Text},
             {"email", Text},
             {"skype", Text},
             {"postfach", Text},
             {"zahlbed", Int},
             {"faktart", Int},
             {"kredit_limit", Float},
             {"rabattlistenr", Int},
             {"info", Text},
             {"rechnungsversand", Int},
             {"liefersperre2", Int},
             {"rang", Int},
             {"anlagedatum", DateTime},
             {"opsummenichtfinanz", Float}},
            kKundstammSelect, {kundnr, KundeSupport::OpenAmount(c, kundnr)});
    c.Set("images_ds", KundeSupport::ImagesPacket(c, kundnr, 0));
}

QString HtmlEscaped(const QString &text)
{
    // Escaping comes first; the other way round, the inserted break tags would be escaped too and
    // show up as text.
    return text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// Null for an unknown customer.
void KundeInfo(ServerCall &c)
{
    const qint64 kundnr = c.Int("id");
    const auto k = c.Db().QueryOne(
            "SELECT kundnr, rang, rechnungsversand, name, vorname, strasse, ort, plz, land, "
            "telefon1, mobiltel, email, skype, info FROM suchkunden WHERE kundnr = ?",
            {kundnr});
    if (!k) {
        c.SetJson("", "null");
        return;
    }
    // One builder serves the whole answer. Inner objects are finished first and their bytes are
    // then placed in the outer object.
    ContractOut out;
    const auto str = [&](int i) {
        return ContractOut::Str(k->at(i).toString());
    };
    std::vector<QByteArray> partners;
    // The position of each selected column is used below, so the order of the select list is part
    // of the code. The coalesce gives a contact without a known salutation an empty text.
    for (const auto &a :
         c.Db().Query("SELECT p.ansprechnr, coalesce(r.anrede, ''), p.name, p.vorname, p.email, "
                      "p.telefon, p.funktion, p.mobiltel, p.skype FROM ansprechpartner p LEFT JOIN "
                      "anreden r ON r.nr = p.anrede WHERE p.kundnr = ? ORDER BY p.ansprechnr",
                      {kundnr})) {
        std::vector<QByteArray> images;
        // One query per contact, with the contact number as anspnr; pictures of the customer
        // itself are not included.
        for (const auto &img : c.Db().Query("SELECT bildnr FROM kunde_bilder WHERE kundnr = ? "
                                            "AND anspnr = ? ORDER BY bildnr",
                                            {kundnr, a[0]}))
            images.push_back(ContractOut::Str(img[0].toString()));
        const auto s = [&](int i) {
            return ContractOut::Str(a[i].toString());
        };
        partners.push_back(
                out.Object("KundeDSSharedU.TKundAnsprech",
                           {{"Ansprechnr", QByteArray::number(a[0].toInt())},
                            {"Anrede", s(1)},
                            {"Name", s(2)},
                            {"Vorname", s(3)},
                            {"Email", s(4)},
                            {"Telefon", s(5)},
                            {"Funktion", s(6)},
                            {"Handy", s(7)},
                            {"Skype", s(8)},
                            {"Images", out.Values("BaseDSSharedU.TStringArray", images)}}));
    }
    std::vector<QByteArray> orders;
    // Four columns feed the eight members: geraet goes to Geraeteart, fehler to Fehlerangabe and
    // status to Bemerkung. The members with no source here are sent as empty text so that the
    // object keeps its full shape.
    for (const auto &w : c.Db().Query("SELECT auftragnr, geraet, fehler, status FROM "
                                      "kunde_werkstatt WHERE kundnr = ? ORDER BY auftragnr",
                                      {kundnr}))
        orders.push_back(out.Object("KundeDSSharedU.TWerkstatt",
                                    {{"Repnr", QByteArray::number(w[0].toInt())},
                                     {"Techniker", ContractOut::Str(QString())},
                                     {"Fehlerangabe", ContractOut::Str(w[2].toString())},
                                     {"Bemerkung", ContractOut::Str(w[3].toString())},
                                     {"KostengrenzeStr", ContractOut::Str(QString())},
                                     {"Geraeteart", ContractOut::Str(w[1].toString())},
                                     {"Fabrikat", ContractOut::Str(QString())},
                                     {"Artbez", ContractOut::Str(QString())}}));
    // The rank is also sent as a percentage: rank 1 gives 100, rank 2 gives 80 and rank 6 gives 0.
    // Zero or below means no rank and also gives 0. The turnover is sent as German text, so 1234.5
    // becomes "1.234,50".
    const int rang = k->at(1).toInt();
    c.SetJson(
            "",
            out.Object(
                    "KundeDSSharedU.TKundeInfo",
                    {{"nr", QByteArray::number(k->at(0).toLongLong())},
                     {"rang", QByteArray::number(rang)},
                     {"rechnungsversand", QByteArray::number(k->at(2).toInt())},
                     {"Name", str(3)},
                     {"vorname", str(4)},
                     {"strasse", str(5)},
                     {"ort", str(6)},
                     {"plz", str(7)},
                     {"land", str(8)},
                     {"telefon", str(9)},
                     {"mobil", str(10)},
                     {"email", str(11)},
                     {"skype", str(12)},
                     {"BruttoumsatzStr",
                      ContractOut::Str(
                              QLocale(QLocale::German, QLocale::Germany)
                                      .toString(Sales::SumsOfCustomer(c.Db(), int(kundnr)).umsatz,
                                                'f', 2))},
                     {"infohtml", ContractOut::Str(HtmlEscaped(k->at(13).toString()))},
                     {"rangProz", ContractOut::Num(rang > 0 ? 100.0 - (rang - 1) * 20.0 : 0)},
                     {"AnsprechPartners",
                      out.Values("BaseDSSharedU.TRObjArray<KundeDSSharedU.TKundAnsprech>",
                                 partners)},
                     {"Werkstatts",
                      out.Values("BaseDSSharedU.TRObjArray<KundeDSSharedU.TWerkstatt>", orders)}}));
}

// ---- settings and lists -------------------------------------------------------------------

void Anreden(ServerCall &c)
{
    SetRows(c, "", {{"nr", Int}, {"anrede", Text}}, "SELECT nr, anrede FROM anreden ORDER BY nr");
}

void KundstammPflichtfelder(ServerCall &c)
{
    SetRows(c, "", {{"fieldname", Text}},
            "SELECT fieldname FROM kunde_pflichtfelder ORDER BY fieldname");
}

void IsDravinekKundenProgram(ServerCall &c)
{
    // Without a settings row the answer is false.
    const auto row = c.Db().QueryOne("SELECT kundenprogramm FROM kunde_einstellungen");
    c.Set("", row && row->at(0).toBool());
}

void Rabattliste(ServerCall &c)
{
    SetRows(c, "", {{"rabattlistenr", Int}, {"bez", Text}, {"rabatt", Float}},
            "SELECT rabattlistenr, bez, rabatt FROM rabattlisten ORDER BY rabattlistenr");
}

void Preisliste(ServerCall &c)
{
    SetRows(c, "", {{"listennr", Int}, {"name", Text}},
            "SELECT listennr, name FROM preislisten ORDER BY listennr");
}

// Every branch with the customer's list there; a null customer (a card without a number yet)
// gets the branches' own lists.
void FilialePreisliste(ServerCall &c)
{
    // The parameter is registered as Json and not as Int, so that a null can reach this point.
    const std::optional<int> kundnr = Support::NullableInt(c, "kundnr");
    // With a null customer the join condition is never true in SQL, so each branch falls back to
    // defpreisliste. The same happens for a customer without an entry for the branch. The columns
    // are taken by position, as the third and fourth have no names.
    SetRows(c, "", {{"filiale", Int}, {"bez", Text}, {"kundnr", Int}, {"listennr", Int}},
            "SELECT f.filiale, f.bez, ?1, coalesce(p.listennr, f.defpreisliste) FROM filialen f "
            "LEFT JOIN kunde_filialpreislisten p ON p.filiale = f.filiale AND p.kundnr = ?1 "
            "ORDER BY f.filiale",
            {kundnr ? QVariant(*kundnr) : QVariant()});
}

// Street-directory entries near the given address: same country, same postcode or town, a
// street that starts like the given one (all streets when none is given) and, when a house
// number is given, one within the street's numbers.
void VarifiedAdressen(ServerCall &c)
{
    // The text becomes part of a LIKE pattern, so its own wildcards are escaped. The backslash has
    // to come first, or those added for % and _ would be doubled.
    QString street = c.Text("strasse").trimmed();
    street.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // The leading digits serve for the range test: "12a" gives 12. Text that does not start with a
    // digit gives 0, which switches the test off. The number is returned in the answer as typed,
    // not cut.
    const QString hausnummer = c.Text("hausnummer").trimmed();
    const int number
            = QString(hausnummer).remove(QRegularExpression(QStringLiteral("\\D.*$"))).toInt();
    // The first four characters decide: "Hauptstraße" searches for streets starting with "Haup",
    // so different spellings of the ending still match. An empty street leaves just the wildcard.
    // At most 20 rows come back.
    SetRows(c, "",
            {{"strasse", Text},
             {"hausnummer", Text},
             {"plz", Text},
             {"ortsteil", Text},
             {"ort", Text},
             {"land", Text}},
            "SELECT strasse, ?6, plz, ortsteil, ort, land FROM strassenverzeichnis "
            "WHERE land = upper(?1) AND (plz = ?2 OR ort = ?3 COLLATE NOCASE) "
            "AND strasse LIKE substr(?4, 1, 4) || '%' ESCAPE '\\' "
            "AND (?5 = 0 OR ?5 BETWEEN von AND bis) ORDER BY plz, strasse LIMIT 20",
            {c.Text("land").trimmed(), c.Text("plz").trimmed(), c.Text("ort").trimmed(), street,
             number, hausnummer});
}

// ---- direct-marketing consents -----------------------------------------------------------

constexpr const char *kFlagMembers[] = {"Post",
                                        "Telefon",
                                        "Fax",
                                        "Email",
                                        "SMS",
                                        "Speichern",
                                        "Geburtstag",
                                        "Kooperation",
                                        "KundenProgramActive",
                                        "CampaignPlusAktiv",
                                        "DigitalerKunde"};

void RequireFirma(ServerCall &c, qint64 firma)
{
    if (!c.Db().QueryOne("SELECT 1 FROM firmen WHERE firma = ?", {firma}))
        throw ServerError(500, QStringLiteral("Firma %1 existiert nicht").arg(firma));
}

// A null date is sent as value 0 with fisnull true, so a reader has to look at the flag before the
// value.
QByteArray NullableDate(ContractOut &out, const QVariant &v)
{
    return out.Object("BaseDSSharedU.TNullableDateTime",
                      {{"fvalue", ContractOut::Num(v.isNull() ? 0 : v.toDouble())},
                       {"fisnull", ContractOut::Boolean(v.isNull())}});
}

void DirektmarketingGet(ServerCall &c)
{
    const qint64 kundnr = c.Int("KundNr"), firma = c.Int("FirmenNr");
    RequireKunde(c, kundnr);
    RequireFirma(c, firma);
    // The order of this list is relied on below: 3 to 13 are the flags in the order of
    // kFlagMembers, 14 and 15 the texts, 16 to 18 the dates.
    const auto row = c.Db().QueryOne(
            "SELECT rechnungsversand, kundendatumchangetyp, newsletter, post, telefon, fax, "
            "email, sms, speichern, geburtstag, kooperation, kundenprogramactive, "
            "campaignplusaktiv, digitalerkunde, signature, geburtstagstr, "
            "kundenprogramchangedatum, agreedisagreedatum, waitdatum FROM kunde_direktmarketing "
            "WHERE kundnr = ? AND firmennr = ?",
            {kundnr, firma});
    // Without a stored row every value is a null QVariant, which converts to 0, false, empty text
    // or a null date. A customer who was never asked therefore gets a complete object and not an
    // error.
    const auto v = [&](int i) {
        return row ? row->at(i) : QVariant();
    };
    ContractOut out;
    std::vector<ContractOut::Member> members{
            {"KundNr", QByteArray::number(kundnr)},
            {"FirmenNr", QByteArray::number(firma)},
            {"Rechnungsversand", QByteArray::number(v(0).toInt())},
            {"KundenDatumChangeTyp", QByteArray::number(v(1).toInt())},
            {"Newsletter", QByteArray::number(v(2).toInt())}};
    // Eleven flags, one for each entry of kFlagMembers; a new entry needs its column at the same
    // place in the select and in the insert of DirektmarketingSet.
    for (int i = 0; i < 11; ++i)
        members.emplace_back(kFlagMembers[i], ContractOut::Boolean(v(3 + i).toBool()));
    members.emplace_back("Signature", ContractOut::Str(v(14).toString()));
    members.emplace_back("GeburtstagStr", ContractOut::Str(v(15).toString()));
    members.emplace_back("KundenProgramChangeDatum", NullableDate(out, v(16)));
    members.emplace_back("AgreeDisagreedatum", NullableDate(out, v(17)));
    members.emplace_back("WaitDatum", NullableDate(out, v(18)));
    c.SetJson("", out.Object("KundeDSSharedU.TKundenDirektmarketing", members));
}

// A channel whose global option (82 to 89) is not 1 is closed: its answer stays as stored (no
// for a customer never asked). Only the loyalty programme, whose membership allows every channel
// together, may set a closed channel.
void RequireOpenChannels(ServerCall &c, qint64 kundnr, qint64 firma, const QJsonObject &d)
{
    // In the order of the options 82 to 89.
    static const char *const kMembers[]
            = {"Post", "Telefon", "Fax", "Email", "SMS", "Geburtstag", "Speichern", "Kooperation"};
    // Selected in the order of kMembers, where Geburtstag comes before Speichern, unlike in
    // kFlagMembers. Index 5 is thus option 87 and column geburtstag together.
    const auto stored = c.Db().QueryOne(
            "SELECT post, telefon, fax, email, sms, geburtstag, speichern, kooperation FROM "
            "kunde_direktmarketing WHERE kundnr = ? AND firmennr = ?",
            {kundnr, firma});
    const bool programme = d.value(QStringLiteral("KundenProgramActive")).toBool();
    for (int i = 0; i < int(std::size(kMembers)); ++i) {
        const auto option
                = c.Db().QueryOne("SELECT wert FROM globale_optionen WHERE key = ?", {82 + i});
        // Only a stored 1 opens the channel; a missing option counts as closed.
        if (option && option->at(0).toInt() == 1)
            continue;
        const bool was = stored && stored->at(i).toBool();
        const bool wanted = d.value(QLatin1String(kMembers[i])).toBool();
        // For a closed channel an unchanged answer passes, so a card can send back what it loaded.
        // With the programme active a change from no to yes passes as well, but a change from yes
        // to no is refused in both cases.
        if (wanted != was && !(programme && wanted))
            throw ServerError(500, QStringLiteral("Der Kanal \"%1\" ist nicht freigegeben.")
                                           .arg(QLatin1String(kMembers[i])));
    }
}

// The consents are those of the customer and firm in the address; the numbers inside the
// object are not trusted to pick another record.
void DirektmarketingSet(ServerCall &c)
{
    RequireKundenRecht(c);
    const qint64 kundnr = c.Int("KundNr"), firma = c.Int("FirmenNr");
    RequireKunde(c, kundnr);
    RequireFirma(c, firma);
    // The object has to be complete: the row is replaced as a whole below, so a flag left out is
    // stored as no and a text left out as empty.
    const QJsonObject d = Fields(c, "Data");
    if (d.isEmpty())
        throw ServerError(500, QStringLiteral("Keine Einwilligung übergeben"));
    // Has to run before the row is replaced, because it compares the wishes with the stored
    // answers.
    RequireOpenChannels(c, kundnr, firma, d);
    // The membership's change, the confirmed subscription and its waiting date are the
    // server's: a client sends wishes, so what it does not know stays as stored.
    const auto was = c.Db().QueryOne(
            "SELECT kundenprogramactive, kundendatumchangetyp, kundenprogramchangedatum, "
            "campaignplusaktiv, waitdatum FROM kunde_direktmarketing WHERE kundnr = ? AND "
            "firmennr = ?",
            {kundnr, firma});
    const bool programme = d.value(QStringLiteral("KundenProgramActive")).toBool();
    const int newsletter = d.value(QStringLiteral("Newsletter")).toInt();
    QVariant changeTyp = was ? was->at(1) : QVariant(0);
    QVariant changeDatum = was ? was->at(2) : QVariant();
    // Type and date change only when the membership flips: joining gives 4, leaving 3. A first
    // record without membership is no flip and keeps type 0 and no date.
    if ((was ? was->at(0).toBool() : false) != programme) {
        changeTyp = programme ? 4 : 3;
        changeDatum = KundeSupport::Now();
    }
    // Starts from the stored state; the value the client sends for CampaignPlusAktiv is not used.
    bool campaign = was && was->at(3).toBool();
    QVariant waitDatum = was ? was->at(4) : QVariant();
    // Newsletter 1 clears confirmation and waiting date. With 2, a customer already confirmed
    // keeps both as stored, and one not confirmed starts waiting now, even if an earlier date was
    // stored. Other values leave both untouched.
    if (newsletter == 1) {
        campaign = false;
        waitDatum = QVariant();
    } else if (newsletter == 2 && !campaign) {
        // Asked (again): the confirmation is awaited from now on.
        waitDatum = KundeSupport::Now();
    }
    // The values are bound by position and must follow the column list of the insert: five here,
    // the eleven flags, two texts and three dates, 21 in all.
    std::vector<QVariant> binds{kundnr, firma, d.value(QStringLiteral("Rechnungsversand")).toInt(),
                                changeTyp, newsletter};
    for (const char *member : kFlagMembers)
        binds.emplace_back(QLatin1String(member) == QLatin1String("CampaignPlusAktiv")
                                   ? int(campaign)
                                   : int(d.value(QLatin1String(member)).toBool()));
    binds.emplace_back(d.value(QStringLiteral("Signature")).toString());
    binds.emplace_back(d.value(QStringLiteral("GeburtstagStr")).toString());
    // The date of the consent itself is renewed with each save. In the insert it stands before the
    // membership date, unlike in the select of DirektmarketingGet.
    binds.emplace_back(KundeSupport::Now());
    binds.emplace_back(changeDatum);
    binds.emplace_back(waitDatum);
    c.Db().Query("INSERT OR REPLACE INTO kunde_direktmarketing (kundnr, firmennr, "
                 "rechnungsversand, kundendatumchangetyp, newsletter, post, telefon, fax, email, "
                 "sms, speichern, geburtstag, kooperation, kundenprogramactive, "
                 "campaignplusaktiv, digitalerkunde, signature, geburtstagstr, "
                 "agreedisagreedatum, kundenprogramchangedatum, waitdatum) VALUES (?, ?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                 binds);
}

// Asked while no consent of the customer in the firm is recorded.
void AskDirektmarketing(ServerCall &c)
{
    const qint64 kundnr = c.Int("KundNr"), firma = c.Int("FirmenNr");
    RequireKunde(c, kundnr);
    c.Set("", !c.Db().QueryOne("SELECT 1 FROM kunde_direktmarketing WHERE kundnr = ? AND "
                               "firmennr = ?",
                               {kundnr, firma}));
}

// A one-page PDF of text lines in the standard Helvetica font, written by hand: the server has no
// GUI application, and Qt's PDF writer needs one for its fonts. Texts are Latin-1 (WinAnsi).
QByteArray TextPdf(const QStringList &lines)
{
    // Text starts at 50, 790 on a page 595 by 842 points and moves down 16 points per line, so
    // line n, counted from 0, sits at 790 - 16n. Nothing wraps or starts a new page, so callers
    // must keep their lines short and few.
    QByteArray content = "BT /F1 12 Tf 50 790 Td 16 TL\n";
    for (const QString &line : lines) {
        QByteArray text = line.toLatin1();
        // Brackets delimit a PDF string, so those in the text are escaped. The backslash goes
        // first, or the ones added for the brackets would be doubled.
        text.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += '(' + text + ") Tj T*\n";
    }
    content += "ET\n";
    // The position in this array is the object number, counted from 1, and the dictionaries refer
    // to each other by it: pages are 2, the page 3, the font 4 and the content 5. Reordering or
    // inserting an object means changing these references. The stream length is the exact byte
    // count of content.
    const QByteArray objects[] = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 "
            "R >> >> /Contents 5 0 R >>",
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content
                    + "endstream"};
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < std::size(objects); ++i) {
        // Taken before the object is appended, so it is the byte position where the object starts,
        // which the cross-reference table needs.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table has one entry more than there are objects, as entry 0 is the head of the free
    // list: five objects give a count of 6, and the trailer's Size is the same number.
    pdf += "xref\n0 " + QByteArray::number(qsizetype(offsets.size() + 1))
           + "\n0000000000 65535 f \n";
    // Each entry has to be exactly 20 bytes: ten digits padded with zeros, then ten more
    // characters including the blank before the newline. Readers compute an entry's place from
    // that width.
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets.size() + 1))
           + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The consent form: the customer's name and address and each channel's answer.
QByteArray ConsentPdf(ServerCall &c, qint64 kundnr, qint64 firma)
{
    // The row is used untested below, so callers check the customer with RequireKunde first.
    const auto k = c.Db().QueryOne(
            "SELECT vorname || ' ' || name, strasse, plz || ' ' || ort FROM suchkunden "
            "WHERE kundnr = ?",
            {kundnr});
    const auto firm = c.Db().QueryOne("SELECT bez FROM firmen WHERE firma = ?", {firma});
    const auto consent = c.Db().QueryOne(
            "SELECT post, telefon, fax, email, sms, speichern, geburtstag, kooperation FROM "
            "kunde_direktmarketing WHERE kundnr = ? AND firmennr = ?",
            {kundnr, firma});
    // Seven heading lines, empty ones serving as gaps. With the eight channel lines the form has
    // 15, the last at height 566, well within the page.
    QStringList lines{QStringLiteral("Einwilligung in Werbung und Datenspeicherung"),
                      firm ? firm->at(0).toString() : QString(),
                      QString(),
                      QStringLiteral("Kunde %1: %2").arg(kundnr).arg(k->at(0).toString()),
                      k->at(1).toString(),
                      k->at(2).toString(),
                      QString()};
    // Labels in the order of the columns selected above; only the printed wording differs from the
    // member names.
    const char *channels[] = {"Post", "Telefon",     "Fax",        "E-Mail",
                              "SMS",  "Speicherung", "Geburtstag", "Kooperation"};
    // Without a recorded consent each channel prints "nein", the same answer DirektmarketingGet
    // gives.
    for (int i = 0; i < 8; ++i)
        lines << QStringLiteral("%1: %2").arg(
                QLatin1String(channels[i]),
                consent && consent->at(i).toBool() ? QStringLiteral("ja") : QStringLiteral("nein"));
    return TextPdf(lines);
}

// Plain Base64, not compressed like the document prints.
void GetDirektmarketingPDFBase64(ServerCall &c)
{
    const qint64 kundnr = c.Int("KundNr"), firma = c.Int("FirmenNr");
    RequireKunde(c, kundnr);
    RequireFirma(c, firma);
    c.Set("filename", QStringLiteral("Einwilligung_%1.pdf").arg(kundnr));
    c.Set("", QString::fromLatin1(ConsentPdf(c, kundnr, firma).toBase64()));
}

// Returns the same form as GetDirektmarketingPDFBase64 but without a file name, and requires the
// right to change customers.
void PrintNewDirektmarketing(ServerCall &c)
{
    RequireKundenRecht(c);
    const qint64 kundnr = c.Int("KundNr"), firma = c.Int("FirmenNr");
    RequireKunde(c, kundnr);
    RequireFirma(c, firma);
    c.Set("", QString::fromLatin1(ConsentPdf(c, kundnr, firma).toBase64()));
}

} // namespace

// Adds the methods of this class to the registry, then lets KundeMethods2 add its own, so one call
// from outside registers both parts.
void RegisterKundeMethods(MethodRegistry &r)
{
    const char *cls = "TKundeMethodsDM";
    // Fills in what the entries share: the class name and access for any user. Right checks beyond
    // that are made by the handlers themselves.
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("KundeInfo", {{"id", In, Int}, {"", Ret, Json}}, KundeInfo);
    // Parameter names are the link to the handlers, which fetch inputs and store outputs by the
    // same strings; a name changed here must be changed there too. The entry with the empty name
    // is the return value.
    add("KundeAnlagen", {{"vorname", In, Text}, {"name", In, Text}, {"strasse", In, Text}, {"ort", In, Text}, {"plz", In, Text}, {"land", In, Text}, {"telefon", In, Text}, {"mobil", In, Text}, {"email", In, Text}, {"", Ret, Int}}, KundeAnlagen);
    add("KundeAnlagenDS", {{"_ds", In, Table}, {"_filialepreislisten", In, Table}, {"", Ret, Int}}, KundeAnlagenDS);
    add("KundeEditierenDS", {{"kundnr", In, Int}, {"_oldds", In, Table}, {"_newds", In, Table}, {"_filialepreislisten", In, Table}}, KundeEditierenDS);
    add("Kundstamm", {{"kundnr", In, Int}, {"info", Out, Table}, {"images_ds", Out, Text}}, Kundstamm);
    add("Anreden", {{"", Ret, Table}}, Anreden);
    add("KundstammPflichtfelder", {{"", Ret, Table}}, KundstammPflichtfelder);
    add("IsDravinekKundenProgram", {{"", Ret, Bool}}, IsDravinekKundenProgram);
    add("Rabattliste", {{"", Ret, Table}}, Rabattliste);
    add("Preisliste", {{"", Ret, Table}}, Preisliste);
    // Json instead of Int lets the client send null for a card that has no customer number yet.
    add("FilialePreisliste", {{"kundnr", In, Json}, {"", Ret, Table}}, FilialePreisliste);
    add("VarifiedAdressen", {{"land", In, Text}, {"plz", In, Text}, {"ort", In, Text}, {"ortsteil", In, Text}, {"strasse", In, Text}, {"hausnummer", In, Text}, {"", Ret, Table}}, VarifiedAdressen);
    add("DirektmarketingGet", {{"KundNr", In, Int}, {"FirmenNr", In, Int}, {"", Ret, Json}}, DirektmarketingGet);
    add("DirektmarketingSet", {{"KundNr", In, Int}, {"FirmenNr", In, Int}, {"Data", In, Json}}, DirektmarketingSet);
    add("AskDirektmarketing", {{"KundNr", In, Int}, {"FirmenNr", In, Int}, {"", Ret, Bool}}, AskDirektmarketing);
    add("GetDirektmarketingPDFBase64", {{"KundNr", In, Int}, {"FirmenNr", In, Int}, {"filename", Out, Text}, {"", Ret, Text}}, GetDirektmarketingPDFBase64);
    add("PrintNewDirektmarketing", {{"KundNr", In, Int}, {"FirmenNr", In, Int}, {"", Ret, Text}}, PrintNewDirektmarketing);
    // clang-format on
    KundeSupport::RegisterKundeMethods2(r);
}
