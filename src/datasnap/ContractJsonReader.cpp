/*
 * Turns JSON text into contract objects. The text is parsed into a simdjson document, and a
 * ReadContext walks it: NewObject creates the instance, ReadFields matches members to the class's
 * field descriptions, and each field's codec calls back into the context for nested objects,
 * references and records. Objects are noted by id as they are created, so a reference can only
 * point to one that began earlier. Errors leave as EConversionError with the position kept in
 * fwhere, while unique_ptr frees what was built so far. Every JsonIn and string view points into
 * the parser's buffers and must not outlive the parse.
 */
#include "datasnap/ContractCodecs.h"
#include "datasnap/ContractJsonSimd.h"
#include "datasnap/ContractRegistry.h"

#include <simdjson.h>

#include <cmath>
#include <optional>

using simdjson::dom::element;
using simdjson::dom::element_type;

// JsonIn keeps a simdjson element in raw bytes, so the element must fit there and must survive
// being copied bytewise, without its own constructor or destructor running.
static_assert(sizeof(element) <= sizeof(JsonIn::fimpl));
static_assert(std::is_trivially_copyable_v<element>);

namespace {

// Valid only for a JsonIn that Wrap filled; a default-constructed one holds indeterminate bytes.
const element &El(const JsonIn &in)
{
    return *reinterpret_cast<const element *>(in.fimpl);
}

JsonIn Wrap(const element &e)
{
    JsonIn in;
    new (in.fimpl) element(e);
    return in;
}

QString Latin(const QByteArray &b)
{
    return QString::fromLatin1(b);
}

QString Utf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

} // namespace

JsonIn::Kind JsonIn::GetKind() const
{
    switch (El(*this).type()) {
    case element_type::NULL_VALUE:
        return Kind::Null;
    case element_type::BOOL:
        return Kind::Bool;
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        return Kind::Number;
    case element_type::STRING:
        return Kind::String;
    case element_type::ARRAY:
        return Kind::Array;
    case element_type::OBJECT:
        return Kind::Object;
    }
    return Kind::Null;
}

bool JsonIn::Bool(ReadContext &ctx) const
{
    bool v = false;
    if (El(*this).get_bool().get(v) != simdjson::SUCCESS)
        ctx.Fail(QStringLiteral("true oder false erwartet"));
    return v;
}

// Both limits are inclusive. The branches follow how simdjson stored the number, not how large the
// target type is.
qint64 JsonIn::Int(ReadContext &ctx, qint64 min, qint64 max) const
{
    const element &e = El(*this);
    switch (e.type()) {
    case element_type::INT64: {
        const int64_t v = int64_t(e);
        if (v < min || v > max)
            ctx.Fail(QStringLiteral("Zahl %1 außerhalb des Wertebereichs").arg(v));
        return v;
    }
    // simdjson uses this type only for integers beyond the qint64 range, so with a non-negative
    // max such a value ends in the error.
    case element_type::UINT64: {
        const uint64_t v = uint64_t(e);
        if (v > uint64_t(max))
            ctx.Fail(QStringLiteral("Zahl %1 außerhalb des Wertebereichs").arg(v));
        return qint64(v);
    }
    // An exponent also makes a double: 1e3 is read as 1000, while 5.5 differs from its floor and
    // is refused.
    case element_type::DOUBLE: {
        // Integral numbers written with a fraction (5.0) are accepted, fractions are not.
        const double d = double(e);
        // 2^63 compares equal to the rounded INT64_MAX but does not fit.
        if (d != std::floor(d) || d < double(min) || d > double(max) || d >= 0x1p63)
            ctx.Fail(QStringLiteral("ganze Zahl erwartet, nicht %1").arg(d));
        return qint64(d);
    }
    default:
        ctx.Fail(QStringLiteral("ganze Zahl erwartet"));
    }
}

// simdjson converts integers here too, so 5 is as good as 5.0.
double JsonIn::Double(ReadContext &ctx) const
{
    double v = 0;
    if (El(*this).get_double().get(v) != simdjson::SUCCESS)
        ctx.Fail(QStringLiteral("Zahl erwartet"));
    return v;
}

