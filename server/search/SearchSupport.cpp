/*
 * Turns values into LIKE patterns and comparison conditions, and builds the criteria list and the
 * hint answer. Both pattern functions escape through one helper, and Compare pairs their patterns
 * with the matching ESCAPE clause; a LIKE written elsewhere needs that clause too. Each condition
 * Compare returns holds one placeholder and adds one value to binds, so conditions must be joined
 * in the order of the calls.
 */
#include "search/SearchSupport.h"

#include "core/Database.h"

#include <QJsonDocument>

namespace SearchSupport {

namespace {
QString Escaped(QString value)
{
    // The backslash has to be doubled first; done later, it would also double the ones put before
    // % and _. The text 5%_a becomes 5\%\_a.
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
    // Indexed by compareType. Entries 0 and 4 are null because those types become LIKE and never
    // reach the lookup.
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
    // A cursor position outside the text is pulled to its nearest end, so both cuts below stay
    // valid.
    const qsizetype cursor = qBound<qsizetype>(0, c.Int("cursorpos"), text.size());
    const QString typed = text.left(cursor);
    c.Set("hintpred", typed);
    // With "mei" typed and "Meier" as completion the hint is "er"; if the completion does not
    // begin with the typed text, the hint is empty.
    c.Set("hint", completion.startsWith(typed, Qt::CaseInsensitive) ? completion.mid(typed.size())
                                                                    : QString());
    c.Set("hintsucc", text.mid(cursor));
}

} // namespace SearchSupport
