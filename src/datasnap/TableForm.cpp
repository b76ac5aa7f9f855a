/*
 * Turns JSON tables of column arrays into a MemTable and writes a MemTable back in the same shape.
 * Reading text goes through a parser kept per thread and then joins the path for an already parsed
 * element. That path checks the descriptions, names and lengths of all columns before it loads the
 * first value, then fills the columns one after another between BeginLoad and EndLoad. Within a
 * column, a quick attempt at the usual wire type comes first, and slower readers take over for
 * values it declines. Writing walks one list of data fields twice, for the metadata and for the
 * value arrays, so the two agree.
 */
#include "datasnap/TableForm.h"

#include "datasnap/RestEncoding.h"

#include "datasnap/WireDateTime.h"
#include "platform/DayParts.h"

#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace dom = simdjson::dom;

namespace {

// The length is passed along because a string_view has no terminating zero to stop at.
QString Utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void Fail(const QString &text)
{
    throw ETableFormError(QStringLiteral("Datenmenge: ") + text);
}

// Field type of a DBX type code; nothing for the codes a data set cannot carry here.
std::optional<FieldType> TypeOfCode(int64_t code)
{
    // Several codes share one field type, and DbxTypeCode writes a single code for each type. A
    // column read with code 1 is therefore a String and goes out again as 26, while 26 itself
    // stays 26. Each code that DbxTypeCode gives for a field type leads back to that same type
    // here.
    switch (code) {
    case 1:
    case 26:
    case 31:
        return FieldType::String;
    case 5:
    case 6:
    case 12:
    case 28:
    case 29:
        return FieldType::Integer;
    case 13:
    case 18:
    case 19:
        return FieldType::LargeInt;
    case 7:
    case 8:
    case 25:
    case 27:
        return FieldType::Float;
    case 4:
        return FieldType::Boolean;
    case 2:
    case 10:
    case 11:
    case 24:
        return FieldType::DateTime;
    case 3:
    case 9:
    case 15:
    case 33:
        return FieldType::Blob;
    default:
        return std::nullopt;
    }
}

// Reads one column's values; `Bad` names the column and row of a value that does not fit.
class ColumnReader
{
public:
    ColumnReader(const QString &name, MemColumn &column)
        : fname(name)
        , fcolumn(column)
    {}