// The view points into the parser's string buffer; whoever keeps the text longer has to copy it,
// as String does.
std::string_view JsonIn::StringView(ReadContext &ctx) const
{
    std::string_view v;
    if (El(*this).get_string().get(v) != simdjson::SUCCESS)
        ctx.Fail(QStringLiteral("Text erwartet"));
    return v;
}

QString JsonIn::String(ReadContext &ctx) const
{
    return Utf8(StringView(ctx));
}

std::vector<JsonIn> JsonIn::Array(ReadContext &ctx) const
{
    simdjson::dom::array arr;
    if (El(*this).get_array().get(arr) != simdjson::SUCCESS)
        ctx.Fail(QStringLiteral("Array erwartet"));
    std::vector<JsonIn> items;
    // simdjson caps the size it reports for very large arrays. That is enough here, because it
    // only reserves and the vector grows as needed.
    items.reserve(arr.size());
    for (element e : arr)
        items.push_back(Wrap(e));
    return items;
}

std::vector<std::pair<std::string_view, JsonIn>> JsonIn::Members(ReadContext &ctx) const
{
    simdjson::dom::object obj;
    if (El(*this).get_object().get(obj) != simdjson::SUCCESS)
        ctx.Fail(QStringLiteral("Objekt erwartet"));
    std::vector<std::pair<std::string_view, JsonIn>> members;
    members.reserve(obj.size());
    for (const auto field : obj)
        members.emplace_back(field.key, Wrap(field.value));
    return members;
}

ReadContext::ReadContext(bool named)
    : fnamed(named)
{}

// One level per guard. A plain object takes two, one in NewObject and one in ReadFields, so 32
// objects nested directly in each other reach 64 and the 33rd is refused.
ReadContext::Nest::Nest(ReadContext &ctx)
    : fctx(ctx)
{
    if (++fctx.fdepth > kMaxDepth) {
        // The destructor does not run for a constructor that throws, so the level is taken back
        // here.
        --fctx.fdepth;
        fctx.Fail(QStringLiteral("zu tief verschachtelt (mehr als %1 Ebenen)").arg(kMaxDepth));
    }
}

// Names the innermost class being read, not the whole path to it. Inside a record the position
// becomes "member.recordfield". The texts are built only now, from the pointers in fwhere.
void ReadContext::Fail(const QString &detail) const
{
    QString member;
    if (fwhere.member)
        member = Latin(*fwhere.member);
    if (fwhere.recfield)
        member += u'.' + Latin(*fwhere.recfield);
    throw EConversionError(fwhere.classname ? Latin(*fwhere.classname) : QString(), member, detail);
}

// The exact class is accepted without asking the registry. For other names the descent check is
// essential: the codecs static_cast the new object to the slot's class without looking again.
const ClassInfo &ReadContext::ResolveType(std::string_view type, const ClassInfo &declared)
{
    const QByteArray &dn = declared.QualifiedName();
    if (type == std::string_view(dn.constData(), dn.size()))
        return declared;
    const ClassInfo *cls = ContractRegistry::Find(type);
    if (!cls)
        Fail(QStringLiteral("unbekannter Typ \"%1\"").arg(Utf8(type)));
    if (!cls->InheritsFrom(declared))
        Fail(QStringLiteral("Typ \"%1\" passt nicht zu %2").arg(Utf8(type), Latin(dn)));
    return *cls;
}

namespace {
// The outer form of an object: "type" with "fields" and an optional "id", or "type" with "ref"
// alone.
struct Envelope
{
    std::string_view type;
    bool hastype = false;
    bool hasid = false;
    bool hasref = false;
    bool hasfields = false;
    qint64 id = 0;
    qint64 ref = 0;
    // Unset until "fields" is seen. ReadEnvelope refuses an object that has neither "ref" nor
    // "fields", so past the reference check it is filled.
    JsonIn fields;
};
} // namespace

