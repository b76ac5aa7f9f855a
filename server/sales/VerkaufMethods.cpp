// TVerkaufMethodsDM, the document road: pricing and totals of a document being written, saving
// with its number, the change and cancellation rights, loading a saved document, the kinds a
// user may write, minimum prices, subjects, the external number, terms of payment and payments.
// The read-only views and the PDF are in VerkaufViews.cpp and VerkaufPdf.cpp.

#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>

using namespace Decl;
using namespace Sales;

namespace {

// The totals family: what comes before the common list and what the member adds.
enum class Family { Plain, AddOne, AddMore, WantedTotal, PercentDiscount, AmountDiscount };

// Collects the pricing inputs that the totals methods have in common. A null customer or document
// discount stays unset instead of becoming 0. nettoauftrag is not read here; TotalsCall fills it
// in.
PricingInput PricingOf(ServerCall &c)
{
    PricingInput in;
    if (const auto k = NullableNumber(c.Json("kundnr"), "kundnr"))
        in.kundnr = int(*k);
    in.datum = c.DateTime("datum");
    in.belegrabatt = NullableNumber(c.Json("belegrabatt"), "belegrabatt");
    in.belegrabatttyp = int(c.Int("belegrabatttyp"));
    return in;
}

// Every discountable article position gets the same discount in percent.
void SetCommonDiscount(PositionList &list, double percent)
{
    // Text positions and those marked as not discountable are left alone; a position without the
    // mark counts as discountable. The new value replaces whatever line discount was there, and 0
    // percent is written as an explicit 0, not as null.
    for (Position &p : list.items)
        if (!p.text && p.fields.value(QStringLiteral("rabattfaehig")).toBool(true))
            p.fields[QStringLiteral("frabatt")] = QJsonObject{
                    {QStringLiteral("type"), QStringLiteral("BaseDSSharedU.TNullableDouble")},
                    {QStringLiteral("id"), 0},
                    {QStringLiteral("fields"), QJsonObject{{QStringLiteral("fvalue"), percent},
                                                           {QStringLiteral("fisnull"), false}}}};
}

// The discountable lines' value before any discount, and the other lines' value.
void Bases(const PricedDocument &d, double &discountable, double &rest)
{
    // Both results are reset first because the loop only adds to them.
    discountable = rest = 0;
    for (size_t k = 0; k < d.lines.size(); ++k) {
        // lineOf leads from a priced line back to its position, as the two lists need not run in
        // step.
        const Position &p = d.positions.items[d.lineOf[k]];
        // A discountable line is valued afresh from its price with no discount passed, because the
        // common discount will replace its own one. Two pieces at 50 per piece with 10 % off count
        // as 100 here, not 90. The other lines keep the value they were priced at.
        if (d.lines[k].rabattfaehig)
            discountable += LineValue(p.Menge(),
                                      p.fields.value(QStringLiteral("fpreis"))
                                              .toObject()
                                              .value(QStringLiteral("fields"))
                                              .toObject()
                                              .value(QStringLiteral("fvalue"))
                                              .toDouble(),
                                      std::nullopt,
                                      p.fields.value(QStringLiteral("preiseinheit")).toDouble());
        else
            rest += d.lines[k].value;
    }
}

// Ends a totals call whose percentage, sent or derived, is out of range. It does not return, so
// the caller can go on as if the percentage were valid.
[[noreturn]] void RefuseDiscount(double percent)
{
    throw ServerError(500, QStringLiteral("Der nötige Rabatt von %1 % liegt nicht zwischen 0 und "
                                          "100 %.")
                                   .arg(percent, 0, 'f', 2));
}

// The one body behind all the totals methods. It reads the list, merges new positions, prices the
// result and, for the three discount families, works out one common percentage, puts it on the
// lines and prices again. The outcome goes back in the outputs, and the body itself writes nothing
// to the database.
void TotalsCall(ServerCall &c, Family family)
{
    RequireUser(c);
    // The voucher parameter is spelled differently among the families. This choice must agree with
    // the one made in RegisterVerkaufMethods.
    const char *vouchers = family == Family::AddOne || family == Family::AddMore ? "gutscheinlist"
                                                                                 : "gutscheinList";
    // Coupons and vouchers are not part of this calculation, so a list that holds entries is
    // refused before any pricing instead of being left out of the totals.
    RefuseNonEmptyList(c.Json("couponList"), "Coupons");
    RefuseNonEmptyList(c.Json(vouchers), "Gutscheine");
    // A document being edited must exist, but its number takes no part in the pricing.
    if (const auto edit = NullableNumber(c.Json("editrechnr"), "editrechnr"))
        RequireDocument(c.Db(), int(*edit));

    PositionList list = ReadArtikelList(c.Json("artikellist"), "artikellist");
    std::vector<Position> added;
    bool group = false;
    // A null new article adds nothing, and the list is then priced as it came.
    if (family == Family::AddOne) {
        if (auto item = ReadArtikelItem(c.Json("artnew"), "artnew"))
            added.push_back(std::move(*item));
    } else if (family == Family::AddMore) {
        added = ReadNewPositions(c.Json("artlistnew"), "artlistnew");
        // Read in this branch alone, because the other families do not declare the parameter.
        group = c.Bool("artikelgruppieren");
    }
    // Merging comes before the first pricing so that the new positions count in the totals and in
    // the returned list.
    MergePositions(list, std::move(added), group);

    PricingInput in = PricingOf(c);
    // nettoauftrag travels both ways: the caller's value goes into the pricing, and the value
    // found in the priced document is returned at the end.
    in.nettoauftrag = int(c.Int("nettoauftrag"));
    const Session &s = c.GetSession();
    Database &db = c.Db();
    // The discount families need this first pricing as well, since it yields the lines, the totals
    // and the nettoauftrag from which the percentage is derived.
    PricedDocument d = Price(db, s, list, in);

    if (family == Family::PercentDiscount || family == Family::AmountDiscount
        || family == Family::WantedTotal) {
        // A common discount on every discountable line; the document discount stays as sent.
        double discountable = 0, rest = 0;
        Bases(d, discountable, rest);
        double percent = 0;
        if (family == Family::PercentDiscount) {
            percent = c.Float("prozrabatt");
        } else {
            // For a wanted total the discount is what must come off the undiscounted value: 200
            // discountable plus 50 other, with 230 wanted, gives 20. With nettoauftrag 2 the
            // wanted total is first scaled from gross to net: 119 wanted, at totals of 100 net and
            // 119 gross, counts as 100. A gross total of 0 is replaced by 1 to avoid dividing by
            // zero.
            const double amount
                    = family == Family::AmountDiscount
                              ? c.Float("sumrabatt")
                              : discountable + rest
                                        - (d.nettoauftrag == 2
                                                   ? c.Float("gesamtpreis") * d.totals.netto
                                                             / (d.totals.brutto ? d.totals.brutto
                                                                                : 1)
                                                   : c.Float("gesamtpreis"));
            // The amount is spread over the discountable value alone: 20 on 200 is 10 percent.
            // With nothing discountable, an amount of 0 passes as 0 percent, and any other gets
            // 101, chosen to fail the range check that follows.
            percent = discountable == 0 ? (amount == 0 ? 0 : 101) : amount / discountable * 100.0;
        }
        // The tiny margin lets rounding noise at 0 and 100 through. The test is written as a
        // negation so that NaN, for which both comparisons are false, is refused too.
        if (!(percent >= -1e-9 && percent <= 100 + 1e-9))
            RefuseDiscount(percent);
        // The discount goes into the unpriced list, and the document is then priced again from
        // that list, so the lines, totals and VAT in d all reflect it.
        SetCommonDiscount(list, percent);
        d = Price(db, s, list, in);
        // With nettoauftrag 1 the repriced document is taken further towards the exact wanted
        // amount. For other values the result of the common percentage stands.
        if (family == Family::WantedTotal && d.nettoauftrag == 1)
            ReachWantedTotal(db, s, list, in, d, c.Float("gesamtpreis"));
    }

    // Returns the positions of the priced document, not the list that went in.
    c.SetJson("resultartikellist", WriteArtikelList(d.positions));
    c.Set("netto", d.totals.netto);
    c.Set("brutto", d.totals.brutto);
    c.Set("rohertrag", d.totals.rohertrag);
    c.Set("db", d.totals.db);
    c.Set("aufschlag", d.totals.aufschlag);
    c.SetJson("vatlist", WriteVatList(d.totals.vat));
    c.Set("nettoauftrag", d.nettoauftrag);
}

// ---------------------------------------------------------------------------------------------

void GetVerkaufarten(ServerCall &c)
{
    RequireUser(c);
    Support::ContractOut out;
    std::vector<QByteArray> items;
    // The join limits the list to kinds for which the user has a row in verkauf_belegartrechte. A
    // user without such rows gets an empty list.
    for (const auto &row :
         c.Db().Query("SELECT v.belegart, v.bez FROM verkaufarten v JOIN verkauf_belegartrechte r "
                      "ON r.belegart = v.belegart WHERE r.usernr = ? ORDER BY v.belegart",
                      {c.GetSession().userNr}))
        items.push_back(out.Object("BaseDSSharedU.TIntegerKeyValue",
                                   {{"Key", QByteArray::number(row[0].toInt())},
                                    {"Value", Support::ContractOut::Str(row[1].toString())}}));
    c.SetJson("", out.Values("BaseDSSharedU.TIntegerKeyValueList", items));
}

// Answers whether the document may be changed and, if not, why. A refusal is an ordinary answer
// here, not an error.
void BelegEditierbar(ServerCall &c)
{
    RequireUser(c);
    const DocumentHeader doc = RequireDocument(c.Db(), int(c.Int("rechnr")));
    QString grund;
    // The user's right is tested first, so its message wins over any reason that lies in the
    // document.
    if (!HasRight(c.Db(), c.GetSession().userNr, "Aendern"))
        grund = QStringLiteral("Keine Berechtigung, Belege zu ändern.");
    else
        grund = WhyNotEditable(c.Db(), doc);
    c.Set("grund", grund);
    // The return value is derived from the reason, so the two cannot disagree: an empty reason
    // means editable.
    c.Set("", grund.isEmpty());
}

void GetMinPreis(ServerCall &c)
{
    RequireUser(c);
    const int artnr = int(c.Int("artnr"));
    // The left join keeps two cases apart: no row means that the article is unknown, a row with
    // NULL means that it has no minimum price.
    const auto row = c.Db().QueryOne(
            "SELECT m.minpreis FROM artikel a LEFT JOIN artikel_mindestpreise m ON m.artnr = "
            "a.artnr WHERE a.artnr = ?",
            {artnr});
    if (!row)
        throw ServerError(500, QStringLiteral("Artikel %1 nicht gefunden.").arg(artnr));
    // No minimum price is answered as null, so the client can tell it from a minimum of 0.
    c.SetJson("", WriteNullableDouble(row->at(0).isNull()
                                              ? std::nullopt
                                              : std::optional<double>(row->at(0).toDouble())));
}

// Returns true when the price lies below the minimum, with the text in err_msg. The user's right
// is reported separately and does not change that answer, so a user who holds it still gets true.
void TryMinPreisUnterschreitung(ServerCall &c)
{
    RequireUser(c);
    const auto item = ReadArtikelItem(c.Json("ai"), "ai");
    if (!item)
        throw ServerError(500, QStringLiteral("Keine Position angegeben."));
    const bool right = HasRight(c.Db(), c.GetSession().userNr, "Mindestpreis");
    c.Set("hasUserRight", right);
    const QString below = MinPriceUndercut(c.Db(), *item);
    c.Set("err_msg", below);
    c.Set("", !below.isEmpty());
}

void IsExtBelegNrRequired(ServerCall &c)
{
    RequireUser(c);
    // Relies on verkauf_einstellungen holding a row, since the result is used without a test. This
    // is the general switch; the table that follows carries the rules per document kind and
    // delivery kind.
    c.Set("AEingabeExterneBelegNr",
          c.Db().QueryOne("SELECT extbelegnr_abfragen FROM verkauf_einstellungen")->at(0).toBool());
    Support::SetRows(c, "", {{"belegartnr", Int}, {"lieferart", Int}, {"extbelegnrabfragen", Int}},
                     "SELECT belegartnr, lieferart, extbelegnrabfragen FROM extbelegnr_regeln "
                     "ORDER BY belegartnr, lieferart");
}

void UpdateExtBelegNr(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("RechNr"));
    // An UPDATE for an unknown number would change no row and report nothing, so the document is
    // required first.
    RequireDocument(c.Db(), rechnr);
    // Surrounding blanks are dropped, so an input of blanks alone stores an empty number.
    c.Db().Exec("UPDATE belege SET extbelegnr = ? WHERE rechnr = ?",
                {c.Text("NewExtBelegNr").trimmed(), rechnr});
}

