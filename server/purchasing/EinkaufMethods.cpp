// TEinkaufMethodsDM: purchase orders and what the order screen needs for them: the kinds of a
// new order, the prices under a price agreement with its graduations, a supplier's conditions
// and the positions of a purchase document.

#include "core/CallInputs.h"
#include "core/Clock.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "purchasing/PurchasePrices.h"

#include <QJsonArray>

#include <cmath>
#include <map>

using namespace Support;

namespace {

using namespace Decl;

// The kinds a new order may have: the purchase-book kinds (as the search sends them) with the
// purchasing movement kind they are stored as. The screen gives the first four a picture; the
// fifth shows how a kind beyond them is listed.
struct OrderKind
{
    // The number the client sends as Art; Bestellen finds the row by it, and GetEinkaufarten lists
    // it as Key.
    int key;
    // Stored in einkaufbelege.art, where Einkauf joins einkaufsarten for the name: an order sent
    // with key 5 is stored with art 9.
    int art;
    const char *name;
};
// Both the list shown and the check in Bestellen run over this table, so a row added here is
// offered and accepted at once. Keys must stay unique, since the loop in Bestellen runs to the end
// and would take the last match.
constexpr OrderKind kOrderKinds[] = {{2, 1, "Bestellung"},
                                     {3, 2, "Bestellwunsch"},
                                     {4, 3, "Dispo"},
                                     {5, 9, "Virtuelle Bestellung"},
                                     {6, 10, "Preisanfrage"}};

// Answers from the table alone, without a query, in the order of its rows.
void GetEinkaufarten(ServerCall &c)
{
    ContractOut out;
    std::vector<QByteArray> items;
    for (const OrderKind &k : kOrderKinds)
        items.push_back(out.Object("BaseDSSharedU.TIntegerKeyValue",
                                   {{"Key", QByteArray::number(k.key)},
                                    {"Value", ContractOut::Str(QString::fromUtf8(k.name))}}));
    c.SetJson("", out.Values("BaseDSSharedU.TIntegerKeyValueList", items));
}

// The agreement's list price, discount and cash discount; nothing for an unknown agreement.
std::optional<Database::Row> Agreement(Database &db, qint64 preisangnr)
{
    // Callers read the row by position: 0 list price, 1 discount, 2 cash discount, 3 article, 4
    // supplier. A column put in between would shift what they compute and check.
    return db.QueryOne("SELECT listenek, rabatt, skonto, artnr, kontonr, kondnr "
                       "FROM artikel_lieferanten WHERE preisangnr = ?",
                       {preisangnr});
}

// Graduations by descending quantity, so that the first row whose quantity the order reaches
// holds the best price; every row carries the agreement's normal prices too. An agreement
// without graduations gives none, as an unknown one: the order keeps the prices it has, also
// those computed from a list price typed by hand.
void StaffelEK(ServerCall &c)
{
    const auto agreement = Agreement(c.Db(), c.Int("preisangnr"));
    std::vector<Database::Row> rows;
    // An agreement made for another article counts as unknown here: the answer is a table without
    // rows, not a refusal as in ComputeEK.
    if (agreement && agreement->at(3).toLongLong() == c.Int("artnr")) {
        const double liste = agreement->at(0).toDouble();
        // The prices without a graduation are the same for the whole agreement, so they are
        // computed once and repeated in the rows.
        const PurchasePrices::Prices normal = PurchasePrices::Compute(
                liste, agreement->at(1).toDouble(), agreement->at(2).toDouble());
        const auto staffeln
                = c.Db().Query("SELECT menge_staffel, rabatt_staffel FROM preisstaffeln "
                               "WHERE preisangnr = ? ORDER BY menge_staffel DESC",
                               {c.Int("preisangnr")});
        // The values follow the column order given to SetTable below. The list price stands in
        // both halves because a graduation changes the discount, not the list price.
        auto row = [&](QVariant menge, const PurchasePrices::Prices &staffel) {
            return Database::Row{liste,           normal.rpreis,  normal.npreis, menge,
                                 QVariant(liste), staffel.rpreis, staffel.npreis};
        };
        // The graduation's discount takes the place of the agreement's, it is not added to it; the
        // cash discount stays. With list price 100, discount 10 and cash discount 2 the normal
        // prices are 90.00 and 88.20; a graduation with discount 15 gives 85.00 and 83.30.
        for (const auto &s : staffeln)
            rows.push_back(row(s.at(0), PurchasePrices::Compute(liste, s.at(1).toDouble(),
                                                                agreement->at(2).toDouble())));
    }
    // Set outside the condition, so that the client gets the seven columns even when there are no
    // rows.
    c.SetTable("", MakeTable({{"listenEK_normal", Float},
                              {"rechEK_normal", Float},
                              {"nettoEK_normal", Float},
                              {"menge_staffel", Float},
                              {"listenEK_staffel", Float},
                              {"rechEK_staffel", Float},
                              {"nettoEK_staffel", Float}},
                             std::move(rows)));
}

// Prices for a list price given by the caller: the agreement supplies just the two discounts, its
// own list price is not used. For 19.99 with discount 15 and cash discount 3, 16.9915 becomes
// rpreis 16.99, and 16.4803, taken from the rounded 16.99, becomes npreis 16.48.
void ComputeEK(ServerCall &c)
{
    const auto agreement = Agreement(c.Db(), c.Int("preisangnr"));
    // Without the agreement there are no discounts to apply, so the call is refused rather than
    // answered with the undiscounted price.
    if (!agreement)
        throw Refusal(
                QStringLiteral("Preisabsprache %1 existiert nicht.").arg(c.Int("preisangnr")));
    const double eckpreis = c.Float("eckpreis");
    // NaN or infinity would pass through the rounding and reach both output prices.
    if (!std::isfinite(eckpreis))
        throw ServerError(400, QStringLiteral("Ungültiger Preis"));
    const PurchasePrices::Prices p = PurchasePrices::Compute(eckpreis, agreement->at(1).toDouble(),
                                                             agreement->at(2).toDouble());
    c.Set("rpreis", p.rpreis);
    c.Set("npreis", p.npreis);
}

void Lieferant(ServerCall &c)
{
    // Columns and select list are paired by position, which is how name arrives as lieferant. An
    // unknown account number selects no row.
    SetRows(c, "",
            {{"kontonr", Int},
             {"lieferant", Text},
             {"mbeswert", Float},
             {"mbeswertpflicht", Bool},
             {"mbeswertzuschlag", Float},
             {"FreiHausGrenze", Float}},
            "SELECT kontonr, name, mbeswert, mbeswertpflicht, mbeswertzuschlag, freihausgrenze "
            "FROM lieferanten WHERE kontonr = ?",
            {c.Int("kontonr")});
}

void Einkauf(ServerCall &c)
{
    // The select list must keep the order of these columns. The supplier's name fills both
    // lieferant and liefername, lsnr also fills bestellnr, and lidatum is always NULL. Article,
    // kind and buyer are left joins, so a position stays listed when one of them is missing;
    // without its supplier it would drop out. The sums are made here from the stored unit prices:
    // 3 pieces at 16.99 give 50.97.
    SetRows(c, "", {{"nr", Int},           {"belegnr", Int},      {"pos", Int},
                    {"artnr", Int},        {"artbez", Text},      {"fabrikat", Text},
                    {"kontonr", Int},      {"lieferant", Text},   {"preisangnr", Int},
                    {"kondnr", Int},       {"menge", Float},      {"eckpreis", Float},
                    {"rpreis", Float},     {"npreis", Float},     {"rpreissum", Float},
                    {"npreissum", Float},  {"kommission", Text},  {"bestellinfo", Text},
                    {"interninfo", Text},  {"lsnr", Text},        {"art", Text},
                    {"anl_dat", DateTime}, {"vnr", Int},          {"einkaeufer", Text},
                    {"liefername", Text},  {"lidatum", DateTime}, {"bestellnr", Text}},
            "SELECT p.nr, p.belegnr, p.pos, p.artnr, a.artbez, a.fabrikat, b.kontonr, l.name, "
            "p.preisangnr, p.kondnr, p.menge, p.eckpreis, p.rpreis, p.npreis, "
            "round(p.menge * p.rpreis, 2), round(p.menge * p.npreis, 2), p.kommission, "
            "p.bestellinfo, p.interninfo, b.lsnr, e.name, b.anl_dat, b.vnr, "
            "trim(coalesce(v.vorname, '') || ' ' || coalesce(v.name, '')), l.name, NULL, b.lsnr "
            "FROM einkaufpositionen p JOIN einkaufbelege b ON b.nr = p.belegnr "
            "JOIN lieferanten l ON l.kontonr = b.kontonr LEFT JOIN artikel a ON a.artnr = p.artnr "
            "LEFT JOIN einkaufsarten e ON e.art = b.art LEFT JOIN personal v ON v.vnr = b.vnr "
            "WHERE p.belegnr = ? ORDER BY p.pos",
            {c.Int("RechNr")});
}

// One entry of the order list as the client sent it, not yet checked; Bestellen does that before
// it writes.
struct Item
{
    // A preisangnr of 0 means the item is ordered without a price agreement.
    qint64 artnr, preisangnr, kontonr, kondnr;
    // ekpreis is the list price of one unit before discounts; it is stored as eckpreis.
    double menge, ekpreis;
    // The first three go into the position, lsnr into the document: of several items for one
    // supplier, the first one's lsnr is kept.
    QString kommission, bestellinfo, interninfo, lsnr;
};

Item ItemOf(const QJsonValue &v)
{
    const QJsonObject f = v.toObject().value(QStringLiteral("fields")).toObject();
    auto num = [&](const char *name) {
        // A missing or non-numeric value becomes NaN instead of 0, so that a missing price is not
        // taken for a free article: the checks in Bestellen refuse NaN for quantity and price.
        return f.value(QLatin1String(name)).toDouble(NAN);
    };
    auto text = [&](const char *name) {
        return f.value(QLatin1String(name)).toString();
    };
    // Filled by position, so this order must match the members of Item.
    return {qint64(num("artnr")),   qint64(num("preisangnr")),
            qint64(num("kontonr")), qint64(num("kondnr")),
            num("menge"),           num("ek_preis"),
            text("kommission"),     text("bestellinfo"),
            text("interninfo"),     text("lsnr")};
}

// One purchase document per supplier, in the order the suppliers first appear; each position
// at the list price sent with the agreement's discounts. The first document's number; 0 for an
// empty list.
void Bestellen(ServerCall &c)
{
    // Orders are placed by whoever may open the purchasing screen, for their own store only:
    // the workplace's store, or without a workplace one of the stores the user works in.
    RequireRight(c, QStringLiteral("TBestellungFr"),
                 QStringLiteral("Keine Berechtigung zum Bestellen."));
    const Session &session = c.GetSession();
    const bool ownStore
            = session.filiale != 0
                      ? c.Int("Filiale") == session.filiale && c.Int("Lager") == session.lager
                      : bool(c.Db().QueryOne("SELECT 1 FROM benutzer_lager WHERE usernr = ? AND "
                                             "filiale = ? AND lager = ?",
                                             {session.userNr, c.Int("Filiale"), c.Int("Lager")}));
    if (!ownStore)
        throw Refusal(QStringLiteral("Bestellungen nur für das eigene Lager."));
    // The kind is checked before the list is read, so an unknown one is refused even for an empty
    // order.
    const qint64 key = c.Int("Art");
    const OrderKind *kind = nullptr;
    for (const OrderKind &k : kOrderKinds)
        if (k.key == key)
            kind = &k;
    if (!kind)
        throw Refusal(QStringLiteral("Die Belegart %1 kann nicht bestellt werden.").arg(key));
    std::vector<Item> items;
    for (const QJsonValue &v : Fields(c, "ArtikelList").value(QStringLiteral("Values")).toArray())
        items.push_back(ItemOf(v));
    if (items.empty()) {
        c.Set("", 0);
        return;
    }
    Database &db = c.Db();
    const qint64 filiale = c.Int("Filiale");
    const qint64 lager = c.Int("Lager");
    if (!db.QueryOne("SELECT 1 FROM lager WHERE filiale = ? AND lager = ?", {filiale, lager}))
        throw Refusal(QStringLiteral("Lager %1/%2 existiert nicht.").arg(filiale).arg(lager));
    // The whole list is checked before the first insert, so a refusal for any item leaves no
    // document behind.
    for (const Item &i : items) {
        // Written as a negation because NaN > 0 is false: a missing quantity is refused along with
        // zero and negative ones. A price of 0 is allowed.
        if (!(i.menge > 0) || !std::isfinite(i.ekpreis) || i.ekpreis < 0)
            throw Refusal(QStringLiteral("Ungültige Menge oder ungültiger Preis bei Artikel %1.")
                                  .arg(i.artnr));
        if (!db.QueryOne("SELECT 1 FROM artikel WHERE artnr = ?", {i.artnr}))
            throw Refusal(QStringLiteral("Artikel %1 existiert nicht.").arg(i.artnr));
        if (!db.QueryOne("SELECT 1 FROM lieferanten WHERE kontonr = ?", {i.kontonr}))
            throw Refusal(QStringLiteral("Lieferant %1 existiert nicht.").arg(i.kontonr));
        const auto agreement = Agreement(db, i.preisangnr);
        // The agreement must fit both article and supplier, otherwise its discounts would be
        // applied to goods they were not agreed for. Number 0 skips the test.
        if (i.preisangnr != 0
            && (!agreement || agreement->at(3).toLongLong() != i.artnr
                || agreement->at(4).toLongLong() != i.kontonr))
            throw Refusal(QStringLiteral("Preisabsprache %1 gilt nicht für Artikel %2 bei "
                                         "Lieferant %3.")
                                  .arg(i.preisangnr)
                                  .arg(i.artnr)
                                  .arg(i.kontonr));
    }
    // The sample's article that makes the first order holding it fail once (answer 0).
    for (const Item &i : items)
        if (db.QueryOne("SELECT 1 FROM bestellen_nullantwort WHERE artnr = ?", {i.artnr})) {
            // Removing the entry lets the same order go through next time. One entry goes per
            // call, so an order holding two such articles is answered with 0 twice. Nothing has
            // been ordered at this point.
            db.Exec("DELETE FROM bestellen_nullantwort WHERE artnr = ?", {i.artnr});
            c.Set("", 0);
            return;
        }
    const QVariant vnr = c.UserVnr();
    // Stays 0 until the first document is inserted, which is how the loop recognises that one.
    qint64 first = 0;
    // Documents and positions belong together: a failure in a later item must not leave the
    // earlier suppliers' orders standing alone.
    InTransaction(db, [&] {
        // Items for suppliers 70, 71, 70 give two documents: the first with positions 1 and 2, the
        // second with position 1.
        std::vector<std::pair<qint64, qint64>> belege; // supplier, document
        for (const Item &i : items) {
            auto it = std::find_if(belege.begin(), belege.end(),
                                   [&](const auto &b) { return b.first == i.kontonr; });
            if (it == belege.end()) {
                // The insert's result is used as the number of the new document, under which its
                // positions are stored.
                const qint64 nr = db.Exec(
                        "INSERT INTO einkaufbelege (art, filiale, lager, kontonr, vnr, anl_dat, "
                        "lsnr) VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {kind->art, filiale, lager, i.kontonr, vnr, NowDay(), i.lsnr});
                belege.emplace_back(i.kontonr, nr);
                // emplace_back may move the vector's memory and leave the old iterator invalid, so
                // it is taken anew.
                it = belege.end() - 1;
                if (!first)
                    first = nr;
            }
            const auto agreement = Agreement(db, i.preisangnr);
            // Without an agreement there is no discount: invoice and net price are both the list
            // price as sent, without rounding.
            const PurchasePrices::Prices p
                    = agreement ? PurchasePrices::Compute(i.ekpreis, agreement->at(1).toDouble(),
                                                          agreement->at(2).toDouble())
                                : PurchasePrices::Prices{i.ekpreis, i.ekpreis};
            // The position number is the count of positions already in the document plus one, so
            // the inserts must run one after another. ?1 is bound once and used twice. A
            // preisangnr of 0 is stored as NULL.
            db.Exec("INSERT INTO einkaufpositionen (belegnr, pos, artnr, preisangnr, kondnr, "
                    "menge, eckpreis, rpreis, npreis, kommission, bestellinfo, interninfo) "
                    "VALUES (?1, (SELECT count(*) + 1 FROM einkaufpositionen WHERE belegnr = ?1), "
                    "?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
                    {it->second, i.artnr, i.preisangnr ? QVariant(i.preisangnr) : QVariant(),
                     i.kondnr, i.menge, i.ekpreis, p.rpreis, p.npreis, i.kommission, i.bestellinfo,
                     i.interninfo});
        }
    });
    // Just the first number is returned, even when several suppliers led to several documents.
    c.Set("", first);
}

} // namespace

// The names declared here are the ones the handlers pass to c.Int, c.Float and c.Set, so a rename
// must be made in both places; the empty name stands for the return value.
void RegisterEinkaufMethods(MethodRegistry &r)
{
    const char *cls = "TEinkaufMethodsDM";
    r.Add({cls, "Einkauf", {{"RechNr", In, Int}, {"", Ret, Table}}, Access::User, Einkauf});
    r.Add({cls, "GetEinkaufarten", {{"", Ret, Json}}, Access::User, GetEinkaufarten});
    r.Add({cls,
           "StaffelEK",
           {{"artnr", In, Int}, {"preisangnr", In, Int}, {"", Ret, Table}},
           Access::User,
           StaffelEK});
    r.Add({cls,
           "ComputeEK",
           {{"eckpreis", In, Float},
            {"preisangnr", In, Int},
            {"rpreis", Out, Float},
            {"npreis", Out, Float}},
           Access::User,
           ComputeEK});
    r.Add({cls, "Lieferant", {{"kontonr", In, Int}, {"", Ret, Table}}, Access::User, Lieferant});
    // The declared access is the same as for the reading methods; the right to place orders is
    // checked inside Bestellen.
    r.Add({cls,
           "Bestellen",
           {{"ArtikelList", In, Json},
            {"Filiale", In, Int},
            {"Lager", In, Int},
            {"Art", In, Int},
            {"", Ret, Int}},
           Access::User,
           Bestellen});
}
