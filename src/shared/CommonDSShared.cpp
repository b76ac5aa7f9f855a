/*
 * Describes the session data, the colour rules of grid columns, text lines and mail attachments to
 * the contract system, and implements the few methods these types have. Each contract is defined
 * with its unit name, class name and fields and is then registered, so that a concrete class can
 * be found by name. The colour rules form a small tree: a column definition owns one rule and the
 * rule owns its points, which is why copying a rule rebuilds each point. The text class converts
 * between one string and a list of lines.
 */
#include "shared/CommonDSShared.h"

#include "datasnap/ContractRegistry.h"

// The string is the name a field is exchanged under and does not follow the C++ member, so
// renaming a member must leave its string alone. A member without a Field line is not part of the
// contract.
VDEFINE_CONTRACT(TCommonInfo, ClassBuilder<TCommonInfo>("CommonDSSharedU", "TCommonInfo")
                                      .Field<&TCommonInfo::currency>("currency")
                                      .Field<&TCommonInfo::personalnr>("personalnr")
                                      .Field<&TCommonInfo::stdzbnrauftrsonst>("stdzbnrauftrsonst")
                                      .Field<&TCommonInfo::personalname>("personalname")
                                      .Field<&TCommonInfo::kalenderarbzeitvon>("kalenderarbzeitvon")
                                      .Field<&TCommonInfo::kalenderarbzeitbis>("kalenderarbzeitbis")
                                      .Field<&TCommonInfo::nurarbzeitanzeigen>("nurarbzeitanzeigen")
                                      .Field<&TCommonInfo::UserAccess>("UserAccess")
                                      .Field<&TCommonInfo::EKSehenWunsch>("EKSehenWunsch")
                                      .Field<&TCommonInfo::VersionCheck>("VersionCheck")
                                      .Field<&TCommonInfo::BestellVorschlag>("BestellVorschlag")
                                      .Field<&TCommonInfo::show_auslist>("show_auslist")
                                      .Field<&TCommonInfo::show_auslauf>("show_auslauf")
                                      .Field<&TCommonInfo::defpreisliste>("defpreisliste")
                                      .Field<&TCommonInfo::isvirtualshelf>("isvirtualshelf")
                                      .Field<&TCommonInfo::isKorvanisDB>("isKorvanisDB")
                                      .Field<&TCommonInfo::isVeloConnect>("isVeloConnect"))
VREGISTER_CONTRACT(TCommonInfo);

// The class is abstract and has no fields. It is described so that both rule kinds can name it as
// their base.
VDEFINE_CONTRACT(TColumnColorType,
                 ClassBuilder<TColumnColorType>("CommonDSSharedU", "TColumnColorType"))
VREGISTER_CONTRACT(TColumnColorType);

VDEFINE_CONTRACT(TFarbScala, ClassBuilder<TFarbScala>("CommonDSSharedU", "TFarbScala")
                                     .Field<&TFarbScala::Typ>("Typ")
                                     .Field<&TFarbScala::Color>("Color")
                                     .Field<&TFarbScala::Wert>("Wert"))
VREGISTER_CONTRACT(TFarbScala);

std::unique_ptr<TFarbScala> TFarbScala::CreateFrom(TFarbScalaTyp aTyp, TAlphaColor aColor,
                                                   double Wert)
{
    auto point = std::make_unique<TFarbScala>();
    point->Typ = aTyp;
    point->Color = aColor;
    point->Wert = Wert;
    return point;
}

VDEFINE_CONTRACT(TColumnColorType_FarbScala,
                 ClassBuilder<TColumnColorType_FarbScala>("CommonDSSharedU",
                                                          "TColumnColorType_FarbScala")
                         .Base<TColumnColorType>()
                         .Field<&TColumnColorType_FarbScala::Minimum>("Minimum")
                         .Field<&TColumnColorType_FarbScala::Mitte>("Mitte")
                         .Field<&TColumnColorType_FarbScala::Maximum>("Maximum")
                         .Field<&TColumnColorType_FarbScala::HideText>("HideText"))
VREGISTER_CONTRACT(TColumnColorType_FarbScala);

// Takes ownership of the points, any of which may be null. HideText keeps its default of false.
TColumnColorType_FarbScala::TColumnColorType_FarbScala(std::unique_ptr<TFarbScala> aMinimum,
                                                       std::unique_ptr<TFarbScala> aMitte,
                                                       std::unique_ptr<TFarbScala> aMaximum)
    : Minimum(std::move(aMinimum))
    , Mitte(std::move(aMitte))
    , Maximum(std::move(aMaximum))
{}

namespace {
// A point that arrived as null stays null in the copy instead of being read through.
std::unique_ptr<TFarbScala> CopyPoint(const TFarbScala *p)
{
    return p ? TFarbScala::CreateFrom(p->Typ, p->Color, p->Wert) : nullptr;
}
std::unique_ptr<TDatenstrich> CopyPoint(const TDatenstrich *p)
{
    return p ? TDatenstrich::CreateFrom(p->Typ, p->Wert) : nullptr;
}
} // namespace

// Being virtual, it lets a caller duplicate a rule without knowing its kind. The overload of
// CopyPoint follows from the point's type. A field added to TFarbScala has to pass through
// CopyPoint as well, or the copy holds that field's default.
std::unique_ptr<TColumnColorType> TColumnColorType_FarbScala::Copy() const
{
    // HideText is not copied: the copy is made from the three points only.
    return std::make_unique<TColumnColorType_FarbScala>(
            CopyPoint(Minimum.get()), CopyPoint(Mitte.get()), CopyPoint(Maximum.get()));
}

