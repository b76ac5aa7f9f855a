/*
 * Turns values sent by a client into typed column assignments and writes them as SQL with bound
 * parameters. ReadFieldsEditor takes tagged values, OneRowFields the plain cells of a data set;
 * both check them against the caller's EditorField table. The assignments point into that table,
 * so it must outlive them. UpdateFields and InsertFields take column names from there and add each
 * value in the same step as its column, which keeps placeholders and binds in step.
 */
#include "core/FieldEditor.h"

#include "core/CallInputs.h"
#include "core/Database.h"
#include "core/Refusal.h"
#include "core/WireFormat.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace Support {

namespace {

ServerError Bad(const QString &text)
{
    return ServerError(400, text);
}

// [typ, strvalue, numvalue] as the value of the field's kind.
QVariant ValueOf(const EditorField &f, const QJsonArray &value)
{
    // at() gives Undefined past the end, so a short array needs no length check: its missing tag
    // fits no kind and is refused below.
    const QString typ = value.at(0).toString();
    const QJsonValue str = value.at(1);
    const QJsonValue num = value.at(2);
    const auto wrong = [&] {
        return Bad(QStringLiteral("Feld %1: Wert der Art %2 passt nicht")
                           .arg(QLatin1String(f.id), typ));
    };
    // Checked before the kind, as a null carries no value to convert and may clear a nullable
    // field of any kind.
    if (typ == QLatin1String("vtNull")) {
        if (!f.nullable)
            throw Bad(QStringLiteral("Feld %1 darf nicht leer sein").arg(QLatin1String(f.id)));
        return QVariant();
    }
    switch (f.kind) {
    case FieldKind::Text:
        if (typ != QLatin1String("vtString") || !str.isString())
            throw wrong();
        return str.toString();
    case FieldKind::Int: {
        // NAN stands in for a missing or non-numeric value, so the isfinite check refuses it too.
        // A vtFloat passes if whole: 7.0 gives 7, 7.5 is refused.
        const double d = num.toDouble(NAN);
        if ((typ != QLatin1String("vtInteger") && typ != QLatin1String("vtFloat"))
            || !std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 2147483647.0)
            throw wrong();
        return qint64(d);
    }
    case FieldKind::Float:
    case FieldKind::DateTime: {
        const double d = num.toDouble(NAN);
        const bool kindFits
                = typ == QLatin1String("vtFloat") || typ == QLatin1String("vtInteger")
                  || (f.kind == FieldKind::DateTime && typ == QLatin1String("vtDateTime"));
        if (!kindFits || !std::isfinite(d))
            throw wrong();
        return d;
    }
    case FieldKind::Bool:
        // Without the isDouble check a missing number would read as 0 and be stored as false.
        if (typ != QLatin1String("vtBoolean") || !num.isDouble())
            throw wrong();
        return num.toDouble() != 0;
    }
    throw wrong();
}

} // namespace

std::vector<FieldAssignment> ReadFieldsEditor(const ServerCall &c, const char *name,
                                              std::span<const EditorField> table)
{
    std::vector<FieldAssignment> out;
    for (const QJsonValue &pair : Fields(c, name).value(QStringLiteral("fields")).toArray()) {
        const QJsonArray item = pair.toArray();
        const QString id = item.at(0).toString();
        const EditorField *field = nullptr;
        for (const EditorField &candidate : table)
            if (id == QLatin1String(candidate.id))
                field = &candidate;
        if (!field || !field->column)
            throw Bad(QStringLiteral("Unbekanntes Feld \"%1\"").arg(id));
        QVariant value = ValueOf(*field, item.at(1).toArray());
        // The later value also takes the later place: a=1, b=2, a=3 leaves b=2, a=3, and no field
        // is assigned twice in one statement.
        std::erase_if(out, [&](const FieldAssignment &a) { return a.field == field; });
        out.push_back({field, std::move(value)});
    }
    return out;
}

// The pointer is valid until the vector changes. A field set to null is still found, with a null
// value; nullptr means it was not sent.
const FieldAssignment *Find(const std::vector<FieldAssignment> &fields, const char *id)
{
    for (const FieldAssignment &a : fields)
        if (qstrcmp(a.field->id, id) == 0)
            return &a;
    return nullptr;
}

