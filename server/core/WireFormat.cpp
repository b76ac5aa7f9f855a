/*
 * Converts between the protocol's texts and the QVariants that handlers work with. Inputs arrive
 * as address segments or JSON elements; ParseJson hands strings and numbers on to ParseSegment, so
 * both routes share the same checks, and a bad value ends in a ServerError with status 400. Dates
 * travel inside the server as a count of days in a double. The Append functions write JSON piece
 * by piece to the end of the caller's buffer, so the caller must add whatever separators belong
 * between the pieces.
 */
#include "core/WireFormat.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <simdjson.h>

#include <cmath>

namespace dom = simdjson::dom;

namespace {

// Day 0 of the day numbers; 1900-01-01 is day 2. In UTC every day has 86,400,000 ms, so no
// daylight-saving change can shift a converted time.
const QDateTime &Epoch()
{
    static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    return epoch;
}

// Being noreturn lets the branches of the parsers end in this call without a return value.
[[noreturn]] void Bad(const char *name, const QString &what)
{
    throw ServerError(400, QStringLiteral("Parameter %1: %2").arg(QLatin1String(name), what));
}

} // namespace

namespace WireFormat {

QString DecodeSegment(const QByteArray &raw)
{
    // The escapes are resolved to bytes before the UTF-8 decoding, because one character may span
    // several of them: %C3%BC is a single ü. A plus sign stays a plus sign.
    return QString::fromUtf8(QByteArray::fromPercentEncoding(raw));
}

// A failure returns 0, which is also the valid result for 1899-12-30, so callers must look at ok,
// and it must not be null. "2024-01-01 12:00" gives 45292.5.
double DayNumberFromText(const QString &text, bool *ok)
{
    static const QRegularExpression re(QStringLiteral(
            R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,3}))?)?)?$)"));
    const auto m = re.match(text.trimmed());
    *ok = false;
    if (!m.hasMatch())
        return 0;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // The fraction is filled up on the right, so ".5" means 500 ms and ".05" means 50 ms. Parts
    // missing from the text convert to 0, which makes a bare date midnight.
    const QString msText = m.captured(7).leftJustified(3, QLatin1Char('0'));
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     m.captured(7).isEmpty() ? 0 : msText.toInt());
    // The pattern only checks the digits; this refuses dates such as 2023-02-30 and hours such as
    // 25.
    if (!date.isValid() || !time.isValid())
        return 0;
    *ok = true;
    const QDateTime dt(date, time, QTimeZone::utc());
    return double(Epoch().msecsTo(dt)) / 86400000.0;
}

QString DayNumberToText(double days)
{
    // Rounding to the nearest millisecond absorbs the double's small error; cutting off could show
    // a time one millisecond early.
    const QDateTime dt = Epoch().addMSecs(std::llround(days * 86400000.0));
    return dt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
}

QVariant DefaultFor(int type)
{
    switch (type) {
    case WireType::Text:
        return QString();
    case WireType::Boolean:
        return false;
    case WireType::Double:
    case WireType::DateTime:
        return 0.0;
    case WireType::Json:
        // JSON values are held as raw text, so the default is the four letters null and not an
        // empty array.
        return QByteArray("null");
    default:
        return qint64(0);
    }
}

QVariant ParseSegment(const QString &text, int type, const char *name)
{
    bool ok = true;
    switch (type) {
    case WireType::Text:
        return text;
    case WireType::Int32:
    case WireType::Int64: {
        // An empty text or one beyond 64 bits already fails here, so only Int32 needs a range
        // check: 2147483648 passes as Int64 and is refused as Int32. Both types return a qint64.
        const qint64 v = text.toLongLong(&ok);
        if (!ok || (type == WireType::Int32 && (v < INT32_MIN || v > INT32_MAX)))
            Bad(name, QStringLiteral("'%1' ist keine gültige Ganzzahl").arg(text));
        return v;
    }
    case WireType::Double: {
        QString t = text;
        // A decimal comma is accepted, but no thousands separators: "3,5" is 3.5, "1,234" is
        // 1.234, and "1.234,5" is refused because it ends up with two points.
        const double v = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            Bad(name, QStringLiteral("'%1' ist keine gültige Zahl").arg(text));
        return v;
    }
    case WireType::Boolean: {
        const QString t = text.toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
        Bad(name, QStringLiteral("'%1' ist kein Wahrheitswert").arg(text));
    }
    case WireType::DateTime: {
        const double v = DayNumberFromText(text, &ok);
        if (!ok)
            Bad(name, QStringLiteral("'%1' ist kein gültiges Datum").arg(text));
        return v;
    }
    default:
        Bad(name, QStringLiteral("Typ %1 kann nicht in der Adresse stehen").arg(type));
    }
}