void Betreffe(ServerCall &c)
{
    RequireUser(c);
    Support::SetRows(c, "", {{"nr", Int}, {"betrefftext", Text}},
                     "SELECT nr, betrefftext FROM betreffe ORDER BY nr");
}

void IsP4PVoraussetzung(ServerCall &c)
{
    RequireUser(c);
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    // True when at least one position's article is listed in artikel_registrierung and the
    // customer has neither e-mail, telephone nor mobile number. A document without a matching
    // customer counts as having no contact, and so does a contact field that is NULL, because NULL
    // <> '' is not true. The SELECT yields one row in every case, so the row needs no test.
    const auto row = c.Db().QueryOne(
            "SELECT EXISTS (SELECT 1 FROM belegpositionen p JOIN artikel_registrierung r ON "
            "r.artnr = p.artnr WHERE p.rechnr = ?1) AND NOT EXISTS (SELECT 1 FROM belege b JOIN "
            "verkauf_kunden k ON k.kundnr = b.kundnr WHERE b.rechnr = ?1 AND (k.email <> '' OR "
            "k.telefon <> '' OR k.mobiltel <> ''))",
            {rechnr});
    c.Set("", row->at(0).toBool());
}

// ---------------------------------------------------------------------------------------------
// Terms of payment and payments

