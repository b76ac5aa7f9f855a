/*
 * Turns loosely typed QVariants into the contract types and back, and describes those types to the
 * contract codecs. A value enters through VariantConvert, which tests for null and converts or
 * raises. The nullable scalars then keep a plain number with a null flag, and TFieldValue keeps a
 * type tag with either text or a number. Date-times are held as day numbers in between and become
 * QDateTime again on reading. Classes are both defined and registered, while records are only
 * defined. The quoted names belong to the contract, so they stay as they are when a C++ member is
 * renamed.
 */
#include "shared/BaseDSShared.h"

#include "datasnap/ContractRegistry.h"
#include "framework/DayNumber.h"

#include <QLocale>

#include <cmath>
#include <limits>

EArgumentOutOfRange::EArgumentOutOfRange()
    : Exception(QStringLiteral("Argument außerhalb des gültigen Bereichs"))
{}

namespace {
// Marked noreturn so that the converters can call it on a failed parse without a return of their
// own.
[[noreturn]] void CannotConvert(const QVariant &v, const char *target)
{
    // The two-argument arg() fills both places in one pass, so a value that itself contains "%2"
    // is quoted unchanged.
    throw Exception(QStringLiteral("Der Wert \"%1\" lässt sich nicht in %2 umwandeln")
                            .arg(v.toString(), QString::fromUtf8(target)));
}

bool IsDateTime(const QVariant &v)
{
    const int t = v.metaType().id();
    return t == QMetaType::QDateTime || t == QMetaType::QDate;
}
} // namespace

// A QVariant holding a null QString is not itself null, so such text counts as a value and
// TFieldValue::Create stores it as vtString.
bool VariantConvert::IsNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Date-times and strings are handled before the general case, because QVariant offers no
// conversion from a date-time to a number and reads text without the user's locale. An invalid
// variant raises, so callers that accept null test IsNull first.
double VariantConvert::ToDouble(const QVariant &v)
{
    if (IsDateTime(v))
        return DayNumber::FromDateTime(v.toDateTime());
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        // The user's locale wins and the C form is tried only when that parse fails. Under a
        // German locale "1,5" gives 1.5 and "1.234" gives 1234, since the dot is read there as a
        // group separator.
        double d = QLocale().toDouble(s, &ok);
        if (!ok)
            d = QLocale::c().toDouble(s, &ok);
        if (!ok)
            CannotConvert(v, "eine Zahl");
        return d;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        CannotConvert(v, "eine Zahl");
    return d;
}

qint32 VariantConvert::ToInt(const QVariant &v)
{
    const int t = v.metaType().id();
    double d = 0;
    if (t == QMetaType::Int || t == QMetaType::Bool || t == QMetaType::Short
        || t == QMetaType::UShort || t == QMetaType::Char || t == QMetaType::SChar
        || t == QMetaType::UChar) {
        // Each of these types fits into 32 bits, so no range check is needed.
        return v.toInt();
    } else if (t == QMetaType::LongLong || t == QMetaType::ULongLong || t == QMetaType::UInt
               || t == QMetaType::Long || t == QMetaType::ULong) {
        bool ok = false;
        const qlonglong l = v.toLongLong(&ok);
        // A qint64 of 3000000000 raises here instead of being cut down to 32 bits.
        if (!ok || l < std::numeric_limits<qint32>::min() || l > std::numeric_limits<qint32>::max())
            CannotConvert(v, "eine ganze Zahl");
        return qint32(l);
    } else {
        d = ToDouble(v);
    }
    // Floats round to the nearest integer, halves to even, as the platform's conversion does.
    d = std::nearbyint(d);
    // Written as a negated "in range" test so that NaN, for which every comparison is false,
    // raises too. The test follows the rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 becomes 2147483648 and raises.
    if (!(d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max()))
        CannotConvert(v, "eine ganze Zahl");
    return qint32(d);
}

// Unlike the numeric conversions this does not raise: a variant without a text form gives an empty
// string.
QString VariantConvert::ToString(const QVariant &v)
{
    return v.toString();
}

VDEFINE_CONTRACT(TKeyValue, ClassBuilder<TKeyValue>("BaseDSSharedU", "TKeyValue")
                                    .Field<&TKeyValue::Key>("Key")
                                    .Field<&TKeyValue::Value>("Value"))
VREGISTER_CONTRACT(TKeyValue);

