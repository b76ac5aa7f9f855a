/*
 * Turns the inputs of an analytics call into checked group levels and compact JSON lists, and
 * builds the shared column lists and the grid colouring for the answer. A list is bound as one SQL
 * value and read with json_each, where an empty list means no restriction. FilterList therefore
 * ends in Unrestricted, which gives a list holding -1 that same empty form. No function here keeps
 * state between calls.
 */
#include "analytics/AuswertungSupport.h"

#include "core/Refusal.h"

#include <QJsonDocument>

#include <cmath>

namespace ausw {

bool ShowRoh(ServerCall &c)
{
    // The right is looked up only when the client asks for the figures.
    return c.Bool("showDBRoh") && Support::HasRight(c, QLatin1String(kMarginRight));
}

int Level(const ServerCall &c, const char *name)
{
    const qint64 level = c.Int(name);
    // Checked while still 64 bits wide: 4294967296 cast to int first would become 0 and pass as
    // "all groups".
    if (level < 0 || level > 4)
        throw ServerError(500, QStringLiteral("Unbekannte Gruppenebene %1.").arg(level));
    return int(level);
}

int AnalysisLevel(const ServerCall &c)
{
    const qint64 level = c.Int("level");
    if (level < -1 || level > 3)
        throw ServerError(500, QStringLiteral("Unbekannte Gruppenebene %1.").arg(level));
    // Shifts to the numbering SALES_WHERE compares with: -1 becomes 0, 3 becomes 4.
    return int(level) + 1;
}

// The document kinds of a card-index filter (empty: all kinds).
QByteArray FilterTypes(const ServerCall &c, const char *name)
{
    const QJsonObject f = Fields(c, name);
    QJsonArray out;
    const QJsonValue list = f.value("typenfilterlist");
    // The list may arrive as a plain array or as an object holding it under fields.Values;
    // anything else yields an empty array.
    const QJsonArray items
            = list.isArray() ? list.toArray()
                             : list.toObject().value("fields").toObject().value("Values").toArray();
    for (const QJsonValue item : items)
        out.append(item.toObject().value("fields").toObject().value("typ").toInt());
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

std::vector<TableColumn> SumColumns()
{
    // Same order as the sums in SALES_SUMS, so a row selected with them fits these columns by
    // position.
    return {{"brutto", Float},
            {"netto", Float},
            {"rohertrag", Float},
            {"db", Float},
            {"menge", Int}};
}

std::vector<TableColumn> With(std::vector<TableColumn> head, const std::vector<TableColumn> &tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

double Proz(double now, double before)
{
    // Scaling by 10000 before rounding keeps two decimals: from 90 to 100 gives 1111.11, rounded
    // 1111, returned as 11.11.
    return before == 0 ? 0.0 : std::round(10000.0 * (now - before) / before) / 100.0;
}

// The newest sales day of the sample data: "today" for the rolling periods.
double LastDay(Database &db)
{
    // Dates carry the time of day as a fraction, so 45000.6 becomes 45001, which as an exclusive
    // upper bound still takes in the whole last day.
    return std::floor(db.QueryOne("SELECT max(datum) FROM sales")->at(0).toDouble()) + 1;
}

QByteArray OneBranch(qint64 filiale)
{
    return filiale > 0 ? QByteArray::number(filiale).prepend('[').append(']') : QByteArray("[]");
}

QByteArray FilterList(const ServerCall &c, const char *member)
{
    const QJsonObject f = Fields(c, "filter");
    QJsonArray out;
    for (const QJsonValue v :
         f.value(member).toObject().value("fields").toObject().value("Values").toArray())
        out.append(v.toInt());
    return Unrestricted(QJsonDocument(out).toJson(QJsonDocument::Compact));
}

QByteArray Unrestricted(const QByteArray &list)
{
    // -1 in a sales filter's list stands for "all" (every channel checked).
    for (const QJsonValue v : QJsonDocument::fromJson(list).array())
        if (v.toInt() == -1)
            return QByteArrayLiteral("[]");
    // Text that does not parse as a JSON array also arrives here and is returned unchanged.
    return list;
}

QByteArray GridColors(const std::vector<ColumnColor> &columns)
{
    // Alpha is the top byte and red the next, unlike the cell colours of AuswWriter::Field. The
    // values exceed a 32-bit int, hence qint64.
    constexpr qint64 kRed = 0xFFF8696B, kWhite = 0xFFFFFFFF, kGreen = 0xFF63BE7B, kBar = 0xFF638EC6;
    // Id 1 belongs to the enclosing list, so the first definition gets 2, its instance 3 and its
    // points 4 onwards.
    int id = 1;
    auto obj = [&](const char *type, QJsonObject fields) {
        return QJsonObject{{"type", QLatin1String(type)}, {"id", ++id}, {"fields", fields}};
    };
    auto point = [&](const char *typ, qint64 color, double wert) {
        return obj("CommonDSSharedU.TFarbScala",
                   {{"Typ", QLatin1String(typ)}, {"Color", color}, {"Wert", wert}});
    };
    QJsonArray defs;
    for (const ColumnColor &col : columns) {
        QJsonObject def{{"type", "CommonDSSharedU.TColumnColorDef"}, {"id", ++id}};
        QJsonObject instance;
        if (col.kind == ColumnColor::Bar) {
            // Created with empty fields first so that it takes its id before its children do; the
            // fields are filled in once those exist.
            instance = obj("CommonDSSharedU.TColumnColorType_Datenstrich", {});
            const QJsonObject lo
                    = obj("CommonDSSharedU.TDatenstrich", {{"Typ", "dsMinimum"}, {"Wert", 0}});
            const QJsonObject hi
                    = obj("CommonDSSharedU.TDatenstrich", {{"Typ", "dsMaximum"}, {"Wert", 0}});
            instance["fields"] = QJsonObject{{"Minimum", lo}, {"Maximum", hi}, {"Farbe", kBar}};
        } else {
            instance = obj("CommonDSSharedU.TColumnColorType_FarbScala", {});
            const bool change = col.kind == ColumnColor::Change;
            const QJsonObject lo = point("Minimum", change ? kRed : kWhite, 0);
            // A change pins white to the value 0; a plain scale has no middle value and starts
            // from white at its minimum.
            const QJsonObject mid = change ? point("Wert", kWhite, 0) : point("Ohne", kWhite, 0);
            const QJsonObject hi = point("Maximum", kGreen, 0);
            instance["fields"] = QJsonObject{
                    {"Minimum", lo}, {"Mitte", mid}, {"Maximum", hi}, {"HideText", false}};
        }
        def["fields"] = QJsonObject{{"FieldName", QLatin1String(col.field)},
                                    {"MasterField", QLatin1String(col.master)},
                                    {"Instance", instance},
                                    {"Painter", QJsonValue()}};
        defs.append(def);
    }
    const QJsonObject list{{"type", "CommonDSSharedU.TColumnColorDefList"},
                           {"id", 1},
                           {"fields", QJsonObject{{"Values", defs}}}};
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

} // namespace ausw
