// TSearchArtikelMethodsDM: the paged article search, its criteria and hints.

#include "core/Database.h"
#include "core/KeyRanges.h"
#include "core/ServerCore.h"
#include "search/ArtikelFilterConditions.h"
#include "search/FeaturePanel.h"
#include "search/SearchSupport.h"

#include <QDataStream>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

using namespace SearchSupport;

namespace {

using namespace Decl;

// The criteria in the order the choosers list them; the condition takes the search text once.
// A criterion with an indexed source can use it for texts of three characters or more: the
// text index narrows the articles down first (its three-letter pieces ignore case at least as
// widely as LIKE does, so it finds every article the condition finds), and the condition then
// decides as before. Either way the same articles are selected.
struct Kriterium
{
    const char *id;
    const char *name;
    const char *condition;
    QString (*pattern)(const QString &);
    const char *indexedMatch = nullptr; // the text index's condition; takes its phrase
};

QString Exact(const QString &v)
{
    return v;
}

const Kriterium kKriterien[] = {
        {"artbez", "Bezeichnung", "artbez LIKE ? ESCAPE '\\'", Contains, "artbez MATCH ?"},
        {"artnr", "Artikelnummer", "CAST(artnr AS TEXT) = ?", Exact},
        {"ean", "EAN", "artnr IN (SELECT artnr FROM artikel_ean WHERE ean = ?)", Exact},
        {"fabrikat", "Fabrikat", "fabrikat LIKE ? ESCAPE '\\'", StartsWith},
};

constexpr size_t kEanKriterium = 2;

// A fixed criterion the scan check asks by: the code as EAN or as article number. The choosers
// do not list it.
const Kriterium kCodeKriterium
        = {"{33E0F94A-8049-4C05-910F-615A93BF1EE0}", "Code",
           "(artnr IN (SELECT artnr FROM artikel_ean WHERE ean = ?1) OR CAST(artnr AS TEXT) = ?1)",
           Exact};

// A scanned code finds its article under any criterion: a text of 8 or 13 digits that is an
// article's EAN is searched as EAN (scanners type into whatever search field has the focus).
bool IsKnownEan(ServerCall &c, const QString &text)
{
    static const QRegularExpression ean(QStringLiteral("^(\\d{8}|\\d{13})$"));
    return ean.match(text).hasMatch()
           && c.Db().QueryOne("SELECT 1 FROM artikel_ean WHERE ean = ?", {text}).has_value();
}

// Without a criterion the text is looked for in description and make, or as article number
// (?2: the number when the text is one, else null). Through the text index (?3: the phrase) the
// matches are joined to the articles; a number may name an article the index does not find, so
// then the matches only filter.
constexpr const char *kDefaultCondition = "(artbez LIKE ?1 ESCAPE '\\' OR fabrikat LIKE ?1 ESCAPE "
                                          "'\\' OR artnr = ?2)";
constexpr const char *kDefaultIndexedMatch = "artikel_text MATCH ?3";
constexpr const char *kDefaultIndexedNumberCondition
        = "((artnr IN (SELECT rowid FROM artikel_text WHERE artikel_text MATCH ?3) "
          "AND (artbez LIKE ?1 ESCAPE '\\' OR fabrikat LIKE ?1 ESCAPE '\\')) OR artnr = ?2)";

// The text index finds pieces of three characters or more.
bool Indexable(const QString &text)
{
    return text.size() >= 3;
}

// The text as one phrase of the text index's query language, taken literally.
QString Phrase(QString text)
{
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Whether a text has so many matches that reading the articles in the order asked for is
// likely the quicker way to the first page (see Search).
bool Frequent(Database &db, const QString &phrase)
{
    constexpr qint64 kFrequent = 5000;
    return db.QueryOne("SELECT count(*) FROM (SELECT 1 FROM artikel_text "
                       "WHERE artikel_text MATCH ? LIMIT ?)",
                       {phrase, kFrequent})
                   ->at(0)
                   .toLongLong()
           >= kFrequent;
}

// The work the walk in sort order may take, in steps of the database engine: about one and a
// half times what a frequent make sorted by name needs, which clusters in a few name ranges; some
// five percent of a walk through the whole catalogue.
constexpr qint64 kWalkSteps = 400'000;

// Searches whose walk in sort order ran out of work: the next read of the same search starts
// from the matches at once instead of spending the walk's work again (the cheapest group sorted
// by price, highest first, runs out every time, and after every change of the data). Both ways
// give the same rows, so this only picks the quicker one; every so often the walk is tried
// again, in case the data has moved.
class WalkOutcomes
{
public:
    bool RunsOut(const QByteArray &search)
    {
        std::lock_guard lock(fmutex);
        const auto found = fskips.find(search);
        if (found == fskips.end())
            return false;
        if (--found->second > 0)
            return true;
        fskips.erase(found);
        return false;
    }
    void Note(const QByteArray &search, bool ranOut)
    {
        std::lock_guard lock(fmutex);
        if (!ranOut) {
            fskips.erase(search);
            return;
        }
        if (fskips.size() >= kSearches)
            fskips.clear();
        fskips[search] = kSkips;
    }

private:
    static constexpr size_t kSearches = 256;
    static constexpr int kSkips = 20;
    std::mutex fmutex;
    std::unordered_map<QByteArray, int> fskips; // guarded by fmutex
};

WalkOutcomes &Walks()
{
    static WalkOutcomes walks;
    return walks;
}

struct Condition
{
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds;
    // Where the source starts from the text index's matches: the index's condition.
    QByteArray match;

    // The source: `articles` (the table, or the table through an index), joined to the text
    // index's matches, whose article numbers it calls treffer, where there is a match condition.
    QByteArray From(const char *articles = "artikel") const
    {
        if (match.isEmpty())
            return articles;
        return "(SELECT rowid AS treffer FROM artikel_text WHERE " + match + ") JOIN " + articles
               + " ON artnr = treffer";
    }
};

// The article number the text spells exactly as the number is written, else null.
QVariant ArtnrOf(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && QString::number(n) == text ? QVariant(n) : QVariant();
}

// The client's sort ordinals below this one name columns the key index (artikel_treffer) holds:
// a sort by them alone need not read the article rows.
constexpr int kKeyedOrderColumns = 6;

// Sort columns by the ordinals the client sends; anything else is refused.
const char *OrderColumn(int field)
{
    // TArtikelOrderByField in its order; the age class follows the stock age.
    static const char *const columns[] = {
            "artnr",
            "artbez",
            "db",
            "brutto",
            "rohertrag",
            "fabrikat", // the last held by the key index
            "verfbestand",
            "rang",
            "farbe",
            "bestand",
            "(SELECT coalesce(sum(b.bestellt), 0) FROM bestand b WHERE b.artnr = artikel.artnr)",
            "(SELECT coalesce(sum(b.reserviert), 0) FROM bestand b WHERE b.artnr = artikel.artnr)",
            ("(SELECT coalesce(sum(s.menge), 0) FROM sales s WHERE s.artnr = artikel.artnr AND "
             "s.datum >= (SELECT max(datum) FROM sales) - 89)"),
            "lbalter",
            "brutto / (1 + mwst / 100.0)",
            "sortiment",
            "lbalter"};
    if (field >= 0 && field < int(std::size(columns)))
        return columns[field];
    return nullptr;
}

ServerError Unsupported(const char *what, int value)
{
    return ServerError(
            500,
            QStringLiteral("%1 %2 wird nicht unterstützt").arg(QLatin1String(what)).arg(value));
}

// The filter object as conditions joined with AND.
void AddFilter(Database &db, const QJsonObject &f, QByteArray &where, std::vector<QVariant> &binds)
{
    ArtikelFilter::AddConditions(db, f, "artikel", where, binds);
}

struct Order
{
    QByteArray sql;
    bool keyed = true; // only by columns the key index holds
};

Order OrderBy(const QJsonObject &o)
{
    Order order;
    for (const QJsonValue &v : o.value(QStringLiteral("orderbyitems")).toArray()) {
        const QJsonArray item = v.toArray();
        const int field = item.at(0).toInt(-1);
        const char *column = OrderColumn(field);
        if (!column)
            throw Unsupported("Sortierung", field);
        order.sql += QByteArray(column) + (item.at(1).toBool() ? " DESC, " : ", ");
        order.keyed = order.keyed && field < kKeyedOrderColumns;
    }
    for (const QJsonValue &v : o.value(QStringLiteral("statisticsfilialeitems")).toArray()) {
        order.sql += v.toArray().at(1).toBool() ? "rang DESC, " : "rang, ";
        order.keyed = false;
    }
    // The article number last, so that the order is complete and pages are stable.
    order.sql = " ORDER BY " + order.sql + "artnr";
    return order;
}

// The columns of a result row that are not sorted or filtered on in the search itself, read for
// the rows of one page only (by their numbers), so that their subqueries never run for every
// match of a frequent text. "a" is the article row.
struct PageColumn
{
    const char *name;
    int type;
    const char *sql;
};

const PageColumn kPageColumns[] = {
        {"rohertraginklverbesserung", Float,
         "round(a.brutto / (1 + a.mwst / 100.0) - a.epreis, 2)"},
        {"dbinklverbesserung", Float,
         "CASE WHEN a.brutto > 0 THEN round(100.0 * (a.brutto / (1 + a.mwst / 100.0) - a.epreis) "
         "/ (a.brutto / (1 + a.mwst / 100.0)), 2) ELSE 0 END"},
        {"proges", Float, "round(0.02 * a.brutto / (1 + a.mwst / 100.0), 2)"},
        {"lbalter", Float, "a.lbalter"},
        {"altersklasse", Text,
         "CASE WHEN a.lbalter < 90 THEN '1' WHEN a.lbalter < 180 THEN '2' "
         "WHEN a.lbalter < 360 THEN '3' ELSE '4' END"},
        {"AKFarbe", Int,
         "CASE WHEN a.lbalter < 90 THEN 32768 WHEN a.lbalter < 180 THEN 16776960 "
         "WHEN a.lbalter < 360 THEN 16753920 ELSE 16711680 END"},
        {"reserviert", Float,
         "(SELECT coalesce(sum(b.reserviert), 0) FROM bestand b WHERE b.artnr = a.artnr)"},
        {"bestellt", Float,
         "(SELECT coalesce(sum(b.bestellt), 0) FROM bestand b WHERE b.artnr = a.artnr)"},
        {"vm90", Float,
         "(SELECT coalesce(sum(s.menge), 0) FROM sales s WHERE s.artnr = a.artnr AND s.datum >= "
         "(SELECT max(datum) FROM sales) - 89)"},
        {"qrohertrag", Int, "(a.artnr * 7) % 6"},
        {"qdb", Int, "(a.artnr * 11) % 6"},
        {"anzahl", Int, "a.anzahl"},
        {"verkaufsperre", Bool, "a.verkaufsperre"},
        {"auslauf_dat", DateTime, "a.auslauf_dat"},
        {"auslist_dat", DateTime, "a.auslist_dat"},
        {"tagebisauslauf", Text,
         "CASE WHEN a.auslauf_dat IS NULL THEN '' ELSE CAST(CAST(a.auslauf_dat - "
         "(julianday('now', 'localtime') - 2415018.5) AS INTEGER) AS TEXT) END"},
        {"artikel_infozeile_1", Text, "coalesce(a.infozeile, '')"},
        // The article's picture among the stored pictures (TFileMethodsDM.GetImageStream).
        {"imageid", Text, "coalesce(a.imageid, '')"},
};

// The filter figures the grid's extra column shows, under the names the client gives it.
const std::pair<const char *, int> kFilterColumns[]
        = {{"neuheit", 4}, {"ersparnis", 8}, {"bvbr", 48}};

void AddPageColumns(Database &db, TableResult &page)
{
    QByteArray select = "SELECT a.artnr";
    std::vector<QVariant> binds;
    for (const PageColumn &column : kPageColumns) {
        select += QByteArray(", ") + column.sql;
        page.columns.push_back({QLatin1String(column.name), column.type});
    }
    for (const auto &[name, field] : kFilterColumns) {
        select += ", " + *ArtikelFilter::FloatValue(field, "a", binds);
        page.columns.push_back({QLatin1String(name), Float});
    }
    QJsonArray artnrs;
    for (const Database::Row &row : page.rows)
        artnrs.append(row.at(0).toLongLong());
    binds.emplace_back(QString::fromUtf8(QJsonDocument(artnrs).toJson(QJsonDocument::Compact)));
    QHash<qint64, Database::Row> extra;
    for (Database::Row &row :
         db.Query(select + " FROM artikel a WHERE a.artnr IN (SELECT value FROM json_each(?))",
                  binds))
        extra.insert(row.at(0).toLongLong(), std::move(row));
    const int width = int(std::size(kPageColumns) + std::size(kFilterColumns));
    for (Database::Row &row : page.rows) {
        const Database::Row values = extra.value(row.at(0).toLongLong());
        for (int i = 0; i < width; ++i)
            row.push_back(size_t(i + 1) < values.size() ? values[size_t(i + 1)] : QVariant());
    }
}

// The rows of one page as the search statement reads them, before the columns read per page.
struct FoundPage
{
    std::vector<Database::Row> rows;
    bool more = false;
};

// A page is kept for the searches that follow (core/ReadCache.h) when it is no longer than a
// screen's page or two and its statements read nothing but the data: a filter on today's date
// gives another page tomorrow without any change.
constexpr qint64 kLongestKeptPage = 500;

bool Keepable(const std::vector<QByteArray> &statements, qint64 pagelength)
{
    return pagelength <= kLongestKeptPage
           && std::none_of(statements.begin(), statements.end(),
                           [](const QByteArray &sql) { return sql.contains("'now'"); });
}

// Devices of a store ask the same search with page lengths of their own (their screens differ)
// and often within moments of each other, also right after a change of the data, when nothing
// kept answers. They share one read when each page is cut from the search's leading rows: as
// many as the page and the row after it need, rounded up to a step, so that neighbouring page
// lengths ask for the same number of rows. 0 for a page too deep (or invalid) for this; it is
// then read on its own.
qint64 SharedLeadingRows(qint64 pagelength, qint64 page)
{
    constexpr qint64 kStep = 256;
    constexpr qint64 kMostRows = 1024;
    if (pagelength < 1 || pagelength > kLongestKeptPage || page < 1 || page > kMostRows)
        return 0;
    const qint64 rows = (page * pagelength + 1 + kStep - 1) / kStep * kStep;
    return rows <= kMostRows ? rows : 0;
}

// Everything a found page depends on: the statements with their values, and the page. `what`
// tells the leading rows shared by several page lengths from a page read on its own.
QByteArray KeptKey(const char *what, const std::vector<QByteArray> &statements,
                   std::initializer_list<const Condition *> conditions, qint64 pagelength,
                   qint64 page)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArray("SearchArtikel ") + what << pagelength << page;
    for (const QByteArray &sql : statements)
        out << sql;
    for (const Condition *condition : conditions)
        if (condition)
            for (const QVariant &v : condition->binds)
                out << v;
    return key;
}

using ConditionStatement = std::function<QByteArray(const Condition &)>;

// Whether the database has the key index: a catalogue made by an older version may lack it.
bool HasKeyIndex(Database &db)
{
    return db
            .QueryOne("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = "
                      "'artikel_treffer'")
            .has_value();
}

// The page from the text index's matches, read in parts of the article numbers at once, one part
// per two reading connections (core/KeyRanges.h): a frequent word whose matches lie at the far
// end of the sort order has to read and sort all of them, tens of thousands, and the parts share
// that out over the cores. The parts read `keys` where that is given and the key index is there,
// else the whole rows. Nothing for a page too deep to be worth it, a source that does not start
// from the text index, too few readers, or a thread inside a transaction (whose changes only it
// sees).
std::optional<TableResult>
PageInParts(Database &db, const Condition &plain, const Condition &indexed,
            const ConditionStatement &statement, const ConditionStatement &keys,
            const std::vector<TableColumn> &columns, qint64 pagelength, qint64 page, bool &more)
{
    constexpr qint64 kDeepestRow = 2000;
    const int parts = std::min(4, db.Readers() / 2);
    if (pagelength < 1 || page < 1 || page * pagelength >= kDeepestRow || indexed.match.isEmpty()
        || parts < 2 || db.Lock().HeldByThisThread())
        return std::nullopt;
    const ConditionStatement &read = keys && HasKeyIndex(db) ? keys : statement;
    // Two subqueries: each reads one end of the table, where one query with both would read it
    // all.
    const auto range = db.QueryOne(
            "SELECT (SELECT min(artnr) FROM artikel), (SELECT max(artnr) FROM artikel)");
    if (!range || range->at(0).isNull())
        return std::nullopt;
    const auto part = [&](qint64 first, qint64 last) {
        Condition c = indexed;
        c.where += " AND treffer BETWEEN ? AND ?";
        c.binds.emplace_back(first);
        c.binds.emplace_back(last);
        return std::make_pair(read(c), c.binds);
    };
    QJsonArray artnrs;
    for (const qint64 artnr : LeadingKeys(db, part, range->at(0).toLongLong(),
                                          range->at(1).toLongLong(), parts, page * pagelength + 1))
        artnrs.append(artnr);
    // The plain condition selects the same articles as the text index's.
    Condition chosen = plain;
    chosen.where += " AND artnr IN (SELECT value FROM json_each(?))";
    chosen.binds.emplace_back(
            QString::fromUtf8(QJsonDocument(artnrs).toJson(QJsonDocument::Compact)));
    return Page(db, statement(chosen), chosen.binds, columns, pagelength, page, more);
}

// One page of articles: the search text under its criterion, the filter, the extra columns and
// the sort order as sent.
//
// A text the text index can take is searched one of two ways with the same rows in the same
// order. A rare text drives the search from its few matches in the index. For a frequent one,
// reading the articles in the order asked for (the sort columns have indexes) with the plain
// condition usually fills the first page after a few thousand articles instead of reading and
// sorting tens of thousands of matches. But when the matches gather at the far end of that order
// (the cheapest group sorted by price, highest first) the walk would read nearly the whole
// catalogue, so it gets a fixed amount of work, and the search starts over from the matches once
// that is spent, reading them in parts at once. Devices of a store often ask the same search
// within moments, so the page found is kept until the next change of the data.
void Search(ServerCall &c, const QString &kriteriumid, const QString &searchtext,
            const QJsonObject &pars)
{
    Condition plain;
    std::optional<Condition> indexed;
    const QString phrase = Phrase(searchtext);
    if (!searchtext.isEmpty()) {
        if (kriteriumid.isEmpty()) {
            plain.binds = {Contains(searchtext), ArtnrOf(searchtext)};
            plain.where += QByteArray(" AND ") + kDefaultCondition;
            if (Indexable(searchtext)) {
                indexed = plain;
                indexed->binds.emplace_back(phrase);
                if (plain.binds[1].isNull()) {
                    indexed->match = kDefaultIndexedMatch;
                } else
                    indexed->where = "1 = 1 AND " + QByteArray(kDefaultIndexedNumberCondition);
            }
        } else {
            const Kriterium *k = nullptr;
            for (const Kriterium &candidate : kKriterien)
                if (kriteriumid == QLatin1String(candidate.id))
                    k = &candidate;
            if (kriteriumid == QLatin1String(kCodeKriterium.id))
                k = &kCodeKriterium;
            if (!k)
                throw ServerError(
                        500, QStringLiteral("Unbekanntes Suchkriterium \"%1\"").arg(kriteriumid));
            if (IsKnownEan(c, searchtext))
                k = &kKriterien[kEanKriterium];
            plain.where += QByteArray(" AND ") + k->condition;
            plain.binds = {k->pattern(searchtext)};
            if (k->indexedMatch && Indexable(searchtext))
                indexed = Condition{plain.where, {phrase, k->pattern(searchtext)}, k->indexedMatch};
        }
    }
    AddFilter(c.Db(), pars, plain.where, plain.binds);
    bool filtered = false;
    if (indexed) {
        const QByteArray unfiltered = indexed->where;
        AddFilter(c.Db(), pars, indexed->where, indexed->binds);
        filtered = indexed->where != unfiltered;
    }

    std::vector<TableColumn> columns{
            {QStringLiteral("artnr"), Int, 0, false}, {QStringLiteral("artbez"), Text, 80},
            {QStringLiteral("fabrikat"), Text, 30},   {QStringLiteral("farbe"), Text, 20},
            {QStringLiteral("ean"), Text, 13},        {QStringLiteral("brutto"), Float},
            {QStringLiteral("epreis"), Float},        {QStringLiteral("db"), Float},
            {QStringLiteral("bestand"), Float},       {QStringLiteral("verfbestand"), Float},
            {QStringLiteral("gbereich"), Int},        {QStringLiteral("obergruppe"), Int},
            {QStringLiteral("untergruppe"), Int},     {QStringLiteral("gruppe"), Int},
            {QStringLiteral("sortiment"), Text, 20},  {QStringLiteral("wertgarantie"), Bool},
            {QStringLiteral("SerNrRequired"), Bool}};
    // The margin, under the two names the sorts use.
    const QByteArray margin = "round(brutto / 1.19 - epreis, 2)";
    QByteArray select = "SELECT artnr, artbez, fabrikat, farbe, ean, brutto, epreis, " + margin
                        + " AS db, bestand, verfbestand, gbereich, obergruppe, untergruppe, "
                          "gruppe, sortiment, wertgarantie, sernrrequired";
    // Extra rank columns under the name the client asked for; the name is never part of SQL.
    const QJsonObject addfields = Fields(c, "addfields");
    for (const QJsonValue &v :
         addfields.value(QStringLiteral("statisticsfilialeadditems")).toArray()) {
        const QString name = v.toArray().at(2).toString();
        if (name.isEmpty())
            throw ServerError(500, QStringLiteral("Zusatzfeld ohne Namen"));
        ArtikelFilter::CheckStatInstance(c.Db(), v.toArray().at(1).toInteger());
        columns.push_back({name, Int});
        select += ", rang";
    }
    select += ", " + margin + " AS rohertrag, rang FROM ";
    const Order order = OrderBy(Fields(c, "orderby"));
    // A condition's rows from a source in the order asked for; `columns` ends with FROM.
    const auto ordered = [&](const QByteArray &columns, const QByteArray &source,
                             const Condition &condition) -> QByteArray {
        return "SELECT * FROM (" + columns + source + " WHERE " + condition.where + order.sql + ")";
    };
    const ConditionStatement statement = [&](const Condition &condition) {
        return ordered(select, condition.From(), condition);
    };
    // The text index's matches in the order asked for, from the key index alone, where the text
    // test and the order need no other column of the article.
    ConditionStatement keys;
    if (order.keyed && !filtered)
        keys = [&](const Condition &condition) {
            return ordered("SELECT artnr, " + margin + " AS db, " + margin + " AS rohertrag FROM ",
                           condition.From("artikel INDEXED BY artikel_treffer"), condition);
        };
    const qint64 pagelength = c.Int("pagelength");
    const qint64 pageno = c.Int("page");
    const auto find = [&](qint64 length, qint64 number) -> FoundPage {
        FoundPage found;
        std::optional<TableResult> page;
        if (!indexed) {
            page = Page(c.Db(), statement(plain), plain.binds, columns, length, number, found.more);
        } else if (Frequent(c.Db(), phrase)) {
            const QByteArray walk = KeptKey("Walk", {statement(plain)}, {&plain}, length, number);
            if (!Walks().RunsOut(walk)) {
                page = PageWithin(c.Db(), statement(plain), plain.binds, columns, length, number,
                                  found.more, kWalkSteps);
                Walks().Note(walk, !page);
            }
            if (!page)
                page = PageInParts(c.Db(), plain, *indexed, statement, keys, columns, length,
                                   number, found.more);
        }
        if (!page)
            page = Page(c.Db(), statement(*indexed), indexed->binds, columns, length, number,
                        found.more);
        found.rows = std::move(page->rows);
        return found;
    };
    std::vector<QByteArray> statements{statement(plain)};
    if (indexed)
        statements.push_back(statement(*indexed));
    const std::initializer_list<const Condition *> conditions{&plain,
                                                              indexed ? &*indexed : nullptr};
    FoundPage found;
    if (!Keepable(statements, pagelength)) {
        found = find(pagelength, pageno);
    } else if (const qint64 leading = SharedLeadingRows(pagelength, pageno)) {
        // Held by pointer: each caller copies only its own page out of them.
        using Leading = std::shared_ptr<const FoundPage>;
        const Leading rows = c.Db().Kept().Get<Leading>(
                KeptKey("LeadingRows", statements, conditions, leading, 1),
                [&] { return std::make_shared<const FoundPage>(find(leading, 1)); });
        // The leading rows reach past the page, so whether more follow shows among them.
        const qint64 first = (pageno - 1) * pagelength;
        const qint64 end = std::min(first + pagelength, qint64(rows->rows.size()));
        if (first < end)
            found.rows.assign(rows->rows.begin() + first, rows->rows.begin() + end);
        found.more = qint64(rows->rows.size()) > pageno * pagelength;
    } else {
        found = c.Db().Kept().Get<FoundPage>(
                KeptKey("FoundPage", statements, conditions, pagelength, pageno),
                [&] { return find(pagelength, pageno); });
    }
    TableResult page = MakeTable(std::move(columns), std::move(found.rows));
    // The two helper columns used for sorting are not part of the answer.
    for (auto &row : page.rows)
        row.resize(page.columns.size());
    FeaturePanel::AppendFeatureColumns(c.Db(), addfields, page);
    AddPageColumns(c.Db(), page);
    c.Set("moreresults", found.more);
    c.SetTable("", std::move(page));
}

void SearchArtikel(ServerCall &c)
{
    Search(c, c.Text("kriteriumid"), c.Text("searchtext"), Fields(c, "pars"));
}

// Scanners send EANs with spaces or dashes, and 12-digit UPC codes; the catalogue keeps EAN-13.
QString TransformEan(QString code)
{
    code.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    static const QRegularExpression upc(QStringLiteral("^\\d{12}$"));
    if (upc.match(code).hasMatch())
        code.prepend(QLatin1Char('0'));
    return code;
}

void SearchArtikelWithEANTransform(ServerCall &c)
{
    Search(c, c.Text("kriteriumid"), TransformEan(c.Text("searchtext")), Fields(c, "pars"));
}

void SearchArtikel2(ServerCall &c)
{
    Search(c, QString(), QString(), Fields(c, "pars"));
}

void FeatureSearch(ServerCall &c)
{
    // The articles of the chosen product-group node that the feature commands leave, and the
    // features that can narrow them further (server/search/FeaturePanel.h). The node becomes one
    // more filter item (the tree's levels 1 to 4 are the filter fields of area, upper group,
    // sub-group and group; level 0 is every article), the commands a list of article numbers.
    const FeaturePanel::Node node = FeaturePanel::CheckedNode(c.Int("level"), c.Int("id"));
    const auto commands = FeaturePanel::ReadCommands(c.Json("commandWrapper"));
    QJsonObject pars = Fields(c, "pars");
    if (node.level > 0) {
        QJsonArray floats = pars.value(QStringLiteral("floatitems")).toArray();
        floats.append(QJsonArray{node.level - 1, 1, double(node.id)});
        pars.insert(QStringLiteral("floatitems"), floats);
    }
    if (!commands.empty()) {
        QJsonArray artnrs;
        for (const qint64 artnr : FeaturePanel::MatchingArticles(c, node, commands))
            artnrs.append(artnr);
        // No article left: a number no article has, since an empty list filters nothing.
        if (artnrs.isEmpty())
            artnrs.append(-1);
        if (pars.contains(QStringLiteral("artnrs"))
            && !pars.value(QStringLiteral("artnrs")).toArray().isEmpty()) {
            QJsonArray both;
            const QJsonArray asked = pars.value(QStringLiteral("artnrs")).toArray();
            for (const QJsonValue &v : artnrs)
                if (asked.contains(v))
                    both.append(v);
            artnrs = both.isEmpty() ? QJsonArray{-1} : both;
        }
        pars.insert(QStringLiteral("artnrs"), artnrs);
    }
    Search(c, QString(), QString(), pars);
    c.SetJson("features", FeaturePanel::Features(c, node, commands));
}

void MinMaxPrize(ServerCall &c)
{
    QByteArray where = "1 = 1";
    std::vector<QVariant> binds;
    AddFilter(c.Db(), Fields(c, "pars"), where, binds);
    const auto rows = c.Db().Query("SELECT coalesce(min(brutto), 0), coalesce(max(brutto), 0) "
                                   "FROM artikel WHERE "
                                           + where,
                                   binds);
    c.Set("min", rows.at(0).at(0).toDouble());
    c.Set("max", rows.at(0).at(1).toDouble());
}

void GetKriteriumList(ServerCall &c)
{
    std::vector<std::pair<QString, QString>> items;
    for (const Kriterium &k : kKriterien)
        items.emplace_back(QString::fromUtf8(k.name), QLatin1String(k.id));
    c.SetJson("", KriteriumList(items));
}

void GetHints(ServerCall &c)
{
    const QString typed = c.Text("searchtext").left(qMax<qint64>(0, c.Int("cursorpos")));
    const auto row = typed.isEmpty()
                             ? std::nullopt
                             : c.Db().QueryOne(
                                     "SELECT artbez FROM artikel WHERE artbez LIKE ? ESCAPE '\\' "
                                     "ORDER BY artbez LIMIT 1",
                                     {StartsWith(typed)});
    Hint(c, row ? row->at(0).toString() : QString());
}

} // namespace