std::unique_ptr<TKeyValue> TKeyValue::createfrom(const QString &akey, const QString &avalue)
{
    return std::make_unique<TKeyValue>(akey, avalue);
}

std::unique_ptr<TKeyValue> TKeyValue::Copy() const
{
    return std::make_unique<TKeyValue>(Key, Value);
}

// Only DefaultKey is listed, because the items come in as the inherited field "Values" through the
// base class.
VDEFINE_CONTRACT(TKeyValueList, ClassBuilder<TKeyValueList>("BaseDSSharedU", "TKeyValueList")
                                        .Base<TRObjArray<TKeyValue>>()
                                        .Field<&TKeyValueList::DefaultKey>("DefaultKey"))
VREGISTER_CONTRACT(TKeyValueList);

VDEFINE_CONTRACT(TIntegerKeyValue,
                 ClassBuilder<TIntegerKeyValue>("BaseDSSharedU", "TIntegerKeyValue")
                         .Field<&TIntegerKeyValue::Key>("Key")
                         .Field<&TIntegerKeyValue::Value>("Value"))
VREGISTER_CONTRACT(TIntegerKeyValue);

VDEFINE_CONTRACT(TIntegerKeyValueList,
                 ClassBuilder<TIntegerKeyValueList>("BaseDSSharedU", "TIntegerKeyValueList")
                         .Base<TRObjArray<TIntegerKeyValue>>())
VREGISTER_CONTRACT(TIntegerKeyValueList);

VDEFINE_CONTRACT(TNullableDouble, ClassBuilder<TNullableDouble>("BaseDSSharedU", "TNullableDouble")
                                          .Field<&TNullableDouble::fvalue>("fvalue")
                                          .Field<&TNullableDouble::fisnull>("fisnull"))
VREGISTER_CONTRACT(TNullableDouble);

// Needed because a default-constructed object is not null but holds the value 0.
std::unique_ptr<TNullableDouble> TNullableDouble::CreateNull()
{
    auto obj = std::make_unique<TNullableDouble>();
    obj->fisnull = true;
    return obj;
}

QVariant TNullableDouble::GetAsVariant() const
{
    return fisnull ? QVariant() : QVariant(fvalue);
}

void TNullableDouble::SetAsVariant(const QVariant &value)
{
    if (VariantConvert::IsNull(value)) {
        fvalue = 0;
        fisnull = true;
        return;
    }
    // The conversion comes before the flag is cleared: if it raises, value and flag both keep
    // their former state.
    fvalue = VariantConvert::ToDouble(value);
    fisnull = false;
}

// For a TNullableDateTime this gives the day number as text, since that class overrides only
// GetAsVariant.
QString TNullableDouble::ToString() const
{
    if (fisnull)
        return QString();
    QLocale locale;
    // Without group separators 1234.5 reads "1234,5" under a German locale, not "1.234,5". The 15
    // significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(fvalue, 'g', 15);
}

VDEFINE_CONTRACT(TNullableDateTime,
                 ClassBuilder<TNullableDateTime>("BaseDSSharedU", "TNullableDateTime")
                         .Base<TNullableDouble>())
VREGISTER_CONTRACT(TNullableDateTime);

// The base class decides about null. Only a valid result is replaced by the date-time made from
// fvalue, so a null never turns into the date of day 0.
QVariant TNullableDateTime::GetAsVariant() const
{
    const QVariant v = TNullableDouble::GetAsVariant();
    return v.isValid() ? QVariant(DayNumber::ToDateTime(fvalue)) : v;
}

VDEFINE_CONTRACT(TNullableInteger,
                 ClassBuilder<TNullableInteger>("BaseDSSharedU", "TNullableInteger")
                         .Field<&TNullableInteger::fvalue>("fvalue")
                         .Field<&TNullableInteger::fisnull>("fisnull"))
VREGISTER_CONTRACT(TNullableInteger);

QVariant TNullableInteger::GetAsVariant() const
{
    return fisnull ? QVariant() : QVariant(fvalue);
}

void TNullableInteger::SetAsVariant(const QVariant &value)
{
    if (VariantConvert::IsNull(value)) {
        fvalue = 0;
        fisnull = true;
        return;
    }
    // Fractions are rounded by ToInt, so 2.5 is stored as 2. A value outside 32 bits raises and
    // leaves the object unchanged.
    fvalue = VariantConvert::ToInt(value);
    fisnull = false;
}