    // Fills the whole column from `values`, one store row per array element. It has to run between
    // the table's BeginLoad and EndLoad.
    void Read(dom::array values)
    {
        size_t textBytes = 0;
        if (fcolumn.Type() == FieldType::String) {
            // One allocation for the whole column's text.
            for (dom::element v : values) {
                std::string_view s;
                // simdjson's get() returns an error code, so the negation means success. Values
                // that are not strings are merely left out of the sum here; the loop that fills
                // the column decides whether they are nulls or errors.
                if (!v.get_string().get(s))
                    textBytes += s.size();
            }
        }
        MemColumn::Fill fill(fcolumn, int(values.size()), qsizetype(textBytes));
        // One loop per type, so that the type is looked at once per column, not once per value;
        // each loop tries the value's usual wire type first and leaves nulls and the tolerated
        // spellings to the general readers.
        frow = 0;
        switch (fcolumn.Type()) {
        case FieldType::String:
            for (dom::element v : values) {
                // Counted before the value is looked at, so that Bad reports rows starting from 1.
                ++frow;
                std::string_view s;
                if (!v.get_string().get(s))
                    fill.Utf8(s);
                else if (v.is_null())
                    fill.Null();
                else
                    Bad(v);
            }
            return;
        case FieldType::Integer:
        case FieldType::LargeInt: {
            // Both integer types share one 64-bit store, and only this flag separates their
            // ranges. 3000000000 is taken for a LargeInt column; for an Integer column the lambda
            // declines it, and Integer() then raises the error with the row number.
            const bool int32 = fcolumn.Type() == FieldType::Integer;
            return InPlace(values, fill.Integers(), fill, [&](dom::element v, qint64 &out) {
                int64_t n = 0;
                if (v.get_int64().get(n)
                    || (int32
                        && (n < std::numeric_limits<qint32>::min()
                            || n > std::numeric_limits<qint32>::max())))
                    return false;
                out = n;
                return true;
            });
        }
        case FieldType::Float:
            return InPlace(values, fill.Floats(), fill, [](dom::element v, double &out) {
                return !v.get_double().get(out); // also takes integers
            });
        case FieldType::Boolean:
            // Booleans live in the integer store as 0 and 1, which is also how the writer reads
            // them back.
            return InPlace(values, fill.Integers(), fill, [](dom::element v, qint64 &out) {
                bool b = false;
                if (v.get_bool().get(b))
                    return false;
                out = b ? 1 : 0;
                return true;
            });
        case FieldType::DateTime:
            // Date-times are kept as day numbers in the floating-point store. A JSON number is not
            // the usual form here, so it takes the way through General to DateTime, where its
            // range is checked.
            return InPlace(values, fill.Floats(), fill, [](dom::element v, double &out) {
                std::string_view s;
                return !v.get_string().get(s) && WireDateTime::Parse(s, out);
            });
        case FieldType::Blob:
            for (dom::element v : values) {
                ++frow;
                if (v.is_null())
                    fill.Null();
                else
                    fill.Bytes(Blob(v));
            }
            return;
        }
    }

private:
    // Reads a numeric column straight into its store. `usual` reads the value in its usual wire
    // form and says whether it could; nulls and the tolerated spellings (and the errors) go to
    // the general reader of the type. The row count and the store pointer stay local to the loop,
    // which a fill of ten thousand values notices.
    template<class Value, class Usual>
    void InPlace(dom::array values, Value *out, MemColumn::Fill &fill, Usual usual)
    {
        // Only nulls set a flag; for other rows the flag stays as the fill handed it over.
        std::uint8_t *nulls = fill.NullFlags();
        // The loop below writes through raw pointers without checking bounds, so the room has to
        // be checked before the first write.
        if (values.size() > fill.Left())
            Fail(QStringLiteral("Spalte \"%1\": Interner Fehler beim Füllen").arg(fname));
        size_t row = 0;
        for (dom::element v : values) {
            // Whatever a failed attempt leaves in out[row] does not matter, because both branches
            // below assign it again or throw.
            if (!usual(v, out[row])) {
                if (v.is_null()) {
                    nulls[row] = 1;
                    out[row] = Value();
                } else {
                    // The member is brought up to date only here, since only the general readers
                    // can report a row. Index 0 becomes row 1.
                    frow = int(row) + 1;
                    // The second argument carries no data: its type picks the General overload
                    // that matches the store, qint64 or double.
                    out[row] = General(v, Value());
                }
            }
            ++row;
        }
        fill.Filled(row);
    }

    // Each store serves more than one field type, so the column's type decides which reader
    // applies. The result is what the store holds, hence 1 or 0 for a Boolean.
    qint64 General(dom::element v, qint64) const
    {
        return fcolumn.Type() == FieldType::Boolean ? (Boolean(v) ? 1 : 0) : Integer(v);
    }
    double General(dom::element v, double) const
    {
        return fcolumn.Type() == FieldType::DateTime ? DateTime(v) : Number(v);
    }

    // Callers must have set `frow` to the current row first. It never returns, which is why the
    // readers can end in a call to it without giving a value.
    [[noreturn]] void Bad(dom::element v) const
    {
        std::string text = simdjson::minify(v);
        // Keeps the message short when the value is long, such as a blob's array of bytes. The
        // limit counts bytes of the minified JSON.
        if (text.size() > 40)
            text = text.substr(0, 40) + "...";
        // The value text and the type name go in through one arg() call, which replaces both
        // markers in a single pass. A "%4" inside the value's text is therefore not taken for a
        // marker.
        Fail(QStringLiteral("Spalte \"%1\", Zeile %2: %3 ist kein gültiger Wert vom Typ %4")
                     .arg(fname)
                     .arg(frow)
                     .arg(QString::fromStdString(text), FieldTypeName(fcolumn.Type())));
    }

    // Reads decimal text with either separator, or gives nothing: " 12,5 " is trimmed, becomes
    // "12.5" and yields 12.5. A thousands separator is not understood, as "1.234,5" turns into
    // "1.234.5" and parsing stops at the second point.
    static std::optional<double> NumberText(std::string_view s)
    {
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        while (!s.empty() && s.back() == ' ')
            s.remove_suffix(1);
        // The upper limit also keeps the copy below within `buf`.
        if (s.empty() || s.size() > 64)
            return std::nullopt;
        char buf[65];
        for (size_t i = 0; i < s.size(); ++i)
            buf[i] = s[i] == ',' ? '.' : s[i];
        // from_chars does not accept a leading plus sign, so it is stepped over.
        const char *begin = buf + (buf[0] == '+' ? 1 : 0);
        double d = 0;
        const auto [end, ec] = std::from_chars(begin, buf + s.size(), d);
        // The whole text must be used up, so "12 kg" is refused. The finite check is needed
        // because from_chars also accepts "inf" and "nan".
        if (ec != std::errc() || end != buf + s.size() || !std::isfinite(d))
            return std::nullopt;
        return d;
    }

