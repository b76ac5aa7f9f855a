/*
 * Describes contract classes, records and enumerations at run time and supplies the codecs that
 * move single values between memory and JSON. A ClassInfo holds a flat list of its own and
 * inherited fields; CodecFor picks the codec for a C++ type through its Tag argument. Codecs
 * receive untyped pointers and cast them to their own type, so a field must be paired with the
 * codec of exactly its type.
 */
#include "datasnap/ContractTypes.h"
#include "datasnap/ContractCodecs.h"

#include <QList>

#include <cmath>
#include <limits>

// The root of the class tree: no parent, no fields and no create function.
const ClassInfo &TContractObject::StaticClass()
{
    static const ClassInfo info("System", "TObject", nullptr, {}, nullptr, 0);
    return info;
}

ClassInfo::ClassInfo(const QByteArray &unit, const QByteArray &name, const ClassInfo *parent,
                     std::vector<FieldInfo> ownfields, TContractObject *(*create)(), unsigned flags)
    : fqualified(unit + '.' + name)
    , fparent(parent)
    , fallfields(std::move(ownfields))
    , fcreate(create)
    , fflags(flags)
{
    // Own fields come first, then the parent's, whose list already includes its ancestors: a class
    // with C under a parent with A and B gets C, A, B. WriteContext::Object writes fields in this
    // order. Only the two flags named here pass down to derived classes.
    if (fparent) {
        fallfields.insert(fallfields.end(), fparent->fallfields.begin(), fparent->fallfields.end());
        fflags |= fparent->fflags & (RefCounted | GenericList);
    }
    // The index stores positions, so it can be built only once the list is complete. A field named
    // like an inherited one counts as a duplicate too.
    for (int i = 0; i < int(fallfields.size()); ++i) {
        const QByteArray &n = fallfields[i].name;
        const bool inserted = findex.emplace(std::string_view(n.constData(), n.size()), i).second;
        VASSERT_MSG(inserted,
                    QStringLiteral("Feld %1 doppelt in %2")
                            .arg(QString::fromLatin1(n), QString::fromLatin1(fqualified)));
    }
}

int ClassInfo::FieldIndex(std::string_view name) const
{
    const auto it = findex.find(name);
    return it == findex.end() ? -1 : it->second;
}

// A class counts as inheriting from itself. Descriptions are compared by address, so there must be
// just one ClassInfo for each class.
bool ClassInfo::InheritsFrom(const ClassInfo &other) const
{
    for (const ClassInfo *c = this; c; c = c->fparent)
        if (c == &other)
            return true;
    return false;
}

RecordInfo::RecordInfo(const QByteArray &unit, const QByteArray &name,
                       std::vector<FieldInfo> fields)
    : fqualified(unit + '.' + name)
    , ffields(std::move(fields))
{}

// Values are not stored per name but follow from the position: "a = 5, b, c" gives ffirst 5 and
// the names a, b, c for 5, 6, 7. That is why only the first enumerator may carry a value.
EnumInfo::EnumInfo(const char *typename_, const char *enumerators, const EnumAlias *aliases,
                   int aliascount)
    : ftypename(typename_)
{
    // The enumerator list as the preprocessor spelled it: "a, b = 1, c".
    const QList<QByteArray> parts = QByteArray(enumerators).split(',');
    for (int i = 0; i < parts.size(); ++i) {
        QByteArray part = parts[i].trimmed();
        const int eq = part.indexOf('=');
        if (eq >= 0) {
            VASSERT_MSG(i == 0, QStringLiteral("Nur der erste Wert von %1 darf gesetzt sein")
                                        .arg(QString::fromLatin1(ftypename)));
            // The value must be a plain decimal number; toInt gives 0 for anything else.
            ffirst = part.mid(eq + 1).trimmed().toInt();
            part = part.left(eq).trimmed();
        }
        // A trailing comma in the list leaves an empty part, which must not become a name because
        // Name() returns an empty text for "not found".
        if (!part.isEmpty())
            fnames.push_back(part);
    }
    for (int i = 0; i < aliascount; ++i)
        faliases.emplace_back(QByteArray(aliases[i].name), aliases[i].value);
}

// With ffirst 1 and three names, value 3 gives the last name and value 4 an empty array. Aliases
// are not considered here.
QByteArray EnumInfo::Name(int value) const
{
    const int index = value - ffirst;
    return index >= 0 && index < int(fnames.size()) ? fnames[index] : QByteArray();
}

