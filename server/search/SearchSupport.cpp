#include "search/SearchSupport.h"

#include "core/Database.h"

#include <QJsonDocument>

namespace SearchSupport {

namespace {

std::optional<TableResult> PageOf(Database &db, QByteArray sql, std::vector<QVariant> binds,
                                  std::vector<TableColumn> columns, qint64 pagelength, qint64 page,
                                  bool &more, qint64 steps)
{
    if (pagelength < 1 || page < 1)
        throw ServerError(
                500,
                QStringLiteral("Ungültige Seite %1 mit Seitenlänge %2").arg(page).arg(pagelength));
    // One row more than the page tells whether a further page exists.
    sql += " LIMIT ? OFFSET ?";
    binds.emplace_back(pagelength + 1);
    binds.emplace_back((page - 1) * pagelength);
    auto rows = steps > 0 ? db.QueryWithin(sql, binds, steps) : db.Query(sql, binds);
    if (!rows)
        return std::nullopt;
    TableResult t;
    t.columns = std::move(columns);
    t.rows = std::move(*rows);
    more = qint64(t.rows.size()) > pagelength;
    if (more)
        t.rows.pop_back();
    return t;
}

} // namespace

TableResult Page(Database &db, QByteArray sql, std::vector<QVariant> binds,
                 std::vector<TableColumn> columns, qint64 pagelength, qint64 page, bool &more)
{
    return *PageOf(db, std::move(sql), std::move(binds), std::move(columns), pagelength, page, more,
                   0);
}

std::optional<TableResult> PageWithin(Database &db, QByteArray sql, std::vector<QVariant> binds,
                                      std::vector<TableColumn> columns, qint64 pagelength,
                                      qint64 page, bool &more, qint64 steps)
{
    return PageOf(db, std::move(sql), std::move(binds), std::move(columns), pagelength, page, more,
                  steps);
}

TableResult All(Database &db, const char *sql, std::initializer_list<QVariant> binds,
                std::vector<TableColumn> columns)
{
    TableResult t;
    t.columns = std::move(columns);
    t.rows = db.Query(sql, binds);
    return t;
}

QJsonObject Fields(const QByteArray &json, const char *parameter)
{
    if (json.isEmpty() || json == "null")
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()
        || !doc.object().value(QStringLiteral("fields")).isObject())
        throw ServerError(500, QStringLiteral("Parameter %1 ist kein gültiges Objekt")
                                       .arg(QLatin1String(parameter)));
    return doc.object().value(QStringLiteral("fields")).toObject();
}

namespace {
QString Escaped(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    value.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return value;
}
} // namespace

QString Contains(const QString &value)
{
    return QLatin1Char('%') + Escaped(value) + QLatin1Char('%');
}

QString StartsWith(const QString &value)
{
    return Escaped(value) + QLatin1Char('%');
}

QByteArray Compare(const char *column, int compareType, const QVariant &value,
                   std::vector<QVariant> &binds)
{
    static const char *const ops[] = {nullptr, "=", ">", "<", nullptr, ">=", "<=", "<>"};
    QByteArray out(column);
    switch (compareType) {
    case 0: // starting with
        binds.emplace_back(StartsWith(value.toString()));
        return out + " LIKE ? ESCAPE '\\'";
    case 4: // like: contains
        binds.emplace_back(Contains(value.toString()));
        return out + " LIKE ? ESCAPE '\\'";
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        binds.push_back(value);
        return out + ' ' + ops[compareType] + " ?";
    default:
        throw ServerError(
                500, QStringLiteral("Vergleichsart %1 wird nicht unterstützt").arg(compareType));
    }
}

QByteArray KriteriumList(const std::vector<std::pair<QString, QString>> &nameAndId)
{
    QJsonArray items;
    for (const auto &[name, id] : nameAndId)
        items.append(QJsonArray{name, id});
    const QJsonObject obj{
            {QStringLiteral("type"), QStringLiteral("KriteriumAndSortU.TKriteriumList")},
            {QStringLiteral("id"), 1},
            {QStringLiteral("fields"),
             QJsonObject{{QStringLiteral("test"), 0}, {QStringLiteral("items"), items}}}};
    return QJsonDocument(obj).toJson(QJsonDocument::Compact);
}

void Hint(ServerCall &c, const QString &completion)
{
    const QString text = c.Text("searchtext");
    const qsizetype cursor = qBound<qsizetype>(0, c.Int("cursorpos"), text.size());
    const QString typed = text.left(cursor);
    c.Set("hintpred", typed);
    c.Set("hint", completion.startsWith(typed, Qt::CaseInsensitive) ? completion.mid(typed.size())
                                                                    : QString());
    c.Set("hintsucc", text.mid(cursor));
}

} // namespace SearchSupport