    // Float columns come here with text, as InPlace has already taken their JSON numbers. The
    // numeric cases serve DateTime, which passes on day numbers.
    double Number(dom::element v) const
    {
        switch (v.type()) {
        case dom::element_type::INT64:
            return double(int64_t(v));
        case dom::element_type::UINT64:
            return double(uint64_t(v));
        case dom::element_type::DOUBLE:
            return double(v);
        case dom::element_type::STRING:
            if (const auto d = NumberText(std::string_view(v)))
                return *d;
            break;
        default:
            break;
        }
        Bad(v);
    }

    // Takes integers, numeric text and decimals without a fraction, and checks the Integer range
    // once at the end for all of them.
    qint64 Integer(dom::element v) const
    {
        int64_t n = 0;
        switch (v.type()) {
        case dom::element_type::INT64:
            n = int64_t(v);
            break;
        case dom::element_type::UINT64:
            Bad(v); // above the Int64 range
        case dom::element_type::STRING: {
            // Integers are read from their text so that nothing is lost above 2^53.
            std::string_view s(v);
            while (!s.empty() && s.front() == ' ')
                s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ')
                s.remove_suffix(1);
            if (!s.empty() && s.front() == '+')
                s.remove_prefix(1);
            // The end pointer matters as much as the error code: for "12,0" the call succeeds with
            // 12 but stops at the comma, and the text then goes through NumberText. "12,5" takes
            // the same way and is refused because of its fraction.
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
            if (ec != std::errc() || end != s.data() + s.size()) {
                // "12,0" or "12.0": a whole number written as a decimal.
                const auto d = NumberText(s);
                // 9.0e15 lies just below 2^53, about 9.007e15, so up to this limit a double holds
                // each whole number exactly. Text beyond the Int64 range, such as
                // "9223372036854775808", also arrives here and fails on the limit.
                if (!d || *d != std::trunc(*d) || std::fabs(*d) > 9.0e15)
                    Bad(v);
                n = int64_t(*d);
            }
            break;
        }
        case dom::element_type::DOUBLE: {
            const double d(v);
            // 5.0 and 1e3 pass as 5 and 1000; 5.5 does not.
            if (d != std::trunc(d) || std::fabs(d) > 9.0e15)
                Bad(v);
            n = int64_t(d);
            break;
        }
        default:
            Bad(v);
        }
        // Needed although the quick reader compares the range too, because text such as
        // "3000000000" and decimals are first turned into a number here.
        if (fcolumn.Type() == FieldType::Integer
            && (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()))
            Bad(v);
        return n;
    }

    // Accepts a JSON Boolean or the two words in any case, with spaces around them. Numbers are
    // refused, 0 and 1 included.
    bool Boolean(dom::element v) const
    {
        bool b = false;
        if (v.get_bool().get(b)) {
            std::string_view s;
            if (v.get_string().get(s))
                Bad(v);
            const QString t = Utf8(s).trimmed();
            if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                b = true;
            else if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                b = false;
            else
                Bad(v);
        }
        return b;
    }

    double DateTime(dom::element v) const
    {
        // Text is read only as a date or time, never as a day number: "45000" is an error, while
        // the JSON number 45000 is accepted.
        if (v.type() == dom::element_type::STRING) {
            double d = 0;
            if (!WireDateTime::Parse(std::string_view(v), d))
                Bad(v);
            return d;
        }
        // A day number outside the years 1 to 9999 would break the first display or write.
        const double d = Number(v);
        if (!DayParts::IsRepresentable(d))
            Bad(v);
        return d;
    }

    // Gives the same two bytes for "AB" and for [65,66]. Text is taken as its UTF-8 bytes, with no
    // decoding such as Base64.
    QByteArray Blob(dom::element v) const
    {
        std::string_view s;
        if (!v.get_string().get(s)) // a text memo in a blob column
            return QByteArray(s.data(), qsizetype(s.size()));
        dom::array bytes;
        if (v.get_array().get(bytes))
            Bad(v);
        QByteArray out;
        out.reserve(qsizetype(bytes.size()));
        for (dom::element b : bytes) {
            int64_t n = -1;
            // A single element that is not a whole number from 0 to 255 rejects the entire value,
            // and the message shows the start of the array rather than that element.
            if (b.get_int64().get(n) || n < 0 || n > 255)
                Bad(v);
            out.append(char(n));
        }
        return out;
    }