void GetZahlbed(ServerCall &c)
{
    RequireUser(c);
    Database &db = c.Db();
    // The suggested term stays null with an empty name when no customer is given or when the
    // customer has no term on record.
    std::optional<int> autozbnr;
    QString autobez;
    if (const auto k = NullableNumber(c.Json("kundnr"), "kundnr")) {
        const auto row = db.QueryOne(
                "SELECT z.zbnr, z.kurztext FROM kunden_konditionen k JOIN zahlungsbedingungen z "
                "ON z.zbnr = k.zbnr WHERE k.kundnr = ?",
                {int(*k)});
        if (row) {
            autozbnr = row->at(0).toInt();
            autobez = row->at(1).toString();
        }
    }
    c.SetJson("autozbnr", WriteNullableInt(autozbnr));
    c.Set("autozbnrbez", autobez);
    // A settled sale is offered the cash terms only; any other document every term.
    const bool paid = c.Bool("isBezahlt");
    Support::ContractOut out;
    std::vector<QByteArray> items;
    // The flag is bound as 0 or 1. With 0 the first condition holds for every row; with 1 the
    // barzahlung column decides.
    for (const auto &row :
         db.Query("SELECT zbnr, kurztext FROM zahlungsbedingungen WHERE ?1 = 0 OR barzahlung = 1 "
                  "ORDER BY zbnr",
                  {paid ? 1 : 0}))
        items.push_back(out.Object("BaseDSSharedU.TIntegerKeyValue",
                                   {{"Key", QByteArray::number(row[0].toInt())},
                                    {"Value", Support::ContractOut::Str(row[1].toString())}}));
    c.SetJson("", out.Values("BaseDSSharedU.TIntegerKeyValueList", items));
}