namespace {
// Which fields of an object were read already; without an allocation for the usual classes of
// up to 64 fields.
class FieldsSeen
{
public:
    explicit FieldsSeen(size_t count)
    {
        if (count > 64)
            fmany.resize(count);
    }
    // Whether the field was seen before; it counts as seen from now on.
    bool TestAndSet(size_t index)
    {
        // The constructor sizes fmany only above 64 fields, so its being empty selects the bit
        // mask. There the index is at most 63, which keeps the shift below within the width of
        // quint64.
        if (!fmany.empty()) {
            const bool was = fmany[index];
            fmany[index] = true;
            return was;
        }
        const quint64 bit = quint64(1) << index;
        const bool was = (ffew & bit) != 0;
        ffew |= bit;
        return was;
    }

private:
    quint64 ffew = 0;
    std::vector<bool> fmany;
};
} // namespace

// The members of an object, walked in place: a list of them per object would cost an
// allocation for every object of a long document.
static simdjson::dom::object ObjectOf(const JsonIn &json, ReadContext &ctx)
{
    simdjson::dom::object obj;
    if (El(json).get_object().get(obj) != simdjson::SUCCESS)
        ctx.Fail(QStringLiteral("Objekt erwartet"));
    return obj;
}

// Accepts the members in any order, but each only once and no others. The combination rules are
// therefore checked after the loop, when all members are known.
static Envelope ReadEnvelope(const JsonIn &json, ReadContext &ctx)
{
    Envelope env;
    for (const simdjson::dom::key_value_pair member : ObjectOf(json, ctx)) {
        const std::string_view name = member.key;
        const JsonIn value = Wrap(member.value);
        bool *seen = nullptr;
        if (name == "type") {
            seen = &env.hastype;
            env.type = value.StringView(ctx);
        } else if (name == "id") {
            seen = &env.hasid;
            env.id = value.Int(ctx, 0, std::numeric_limits<qint64>::max());
        } else if (name == "ref") {
            seen = &env.hasref;
            env.ref = value.Int(ctx, 0, std::numeric_limits<qint64>::max());
        } else if (name == "fields") {
            seen = &env.hasfields;
            env.fields = value;
        } else {
            ctx.Fail(QStringLiteral("unbekanntes Element \"%1\" im Objekt").arg(Utf8(name)));
        }
        // The repeated value has already replaced the first one in env, which does not matter
        // because the envelope is thrown away with the error.
        if (*seen)
            ctx.Fail(QStringLiteral("Element \"%1\" doppelt im Objekt").arg(Utf8(name)));
        *seen = true;
    }
    if (!env.hastype)
        ctx.Fail(QStringLiteral("Objekt ohne \"type\""));
    if (env.hasref && (env.hasid || env.hasfields))
        ctx.Fail(QStringLiteral("Verweis mit \"id\" oder \"fields\""));
    if (!env.hasref && !env.hasfields)
        ctx.Fail(QStringLiteral("Objekt ohne \"fields\""));
    return env;
}

std::unique_ptr<TContractObject> ReadContext::NewObject(const JsonIn &json,
                                                        const ClassInfo &declared)
{
    // Null returns before the depth guard, so an empty slot is still accepted at the deepest
    // permitted level.
    if (json.IsNull())
        return nullptr;
    Nest nest(*this);
    // The named form carries no type and no id: the instance is exactly of the declared class, and
    // nothing is remembered for later references.
    if (fnamed) {
        std::unique_ptr<TContractObject> obj(declared.Create());
        if (!obj)
            Fail(QStringLiteral("%1 kann nicht erzeugt werden")
                         .arg(Latin(declared.QualifiedName())));
        ReadFieldsNamed(json, obj.get(), declared);
        return obj;
    }
    const Envelope env = ReadEnvelope(json, *this);
    if (env.hasref)
        Fail(QStringLiteral("Verweis auf Objekt %1 an einer Stelle, die ihr Objekt besitzt")
                     .arg(env.ref));
    const ClassInfo &cls = ResolveType(env.type, declared);
    std::unique_ptr<TContractObject> obj(cls.Create());
    if (!obj)
        Fail(QStringLiteral("%1 kann nicht erzeugt werden").arg(Latin(cls.QualifiedName())));
    // Noted before its fields are read, so that an object inside it can refer back to it. The
    // table holds a bare pointer; it stays valid because moving the unique_ptr to its owner does
    // not move the object.
    if (env.hasid && !Remember(env.id, Known{obj.get(), &cls}))
        Fail(QStringLiteral("id %1 doppelt").arg(env.id));
    ReadFields(env.fields, obj.get(), cls);
    return obj;
}