VDEFINE_CONTRACT(TDatenstrich, ClassBuilder<TDatenstrich>("CommonDSSharedU", "TDatenstrich")
                                       .Field<&TDatenstrich::Typ>("Typ")
                                       .Field<&TDatenstrich::Wert>("Wert"))
VREGISTER_CONTRACT(TDatenstrich);

std::unique_ptr<TDatenstrich> TDatenstrich::CreateFrom(TDatenstrichTyp aTyp, double aWert)
{
    auto point = std::make_unique<TDatenstrich>();
    point->Typ = aTyp;
    point->Wert = aWert;
    return point;
}

VDEFINE_CONTRACT(TColumnColorType_Datenstrich,
                 ClassBuilder<TColumnColorType_Datenstrich>("CommonDSSharedU",
                                                            "TColumnColorType_Datenstrich")
                         .Base<TColumnColorType>()
                         .Field<&TColumnColorType_Datenstrich::Minimum>("Minimum")
                         .Field<&TColumnColorType_Datenstrich::Maximum>("Maximum")
                         .Field<&TColumnColorType_Datenstrich::Farbe>("Farbe"))
VREGISTER_CONTRACT(TColumnColorType_Datenstrich);

// Takes over both points, null included.
TColumnColorType_Datenstrich::TColumnColorType_Datenstrich(std::unique_ptr<TDatenstrich> aMinimum,
                                                           std::unique_ptr<TDatenstrich> aMaximum,
                                                           TAlphaColor AFarbe)
    : Minimum(std::move(aMinimum))
    , Maximum(std::move(aMaximum))
    , Farbe(AFarbe)
{}

// Farbe goes along with the two points, so all three fields of the contract reach the copy.
std::unique_ptr<TColumnColorType> TColumnColorType_Datenstrich::Copy() const
{
    return std::make_unique<TColumnColorType_Datenstrich>(CopyPoint(Minimum.get()),
                                                          CopyPoint(Maximum.get()), Farbe);
}

// Instance is declared with the abstract base, so the type name sent with the object decides
// whether a scale or a bar is created. Both kinds therefore have to stay registered.
VDEFINE_CONTRACT(TColumnColorDef,
                 ClassBuilder<TColumnColorDef>("CommonDSSharedU", "TColumnColorDef")
                         .Field<&TColumnColorDef::FieldName>("FieldName")
                         .Field<&TColumnColorDef::MasterField>("MasterField")
                         .Field<&TColumnColorDef::Instance>("Instance")
                         .Field<&TColumnColorDef::Painter>("Painter"))
VREGISTER_CONTRACT(TColumnColorDef);

VDEFINE_CONTRACT(TColumnColorDefList,
                 ClassBuilder<TColumnColorDefList>("CommonDSSharedU", "TColumnColorDefList")
                         .Base<TRObjArray<TColumnColorDef>>())
VREGISTER_CONTRACT(TColumnColorDefList);

VDEFINE_CONTRACT(TStringList, ClassBuilder<TStringList>("CommonDSSharedU", "TStringList")
                                      .Field<&TStringList::Strings>("Strings"))
VREGISTER_CONTRACT(TStringList);

// Unifies the line ends, drops one closing break and splits the rest. The text "a\r\nb\r\n"
// becomes "a\nb\n", then "a\nb", and gives the two lines a and b.
std::unique_ptr<TStringList> TStringList::FromText(const QString &text)
{
    QString normal = text;
    // The pair CR LF has to go first: replacing single CRs first would turn each pair into two LFs
    // and add an empty line.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto list = std::make_unique<TStringList>();
    // Splitting an empty string would give one empty line, but an empty text has no lines.
    if (normal.isEmpty())
        return list;
    // A closing break ends the last line and does not start another. Just one is removed: "a\n\n"
    // still gives a and an empty line, and "\n" gives one empty line.
    if (normal.endsWith(QLatin1Char('\n')))
        normal.chop(1);
    for (const QString &line : normal.split(QLatin1Char('\n')))
        list->Strings.push_back(line);
    return list;
}

// The last line gets its CR LF too, so a and b give "a\r\nb\r\n", which FromText splits into the
// same two lines. A text that had no closing break comes back with one, and an empty list gives an
// empty string.
QString TStringList::Text() const
{
    QString text;
    for (const QString &line : Strings)
        text += line + QStringLiteral("\r\n");
    return text;
}

VDEFINE_CONTRACT(TMailAnlage, ClassBuilder<TMailAnlage>("CommonDSSharedU", "TMailAnlage")
                                      .Field<&TMailAnlage::Name>("Name")
                                      .Field<&TMailAnlage::FileData>("FileData"))
VREGISTER_CONTRACT(TMailAnlage);

// Creates its own array for the bytes. An attachment made with the default constructor has a null
// FileData instead.
TMailAnlage::TMailAnlage(QString AName, const TRArray<quint8> &AFileData)
    : Name(std::move(AName))
    , FileData(std::make_unique<TRArray<quint8>>())
{
    FileData->Values = AFileData.Values;
}

VDEFINE_CONTRACT(TMailAnlagen, ClassBuilder<TMailAnlagen>("CommonDSSharedU", "TMailAnlagen")
                                       .Base<TRObjArray<TMailAnlage>>())
VREGISTER_CONTRACT(TMailAnlagen);