// Gives the terms as a table, without the customer's suggestion and the cash filter of GetZahlbed.
// The two names differ, so take care which one a client calls.
void ZahlBed(ServerCall &c)
{
    RequireUser(c);
    Support::SetRows(c, "", {{"ZBNR", Int}, {"KURZTEXT", Text}},
                     "SELECT zbnr, kurztext FROM zahlungsbedingungen ORDER BY zbnr");
}

// Books one payment on a document and returns the amount still open. Account and amount are
// checked before the transaction starts; whatever depends on stored data is checked inside it.
void MakeDebZahlungMore(ServerCall &c)
{
    RequireUser(c);
    const auto konto = NullableNumber(c.Json("AKontoNr"), "AKontoNr");
    if (!konto)
        throw ServerError(500, QStringLiteral("Kein Zahlungskonto angegeben."));
    const double betrag = c.Float("aVal");
    // NaN must be stopped here, because the limit check further down would let it pass: a
    // comparison with NaN is false. Negative amounts are allowed.
    if (!std::isfinite(betrag) || betrag == 0)
        throw ServerError(500, QStringLiteral("Ungültiger Zahlbetrag."));
    const int rechnr = int(c.Int("aRechNr"));
    Database &db = c.Db();
    double open = 0;
    // The paid sum is read in the same transaction that writes the new one, so the limit check and
    // the update rest on the same figures, and the payment row belongs together with the
    // document's sum.
    InTransaction(db, [&] {
        const DocumentHeader doc = RequireDocument(db, rechnr);
        if (!db.QueryOne("SELECT 1 FROM zahlkonten WHERE kontonr = ?", {int(*konto)}))
            throw ServerError(500,
                              QStringLiteral("Zahlungskonto %1 nicht gefunden.").arg(int(*konto)));
        const double paid = RoundCents(doc.zahlsumme + betrag);
        // Absolute values let the limit serve documents with a negative total too: -50 may be paid
        // with -50. The half cent absorbs floating-point error. With a total of 100 and 60 paid,
        // another 50 makes 110 and is refused, and the message names 40,00 as open.
        if (std::fabs(paid) > std::fabs(doc.summe) + 0.005)
            throw ServerError(500,
                              QStringLiteral("Die Zahlung übersteigt den offenen Betrag von %1.")
                                      .arg(QString::number(doc.summe - doc.zahlsumme, 'f', 2)
                                                   .replace(QLatin1Char('.'), QLatin1Char(','))));
        // belegzahlungen records the single payment, while belege carries the running sum.
        db.Exec("INSERT INTO belegzahlungen (rechnr, kontonr, betrag, datum) VALUES (?, ?, ?, ?)",
                {rechnr, int(*konto), betrag, Now()});
        // The document counts as settled once total and paid sum differ by less than half a cent.
        // The signs count here, unlike in the limit check.
        db.Exec("UPDATE belege SET zahlsumme = ?, bezahlt = ? WHERE rechnr = ?",
                {paid, std::fabs(doc.summe - paid) < 0.005, rechnr});
        // With a total of 100, 60 already paid and 30 paid now, 10 is left.
        open = RoundCents(doc.summe - paid);
    });
    c.Set("", open);
}

} // namespace