// The reference must name the target's exact class, even where the slot is declared with a parent
// class; only then is the target checked against the slot. The caller gets a pointer it must not
// free.
TContractObject *ReadContext::Reference(const JsonIn &json, const ClassInfo &declared)
{
    if (json.IsNull())
        return nullptr;
    Nest nest(*this);
    const Envelope env = ReadEnvelope(json, *this);
    if (!env.hasref)
        Fail(QStringLiteral("vollständiges Objekt an einer Stelle, die nur verweist"));
    const Known *known = FindKnown(env.ref);
    if (!known)
        Fail(QStringLiteral("Verweis auf unbekanntes Objekt %1").arg(env.ref));
    const QByteArray &actual = known->cls->QualifiedName();
    if (env.type != std::string_view(actual.constData(), actual.size()))
        Fail(QStringLiteral("Verweis %1 mit Typ \"%2\" zeigt auf %3")
                     .arg(QString::number(env.ref), Utf8(env.type), Latin(actual)));
    if (!known->cls->InheritsFrom(declared))
        Fail(QStringLiteral("Verweis %1 auf %2 passt nicht zu %3")
                     .arg(QString::number(env.ref), Latin(actual),
                          Latin(declared.QualifiedName())));
    return known->obj;
}

// Returns false for an id already taken. With ids 1, 2, 7, 3 the list takes 1 and 2, the map takes
// 7, and 3 goes to the list again as its size plus one. Once 4, 5 and 6 have followed, a second 7
// would be next in the list; the look into the map prevents that, and emplace then reports the
// duplicate.
bool ReadContext::Remember(qint64 id, Known known)
{
    if (id == qint64(fnumbered.size()) + 1 && (fknown.empty() || !fknown.contains(id))) {
        fnumbered.push_back(known);
        return true;
    }
    if (id >= 1 && id <= qint64(fnumbered.size()))
        return false;
    return fknown.emplace(id, known).second;
}

// The pointer may lead into the vector, so it is good only until the next Remember.
const ReadContext::Known *ReadContext::FindKnown(qint64 id) const
{
    if (id >= 1 && id <= qint64(fnumbered.size()))
        return &fnumbered[size_t(id - 1)];
    const auto it = fknown.find(id);
    return it == fknown.end() ? nullptr : &it->second;
}

