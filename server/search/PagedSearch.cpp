/*
 * Builds and runs the SQL of the record searches from a service's fixed fragments and a request's
 * values. A search fills a Query with conditions, their values and order columns; AnswerPage then
 * joins them to the service's select and stores one page in the call. The conditions are plain
 * text with positional "?" marks, so values have to be added in the same order as the conditions
 * that use them. The Register functions wrap these steps in handlers that hold the service by
 * reference, so it has to outlive the registry.
 */
#include "search/PagedSearch.h"

#include "core/Database.h"
#include "core/Tables.h"
#include "search/SearchSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace PagedSearch {

using namespace Decl;

void Query::And(const QByteArray &condition, std::vector<QVariant> values)
{
    where += " AND " + condition;
    // Values go in behind those already there, matching the position of their "?" marks in the
    // growing condition text.
    for (QVariant &v : values)
        binds.push_back(std::move(v));
}

void Query::InList(const char *column, const std::vector<int> &values)
{
    // An empty list means no restriction; an IN over an empty JSON array would match no row at
    // all.
    if (values.empty())
        return;
    QJsonArray list;
    for (int v : values)
        list.append(v);
    // The whole list travels as one value, so the statement text is the same for every length: 3
    // and 7 are bound as "[3,7]".
    And(QByteArray(column) + " IN (SELECT value FROM json_each(?))",
        {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))});
}

void AddCriterion(const Service &service, const QString &kriteriumid, const QString &text,
                  Query &query)
{
    const Criterion *criterion = nullptr;
    for (const Criterion &c : service.criteria)
        if (kriteriumid == QLatin1String(c.id) || (kriteriumid.isEmpty() && !criterion))
            criterion = &c;
    // The id is checked before the text, so an unknown one is refused even when there is nothing
    // to search for.
    if (!criterion)
        throw ServerError(400, QStringLiteral("Unbekanntes Suchkriterium \"%1\"").arg(kriteriumid));
    if (text.isEmpty())
        return;
    const QByteArray column(criterion->column);
    switch (criterion->match) {
    case Match::Prefix:
        query.And(column + " LIKE ? ESCAPE '\\'", {SearchSupport::StartsWith(text)});
        break;
    case Match::Contains:
        query.And(column + " LIKE ? ESCAPE '\\'", {SearchSupport::Contains(text)});
        break;
    case Match::Number: {
        bool ok = false;
        // Surrounding blanks are ignored: " 42 " searches for 42, while "12a" takes the branch
        // that matches no row.
        const qint64 number = text.trimmed().toLongLong(&ok);
        if (ok)
            query.And(column + " = ?", {number});
        else
            query.And("0 = 1");
        break;
    }
    }
}

void AddOrder(const QJsonValue &orderbyitems, const std::vector<const char *> &columns,
              Query &query)
{
    for (const QJsonValue &v : orderbyitems.toArray()) {
        const QJsonArray item = v.toArray();
        // A missing, non-numeric or fractional ordinal becomes -1 and is refused below, so only
        // names from the column list reach the SQL.
        const int field = item.at(0).isString() ? -1 : item.at(0).toInt(-1);
        if (field < 0 || field >= int(columns.size()))
            throw ServerError(400, QStringLiteral("Sortierung %1 wird nicht unterstützt")
                                           .arg(item.at(0).toVariant().toString()));
        // Each entry ends with a comma because AnswerPage always puts the key behind it: [2, true]
        // adds the third column followed by " DESC, ".
        query.order
                += QByteArray(columns[size_t(field)]) + (item.at(1).toBool() ? " DESC, " : ", ");
    }
}

