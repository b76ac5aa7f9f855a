/*
 * Turns the article search's filter JSON into SQL text plus the values bound to it. AddConditions
 * walks the lists of the filter object and appends one condition per entry or list to the caller's
 * statement. Numeric fields go through FloatValue, which has RawValue build an expression around
 * the marker "%A" and then puts the caller's article name in its place. SQL text and binds grow
 * side by side, so a fragment containing a "?" has to enter the statement in the same order as its
 * value enters binds. Unknown ordinals and kinds end in a ServerError instead of being skipped.
 */
#include "search/ArtikelFilterConditions.h"

#include "core/ServerCore.h"
#include "search/SearchSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ArtikelFilter {

namespace {

// "%A" stands for the article row. Day numbers count from 1899-12-30 as on the wire.
constexpr const char *kToday = "(julianday('now', 'localtime') - 2415018.5)";
// Sales figures run over the last n days up to the newest sales day, as the analyses do.
constexpr const char *kSalesEnd = "(SELECT CAST(max(datum) AS INTEGER) + 1 FROM sales)";
// Indexed by a field's distance from the first ordinal of its block of five, so field 18 in the
// block from 16 reads kDays[2], 60 days. A further period would shift or overrun the blocks in
// RawValue.
constexpr int kDays[] = {7, 30, 60, 90, 360};

// The window is half open. With 45000 as the newest sales day the end is 45001, so 7 days cover
// 44994 up to and including 45000. Without matching sales the sum is NULL and coalesce makes it 0.
QByteArray Sales(const char *what, int days, std::vector<QVariant> &binds)
{
    binds.emplace_back(days);
    return QByteArray("(SELECT coalesce(sum(") + what
           + "), 0) FROM sales s WHERE s.artnr = %A.artnr AND s.datum >= " + kSalesEnd
           + " - ? AND s.datum < " + kSalesEnd + ")";
}

QByteArray Bestellt()
{
    return "(SELECT coalesce(sum(b.bestellt), 0) FROM bestand b WHERE b.artnr = %A.artnr)";
}

// The column name is pasted into the SQL, so it must be a literal from this code. An article
// without an options row yields NULL, which no ordinary comparison accepts.
QByteArray Option(const char *column)
{
    return QByteArray("(SELECT o.") + column + " FROM artikel_optionen o WHERE o.artnr = %A.artnr)";
}

// The value of a float field with "%A" for the article row.
std::optional<QByteArray> RawValue(int field, std::vector<QVariant> &binds)
{
    // Built up front because fields 26, 27 and 28 to 32 all start from it. It holds no
    // placeholder, so building it unused leaves binds untouched.
    const QByteArray verfBestellt = "(%A.verfbestand + " + Bestellt() + ")";
    if (field >= 16 && field <= 20)
        return "(%A.bestand - " + Sales("s.menge", kDays[field - 16], binds) + ")";
    if (field >= 21 && field <= 25)
        return "(%A.verfbestand - " + Sales("s.menge", kDays[field - 21], binds) + ")";
    if (field >= 28 && field <= 32)
        return "(" + verfBestellt + " - " + Sales("s.menge", kDays[field - 28], binds) + ")";
    if (field >= 33 && field <= 37)
        return Sales("s.netto", kDays[field - 33], binds);
    if (field >= 38 && field <= 42)
        return Sales("s.menge", kDays[field - 38], binds);
    // Sums netto minus ek per sales row; field 44 does so over 30 days.
    if (field >= 43 && field <= 47)
        return Sales("s.netto - s.ek", kDays[field - 43], binds);
    // Ordinals 16 to 25 and 28 to 47 have already returned, so the switch needs only the single
    // fields. The -1 that callers pass for a missing or non-numeric ordinal falls to the default.
    switch (field) {
    case 0:
        return QByteArray("%A.gbereich");
    case 1:
        return QByteArray("%A.obergruppe");
    case 2:
        return QByteArray("%A.untergruppe");
    case 3:
        return QByteArray("%A.gruppe");
    // The cast drops the fraction that the time of day adds: entered on 45000 and read at 45010.6
    // gives 10.
    case 4: // days since the article was entered
        return "CAST(" + QByteArray(kToday) + " - " + Option("erfdatum") + " AS INTEGER)";
    case 5:
        return QByteArray("%A.brutto");
    case 6:
        return QByteArray("%A.bestand");
    case 7:
        return QByteArray("%A.verfbestand");
    // A uvp of 200 and a brutto of 150 give 25. Without a positive uvp the CASE has no branch and
    // yields NULL, which also keeps the division away from zero.
    case 8: // saving against the recommended price, in percent
        return QByteArray("(CASE WHEN %A.uvp > 0 THEN round(100.0 * (%A.uvp - %A.brutto) / "
                          "%A.uvp, 2) END)");
    case 9:
        return QByteArray("%A.lbalter");
    // Negative once stock is below the level: bestand 3 with mbes 5 gives -2.
    case 10: // stock against the reorder level (MB)
        return QByteArray("(%A.bestand - %A.mbes)");
    case 11:
        return QByteArray("(%A.verfbestand - %A.mbes)");
    case 12:
        return QByteArray(
                "(SELECT coalesce(sum(b.reserviert), 0) FROM bestand b WHERE b.artnr = %A.artnr)");
    case 13:
        return Bestellt();
    case 14:
        return QByteArray(
                "(SELECT r.regalnr FROM sales_shelf_articles r WHERE r.artnr = %A.artnr)");
    case 15:
        return QByteArray("%A.kontonr");
    case 26:
        return verfBestellt;
    case 27:
        return "(" + verfBestellt + " - %A.mbes)";
    case 48:
        return Option("bvbr");
    case 49: // reduced against the article's former price, in percent
        return "(SELECT CASE WHEN o.altpreis > 0 THEN round(100.0 * (o.altpreis - %A.brutto) / "
               "o.altpreis, 2) END FROM artikel_optionen o WHERE o.artnr = %A.artnr)";
    case 50:
        // The coalesce stands outside the subquery so that it covers a missing options row as well
        // as a NULL column.
        return "coalesce(" + Option("korvaniszl") + ", 0)";
    default:
        return std::nullopt;
    }
}

// Replaces every "%A", as one expression may name the article several times. The parameter is a
// copy because replace changes it in place.
QByteArray ForArticle(QByteArray sql, const char *article)
{
    return sql.replace("%A", article);
}

const char *StringColumn(int field)
{
    switch (field) {
    case 0:
        return "fabrikat";
    case 1:
        return "sortiment";
    default:
        return nullptr;
    }
}

// Only builds the error; the caller has to throw it.
ServerError Unsupported(const QString &what, const QString &value)
{
    return ServerError(500, QStringLiteral("%1 %2 wird nicht unterstützt").arg(what, value));
}

// A whole list travels as one JSON text for json_each(?), so the statement needs a single
// placeholder however long the list is.
QByteArray Compact(const QJsonArray &values)
{
    return QJsonDocument(values).toJson(QJsonDocument::Compact);
}

// A promotion kind by its name, as the condition on the article's promotions.
QByteArray PromotionCondition(const QString &kind)
{
    // Today carries the time of day, and bis is exclusive: at 45010.5 a promotion with bis 45010.5
    // is already past. The kind only selects a fixed text and never enters the SQL itself.
    const QByteArray today(kToday);
    if (kind == QLatin1String("aptAktuell"))
        return "p.von <= " + today + " AND p.bis > " + today;
    if (kind == QLatin1String("aptZukunft"))
        return "p.von > " + today;
    if (kind == QLatin1String("aptVergangen"))
        return "p.bis <= " + today;
    throw Unsupported(QStringLiteral("Promotion"), QLatin1Char('"') + kind + QLatin1Char('"'));
}

} // namespace

