// The sales-history card index of TAuswertungMethodsDM: positions page by page, sums per
// article, sums per salesperson and the customers' coordinates. Rows are the analyses' sales
// (the view sales) with their document and position. Every value is bound; the pieces of SQL
// that vary (sort column, value clauses, type clauses) come from this file's own lists.

#include "analytics/KarteiMethods.h"
#include "analytics/AuswertungSupport.h"

#include <QDataStream>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

using namespace ausw;

namespace {

using Sql = std::string;

#define KARTEI_FROM                                                                                \
    " FROM sales s JOIN belegpositionen p ON p.bpnr = s.posnr"                                     \
    " JOIN belege b ON b.rechnr = p.rechnr JOIN artikel a ON a.artnr = s.artnr"                    \
    " LEFT JOIN sales_customers k ON k.kundnr = s.kundnr"                                          \
    " LEFT JOIN verkaufarten v ON v.belegart = b.art "

// The row values the card index shows and filters by.
#define POS_DB "round(100.0 * (p.netto - p.ek) / nullif(p.netto, 0), 2)"
#define POS_BUMSATZ "round(p.preis * p.menge, 2)"
#define POS_NUMSATZ "round(p.preis * p.menge / (1 + p.mwst / 100.0), 2)"
#define POS_BABW "round(p.brutto - p.preis * p.menge, 2)"
#define POS_NABW "round(p.netto - p.preis * p.menge / (1 + p.mwst / 100.0), 2)"

// A statement's WHERE clause with its bound values; ?N numbers follow the values' order.
struct Where
{
    Sql sql;
    std::vector<QVariant> binds;