// Built on the first call and kept until the program ends, so callers must not free it.
const TNullableInteger &TNullableInteger::NullNullableInt()
{
    static const TNullableInteger instance{QVariant()};
    return instance;
}

VDEFINE_CONTRACT(TIntegerArray, ClassBuilder<TIntegerArray>("BaseDSSharedU", "TIntegerArray")
                                        .Base<TRArray<qint32>>())
VREGISTER_CONTRACT(TIntegerArray);

std::unique_ptr<TIntegerArray> TIntegerArray::CreateFrom(const std::vector<qint32> &aarray)
{
    auto obj = std::make_unique<TIntegerArray>();
    obj->Values = aarray;
    return obj;
}

bool TIntegerArray::Contains(qint32 val) const
{
    return std::find(Values.begin(), Values.end(), val) != Values.end();
}

// QString::number writes no group separators, so each comma in the result separates two elements:
// 1000 and 2 give "1000,2".
QString TIntegerArray::JoinedStr() const
{
    QString out;
    for (size_t i = 0; i < Values.size(); ++i) {
        if (i)
            out += u',';
        out += QString::number(Values[i]);
    }
    return out;
}

QVariantList TIntegerArray::AsVariant() const
{
    QVariantList out;
    out.reserve(qsizetype(Values.size()));
    for (qint32 v : Values)
        out.append(v);
    return out;
}

VDEFINE_CONTRACT(TStringArray, ClassBuilder<TStringArray>("BaseDSSharedU", "TStringArray")
                                       .Base<TRArray<QString>>())
VREGISTER_CONTRACT(TStringArray);

VDEFINE_CONTRACT(TStreamWrap, ClassBuilder<TStreamWrap>("BaseDSSharedU", "TStreamWrap")
                                      .Field<&TStreamWrap::fdata>("fdata"))
VREGISTER_CONTRACT(TStreamWrap);

// Base64 is plain ASCII, so Latin-1 loses nothing. The text takes four characters for every three
// bytes, and the whole stream is held in memory.
TStreamWrap::TStreamWrap(QIODevice &stream)
    : fdata(QString::fromLatin1(stream.readAll().toBase64()))
{}

// Decodes afresh on each call, so a caller that needs the bytes repeatedly should keep the result.
QByteArray TStreamWrap::GetBytes() const
{
    return QByteArray::fromBase64(fdata.toLatin1());
}

void TStreamWrap::SaveToStream(QIODevice &stream) const
{
    stream.write(GetBytes());
}

VDEFINE_RECORD(TFieldValue, RecordBuilder<TFieldValue>("BaseDSSharedU", "TFieldValue")
                                    .Field<&TFieldValue::typ>("typ")
                                    .Field<&TFieldValue::strvalue>("strvalue")
                                    .Field<&TFieldValue::numvalue>("numvalue"))

TFieldValue TFieldValue::Create(const QVariant &value)
{
    TFieldValue fv;
    // Tested before the type, because a typed null would otherwise land in its type's case and
    // lose its nullness.
    if (VariantConvert::IsNull(value)) {
        fv.typ = TValueType::vtNull;
        return fv;
    }
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QChar:
        fv.typ = TValueType::vtString;
        fv.strvalue = value.toString();
        return fv;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        fv.typ = TValueType::vtDateTime;
        // A plain QDate becomes the start of its day and therefore comes back from AsVariant as a
        // QDateTime.
        fv.numvalue = DayNumber::FromDateTime(value.toDateTime());
        return fv;
    case QMetaType::Bool:
        fv.typ = TValueType::vtBoolean;
        fv.numvalue = value.toBool() ? 1 : 0;
        return fv;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char:
        fv.typ = TValueType::vtInteger;
        // Integers share the double field, which holds them exactly up to 2^53 in magnitude.
        fv.numvalue = value.toDouble();
        return fv;
    case QMetaType::Double:
    case QMetaType::Float:
        fv.typ = TValueType::vtFloat;
        fv.numvalue = value.toDouble();
        return fv;
    default:
        throw Exception(QStringLiteral("unknown variant type"));
    }
}