std::optional<QByteArray> FloatValue(int field, const char *article, std::vector<QVariant> &binds)
{
    // For an unknown ordinal RawValue appends nothing, so binds is unchanged when no value comes
    // back.
    const auto raw = RawValue(field, binds);
    if (!raw)
        return std::nullopt;
    return ForArticle(*raw, article);
}

void CheckStatInstance(Database &db, qint64 id)
{
    if (!db.QueryOne("SELECT 1 FROM statinstanzen WHERE statinstanceid = ?", {id}))
        throw ServerError(500, QStringLiteral("Statistikinstanz %1 ist nicht bekannt").arg(id));
}

// where must already hold a condition, since each addition starts with " AND ". A list that is
// absent or empty adds nothing. A refusal can come after some entries were appended, so where and
// binds are not usable once this throws.
void AddConditions(Database &db, const QJsonObject &pars, const char *article, QByteArray &where,
                   std::vector<QVariant> &binds)
{
    using SearchSupport::Compare;
    const QByteArray a(article);
    for (const QJsonValue &v : pars.value(QStringLiteral("stringitems")).toArray()) {
        // An item is [field ordinal, compare type, value].
        const QJsonArray item = v.toArray();
        const char *column = StringColumn(item.at(0).toInt(-1));
        if (!column)
            throw Unsupported(QStringLiteral("Filterfeld"), QString::number(item.at(0).toInt(-1)));
        where += " AND "
                 + Compare(QByteArray(a + '.' + column).constData(), item.at(1).toInt(),
                           item.at(2).toString(), binds);
    }
    for (const QJsonValue &v : pars.value(QStringLiteral("floatitems")).toArray()) {
        const QJsonArray item = v.toArray();
        // Has to run before Compare: a sales field binds its day count here, and the compared
        // value follows it.
        const auto value = FloatValue(item.at(0).toInt(-1), article, binds);
        if (!value)
            throw Unsupported(QStringLiteral("Filterfeld"), QString::number(item.at(0).toInt(-1)));
        where += " AND "
                 + Compare(value->constData(), item.at(1).toInt(), item.at(2).toDouble(), binds);
    }
    // The branch ranks: the sample keeps one rank per article for every statistic; the
    // instance must be one RangStat lists.
    for (const QJsonValue &v : pars.value(QStringLiteral("statisticsfilialeitems")).toArray()) {
        // Same layout as the other items, with the statistics instance as fourth element.
        const QJsonArray item = v.toArray();
        const int field = item.at(0).toInt(-1);
        if (field < 0 || field > 15)
            throw Unsupported(QStringLiteral("Statistikfeld"), QString::number(field));
        CheckStatInstance(db, item.at(3).toInteger());
        where += " AND "
                 + Compare(QByteArray(a + ".rang").constData(), item.at(1).toInt(),
                           item.at(2).toDouble(), binds);
    }
    // Several kinds widen the result: an article passes if it has a promotion of any listed kind.
    // The parentheses around the OR chain keep it tied to the artnr match, and the emptiness check
    // avoids an empty "()".
    const QJsonArray promotions = pars.value(QStringLiteral("promotionitems")).toArray();
    if (!promotions.isEmpty()) {
        QByteArray any;
        for (const QJsonValue &v : promotions)
            any += (any.isEmpty() ? "(" : " OR (") + PromotionCondition(v.toString()) + ")";
        where += " AND EXISTS (SELECT 1 FROM artikel_promotionen p WHERE p.artnr = " + a
                 + ".artnr AND (" + any + "))";
    }
    // An empty list means no restriction, not an empty result.
    const QJsonArray fabrikate = pars.value(QStringLiteral("fabrikate")).toArray();
    if (!fabrikate.isEmpty()) {
        where += " AND " + a + ".fabrikat IN (SELECT value FROM json_each(?))";
        binds.emplace_back(QString::fromUtf8(Compact(fabrikate)));
    }
    const QJsonArray artnrs = pars.value(QStringLiteral("artnrs")).toArray();
    if (!artnrs.isEmpty()) {
        where += " AND " + a + ".artnr IN (SELECT value FROM json_each(?))";
        binds.emplace_back(QString::fromUtf8(Compact(artnrs)));
    }
}

} // namespace ArtikelFilter