void ReadContext::ReadFields(const JsonIn &fields, TContractObject *obj, const ClassInfo &cls)
{
    Nest nest(*this);
    // Put back on normal return, so that later errors in the enclosing object name its own class
    // and field. After a throw it stays as it is; the context ends with the call that created it.
    const Where outer = fwhere;
    fwhere = Where{&cls.QualifiedName(), nullptr, nullptr};
    const simdjson::dom::object members = ObjectOf(fields, *this);
    // The access functions cast this void pointer back to TContractObject first, so it has to be
    // made from a TContractObject pointer and not from one to a derived class.
    void *self = obj;
    const std::vector<FieldInfo> &all = cls.Fields();

    // Both list forms use "FListHelper", so "FItems" has to be looked for before anything is read:
    // "FListHelper":[3] alone is a list with the single item 3, but next to "FItems" it means that
    // three entries count.
    if (cls.IsGenericList()) {
        std::optional<JsonIn> helper;
        std::optional<JsonIn> items;
        for (const simdjson::dom::key_value_pair member : members) {
            if (member.key == "FListHelper")
                helper = Wrap(member.value);
            else if (member.key == "FItems")
                items = Wrap(member.value);
        }
        if (items) {
            // Exactly two members, with both names found, also rules out repeated and unknown
            // ones: "FItems" given twice makes two members but leaves helper empty.
            if (!helper || members.size() != 2)
                Fail(QStringLiteral("\"FItems\" nur zusammen mit \"FListHelper\""));
            ReadOldListForm(*helper, *items, obj, cls);
            fwhere = outer;
            return;
        }
    }

    FieldsSeen seen(all.size());
    // Members mostly come in the order of the class's fields: the field after the last one is
    // tried before the name is looked up.
    int next = 0;
    // Fields missing from the JSON are no error; they keep the value they had after creation.
    for (const simdjson::dom::key_value_pair member : members) {
        const std::string_view name = member.key;
        const JsonIn value = Wrap(member.value);
        int index = -1;
        if (next < int(all.size())
            && name == std::string_view(all[next].name.constData(), all[next].name.size()))
            index = next;
        else
            index = cls.FieldIndex(name);
        // For fields A, B, C and members A, C: after A the guess is B, the lookup finds C at index
        // 2, and next becomes 3, where the size check stops further guessing. An unknown name
        // resets the guess to 0.
        next = index + 1;
        if (index < 0) {
            // A reference count is tolerated for classes that have one: it must be an integer, but
            // its value is dropped.
            if (name == "FRefCount" && cls.IsRefCounted()) {
                fwhere.member = nullptr;
                value.Int(*this, std::numeric_limits<qint64>::min(),
                          std::numeric_limits<qint64>::max());
                continue;
            }
            // Thrown directly because fwhere can only point to the name of a described field, and
            // this name has none.
            throw EConversionError(Latin(cls.QualifiedName()), Utf8(name),
                                   QStringLiteral("unbekanntes Feld"));
        }
        const FieldInfo &f = all[index];
        fwhere.member = &f.name;
        // A second value for the same field would free objects that references already use.
        if (seen.TestAndSet(size_t(index)))
            Fail(QStringLiteral("Feld doppelt"));
        // Nested objects, references and records come back into this context from here, and leave
        // fwhere as they found it.
        f.codec->Read(value, f.access(self), *this);
    }
    fwhere = outer;
}

void ReadContext::ReadOldListForm(const JsonIn &helper, const JsonIn &items, TContractObject *obj,
                                  const ClassInfo &cls)
{
    // The older form: "FListHelper":[count] and "FItems" with at least count entries, of which
    // the rest is unused storage.
    const FieldInfo &f = cls.Fields().front();
    fwhere.member = &f.name;
    const auto *codec = dynamic_cast<const ArrayCodecBase *>(f.codec);
    // ReadItems exists only on array codecs, so the list's first field must be its item array.
    VASSERT(codec);
    // Stands in for the guard in ArrayCodecBase::Read, which is bypassed by calling ReadItems
    // directly.
    Nest nest(*this);
    const std::vector<JsonIn> counter = helper.Array(*this);
    if (counter.size() != 1)
        Fail(QStringLiteral("\"FListHelper\" mit genau einer Anzahl erwartet"));
    const std::vector<JsonIn> entries = items.Array(*this);
    // The number of entries is the upper limit: with four entries, [2] reads the first two and
    // leaves the others unexamined, while [5] is refused.
    const qint64 count = counter[0].Int(*this, 0, qint64(entries.size()));
    codec->ReadItems(entries, size_t(count), f.access(obj), *this);
}

// Stricter than ReadFields: neither the older list form nor "FRefCount" is accepted. It takes no
// depth level of its own, since NewObject has already counted the object.
void ReadContext::ReadFieldsNamed(const JsonIn &json, TContractObject *obj, const ClassInfo &cls)
{
    const Where outer = fwhere;
    fwhere = Where{&cls.QualifiedName(), nullptr, nullptr};
    const std::vector<FieldInfo> &all = cls.Fields();
    // Kept in the order of the class's fields, so that a position found here also indexes all and
    // seen.
    std::vector<QByteArray> names;
    names.reserve(all.size());
    for (const FieldInfo &f : all)
        names.push_back(NamedMember(f.name));
    std::vector<bool> seen(all.size());
    for (const auto &[name, value] : json.Members(*this)) {
        size_t index = 0;
        while (index < names.size()
               && std::string_view(names[index].constData(), names[index].size()) != name)
            ++index;
        if (index == names.size())
            throw EConversionError(Latin(cls.QualifiedName()), Utf8(name),
                                   QStringLiteral("unbekanntes Feld"));
        fwhere.member = &all[index].name;
        if (seen[index])
            Fail(QStringLiteral("Feld doppelt"));
        seen[index] = true;
        all[index].codec->Read(value, all[index].access(obj), *this);
    }
    fwhere = outer;
}

