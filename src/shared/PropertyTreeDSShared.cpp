/*
 * Turns variants into typed property values and describes the property tree and the product
 * comparison as contracts. Save picks the value class from the property's type; the constructors
 * then fill strvalue with display text through the common base and, for logic, number and date, a
 * converted value beside it. The tree nests nodes through AddNode, which creates child arrays on
 * demand, whereas the comparison classes create their lists on construction.
 */
#include "shared/PropertyTreeDSShared.h"

#include "datasnap/ContractRegistry.h"

#include <QDateTime>
#include <QLocale>

namespace {
// The text form of a value as the property tree shows it.
QString TextOf(const QVariant &value)
{
    if (VariantConvert::IsNull(value))
        return QString();
    switch (value.metaType().id()) {
    // Fixed words, the same in every locale; QVariant's own conversion would give lower-case
    // "true" and "false".
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        // The default locale sets the decimal sign, and grouping is switched off: 1234.5 reads
        // "1234.5" or "1234,5", never "1,234.5". Fifteen significant digits hide binary rounding,
        // so 0.1 + 0.2 shows as 0.3 with the locale's decimal sign.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    // Integers and strings end up here and keep QVariant's plain text, without locale formatting.
    default:
        return value.toString();
    }
}

// Reads a flag from a bool, from the words true and false in any case and with blanks around them,
// or else from a number, where any non-zero value counts as true: " TRUE " and -1 both give true.
bool ToBool(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (value.metaType().id() == QMetaType::QString) {
        const QString s = value.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    // Text other than the two words also gets here and is judged by its numeric conversion.
    return VariantConvert::ToDouble(value) != 0;
}
} // namespace

VDEFINE_CONTRACT(TPropertyValueDS,
                 ClassBuilder<TPropertyValueDS>("PropertyTreeDSSharedU", "TPropertyValueDS")
                         .Field<&TPropertyValueDS::strvalue>("strvalue"))
VREGISTER_CONTRACT(TPropertyValueDS);

// Each typed constructor below passes its variant through here, so the text comes from the
// original value and not from the converted one.
TPropertyValueDS::TPropertyValueDS(const QVariant &value)
    : strvalue(TextOf(value))
{}

// Creates the value object that fits typ. A null value gives nullptr whatever the type, so callers
// must expect a missing object. The result is handed over as the base class; its dynamic type
// tells which kind it is.
std::unique_ptr<TPropertyValueDS> TPropertyValueDS::Save(THierarchieWertTyp typ,
                                                         const QVariant &value)
{
    if (VariantConvert::IsNull(value))
        return nullptr;
    switch (typ) {
    case THierarchieWertTyp::hwtLogic:
        return std::make_unique<TPropertyValueBooleanDS>(value);
    case THierarchieWertTyp::hwtDatum:
        return std::make_unique<TPropertyValueDateTimeDS>(value);
    // Both float types share one class, so the result no longer shows whether the property was a
    // drop-down.
    case THierarchieWertTyp::hwtFloat:
    case THierarchieWertTyp::hwtFloatDropDown:
        return std::make_unique<TPropertyValueFloatDS>(value);
    // Any type without a case of its own is carried as text only.
    default:
        return std::make_unique<TPropertyValueStringDS>(value);
    }
}

// Adds no field to the base; the class name alone marks the value as text.
VDEFINE_CONTRACT(TPropertyValueStringDS,
                 ClassBuilder<TPropertyValueStringDS>("PropertyTreeDSSharedU",
                                                      "TPropertyValueStringDS")
                         .Base<TPropertyValueDS>())
VREGISTER_CONTRACT(TPropertyValueStringDS);

VDEFINE_CONTRACT(TPropertyValueBooleanDS,
                 ClassBuilder<TPropertyValueBooleanDS>("PropertyTreeDSSharedU",
                                                       "TPropertyValueBooleanDS")
                         .Base<TPropertyValueDS>()
                         .Field<&TPropertyValueBooleanDS::value>("value"))
VREGISTER_CONTRACT(TPropertyValueBooleanDS);

// The text and the flag are derived separately: an integer 1 gives strvalue "1" and value true,
// while a bool gives "True" and true.
TPropertyValueBooleanDS::TPropertyValueBooleanDS(const QVariant &value)
    : TPropertyValueDS(value)
    , value(ToBool(value))
{}

VDEFINE_CONTRACT(TPropertyValueFloatDS, ClassBuilder<TPropertyValueFloatDS>("PropertyTreeDSSharedU",
                                                                            "TPropertyValueFloatDS")
                                                .Base<TPropertyValueDS>()
                                                .Field<&TPropertyValueFloatDS::value>("value"))
VREGISTER_CONTRACT(TPropertyValueFloatDS);

TPropertyValueFloatDS::TPropertyValueFloatDS(const QVariant &value)
    : TPropertyValueDS(value)
    , value(VariantConvert::ToDouble(value))
{}

VDEFINE_CONTRACT(TPropertyValueDateTimeDS,
                 ClassBuilder<TPropertyValueDateTimeDS>("PropertyTreeDSSharedU",
                                                        "TPropertyValueDateTimeDS")
                         .Base<TPropertyValueDS>()
                         .Field<&TPropertyValueDateTimeDS::value>("value"))
VREGISTER_CONTRACT(TPropertyValueDateTimeDS);

// The text follows the default locale's short format when the variant is a QDateTime or QDate;
// value holds the numeric form, which does not depend on that format.
TPropertyValueDateTimeDS::TPropertyValueDateTimeDS(const QVariant &value)
    : TPropertyValueDS(value)
    , value(VariantConvert::ToDouble(value))
{}

VDEFINE_CONTRACT(THierarchieDS,
                 ClassBuilder<THierarchieDS>("PropertyTreeDSSharedU", "THierarchieDS")
                         .Field<&THierarchieDS::name>("name")
                         .Field<&THierarchieDS::nodes>("nodes"))
VREGISTER_CONTRACT(THierarchieDS);

// Constructor and destructor are defined here because TPropertyNodeDS derives from this class and
// so is still incomplete while the class is declared; at this point the element type of nodes is
// known in full.
THierarchieDS::THierarchieDS() = default;
THierarchieDS::~THierarchieDS() = default;

// Takes ownership of node and returns the pointer Append gives back, so the caller can go on to
// fill it or add children to it. The array is created with the first node; until then nodes may be
// null, and readers must check for that.
TPropertyNodeDS *THierarchieDS::AddNode(std::unique_ptr<TPropertyNodeDS> node)
{
    if (!nodes)
        nodes = std::make_unique<TRObjArray<TPropertyNodeDS>>();
    return nodes->Append(std::move(node));
}

// Name and child nodes come from the base, so a node can carry a value and further nodes at once.
VDEFINE_CONTRACT(TPropertyNodeDS,
                 ClassBuilder<TPropertyNodeDS>("PropertyTreeDSSharedU", "TPropertyNodeDS")
                         .Base<THierarchieDS>()
                         .Field<&TPropertyNodeDS::propertyvalue>("propertyvalue"))
VREGISTER_CONTRACT(TPropertyNodeDS);

TPropertyNodeDS::TPropertyNodeDS() = default;
TPropertyNodeDS::~TPropertyNodeDS() = default;

// The top-level elements are declared as THierarchieDS, which has a name and nodes but no
// propertyvalue.
VDEFINE_CONTRACT(TPropertyTreeDS,
                 ClassBuilder<TPropertyTreeDS>("PropertyTreeDSSharedU", "TPropertyTreeDS")
                         .Base<TRObjArray<THierarchieDS>>())
VREGISTER_CONTRACT(TPropertyTreeDS);

// This record and the next are the elements of the lists in TPropertyCategoryDS and
// TProductInfoDS.
VDEFINE_RECORD(TPropertyDS, RecordBuilder<TPropertyDS>("PropertyTreeDSSharedU", "TPropertyDS")
                                    .Field<&TPropertyDS::id>("id")
                                    .Field<&TPropertyDS::name>("name"))

VDEFINE_RECORD(TPropertyValue2DS,
               RecordBuilder<TPropertyValue2DS>("PropertyTreeDSSharedU", "TPropertyValue2DS")
                       .Field<&TPropertyValue2DS::id>("id")
                       .Field<&TPropertyValue2DS::value>("value"))

VDEFINE_CONTRACT(TPropertyCategoryDS,
                 ClassBuilder<TPropertyCategoryDS>("PropertyTreeDSSharedU", "TPropertyCategoryDS")
                         .Field<&TPropertyCategoryDS::id>("id")
                         .Field<&TPropertyCategoryDS::name>("name")
                         .Field<&TPropertyCategoryDS::properties>("properties"))
VREGISTER_CONTRACT(TPropertyCategoryDS);

// Starts with an empty list, so properties can be filled without the null check that nodes needs.
TPropertyCategoryDS::TPropertyCategoryDS()
    : properties(std::make_unique<TGenericList<TPropertyDS>>())
{}

VDEFINE_CONTRACT(TProductInfoDS,
                 ClassBuilder<TProductInfoDS>("PropertyTreeDSSharedU", "TProductInfoDS")
                         .Field<&TProductInfoDS::artnr>("artnr")
                         .Field<&TProductInfoDS::fabrikat>("fabrikat")
                         .Field<&TProductInfoDS::artbez>("artbez")
                         .Field<&TProductInfoDS::color>("color")
                         .Field<&TProductInfoDS::imageid>("imageid")
                         .Field<&TProductInfoDS::description>("description")
                         .Field<&TProductInfoDS::brutto>("brutto")
                         .Field<&TProductInfoDS::propertyValues>("propertyValues"))
VREGISTER_CONTRACT(TProductInfoDS);

TProductInfoDS::TProductInfoDS()
    : propertyValues(std::make_unique<TGenericList<TPropertyValue2DS>>())
{}

VDEFINE_CONTRACT(TProductCompareDS,
                 ClassBuilder<TProductCompareDS>("PropertyTreeDSSharedU", "TProductCompareDS")
                         .Field<&TProductCompareDS::propertyCategories>("propertyCategories")
                         .Field<&TProductCompareDS::productInfos>("productInfos"))
VREGISTER_CONTRACT(TProductCompareDS);

// Both lists exist from the start. Their elements are contract classes, hence TGenericObjectList,
// where the records above go into TGenericList.
TProductCompareDS::TProductCompareDS()
    : propertyCategories(std::make_unique<TGenericObjectList<TPropertyCategoryDS>>())
    , productInfos(std::make_unique<TGenericObjectList<TProductInfoDS>>())
{}