// Registers the methods of this class, its own first and then those of the other sales files, all
// of which are reached through this one call.
void RegisterVerkaufMethods(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    // Builds the parameter list of one totals method in declared order: first the parameter
    // special to the family, then the common ones, then coupons and vouchers, with the additions
    // for AddMore in between and at the end. TotalsCall reads these names, so a change here needs
    // one there.
    auto totals = [&](const char *name, Family family) {
        std::vector<ServerParam> p;
        switch (family) {
        case Family::AddOne:
            p.push_back({"artnew", In, Json});
            break;
        case Family::AddMore:
            p.push_back({"artlistnew", In, Json});
            break;
        case Family::WantedTotal:
            p.push_back({"gesamtpreis", In, Float});
            break;
        case Family::PercentDiscount:
            p.push_back({"prozrabatt", In, Float});
            break;
        case Family::AmountDiscount:
            p.push_back({"sumrabatt", In, Float});
            break;
        case Family::Plain:
            break;
        }
        const bool more = family == Family::AddMore;
        // Tells which spelling of the voucher parameter to declare, by the same condition that
        // TotalsCall uses to read it.
        const bool lower = more || family == Family::AddOne;
        for (ServerParam q :
             std::initializer_list<ServerParam>{{"artikellist", In, Json},
                                                {"kundnr", In, Json},
                                                {"datum", In, DateTime},
                                                {"resultartikellist", Out, Json},
                                                {"netto", Out, Float},
                                                {"brutto", Out, Float},
                                                {"rohertrag", Out, Float},
                                                {"db", Out, Float},
                                                {"aufschlag", Out, Float},
                                                {"vatlist", Out, Json},
                                                {"nettoauftrag", ParamDir::InOut, Int},
                                                {"belegrabatt", In, Json},
                                                {"belegrabatttyp", In, Int},
                                                {"editrechnr", In, Json}})
            p.push_back(q);
        if (more)
            p.push_back({"aBelegrabattStr", In, Text});
        p.push_back({"couponList", In, Json});
        p.push_back({lower ? "gutscheinlist" : "gutscheinList", In, Json});
        if (more)
            p.push_back({"artikelgruppieren", In, Bool});
        // The family is captured by value because the handler outlives this function.
        r.Add({cls, name, std::move(p), Access::User, [family](ServerCall &c) {
                   TotalsCall(c, family);
               }});
    };
    totals("VerkaufSummen", Family::Plain);
    totals("VerkaufSummenAddArtikel", Family::AddOne);
    totals("VerkaufSummenAddMoreArtikel", Family::AddMore);
    // Shares its family with the method above, so both take the same parameters and give the same
    // result.
    totals("AutoVerkaufSummenAddMoreArtikel", Family::AddMore);
    totals("GesamtpreisAendern", Family::WantedTotal);
    totals("GesamtProzRabattAendern", Family::PercentDiscount);
    totals("GesamtSumRabattAendern", Family::AmountDiscount);

    // SaveCashLine looks up BelegAnlegen when it is called, not during registration, so for that
    // link the order of these register calls does not matter.
    RegisterVerkaufSave(r);
    r.Add({cls,
           "BelegEditierbar",
           {{"rechnr", In, Int}, {"grund", Out, Text}, {"", Ret, Bool}},
           Access::User,
           BelegEditierbar});
    r.Add({cls, "GetVerkaufarten", {{"", Ret, Json}}, Access::User, GetVerkaufarten});
    r.Add({cls,
           "GetMinPreis",
           {{"artnr", In, Int},
            {"ekpreis", In, Float},
            {"menge", In, Float},
            {"datum", In, DateTime},
            {"kundnr", In, Json},
            {"", Ret, Json}},
           Access::User,
           GetMinPreis});
    r.Add({cls,
           "TryMinPreisUnterschreitung",
           {{"ai", In, Json},
            {"datum", In, DateTime},
            {"kundnr", In, Json},
            {"err_msg", Out, Text},
            {"hasUserRight", Out, Bool},
            {"", Ret, Bool}},
           Access::User,
           TryMinPreisUnterschreitung});
    r.Add({cls,
           "IsExtBelegNrRequired",
           {{"AEingabeExterneBelegNr", Out, Bool}, {"", Ret, Table}},
           Access::User,
           IsExtBelegNrRequired});
    r.Add({cls,
           "UpdateExtBelegNr",
           {{"RechNr", In, Int}, {"NewExtBelegNr", In, Text}},
           Access::User,
           UpdateExtBelegNr});
    r.Add({cls, "Betreffe", {{"", Ret, Table}}, Access::User, Betreffe});
    r.Add({cls,
           "IsP4PVoraussetzung",
           {{"rechnr", In, Int}, {"", Ret, Bool}},
           Access::User,
           IsP4PVoraussetzung});
    r.Add({cls,
           "GetZahlbed",
           {{"kundnr", In, Json},
            {"belegart", In, Int},
            {"positiv", In, Bool},
            {"isausliefer", In, Bool},
            {"autozbnr", Out, Json},
            {"autozbnrbez", Out, Text},
            {"isBezahlt", In, Bool},
            {"", Ret, Json}},
           Access::User,
           GetZahlbed});
    r.Add({cls, "ZahlBed", {{"", Ret, Table}}, Access::User, ZahlBed});
    // The return value is the amount still open after the payment, not the amount paid.
    r.Add({cls,
           "MakeDebZahlungMore",
           {{"AKontoNr", In, Json}, {"aRechNr", In, Int}, {"aVal", In, Float}, {"", Ret, Float}},
           Access::User,
           MakeDebZahlungMore});
    RegisterVerkaufViews(r);
    RegisterVerkaufPdf(r);
    RegisterVerkaufKasse(r);
    RegisterVerkaufLieferung(r);
    RegisterVerkaufDienste(r);
    RegisterVerkaufVertraege(r);
}