// Compares exactly, including case. Enumerators are searched before aliases, so an alias cannot
// hide a real name. If nothing matches, value stays unchanged.
bool EnumInfo::Value(std::string_view name, int &value) const
{
    for (size_t i = 0; i < fnames.size(); ++i) {
        if (std::string_view(fnames[i].constData(), fnames[i].size()) == name) {
            value = ffirst + int(i);
            return true;
        }
    }
    for (const auto &[alias, v] : faliases) {
        if (std::string_view(alias.constData(), alias.size()) == name) {
            value = v;
            return true;
        }
    }
    return false;
}

namespace {

class StringCodec : public ValueCodec
{
public:
    QByteArray TypeName() const override { return "System.string"; }
    void Write(const void *value, WriteContext &ctx) const override
    {
        ctx.String(*static_cast<const QString *>(value));
    }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        *static_cast<QString *>(value) = json.String(ctx);
    }
};

template<class T>
class IntCodec : public ValueCodec
{
public:
    explicit IntCodec(const char *name)
        : fname(name)
    {}
    QByteArray TypeName() const override { return fname; }
    void Write(const void *value, WriteContext &ctx) const override
    {
        ctx.Int(*static_cast<const T *>(value));
    }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        *static_cast<T *>(value)
                = T(json.Int(ctx, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    }

private:
    // Only the pointer is kept, so the name must outlive the codec; CodecFor passes string
    // literals.
    const char *fname;
};

class DoubleCodec : public ValueCodec
{
public:
    QByteArray TypeName() const override { return "System.Double"; }
    void Write(const void *value, WriteContext &ctx) const override
    {
        ctx.Double(*static_cast<const double *>(value));
    }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        *static_cast<double *>(value) = json.Double(ctx);
    }
};

class BoolCodec : public ValueCodec
{
public:
    QByteArray TypeName() const override { return "System.Boolean"; }
    void Write(const void *value, WriteContext &ctx) const override
    {
        ctx.Bool(*static_cast<const bool *>(value));
    }
    void Read(const JsonIn &json, void *value, ReadContext &ctx) const override
    {
        *static_cast<bool *>(value) = json.Bool(ctx);
    }
};

} // namespace

// This and the overloads below each return one shared codec, created on first use. The codecs keep
// no state between calls, so a single instance serves all fields of its type.
const ValueCodec &CodecFor(Tag<QString>)
{
    static const StringCodec codec;
    return codec;
}

const ValueCodec &CodecFor(Tag<qint32>)
{
    static const IntCodec<qint32> codec("System.Integer");
    return codec;
}

const ValueCodec &CodecFor(Tag<qint64>)
{
    static const IntCodec<qint64> codec("System.Int64");
    return codec;
}

const ValueCodec &CodecFor(Tag<quint8>)
{
    static const IntCodec<quint8> codec("System.Byte");
    return codec;
}

const ValueCodec &CodecFor(Tag<double>)
{
    static const DoubleCodec codec;
    return codec;
}

const ValueCodec &CodecFor(Tag<bool>)
{
    static const BoolCodec codec;
    return codec;
}

void EnumCodec::Write(const void *value, WriteContext &ctx) const
{
    // The value is read as an int, so the enumeration must be stored as one.
    const int v = *static_cast<const int *>(value);
    const QByteArray name = finfo.Name(v);
    if (name.isEmpty())
        throw EConversionError(QString::fromLatin1(finfo.TypeName()), QString(),
                               QStringLiteral("Wert %1 liegt außerhalb der Aufzählung").arg(v));
    ctx.Latin1(name);
}

void EnumCodec::Read(const JsonIn &json, void *value, ReadContext &ctx) const
{
    // Aliases are accepted here but not written: a value read through an alias goes out again
    // under its enumerator name.
    const std::string_view name = json.StringView(ctx);
    int v = 0;
    if (!finfo.Value(name, v))
        ctx.Fail(QStringLiteral("unbekannter Wert \"%1\" für %2")
                         .arg(QString::fromUtf8(name.data(), qsizetype(name.size())),
                              QString::fromLatin1(finfo.TypeName())));
    *static_cast<int *>(value) = v;
}

// The declared class is asked for on each call, so its description is not needed before someone
// wants the name.
QByteArray OwnedObjectCodec::TypeName() const
{
    return fdeclared().QualifiedName();
}

QByteArray BorrowedObjectCodec::TypeName() const
{
    return fdeclared().QualifiedName();
}

// Nests with the item type: an array of arrays of qint32 gives "TArray<TArray<System.Integer>>".
QByteArray ArrayCodecBase::TypeName() const
{
    return "TArray<" + fitem.TypeName() + '>';
}
