// TKundeMethodsDM, part three: what the customer card reads from the sales document store:
// the documents of a customer page by page, open items, and turnover by month and by year with
// their chart series. Sort ordinals map to the server's own fixed column lists.

#include "core/CallInputs.h"
#include "core/ContractOut.h"
#include "core/Database.h"
#include "core/ServerCore.h"
#include "core/Tables.h"
#include "customers/KundeSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <map>

using namespace Decl;
using Support::ContractOut;

namespace {

QString Amount(double value)
{
    return QLocale(QLocale::German, QLocale::Germany).toString(value, 'f', 2);
}

// The sort column of an ordinal; anything else is refused rather than guessed.
QByteArray OrderBy(const ServerCall &c, const std::vector<const char *> &columns,
                   const char *tieBreak)
{
    // The ordinal picks from the handler's own list, so no text of the call gets into the SQL.
    // With nine columns 0 to 8 are valid; the order of a list is therefore part of the interface
    // and new columns belong at its end.
    const qint64 key = c.Int("orderby");
    // The sign is checked before the cast to size_t, where a negative key would turn into a huge
    // index.
    if (key < 0 || key >= qint64(columns.size()))
        throw ServerError(500, QStringLiteral("Unbekannte Sortierung %1").arg(key));
    // The direction applies to the chosen column alone; the tie break stays ascending. Without a
    // unique last column, rows with equal sort values could change places between two page queries
    // and show up twice or not at all.
    return QByteArray(" ORDER BY ") + columns[size_t(key)]
           + (c.Bool("orderbydesc") ? " DESC, " : " ASC, ") + tieBreak;
}

// ---- documents of a customer --------------------------------------------------------------

// The kinds, channels and delivery kinds of a card-index filter as JSON lists (empty: all).
struct KarteiFilter
{
    // Each list is bound as one JSON text. The SQL tests json_array_length(...) = 0 first, so the
    // default "[]" switches a condition off instead of matching nothing.
    QByteArray kinds = "[]", channels = "[]", deliveries = "[]";
};

// -1 in a list stands for "all" (the sales filter sends it while every channel is checked).
QByteArray ValuesOf(const QJsonValue &array)
{
    // The values sit in an object as fields.Values. A missing key or a wrong type gives an empty
    // array at each step, which ends as "[]" and so as no restriction.
    const QJsonArray values = array.toObject().value("fields").toObject().value("Values").toArray();
    QJsonArray out;
    for (const QJsonValue v : values) {
        // One -1 drops the whole list, whatever else is in it: [2, -1, 5] becomes "[]", while [2,
        // 5] stays "[2,5]".
        if (v.toInt() == -1)
            return QByteArrayLiteral("[]");
        out.append(v.toInt());
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Turns the call's filter object into the three JSON texts that KarteiNeu binds as ?5, ?6 and ?7.
// A part that is absent from the filter leaves its condition switched off.
KarteiFilter FilterOf(const ServerCall &c)
{
    const QJsonObject f = Support::Fields(c, "filter");
    KarteiFilter out;
    QJsonArray kinds;
    // The kinds arrive either as a bare array or wrapped in an object under fields.Values; both
    // forms lead to the same items.
    const QJsonValue list = f.value("typenfilterlist");
    const QJsonArray items
            = list.isArray() ? list.toArray()
                             : list.toObject().value("fields").toObject().value("Values").toArray();
    // An entry without a readable typ counts as kind 0. It still makes the list non-empty, so the
    // condition on the kind then applies.
    for (const QJsonValue item : items)
        kinds.append(item.toObject().value("fields").toObject().value("typ").toInt());
    out.kinds = QJsonDocument(kinds).toJson(QJsonDocument::Compact);
    out.channels = ValuesOf(f.value("verkaufkanal"));
    out.deliveries = ValuesOf(f.value("lieferart"));
    return out;
}

// von inclusive, bis exclusive.
void KarteiNeu(ServerCall &c)
{
    // The filter is read before the SQL is built. Its lists stay bound values, so the statement
    // has the same seven placeholders however many entries they hold.
    const KarteiFilter filter = FilterOf(c);
    // The delivery kind shown is the smallest among the article positions, but the filter accepts
    // a document as soon as one position matches: with kinds 1 and 3 in it, a document is found by
    // a filter on 3 and shows 1. Sorting by "art" takes the result column of that name, hence the
    // kind's text and not its number. A document without a salesperson stays in through the LEFT
    // JOIN; one whose kind is not in verkaufarten drops out.
    const QByteArray sql
            = "SELECT v.bez AS art, b.redatzeit, b.rechnr, b.filiale, b.erledigt, b.summe, b.vnr, "
              "p.komplettname AS verkaufer, (SELECT min(x.lieferart) FROM belegpositionen x "
              "WHERE x.rechnr = b.rechnr AND x.artnr IS NOT NULL) AS lieferart, b.rechnr2, "
              "b.art AS belegart FROM belege b JOIN verkaufarten v ON v.belegart = b.art LEFT "
              "JOIN sales_persons p ON p.vnr = b.vnr WHERE b.kundnr = ?1 AND b.redatzeit >= ?2 "
              "AND b.redatzeit < ?3 AND (json_array_length(?4) = 0 OR b.filiale IN (SELECT "
              "value FROM json_each(?4))) AND (json_array_length(?5) = 0 OR b.art IN (SELECT "
              "value FROM json_each(?5))) AND (json_array_length(?6) = 0 OR b.vkanal IN (SELECT "
              "value FROM json_each(?6))) AND (json_array_length(?7) = 0 OR EXISTS (SELECT 1 "
              "FROM belegpositionen x WHERE x.rechnr = b.rechnr AND x.lieferart IN (SELECT value "
              "FROM json_each(?7))))"
              + OrderBy(c,
                        {"art", "b.redatzeit", "b.rechnr", "b.filiale", "b.erledigt", "b.summe",
                         "b.vnr", "verkaufer", "lieferart"},
                        "b.rechnr");
    bool more = false;
    // The values follow the placeholders ?1 to ?7, and the columns follow the SELECT list one by
    // one. Whoever adds a result column has to add it at the same position in both.
    TableResult t = Support::Page(c.Db(), sql,
                                  {c.Int("kundnr"), c.DateTime("von"), c.DateTime("bis"),
                                   Support::IntListJson(c, "filialen"), filter.kinds,
                                   filter.channels, filter.deliveries},
                                  Support::Columns({{"art", Text},
                                                    {"redatzeit", DateTime},
                                                    {"rechnr", Int},
                                                    {"filiale", Int},
                                                    {"erledigt", Int},
                                                    {"summe", Float},
                                                    {"vnr", Int},
                                                    {"verkaufer", Text},
                                                    {"lieferart", Int},
                                                    {"rechnr2", Text},
                                                    {"belegart", Int}}),
                                  c.Int("pagelength"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(t));
}

// Invoices of the customer with an amount still open, not cancelled, with the highest dunning
// level reached and the date of that notice.
constexpr const char *kOpenItems
        = "SELECT b.rechnr, b.redatzeit, b.redatzeit + coalesce(z.tage, 0) AS faelligdat, "
          "b.summe, round(b.summe - b.zahlsumme, 2) AS zarest, CASE WHEN abs(b.summe - "
          "b.zahlsumme) < 0.005 THEN 1 WHEN b.zahlsumme <> 0 THEN 2 ELSE 0 END AS erledigt, "
          "NULL AS erledigtdatum, coalesce(m.mahnstufe, 0) AS mahnstufe, m.mahndatum, b.rechnr2 "
          "FROM belege b LEFT JOIN zahlungsbedingungen z ON z.zbnr = b.zbnr LEFT JOIN (SELECT "
          "rechnr, max(mahnstufe) AS mahnstufe, max(mahndatum) AS mahndatum FROM mahnungen GROUP "
          "BY rechnr) m ON m.rechnr = b.rechnr WHERE b.kundnr = ?1 AND b.art = 1 "
          "AND b.storniertvon IS NULL AND b.stornozu IS NULL AND abs(b.summe - b.zahlsumme) >= "
          "0.005";

// Column types for both table handlers over kOpenItems, in the order of its SELECT list. For an
// invoice of 100 with 40 paid, zarest is 60 and erledigt 2; with nothing paid erledigt is 0.
// Invoices settled to within half a cent are already filtered out, and erledigtdatum is null in
// each row.
std::vector<TableColumn> OpenItemColumns()
{
    return Support::Columns({{"rechnr", Int},
                             {"redatzeit", DateTime},
                             {"faelligdat", DateTime},
                             {"summe", Float},
                             {"zarest", Float},
                             {"erledigt", Int},
                             {"erledigtdatum", DateTime},
                             {"mahnstufe", Int},
                             {"mahndatum", DateTime},
                             {"rechnr2", Text}});
}

// Sorting by faelligdat, zarest, erledigt or mahnstufe uses the computed result columns, so an
// invoice without a notice sorts as level 0. For ordinal 6, erledigtdatum, the values are all null
// and the invoice number alone decides the order.
void OffenePostenList2(ServerCall &c)
{
    bool more = false;
    TableResult t = Support::Page(
            c.Db(),
            QByteArray(kOpenItems)
                    + OrderBy(c,
                              {"b.rechnr", "b.redatzeit", "faelligdat", "b.summe", "zarest",
                               "erledigt", "erledigtdatum", "mahnstufe", "mahndatum"},
                              "b.rechnr"),
            {c.Int("kundnr")}, OpenItemColumns(), c.Int("count"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(t));
}

// Same rows and columns as OffenePostenList2, in a fixed order with the oldest invoice first. The
// invoice number settles equal dates, which keeps the pages from overlapping.
void OffenePostenList(ServerCall &c)
{
    bool more = false;
    TableResult t = Support::Page(
            c.Db(), QByteArray(kOpenItems) + " ORDER BY b.redatzeit, b.rechnr", {c.Int("kundnr")},
            OpenItemColumns(), c.Int("count"), c.Int("page"), more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(t));
}

// Returns all open items at once, without pages, as a contract. The rows are read by position in
// kOpenItems: 0 number, 1 date, 3 total, 4 open rest. Changing the order of that SELECT list means
// changing these indexes too.
void OffenePosten(ServerCall &c)
{
    ContractOut out;
    std::vector<QByteArray> items;
    // The paid amount is derived as total less rest, 100 - 60 = 40, so the three texts of a row
    // agree with each other. The test on the open amount uses abs, so an overpaid invoice is
    // listed as well, with a negative rest.
    for (const auto &r : c.Db().Query(QByteArray(kOpenItems) + " ORDER BY b.redatzeit, b.rechnr",
                                      std::vector<QVariant>{c.Int("kundnr")}))
        items.push_back(out.Object(
                "KundeDSSharedU.TOffenePostenItem",
                {{"Rechnr", QByteArray::number(r[0].toInt())},
                 {"Datum", ContractOut::Num(r[1].toDouble())},
                 {"SummeStr", ContractOut::Str(Amount(r[3].toDouble()))},
                 {"BezahltStr", ContractOut::Str(Amount(r[3].toDouble() - r[4].toDouble()))},
                 {"OffenStr", ContractOut::Str(Amount(r[4].toDouble()))}}));
    c.SetJson("", out.Values("KundeDSSharedU.TOffenePosten", items));
}

// The customer's documents as contracts, 100 a page; kind 0 for all kinds.
void Karteien(ServerCall &c, qint64 art, qint64 filiale, qint64 monat, qint64 jahr,
              const char *moreName)
{
    // Shared by KundenKartei and KundenKartei2. A 0 for kind, branch, month or year switches that
    // condition off, and month and year work independently: month 3 with year 0 finds March of
    // every year.
    bool more = false;
    // redatzeit counts days from 30 December 1899; adding 2415018.5 makes it the Julian day that
    // strftime expects. 45000 becomes 2460018.5, which is 15 March 2023. strftime returns text
    // such as "03", so the cast is needed before comparing with the number 3. The date is declared
    // Float here because the contract carries it as a plain number.
    const TableResult t = Support::Page(
            c.Db(),
            "SELECT b.art, v.bez, b.rechnr, b.redatzeit, b.summe, b.rohertrag, b.vnr, "
            "(SELECT sum(x.menge) FROM belegpositionen x WHERE x.rechnr = b.rechnr) FROM belege "
            "b JOIN verkaufarten v ON v.belegart = b.art WHERE b.kundnr = ?1 AND (?2 = 0 OR "
            "b.art = ?2) AND (?3 = 0 OR b.filiale = ?3) AND (?4 = 0 OR CAST(strftime('%m', "
            "b.redatzeit + 2415018.5) AS INTEGER) = ?4) AND (?5 = 0 OR CAST(strftime('%Y', "
            "b.redatzeit + 2415018.5) AS INTEGER) = ?5) ORDER BY b.redatzeit DESC, b.rechnr DESC",
            {c.Int("kundnr"), art, filiale, monat, jahr},
            Support::Columns({{"art", Int},
                              {"bez", Text},
                              {"rechnr", Int},
                              {"redatzeit", Float},
                              {"summe", Float},
                              {"rohertrag", Float},
                              {"vnr", Int},
                              {"menge", Float}}),
            100, c.Int("page"), more);
    ContractOut out;
    std::vector<QByteArray> items;
    // The text of the kind fills three fields, and Fabrikat, Nr and artnr are constants. The
    // quantity sums all positions of the document; without positions the sum is null and goes out
    // as 0.
    for (const auto &r : t.rows)
        items.push_back(out.Object("KundeDSSharedU.TKundeKartei",
                                   {{"Art", QByteArray::number(r[0].toInt())},
                                    {"ArtBez", ContractOut::Str(r[1].toString())},
                                    {"VerkaufTypenBez", ContractOut::Str(r[1].toString())},
                                    {"Fabrikat", ContractOut::Str(QString())},
                                    {"BruttoStr", ContractOut::Str(Amount(r[4].toDouble()))},
                                    {"DBStr", ContractOut::Str(Amount(r[5].toDouble()))},
                                    {"BezArt", ContractOut::Str(r[1].toString())},
                                    {"Redatzeit", ContractOut::Num(r[3].toDouble())},
                                    {"Menge", ContractOut::Num(r[7].toDouble())},
                                    {"Rechnr", QByteArray::number(r[2].toInt())},
                                    {"Nr", "0"},
                                    {"VNR", QByteArray::number(r[6].toInt())},
                                    {"artnr", "0"}}));
    // The two callers declare this output with different capitalisation, so the name comes in as a
    // parameter and has to match the registration of the handler exactly.
    c.Set(moreName, more);
    c.SetJson("", out.Values("KundeDSSharedU.TKundeKarteien", items));
}

void KundenKartei(ServerCall &c)
{
    Karteien(c, c.Int("aart_TVerkaufTyp"), c.Int("afiliale"), c.Int("amonat"), c.Int("ajahr"),
             "moresearchresults");
}

// This variant has no parameters for branch, month and year, so it passes 0 for them and limits by
// kind alone.
void KundenKartei2(ServerCall &c)
{
    Karteien(c, c.Int("aart_TVerkaufTyp"), 0, 0, 0, "Moresearchresults");
}

// ---- turnover -----------------------------------------------------------------------------

// Invoices only; a firm of 0 or less means every firm.
constexpr const char *kInvoices = " FROM belege b WHERE b.kundnr = ?1 AND b.art = 1 AND (?2 <= 0 "
                                  "OR b.firma = ?2)";

// Builds a chart with a single series whose caption is also the chart's. Labels and values belong
// together by index, so callers must append to both in step. The colour goes out as a decimal
// number: 0x1565C0 is sent as 1402304.
QByteArray Chart(ContractOut &out, const QString &caption, const std::vector<QString> &labels,
                 const std::vector<double> &values, int color)
{
    std::vector<QByteArray> labelJson, valueJson;
    for (const QString &l : labels)
        labelJson.push_back(ContractOut::Str(l));
    for (double v : values)
        valueJson.push_back(ContractOut::Num(v));
    const QByteArray series
            = out.Object("ChartDSSharedU.TSeries", {{"Caption", ContractOut::Str(caption)},
                                                    {"Color", QByteArray::number(color)},
                                                    {"Values", ContractOut::Array(valueJson)}});
    return out.Object("ChartDSSharedU.TChartData", {{"Caption", ContractOut::Str(caption)},
                                                    {"Pie", "false"},
                                                    {"XLabels", ContractOut::Array(labelJson)},
                                                    {"SeriesList", ContractOut::Array({series})},
                                                    {"Properties", "[]"}});
}

// Turnover and quantities come from two queries and are joined by month number in memory. Both
// must keep the same conditions on customer, firm, kind and year, or the quantity in a row would
// belong to other invoices than its amounts.
void Monatsumsatz(ServerCall &c, qint64 firma)
{
    const qint64 jahr = c.Int("jahr");
    // kInvoices already uses ?1 and ?2 and closes its own bracket, so further conditions can be
    // appended and the year becomes ?3. A month without invoices yields no row and is therefore
    // missing from both list and charts, not shown as zero.
    const auto rows = c.Db().Query(
            QByteArray("SELECT CAST(strftime('%m', b.redatzeit + 2415018.5) AS INTEGER) AS monat, "
                       "sum(b.netto), sum(b.summe), sum(b.rohertrag)")
                    + kInvoices
                    + " AND CAST(strftime('%Y', b.redatzeit + 2415018.5) AS INTEGER) = ?3 GROUP "
                      "BY monat ORDER BY monat",
            std::vector<QVariant>{c.Int("kundnr"), firma, jahr});
    // Quantities need their own query: joined to the positions, an invoice of 100 with three
    // positions would add 300 to the turnover. Positions without an article number are left out of
    // the count.
    std::map<int, double> quantities;
    for (const auto &r : c.Db().Query(
                 QByteArray("SELECT CAST(strftime('%m', b.redatzeit + 2415018.5) AS INTEGER) AS "
                            "monat, sum(x.menge) FROM belegpositionen x JOIN belege b ON b.rechnr "
                            "= x.rechnr WHERE b.kundnr = ?1 AND b.art = 1 AND (?2 <= 0 OR "
                            "b.firma = ?2) AND x.artnr IS NOT NULL AND CAST(strftime('%Y', "
                            "b.redatzeit + 2415018.5) AS INTEGER) = ?3 GROUP BY monat"),
                 std::vector<QVariant>{c.Int("kundnr"), firma, jahr}))
        quantities[r[0].toInt()] = r[1].toDouble();
    ContractOut out;
    std::vector<QByteArray> items;
    std::vector<QString> labels;
    std::vector<double> netto, brutto, roh, menge;
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const auto &r : rows) {
        // A month whose invoices have no article positions is not in the map; the lookup then
        // inserts it with 0.
        const double n = r[1].toDouble(), b = r[2].toDouble(), rh = r[3].toDouble(),
                     m = quantities[r[0].toInt()];
        // DBStr is the gross profit as a percentage of net: 50 on 200 gives "25,00". A net sum of
        // 0 gives "0,00" instead of a division by zero. The quantity is formatted with up to ten
        // significant digits, so 3.5 shows as "3,5" without padding zeros.
        items.push_back(
                out.Object("KundeDSSharedU.TKundenstammStatistikMonatsumsatzItem",
                           {{"Jahr", QByteArray::number(jahr)},
                            {"Monat", QByteArray::number(r[0].toInt())},
                            {"NSummeStr", ContractOut::Str(Amount(n))},
                            {"BSummeStr", ContractOut::Str(Amount(b))},
                            {"RohertragStr", ContractOut::Str(Amount(rh))},
                            {"Menge", ContractOut::Str(german.toString(m, 'g', 10))},
                            {"DBStr", ContractOut::Str(Amount(n == 0 ? 0 : 100.0 * rh / n))}}));
        // The label and the four values are appended in the same pass, which keeps every chart
        // aligned with the list.
        labels.push_back(german.standaloneMonthName(r[0].toInt(), QLocale::ShortFormat));
        netto.push_back(n);
        brutto.push_back(b);
        roh.push_back(rh);
        menge.push_back(m);
    }
    const QByteArray values = out.Values(
            "BaseDSSharedU.TRObjArray<KundeDSSharedU.TKundenstammStatistikMonatsumsatzItem>",
            items);
    const QByteArray cn = Chart(out, QStringLiteral("Netto"), labels, netto, 0x1565C0);
    const QByteArray cb = Chart(out, QStringLiteral("Brutto"), labels, brutto, 0x2E7D32);
    const QByteArray cr = Chart(out, QStringLiteral("Rohertrag"), labels, roh, 0xEF6C00);
    const QByteArray cm = Chart(out, QStringLiteral("Menge"), labels, menge, 0x6A1B9A);
    c.SetJson("", out.Object("KundeDSSharedU.TKundenstammStatistikMonatsumsatz",
                             {{"Values", values},
                              {"ChartNetto", cn},
                              {"ChartBrutto", cb},
                              {"ChartRohertrag", cr},
                              {"ChartMenge", cm}}));
}

// Firm 0 satisfies the "?2 <= 0" test in both queries, so the months cover all firms.
void KundenstammStatistikMonatsumsatz(ServerCall &c)
{
    Monatsumsatz(c, 0);
}

void KundenstammStatistikMonatsumsatz2(ServerCall &c)
{
    Monatsumsatz(c, c.Int("firma"));
}

// Per year, newest first, with the customer's rank among all customers of that year and a sum
// row at the end.
void Jahresumsatz(ServerCall &c, qint64 firma)
{
    const qint64 kundnr = c.Int("kundnr");
    // One row per year that has invoices of this customer; years in between without any are not
    // filled in.
    const auto rows = c.Db().Query(
            QByteArray("SELECT CAST(strftime('%Y', b.redatzeit + 2415018.5) AS INTEGER) AS jahr, "
                       "sum(b.summe)")
                    + kInvoices + " GROUP BY jahr ORDER BY jahr DESC",
            std::vector<QVariant>{kundnr, firma});
    // The customer's rank among the customers with invoices in the year, and how many there are.
    const auto rankIn = [&](qint64 jahr, double sum) {
        // The rank is one more than the number of customers with a higher sum, so equal sums share
        // a rank: with 900, 500, 500 and 100, both 500s are second and 100 is fourth. The margin
        // of half a cent keeps rounding differences between two float sums from counting as a
        // higher turnover. The firm condition repeats that of kInvoices, so that like is compared
        // with like.
        const auto row = c.Db().QueryOne(
                "SELECT count(CASE WHEN s > ?3 + 0.005 THEN 1 END) + 1, count(*) FROM (SELECT "
                "sum(summe) AS s FROM belege WHERE art = 1 AND kundnr IS NOT NULL AND (?2 <= 0 "
                "OR firma = ?2) AND CAST(strftime('%Y', redatzeit + 2415018.5) AS INTEGER) = ?1 "
                "GROUP BY kundnr)",
                {jahr, firma, sum});
        // An aggregate without an outer GROUP BY returns exactly one row, so row can be
        // dereferenced. The lower bound of 1 protects the division by the count in the loop below.
        return std::pair<int, int>(row->at(0).toInt(), qMax(1, row->at(1).toInt()));
    };
    ContractOut out;
    std::vector<QByteArray> items;
    std::vector<QString> labels;
    std::vector<double> values;
    double total = 0;
    for (const auto &r : rows) {
        const double sum = r[1].toDouble();
        // Runs one further query per year. The percentage is rank by number of customers, so small
        // is good: rank 2 of 4 gives "50,00" and the last place "100,00".
        const auto [rang, count] = rankIn(r[0].toLongLong(), sum);
        total += sum;
        items.push_back(
                out.Object("KundeDSSharedU.TKundenblattUmsatzNachJahrenItem",
                           {{"Sumrow", "false"},
                            {"Jahr", ContractOut::Str(r[0].toString())},
                            {"BruttoumsatzStr", ContractOut::Str(Amount(sum))},
                            {"Rang_prozentStr", ContractOut::Str(Amount(100.0 * rang / count))},
                            {"Rang", QByteArray::number(rang)}}));
        // The rows come newest first, but the chart runs from left to right in time. Inserting at
        // the front turns 2024, 2023, 2022 into 2022, 2023, 2024.
        labels.insert(labels.begin(), r[0].toString());
        values.insert(values.begin(), sum);
    }
    // The total covers the years listed above, within the chosen firm. A rank exists per year, so
    // the row carries 0 and an empty percentage. It is not added to the chart, and a customer
    // without invoices gets this row alone, with "0,00".
    items.push_back(out.Object("KundeDSSharedU.TKundenblattUmsatzNachJahrenItem",
                               {{"Sumrow", "true"},
                                {"Jahr", ContractOut::Str(QStringLiteral("seit Kundenanlage"))},
                                {"BruttoumsatzStr", ContractOut::Str(Amount(total))},
                                {"Rang_prozentStr", ContractOut::Str(QString())},
                                {"Rang", "0"}}));
    const QByteArray list = out.Values(
            "BaseDSSharedU.TRObjArray<KundeDSSharedU.TKundenblattUmsatzNachJahrenItem>", items);
    const QByteArray chart = Chart(out, QStringLiteral("Umsatz"), labels, values, 0x2E7D32);
    c.SetJson("", out.Object("KundeDSSharedU.TKundenblattUmsatzNachJahren",
                             {{"Values", list}, {"Chart", chart}}));
}

void KundenblattUmsatzNachJahren(ServerCall &c)
{
    Jahresumsatz(c, 0);
}

// The parameter is called firmennr here, whereas the monthly variant calls it firma; a value of 0
// or less gives the same result as KundenblattUmsatzNachJahren.
void KundenblattUmsatzNachJahren2(ServerCall &c)
{
    Jahresumsatz(c, c.Int("firmennr"));
}

} // namespace

// Wraps the statement of the open item lists, so the sum agrees with what they show. Rests are
// rounded per invoice before adding, and an overpaid one lowers the sum: 60 and -10 give 50. The
// aggregate returns one row even without open items, and coalesce makes that 0, so both at(0)
// calls find a value.
double KundeSupport::OpenAmount(ServerCall &c, qint64 kundnr)
{
    return c.Db()
            .Query(QByteArray("SELECT coalesce(sum(zarest), 0) FROM (") + kOpenItems + ")",
                   std::vector<QVariant>{kundnr})
            .at(0)
            .at(0)
            .toDouble();
}

// The names in these lists are the keys the handlers read and set; a name changed here has to be
// changed in the handler as well. The entry with an empty name is the return value.
void KundeSupport::RegisterKundeUmsatz(MethodRegistry &r)
{
    const char *cls = "TKundeMethodsDM";
    // Fills in the class name and the access level shared by all entries. It captures by
    // reference, which is fine because it is called only while this function runs.
    const auto add = [&](const char *name, std::vector<ServerParam> params, ServerHandler h) {
        r.Add({cls, name, std::move(params), Access::User, std::move(h)});
    };
    // clang-format off
    add("KarteiNeu", {{"kundnr", In, Int}, {"page", In, Int}, {"pagelength", In, Int}, {"von", In, DateTime}, {"bis", In, DateTime}, {"filter", In, Json}, {"filialen", In, Json}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"moreresults", Out, Bool}, {"", Ret, Table}}, KarteiNeu);
    add("OffenePostenList2", {{"kundnr", In, Int}, {"count", In, Int}, {"page", In, Int}, {"orderby", In, Int}, {"orderbydesc", In, Bool}, {"moreresults", Out, Bool}, {"", Ret, Table}}, OffenePostenList2);
    add("OffenePostenList", {{"kundnr", In, Int}, {"count", In, Int}, {"page", In, Int}, {"moreresults", Out, Bool}, {"", Ret, Table}}, OffenePostenList);
    add("OffenePosten", {{"kundnr", In, Int}, {"", Ret, Json}}, OffenePosten);
    add("KundenKartei", {{"kundnr", In, Int}, {"aart_TVerkaufTyp", In, Int}, {"afiliale", In, Int}, {"page", In, Int}, {"amonat", In, Int}, {"ajahr", In, Int}, {"moresearchresults", Out, Bool}, {"", Ret, Json}}, KundenKartei);
    add("KundenKartei2", {{"kundnr", In, Int}, {"page", In, Int}, {"aart_TVerkaufTyp", In, Int}, {"Moresearchresults", Out, Bool}, {"", Ret, Json}}, KundenKartei2);
    add("KundenstammStatistikMonatsumsatz", {{"kundnr", In, Int}, {"jahr", In, Int}, {"", Ret, Json}}, KundenstammStatistikMonatsumsatz);
    add("KundenstammStatistikMonatsumsatz2", {{"kundnr", In, Int}, {"jahr", In, Int}, {"firma", In, Int}, {"", Ret, Json}}, KundenstammStatistikMonatsumsatz2);
    add("KundenblattUmsatzNachJahren", {{"kundnr", In, Int}, {"", Ret, Json}}, KundenblattUmsatzNachJahren);
    add("KundenblattUmsatzNachJahren2", {{"kundnr", In, Int}, {"firmennr", In, Int}, {"", Ret, Json}}, KundenblattUmsatzNachJahren2);
    // clang-format on
}