void UpdateFields(Database &db, const char *table, const char *key, qint64 keyValue,
                  const std::vector<FieldAssignment> &fields)
{
    // Without assignments the text would have an empty SET list, which is not valid SQL.
    if (fields.empty())
        return;
    QByteArray sql = QByteArray("UPDATE ") + table + " SET ";
    std::vector<QVariant> binds;
    for (const FieldAssignment &a : fields) {
        // Empty binds mark the first column, so the value is pushed only after the text is
        // extended.
        sql += QByteArray(binds.empty() ? "" : ", ") + a.field->column + " = ?";
        binds.push_back(a.value);
    }
    sql += QByteArray(" WHERE ") + key + " = ?";
    // Bound last, because its placeholder stands last in the text.
    binds.emplace_back(keyValue);
    db.Query(sql, binds);
}

qint64 InsertFields(Database &db, const char *table, const std::vector<FieldAssignment> &fields)
{
    QByteArray columns;
    QByteArray marks;
    std::vector<QVariant> binds;
    for (const FieldAssignment &a : fields) {
        columns += QByteArray(binds.empty() ? "" : ", ") + a.field->column;
        marks += binds.empty() ? "?" : ", ?";
        binds.push_back(a.value);
    }
    // SQLite accepts no empty column list, so a row without assignments needs the DEFAULT VALUES
    // form.
    const QByteArray sql
            = binds.empty() ? QByteArray(QByteArray("INSERT INTO ") + table + " DEFAULT VALUES")
                            : QByteArray(QByteArray("INSERT INTO ") + table + " (" + columns
                                         + ") VALUES (" + marks + ")");
    db.Query(sql, binds);
    // SQLite keeps this id per connection. The caller must hold db.Lock() around the whole call,
    // so that this read runs on the writing connection that did the insert.
    return db.QueryOne("SELECT last_insert_rowid()")->at(0).toLongLong();
}

std::vector<FieldAssignment> OneRowFields(const SentTable &t, std::span<const EditorField> table)
{
    if (t.rows != 1)
        throw ServerError(500, QStringLiteral("ProcessEdit: 1 <> %1").arg(t.rows));
    std::vector<FieldAssignment> out;
    // Goes through the table, not the sent columns: assignments come in table order, and a column
    // that was not sent gets none, so an update leaves it alone.
    for (const EditorField &f : table) {
        if (!f.column || !t.Has(QLatin1String(f.id)))
            continue;
        const QJsonValue v = t.At(f.id, 0);
        const auto wrong = [&] {
            return Bad(QStringLiteral("Feld %1: ungültiger Wert").arg(QLatin1String(f.id)));
        };
        QVariant value;
        // A null cell in a nullable field still becomes an assignment, with a null value, unlike a
        // column that was not sent.
        if (v.isNull() || v.isUndefined()) {
            if (!f.nullable)
                throw Support::Refusal(
                        QStringLiteral("Feld %1 darf nicht leer sein.").arg(QLatin1String(f.id)));
        } else {
            switch (f.kind) {
            case FieldKind::Text:
                if (!v.isString())
                    throw wrong();
                value = v.toString();
                break;
            case FieldKind::Int:
            case FieldKind::Float: {
                const double d = v.toDouble(NAN);
                if (!std::isfinite(d) || (f.kind == FieldKind::Int && d != std::floor(d)))
                    throw wrong();
                value = f.kind == FieldKind::Int ? QVariant(qint64(d)) : QVariant(d);
                break;
            }
            case FieldKind::Bool:
                if (!v.isBool() && !v.isDouble())
                    throw wrong();
                value = v.isBool() ? v.toBool() : v.toDouble() != 0;
                break;
            case FieldKind::DateTime: {
                // ok first tells whether the cell is a number, then whether its text could be
                // converted, so one check below covers both forms.
                bool ok = v.isDouble();
                const double d
                        = ok ? v.toDouble() : WireFormat::DayNumberFromText(v.toString(), &ok);
                if (!ok || !std::isfinite(d))
                    throw wrong();
                value = d;
                break;
            }
            }
        }
        out.push_back({&f, value});
    }
    return out;
}

} // namespace Support