    QString fname;
    // Held by reference, so the column must outlive the reader.
    MemColumn &fcolumn;
    // Row number for error messages, counted from 1. In the numeric loops it is current only while
    // a general reader runs.
    int frow = 0;
};

// One parser and one padded copy of the text per thread, kept between answers: simdjson needs
// padding behind the text, and allocating a fresh copy of a large answer per call costs more than
// the parse itself.
struct ThreadReader
{
    // Owns the memory that parsed elements point into, so an element is valid only until the next
    // Parse on the same thread.
    dom::parser parser;
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;

    // Copies the text into the kept buffer and parses it there. The last argument of parser.parse
    // tells simdjson not to make a padded copy of its own, which is right only because the padding
    // is provided here.
    simdjson::simdjson_result<dom::element> Parse(std::string_view json)
    {
        if (json.size() + simdjson::SIMDJSON_PADDING > capacity) {
            // Growing to at least double the size keeps reallocations rare when answers get slowly
            // longer. The old contents need no copying, as the new text overwrites them, and the
            // buffer never shrinks.
            capacity = std::max(json.size() + simdjson::SIMDJSON_PADDING, capacity * 2);
            buffer.reset(new char[capacity]);
        }
        std::memcpy(buffer.get(), json.data(), json.size());
        std::memset(buffer.get() + json.size(), 0, simdjson::SIMDJSON_PADDING);
        return parser.parse(buffer.get(), json.size(), false);
    }
};

} // namespace

std::unique_ptr<MemTable> ReadTableForm(std::string_view json)
{
    thread_local ThreadReader reader;
    dom::element root;
    if (const auto error = reader.Parse(json).get(root))
        Fail(QStringLiteral("ungültiges JSON (%1)").arg(QString::fromUtf8(error_message(error))));
    return ReadTableForm(root);
}