void AnswerPage(ServerCall &c, const Service &service, const Query &query)
{
    const qint64 pagelength = c.Int("pagelength");
    const qint64 page = c.Int("page");
    if (pagelength < 1 || pagelength > kMaxPageLength || page < 1)
        throw ServerError(400, QStringLiteral("Ungültige Seite %1 mit Seitenlänge %2 (1 bis %3)")
                                       .arg(page)
                                       .arg(pagelength)
                                       .arg(kMaxPageLength));
    QByteArray order = query.order;
    if (order.isEmpty() && service.defaultOrder)
        order = QByteArray(service.defaultOrder) + ", ";
    order += service.key;
    bool more = false;
    if (!service.keysSelect) {
        const QByteArray sql = QByteArray(service.select) + query.where + " ORDER BY " + order;
        TableResult t
                = Support::Page(c.Db(), sql, query.binds, service.columns, pagelength, page, more);
        c.Set("moreresults", more);
        c.SetTable("", std::move(t));
        return;
    }
    // The conditions and their values apply to this key query only; `more` is also settled here,
    // since the second query sees just one page's keys.
    const TableResult keys = Support::Page(
            c.Db(), QByteArray(service.keysSelect) + query.where + " ORDER BY " + order,
            query.binds, {Column("key", Int)}, pagelength, page, more);
    QJsonArray list;
    for (const auto &row : keys.rows)
        list.append(row.at(0).toLongLong());
    // IN keeps no order, so the rows are sorted again by the same columns; these therefore have to
    // be valid in both selects. The key list is the only value bound.
    const QByteArray sql = QByteArray(service.select) + " AND " + service.key
                           + " IN (SELECT value FROM json_each(?)) ORDER BY " + order;
    const std::vector<QVariant> binds{
            QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))};
    c.Set("moreresults", more);
    c.SetTable("", Support::MakeTable(service.columns, c.Db().Query(sql, binds)));
}

void AnswerCriteria(ServerCall &c, const Service &service)
{
    std::vector<std::pair<QString, QString>> items;
    for (const Criterion &k : service.criteria)
        items.emplace_back(QString::fromUtf8(k.name), QString::fromLatin1(k.id));
    c.SetJson("", SearchSupport::KriteriumList(items));
}

void AnswerHints(ServerCall &c, const Service &service, std::vector<QVariant> selectBinds)
{
    // Only the text before the cursor is completed: "Bohrer" with the cursor at 3 looks for "Boh".
    // A negative position counts as 0 and gives an empty hint.
    const QString typed = c.Text("searchtext").left(qMax<qint64>(0, c.Int("cursorpos")));
    QString completion;
    const Criterion &first = service.criteria.front();
    if (!typed.isEmpty() && first.match != Match::Number) {
        // The service's source is the part of its select from " FROM " on (its column list
        // holds no sub-select).
        const QByteArray select(service.select);
        // The select's own values come first, as its "?" marks precede the added condition. They
        // have to stand after " FROM ", because the column list is cut off below and its marks
        // would go with it.
        Query q{"", std::move(selectBinds), ""};
        q.And(QByteArray(first.column) + " LIKE ? ESCAPE '\\'", {SearchSupport::StartsWith(typed)});
        const QByteArray sql = "SELECT " + QByteArray(first.column)
                               + select.mid(select.indexOf(" FROM ")) + q.where
                               + " ORDER BY 1 LIMIT 1";
        const auto rows = c.Db().Query(sql, q.binds);
        if (!rows.empty())
            completion = rows.front().at(0).toString();
    }
    SearchSupport::Hint(c, completion);
}

void RegisterCriteriaAndHints(MethodRegistry &r, const char *cls, const Service &service,
                              SelectBinds selectBinds)
{
    r.Add({cls, "GetKriteriumList", {{"", Ret, Json}}, Access::User, [&service](ServerCall &c) {
               AnswerCriteria(c, service);
           }});
    r.Add({cls,
           "GetHints",
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"cursorpos", In, Int},
            {"hintpred", Out, Text},
            {"hint", Out, Text},
            {"hintsucc", Out, Text}},
           Access::User,
           [&service, selectBinds](ServerCall &c) {
               // The values are computed anew on each call, so they can depend on the calling
               // user.
               AnswerHints(c, service, selectBinds ? selectBinds(c) : std::vector<QVariant>());
           }});
}

void RegisterPlain(MethodRegistry &r, const char *cls, const char *searchMethod,
                   const Service &service)
{
    r.Add({cls,
           searchMethod,
           {{"kriteriumid", In, Text},
            {"searchtext", In, Text},
            {"pagelength", In, Int},
            {"page", In, Int},
            {"moreresults", Out, Bool},
            {"", Ret, Table}},
           Access::User,
           [&service](ServerCall &c) {
               // The query starts without values and the hints get none either, so a service
               // registered here can have no "?" in its selects. No order is added, which leaves
               // the service's default order and key.
               Query q;
               AddCriterion(service, c.Text("kriteriumid"), c.Text("searchtext"), q);
               AnswerPage(c, service, q);
           }});
    RegisterCriteriaAndHints(r, cls, service);
}

} // namespace PagedSearch
