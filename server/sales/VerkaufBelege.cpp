// TVerkaufMethodsDM: saving a document (new or changed, with its number), cancelling one and
// loading one for the editor. A save prices the document again, never trusting the totals the
// client shows, and runs with its numbering in one write transaction.

#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"
#include "sales/VertragPositionen.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

using namespace Decl;
using namespace Sales;

namespace {

// Formats an amount for the German messages, with two decimals, a comma and no thousands
// separator: 1234.5 becomes "1234,50".
QString Money(double value)
{
    return QString::number(value, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The delivery kind as the analyses count it from the position's TVerkaufLieferArt.
int AnalyticsDelivery(int liefertyp)
{
    // Any ordinal without a case of its own lands in the default, among them kLieferAuslieferung
    // (2), which counts as 2.
    switch (liefertyp) {
    case 0: // take away
    case 1: // pick-up later
        return 1;
    case 4: // drop shipment
        return 3;
    default:
        return 2;
    }
}

double FieldNumber(const QJsonObject &fields, const char *name)
{
    // A member is either a plain number or a nullable wrapper such as {"fields": {"fvalue": 9.99,
    // "fisnull": false}}. A wrapper marked null and a missing member both read as 0, so a caller
    // that must tell "none" from zero can't use this.
    const QJsonValue v = fields.value(QLatin1String(name));
    if (v.isObject()) {
        const QJsonObject f = v.toObject().value(QStringLiteral("fields")).toObject();
        return f.value(QStringLiteral("fisnull")).toBool()
                       ? 0
                       : f.value(QStringLiteral("fvalue")).toDouble();
    }
    return v.toDouble();
}

std::optional<int> FieldNullableInt(const QJsonObject &fields, const char *name)
{
    // Reads the wrapped form alone, unlike FieldNumber: a plain number has no "fields" object and
    // comes back empty, as does a null. The caller then supplies its own default, which for a
    // position is the branch or warehouse of the save.
    const QJsonObject f = fields.value(QLatin1String(name))
                                  .toObject()
                                  .value(QStringLiteral("fields"))
                                  .toObject();
    if (f.isEmpty() || f.value(QStringLiteral("fisnull")).toBool())
        return std::nullopt;
    return f.value(QStringLiteral("fvalue")).toInt();
}

QStringList SelectedSerials(const QJsonObject &fields)
{
    // Each entry of sernrlist is a pair of serial number and selected flag: [["A1", true], ["A2",
    // false]] yields just A1. Entries of another length are passed over.
    QStringList out;
    for (const QJsonValue &pair : fields.value(QStringLiteral("sernrlist")).toArray()) {
        const QJsonArray a = pair.toArray();
        if (a.size() == 2 && a.at(1).toBool())
            out << a.at(0).toString();
    }
    return out;
}

// Stock goes out for the positions taken away with an invoice or delivery note.
bool TakesStock(int belegart)
{
    return belegart == kRechnung || belegart == kLieferschein;
}

void MoveStock(Database &db, int artnr, int filiale, int lager, double menge)
{
    // The quantity is signed: positive puts goods into the warehouse, negative takes them out. The
    // UPDATE changes rows that exist in bestand and creates none.
    db.Exec("UPDATE bestand SET menge = menge + ? WHERE artnr = ? AND filiale = ? AND lager = ?",
            {menge, artnr, filiale, lager});
}

// Puts back what a document's positions took out of stock.
void ReturnStock(Database &db, int rechnr)
{
    // Works from abgegangen, the quantity recorded when the position was saved, and from the
    // branch and warehouse of that row, so the goods go back where they came from. The rows keep
    // their abgegangen, so a second call would return the goods twice: an edit deletes the rows
    // afterwards, and a cancellation sets stornozu, which refuses the next one.
    for (const auto &row : db.Query("SELECT artnr, filiale, lager, abgegangen FROM belegpositionen "
                                    "WHERE rechnr = ? AND abgegangen <> 0",
                                    {rechnr}))
        MoveStock(db, row[0].toInt(), row[1].toInt(), row[2].toInt(), row[3].toDouble());
}

// Quantity per article of a document's positions (negated for a cancellation).
std::map<int, double> QuantitiesByArticle(const PositionList &positions, double sign = 1)
{
    // Positions of the same article are added up, because BookAgainstSource works per article and
    // not per position: 2 and 3 of one article become 5. Text positions have no article and are
    // left out.
    std::map<int, double> out;
    for (const Position &p : positions.items)
        if (!p.text)
            out[p.Artnr()] += sign * p.Menge();
    return out;
}

// TVerkaufTyp and TVerkaufLieferArt ordinals only the save looks at.
enum : int { kArtReservierung = 5, kArtGarantie = 6, kArtKulanz = 7, kArtBNAuftrag = 13 };
// NeedsSerials asks no serial numbers for invoice positions of these two kinds, and neither takes
// stock when it is saved, since that needs delivery kind 0.
enum : int { kLieferAbholung = 1, kLieferAuslieferung = 2 };

// The follow-up kinds a source document may be turned into: orders, reservations and BN orders
// into invoices, delivery notes, guarantee and goodwill documents; delivery notes into invoices,
// guarantee and goodwill documents.
bool MayFollow(int source, int follow)
{
    // The three kinds that book into ofrechmenge. A source kind without a branch below, such as a
    // quote or an invoice, has no follow-up at all.
    const bool billing = follow == kRechnung || follow == kArtGarantie || follow == kArtKulanz;
    if (source == kAuftrag || source == kArtReservierung || source == kArtBNAuftrag)
        return billing || follow == kLieferschein;
    if (source == kLieferschein)
        return billing;
    return false;
}

// The column of the source's positions a follow-up document books into: a delivery note counts
// what went out (geliefert), every billing kind what was invoiced (ofrechmenge).
const char *BookedColumn(int follow)
{
    // The result is put into the SQL text as it stands, since a column name can't be bound as a
    // parameter, so it has to stay one of these fixed names.
    return follow == kLieferschein ? "geliefert" : "ofrechmenge";
}

// Books a follow-up document's quantities against its source: each article's quantity fills that
// article's source positions in their order, and a negative quantity (a cancelled follow-up)
// releases them from the last. The source is then done (1) when every position is fully invoiced
// or delivered, partly done (2) when some position has anything invoiced or delivered, and open
// (0) otherwise.
void BookAgainstSource(Database &db, int source, int follow, std::map<int, double> quantities)
{
    // Booking and releasing must use the same column, so a cancellation passes the kind of the
    // cancelled follow-up here, not that of the source.
    const QByteArray column = BookedColumn(follow);
    const auto rows = db.Query(QByteArray("SELECT bpnr, artnr, menge, ") + column
                                       + " FROM belegpositionen "
                                         "WHERE rechnr = ? AND artnr IS NOT NULL ORDER BY sort",
                               std::vector<QVariant>{source});
    // Books one source position and lowers what is left of its article through the reference into
    // the map. With 4 to book on positions of 5 (3 already booked) and 4 (none booked), the first
    // takes 2 and the second the other 2. What exceeds the open quantities of all positions stays
    // unbooked.
    auto book = [&](const Database::Row &row) {
        double &left = quantities[row[1].toInt()];
        // Booking is capped by what the position still has open, releasing by what it has booked,
        // so a release can't push the column below zero.
        const double change = left > 0 ? std::min(row[2].toDouble() - row[3].toDouble(), left)
                                       : -std::min(row[3].toDouble(), -left);
        // Skips a position with nothing open or nothing booked. Without the test on change, a
        // position booked beyond its quantity would give a negative change while booking and so
        // lose some of it.
        if ((left > 0 && change <= 0) || (left < 0 && change >= 0) || left == 0)
            return;
        left -= change;
        db.Query(QByteArray("UPDATE belegpositionen SET ") + column + " = " + column
                         + " + ? WHERE bpnr = ?",
                 std::vector<QVariant>{change, row[0].toLongLong()});
    };
    // An article missing from the map is created here with 0 and matches neither loop. The first
    // loop brings a positive quantity down to 0 at the lowest, so no article is handled by both.
    for (const auto &row : rows)
        if (quantities[row[1].toInt()] > 0)
            book(row);
    // Releasing runs backwards to mirror the booking. In the example above the positions stand at
    // 5 and 2; releasing 4 takes 2 from the last and 2 from the first, which leaves 3 and 0 as
    // before.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (quantities[(*it)[1].toInt()] < 0)
            book(*it);
    // The state is read after the updates, from both columns whichever one was booked. The
    // aggregate gives one row even for a source without articles, where coalesce turns the empty
    // sums into 0.
    const auto state = db.QueryOne(
            "SELECT coalesce(sum(ofrechmenge >= menge OR geliefert >= menge), 0), count(*), "
            "coalesce(sum(ofrechmenge > 0 OR geliefert > 0), 0) FROM belegpositionen "
            "WHERE rechnr = ? AND artnr IS NOT NULL",
            {source});
    const int full = state->at(0).toInt(), all = state->at(1).toInt(), some = state->at(2).toInt();
    // In the example, after booking, one of two positions is full and both have something booked,
    // so the source is partly done. The test on all keeps a source without article positions from
    // counting as done, as 0 would equal 0.
    const int erledigt = all > 0 && full == all ? kDone : some > 0 ? kPartlyDone : kOpen;
    db.Exec("UPDATE belege SET erledigt = ? WHERE rechnr = ?", {erledigt, source});
}

// Whether a position needs as many selected serial numbers as its quantity: quotes and orders
// never do, nor invoice positions picked up or delivered later (their numbers are chosen when
// the goods go out).
bool NeedsSerials(int belegart, int liefertyp)
{
    // The delivery kind matters for invoices alone: a delivery note needs its serial numbers even
    // for a later delivery.
    if (belegart == kAngebot || belegart == kAuftrag)
        return false;
    return !(belegart == kRechnung
             && (liefertyp == kLieferAbholung || liefertyp == kLieferAuslieferung));
}

// The date option of the users who may date a document freely.
bool MayChangeDate(Database &db, int usernr)
{
    // A user without a row for this option is treated like one who has it switched off.
    const auto row = db.QueryOne("SELECT wert FROM benutzer_optionen WHERE usernr = ? AND key = 93",
                                 {usernr});
    return row && row->at(0).toBool();
}

// One entry of zahlunglist. BelegAnlegen looks konto up in zahlkonten before it writes anything.
struct Payment
{
    int konto;
    double betrag;
};

std::vector<Payment> ReadPayments(const QByteArray &json)
{
    std::vector<Payment> out;
    if (json.isEmpty() || json == "null")
        return out;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    // The payments sit in fields.Values as pairs of account and amount, such as [[1, 50.0], [2,
    // 9.9]]. A missing level reads as empty, because Qt's toObject and toArray fall back to empty
    // values, and gives no payments.
    const QJsonArray values = doc.object()
                                      .value(QStringLiteral("fields"))
                                      .toObject()
                                      .value(QStringLiteral("Values"))
                                      .toArray();
    for (const QJsonValue &v : values) {
        const QJsonArray a = v.toArray();
        // A malformed pair stops the save instead of being skipped; a dropped payment would make
        // the paid sum too small.
        if (a.size() != 2 || !a.at(0).isDouble() || !a.at(1).isDouble())
            throw ServerError(500, QStringLiteral("Ungültige Daten in \"zahlunglist\"."));
        out.push_back({a.at(0).toInt(), a.at(1).toDouble()});
    }
    return out;
}

// Each refusal of a save names a rule the user can act on (a right, a blocked customer, a short
// payment), so it goes out as a refusal the screens show as it stands.
void BelegAnlegen(ServerCall &c)
{
    // Arguments are read and the contract numbers checked before the transaction starts. Inside it
    // come the customer, the rights and the source document, then pricing, then the checks that
    // need prices, and last the writes. The refusals written out in this method all stand before
    // the first write, and a new check belongs there too.
    RequireUser(c);
    Database &db = c.Db();
    const Session &s = c.GetSession();
    const int belegart = int(c.Int("belegart"));
    // The kind must be known before the right to it is checked, since that refusal quotes its
    // name.
    const auto kind = db.QueryOne("SELECT bez FROM verkaufarten WHERE belegart = ?", {belegart});
    if (!kind)
        throw Support::Refusal(QStringLiteral("Unbekannte Belegart %1.").arg(belegart));
    if (!MayUseKind(db, s.userNr, belegart))
        throw Support::Refusal(QStringLiteral("Keine Berechtigung für Belege der Art \"%1\".")
                                       .arg(kind->at(0).toString()));
    RefuseNonEmptyList(c.Json("couponList"), "Coupons");
    RefuseNonEmptyList(c.Json("gutscheinlist"), "Gutscheine");

    PricingInput in;
    // Without a customer number in.kundnr stays empty: the lookup and the block check are skipped
    // and kundnr is stored as NULL.
    if (const auto k = NullableNumber(c.Json("kundnr"), "kundnr"))
        in.kundnr = int(*k);
    // A date is a number of days whose fraction is the time of day. Zero or less counts as not
    // given and becomes the present moment, before the date right is checked.
    in.datum = c.DateTime("datum");
    if (in.datum <= 0)
        in.datum = Now();
    in.nettoauftrag = int(c.Int("nettobeleg"));
    in.belegrabatt = NullableNumber(c.Json("belegrabatt"), "belegrabatt");
    in.belegrabatttyp = int(c.Int("belegrabatttyp"));
    // editrechnr names the document being changed, faktrechnr the source that this document
    // follows up. Either may be empty; without editrechnr a new document is inserted.
    const auto edit = NullableNumber(c.Json("editrechnr"), "editrechnr");
    const auto fakt = NullableNumber(c.Json("faktrechnr"), "faktrechnr");
    const auto zbnr = NullableNumber(c.Json("zbnr"), "zbnr");
    const auto repnr = NullableNumber(c.Json("repnr"), "repnr");
    const auto kanal = NullableNumber(c.Json("VertriebskanalNr"), "VertriebskanalNr");
    const bool bezahlt = c.Bool("bezahlt");
    const std::vector<Payment> payments = ReadPayments(c.Json("zahlunglist"));
    PositionList list = ReadArtikelList(c.Json("artikellist"), "artikellist");
    if (list.items.empty())
        throw Support::Refusal(QStringLiteral("Ein Beleg ohne Positionen kann nicht gespeichert "
                                              "werden."));
    // Its counterpart MarkContractImeisSold runs as the last step of the transaction, once the
    // positions are stored.
    CheckContractImeis(db, s.userNr, belegart, list);

    // Declared outside the lambda, which fills it on either path, so that the number can be
    // returned after the transaction.
    int rechnr = 0;
    InTransaction(db, [&] {
        // Read inside the transaction, so the block flag belongs to the same state of the database
        // as the document written below.
        if (in.kundnr) {
            const auto customer = db.QueryOne(
                    "SELECT gesperrt FROM verkauf_kunden WHERE kundnr = ?", {*in.kundnr});
            if (!customer)
                throw Support::Refusal(QStringLiteral("Kunde %1 nicht gefunden.").arg(*in.kundnr));
            if (customer->at(0).toBool())
                throw Support::Refusal(QStringLiteral("Kunde %1 ist gesperrt.").arg(*in.kundnr));
        }
        std::optional<DocumentHeader> old;
        // From here on old tells an edit from a new document. The right is checked before
        // WhyNotEditable, so a user without it gets that refusal first.
        if (edit) {
            old = RequireDocument(db, int(*edit));
            if (!HasRight(db, s.userNr, "Aendern"))
                throw Support::Refusal(QStringLiteral("Keine Berechtigung, Belege zu ändern."));
            const QString grund = WhyNotEditable(db, *old);
            if (!grund.isEmpty())
                throw Support::Refusal(grund);
            // The stored mark wins over a lower one sent by the client: with 7 stored and 5 sent
            // it stays 7. It thus never falls on an edit, even when the position with the highest
            // id was removed.
            list.maxsavedid = std::max(
                    list.maxsavedid,
                    db.QueryOne("SELECT maxsavedid FROM belege WHERE rechnr = ?", {old->rechnr})
                            ->at(0)
                            .toInt());
        }
        // A user without the date option dates a new document on the day it is saved and
        // keeps a saved document's date.
        if (!MayChangeDate(db, s.userNr)) {
            // An edit is measured against the stored date of the document, not against today, so
            // saving an old document unchanged passes.
            const double allowed = old ? db.QueryOne("SELECT redatzeit FROM belege WHERE "
                                                     "rechnr = ?",
                                                     {old->rechnr})
                                                   ->at(0)
                                                   .toDouble()
                                       : Now();
            // Whole days are compared: 46000.25 and 46000.9 are the same day and pass, while
            // 46001.0 is refused.
            if (std::floor(in.datum) != std::floor(allowed))
                throw Support::Refusal(QStringLiteral("Keine Berechtigung, das Belegdatum zu "
                                                      "ändern."));
        }
        // Checked before anything is priced. A partly done source may be followed up again; a done
        // one is refused, which also covers cancelled documents, because BelegStornieren marks
        // them done.
        if (fakt) {
            const DocumentHeader source = RequireDocument(db, int(*fakt));
            if (!MayFollow(source.art, belegart))
                throw Support::Refusal(QStringLiteral("Beleg %1 kann nicht in diese Belegart "
                                                      "übernommen werden.")
                                               .arg(source.rechnr));
            if (source.erledigt == kDone)
                throw Support::Refusal(QStringLiteral("Beleg %1 ist bereits vollständig "
                                                      "erledigt.")
                                               .arg(source.rechnr));
        }
        MergePositions(list, {}, false);
        // The positions checked and stored below come from d.positions, not from list, which
        // afterwards gives just maxsavedid. lines, minPrices, listPrices and lineOf share the
        // index k, and lineOf[k] leads to the position in d.positions.items.
        const PricedDocument d = Price(db, s, list, in);
        // Both rights are looked up once here instead of once per line.
        const bool mayUndercut = HasRight(db, s.userNr, "Mindestpreis");
        const bool mayLower = HasRight(db, s.userNr, "Preissenkung");
        for (size_t k = 0; k < d.lines.size(); ++k) {
            const Position &p = d.positions.items[d.lineOf[k]];
            const double menge = p.Menge();
            // A price unit of zero or less counts as 1 below, the same rule as in LineValue, which
            // also avoids a division by zero.
            double einheit = p.fields.value(QStringLiteral("preiseinheit")).toDouble();
            const double preis = FieldNumber(p.fields, "fpreis");
            const double rabatt = FieldNumber(p.fields, "frabatt");
            // The price of a single piece after the position's discount, rounded at the same point
            // as in LineValue: 120.00 less 5 % is 114.00, and with a price unit of 100 that is
            // 1.14 each. The document discount isn't part of it.
            const double unit
                    = RoundCents(preis - preis * rabatt / 100.0) / (einheit > 0 ? einheit : 1);
            // A negative minimum means there is none. Half a cent of tolerance absorbs binary
            // fractions: with a minimum of 1.14 a unit price of 1.14 passes and 1.13 is refused.
            if (d.minPrices[k] >= 0 && unit < d.minPrices[k] - 0.005 && !mayUndercut)
                throw Support::Refusal(QStringLiteral("Artikel %1 liegt unter dem Mindestpreis "
                                                      "(%2).")
                                               .arg(p.Artnr())
                                               .arg(Money(d.minPrices[k])));
            // Compares the price before the discount and without dividing by the price unit. A
            // position discount alone therefore doesn't need the right Preissenkung; just a
            // lowered price does.
            if (preis < d.listPrices[k] - 0.005 && !mayLower)
                throw Support::Refusal(QStringLiteral("Keine Berechtigung, den Preis von Artikel "
                                                      "%1 zu senken.")
                                               .arg(p.Artnr()));
            // Returns have a negative quantity, so the count uses its absolute value, cut to whole
            // pieces: -2 asks for two numbers and 2.5 for two as well. More selected numbers than
            // needed are accepted.
            const QString pflicht = p.fields.value(QStringLiteral("SerNrRequired")).toString();
            const int selected = int(SelectedSerials(p.fields).size());
            const int liefertyp = p.fields.value(QStringLiteral("fliefertyp")).toInt();
            if (NeedsSerials(belegart, liefertyp) && pflicht != QLatin1String("snpKeine")
                && selected < int(std::fabs(menge)))
                throw Support::Refusal(QStringLiteral("Artikel %1 braucht %2 Seriennummern, "
                                                      "gewählt sind %3.")
                                               .arg(p.Artnr())
                                               .arg(std::fabs(menge))
                                               .arg(selected));
        }
        // Each account must exist, whether or not the document is to be marked as paid, because
        // the payments are stored in both cases.
        double paid = 0;
        for (const Payment &pay : payments) {
            if (!db.QueryOne("SELECT 1 FROM zahlkonten WHERE kontonr = ?", {pay.konto}))
                throw Support::Refusal(
                        QStringLiteral("Zahlungskonto %1 nicht gefunden.").arg(pay.konto));
            paid += pay.betrag;
        }
        // Needed for the exact comparison below: 0.7 + 0.1 adds up to 0.7999999999999999, which
        // would fall short of a total of 0.80. Rounded by RoundCents, both sides are the same
        // number.
        paid = RoundCents(paid);
        // A paid document needs payments that reach its total. More is fine: an account that
        // gives no change keeps what was handed over.
        if (bezahlt && paid < d.totals.brutto)
            throw Support::Refusal(QStringLiteral("Die Zahlungen (%1) ergeben nicht den "
                                                  "Belegbetrag (%2).")
                                           .arg(Money(paid), Money(d.totals.brutto)));

        // A session user without a row in benutzer stores NULL as vnr instead of failing.
        const auto user = db.QueryOne("SELECT vnr FROM benutzer WHERE usernr = ?", {s.userNr});
        const QVariant vnr = user ? user->at(0) : QVariant();
        // Stored as text in the form [[rate, amount], ...], for example [[7,1.4],[19,19]].
        // BelegStornieren and VerkaufInfo read the pairs by position, so the order within a pair
        // must stay.
        QJsonArray vat;
        for (const VatLine &v : d.totals.vat)
            vat.append(QJsonArray{v.percent, v.value});
        const QByteArray vatText = QJsonDocument(vat).toJson(QJsonDocument::Compact);
        // A session without a branch or warehouse falls back to 1. Both values also serve
        // positions that name none of their own.
        const int filiale = s.filiale > 0 ? s.filiale : 1;
        const int lager = s.lager > 0 ? s.lager : 1;
        const QVariant kundnr = in.kundnr ? QVariant(*in.kundnr) : QVariant();
        // Turns an optional number into a whole number for the database, or into NULL when it is
        // empty.
        auto nullable = [](const std::optional<double> &v) {
            return v ? QVariant(int(*v)) : QVariant();
        };
        // The highest position id known for the document: the mark carried in the list, or a
        // higher id among the priced positions. It is stored as maxsavedid and read again on the
        // next edit.
        int maxid = list.maxsavedid;
        for (const Position &p : d.positions.items)
            maxid = std::max(maxid, p.Id());
        // Both stay empty for a new document. Looking up an id they don't hold gives 0, so a
        // position added in an edit starts with nothing invoiced or delivered.
        std::map<int, double> invoicedBefore;  // position id -> quantity invoiced
        std::map<int, double> deliveredBefore; // position id -> quantity delivered
        // The order matters here: the stock is returned and the booked quantities are read from
        // the old rows, and only then are those rows deleted and written anew below. Deleting
        // first would lose both.
        if (old) {
            rechnr = old->rechnr;
            ReturnStock(db, rechnr);
            // What invoices booked against an order's positions stays with the positions the
            // changed order keeps.
            for (const auto &row : db.Query("SELECT posnr, ofrechmenge FROM belegpositionen "
                                            "WHERE rechnr = ? AND ofrechmenge <> 0",
                                            {rechnr}))
                invoicedBefore[row[0].toInt()] = row[1].toDouble();
            for (const auto &row : db.Query("SELECT posnr, geliefert FROM belegpositionen "
                                            "WHERE rechnr = ? AND geliefert <> 0",
                                            {rechnr}))
                deliveredBefore[row[0].toInt()] = row[1].toDouble();
            db.Exec("DELETE FROM belegpositionen WHERE rechnr = ?", {rechnr});
            db.Exec("DELETE FROM belegsernr WHERE rechnr = ?", {rechnr});
            // The row is updated in place, so the document keeps its key and its rechnr2. The
            // placeholders are numbered and take the values in the order of the vector, so a new
            // value goes at the end with the next number. An empty zbnr keeps the stored one,
            // while an empty customer, discount or repnr overwrites it with NULL.
            db.Query("UPDATE belege SET art = ?1, redatzeit = ?2, kundnr = ?3, nettoauftrag = ?4, "
                     "info = ?5, zbnr = coalesce(?6, zbnr), belegrabatt = ?7, belegrabatttyp = ?8, "
                     "belegrabattbez = ?9, repnr = ?10, betreff = ?11, extbelegnr = ?12, "
                     "summe = ?13, netto = ?14, rohertrag = ?15, ek = ?16, maxsavedid = ?17, "
                     "vatlist = ?18, bearbeiter = ?19 WHERE rechnr = ?20",
                     std::vector<QVariant>{belegart,
                                           in.datum,
                                           kundnr,
                                           d.nettoauftrag,
                                           c.Text("info"),
                                           nullable(zbnr),
                                           in.belegrabatt ? QVariant(*in.belegrabatt) : QVariant(),
                                           in.belegrabatttyp,
                                           c.Text("belegrabattbez"),
                                           nullable(repnr),
                                           c.Text("aBetreff"),
                                           c.Text("extbelegnr").trimmed(),
                                           d.totals.brutto,
                                           d.totals.netto,
                                           d.totals.rohertrag,
                                           d.totals.ek,
                                           maxid,
                                           QString::fromUtf8(vatText),
                                           s.userNr,
                                           rechnr});
        } else {
            // Drawn for new documents alone and after the checks above, so a refused save doesn't
            // get this far. The kind and the document's date, not the day of saving, are handed
            // over for the number.
            const QString rechnr2 = NextRechnr2(db, belegart, in.datum);
            // RETURNING hands back the new key, which the positions, serial numbers and payments
            // below need. The unnumbered placeholders match the column list by position, so a
            // column, its question mark and its value must be added at the same place. faktrechnr
            // is stored so that a later cancellation finds the source again.
            rechnr = int(
                    db.Query(QByteArray(
                                     "INSERT INTO belege (art, rechnr2, redatzeit, anl_dat, "
                                     "filiale, lager, "
                                     "firma, arbplatz, bearbeiter, vnr, kundnr, vkanal, "
                                     "nettoauftrag, info, "
                                     "betreff, extbelegnr, zbnr, belegrabatt, belegrabatttyp, "
                                     "belegrabattbez, repnr, summe, netto, rohertrag, ek, bezahlt, "
                                     "zahlsumme, faktrechnr, maxsavedid, vatlist) VALUES (?, ?, ?, "
                                     "?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?, ?, "
                                     "?, ?) RETURNING rechnr"),
                             std::vector<QVariant>{belegart,
                                                   rechnr2,
                                                   in.datum,
                                                   Now(),
                                                   filiale,
                                                   lager,
                                                   s.firma > 0 ? s.firma : 1,
                                                   s.arbplz > 0 ? QVariant(s.arbplz) : QVariant(),
                                                   s.userNr,
                                                   vnr,
                                                   kundnr,
                                                   kanal ? int(*kanal) : 1,
                                                   d.nettoauftrag,
                                                   c.Text("info"),
                                                   c.Text("aBetreff"),
                                                   c.Text("extbelegnr").trimmed(),
                                                   nullable(zbnr),
                                                   in.belegrabatt ? QVariant(*in.belegrabatt)
                                                                  : QVariant(),
                                                   in.belegrabatttyp,
                                                   c.Text("belegrabattbez"),
                                                   nullable(repnr),
                                                   d.totals.brutto,
                                                   d.totals.netto,
                                                   d.totals.rohertrag,
                                                   d.totals.ek,
                                                   std::fabs(paid - d.totals.brutto) < 0.005,
                                                   paid,
                                                   nullable(fakt),
                                                   maxid,
                                                   QString::fromUtf8(vatText)})
                            .at(0)
                            .at(0)
                            .toInt());
        }
        for (size_t i = 0; i < d.positions.items.size(); ++i) {
            // A copy, because abgegangen is added to its fields for the stored client object,
            // while d stays as priced.
            Position p = d.positions.items[i];
            // A position may leave from another branch or warehouse than the document. The stock
            // movement and the row use the same pair, as ReturnStock relies on the row.
            const int posFiliale = FieldNullableInt(p.fields, "ffiliale").value_or(filiale);
            const int posLager = FieldNullableInt(p.fields, "flager").value_or(lager);
            const int liefertyp = p.fields.value(QStringLiteral("fliefertyp")).toInt();
            // Stays 0 unless goods leave with this save, that is for an article with delivery kind
            // 0 on an invoice or delivery note. A returned quantity of -2 gives -2 here and thus
            // adds 2 to the stock. The value goes into the column, from which ReturnStock undoes
            // it, and into the client object.
            double abgegangen = 0;
            if (!p.text && TakesStock(belegart) && liefertyp == 0) {
                abgegangen = p.Menge();
                MoveStock(db, p.Artnr(), posFiliale, posLager, -abgegangen);
                p.fields[QStringLiteral("abgegangen")] = abgegangen;
            }
            // sort numbers the positions from 1 in their priced order, which loading, cancelling
            // and booking follow. A text position gets NULL as artnr, by which VerkaufInfo
            // recognises it and the article queries leave it out. ek is the cost of the whole
            // line, unit cost times quantity, and item keeps the complete client object for
            // loading. The quantities invoiced and delivered before an edit return by position id.
            db.Query(
                    QByteArray("INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, "
                               "menge, preis, rabatt, preiseinheit, mwst, brutto, netto, ek, "
                               "lieferart, liefertyp, filiale, lager, abgegangen, ofrechmenge, "
                               "geliefert, item) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?)"),
                    std::vector<QVariant>{
                            rechnr,
                            p.Id(),
                            int(i + 1),
                            p.text ? QVariant() : QVariant(p.Artnr()),
                            p.text ? p.fields.value(QStringLiteral("text")).toString()
                                   : p.fields.value(QStringLiteral("Bez")).toString(),
                            p.text ? 0.0 : p.Menge(),
                            FieldNumber(p.fields, "fpreis"),
                            p.text ? QVariant() : QVariant(FieldNumber(p.fields, "frabatt")),
                            p.text ? 1.0
                                   : p.fields.value(QStringLiteral("preiseinheit")).toDouble(),
                            p.fields.value(QStringLiteral("mwst")).toDouble(),
                            p.fields.value(QStringLiteral("brutto")).toDouble(),
                            p.fields.value(QStringLiteral("netto")).toDouble(),
                            p.text ? 0.0
                                   : RoundCents(
                                           p.fields.value(QStringLiteral("einkaufpreis")).toDouble()
                                           * p.Menge()),
                            AnalyticsDelivery(liefertyp),
                            liefertyp,
                            posFiliale,
                            posLager,
                            abgegangen,
                            p.text ? 0.0 : invoicedBefore[p.Id()],
                            p.text ? 0.0 : deliveredBefore[p.Id()],
                            QString::fromUtf8(
                                    QJsonDocument(p.fields).toJson(QJsonDocument::Compact))});
            // Written whenever numbers are selected, also for kinds where NeedsSerials doesn't ask
            // for them. An edit has deleted the old ones above, so they don't pile up.
            for (const QString &sernr : SelectedSerials(p.fields))
                db.Exec("INSERT INTO belegsernr (rechnr, posnr, sernr) VALUES (?, ?, ?)",
                        {rechnr, p.Id(), sernr});
        }
        for (const Payment &pay : payments)
            db.Exec("INSERT INTO belegzahlungen (rechnr, kontonr, betrag, datum) VALUES (?, ?, ?, "
                    "?)",
                    {rechnr, pay.konto, pay.betrag, Now()});
        // Uses the priced positions as they were stored, summed per article, and the kind of this
        // document to choose the column.
        if (fakt)
            BookAgainstSource(db, int(*fakt), belegart, QuantitiesByArticle(d.positions));
        // An invoice is done as soon as it is saved, since MayFollow lets nothing follow it.
        if (belegart == kRechnung)
            db.Exec("UPDATE belege SET erledigt = ? WHERE rechnr = ?", {kDone, rechnr});
        MarkContractImeisSold(db, d.positions);
    });
    // The empty name is the method's return value, as registered below with Ret.
    c.Set("", rechnr);
}

void BelegStornieren(ServerCall &c)
{
    // The original isn't changed beyond its mark: a second document with negated amounts is
    // written, and the two point to each other, the new one by storniertvon and the original by
    // stornozu. Stock and the quantities booked on a source are given back in the same
    // transaction.
    RequireUser(c);
    Database &db = c.Db();
    const Session &s = c.GetSession();
    const int rechnr = int(c.Int("RechNr"));
    if (!HasRight(db, s.userNr, "Stornieren"))
        throw ServerError(500, QStringLiteral("Keine Berechtigung, Belege zu stornieren."));
    int storno = 0;
    InTransaction(db, [&] {
        const DocumentHeader doc = RequireDocument(db, rechnr);
        // These two checks make sure that a document is reversed once: a repeated cancellation
        // would return its stock and release its source a second time.
        if (doc.storniertvon)
            throw ServerError(500, QStringLiteral("Beleg %1 ist selbst ein Storno und kann nicht "
                                                  "storniert werden.")
                                           .arg(rechnr));
        if (doc.stornozu)
            throw ServerError(500, QStringLiteral("Beleg %1 ist bereits storniert (Storno %2).")
                                           .arg(rechnr)
                                           .arg(*doc.stornozu));
        const auto h
                = db.QueryOne("SELECT redatzeit, vatlist FROM belege WHERE rechnr = ?", {rechnr});
        // The rates stay and just the amounts change sign: [19, 19] becomes [19, -19].
        QJsonArray vat;
        for (const QJsonValue &v : QJsonDocument::fromJson(h->at(1).toString().toUtf8()).array())
            vat.append(QJsonArray{v.toArray().at(0), -v.toArray().at(1).toDouble()});
        // The cancellation is dated at the moment it is made, not on the day of the original, and
        // takes a number of its own for the same kind and that date.
        const double datum = Now();
        const QString rechnr2 = NextRechnr2(db, doc.art, datum);
        // The header is copied inside the database, so columns taken over unchanged never pass
        // through this code. The placeholders are numbered because ?3 serves as both document and
        // creation date. erledigt is set to 1 at once, and the original's key goes into
        // storniertvon. faktrechnr isn't copied: the release further down works from the original,
        // and the cancellation doesn't count as a follow-up.
        storno = int(
                db.Query(QByteArray(
                                 "INSERT INTO belege (art, rechnr2, redatzeit, anl_dat, filiale, "
                                 "lager, firma, arbplatz, bearbeiter, vnr, kundnr, vkanal, "
                                 "nettoauftrag, info, betreff, extbelegnr, zbnr, belegrabatt, "
                                 "belegrabatttyp, belegrabattbez, repnr, projektnr, summe, "
                                 "netto, rohertrag, ek, bezahlt, zahlsumme, erledigt, "
                                 "storniertvon, maxsavedid, vatlist) "
                                 "SELECT art, ?2, ?3, ?3, filiale, lager, firma, ?4, ?5, vnr, "
                                 "kundnr, vkanal, nettoauftrag, 'Storno zu ' || rechnr2, betreff, "
                                 "extbelegnr, zbnr, belegrabatt, belegrabatttyp, belegrabattbez, "
                                 "repnr, projektnr, -summe, -netto, -rohertrag, -ek, bezahlt, "
                                 "-zahlsumme, 1, rechnr, maxsavedid, ?6 FROM belege WHERE "
                                 "rechnr = ?1 RETURNING rechnr"),
                         std::vector<QVariant>{rechnr, rechnr2, datum,
                                               s.arbplz > 0 ? QVariant(s.arbplz) : QVariant(),
                                               s.userNr,
                                               QString::fromUtf8(QJsonDocument(vat).toJson(
                                                       QJsonDocument::Compact))})
                        .at(0)
                        .at(0)
                        .toInt());
        // The positions with negated quantities and values; what the original took out of stock
        // comes back.
        ReturnStock(db, rechnr);
        for (const auto &row : db.Query("SELECT posnr, sort, artnr, text, menge, preis, rabatt, "
                                        "preiseinheit, mwst, brutto, netto, ek, lieferart, "
                                        "liefertyp, filiale, lager, item FROM belegpositionen "
                                        "WHERE rechnr = ? ORDER BY sort",
                                        {rechnr})) {
            // A NULL item reads as an empty string and is written back as NULL below.
            QString item = row[16].toString();
            if (!item.isEmpty()) {
                // The client object must be reversed along with the columns, because VerkaufInfo
                // shows a stored object that holds an artnr in place of the columns.
                QJsonObject f = QJsonDocument::fromJson(item.toUtf8()).object();
                // The unit price, the discount and the unit cost keep their sign. The quantity is
                // negated, so price times quantity comes out negative; negating both would give a
                // positive value again.
                for (const char *n : {"brutto", "netto", "rohertrag", "brutto_orig", "netto_orig"})
                    f[QLatin1String(n)] = -f.value(QLatin1String(n)).toDouble();
                // Qt's JSON objects are values, so each level is copied out, changed and put back;
                // without the assignments the change would be lost. Positions without a quantity,
                // such as texts, are left alone.
                QJsonObject menge = f.value(QStringLiteral("fmenge")).toObject();
                if (!menge.isEmpty()) {
                    QJsonObject mf = menge.value(QStringLiteral("fields")).toObject();
                    mf[QStringLiteral("fvalue")] = -mf.value(QStringLiteral("fvalue")).toDouble();
                    menge[QStringLiteral("fields")] = mf;
                    f[QStringLiteral("fmenge")] = menge;
                }
                // The cancellation takes nothing out of stock itself, so the figure copied from
                // the original mustn't stay in the object.
                f[QStringLiteral("abgegangen")] = 0;
                item = QString::fromUtf8(QJsonDocument(f).toJson(QJsonDocument::Compact));
            }
            // The position keeps its posnr and sort, so the two documents can be compared line by
            // line. abgegangen, ofrechmenge and geliefert aren't listed and get the defaults of
            // their columns, so nothing is carried over from the original.
            db.Query(
                    QByteArray("INSERT INTO belegpositionen (rechnr, posnr, sort, artnr, text, "
                               "menge, preis, rabatt, preiseinheit, mwst, brutto, netto, ek, "
                               "lieferart, liefertyp, filiale, lager, item) VALUES (?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    std::vector<QVariant>{storno, row[0], row[1], row[2], row[3],
                                          -row[4].toDouble(), row[5], row[6], row[7], row[8],
                                          -row[9].toDouble(), -row[10].toDouble(),
                                          -row[11].toDouble(), row[12], row[13], row[14], row[15],
                                          item.isEmpty() ? QVariant() : QVariant(item)});
        }
        // A cancelled follow-up document gives the quantities it booked back to its source.
        const auto order = db.QueryOne("SELECT faktrechnr FROM belege WHERE rechnr = ?", {rechnr});
        // Set only for a document that was saved as a follow-up; others have no source to release.
        if (!order->at(0).isNull()) {
            std::map<int, double> release;
            for (const auto &row : db.Query("SELECT artnr, menge FROM belegpositionen WHERE "
                                            "rechnr = ? AND artnr IS NOT NULL",
                                            {rechnr}))
                release[row[0].toInt()] -= row[1].toDouble();
            BookAgainstSource(db, order->at(0).toInt(), doc.art, release);
        }
        // stornozu blocks a second cancellation, and the done state keeps the cancelled document
        // from being followed up.
        db.Exec("UPDATE belege SET stornozu = ?, erledigt = 1 WHERE rechnr = ?", {storno, rechnr});
    });
    c.Set("", storno);
}

void VerkaufInfo(ServerCall &c)
{
    // Reads the header and the positions and rebuilds the object the editor works on; nothing is
    // written. A position returns from its stored client object where that is complete, otherwise
    // it is built from its row.
    RequireUser(c);
    Database &db = c.Db();
    const int rechnr = int(c.Int("rechnr"));
    // Stands before the header query because h is used below without a check of its own.
    RequireDocument(db, rechnr);
    // The columns are read by their index further down, so a new one belongs at the end. The
    // EXISTS column tells whether a cancellation points to this document, and summe - zahlsumme is
    // what remains to be paid.
    const auto h = db.QueryOne(
            "SELECT kundnr, redatzeit, netto, summe, rohertrag, ek, vatlist, nettoauftrag, art, "
            "info, belegrabatt, belegrabatttyp, belegrabattbez, repnr, betreff, "
            "EXISTS (SELECT 1 FROM belege x WHERE x.storniertvon = b.rechnr), summe - zahlsumme, "
            "extbelegnr, projektnr, erledigt, maxsavedid FROM belege b WHERE rechnr = ?",
            {rechnr});
    PositionList list;
    // The mark goes out with the list, so the editor's positions start from the highest id saved
    // so far.
    list.maxsavedid = h->at(20).toInt();
    for (const auto &row :
         db.Query("SELECT posnr, artnr, text, menge, preis, rabatt, mwst, brutto, "
                  "netto, ek, ofrechmenge, abgegangen, item, geliefert FROM belegpositionen "
                  "WHERE rechnr = ? ORDER BY sort",
                  {rechnr})) {
        Position p;
        p.text = row[1].isNull();
        const QJsonObject stored
                = row[12].isNull() ? QJsonObject()
                                   : QJsonDocument::fromJson(row[12].toString().toUtf8()).object();
        // A sample position may keep only a few members of its client object (the insurance
        // sold with it); the rest is made from its row below.
        if (!row[12].isNull() && (p.text || stored.contains(QLatin1String("artnr")))) {
            // The object is used as it was saved, including prices and discount; just the id and
            // the quantities set further down are replaced.
            p.fields = stored;
        } else if (p.text) {
            // A text without a stored object gets the members of a text position, its ids null
            // until SetId runs.
            p.fields = QJsonObject{{QStringLiteral("fid"), QJsonValue::Null},
                                   {QStringLiteral("fmainid"), QJsonValue::Null},
                                   {QStringLiteral("frealid"), QJsonValue::Null},
                                   {QStringLiteral("text"), row[2].toString()}};
        } else {
            // A position of the sample year, which keeps no client object: made from its row.
            p.fields = NewArtikelFields();
            p.fields[QStringLiteral("artnr")] = row[1].toInt();
            p.fields[QStringLiteral("Bez")] = row[2].toString();
            // The article's EAN, by which a scan check counts the goods.
            if (const auto ean
                = db.QueryOne("SELECT coalesce(ean, '') FROM artikel WHERE artnr = ?", {row[1]}))
                p.fields[QStringLiteral("EAN")] = ean->at(0).toString();
            // Builds the same wrapper that FieldNumber reads, so a position made here can be saved
            // again.
            auto nullable = [](double v) {
                return QJsonObject{
                        {QStringLiteral("type"), QStringLiteral("BaseDSSharedU.TNullableDouble")},
                        {QStringLiteral("id"), 0},
                        {QStringLiteral("fields"),
                         QJsonObject{{QStringLiteral("fvalue"), v},
                                     {QStringLiteral("fisnull"), false}}}};
            };
            p.fields[QStringLiteral("fmenge")] = nullable(row[3].toDouble());
            p.fields[QStringLiteral("fpreis")] = nullable(row[4].toDouble());
            p.fields[QStringLiteral("preiseinheit")] = 1;
            p.fields[QStringLiteral("mwst")] = row[6].toDouble();
            p.fields[QStringLiteral("brutto")] = row[7].toDouble();
            p.fields[QStringLiteral("netto")] = row[8].toDouble();
            p.fields[QStringLiteral("brutto_orig")] = row[7].toDouble();
            p.fields[QStringLiteral("netto_orig")] = row[8].toDouble();
            const double menge = row[3].toDouble();
            // Reverses the save, which stored unit cost times quantity: a cost of 30 for 3 pieces
            // gives 10 each. A quantity of zero gives 0 instead of a division by zero.
            p.fields[QStringLiteral("einkaufpreis")] = menge ? row[9].toDouble() / menge : 0;
            // The margin is worked out from the row's net value and cost. Percent returns 0 for a
            // net value or cost of zero.
            const double roh = RoundCents(row[8].toDouble() - row[9].toDouble());
            p.fields[QStringLiteral("rohertrag")] = roh;
            p.fields[QStringLiteral("db")] = Percent(roh, row[8].toDouble());
            p.fields[QStringLiteral("aufschlag")] = Percent(roh, row[9].toDouble());
            // Laid over the generated members last, so what the position did store wins.
            for (auto it = stored.begin(); it != stored.end(); ++it)
                p.fields[it.key()] = it.value();
        }
        // Comes after the branches because each of them replaces p.fields as a whole. The id is
        // taken from the posnr column in all cases.
        p.SetId(row[0].toInt());
        if (!p.text) {
            // The open quantities: what is still to be invoiced and still to go out. The store
            // keeps what was invoiced and what went out.
            const double menge = row[3].toDouble();
            // The name has opposite meanings on the two sides: the column counts what was
            // invoiced, the member what is still open. With a quantity of 10 and 4 invoiced the
            // editor gets 6. The subtraction also replaces an outdated figure in the stored
            // object.
            p.fields[QStringLiteral("ofrechmenge")] = menge - row[10].toDouble();
            // Goods leave either with the document itself (abgegangen) or by a delivery note
            // booked on it (geliefert), so both are subtracted: 10 less 0 and 3 leaves 7.
            p.fields[QStringLiteral("ofabgangmenge")]
                    = menge - row[11].toDouble() - row[13].toDouble();
            p.fields[QStringLiteral("abgegangen")] = row[11].toDouble();
        }
        list.items.push_back(std::move(p));
    }
    // Reads the pairs of rate and amount back in the order in which the save wrote them.
    std::vector<VatLine> vat;
    for (const QJsonValue &v : QJsonDocument::fromJson(h->at(6).toString().toUtf8()).array())
        vat.push_back({v.toArray().at(0).toDouble(), v.toArray().at(1).toDouble()});
    // Kept for the two percentages below, which aren't stored but worked out from these totals on
    // each load.
    const double netto = h->at(2).toDouble(), roh = h->at(4).toDouble(), ek = h->at(5).toDouble();
    // Keeps a NULL column apart from 0, so a document without a customer doesn't come back with
    // customer 0.
    auto optInt = [](const QVariant &v) {
        return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
    };
    c.SetJson("kundnr", WriteNullableInt(optInt(h->at(0))));
    c.Set("datum", h->at(1).toDouble());
    c.SetJson("resultartikellist", WriteArtikelList(list));
    c.Set("netto", netto);
    // The column summe holds the gross total, also for net documents.
    c.Set("brutto", h->at(3).toDouble());
    c.Set("rohertrag", roh);
    c.Set("db", Percent(roh, netto));
    c.Set("aufschlag", Percent(roh, ek));
    c.SetJson("vatlist", WriteVatList(vat));
    c.Set("nettoauftrag", h->at(7).toInt());
    c.Set("belegart", h->at(8).toInt());
    c.Set("info", h->at(9).toString());
    c.SetJson("belegrabatt", WriteNullableDouble(h->at(10).isNull() ? std::nullopt
                                                                    : std::optional<double>(
                                                                            h->at(10).toDouble())));
    c.Set("belegrabatttyp", h->at(11).toInt());
    c.Set("belegrabattbez", h->at(12).toString());
    c.SetJson("repnr", WriteNullableInt(optInt(h->at(13))));
    c.Set("belegbetreff", h->at(14).toString());
    c.Set("existrueckrech", h->at(15).toBool());
    // Rounded because the database subtracts binary fractions: 100.10 - 100 gives
    // 0.0999999999999943, which becomes 0.10. It is negative when more was paid than the total.
    c.Set("zuzahlen", RoundCents(h->at(16).toDouble()));
    c.Set("extbelegnr", h->at(17).toString());
    c.SetJson("projektnr", WriteNullableInt(optInt(h->at(18))));
    c.Set("erledigt", h->at(19).toInt());
}

} // namespace

// Publishes the three methods with the names and types of their parameters. The handlers fetch and
// set values by these names, so a renamed entry must change in its handler as well. The empty name
// marks the return value.
void RegisterVerkaufSave(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    r.Add({cls,
           "BelegAnlegen",
           {{"belegart", In, Int},
            {"artikellist", In, Json},
            {"kundnr", In, Json},
            {"datum", In, DateTime},
            {"nettobeleg", In, Int},
            {"info", In, Text},
            {"zbnr", In, Json},
            {"belegrabatt", In, Json},
            {"belegrabatttyp", In, Int},
            {"editrechnr", In, Json},
            {"belegrabattbez", In, Text},
            {"repnr", In, Json},
            {"aBetreff", In, Text},
            {"zahlunglist", In, Json},
            {"bezahlt", In, Bool},
            {"extbelegnr", In, Text},
            {"VertriebskanalNr", In, Json},
            {"kundekartenr", In, Json},
            {"gutscheinlist", In, Json},
            {"couponList", In, Json},
            {"Anzahlung", In, Json},
            {"faktrechnr", In, Json},
            {"", Ret, Int}},
           Access::User,
           BelegAnlegen});
    // The parameter is spelled RechNr here and rechnr in VerkaufInfo, and each handler uses its
    // own spelling.
    r.Add({cls,
           "BelegStornieren",
           {{"RechNr", In, Int}, {"", Ret, Int}},
           Access::User,
           BelegStornieren});
    // The Out entries correspond to the Set and SetJson calls at the end of VerkaufInfo; nullable
    // values, the VAT lines and the positions travel as Json.
    r.Add({cls,
           "VerkaufInfo",
           {{"rechnr", In, Int},           {"kundnr", Out, Json},
            {"datum", Out, DateTime},      {"resultartikellist", Out, Json},
            {"netto", Out, Float},         {"brutto", Out, Float},
            {"rohertrag", Out, Float},     {"db", Out, Float},
            {"aufschlag", Out, Float},     {"vatlist", Out, Json},
            {"nettoauftrag", Out, Int},    {"belegart", Out, Int},
            {"info", Out, Text},           {"belegrabatt", Out, Json},
            {"belegrabatttyp", Out, Int},  {"belegrabattbez", Out, Text},
            {"repnr", Out, Json},          {"belegbetreff", Out, Text},
            {"existrueckrech", Out, Bool}, {"zuzahlen", Out, Float},
            {"extbelegnr", Out, Text},     {"projektnr", Out, Json},
            {"erledigt", Out, Int}},
           Access::User,
           VerkaufInfo});
}