// Works in two stages: first each column is described, matched to its values and added to the
// table, then all values are loaded. An exception in either stage destroys the unfinished table
// through its unique_ptr, so no partly filled table is returned.
std::unique_ptr<MemTable> ReadTableForm(const dom::element &element)
{
    auto table = std::make_unique<MemTable>();
    if (element.is_null()) {
        table->Open();
        table->SetReadOnly(true);
        return table;
    }
    dom::object object;
    dom::array meta;
    // A missing member and one that is not an array both surface as an error from the chained get,
    // so one test covers them.
    if (element.get_object().get(object) || object["table"].get_array().get(meta))
        Fail(QStringLiteral("kein Tabellenobjekt (das Element \"table\" fehlt)"));

    // The value arrays by member name, looked up by name and never by position.
    struct Member
    {
        std::string_view key;
        dom::element value;
    };
    // Collected once so that the object is not walked again for each column. The list also keeps
    // repeated names visible, where a plain lookup by key would return the first match.
    std::vector<Member> members;
    for (dom::key_value_pair kv : object)
        members.push_back({kv.key, kv.value});

    struct Column
    {
        // Kept while further columns are added, so it relies on the table not moving its fields in
        // AddField.
        MemField *field;
        dom::array values;
    };
    std::vector<Column> columns;
    int index = 0;
    for (dom::element m : meta) {
        dom::array def;
        std::string_view name;
        int64_t code = 0;
        // Only the name and the type code are compulsory. The error gives the position in the
        // "table" array, counted from 0, because the name may be what is unreadable.
        if (m.get_array().get(def) || def.size() < 2 || def.at(0).get_string().get(name)
            || def.at(1).get_int64().get(code))
            Fail(QStringLiteral("die Beschreibung der Spalte %1 ist ungültig").arg(index));
        const QString qname = Utf8(name);
        const auto type = TypeOfCode(code);
        if (!type)
            Fail(QStringLiteral("Spalte \"%1\" hat den nicht unterstützten Typ %2")
                         .arg(qname)
                         .arg(code));
        // Catches a name described twice; the loop below catches a name that has two value arrays.
        if (table->FindField(qname))
            Fail(QStringLiteral("Spalte \"%1\" ist mehrfach vorhanden").arg(qname));
        // Points into `members`, which no longer grows at this stage, so the address stays valid.
        const dom::element *values = nullptr;
        for (const Member &mem : members) {
            if (mem.key != name)
                continue;
            if (values)
                Fail(QStringLiteral("Spalte \"%1\" ist mehrfach vorhanden").arg(qname));
            values = &mem.value;
        }
        if (!values)
            Fail(QStringLiteral("die Werte der Spalte \"%1\" fehlen").arg(qname));
        dom::array array;
        if (values->get_array().get(array))
            Fail(QStringLiteral("die Werte der Spalte \"%1\" sind keine Liste").arg(qname));
        int64_t size = 0;
        // Position 5 is where WriteTableForm puts the size as well. It is read for text columns
        // only, and a description that is too short leaves it at 0.
        if (code == 1 || code == 26 || code == 31)
            if (def.at(5).get_int64().get(size))
                size = 0;
        bool nullable = true;
        // Position 8 says whether nulls are allowed. Without it the column counts as nullable and
        // so is not marked as required.
        if (def.at(8).get_bool().get(nullable))
            nullable = true;
        if (qname.isEmpty())
            Fail(QStringLiteral("die Spalte %1 hat keinen Namen").arg(index));
        MemField *added = nullptr;
        try {
            // Clamping before the cast keeps the size within int: -1 becomes 0, and anything above
            // 1073741824 becomes 1073741824.
            added = &table->AddField(qname, *type, int(std::clamp<int64_t>(size, 0, 1 << 30)));
        } catch (const EMemTableError &e) { // the table's own rules on names, as this form's error
            Fail(QStringLiteral("Spalte \"%1\": %2").arg(qname, e.Message()));
        }
        MemField &field = *added;
        field.SetRequired(!nullable);
        // The code is looked at again because TypeOfCode has reduced it to a plain Float.
        if (code == 25)
            field.SetCurrency(true);
        // Comparing with the first column is enough to make all columns equally long, and it
        // happens before any value is stored.
        if (!columns.empty() && array.size() != columns.front().values.size())
            Fail(QStringLiteral("Spalte \"%1\" hat %2 Werte, Spalte \"%3\" aber %4")
                         .arg(qname)
                         .arg(array.size())
                         .arg(columns.front().field->FieldName())
                         .arg(columns.front().values.size()));
        columns.push_back({&field, array});
        ++index;
    }

    // The columns are filled one at a time, so their lengths agree only after the last one; the
    // load must not end before that.
    table->BeginLoad();
    for (Column &c : columns)
        ColumnReader(c.field->FieldName(), c.field->Column()).Read(c.values);
    table->EndLoad();
    table->SetReadOnly(true);
    return table;
}

// --- Writing ----------------------------------------------------------------------------------

int DbxTypeCode(FieldType type)
{
    switch (type) {
    case FieldType::String:
        return 26;
    case FieldType::Integer:
        return 6;
    case FieldType::LargeInt:
        return 18;
    case FieldType::Float:
        return 7;
    case FieldType::Boolean:
        return 4;
    case FieldType::DateTime:
        return 11;
    case FieldType::Blob:
        return 3;
    }
    // Reached only by a value outside the cases above. TypeOfCode knows no type for 0.
    return 0;
}

namespace {

void WriteString(QByteArray &out, QByteArrayView utf8)
{
    // The callers add no quotes, so this call has to supply them along with the escaping.
    RestEncoding::AppendJsonStringUtf8(out, utf8);
}

void WriteInteger(QByteArray &out, qint64 n)
{
    // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminating
    // zero, so the length comes from the returned pointer.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, qsizetype(result.ptr - buf));
}

void WriteDouble(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out.append("null");
        return;
    }
    // A negative zero would go out as "-0", which reads back as the integer 0 and so writes
    // as "0" the next time: a stored table would change on every save. Zero is written
    // without its sign.
    if (d == 0)
        d = 0;
    char buf[32];
    // Gives the shortest text that reads back as the same double. 5.0 comes out as "5", which a
    // Float column still accepts because get_double also takes integers.
    auto result = std::to_chars(buf, buf + sizeof buf, d);
    // The shortest form of a large whole number is its digits ("-88222222888888890000"), which
    // a JSON reader takes for an integer and refuses beyond 64 bits: such a number goes out with
    // an exponent.
    if (std::fabs(d) >= 9.0e18
        && std::none_of(buf, result.ptr, [](char c) { return c == '.' || c == 'e'; }))
        result = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
    out.append(buf, qsizetype(result.ptr - buf));
}

} // namespace

