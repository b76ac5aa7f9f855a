/*
 * Builds JSON text for contract objects in one growing buffer. Object and Record walk the field
 * list of a class or record, and each field's codec writes its value back into the same context,
 * which is how separators and values end up in the right order. The named flag chooses between a
 * tagged form with type, id and fields and a plain form with member names as keys. In the tagged
 * form, ids and the map of objects already written last as long as the context.
 */
#include "datasnap/ContractCodecs.h"

#include <algorithm>
#include <charconv>
#include <cmath>

WriteContext::WriteContext(bool named)
    : fnamed(named)
{
    fout.reserve(256);
}

void WriteContext::Bool(bool value)
{
    if (value)
        fout.append("true", 4);
    else
        fout.append("false", 5);
}

void WriteContext::Int(qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its error code needs no check. to_chars writes no terminating zero, hence
    // the length from res.ptr.
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    fout.append(buf, res.ptr - buf);
}

void WriteContext::UInt(quint64 value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    fout.append(buf, res.ptr - buf);
}

// Expects a finite value: Double checks that first, since infinity would come out here as the bare
// text "inf".
void WriteContext::FormatDouble(double value, QByteArray &out)
{
    if (value == 0) { // also -0, which the server's number form does not know
        out.append('0');
        return;
    }
    // std::to_chars ignores the C locale, which Qt sets from the environment (a German locale
    // would otherwise give "36526,5").
    char buf[40];
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 gives "0.3". Exponents below -4
    // or from 15 up switch to the exponent form, so 1e15 becomes "1E15".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    const char *end = res.ptr;
    const char *e = std::find(static_cast<const char *>(buf), end, 'e');
    if (e == end) {
        out.append(buf, end - buf);
        return;
    }
    // "1e+20" -> "1E20", "1e-07" -> "1E-7": the exponent form of the platform's float texts.
    out.append(buf, e - buf);
    out.append('E');
    const char *p = e + 1;
    if (*p == '-')
        out.append(*p++);
    else if (*p == '+')
        ++p;
    // Strips leading zeros but keeps the last digit, so "07" becomes "7".
    while (p + 1 < end && *p == '0')
        ++p;
    out.append(p, end - p);
}

void WriteContext::Double(double value)
{
    // JSON has no infinity or NaN. The exception leaves whatever was already appended in the
    // buffer, so the text is incomplete afterwards.
    if (!std::isfinite(value))
        throw EConversionError(QStringLiteral("System.Double"), QString(),
                               QStringLiteral("der Wert %1 hat keine JSON-Form").arg(value));
    FormatDouble(value, fout);
}

namespace {
// Takes UTF-8 and copies the bytes between two escapes in one go; run marks the first byte not
// copied yet. For a"b it appends a, then the escaped quote, then b after the loop.
void AppendEscaped(QByteArray &out, const char *p, const char *end)
{
    const char *run = p;
    for (; p < end; ++p) {
        // Without the unsigned cast, bytes of multi-byte characters could be negative where char
        // is signed, and would be taken for control characters.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(run, p - run);
        run = p + 1;
        switch (c) {
        case '"':
            out.append("\\\"", 2);
            break;
        case '\\':
            out.append("\\\\", 2);
            break;
        case '\b':
            out.append("\\b", 2);
            break;
        case '\f':
            out.append("\\f", 2);
            break;
        case '\n':
            out.append("\\n", 2);
            break;
        case '\r':
            out.append("\\r", 2);
            break;
        case '\t':
            out.append("\\t", 2);
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char esc[6] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(esc, 6);
        }
        }
    }
    out.append(run, end - run);
}
} // namespace

void WriteContext::String(const QString &value)
{
    // Most texts are plain ASCII without anything to escape: copy those straight across and
    // convert to UTF-8 only from the first character that needs more.
    fout.append('"');
    const char16_t *p = reinterpret_cast<const char16_t *>(value.utf16());
    const qsizetype n = value.size();
    qsizetype i = 0;
    for (; i < n; ++i) {
        const char16_t c = p[i];
        if (c >= 0x80 || c < 0x20 || c == u'"' || c == u'\\')
            break;
        fout.append(char(c));
    }
    if (i < n) {
        // Everything before i is ASCII, so the cut cannot split a surrogate pair. For "Müller" the
        // M is copied directly and "üller" goes through UTF-8 and the escaping.
        const QByteArray rest = QStringView(value).mid(i).toUtf8();
        AppendEscaped(fout, rest.constData(), rest.constData() + rest.size());
    }
    fout.append('"');
}

// Nothing is escaped, so the text must be ASCII without quotes, backslashes or control characters,
// as enumerator and member names are.
void WriteContext::Latin1(const QByteArray &ascii)
{
    fout.append('"');
    fout.append(ascii);
    fout.append('"');
}

void WriteContext::Object(const TContractObject *obj)
{
    if (!obj) {
        Null();
        return;
    }
    if (fnamed) {
        ObjectNamed(*obj);
        return;
    }
    const ClassInfo &cls = obj->ContractClass();
    // An object seen before keeps its old id and is written as a ref only. The entry is made
    // before the fields are written, so a cycle back to this object ends in a ref instead of
    // endless recursion. The key is the address, so objects must stay alive while the context is
    // in use.
    const auto [it, first] = fids.emplace(obj, flastid + 1);
    fout.append("{\"type\":\"", 9);
    fout.append(cls.QualifiedName());
    if (!first) {
        fout.append("\",\"ref\":", 8);
        Int(it->second);
        fout.append('}');
        return;
    }
    ++flastid;
    fout.append("\",\"id\":", 7);
    Int(flastid);
    fout.append(",\"fields\":{", 11);
    void *self = const_cast<TContractObject *>(obj);
    bool comma = false;
    for (const FieldInfo &f : cls.Fields()) {
        if (comma)
            fout.append(',');
        comma = true;
        // The key is appended as it stands and the value follows directly, so it must already
        // contain the quotes and the colon.
        fout.append(f.key);
        f.codec->Write(f.access(self), *this);
    }
    if (cls.IsRefCounted()) {
        // Nothing holds our objects through an interface count.
        fout.append(comma ? ",\"FRefCount\":0" : "\"FRefCount\":0");
    }
    fout.append("}}", 2);
}

// Drops one leading F or f and lowers the next letter: "FRefCount" becomes "refCount", "Items"
// becomes "items".
QByteArray NamedMember(const QByteArray &fieldname)
{
    QByteArray name = fieldname;
    if (name.startsWith('F') || name.startsWith('f'))
        name.remove(0, 1);
    if (!name.isEmpty())
        name[0] = char(QChar::toLower(uchar(name[0])));
    return name;
}

// Writes no type or id and does not look at the id map, so an object passed in twice is written in
// full twice.
void WriteContext::ObjectNamed(const TContractObject &obj)
{
    void *self = const_cast<TContractObject *>(&obj);
    fout.append('{');
    bool comma = false;
    for (const FieldInfo &f : obj.ContractClass().Fields()) {
        if (comma)
            fout.append(',');
        comma = true;
        Latin1(NamedMember(f.name));
        fout.append(':');
        f.codec->Write(f.access(self), *this);
    }
    fout.append('}');
}

// Fields are identified by position alone, in the named form too, so reordering the field list
// changes the format.
void WriteContext::Record(const RecordInfo &info, const void *record)
{
    void *rec = const_cast<void *>(record);
    fout.append('[');
    bool comma = false;
    for (const FieldInfo &f : info.Fields()) {
        if (comma)
            fout.append(',');
        comma = true;
        f.codec->Write(f.access(rec), *this);
    }
    fout.append(']');
}