void RegisterSearchArtikelMethods(MethodRegistry &r)
{
    const char *cls = "TSearchArtikelMethodsDM";
    const std::vector<ServerParam> search{
            {"kriteriumid", In, Text}, {"searchtext", In, Text},   {"pars", In, Json},
            {"addfields", In, Json},   {"orderby", In, Json},      {"pagelength", In, Int},
            {"page", In, Int},         {"moreresults", Out, Bool}, {"", Ret, Table}};
    r.Add({cls, "SearchArtikel", search, Access::User, SearchArtikel});
    r.Add({cls, "SearchArtikelWithEANTransform", search, Access::User,
           SearchArtikelWithEANTransform});
    r.Add({cls,
           "SearchArtikel2",
           {{"pars", In, Json},
            {"addfields", In, Json},
            {"orderby", In, Json},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           SearchArtikel2});
    r.Add({cls,
           "MinMaxPrize",
           {{"pars", In, Json}, {"min", Out, Float}, {"max", Out, Float}},
           Access::User,
           MinMaxPrize});
    r.Add({cls,
           "FeatureSearch",
           {{"commandWrapper", In, Json},
            {"level", In, Int},
            {"id", In, Int},
            {"hiernr", In, Json},
            {"pars", In, Json},
            {"addfields", In, Json},
            {"orderby", In, Json},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"features", Out, Json},
            {"", Ret, Table}},
           Access::User,
           FeatureSearch});
    r.Add({cls, "GetKriteriumList", {{"", Ret, Json}}, Access::User, GetKriteriumList});
    r.Add({cls,
           "GetHints",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"cursorpos", In, Int},
            {"hintpred", Out, Text},
            {"hint", Out, Text},
            {"hintsucc", Out, Text}},
           Access::User,
           GetHints});
}