QByteArray WriteTableForm(const MemTable &table)
{
    QByteArray out;
    WriteTableForm(table, out);
    return out;
}

void WriteTableForm(const MemTable &table, QByteArray &out)
{
    std::vector<const MemField *> fields;
    for (int i = 0; i < table.FieldCount(); ++i)
        if (table.Field(i).Kind() == FieldKind::Data)
            fields.push_back(&table.Field(i));
    // A table that is not active is written with its columns and empty value arrays.
    const int rows = table.Active() ? table.RecordCount() : 0;
    // Only an estimate to save reallocations, with 12 bytes per value and 100 per column: 5
    // columns of 1000 rows reserve 60500 bytes. Longer text still makes the array grow.
    out.reserve(out.size() + qsizetype(fields.size()) * (rows * 12 + 100));

    out.append("{\"table\":[");
    for (size_t i = 0; i < fields.size(); ++i) {
        const MemField &f = *fields[i];
        const MemColumn &c = f.Column();
        // Types not named in the switch, Boolean and Blob, keep 0 for both.
        int size = 0, precision = 0;
        switch (f.DataType()) {
        case FieldType::Integer:
            size = precision = 4;
            break;
        case FieldType::Float:
        case FieldType::DateTime:
        case FieldType::LargeInt:
            size = 8;
            break;
        case FieldType::String:
            size = f.Size();
            // The metadata precedes the values, so the rows must be gone through once just for
            // this. With values of 2 and 4 characters the size becomes 4; without rows it stays 0.
            if (size == 0)
                for (int r = 0; r < rows; ++r)
                    size = std::max(size, int(c.StringAt(table.RowAt(r)).size()));
            precision = size;
            break;
        default:
            break;
        }
        if (i > 0)
            out.append(',');
        // A nullable Integer column ID in first place becomes
        // ["ID",6,0,0,0,4,4,0,true,false,0,false,false]. The reader depends on the places of the
        // name, the code, the size (5) and the nullable flag (8), so these must not shift.
        out.append('[');
        WriteString(out, f.FieldName().toUtf8());
        out.append(',').append(QByteArray::number(DbxTypeCode(f.DataType())));
        // The position among the written fields, not in the table: fields that are not data fields
        // leave no gap.
        out.append(',').append(QByteArray::number(qulonglong(i)));
        out.append(",0,0,").append(QByteArray::number(size));
        out.append(',').append(QByteArray::number(precision));
        out.append(",0,").append(f.Required() ? "false" : "true");
        out.append(",false,0,false,false]");
    }
    out.append(']');
    for (const MemField *f : fields) {
        const MemColumn &c = f->Column();
        // Needs no check for the first field, because the "table" member always stands before it.
        out.append(',');
        WriteString(out, f->FieldName().toUtf8());
        out.append(":[");
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                out.append(',');
            // Translates a position in the current order and filter into the row number that the
            // column's store uses.
            const int row = table.RowAt(r);
            // Must come before the switch, since the store holds an ordinary value for a null row
            // too. A null integer loaded by InPlace, for example, holds 0 and would go out as 0.
            if (c.IsNull(row)) {
                out.append("null");
                continue;
            }
            switch (c.Type()) {
            case FieldType::String:
                WriteString(out, c.Utf8At(row));
                break;
            case FieldType::Integer:
            case FieldType::LargeInt:
                WriteInteger(out, c.IntegerAt(row));
                break;
            case FieldType::Float:
                WriteDouble(out, c.FloatAt(row));
                break;
            case FieldType::Boolean:
                out.append(c.IntegerAt(row) ? "true" : "false");
                break;
            case FieldType::DateTime:
                // Written only when the reader will take it back: four-digit years.
                if (DayParts::IsRepresentable(c.FloatAt(row)))
                    out.append('"').append(WireDateTime::Format(c.FloatAt(row))).append('"');
                else
                    out.append("null");
                break;
            case FieldType::Blob: {
                // An empty blob is written as [] and so stays distinct from null.
                out.append('[');
                const QByteArray &bytes = c.BytesAt(row);
                for (qsizetype k = 0; k < bytes.size(); ++k) {
                    if (k > 0)
                        out.append(',');
                    // Where char is signed, the byte 0xFF would otherwise go out as -1, which the
                    // reader refuses. The cast makes it 255.
                    WriteInteger(out, static_cast<unsigned char>(bytes[k]));
                }
                out.append(']');
                break;
            }
            }
        }
        out.append(']');
    }
    out.append('}');
}