// The inverse of Create by kind, not by exact type: an Int of 5 comes back as a qint64, a Float as
// a double.
QVariant TFieldValue::AsVariant() const
{
    switch (typ) {
    case TValueType::vtNull:
        return QVariant();
    case TValueType::vtString:
        return strvalue;
    case TValueType::vtInteger:
        // Create stores only whole numbers under vtInteger; the check covers records whose fields
        // were filled in another way.
        VASSERT(numvalue == std::round(numvalue));
        return QVariant(qint64(std::round(numvalue)));
    case TValueType::vtFloat:
        return QVariant(numvalue);
    case TValueType::vtDateTime:
        return QVariant(DayNumber::ToDateTime(numvalue));
    case TValueType::vtBoolean:
        VASSERT(numvalue == 0 || numvalue == 1);
        return QVariant(numvalue == 1);
    }
    // The cases cover the whole enumeration, so only an ordinal outside it gets here.
    throw Exception(QStringLiteral("unknown typ"));
}

VDEFINE_RECORD(TSQLParam, RecordBuilder<TSQLParam>("BaseDSSharedU", "TSQLParam")
                                  .Field<&TSQLParam::name>("name")
                                  .Field<&TSQLParam::value>("value"))

TSQLParam TSQLParam::Create(const QString &aname, const QVariant &avalue)
{
    // Raises when TFieldValue::Create does not know the variant's type.
    return TSQLParam{aname, TFieldValue::Create(avalue)};
}

VDEFINE_CONTRACT(TSqlParamList, ClassBuilder<TSqlParamList>("BaseDSSharedU", "TSqlParamList")
                                        .Base<TGenericList<TSQLParam>>())
VREGISTER_CONTRACT(TSqlParamList);

// The three optional-value records share one layout, inherited from TSerializable. After a null,
// fval still holds the former value, so readers must look at fIsVal first or use GetVal.
VDEFINE_RECORD(TStringSerializable,
               RecordBuilder<TStringSerializable>("BaseDSSharedU", "TStringSerializable")
                       .Field<&TStringSerializable::fval>("fval")
                       .Field<&TStringSerializable::fIsVal>("fIsVal"))
VDEFINE_RECORD(TIntSerializable,
               RecordBuilder<TIntSerializable>("BaseDSSharedU", "TIntSerializable")
                       .Field<&TIntSerializable::fval>("fval")
                       .Field<&TIntSerializable::fIsVal>("fIsVal"))
VDEFINE_RECORD(TFloatSerializable,
               RecordBuilder<TFloatSerializable>("BaseDSSharedU", "TFloatSerializable")
                       .Field<&TFloatSerializable::fval>("fval")
                       .Field<&TFloatSerializable::fIsVal>("fIsVal"))

VDEFINE_RECORD(TLogItem, RecordBuilder<TLogItem>("BaseDSSharedU", "TLogItem")
                                 .Field<&TLogItem::Name>("Name")
                                 .Field<&TLogItem::ActionStart>("ActionStart")
                                 .Field<&TLogItem::ActionEnd>("ActionEnd")
                                 .Field<&TLogItem::CallBackStart>("CallBackStart")
                                 .Field<&TLogItem::CallBackEnd>("CallBackEnd")
                                 .Field<&TLogItem::CallBackInnerStart>("CallBackInnerStart")
                                 .Field<&TLogItem::CallBackInnerEnd>("CallBackInnerEnd")
                                 .Field<&TLogItem::ActionInnerStart>("ActionInnerStart")
                                 .Field<&TLogItem::ActionInnerEnd>("ActionInnerEnd")
                                 .Field<&TLogItem::IsLogTimeUsed>("IsLogTimeUsed"))

VDEFINE_RECORD(TArtilleryFieldValue,
               RecordBuilder<TArtilleryFieldValue>("BaseDSSharedU", "TArtilleryFieldValue")
                       .Field<&TArtilleryFieldValue::typ>("typ")
                       .Field<&TArtilleryFieldValue::strvalue>("strvalue")
                       .Field<&TArtilleryFieldValue::numvalue>("numvalue")
                       .Field<&TArtilleryFieldValue::recdate1>("recdate1")
                       .Field<&TArtilleryFieldValue::recdate2>("recdate2"))

VDEFINE_CONTRACT(TArtilleryTestClass,
                 ClassBuilder<TArtilleryTestClass>("BaseDSSharedU", "TArtilleryTestClass")
                         .Field<&TArtilleryTestClass::field>("field")
                         .Field<&TArtilleryTestClass::date1>("date1")
                         .Field<&TArtilleryTestClass::date2>("date2"))
VREGISTER_CONTRACT(TArtilleryTestClass);