// The declared type decides first, the kind of JSON value second. A JSON null is accepted only for
// Json and Table, where it becomes the text null; for other types it is refused.
QVariant ParseJson(const dom::element &value, int type, const char *name)
{
    switch (type) {
    case WireType::Json:
    case WireType::Table: {
        // simdjson's own minifying writer, as simdjson::minify uses it, kept per thread with its
        // buffer: grown afresh for every call, and copied twice more on the way to the
        // QByteArray, it took longer than parsing the whole body. A buffer grown past 1 MB is
        // given back.
        thread_local simdjson::internal::string_builder<> text;
        // The buffer still holds the text of this thread's previous call.
        text.clear();
        text.append(value);
        const std::string_view written = text.str();
        // The view points into the buffer, so the bytes must be copied before the buffer is
        // replaced below.
        QByteArray out(written.data(), qsizetype(written.size()));
        if (written.size() > 1024 * 1024)
            text = {};
        return out;
    }
    case WireType::Stream: {
        QByteArray bytes;
        dom::array a;
        if (value.get_array().get(a) != simdjson::SUCCESS)
            Bad(name, QStringLiteral("keine Bytefolge"));
        for (dom::element b : a) {
            int64_t v;
            // Without the range check the cast to char would silently turn 256 into 0.
            if (b.get_int64().get(v) != simdjson::SUCCESS || v < 0 || v > 255)
                Bad(name, QStringLiteral("keine Bytefolge"));
            bytes.append(char(v));
        }
        return bytes;
    }
    default:
        break;
    }
    switch (value.type()) {
    case dom::element_type::STRING: {
        std::string_view s = value.get_string().value_unsafe();
        // A quoted number therefore passes for a number parameter: "12" is accepted as Int32.
        return ParseSegment(QString::fromUtf8(s.data(), qsizetype(s.size())), type, name);
    }
    case dom::element_type::BOOL:
        if (type != WireType::Boolean)
            Bad(name, QStringLiteral("Wahrheitswert statt Typ %1").arg(type));
        return bool(value);
    case dom::element_type::INT64:
    case dom::element_type::UINT64:
    case dom::element_type::DOUBLE:
        // The number is written back as text and judged like a segment: 2.5 is refused for Int32,
        // 1 counts as true for Boolean, and a bare day number is refused for DateTime, which needs
        // a written date.
        return ParseSegment(QString::fromStdString(simdjson::minify(value)), type, name);
    default:
        Bad(name, QStringLiteral("unerwarteter JSON-Wert"));
    }
}

void AppendString(QByteArray &out, const QString &text)
{
    // Escaped as a conforming JSON writer does (quote, backslash and control characters; the
    // rest as UTF-8), straight into the answer: a document per string took half the time of a
    // card index of 20,000 rows.
    static constexpr char kHex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    qsizetype plain = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Unsigned, because bytes of multi-byte characters lie above 0x7F and as a signed char
        // would look like control characters.
        const auto c = uchar(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Copies the run before the special character in one go. For a"b this appends a, then the
        // escaped quote, and the append after the loop adds b.
        out.append(utf8.constData() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out.append(utf8.constData() + plain, utf8.size() - plain);
    out += '"';
}

void AppendValue(QByteArray &out, const QVariant &value, int type)
{
    if (!value.isValid() || value.isNull()) {
        // A null text leaves as an empty string. AppendTable tests for null itself, so in table
        // cells a null text stays null.
        out += type == WireType::Text ? QByteArray("\"\"") : QByteArray("null");
        return;
    }
    switch (type) {
    case WireType::Text:
        AppendString(out, value.toString());
        break;
    case WireType::Boolean:
        out += value.toBool() ? "true" : "false";
        break;
    case WireType::Int32:
    case WireType::Int64:
        out += QByteArray::number(value.toLongLong());
        break;
    case WireType::Double:
        // 17 significant digits let a reader recover exactly the same double; 0.1 appears as
        // 0.10000000000000001.
        out += QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case WireType::DateTime:
        AppendString(out, DayNumberToText(value.toDouble()));
        break;
    case WireType::Json:
        // Copied unquoted and unchecked, so the handler must supply complete JSON text.
        out += value.toByteArray();
        break;
    case WireType::Stream: {
        const QByteArray bytes = value.toByteArray();
        out += '[';
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (i)
                out += ',';
            out += QByteArray::number(uchar(bytes[i]));
        }
        out += ']';
        break;
    }
    default:
        out += "null";
    }
}

// Writes the table by columns: first the descriptions under "table", then one array per column
// with its values in row order. A table without rows keeps its descriptions and gets empty arrays.
// The names serve as object keys, so they must differ from each other.
void AppendTable(QByteArray &out, const TableResult &table)
{
    // Room for a few bytes per value up front: a list of thousands of rows would otherwise move
    // the whole answer to a larger block again and again while it grows.
    out.reserve(out.size() + qsizetype(table.rows.size() * table.columns.size()) * 12 + 4096);
    out += "{\"table\":[";
    for (size_t c = 0; c < table.columns.size(); ++c) {
        const TableColumn &col = table.columns[c];
        const int size = col.type == WireType::Int32                                      ? 4
                         : col.type == WireType::Double || col.type == WireType::DateTime ? 8
                         : col.type == WireType::Text                                     ? col.size
                                                                                          : 0;
        const int precision = col.type == WireType::Int32  ? 4
                              : col.type == WireType::Text ? col.size
                                                           : 0;
        if (c)
            out += ',';
        out += '[';
        AppendString(out, col.name);
        // The entries are read by position, so their order is fixed. A nullable Int32 column "nr"
        // in first place gives ["nr",6,0,0,0,4,4,0,true,false,0,false,false].
        out += ',' + QByteArray::number(col.type) + ',' + QByteArray::number(qsizetype(c)) + ",0,0,"
               + QByteArray::number(size) + ',' + QByteArray::number(precision) + ",0,"
               + (col.nullable ? "true" : "false") + ",false,0,false,false]";
    }
    out += ']';
    for (size_t c = 0; c < table.columns.size(); ++c) {
        // The comma needs no first-column test, since the "table" entry always precedes it.
        out += ',';
        AppendString(out, table.columns[c].name);
        out += ":[";
        for (size_t r = 0; r < table.rows.size(); ++r) {
            if (r)
                out += ',';
            const QVariant &v = table.rows[r][c];
            if (v.isNull())
                out += "null";
            else
                AppendValue(out, v, table.columns[c].type);
        }
        out += ']';
    }
    out += '}';
}

QByteArray ErrorBody(const QString &message)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("error"), message}})
            .toJson(QJsonDocument::Compact);
}

} // namespace WireFormat