    Sql Bind(const QVariant &value)
    {
        binds.push_back(value);
        return "?" + std::to_string(binds.size());
    }
};

// The value clauses the group options send ("menge>5", "fabrikat='Holz''werk'",
// "babw< -10"): a field and an operator of this list, then a number or, for the brand, a
// quoted text. Anything else is refused by name.
struct ClauseField
{
    const char *name;
    const char *expression;
    bool text;
};
const ClauseField kClauseFields[] = {{"fabrikat", "a.fabrikat", true},
                                     {"menge", "p.menge", false},
                                     {"db", POS_DB, false},
                                     {"brutto", "p.brutto", false},
                                     {"netto", "p.netto", false},
                                     {"erohertrag", "(p.netto - p.ek)", false},
                                     {"babw", POS_BABW, false}};
const char *const kClauseOperators[] = {"=", "<", ">"};

Sql ValueClause(const QString &clause, Where &w)
{
    static const QRegularExpression form(QStringLiteral("^\\s*([A-Za-z]+)\\s*([<>=]+)\\s*(.*)$"));
    const QRegularExpressionMatch m = form.match(clause);
    if (!m.hasMatch())
        throw ServerError(500, QStringLiteral("Unbekannter Filter \"%1\".").arg(clause));
    const QString name = m.captured(1), op = m.captured(2), value = m.captured(3).trimmed();
    const ClauseField *field = nullptr;
    for (const ClauseField &f : kClauseFields)
        if (name == QLatin1String(f.name))
            field = &f;
    if (!field)
        throw ServerError(500, QStringLiteral("Unbekanntes Filterfeld \"%1\".").arg(name));
    const char *sqlOp = nullptr;
    for (const char *o : kClauseOperators)
        if (op == QLatin1String(o))
            sqlOp = o;
    if (!sqlOp)
        throw ServerError(500, QStringLiteral("Unbekannter Vergleich \"%1\".").arg(op));
    QVariant bound;
    if (field->text) {
        static const QRegularExpression quoted(QStringLiteral("^'((?:[^']|'')*)'$"));
        const QRegularExpressionMatch q = quoted.match(value);
        if (!q.hasMatch())
            throw ServerError(500, QStringLiteral("Ungültiger Wert in \"%1\".").arg(clause));
        bound = q.captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    } else {
        QString digits = value;
        digits.remove(QLatin1Char(' '));
        bool ok = false;
        const double d = digits.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw ServerError(500, QStringLiteral("Ungültiger Wert in \"%1\".").arg(clause));
        bound = d;
    }
    return Sql(" AND ") + field->expression + " " + sqlOp + " " + w.Bind(bound);
}

QJsonArray ValuesOf(const QJsonValue &v)
{
    return v.isArray() ? v.toArray()
                       : v.toObject().value("fields").toObject().value("Values").toArray();
}

// The filter contract's document types with their done states, channels, delivery types and
// value clauses.
void FilterContract(ServerCall &c, Where &w)
{
    const QJsonObject f = Fields(c, "filter");
    const bool erledigtNeeded = f.value("isErledigtNeeded").toBool();
    Sql types;
    for (const QJsonValue item : ValuesOf(f.value("typenfilterlist"))) {
        const QJsonObject t = item.toObject().value("fields").toObject();
        Sql one = "(b.art = " + w.Bind(t.value("typ").toInt());
        if (erledigtNeeded) {
            const QByteArray states
                    = QJsonDocument(ValuesOf(t.value("erledigt"))).toJson(QJsonDocument::Compact);
            one += " AND b.erledigt IN (SELECT value FROM json_each(" + w.Bind(states) + "))";
        }
        types += (types.empty() ? "" : " OR ") + one + ")";
    }
    if (!types.empty())
        w.sql += " AND (" + types + ")";
    const Sql channels = w.Bind(FilterList(c, "verkaufkanal"));
    w.sql += " AND (json_array_length(" + channels
             + ") = 0 OR s.vkanal IN (SELECT value FROM "
               "json_each("
             + channels + ")))";
    const Sql kinds = w.Bind(FilterList(c, "lieferart"));
    w.sql += " AND (json_array_length(" + kinds
             + ") = 0 OR p.liefertyp IN (SELECT value FROM "
               "json_each("
             + kinds + ")))";
    for (const QJsonValue clause : ValuesOf(f.value("filter")))
        w.sql += ValueClause(clause.toString(), w);
}

// The card-index filter: period, group, branches, salesperson, customer, then the filter
// contract's document types with their done states, channels, delivery types and value
// clauses.
Where KarteiWhere(ServerCall &c, bool withCustomer)
{
    Where w;
    w.sql = " WHERE s.datum >= " + w.Bind(c.DateTime("von")) + " AND s.datum < "
            + w.Bind(c.DateTime("bis"));
    const Sql level = w.Bind(Level(c)), id = w.Bind(c.Int("id"));
    w.sql += " AND (" + level + " = 0 OR (" + level + " = 1 AND a.gbereich = " + id + ") OR ("
             + level + " = 2 AND a.obergruppe = " + id + ") OR (" + level
             + " = 3 AND a.untergruppe = " + id + ") OR (" + level + " = 4 AND a.gruppe = " + id
             + "))";
    const Sql branches = w.Bind(IntListJson(c, "filialen"));
    w.sql += " AND (json_array_length(" + branches
             + ") = 0 OR s.filiale IN (SELECT value FROM "
               "json_each("
             + branches + ")))";
    if (const std::optional<int> vnr = NullableInt(c, "vnr"))
        w.sql += " AND s.vnr = " + w.Bind(*vnr);
    if (withCustomer)
        if (const std::optional<int> kundnr = NullableInt(c, "kundnr"))
            w.sql += " AND s.kundnr = " + w.Bind(*kundnr);

    FilterContract(c, w);
    return w;
}

// The order codes of the card-index lists and the column each sorts by.
const char *OrderColumn(qint64 code, bool sums)
{
    struct Order
    {
        qint64 code;
        const char *position;
        const char *sum;
    };
    static const Order orders[] = {{0, "b.erledigt", nullptr},
                                   {1, "v.kurz", "art"},
                                   {2, "s.filiale", "filiale"},
                                   {3, "a.fabrikat", "fabrikat"},
                                   {4, "a.artbez", "artbez"},
                                   {5, "s.datum", nullptr},
                                   {6, "p.menge", "menge"},
                                   {7, "p.brutto", "brutto"},
                                   {8, "p.netto", "netto"},
                                   {9, "(p.netto - p.ek)", "erohertrag"},
                                   {10, POS_DB, "db"},
                                   {11, POS_BABW, "babw"},
                                   {12, POS_NABW, "nabw"},
                                   {13, POS_BUMSATZ, nullptr},
                                   {14, POS_NUMSATZ, nullptr},
                                   {15, "s.vnr", nullptr},
                                   {16, "b.rechnr", nullptr},
                                   {17, "p.posnr", nullptr},
                                   {18, "k.vorname", nullptr},
                                   {19, "k.name", nullptr},
                                   {20, "a.verfbestand", "verfbestand"},
                                   {21, "s.artnr", "artnr"},
                                   {23, "p.liefertyp", nullptr}};
    for (const Order &o : orders)
        if (o.code == code && (sums ? o.sum : o.position))
            return sums ? o.sum : o.position;
    // Any other code sorts as the lists start: positions by date, sums by quantity.
    return sums ? "menge" : "s.datum";
}

// The keys (the view's position numbers) of every row a card-index search matches, in the
// list's order, kept while the data stays unchanged. A list sorted by a column no index serves
// (price, margin, name) has to sort all its matches for any page; its pages after the first
// then read only their own rows instead of sorting again for each.
using SortedKeys = std::shared_ptr<const std::vector<qint64>>;

SortedKeys KeysOf(Database &db, const Sql &fromWhereOrder, const std::vector<QVariant> &binds)
{
    const QByteArray sql = QByteArray::fromStdString("SELECT s.posnr" + fromWhereOrder);
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArrayLiteral("kartei::KeysOf") << sql;
    for (const QVariant &v : binds)
        out << v;
    return db.Kept().Get<SortedKeys>(key, [&db, &sql, &binds] {
        auto keys = std::make_shared<std::vector<qint64>>();
        for (const Database::Row &r : db.Query(sql, binds))
            keys->push_back(r[0].toLongLong());
        return SortedKeys(std::move(keys));
    });
}

// The rows of one page from the kept keys: the same columns as the first page's statement
// (`select` ends before FROM), read by key and put into the keys' order.
std::vector<Database::Row> RowsOfPage(Database &db, const Sql &select, const SortedKeys &keys,
                                      qint64 pagelength, qint64 page, bool &more)
{
    const size_t from = size_t(std::min<qint64>(qint64(keys->size()), (page - 1) * pagelength));
    const size_t to = size_t(std::min<qint64>(qint64(keys->size()), qint64(from) + pagelength));
    more = keys->size() > to;
    QByteArray list = "[";
    for (size_t i = from; i < to; ++i)
        list += (i > from ? "," : "") + QByteArray::number(keys->at(i));
    list += "]";
    // The key is read as one more column, then dropped.
    auto rows = db.Query(
            QByteArray::fromStdString(select
                                      + ", s.posnr" KARTEI_FROM
                                        " WHERE s.posnr IN (SELECT value FROM json_each(?1))"),
            std::vector<QVariant>{QVariant(list)});
    std::unordered_map<qint64, size_t> at;
    for (size_t i = from; i < to; ++i)
        at.emplace(keys->at(i), i - from);
    std::vector<Database::Row> ordered(to - from);
    for (Database::Row &r : rows) {
        const size_t i = at.at(r.back().toLongLong());
        r.pop_back();
        ordered[i] = std::move(r);
    }
    // A position changed away between the keys' read and this one is left out.
    std::erase_if(ordered, [](const Database::Row &r) { return r.empty(); });
    return ordered;
}

} // namespace

