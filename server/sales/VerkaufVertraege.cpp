// TVerkaufMethodsDM, the add-on sales: phone contracts sold with a device (operators, contract
// kinds, tariffs, devices, options, serial numbers and IMEIs, the contract calculation),
// insurance and warranty offers, and the consumer-credit application.
//
// The contract calculation: calcnetto is the contract's one-off price plus the extra gross
// amount, net of VAT; the gross profit (rohertrag) is calcnetto plus the commissions of tariff
// and options plus the manually entered premium, less the device's cost and the cost of premium
// articles.

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/OutputJournal.h"
#include "core/Refusal.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "sales/DocumentStore.h"
#include "sales/VerkaufSupport.h"

#include <QJsonArray>
#include <QUrl>

#include <cmath>

using namespace Decl;
using namespace Sales;

namespace {

// In percent. The device list's SQL has the same rate written out as the factor 1.19, so the two
// have to change together.
constexpr double kVat = 19.0;
// Sizes reported by VetragTarif; the height applies when the tariff kind is not found.
constexpr int kTariffPictureWidth = 120;
constexpr int kTariffPictureHeight = 60;

// Rounds to two places, halves away from zero. Used for money and for percentages alike.
double Round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// An IMEI: 15 digits whose last is the Luhn check digit of the others.
bool LuhnValid(const QString &imei)
{
    if (imei.size() != 15)
        return false;
    int sum = 0;
    for (int i = 0; i < 15; ++i) {
        if (!imei[i].isDigit())
            return false;
        int d = imei[i].digitValue();
        // With 15 digits the check digit sits at index 14, so the digits to double, every second
        // one leftwards from it, are those at odd indexes. For 490154203237518 the doubled digits
        // add up to 30 and the others to 30; 60 is divisible by ten, so the number is valid.
        if (i % 2 == 1) {
            // A doubled digit counts as the sum of its own digits, which is the same as taking off
            // 9: 7 gives 14 and counts as 5.
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return sum % 10 == 0;
}

// A TList<Integer> input ({"FListHelper": [...]}); null is empty.
std::vector<int> IntegerList(const ServerCall &c, const char *name)
{
    std::vector<int> out;
    for (const QJsonValue v :
         Support::Fields(c, name).value(QStringLiteral("FListHelper")).toArray()) {
        // An entry that is not a number stops the call with an error naming the parameter, since
        // toInt would quietly turn it into 0.
        if (!v.isDouble())
            throw ServerError(400,
                              QStringLiteral("%1: keine Zahlenliste").arg(QLatin1String(name)));
        out.push_back(v.toInt());
    }
    return out;
}

// The device price with the tariff: its sale price less the tariff's commission, never below
// one euro; without a tariff the sale price.
constexpr const char *kEinmalig
        = "CASE WHEN t.tarifnr IS NULL THEN g.vk ELSE max(1.0, round(g.vk - t.provision, 2)) END";

// Lists one page of the devices that can be sold with a tariff kind, priced with the chosen
// tariff. dbabs is the net one-off price plus commission less cost, and db is that as a percentage
// of price plus commission. With vk 239, commission 120 and ek 150, the one-off price is 119, or
// 100 net; dbabs is 100 + 120 - 150 = 70 and db is 70 / 220 = 31.82 %.
void VertragGeraete(ServerCall &c)
{
    // The tariff is joined with LEFT JOIN and its kind is tested in the ON clause, so an unknown
    // tariff, or one of another kind, leaves the device in the list at its sale price with no
    // commission. The lower limit of 0.01 keeps the division for db away from zero. Both stock
    // filters are strict: 0 asks for at least one piece, -1 lets empty stock through. A price
    // filter of 0 or less is switched off.
    QByteArray sql = QByteArray("SELECT g.artnr, g.artbez, g.fabrikat, g.farbe, g.ean, ")
                     + kEinmalig + " AS einmalig, round((" + kEinmalig
                     + " / 1.19 + coalesce(t.provision, 0) - g.ek) * 100.0 / max(0.01, " + kEinmalig
                     + " / 1.19 + coalesce(t.provision, 0)), 2) AS db, round(" + kEinmalig
                     + " / 1.19 + coalesce(t.provision, 0) - g.ek, 2) AS dbabs, g.sernrrequired, "
                       "coalesce(g.bild, 'a') AS img FROM handy_geraete g "
                       "JOIN handy_geraet_tarifarten gt ON gt.artnr = g.artnr AND gt.tarifartnr "
                       "= ?1 LEFT JOIN handy_tarife t ON t.tarifnr = ?2 AND t.tarifartnr = ?1 "
                       "WHERE g.bestand > ?3 AND g.verfuegbar > ?4 AND (?5 <= 0 OR "
                     + kEinmalig + " <= ?5)";
    // The order follows the numbers ?1 to ?5 in the statement, where several of them appear more
    // than once.
    std::vector<QVariant> binds{c.Int("tarifartnr"), c.Int("tarifnr"), c.Int("bestandFilter"),
                                c.Int("verfuegbarFilter"), c.Float("preisFilter")};
    const std::vector<int> makes = Support::IntList(c, "fabrikats");
    // An empty list means no restriction by make. The sixth value is bound only together with the
    // condition that names ?6, so statement and binds keep the same count. Devices carry the make
    // as text, hence the step through the table fabrikat from number to name.
    if (!makes.empty()) {
        sql += " AND g.fabrikat IN (SELECT fabrikat FROM fabrikat WHERE fabrikatnr IN (SELECT "
               "value FROM json_each(?6)))";
        binds.emplace_back(Support::IntListJson(c, "fabrikats"));
    }
    // The direction and sort column are picked from fixed texts, while the client's values are
    // bound. The direction applies to the first sort key alone; artnr follows as a tie-breaker, so
    // devices with equal names or prices keep one order from page to page.
    const QByteArray dir = c.Bool("descendant") ? " DESC" : "";
    sql += c.Bool("sortArtbez") ? " ORDER BY g.artbez" + dir + ", g.artnr"
                                : " ORDER BY einmalig" + dir + ", g.artnr";
    bool more = false;
    // The column list follows the order of the SELECT. Page also fills more, which is therefore
    // passed on only after this call.
    TableResult page = Support::Page(c.Db(), sql, binds,
                                     Support::Columns({{"artnr", Int},
                                                       {"artbez", Text},
                                                       {"fabrikat", Text},
                                                       {"farbe", Text},
                                                       {"ean", Text},
                                                       {"einmalig", Float},
                                                       {"db", Float},
                                                       {"dbabs", Float},
                                                       {"sernrrequired", Int},
                                                       {"img", Text}}),
                                     c.Int("pagelength"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
}

// Works out what one contract earns, in the order tariff, device, IMEIs, options, manual entries,
// sums. A tariff, device or option that cannot be found, or an IMEI that fails its check, ends the
// call with a refusal before any result is set. Nothing is written to the database.
void VertragsData(ServerCall &c)
{
    Database &db = c.Db();
    // The three numbers must belong together: the tariff to its kind and the kind to the provider.
    // A tariff that exists but hangs under another kind is refused just like an unknown one.
    const auto tarif = db.QueryOne(
            "SELECT t.einmalig, t.provision FROM handy_tarife t JOIN handy_tarifarten a ON "
            "a.tarifartnr = t.tarifartnr WHERE t.tarifnr = ? AND t.tarifartnr = ? AND "
            "a.providernr = ?",
            {c.Int("tarifnr"), c.Int("tarifartnr"), c.Int("providernr")});
    if (!tarif)
        throw Support::Refusal(QStringLiteral("Tarif %1 gehört nicht zu Tarifart %2 und "
                                              "Vertragsart %3.")
                                       .arg(c.Int("tarifnr"))
                                       .arg(c.Int("tarifartnr"))
                                       .arg(c.Int("providernr")));
    // When the IMEI belongs to another article than the one asked for, that article's purchase
    // price is the one that counts; without imeiartnr it is the price of artnr.
    const std::optional<double> imeiArt = NullableNumber(c.Json("imeiartnr"), "imeiartnr");
    const qint64 device = imeiArt ? qint64(*imeiArt) : c.Int("artnr");
    const auto ek = db.QueryOne("SELECT ek FROM handy_geraete WHERE artnr = ?", {device});
    if (!ek)
        throw Support::Refusal(QStringLiteral("Gerät %1 nicht gefunden.").arg(device));
    // Both numbers are optional: empty or blank text passes, and the check digit is tested only on
    // what remains after trimming.
    for (const char *name : {"imeinr", "firstimei"}) {
        const QString imei = c.Text(name).trimmed();
        if (!imei.isEmpty() && !LuhnValid(imei))
            throw Support::Refusal(QStringLiteral("Die IMEI %1 ist ungültig.").arg(imei));
    }
    double provision = tarif->at(1).toDouble();
    double ekpraemie = 0;
    // Fixed and additional options are costed alike, so the two lists are joined. An option named
    // twice is counted twice.
    std::vector<int> options = IntegerList(c, "festoptions");
    for (const int o : IntegerList(c, "zusatzoptions"))
        options.push_back(o);
    for (const int o : options) {
        // The client names an option by its premium article; older callers by its number.
        const auto opt = db.QueryOne("SELECT provision, ek_wert FROM handy_optionen WHERE "
                                     "tarifnr = ?2 AND (praemienartnr = ?1 OR nr = ?1) "
                                     "ORDER BY praemienartnr = ?1 DESC LIMIT 1",
                                     {o, c.Int("tarifnr")});
        // Since a number can match one option by its premium article and another by its nr, the
        // ordering above puts the premium article first: for 7, the option with praemienartnr 7
        // wins over the one with nr 7.
        if (!opt)
            throw Support::Refusal(QStringLiteral("Option %1 gehört nicht zum Tarif.").arg(o));
        provision += opt->at(0).toDouble();
        ekpraemie += opt->at(1).toDouble();
    }
    // Absent manual values count as zero. The commission and cost entered join the sums of the
    // options, while vkwert is kept apart as premium and enters the revenue.
    const QJsonObject manual = Support::Fields(c, "ManuelleEingabe");
    provision += manual.value(QStringLiteral("provision")).toDouble();
    ekpraemie += manual.value(QStringLiteral("ekwert")).toDouble();
    const double premium = manual.value(QStringLiteral("vkwert")).toDouble();
    const std::optional<double> extra
            = NullableNumber(c.Json("NachZusatzBrutto"), "NachZusatzBrutto");
    // The tariff's own one-off price is taken here, not the device price that VertragGeraete
    // calculates. With 99 and an extra of 20, both gross, 119 / 1.19 gives 100 net; a null extra
    // counts as 0.
    const double calcnetto
            = Round2((tarif->at(0).toDouble() + extra.value_or(0)) / (1 + kVat / 100));
    const double cost = ek->at(0).toDouble() + ekpraemie;
    // Continuing with calcnetto 100: commissions of 200 and a premium of 10 make a revenue of 310;
    // a device at 180 with premium articles at 30 costs 210. The gross profit is 100, or 32.26 %
    // of the revenue.
    const double rohertrag = Round2(calcnetto + provision + premium - cost);
    const double revenue = calcnetto + provision + premium;
    // Without positive revenue there is no meaningful percentage and the division could be by
    // zero, so 0 is reported.
    const double rohverb = revenue > 0 ? Round2(rohertrag * 100.0 / revenue) : 0;
    // The symbol shown is the highest whose threshold the gross profit reaches.
    const auto symbol = db.QueryOne("SELECT symbol FROM handy_symbole WHERE ab <= ? AND symbol "
                                    "BETWEEN 0 AND 2 ORDER BY symbol DESC LIMIT 1",
                                    {rohertrag});
    c.Set("calcnetto", calcnetto);
    // One row, its values in the order of the columns. The db and prog columns repeat the gross
    // profit and its percentage. NachZusatzBrutto returns the tariff's price including the extra,
    // not the bare extra received under that name. Symbol 0 is also the answer when no threshold
    // is reached.
    c.SetTable("", Support::MakeTable(
                           {{"ek", Float},
                            {"ekpraemie", Float},
                            {"provision", Float},
                            {"rohertrag", Float},
                            {"rohverb", Float},
                            {"db", Float},
                            {"dbverb", Float},
                            {"progrohertrag", Float},
                            {"progrohverb", Float},
                            {"progdb", Float},
                            {"progdbverb", Float},
                            {"NachZusatzBrutto", Float},
                            {"symbol", Int}},
                           {{ek->at(0).toDouble(), Round2(ekpraemie), Round2(provision), rohertrag,
                             rohverb, rohertrag, rohverb, rohertrag, rohverb, rohertrag, rohverb,
                             // The bundle's one-off gross price with the extra.
                             Round2(tarif->at(0).toDouble() + extra.value_or(0)),
                             symbol ? symbol->at(0).toInt() : 0}}));
}

// The insurer kinds' offers for an insurable article at its sale price (bands from inclusive
// to exclusive); ivt 0 are the list offers.
void Offers(ServerCall &c, qint64 ivt)
{
    // The price is bound twice, once for each end of the band: with bands 0 to 100 and 100 to 200,
    // a price of 100 gets the second one only. An article that is unknown or not insurable gives
    // an empty table rather than an error, because the join finds no row.
    Support::SetRows(c, "",
                     {{"bez", Text},
                      {"vartnr", Int},
                      {"zuordnr", Int},
                      {"ek", Float},
                      {"bruttobetrag", Float}},
                     "SELECT v.bez, v.vartnr, v.zuordnr, v.ek, v.bruttobetrag FROM "
                     "versicherung_tarife v JOIN artikel a ON a.artnr = ? AND a.wertgarantie "
                     "WHERE v.ivt = ? AND ? >= v.von AND ? < v.bis ORDER BY v.bruttobetrag, "
                     "v.zuordnr",
                     {c.Int("artnr"), ivt, c.Float("vkpreis"), c.Float("vkpreis")});
}

// The insurance positions of a saved document: the offer their zuordnr names.
constexpr const char *kInsurancePositions
        = "FROM belegpositionen bp JOIN versicherung_tarife v ON v.zuordnr = "
          "json_extract(bp.item, '$.versich_zuordnr.fields.fvalue') AND NOT "
          "coalesce(json_extract(bp.item, '$.versich_zuordnr.fields.fisnull'), 0) "
          "JOIN belege b ON b.rechnr = bp.rechnr WHERE bp.rechnr = ?";

// Builds the address that opens the insurer's web form for a saved document. A missing document or
// one without a matching insurance is answered with false and a text in err, so the client can
// show it; a configured address that is not https is refused as an error of the call.
void GetWertgarantieWebRequestURL(ServerCall &c)
{
    Database &db = c.Db();
    const int rechnr = int(c.Int("rechnr"));
    // Set first so that the early returns below also leave this output filled.
    c.Set("xmlurl", QString());
    const auto doc = FindDocument(db, rechnr);
    if (!doc) {
        c.Set("err", QStringLiteral("Beleg %1 nicht gefunden.").arg(rechnr));
        c.Set("", false);
        return;
    }
    // The shared text ends inside its WHERE clause, so further conditions are added with AND. One
    // matching row is enough, since only its existence is tested.
    const QByteArray webInsurance
            = QByteArray("SELECT 1 ") + kInsurancePositions + " AND v.ivt = 5 LIMIT 1";
    if (db.Query(webInsurance, std::vector<QVariant>{rechnr}).empty()) {
        c.Set("err", QStringLiteral("Beleg %1 enthält keine Online-Versicherung.").arg(rechnr));
        c.Set("", false);
        return;
    }
    // The settings row is read without a check, so versicherung_einstellungen must hold one.
    const QString base
            = db.QueryOne("SELECT weburl FROM versicherung_einstellungen")->at(0).toString();
    QUrl url(base);
    if (url.scheme() != QLatin1String("https"))
        throw Support::Refusal(QStringLiteral("Die Adresse des Versicherers ist nicht https."));
    // setQuery replaces a query already present in the configured address. The document's rechnr2
    // is sent, not its internal number, and is percent-encoded so that special characters stay
    // inside the value: "12&3" becomes "12%263" instead of starting a second parameter.
    url.setQuery(QStringLiteral("vorgang=")
                 + QString::fromLatin1(QUrl::toPercentEncoding(doc->rechnr2)));
    c.Set("xmlurl", url.toString(QUrl::FullyEncoded));
    c.Set("err", QString());
    c.Set("", true);
}

// "bezahlt" is the amount already paid (the down payment the lender subtracts), not the paid
// flag of the document.
void CommerzFin(ServerCall &c)
{
    RequireDocument(c.Db(), int(c.Int("rechnr")));
    // The customer is joined with LEFT JOIN and the texts fall back to empty, so a document
    // without a customer still yields its row with date and amounts; kundnr is then null.
    Support::SetRows(c, "",
                     {{"vorname", Text},
                      {"name", Text},
                      {"strasse", Text},
                      {"plz", Text},
                      {"ort", Text},
                      {"telefon1", Text},
                      {"mobiltel", Text},
                      {"email", Text},
                      {"kundnr", Int},
                      {"redatzeit", DateTime},
                      {"summe", Float},
                      {"bezahlt", Float},
                      {"vermittelid", Int}},
                     "SELECT coalesce(k.vorname, ''), coalesce(k.name, ''), coalesce(k.strasse, "
                     "''), coalesce(k.plz, ''), coalesce(k.ort, ''), coalesce(k.telefon1, ''), "
                     "coalesce(k.mobiltel, ''), coalesce(k.email, ''), b.kundnr, b.redatzeit, "
                     "b.summe, b.zahlsumme, (SELECT vermittlerid FROM kredit_einstellungen) "
                     "FROM belege b LEFT JOIN suchkunden k ON k.kundnr = b.kundnr "
                     "WHERE b.rechnr = ?",
                     {c.Int("rechnr")});
}

// Records that an application was started for the document, with the session's user and the
// server's time, neither of which the client can supply. Each call inserts another row and writes
// a journal entry.
void CommerzFinBegin(ServerCall &c)
{
    const int rechnr = int(c.Int("rechnr"));
    RequireDocument(c.Db(), rechnr);
    c.Db().Exec("INSERT INTO kredit_antraege (rechnr, usernr, datum) VALUES (?, ?, ?)",
                {rechnr, c.GetSession().userNr, Now()});
    Support::Journal(c, "geraet", QStringLiteral("Beleg %1").arg(rechnr),
                     QStringLiteral("Kreditantrag begonnen"));
    c.Set("", true);
}

// A method answering the rows of one statement; the binds come from the call.
void Rows(MethodRegistry &r, const char *name, std::vector<ServerParam> params,
          std::initializer_list<Support::Col> cols, QByteArray sql,
          std::function<std::vector<QVariant>(ServerCall &)> binds)
{
    // Added here for all methods registered this way, so the callers list inputs only.
    params.push_back({"", Ret, Table});
    std::vector<TableColumn> columns;
    // The columns are copied into a vector because the braces list they come from lives no longer
    // than the registration call, whereas the handler runs later.
    for (const Support::Col &col : cols)
        columns.push_back(Support::Columns({col}).front());
    // The handler captures columns, statement and bind function by value for the same reason: the
    // locals of Rows are gone when a client calls. The bind function runs anew for each call and
    // has to return its values in the order of the statement's parameters.
    r.Add({"TVerkaufMethodsDM", name, std::move(params), Access::User,
           [columns, sql, binds](ServerCall &c) {
               c.SetTable("", Support::MakeTable(columns, c.Db().Query(sql, binds(c))));
           }});
}

// Tells "no device chosen" (null) from a device number. A 0 is a number like any other and would
// filter for article 0.
std::optional<int> NullableArt(ServerCall &c)
{
    const auto v = NullableNumber(c.Json("artnr"), "artnr");
    return v ? std::optional<int>(int(*v)) : std::nullopt;
}

// An empty QVariant is bound as SQL NULL, which is what the "?1 IS NULL" tests in the selection
// lists look for to drop the device condition.
QVariant OrNull(std::optional<int> v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// Methods that merely return the rows of one statement go through Rows; those with further
// outputs, a single value or logic of their own use Add. The selection lists build on each other:
// betreibernr from Vertragspartner goes into VertragArt, its providernr into VetragTarifArt, that
// tarifartnr into VetragTarif and VertragGeraete, and the tarifnr into the options and the
// calculation.
void RegisterVerkaufVertraege(MethodRegistry &r)
{
    const char *const cls = "TVerkaufMethodsDM";
    r.Add({cls,
           "IsHandyProvisionVorhanden",
           {{"ArtNr", In, Int}, {"", Ret, Bool}},
           Access::User,
           [](ServerCall &c) {
               // True when the article is listed as a device at all; no commission amount is
               // looked at.
               c.Set("", bool(c.Db().QueryOne("SELECT 1 FROM handy_geraete WHERE artnr = ?",
                                              {c.Int("ArtNr")})));
           }});
    Rows(r, "HandySettings", {},
         {{"ReferenznummerPflicht", Bool},
          {"KartennummerUndRufnummerPflicht", Bool},
          {"VertragskennwortPflicht", Bool},
          {"VONrPflicht", Bool}},
         "SELECT ReferenznummerPflicht, KartennummerUndRufnummerPflicht, "
         "VertragskennwortPflicht, VONrPflicht FROM handy_settings",
         [](ServerCall &) { return std::vector<QVariant>{}; });
    // Tells whether at least one symbol is configured. Without rows in this table VertragsData
    // reports symbol 0 and ZusatzBruttoBySymbol an amount of 0.
    r.Add({cls, "IsSymbolDefined", {{"", Ret, Bool}}, Access::User, [](ServerCall &c) {
               c.Set("", bool(c.Db().QueryOne("SELECT 1 FROM handy_symbole LIMIT 1")));
           }});
    // A device narrows the operators, kinds and tariff kinds to those it can be sold with.
    Rows(r, "Vertragspartner", {{"artnr", In, Json}},
         {{"betreibernr", Int}, {"bez", Text}, {"bild", Text}},
         "SELECT b.betreibernr, b.bez, b.bild FROM handy_betreiber b WHERE ?1 IS NULL OR "
         "EXISTS (SELECT 1 FROM handy_provider p JOIN handy_tarifarten a ON a.providernr = "
         "p.providernr JOIN handy_geraet_tarifarten g ON g.tarifartnr = a.tarifartnr WHERE "
         "p.betreibernr = b.betreibernr AND g.artnr = ?1) ORDER BY b.betreibernr",
         [](ServerCall &c) { return std::vector<QVariant>{OrNull(NullableArt(c))}; });
    // Returns the rows of handy_geschaeftsfaelle for one operator, not the operators themselves.
    r.Add({cls,
           "BetreiberList",
           {{"betreibernr", In, Int},
            {"tarifnr", In, Int},
            {"defaultnr", Out, Int},
            {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               const auto def = c.Db().QueryOne("SELECT nr FROM handy_geschaeftsfaelle WHERE "
                                                "betreibernr = ? AND standard",
                                                {c.Int("betreibernr")});
               // 0 tells the client that no row is marked as standard; the list can still contain
               // entries.
               c.Set("defaultnr", def ? def->at(0).toInt() : 0);
               Support::SetRows(c, "", {{"handygeschaeftsfallnr", Int}, {"bezeichnung", Text}},
                                "SELECT nr, bezeichnung FROM handy_geschaeftsfaelle WHERE "
                                "betreibernr = ? ORDER BY nr",
                                {c.Int("betreibernr")});
           }});
    // Same pattern as BetreiberList: the number of the entry marked as standard, or 0, and beside
    // it the operator's full list.
    r.Add({cls,
           "VONummern",
           {{"betreibernr", In, Int}, {"defaultvonr", Out, Int}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               const auto def = c.Db().QueryOne("SELECT vonummernnr FROM handy_vonummern WHERE "
                                                "betreibernr = ? AND standard",
                                                {c.Int("betreibernr")});
               c.Set("defaultvonr", def ? def->at(0).toInt() : 0);
               Support::SetRows(c, "", {{"vonummernnr", Int}, {"vonummer", Text}},
                                "SELECT vonummernnr, vonummer FROM handy_vonummern WHERE "
                                "betreibernr = ? ORDER BY vonummernnr",
                                {c.Int("betreibernr")});
           }});
    // EXISTS is used instead of a join so that a provider appears once, even if the device fits
    // several of its tariff kinds.
    Rows(r, "VertragArt", {{"artnr", In, Json}, {"betreibernr", In, Int}},
         {{"providernr", Int}, {"name", Text}},
         "SELECT p.providernr, p.name FROM handy_provider p WHERE p.betreibernr = ?2 AND (?1 IS "
         "NULL OR EXISTS (SELECT 1 FROM handy_tarifarten a JOIN handy_geraet_tarifarten g ON "
         "g.tarifartnr = a.tarifartnr WHERE a.providernr = p.providernr AND g.artnr = ?1)) "
         "ORDER BY p.providernr",
         [](ServerCall &c) {
             // The device is ?1 and the operator ?2, although ?2 comes first in the statement
             // text; the binds follow the numbers.
             return std::vector<QVariant>{OrNull(NullableArt(c)), c.Int("betreibernr")};
         });
    // One step further down than VertragArt: the kinds of one provider, again limited to those
    // linked with the device when one is given.
    Rows(r, "VetragTarifArt", {{"artnr", In, Json}, {"providernr", In, Int}},
         {{"tarifartnr", Int}, {"bez", Text}},
         "SELECT a.tarifartnr, a.bez FROM handy_tarifarten a WHERE a.providernr = ?2 AND (?1 IS "
         "NULL OR EXISTS (SELECT 1 FROM handy_geraet_tarifarten g WHERE g.tarifartnr = "
         "a.tarifartnr AND g.artnr = ?1)) ORDER BY a.tarifartnr",
         [](ServerCall &c) {
             return std::vector<QVariant>{OrNull(NullableArt(c)), c.Int("providernr")};
         });
    r.Add({cls,
           "VetragTarif",
           {{"artnr", In, Json},
            {"tarifartnr", In, Int},
            {"imgwidth", Out, Int},
            {"imgheight", Out, Int},
            {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               c.Set("imgwidth", kTariffPictureWidth);
               const auto kind = c.Db().QueryOne(
                       "SELECT imgheight FROM handy_tarifarten WHERE tarifartnr = ?",
                       {c.Int("tarifartnr")});
               // The default height of 60 applies only when the tariff kind has no row; a height
               // stored with the kind is taken as it is.
               c.Set("imgheight", kind ? kind->at(0).toInt() : kTariffPictureHeight);
               Support::SetRows(c, "",
                                {{"tarifnr", Int},
                                 {"name", Text},
                                 {"grundgebuehr", Float},
                                 {"einmalig", Float},
                                 {"provision", Float},
                                 {"img", Text},
                                 {"aktion", Text},
                                 {"aktionvon", DateTime},
                                 {"aktionbis", DateTime}},
                                "SELECT tarifnr, name, grundgebuehr, einmalig, provision, img, "
                                "aktion, aktionvon, aktionbis FROM handy_tarife WHERE "
                                "tarifartnr = ? ORDER BY grundgebuehr, tarifnr",
                                {c.Int("tarifartnr")});
           }});
    Rows(r, "TarifBoxInhalts", {{"tarifnr", In, Int}}, {{"bez", Text}},
         "SELECT bez FROM handy_tarifinhalte WHERE tarifnr = ? ORDER BY sort",
         [](ServerCall &c) { return std::vector<QVariant>{c.Int("tarifnr")}; });
    // Fixed options come first, then the others, each group by number. VertragsData accepts either
    // praemienartnr or nr from these rows to name an option, and looks it up under the same
    // tariff.
    Rows(r, "VertragOption", {{"tarifnr", In, Int}, {"date", In, DateTime}},
         {{"nr", Int},
          {"bez", Text},
          {"fest", Bool},
          {"optional", Bool},
          {"praemienartnr", Int},
          {"lieferant", Int},
          {"ek_wert", Float},
          {"vk_wert", Float},
          {"provision", Float},
          {"farbe", Int}},
         "SELECT nr, bez, fest, optional, praemienartnr, lieferant, ek_wert, vk_wert, provision, "
         "farbe FROM handy_optionen WHERE tarifnr = ? ORDER BY fest DESC, nr",
         [](ServerCall &c) { return std::vector<QVariant>{c.Int("tarifnr")}; });
    // moreresults tells the client whether it can ask for a further page.
    r.Add({cls,
           "VertragGeraete",
           {{"tarifartnr", In, Int},
            {"tarifnr", In, Int},
            {"page", In, Int},
            {"pagelength", In, Int},
            {"bestandFilter", In, Int},
            {"verfuegbarFilter", In, Int},
            {"preisFilter", In, Float},
            {"sortArtbez", In, Bool},
            {"descendant", In, Bool},
            {"fabrikats", In, Json},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           VertragGeraete});
    Rows(r, "Seriennummern", {{"artnr", In, Int}}, {{"nr", Text}},
         "SELECT nr FROM handy_seriennummern WHERE artnr = ? ORDER BY nr",
         [](ServerCall &c) { return std::vector<QVariant>{c.Int("artnr")}; });
    // alleIMEI: the unsold IMEIs of every device, not only of this one.
    Rows(r, "Imeis",
         {{"artnr", In, Int},
          {"providernr", In, Int},
          {"tarifnr", In, Int},
          {"datum", In, DateTime},
          {"alleIMEI", In, Bool}},
         // imeinr is the number the client sends back and compares with serial numbers: the
         // IMEI itself.
         {{"imeinr", Text}, {"imei", Text}, {"artnr", Int}},
         "SELECT imei, imei, artnr FROM handy_imeis WHERE NOT verkauft AND (?2 OR artnr = ?1) "
         "ORDER BY artnr <> ?1, imeinr",
         [](ServerCall &c) {
             // With the flag set, ?2 makes the article condition true for each unsold IMEI. The
             // sort key "artnr <> ?1" is 0 for the device asked for and 1 for others, so its own
             // IMEIs stay at the top of the longer list.
             return std::vector<QVariant>{c.Int("artnr"), c.Bool("alleIMEI")};
         });
    // calcnetto is returned beside the table, which holds the remaining figures in a single row.
    r.Add({cls,
           "VertragsData",
           {{"artnr", In, Int},
            {"providernr", In, Int},
            {"tarifartnr", In, Int},
            {"tarifnr", In, Int},
            {"imeinr", In, Text},
            {"firstimei", In, Text},
            {"imeiartnr", In, Json},
            {"firstimeiartnr", In, Json},
            {"NachZusatzBrutto", In, Json},
            {"ManuelleEingabe", In, Json},
            {"datum", In, DateTime},
            {"festoptions", In, Json},
            {"zusatzoptions", In, Json},
            {"FixPreis", In, Bool},
            {"calcnetto", Out, Float},
            {"", Ret, Table}},
           Access::User,
           VertragsData});
    // The symbol's share of the gross profit, as a gross amount.
    r.Add({cls,
           "ZusatzBruttoBySymbol",
           {{"brutto", In, Float},
            {"ekrohertrag", In, Float},
            {"symbol", In, Int},
            {"artnr", In, Int},
            {"datum", In, DateTime},
            {"", Ret, Float}},
           Access::User,
           [](ServerCall &c) {
               const auto row = c.Db().QueryOne(
                       "SELECT prozent FROM handy_symbole WHERE symbol = ?", {c.Int("symbol")});
               // A loss counts as zero, so the result cannot turn into a negative extra. With a
               // profit of 100 and prozent 50, the share is 50 net and 59.50 with VAT; a symbol
               // without a row gives 0.
               const double profit = std::max(0.0, c.Float("ekrohertrag"));
               c.Set("",
                     row ? Round2(profit * row->at(0).toDouble() / 100 * (1 + kVat / 100)) : 0.0);
           }});

    r.Add({cls,
           "VersicherungsList",
           {{"artnr", In, Int}, {"vkpreis", In, Float}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               Offers(c, 0);
           }});
    // Only the two web-based insurer kinds (9 and 5) have offers here.
    r.Add({cls,
           "WertgarantieWebList",
           {{"artnr", In, Int}, {"ivt", In, Int}, {"vkpreis", In, Float}, {"", Ret, Table}},
           Access::User,
           [](ServerCall &c) {
               const qint64 ivt = c.Int("ivt");
               // Other kinds are replaced by -1 instead of being passed on; otherwise a call with
               // ivt 0 would return the list offers that belong to VersicherungsList.
               Offers(c, ivt == 9 || ivt == 5 ? ivt : -1);
           }});
    r.Add({cls,
           "GetWertgarantieWebRequestURL",
           {{"rechnr", In, Int}, {"xmlurl", Out, Text}, {"err", Out, Text}, {"", Ret, Bool}},
           Access::User,
           GetWertgarantieWebRequestURL});
    // One row per insured position in the order of the document, with the document's date as the
    // beginning. The kind is named from ivt: 0 and 9 have their own wording, and other values, 5
    // among them, fall to the last branch. The shared text ends in its WHERE clause, so an ORDER
    // BY can follow directly.
    Rows(r, "VersicherungInfo", {{"rechnr", In, Int}},
         {{"beginn", DateTime}, {"versicherung", Text}, {"vertragsart", Text}},
         (QByteArray("SELECT b.redatzeit, v.bez, CASE v.ivt WHEN 0 THEN 'Geräteschutz' WHEN 9 "
                     "THEN 'Garantieverlängerung' ELSE 'Online-Versicherung' END ")
          + kInsurancePositions + " ORDER BY bp.sort"),
         [](ServerCall &c) { return std::vector<QVariant>{c.Int("rechnr")}; });
    r.Add({cls, "CommerzFin", {{"rechnr", In, Int}, {"", Ret, Table}}, Access::User, CommerzFin});
    r.Add({cls,
           "CommerzFinBegin",
           {{"rechnr", In, Int}, {"", Ret, Bool}},
           Access::User,
           CommerzFinBegin});
}