// Values are matched by position alone, so a missing or extra one is an error instead of shifting
// those after it.
void ReadContext::Record(const JsonIn &json, const RecordInfo &info, void *record)
{
    Nest nest(*this);
    const std::vector<JsonIn> values = json.Array(*this);
    const std::vector<FieldInfo> &fields = info.Fields();
    if (values.size() != fields.size())
        Fail(QStringLiteral("%1 mit %2 Werten erwartet, nicht %3")
                     .arg(Latin(info.QualifiedName()))
                     .arg(fields.size())
                     .arg(values.size()));
    // A record may sit inside another; the outer field's name has to return for the values that
    // follow.
    const QByteArray *outer = fwhere.recfield;
    for (size_t i = 0; i < fields.size(); ++i) {
        fwhere.recfield = &fields[i].name;
        fields[i].codec->Read(values[i], fields[i].access(record), *this);
    }
    fwhere.recfield = outer;
}

// For JSON the caller has already parsed, in the form with type and id. The caller's parser must
// stay alive and unused for other documents until this returns.
std::unique_ptr<TContractObject> ContractJson::ReadElement(const simdjson::dom::element &json,
                                                           const ClassInfo &expected)
{
    ReadContext ctx;
    ctx.SetTop(expected);
    return ctx.NewObject(Wrap(json), expected);
}

namespace {
// One parser per thread keeps its buffers between calls; a read that starts while another is
// still using it (not done by our code, but cheap to allow) gets a parser of its own.
struct ThreadParser
{
    simdjson::dom::parser parser;
    bool busy = false;
};
// A new parse overwrites the previous document in the same parser, which is why a nested read must
// not share it.
thread_local ThreadParser tparser;
} // namespace

static std::unique_ptr<TContractObject> ParseAndRead(QByteArrayView json, const ClassInfo &expected,
                                                     bool named)
{
    std::unique_ptr<simdjson::dom::parser> own;
    simdjson::dom::parser *parser = &tparser.parser;
    if (tparser.busy) {
        own = std::make_unique<simdjson::dom::parser>();
        parser = own.get();
    }
    // Restores the earlier value instead of clearing the flag, also when an exception leaves the
    // function. A nested read finds true and leaves true, so the outer one still counts as
    // running; the outermost puts back false.
    struct Busy
    {
        bool &flag;
        bool was;
        ~Busy() { flag = was; }
    } busy{tparser.busy, tparser.busy};
    // Set only after busy has saved the old value; the other way round the flag would stay true
    // and each later read on this thread would build its own parser.
    tparser.busy = true;

    element root;
    // By default simdjson copies the input if it lacks the padding it needs, so any byte view will
    // do. Empty text is a parse error, unlike the text null, which gives nullptr.
    const auto error = parser->parse(json.data(), size_t(json.size())).get(root);
    if (error != simdjson::SUCCESS)
        throw EConversionError(Latin(expected.QualifiedName()), QString(),
                               QStringLiteral("kein gültiges JSON (%1)")
                                       .arg(QString::fromLatin1(simdjson::error_message(error))));
    ReadContext ctx(named);
    // Until the first object's fields are reached, errors have no other class to name.
    ctx.SetTop(expected);
    return ctx.NewObject(Wrap(root), expected);
}

std::unique_ptr<TContractObject> ContractJson::Read(QByteArrayView json, const ClassInfo &expected)
{
    return ParseAndRead(json, expected, false);
}

std::unique_ptr<TContractObject> ContractJson::ReadNamed(QByteArrayView json,
                                                         const ClassInfo &expected)
{
    return ParseAndRead(json, expected, true);
}