namespace kartei {

void KarteiPosition(ServerCall &c)
{
    Where w = KarteiWhere(c, true);
    const Sql dir = c.Bool("orderbydesc") ? " DESC" : " ASC";
    const Sql select = "SELECT b.erledigt, coalesce(v.kurz, ''), s.filiale, a.fabrikat, a.artbez,"
                       " p.menge, p.brutto, p.netto, round(p.netto - p.ek, 2), " POS_DB ","
                       " p.liefertyp, a.verfbestand, " POS_BABW ", " POS_NABW ", " POS_BUMSATZ
                       ", " POS_NUMSATZ ", b.rechnr, s.datum, s.vnr, k.name, k.vorname, p.posnr,"
                       " s.artnr, s.kundnr, b.bezahlt";
    const char *const order = OrderColumn(c.Int("orderby"), false);
    const Sql fromWhereOrder = KARTEI_FROM + w.sql + " ORDER BY " + order + dir + ", s.posnr" + dir;
    const qint64 pagelength = c.Int("pagelength"), pageno = c.Int("page");
    bool more = false;
    // The date order walks the date index and reads only as far as the page it is asked for.
    // Any other order sorts every match for any page: its pages after the first come from the
    // search's kept keys, sorted once.
    const bool fromKeys = pageno > 1 && pagelength >= 1 && qstrcmp(order, "s.datum") != 0;
    const std::vector<TableColumn> columns{{"erledigt", Int},     {"art", Text, 2},
                                           {"filiale", Int},      {"fabrikat", Text, 40},
                                           {"artbez", Text, 60},  {"menge", Float},
                                           {"brutto", Float},     {"netto", Float},
                                           {"erohertrag", Float}, {"db", Float},
                                           {"lieferart", Int},    {"verfbestand", Float},
                                           {"babw", Float},       {"nabw", Float},
                                           {"bumsatz", Float},    {"numsatz", Float},
                                           {"rechnr", Int},       {"redatzeit", DateTime},
                                           {"vnr", Int},          {"nachname", Text, 40},
                                           {"vorname", Text, 40}, {"nr", Int},
                                           {"artnr", Int},        {"kundnr", Int},
                                           {"bezahlt", Bool}};
    TableResult page
            = fromKeys ? MakeTable(columns, RowsOfPage(c.Db(), select,
                                                       KeysOf(c.Db(), fromWhereOrder, w.binds),
                                                       pagelength, pageno, more))
                       : Page(c.Db(), QByteArray::fromStdString(select + fromWhereOrder), w.binds,
                              columns, pagelength, pageno, more);
    c.Set("moreresults", more);
    c.SetTable("", std::move(page));
}

void KarteiSummen(ServerCall &c)
{
    Where w = KarteiWhere(c, false);
    const bool perBranch = c.Bool("groupbyfiliale");
    const Sql dir = c.Bool("orderbydesc") ? " DESC" : " ASC";
    const Sql sql = Sql("SELECT group_concat(DISTINCT v.kurz) AS art, ")
                    + (perBranch ? "s.filiale" : "0")
                    + " AS filiale,"
                      " a.fabrikat AS fabrikat, a.artbez AS artbez, sum(p.menge) AS menge,"
                      " round(sum(p.brutto), 2) AS brutto, round(sum(p.netto), 2) AS netto,"
                      " round(sum(p.netto - p.ek), 2) AS erohertrag,"
                      " round(100.0 * sum(p.netto - p.ek) / nullif(sum(p.netto), 0), 2) AS db,"
                      " max(a.verfbestand) AS verfbestand, round(sum(" POS_BABW "), 2) AS babw,"
                      " round(sum(" POS_NABW "), 2) AS nabw,"
                      " round(sum(p.brutto) / nullif(sum(p.menge), 0), 2) AS durchbrutto,"
                      " round(sum(p.netto) / nullif(sum(p.menge), 0), 2) AS durchnetto,"
                      " round(sum(p.netto - p.ek) / nullif(sum(p.menge), 0), 2) AS durchrohertrag,"
                      " s.artnr AS artnr" KARTEI_FROM
                    + w.sql + " GROUP BY s.artnr" + (perBranch ? ", s.filiale" : "") + " ORDER BY "
                    + OrderColumn(c.Int("orderby"), true) + dir + ", s.artnr, 2";
    c.SetTable("", MakeTable({{"art", Text, 20},
                              {"filiale", Int},
                              {"fabrikat", Text, 40},
                              {"artbez", Text, 60},
                              {"menge", Float},
                              {"brutto", Float},
                              {"netto", Float},
                              {"erohertrag", Float},
                              {"db", Float},
                              {"verfbestand", Float},
                              {"babw", Float},
                              {"nabw", Float},
                              {"durchbrutto", Float},
                              {"durchnetto", Float},
                              {"durchrohertrag", Float},
                              {"artnr", Int}},
                             c.Db().Query(QByteArray::fromStdString(sql), w.binds)));
}

void VerkauferSummen(ServerCall &c)
{
    // The types are the document types of the card index (1 invoice, 2 order, 3 offer). A
    // salesperson's name comes from the analyses' staff list, else from the staff records.
    const auto rows = c.Db().Query(
            "SELECT s.vnr, coalesce(p.komplettname, trim(ps.vorname || ' ' || ps.name)),"
            " round(sum(s.brutto), 2), round(sum(s.netto), 2)" SALES_FROM
            " LEFT JOIN sales_persons p ON p.vnr = s.vnr LEFT JOIN personal ps ON ps.vnr = "
            "s.vnr" SALES_WHERE " AND (p.vnr IS NOT NULL OR ps.vnr IS NOT NULL)"
            " AND (json_array_length(?7) = 0 OR s.belegart + 1 IN (SELECT value FROM "
            "json_each(?7)))"
            " GROUP BY s.vnr ORDER BY 3 DESC",
            {Level(c), c.Int("id"), c.DateTime("von"), c.DateTime("bis"),
             IntListJson(c, "filialen"), 0, IntListJson(c, "typen")});
    c.SetTable(
            "",
            MakeTable(
                    {{"vnr", Int}, {"komplettname", Text, 60}, {"netto", Float}, {"brutto", Float}},
                    [&] {
                        // Net before gross, as the columns say.
                        std::vector<Database::Row> out;
                        for (const auto &r : rows)
                            out.push_back({r[0], r[1], r[3], r[2]});
                        return out;
                    }()));
}

void KundenGeoPosition(ServerCall &c)
{
    Where w = KarteiWhere(c, false);
    const Sql sql = "SELECT k.vorname, k.name, k.latitude, k.longitude, k.kundnr" KARTEI_FROM
                    + w.sql
                    + " AND k.latitude IS NOT NULL AND k.longitude IS NOT NULL"
                      " GROUP BY k.kundnr ORDER BY k.kundnr";
    c.SetTable("", MakeTable({{"vorname", Text, 40},
                              {"name", Text, 40},
                              {"latitude", Float},
                              {"longitude", Float},
                              {"kundnr", Int}},
                             c.Db().Query(QByteArray::fromStdString(sql), w.binds)));
}

std::string FilterContractSql(ServerCall &c, std::vector<QVariant> &binds)
{
    Where w{{}, std::move(binds)};
    FilterContract(c, w);
    binds = std::move(w.binds);
    return w.sql;
}

} // namespace kartei
